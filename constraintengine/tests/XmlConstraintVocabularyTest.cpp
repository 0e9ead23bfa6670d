// The constraint-file vocabulary: the table's count and uniqueness, exact
// case-sensitive look-up, and the ignored authoring names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CXString.h"
#include "XmlConstraintVocabulary.h"

namespace xmlconstraintvocabularytest {
namespace {

using V = XmlConstraintVocabulary;

TEST(XmlConstraintVocabularyTest, TheTableHoldsEachOf107KeywordsOnce) {
  ASSERT_EQ(V::kcKeywords, 107u);
  std::set<std::u16string> setSeen;
  size_t cAuthoring = 0;
  for (size_t i = 0; i < V::kcKeywords; ++i) {
    const auto eKeyword = static_cast<V::KeywordEnum>(i);
    const std::u16string sKeyword = V::GetKeywordText(eKeyword);
    SCOPED_TRACE(i);
    EXPECT_FALSE(sKeyword.empty());
    EXPECT_TRUE(setSeen.insert(sKeyword).second) << "a keyword twice";
    EXPECT_EQ(V::Find(V::GetKeyword(eKeyword)), eKeyword);
    EXPECT_EQ(std::u16string(V::GetKeyword(eKeyword).GetLpcwstr()), sKeyword);
    if (V::GetUse(eKeyword) == V::USE_AUTHORING) ++cAuthoring;
  }
  EXPECT_EQ(cAuthoring, 8u);
  // The table's order: first and last rows.
  EXPECT_EQ(std::u16string(V::GetKeywordText(V::XMLK_VERSION)), u"version");
  EXPECT_EQ(V::XMLK_VERSION, 0);
  EXPECT_EQ(std::u16string(V::GetKeywordText(V::XMLK_CHANGELOG)), u"ChangeLog");
  EXPECT_EQ(V::XMLK_CHANGELOG, 106);
}

TEST(XmlConstraintVocabularyTest, LookUpIsExactAndCaseSensitive) {
  struct Case {
    const char16_t* pszText;
    V::KeywordEnum eKeyword;
  };
  const Case kaCases[] = {
      {u"inter-attribute-relationship", V::XMLK_INTER_ATTRIBUTE_RELATIONSHIP},
      {u"inter-attribute-relationships", V::XMLK_INTER_ATTRIBUTE_RELATIONSHIPS},
      {u"preference", V::XMLK_PREFERENCE},
      {u"Preference", V::XMLK_NONE},
      {u"COMMENTS", V::XMLK_COMMENTS},
      {u"comments", V::XMLK_NONE},
      {u"rangeOfInteger", V::XMLK_RANGEOFINTEGER},
      {u"#comment", V::XMLK_HASH_COMMENT},
      {u"then ", V::XMLK_NONE},
      {u"", V::XMLK_NONE},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszText, c.pszText + std::char_traits<char16_t>::length(c.pszText)));
    EXPECT_EQ(V::Find(CXString(c.pszText)), c.eKeyword);
  }
  // A name that continues past the given length is cut there.
  EXPECT_EQ(V::Find(u"ifx", 2), V::XMLK_IF);
  EXPECT_EQ(V::Find(nullptr, 0), V::XMLK_NONE);
  EXPECT_EQ(std::u16string(V::GetKeywordText(V::XMLK_NONE)), u"");
  EXPECT_EQ(V::GetKeyword(static_cast<V::KeywordEnum>(500)).GetLength(), 0);
}

TEST(XmlConstraintVocabularyTest, AuthoringNamesAreTheIgnoredElements) {
  for (const char16_t* kpsz :
       {u"source", u"source-macro", u"metadata", u"code-origin", u"product", u"COMMENTS", u"ChangeLog", u"#comment"})
    EXPECT_TRUE(V::IsAuthoringElementName(CXString(kpsz)));
  for (const char16_t* kpsz : {u"if", u"then", u"Metadata", u"relationship-options", u"unknown"})
    EXPECT_FALSE(V::IsAuthoringElementName(CXString(kpsz)));
}

}  // namespace

}  // namespace xmlconstraintvocabularytest
