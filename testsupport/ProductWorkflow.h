#pragma once
// The workflow and DEVMODE doubles the PostScript generator's tests, fuzz
// targets and benchmarks build their jobs on: a workflow object that hands
// out one product, and devmode features a caller sets over a job's DEVMODE.
#include <map>

#include "DataModelIds.h"
#include "MsDevmodeValueMapper.h"
#include "PlatformTypes.h"
#include "WorkflowBase.h"

class ByteBuffer;
class MsDevmodeBase;
class ProductData;
class ProductStringLoader;
class XDevmode;

namespace productworkflow {

// A workflow object that hands out one product.
class ProductWorkflow : public WorkflowBase {
 public:
  explicit ProductWorkflow(ProductData* pProduct) : m_pProduct(pProduct) {}
  void SetPrinterHandle(HANDLE) override {}
  DWORD GetWorkFlowType() override { return 3; }
  ProductData* GetProductDataObj() override { return m_pProduct; }
  ProductStringLoader* GetProductStringLoader() override { return nullptr; }
  bool UpdatePublicAndPrivateDevmodeWithDataModelData() override { return false; }
  bool CacheDeviceSettingWithDatamodelData(const ByteBuffer&) override { return false; }
  bool UpdateRegistryWithDataModelData(bool, bool) override { return false; }
  ProductData* m_pProduct;
};

// The devmode features a caller sets, over a job's DEVMODE; an option not
// set is unspecified (5001), an integer not set is 0.
class DevmodeFeatures : public MsDevmodeValueMapper {
 public:
  DevmodeFeatures(MsDevmodeBase& roStrategy, XDevmode& roDevmode)
      : MsDevmodeValueMapper(roStrategy, roDevmode, nullptr) {}
  LONG GetMsOptionFeatureCurrentValue(DataModelIds::tagFeatureEnum e) override {
    auto it = m_map.find(e);
    return it == m_map.end() ? 5001 : it->second;
  }
  LONG GetMsIntegerFeatureCurrentValue(DataModelIds::tagFeatureEnum e) override {
    auto it = m_map.find(e);
    return it == m_map.end() ? 0 : it->second;
  }
  std::map<LONG, LONG> m_map;
};

}  // namespace productworkflow
