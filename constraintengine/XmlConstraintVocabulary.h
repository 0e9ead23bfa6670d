#pragma once
// The keywords of constraint files (element names, attribute names and
// keyword values), one enumerator per row of XmlConstraintVocabulary.tsv in
// the table's order. Texts are compared exactly and case-sensitively; the
// keyword strings live as long as the library.
#include <cstddef>
#include <cstdint>

#include "HubmodelExport.h"

class CXString;

class HUBMODEL_API XmlConstraintVocabulary {
 public:
  enum KeywordEnum : int32_t {
#define ORDAN_XML_CONSTRAINT_KEYWORD_ROW(name, keyword, use) name,
#include "XmlConstraintVocabulary.inc"
#undef ORDAN_XML_CONSTRAINT_KEYWORD_ROW
    XMLK_NONE,  // no keyword of the format
  };
  // Where a keyword is used: the document and relationship level (with the
  // disable kinds), the condition level, or the authoring elements read and
  // ignored with their content.
  enum UseEnum : int32_t { USE_DOCUMENT, USE_CONDITION, USE_AUTHORING };

  static constexpr size_t kcKeywords = XMLK_NONE;

  // XMLK_NONE and numbers outside the table give the empty string.
  static const CXString& GetKeyword(KeywordEnum eKeyword);
  static const char16_t* GetKeywordText(KeywordEnum eKeyword);
  static UseEnum GetUse(KeywordEnum eKeyword);
  // The keyword spelled exactly so, or XMLK_NONE.
  static KeywordEnum Find(const char16_t* pszText, size_t cchText);
  static KeywordEnum Find(const CXString& krcsText);
  // The text is that keyword, spelled exactly so (compared, not looked up).
  static bool Is(const CXString& krcsText, KeywordEnum eKeyword);
  static bool IsAuthoringElementName(const CXString& krcsText) {
    const KeywordEnum eKeyword = Find(krcsText);
    return eKeyword != XMLK_NONE && GetUse(eKeyword) == USE_AUTHORING;
  }
};
