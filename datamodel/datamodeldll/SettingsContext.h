#pragma once
// What one settings store knows of its surroundings: its instance, the
// notification front it reports through (it is that front), the services of
// the model it consults (all borrowed, each may be null) and its read-only
// and inactive flags, the only members that change after construction.
// A copy is neither read-only nor inactive.
#include "DataModelIds.h"
#include "IDefaultSettings.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"
#include "SettingsNotificationManager.h"

class AttributeValue;
class FeaturePolicies;
class IAttributeFilterCreator;
class IDefaultValuesProvider;
class IListOfFeaturesNotifier;
class ListOfValuesItemId;
class SettingId;
class SupportedFeatureNotificationManager;
class UpgradeServices;

class HUBMODEL_API SettingsContext : public SettingsNotificationManager {
 public:
  // The owner of the instance chooses every service and flag; missing parent
  // lists may be created, and no supported-feature manager is set.
  SettingsContext(const SettingsInstanceId& kroInstance, FeatureChangeObserverManager& roFeatureChangeManager,
                  EventObserverManager& roEventManager, UpgradeServices* poUpgradeServices, bool fReadOnly,
                  bool fInactive, IAttributeFilterCreator* poAttributeFilterCreator,
                  IListOfFeaturesNotifier* poListOfFeaturesNotifier, IDefaultValuesProvider* poDefaultValuesProvider,
                  const FeaturePolicies* kpoFeaturePolicies, bool fTrackListsPreparedForImport,
                  DataModelIds::IncludeOrExcludeContextsEnum eContextFilter,
                  IDefaultSettings::DefaultSettingsType eDefaultSettingsType);
  SettingsContext(const SettingsContext& kroOther);
  ~SettingsContext() override;

  const SettingsInstanceId& GetSettingsInstanceId() const { return m_oSettingsInstanceId; }
  bool IsReadOnly() const { return m_fReadOnly; }
  bool IsInactive() const { return m_fInactive; }
  // Switched by the default settings when the active defaults change.
  void SetReadOnly(bool fReadOnly) { m_fReadOnly = fReadOnly; }
  void SetInactive(bool fInactive) { m_fInactive = fInactive; }

  // The instance's name; the default settings add their kind in brackets.
  CXString GetSettingsInstanceDebugString() const;

  // The value a missing setting takes: the provider's default of a feature
  // (an unspecified list of it dropped when fRejectUnspecifiedList), else a
  // new value of the leaf's syntax, unspecified unless it is a list.
  OdqUniquePtr<AttributeValue> GetSettingsDefaultAttributeValue(const SettingIdentifier& kroSettingIdWithContext,
                                                                const SettingId& kroLeaf,
                                                                const OdqUniquePtr<ListOfValuesItemId>& krapItem,
                                                                bool fRejectUnspecifiedList) const;

  SettingsInstanceId m_oSettingsInstanceId;
  bool m_fCreateMissingParentLists;
  UpgradeServices* m_poUpgradeServices;
  bool m_fReadOnly;
  bool m_fInactive;
  IAttributeFilterCreator* m_poAttributeFilterCreator;
  IListOfFeaturesNotifier* m_poListOfFeaturesNotifier;
  IDefaultValuesProvider* m_poDefaultValuesProvider;
  const FeaturePolicies* m_kpoFeaturePolicies;
  bool m_fTrackListsPreparedForImport;
  DataModelIds::IncludeOrExcludeContextsEnum m_eContextFilter;
  IDefaultSettings::DefaultSettingsType m_eDefaultSettingsType;
  SupportedFeatureNotificationManager* m_poSupportedFeatureNotificationManager;

 private:
  SettingsContext& operator=(const SettingsContext&) = delete;
};
