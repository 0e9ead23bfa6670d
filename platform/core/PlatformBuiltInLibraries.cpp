#include "PlatformBuiltInLibraries.h"

#include <list>
#include <mutex>
#include <string>

#include "PlatformSystemInfo.h"
#include "WideString.h"

namespace {

struct BuiltIn {
  std::u16string fileName;
  plat::BuiltInLookup lookup;
};

std::mutex g_builtInLock;
// A list keeps each entry's address, which is its handle.
std::list<BuiltIn>& Libraries() {
  static std::list<BuiltIn>* p = new std::list<BuiltIn>;
  return *p;
}

}  // namespace

namespace plat {

void RegisterBuiltInLibrary(const char16_t* pszFileName, BuiltInLookup pfnLookup) {
  std::lock_guard<std::mutex> guard(g_builtInLock);
  for (BuiltIn& entry : Libraries()) {
    if (lstrcmpiW(entry.fileName.c_str(), pszFileName) == 0) {
      entry.lookup = pfnLookup;
      return;
    }
  }
  Libraries().push_back(BuiltIn{pszFileName, pfnLookup});
}

HMODULE BuiltInLibraryHandle(LPCWSTR pszFullPath) {
  const std::u16string path(pszFullPath);
  const size_t slash = path.rfind(u'\\');
  if (slash == std::u16string::npos) return nullptr;
  WCHAR system[MAX_PATH] = {};
  const UINT cch = GetSystemDirectoryW(system, MAX_PATH);
  if (cch == 0 || cch >= MAX_PATH || lstrcmpiW(path.substr(0, slash).c_str(), system) != 0) return nullptr;
  const std::u16string file = path.substr(slash + 1);
  std::lock_guard<std::mutex> guard(g_builtInLock);
  for (BuiltIn& entry : Libraries())
    if (lstrcmpiW(entry.fileName.c_str(), file.c_str()) == 0) return reinterpret_cast<HMODULE>(&entry);
  return nullptr;
}

bool BuiltInProcAddress(HMODULE hModule, const char* pszProcName, FARPROC* ppfn) {
  std::lock_guard<std::mutex> guard(g_builtInLock);
  for (BuiltIn& entry : Libraries()) {
    if (reinterpret_cast<HMODULE>(&entry) != hModule) continue;
    *ppfn = entry.lookup(pszProcName);
    return true;
  }
  return false;
}

}  // namespace plat
