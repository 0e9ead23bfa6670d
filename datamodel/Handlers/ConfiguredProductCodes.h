#pragma once
// The configured lists of the maker's four-character product codes that
// switch special behaviour on, one list per behaviour, built from
// ConfiguredProductCodes.tsv. A code is compared exactly, letter case
// included, with the printer's kvnd-printer-product-uid.
#include <cstddef>

#include "CXString.h"
#include "HubmodelExport.h"

class HUBMODEL_API ConfiguredProductCodes {
 public:
#define ORDAN_PRODUCT_CODE_LIST_ROW(list, purpose, codes) list,
  enum ListEnum : int {
#include "ConfiguredProductCodes.inc"
  };
#undef ORDAN_PRODUCT_CODE_LIST_ROW

  // False for an empty code and for a list number outside the table.
  static bool IsListed(ListEnum eList, const CXString& krcsProductCode);
  // The list's codes, blank-separated, and what it switches on.
  static CXString GetCodes(ListEnum eList);
  static CXString GetPurpose(ListEnum eList);
  static size_t GetNumberOfLists();
};
