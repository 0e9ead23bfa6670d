#include "DataModelValuePools.h"

#include <new>

#include "Attribute.h"
#include "BooleanValue.h"
#include "CoreDllPerThreadStorage.h"
#include "DimensionValue.h"
#include "FixedBlockSizeMemoryPool.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "OptionValue.h"
#include "PoolGeometry.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfIntegerValue.h"
#include "StringValue.h"

namespace {

const PoolGeometry kaoGeometry[DataModelValuePools::POOL_COUNT] = {
    {u"Attribute", sizeof(Attribute), 300},
    {u"BooleanValue", sizeof(BooleanValue), 40},
    {u"DimensionValue", sizeof(DimensionValue), 25},
    {u"IntegerValue", sizeof(IntegerValue), 50},
    {u"ListOfAttributes", sizeof(ListOfAttributes), 40},
    {u"ListOfValues", sizeof(ListOfValues), 60},
    {u"OptionValue", sizeof(OptionValue), 280},
    {u"RangeOfDimensionValue", sizeof(RangeOfDimensionValue), 30},
    {u"RangeOfIntegerValue", sizeof(RangeOfIntegerValue), 45},
    {u"StringValue", sizeof(StringValue), 40},
};

}  // namespace

DataModelValuePools::DataModelValuePools() {
  for (int i = 0; i < POOL_COUNT; ++i)
    m_apoPools[i].reset(new FixedBlockSizeMemoryPool(kaoGeometry[i].pszName, kaoGeometry[i].sizeOfObject,
                                                     kaoGeometry[i].objectsPerRefill, true, false));
}

DataModelValuePools::~DataModelValuePools() = default;

void DataModelValuePools::CombineWith(DataModelValuePools& roOther) {
  for (int i = 0; i < POOL_COUNT; ++i) m_apoPools[i]->CombineOtherMemoryPoolWithThisOne(*roOther.m_apoPools[i]);
}

void* DataModelValuePools::AllocateFromPool(PoolEnum ePool, size_t size) {
  if (size > kaoGeometry[ePool].sizeOfObject) throw std::bad_alloc();
  DataModelValuePools& roPools = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetValuePools();
  void* pBlock = roPools.m_apoPools[ePool]->AllocateFromPool(size);
  if (pBlock == nullptr) throw std::bad_alloc();
  return pBlock;
}

void DataModelValuePools::ReturnToPool(PoolEnum ePool, void* pBlock, size_t size) {
  if (pBlock == nullptr) return;
  CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetValuePools().m_apoPools[ePool]->ReturnToPool(
      pBlock, size);
}
