#pragma once
// The printer mimic: the picture of the printer as configured, built from
// the product's mimic data. This portion reads no mimic data yet: it holds
// none, and every section maps to no picture.
#include "CXString.h"
#include "PanelkitExport.h"

class DataModelFeatureServices;
class ProductData;

class PANELKIT_API UIPrinterMimic {
 public:
  UIPrinterMimic(ProductData* pProductData, DataModelFeatureServices* pFeatureServices);
  virtual ~UIPrinterMimic();
  bool hasMimicData() const { return m_fHasData; }
  // The picture name the data maps the settings to in the section
  // ("[BASE_MIMIC]", "[TRAY_OVERLAY]", "[OUTPUT_OVERLAY]"); empty for none.
  CXString ParseMimicMappings(DataModelFeatureServices* pFeatureServices, const CXString& krcsSection, void* pvUnused);

 private:
  [[maybe_unused]] ProductData* m_pProductData;
  [[maybe_unused]] DataModelFeatureServices* m_pFeatureServices;
  bool m_fHasData = false;
};
