/*
 * Appends shell requests to one mutex-guarded list, which TakeShellExecutions empties, and answers
 * them with the fixed success value 42. Starting a browser is a separate second step, taken only
 * while the atomic flag is set, and its outcome is not reported to the caller. A null file is
 * refused with 2 before anything is recorded.
 */
#include "UiShell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "CodePages.h"

namespace {
struct ShellLog {
  std::mutex mutex;
  std::vector<plat::ShellExecution> v;
};
ShellLog& Log() {
  // Allocated once and not deleted, so the log stays usable while other static objects are
  // destroyed at exit.
  static ShellLog* s_p = new ShellLog;
  return *s_p;
}

std::atomic<bool> g_fLaunching{false};

bool IsWebAddress(const std::u16string& krs) {
  std::u16string s = krs.substr(0, 8);
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return s.rfind(u"http://", 0) == 0 || s.rfind(u"https://", 0) == 0;
}

// The browser opens the address; the launcher is not waited for beyond its
// own start (xdg-open hands over and ends).
void OpenInBrowser(const std::u16string& krsUrl) {
  static const char kszOpener[] = "/usr/bin/xdg-open";
  if (access(kszOpener, X_OK) != 0) return;
  std::string strUrl = plat::Utf8Of(krsUrl);
  char* argv[] = {const_cast<char*>(kszOpener), strUrl.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, kszOpener, nullptr, nullptr, argv, environ) == 0) waitpid(pid, nullptr, 0);
}
}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR, INT nShowCmd) {
  if (lpFile == nullptr) return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(2));  // file not found
  const std::u16string strVerb = lpOperation != nullptr ? lpOperation : u"";
  {
    // This scope ends before the browser is started, so a slow opener does not hold up other
    // threads that record requests.
    ShellLog& r = Log();
    std::lock_guard<std::mutex> guard(r.mutex);
    r.v.push_back(plat::ShellExecution{strVerb, lpFile, lpParameters != nullptr ? lpParameters : u"", nShowCmd});
  }
  if (g_fLaunching.load() && (strVerb.empty() || strVerb == u"open") && IsWebAddress(lpFile)) OpenInBrowser(lpFile);
  return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(42));
}

std::vector<plat::ShellExecution> plat::TakeShellExecutions() {
  ShellLog& r = Log();
  std::lock_guard<std::mutex> guard(r.mutex);
  std::vector<ShellExecution> v;
  v.swap(r.v);
  return v;
}

void plat::EnableShellLaunching(bool fEnable) { g_fLaunching = fEnable; }
