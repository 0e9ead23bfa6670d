// Putting a text on the clipboard.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include <cstring>

#include "Clipboard.h"
#include "CodePages.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformGlobalMemory.h"
#include "WideString.h"

namespace {

// A movable block holding the text in the code page with its 0 byte; null
// when the text cannot be converted or the block cannot be had. The
// clipboard takes over every block placed on it, so each format has its own.
HGLOBAL MakeNarrowBlock(LPCWSTR pszText, UINT uCodePage) {
  const int cbNeeded = ::WideCharToMultiByte(uCodePage, 0, pszText, -1, nullptr, 0, nullptr, nullptr);
  if (cbNeeded <= 0) return nullptr;
  HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(cbNeeded));
  if (hMem == nullptr) return nullptr;
  char* pszNarrow = static_cast<char*>(::GlobalLock(hMem));
  const int cbWritten =
      pszNarrow == nullptr ? 0 : ::WideCharToMultiByte(uCodePage, 0, pszText, -1, pszNarrow, cbNeeded, nullptr, nullptr);
  ::GlobalUnlock(hMem);
  if (cbWritten <= 0) {
    ::GlobalFree(hMem);
    return nullptr;
  }
  return hMem;
}

// Places the block; a block the clipboard refused is still ours to free.
bool PlaceOnClipboard(UINT uFormat, HGLOBAL hMem) {
  if (hMem == nullptr) return false;
  if (::SetClipboardData(uFormat, hMem) != nullptr) return true;
  ::GlobalFree(hMem);
  return false;
}

}  // namespace

namespace OrdanUtilities {

int PutStringOnClipboard(LPCWSTR pszText, HWND hwndOwner) {
  if (pszText == nullptr) return 0;
  const bool fOpened = ::OpenClipboard(hwndOwner) != FALSE;
  if (!fOpened || !::EmptyClipboard()) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Request to open and empty the clipboard failed!");
    if (fOpened) ::CloseClipboard();
    return 0;
  }
  const size_t cchText = static_cast<size_t>(::lstrlenW(pszText)) + 1;
  HGLOBAL hUnicode = ::GlobalAlloc(GMEM_MOVEABLE, cchText * sizeof(WCHAR));
  void* pvUnicode = hUnicode == nullptr ? nullptr : ::GlobalLock(hUnicode);
  if (pvUnicode == nullptr) {
    if (hUnicode != nullptr) ::GlobalFree(hUnicode);
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Allocation of buffer failed for the edit text!");
    ::CloseClipboard();
    return 0;
  }
  std::memcpy(pvUnicode, pszText, cchText * sizeof(WCHAR));
  ::GlobalUnlock(hUnicode);
  if (!PlaceOnClipboard(CF_UNICODETEXT, hUnicode))
    X_DEBUG_MSG(DebugMessageCategories::utils, u"The SetClipboardData(CF_UNICODETEXT) API failed. Nothing we can do.");
  if (!PlaceOnClipboard(CF_OEMTEXT, MakeNarrowBlock(pszText, CP_OEMCP)))
    X_DEBUG_MSG(DebugMessageCategories::utils, u"The SetClipboardData(CF_OEMTEXT) API failed. Nothing we can do.");
  if (!PlaceOnClipboard(CF_TEXT, MakeNarrowBlock(pszText, CP_ACP)))
    X_DEBUG_MSG(DebugMessageCategories::utils, u"The SetClipboardData(CF_TEXT) API failed. Nothing we can do.");
  ::CloseClipboard();
  return 1;
}

}  // namespace OrdanUtilities

#undef ORDAN_FILE_CATEGORIES
