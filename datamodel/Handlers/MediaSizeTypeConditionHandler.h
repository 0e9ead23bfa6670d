#pragma once
// Keeps the value sets of the model's page-size-type conditions: one set
// per distinct condition (MediaSizeTypeCondition::operator<), shared by
// every condition equal to it, computed from the supported media sizes of
// the condition's media size option and recomputed in place when that
// option's capabilities change. Registration and update only: how a set is
// computed from the capabilities is ComputeValueSet's (the media handlers
// fill it); until then every set stays empty.
#include <cstddef>
#include <map>

#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "OdqSharedPtr.h"

class MediaSizeTypeCondition;
class ApplicationFeatureServicesBase;
class ICapabilitiesIntegrator;
class SettingIdentifier;
class ValSet;

class HUBMODEL_API MediaSizeTypeConditionHandler : public IObserver, public DataSource {
 public:
  // The application feature services are the plug-in's, not owned; may be null.
  explicit MediaSizeTypeConditionHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase = nullptr);
  ~MediaSizeTypeConditionHandler() override;
  MediaSizeTypeConditionHandler(const MediaSizeTypeConditionHandler&) = delete;
  MediaSizeTypeConditionHandler& operator=(const MediaSizeTypeConditionHandler&) = delete;

  // IObserver: each change of a bundle recomputes the sets on its setting.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // A condition not yet known gets a copy in the map with a new, computed
  // set; in every case the map's set becomes the condition's value set.
  void RegisterMediaSizeTypeCondition(MediaSizeTypeCondition& roCondition);
  // Recomputes the sets of the conditions on that media size option.
  void UpdateRegisteredMediaSizeTypeConditions(const SettingIdentifier& kroFeature);
  size_t GetNumberOfRegisteredConditions() const { return m_mapConditions.size(); }

 protected:
  // Fills the empty set with the supported media sizes of the option whose
  // page-size type is one of the condition's.
  virtual void ComputeValueSet(const SettingIdentifier& kroMediaSizeOption, const MediaSizeTypeCondition& kroCondition,
                               ValSet& roValues);

 private:
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  [[maybe_unused]] ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
  std::map<OdqSharedPtr<MediaSizeTypeCondition>, OdqSharedPtr<ValSet>> m_mapConditions;
};
