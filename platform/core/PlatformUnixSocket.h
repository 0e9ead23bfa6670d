#pragma once
// Binding and connecting a local (AF_UNIX) socket at a host path of any
// length. A socket address holds 108 bytes; a longer path (a deep platform
// root or temporary folder the user chose) is reached through a descriptor
// of its folder, /proc/self/fd/N/<name>, so only the name must be short.
#include <string>

#include "PlatformTypes.h"

namespace plat {

// 0, or -1 with errno as the call set it (ENAMETOOLONG when even the name
// alone is too long for an address).
PLATCORE_API int BindUnixSocket(int fd, const std::string& path);
PLATCORE_API int ConnectUnixSocket(int fd, const std::string& path);

}  // namespace plat
