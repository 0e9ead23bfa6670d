// The configured product-code lists: what each holds and how a printer's
// product code is found in one.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ConfiguredProductCodes.h"
#include "RecordedReports.h"

namespace {

// Splits the text of a list at its blanks and checks each piece, so the stored format and the
// lookup in IsListed are tested against one another.
TEST(ConfiguredProductCodesTest, EveryListHoldsDistinctFourCharacterCodesAndSaysWhatItSwitchesOn) {
  ASSERT_GE(ConfiguredProductCodes::GetNumberOfLists(), 1u);
  for (size_t i = 0; i < ConfiguredProductCodes::GetNumberOfLists(); ++i) {
    SCOPED_TRACE(i);
    const auto eList = static_cast<ConfiguredProductCodes::ListEnum>(i);
    EXPECT_FALSE(ConfiguredProductCodes::GetPurpose(eList).IsEmpty());
    const std::u16string strCodes = recordedreports::Str(ConfiguredProductCodes::GetCodes(eList));
    std::set<std::u16string> setCodes;
    size_t iStart = 0;
    // With <= an empty list, or one ending in a blank, yields an empty code that fails the length
    // check. A nine-character list starts at 0 and 5, then stops at 10.
    while (iStart <= strCodes.size()) {
      // After the last blank find gives npos, which min turns into the end of the text.
      const size_t iBlank = std::min(strCodes.find(u' ', iStart), strCodes.size());
      const std::u16string strCode = strCodes.substr(iStart, iBlank - iStart);
      EXPECT_EQ(strCode.size(), 4u) << recordedreports::Narrow(CXString(strCode.c_str()));
      // insert reports false for a code already in the set, which exposes duplicates.
      EXPECT_TRUE(setCodes.insert(strCode).second);
      EXPECT_TRUE(ConfiguredProductCodes::IsListed(eList, CXString(strCode.c_str())));
      iStart = iBlank + 1;
    }
  }
  // The PCL XL length limit serves two products, the sample's among them.
  EXPECT_EQ(ConfiguredProductCodes::GetCodes(ConfiguredProductCodes::PCLXL_MEDIA_LENGTH_LIMIT).GetLength(),
            9);
}

TEST(ConfiguredProductCodesTest, EachListHoldsAsManyCodesAsItsBehaviourNames) {
  const struct Case {
    ConfiguredProductCodes::ListEnum eList;
    int cCodes;
  } kaCases[] = {
      {ConfiguredProductCodes::PCLXL_MEDIA_LENGTH_LIMIT, 2},
      {ConfiguredProductCodes::NO_PERSONAL_SAVED_PRINT, 2},
      {ConfiguredProductCodes::COATING_DEFAULT_TREATED, 1},
      {ConfiguredProductCodes::MEDIA_WEIGHT_GROUPS, 3},
      {ConfiguredProductCodes::LAN_FAX_PASSCODE, 2},
  };
  // Three codes, for example, need 5 * 3 - 1 = 14 characters, the last code having no blank after
  // it.
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.eList);
    // Four characters a code, one blank between codes.
    EXPECT_EQ(ConfiguredProductCodes::GetCodes(c.eList).GetLength(), 5 * c.cCodes - 1);
  }
}

TEST(ConfiguredProductCodesTest, ACodeIsListedOnlyWhenItIsOneOfTheListsCodesExactly) {
  // "S5K" and "K0 S" can occur inside the joined text, so a plain substring search would accept
  // them. "K0 S" even has the right length, as it spans the blank between two codes.
  const struct Case {
    const char16_t* pszCode;
    bool fListed;
  } kaCases[] = {{u"S5K0", true},       {u"S7K0", true},   {u"s5k0", false},
                 {u"S5K", false},       {u"S5K0 ", false}, {u"K0 S", false},
                 {u"S5K0 S7K0", false}, {u"", false},      {u"X1Y2", false}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(c.pszCode)));
    EXPECT_EQ(ConfiguredProductCodes::IsListed(ConfiguredProductCodes::PCLXL_MEDIA_LENGTH_LIMIT,
                                               CXString(c.pszCode)),
              c.fListed);
  }
  // The number of lists is the first value past the last valid one, and the lookup must answer
  // false for it.
  EXPECT_FALSE(ConfiguredProductCodes::IsListed(
      static_cast<ConfiguredProductCodes::ListEnum>(ConfiguredProductCodes::GetNumberOfLists()),
      CXString(u"S5K0")));
}

}  // namespace
