#pragma once
// The one folder under which all platform state lives: registry hives,
// spooler database, mapped drives and per-user folders.
#include <cstdint>
#include <string>

#include "PlatformExport.h"

namespace plat {

class PLATCORE_API PlatformRoot {
 public:
  // $ORDAN_PLATFORM_ROOT when set and not empty, else ~/.local/state/ordan.
  // A file-system path (UTF-8), without a trailing slash. The environment is
  // looked at on every call, so a test that sets the variable is seen at once.
  static std::string Get();

  // Makes `path` the root of this process and of the processes it starts.
  static void Set(const std::string& path);

  // Changes whenever the root changes, so that caches of state below the old
  // root can let go of it.
  static uint64_t Generation();

  // The folder `relative` below the root, created with its parents (mode
  // 0700) when missing. Returns an empty string when it cannot be made.
  static std::string Folder(const std::string& relative);
};

// The host's folder for temporary files: $TMPDIR when it names one (an
// absolute path), else /tmp. Read on every call, as the root is.
PLATCORE_API std::string HostTempFolder();

}  // namespace plat
