#include "UINeedsToExistOrObserveRequestProcessor.h"

#include "DataModelFeatureServices.h"
#include "SettingIdentifier.h"

bool UINeedsToExistOrObserveRequestProcessor::isSupported(const SettingIdentifier& kroSetting) {
  if (m_pFeatureServices == nullptr || kroSetting.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY) return false;
  return m_pFeatureServices->IsFeatureSupported(kroSetting, true);
}

bool UINeedsToExistOrObserveRequestProcessor::processRequest(const SettingIdentifier& kroSetting, int) {
  return isSupported(kroSetting);
}

bool UINeedsToExistOrObserveRequestProcessor::needsToObserveOrExist(const SettingIdentifier& kroSetting, int) {
  return isSupported(kroSetting);
}
