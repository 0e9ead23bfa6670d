#pragma once
// Layered windows and window shapes on the headless desktop. A window with
// the extended style WS_EX_LAYERED shows with the opacity (LWA_ALPHA) or
// colour key (LWA_COLORKEY) it was given; clearing the style forgets them,
// as the platform does. A window's shape (SetWindowRgn) is a region in
// window coordinates that the window owns from then on; outside it nothing
// of the window shows. plat::SaveShapedWindowPng writes both into the
// picture's alpha channel.
#include <string>

#include "GdiRegions.h"
#include "UiTypes.h"

#define WS_EX_LAYERED 0x00080000u
#define LWA_COLORKEY 0x00000001u
#define LWA_ALPHA 0x00000002u

// False (ERROR_INVALID_PARAMETER) for a window without WS_EX_LAYERED.
PLATUI_API BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags);
// False until the attributes were set since the style was last given.
PLATUI_API BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags);

// The window takes the region (null: no shape); the region it had is
// deleted. 0 for no such window.
PLATUI_API int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw);
// A copy of the shape into hRgn; its kind, RGN_ERROR when the window has none.
PLATUI_API int GetWindowRgn(HWND hWnd, HRGN hRgn);

namespace plat {
// The window as the screen shows it: its own background (WM_ERASEBKGND),
// its controls and children, pixels outside its shape transparent, the
// rest with a layered window's opacity (a colour-keyed colour transparent).
PLATUI_API bool SaveShapedWindowPng(HWND hwnd, const std::string& krstrPath);
}  // namespace plat
