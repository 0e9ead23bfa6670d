#pragma once
// Records, when the user interface asks (the custom media type update event
// with a media-type setting), the name of a user-created media type chosen
// there: per printer and user below "<printer>\CustomMediaType" ("count",
// then "Custom1", "Custom2", ... in the order first recorded), each name once.
// A built-in media type records nothing.
#include "CXString.h"
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class SettingIdentifier;

class HUBMODEL_API CustomMediaTypesHandler : public IObserver, public DataSource {
 public:
  CustomMediaTypesHandler();
  ~CustomMediaTypesHandler() override;
  CustomMediaTypesHandler(const CustomMediaTypesHandler&) = delete;
  CustomMediaTypesHandler& operator=(const CustomMediaTypesHandler&) = delete;

  // IObserver. Needs the current settings.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

 private:
  void UpdateCustomMediaType(const SettingIdentifier& kroSetting);
  void AddCustomMediaTypeName(const SettingIdentifier& kroSetting, const CXString& krcsName);

  FeatureServices* m_pFeatureServices = nullptr;
};
