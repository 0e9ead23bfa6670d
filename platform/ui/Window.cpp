/*
 * Builds a window's record, reading its procedure from the class once, so exchanging it later
 * changes this window alone and leaves the class as registered.
 */
#include "Window.h"

#include "UiNames.h"
#include "WindowClass.h"

// The procedure is read through m_spClass, so that member must stay declared before m_pfnWndProc.
Window::Window(HWND hwnd, std::shared_ptr<WindowClass> spClass, DWORD dwThreadId, HWND hwndParent,
               bool fMessageOnly, DWORD dwStyle, DWORD dwExStyle, HMENU hMenu, HINSTANCE hInstance)
    : m_hwnd(hwnd),
      m_spClass(std::move(spClass)),
      m_pfnWndProc(m_spClass->GetWindowProc()),
      m_dwThreadId(dwThreadId),
      m_hwndParent(hwndParent),
      m_fMessageOnly(fMessageOnly),
      m_dwStyle(dwStyle),
      m_dwExStyle(dwExStyle),
      m_hMenu(hMenu),
      m_hInstance(hInstance) {}

std::u16string Window::PropertyKey(LPCWSTR pszNameOrAtom) { return uinames::Key(pszNameOrAtom); }
