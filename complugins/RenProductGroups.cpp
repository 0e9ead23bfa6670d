#include "RenProductGroups.h"

#include "PlatformTypes.h"

namespace {

struct ProductGroupRow {
  RenProductGroups::GroupEnum eGroup;
  const WCHAR* pszCode;
  const WCHAR* pszText;
};

const ProductGroupRow kaProductGroupRows[] = {
#define ORDAN_REN_PRODUCT_GROUP_ROW(group, code, text) {RenProductGroups::group, code, text},
#include "RenProductGroups.inc"
#undef ORDAN_REN_PRODUCT_GROUP_ROW
};

bool RowMatches(const ProductGroupRow& kroRow, RenProductGroups::GroupEnum eGroup, const CXString& krcsCode,
                bool fIgnoreCase) {
  if (kroRow.eGroup != eGroup || krcsCode.IsEmpty()) return false;
  return (fIgnoreCase ? krcsCode.CompareNoCase(kroRow.pszCode) : krcsCode.Compare(kroRow.pszCode)) == 0;
}

}  // namespace

bool RenProductGroups::IsInGroup(GroupEnum eGroup, const CXString& krcsProductCode) {
  for (const ProductGroupRow& kroRow : kaProductGroupRows)
    if (RowMatches(kroRow, eGroup, krcsProductCode, false)) return true;
  return false;
}

bool RenProductGroups::IsInGroupIgnoringCase(GroupEnum eGroup, const CXString& krcsProductCode) {
  for (const ProductGroupRow& kroRow : kaProductGroupRows)
    if (RowMatches(kroRow, eGroup, krcsProductCode, true)) return true;
  return false;
}

CXString RenProductGroups::GetFirstCode(GroupEnum eGroup) {
  for (const ProductGroupRow& kroRow : kaProductGroupRows)
    if (kroRow.eGroup == eGroup) return CXString(kroRow.pszCode);
  return CXString();
}

CXString RenProductGroups::GetCode(GroupEnum eGroup, int iIndex) {
  for (const ProductGroupRow& kroRow : kaProductGroupRows)
    if (kroRow.eGroup == eGroup && iIndex-- == 0) return CXString(kroRow.pszCode);
  return CXString();
}

bool RenProductGroups::GetText(GroupEnum eGroup, const CXString& krcsProductCode, CXString& rcsText) {
  for (const ProductGroupRow& kroRow : kaProductGroupRows) {
    if (!RowMatches(kroRow, eGroup, krcsProductCode, true)) continue;
    rcsText = kroRow.pszText;
    return true;
  }
  return false;
}

int RenProductGroups::GetCodeCount(GroupEnum eGroup) {
  int iCount = 0;
  for (const ProductGroupRow& kroRow : kaProductGroupRows)
    if (kroRow.eGroup == eGroup) ++iCount;
  return iCount;
}
