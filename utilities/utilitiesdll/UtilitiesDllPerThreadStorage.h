#pragma once
// The utilities library's object per thread, reached through one
// thread-local storage slot. It holds the thread's count-block pool of the
// shared pointers (its first member: the slot value is used directly as that
// pool), the thread's execution-context stack and its caches.
//
// A thread's object is made on the thread's first request, whatever it is
// for, and destroyed when the thread ends; objects of threads still alive
// when the library unloads are destroyed then, their pools folded into one
// first. No pool frees memory: blocks still referenced elsewhere stay valid
// until the pool manager goes, after every pool.
#include <atomic>
#include <vector>

#include "FixedBlockSizeMemoryPool.h"
#include "PlatformTls.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ConstraintExecutionContextStack;
class ExecutionContextStack;
class StaticLibCriticalResource;

// The slot index; TLS_OUT_OF_INDEXES while the storage is not started.
TOOLBASE_API DWORD GetUtilitiesDllTlsData();

// The calling thread's slot value, copied where every library reads it
// without a call. A copy is good while its generation is current: unloading
// cannot clear the copies of other threads, so loading and unloading start a
// new generation (0 marks an empty copy).
struct UtilitiesDllSlotCopy {
  void* pvObject;
  unsigned uGeneration;
};
TOOLBASE_API extern __thread UtilitiesDllSlotCopy gtUtilitiesDllSlotCopy __attribute__((tls_model("initial-exec")));
TOOLBASE_API extern std::atomic<unsigned> guUtilitiesDllSlotGeneration;

// The calling thread's object from its copy of the slot; null when the copy
// is not good, and the slot must be read.
inline void* GetUtilitiesDllSlotCopy() {
  const UtilitiesDllSlotCopy oCopy = gtUtilitiesDllSlotCopy;
  return oCopy.uGeneration == guUtilitiesDllSlotGeneration.load(std::memory_order_relaxed) ? oCopy.pvObject
                                                                                          : nullptr;
}

class TOOLBASE_API UtilitiesDllPerThreadStorage {
 public:
  enum InitializedStateEnum {
    UDPTS_UNINITIALIZED = 0,
    UDPTS_RAISING_ERROR_IN_GET_METHOD = 23456,
    UDPTS_INITIALIZED = 34567
  };

  ~UtilitiesDllPerThreadStorage();
  UtilitiesDllPerThreadStorage(const UtilitiesDllPerThreadStorage&) = delete;
  UtilitiesDllPerThreadStorage& operator=(const UtilitiesDllPerThreadStorage&) = delete;

  // Load and unload: the library's static initialisation and destruction.
  static void InitializeDueToProcessAttach();
  static void CleanUpDueToProcessDetach();
  // The calling thread's end (the flag only names the phase in messages).
  static void CleanUpDueToThreadDetach(bool fProcessDetach);

  // The calling thread's object, made on its first request.
  static UtilitiesDllPerThreadStorage& GetUtilitiesDllPerThreadStorageObject();
  static UtilitiesDllPerThreadStorage& GetCurrentThreadObject() {
    void* pvObject = TlsGetValue(GetUtilitiesDllTlsData());
    if (pvObject != nullptr) return *static_cast<UtilitiesDllPerThreadStorage*>(pvObject);
    return GetUtilitiesDllPerThreadStorageObject();
  }
  // The calling thread's count-block pool; the common path reads a
  // thread-local copy of the slot and makes no platform call.
  static FixedBlockSizeMemoryPool& GetSharedPtrMemoryPool();

  // The calling thread's execution-context stacks, made empty on first use.
  // Before the storage is started a request throws; while a failure of the
  // storage is being reported it answers a process-wide default stack.
  static ExecutionContextStack& GetExecutionContextStack();
  static ConstraintExecutionContextStack& GetConstraintExecutionContextStack();

  // The calling thread's caches, made on first use; their types are known
  // to GlobalCaches alone.
  static void* GetXDevmodePropertyBagCache();
  static void* GetXDevmodeAttributeBytesIndexedListCache();
  static void* GetDeviceSettingsManagerCache();
  static void* GetPCLHalftonesCache();

  void Dump() const;

 private:
  UtilitiesDllPerThreadStorage();
  void TakeOwnershipOfMemoryPoolsAtDllProcessDetach(UtilitiesDllPerThreadStorage& roOther);
  template <class Stack>
  static Stack& GetStack(Stack* UtilitiesDllPerThreadStorage::*pmStack, LPCWSTR pszUninitializedMessage,
                         LPCWSTR pszDefaultStackMessage, LPCWSTR pszMethod);

  FixedBlockSizeMemoryPool m_oSharedPtrMemoryPool;
  ExecutionContextStack* m_poExecutionContextStack;
  ConstraintExecutionContextStack* m_poConstraintExecutionContextStack;
  void* m_pvXDevmodePropertyBagCache;
  void* m_pvXDevmodeAttributeBytesIndexedListCache;
  void* m_pvDeviceSettingsManagerCache;
  void* m_pvPCLHalftonesCache;

  static std::atomic<LONG> geUtilitiesDllPerThreadStorageInitializedState;
  static StaticLibCriticalResource m_soAllocatedObjectsVectorResource;
  static std::vector<UtilitiesDllPerThreadStorage*> m_vpoAllocatedObjects;
  static FixedBlockSizeMemoryPool m_soSharedPtrMemoryPoolForNewThreads;
};
