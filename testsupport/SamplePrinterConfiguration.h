#pragma once
// The sample printer's configuration as a real product's set-up leaves it:
// the workflow plug-in builds the printer's model once from the sample
// device's data and stores the device settings and the model's state with
// the printer, so that the UI plug-in's models of the printer start from
// them. Without device settings no stored state is valid, and a model of the
// printer knows no copies or two-sided printing. Users need the sample
// device (tools/samplemodel/SamplePrinterDevice.cpp) and the workflow
// plug-in bound to the printer.
#include "AttributeBytesRawList.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "Printer.h"
#include "SamplePrinterDevice.h"
#include "WorkflowBase.h"
#include "WorkflowObjectWithReusableDataModel.h"

namespace sampleproduct {

class ConfiguringWorkflowObject : public WorkflowObjectWithReusableDataModel {
 public:
  ~ConfiguringWorkflowObject() override { ReleaseWorkflow(); }
  void ProvideDataSources(DataSourceVector& rvSources) override {
    rvSources.emplace_back(DSK_DEVICE_CAPABILITIES, &m_oDevice);
  }

 private:
  SamplePrinterDevice m_oDevice;
};

// True once the device settings and a valid model state are stored.
inline bool ConfigurePrinterModel(HANDLE hPrinter) {
  ConfiguringWorkflowObject oObject;
  oObject.m_iLockCount = 1;
  WorkflowBase* poWorkflow =
      oObject.InitializeWorkflowIfNotAlreadyInitialized(hPrinter) ? oObject.GetWorkflowPtr() : nullptr;
  bool fConfigured =
      poWorkflow != nullptr && poWorkflow->InstantiateDatamodel(DataModelIds::DM_MODE_DOCUMENT, WF_DM_FULLBLOWN);
  if (fConfigured) {
    // The device settings first (the sample device installs no options: its
    // list is empty, and stored so), then the state that belongs to them.
    Printer oPrinter(hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(AttributeBytesRawList());
    fConfigured = poWorkflow->UpdateRegistryWithDataModelData(true, true) &&
                  oObject.IsValidDataModelStateCache(hPrinter) == 1;
  }
  oObject.m_iLockCount = 0;
  return fConfigured;
}

}  // namespace sampleproduct
