/*
 * Keeps a registered class description usable on its own by copying its strings, and answers
 * lookups by name or by atom.
 */
#include "WindowClass.h"

#include "UiNames.h"

WindowClass::WindowClass(const WNDCLASSEXW& krDescription, ATOM atom)
    : m_description(krDescription), m_atom(atom), m_fMenuNameIsAtom(false) {
  m_name = krDescription.lpszClassName;
  // The description must point at the copy, since the caller's buffer may go after registration.
  m_description.lpszClassName = m_name.c_str();
  // A menu given by resource number is no string: copying it would read from a tiny address, so
  // the number stays as is.
  if (krDescription.lpszMenuName != nullptr && IS_INTRESOURCE(krDescription.lpszMenuName)) {
    m_fMenuNameIsAtom = true;
  } else if (krDescription.lpszMenuName != nullptr) {
    m_menuName = krDescription.lpszMenuName;
    m_description.lpszMenuName = m_menuName.c_str();
  }
}

bool WindowClass::MatchesName(LPCWSTR pszNameOrAtom) const {
  if (IS_INTRESOURCE(pszNameOrAtom))
    return static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(pszNameOrAtom)) == m_atom;
  return uinames::Key(pszNameOrAtom) == uinames::Key(m_name.c_str());
}

bool WindowClass::Matches(LPCWSTR pszNameOrAtom, HINSTANCE hInstance) const {
  return m_description.hInstance == hInstance && MatchesName(pszNameOrAtom);
}

void WindowClass::Describe(WNDCLASSEXW& rDescription) const {
  rDescription = m_description;
  rDescription.cbSize = sizeof(WNDCLASSEXW);
  rDescription.lpszClassName = m_name.c_str();
  if (!m_fMenuNameIsAtom && m_description.lpszMenuName != nullptr)
    rDescription.lpszMenuName = m_menuName.c_str();
}
