#pragma once
// The process's window system state: registered classes, live windows and
// the message queues of threads. One lock guards the tables; no window
// procedure is ever called while it is held.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "UiTypes.h"

class GdiSurface;
class ThreadMessageQueue;
class Window;
class WindowClass;

class WindowManager {
 public:
  static WindowManager& Get();

  // Classes. Each returns 0 / false and fills rdwError on failure.
  ATOM AddClass(const WNDCLASSEXW& krDescription, DWORD& rdwError);
  bool RemoveClass(LPCWSTR pszNameOrAtom, HINSTANCE hInstance, DWORD& rdwError);
  // The class a window of that name and module would get: the module's own
  // class first, then a global one.
  std::shared_ptr<WindowClass> FindClass(LPCWSTR pszNameOrAtom, HINSTANCE hInstance);

  // Windows. A new window is listed (and its handle valid) before it gets its
  // first message.
  std::shared_ptr<Window> AddWindow(const std::shared_ptr<WindowClass>& krspClass, HWND hwndParent,
                                    bool fMessageOnly, DWORD dwStyle, DWORD dwExStyle, HMENU hMenu,
                                    HINSTANCE hInstance);
  std::shared_ptr<Window> FindWindow(HWND hwnd);
  // Marks the window as being destroyed; false when it already was.
  bool BeginDestroy(HWND hwnd);
  std::vector<HWND> ChildrenOf(HWND hwnd);
  // Top-level windows (no parent, or an owner and the pop-up style) from the
  // top of the z-order down; a new one starts at the top.
  std::vector<HWND> TopLevelWindows();
  void BringToTop(HWND hwnd);
  bool SetStyle(HWND hwnd, DWORD dwStyle);
  bool SetExStyle(HWND hwnd, DWORD dwExStyle);
  bool SetProcessId(HWND hwnd, DWORD dwProcessId);
  void RemoveWindow(HWND hwnd);

  // The text the default window procedure keeps; false for no such window.
  bool SetText(HWND hwnd, const std::u16string& krstrText);
  bool GetText(HWND hwnd, std::u16string& rstrText);
  // Up to cchBuffer - 1 characters of the text and a terminator, copied
  // under the lock; -1 for no such window.
  long long CopyText(HWND hwnd, char16_t* pszBuffer, size_t cchBuffer);
  long long TextLength(HWND hwnd);

  // Placement and surface; false / null for no such window.
  bool SetPlacement(HWND hwnd, const RECT& krcPlacement);
  // A child of a right-to-left parent has its x measured from the parent's
  // right edge; the screen rectangle is where it shows.
  bool GetScreenRect(HWND hwnd, RECT& rrcScreen);
  // The placement as given: in the parent's (maybe mirrored) client coordinates.
  bool GetPlacement(HWND hwnd, RECT& rrcPlacement);
  bool GetClientSize(HWND hwnd, LONG& rcx, LONG& rcy);
  std::shared_ptr<GdiSurface> SurfaceOf(HWND hwnd);
  // Device contexts of a window: recorded at GetDC, taken back at ReleaseDC
  // (false when the window never handed that one out).
  bool AddDC(HWND hwnd, HDC hdc);
  bool TakeDC(HWND hwnd, HDC hdc);
  // The window that handed the context out (null: none).
  HWND WindowOfDC(HDC hdc);

  bool SetProp(HWND hwnd, LPCWSTR pszName, HANDLE hData);
  HANDLE GetProp(HWND hwnd, LPCWSTR pszName);
  HANDLE RemoveProp(HWND hwnd, LPCWSTR pszName);

  // Queues. The calling thread's queue is made on first use and closed when
  // the thread ends.
  std::shared_ptr<ThreadMessageQueue> CurrentQueue();
  std::shared_ptr<ThreadMessageQueue> QueueOf(DWORD dwThreadId);
  void ThreadEnded(DWORD dwThreadId);

  // Every live window, message-only ones included, in handle order.
  std::vector<HWND> AllWindows();

 private:
  WindowManager() = default;
  void UnlinkLocked(Window& rWindow);

  std::mutex m_mutex;
  std::vector<std::shared_ptr<WindowClass>> m_vClasses;
  std::unordered_map<ULONG_PTR, std::shared_ptr<Window>> m_mapWindows;
  std::unordered_map<DWORD, std::shared_ptr<ThreadMessageQueue>> m_mapQueues;
  std::vector<HWND> m_vZOrder;  // top-level windows, topmost first
  ULONG_PTR m_uLastHandle = 0x10000;
  ATOM m_uLastAtom = 0xC000;
};
