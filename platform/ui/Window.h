#pragma once
// One window: its handle, class, procedure, owner thread, relations and
// properties. The window manager keeps every live window and guards the
// mutable fields with its lock.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UiTypes.h"

class GdiSurface;
class WindowClass;

class Window {
 public:
  Window(HWND hwnd, std::shared_ptr<WindowClass> spClass, DWORD dwThreadId, HWND hwndParent,
         bool fMessageOnly, DWORD dwStyle, DWORD dwExStyle, HMENU hMenu, HINSTANCE hInstance);

  HWND GetHandle() const { return m_hwnd; }
  DWORD GetThreadId() const { return m_dwThreadId; }
  WNDPROC GetWindowProc() const { return m_pfnWndProc.load(); }
  // Subclassing swaps the procedure while other threads may send messages.
  WNDPROC ExchangeWindowProc(WNDPROC pfn) { return m_pfnWndProc.exchange(pfn); }
  const std::shared_ptr<WindowClass>& GetClass() const { return m_spClass; }
  HWND GetParent() const { return m_hwndParent; }
  bool IsMessageOnly() const { return m_fMessageOnly; }
  DWORD GetStyle() const { return m_dwStyle; }
  void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  DWORD GetExStyle() const { return m_dwExStyle; }
  void SetExStyle(DWORD dwExStyle) { m_dwExStyle = dwExStyle; }
  HMENU GetMenu() const { return m_hMenu; }
  HINSTANCE GetInstance() const { return m_hInstance; }

  // Property names are keyed without regard to case; atoms by number.
  static std::u16string PropertyKey(LPCWSTR pszNameOrAtom);

  std::map<std::u16string, HANDLE> m_mapProperties;
  std::u16string m_strText;
  std::vector<HWND> m_vChildren;
  bool m_fDestroying = false;  // DestroyWindow has begun
  // Position and size in the parent's client coordinates (the screen's for a
  // window without parent). Windows have no frame: the client area is the
  // whole window.
  RECT m_rcPlacement{};
  std::shared_ptr<GdiSurface> m_spSurface;  // the client area's pixels, made on the first GetDC
  std::vector<HDC> m_vDCs;                  // handed out by GetDC and not released yet
  std::atomic<LONG_PTR> m_lUserData{0};    // GWLP_USERDATA
  DWORD m_dwProcessId = 0;                  // another process's id a test gave the window; 0: this process

 private:
  HWND m_hwnd;
  std::shared_ptr<WindowClass> m_spClass;
  std::atomic<WNDPROC> m_pfnWndProc;
  DWORD m_dwThreadId;
  HWND m_hwndParent;  // null for top-level and message-only windows
  bool m_fMessageOnly;
  DWORD m_dwStyle;
  DWORD m_dwExStyle;
  HMENU m_hMenu;
  HINSTANCE m_hInstance;
};
