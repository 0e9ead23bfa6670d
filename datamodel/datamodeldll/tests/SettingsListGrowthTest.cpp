// A list built one setting at a time through the settings store: each new
// item lands at the end, every item is found again at its index, and a
// setting of an item inside the list changes that item in place.
#include <gtest/gtest.h>

#include "DataModelVocabulary.h"
#include "SettingsTestSupport.h"

namespace DM = DataModelIds;

using namespace recordedreports;
using namespace settingstests;

namespace {

SettingIdentifier CopiesOfItem(unsigned uiItem) {
  return SettingIdentifier(DM::FEAT_PAGE_INSERT, uiItem, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES);
}

int32_t CopiesIn(const Settings& kroSettings, unsigned uiItem, Settings::SettingsStateEnum eExpected) {
  int32_t i = -1;
  EXPECT_EQ(kroSettings.GetIntegerValue(CopiesOfItem(uiItem), i), eExpected) << "item " << uiItem;
  return i;
}

class SettingsListGrowthTest : public SettingsTest {};

TEST_F(SettingsListGrowthTest, ItemsSetOneAtATimeKeepTheirOrderAndAreFoundAgain) {
  constexpr unsigned kItems = 300;
  Settings oSettings(Context());
  const SettingIdentifier oList{DM::FEAT_PAGE_INSERT};
  for (unsigned i = 0; i < kItems; ++i) {
    CopiesIn(oSettings, i, Settings::SSET_NONEXISTENT);
    oSettings.SetValue(CopiesOfItem(i), IntValue(1000 + static_cast<int>(i)));
    ASSERT_EQ(oSettings.GetNumberOfChildren(oList), i + 1);
  }
  for (unsigned i = 0; i < kItems; ++i) EXPECT_EQ(CopiesIn(oSettings, i, Settings::SSET_SPECIFIED), 1000 + static_cast<int>(i));
  CopiesIn(oSettings, kItems, Settings::SSET_NONEXISTENT);

  // Inside the list: that item changes, no item is added.
  oSettings.SetValue(CopiesOfItem(57), IntValue(7));
  EXPECT_EQ(oSettings.GetNumberOfChildren(oList), kItems);
  EXPECT_EQ(CopiesIn(oSettings, 56, Settings::SSET_SPECIFIED), 1056);
  EXPECT_EQ(CopiesIn(oSettings, 57, Settings::SSET_SPECIFIED), 7);
  EXPECT_EQ(CopiesIn(oSettings, 58, Settings::SSET_SPECIFIED), 1058);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace
