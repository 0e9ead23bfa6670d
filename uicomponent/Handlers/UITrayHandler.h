#pragma once
// Owned by the UI data source. This portion keeps what the UI manager hands
// it (string generator, event processor); its rules come with its Parts.
#include "PanelkitExport.h"

class ProductData;
class UIDataDrivenStringGenerator;
class UIEventProcessor;

class PANELKIT_API UITrayHandler {
 public:
  explicit UITrayHandler(ProductData* pProductData) : m_pProductData(pProductData) {}
  void setStringGenerator(UIDataDrivenStringGenerator* p) { m_pStringGenerator = p; }
  void setEventProcessor(UIEventProcessor* p) { m_pEventProcessor = p; }
  UIDataDrivenStringGenerator* getStringGenerator() const { return m_pStringGenerator; }
  UIEventProcessor* getEventProcessor() const { return m_pEventProcessor; }
  ProductData* getProductData() const { return m_pProductData; }

 private:
  ProductData* m_pProductData;
  UIDataDrivenStringGenerator* m_pStringGenerator = nullptr;
  UIEventProcessor* m_pEventProcessor = nullptr;
};
