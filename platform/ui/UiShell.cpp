#include "UiShell.h"

#include <mutex>

namespace {
struct ShellLog {
  std::mutex mutex;
  std::vector<plat::ShellExecution> v;
};
ShellLog& Log() {
  static ShellLog* s_p = new ShellLog;
  return *s_p;
}
}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR, INT nShowCmd) {
  if (lpFile == nullptr) return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(2));  // file not found
  ShellLog& r = Log();
  std::lock_guard<std::mutex> guard(r.mutex);
  r.v.push_back(plat::ShellExecution{lpOperation != nullptr ? lpOperation : u"", lpFile,
                                     lpParameters != nullptr ? lpParameters : u"", nShowCmd});
  return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(42));
}

std::vector<plat::ShellExecution> plat::TakeShellExecutions() {
  ShellLog& r = Log();
  std::lock_guard<std::mutex> guard(r.mutex);
  std::vector<ShellExecution> v;
  v.swap(r.v);
  return v;
}
