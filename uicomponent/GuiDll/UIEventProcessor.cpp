#include "UIEventProcessor.h"

#include "DataModelFeatureServices.h"
#include "EventNotification.h"
#include "OrdanDebugMsg.h"
#include "PlatformFiles.h"
#include "FeatureId.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "UiShell.h"
#include "UiWindows.h"

namespace {

bool IsWebAddress(const CXString& krcs) {
  CXString cs(krcs);
  cs.MakeLower();
  return cs.Find(u"http://") == 0 || cs.Find(u"https://") == 0;
}

}  // namespace

UIEventProcessor::UIEventProcessor(UIPopupLauncher* pLauncher, DataModelFeatureServices* pFeatureServices,
                                   ProductData* pProductData, UIDataDrivenStringGenerator* pStringGenerator)
    : m_pLauncher(pLauncher),
      m_pFeatureServices(pFeatureServices),
      m_pProductData(pProductData),
      m_pStringGenerator(pStringGenerator) {}

UIEventProcessor::~UIEventProcessor() = default;

void UIEventProcessor::notifyDataModel(DataModelIds::EventEnum eEvent, void* pvParam) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UI passing event = %d to data model", static_cast<int>(eEvent));
  if (m_pFeatureServices != nullptr) m_pFeatureServices->ProcessEvent(EventNotification(EventId(eEvent), pvParam));
}

bool UIEventProcessor::incrementNotificationCount() {
  ++m_iNotificationCount;
  return m_iVisitedTabCount > 0 && m_iNotificationCount % m_iVisitedTabCount == 0;
}

bool UIEventProcessor::launchBrowser(const CXString& krcsUrl, HWND hwndParent) {
  if (!IsWebAddress(krcsUrl)) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Not opening %s: only http and https addresses open", static_cast<LPCWSTR>(krcsUrl));
    return false;
  }
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User clicked image with url = %s", static_cast<LPCWSTR>(krcsUrl));
  ShellExecuteW(hwndParent, u"open", krcsUrl, nullptr, nullptr, SW_SHOW);
  return true;
}

bool UIEventProcessor::launchHelp(const CXString& krcsTopic) {
  CXString csTopic(krcsTopic);
  csTopic.TrimLeft();
  csTopic.TrimRight();
  if (csTopic.IsEmpty()) csTopic = m_csHelpId;
  if (csTopic.IsEmpty() || m_pFeatureServices == nullptr) return false;
  CXString csTemplate;
  const SettingIdentifier oHelpPath(FeatureId(CXString(u"kvnd-help-path")));
  if (!m_pFeatureServices->IsFeatureSupported(oHelpPath, true) ||
      !m_pFeatureServices->GetStringFeature(oHelpPath).GetValue(csTemplate, DataModelIds::E_UNSUPPORTED_OK))
    return false;
  // The topic goes in as text: the template's one "%s" is replaced, nothing
  // else of it is read as a format.
  const int iAt = csTemplate.Find(u"%s");
  if (iAt < 0 || csTemplate.Find(u"%s", iAt + 2) >= 0) return false;
  const CXString csTarget = csTemplate.Left(iAt) + csTopic + csTemplate.Mid(iAt + 2);
  if (!IsWebAddress(csTarget)) {
    const DWORD dwAttributes = GetFileAttributesW(csTarget);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  }
  ShellExecuteW(nullptr, u"open", csTarget, nullptr, nullptr, SW_SHOWNORMAL);
  return true;
}
