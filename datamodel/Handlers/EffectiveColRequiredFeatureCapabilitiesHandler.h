#pragma once
// Mirrors what a media collection requires in its effective copy: a
// required media size option or media type of a media collection makes the
// same features required in kvnd-effective-col's media-col beside it. A
// required size option also gets a default page size in the supplemental
// defaults, for the collection and its effective copy: Letter or A4 by the
// user's paper sizes, Ledger or A3 for a wrap cover. Nothing is ever taken
// away.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ApplicationFeatureServicesBase;
class ICapabilitiesIntegrator;
class SettingIdentifier;

class HUBMODEL_API EffectiveColRequiredFeatureCapabilitiesHandler : public IObserver, public DataSource {
 public:
  // The plug-in's services (not owned; may be null) give the page sizes.
  explicit EffectiveColRequiredFeatureCapabilitiesHandler(ApplicationFeatureServicesBase* pApplicationFeatureServices);
  ~EffectiveColRequiredFeatureCapabilitiesHandler() override;
  EffectiveColRequiredFeatureCapabilitiesHandler(const EffectiveColRequiredFeatureCapabilitiesHandler&) = delete;
  EffectiveColRequiredFeatureCapabilitiesHandler& operator=(const EffectiveColRequiredFeatureCapabilitiesHandler&) =
      delete;

  // IObserver. Needs the interfaces of IntegrateSourceData.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // For a required media-col/kvnd-media-size-option: the default page size
  // in the supplemental defaults and the required effective size. Without
  // the plug-in's services or their page sizes a failed check is reported
  // and nothing is written.
  void SetDefaultValuesForRequiredMediaSizeFeatures(const SettingIdentifier& kroSizeOption);

 private:
  // For a required media-col/media-type: the required effective type.
  void AddRequiredMediaTypeFeature(const SettingIdentifier& kroMediaType);

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
};
