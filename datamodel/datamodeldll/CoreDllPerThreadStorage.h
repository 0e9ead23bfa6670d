#pragma once
// The model library's object per thread, reached through one thread-local
// storage slot: the thread's nineteen fixed-block pools of the small model
// objects, its feature, value and capability dictionaries (each built on
// first use), its constant identifiers and the constraint engine's named
// context sets. It is made on the thread's first request in a zero-filled
// LocalAlloc block and destroyed when the thread detaches, or when the
// library unloads.
//
// Pooled objects are freed into the freeing thread's pool; the pools' memory
// belongs to the process-wide pool manager until unload, so a block freed
// after its first owner detached never dangles. A pool that yields no block
// makes the class's operator new throw std::bad_alloc.
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "DataModelIds.h"
#include "FeatureId.h"
#include "FixedBlockSizeMemoryPool.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class CapabilityDictionary;
class CapabilityId;
class ContextSet;
class FeatureDictionary;
class SettingIdentifier;
class ValueDictionary;

class HUBMODEL_API CoreDllPerThreadStorage {
 public:
  // The pools, in the order the object builds them.
  enum PoolEnum {
    POOL_CONSTRAINTMKIIOPTIONS,
    POOL_ATTRIBUTE,
    POOL_BOOLEANVALUE,
    POOL_CAPABILITYID,
    POOL_DIMENSIONVALUE,
    POOL_FEATUREID,
    POOL_INTEGERVALUE,
    POOL_LISTOFATTRIBUTES,
    POOL_LISTOFVALUES,
    POOL_LISTOFVALUESITEMID,
    POOL_OPTIONVALUE,
    POOL_RANGEOFDIMENSIONVALUE,
    POOL_RANGEOFINTEGERVALUE,
    POOL_STRINGVALUE,
    POOL_VALUEID,
    POOL_FEATURECHANGENOTIFICATION,
    POOL_FEATURECHANGEOBSERVERSUBJECT,
    POOL_SETOFSETTINGIDS,
    POOL_VALUEDICTIONARYENTRY,
    POOL_COUNT
  };
  enum {
    CONSTANT_FEATURE_COUNT = 14,  // besides FEAT_JOB, which is built with the object
    CONSTANT_SETTING_COUNT = 8,
    CONSTANT_CAPABILITY_COUNT = 5,
  };

  ~CoreDllPerThreadStorage();
  CoreDllPerThreadStorage(const CoreDllPerThreadStorage&) = delete;
  CoreDllPerThreadStorage& operator=(const CoreDllPerThreadStorage&) = delete;

  // The calling thread's object, made and listed on its first request; after
  // that a read of the thread's copy of its slot. ExceptionOutOfMemory when no
  // block can be had.
  static CoreDllPerThreadStorage* GetCoreDllPerThreadStorageObjectWorker();
  // Takes the slot at load; a failure leaves it TLS_OUT_OF_INDEXES.
  static void InitializeDueToProcessAttach();
  // Destroys the calling thread's object; never throws. The flag only names
  // the phase in messages (true: the last step of unload).
  static void CleanUpDueToThreadDetach(bool fProcessDetach);
  // Combines every other thread's pools into the calling thread's, destroys
  // every object and gives the slot back.
  static void CleanUpDueToProcessDetach();

  // The thread's dictionaries, built on first use. A build that fails leaves
  // the thread without that dictionary; the next request builds it afresh.
  // Inline: every feature's entry is reached through it.
  FeatureDictionary* GetFeatureDictionary() {
    return m_apoFeatureDictionary ? m_apoFeatureDictionary.get() : MakeFeatureDictionary();
  }
  ValueDictionary* GetValueDictionary();
  CapabilityDictionary* GetCapabilityDictionary();
  // The dictionary if this thread has built it, else null; builds nothing.
  FeatureDictionary* GetFeatureDictionaryIfBuilt() const { return m_apoFeatureDictionary.get(); }
  ValueDictionary* GetValueDictionaryIfBuilt() const { return m_apoValueDictionary.get(); }
  CapabilityDictionary* GetCapabilityDictionaryIfBuilt() const { return m_apoCapabilityDictionary.get(); }

  // This thread's constant identifiers, made on first request. A number or
  // pair outside the fixed set is reported and answered with the job's.
  const FeatureId& GetConstantFeatureId(DataModelIds::tagFeatureEnum eFeature);
  const SettingIdentifier& GetConstantSettingIdWithContext(DataModelIds::tagFeatureEnum eFeature);
  CapabilityId& GetConstantCapabilityId(DataModelIds::tagFeatureEnum eFeature, DataModelIds::CapabilityTypeEnum eType);

  // The named context sets by kind: null while absent. Adding a kind that is
  // cached already discards the new set and answers the cached one.
  const ContextSet* FindConstantContextSet(int iKind) const;
  const ContextSet& AddConstantContextSet(int iKind, ContextSet&& rroContextSet);

  // A block of the calling thread's pool; std::bad_alloc when it has none or
  // when the size exceeds the pool's objects.
  static void* AllocateFromPool(PoolEnum ePool, size_t size);
  static void ReturnToPool(PoolEnum ePool, void* pBlock, size_t size);

  // For checks of the object's make-up: its pools, the objects alive in
  // creation order, the slot index.
  const FixedBlockSizeMemoryPool& GetMemoryPool(PoolEnum ePool) const { return m_aoPools[ePool]; }
  static std::vector<const CoreDllPerThreadStorage*> GetAllocatedObjects();
  static DWORD GetTlsIndex();
  // Watches the steps of unload: each pool combined (pool index) and each
  // object destroyed (index -1). Null stops watching.
  using UnloadStepObserver = void (*)(const CoreDllPerThreadStorage* kpoObject, int iPool);
  static void SetUnloadStepObserver(UnloadStepObserver pfnObserver);

 private:
  // The slot read (and the object made) when the thread's copy is empty.
  static CoreDllPerThreadStorage* GetCoreDllPerThreadStorageObjectFromSlot();
  FeatureDictionary* MakeFeatureDictionary();
  CoreDllPerThreadStorage();
  // Destroys the object and returns its block.
  static void DestroyObject(CoreDllPerThreadStorage* poObject);

  static std::vector<CoreDllPerThreadStorage*> m_vpoAllocatedObjects;

  FixedBlockSizeMemoryPool m_aoPools[POOL_COUNT];
  std::unique_ptr<FeatureDictionary> m_apoFeatureDictionary;
  std::unique_ptr<ValueDictionary> m_apoValueDictionary;
  std::unique_ptr<CapabilityDictionary> m_apoCapabilityDictionary;
  FeatureId m_oJobFeatureId;
  OdqUniquePtr<FeatureId> m_apoConstantFeatureIds[CONSTANT_FEATURE_COUNT];
  OdqUniquePtr<SettingIdentifier> m_apoConstantSettingIds[CONSTANT_SETTING_COUNT];
  OdqUniquePtr<CapabilityId> m_apoConstantCapabilityIds[CONSTANT_CAPABILITY_COUNT];
  std::map<int, ContextSet> m_mapConstantContextSets;
};
