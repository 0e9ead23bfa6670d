#pragma once
// Brings a prompt window to the front of the desktop when its foreground
// hot key (or the message a prompt posts itself) arrives.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API HotKeyHandler {
 public:
  // Gives up the hot key of that id (0: none was registered), then makes the
  // window the foreground window, topmost, and the top of its siblings; each
  // failing step is logged and the next one still tried.
  static void HandleSetForegroundHotKey(HWND hWnd, WORD wHotKeyId);
};
