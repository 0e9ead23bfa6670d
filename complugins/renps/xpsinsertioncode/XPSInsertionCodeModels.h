#pragma once
// The model codes of the maker's products that the family generators treat
// apart, compared with the product's unique id: the project's own values,
// one table.
#include "CXString.h"

namespace xpsinsertionmodels {

enum ModelRole {
  FennickDialectA,          // the short PJL dialect (LJOBINFO, HOLDKEY, LSTAPLE)
  FennickJoepJoau,          // JOEP and JOAU in place of LUNA
  FennickAutomaticColour,   // colour correction always automatic, no engine screen
  FennickStaplelessFinish,  // staples as PJL with a B5 or C5 office finisher
  PellorModel1,             // PJL colour mode, its own orientation and page-size forms
  PellorModel2,             // no owner domain, joined accounting ids, light card stock
  PellorModel3,             // no owner domain, a passcode made for user-id release
  PellorModel4,             // pre-printed media named "Preprinted"
  PellorModel5,             // pre-printed media named "Preprinted"
  PellorModel6,             // short-edge feed on leading edge 2 when finished
};

struct ModelRow {
  ModelRole eRole;
  const char16_t* pszModel;
};

inline constexpr ModelRow kaModels[] = {
    {FennickDialectA, u"FN10"},
    {FennickJoepJoau, u"FN20"},
    {FennickAutomaticColour, u"FN30"},
    {FennickStaplelessFinish, u"FN40"},
    {PellorModel1, u"PL01"},
    {PellorModel2, u"PL02"},
    {PellorModel3, u"PL03"},
    {PellorModel4, u"PL04"},
    {PellorModel5, u"PL05"},
    {PellorModel6, u"PL06"},
};

inline bool IsListedModel(ModelRole eRole, const CXString& krcsProductUniqueId) {
  for (const ModelRow& kr : kaModels)
    if (kr.eRole == eRole && krcsProductUniqueId.Compare(kr.pszModel) == 0) return true;
  return false;
}

}  // namespace xpsinsertionmodels
