#include "ValueEnumIndex.h"

#include "ValDictionary.h"
#include "ValueTableRows.h"

CXString ValueEnumIndex::GetKeyAsString(const DataModelIds::tagValueEnum& kreKey) const {
  return CXString::FormatString(u"%ld", static_cast<LONG>(kreKey));
}

void ValueEnumIndex::OfferRow(size_t iRow) {
  if (m_vbRowState.empty()) m_vbRowState.assign(GetValueTableRowCount(), kRowNotOffered);
  // Only a number filed already (an entry added, a row filed) can be held.
  if (m_vbRowState.at(iRow) != kRowNotOffered ||
      (Base::GetNumberOfKeys() != 0 && HasKey(static_cast<DataModelIds::tagValueEnum>(GetValueTableRow(iRow).nValue))))
    ThrowDuplicateKey(static_cast<DataModelIds::tagValueEnum>(GetValueTableRow(iRow).nValue));
  m_vbRowState[iRow] = kRowToFile;
  ++m_cRowsToFile;
}

void ValueEnumIndex::BeforeKey(const DataModelIds::tagValueEnum& kreKey) const {
  if (m_cRowsToFile == 0) return;
  const int32_t kiRow = GetValueTableRowOfValue(static_cast<int32_t>(kreKey));
  if (kiRow >= 0 && m_vbRowState[static_cast<size_t>(kiRow)] == kRowToFile) FileRow(static_cast<size_t>(kiRow));
}

void ValueEnumIndex::FileRow(size_t iRow) const {
  // Marked first: the filing asks BeforeKey about the same number.
  m_vbRowState[iRow] = kRowFiled;
  --m_cRowsToFile;
  try {
    const_cast<ValueEnumIndex*>(this)->OfferKey(static_cast<DataModelIds::tagValueEnum>(GetValueTableRow(iRow).nValue),
                                                iRow);
  } catch (...) {
    m_vbRowState[iRow] = kRowToFile;
    ++m_cRowsToFile;
    throw;
  }
}

void ValueEnumIndex::AddIndexEntriesTo(DictionaryIndex<ValueDictionaryEntry>& roOther) {
  for (size_t i = 0; m_cRowsToFile != 0 && i < m_vbRowState.size(); ++i)
    if (m_vbRowState[i] == kRowToFile) FileRow(i);
  Base::AddIndexEntriesTo(roOther);
}

void ValueEnumIndex::DestroyIndexedEntries() {
  Base::DestroyIndexedEntries();
  m_vbRowState.clear();
  m_cRowsToFile = 0;
}

ValueDictionaryEntry* ValueEnumIndex::MakeOfferedEntry(size_t iRow) const {
  return ValDictionary::MakeRowEntry(iRow).release();
}
