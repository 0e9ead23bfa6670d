#pragma once
// Answers a molecule's question whether it must exist (its definition's
// existence rule) or whether a summary item is to be observed (its request
// number). This portion answers both with whether the model supports the
// setting; the rule tables come with the data-driven-strings work.
#include "PanelkitExport.h"

class DataModelFeatureServices;
class SettingIdentifier;

class PANELKIT_API UINeedsToExistOrObserveRequestProcessor {
 public:
  explicit UINeedsToExistOrObserveRequestProcessor(DataModelFeatureServices* pFeatureServices)
      : m_pFeatureServices(pFeatureServices) {}
  bool processRequest(const SettingIdentifier& kroSetting, int iRule);
  bool needsToObserveOrExist(const SettingIdentifier& kroSetting, int iRequest);

 private:
  bool isSupported(const SettingIdentifier& kroSetting);

  DataModelFeatureServices* m_pFeatureServices;
};
