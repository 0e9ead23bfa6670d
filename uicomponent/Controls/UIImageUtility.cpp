#include "UIImageUtility.h"

#include "Gdi.h"
#include "GdiDib.h"
#include "GdiPaths.h"
#include "GdiPens.h"

void UIImageUtility::TransBlt(HBITMAP hbm, HDC hdc, int x, int y, int cx, int cy) {
  HDC hdcSource = CreateCompatibleDC(hdc);
  HDC hdcMask = CreateCompatibleDC(hdc);
  HBITMAP hbmMask = cx > 0 && cy > 0 ? CreateBitmap(cx, cy, 1, 1, nullptr) : nullptr;
  if (hdcSource != nullptr && hdcMask != nullptr && hbmMask != nullptr) {
    HGDIOBJ hOldSource = SelectObject(hdcSource, hbm);
    HGDIOBJ hOldMask = SelectObject(hdcMask, hbmMask);
    SetBkColor(hdcSource, kcrTransparent);
    BitBlt(hdcMask, 0, 0, cx, cy, hdcSource, 0, 0, SRCCOPY);
    SetBkColor(hdc, RGB(255, 255, 255));
    SetTextColor(hdc, RGB(0, 0, 0));
    BitBlt(hdc, x, y, cx, cy, hdcSource, 0, 0, SRCINVERT);
    BitBlt(hdc, x, y, cx, cy, hdcMask, 0, 0, SRCAND);
    BitBlt(hdc, x, y, cx, cy, hdcSource, 0, 0, SRCINVERT);
    SelectObject(hdcMask, hOldMask);
    SelectObject(hdcSource, hOldSource);
  }
  if (hbmMask != nullptr) DeleteObject(hbmMask);
  if (hdcMask != nullptr) DeleteDC(hdcMask);
  if (hdcSource != nullptr) DeleteDC(hdcSource);
}

void UIImageUtility::TransStretchBlt(HBITMAP hbm, HDC hdc, int x, int y, int cxSource, int cySource, int cxDest,
                                     int cyDest) {
  HBITMAP hbmMask = cxSource > 0 && cySource > 0 ? CreateBitmap(cxSource, cySource, 1, 1, nullptr) : nullptr;
  HDC hdcSource = CreateCompatibleDC(hdc);
  HDC hdcMask = CreateCompatibleDC(hdc);
  if (hbmMask != nullptr && hdcSource != nullptr && hdcMask != nullptr) {
    const int kiOldSourceMode = SetStretchBltMode(hdcSource, COLORONCOLOR);
    const int kiOldMaskMode = SetStretchBltMode(hdcMask, COLORONCOLOR);
    SetBkColor(hdc, RGB(255, 255, 255));
    SetTextColor(hdc, RGB(0, 0, 0));
    HGDIOBJ hOldSource = SelectObject(hdcSource, hbm);
    HGDIOBJ hOldMask = SelectObject(hdcMask, hbmMask);
    SetBkColor(hdcSource, kcrTransparent);
    BitBlt(hdcMask, 0, 0, cxSource, cySource, hdcSource, 0, 0, SRCCOPY);
    StretchBlt(hdc, x, y, cxDest, cyDest, hdcSource, 0, 0, cxSource, cySource, SRCINVERT);
    StretchBlt(hdc, x, y, cxDest, cyDest, hdcMask, 0, 0, cxSource, cySource, SRCAND);
    StretchBlt(hdc, x, y, cxDest, cyDest, hdcSource, 0, 0, cxSource, cySource, SRCINVERT);
    SetStretchBltMode(hdcSource, kiOldSourceMode);
    SetStretchBltMode(hdcMask, kiOldMaskMode);
    SelectObject(hdcMask, hOldMask);
    SelectObject(hdcSource, hOldSource);
  }
  if (hdcMask != nullptr) DeleteDC(hdcMask);
  if (hdcSource != nullptr) DeleteDC(hdcSource);
  if (hbmMask != nullptr) DeleteObject(hbmMask);
}
