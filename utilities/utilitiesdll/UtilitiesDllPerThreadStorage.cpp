// Checks here pass no execution-context stack: the stack lives in the very
// storage they report on. They carry the categories "utildll" and "utils".
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils

#include "UtilitiesDllPerThreadStorage.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>

#include "ConstraintExecutionContextStack.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "ExecutionContextStack.h"
#include "GlobalCaches.h"
#include "LastError.h"
#include "MessageText.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformThreads.h"
#include "StaticLibCriticalResource.h"
#include "UtilitiesStaticOrder.h"
#include "dllentry.h"

static_assert(std::is_standard_layout<UtilitiesDllPerThreadStorage>::value,
              "the slot value is used as the pool: the pool must be at the object's address");

namespace {

// The slot index. Read without the lock by every request; written at load
// and unload.
std::atomic<DWORD> gdwUtilitiesTlsData{TLS_OUT_OF_INDEXES};

void StartSlotGeneration() {
  unsigned uNext = guUtilitiesDllSlotGeneration.load(std::memory_order_relaxed) + 1;
  if (uNext == 0) uNext = 1;
  guUtilitiesDllSlotGeneration.store(uNext, std::memory_order_relaxed);
}

void CopySlot(UtilitiesDllPerThreadStorage* poObject) {
  gtUtilitiesDllSlotCopy = {
      poObject, poObject != nullptr ? guUtilitiesDllSlotGeneration.load(std::memory_order_relaxed) : 0u};
}

// Every change of a thread's slot by this class goes through here.
BOOL SetSlot(DWORD dwIndex, UtilitiesDllPerThreadStorage* poObject) {
  CopySlot(poObject);
  return TlsSetValue(dwIndex, poObject);
}

LPCWSTR PhaseName(bool fProcessDetach) {
  return fProcessDetach ? u"DLL_PROCESS_DETACH" : u"DLL_THREAD_DETACH";
}

// Throws one of the storage's exceptions without an execution-context stack.
template <class Factory>
[[noreturn]] void ThrowWithoutStack(Factory factory, const char* pszClassName, LPCWSTR pszMessage,
                                    unsigned uLine, LPCWSTR pszMethod) {
  X_DEBUG_MSG(DebugMessageCategories(), u"*Throwing* %S: %s", pszClassName, pszMessage);
  throw factory(CXString(pszMessage), CXString(u"utilities/utilitiesdll/UtilitiesDllPerThreadStorage"),
                static_cast<int>(uLine), CXString(pszMethod), nullptr);
}

}  // namespace

__thread UtilitiesDllSlotCopy gtUtilitiesDllSlotCopy = {nullptr, 0};
std::atomic<unsigned> guUtilitiesDllSlotGeneration{1};

// The storage's statics, in the order the library builds them: the lock, the
// list, the pool for new threads, then the start of the storage (whose end
// runs first at unload).
ORDAN_STATIC_ORDER(ORDAN_ORDER_PER_THREAD_STORAGE)
StaticLibCriticalResource UtilitiesDllPerThreadStorage::m_soAllocatedObjectsVectorResource;
ORDAN_STATIC_ORDER(ORDAN_ORDER_PER_THREAD_STORAGE)
std::vector<UtilitiesDllPerThreadStorage*> UtilitiesDllPerThreadStorage::m_vpoAllocatedObjects;
ORDAN_STATIC_ORDER(ORDAN_ORDER_PER_THREAD_STORAGE)
FixedBlockSizeMemoryPool UtilitiesDllPerThreadStorage::m_soSharedPtrMemoryPoolForNewThreads(
    u"struct SharedPtrInfoStruct", 16, 4000, true, false);
std::atomic<LONG> UtilitiesDllPerThreadStorage::geUtilitiesDllPerThreadStorageInitializedState{
    UtilitiesDllPerThreadStorage::UDPTS_UNINITIALIZED};

namespace {

struct StorageLifetime {
  StorageLifetime() { UtilitiesDllPerThreadStorage::InitializeDueToProcessAttach(); }
  ~StorageLifetime() { UtilitiesDllPerThreadStorage::CleanUpDueToProcessDetach(); }
};
ORDAN_STATIC_ORDER(ORDAN_ORDER_PER_THREAD_STORAGE) StorageLifetime goStorageLifetime;

}  // namespace

DWORD GetUtilitiesDllTlsData() { return gdwUtilitiesTlsData.load(std::memory_order_relaxed); }

void UtilitiesDllPerThreadStorage::InitializeDueToProcessAttach() {
  const DWORD dwIndex = TlsAlloc();
  gdwUtilitiesTlsData.store(dwIndex, std::memory_order_relaxed);
  StartSlotGeneration();
  X_ASSERT_NOSTACK((gdwUtilitiesTlsData != ((DWORD)0xFFFFFFFF)),
                   u"TlsAlloc() FAILED unexpectedly: TLS_OUT_OF_INDEXES");
  geUtilitiesDllPerThreadStorageInitializedState.store(UDPTS_INITIALIZED);
}

UtilitiesDllPerThreadStorage::UtilitiesDllPerThreadStorage()
    : m_oSharedPtrMemoryPool(u"struct SharedPtrInfoStruct", 16, 4000, true, false),
      m_poExecutionContextStack(nullptr),
      m_poConstraintExecutionContextStack(nullptr),
      m_pvXDevmodePropertyBagCache(nullptr),
      m_pvXDevmodeAttributeBytesIndexedListCache(nullptr),
      m_pvDeviceSettingsManagerCache(nullptr),
      m_pvPCLHalftonesCache(nullptr) {
  // A new thread's pool starts with what finished threads left behind.
  OwnedCriticalResource oLock(m_soAllocatedObjectsVectorResource);
  m_oSharedPtrMemoryPool.CombineOtherMemoryPoolWithThisOne(m_soSharedPtrMemoryPoolForNewThreads);
}

UtilitiesDllPerThreadStorage& UtilitiesDllPerThreadStorage::GetUtilitiesDllPerThreadStorageObject() {
  const DWORD dwIndex = GetUtilitiesDllTlsData();
  void* pvObject = TlsGetValue(dwIndex);
  if (pvObject != nullptr) return *static_cast<UtilitiesDllPerThreadStorage*>(pvObject);

  const DWORD dwGetValueLastError = GetLastError();
  if (dwGetValueLastError != 0) {
    // The slot cannot be read. While this is reported the stack requests of
    // the report get the default stack instead of coming back here.
    OwnedCriticalResource oLock(m_soAllocatedObjectsVectorResource);
    const LONG eRemembered =
        geUtilitiesDllPerThreadStorageInitializedState.exchange(UDPTS_RAISING_ERROR_IN_GET_METHOD);
    if (eRemembered != UDPTS_RAISING_ERROR_IN_GET_METHOD) {
      X_UNREACHABLE_NOSTACK(
          u"TlsGetValue(0x%lx/%ld) failed!\r\n\r\n%s", dwIndex, static_cast<LONG>(dwIndex),
          OrdanUtilities::FormatLastErrorDisplayString(dwGetValueLastError, true).GetLpcwstr());
    }
    geUtilitiesDllPerThreadStorageInitializedState.store(eRemembered);
  }

  OwnedCriticalResource oLock(m_soAllocatedObjectsVectorResource);
  const LONG eRemembered = geUtilitiesDllPerThreadStorageInitializedState.load();
  const LONG eAfter = eRemembered == UDPTS_RAISING_ERROR_IN_GET_METHOD ? UDPTS_INITIALIZED : eRemembered;
  pvObject = TlsGetValue(dwIndex);
  if (pvObject != nullptr) {
    geUtilitiesDllPerThreadStorageInitializedState.store(eAfter);
    return *static_cast<UtilitiesDllPerThreadStorage*>(pvObject);
  }

  // Room in the list first, so that a listed object can never be half-made.
  void* pvMemory = nullptr;
  try {
    m_vpoAllocatedObjects.reserve(m_vpoAllocatedObjects.size() + 1);
    pvMemory = LocalAlloc(LPTR, sizeof(UtilitiesDllPerThreadStorage));
  } catch (const std::bad_alloc&) {
    pvMemory = nullptr;
  }
  if (pvMemory == nullptr) {
    geUtilitiesDllPerThreadStorageInitializedState.store(UDPTS_RAISING_ERROR_IN_GET_METHOD);
    ThrowWithoutStack(GetExceptionOutOfMemory, "ExceptionOutOfMemory",
                      u"Failed to allocate space for UtilitiesDllPerThreadStorage via LocalAlloc!", __LINE__,
                      u"UtilitiesDllPerThreadStorage::GetUtilitiesDllPerThreadStorageObject");
  }
  const DWORD dwThreadId = GetCurrentThreadId();
  X_DEBUG_MSG(DebugMessageCategories(),
              u"First attempt to get the storage object for this thread (0x%lx, %ld). Allocated it (0x%p) "
              u"and constructing it.",
              dwThreadId, static_cast<LONG>(dwThreadId), static_cast<const void*>(pvMemory));
  UtilitiesDllPerThreadStorage* poObject = nullptr;
  try {
    poObject = new (pvMemory) UtilitiesDllPerThreadStorage();
  } catch (const std::bad_alloc&) {
    LocalFree(pvMemory);
    ThrowWithoutStack(GetExceptionOutOfMemory, "ExceptionOutOfMemory",
                      u"Failed to construct UtilitiesDllPerThreadStorage: out of memory!", __LINE__,
                      u"UtilitiesDllPerThreadStorage::GetUtilitiesDllPerThreadStorageObject");
  } catch (...) {
    LocalFree(pvMemory);
    throw;
  }
  m_vpoAllocatedObjects.push_back(poObject);
  SetSlot(dwIndex, poObject);
  RequestThreadDetachNotification();
  geUtilitiesDllPerThreadStorageInitializedState.store(eAfter);
  return *poObject;
}

FixedBlockSizeMemoryPool& UtilitiesDllPerThreadStorage::GetSharedPtrMemoryPool() {
  if (void* pvObject = GetUtilitiesDllSlotCopy()) [[likely]]
    return static_cast<UtilitiesDllPerThreadStorage*>(pvObject)->m_oSharedPtrMemoryPool;
  UtilitiesDllPerThreadStorage& roObject = GetUtilitiesDllPerThreadStorageObject();
  CopySlot(&roObject);
  return roObject.m_oSharedPtrMemoryPool;
}

// Both stack getters: the thread's stack, or, while the storage cannot be
// used, a refusal (not started) or the default stack (a failure of the storage
// is being reported, and the report must not come back here).
template <class Stack>
Stack& UtilitiesDllPerThreadStorage::GetStack(Stack* UtilitiesDllPerThreadStorage::*pmStack,
                                              LPCWSTR pszUninitializedMessage, LPCWSTR pszDefaultStackMessage,
                                              LPCWSTR pszMethod) {
  const LONG eState = geUtilitiesDllPerThreadStorageInitializedState.load();
  if (eState == UDPTS_UNINITIALIZED) {
    geUtilitiesDllPerThreadStorageInitializedState.store(UDPTS_RAISING_ERROR_IN_GET_METHOD);
    ThrowWithoutStack(GetExceptionAccessPriorToInitialization, "ExceptionAccessPriorToInitialization",
                      pszUninitializedMessage, __LINE__, pszMethod);
  }
  if (eState == UDPTS_RAISING_ERROR_IN_GET_METHOD) {
    X_UNREACHABLE_NOSTACK(u"%s", pszDefaultStackMessage);
    static Stack s_oDefaultStack;
    return s_oDefaultStack;
  }
  UtilitiesDllPerThreadStorage& roObject = GetUtilitiesDllPerThreadStorageObject();
  if (roObject.*pmStack == nullptr) roObject.*pmStack = new Stack();
  return *(roObject.*pmStack);
}

ExecutionContextStack& UtilitiesDllPerThreadStorage::GetExecutionContextStack() {
  return GetStack(
      &UtilitiesDllPerThreadStorage::m_poExecutionContextStack,
      u"Can't get the ExecutionContextStack! geUtilitiesDllPerThreadStorageInitializedState == "
      u"UDPTS_UNINITIALIZED. Tell Selvo if you see this message and leave it open so a debugger can be "
      u"attached to determine the cause.",
      u"geUtilitiesDllPerThreadStorageInitializedState == UDPTS_RAISING_ERROR_IN_GET_METHOD so we're "
      u"returning a default ExecutionContextStack. This is probably going to lead to subsequent assertions "
      u"when we later pop off the wrong stack. Tell Selvo if you see this message and leave it open so a "
      u"debugger can be attached to determine the cause.",
      u"UtilitiesDllPerThreadStorage::GetExecutionContextStack");
}

ConstraintExecutionContextStack& UtilitiesDllPerThreadStorage::GetConstraintExecutionContextStack() {
  return GetStack(
      &UtilitiesDllPerThreadStorage::m_poConstraintExecutionContextStack,
      u"Can't get the ConstraintExecutionContextStack! geUtilitiesDllPerThreadStorageInitializedState == "
      u"UDPTS_UNINITIALIZED. Tell Selvo if you see this message and leave it open so a debugger can be "
      u"attached to determine the cause.",
      u"geUtilitiesDllPerThreadStorageInitializedState == UDPTS_RAISING_ERROR_IN_GET_METHOD so we're "
      u"returning a default ConstraintExecutionContextStack. This is probably going to lead to subsequent "
      u"assertions when we later pop off the wrong stack. Tell Selvo if you see this message and leave it "
      u"open so a debugger can be attached to determine the cause.",
      u"UtilitiesDllPerThreadStorage::GetConstraintExecutionContextStack");
}

#define GET_CACHE(member, makeCache, uninitializedMessage, method)                                       \
  do {                                                                                                   \
    if (geUtilitiesDllPerThreadStorageInitializedState.load() == UDPTS_UNINITIALIZED)                    \
      ThrowWithoutStack(GetExceptionAccessPriorToInitialization, "ExceptionAccessPriorToInitialization", \
                        uninitializedMessage, __LINE__, method);                                         \
    UtilitiesDllPerThreadStorage& roObject = GetUtilitiesDllPerThreadStorageObject();                    \
    if (roObject.member == nullptr) roObject.member = makeCache();                                       \
    if (roObject.member == nullptr) X_THROW(ExceptionAutoPtrNull, u"new cache failed!");                 \
    return roObject.member;                                                                              \
  } while (0)

void* UtilitiesDllPerThreadStorage::GetXDevmodePropertyBagCache() {
  GET_CACHE(m_pvXDevmodePropertyBagCache, GlobalCaches::NewXDevmodePropertyBagCache,
            u"Can't get the XDevmode PropertyBag Cache! geUtilitiesDllPerThreadStorageInitializedState == "
            u"UDPTS_UNINITIALIZED. Tell Selvo if you see this message and leave it open so a debugger can be "
            u"attached to determine the cause.",
            u"UtilitiesDllPerThreadStorage::GetXDevmodePropertyBagCache");
}

void* UtilitiesDllPerThreadStorage::GetXDevmodeAttributeBytesIndexedListCache() {
  GET_CACHE(m_pvXDevmodeAttributeBytesIndexedListCache, GlobalCaches::NewXDevmodeAttributeBytesIndexedListCaches,
            u"Can't get the XDevmode AttributeBytesIndexedList Cache! geUtilitiesDllPerThreadStorageInitializedState "
            u"== UDPTS_UNINITIALIZED. Tell Selvo if you see this message and leave it open so a debugger can be "
            u"attached to determine the cause.",
            u"UtilitiesDllPerThreadStorage::GetXDevmodeAttributeBytesIndexedListCache");
}

void* UtilitiesDllPerThreadStorage::GetDeviceSettingsManagerCache() {
  GET_CACHE(m_pvDeviceSettingsManagerCache, GlobalCaches::NewDeviceSettingsManagerCache,
            u"Can't get the DeviceSettingsManager Cache! geUtilitiesDllPerThreadStorageInitializedState == "
            u"UDPTS_UNINITIALIZED. Tell Selvo if you see this message and leave it open so a debugger can be "
            u"attached to determine the cause.",
            u"UtilitiesDllPerThreadStorage::GetDeviceSettingsManagerCache");
}

void* UtilitiesDllPerThreadStorage::GetPCLHalftonesCache() {
  GET_CACHE(m_pvPCLHalftonesCache, GlobalCaches::NewPCLHalftonesCache,
            u"Can't get the PCL Halftones Cache! geUtilitiesDllPerThreadStorageInitializedState == "
            u"UDPTS_UNINITIALIZED. Tell Selvo if you see this message and leave it open so a debugger can be "
            u"attached to determine the cause.",
            u"UtilitiesDllPerThreadStorage::GetPCLHalftonesCache");
}

UtilitiesDllPerThreadStorage::~UtilitiesDllPerThreadStorage() {
  // The statistics of the calling thread's caches, made now if they never
  // were; a thread that ends with no memory left to make them ends without
  // them (a throw out of a thread's end would end the program).
  try {
    GlobalCaches::DumpCacheStatistics(u"~UtilitiesDllPerThreadStorage()");
  } catch (...) {
  }

  GlobalCaches::DeleteCaches(m_pvXDevmodePropertyBagCache, m_pvXDevmodeAttributeBytesIndexedListCache,
                             m_pvDeviceSettingsManagerCache, m_pvPCLHalftonesCache);
  m_pvXDevmodePropertyBagCache = nullptr;
  m_pvXDevmodeAttributeBytesIndexedListCache = nullptr;
  m_pvDeviceSettingsManagerCache = nullptr;
  m_pvPCLHalftonesCache = nullptr;
  delete m_poExecutionContextStack;
  m_poExecutionContextStack = nullptr;
  delete m_poConstraintExecutionContextStack;
  m_poConstraintExecutionContextStack = nullptr;

  OwnedCriticalResource oLock(m_soAllocatedObjectsVectorResource);
  const DWORD dwIndex = GetUtilitiesDllTlsData();
  void* pvSlot = TlsGetValue(dwIndex);
  const DWORD dwGetValueLastError = GetLastError();
  X_ASSERT_NOSTACK((0L == dwGetValueLastError),
                   u"TlsGetValue(0x%lx/%ld) failed during ~UtilitiesDllPerThreadStorage()!\r\n\r\n%s",
                   dwIndex, static_cast<LONG>(dwIndex),
                   OrdanUtilities::FormatLastErrorDisplayString(dwGetValueLastError, true).GetLpcwstr());
  if (pvSlot == this) {
    // The thread destroys its own object: its free blocks go to the pool
    // manager, whatever the manager declines to the pool for new threads.
    m_oSharedPtrMemoryPool.RecycleMemoryPoolFreeListWithGlobalMemoryPoolManager();
    m_soSharedPtrMemoryPoolForNewThreads.CombineOtherMemoryPoolWithThisOne(m_oSharedPtrMemoryPool);
  }
}

void UtilitiesDllPerThreadStorage::TakeOwnershipOfMemoryPoolsAtDllProcessDetach(
    UtilitiesDllPerThreadStorage& roOther) {
  m_oSharedPtrMemoryPool.CombineOtherMemoryPoolWithThisOne(roOther.m_oSharedPtrMemoryPool);
}

void UtilitiesDllPerThreadStorage::CleanUpDueToThreadDetach(bool fProcessDetach) {
  const DWORD dwIndex = GetUtilitiesDllTlsData();
  if (dwIndex == TLS_OUT_OF_INDEXES) return;
  OwnedCriticalResource oLock(m_soAllocatedObjectsVectorResource);
  void* pvObject = TlsGetValue(dwIndex);
  const DWORD dwGetValueLastError = GetLastError();
  X_ASSERT_NOSTACK((0L == dwGetValueLastError), u"TlsGetValue(0x%lx/%ld) failed during %s!\r\n\r\n%s",
                   dwIndex, static_cast<LONG>(dwIndex), PhaseName(fProcessDetach),
                   OrdanUtilities::FormatLastErrorDisplayString(dwGetValueLastError, true).GetLpcwstr());
  if (pvObject == nullptr) return;  // the thread never asked for anything

  UtilitiesDllPerThreadStorage* poObject = static_cast<UtilitiesDllPerThreadStorage*>(pvObject);
  const DWORD dwThreadId = GetCurrentThreadId();
  X_DEBUG_MSG(DebugMessageCategories(),
              u"Found previously allocated UtilitiesDllPerThreadStorage object (0x%p) on this thread (0x%lx, "
              u"%ld) during %s. Destroying it and freeing the memory.",
              static_cast<const void*>(poObject), dwThreadId, static_cast<LONG>(dwThreadId),
              PhaseName(fProcessDetach));
  auto iterObjectToRemove = std::find(m_vpoAllocatedObjects.begin(), m_vpoAllocatedObjects.end(), poObject);
  if (iterObjectToRemove != m_vpoAllocatedObjects.end()) {
    m_vpoAllocatedObjects.erase(iterObjectToRemove);
  } else {
    ORDAN_CHECK_FAIL_(
        Verify, "(UtilitiesDllPerThreadStorage::m_vpoAllocatedObjects.end() != iterObjectToRemove)", false,
        u"The static vector of UtilitiesDllPerThreadStorage pointers does NOT contain this pointer (0x%p) "
        u"during %s! The current thread is 0x%lx/%ld. The vector has %ld members.",
        static_cast<const void*>(poObject), PhaseName(fProcessDetach), dwThreadId,
        static_cast<LONG>(dwThreadId), static_cast<LONG>(m_vpoAllocatedObjects.size()));
  }
  // Destroyed while the slot still points to it, so that its blocks go the
  // way of a thread's own pool.
  poObject->~UtilitiesDllPerThreadStorage();
  LocalFree(poObject);
  const BOOL fSuccess = SetSlot(dwIndex, nullptr);
  X_ASSERT_NOSTACK((fSuccess), u"TlsSetValue(0x%lx/%ld, NULL) failed during %s!\r\n\r\n%s", dwIndex,
                   static_cast<LONG>(dwIndex), PhaseName(fProcessDetach),
                   OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true).GetLpcwstr());
}

void UtilitiesDllPerThreadStorage::CleanUpDueToProcessDetach() {
  const DWORD dwIndex = GetUtilitiesDllTlsData();
  if (dwIndex == TLS_OUT_OF_INDEXES) return;
  OwnedCriticalResource oLock(m_soAllocatedObjectsVectorResource);
  void* pvObject = TlsGetValue(dwIndex);
  const DWORD dwGetValueLastError = GetLastError();
  X_ASSERT_NOSTACK((0L == dwGetValueLastError), u"TlsGetValue(0x%lx/%ld) failed during %s!\r\n\r\n%s",
                   dwIndex, static_cast<LONG>(dwIndex), u"DLL_PROCESS_DETACH",
                   OrdanUtilities::FormatLastErrorDisplayString(dwGetValueLastError, true).GetLpcwstr());

  // The detaching thread adopts an object (its own, else the first listed)
  // and takes over the pools of all others.
  UtilitiesDllPerThreadStorage* poUtilitiesDllPerThreadStorage =
      static_cast<UtilitiesDllPerThreadStorage*>(pvObject);
  const bool fAllocatedObjectsInVector = !m_vpoAllocatedObjects.empty();
  if (poUtilitiesDllPerThreadStorage == nullptr && fAllocatedObjectsInVector) {
    poUtilitiesDllPerThreadStorage = m_vpoAllocatedObjects.front();
    SetSlot(dwIndex, poUtilitiesDllPerThreadStorage);
  }
  if (fAllocatedObjectsInVector) {
    const DWORD dwThreadId = GetCurrentThreadId();
    std::vector<UtilitiesDllPerThreadStorage*> vpoOthers;
    for (UtilitiesDllPerThreadStorage* po : m_vpoAllocatedObjects)
      if (po != poUtilitiesDllPerThreadStorage) vpoOthers.push_back(po);
    for (UtilitiesDllPerThreadStorage* poUtilitiesDllPerThreadStorageOnOtherThread : vpoOthers) {
      X_DEBUG_MSG(DebugMessageCategories(),
                  u"Found an unfreed thread-local storage object, 0x%p for this thread (0x%lx, %ld). "
                  u"Transfer its memory pools and destroy it.",
                  static_cast<const void*>(poUtilitiesDllPerThreadStorageOnOtherThread), dwThreadId,
                  static_cast<LONG>(dwThreadId));
      m_vpoAllocatedObjects.erase(std::find(m_vpoAllocatedObjects.begin(), m_vpoAllocatedObjects.end(),
                                            poUtilitiesDllPerThreadStorageOnOtherThread));
      if (poUtilitiesDllPerThreadStorageOnOtherThread == nullptr) {
        ORDAN_CHECK_FAIL_(Verify, "0 != poUtilitiesDllPerThreadStorageOnOtherThread", false);
        continue;
      }
      // Its thread runs no library code any more; its slot is left alone.
      poUtilitiesDllPerThreadStorage->TakeOwnershipOfMemoryPoolsAtDllProcessDetach(
          *poUtilitiesDllPerThreadStorageOnOtherThread);
      poUtilitiesDllPerThreadStorageOnOtherThread->~UtilitiesDllPerThreadStorage();
      LocalFree(poUtilitiesDllPerThreadStorageOnOtherThread);
    }
    X_ASSERT_NOSTACK(
        (!fAllocatedObjectsInVector ||
         (1 == UtilitiesDllPerThreadStorage::m_vpoAllocatedObjects.size() &&
          (*UtilitiesDllPerThreadStorage::m_vpoAllocatedObjects.begin() == poUtilitiesDllPerThreadStorage))),
        u"Expecting there to be just one item in the vector (%ld actually) and expecting it to match the "
        u"object for this thread (0x%lx). Tell Selvo if you see this message.",
        static_cast<LONG>(m_vpoAllocatedObjects.size()),
        static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(poUtilitiesDllPerThreadStorage)));
  }
  // The adopted object goes as the thread's own: every pool's free blocks,
  // gathered in its pool, go to the pool manager.
  CleanUpDueToThreadDetach(true);

  geUtilitiesDllPerThreadStorageInitializedState.store(UDPTS_UNINITIALIZED);
  m_vpoAllocatedObjects.clear();
  const BOOL fSuccess = TlsFree(dwIndex);
  X_ASSERT_NOSTACK((fSuccess), u"TlsFree(0x%lx/%ld) failed!\r\n\r\n%s", dwIndex, static_cast<LONG>(dwIndex),
                   OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true).GetLpcwstr());
  gdwUtilitiesTlsData.store(TLS_OUT_OF_INDEXES, std::memory_order_relaxed);
  StartSlotGeneration();
}

void UtilitiesDllPerThreadStorage::Dump() const {}

#undef ORDAN_FILE_CATEGORIES
