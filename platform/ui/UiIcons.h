#pragma once
// Icons and loaded images of the headless window system. An icon is a
// picture with an alpha channel; icon resources (RT_GROUP_ICON) and bitmap
// resources (RT_BITMAP) hold the bytes of any picture GDI+ decodes (PNG,
// BMP, JPEG). Icons are drawn blended by their alpha.
#include <vector>

#include "GdiPlus.h"
#include "UiTypes.h"

namespace Gdiplus {
class Bitmap;
}  // namespace Gdiplus

#define RT_BITMAP_ID 2
#define RT_GROUP_ICON_ID 14
#define IMAGE_ICON 1
#define LR_DEFAULTCOLOR 0x0000u
#define LR_LOADTRANSPARENT 0x0020u
#define LR_DEFAULTSIZE 0x0040u
#define LR_CREATEDIBSECTION 0x2000u
#define LR_SHARED 0x8000u
// The name is a picture file's path (never shared).
#define LR_LOADFROMFILE 0x0010u
#define DI_NORMAL 0x0003u

// An icon or bitmap resource of the module (IMAGE_ICON gives an HICON,
// IMAGE_BITMAP a 32-bit DIB section). cx and cy 0 keep the picture's size;
// others stretch it. LR_SHARED answers one handle per module, name and type
// that the caller never destroys. Null with ERROR_RESOURCE_NAME_NOT_FOUND
// for no resource, ERROR_INVALID_DATA for bytes that decode to nothing.
// LR_LOADFROMFILE reads the picture file the name gives (never shared):
// ERROR_FILE_NOT_FOUND when it cannot be read.
PLATUI_API HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad);
PLATUI_API HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);
// Shared icons stay; false for a handle that is no icon.
PLATUI_API BOOL DestroyIcon(HICON hIcon);
// The icon stretched to cx by cy (0: its size) at (x, y), blended by alpha.
PLATUI_API BOOL DrawIconEx(HDC hdc, int x, int y, HICON hIcon, int cx, int cy, UINT istepIfAniCur, HBRUSH hbrFlicker,
                           UINT diFlags);
PLATUI_API BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon);

namespace Gdiplus {
// An icon of the bitmap's pixels (its alpha kept); the caller destroys it.
PLATUI_API Status GdipCreateHICONFromBitmap(Bitmap* pBitmap, HICON* phIcon);
}  // namespace Gdiplus

namespace plat {

// The pixels of an icon: 0xAARRGGBB, not premultiplied, top row first.
struct IconPixels {
  int cx = 0;
  int cy = 0;
  std::vector<DWORD> vArgb;
};
// A copy of the icon's pixels; false for a handle that is no icon.
PLATUI_API bool GetIconPixels(HICON hIcon, IconPixels& rPixels);
// A new icon of those pixels (null for an empty picture).
PLATUI_API HICON CreateIconFromPixels(const IconPixels& krPixels);
// Decodes picture bytes (PNG, BMP, JPEG); false when they hold none.
PLATUI_API bool DecodePicture(const void* pv, size_t cb, IconPixels& rPixels);
// Draws the pixels stretched into (x, y, cx, cy) of the context, blended by
// their alpha (nearest pixel).
PLATUI_API bool BlendPixels(HDC hdc, int x, int y, int cx, int cy, const IconPixels& krPixels);
// Icons alive (not shared, not destroyed), for leak checks.
PLATUI_API size_t LiveIconCountForTesting();

}  // namespace plat
