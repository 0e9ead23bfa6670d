#pragma once
// What a driver plug-in offers the model about the platform side of one
// printer: page sizes, forms, trays and resolutions. The model declares the
// interface and the plug-ins implement it; while a model exists it binds its
// services to the object, and it unbinds them before it goes. This portion
// holds the binding slots the model's start-up and teardown call; the
// page-size, tray and resolution slots come with the plug-in services.
#include "HubmodelExport.h"

class CapabilitiesManager;
class DataModelFeatureServices;
class FeatureServices;
class SourceDataIntegratorInterfaces;
class TrayHandler;

class HUBMODEL_API ApplicationFeatureServicesBase {
 public:
  virtual ~ApplicationFeatureServicesBase();

  // Binds (or, with four nulls, unbinds) the model's services; the media
  // handler binds only the data-model feature services when it is made and
  // all four once the current settings exist. Answers the tray handler the
  // services were handed to, null when there is none.
  virtual TrayHandler* SetDatamodelServices(FeatureServices* pFeatureServices, CapabilitiesManager* pCapabilities,
                                            SourceDataIntegratorInterfaces* pSourceDataIntegratorInterfaces,
                                            DataModelFeatureServices* pDataModelFeatureServices) = 0;

  // Drops the cached page sizes, forms, resolutions and tray mappings and
  // unbinds the model's services; the model calls it before it makes its
  // media handler, so that nothing cached from an earlier model is used.
  virtual void ResetCaches() = 0;

 protected:
  ApplicationFeatureServicesBase() = default;
  ApplicationFeatureServicesBase(const ApplicationFeatureServicesBase&) = default;
  ApplicationFeatureServicesBase& operator=(const ApplicationFeatureServicesBase&) = default;
};
