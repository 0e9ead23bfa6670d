// The window utilities' checks carry the category "utils".
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils

#include "MessageOnlyWindow.h"

#include "OrdanAssert.h"
#include "UiWindows.h"
#include "dllentry.h"

namespace {

// The window property that leads from the window to its object.
const WCHAR kszObjectProperty[] = u"mow";

}  // namespace

MessageOnlyWindow::MessageOnlyWindow() : m_hWnd(nullptr) {}

MessageOnlyWindow::~MessageOnlyWindow() {
  // Fails while the window exists; the owner should have destroyed it.
  if (m_hWnd != nullptr) UnregisterClassW(m_csClassName, ghUtilitiesDllModule);
}

void MessageOnlyWindow::Dump() const {}

void MessageOnlyWindow::CreateMessageWindow(const CXString& krcsName) {
  if (m_hWnd != nullptr) return;
  m_csClassName = krcsName;

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(WNDCLASSEXW);
  wc.style = 0;
  wc.lpfnWndProc = &MessageOnlyWindow::SharedWindowProc;
  wc.hInstance = ghUtilitiesDllModule;
  wc.lpszClassName = m_csClassName;
  if (RegisterClassExW(&wc) == 0) {
    if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      X_ASSERT((false), u"Could not register Message Only Window");
      return;
    }
    // Several objects may share one class name, as long as the class is ours.
    WNDCLASSEXW wcExisting{};
    wcExisting.cbSize = sizeof(WNDCLASSEXW);
    if (!GetClassInfoExW(ghUtilitiesDllModule, m_csClassName, &wcExisting) ||
        wcExisting.lpfnWndProc != &MessageOnlyWindow::SharedWindowProc) {
      X_ASSERT((false), u"Message Only Window is registered but using a handler in a different process!!");
      return;
    }
  }
  m_hWnd = CreateWindowExW(0, m_csClassName, nullptr, 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                           ghUtilitiesDllModule, this);
}

void MessageOnlyWindow::DestroyMessageWindow() {
  if (m_hWnd == nullptr) return;
  DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
  // Fails while other objects' windows use the class; that is fine.
  UnregisterClassW(m_csClassName, ghUtilitiesDllModule);
  m_csClassName.Empty();
}

LRESULT MessageOnlyWindow::SharedWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  MessageOnlyWindow* poObject;
  if (uMsg == WM_NCCREATE) {
    const CREATESTRUCTW* pcs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetPropW(hWnd, kszObjectProperty, pcs->lpCreateParams);
    poObject = static_cast<MessageOnlyWindow*>(GetPropW(hWnd, kszObjectProperty));
  } else {
    poObject = static_cast<MessageOnlyWindow*>(GetPropW(hWnd, kszObjectProperty));
    // The object still receives this last message.
    if (uMsg == WM_NCDESTROY) RemovePropW(hWnd, kszObjectProperty);
  }
  if (poObject != nullptr) return poObject->MessageOnlyWinProc(hWnd, uMsg, wParam, lParam);
  return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

#undef ORDAN_FILE_CATEGORIES
