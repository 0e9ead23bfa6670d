#include "NetLinks.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <utility>

namespace netlinks {

namespace {

// Whether the loader's words say the library found no room: its segments
// could not be mapped, its records not allocated, or a file not opened with
// no cause given (the loader's cache of the libraries could not be mapped;
// a file that is not there says so). A library the program was built with
// fails to load otherwise only when it is gone or damaged.
bool LoaderRanShort(const char* pszWhy) {
  if (pszWhy == nullptr) return false;
  for (const char* pszSign : {"failed to map segment", "zero-fill pages", "memory", "cannot allocate", "cannot create"})
    if (std::strstr(pszWhy, pszSign) != nullptr) return true;
  const std::string_view kstrWhy(pszWhy), kstrNoCause = "cannot open shared object file";
  return kstrWhy.size() >= kstrNoCause.size() && kstrWhy.substr(kstrWhy.size() - kstrNoCause.size()) == kstrNoCause;
}

// GnuTLS, which libcurl and libldap pull in, starts itself when it is loaded
// and, short of memory, writes its own line to standard error before the
// program can say anything. Both libraries start it themselves before use,
// so the start at load is left out; set before main, while one thread runs.
[[gnu::constructor]] void LeaveTlsStartToItsUsers() { setenv("GNUTLS_NO_IMPLICIT_INIT", "1", 0); }

// The sonames Symbol loaded from, for LookedUp: the few of the links
// libraries, kept without an allocation (a loaded library's call is never
// failed for it).
std::mutex g_mutexLookedUp;
const char* g_apszLookedUp[16] = {};

bool IsLookedUp(const char* pszSoname) {
  for (const char* psz : g_apszLookedUp)
    if (psz != nullptr && std::strcmp(psz, pszSoname) == 0) return true;
  return false;
}

}  // namespace

void* Symbol(const char* pszSoname, const char* pszName) {
  // Local: the library's names stay out of the process's scope, which every
  // later symbol lookup walks.
  void* pvLibrary = dlopen(pszSoname, RTLD_LAZY | RTLD_LOCAL);
  void* pvSymbol = pvLibrary != nullptr ? dlsym(pvLibrary, pszName) : nullptr;
  if (pvSymbol == nullptr) {
    const char* kpszWhy = dlerror();
    // Memory is the program's to say, as for any other allocation.
    if (pvLibrary == nullptr && LoaderRanShort(kpszWhy)) throw std::bad_alloc();
    std::fprintf(stderr, "error while loading shared libraries: %s\n", kpszWhy != nullptr ? kpszWhy : pszName);
    std::fflush(stderr);
    _exit(127);
  }
  {
    const std::lock_guard<std::mutex> klock(g_mutexLookedUp);
    if (!IsLookedUp(pszSoname))
      for (const char*& rpsz : g_apszLookedUp)
        if (rpsz == nullptr) {
          rpsz = pszSoname;  // a soname is a literal of the module
          break;
        }
  }
  return pvSymbol;
}

bool LookedUp(const char* pszSoname) {
  const std::lock_guard<std::mutex> klock(g_mutexLookedUp);
  return IsLookedUp(pszSoname);
}

bool LibraryPlaces(const char* pszSoname, std::vector<std::string>& rvPlaces) {
  rvPlaces.clear();
  // This module's search: a load from it looks in its own run path, and the
  // loader lists the folders it searches for it. Only those there now: the
  // loader leaves out the missing ones it has tried, and the state of the
  // folder above shows one made.
  Dl_info info{};
  link_map* pModule = nullptr;
  if (dladdr1(reinterpret_cast<const void*>(&LibraryPlaces), &info, reinterpret_cast<void**>(&pModule), RTLD_DL_LINKMAP) ==
          0 ||
      pModule == nullptr)
    return false;
  Dl_serinfo sizes{};
  if (dlinfo(pModule, RTLD_DI_SERINFOSIZE, &sizes) != 0 || sizes.dls_size < sizeof(Dl_serinfo)) return false;
  const std::unique_ptr<char[]> kpBuffer(new char[sizes.dls_size]);
  Dl_serinfo* const kpInfo = reinterpret_cast<Dl_serinfo*>(kpBuffer.get());
  *kpInfo = sizes;
  if (dlinfo(pModule, RTLD_DI_SERINFO, kpInfo) != 0) return false;
  // A folder the search meets again, by another name too (a link to it),
  // answers as it did the first time.
  std::vector<std::pair<dev_t, ino_t>> vSeen;
  for (unsigned i = 0; i < kpInfo->dls_cnt; ++i) {
    const std::string kstrFolder = kpInfo->dls_serpath[i].dls_name;
    struct stat st {};
    if (kstrFolder.empty() || stat(kstrFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        std::find(vSeen.begin(), vSeen.end(), std::pair(st.st_dev, st.st_ino)) != vSeen.end())
      continue;
    vSeen.emplace_back(st.st_dev, st.st_ino);
    for (const std::string& krstr : {kstrFolder, kstrFolder + "/glibc-hwcaps", kstrFolder + "/" + pszSoname})
      rvPlaces.push_back(krstr);
  }
  // Before the system's folders the loader looks its cache up; the
  // machine's preloads come before any search.
  rvPlaces.emplace_back("/etc/ld.so.cache");
  rvPlaces.emplace_back("/etc/ld.so.preload");
  return true;
}

std::string LoadedLibrary(const char* pszSoname) {
  void* pvLibrary = dlopen(pszSoname, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
  if (pvLibrary == nullptr) return std::string();
  link_map* pMap = nullptr;
  std::string str;
  if (dlinfo(pvLibrary, RTLD_DI_LINKMAP, &pMap) == 0 && pMap != nullptr && pMap->l_name != nullptr) str = pMap->l_name;
  dlclose(pvLibrary);
  return str;
}

}  // namespace netlinks
