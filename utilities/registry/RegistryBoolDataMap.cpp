// Every line of the registry data maps carries the registry category.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::registry

#include "RegistryBoolDataMap.h"

#include "ByteBuffer.h"
#include "OrdanAssert.h"
#include "Registry.h"
#include "RegistryKey.h"

RegistryBoolDataMap::RegistryBoolDataMap(const CXString& krcsValueName, value_entW* pValueEntry,
                                         bool* pDataReference)
    : RegistryDataMap(krcsValueName, pValueEntry), m_pDataReference(pDataReference) {}

RegistryBoolDataMap::~RegistryBoolDataMap() = default;

void RegistryBoolDataMap::Dump() const {}

void RegistryBoolDataMap::UpdateRegistryValueFromDataReference(RegistryKey& roKey) {
  roKey.SetBooleanValue(CXString(m_csValueName), __atomic_load_n(m_pDataReference, __ATOMIC_RELAXED));
}

void RegistryBoolDataMap::UpdateDataReferenceFromRegistryValue() {
  const value_entW& rsValueEntry = *m_pValueEntry;
  if (rsValueEntry.ve_type != REG_BINARY) {
    // clang-format off
    X_ASSERT((( 3ul ) == rsValueEntry.ve_type),
             u"This class expects to be asked to read REG_BINARY (0x%lx) values! Instead, the type for %s is 0x%lx",
             static_cast<DWORD>(3), m_csValueName.GetLpcwstr(), rsValueEntry.ve_type);
    // clang-format on
    return;
  }
  const BYTE* pCursor = reinterpret_cast<const BYTE*>(rsValueEntry.ve_valueptr);
  DWORD dwRemaining = pCursor != nullptr ? rsValueEntry.ve_valuelen : 0;
  // Its owner may read the variable meanwhile on other threads.
  __atomic_store_n(m_pDataReference, ByteBuffer::WalkBufferToGetByte(pCursor, dwRemaining) != 0, __ATOMIC_RELAXED);
}

#undef ORDAN_FILE_CATEGORIES
