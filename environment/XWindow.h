#pragma once
// A visible top-level window of an application process: the process that
// made a given window, else the calling process, and for the 32-bit print
// host its parent. The window given is never itself the answer. An object
// serves one look-up at a time.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API XWindow {
 public:
  XWindow();
  virtual ~XWindow();

  // The application's first visible top-level window in z-order, or null.
  HWND GetAppVisibleTopmostHWND(HWND hwnd);
  // The outermost visible window above that first window (parents and
  // owners), or the window itself, or null.
  HWND GetAppVisibleParentHWND(HWND hwnd);
  // True when the window's process runs "explorer.exe" (any letter case).
  bool IsCurrentAppisExplorer(HWND hwnd);

 private:
  HWND GetAppHWND(HWND hwnd);
  static BOOL EnumWindProc(HWND hwnd, LPARAM lParam);

  HWND m_hwndStart;
  HWND m_hwndFound;
  DWORD m_dwTargetProcessId;
  bool m_fClimb;
};
