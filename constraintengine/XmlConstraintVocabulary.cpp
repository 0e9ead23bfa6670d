/*
 * Maps keyword texts to enumerators and back from a single table. The enumerators and kaRows are
 * expanded from the same include, so an enumerator is also the index of its row: the getters index
 * directly, while Find goes through a hash map. The map and the array of strings are built on
 * first use, then neither changed nor freed, so look-ups need no lock.
 */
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

// XMLK_NONE equals kcKeywords and fails the second test; a negative number is stopped before the
// cast.
bool InTable(XmlConstraintVocabulary::KeywordEnum eKeyword) {
  return eKeyword >= 0 && static_cast<size_t>(eKeyword) < XmlConstraintVocabulary::kcKeywords;
}

// Every name of an element or attribute is looked up: a hash of the length
// and three units spreads the vocabulary well enough and costs far less than
// hashing every byte.
struct KeywordHash {
  size_t operator()(std::u16string_view s) const {
    size_t h = s.size();
    // For the text "if" the units are i, f and f: ((2 * 31 + 105) * 31 + 102) * 31 + 102 = 163751.
    // Empty text has no units to read and hashes to 0.
    if (!s.empty()) h = ((h * 31 + s.front()) * 31 + s[s.size() / 2]) * 31 + s.back();
    return h;
  }
};
using KeywordIndex = std::unordered_map<std::u16string_view, XmlConstraintVocabulary::KeywordEnum, KeywordHash>;

const KeywordIndex& Index() {
  static const auto* kpoIndex = [] {
    auto* po = new KeywordIndex();
    // The keys are views of the table's literals, so no text is copied. For a repeated keyword
    // emplace keeps the first row.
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
    // The extra last string stays empty and answers numbers outside the table.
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

bool XmlConstraintVocabulary::Is(const CXString& krcsText, KeywordEnum eKeyword) {
  // XMLK_NONE has no row to compare with, so for it this asks whether the text is no keyword at
  // all.
  if (!InTable(eKeyword)) return Find(krcsText) == eKeyword;
  return std::u16string_view(krcsText.GetLpcwstr(), static_cast<size_t>(krcsText.GetLength())) ==
         std::u16string_view(kaRows[eKeyword].pszKeyword);
}
