#pragma once
// Bitmaps from a module's resources: a bitmap resource (type 2) holds a
// device-independent bitmap without its file header. The bitmap made is
// the caller's (DeleteObject).
#include "GdiTypes.h"

// Null when the module has no such bitmap or its data is no 24- or 32-bit
// uncompressed bitmap of a sane size.
PLATGDI_API HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName);
