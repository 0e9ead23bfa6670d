#include "UIPasscodeHelper.h"

#include "UIEventProcessor.h"

UIPasscodeHelper::UIPasscodeHelper(UIEventProcessor* pEventProcessor, DataModelFeatureServices* pFeatureServices,
                                   const SettingIdentifier& kroPasscodeFeature, HWND hwndParent)
    : m_pEventProcessor(pEventProcessor),
      m_pFeatureServices(pFeatureServices),
      m_oPasscodeFeature(kroPasscodeFeature),
      m_hwndParent(hwndParent) {}

UIPasscodeHelper::~UIPasscodeHelper() = default;

bool UIPasscodeHelper::displaySecurePrintDialog() {
  if (m_pEventProcessor == nullptr) return false;
  // A cancelled passcode dialog leaves the job as it was: no refusal.
  if (!m_pEventProcessor->displayDialog(66, m_pEventProcessor->getRootFeatures(), m_hwndParent)) return true;
  return m_pEventProcessor->displayDialog(265, m_pEventProcessor->getRootFeatures(), m_hwndParent);
}

bool UIPasscodeHelper::displaySavedJobDialog(int32_t iDialogId) {
  if (m_pEventProcessor == nullptr) return false;
  return m_pEventProcessor->displayDialog(iDialogId, m_pEventProcessor->getRootFeatures(), m_hwndParent);
}
