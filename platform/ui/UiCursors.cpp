/*
 * No cursor is ever drawn here: a handle is the address of an entry in a fixed table, so loading
 * is a lookup by id and checking a handle is a search by address. The current cursor is
 * thread-local, which is why no lock is taken.
 */
#include "UiCursors.h"

#include "LastError.h"

namespace {

// One object per system cursor: its address is the handle.
struct SystemCursor {
  WORD wId;
};
SystemCursor g_aoSystemCursors[] = {{32512}, {32513}, {32514}, {32515}, {32649}, {32650}};

thread_local HCURSOR tl_hCurrentCursor = nullptr;

HCURSOR CursorHandle(SystemCursor& ro) { return reinterpret_cast<HCURSOR>(&ro); }

bool IsSystemCursor(HCURSOR hCursor) {
  for (SystemCursor& ro : g_aoSystemCursors)
    if (CursorHandle(ro) == hCursor) return true;
  return false;
}

}  // namespace

HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
  if (hInstance == nullptr && lpCursorName != nullptr && IS_INTRESOURCE(lpCursorName)) {
    const WORD kwId = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpCursorName));
    for (SystemCursor& ro : g_aoSystemCursors)
      if (ro.wId == kwId) return CursorHandle(ro);
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

HCURSOR SetCursor(HCURSOR hCursor) {
  // Null passes, as it means no cursor. A first successful call returns null too, so null alone
  // does not show a refusal.
  if (hCursor != nullptr && !IsSystemCursor(hCursor)) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return nullptr;
  }
  const HCURSOR khPrevious = tl_hCurrentCursor;
  tl_hCurrentCursor = hCursor;
  return khPrevious;
}

HCURSOR GetCursor() { return tl_hCurrentCursor; }
