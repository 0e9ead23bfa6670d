#pragma once
// The constraint engine's way into one model: every question about a
// setting, every read and write of a current value or capability made while
// rectifying a constraint and every registration for model notifications goes
// through here, to the model's feature services, capabilities manager,
// current settings and feature-change observer manager. The host keeps no
// state of its own beyond those references (none owned); the engine owns the
// host and the host outlives nothing of the model.
#include <cstdint>
#include <vector>

#include "HubmodelExport.h"
#include "IConstraintEngineMkIIHost.h"
#include "IObserver.h"
#include "OdqUniquePtr.h"

class CapabilitiesManager;
class DataModelFeatureServices;
class EventWithFeatureNotification;
class FeatureChangeObserverManager;
class NotificationBundle;

class HUBMODEL_API ConstraintEngineMkIIHost : public IConstraintEngineMkIIHost, public IObserver {
 public:
  // The capabilities manager is the feature services'.
  ConstraintEngineMkIIHost(DataModelFeatureServices& roFeatureServices,
                           FeatureChangeObserverManager& roFeatureChangeObserverManager);
  ~ConstraintEngineMkIIHost() override;
  ConstraintEngineMkIIHost(const ConstraintEngineMkIIHost&) = delete;
  ConstraintEngineMkIIHost& operator=(const ConstraintEngineMkIIHost&) = delete;

  // False for a document-only feature of a device-mode model.
  bool IsApplicable(const SettingIdentifier& kroSetting) override;
  bool IsNotStatusFeature(const FeatureId& kroFeature) override;
  // Every setting is allowed.
  bool IsSettingAvailable(const SettingIdentifier& kroSetting) override;
  // The capabilities manager's cached support test, ancestors included.
  bool IsSupported(const SettingIdentifier& kroSetting) override;
  bool IsRequired(const SettingIdentifier& kroSetting) override;
  bool AreUserDefinedValuesSupported(const SettingIdentifier& kroSetting) override;
  bool IsReadOnly(const SettingIdentifier& kroSetting) override;
  bool IsFeatureStateOnly(const SettingIdentifier& kroSetting) override;
  bool IsImmutable(const SettingIdentifier& kroSetting) override;
  bool IsSpecified(const SettingIdentifier& kroSetting) override;
  unsigned int GetNumberOfChildren(const SettingIdentifier& kroSetting) override;
  // A copy of the current value, marked unspecified when the setting is.
  OdqSharedPtr<AttributeValue> GetCurrentValue(const SettingIdentifier& kroSetting) override;
  // The reference's default, reporting an unsupported setting.
  OdqSharedPtr<AttributeValue> GetDefaultValue(const SettingIdentifier& kroSetting) override;
  // An inherited (unspecified) default made usable: a specified copy; empty
  // when there is no default, it is specified, or it is "unspecified".
  OdqSharedPtr<AttributeValue> GetSpecificDefaultValue(const SettingIdentifier& kroSetting) override;
  void GetAllContextsForFeature(const FeatureId& kroFeature, std::vector<SettingIdentifier>& rvoContexts) override;
  // The natural priority of the setting's feature information when the
  // engine has one; empty otherwise.
  FeaturePriority GetNaturalFeaturePriority(const SettingIdentifier& kroSetting) override;
  // The stored range (smaller bound first; 0..0 counts as none) or list of
  // ranges; every 32-bit integer when neither is stored.
  void GetIntegerRanges(const SettingIdentifier& kroSetting, VecIntegerRangeType& rvoRanges) override;
  ListOfValuesSettingsReference GetSupportedValuesReference(const SettingIdentifier& kroSetting) override;
  // A stored range within half a millimetre of 0..0 stands for -1000 mm..1000 mm.
  void GetDimensionRange(const SettingIdentifier& kroSetting, Dimension& roMinimum, Dimension& roMaximum) override;
  OdqUniquePtr<DeferSettingsNotifications> DeferCurrentSettingsNotifications() override;

  // Writes to the current settings, then releases the notifications. The
  // constraint number only serves diagnostics. The "unspecified" option value
  // given to a feature of another syntax unspecifies it; an unspecified or
  // empty list of values deletes every value of the list.
  void SetValue(const SettingIdentifier& kroSetting, const AttributeValue& kroValue,
                uint32_t uiConstraintNumber) override;
  void SetSpecified(const SettingIdentifier& kroSetting, bool fSpecified, uint32_t uiConstraintNumber,
                    bool fNotify) override;
  // Replacing by exactly "unspecified" unspecifies the list; otherwise the
  // values replace or join the list, which becomes specified.
  void SetValueList(const SettingIdentifier& kroSetting, const std::vector<ValueId>& krvValues, bool fReplace,
                    uint32_t uiConstraintNumber) override;
  // Also registers the host's observations.
  void SetConstraintEngine(const OdqSharedPtr<ConstraintEngineMkII>& kshpoEngine) override;
  // The job-level counterpart of a setting inside a cover, insert, exception
  // page (or their edit copies) or pad printing, when supported.
  OdqSharedPtr<FeatureInfo> GetLinkedPageLevelFeatureInfo(const SettingIdentifier& kroSetting) override;
  // Watches the setting's value and capability changes at
  // OBSERVER_PRIORITY_MKII_FEATUREINFO_CACHE_DIRTY; inside a list of
  // collections, any change of the setting in any item of the enclosing lists
  // and in any instance. Nothing behind a list item other than the first.
  void RegisterFeatureInfo(const FeatureInfo& kroFeatureInfo) override;
  // Registers the notifier at the priority when asked to (for good), and
  // rings it in any case.
  void ScheduleRunAtPriority(DataModelIds::ObserverPriorityEnum ePriority, bool fFirstTime) override;
  // A value change goes to the current settings, any other change to the capabilities.
  void ReportFeatureChange(SettingIdentifier&& rroSetting, const FeatureChangeId& kroChange) override;
  void ReportFeatureChange(const SettingIdentifier& kroSetting, const FeatureChangeId& kroChange) override;
  void RemoveListOfRangesCapability(const SettingIdentifier& kroSetting, const VecIntegerRangeType& krvRanges) override;
  void RemoveOptionsCapability(const SettingIdentifier& kroSetting, const std::vector<ValueId>& krvValues) override;
  // Unspecifies a specified setting (without notifying), then removes the capability.
  void RemoveFeature(const SettingIdentifier& kroSetting) override;
  // Adds the feature to its parent context's required features; nothing for the job level.
  void MakeFeatureRequiredInParent(const SettingIdentifier& kroSetting) override;
  void AddDimensionRangeCapability(const SettingIdentifier& kroSetting, const RangeOfDimension& kroRange) override;
  void AddIntegerRangeCapability(const SettingIdentifier& kroSetting, const RangeOfInteger& kroRange) override;
  void SetSupportedIntegerRange(const SettingIdentifier& kroSetting, int32_t iLow, int32_t iHigh) override;
  void AddGlobalFeaturePriorities(ConstraintEngineMkII& roEngine) override;
  // The feature setting placed in the nearest job, page or named-paper
  // context of the setting where it is supported (an absolute one as it is);
  // rfMoved tells that a context was passed over or that a job-level feature
  // answers a page-level setting. The job level when nothing qualifies.
  SettingIdentifier ResolveRelatedSetting(const SettingIdentifier& kroSetting, const SettingIdentifier& kroRelated,
                                          bool& rfMoved) override;
  bool IsRequiredUsingFlag(const SettingIdentifier& kroSetting, bool fFlag) override;
  bool IsReadOnlyUsingFlag(const SettingIdentifier& kroSetting, bool fFlag) override;
  bool IsImmutableSetting(const SettingIdentifier& kroSetting) override;
  // The feature of the setting's context; riFlag becomes 0 for the job and
  // the named-paper edit context, 1 for a page-level context, and is left as
  // it is otherwise.
  DataModelIds::tagFeatureEnum GetContextFeatureEnum(const SettingIdentifier& kroSetting, int& riFlag) override;
  // The feature setting's levels below its page-level context, under the other context.
  SettingIdentifier CreateSettingInOtherContext(const SettingIdentifier& kroContext,
                                                const SettingIdentifier& kroFeature) override;
  void BeginMassSet() override;
  void EndMassSet() override;
  void Dump() const override {}

  // The job, page or named-paper context the setting lives in (a copy of a
  // job-level setting itself); the job level after a report when none is found.
  OdqUniquePtr<SettingIdentifier> GetContextFeature(const SettingIdentifier& kroSetting) const;

  // IObserver: the model's notifications turned into engine work. One cycle:
  // the first value change of a current setting (at once), the changes the
  // engine looks at, the end of the user-intended changes, the constraint
  // runs, and the end of the cycle (every run count back at 0, the watch
  // armed again). Events drop cached previous values or follow list edits
  // of the current settings. A notification of another shape is reported
  // and dropped.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void Dump(bool) const override {}

 private:
  void NotifyObservers();
  // The notifier's state changes at that priority call the host back.
  void RegisterNotifier(unsigned int uiPriority, bool fRegister);
  // The immediate watch for the first value change of a cycle.
  void WatchValueChanges(bool fRegister);
  // Posts a state change of the notifier.
  void RingDoorbell();
  // The branches of ProcessNotification, once it has checked the shape of
  // what it was given (so that every check reports from there): capability
  // and value changes of the settings the engine looks at, list edits, and
  // the notifier's rings (the end of a cycle at
  // OBSERVER_PRIORITY_FEATURE_READ_ONLY, a constraint run at any other
  // priority).
  void ProcessFeatureInfoChanges(const NotificationBundle& kroBundle);
  void ProcessListEvent(const EventWithFeatureNotification& kroEvent);
  void ProcessNotifierRings(const NotificationBundle& kroBundle, unsigned int uiPriority);
  void EndCycle();
  void WriteSpecified(const SettingIdentifier& kroSetting, bool fSpecified);

  DataModelFeatureServices& m_roFeatureServices;
  CapabilitiesManager& m_roCapabilities;
  FeatureChangeObserverManager& m_roFeatureChangeObserverManager;
};
