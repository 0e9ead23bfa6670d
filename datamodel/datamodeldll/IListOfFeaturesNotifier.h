#pragma once
// Told by the capabilities settings whenever a list of features changes
// (supported, required or user-definable features of a parent): turns the
// added and removed features into feature-change reports of the settings
// they name. The capabilities manager implements it.
#include <map>

#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SharedFeatureIdSet.h"

class SetOfSettingIds;
class SettingIdentifier;

class HUBMODEL_API IListOfFeaturesNotifier {
 public:
  // The settings affected by a change, by kind of change.
  typedef std::map<DataModelIds::FeatureChangeEnum, OdqSharedPtr<SetOfSettingIds>> ChangeMap;

  virtual ~IListOfFeaturesNotifier();
  virtual void ClearIsSupportedCache() = 0;
  // Fills the map; the caller reports it.
  virtual void NotifyListOfFeaturesChanges(const SettingIdentifier& kroSettingIdWithContext,
                                           const SharedFeatureIdSet::FeatureIdSet& kroAddedFeatures,
                                           const SharedFeatureIdSet::FeatureIdSet& kroRemovedFeatures,
                                           ChangeMap& rmapChanges,
                                           bool fWithoutSupportedFeatureNotificationManager) = 0;
  // Fills a map of its own and reports it at once; nothing when both sets are empty.
  virtual void NotifyAndReportListOfFeaturesChanges(const SettingIdentifier& kroSettingIdWithContext,
                                                    const SharedFeatureIdSet::FeatureIdSet& kroAddedFeatures,
                                                    const SharedFeatureIdSet::FeatureIdSet& kroRemovedFeatures,
                                                    bool fWithoutSupportedFeatureNotificationManager) = 0;

 protected:
  IListOfFeaturesNotifier() = default;
  IListOfFeaturesNotifier(const IListOfFeaturesNotifier&) = default;
  IListOfFeaturesNotifier& operator=(const IListOfFeaturesNotifier&) = default;
};
