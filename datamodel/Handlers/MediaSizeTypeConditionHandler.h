#pragma once
// Keeps the value sets of the model's page-size-type conditions: one set
// per distinct condition (MediaSizeTypeCondition::operator<), shared by
// every condition equal to it, computed from the supported media sizes of
// the condition's media size option and recomputed in place when that
// option's capabilities change. Conditions that differ in their comparison
// keep sets of their own (see MediaConditionSets.h).
#include <cstddef>
#include <map>
#include <vector>

#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "MediaConditionKeyLess.h"
#include "OdqSharedPtr.h"
#include "PageSize.h"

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
  // The supported values of the option (but VAL_UNSPECIFIED and
  // Mixed_Sizes) whose page-size type is one of those listed. The set is
  // cleared first.
  void GetSupportedMediaSizesOfTypes(const SettingIdentifier& kroMediaSizeOption, ValSet& roValues,
                                     const std::vector<DataModelIds::PageSizeTypeEnum>& krvPageSizeTypes);
  // From the application feature services; without them a failed check and
  // a page size of nothing.
  PageSize GetPageSize(const ValueId& kroPageSize);
  size_t GetNumberOfRegisteredConditions() const { return m_mapConditionValSets.size(); }

 protected:
  // Fills the empty set with the supported media sizes of the option whose
  // page-size type is one of the condition's (GetSupportedMediaSizesOfTypes).
  virtual void ComputeValueSet(const SettingIdentifier& kroMediaSizeOption, const MediaSizeTypeCondition& kroCondition,
                               ValSet& roValues);

 private:
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
  std::map<OdqSharedPtr<MediaSizeTypeCondition>, OdqSharedPtr<ValSet>, MediaConditionKeyLess<MediaSizeTypeCondition>>
      m_mapConditionValSets;
};
