#include "DialogConversion.h"

#include "UiDialogs.h"

void DialogConversion::initDialogConversions(HWND hwnd) {
  constexpr LONG kUnits = 100000;
  RECT rc{0, 0, kUnits, kUnits};
  if (hwnd == nullptr || !MapDialogRect(hwnd, &rc)) return;
  m_dX = static_cast<double>(rc.right) / kUnits;
  m_dY = static_cast<double>(rc.bottom) / kUnits;
}

RECT DialogConversion::dialogUnitsToPixels(const RECT& krc) const {
  return RECT{static_cast<LONG>(krc.left * m_dX), static_cast<LONG>(krc.top * m_dY), static_cast<LONG>(krc.right * m_dX),
              static_cast<LONG>(krc.bottom * m_dY)};
}

SIZE DialogConversion::dialogUnitsToPixels(const SIZE& krs) const {
  const RECT rc = dialogUnitsToPixels(RECT{0, 0, krs.cx, krs.cy});
  return SIZE{rc.right, rc.bottom};
}

RECT DialogConversion::pixelsToDialogUnits(const RECT& krc) const {
  return RECT{static_cast<LONG>(krc.left / m_dX), static_cast<LONG>(krc.top / m_dY), static_cast<LONG>(krc.right / m_dX),
              static_cast<LONG>(krc.bottom / m_dY)};
}

SIZE DialogConversion::pixelsToDialogUnits(const SIZE& krs) const {
  return SIZE{static_cast<LONG>(krs.cx / m_dX), static_cast<LONG>(krs.cy / m_dY)};
}
