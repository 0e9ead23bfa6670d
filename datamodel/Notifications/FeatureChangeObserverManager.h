#pragma once
// The bundling observer manager of feature changes. A registration whose
// wildcards lie only in the settings instance or the change is fanned out
// into concrete subjects (so sending stays one hash look-up); one with a
// wildcard inside the setting is kept as it is and tested when sending.
// Unregistering with the same arguments removes exactly what registering
// added.
#include <functional>

#include "HubmodelExport.h"
#include "ObserverManagerWithNotificationBundling.h"

class BaseFeatureChangeRegistrationOperator;
class FeatureChangeId;
class SetOfSettingIds;
class SettingIdentifier;
class SettingsInstanceId;

class HUBMODEL_API FeatureChangeObserverManager : public ObserverManagerWithNotificationBundling {
 public:
  typedef std::function<bool(const SettingsInstanceId&, const SettingIdentifier&, const FeatureChangeId&)> SettingsPredicate;
  typedef std::function<SettingsInstanceId(const SettingsInstanceId&, const SettingIdentifier&, const FeatureChangeId&)>
      InstanceProducer;
  typedef std::function<SettingIdentifier(const SettingsInstanceId&, const SettingIdentifier&, const FeatureChangeId&)>
      SettingProducer;
  typedef std::function<FeatureChangeId(const SettingsInstanceId&, const SettingIdentifier&, const FeatureChangeId&)>
      ChangeProducer;

  FeatureChangeObserverManager(const CXString& krcsName, bool fHashedLookup);
  ~FeatureChangeObserverManager() override;

  void RegistrationOperation(BaseFeatureChangeRegistrationOperator& roOperator, IObserver& roObserver,
                             const SettingsInstanceId& kroInstance, SettingIdentifier&& rroSetting,
                             const FeatureChangeId& kroChange, unsigned int uiPriority);

  using ObserverManagerWithNotificationBundling::RevokeMatchingNotifications;
  using ObserverManagerWithNotificationBundling::ReplaceMatchingNotifications;
  using ObserverManagerWithNotificationBundling::RevokeNotification;
  void AddNotification(const Notification& kroNotification, const IObserverSubject& kroSubject) override;
  void AddNotification(const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting,
                       const FeatureChangeId& kroChange);
  void AddNotification(const SettingsInstanceId& kroInstance, SettingIdentifier&& rroSetting,
                       const FeatureChangeId& kroChange);
  void AddNotification(const SettingsInstanceId& kroInstance, const SetOfSettingIds& kroSettings,
                       const FeatureChangeId& kroChange);
  // The same for a caller that has already asked the set whether a member
  // holds wildcards. Without wildcards and with few subjects registered,
  // the subjects are looked up in the set instead of each member tested.
  void AddNotification(const SettingsInstanceId& kroInstance, const SetOfSettingIds& kroSettings,
                       const FeatureChangeId& kroChange, bool fSetHasWildcards);
  // Drops the staged notifications that match with the arguments' wildcards.
  void RevokeNotification(const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting,
                          const FeatureChangeId& kroChange);
  void RevokeMatchingNotifications(const SettingsPredicate& kfnPredicate);
  void ReplaceMatchingNotifications(const SettingsPredicate& kfnPredicate, const InstanceProducer& kfnInstance,
                                    const SettingProducer& kfnSetting, const ChangeProducer& kfnChange);

  // The name of an observer priority; "UNKNOWN!" for any other number.
  static CXString GetDebugDisplayStringForPriority(unsigned int uiPriority);

 protected:
  // The import's second pass: its manager leaves as the import ends, before
  // what the import staged for it is delivered.
  bool IsServedAfterItLeaves(const ObserverRefPtr& kroRef) const override;

 private:
  // True when no registration could take this notification, so that none
  // need be made.
  bool ReachesNoObserver(const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting,
                         bool fSettingHasWildcards, const FeatureChangeId& kroChange) const;
  void AddNotification(const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting,
                       bool fSettingHasWildcards, const FeatureChangeId& kroChange);
};
