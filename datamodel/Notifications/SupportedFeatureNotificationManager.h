#pragma once
// Turns changes of the features a list supports into value-change reports on
// the current and default settings, so observers hear of features that just
// became relevant; features that stopped being supported have their pending
// reports withdrawn. One manager per model, owned by the model.
#include <set>
#include <vector>

#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "OdqSharedPtr.h"
#include "SettingsInstanceId.h"

class AttributeFilter;
class DataModelFeatureServices;
class ListValue;
class SetOfSettingIds;
class SettingIdWithContextIndexChanger;
class SettingIdentifier;
class Settings;

class HUBMODEL_API SupportedFeatureNotificationManager : public IObserver {
 public:
  // The services belong to the model and outlive the manager.
  explicit SupportedFeatureNotificationManager(DataModelFeatureServices& roFeatureServices);
  ~SupportedFeatureNotificationManager() override;
  SupportedFeatureNotificationManager(const SupportedFeatureNotificationManager&) = delete;
  SupportedFeatureNotificationManager& operator=(const SupportedFeatureNotificationManager&) = delete;

  // A bundle of feature changes: the managed context parents named in it
  // (duplicates once) have their participating supported members reported,
  // instance by instance in ascending order. Other notifications are
  // ignored. No owner registers the manager today; the settings store asks
  // it directly when a parent becomes specified.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The parent's supported features changed: each monitored instance with
  // reporting on (and the parent specified, unless it is the job level)
  // gets the added settings reported and the removed ones revoked, once per
  // item of every enclosing list of collections.
  void SupportedFeaturesHaveChanged(const SettingIdentifier& kroParent, const SetOfSettingIds& kroAdded,
                                    const SetOfSettingIds& kroRemoved);
  // A parent list became specified: the settings whose support depends on it
  // and that the filter admits go into rsetParticipating, for every item of
  // a list of values. rfIsListOfValues tells whether the value is one; with
  // fIdentify false that is all that happens.
  void IdentifyParticipatingSupportedFeaturesInThisParent(const SettingIdentifier& kroParent, bool fIdentify,
                                                          const ListValue& kroValue, const AttributeFilter& kroFilter,
                                                          SetOfSettingIds& rsetParticipating, bool& rfIsListOfValues);
  // The current or the active default settings; null (reported) for others.
  Settings* GetSpecifiedSettingsObject(const SettingsInstanceId& kroInstance);
  // Start-up of one instance, as the model does it while it populates: the
  // supported features missing from its settings are reported, the
  // capabilities manager reports to this manager, the instance is monitored
  // and its settings hold the manager. A second call does nothing.
  void MonitorInstance(const SettingsInstanceId& kroInstance);
  // Every feature that a list of the settings supports but does not hold is
  // reported as changed once, with reporting on; lists inside an unspecified
  // context parent are not searched.
  void ReportMissingSupportedFeatures(const SettingsInstanceId& kroInstance);
  const std::vector<SettingsInstanceId>& GetMonitoredInstances() const { return m_vMonitoredInstances; }
  // Set by a translator while it imports into a monitored instance.
  void SetImportInProgress(bool fImportInProgress) { m_fImportInProgress = fImportInProgress; }
  bool IsImportInProgress() const { return m_fImportInProgress; }
  // The model's services, with which an import registers the manager.
  DataModelFeatureServices& GetFeatureServices() { return m_roFeatureServices; }

 private:
  typedef std::set<OdqSharedPtr<SettingIdentifier>, SharedPtrCompare<SettingIdentifier>> SharedSettingIdSet;
  // The features a list holds, by number.
  typedef std::set<DataModelIds::tagFeatureEnum> FeatureNumberSet;

  void ProcessNotificationsForNewlyCreatedOrSpecifiedManagedParents(const SettingsInstanceId& kroInstance,
                                                                    const SharedSettingIdSet& kroParents);
  // kroValue is the list kroList, whose missing members are named in
  // kroContext (the nearest enclosing context parent); they go into
  // rsetMissing.
  void FindMissingSupportedFeaturesInThisList(const Settings& kroSettings, const SettingIdentifier& kroContext,
                                              const SettingIdentifier& kroList, const ListValue& kroValue,
                                              bool fUnspecified, SetOfSettingIds& rsetMissing);
  void CollectExistingFeaturesInThisListAndFindMissingSupportedFeaturesInChildren(
      const Settings& kroSettings, const SettingIdentifier& kroContext, const SettingIdentifier& kroList,
      const ListValue& kroValue, bool fUnspecified, FeatureNumberSet& rsetExisting, SetOfSettingIds& rsetMissing);
  void ReportSupportedFeatureChangesForEachItem(const SettingIdentifier& kroParent, Settings& roSettings,
                                                unsigned int uiLevels, unsigned int uiLevel, SetOfSettingIds& roAdded,
                                                SetOfSettingIds& roRemoved);
  // The changer's replacements take the place of the identifiers it changed.
  static void Renumber(SetOfSettingIds& roSettings, const SettingIdWithContextIndexChanger& kroChanger);
  static void ReportAndRevoke(Settings& roSettings, const SetOfSettingIds& kroAdded, const SetOfSettingIds& kroRemoved);

  DataModelFeatureServices& m_roFeatureServices;
  std::vector<SettingsInstanceId> m_vMonitoredInstances;
  bool m_fImportInProgress = false;
};
