#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CXString.h"
#include "RecordedReports.h"
#include "RenProductGroups.h"

namespace {

using recordedreports::Str;

TEST(RenProductGroupsTest, EachGroupHoldsTheNumberOfProductsItsRuleNames) {
  const struct {
    RenProductGroups::GroupEnum eGroup;
    int iCount;
  } kaCases[] = {
      {RenProductGroups::PG_COVER_MEDIA, 2},
      {RenProductGroups::PG_ACCOUNTING, 2},
      {RenProductGroups::PG_DOCUMENT_NAME, 23},
      {RenProductGroups::PG_TRAY, 1},
      {RenProductGroups::PG_MEDIA_DESCRIPTION_EXCEPTION, 2},
      {RenProductGroups::PG_COLOR_FILL, 1},
      {RenProductGroups::PG_HEAVY_STOCK, 3},
      {RenProductGroups::PG_SHORT_CODE, 1},
      {RenProductGroups::PG_KEEP_MONOCHROME_ADJUSTMENT, 1},
      {RenProductGroups::PG_DRIVER_TYPE_UNIVERSAL, 1},
      {RenProductGroups::PG_DRIVER_TYPE_MOBILE, 1},
      {RenProductGroups::PG_DRIVER_TYPE_OTHER, 1},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(static_cast<int>(kroCase.eGroup));
    EXPECT_EQ(kroCase.iCount, RenProductGroups::GetCodeCount(kroCase.eGroup));
    const CXString kcsFirst = RenProductGroups::GetFirstCode(kroCase.eGroup);
    // The short-code product has three characters, every other code four.
    EXPECT_EQ(kroCase.eGroup == RenProductGroups::PG_SHORT_CODE ? 3 : 4, kcsFirst.GetLength());
    EXPECT_TRUE(RenProductGroups::IsInGroup(kroCase.eGroup, kcsFirst));
  }
}

TEST(RenProductGroupsTest, MembershipIsExactWhileDriverTypesIgnoreCase) {
  const CXString kcsCover = RenProductGroups::GetFirstCode(RenProductGroups::PG_COVER_MEDIA);
  CXString csLower(kcsCover);
  csLower.MakeLower();
  EXPECT_FALSE(RenProductGroups::IsInGroup(RenProductGroups::PG_COVER_MEDIA, csLower));
  EXPECT_TRUE(RenProductGroups::IsInGroupIgnoringCase(RenProductGroups::PG_COVER_MEDIA, csLower));
  EXPECT_FALSE(RenProductGroups::IsInGroup(RenProductGroups::PG_TRAY, kcsCover));
  EXPECT_FALSE(RenProductGroups::IsInGroup(RenProductGroups::PG_COVER_MEDIA, CXString()));

  std::set<std::u16string> setTexts;
  for (RenProductGroups::GroupEnum eGroup : {RenProductGroups::PG_DRIVER_TYPE_UNIVERSAL,
                                             RenProductGroups::PG_DRIVER_TYPE_MOBILE,
                                             RenProductGroups::PG_DRIVER_TYPE_OTHER}) {
    CXString csCode = RenProductGroups::GetFirstCode(eGroup);
    csCode.MakeLower();
    CXString csText;
    ASSERT_TRUE(RenProductGroups::GetText(eGroup, csCode, csText));
    EXPECT_FALSE(csText.IsEmpty());
    EXPECT_NE(u"V3", Str(csText)) << "every other product is V3";
    setTexts.insert(Str(csText));
  }
  EXPECT_EQ(3u, setTexts.size()) << "each driver product has a text of its own";
  CXString csText(u"kept");
  EXPECT_FALSE(RenProductGroups::GetText(RenProductGroups::PG_DRIVER_TYPE_MOBILE, CXString(u"ZZZZ"), csText));
  EXPECT_EQ(u"kept", Str(csText));
}

}  // namespace
