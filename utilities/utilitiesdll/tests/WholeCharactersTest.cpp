#include <gtest/gtest.h>

#include <string>

#include "WholeCharacters.h"

namespace {

TEST(WholeCharactersTest, ACutKeepsASurrogatePairWholeOrDropsIt) {
  const std::u16string kstrSmile = u"\U0001F600";
  const struct {
    std::u16string strText;
    int cchMax;
    std::u16string strCut;
  } kaCases[] = {
      {u"abc" + kstrSmile, 4, u"abc"},            // the cut would part the pair
      {u"abc" + kstrSmile, 5, u"abc" + kstrSmile},  // the pair fits
      {u"abc" + kstrSmile + u"d", 5, u"abc" + kstrSmile},
      {u"abcd", 3, u"abc"},
      {u"ab\xD83D", 5, u"ab"},  // a high surrogate a field cut earlier left
      {kstrSmile, 1, u""},
      {u"abc", 0, u""},
      {u"abc", -1, u""},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(::testing::Message() << kr.strText.size() << " " << kr.cchMax);
    EXPECT_EQ(kr.strCut,
              std::u16string(LeftWholeCharacters(CXString(kr.strText.c_str(), int(kr.strText.size())), kr.cchMax).GetLpcwstr()));
  }
}

}  // namespace
