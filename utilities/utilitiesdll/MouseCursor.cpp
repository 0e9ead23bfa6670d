#include "MouseCursor.h"

#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "UiCursors.h"

MouseCursor::MouseCursor(LPCWSTR lpszCursorName, HINSTANCE hInstance)
    : m_hOriginalCursor(nullptr), m_bRestoreCursor(true) {
  m_hOriginalCursor = GetCursor();
  if (m_hOriginalCursor == nullptr) {
    // A hidden cursor stays hidden: showing one would surprise the user.
    m_bRestoreCursor = false;
    X_DEBUG_MSG(DebugMessageCategories(),
                u"No cursor exists right now. This class is NOT changing the cursor in that case.");
    return;
  }
  const HCURSOR hNewCursor = LoadCursorW(hInstance, lpszCursorName);
  if (hNewCursor != nullptr) {
    m_hOriginalCursor = SetCursor(hNewCursor);
    return;
  }
  X_VERIFY((0 != hNewCursor), u"Failed to load a new cursor for lpszCursorName=0x%lx with hInstance=0x%lx",
           static_cast<ULONG>(reinterpret_cast<ULONG_PTR>(lpszCursorName)),
           static_cast<ULONG>(reinterpret_cast<ULONG_PTR>(hInstance)));
}

MouseCursor::~MouseCursor() {
  if (!m_bRestoreCursor) return;
  if (m_hOriginalCursor != nullptr) {
    SetCursor(m_hOriginalCursor);
    return;
  }
  X_VERIFY((0 != m_hOriginalCursor), u"The original cursor member is NULL. There's nothing to restore.");
}
