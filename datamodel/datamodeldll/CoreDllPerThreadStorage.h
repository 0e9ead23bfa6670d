#pragma once
// The model library's object per thread, reached through one thread-local
// storage slot: the thread's fixed-block pools of the small model objects,
// its feature, value and capability dictionaries (each built on first use)
// and its constant identifiers. It is made on the thread's first request and
// destroyed when the thread ends, or when the library unloads.
//
// Pooled objects are freed into the freeing thread's pool. A pool that
// yields no block makes the class's operator new throw std::bad_alloc.
#include <cstddef>
#include <memory>

#include "DataModelIds.h"
#include "FixedBlockSizeMemoryPool.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class CapabilityDictionary;
class DataModelValuePools;
class CapabilityId;
class ContextSet;
class FeatureDictionary;
class FeatureId;
class SettingIdentifier;
class ValueDictionary;
struct ConstantSettingIdsWithContext;

class HUBMODEL_API CoreDllPerThreadStorage {
 public:
  enum PoolEnum {
    POOL_CAPABILITYID, POOL_FEATUREID, POOL_LISTOFVALUESITEMID, POOL_VALUEID, POOL_VALUEDICTIONARYENTRY,
    // Notifications, their subjects and the constraint options.
    POOL_FEATURECHANGENOTIFICATION, POOL_FEATURECHANGEOBSERVERSUBJECT, POOL_CONSTRAINTMKIIOPTIONS,
    POOL_COUNT
  };

  ~CoreDllPerThreadStorage();
  CoreDllPerThreadStorage(const CoreDllPerThreadStorage&) = delete;
  CoreDllPerThreadStorage& operator=(const CoreDllPerThreadStorage&) = delete;

  // The calling thread's object, made and listed on its first request.
  static CoreDllPerThreadStorage* GetCoreDllPerThreadStorageObjectWorker();
  static void InitializeDueToProcessAttach();
  // The flag only names the phase in messages.
  static void CleanUpDueToThreadDetach(bool fProcessDetach);
  static void CleanUpDueToProcessDetach();

  // The thread's dictionaries, built on first use. A build that fails leaves
  // the thread without that dictionary; the next request builds it afresh.
  FeatureDictionary* GetFeatureDictionary();
  ValueDictionary* GetValueDictionary();
  CapabilityDictionary* GetCapabilityDictionary();
  // The dictionary if this thread has built it, else null; builds nothing.
  FeatureDictionary* GetFeatureDictionaryIfBuilt() const { return m_apoFeatureDictionary.get(); }
  ValueDictionary* GetValueDictionaryIfBuilt() const { return m_apoValueDictionary.get(); }
  CapabilityDictionary* GetCapabilityDictionaryIfBuilt() const { return m_apoCapabilityDictionary.get(); }

  // This thread's constant identifiers, made on first request. A number or
  // pair outside the fixed set is reported and answered with the job's.
  const FeatureId& GetConstantFeatureId(DataModelIds::tagFeatureEnum eFeature);
  CapabilityId& GetConstantCapabilityId(DataModelIds::tagFeatureEnum eFeature, DataModelIds::CapabilityTypeEnum eType);

  // The predefined context sets this thread has built, by key: null when
  // absent; an insert keeps an existing entry and answers the stored set.
  const ContextSet* FindPredefinedContextSet(int iKey) const;
  const ContextSet& InsertPredefinedContextSet(int iKey, ContextSet&& rroSet);

  // This thread's constant identifier of the feature with its context (the
  // job level for FEAT_JOB), made on first request for any feature.
  const SettingIdentifier& GetConstantSettingIdWithContext(DataModelIds::tagFeatureEnum eFeature);

  // A block of the calling thread's pool "SetOfSettingIds"; std::bad_alloc when it has none.
  static void* AllocateSetOfSettingIds(size_t size);
  static void ReturnSetOfSettingIds(void* pBlock, size_t size);

  // A block of the calling thread's pool; std::bad_alloc when it has none.
  static void* AllocateFromPool(PoolEnum ePool, size_t size);
  static void ReturnToPool(PoolEnum ePool, void* pBlock, size_t size);

  // The thread's pools of values and attributes.
  DataModelValuePools& GetValuePools() { return *m_apoValuePools; }

 private:
  CoreDllPerThreadStorage();
  void TakeOwnershipOfMemoryPoolsAtDllProcessDetach(CoreDllPerThreadStorage& roOther);

  FixedBlockSizeMemoryPool m_oSetOfSettingIdsPool;
  FixedBlockSizeMemoryPool m_aoPools[POOL_COUNT];
  std::unique_ptr<FeatureDictionary> m_apoFeatureDictionary;
  std::unique_ptr<ValueDictionary> m_apoValueDictionary;
  std::unique_ptr<CapabilityDictionary> m_apoCapabilityDictionary;
  std::unique_ptr<FeatureId> m_apoJobFeatureId;
  OdqUniquePtr<FeatureId> m_apoConstantFeatureIds[14];
  OdqUniquePtr<CapabilityId> m_apoConstantCapabilityIds[5];
  struct PredefinedContextSets;
  std::unique_ptr<PredefinedContextSets> m_apoPredefinedContextSets;
  std::unique_ptr<ConstantSettingIdsWithContext> m_apoConstantSettingIds;

  // Values and attributes; made with the object, released last.
  std::unique_ptr<DataModelValuePools> m_apoValuePools;
};
