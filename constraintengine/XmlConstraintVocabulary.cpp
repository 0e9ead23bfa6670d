#include "XmlConstraintVocabulary.h"

#include <string_view>
#include <unordered_map>

#include "CXString.h"

namespace {

struct Row {
  const char16_t* pszKeyword;
  XmlConstraintVocabulary::UseEnum eUse;
};

constexpr Row kaRows[] = {
#define ORDAN_XML_CONSTRAINT_KEYWORD_ROW(name, keyword, use) {keyword, XmlConstraintVocabulary::use},
#include "XmlConstraintVocabulary.inc"
#undef ORDAN_XML_CONSTRAINT_KEYWORD_ROW
};
static_assert(std::size(kaRows) == XmlConstraintVocabulary::kcKeywords);

bool InTable(XmlConstraintVocabulary::KeywordEnum eKeyword) {
  return eKeyword >= 0 && static_cast<size_t>(eKeyword) < XmlConstraintVocabulary::kcKeywords;
}

const std::unordered_map<std::u16string_view, XmlConstraintVocabulary::KeywordEnum>& Index() {
  static const auto* kpoIndex = [] {
    auto* po = new std::unordered_map<std::u16string_view, XmlConstraintVocabulary::KeywordEnum>();
    for (size_t i = 0; i < std::size(kaRows); ++i)
      po->emplace(kaRows[i].pszKeyword, static_cast<XmlConstraintVocabulary::KeywordEnum>(i));
    return po;
  }();
  return *kpoIndex;
}

}  // namespace

const CXString& XmlConstraintVocabulary::GetKeyword(KeywordEnum eKeyword) {
  // Built once and never freed: callers may hold the references until the
  // library goes.
  static const CXString* kpaKeywords = [] {
    auto* pa = new CXString[kcKeywords + 1];
    for (size_t i = 0; i < kcKeywords; ++i) pa[i] = CXString(kaRows[i].pszKeyword);
    return pa;
  }();
  return kpaKeywords[InTable(eKeyword) ? static_cast<size_t>(eKeyword) : kcKeywords];
}

const char16_t* XmlConstraintVocabulary::GetKeywordText(KeywordEnum eKeyword) {
  return InTable(eKeyword) ? kaRows[eKeyword].pszKeyword : u"";
}

XmlConstraintVocabulary::UseEnum XmlConstraintVocabulary::GetUse(KeywordEnum eKeyword) {
  return InTable(eKeyword) ? kaRows[eKeyword].eUse : USE_DOCUMENT;
}

XmlConstraintVocabulary::KeywordEnum XmlConstraintVocabulary::Find(const char16_t* pszText, size_t cchText) {
  if (pszText == nullptr) return XMLK_NONE;
  const auto& kroIndex = Index();
  const auto it = kroIndex.find(std::u16string_view(pszText, cchText));
  return it != kroIndex.end() ? it->second : XMLK_NONE;
}

XmlConstraintVocabulary::KeywordEnum XmlConstraintVocabulary::Find(const CXString& krcsText) {
  return Find(krcsText.GetLpcwstr(), krcsText.GetLength());
}
