#pragma once
// ghInstance: the handle of the module that carries the plug-in code (each
// module keeps its own), found on first use: code run while another unit's
// static data is built gets it too, whatever the order the units start in.
// The object itself holds nothing, so it is ready before any unit starts.
// Tests may set it.
#include "PlatformTypes.h"

class PluginModuleHandle {
 public:
  constexpr PluginModuleHandle() = default;
  PluginModuleHandle(const PluginModuleHandle&) = delete;
  PluginModuleHandle& operator=(const PluginModuleHandle&) = delete;
  operator HINSTANCE() const { return Handle(); }
  PluginModuleHandle& operator=(HINSTANCE h) {
    Handle() = h;
    return *this;
  }

 private:
  static HINSTANCE& Handle();
};

extern PluginModuleHandle ghInstance;
