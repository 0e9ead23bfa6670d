#include "NetLinks.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string_view>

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
  return pvSymbol;
}

}  // namespace netlinks
