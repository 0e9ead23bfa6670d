#include "ValueEnumIndex.h"

#include "ValDictionary.h"
#include "ValueTableRows.h"

CXString ValueEnumIndex::GetKeyAsString(const DataModelIds::tagValueEnum& kreKey) const {
  return CXString::FormatString(u"%ld", static_cast<LONG>(kreKey));
}

void ValueEnumIndex::OfferRow(size_t iRow) {
  const auto eValue = static_cast<DataModelIds::tagValueEnum>(GetValueTableRows()[iRow].nValue);
  if (m_veRows.empty()) m_veRows.resize(GetValueTableRowCount(), ROW_NOT_OFFERED);
  if (m_veRows[iRow] != ROW_NOT_OFFERED || FindEntry(eValue) != nullptr) ThrowDuplicateKey(eValue);
  m_veRows[iRow] = ROW_TO_FILE;
  ++m_cRowsToFile;
}

void ValueEnumIndex::AddIndexEntriesTo(DictionaryIndex<ValueDictionaryEntry>& roOther) {
  for (size_t i = 0; m_cRowsToFile != 0 && i < m_veRows.size(); ++i)
    if (m_veRows[i] == ROW_TO_FILE) FileRow(i);
  Base::AddIndexEntriesTo(roOther);
}

void ValueEnumIndex::BeforeKey(const DataModelIds::tagValueEnum& kreKey) const {
  if (m_cRowsToFile == 0) return;
  const int32_t iRow = GetValueTableRowOfValue(kreKey);
  if (iRow >= 0 && m_veRows[static_cast<size_t>(iRow)] == ROW_TO_FILE) FileRow(static_cast<size_t>(iRow));
}

void ValueEnumIndex::FileRow(size_t iRow) const {
  std::unique_ptr<ValueDictionaryEntry> apEntry = ValDictionary::MakeRowEntry(iRow);
  // No other key can hold the number: every filing meets BeforeKey first.
  FileKey(apEntry->GetValueEnum(), apEntry.get());
  apEntry.release();
  m_veRows[iRow] = ROW_FILED;
  --m_cRowsToFile;
}
