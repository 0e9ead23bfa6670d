#include "ValueEnumIndex.h"

#include "ValDictionary.h"
#include "ValueTableRows.h"

CXString ValueEnumIndex::GetKeyAsString(const DataModelIds::tagValueEnum& kreKey) const {
  return CXString::FormatString(u"%ld", static_cast<LONG>(kreKey));
}

void ValueEnumIndex::OfferRow(size_t iRow) {
  OfferKey(static_cast<DataModelIds::tagValueEnum>(GetValueTableRow(iRow).nValue), iRow);
}

ValueDictionaryEntry* ValueEnumIndex::MakeOfferedEntry(size_t iRow) const {
  return ValDictionary::MakeRowEntry(iRow).release();
}
