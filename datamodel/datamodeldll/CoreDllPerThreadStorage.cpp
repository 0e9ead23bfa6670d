#include "CoreDllPerThreadStorage.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <new>
#include <vector>

#include "CapabilityDictionary.h"
#include "CapabilityId.h"
#include "ConstraintMkIIOptions.h"
#include "ContextSet.h"
#include "DataModelValuePools.h"
#include "FeatureDictionary.h"
#include "FeatureChangeNotification.h"
#include "FeatureChangeObserverSubject.h"
#include "FeatureId.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PlatformThreads.h"
#include "PlatformTls.h"
#include "PoolGeometry.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "StaticLibCriticalResource.h"
#include "ValueDictionary.h"
#include "ValueDictionaryEntry.h"
#include "ValueId.h"

namespace {

const PoolGeometry kaoPoolGeometry[CoreDllPerThreadStorage::POOL_COUNT] = {
    {u"CapabilityId", sizeof(CapabilityId), 200},
    {u"FeatureId", sizeof(FeatureId), 400},
    {u"ListOfValuesItemId", sizeof(ListOfValuesItemId), 180},
    {u"ValueId", sizeof(ValueId), 300},
    {u"ValueDictionaryEntry", sizeof(ValueDictionaryEntry), 250},
    {u"FeatureChangeNotification", sizeof(FeatureChangeNotification), 200},
    {u"FeatureChangeObserverSubject", sizeof(FeatureChangeObserverSubject), 200},
    {u"ConstraintMkIIOptions", sizeof(ConstraintMkIIOptions), 100},
};

const DataModelIds::tagFeatureEnum kaeConstantFeatures[14] = {
    DataModelIds::FEAT_ANY,
    static_cast<DataModelIds::tagFeatureEnum>(188),
    static_cast<DataModelIds::tagFeatureEnum>(189),
    static_cast<DataModelIds::tagFeatureEnum>(197),
    static_cast<DataModelIds::tagFeatureEnum>(198),
    static_cast<DataModelIds::tagFeatureEnum>(199),
    static_cast<DataModelIds::tagFeatureEnum>(200),
    DataModelIds::FEAT_MEDIA_COL,
    DataModelIds::FEAT_FAX_OUT_COL,
    static_cast<DataModelIds::tagFeatureEnum>(567),
    static_cast<DataModelIds::tagFeatureEnum>(636),
    static_cast<DataModelIds::tagFeatureEnum>(638),
    static_cast<DataModelIds::tagFeatureEnum>(642),
    DataModelIds::FEAT_JOB_HOLD_UNTIL_TIME,
};

struct ConstantCapability {
  DataModelIds::tagFeatureEnum eFeature;
  DataModelIds::CapabilityTypeEnum eType;
};
const ConstantCapability kaoConstantCapabilities[5] = {
    {DataModelIds::FEAT_JOB, DataModelIds::CAPTYPE_SUPPORTED_FEATURES},
    {static_cast<DataModelIds::tagFeatureEnum>(63), DataModelIds::CAPTYPE_SUPPORTED_VALUES},
    {static_cast<DataModelIds::tagFeatureEnum>(153), DataModelIds::CAPTYPE_SUPPORTED_VALUES},
    {static_cast<DataModelIds::tagFeatureEnum>(162), DataModelIds::CAPTYPE_SUPPORTED_VALUES},
    {static_cast<DataModelIds::tagFeatureEnum>(635), DataModelIds::CAPTYPE_SUPPORTED_VALUES},
};

LPCWSTR PhaseName(bool fProcessDetach) { return fProcessDetach ? u"DLL_PROCESS_DETACH" : u"DLL_THREAD_DETACH"; }

// The library's statics, in the order they are built; the slot is given back
// first at unload.
DWORD gdwCoreTlsData = TLS_OUT_OF_INDEXES;
StaticLibCriticalResource gsoAllocatedObjectsResource;
std::vector<CoreDllPerThreadStorage*> gvpoAllocatedObjects;

// The thread-exit hook stands where the platform's loader tells every
// library that a thread ends.
pthread_key_t gkeyThreadDetach;
bool gfThreadDetachKeyCreated = false;
void OnThreadExit(void*) { CoreDllPerThreadStorage::CleanUpDueToThreadDetach(false); }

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

struct LibraryLifetime {
  LibraryLifetime() {
    gfThreadDetachKeyCreated = pthread_key_create(&gkeyThreadDetach, &OnThreadExit) == 0;
    CoreDllPerThreadStorage::InitializeDueToProcessAttach();
  }
  ~LibraryLifetime() {
    CoreDllPerThreadStorage::CleanUpDueToProcessDetach();
    if (gfThreadDetachKeyCreated) pthread_key_delete(gkeyThreadDetach);
    gfThreadDetachKeyCreated = false;
  }
} goLibraryLifetime;

}  // namespace

struct CoreDllPerThreadStorage::PredefinedContextSets {
  std::map<int, ContextSet> mapSets;
};

// The constant identifiers; a map keeps each where it was made.
struct ConstantSettingIdsWithContext {
  std::map<DataModelIds::tagFeatureEnum, SettingIdentifier> moIds;
};

CoreDllPerThreadStorage::CoreDllPerThreadStorage()
    : m_oSetOfSettingIdsPool(u"SetOfSettingIds", sizeof(SetOfSettingIds), 100, true, false),
      m_aoPools{{kaoPoolGeometry[0].pszName, kaoPoolGeometry[0].sizeOfObject, kaoPoolGeometry[0].objectsPerRefill, true, false},
                {kaoPoolGeometry[1].pszName, kaoPoolGeometry[1].sizeOfObject, kaoPoolGeometry[1].objectsPerRefill, true, false},
                {kaoPoolGeometry[2].pszName, kaoPoolGeometry[2].sizeOfObject, kaoPoolGeometry[2].objectsPerRefill, true, false},
                {kaoPoolGeometry[3].pszName, kaoPoolGeometry[3].sizeOfObject, kaoPoolGeometry[3].objectsPerRefill, true, false},
                {kaoPoolGeometry[4].pszName, kaoPoolGeometry[4].sizeOfObject, kaoPoolGeometry[4].objectsPerRefill, true, false},
                {kaoPoolGeometry[5].pszName, kaoPoolGeometry[5].sizeOfObject, kaoPoolGeometry[5].objectsPerRefill, true, false},
                {kaoPoolGeometry[6].pszName, kaoPoolGeometry[6].sizeOfObject, kaoPoolGeometry[6].objectsPerRefill, true, false},
                {kaoPoolGeometry[7].pszName, kaoPoolGeometry[7].sizeOfObject, kaoPoolGeometry[7].objectsPerRefill, true, false}} {
  static_assert(POOL_COUNT == 8, "one pool initialiser per pool");
  m_apoValuePools.reset(new DataModelValuePools());
}

CoreDllPerThreadStorage::~CoreDllPerThreadStorage() {
  // Everything pooled goes back before the pools go.
  m_apoPredefinedContextSets.reset();
  m_apoConstantSettingIds.reset();
  for (auto& ap : m_apoConstantCapabilityIds) ap.reset();
  for (auto& ap : m_apoConstantFeatureIds) ap.reset();
  m_apoJobFeatureId.reset();
  m_apoCapabilityDictionary.reset();
  m_apoValueDictionary.reset();
  m_apoFeatureDictionary.reset();
}

void CoreDllPerThreadStorage::InitializeDueToProcessAttach() {
  guSlotGeneration.fetch_add(1);
  gdwCoreTlsData = TlsAlloc();
  X_ASSERT_NOSTACK((gdwCoreTlsData != ((DWORD)0xFFFFFFFF)), u"TlsAlloc() FAILED unexpectedly: TLS_OUT_OF_INDEXES");
}

CoreDllPerThreadStorage* CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker() {
  const ThreadObjectCopy& kroCopy = toThreadObject;
  if (kroCopy.po != nullptr && kroCopy.uGeneration == guSlotGeneration.load(std::memory_order_relaxed))
    return kroCopy.po;
  // The slot and the making of the object stay out of line: the copy's check
  // is all that most calls run.
  return []() __attribute__((noinline)) {
    ThreadObjectCopy& roCopy = toThreadObject;
    const unsigned uGeneration = guSlotGeneration.load(std::memory_order_relaxed);
    void* pvObject = TlsGetValue(gdwCoreTlsData);
    if (pvObject != nullptr) {
      roCopy = ThreadObjectCopy{static_cast<CoreDllPerThreadStorage*>(pvObject), uGeneration};
      return roCopy.po;
    }

    OwnedCriticalResource oLock(gsoAllocatedObjectsResource);
    pvObject = TlsGetValue(gdwCoreTlsData);
    if (pvObject != nullptr) return static_cast<CoreDllPerThreadStorage*>(pvObject);
    gvpoAllocatedObjects.reserve(gvpoAllocatedObjects.size() + 1);
    CoreDllPerThreadStorage* poObject = new CoreDllPerThreadStorage();
    // The job's identifier comes from the new object's own pool, so the slot
    // must hold the object first.
    TlsSetValue(gdwCoreTlsData, poObject);
    try {
      poObject->m_apoJobFeatureId.reset(new FeatureId(DataModelIds::FEAT_JOB));
    } catch (...) {
      TlsSetValue(gdwCoreTlsData, nullptr);
      roCopy.po = nullptr;
      delete poObject;
      throw;
    }
    gvpoAllocatedObjects.push_back(poObject);
    if (gfThreadDetachKeyCreated) pthread_setspecific(gkeyThreadDetach, reinterpret_cast<void*>(1));
    roCopy = ThreadObjectCopy{poObject, uGeneration};
    return poObject;
  }();
}

void CoreDllPerThreadStorage::CleanUpDueToThreadDetach(bool fProcessDetach) {
  if (gdwCoreTlsData == TLS_OUT_OF_INDEXES) return;
  try {
    OwnedCriticalResource oLock(gsoAllocatedObjectsResource);
    CoreDllPerThreadStorage* poObject = static_cast<CoreDllPerThreadStorage*>(TlsGetValue(gdwCoreTlsData));
    if (poObject == nullptr) return;
    auto it = std::find(gvpoAllocatedObjects.begin(), gvpoAllocatedObjects.end(), poObject);
    if (it != gvpoAllocatedObjects.end()) {
      gvpoAllocatedObjects.erase(it);
    } else {
      const DWORD dwThreadId = GetCurrentThreadId();
      ORDAN_CHECK_FAIL_(Verify, "(CoreDllPerThreadStorage::m_vpoAllocatedObjects.end() != iterObjectToRemove)", false,
               u"The static vector of CoreDllPerThreadStorage pointers does NOT contain this pointer (0x%p) during "
               u"%s! The current thread is 0x%lx/%ld. The vector has %ld members.",
               static_cast<const void*>(poObject), PhaseName(fProcessDetach), dwThreadId,
               static_cast<LONG>(dwThreadId), static_cast<LONG>(gvpoAllocatedObjects.size()));
    }
    // Destroyed while the slot still names it: its pooled members go back to
    // its own pools.
    delete poObject;
    TlsSetValue(gdwCoreTlsData, nullptr);
    toThreadObject.po = nullptr;
  } catch (...) {
    TlsSetValue(gdwCoreTlsData, nullptr);
    toThreadObject.po = nullptr;
  }
}

void CoreDllPerThreadStorage::TakeOwnershipOfMemoryPoolsAtDllProcessDetach(CoreDllPerThreadStorage& roOther) {
  m_oSetOfSettingIdsPool.CombineOtherMemoryPoolWithThisOne(roOther.m_oSetOfSettingIdsPool);
  for (int i = 0; i < POOL_COUNT; ++i) m_aoPools[i].CombineOtherMemoryPoolWithThisOne(roOther.m_aoPools[i]);
  m_apoValuePools->CombineWith(*roOther.m_apoValuePools);
}

void CoreDllPerThreadStorage::CleanUpDueToProcessDetach() {
  if (gdwCoreTlsData == TLS_OUT_OF_INDEXES) return;
  {
    OwnedCriticalResource oLock(gsoAllocatedObjectsResource);
    CoreDllPerThreadStorage* poOwn = static_cast<CoreDllPerThreadStorage*>(TlsGetValue(gdwCoreTlsData));
    if (poOwn == nullptr && !gvpoAllocatedObjects.empty()) {
      poOwn = gvpoAllocatedObjects.front();
      TlsSetValue(gdwCoreTlsData, poOwn);
    }
    std::vector<CoreDllPerThreadStorage*> vpoOthers;
    for (CoreDllPerThreadStorage* po : gvpoAllocatedObjects)
      if (po != poOwn) vpoOthers.push_back(po);
    for (CoreDllPerThreadStorage* poOther : vpoOthers) {
      gvpoAllocatedObjects.erase(std::find(gvpoAllocatedObjects.begin(), gvpoAllocatedObjects.end(), poOther));
      poOwn->TakeOwnershipOfMemoryPoolsAtDllProcessDetach(*poOther);
      delete poOther;
    }
  }
  CleanUpDueToThreadDetach(true);
  OwnedCriticalResource oLock(gsoAllocatedObjectsResource);
  gvpoAllocatedObjects.clear();
  TlsFree(gdwCoreTlsData);
  gdwCoreTlsData = TLS_OUT_OF_INDEXES;
  guSlotGeneration.fetch_add(1);
}

FeatureDictionary* CoreDllPerThreadStorage::GetFeatureDictionary() {
  if (!m_apoFeatureDictionary) m_apoFeatureDictionary.reset(new FeatureDictionary());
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

const FeatureId& CoreDllPerThreadStorage::GetConstantFeatureId(DataModelIds::tagFeatureEnum eFeature) {
  if (eFeature == DataModelIds::FEAT_JOB) return *m_apoJobFeatureId;
  for (int i = 0; i < 14; ++i) {
    if (kaeConstantFeatures[i] != eFeature) continue;
    if (!m_apoConstantFeatureIds[i]) m_apoConstantFeatureIds[i].reset(new FeatureId(eFeature));
    return *m_apoConstantFeatureIds[i];
  }
  X_UNREACHABLE(u"Request for a non-existent constant FeatureId, %s. May need to add a new member to "
                u"CoreDllPerThreadStorage.",
                FeatureId::GetFeatureEnumDumpString(eFeature, true).GetLpcwstr());
  return *m_apoJobFeatureId;
}

CapabilityId& CoreDllPerThreadStorage::GetConstantCapabilityId(DataModelIds::tagFeatureEnum eFeature,
                                                               DataModelIds::CapabilityTypeEnum eType) {
  int iRow = 0;
  for (int i = 0; i < 5; ++i) {
    if (kaoConstantCapabilities[i].eFeature == eFeature && kaoConstantCapabilities[i].eType == eType) {
      iRow = i;
      break;
    }
    if (i == 4) {
      X_UNREACHABLE(u"Request for a non-existent constant CapabilityId, %s & %s. May need to add a new member to "
                    u"CoreDllPerThreadStorage.",
                    FeatureId::GetFeatureEnumDumpString(eFeature, true).GetLpcwstr(),
                    CapabilityId::GetCapTypeDebugDisplayString(eType).GetLpcwstr());
    }
  }
  if (!m_apoConstantCapabilityIds[iRow])
    m_apoConstantCapabilityIds[iRow].reset(
        new CapabilityId(kaoConstantCapabilities[iRow].eFeature, kaoConstantCapabilities[iRow].eType));
  return *m_apoConstantCapabilityIds[iRow];
}

const ContextSet* CoreDllPerThreadStorage::FindPredefinedContextSet(int iKey) const {
  if (!m_apoPredefinedContextSets) return nullptr;
  auto it = m_apoPredefinedContextSets->mapSets.find(iKey);
  return it == m_apoPredefinedContextSets->mapSets.end() ? nullptr : &it->second;
}

const ContextSet& CoreDllPerThreadStorage::InsertPredefinedContextSet(int iKey, ContextSet&& rroSet) {
  if (!m_apoPredefinedContextSets) m_apoPredefinedContextSets.reset(new PredefinedContextSets);
  return m_apoPredefinedContextSets->mapSets.emplace(iKey, std::move(rroSet)).first->second;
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

const SettingIdentifier& CoreDllPerThreadStorage::GetConstantSettingIdWithContext(DataModelIds::tagFeatureEnum eFeature) {
  if (!m_apoConstantSettingIds) m_apoConstantSettingIds.reset(new ConstantSettingIdsWithContext());
  auto& rmoIds = m_apoConstantSettingIds->moIds;
  auto it = rmoIds.find(eFeature);
  if (it == rmoIds.end()) it = rmoIds.emplace(eFeature, SettingIdentifier(eFeature)).first;
  return it->second;
}

void* CoreDllPerThreadStorage::AllocateSetOfSettingIds(size_t size) {
  if (size > sizeof(SetOfSettingIds)) throw std::bad_alloc();
  void* pBlock = GetCoreDllPerThreadStorageObjectWorker()->m_oSetOfSettingIdsPool.AllocateFromPool(size);
  if (pBlock == nullptr) throw std::bad_alloc();
  return pBlock;
}

void CoreDllPerThreadStorage::ReturnSetOfSettingIds(void* pBlock, size_t size) {
  if (pBlock == nullptr) return;
  GetCoreDllPerThreadStorageObjectWorker()->m_oSetOfSettingIdsPool.ReturnToPool(pBlock, size);
}
