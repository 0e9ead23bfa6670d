// Every line of the registry data maps carries the registry category.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::registry

#include "RegistryStringDataMap.h"

#include "ByteBuffer.h"
#include "OrdanAssert.h"
#include "Registry.h"
#include "RegistryKey.h"

RegistryStringDataMap::RegistryStringDataMap(const CXString& krcsValueName, value_entW* pValueEntry,
                                             CXString* pDataReference)
    : RegistryDataMap(krcsValueName, pValueEntry), m_pDataReference(pDataReference) {}

RegistryStringDataMap::~RegistryStringDataMap() = default;

void RegistryStringDataMap::Dump() const {}

void RegistryStringDataMap::UpdateRegistryValueFromDataReference(RegistryKey& roKey) {
  roKey.SetStringValue(CXString(m_csValueName), *m_pDataReference);
}

void RegistryStringDataMap::UpdateDataReferenceFromRegistryValue() {
  const value_entW& rsValueEntry = *m_pValueEntry;
  if (rsValueEntry.ve_type != REG_SZ) {
    // clang-format off
    X_ASSERT((( 1ul ) == rsValueEntry.ve_type),
             u"This class expects to be asked to read REG_SZ (0x%lx) values! Instead, the type for %s is 0x%lx",
             static_cast<DWORD>(1), m_csValueName.GetLpcwstr(), rsValueEntry.ve_type);
    // clang-format on
    return;
  }
  // The text up to its first NUL, never beyond the record's length.
  const BYTE* pData = reinterpret_cast<const BYTE*>(rsValueEntry.ve_valueptr);
  const DWORD cUnitsStored = pData != nullptr ? rsValueEntry.ve_valuelen / 2 : 0;
  DWORD cUnits = 0;
  while (cUnits < cUnitsStored && (pData[2 * cUnits] != 0 || pData[2 * cUnits + 1] != 0)) ++cUnits;
  CXString csValue;
  if (cUnits > 0) {
    LPWSTR pszBuffer = csValue.GetBuffer(static_cast<int>(cUnits));
    for (DWORD i = 0; i < cUnits; ++i)
      pszBuffer[i] = static_cast<WCHAR>(pData[2 * i] | (static_cast<WCHAR>(pData[2 * i + 1]) << 8));
    csValue.ReleaseBuffer(static_cast<int>(cUnits));
  }
  *m_pDataReference = csValue;
}

#undef ORDAN_FILE_CATEGORIES
