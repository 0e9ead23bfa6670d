#include "NetLinks.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace netlinks {

void* Symbol(const char* pszSoname, const char* pszName) {
  // Local: the library's names stay out of the process's scope, which every
  // later symbol lookup walks.
  void* pvLibrary = dlopen(pszSoname, RTLD_LAZY | RTLD_LOCAL);
  void* pvSymbol = pvLibrary != nullptr ? dlsym(pvLibrary, pszName) : nullptr;
  if (pvSymbol == nullptr) {
    const char* kpszWhy = dlerror();
    std::fprintf(stderr, "error while loading shared libraries: %s\n", kpszWhy != nullptr ? kpszWhy : pszName);
    std::fflush(stderr);
    _exit(127);
  }
  return pvSymbol;
}

}  // namespace netlinks
