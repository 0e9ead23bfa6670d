/*
 * Static initialization registers Lookup under the library's name, Lookup hands out PrintUIEntryW,
 * and each call to that appends to a record the test functions copy out and clear.
 */
#include "PrintUI.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "PlatformBuiltInLibraries.h"

namespace {

std::mutex g_printUiLock;
std::vector<std::u16string> g_commandLines;
std::atomic<DWORD> g_result{0};

DWORD PrintUIEntryW(HWND, HINSTANCE, LPCWSTR pszCmdLine, int) {
  std::lock_guard<std::mutex> guard(g_printUiLock);
  // A null command line is recorded as an empty one.
  g_commandLines.emplace_back(pszCmdLine != nullptr ? pszCmdLine : u"");
  return g_result.load();
}

FARPROC Lookup(const char* pszProcName) {
  if (std::strcmp(pszProcName, "PrintUIEntryW") != 0) return nullptr;
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&PrintUIEntryW));
}

// The library is there as soon as the spooler is.
const bool g_registered = (plat::RegisterBuiltInLibrary(u"printui.dll", &Lookup), true);

}  // namespace

namespace plat {

std::vector<std::u16string> PrintUICommandLinesForTesting() {
  std::lock_guard<std::mutex> guard(g_printUiLock);
  return g_commandLines;
}

void ResetPrintUIForTesting(DWORD dwResult) {
  // One lock covers both changes, so no call lands between the clearing and the new result.
  std::lock_guard<std::mutex> guard(g_printUiLock);
  g_commandLines.clear();
  g_result.store(dwResult);
}

}  // namespace plat
