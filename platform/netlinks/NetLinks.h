#pragma once
// The network client libraries (libcurl, OpenLDAP, net-snmp) are loaded at
// the first call into them rather than with the program: a print job never
// calls them, and loading them with their dependencies cost every process
// of the platform a sixth of its start. Each library's functions that the
// platform calls are defined here, hidden in the module that links this
// library, and forward to the library's own, found once. The GDI stand-in
// loads cairo (and the X11 libraries it brings), the crypto stand-in
// libcrypto and the XPS stand-in libzip through Symbol likewise, and the GDI
// stand-in and the rendering utilities libjpeg (JpegLinks.cpp).
#include <string>
#include <vector>

namespace netlinks {

// The function of that name in the library of that soname, loaded at the
// first call. A library that finds no memory to load into throws
// std::bad_alloc; one that cannot be loaded otherwise ends the process as
// the program loader would have ended it.
void* Symbol(const char* pszSoname, const char* pszName);

// Whether this module has looked a function of that library up.
bool LookedUp(const char* pszSoname);

// The files and folders whose state decides which file Symbol would load
// for that soname, without loading it: every folder the loader searches
// from this module, its glibc-hwcaps folder (the loader looks below it),
// the file of that name in it, the loader's cache and the machine's
// preloads (the process's own, LD_PRELOAD, are its caller's to tell).
// False when the loader does not tell its folders.
bool LibraryPlaces(const char* pszSoname, std::vector<std::string>& rvPlaces);
// The file the process loaded for that soname; empty when it loaded none.
std::string LoadedLibrary(const char* pszSoname);

}  // namespace netlinks

// The library's function of the same name as the one being defined, found
// at its first call.
#define NETLINKS_FUNCTION(soname, name)                                                     \
  ([] {                                                                                     \
    static const auto s_pfn = reinterpret_cast<decltype(&::name)>(netlinks::Symbol(soname, #name)); \
    return s_pfn;                                                                           \
  }())
