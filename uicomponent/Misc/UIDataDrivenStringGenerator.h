#pragma once
// Display strings made from the model: a record of the model's feature
// services, the product string loader and the product data (none owned).
// This portion answers string request 7 (the model name) and otherwise the
// text it was given.
#include "CXString.h"
#include "PanelkitExport.h"

class DataModelFeatureServices;
class ListOfFeaturesRef;
class ProductData;
class ProductStringLoader;

class PANELKIT_API UIDataDrivenStringGenerator {
 public:
  enum StringRequestId : int32_t { STRING_REQUEST_NONE = 0, STRING_REQUEST_MODEL_NAME = 7 };

  UIDataDrivenStringGenerator(DataModelFeatureServices* pFeatureServices, ProductStringLoader* pStringLoader,
                              ProductData* pProductData)
      : m_pFeatureServices(pFeatureServices), m_pStringLoader(pStringLoader), m_pProductData(pProductData) {}
  CXString generateString(const ListOfFeaturesRef& kroContext, const CXString& krcsText, int32_t iRequest,
                          int32_t iFeature) const;

  DataModelFeatureServices* getFeatureServices() const { return m_pFeatureServices; }
  ProductData* getProductData() const { return m_pProductData; }
  // The name of an interface tray value (kvnd-priv-ui-tray): the display
  // string of the input tray it stands for; empty for one that stands for none.
  CXString GetInputTrayDisplayString(int32_t iUITray, bool fUnused) const;

 private:
  DataModelFeatureServices* m_pFeatureServices;
  [[maybe_unused]] ProductStringLoader* m_pStringLoader;
  ProductData* m_pProductData;
};
