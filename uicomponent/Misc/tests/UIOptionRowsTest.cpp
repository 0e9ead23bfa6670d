// The rows of option molecules after the model: present, enabled and
// selected, rows added for offered options, the unspecified and user-defined
// rows, the molecule kinds served, and the option looked up by its text.
#include <gtest/gtest.h>

#include <vector>

#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "OptionCapability.h"
#include "OptionWithState.h"
#include "RecordedReports.h"
#include "UIOptionCapabilityCache.h"
#include "UIOptionEntry.h"
#include "UIOptionFeatureInitializer.h"

namespace DM = DataModelIds;

namespace {

using namespace pickonetest;

struct OptionRow {
  int iValue;
  bool fPresent, fEnabled, fSelected;
  bool operator==(const OptionRow&) const = default;
};

// Rows made as the combo molecules make them (present false, enabled true).
std::vector<OptionRow> RowsAfter(DataModelManager& ro, int32_t iFeature, std::vector<int> viValues, int iKind, bool fAdd) {
  UIOptionEntryList l;
  for (int i : viValues) {
    auto* p = new UIOptionEntry;
    p->valueEnum = i;
    l.push_back(p);
  }
  UIOptionCapabilityCache oCache(SettingIdentifier(F(iFeature)), ro);
  UIOptionFeatureInitializer::initializeOptions(l, SettingIdentifier(F(iFeature)), ro, *oCache.getOptionCapability(), iKind,
                                                fAdd);
  std::vector<OptionRow> v;
  for (UIOptionEntry* p : l) {
    v.push_back(OptionRow{p->valueEnum, p->visible, p->enabled, p->selected});
    delete p;
  }
  return v;
}

TEST(UIOptionRowsTest, TheKindsServedAndTheUnspecifiedAndUserDefinedRows) {
  PickOneFixture oFixture;
  DataModelManager& ro = oFixture.model();
  const struct {
    const char* pszCase;
    int iSet;  // 0: unspecified; -1: a value made at run time
    std::vector<int> viRows;
    int iKind;
    bool fAdd;
    std::vector<OptionRow> vExpected;
  } kaCases[] = {
      {"unspecified, not required",
       0,
       {5001, DM::VAL_HIGHLIGHT_MAP_COLOR_RED, 1},
       5,
       false,
       {{5001, true, true, true}, {DM::VAL_HIGHLIGHT_MAP_COLOR_RED, true, true, false}, {1, true, true, false}}},
      {"an offered value",
       DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE,
       {5001, DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE, 1},
       5,
       false,
       {{5001, true, true, false}, {DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE, true, true, true}, {1, true, true, false}}},
      {"made at run time",
       -1,
       {DM::VAL_HIGHLIGHT_MAP_COLOR_RED, 1},
       5,
       false,
       {{DM::VAL_HIGHLIGHT_MAP_COLOR_RED, true, true, false}, {1, true, true, true}}},
      {"kind 8 adds no rows",
       DM::VAL_HIGHLIGHT_MAP_COLOR_RED,
       {DM::VAL_HIGHLIGHT_MAP_COLOR_RED},
       8,
       false,
       {{DM::VAL_HIGHLIGHT_MAP_COLOR_RED, true, true, true}}},
      {"kind 5 appends",
       DM::VAL_HIGHLIGHT_MAP_COLOR_RED,
       {DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE},
       5,
       true,
       {{DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE, true, true, false},
        {DM::VAL_HIGHLIGHT_MAP_COLOR_RED, true, true, true},
        {DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN, true, true, false},
        {DM::VAL_HIGHLIGHT_MAP_COLOR_CYAN, true, true, false}}},
      {"kind 9 leaves the list",
       DM::VAL_HIGHLIGHT_MAP_COLOR_RED,
       {DM::VAL_HIGHLIGHT_MAP_COLOR_RED, 5001},
       9,
       true,
       {{DM::VAL_HIGHLIGHT_MAP_COLOR_RED, false, true, false}, {5001, false, true, false}}},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszCase);
    recordedreports::ClearReports();
    if (k.iSet == 0)
      ro.GetOptionFeature(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR))
          .SetValue(ValueId(DataModelIds::VAL_UNSPECIFIED), true, false);
    else if (k.iSet < 0)
      ro.GetOptionFeature(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR))
          .SetValue(CXString(u"my-own-colour"), true);
    else
      oFixture.set(DM::FEAT_HIGHLIGHT_MAP_COLOR, k.iSet);
    if (k.iSet < 0) {
      ASSERT_GE(oFixture.value(DM::FEAT_HIGHLIGHT_MAP_COLOR),
                static_cast<int>(DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE));
    }
    EXPECT_EQ(RowsAfter(ro, DM::FEAT_HIGHLIGHT_MAP_COLOR, k.viRows, k.iKind, k.fAdd), k.vExpected);
    EXPECT_EQ(recordedreports::CountReports(u"Using UIOptionFeatureInitializer with unsupported molecule type"),
              k.iKind == 9 ? 1u : 0u);
  }
}

TEST(UIOptionRowsTest, AMenuOfADisabledFeatureDisablesItsUnspecifiedRow) {
  PickOneFixture oFixture;
  DataModelManager& ro = oFixture.model();
  oFixture.booklet(true);
  OdqUniquePtr<const OptionCapability> apo =
      ro.GetOptionFeature(SettingIdentifier(DM::FEAT_PAGE_LAYOUT)).GetOptionCapabilities();
  ASSERT_TRUE(apo);
  ASSERT_TRUE(apo->GetInterpretedState().IsDisabled());
  const bool kfUnspecifiedEnabled = !apo->GetUnspecifiedInterpretedState().IsDisabled();
  ro.GetOptionFeature(SettingIdentifier(DM::FEAT_PAGE_LAYOUT))
      .SetValue(ValueId(DataModelIds::VAL_UNSPECIFIED), true, false);
  EXPECT_FALSE(RowsAfter(ro, DM::FEAT_PAGE_LAYOUT, {5001}, 23, false).front().fEnabled);
  EXPECT_TRUE(RowsAfter(ro, DM::FEAT_PAGE_LAYOUT, {5001}, 23, false).front().fPresent);
  EXPECT_EQ(RowsAfter(ro, DM::FEAT_PAGE_LAYOUT, {5001}, 5, false).front().fEnabled,
            kfUnspecifiedEnabled);
}

TEST(UIOptionRowsTest, AnOptionIsFoundByItsTextIgnoringCase) {
  PickOneFixture oFixture;
  DataModelManager& ro = oFixture.model();
  OdqUniquePtr<const OptionCapability> apo =
      ro.GetOptionFeature(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR)).GetOptionCapabilities();
  ASSERT_TRUE(apo);
  const CXString kcsText = apo->GetOptionWithState(1).GetOptionDisplayString();
  std::u16string strUpper = recordedreports::Str(kcsText);
  for (char16_t& ch : strUpper) ch = static_cast<char16_t>(towupper(ch));
  ASSERT_NE(strUpper, recordedreports::Str(kcsText));
  CXString csFound(u"unchanged");
  EXPECT_TRUE(UIOptionFeatureInitializer::findOptionByDisplayName(
      ro, SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR), CXString(strUpper.c_str()), csFound));
  EXPECT_EQ(recordedreports::Str(csFound), recordedreports::Str(kcsText));
  csFound = CXString(u"unchanged");
  EXPECT_FALSE(UIOptionFeatureInitializer::findOptionByDisplayName(
      ro, SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR), CXString(u"no such text"), csFound));
  EXPECT_EQ(recordedreports::Str(csFound), u"unchanged");
}

}  // namespace
