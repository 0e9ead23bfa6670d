#pragma once
// The sample printer's configuration as a real product's set-up leaves it:
// the workflow plug-in builds the printer's model once from the sample
// device's data and stores the device settings and the model's state with
// the printer, so that the UI plug-in's models of the printer start from
// them. Without device settings no stored state is valid, and a model of the
// printer knows no copies or two-sided printing. Users need the sample
// device (tools/samplemodel/DevicelessSamplePrinter.cpp) and the workflow
// plug-in bound to the printer. A printer learned from its device has the
// device interface in the sample device's place.
#include <functional>
#include <vector>

#include "ApplicationFeatureServices.h"
#include "AttributeBytesRawList.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "MSDeviceCapabilities.h"
#include "MsFeatureManager.h"
#include "ProductData.h"
#include "Spooler.h"
#include "Printer.h"
#include "DevicelessSamplePrinter.h"
#include "WorkflowBase.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"

namespace sampleproduct {

class ConfiguringWorkflowObject : public WorkflowObjectWithReusableDataModel {
 public:
  // A test's further device data join the sample device's; a learned
  // device (the device interface) stands in its place.
  explicit ConfiguringWorkflowObject(DataSource* poFurtherDevice = nullptr, DataSource* poLearnedDevice = nullptr)
      : m_poFurtherDevice(poFurtherDevice), m_poLearnedDevice(poLearnedDevice) {}
  ~ConfiguringWorkflowObject() override { ReleaseWorkflow(); }
  // Every data source a model of the printer has, the sample device in
  // place of the device's capabilities: a state built from fewer would
  // leave a stored model without copies, page sizes or watermarks.
  void ProvideDataSources(DataSourceVector& rvSources) override {
    WorkflowObjectWithReusableDataModel::ProvideDataSources(rvSources);
    DataSource* poCapabilities = nullptr;
    for (DataSourceEntry& rEntry : rvSources)
      if (rEntry.first == DSK_DEVICE_CAPABILITIES) {
        poCapabilities = rEntry.second;
        rEntry.second = m_poLearnedDevice != nullptr ? m_poLearnedDevice : &m_oDevice;
      }
    if (m_poFurtherDevice != nullptr) rvSources.emplace_back(DSK_DEVICE_CAPABILITIES, m_poFurtherDevice);
    if (m_poLearnedDevice != nullptr && poCapabilities != nullptr)
      rvSources.emplace_back(DSK_DEVICE_CAPABILITIES, poCapabilities);
  }

 private:
  DevicelessSamplePrinter m_oDevice;
  DataSource* m_poFurtherDevice;
  DataSource* m_poLearnedDevice;
};

// What a learned printer's configuration does with the model before it is
// stored (the device's address into its settings, the learned options read):
// false stops the configuration.
using LearnedModelStep = std::function<bool(DataModelManager&)>;

// The printer's default DEVMODE (empty when it has none).
inline std::vector<BYTE> PrinterDefaultDevmode(HANDLE hPrinter) {
  DWORD cbNeeded = 0;
  GetPrinterW(hPrinter, 8, nullptr, 0, &cbNeeded);
  std::vector<BYTE> vInfo(cbNeeded);
  if (cbNeeded == 0 || !GetPrinterW(hPrinter, 8, vInfo.data(), cbNeeded, &cbNeeded)) return {};
  const DEVMODEW* kpDm = reinterpret_cast<const PRINTER_INFO_8W*>(vInfo.data())->pDevMode;
  if (kpDm == nullptr) return {};
  const BYTE* kpb = reinterpret_cast<const BYTE*>(kpDm);
  return std::vector<BYTE>(kpb, kpb + kpDm->dmSize + kpDm->dmDriverExtra);
}

// True once the device settings and a valid model state are stored. The
// model state lives in the calling user's data cache: configure as the user
// whose models start from it. Another user's models build from the UI
// plug-in's own data sources, which know nothing of the sample device: once
// the device settings are stored (by an administrator), each further user
// stores only a state of their own (fDeviceSettings false).
// A learned printer's device interface comes with the step its model takes
// before it is stored.
inline bool ConfigurePrinterModel(HANDLE hPrinter, DataSource* poFurtherDevice = nullptr,
                                  bool fDeviceSettings = true, DataSource* poLearnedDevice = nullptr,
                                  const LearnedModelStep& krfnLearned = {}) {
  ConfiguringWorkflowObject oObject(poFurtherDevice, poLearnedDevice);
  oObject.m_iLockCount = 1;
  WorkflowBase* poWorkflow =
      oObject.InitializeWorkflowIfNotAlreadyInitialized(hPrinter) ? oObject.GetWorkflowPtr() : nullptr;
  std::vector<BYTE> vDevmode = PrinterDefaultDevmode(hPrinter);
  bool fConfigured = poWorkflow != nullptr && !vDevmode.empty();
  if (fConfigured) {
    // The data sources as the printer's initialisation gives its model:
    // the default DEVMODE, the platform features over it, the vertical
    // features (an application process has no core driver helper).
    DEVMODEW* pCopy =
        oObject.CreateCopyOfDevmodeWithSameLifetimeAsDataSources(reinterpret_cast<const DEVMODEW*>(vDevmode.data()));
    static_cast<XDevmode*>(oObject.GetXDevmode())->Initialize(pCopy);
    MSDeviceCapabilities* poCaps = oObject.GetMSDeviceCapabilities();
    if (ProductData* poProduct = oObject.GetProductDataObj()) poCaps->SetProductData(*poProduct);
    poCaps->Initialize(hPrinter, oObject.GetWorkFlowType(), false);
    ApplicationFeatureServices* poServices = oObject.GetApplicationFeatureServices(hPrinter, pCopy, poCaps);
    oObject.CreateMsFeatureManagerFromDevmode(hPrinter, pCopy, 2, nullptr, poServices, true, true);
    MsFeatureManager* poManager = oObject.PeekMsFeatureManager();
    const bool kfBooklet =
        poManager != nullptr && poManager->IsMsFeatureAvailable(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES);
    oObject.InitializeGenericDataSources(hPrinter, poServices, kfBooklet, false);
    fConfigured = poWorkflow->InstantiateDatamodel(DataModelIds::DM_MODE_DOCUMENT, WF_DM_FULLBLOWN);
    if (fConfigured && krfnLearned) fConfigured = krfnLearned(*poWorkflow->GetDataModelManager());
  }
  if (fConfigured) {
    // The device settings first (the sample device installs no options: its
    // list is empty, and stored so), then the state that belongs to them.
    // A learned device's settings are the model's, with the installed
    // options chosen on the printer that the device still answers alike.
    if (fDeviceSettings && poLearnedDevice == nullptr) {
      Printer oPrinter(hPrinter);
      fConfigured = DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(AttributeBytesRawList());
    }
    poWorkflow->m_fLearnsFromDevice = poLearnedDevice != nullptr;
    fConfigured = fConfigured && poWorkflow->UpdateRegistryWithDataModelData(true, fDeviceSettings) &&
                  oObject.IsValidDataModelStateCache(hPrinter) == 1;
    poWorkflow->m_fLearnsFromDevice = false;
  }
  oObject.m_iLockCount = 0;
  return fConfigured;
}

}  // namespace sampleproduct
