#pragma once
// The plain window class the window tests create their windows from: every
// message goes to DefWindowProcW.
#include "UiWindows.h"

namespace ordantest {

inline bool RegisterDefaultWindowClass(LPCWSTR pszName, HINSTANCE hInstance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = hInstance;
  wc.lpszClassName = pszName;
  return RegisterClassExW(&wc) != 0;
}

}  // namespace ordantest
