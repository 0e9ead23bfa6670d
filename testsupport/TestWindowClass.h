#pragma once
// The plain window class the window tests create their windows from: every
// message goes to DefWindowProcW.
#include "UiWindows.h"

namespace ordantest {

// A class whose messages go to the procedure given (a test's host window).
inline bool RegisterWindowClass(LPCWSTR pszName, WNDPROC pfnProcedure, HINSTANCE hInstance = nullptr) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = pfnProcedure;
  wc.hInstance = hInstance;
  wc.lpszClassName = pszName;
  return RegisterClassExW(&wc) != 0;
}

inline bool RegisterDefaultWindowClass(LPCWSTR pszName, HINSTANCE hInstance) {
  return RegisterWindowClass(pszName, DefWindowProcW, hInstance);
}

}  // namespace ordantest
