#pragma once
// Modules of code (shared objects loaded by path) belong to the COM
// stand-in, which registers these hooks when it is loaded; the module calls
// of this library (FreeLibrary, GetModuleFileNameW, GetModuleHandleW) ask
// them before they look at data and built-in libraries. A process without
// the COM stand-in has no code modules loaded by path.
#include <string>

#include "PlatformTypes.h"

namespace plat {

struct CodeModuleHooks {
  // True when the handle is a loaded code module: one reference dropped,
  // the last one unloads it.
  bool (*pfnRelease)(HMODULE hModule);
  // True, with the path the module was loaded by, for a loaded code module.
  bool (*pfnFileName)(HMODULE hModule, std::u16string& rPath);
  // A loaded code module named by its full path or by its file name; null
  // when none is.
  HMODULE (*pfnFind)(LPCWSTR pszName);
  // True, with the exported symbol's address or null, for a loaded code
  // module: looked up through the reference the module's loads hold.
  bool (*pfnSymbol)(HMODULE hModule, const char* pszName, void*& rpSymbol);
};

PLATCORE_API void RegisterCodeModuleHooks(const CodeModuleHooks& krHooks);

// The base of an object opened by dlopen: that of its dynamic section; null
// when the loader does not say.
PLATCORE_API HMODULE BaseOfOpenedObject(void* pvHandle);

}  // namespace plat
