/*
 * Checks how a list of option rows gets its visible, enabled and selected flags from a feature's
 * capability, its option states and its current value. Initialized builds the rows from plain
 * values, runs the initializer on them and returns the flags as comparable Row values. The
 * fixture's model carries over between calls within a test, so what an earlier step sets decides
 * what a later call yields.
 */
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
  // The defaulted comparison covers all four fields and is what lets EXPECT_EQ compare whole
  // vectors of rows.
  bool operator==(const Row&) const = default;
};

// The entries are allocated here and freed here. Entries that the initializer appends land in the
// same list, so the loop at the end copies and deletes them as well.
std::vector<Row> Initialized(PickOneFixture& ro, std::vector<int> viValues, int iKind, bool fAddMissing) {
  UIOptionEntryList l;
  for (int i : viValues) {
    auto* p = new UIOptionEntry;
    // Only the value is filled in, so flags that the initializer does not touch keep the entry's
    // defaults: not visible, enabled, not selected, as the kind 13 case shows.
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
  EXPECT_EQ(Initialized(oFixture, {5001, DM::VAL_HIGHLIGHT_MAP_COLOR_RED, 1}, 5, false),
            (std::vector<Row>{
                {5001, true, true, true}, {DM::VAL_HIGHLIGHT_MAP_COLOR_RED, true, true, false}, {1, true, true, false}}));
  // A disabled option keeps its row, not enabled; kind 8 is called without adding rows. (The booklet's
  // rule also moves the value off green.)
  oFixture.set(DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN);
  oFixture.booklet(true);
  // Read after booklet is switched on, because that rule can change the value just set. The
  // expected selection follows the value actually in force.
  const int kiNow = oFixture.value(DM::FEAT_HIGHLIGHT_MAP_COLOR);
  EXPECT_EQ(Initialized(oFixture, {DM::VAL_HIGHLIGHT_MAP_COLOR_RED, DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN}, 8, false),
            (std::vector<Row>{{DM::VAL_HIGHLIGHT_MAP_COLOR_RED, true, true, kiNow == DM::VAL_HIGHLIGHT_MAP_COLOR_RED},
                              {DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN, true, false, kiNow == DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN}}));
  // Kind 5 asked to add the offered options without a row appends them in capability order.
  EXPECT_EQ(Initialized(oFixture, {DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN}, 5, true),
            (std::vector<Row>{{DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN, true, false, kiNow == DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN},
                              {DM::VAL_HIGHLIGHT_MAP_COLOR_RED, true, true, kiNow == DM::VAL_HIGHLIGHT_MAP_COLOR_RED},
                              {DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE, true, true, kiNow == DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE},
                              {DM::VAL_HIGHLIGHT_MAP_COLOR_CYAN, true, true, kiNow == DM::VAL_HIGHLIGHT_MAP_COLOR_CYAN}}));
  // Another kind: the list is left as it was.
  EXPECT_EQ(Initialized(oFixture, {DM::VAL_HIGHLIGHT_MAP_COLOR_RED}, 13, true),
            (std::vector<Row>{{DM::VAL_HIGHLIGHT_MAP_COLOR_RED, false, true, false}}));
}

// The custom value has no row of its own, so the row with value 1 must be selected in its place
// while red stays unselected.
TEST(UIOptionFeatureInitializerTest, AValueMadeAtRunTimeSelectsTheUserDefinedRow) {
  PickOneFixture oFixture;
  oFixture.model()
      .GetOptionFeature(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR))
      .SetValue(CXString(u"my-own-colour"), true);
  const int kiValue = oFixture.value(DM::FEAT_HIGHLIGHT_MAP_COLOR);
  // Makes sure the text was stored as a run-time value; if it had matched a predefined option, the
  // check below would prove nothing.
  ASSERT_GE(kiValue, static_cast<int>(DM::VAL_FIRST_DYNAMIC_ENUM_VALUE));
  EXPECT_EQ(Initialized(oFixture, {DM::VAL_HIGHLIGHT_MAP_COLOR_RED, 1}, 5, false),
            (std::vector<Row>{{DM::VAL_HIGHLIGHT_MAP_COLOR_RED, true, true, false}, {1, true, true, true}}));
}

}  // namespace
