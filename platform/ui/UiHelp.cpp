#include "UiHelp.h"

#include <mutex>

namespace {
struct HelpLog {
  std::mutex mutex;
  std::vector<plat::ContextHelpRequest> v;
};
HelpLog& UiHelpLog() {
  static HelpLog* s_p = new HelpLog;
  return *s_p;
}
// A list has at most this many pairs; a longer one is cut (no terminator read past it).
constexpr size_t kcMaxHelpPairs = 4096;
}  // namespace

BOOL WinHelpW(HWND hWndMain, LPCWSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
  if (lpszHelp == nullptr || lpszHelp[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  plat::ContextHelpRequest oRequest{hWndMain, lpszHelp, uCommand, 0, {}};
  if (uCommand == HELP_WM_HELP || uCommand == HELP_CONTEXTMENU) {
    const DWORD* kpdw = reinterpret_cast<const DWORD*>(dwData);
    for (size_t i = 0; kpdw != nullptr && kpdw[2 * i] != 0 && i < kcMaxHelpPairs; ++i) {
      oRequest.vIdsAndContexts.push_back(kpdw[2 * i]);
      oRequest.vIdsAndContexts.push_back(kpdw[2 * i + 1]);
    }
  } else {
    oRequest.dwContext = dwData;
  }
  HelpLog& r = UiHelpLog();
  std::lock_guard<std::mutex> guard(r.mutex);
  r.v.push_back(std::move(oRequest));
  return TRUE;
}

std::vector<plat::ContextHelpRequest> plat::TakeContextHelpRequests() {
  HelpLog& r = UiHelpLog();
  std::lock_guard<std::mutex> guard(r.mutex);
  std::vector<ContextHelpRequest> v;
  v.swap(r.v);
  return v;
}
