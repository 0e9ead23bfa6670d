#pragma once
// A device that never answers, on loopback: a UDP socket (its SNMP) and a
// listening TCP socket of the same port number (its web server) that take
// every request and answer none, as a device that is switched off behind a
// router would leave each request to its time-out. Map an address to Port()
// through ORDAN_DEVLINK_LOOPBACK_PEERS or DevlinkPeers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "FreeLoopbackPort.h"

namespace ordantest {

class SilentDevice {
 public:
  SilentDevice() {
    // The kernel picks the UDP port; the TCP one must be free as well.
    for (int iTry = 0; iTry < 20 && m_iPort == 0; ++iTry) {
      Close();
      m_iUdp = socket(AF_INET, SOCK_DGRAM, 0);
      m_iTcp = socket(AF_INET, SOCK_STREAM, 0);
      if (m_iUdp < 0 || m_iTcp < 0) continue;
      const int kiPort = BindLoopback(m_iUdp);
      if (kiPort == 0 || BindLoopback(m_iTcp, kiPort) == 0 || listen(m_iTcp, 16) != 0) continue;
      m_iPort = kiPort;
    }
  }
  ~SilentDevice() { Close(); }
  SilentDevice(const SilentDevice&) = delete;
  SilentDevice& operator=(const SilentDevice&) = delete;

  // 0 when no port could be held.
  int Port() const { return m_iPort; }
  // Its UDP socket, for a test that answers on it.
  int UdpSocket() const { return m_iUdp; }

  // The requests it took since the last call, unanswered: the datagrams
  // and the connections (each closed) waiting on its sockets.
  int TakeRequests() {
    int c = 0;
    char ab[2048];
    while (m_iUdp >= 0 && recv(m_iUdp, ab, sizeof ab, MSG_DONTWAIT) >= 0) ++c;
    for (pollfd oWaiting{m_iTcp, POLLIN, 0}; m_iTcp >= 0 && poll(&oWaiting, 1, 0) == 1; ++c) {
      const int kfd = accept(m_iTcp, nullptr, nullptr);
      if (kfd < 0) break;
      close(kfd);
    }
    return c;
  }

 private:
  void Close() {
    if (m_iUdp >= 0) close(m_iUdp);
    if (m_iTcp >= 0) close(m_iTcp);
    m_iUdp = m_iTcp = -1;
  }

  int m_iUdp = -1;
  int m_iTcp = -1;
  int m_iPort = 0;
};

}  // namespace ordantest
