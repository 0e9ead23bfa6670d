#include "ValueEnumIndex.h"

#include "ValDictionary.h"

CXString ValueEnumIndex::GetKeyAsString(const DataModelIds::tagValueEnum& kreKey) const {
  return CXString::FormatString(u"%ld", static_cast<LONG>(kreKey));
}

ValueDictionaryEntry* ValueEnumIndex::MakeOfferedEntry(size_t iRow) const {
  return ValDictionary::MakeRowEntry(iRow).release();
}
