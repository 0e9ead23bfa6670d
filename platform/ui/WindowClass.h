#pragma once
// One registered window class: what RegisterClassExW was given, with the
// name copied, and the number of windows that use it.
#include <string>

#include "UiTypes.h"

class WindowClass {
 public:
  WindowClass(const WNDCLASSEXW& krDescription, ATOM atom);

  // True when this class answers to the name (or atom) and module given.
  bool Matches(LPCWSTR pszNameOrAtom, HINSTANCE hInstance) const;
  bool MatchesName(LPCWSTR pszNameOrAtom) const;
  void Describe(WNDCLASSEXW& rDescription) const;

  ATOM GetAtom() const { return m_atom; }
  WNDPROC GetWindowProc() const { return m_description.lpfnWndProc; }
  HINSTANCE GetInstance() const { return m_description.hInstance; }
  bool IsGlobal() const { return (m_description.style & CS_GLOBALCLASS) != 0; }
  LPCWSTR GetName() const { return m_name.c_str(); }

  int m_cWindows = 0;  // windows of this class that exist; kept by the window manager

 private:
  WNDCLASSEXW m_description;  // name pointers point into the strings below
  ATOM m_atom;
  std::u16string m_name;
  std::u16string m_menuName;
  bool m_fMenuNameIsAtom;
};
