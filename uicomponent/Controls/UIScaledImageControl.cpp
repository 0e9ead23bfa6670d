/*
 * Draws a picture in a fixed image rectangle at a variable scale. The picture is read from a
 * property of the window at each draw, and the scale picks the path: the plain picture at exactly
 * 1, a blank sheet below it, and above it a cut-out of an enlarged copy. The anchor, a cell number
 * in a three by three grid, decides where the smaller area sits within the larger one on both
 * paths.
 */
#include "UIScaledImageControl.h"

#include "DialogConversion.h"
#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "UiPictures.h"
#include "UiWindows.h"
#include "UiPaint.h"

namespace {
const WCHAR kszScaledPictureProperty[] = u"pIpic";
constexpr COLORREF kcrPageEdge = RGB(94, 150, 214);
constexpr COLORREF kcrPageInside = RGB(188, 227, 254);

// Where a part of the given size sits in the whole along one axis: at the
// start, centred or at the end.
int AnchorOffset(int iWhole, int iPart, int iCell) {
  // With a whole of 100 and a part of 40, cell 0 gives 0, cell 1 gives 30 and cell 2 gives 60.
  if (iCell == 1) return (iWhole - iPart) / 2;
  if (iCell == 2) return iWhole - iPart;
  return 0;
}
}  // namespace

UIScaledImageControl::UIScaledImageControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT pt,
                                           SIZE size, bool fVisible, bool fKeepUnmirrored)
    : UIImageControl(hwndParent, iId, roServices, hFont, pt, size, fVisible, true, fKeepUnmirrored) {
  // An area of 24 by 30 dialog units with its corner at 1,1; without a conversion the numbers
  // serve as pixels.
  RECT rc{1, 1, 25, 31};
  if (m_pConversion != nullptr) rc = m_pConversion->dialogUnitsToPixels(rc);
  m_iImageLeft = m_iInitialLeft = rc.left;
  m_iImageTop = m_iInitialTop = rc.top;
  m_iImageWidth = rc.right - rc.left;
  m_iImageHeight = rc.bottom - rc.top;
}

UIScaledImageControl::~UIScaledImageControl() = default;

RECT UIScaledImageControl::getPictureRect() const {
  if (m_fScale < 1.0f) {
    const int kiWidth = static_cast<int>(static_cast<float>(m_iImageWidth) * m_fScale);
    const int kiHeight = static_cast<int>(static_cast<float>(m_iImageHeight) * m_fScale);
    // The anchor's remainder by 3 is the column and its quotient the row. Anchor 5 is column 2,
    // row 1: an image of 48 by 60 at scale 0.5 becomes 24 by 30, moved 24 right and 15 down.
    const int kiLeft = m_iImageLeft + AnchorOffset(m_iImageWidth, kiWidth, m_iAnchor % 3);
    const int kiTop = m_iImageTop + AnchorOffset(m_iImageHeight, kiHeight, m_iAnchor / 3);
    return RECT{kiLeft, kiTop, kiLeft + kiWidth, kiTop + kiHeight};
  }
  return RECT{m_iImageLeft, m_iImageTop, m_iImageLeft + m_iImageWidth, m_iImageTop + m_iImageHeight};
}

void UIScaledImageControl::draw(HWND hwnd, HDC hdc) {
  auto* pPicture = static_cast<IPicture*>(GetPropW(hwnd, kszScaledPictureProperty));
  // Both null and -1 in the property count as no picture. The pointer is only borrowed here and is
  // not released.
  if (pPicture == nullptr || pPicture == reinterpret_cast<IPicture*>(-1)) return;
  if (m_fScale == 1.0f) {
    UIImageUtility oUtility;
    oUtility.XDrawPicture(hdc, m_iImageLeft, m_iImageTop, m_iImageWidth, m_iImageHeight, pPicture, true);
  } else if (m_fScale < 1.0f) {
    drawShrunk(hdc);
  } else {
    drawEnlarged(hdc, pPicture);
  }
}

// The shrunk page is drawn as a framed light blue sheet, not as the picture.
void UIScaledImageControl::drawShrunk(HDC hdc) const {
  RECT rc = getPictureRect();
  HBRUSH hbrEdge = CreateSolidBrush(kcrPageEdge);
  HBRUSH hbrInside = CreateSolidBrush(kcrPageInside);
  if (hbrEdge != nullptr) FillRect(hdc, &rc, hbrEdge);
  // Shrinking by one pixel per side leaves the first fill as a frame. A sheet two pixels wide or
  // less has no inside and stays all edge colour.
  rc = RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
  if (hbrInside != nullptr && rc.right > rc.left && rc.bottom > rc.top) FillRect(hdc, &rc, hbrInside);
  if (hbrInside != nullptr) DeleteObject(hbrInside);
  if (hbrEdge != nullptr) DeleteObject(hbrEdge);
}

// The picture at the enlarged size off screen; the anchor's part of it goes
// to the image rectangle. What lies under that part is copied in first, so
// that a transparent picture shows the control's background.
void UIScaledImageControl::drawEnlarged(HDC hdc, IPicture* pPicture) {
  const int kiWidth = static_cast<int>(static_cast<float>(m_iImageWidth) * m_fScale);
  const int kiHeight = static_cast<int>(static_cast<float>(m_iImageHeight) * m_fScale);
  if (kiWidth <= 0 || kiHeight <= 0) return;
  // Here the enlarged picture is the whole and the image rectangle the part. A width of 48 at
  // scale 1.5 is 72, so the middle column starts at (72 - 48) / 2 = 12.
  const int kiSourceX = AnchorOffset(kiWidth, m_iImageWidth, m_iAnchor % 3);
  const int kiSourceY = AnchorOffset(kiHeight, m_iImageHeight, m_iAnchor / 3);
  HDC hdcMemory = CreateCompatibleDC(hdc);
  HBITMAP hbm = hdcMemory != nullptr ? CreateCompatibleBitmap(hdc, kiWidth, kiHeight) : nullptr;
  if (hbm != nullptr) {
    HGDIOBJ hOld = SelectObject(hdcMemory, hbm);
    BitBlt(hdcMemory, kiSourceX, kiSourceY, m_iImageWidth, m_iImageHeight, hdc, m_iImageLeft, m_iImageTop, SRCCOPY);
    UIImageUtility oUtility;
    oUtility.XDrawPicture(hdcMemory, 0, 0, kiWidth, kiHeight, pPicture, false);
    BitBlt(hdc, m_iImageLeft, m_iImageTop, m_iImageWidth, m_iImageHeight, hdcMemory, kiSourceX, kiSourceY, SRCCOPY);
    // The bitmap must leave the device context before it is deleted. The context itself goes
    // below, also when no bitmap could be made.
    SelectObject(hdcMemory, hOld);
    DeleteObject(hbm);
  }
  if (hdcMemory != nullptr) DeleteDC(hdcMemory);
}
