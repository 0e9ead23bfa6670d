/*
 * Paints the optional background rectangle with a temporary brush, then passes the text to
 * TextOutW with the context's background mode switched for that call.
 */
#include "GdiExtText.h"

#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c, const INT*) {
  if ((options & ETO_OPAQUE) != 0 && lprect != nullptr && lprect->right > lprect->left &&
      lprect->bottom > lprect->top) {
    const COLORREF kcrBk = GetBkColor(hdc);
    if (kcrBk == CLR_INVALID) return FALSE;
    HBRUSH hbr = CreateSolidBrush(kcrBk);
    HGDIOBJ hOldBrush = SelectObject(hdc, hbr);
    // Filling a path leaves out the pen's outline, which Rectangle alone would draw.
    BeginPath(hdc);
    Rectangle(hdc, lprect->left, lprect->top, lprect->right, lprect->bottom);
    EndPath(hdc);
    FillPath(hdc);
    // The brush must be out of the context before it is deleted.
    SelectObject(hdc, hOldBrush);
    DeleteObject(hbr);
  }
  if (c == 0) return TRUE;
  const int kiMode = SetBkMode(hdc, TRANSPARENT);
  const BOOL kf = TextOutW(hdc, x, y, lpString, static_cast<int>(c));
  if (kiMode != 0) SetBkMode(hdc, kiMode);
  return kf;
}
