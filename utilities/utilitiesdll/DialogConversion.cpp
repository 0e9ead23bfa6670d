#include "DialogConversion.h"

#include "UiDialogs.h"
#include "UiWindows.h"

void DialogConversion::initDialogConversions(HWND hwnd) {
  if (m_hDialog != nullptr && IsWindow(m_hDialog)) return;
  constexpr LONG kUnits = 100000;
  RECT rc{0, 0, kUnits, kUnits};
  if (hwnd == nullptr || !MapDialogRect(hwnd, &rc)) return;
  m_hDialog = hwnd;
  m_dPixelsPerUnitX = static_cast<double>(rc.right) / 100000.0;
  m_dPixelsPerUnitY = static_cast<double>(rc.bottom) / 100000.0;
}

RECT DialogConversion::dialogUnitsToPixels(const RECT& krc) const {
  RECT rc = krc;
  if (m_hDialog != nullptr) MapDialogRect(m_hDialog, &rc);
  return rc;
}

SIZE DialogConversion::dialogUnitsToPixels(const SIZE& krs) const {
  const RECT rc = dialogUnitsToPixels(RECT{0, 0, krs.cx, krs.cy});
  return SIZE{rc.right, rc.bottom};
}

RECT DialogConversion::pixelsToDialogUnits(const RECT& krc) const {
  // Not yet initialised: no scale to divide by.
  if (m_dPixelsPerUnitX == 0.0 || m_dPixelsPerUnitY == 0.0) return krc;
  return RECT{static_cast<LONG>(krc.left / m_dPixelsPerUnitX), static_cast<LONG>(krc.top / m_dPixelsPerUnitY),
              static_cast<LONG>(krc.right / m_dPixelsPerUnitX), static_cast<LONG>(krc.bottom / m_dPixelsPerUnitY)};
}

SIZE DialogConversion::pixelsToDialogUnits(const SIZE& krs) const {
  const RECT rc = pixelsToDialogUnits(RECT{0, 0, krs.cx, krs.cy});
  return SIZE{rc.right, rc.bottom};
}
