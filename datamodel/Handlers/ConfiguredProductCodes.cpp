#include "ConfiguredProductCodes.h"

#include <iterator>
#include <string_view>

namespace {

struct ConfiguredProductCodeList {
  const char16_t* pszPurpose;
  const char16_t* pszCodes;
};

#define ORDAN_PRODUCT_CODE_LIST_ROW(list, purpose, codes) {purpose, codes},
const ConfiguredProductCodeList kaoConfiguredProductCodeLists[] = {
#include "ConfiguredProductCodes.inc"
};
#undef ORDAN_PRODUCT_CODE_LIST_ROW

const ConfiguredProductCodeList* FindConfiguredProductCodeList(ConfiguredProductCodes::ListEnum eList) {
  if (eList < 0 || static_cast<size_t>(eList) >= std::size(kaoConfiguredProductCodeLists)) return nullptr;
  return &kaoConfiguredProductCodeLists[eList];
}

}  // namespace

bool ConfiguredProductCodes::IsListed(ListEnum eList, const CXString& krcsProductCode) {
  const ConfiguredProductCodeList* kpList = FindConfiguredProductCodeList(eList);
  if (kpList == nullptr || krcsProductCode.IsEmpty()) return false;
  const std::u16string_view kstrCode(krcsProductCode.GetLpcwstr(),
                                     static_cast<size_t>(krcsProductCode.GetLength()));
  std::u16string_view strRest(kpList->pszCodes);
  while (!strRest.empty()) {
    const size_t iBlank = strRest.find(u' ');
    if (strRest.substr(0, iBlank) == kstrCode) return true;
    if (iBlank == std::u16string_view::npos) break;
    strRest.remove_prefix(iBlank + 1);
  }
  return false;
}

CXString ConfiguredProductCodes::GetCodes(ListEnum eList) {
  const ConfiguredProductCodeList* kpList = FindConfiguredProductCodeList(eList);
  return kpList != nullptr ? CXString(kpList->pszCodes) : CXString();
}

CXString ConfiguredProductCodes::GetPurpose(ListEnum eList) {
  const ConfiguredProductCodeList* kpList = FindConfiguredProductCodeList(eList);
  return kpList != nullptr ? CXString(kpList->pszPurpose) : CXString();
}

size_t ConfiguredProductCodes::GetNumberOfLists() { return std::size(kaoConfiguredProductCodeLists); }
