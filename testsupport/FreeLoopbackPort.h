#pragma once
// A loopback port no one holds at the moment of asking, for a test's own
// server: the kernel picks it for a socket of the kind given (SOCK_STREAM or
// SOCK_DGRAM), which is closed again before the server binds it.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ordantest {

inline int FreeLoopbackPort(int iSocketType) {
  const int fd = socket(AF_INET, iSocketType, 0);
  if (fd < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t cb = sizeof a;
  const bool kf = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &cb) == 0;
  close(fd);
  return kf ? ntohs(a.sin_port) : 0;
}

}  // namespace ordantest
