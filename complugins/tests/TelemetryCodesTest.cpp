// The telemetry code tables: every row names the value its keyword names in
// the dictionary, no value is listed twice in one table, and the codes the
// trackers rely on are where they should be.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "CXString.h"
#include "FeatureId.h"
#include "NarrowText.h"
#include "TelemetryCodes.h"
#include "TestIds.h"
#include "ValueId.h"

namespace telemetrycodestest {

using ordantest::F;
using ordantest::V;
using TC = TelemetryCodes;

TEST(TelemetryCodes, EveryRowNamesTheValueOfItsKeyword) {
  size_t uiCount = 0;
  const TC::Row* kpRows = TC::GetRows(uiCount);
  // With no rows the loop below would pass without checking anything.
  ASSERT_GT(uiCount, 0u);
  // Keyed by table and value together, so one value may stand in several tables but not twice in
  // the same one.
  std::set<std::pair<int, int>> oSeen;
  for (size_t i = 0; i < uiCount; ++i) {
    const TC::Row& kroRow = kpRows[i];
    const CXString csKeyword(kroRow.pszKeyword);
    SCOPED_TRACE(ordantest::Narrow(kroRow.pszKeyword));
    EXPECT_TRUE(oSeen.insert({kroRow.eTable, kroRow.eValue}).second) << "listed twice";
    // An unspecified value has no keyword to look up. The row has already been through the
    // duplicate check, so a table can hold at most one of them.
    if (kroRow.eValue == DataModelIds::VAL_UNSPECIFIED) continue;
    ValueId oValue;
    // Asserted, because oValue says nothing about the row when the lookup fails.
    ASSERT_TRUE(ValueId::FindValueId(FeatureId(kroRow.eFeature), csKeyword, oValue));
    EXPECT_EQ(oValue.GetValueEnum(), kroRow.eValue);
    // A variant and its condition come together or not at all: 64 with TVO_HEAVY_STOCK passes, as
    // does 0 with TVO_NONE, but 0 with TVO_HEAVY_STOCK fails.
    EXPECT_EQ(kroRow.eVariantOn == TC::TVO_NONE, kroRow.iVariant == 0);
  }
}

TEST(TelemetryCodes, MediaSizesHaveTheCodesOneTo84EachOnce) {
  size_t uiCount = 0;
  const TC::Row* kpRows = TC::GetRows(uiCount);
  std::set<int> oCodes;
  for (size_t i = 0; i < uiCount; ++i) {
    if (kpRows[i].eTable != TC::TCT_MEDIA_SIZE) continue;
    EXPECT_EQ(kpRows[i].iIndex, 22);
    EXPECT_TRUE(oCodes.insert(kpRows[i].iCode).second) << kpRows[i].iCode;
  }
  // 84 different whole numbers with a lowest of 1 and a highest of 84 leave no room for a gap, so
  // these three checks prove the full range. The size is asserted first because an empty set has
  // no first or last element to read.
  ASSERT_EQ(oCodes.size(), 84u);
  EXPECT_EQ(*oCodes.begin(), 1);
  EXPECT_EQ(*oCodes.rbegin(), 84);
}

// Table, value number, the pair (index, code) and the variant expected.
struct CodeCase {
  TC::TableEnum eTable;
  int iValue;
  int iIndex;
  int iCode;
  int iVariant;
  TC::VariantOnEnum eVariantOn;
};

TEST(TelemetryCodes, KnownValuesGiveTheirPairs) {
  // A code means something only together with its index: finishings 20 and 1003 both have code 1
  // but differ in index, 25 and 27.
  const CodeCase kaCases[] = {
      {TC::TCT_MEDIA_SIZE, 6436, 22, 30, 0, TC::TVO_NONE},          // iso-a4
      {TC::TCT_MEDIA_SIZE, 6430, 22, 1, 0, TC::TVO_NONE},           // na-letter
      {TC::TCT_MEDIA_TYPE, 6877, 23, 21, 64, TC::TVO_HEAVY_STOCK},  // cardstock-extra-heavyweight
      {TC::TCT_JOB_TYPE, 7898, 1, 8, 0, TC::TVO_NONE},              // personal-saved-print
      {TC::TCT_JOB_TYPE, 7900, 1, 2, 0, TC::TVO_NONE},              // saved-print
      {TC::TCT_PRINT_QUALITY, DataModelIds::VAL_UNSPECIFIED, 2, 13, 0, TC::TVO_NONE},
      {TC::TCT_ACCOUNTING_SYSTEM, 7621, 19, 1, 0, TC::TVO_NONE},  // standard
      {TC::TCT_FINISHING, 6254, 25, 1, 0, TC::TVO_NONE},          // 20
      {TC::TCT_FINISHING, 6281, 27, 1, 0, TC::TVO_NONE},          // 1003
  };
  for (const CodeCase& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.iValue);
    const TC::Row* kpRow = TC::Find(kroCase.eTable, V(kroCase.iValue));
    // Asserted, since the lines below read through the pointer.
    ASSERT_NE(kpRow, nullptr);
    EXPECT_EQ(kpRow->iIndex, kroCase.iIndex);
    EXPECT_EQ(kpRow->iCode, kroCase.iCode);
    EXPECT_EQ(kpRow->iVariant, kroCase.iVariant);
    EXPECT_EQ(kpRow->eVariantOn, kroCase.eVariantOn);
  }
}

// Tells two outcomes apart: a skipped item has a row whose index is 0, while an unmapped one has
// no row and Find gives null. Code that uses Find has to handle both.
TEST(TelemetryCodes, FinishingItemsAreSkippedOrUnmappedAsTheTableSays) {
  const FeatureId koFinishings(DataModelIds::FEAT_FINISHINGS);
  for (const char16_t* kpszSkipped : {u"5", u"93", u"94", u"95", u"96"}) {
    ValueId oValue;
    ASSERT_TRUE(ValueId::FindValueId(koFinishings, CXString(kpszSkipped), oValue));
    const TC::Row* kpRow = TC::Find(TC::TCT_FINISHING, oValue.GetValueEnum());
    ASSERT_NE(kpRow, nullptr);
    EXPECT_EQ(kpRow->iIndex, 0);
  }
  EXPECT_NE(TC::Find(TC::TCT_FINISHING, DataModelIds::VAL_UNSPECIFIED), nullptr);
  for (const char16_t* kpszUnmapped : {u"3", u"7", u"13", u"14", u"32", u"35", u"50", u"52"}) {
    ValueId oValue;
    // A keyword that the dictionary does not know has no value to look for, so it is passed over
    // here, while the skipped keywords above must exist.
    if (!ValueId::FindValueId(koFinishings, CXString(kpszUnmapped), oValue)) continue;
    EXPECT_EQ(TC::Find(TC::TCT_FINISHING, oValue.GetValueEnum()), nullptr);
  }
}

TEST(TelemetryCodes, TrackingIndicesFollowTheFeatureTable) {
  size_t uiCount = 0;
  const TC::FeatureIndexRow* kpRows = TC::GetFeatureIndexRows(uiCount);
  std::map<int, int> oFeatures;
  for (size_t i = 0; i < uiCount; ++i) {
    SCOPED_TRACE(kpRows[i].eFeature);
    EXPECT_EQ(ordantest::Narrow(FeatureId(kpRows[i].eFeature).GetAsQtsyString().GetLpcwstr()),
              ordantest::Narrow(kpRows[i].pszKeyword));
    // emplace refuses a key that is already there, so a feature listed twice fails here. Two
    // features may share an index.
    EXPECT_TRUE(oFeatures.emplace(kpRows[i].eFeature, kpRows[i].iIndex).second);
    const int kiIndex = kpRows[i].iIndex;
    // The indices 18, 25 to 27 and 32 to 40 are refused. 25 and 27 are used by finishing rows in
    // the value table, so a feature row with one of them would collide.
    EXPECT_TRUE((kiIndex >= 1 && kiIndex <= 17) || (kiIndex >= 19 && kiIndex <= 24) ||
                (kiIndex >= 28 && kiIndex <= 31) || kiIndex == 41);
  }
  EXPECT_EQ(TC::GetTrackingIndex(DataModelIds::FEAT_JOB_TYPE), 1);     // kvnd-job-type
  EXPECT_EQ(TC::GetTrackingIndex(DataModelIds::FEAT_ADJUST_YELLOW_BLUE), 6);    // adjust-yellow-blue
  EXPECT_EQ(TC::GetTrackingIndex(DataModelIds::FEAT_COVER_BACK), 11);   // cover-back
  EXPECT_EQ(TC::GetTrackingIndex(DataModelIds::FEAT_UI_COLOR_OUTPUT_FILL), 41);  // kvnd-ui-color-output-fill
  // 0 lies outside the ranges accepted above, so it cannot be mistaken for the index of a row.
  EXPECT_EQ(TC::GetTrackingIndex(DataModelIds::FEAT_FINISHINGS), 0);    // finishings: its tracker writes its own
}

}  // namespace telemetrycodestest
