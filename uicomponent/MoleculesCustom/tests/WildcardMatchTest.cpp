// Wildcard matching: the edge cases of the filter rules, and patterns with
// many stars against a dynamic-programming reference, with texts long
// enough that a search recursing at every star would not finish.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "WildcardMatch.h"

namespace {

// The textbook table, a row at a time through plain pointers: the tests
// build at -O0, where a vector of vectors for each of the 300,000 pairs was
// most of this suite's time.
bool WildcardReference(const std::u16string& krP, const std::u16string& krT) {
  const size_t kcT = krT.size();
  std::vector<char> vRows(2 * (kcT + 1), 0);
  char* pPrevious = vRows.data();
  char* pRow = pPrevious + kcT + 1;
  pPrevious[0] = 1;  // the empty pattern matches the empty text only
  const char16_t* const kpT = krT.data();
  for (const char16_t kc : krP) {
    for (size_t j = 0; j <= kcT; ++j)
      pRow[j] = kc == u'*' ? (pPrevious[j] || (j > 0 && pRow[j - 1]))
                           : (j > 0 && pPrevious[j - 1] && (kc == u'?' || kc == kpT[j - 1]));
    std::swap(pPrevious, pRow);
  }
  return pPrevious[kcT] != 0;
}

TEST(WildcardMatchTest, TheRulesOfStarsQuestionMarksAndPlainCharacters) {
  struct {
    const char16_t* pszPattern;
    const char16_t* pszText;
    bool fMatch;
  } kaCases[] = {
      {u"", u"", true},        {u"", u"a", false},       {u"*", u"", true},        {u"*", u"anything", true},
      {u"ab?", u"ab", false},  {u"ab?", u"abc", true},   {u"a*c", u"abc", true},   {u"a*c", u"ac", true},
      {u"a*c", u"abcbc", true}, {u"a*c", u"abcd", false}, {u"a**", u"a", true},     {u"a**", u"abc", true},
      {u"*?", u"", false},     {u"*?", u"x", true},      {u"A*", u"abc", false},   {u"a*", u"Abc", false},
      {u"*inv*", u"old_invoice", true}, {u"?*?", u"a", false}, {u"*a*b*c*", u"xxaxxbxxcxx", true},
      {u"*a*b*c*", u"xxcxxbxxaxx", false}, {u"abc", u"abc", true}, {u"abc", u"abcd", false}, {u"\u00e9*", u"\u00e9t\u00e9", true},
  };
  for (const auto& c : kaCases) {
    EXPECT_EQ(WildcardMatch(reinterpret_cast<LPCWSTR>(c.pszPattern), reinterpret_cast<LPCWSTR>(c.pszText)), c.fMatch)
        << std::string(c.pszPattern, c.pszPattern + std::char_traits<char16_t>::length(c.pszPattern));
  }
  // Neither string is changed; a missing one matches only a missing one.
  std::u16string strPattern = u"a*?", strText = u"abc";
  EXPECT_TRUE(WildcardMatch(strPattern.c_str(), strText.c_str()));
  EXPECT_EQ(strPattern, u"a*?");
  EXPECT_EQ(strText, u"abc");
  EXPECT_FALSE(WildcardMatch(nullptr, strText.c_str()));
  EXPECT_FALSE(WildcardMatch(strPattern.c_str(), nullptr));
}

TEST(WildcardMatchTest, ManyStarsAgreeWithTheReference) {
  // Every pattern over {a, b, *, ?} of up to six units against every text
  // over {a, b} of up to five.
  const char16_t kaPatternUnits[] = {u'a', u'b', u'*', u'?'};
  std::vector<std::u16string> vPatterns{u""}, vTexts{u""};
  for (size_t n = 0; n < vPatterns.size() && vPatterns[n].size() < 6; ++n)
    for (char16_t c : kaPatternUnits) vPatterns.push_back(vPatterns[n] + c);
  for (size_t n = 0; n < vTexts.size() && vTexts[n].size() < 5; ++n)
    for (char16_t c : {u'a', u'b'}) vTexts.push_back(vTexts[n] + c);
  size_t cChecked = 0;
  for (const std::u16string& krP : vPatterns)
    for (const std::u16string& krT : vTexts) {
      ASSERT_EQ(WildcardMatch(krP.c_str(), krT.c_str()), WildcardReference(krP, krT))
          << std::string(krP.begin(), krP.end()) << " / " << std::string(krT.begin(), krT.end());
      ++cChecked;
    }
  EXPECT_GT(cChecked, 300000u);
  // A pathological pattern: twenty stars each before an "a", against a long
  // run of "a" that ends in "b". Recursing at every star would try far too
  // many splits; the answer is the reference's.
  std::u16string strPattern;
  for (int i = 0; i < 20; ++i) strPattern += u"*a";
  strPattern += u"c";
  const std::u16string kstrText = std::u16string(400, u'a') + u"b";
  EXPECT_FALSE(WildcardMatch(strPattern.c_str(), kstrText.c_str()));
  EXPECT_EQ(WildcardReference(strPattern, kstrText), false);
  EXPECT_TRUE(WildcardMatch((strPattern.substr(0, 40) + u"*").c_str(), kstrText.c_str()));
}

}  // namespace
