#pragma once
// The shell's verbs on a file or address (ShellExecuteW). Each request is
// recorded for tests and answers success (a value above 32). Only when a front
// end enables it is anything started: an "open" of an http or https address
// goes to xdg-open as its one argument (an argument vector, never a shell);
// other files and programs are never started here.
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
// Front ends (not tests) let web addresses open in the user's browser.
PLATUI_API void EnableShellLaunching(bool fEnable);
}  // namespace plat
