#pragma once
// Told which features a list-of-features setting of the capabilities gained
// and lost (the capabilities manager).
#include "SharedFeatureIdSet.h"

class SettingIdentifier;

class IListOfFeaturesNotifier {
 public:
  virtual ~IListOfFeaturesNotifier() = default;
  // Nothing happens when both sets are empty.
  virtual void NotifyAndReportListOfFeaturesChanges(const SettingIdentifier& kroListOfFeatures,
                                                    const SharedFeatureIdSet::FeatureIdSet& krsetAdded,
                                                    const SharedFeatureIdSet::FeatureIdSet& krsetRemoved,
                                                    bool fFlag) = 0;
};
