#pragma once
// The shell's verbs on a file or address (ShellExecuteW). Headless, nothing
// is started: each request is recorded for tests and answers success (a
// value above 32).
#include <string>
#include <vector>

#include "UiTypes.h"

PLATUI_API HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                                   LPCWSTR lpDirectory, INT nShowCmd);

namespace plat {
struct ShellExecution {
  std::u16string strVerb;
  std::u16string strFile;
  std::u16string strParameters;
  INT nShow;
};
// The requests since the last call, oldest first.
PLATUI_API std::vector<ShellExecution> TakeShellExecutions();
}  // namespace plat
