#include "CoreDllPerThreadStorage.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "Attribute.h"
#include "BooleanValue.h"
#include "CapabilityDictionary.h"
#include "CapabilityId.h"
#include "ConstraintMkIIOptions.h"
#include "ContextSet.h"
#include "DataModelDllEntry.h"
#include "DimensionValue.h"
#include "ExceptionClasses.h"
#include "FeatureChangeNotification.h"
#include "FeatureChangeObserverSubject.h"
#include "FeatureDictionary.h"
#include "HubmodelStaticOrder.h"
#include "IntegerValue.h"
#include "LastError.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "MessageText.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformThreadCreation.h"
#include "PlatformThreads.h"
#include "PlatformTls.h"
#include "PoolGeometry.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfIntegerValue.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "StaticLibCriticalResource.h"
#include "StringValue.h"
#include "ValueDictionary.h"
#include "ValueDictionaryEntry.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

const PoolGeometry kaoPoolGeometry[CoreDllPerThreadStorage::POOL_COUNT] = {
    {u"ConstraintMkIIOptions", sizeof(ConstraintMkIIOptions), 100},
    {u"Attribute", sizeof(Attribute), 300},
    {u"BooleanValue", sizeof(BooleanValue), 40},
    {u"CapabilityId", sizeof(CapabilityId), 200},
    {u"DimensionValue", sizeof(DimensionValue), 25},
    {u"FeatureId", sizeof(FeatureId), 400},
    {u"IntegerValue", sizeof(IntegerValue), 50},
    {u"ListOfAttributes", sizeof(ListOfAttributes), 40},
    {u"ListOfValues", sizeof(ListOfValues), 60},
    {u"ListOfValuesItemId", sizeof(ListOfValuesItemId), 180},
    {u"OptionValue", sizeof(OptionValue), 280},
    {u"RangeOfDimensionValue", sizeof(RangeOfDimensionValue), 30},
    {u"RangeOfIntegerValue", sizeof(RangeOfIntegerValue), 45},
    {u"StringValue", sizeof(StringValue), 40},
    {u"ValueId", sizeof(ValueId), 300},
    {u"FeatureChangeNotification", sizeof(FeatureChangeNotification), 80},
    {u"FeatureChangeObserverSubject", sizeof(FeatureChangeObserverSubject), 2500},
    {u"SetOfSettingIds", sizeof(SetOfSettingIds), 45},
    {u"ValueDictionaryEntry", sizeof(ValueDictionaryEntry), 250},
};

// The constant feature identifiers after FEAT_JOB.
const DM::tagFeatureEnum kaeConstantFeatures[CoreDllPerThreadStorage::CONSTANT_FEATURE_COUNT] = {
    DM::FEAT_ANY,
    DM::FEAT_PAGES,
    DM::FEAT_INSERT_AFTER_PAGE_NUMBER,
    DM::FEAT_COVER_FRONT,
    DM::FEAT_COVER_BACK,
    DM::FEAT_PAGE_EXCEPTION,
    DM::FEAT_PAGE_INSERT,
    DM::FEAT_MEDIA_COL,
    DM::FEAT_FAX_OUT_COL,
    DM::FEAT_MEDIA_COL_DATABASE,
    DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS,
    DM::FEAT_JOB_PASSWORD,
    DM::FEAT_PROOF_PRINT,
    DM::FEAT_JOB_HOLD_UNTIL_TIME,
};

// The constant setting identifiers; row 0 is the job's.
const DM::tagFeatureEnum kaeConstantSettings[CoreDllPerThreadStorage::CONSTANT_SETTING_COUNT] = {
    DM::FEAT_JOB,     DM::FEAT_PAGES,           DM::FEAT_INSERT_AFTER_PAGE_NUMBER,
    DM::FEAT_COVER_FRONT,  DM::FEAT_COVER_BACK,      DM::FEAT_PAGE_EXCEPTION,
    DM::FEAT_PAGE_INSERT, DM::FEAT_PRINT_Jtkf,
};

struct ConstantCapability {
  DM::tagFeatureEnum eFeature;
  DM::CapabilityTypeEnum eType;
};
// Row 0 is the job's.
const ConstantCapability kaoConstantCapabilities[CoreDllPerThreadStorage::CONSTANT_CAPABILITY_COUNT] = {
    {DM::FEAT_JOB, DM::CAPTYPE_SUPPORTED_FEATURES},
    {DM::FEAT_SAVE_DISPOSITION, DM::CAPTYPE_SUPPORTED_VALUES},
    {DM::FEAT_JOB_HOLD_UNTIL, DM::CAPTYPE_SUPPORTED_VALUES},
    {DM::FEAT_MEDIA, DM::CAPTYPE_SUPPORTED_VALUES},
    {DM::FEAT_SAVE_CONTEXT, DM::CAPTYPE_SUPPORTED_VALUES},
};

LPCWSTR PhaseName(bool fProcessDetach) { return fProcessDetach ? u"DLL_PROCESS_DETACH" : u"DLL_THREAD_DETACH"; }

CXString LastErrorText(DWORD dwError) { return OrdanUtilities::FormatLastErrorDisplayString(dwError, true); }

LONG AsLong(DWORD dw) { return static_cast<LONG>(dw); }

// The library's statics, in the order they are built after the static
// library's: the lock, the list (a static member), then the slot.
ORDAN_STATIC_ORDER(ORDAN_ORDER_CORE_ALLOCATED_OBJECTS_LOCK) StaticLibCriticalResource gsoAllocatedObjectsResource;
DWORD gdwCoreTlsData = TLS_OUT_OF_INDEXES;
CoreDllPerThreadStorage::UnloadStepObserver gpfnUnloadStepObserver = nullptr;

void ObserveUnloadStep(const CoreDllPerThreadStorage* kpoObject, int iPool) {
  if (gpfnUnloadStepObserver != nullptr) gpfnUnloadStepObserver(kpoObject, iPool);
}

// The thread's object beside its slot, so that a read costs no platform call.
// It names what the slot names or nothing; a new or freed slot (library load
// and unload) bumps the generation, which voids every thread's copy.
struct ThreadObjectCopy {
  CoreDllPerThreadStorage* po;
  unsigned uGeneration;
};
// Initial-exec: a read is one load from the thread block, without a call to
// the dynamic TLS resolver (the copy is small enough for the static block a
// library loaded later draws from).
thread_local ThreadObjectCopy toThreadObject __attribute__((tls_model("initial-exec"))){nullptr, 0};
std::atomic<unsigned> guSlotGeneration{1};

void RememberThreadObject(void* pvObject) {
  toThreadObject = ThreadObjectCopy{static_cast<CoreDllPerThreadStorage*>(pvObject),
                                    guSlotGeneration.load(std::memory_order_relaxed)};
}

// Every change of this thread's slot goes through here, so the copy follows.
BOOL SetCoreTlsData(void* pvObject) {
  const BOOL fSuccess = TlsSetValue(gdwCoreTlsData, pvObject);
  RememberThreadObject(fSuccess != FALSE ? pvObject : nullptr);
  return fSuccess;
}

// The slot taken at load and given back at unload; an exception that leaves
// the clean-up ends the process. The process's end gives nothing back: the
// dictionaries and pools go with the process (their one by one release was
// a tenth of a one-page job), and threads still running keep their objects.
struct CoreTlsDataLifetime {
  CoreTlsDataLifetime() { CoreDllPerThreadStorage::InitializeDueToProcessAttach(); }
  ~CoreTlsDataLifetime() {
    if (!plat::IsProcessEnding()) CoreDllPerThreadStorage::CleanUpDueToProcessDetach();
  }
};

}  // namespace

ORDAN_STATIC_ORDER(ORDAN_ORDER_CORE_ALLOCATED_OBJECTS)
std::vector<CoreDllPerThreadStorage*> CoreDllPerThreadStorage::m_vpoAllocatedObjects;

namespace {
ORDAN_STATIC_ORDER(ORDAN_ORDER_CORE_TLS_DATA) CoreTlsDataLifetime goCoreTlsDataLifetime;
}  // namespace

#define ORDAN_POOL(i)                                                                                \
  FixedBlockSizeMemoryPool(kaoPoolGeometry[i].pszName, kaoPoolGeometry[i].sizeOfObject,             \
                           kaoPoolGeometry[i].objectsPerRefill, true, false)

CoreDllPerThreadStorage::CoreDllPerThreadStorage()
    : m_aoPools{ORDAN_POOL(0),  ORDAN_POOL(1),  ORDAN_POOL(2),  ORDAN_POOL(3),  ORDAN_POOL(4),
                ORDAN_POOL(5),  ORDAN_POOL(6),  ORDAN_POOL(7),  ORDAN_POOL(8),  ORDAN_POOL(9),
                ORDAN_POOL(10), ORDAN_POOL(11), ORDAN_POOL(12), ORDAN_POOL(13), ORDAN_POOL(14),
                ORDAN_POOL(15), ORDAN_POOL(16), ORDAN_POOL(17), ORDAN_POOL(18)},
      m_oJobFeatureId(DM::FEAT_JOB) {
  static_assert(POOL_COUNT == 19, "one pool initialiser per pool");
}
#undef ORDAN_POOL

CoreDllPerThreadStorage::~CoreDllPerThreadStorage() {
  // Everything pooled goes back before the pools go (members in reverse).
  m_mapConstantContextSets.clear();
  for (int i = CONSTANT_CAPABILITY_COUNT - 1; i >= 0; --i) m_apoConstantCapabilityIds[i].reset();
  for (int i = CONSTANT_SETTING_COUNT - 1; i >= 0; --i) m_apoConstantSettingIds[i].reset();
  for (int i = CONSTANT_FEATURE_COUNT - 1; i >= 0; --i) m_apoConstantFeatureIds[i].reset();
  m_apoCapabilityDictionary.reset();
  m_apoValueDictionary.reset();
  m_apoFeatureDictionary.reset();
}

void CoreDllPerThreadStorage::InitializeDueToProcessAttach() {
  guSlotGeneration.fetch_add(1);
  gdwCoreTlsData = TlsAlloc();
  if (gdwCoreTlsData == TLS_OUT_OF_INDEXES) {
    ORDAN_CHECK_FAIL_(Assert, "(gdwCoreTlsData != ((DWORD)0xFFFFFFFF))", false,
                      u"TlsAlloc() FAILED unexpectedly: TLS_OUT_OF_INDEXES\r\n\r\n%s", LastErrorText(GetLastError()).GetLpcwstr());
  }
}

void CoreDllPerThreadStorage::DestroyObject(CoreDllPerThreadStorage* poObject) {
  poObject->~CoreDllPerThreadStorage();
  LocalFree(poObject);
}

CoreDllPerThreadStorage* CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker() {
  const ThreadObjectCopy& kroCopy = toThreadObject;
  if (kroCopy.po != nullptr && kroCopy.uGeneration == guSlotGeneration.load(std::memory_order_relaxed)) [[likely]]
    return kroCopy.po;
  // The slot and the making of the object stay out of line: the copy's check
  // is all that most calls run.
  return GetCoreDllPerThreadStorageObjectFromSlot();
}

__attribute__((noinline)) CoreDllPerThreadStorage* CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectFromSlot() {
  void* pvObject = TlsGetValue(gdwCoreTlsData);
  if (pvObject != nullptr) {
    RememberThreadObject(pvObject);
    return static_cast<CoreDllPerThreadStorage*>(pvObject);
  }
  const DWORD dwGetValueError = GetLastError();
  if (dwGetValueError != 0) {
    ORDAN_CHECK_FAIL_(Assert, "(0L == GetLastError())", true, u"TlsGetValue(0x%lx/%ld) failed!\r\n\r\n%s",
                      gdwCoreTlsData, AsLong(gdwCoreTlsData), LastErrorText(dwGetValueError).GetLpcwstr());
  }

  OwnedCriticalResource oLock(gsoAllocatedObjectsResource);
  pvObject = TlsGetValue(gdwCoreTlsData);
  const DWORD dwGetValueLastError = GetLastError();
  if (dwGetValueLastError != 0) {
    ORDAN_CHECK_FAIL_(Assert, "(0L == dwGetValueLastError)", true, u"TlsGetValue(0x%lx/%ld) failed!\r\n\r\n%s",
                      gdwCoreTlsData, AsLong(gdwCoreTlsData), LastErrorText(dwGetValueLastError).GetLpcwstr());
  }
  if (pvObject != nullptr) {
    RememberThreadObject(pvObject);
    return static_cast<CoreDllPerThreadStorage*>(pvObject);
  }

  void* pvBlock = LocalAlloc(LMEM_ZEROINIT, sizeof(CoreDllPerThreadStorage));
  if (pvBlock == nullptr) {
    X_THROW(ExceptionOutOfMemory, u"Failed to allocate space for CoreDllPerThreadStorage via LocalAlloc!");
  }
  CoreDllPerThreadStorage* poCoreDllPerThreadStorage;
  try {
    // Room in the list first, so that listing the new object cannot fail.
    m_vpoAllocatedObjects.reserve(m_vpoAllocatedObjects.size() + 1);
    poCoreDllPerThreadStorage = new (pvBlock) CoreDllPerThreadStorage();
  } catch (...) {
    LocalFree(pvBlock);
    throw;
  }

  if (std::find(m_vpoAllocatedObjects.begin(), m_vpoAllocatedObjects.end(), poCoreDllPerThreadStorage) !=
      m_vpoAllocatedObjects.end()) {
    const DWORD dwThreadId = GetCurrentThreadId();
    ORDAN_CHECK_FAIL_(
        Assert,
        "(CoreDllPerThreadStorage::m_vpoAllocatedObjects.end() == "
        "std::find(CoreDllPerThreadStorage::m_vpoAllocatedObjects.begin(), "
        "CoreDllPerThreadStorage::m_vpoAllocatedObjects.end(), poCoreDllPerThreadStorage))",
        true,
        u"The static vector of CoreDllPerThreadStorage pointers already contains this pointer (0x%p)! The current "
        u"thread is 0x%lx/%ld. The vector has %ld members.",
        static_cast<const void*>(poCoreDllPerThreadStorage), dwThreadId, AsLong(dwThreadId),
        static_cast<LONG>(m_vpoAllocatedObjects.size()));
  } else {
    m_vpoAllocatedObjects.push_back(poCoreDllPerThreadStorage);
  }

  const bool fSuccess = SetCoreTlsData(poCoreDllPerThreadStorage) != FALSE;
  if (!fSuccess) {
    ORDAN_CHECK_FAIL_(Assert, "(fSuccess)", true, u"TlsSetValue(0x%lx/%ld, 0x%p) failed!\r\n\r\n%s", gdwCoreTlsData,
                      AsLong(gdwCoreTlsData), static_cast<const void*>(poCoreDllPerThreadStorage),
                      LastErrorText(GetLastError()).GetLpcwstr());
  }
  RequestDataModelThreadDetachNotification();
  return poCoreDllPerThreadStorage;
}

void CoreDllPerThreadStorage::CleanUpDueToThreadDetach(bool fProcessDetach) {
  if (gdwCoreTlsData == TLS_OUT_OF_INDEXES) return;
  CoreDllPerThreadStorage* poCoreDllPerThreadStorage = nullptr;
  bool fBlockReturned = false;
  try {
    OwnedCriticalResource oLock(gsoAllocatedObjectsResource);
    try {
      poCoreDllPerThreadStorage = static_cast<CoreDllPerThreadStorage*>(TlsGetValue(gdwCoreTlsData));
      const DWORD dwGetValueLastError = GetLastError();
      if (dwGetValueLastError != 0) {
        ORDAN_CHECK_FAIL_(Assert, "(0L == dwGetValueLastError)", true,
                          u"TlsGetValue(0x%lx/%ld) failed during %s!\r\n\r\n%s", gdwCoreTlsData,
                          AsLong(gdwCoreTlsData), PhaseName(fProcessDetach), LastErrorText(dwGetValueLastError).GetLpcwstr());
      }
      if (poCoreDllPerThreadStorage == nullptr) return;

      auto iterObjectToRemove =
          std::find(m_vpoAllocatedObjects.begin(), m_vpoAllocatedObjects.end(), poCoreDllPerThreadStorage);
      if (iterObjectToRemove == m_vpoAllocatedObjects.end()) {
        const DWORD dwThreadId = GetCurrentThreadId();
        ORDAN_CHECK_FAIL_(Verify, "(CoreDllPerThreadStorage::m_vpoAllocatedObjects.end() != iterObjectToRemove)",
                          true,
                          u"The static vector of CoreDllPerThreadStorage pointers does NOT contain this pointer "
                          u"(0x%p) during %s! The current thread is 0x%lx/%ld. The vector has %ld members.",
                          static_cast<const void*>(poCoreDllPerThreadStorage), PhaseName(fProcessDetach),
                          dwThreadId, AsLong(dwThreadId), static_cast<LONG>(m_vpoAllocatedObjects.size()));
      } else {
        m_vpoAllocatedObjects.erase(iterObjectToRemove);
      }

      // The slot still names the object while it goes: its pooled members
      // return to its own pools.
      ObserveUnloadStep(poCoreDllPerThreadStorage, -1);
      fBlockReturned = true;
      DestroyObject(poCoreDllPerThreadStorage);

      const bool fSuccess = SetCoreTlsData(nullptr) != FALSE;
      if (!fSuccess) {
        ORDAN_CHECK_FAIL_(Assert, "(fSuccess)", true, u"TlsSetValue(0x%lx/%ld, NULL) failed during %s!\r\n\r\n%s",
                          gdwCoreTlsData, AsLong(gdwCoreTlsData), PhaseName(fProcessDetach),
                          LastErrorText(GetLastError()).GetLpcwstr());
      }
    } catch (...) {
      // A failed report or destructor must not leave the detach.
      if (poCoreDllPerThreadStorage != nullptr && !fBlockReturned) LocalFree(poCoreDllPerThreadStorage);
      SetCoreTlsData(nullptr);
    }
  } catch (...) {
  }
}

void CoreDllPerThreadStorage::CleanUpDueToProcessDetach() {
  if (gdwCoreTlsData == TLS_OUT_OF_INDEXES) return;
  OwnedCriticalResource oLock(gsoAllocatedObjectsResource);
  CoreDllPerThreadStorage* poCoreDllPerThreadStorage =
      static_cast<CoreDllPerThreadStorage*>(TlsGetValue(gdwCoreTlsData));
  const DWORD dwGetValueLastError = GetLastError();
  if (dwGetValueLastError != 0) {
    ORDAN_CHECK_FAIL_(Assert, "(0L == dwGetValueLastError)", true, u"TlsGetValue(0x%lx/%ld) failed during %s!\r\n\r\n%s",
                      gdwCoreTlsData, AsLong(gdwCoreTlsData), PhaseName(true), LastErrorText(dwGetValueLastError).GetLpcwstr());
  }
  const bool fAllocatedObjectsInVector = !m_vpoAllocatedObjects.empty();
  if (poCoreDllPerThreadStorage != nullptr || fAllocatedObjectsInVector) {
    if (poCoreDllPerThreadStorage == nullptr) {
      // No object of its own: the first listed one becomes the unloading
      // thread's.
      poCoreDllPerThreadStorage = m_vpoAllocatedObjects.front();
      SetCoreTlsData(poCoreDllPerThreadStorage);
    }
    for (auto iter = m_vpoAllocatedObjects.begin(); iter != m_vpoAllocatedObjects.end();) {
      CoreDllPerThreadStorage* poOther = *iter;
      if (poOther == poCoreDllPerThreadStorage) {
        ++iter;
        continue;
      }
      iter = m_vpoAllocatedObjects.erase(iter);
      // The other object's pooled members are freed on this thread, into
      // pools that by then own their memory.
      for (int i = 0; i < POOL_COUNT; ++i) {
        poCoreDllPerThreadStorage->m_aoPools[i].CombineOtherMemoryPoolWithThisOne(poOther->m_aoPools[i]);
        ObserveUnloadStep(poOther, i);
      }
      ObserveUnloadStep(poOther, -1);
      DestroyObject(poOther);
    }
    if (!(1 == m_vpoAllocatedObjects.size() && m_vpoAllocatedObjects.front() == poCoreDllPerThreadStorage)) {
      ORDAN_CHECK_FAIL_(Assert,
                        "(!fAllocatedObjectsInVector || (1 == CoreDllPerThreadStorage::m_vpoAllocatedObjects.size() "
                        "&& (*CoreDllPerThreadStorage::m_vpoAllocatedObjects.begin() == poCoreDllPerThreadStorage)))",
                        true,
                        u"Expecting there to be just one item in the vector (%ld actually) and expecting it to match "
                        u"the object for this thread (0x%lx). Tell Selvo if you see this message.",
                        static_cast<LONG>(m_vpoAllocatedObjects.size()),
                        static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(poCoreDllPerThreadStorage)));
    }
    CleanUpDueToThreadDetach(true);
  }
  m_vpoAllocatedObjects.clear();
  const bool fSuccess = TlsFree(gdwCoreTlsData) != FALSE;
  if (!fSuccess) {
    ORDAN_CHECK_FAIL_(Assert, "(fSuccess)", true, u"TlsFree(0x%lx/%ld) failed!\r\n\r\n%s", gdwCoreTlsData,
                      AsLong(gdwCoreTlsData), LastErrorText(GetLastError()).GetLpcwstr());
  }
  gdwCoreTlsData = TLS_OUT_OF_INDEXES;
  guSlotGeneration.fetch_add(1);
}

FeatureDictionary* CoreDllPerThreadStorage::MakeFeatureDictionary() {
  m_apoFeatureDictionary.reset(new FeatureDictionary());
  X_ASSERT(0 != m_apoFeatureDictionary.get());
  return m_apoFeatureDictionary.get();
}

ValueDictionary* CoreDllPerThreadStorage::GetValueDictionary() {
  if (!m_apoValueDictionary) m_apoValueDictionary.reset(new ValueDictionary());
  X_ASSERT(0 != m_apoValueDictionary.get());
  return m_apoValueDictionary.get();
}

CapabilityDictionary* CoreDllPerThreadStorage::GetCapabilityDictionary() {
  if (!m_apoCapabilityDictionary) m_apoCapabilityDictionary.reset(new CapabilityDictionary());
  X_ASSERT(0 != m_apoCapabilityDictionary.get());
  return m_apoCapabilityDictionary.get();
}

const FeatureId& CoreDllPerThreadStorage::GetConstantFeatureId(DM::tagFeatureEnum eFeature) {
  if (eFeature == DM::FEAT_JOB) return m_oJobFeatureId;
  for (int i = 0; i < CONSTANT_FEATURE_COUNT; ++i) {
    if (kaeConstantFeatures[i] != eFeature) continue;
    if (!m_apoConstantFeatureIds[i]) m_apoConstantFeatureIds[i].reset(new FeatureId(eFeature));
    return *m_apoConstantFeatureIds[i];
  }
  X_UNREACHABLE(u"Request for a non-existent constant FeatureId, %s. May need to add a new member to "
                u"CoreDllPerThreadStorage.",
                FeatureId::GetFeatureEnumDumpString(eFeature, true).GetLpcwstr());
  return m_oJobFeatureId;
}

const SettingIdentifier& CoreDllPerThreadStorage::GetConstantSettingIdWithContext(DM::tagFeatureEnum eFeature) {
  int iRow = 0;
  while (iRow < CONSTANT_SETTING_COUNT && kaeConstantSettings[iRow] != eFeature) ++iRow;
  if (iRow == CONSTANT_SETTING_COUNT) {
    X_UNREACHABLE(u"Request for a non-existent constant SettingIdWithContext, %s. May need to add a new member to "
                  u"CoreDllPerThreadStorage.",
                  FeatureId::GetFeatureEnumDumpString(eFeature, true).GetLpcwstr());
    iRow = 0;
  }
  OdqUniquePtr<SettingIdentifier>& rapoId = m_apoConstantSettingIds[iRow];
  if (!rapoId) {
    const DM::tagFeatureEnum eRowFeature = kaeConstantSettings[iRow];
    rapoId.reset(eRowFeature == DM::FEAT_PAGES ? new SettingIdentifier(eRowFeature, 0u)
                                               : new SettingIdentifier(eRowFeature));
  }
  return *rapoId;
}

CapabilityId& CoreDllPerThreadStorage::GetConstantCapabilityId(DM::tagFeatureEnum eFeature,
                                                               DM::CapabilityTypeEnum eType) {
  int iRow = 0;
  while (iRow < CONSTANT_CAPABILITY_COUNT &&
         !(kaoConstantCapabilities[iRow].eFeature == eFeature && kaoConstantCapabilities[iRow].eType == eType))
    ++iRow;
  if (iRow == CONSTANT_CAPABILITY_COUNT) {
    X_UNREACHABLE(u"Request for a non-existent constant CapabilityId, %s & %s. May need to add a new member to "
                  u"CoreDllPerThreadStorage.",
                  FeatureId::GetFeatureEnumDumpString(eFeature, true).GetLpcwstr(),
                  CapabilityId::GetCapTypeDebugDisplayString(eType).GetLpcwstr());
    iRow = 0;
  }
  OdqUniquePtr<CapabilityId>& rapoId = m_apoConstantCapabilityIds[iRow];
  if (!rapoId) rapoId.reset(new CapabilityId(kaoConstantCapabilities[iRow].eFeature, kaoConstantCapabilities[iRow].eType));
  return *rapoId;
}

const ContextSet* CoreDllPerThreadStorage::FindConstantContextSet(int iKind) const {
  auto iter = m_mapConstantContextSets.find(iKind);
  return iter == m_mapConstantContextSets.end() ? nullptr : &iter->second;
}

const ContextSet& CoreDllPerThreadStorage::AddConstantContextSet(int iKind, ContextSet&& rroContextSet) {
  auto iter = m_mapConstantContextSets.find(iKind);
  if (iter == m_mapConstantContextSets.end()) iter = m_mapConstantContextSets.emplace(iKind, std::move(rroContextSet)).first;
  return iter->second;
}

void* CoreDllPerThreadStorage::AllocateFromPool(PoolEnum ePool, size_t size) {
  if (size > kaoPoolGeometry[ePool].sizeOfObject) throw std::bad_alloc();
  void* pBlock = GetCoreDllPerThreadStorageObjectWorker()->m_aoPools[ePool].AllocateFromPool(size);
  if (pBlock == nullptr) throw std::bad_alloc();
  return pBlock;
}

void CoreDllPerThreadStorage::ReturnToPool(PoolEnum ePool, void* pBlock, size_t size) {
  if (pBlock == nullptr) return;
  GetCoreDllPerThreadStorageObjectWorker()->m_aoPools[ePool].ReturnToPool(pBlock, size);
}

std::vector<const CoreDllPerThreadStorage*> CoreDllPerThreadStorage::GetAllocatedObjects() {
  OwnedCriticalResource oLock(gsoAllocatedObjectsResource);
  return std::vector<const CoreDllPerThreadStorage*>(m_vpoAllocatedObjects.begin(), m_vpoAllocatedObjects.end());
}

DWORD CoreDllPerThreadStorage::GetTlsIndex() { return gdwCoreTlsData; }

void CoreDllPerThreadStorage::SetUnloadStepObserver(UnloadStepObserver pfnObserver) {
  gpfnUnloadStepObserver = pfnObserver;
}
