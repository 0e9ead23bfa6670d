#pragma once
// Keeps the input tray and the media type consistent: a media-type tray
// (an input-tray value standing for a kind of paper) chosen in the current
// settings makes the effective media type the tray's, set by the
// application; a change of the effective media type's supported values has
// the plug-in bring its trays up to date. The first current tray change
// ends both observations. It also keeps the value sets of the constraint
// engine's tray-type conditions: one set per distinct tray setting, tray
// type, comparison and treatment of unspecified, shared by every condition
// registered with that key and recomputed in place (unspecified rule
// included) when the trays change. Without application feature services
// the tray operations report and do nothing, and every set holds no tray.
#include <cstddef>
#include <cstdint>
#include <map>

#include "DataModelIds.h"
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "OdqSharedPtr.h"

class ApplicationFeatureServicesBase;
class ICapabilitiesIntegrator;
class IConditionMkII;
class SettingIdentifier;
class TrayTypeCondition;
class ValSet;
class ValueId;

class HUBMODEL_API TrayMediaTypeHandler : public IObserver, public DataSource {
 public:
  // The application feature services are the plug-in's, not owned; may be null.
  explicit TrayMediaTypeHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase = nullptr);
  ~TrayMediaTypeHandler() override;
  TrayMediaTypeHandler(const TrayMediaTypeHandler&) = delete;
  TrayMediaTypeHandler& operator=(const TrayMediaTypeHandler&) = delete;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  bool HasEffectiveMediaTypeChanged(const SettingIdentifier& kroSetting);
  bool HasInputTrayChanged(const SettingIdentifier& kroSetting);
  // The plug-in updates its trays, then the sets on the job's input tray are recomputed.
  void UpdateTraysCapabilitiesWithMediaTypes();
  // A media-type tray other than "use-ready" in the current settings sets
  // the effective media type to the tray's, set by the application.
  void UpdateEffectiveMediaTypeToReflectTrayChange();
  // Unspecified without application feature services.
  DataModelIds::tagValueEnum GetTrayMediaType(const ValueId& kroTray);
  // Makes the registered set of the condition's key its value set, computing
  // it when the key is new.
  void RegisterTrayTypeCondition(TrayTypeCondition& roCondition);
  size_t GetNumberOfRegisteredConditions() const { return m_mapConditionValSets.size(); }

 private:
  // Conditions with the same tray setting, tray type, comparison and
  // treatment of unspecified are one key.
  struct ConditionKeyLess {
    bool operator()(const OdqSharedPtr<IConditionMkII>& krshpoLeft,
                    const OdqSharedPtr<IConditionMkII>& krshpoRight) const;
  };
  using ConditionValSetMap = std::map<OdqSharedPtr<IConditionMkII>, OdqSharedPtr<ValSet>, ConditionKeyLess>;

  // The supported trays of the setting of that tray type (a
  // TrayTypeCondition::TrayTypeEnum number; no VAL_UNSPECIFIED); none for
  // another number, and none without capabilities or application feature
  // services.
  void GetTraysOfTypes(const SettingIdentifier& kroTraySetting, ValSet& roTrays, int32_t iTrayType);
  void UpdateRegisteredTrayTypeConditions(const SettingIdentifier& kroChangedTraySetting);
  // The trays of the condition's key, with VAL_UNSPECIFIED where its
  // comparison and treatment call for it.
  void ComputeTraysOfCondition(const SettingIdentifier& kroTraySetting, const TrayTypeCondition& kroCondition,
                               ValSet& roTrays);

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
  ConditionValSetMap m_mapConditionValSets;
};
