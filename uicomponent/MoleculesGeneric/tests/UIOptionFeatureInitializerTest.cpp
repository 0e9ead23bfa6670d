#include <gtest/gtest.h>

#include <vector>

#include "OptionCapability.h"
#include "PickOneTestPage.h"
#include "UIOptionCapabilityCache.h"
#include "UIOptionEntry.h"
#include "UIOptionFeatureInitializer.h"

namespace DM = DataModelIds;

namespace {

using namespace pickonetest;

struct Row {
  int iValue;
  bool fVisible, fEnabled, fSelected;
  bool operator==(const Row&) const = default;
};

std::vector<Row> Initialized(PickOneFixture& ro, std::vector<int> viValues, int iKind, bool fAddMissing) {
  UIOptionEntryList l;
  for (int i : viValues) {
    auto* p = new UIOptionEntry;
    p->valueEnum = i;
    l.push_back(p);
  }
  UIOptionCapabilityCache oCache(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR), ro.model());
  UIOptionFeatureInitializer::initializeOptions(l, SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR),
                                                ro.model(), *oCache.getOptionCapability(), iKind,
                                                fAddMissing);
  std::vector<Row> v;
  for (UIOptionEntry* p : l) {
    v.push_back(Row{p->valueEnum, p->visible, p->enabled, p->selected});
    delete p;
  }
  return v;
}

TEST(UIOptionFeatureInitializerTest, RowsFollowTheCapabilityTheStatesAndTheCurrentValue) {
  PickOneFixture oFixture;
  // Unspecified, not required: the 5001 row is selected, the user-defined row is not.
  EXPECT_EQ(Initialized(oFixture, {5001, DM::VAL_RED_5800, 1}, 5, false),
            (std::vector<Row>{
                {5001, true, true, true}, {DM::VAL_RED_5800, true, true, false}, {1, true, true, false}}));
  // A disabled option keeps its row, not enabled; kind 8 is called without adding rows. (The booklet's
  // rule also moves the value off green.)
  oFixture.set(DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::VAL_GREEN_5801);
  oFixture.booklet(true);
  const int kiNow = oFixture.value(DM::FEAT_HIGHLIGHT_MAP_COLOR);
  EXPECT_EQ(Initialized(oFixture, {DM::VAL_RED_5800, DM::VAL_GREEN_5801}, 8, false),
            (std::vector<Row>{{DM::VAL_RED_5800, true, true, kiNow == DM::VAL_RED_5800},
                              {DM::VAL_GREEN_5801, true, false, kiNow == DM::VAL_GREEN_5801}}));
  // Kind 5 asked to add the offered options without a row appends them in capability order.
  EXPECT_EQ(Initialized(oFixture, {DM::VAL_GREEN_5801}, 5, true),
            (std::vector<Row>{{DM::VAL_GREEN_5801, true, false, kiNow == DM::VAL_GREEN_5801},
                              {DM::VAL_RED_5800, true, true, kiNow == DM::VAL_RED_5800},
                              {DM::VAL_BLUE_5802, true, true, kiNow == DM::VAL_BLUE_5802},
                              {DM::VAL_CYAN_5803, true, true, kiNow == DM::VAL_CYAN_5803}}));
  // Another kind: the list is left as it was.
  EXPECT_EQ(Initialized(oFixture, {DM::VAL_RED_5800}, 13, true),
            (std::vector<Row>{{DM::VAL_RED_5800, false, true, false}}));
}

TEST(UIOptionFeatureInitializerTest, AValueMadeAtRunTimeSelectsTheUserDefinedRow) {
  PickOneFixture oFixture;
  oFixture.model()
      .GetOptionFeature(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR))
      .SetValue(CXString(u"my-own-colour"), true);
  const int kiValue = oFixture.value(DM::FEAT_HIGHLIGHT_MAP_COLOR);
  ASSERT_GE(kiValue, static_cast<int>(DM::VAL_FIRST_DYNAMIC_ENUM_VALUE));
  EXPECT_EQ(Initialized(oFixture, {DM::VAL_RED_5800, 1}, 5, false),
            (std::vector<Row>{{DM::VAL_RED_5800, true, true, false}, {1, true, true, true}}));
}

}  // namespace
