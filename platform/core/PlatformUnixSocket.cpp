#include "PlatformUnixSocket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {

namespace {

int WithAddress(int fd, const std::string& path, bool bind) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  int folder = -1;
  std::string used = path;
  if (path.size() >= sizeof(address.sun_path)) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
      errno = ENAMETOOLONG;
      return -1;
    }
    folder = open(slash == 0 ? "/" : path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return -1;
    used = "/proc/self/fd/" + std::to_string(folder) + path.substr(slash);
    if (used.size() >= sizeof(address.sun_path)) {
      close(folder);
      errno = ENAMETOOLONG;
      return -1;
    }
  }
  std::memcpy(address.sun_path, used.c_str(), used.size() + 1);
  const int rc = bind ? ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address))
                      : ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  // The caller reads the call's errno (a refused connection, a missing folder).
  const int error = errno;
  if (folder >= 0) close(folder);
  errno = error;
  return rc;
}

}  // namespace

int BindUnixSocket(int fd, const std::string& path) { return WithAddress(fd, path, true); }

int ConnectUnixSocket(int fd, const std::string& path) { return WithAddress(fd, path, false); }

}  // namespace plat
