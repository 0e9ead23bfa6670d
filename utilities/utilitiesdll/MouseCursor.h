#pragma once
// Shows a cursor (usually the system's wait cursor) while the object lives on
// the stack of a lengthy operation, and shows the one it found again when it
// goes. With no cursor shown at construction nothing changes either way; a
// cursor that does not load, or nothing to put back, is reported as a failed
// verification and otherwise ignored. Nested objects restore in reverse
// order, each to the cursor it found. The cursor is the thread's own.
#include "ToolbaseExport.h"
#include "UiTypes.h"

class TOOLBASE_API MouseCursor {
 public:
  // The name is text or a resource id; a null module for the system's cursors.
  MouseCursor(LPCWSTR lpszCursorName, HINSTANCE hInstance);
  ~MouseCursor();
  MouseCursor(const MouseCursor&) = delete;
  MouseCursor& operator=(const MouseCursor&) = delete;

 private:
  HCURSOR m_hOriginalCursor;
  bool m_bRestoreCursor;
};
