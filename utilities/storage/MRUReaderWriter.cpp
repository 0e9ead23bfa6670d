#include "MRUReaderWriter.h"

#include "../../datamodel/DataModelIds.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "User.h"
#include "UtilitiesStaticOrder.h"

using namespace DataModelIds;

ORDAN_STATIC_ORDER(ORDAN_ORDER_MRU_TABLE)
const _MRU_PERSISTENCE_DATA MRUReaderWriter::m_saoMRUPersistenceData[kdwPersistenceRows] = {
#define ORDAN_MRU_ROW(feature, entries, name) {feature, entries, CXString(name)},
#include "MRUPersistenceData.inc"
#undef ORDAN_MRU_ROW
};
ORDAN_STATIC_ORDER(ORDAN_ORDER_MRU_TABLE) const CXString MRUReaderWriter::m_scsMRUValuePrefix(u"MRU");

namespace {

// The lists lie below the product's versioned per-user key.
const WCHAR kszProduct[] = u"PrinterDriver";

}  // namespace

MRUReaderWriter::MRUReaderWriter() : m_dwPersistenceRows(kdwPersistenceRows), m_fIsInitialized(false) {}

MRUReaderWriter::~MRUReaderWriter() = default;

void MRUReaderWriter::Initialize(const CXString& krcsPrinterName, HANDLE hPrinter) {
  m_csPrinterKeyName = OrdanUtilities::ConvertPrinterNameToRegistryKey(krcsPrinterName, hPrinter);
  m_fIsInitialized = true;
}

const _MRU_PERSISTENCE_DATA* MRUReaderWriter::findMRUDataByFeature(tagFeatureEnum eFeature) const {
  for (DWORD i = 0; i < m_dwPersistenceRows; ++i)
    if (m_saoMRUPersistenceData[i].eFeature == eFeature) return &m_saoMRUPersistenceData[i];
  X_ASSERT((false), u"Unhandled request for MRU Data");
  return nullptr;
}

const _MRU_PERSISTENCE_DATA* MRUReaderWriter::RowForOperation(tagFeatureEnum eFeature) const {
  X_ASSERT((m_fIsInitialized), u"Trying to use MRUReaderWriter before it was initialized!");
  return m_fIsInitialized ? findMRUDataByFeature(eFeature) : nullptr;
}

CXString MRUReaderWriter::ListKeyName(const _MRU_PERSISTENCE_DATA& kroRow) const {
  return m_csPrinterKeyName + u"\\" + kroRow.csListName;
}

CXString MRUReaderWriter::ValueName(DWORD dwPosition) {
  CXString csName;
  csName.Format(u"%s%lu", m_scsMRUValuePrefix.GetLpcwstr(), dwPosition);
  return csName;
}

void MRUReaderWriter::GetMostRecentlyUsedStrings(tagFeatureEnum eFeature, std::vector<CXString>& rvecValues) {
  const _MRU_PERSISTENCE_DATA* kpRow = RowForOperation(eFeature);
  if (kpRow == nullptr) return;
  User oUser{CXString(kszProduct)};
  const CXString csKey = ListKeyName(*kpRow);
  for (DWORD i = 0; i < kpRow->dwMaxEntries; ++i) {
    CXString csValue = oUser.GetUserDataStringFromRegistry(csKey, ValueName(i), CXString(), true);
    if (!csValue.IsEmpty()) rvecValues.push_back(std::move(csValue));
  }
}

void MRUReaderWriter::UpdateMostRecentlyUsedValues(tagFeatureEnum eFeature, const CXString& krcsValue) {
  const _MRU_PERSISTENCE_DATA* kpRow = RowForOperation(eFeature);
  if (kpRow == nullptr || kpRow->dwMaxEntries == 0) return;
  User oUser{CXString(kszProduct)};
  const CXString csKey = ListKeyName(*kpRow);
  // The list as it will read: the value, then the others that hold a value,
  // in their order, without the value itself; empty positions close up
  // rather than leave a copy of their neighbour behind.
  std::vector<CXString> vecStored, vecList{krcsValue};
  for (DWORD i = 0; i < kpRow->dwMaxEntries; ++i) {
    vecStored.push_back(oUser.GetUserDataStringFromRegistry(csKey, ValueName(i), CXString(), true));
    const CXString& krcsStored = vecStored.back();
    if (!krcsStored.IsEmpty() && krcsStored.Compare(krcsValue) != 0 && vecList.size() < kpRow->dwMaxEntries)
      vecList.push_back(krcsStored);
  }
  for (DWORD i = 0; i < kpRow->dwMaxEntries; ++i) {
    if (i < vecList.size()) {
      if (i == 0 || vecStored[i].Compare(vecList[i]) != 0)
        oUser.StoreUserDataStringInRegistry(csKey, ValueName(i), false, vecList[i], true);
    } else if (!vecStored[i].IsEmpty()) {
      oUser.DeleteUserDataInRegistry(csKey, ValueName(i), true);
    }
  }
}

void MRUReaderWriter::ClearMostRecentlyUsedValues(tagFeatureEnum eFeature) {
  const _MRU_PERSISTENCE_DATA* kpRow = RowForOperation(eFeature);
  if (kpRow == nullptr) return;
  User{CXString(kszProduct)}.DeleteUserKeyInRegistry(ListKeyName(*kpRow), true);
}
