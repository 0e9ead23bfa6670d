#pragma once
// ExtTextOutW of the GDI stand-in: with ETO_OPAQUE the rectangle is filled
// in the background colour first; the text is then drawn as TextOutW draws
// it, on a transparent background. Character spacing is not supported (a
// spacing array is not read).
#include "GdiTypes.h"

#define ETO_OPAQUE 0x0002u
#define ETO_CLIPPED 0x0004u

PLATGDI_API BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                             const INT* lpDx);
