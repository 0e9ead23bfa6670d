#pragma once
// Loopback ports for a test's own servers.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ordantest {

// Binds the socket to the loopback address at the port given (0: one the
// kernel picks): the port bound, 0 when the bind failed.
inline int BindLoopback(int fd, int iPort = 0) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(iPort));
  socklen_t cb = sizeof a;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &cb) != 0)
    return 0;
  return ntohs(a.sin_port);
}

// A port no one holds at the moment of asking, for a socket of the kind
// given (SOCK_STREAM or SOCK_DGRAM); closed again before the server binds it.
inline int FreeLoopbackPort(int iSocketType) {
  const int fd = socket(AF_INET, iSocketType, 0);
  if (fd < 0) return 0;
  const int kiPort = BindLoopback(fd);
  close(fd);
  return kiPort;
}

}  // namespace ordantest
