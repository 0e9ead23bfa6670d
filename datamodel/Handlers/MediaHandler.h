#pragma once
// The model's paper authority: page sizes, forms, trays, margins and custom
// sizes, most of them answered by the plug-in's application feature services
// and forwarded unchanged. It is also a data source and an observer that
// keeps the "media-col" members of the current settings consistent. The
// data-model manager makes it on first use. This portion holds the members,
// the binding to the application services and the output-size reset the
// manager calls; start-up contributions, registrations and the page-size,
// tray and custom-size members come with the media handlers.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ApplicationFeatureServicesBase;
class DataModelFeatureServices;
class FeatureChangeObserverManager;
class ICapabilitiesIntegrator;
class ProductStringLoader;

class HUBMODEL_API MediaHandler : public DataSource, public IObserver {
 public:
  // None is owned; the application feature services may be null. When given,
  // they are bound to the model's feature services alone.
  MediaHandler(ProductStringLoader& roProductStringLoader, DataModelFeatureServices& roDataModelFeatureServices,
               FeatureChangeObserverManager& roFeatureChangeObserverManager,
               ApplicationFeatureServicesBase* pApplicationFeatureServicesBase);
  ~MediaHandler() override;
  MediaHandler(const MediaHandler&) = delete;
  MediaHandler& operator=(const MediaHandler&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  ApplicationFeatureServicesBase* GetApplicationFeatureServicesBase() const {
    return m_pApplicationFeatureServicesBase;
  }
  void SetApplicationFeatureServicesBase(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase) {
    m_pApplicationFeatureServicesBase = pApplicationFeatureServicesBase;
  }

  // Makes the output size follow the application's size again: the
  // application size is set again on itself and on the effective size, and
  // the last output size is no longer honoured; each set is a transaction of
  // its own. Without current settings a failed check and nothing changes.
  void ResetOutputSizeToMatchApplicationSize();

 private:
  DataModelFeatureServices* m_pDataModelFeatureServices;
  [[maybe_unused]] FeatureChangeObserverManager* m_pFeatureChangeObserverManager;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelObserverInterfaces* m_pDataModelObserverInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
  [[maybe_unused]] ProductStringLoader* m_pProductStringLoader;
  // Which media attributes follow the media type; decided by UpdateCurrentSettings.
  [[maybe_unused]] bool m_bWeightDependsOnMediaType = false;
  [[maybe_unused]] bool m_bHoleCountDependsOnMediaType = false;
  [[maybe_unused]] bool m_bPrePrintedDependsOnMediaType = false;
  [[maybe_unused]] bool m_bRecycledDependsOnMediaType = false;
  [[maybe_unused]] bool m_bCoatingDependsOnMediaType = false;
  [[maybe_unused]] bool m_bToothDependsOnMediaType = false;
  [[maybe_unused]] bool m_bMediaTypeFollowsAttributes = true;
  [[maybe_unused]] bool m_bLengthLimitDone = false;
};
