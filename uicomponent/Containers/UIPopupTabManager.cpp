/*
 * Passes a pop-up sheet's page messages to its tabs and acts on what they answer. On PSN_APPLY it
 * reads the result the tab left in the page's DWLP_MSGRESULT and counts the accepted pages. The
 * first WM_INITDIALOG finds the frame's OK button, which validation events from the model then
 * enable or disable. Those events arrive through observers that the constructor registers and the
 * destructor removes.
 */
#include "UIPopupTabManager.h"

#include "DataModelFeatureServices.h"
#include "UIEventIds.h"
#include "DialogConversion.h"
#include "EventNotification.h"
#include "OrdanDebugMsg.h"
#include "PropertySheets.h"
#include "UIDataValidator.h"
#include "UIDescriptors.h"
#include "UIMolecule.h"
#include "UIServices.h"
#include "UITab.h"
#include "UiDialogs.h"

namespace popuptabmanager {
namespace DM = DataModelIds;
constexpr unsigned int kEventPriority = DM::OBSERVER_PRIORITY_EVENT_DEFAULT;
}  // namespace popuptabmanager
UIPopupTabManager::UIPopupTabManager(UIServices* pServices, UIMessageManager* pMessageManager, HINSTANCE hInstance,
                                     DataModelFeatureServices* pFeatureServices,
                                     UIDataDrivenStringGenerator* pStringGenerator, ProductData* pProductData,
                                     UIEventProcessor* pEventProcessor, UIMode eMode)
    : UITabManager(pServices, pMessageManager, hInstance, pFeatureServices, pStringGenerator, pProductData,
                   pEventProcessor, eMode, 15),
      m_pPopupServices(pServices),
      m_pPopupFeatureServices(pFeatureServices),
      m_pPopupEventProcessor(pEventProcessor) {
  m_fPopup = true;
  if (pFeatureServices != nullptr) {
    pFeatureServices->RegisterObserver(*this, EventId(popuptabmanager::DM::EVENT_DRIVER_UI_VALIDATE), popuptabmanager::kEventPriority);
    pFeatureServices->RegisterObserver(*this, EventId(popuptabmanager::DM::EVENT_CUSTOM_AUTOMATIC_COLOR), popuptabmanager::kEventPriority);
  }
}

UIPopupTabManager::~UIPopupTabManager() {
  // Mirrors the constructor: the same two events at the same priority, so a registration added
  // there needs its counterpart here.
  if (DataModelFeatureServices* p = m_pPopupFeatureServices) {
    p->UnregisterObserver(*this, EventId(popuptabmanager::DM::EVENT_DRIVER_UI_VALIDATE), popuptabmanager::kEventPriority);
    p->UnregisterObserver(*this, EventId(popuptabmanager::DM::EVENT_CUSTOM_AUTOMATIC_COLOR), popuptabmanager::kEventPriority);
  }
}

// The first tab that consumes the message ends the search; a tab that already has its window turns
// down messages for other windows.
bool UIPopupTabManager::forwardToPopupTabs(const _UIWindowsMessage& krMessage) {
  for (const auto& krap : getTabs())
    if (krap->handleMessage(krMessage)) return true;
  return false;
}

void UIPopupTabManager::updateOkButton() {
  // The button is unknown until the first page is initialised, so a validation event before that
  // changes nothing.
  if (m_hwndOkButton == nullptr) return;
  bool fValid = true;
  for (const auto& krap : getTabs()) {
    const UIContainerData* pData = krap->getContainerData();
    // Tabs whose record has iValidation 3 never hold the OK button back. A tab without container
    // data is still checked.
    if (pData != nullptr && pData->record().iValidation == 3) continue;
    // Once one molecule is invalid, the short circuit leaves validateData uncalled on the rest, so
    // it must not be relied on for side effects.
    for (const auto& krapMolecule : krap->getMolecules()) fValid = fValid && krapMolecule->validateData();
  }
  EnableWindow(m_hwndOkButton, fValid ? TRUE : FALSE);
}

bool UIPopupTabManager::handlePrimaryMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_NOTIFY && krMessage.lParam != 0 &&
      static_cast<int>(reinterpret_cast<const NMHDR*>(krMessage.lParam)->code) == PSN_APPLY) {
    // The tab has to run first, because it writes the DWLP_MSGRESULT read below.
    if (!forwardToPopupTabs(krMessage)) return false;
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing PSN_APPLY");
    const LONG_PTR lResult = GetWindowLongPtrW(krMessage.hwnd, DWLP_MSGRESULT);
    bool fValid = true;
    // The skip lasts for one page's apply only: in a sheet of two pages the first apply clears the
    // flag and the second validates again.
    if (m_fSkipValidation) {
      m_fSkipValidation = false;
    } else {
      UIDataValidator oValidator(m_pPopupFeatureServices, m_pPopupEventProcessor);
      fValid = oValidator.validateOnApply(krMessage);
    }
    // A refusal restarts the count: two accepted pages give 2, and a refused third sets it back to
    // 0.
    if (lResult == PSNRET_INVALID || !fValid)
      m_iAppliedPages = 0;
    else if (lResult == PSNRET_NOERROR)
      ++m_iAppliedPages;
    krMessage.result = TRUE;
    return true;
  }
  if (krMessage.message == WM_INITDIALOG) {
    if (m_pPopupServices != nullptr) m_pPopupServices->getDialogConversion()->initDialogConversions(krMessage.hwnd);
    if (!getOffTabs().empty()) handleSecondaryMessage(krMessage);
    const bool fConsumed = forwardToPopupTabs(krMessage);
    ++m_iInitialisedPages;
    // All pages share one frame, so the button is looked up only once, with the first page.
    if (m_iInitialisedPages == 1) {
      m_hwndFrame = GetParent(krMessage.hwnd);
      m_hwndOkButton = GetDlgItem(m_hwndFrame, IDOK);
      updateOkButton();
    }
    return fConsumed;
  }
  return forwardToPopupTabs(krMessage);
}

void UIPopupTabManager::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // Notifications of other kinds fail the cast and are ignored.
  const auto* pEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (pEvent == nullptr) return;
  const int32_t e = pEvent->GetEventId().GetEventEnum();
  if (e == popuptabmanager::DM::EVENT_DRIVER_UI_VALIDATE)
    updateOkButton();
  else if (e == popuptabmanager::DM::EVENT_CUSTOM_AUTOMATIC_COLOR)
    m_fSkipValidation = true;
}
