#pragma once
// What a device context tells of its device. A printer context answers from
// the DEVMODE it was created with: the resolution of dmPrintQuality and
// dmYResolution (600 dpi when not given), the paper of dmPaperWidth and
// dmPaperLength, else of dmPaperSize (Letter when unknown), turned for
// landscape, with unprintable margins of a sixth of an inch. Memory and
// window contexts are 96-dpi displays of their surface's size.
#include "GdiTypes.h"

#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118

#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2

// 0 for a bad context (ERROR_INVALID_HANDLE) or an index it does not know.
PLATGDI_API int GetDeviceCaps(HDC hdc, int index);
