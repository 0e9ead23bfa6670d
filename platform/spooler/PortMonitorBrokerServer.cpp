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
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "Identity.h"
#include "LastError.h"
#include "PlatformSecurity.h"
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

std::string Utf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out.push_back(c >= 0x20 && c < 0x7F ? char(c) : '?');
  return out;
}

// One line per refused frame: when, the peer process, whom it claimed, what
// it asked; a flood of them stops at 1 MiB of log.
void LogRefusal(const std::u16string& channel, const PortMonitorBrokerFrame::Request& request) {
  const int fd =
      open(PortMonitorBrokerServer::LogPath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size > (1 << 20)) {
    close(fd);
    return;
  }
  const std::string line = std::to_string(time(nullptr)) + " refused " + Utf8(channel) + ": claims " +
                           Utf8(request.caller.Sid()) + " (" + Utf8(request.caller.UserName().substr(0, 64)) +
                           ") without its proof, command " + Utf8(request.command.substr(0, 64)) + "\n";
  const ssize_t written = write(fd, line.data(), line.size());
  (void)written;
  close(fd);
}

// A fresh key for this broker's life, readable by the local system account alone.
bool MakeKey(std::vector<BYTE>& rKey) {
  rKey.assign(PortMonitorBrokerFrame::kcbKey, 0);
  const int random = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (random < 0) return false;
  size_t got = 0;
  while (got < rKey.size()) {
    const ssize_t n = read(random, rKey.data() + got, rKey.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  close(random);
  if (got != rKey.size()) return false;
  const std::string path = PortMonitorBrokerServer::KeyPath();
  const std::string temporary = path + ".new";
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool written = write(fd, rKey.data(), rKey.size()) == ssize_t(rKey.size());
  close(fd);
  ObjectSecurity systemOnly;
  systemOnly.dacl = {{0, 0, 0x1F01FF, u"S-1-5-18"}};
  if (!written || !PlatformSecurity::Write(PlatformSecurity::HostFileObjectName(path), systemOnly) ||
      rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

// The connections being answered: a broker whose spooler has gone stays
// until they have, so that nobody who reached it loses an answer.
std::atomic<int> g_iServing{0};

// Answers the requests of one connection until its peer goes.
void Serve(int fd, std::u16string channel, std::vector<BYTE> key) {
  std::vector<BYTE> body, output;
  while (PortMonitorBrokerFrame::Receive(fd, true, body)) {
    PortMonitorBrokerFrame::Request request;
    PortMonitorBrokerFrame::Reply reply;
    if (!PortMonitorBrokerFrame::DecodeRequest(body.data(), body.size(), request)) break;
    if (!PortMonitorBrokerFrame::Proves(key, request)) {
      // Whoever wrote the frame did not get it from the spooler for that caller.
      LogRefusal(channel, request);
      reply.status = ERROR_ACCESS_DENIED;
      if (!PortMonitorBrokerFrame::Send(fd, PortMonitorBrokerFrame::EncodeReply(reply))) break;
      continue;
    }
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
  g_iServing.fetch_sub(1);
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

std::string PortMonitorBrokerServer::KeyPath() {
  const std::string socket = SocketPath();
  return socket.empty() ? std::string() : socket.substr(0, socket.size() - 5) + ".key";
}

std::string PortMonitorBrokerServer::LogPath() {
  const std::string socket = SocketPath();
  return socket.empty() ? std::string() : socket.substr(0, socket.size() - 5) + ".log";
}

std::vector<BYTE> PortMonitorBrokerServer::ReadKey() {
  const std::string path = KeyPath();
  if (path.empty() || !PlatformSecurity::CheckFileOpen(path, GENERIC_READ, false)) return {};
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return {};
  std::vector<BYTE> key(PortMonitorBrokerFrame::kcbKey + 1);
  const ssize_t n = read(fd, key.data(), key.size());
  close(fd);
  if (n != ssize_t(PortMonitorBrokerFrame::kcbKey)) return {};
  key.resize(size_t(n));
  return key;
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
  // The key comes before the socket: whoever reaches the socket finds it.
  std::vector<BYTE> key;
  if (!MakeKey(key)) return 2;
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
  const auto accept = [&]() {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return false;
    ucred peer{};
    socklen_t cb = sizeof(peer);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &cb) != 0 || peer.uid != geteuid()) {
      close(fd);
      return true;
    }
    g_iServing.fetch_add(1);
    std::thread(Serve, fd, ChannelName(nextChannel++, peer.pid), key).detach();
    return true;
  };
  while (true) {
    pollfd waiting{listener, POLLIN, 0};
    const int ready = poll(&waiting, 1, 500);
    if ((parentPid != 0 && getppid() != parentPid) || !SameFile(path, bound)) break;
    if (ready <= 0) continue;
    accept();
  }
  // Its spooler gone, the broker takes no one new: the socket and the lock
  // go first, so the next spooler's broker can start. Whoever connected
  // before (waiting in the backlog too) is answered to the end.
  if (SameFile(path, bound)) unlink(path.c_str());
  close(lock);
  while (true) {
    pollfd waiting{listener, POLLIN, 0};
    if (poll(&waiting, 1, 0) <= 0 || !accept()) break;
  }
  close(listener);
  while (g_iServing.load() > 0) usleep(20000);
  return 0;
}

}  // namespace plat
