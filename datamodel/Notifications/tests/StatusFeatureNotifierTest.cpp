// The status-feature notifier: status features filed per parent list with
// the item indexes cleared, other settings passed over, capabilities of
// status features reported.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "../../datamodeldll/tests/TestFeaturePolicies.h"
#include "../../observermanager/tests/NotificationTestSupport.h"
#include "DataModelVocabulary.h"
#include "FeatureId.h"
#include "RecordedReports.h"
#include "SetOfFeatureIdsInSettingsCache.h"
#include "SetOfSettingIds.h"
#include "StatusFeatureNotifier.h"

namespace DM = DataModelIds;

using namespace notificationtests;
using namespace recordedreports;

namespace {

// The cache as parent list -> feature numbers, among the features named.
std::map<SettingIdentifier, std::vector<int32_t>> Contents(SetOfFeatureIdsInSettingsCache& ro,
                                                           const std::vector<int32_t>& kvCandidates) {
  // Copies the cache into a plain map that can be compared in one step. Its keys are pointers, so
  // they are followed here and the map is ordered by setting. Features are listed in the order of
  // kvCandidates, and an expected list has to use that order too.
  std::map<SettingIdentifier, std::vector<int32_t>> m;
  for (auto& entry : ro.GetMap()) {
    std::vector<int32_t>& rv = m[*entry.first];
    for (int32_t n : kvCandidates)
      if (entry.second.first.IsFeatureIdInSet(FeatureId(F(n)))) rv.push_back(n);
    // Only the named candidates are looked up, so a feature outside them would go unnoticed.
    // Comparing the sizes catches it.
    EXPECT_EQ(entry.second.first.GetSize(), rv.size());
  }
  return m;
}

class StatusFeatureNotifierTest : public RecordingTest {
 protected:
  TestFeaturePolicies m_oPolicies;
  SetOfFeatureIdsInSettingsCache m_oCache{CXString(u"SupportedFeaturesByParentList")};
};

TEST_F(StatusFeatureNotifierTest, StatusFeaturesAreFiledUnderTheirParentListWithItemIndexesCleared) {
  SetOfSettingIds oChanged;
  // The first two differ in their item, 0 and 1, yet both land under the one parent page-insert.
  // The nested administrator name goes to a parent of its own, page-insert with media-col.
  oChanged.InsertSetting(SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_ADMINISTRATOR_LOCATION));
  oChanged.InsertSetting(SettingIdentifier(DM::FEAT_PAGE_INSERT, 1u, DM::FEAT_ADMINISTRATOR_NAME));
  oChanged.InsertSetting(SettingIdentifier(DM::FEAT_PAGE_INSERT, 1u, DM::FEAT_JOB_NAME));
  oChanged.InsertSetting(
      SettingIdentifier(DM::FEAT_PAGE_INSERT, 2u, DM::FEAT_MEDIA_COL, DM::FEAT_ADMINISTRATOR_NAME));
  oChanged.InsertSetting(SettingIdentifier(DM::FEAT_ADMINISTRATOR_PHONE_NUMBER));
  oChanged.InsertSetting(SettingIdentifier(DM::FEAT_JOB_NAME));
  // The empty identifier names no feature and must pass without leaving an entry. As a parent it
  // does occur: the top-level phone number is filed under it.
  oChanged.InsertSetting(SettingIdentifier());
  // The notifier is a temporary, so what it finds must end up in m_oCache, which it was given.
  oChanged.ForEach(StatusFeatureNotifier(m_oPolicies, m_oCache));

  const std::map<SettingIdentifier, std::vector<int32_t>> kmExpected = {
      {SettingIdentifier(), {DM::FEAT_ADMINISTRATOR_PHONE_NUMBER}},
      {SettingIdentifier(DM::FEAT_PAGE_INSERT),
       {DM::FEAT_ADMINISTRATOR_NAME, DM::FEAT_ADMINISTRATOR_LOCATION}},
      {SettingIdentifier(DM::FEAT_PAGE_INSERT, DM::FEAT_MEDIA_COL), {DM::FEAT_ADMINISTRATOR_NAME}},
  };
  EXPECT_EQ(Contents(m_oCache, {DM::FEAT_JOB_NAME, DM::FEAT_ADMINISTRATOR_NAME,
                                DM::FEAT_ADMINISTRATOR_LOCATION, DM::FEAT_ADMINISTRATOR_PHONE_NUMBER}),
            kmExpected);
  // No parent keeps an item index, and no wildcard feature stands in for one.
  for (const auto& entry : kmExpected)
    for (const auto& krPair : entry.first.GetFeatIndexPairs()) {
      // The loop walks the expected map, which the comparison above ties to the cache.
      EXPECT_EQ(krPair.second, SettingIdentifier::kNoItemIndex);
      EXPECT_NE(krPair.first, DM::FEAT_ANY);
    }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(StatusFeatureNotifierTest, ACapabilityOfAStatusFeatureIsReportedAndSkipped) {
  const StatusFeatureNotifier koNotifier(m_oPolicies, m_oCache);
  // Job-name is not a status feature, so its capability is passed over in silence. The same
  // capability of administrator-name gives one report. Neither of them is filed, as the empty
  // cache shows.
  koNotifier(SettingIdentifier(DM::FEAT_JOB_NAME, DM::CAPTYPE_SUPPORTED_CHARS));
  EXPECT_EQ(CountReports(u"Encountered a change notification for a CapabilityIdWithContext for a status feature"), 0u);
  koNotifier(SettingIdentifier(DM::FEAT_ADMINISTRATOR_NAME, DM::CAPTYPE_SUPPORTED_CHARS));
  EXPECT_EQ(CountReports(u"Encountered a change notification for a CapabilityIdWithContext for a status feature"), 1u);
  EXPECT_EQ(m_oCache.GetEntryCount(), 0u);
}

}  // namespace
