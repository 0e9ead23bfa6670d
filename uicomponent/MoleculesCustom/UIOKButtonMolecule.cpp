/*
 * Keeps a dialog's button enabled only while the last invalid count received for that dialog is
 * zero. activate() subscribes to the validation event and deactivate() ends the subscription. In
 * between, ProcessNotification() stores the count and updateButtonState() applies it to the
 * button. The window given to initialize() decides which reports are accepted.
 */
#include "UIOKButtonMolecule.h"

#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "UIButtonControl.h"
#include "UIEventIds.h"
#include "UIPopupDialog.h"

namespace okbutton {

constexpr unsigned int kEventPriority = 26023;

}  // namespace okbutton

UIOKButtonMolecule::UIOKButtonMolecule(const _UIMoleculeInitStruct& krInit) : UIButtonMolecule(krInit) {}

UIOKButtonMolecule::~UIOKButtonMolecule() = default;

void UIOKButtonMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hwndDialog = hwndParent;
  UIButtonMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
}

void UIOKButtonMolecule::activate() {
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->RegisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_VALIDATION_UPDATE),
                                         okbutton::kEventPriority);
  UIButtonMolecule::activate();
  updateButtonState();
}

void UIOKButtonMolecule::deactivate() {
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_VALIDATION_UPDATE),
                                           okbutton::kEventPriority);
  UIButtonMolecule::deactivate();
}

void UIOKButtonMolecule::updateState() {
  UIButtonMolecule::updateState();
  // Comes after the base update so that the invalid count has the last word on the enabled state.
  updateButtonState();
}

void UIOKButtonMolecule::updateButtonState() {
  if (m_pButton != nullptr) m_pButton->setEnable(m_iInvalidCount == 0);
}

void UIOKButtonMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  if (const auto* kp = dynamic_cast<const EventNotification*>(&kroNotification)) {
    // The pointer is read only after the event id has matched, because the parameter's type
    // depends on the event. A report for another window leaves the count alone; for this window, 2
    // disables the button and a later 0 enables it again.
    const auto* kpUpdate = static_cast<const UIPopupDialogValidationUpdate*>(kp->GetParam());
    if (kp->GetEventId().GetEventEnum() == DataModelIds::EVENT_DRIVER_UI_VALIDATION_UPDATE && kpUpdate != nullptr &&
        kpUpdate->hwnd == m_hwndDialog)
      m_iInvalidCount = kpUpdate->iInvalidCount;
  }
  UIButtonMolecule::ProcessNotification(kroNotification, uiPriority);
  updateButtonState();
}
