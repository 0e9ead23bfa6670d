#pragma once
// The windows under a dialog or panel, as the window tests look them up.
#include <string>
#include <vector>

#include "UiDesktop.h"
#include "UiWindows.h"

namespace ordantest {

// Every window under hParent, at any depth, in the order they were made.
inline std::vector<HWND> ChildWindows(HWND hParent) {
  std::vector<HWND> v;
  EnumChildWindows(
      hParent,
      [](HWND h, LPARAM l) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&v));
  return v;
}

// The windows directly under hParent (not their children), in z order.
inline std::vector<HWND> DirectChildWindows(HWND hParent) {
  std::vector<HWND> v;
  for (HWND h = GetWindow(hParent, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) v.push_back(h);
  return v;
}

// The windows of the class krstrClass under hParent, at any depth (fDirect:
// only those directly under it), in the order of ChildWindows or
// DirectChildWindows.
inline std::vector<HWND> ChildWindowsOfClass(HWND hParent, const std::u16string& krstrClass, bool fDirect = false) {
  std::vector<HWND> v;
  for (HWND h : fDirect ? DirectChildWindows(hParent) : ChildWindows(hParent)) {
    WCHAR sz[64] = {};
    GetClassNameW(h, sz, 64);
    if (std::u16string(sz) == krstrClass) v.push_back(h);
  }
  return v;
}

}  // namespace ordantest
