#pragma once
// Brings a window that appears while another application is active to the
// front: RegisterSetForegroundWindowHotKey registers the foreground hot key
// (Alt+Ctrl+Shift+Win+Down) for the window and presses it by synthesised
// input; the window's WM_HOTKEY with that id goes to
// HandleSetForegroundHotKey. Failures are only logged.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API HotKeyHandler {
 public:
  // Registers the hot key for the window (the result is not looked at),
  // synthesises its five presses and five releases; the hot-key id.
  static WORD RegisterSetForegroundWindowHotKey(HWND hWnd);
  static WORD GetForegroundWindowHotKey();
  // Gives up the hot key of that id and its atom, then makes the window the
  // foreground window, topmost, and the top of its siblings; each failing
  // step is logged and the next one still tried.
  static void HandleSetForegroundHotKey(HWND hWnd, WORD wHotKeyId);

  // The global atom of "ODQ SET FOREGROUND HOTKEY ATOM", taken when the
  // library loads.
  static WORD m_foregroundWindowHotKey;
};
