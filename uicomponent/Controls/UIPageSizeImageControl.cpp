/*
 * Draws three nested rectangles from the top left corner, all at one scale. The constructor fixes
 * that scale from the maximum size and the control's pixel size; draw converts the sizes through
 * toPixels each time, so a changed current size shows at the next paint.
 */
#include "UIPageSizeImageControl.h"

#include <algorithm>

#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"

namespace {

int RoundedHundredths(const Dimension& kroLength) {
  // Rounds to the nearest whole number, with an exact half going down: 850.5 gives 850, 850.6
  // gives 851.
  return static_cast<int>(kroLength.GetDoubleValue(Dimension::UNITS_HUNDREDTHS_OF_INCHES) + 0.499999);
}

}  // namespace

UIPageSizeImageControl::UIPageSizeImageControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont,
                                               POINT ptLocation, SIZE sizeControl, bool, Dimension oMinWidth,
                                               Dimension oMinHeight, Dimension oMaxWidth, Dimension oMaxHeight)
    : UIDrawingSurfaceControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, true, 0),
      m_oMinWidth(oMinWidth),
      m_oMinHeight(oMinHeight),
      m_oMaxWidth(oMaxWidth),
      m_oMaxHeight(oMaxHeight) {
  // The smaller of the two ratios is taken so that both sides fit: 200 by 200 pixels for a maximum
  // of 800 by 1000 gives min(0.25, 0.2) = 0.2.
  const int kiMaxWidth = RoundedHundredths(m_oMaxWidth), kiMaxHeight = RoundedHundredths(m_oMaxHeight);
  // An empty range would divide by zero: such a preview draws nothing.
  if (kiMaxWidth > 0 && kiMaxHeight > 0)
    m_fScale = std::min(static_cast<float>(m_sizePixels.cx) / static_cast<float>(kiMaxWidth),
                        static_cast<float>(m_sizePixels.cy) / static_cast<float>(kiMaxHeight));
}

UIPageSizeImageControl::~UIPageSizeImageControl() = default;

int UIPageSizeImageControl::toPixels(const Dimension& kroLength) const {
  return static_cast<int>(static_cast<float>(RoundedHundredths(kroLength)) * m_fScale);
}

void UIPageSizeImageControl::draw(HWND, HDC hdc) {
  if (hdc == nullptr) return;
  const int kiMaxW = toPixels(m_oMaxWidth), kiMaxH = toPixels(m_oMaxHeight);
  const int kiMinW = toPixels(m_oMinWidth), kiMinH = toPixels(m_oMinHeight);
  // std::clamp needs a lower bound no greater than the upper one, hence the inner min. With limits
  // of 60 and 200 pixels, a current width of 0 is drawn as 60 and one of 250 as 200.
  const int kiCurW = std::clamp(toPixels(m_oCurrentWidth), std::min(kiMinW, kiMaxW), kiMaxW);
  const int kiCurH = std::clamp(toPixels(m_oCurrentHeight), std::min(kiMinH, kiMaxH), kiMaxH);
  HPEN hDotted = CreatePen(PS_DOT, 1, RGB(128, 128, 128));
  HGDIOBJ hOldBrush = SelectObject(hdc, GetStockObject(HOLLOW_BRUSH));
  HGDIOBJ hOldPen = SelectObject(hdc, hDotted);
  SetBkMode(hdc, TRANSPARENT);
  Rectangle(hdc, 0, 0, kiMaxW, kiMaxH);
  SelectObject(hdc, GetStockObject(BLACK_PEN));
  SelectObject(hdc, GetStockObject(WHITE_BRUSH));
  SetBkMode(hdc, OPAQUE);
  Rectangle(hdc, 0, 0, kiCurW, kiCurH);
  // The minimum comes after the white page, whose fill would otherwise cover it; the hollow brush
  // keeps the page visible inside.
  SelectObject(hdc, GetStockObject(HOLLOW_BRUSH));
  SelectObject(hdc, hDotted);
  SetBkMode(hdc, TRANSPARENT);
  Rectangle(hdc, 0, 0, kiMinW, kiMinH);
  // The original brush and pen go back first, because a pen must not be deleted while it is
  // selected. The stock objects need no deletion.
  SelectObject(hdc, hOldBrush);
  SelectObject(hdc, hOldPen);
  DeleteObject(hDotted);
}

LRESULT UIPageSizeImageControl::processMessage(HWND, UINT, WPARAM, LPARAM, bool& rfHandled, bool) {
  // Leaves all messages to the caller's own handling.
  rfHandled = false;
  return 0;
}
