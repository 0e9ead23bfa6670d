#pragma once
// The part of the tray and media-type handler that tray-type conditions
// rely on: each registered condition keeps a copy here with its own value
// set, computed from the trays of the condition's input-tray option and
// recomputed in place when that option's capabilities change. How a set is
// computed is ComputeValueSet's (the media handlers fill it); until then
// every set stays empty.
#include <cstddef>
#include <utility>
#include <vector>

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
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // Keeps a copy of the condition with a new, computed set and makes that
  // set the condition's value set.
  void RegisterTrayTypeCondition(TrayTypeCondition& roCondition);
  // Recomputes the sets of the conditions on that input-tray option.
  void UpdateRegisteredTrayTypeConditions(const SettingIdentifier& kroFeature);
  size_t GetNumberOfRegisteredConditions() const { return m_vConditions.size(); }

 protected:
  // Fills the empty set with the trays of the option of the condition's kind.
  virtual void ComputeValueSet(const SettingIdentifier& kroInputTrayOption, const TrayTypeCondition& kroCondition,
                               ValSet& roValues);

 private:
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  [[maybe_unused]] ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
  std::vector<std::pair<OdqSharedPtr<IConditionMkII>, OdqSharedPtr<ValSet>>> m_vConditions;
};
