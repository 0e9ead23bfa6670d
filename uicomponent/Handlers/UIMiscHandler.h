#pragma once
// Owned by the UI data source. This portion keeps what the UI manager hands
// it (string generator, event processor); its rules come with its Parts.
#include "PanelkitExport.h"

class ProductData;
class UIDataDrivenStringGenerator;
class UIEventProcessor;

class PANELKIT_API UIMiscHandler {
 public:
  UIMiscHandler() = default;
  void setStringGenerator(UIDataDrivenStringGenerator* p) { m_pStringGenerator = p; }
  void setEventProcessor(UIEventProcessor* p) { m_pEventProcessor = p; }
  UIDataDrivenStringGenerator* getStringGenerator() const { return m_pStringGenerator; }
  UIEventProcessor* getEventProcessor() const { return m_pEventProcessor; }

 private:
  UIDataDrivenStringGenerator* m_pStringGenerator = nullptr;
  UIEventProcessor* m_pEventProcessor = nullptr;
};
