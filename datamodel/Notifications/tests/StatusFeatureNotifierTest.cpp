// The status-feature notifier: status features filed per parent list with
// the item indexes cleared, other settings passed over, capabilities of
// status features reported.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "../../datamodeldll/tests/TestFeaturePolicies.h"
#include "../../observermanager/tests/NotificationTestSupport.h"
#include "FeatureId.h"
#include "FeatureNumbers.h"
#include "RecordedReports.h"
#include "SetOfFeatureIdsInSettingsCache.h"
#include "SetOfSettingIds.h"
#include "StatusFeatureNotifier.h"

using namespace notificationtests;
using namespace recordedreports;

namespace {

using ordantest::kAdminLocation;
using ordantest::kAdminName;  // status features
using ordantest::kAdminPhone;
using ordantest::kInsertSheet;  // a list of collections
using ordantest::kJobName;      // not a status feature
using ordantest::kMediaCol;

// The cache as parent list -> feature numbers, among the features named.
std::map<SettingIdentifier, std::vector<int32_t>> Contents(SetOfFeatureIdsInSettingsCache& ro,
                                                           const std::vector<int32_t>& kvCandidates) {
  std::map<SettingIdentifier, std::vector<int32_t>> m;
  for (auto& entry : ro.GetMap()) {
    std::vector<int32_t>& rv = m[*entry.first];
    for (int32_t n : kvCandidates)
      if (entry.second.first.IsFeatureIdInSet(FeatureId(F(n)))) rv.push_back(n);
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
  oChanged.InsertSetting(SettingIdentifier(F(kInsertSheet), 0u, F(kAdminLocation)));
  oChanged.InsertSetting(SettingIdentifier(F(kInsertSheet), 1u, F(kAdminName)));
  oChanged.InsertSetting(SettingIdentifier(F(kInsertSheet), 1u, F(kJobName)));
  oChanged.InsertSetting(SettingIdentifier(F(kInsertSheet), 2u, F(kMediaCol), F(kAdminName)));
  oChanged.InsertSetting(SettingIdentifier(F(kAdminPhone)));
  oChanged.InsertSetting(SettingIdentifier(F(kJobName)));
  oChanged.InsertSetting(SettingIdentifier());
  oChanged.ForEach(StatusFeatureNotifier(m_oPolicies, m_oCache));

  const std::map<SettingIdentifier, std::vector<int32_t>> kmExpected = {
      {SettingIdentifier(), {kAdminPhone}},
      {SettingIdentifier(F(kInsertSheet)), {kAdminName, kAdminLocation}},
      {SettingIdentifier(F(kInsertSheet), F(kMediaCol)), {kAdminName}},
  };
  EXPECT_EQ(Contents(m_oCache, {kJobName, kAdminName, kAdminLocation, kAdminPhone}), kmExpected);
  // No parent keeps an item index, and no wildcard feature stands in for one.
  for (const auto& entry : kmExpected)
    for (const auto& krPair : entry.first.GetFeatIndexPairs()) {
      EXPECT_EQ(krPair.second, SettingIdentifier::kNoItemIndex);
      EXPECT_NE(krPair.first, DM::FEAT_ANY);
    }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(StatusFeatureNotifierTest, ACapabilityOfAStatusFeatureIsReportedAndSkipped) {
  const StatusFeatureNotifier koNotifier(m_oPolicies, m_oCache);
  koNotifier(SettingIdentifier(F(kJobName), DM::CAPTYPE_SUPPORTED_CHARS));
  EXPECT_EQ(CountReports(u"Encountered a change notification for a CapabilityIdWithContext for a status feature"), 0u);
  koNotifier(SettingIdentifier(F(kAdminName), DM::CAPTYPE_SUPPORTED_CHARS));
  EXPECT_EQ(CountReports(u"Encountered a change notification for a CapabilityIdWithContext for a status feature"), 1u);
  EXPECT_EQ(m_oCache.GetEntryCount(), 0u);
}

}  // namespace
