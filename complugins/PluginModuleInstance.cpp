#include "PluginModuleInstance.h"

#include "PlatformProcess.h"

constinit PluginModuleHandle ghInstance;

HINSTANCE& PluginModuleHandle::Handle() {
  // The module that holds this variable is the one carrying the code.
  static HINSTANCE s_hInstance = plat::GetModuleOfAddress(static_cast<const void*>(&s_hInstance));
  return s_hInstance;
}
