#include "XWindow.h"

#include "CXString.h"
#include "UiDesktop.h"
#include "UiWindows.h"
#include "XProcess.h"

namespace {

CXString FileNameOf(const CXString& krcsPath) {
  const int iSlash = krcsPath.ReverseFind(u'\\');
  return iSlash >= 0 ? krcsPath.Mid(iSlash + 1) : krcsPath;
}

bool IsVisibleStyle(HWND hwnd) { return (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & WS_VISIBLE) != 0; }

}  // namespace

XWindow::XWindow() : m_hwndStart(nullptr), m_hwndFound(nullptr), m_dwTargetProcessId(0), m_fClimb(false) {}

XWindow::~XWindow() = default;

HWND XWindow::GetAppVisibleTopmostHWND(HWND hwnd) {
  m_fClimb = false;
  return GetAppHWND(hwnd);
}

HWND XWindow::GetAppVisibleParentHWND(HWND hwnd) {
  m_fClimb = true;
  return GetAppHWND(hwnd);
}

HWND XWindow::GetAppHWND(HWND hwnd) {
  m_hwndStart = hwnd;
  m_hwndFound = nullptr;
  m_dwTargetProcessId = 0;
  XProcess oProcess;
  PROCESSENTRY32W oEntry{};
  bool fFound = false;
  if (hwnd != nullptr) {
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hwnd, &dwProcessId);
    fFound = dwProcessId != 0 && oProcess.GetParentPID(oEntry, dwProcessId);
  }
  if (!fFound) fFound = oProcess.GetParentPID(oEntry, 0);
  if (!fFound) return nullptr;
  const CXString csFile = FileNameOf(XProcess::GetProcessExecutableName(oEntry.th32ProcessID));
  m_dwTargetProcessId =
      csFile.CompareNoCase(u"splwow64.exe") == 0 ? oEntry.th32ParentProcessID : oEntry.th32ProcessID;
  EnumWindows(EnumWindProc, reinterpret_cast<LPARAM>(this));
  return m_hwndFound;
}

BOOL XWindow::EnumWindProc(HWND hwnd, LPARAM lParam) {
  XWindow* pThis = reinterpret_cast<XWindow*>(lParam);
  if (pThis == nullptr || !IsVisibleStyle(hwnd) || hwnd == pThis->m_hwndStart) return TRUE;
  DWORD dwProcessId = 0;
  GetWindowThreadProcessId(hwnd, &dwProcessId);
  if (dwProcessId != pThis->m_dwTargetProcessId) return TRUE;
  pThis->m_hwndFound = hwnd;
  if (!pThis->m_fClimb) return FALSE;
  for (HWND hwndUp = GetParent(hwnd); hwndUp != nullptr; hwndUp = GetParent(hwndUp))
    if (IsVisibleStyle(hwndUp)) pThis->m_hwndFound = hwndUp;
  return FALSE;
}

bool XWindow::IsCurrentAppisExplorer(HWND hwnd) {
  if (hwnd == nullptr) return false;
  DWORD dwProcessId = 0;
  GetWindowThreadProcessId(hwnd, &dwProcessId);
  PROCESSENTRY32W oEntry{};
  if (dwProcessId == 0 || !XProcess().GetParentPID(oEntry, dwProcessId)) return false;
  return FileNameOf(XProcess::GetProcessExecutableName(oEntry.th32ProcessID)).CompareNoCase(u"explorer.exe") == 0;
}
