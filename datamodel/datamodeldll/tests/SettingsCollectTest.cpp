// Collecting from a settings store: the distinct values of a setting across
// list items, status features, and the identifiers below a list.
#include <gtest/gtest.h>

#include "DataModelVocabulary.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "IntegerValue.h"
#include "SetOfSettingIds.h"
#include "SettingsTestSupport.h"
#include "StringValue.h"

namespace DM = DataModelIds;

using namespace recordedreports;
using namespace settingstests;

namespace {

// Gathers information from a Settings store in three ways: the distinct values of one setting
// across list items, the identifiers below a list, and the status features specified in a
// collection. Both tests write through SetValue, then withdraw a setting through SetValueHelper
// with a null value and a pointer to false, and look at what the collecting call still returns.
// The policy class answers false to all five questions and reaches the store of the second test
// through its context, by plain pointer, so the object has to outlive that store.
class StatusPolicies : public FeaturePolicies {
 public:
  StatusPolicies() : FeaturePolicies(DataModelIds::DM_MODE_DOC_AND_DEVICE) {}
  bool IsRequired(const SettingIdentifier&, bool) const override { return false; }
  bool IsReadOnly(const SettingIdentifier&, bool) const override { return false; }
  bool IsSavedInJtkf(const SettingIdentifier&) const override { return false; }
  bool IsLoadedFromJtkf(const SettingIdentifier&) const override { return false; }
  bool IsPrintedInJtkf(const SettingIdentifier&) const override { return false; }
};

TEST_F(SettingsTest, UniqueValuesGatherASettingAcrossEveryItem) {
  Settings oSettings(Context());
  const int aValues[] = {5, 7, 5, 9};
  for (unsigned i = 0; i < 4; ++i)
    oSettings.SetValue(SettingIdentifier(DM::FEAT_PAGE_INSERT, i, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES),
                       IntValue(aValues[i]));
  // The fourth item's value does not count while unspecified.
  const bool fUnspecified = false;
  oSettings.SetValueHelper(SettingIdentifier(DM::FEAT_PAGE_INSERT, 3u, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES),
                           OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
  // The media-col around the fourth copies is withdrawn too, so the 9 is ruled out both by its own
  // state and by that of its parent.
  oSettings.SetValueHelper(SettingIdentifier(DM::FEAT_PAGE_INSERT, 3u, DM::FEAT_MEDIA_COL),
                           OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
  Settings::UniqueValuesSet setValues;
  // Index 0 in the identifier does not limit the search to the first item: the 7 comes from item
  // 1. The 5 of items 0 and 2 appears once.
  oSettings.GetUniqueValuesForAllInstancesOfSetting(
      SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), setValues);
  std::vector<int> v;
  for (const auto& krshp : setValues) v.push_back(static_cast<const IntegerValue&>(*krshp).GetValue());
  EXPECT_EQ(v, (std::vector<int>{5, 7}));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  SetOfSettingIds oIds;
  Settings::SettingsStateEnum eState;
  OdqUniquePtr<AttributeValue> apList = oSettings.GetValue(SettingIdentifier(DM::FEAT_PAGE_INSERT), eState);
  oSettings.InsertSettingIdsOfListMembers(SettingIdentifier(DM::FEAT_PAGE_INSERT), apList->GetListValue(),
                                          oIds);
  // Four items, their media-cols and their copies.
  EXPECT_EQ(oIds.GetSize(), 12u);
  // Unspecified settings still have identifiers: item 3 is listed in full although its media-col
  // and copies were withdrawn above.
  EXPECT_TRUE(
      oIds.Contains(SettingIdentifier(DM::FEAT_PAGE_INSERT, 3u, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES)));
}

TEST_F(SettingsTest, SpecifiedStatusFeaturesOfACollection) {
  StatusPolicies oPolicies;
  SettingsContext oContext = Context();
  oContext.m_kpoFeaturePolicies = &oPolicies;
  Settings oSettings(oContext);
  const SettingIdentifier oCol(DM::FEAT_MEDIA_COL);
  oSettings.SetValue(SettingIdentifier(oCol, DM::FEAT_COPIES), IntValue(1));
  oSettings.SetValue(SettingIdentifier(oCol, DM::FEAT_ADMINISTRATOR_LOCATION),
                     OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"x"))));
  oSettings.SetValue(SettingIdentifier(oCol, DM::FEAT_ALERT_TIME_STAMP),
                     OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"y"))));
  // alert-time-stamp holds a date-time: its string was refused. copies is no status feature.
  SharedFeatureIdSet oResult;
  oSettings.GetSpecifiedStatusFeaturesInContext(oCol, oResult);
  EXPECT_EQ(oResult.GetSize(), 1u);
  EXPECT_TRUE(oResult.IsFeatureIdInSet(FeatureId(DM::FEAT_ADMINISTRATOR_LOCATION)));
  const bool fUnspecified = false;
  oSettings.SetValueHelper(oCol, OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
  // The result set is passed in again with the earlier feature still inside, so the empty outcome
  // also shows that the call replaces old content instead of adding to it.
  oSettings.GetSpecifiedStatusFeaturesInContext(oCol, oResult);
  EXPECT_TRUE(oResult.IsEmpty());
}

}  // namespace
