#pragma once
// Keeps the value sets of the model's media-size-range conditions: one set
// per distinct condition (MediaSizeRangeCondition::operator<), shared by
// every condition equal to it, computed from the supported media sizes of
// the condition's media size option and recomputed in place when that
// option's capabilities change. Conditions that differ in their comparison
// keep sets of their own (see MediaConditionSets.h).
#include <cstddef>
#include <map>

#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "MediaConditionKeyLess.h"
#include "OdqSharedPtr.h"
#include "PageSize.h"

class MediaSizeRangeCondition;
class ApplicationFeatureServicesBase;
class Dimension;
class ICapabilitiesIntegrator;
class SettingIdentifier;
class ValSet;

class HUBMODEL_API MediaSizeRangeConditionHandler : public IObserver, public DataSource {
 public:
  // The application feature services are the plug-in's, not owned; may be null.
  explicit MediaSizeRangeConditionHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase = nullptr);
  ~MediaSizeRangeConditionHandler() override;
  MediaSizeRangeConditionHandler(const MediaSizeRangeConditionHandler&) = delete;
  MediaSizeRangeConditionHandler& operator=(const MediaSizeRangeConditionHandler&) = delete;

  // IObserver: each change of a bundle recomputes the sets on its setting.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // A condition not yet known gets a copy in the map with a new, computed
  // set; in every case the map's set becomes the condition's value set.
  void RegisterMediaSizeRangeCondition(MediaSizeRangeCondition& roCondition);
  // Recomputes the sets of the conditions on that media size option.
  void UpdateRegisteredMediaSizeRangeConditions(const SettingIdentifier& kroFeature);
  // The supported values of the option (but VAL_UNSPECIFIED and
  // Mixed_Sizes) whose sizes lie within the bounds in either orientation, the
  // width within the process and the length within the cross-process bounds
  // or the other way round; each bound holds within half a millimetre. The
  // set is cleared first.
  void GetSupportedMediaSizesInRange(const SettingIdentifier& kroMediaSizeOption, ValSet& roValues,
                                     const Dimension& kroMinProcess, const Dimension& kroMaxProcess,
                                     const Dimension& kroMinCrossProcess, const Dimension& kroMaxCrossProcess);
  // From the application feature services; without them a failed check and
  // a page size of nothing.
  PageSize GetPageSize(const ValueId& kroPageSize);
  size_t GetNumberOfRegisteredConditions() const { return m_mapConditionValSets.size(); }

 protected:
  // Fills the empty set with the supported media sizes of the option within
  // the condition's dimensions (GetSupportedMediaSizesInRange).
  virtual void ComputeValueSet(const SettingIdentifier& kroMediaSizeOption, const MediaSizeRangeCondition& kroCondition,
                               ValSet& roValues);

 private:
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
  std::map<OdqSharedPtr<MediaSizeRangeCondition>, OdqSharedPtr<ValSet>, MediaConditionKeyLess<MediaSizeRangeCondition>>
      m_mapConditionValSets;
};
