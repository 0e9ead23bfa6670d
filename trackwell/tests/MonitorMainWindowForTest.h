#pragma once
// The monitor's main window for a test: a message-only window of a class of
// its own, standing as the monitor's main window until the scope ends.
#include "TestWindowClass.h"
#include "TrackerDlg.h"
#include "UiWindows.h"

class MonitorMainWindowForTest {
 public:
  explicit MonitorMainWindowForTest(LPCWSTR pszClass) {
    ordantest::RegisterDefaultWindowClass(pszClass, nullptr);  // a class once registered stays
    m_hWnd = CreateWindowExW(0, pszClass, u"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    g_hMonitorMainWindow = m_hWnd;
  }
  ~MonitorMainWindowForTest() {
    g_hMonitorMainWindow = m_hPrevious;
    if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
  }
  MonitorMainWindowForTest(const MonitorMainWindowForTest&) = delete;
  MonitorMainWindowForTest& operator=(const MonitorMainWindowForTest&) = delete;
  HWND Get() const { return m_hWnd; }

 private:
  HWND m_hPrevious = g_hMonitorMainWindow;
  HWND m_hWnd = nullptr;
};
