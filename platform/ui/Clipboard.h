#pragma once
// The clipboard of the headless window system, local to the process. One
// thread at a time holds it open; data placed on it belongs to it from then
// on and is freed when it is emptied or the format is placed again.
#include "UiTypes.h"

#define CF_TEXT 1
#define CF_OEMTEXT 7
#define CF_UNICODETEXT 13

#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif

// Fails (ERROR_ACCESS_DENIED) while another thread holds it open. Opening it
// again on the holding thread succeeds.
PLATUI_API BOOL OpenClipboard(HWND hWndNewOwner);
// Frees all data; the window given to OpenClipboard becomes the owner.
PLATUI_API BOOL EmptyClipboard();
// Takes the global memory block over for the format and returns it; null
// (the block stays the caller's) when the calling thread has not opened the
// clipboard or the block is no live global memory block.
PLATUI_API HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The block of the format, still the clipboard's; null when the format is
// absent or the calling thread has not opened the clipboard.
PLATUI_API HANDLE GetClipboardData(UINT uFormat);
PLATUI_API BOOL IsClipboardFormatAvailable(UINT format);
PLATUI_API HWND GetClipboardOwner();
PLATUI_API BOOL CloseClipboard();
