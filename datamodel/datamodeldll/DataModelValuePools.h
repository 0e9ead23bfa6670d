#pragma once
// The fixed-block pools of the model's values and attributes, one per pooled
// class with that class's size as block size. One set belongs to each
// thread's CoreDllPerThreadStorage; an object is freed into the pool of the
// thread that frees it.
#include <cstddef>
#include <memory>

#include "HubmodelExport.h"

class FixedBlockSizeMemoryPool;

class HUBMODEL_API DataModelValuePools {
 public:
  enum PoolEnum {
    POOL_ATTRIBUTE,
    POOL_BOOLEANVALUE,
    POOL_DIMENSIONVALUE,
    POOL_INTEGERVALUE,
    POOL_LISTOFATTRIBUTES,
    POOL_LISTOFVALUES,
    POOL_OPTIONVALUE,
    POOL_RANGEOFDIMENSIONVALUE,
    POOL_RANGEOFINTEGERVALUE,
    POOL_STRINGVALUE,
    POOL_COUNT
  };

  DataModelValuePools();
  ~DataModelValuePools();
  DataModelValuePools(const DataModelValuePools&) = delete;
  DataModelValuePools& operator=(const DataModelValuePools&) = delete;

  // Takes over the other set's blocks (at library unload).
  void CombineWith(DataModelValuePools& roOther);

  // A block of the calling thread's pool; std::bad_alloc when it has none.
  static void* AllocateFromPool(PoolEnum ePool, size_t size);
  static void ReturnToPool(PoolEnum ePool, void* pBlock, size_t size);

 private:
  std::unique_ptr<FixedBlockSizeMemoryPool> m_apoPools[POOL_COUNT];
};
