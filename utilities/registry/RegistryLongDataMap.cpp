// Every line of the registry data maps carries the registry category.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::registry

#include "RegistryLongDataMap.h"

#include "ByteBuffer.h"
#include "OrdanAssert.h"
#include "Registry.h"
#include "RegistryKey.h"

RegistryLongDataMap::RegistryLongDataMap(const CXString& krcsValueName, value_entW* pValueEntry,
                                         LONG* pDataReference)
    : RegistryDataMap(krcsValueName, pValueEntry), m_pDataReference(pDataReference) {}

RegistryLongDataMap::~RegistryLongDataMap() = default;

void RegistryLongDataMap::Dump() const {}

void RegistryLongDataMap::UpdateRegistryValueFromDataReference(RegistryKey& roKey) {
  roKey.SetLongValue(CXString(m_csValueName), __atomic_load_n(m_pDataReference, __ATOMIC_RELAXED));
}

void RegistryLongDataMap::UpdateDataReferenceFromRegistryValue() {
  const value_entW& rsValueEntry = *m_pValueEntry;
  if (rsValueEntry.ve_type != REG_DWORD) {
    // clang-format off
    X_ASSERT((( 4ul ) == rsValueEntry.ve_type),
             u"This class expects to be asked to read REG_DWORD (0x%lx) values! Instead, the type for %s is 0x%lx",
             static_cast<DWORD>(4), m_csValueName.GetLpcwstr(), rsValueEntry.ve_type);
    // clang-format on
    return;
  }
  const BYTE* pCursor = reinterpret_cast<const BYTE*>(rsValueEntry.ve_valueptr);
  DWORD dwRemaining = pCursor != nullptr ? rsValueEntry.ve_valuelen : 0;
  // Its owner may read the variable meanwhile on other threads.
  __atomic_store_n(m_pDataReference, ByteBuffer::WalkBufferToGetLong(pCursor, dwRemaining), __ATOMIC_RELAXED);
}

#undef ORDAN_FILE_CATEGORIES
