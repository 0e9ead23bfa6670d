// Every line of the registry data maps carries the registry category.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::registry

#include "RegistryLong64DataMap.h"

#include "ByteBuffer.h"
#include "OrdanAssert.h"
#include "Registry.h"
#include "RegistryKey.h"

RegistryLong64DataMap::RegistryLong64DataMap(const CXString& krcsValueName, value_entW* pValueEntry,
                                             LONGLONG* pDataReference)
    : RegistryDataMap(krcsValueName, pValueEntry), m_pDataReference(pDataReference) {}

RegistryLong64DataMap::~RegistryLong64DataMap() = default;

void RegistryLong64DataMap::Dump() const {}

void RegistryLong64DataMap::UpdateRegistryValueFromDataReference(RegistryKey& roKey) {
  roKey.SetLong64Value(CXString(m_csValueName), __atomic_load_n(m_pDataReference, __ATOMIC_RELAXED));
}

void RegistryLong64DataMap::UpdateDataReferenceFromRegistryValue() {
  const value_entW& rsValueEntry = *m_pValueEntry;
  if (rsValueEntry.ve_type != REG_QWORD) {
    // clang-format off
    X_ASSERT((( 11ul ) == rsValueEntry.ve_type),
             u"This class expects to be asked to read REG_QWORD (0x%lx) values! Instead, the type for %s is 0x%lx",
             static_cast<DWORD>(11), m_csValueName.GetLpcwstr(), rsValueEntry.ve_type);
    // clang-format on
    return;
  }
  const BYTE* pCursor = reinterpret_cast<const BYTE*>(rsValueEntry.ve_valueptr);
  DWORD dwRemaining = pCursor != nullptr ? rsValueEntry.ve_valuelen : 0;
  // Its owner may read the variable meanwhile on other threads.
  __atomic_store_n(m_pDataReference, ByteBuffer::WalkBufferToGetLong64(pCursor, dwRemaining), __ATOMIC_RELAXED);
}

#undef ORDAN_FILE_CATEGORIES
