#pragma once
// Image lists of the common controls: icons of one size, kept as copies
// stretched to it, and the button image list message (which the headless
// button takes without drawing it).
#include "UiIcons.h"

struct _IMAGELIST;
typedef _IMAGELIST* HIMAGELIST;

#define ILC_MASK 0x0001u
#define ILC_COLOR24 0x0018u
#define ILC_COLOR32 0x0020u
#define ILD_NORMAL 0x0000u

#define BCM_FIRST 0x1600
#define BCM_SETIMAGELIST (BCM_FIRST + 0x0002)
#define BCM_GETIMAGELIST (BCM_FIRST + 0x0003)
#define BUTTON_IMAGELIST_ALIGN_LEFT 0
#define BUTTON_IMAGELIST_ALIGN_RIGHT 1
#define BUTTON_IMAGELIST_ALIGN_TOP 2
#define BUTTON_IMAGELIST_ALIGN_BOTTOM 3
#define BUTTON_IMAGELIST_ALIGN_CENTER 4

typedef struct {
  HIMAGELIST himl;
  RECT margin;
  UINT uAlign;
} BUTTON_IMAGELIST, *PBUTTON_IMAGELIST;
static_assert(sizeof(BUTTON_IMAGELIST) == 32, "BUTTON_IMAGELIST layout");

// Null for a size of 0 or less.
PLATUI_API HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
PLATUI_API BOOL ImageList_Destroy(HIMAGELIST himl);
// i -1 adds; answers the image's index, -1 for no list or icon.
PLATUI_API int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
#define ImageList_AddIcon(himl, hicon) ImageList_ReplaceIcon(himl, -1, hicon)
// A bitmap added as one image (stretched to the list's size); where the mask
// bitmap (may be null) is white the image is transparent. The index, -1 for
// no list or bitmap.
PLATUI_API int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
PLATUI_API int ImageList_GetImageCount(HIMAGELIST himl);
PLATUI_API BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
PLATUI_API BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);

namespace plat {
// Lists alive, for leak checks.
PLATUI_API size_t LiveImageListCountForTesting();
}  // namespace plat
