#pragma once
// Display strings made from the model: a record of the model's feature
// services, the product string loader and the product data (none owned).
// This portion answers string request 7 (the model name), the units label
// requests (the unit the custom-size units feature of the context, or the
// feature asked, holds: millimetres or inches) and otherwise the text it was
// given; the unspecified text is text 2685.
#include "CXString.h"
#include "PanelkitExport.h"

class DataModelFeatureServices;
class ListOfFeaturesRef;
class ProductData;
class ProductStringLoader;
class UIOptionData;

class PANELKIT_API UIDataDrivenStringGenerator {
 public:
  enum StringRequestId : int32_t {
    STRING_REQUEST_NONE = 0,
    STRING_REQUEST_MODEL_NAME = 7,
    // The units label of a length: "mm" or "in" after the units feature.
    STRING_REQUEST_UNITS_LABEL = 40,
    // The same with the text as a template ("%s" takes the unit).
    STRING_REQUEST_UNITS_IN_TEXT = 41,
  };

  UIDataDrivenStringGenerator(DataModelFeatureServices* pFeatureServices, ProductStringLoader* pStringLoader,
                              ProductData* pProductData)
      : m_pFeatureServices(pFeatureServices), m_pStringLoader(pStringLoader), m_pProductData(pProductData) {}
  CXString generateString(const ListOfFeaturesRef& kroContext, const CXString& krcsText, int32_t iRequest,
                          int32_t iFeature) const;
  // The display string of a definition's option: its own text, else the
  // value's display string (the product's, else the dictionary's).
  CXString generateString(const ListOfFeaturesRef& kroContext, const UIOptionData& kroOption) const;
  // The text that stands for "no value".
  CXString generateUnspecifiedString(const ListOfFeaturesRef& kroContext, bool fFlag, void* pvUnused) const;

  DataModelFeatureServices* getFeatureServices() const { return m_pFeatureServices; }
  ProductData* getProductData() const { return m_pProductData; }
  // The name of an interface tray value (kvnd-priv-ui-tray): the display
  // string of the input tray it stands for; empty for one that stands for none.
  CXString GetInputTrayDisplayString(int32_t iUITray, bool fUnused) const;

 private:
  DataModelFeatureServices* m_pFeatureServices;
  ProductStringLoader* m_pStringLoader;
  ProductData* m_pProductData;
};
