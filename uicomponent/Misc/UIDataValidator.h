#pragma once
// The checks a page runs on PSN_APPLY. This portion has no job-type checks
// yet: every message passes.
#include "PanelkitExport.h"

class DataModelFeatureServices;
class UIEventProcessor;
struct _UIWindowsMessage;

class PANELKIT_API UIDataValidator {
 public:
  UIDataValidator(DataModelFeatureServices* pFeatureServices, UIEventProcessor* pEventProcessor)
      : m_pFeatureServices(pFeatureServices), m_pEventProcessor(pEventProcessor) {}
  // False (the page's result set to PSNRET_INVALID) when a check fails.
  bool validateOnApply(const _UIWindowsMessage& krMessage);

 private:
  [[maybe_unused]] DataModelFeatureServices* m_pFeatureServices;
  [[maybe_unused]] UIEventProcessor* m_pEventProcessor;
};
