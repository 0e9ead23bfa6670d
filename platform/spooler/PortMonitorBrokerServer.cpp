#include "PortMonitorBrokerServer.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Identity.h"
#include "PlatformProcess.h"
#include "PlatformRoot.h"
#include "PortMonitorBroker.h"
#include "PortMonitorBrokerFrame.h"

namespace plat {

namespace {

std::u16string ChannelName(uint64_t id, pid_t pid) {
  const std::string text = "channel-" + std::to_string(id) + "-pid-" + std::to_string(pid);
  return std::u16string(text.begin(), text.end());
}

// Answers the requests of one connection until its peer goes.
void Serve(int fd, std::u16string channel) {
  std::vector<BYTE> body, output;
  while (PortMonitorBrokerFrame::Receive(fd, true, body)) {
    PortMonitorBrokerFrame::Request request;
    PortMonitorBrokerFrame::Reply reply;
    if (!PortMonitorBrokerFrame::DecodeRequest(body.data(), body.size(), request)) break;
    reply.output.assign(request.cbOutput, 0);
    reply.status = PortMonitorBroker::AnswerOnChannel(
        request.command, request.input.empty() ? nullptr : request.input.data(), DWORD(request.input.size()),
        reply.output.empty() ? nullptr : reply.output.data(), request.cbOutput, &reply.cbNeeded, request.caller,
        channel);
    // The output buffer travels back whole, and only with success.
    if (reply.status != 0) reply.output.clear();
    if (!PortMonitorBrokerFrame::Send(fd, PortMonitorBrokerFrame::EncodeReply(reply))) break;
  }
  PortMonitorBroker::ForgetChannel(channel);
  close(fd);
}

bool SameFile(const std::string& path, const struct stat& bound) {
  struct stat now;
  return stat(path.c_str(), &now) == 0 && now.st_ino == bound.st_ino && now.st_dev == bound.st_dev;
}

}  // namespace

std::string PortMonitorBrokerServer::SocketPath() {
  const std::string folder = PlatformRoot::Folder("spooler");
  const std::string path = folder + "/portkeep.sock";
  return folder.empty() || path.size() >= sizeof(sockaddr_un::sun_path) ? std::string() : path;
}

int PortMonitorBrokerServer::Run(int parentPid) {
  Identity::SetProcess(Identity::LocalSystem());
  SetProcessKind(ProcessKind::Spooler);
  const std::string path = SocketPath();
  if (path.empty()) return 2;
  // The folder's lock: held for the broker's life.
  const int lock = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) return 2;
  if (flock(lock, LOCK_EX | LOCK_NB) != 0) return 0;  // another broker serves this root
  unlink(path.c_str());
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof(address.sun_path) - 1);
  // Only this account may connect: the folders are the root's (mode 0700).
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(listener, 64) != 0)
    return 2;
  struct stat bound;
  if (stat(path.c_str(), &bound) != 0) return 2;
  uint64_t nextChannel = 1;
  while (true) {
    pollfd waiting{listener, POLLIN, 0};
    const int ready = poll(&waiting, 1, 500);
    if ((parentPid != 0 && getppid() != parentPid) || !SameFile(path, bound)) break;
    if (ready <= 0) continue;
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ucred peer{};
    socklen_t cb = sizeof(peer);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &cb) != 0 || peer.uid != geteuid()) {
      close(fd);
      continue;
    }
    std::thread(Serve, fd, ChannelName(nextChannel++, peer.pid)).detach();
  }
  if (SameFile(path, bound)) unlink(path.c_str());
  return 0;
}

}  // namespace plat
