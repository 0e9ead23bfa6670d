#pragma once
// The model's upgrade services. Per import the translators fill the imported
// version record and stage a feature-imported notification (22006) per
// imported setting on an observer manager of its own; NotifyUpgradeObservers
// delivers them in bundles, raises the ready-for-upgrade event (21022) and
// forgets the imported record.
#include "DriverVersionAttributes.h"
#include "FeatureChangeObserverManager.h"
#include "HubmodelExport.h"
#include "UpgradeServices.h"

class EventObserverManager;
class SetOfSettingIds;

class HUBMODEL_API TranslatorUpgradeServices : public UpgradeServices {
 public:
  // The event manager is the model's; it outlives these services.
  explicit TranslatorUpgradeServices(EventObserverManager& roEventObserverManager);
  ~TranslatorUpgradeServices() override;
  TranslatorUpgradeServices(const TranslatorUpgradeServices&) = delete;
  TranslatorUpgradeServices& operator=(const TranslatorUpgradeServices&) = delete;

  bool HasUpgradeObservers() const override;
  DriverVersionAttributes& GetDriverVersionAttributesRef() override { return m_oDriverVersionAttributes; }
  const DriverVersionAttributes& GetDriverVersionAttributesRef() const override { return m_oDriverVersionAttributes; }
  OdqSharedPtr<DriverVersionAttributes> GetImportedDriverVersionAttributes() override {
    return m_shpoImportedDriverVersionAttributes;
  }
  OdqSharedPtr<DriverVersionAttributes> GetImportedDriverVersionAttributes() const override {
    return m_shpoImportedDriverVersionAttributes;
  }
  // Another settings instance is reported and nothing is registered.
  void RegisterUpgradeObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                               const SettingIdentifier& kroSettingIdWithContext, unsigned int uiPriority) override;
  void RegisterUpgradeObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                               SettingIdentifier&& rroSettingIdWithContext, unsigned int uiPriority) override;
  void UnregisterUpgradeObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                 const SettingIdentifier& kroSettingIdWithContext, unsigned int uiPriority) override;
  void UnregisterUpgradeObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                 SettingIdentifier&& rroSettingIdWithContext, unsigned int uiPriority) override;
  void RegisterForUpgradeEvent(IObserver& roObserver, unsigned int uiPriority) override;
  void UnregisterForUpgradeEvent(IObserver& roObserver, unsigned int uiPriority) override;
  void Dump() const override {}

  // The imported record, made with this kind on first use; a later kind
  // does not change it.
  DriverVersionAttributes& GetDriverVersionAttributes(DriverVersionAttributes::KindOfDriverDataEnum eKindOfDriverData);
  // Stages one feature-imported notification per setting; nothing is delivered yet.
  void AddUpgradeNotification(const SettingsInstanceId& kroSettingsInstanceId, const SetOfSettingIds& kroImported);
  void NotifyUpgradeObservers();

 private:
  void UpgradeRegistrationOperation(bool fRegister, IObserver& roObserver,
                                    const SettingsInstanceId& kroSettingsInstanceId,
                                    SettingIdentifier&& rroSettingIdWithContext, unsigned int uiPriority);

  EventObserverManager& m_roEventObserverManager;
  DriverVersionAttributes m_oDriverVersionAttributes;
  OdqSharedPtr<DriverVersionAttributes> m_shpoImportedDriverVersionAttributes;
  FeatureChangeObserverManager m_oUpgradeObserverManager;
};
