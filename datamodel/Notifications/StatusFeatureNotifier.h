#pragma once
// Collects, per parent list, the status features among the settings it
// visits: a status feature is filed under its path without the last step,
// every item index cleared, so status features of different items of one
// list share one entry. A capability of a status feature is reported and
// skipped.
#include "HubmodelExport.h"
#include "SettingIdWithContextOperator.h"

class FeaturePolicies;
class SetOfFeatureIdsInSettingsCache;

class HUBMODEL_API StatusFeatureNotifier : public SettingIdWithContextOperator {
 public:
  // Both belong to the caller and outlive the notifier.
  StatusFeatureNotifier(const FeaturePolicies& kroFeaturePolicies, SetOfFeatureIdsInSettingsCache& roParentListCache)
      : m_kroFeaturePolicies(kroFeaturePolicies), m_roParentListCache(roParentListCache) {}
  ~StatusFeatureNotifier() override;

  using SettingIdWithContextOperator::operator();
  void operator()(const SettingIdentifier& kroSettingIdWithContext) const override;

 private:
  const FeaturePolicies& m_kroFeaturePolicies;
  SetOfFeatureIdsInSettingsCache& m_roParentListCache;
};
