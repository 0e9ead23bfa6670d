#include "ValueEnumIndex.h"

CXString ValueEnumIndex::GetKeyAsString(const DataModelIds::tagValueEnum& kreKey) const {
  return CXString::FormatString(u"%ld", static_cast<LONG>(kreKey));
}
