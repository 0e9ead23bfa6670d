// The printer-selection panel's owner-drawn lists: measuring.
#include "DeviceDiscoveryUIMolecule.h"
#include "GdiFonts.h"
#include "Gdi.h"
#include "UiWindows.h"

bool DeviceDiscoveryUIMolecule::SetMaxItemandTextHeight(HWND hwnd) {
  int iLine = 13;
  if (HDC hdc = GetDC(hwnd)) {
    HGDIOBJ hOld = m_hFont != nullptr ? SelectObject(hdc, m_hFont) : nullptr;
    SIZE size{0, 0};
    if (hOld != nullptr && GetTextExtentPoint32W(hdc, u"A", 1, &size) && size.cy > 0) iLine = size.cy;
    if (hOld != nullptr) SelectObject(hdc, hOld);
    ReleaseDC(hwnd, hdc);
  }
  m_iLineHeight = iLine;
  m_iTopMargin = iLine / 2;
  m_iIconSize = iLine + 3;
  m_iSmallItemHeight = 2 * (iLine / 2) + 3 * iLine;
  m_iLargeItemHeight = 2 * (iLine / 2) + 6 * (iLine + 3);
  return true;
}
