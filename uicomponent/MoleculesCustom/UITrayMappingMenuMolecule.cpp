/*
 * Builds a picker's pop-up from its control data and current position, refills it when the picker
 * becomes active, and wraps the base class's notification handling in a transaction reference.
 */
#include "UITrayMappingMenuMolecule.h"

#include "DataModelFeatureServices.h"
#include "TransactionRef.h"
#include "UIMenuControlData.h"
#include "UITrayRemappingMenu.h"

void UITrayMappingMenuMolecule::activate() {
  UIMenuMolecule::activate();
  if (m_pPopupMenu != nullptr) m_pPopupMenu->initialize();
}

void UITrayMappingMenuMolecule::createPopupMenu(const UIControlData*, HWND hwndParent, HFONT hFont, HFONT hBoldFont) {
  if (m_pMenuControlData == nullptr) return;
  POINT pt = m_location;
  if (m_fHasButton) pt.y += m_buttonHeight;
  if (m_fHasLabel) pt.y += 9;
  // Any earlier pop-up is freed first, so repeated calls leave a single menu to own.
  delete m_pPopupMenu;
  m_pPopupMenu = new UITrayRemappingMenu(hwndParent, m_pMenuControlData->getSections(), hFont, hBoldFont, pt,
                                         m_pItemIdGenerator, m_pFeatureServices, m_pStringGenerator, getContext(), 0);
}

void UITrayMappingMenuMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  // Taken before the base class reacts and closed after it; without feature services it stays
  // empty and the close is skipped.
  OdqUniquePtr<TransactionRef> apoTransaction =
      m_pFeatureServices != nullptr ? m_pFeatureServices->GetOpenTransactionRef() : OdqUniquePtr<TransactionRef>();
  UIMenuMolecule::ProcessNotification(kroNotification, uiPriority);
  if (apoTransaction) apoTransaction->Close(true);
}
