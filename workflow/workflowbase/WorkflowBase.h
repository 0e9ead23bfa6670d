#pragma once
// A workflow object: what a workflow library ("flowplug.dll" and its two
// siblings) hands out through its export "GetWorkflowObject" and destroys
// through "ReleaseWorkflowObject". It decides how property sheets and
// print-time flows run and instantiates the data model. The plug-ins reach
// it only through their WorkflowObject, which calls the operations below and
// sets the three members; the workflow library implements the rest.
#include <memory>

#include "PlatformTypes.h"

class ByteBuffer;
class DataModelManager;
class DataSourceProvider;
class ProductData;
class ProductStringLoader;
class XDevmode;

class WorkflowBase {
 public:
  // The value of "XWorkflowDLL" when no workflow library is chosen; 1, 2
  // and 3 name "flowtrad.dll", "flowwide.dll" and "flowplug.dll".
  enum WorkflowTypeEnum : DWORD { WFT_UNKNOWN = 0 };

  virtual ~WorkflowBase() = default;
  WorkflowBase(const WorkflowBase&) = delete;
  WorkflowBase& operator=(const WorkflowBase&) = delete;

  // Called once, right after creation: stores the handle and reads the
  // printer's name.
  virtual void SetPrinterHandle(HANDLE hPrinter) = 0;
  // 3 for "flowplug.dll".
  virtual DWORD GetWorkFlowType() = 0;
  // The workflow's product data and its string loader, set up on the first
  // request; both belong to the workflow and live as long as it.
  virtual ProductData* GetProductDataObj() = 0;
  virtual ProductStringLoader* GetProductStringLoader() = 0;
  // Writes the data model's settings into the workflow's public and private
  // DEVMODE.
  virtual bool UpdatePublicAndPrivateDevmodeWithDataModelData() = 0;
  // Caches the data model's device settings for the printer; empty bytes
  // clear that cache.
  virtual bool CacheDeviceSettingWithDatamodelData(const ByteBuffer& krbufDeviceSettings) = 0;
  // Writes the data model's state to the registry.
  virtual bool UpdateRegistryWithDataModelData(bool fFirstFlag, bool fSecondFlag) = 0;

  // Set by the plug-in's WorkflowObject before the workflow instantiates its
  // data model: the provider it asks for its data sources.
  DataSourceProvider* m_pDataSourceProvider = nullptr;
  // Set by the plug-in: the address of the provider's owning pointer to the
  // XDevmode of its platform feature manager, so the workflow always sees
  // the one the provider currently holds.
  std::unique_ptr<XDevmode>* m_papXDevmodeForMsFeatMgr = nullptr;
  // The data model the workflow instantiated; null before.
  DataModelManager* m_pDataModelManager = nullptr;

 protected:
  WorkflowBase() = default;
};
