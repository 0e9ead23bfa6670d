#include "UIDrawTextControl.h"

#include "DialogConversion.h"
#include "Gdi.h"
#include "GdiDrawText.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "UiPainting.h"

UIDrawTextControl::UIDrawTextControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hParentFont,
                                     POINT ptLocation, SIZE sizeControl, const LOGFONTW& krLogFont)
    : UIDrawingSurfaceControl(hwndParent, iId, roServices, hParentFont, ptLocation, sizeControl, true, 0),
      m_hDrawFont(CreateFontIndirectW(&krLogFont)) {}

UIDrawTextControl::~UIDrawTextControl() {
  if (m_hDrawFont != nullptr) DeleteObject(m_hDrawFont);
}

void UIDrawTextControl::draw(HWND, HDC hdc) {
  HGDIOBJ hOld = m_hDrawFont != nullptr ? SelectObject(hdc, m_hDrawFont) : nullptr;
  SetTextColor(hdc, m_crText);
  SetBkColor(hdc, m_crBackground);
  SetBkMode(hdc, m_iBackgroundMode);
  RECT rc{0, 0, m_sizePixels.cx, m_sizePixels.cy};
  const std::u16string str = static_cast<LPCWSTR>(m_csText);
  DrawTextW(hdc, str.c_str(), static_cast<int>(str.size()), &rc, m_fSingleLine ? DT_SINGLELINE : DT_WORDBREAK);
  if (hOld != nullptr) SelectObject(hdc, hOld);
}

int UIDrawTextControl::measureTextHeight() {
  HDC hdc = GetDC(m_hwndParent);
  if (hdc == nullptr) return 0;
  HGDIOBJ hOld = m_hDrawFont != nullptr ? SelectObject(hdc, m_hDrawFont) : nullptr;
  RECT rc{0, 0, m_sizePixels.cx, m_sizePixels.cy};
  const std::u16string str = static_cast<LPCWSTR>(m_csText);
  DrawTextW(hdc, str.c_str(), static_cast<int>(str.size()), &rc,
            DT_CALCRECT | (m_fSingleLine ? DT_SINGLELINE : DT_WORDBREAK));
  if (hOld != nullptr) SelectObject(hdc, hOld);
  ReleaseDC(m_hwndParent, hdc);
  const SIZE kUnits = m_pConversion != nullptr ? m_pConversion->pixelsToDialogUnits(SIZE{0, rc.bottom - rc.top})
                                               : SIZE{0, rc.bottom - rc.top};
  return kUnits.cy;
}
