#include "PortMonitorBrokerServer.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <list>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "Identity.h"
#include "LastError.h"
#include "PlatformSecurity.h"
#include "PlatformProcess.h"
#include "PlatformRoot.h"
#include "PlatformUnixSocket.h"
#include "PortMonitorBroker.h"
#include "PortMonitorBrokerFrame.h"

namespace plat {

namespace {

constexpr int kLockPauseMs = 10;
constexpr int kLockAttempts = 1000;
// A connection proves itself by its first request, which a channel sends as
// soon as it is greeted: one that has not within the limit is ended, and
// of those still unproved only the newest few are kept. The spooler's
// processes hold one connection each.
constexpr auto kUnprovedLimit = std::chrono::seconds(3);
constexpr size_t kMostUnproved = 16;
constexpr size_t kMostConnections = 256;
// A connection is its account's (the caller of its first proved request),
// and one account holds at most half of them: another account's process
// finds room under any one account's load. The account's next connection
// is answered that the broker is too busy, and ends.
constexpr size_t kMostPerAccount = kMostConnections / 2;
// An ending broker looks at its connections every 2 ms, for 5 s at most.
constexpr int kEndingSteps = 2500;
constexpr useconds_t kEndingStepUs = 2000;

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

// Writes the key file: its descriptor (the local system account's alone)
// is in place before the file has a name, and the file gets its name whole,
// from a file that had none (or, where the file system cannot make one,
// from a fresh one beside it in the spooler's folder, which no file call
// but the local system account's reaches).
// False with errno why.
bool WriteKey(const std::vector<BYTE>& key) {
  const std::string path = PortMonitorBrokerServer::KeyPath();
  ObjectSecurity systemOnly;
  systemOnly.dacl = {{0, 0, 0x1F01FF, u"S-1-5-18"}};
  if (path.empty()) {
    errno = ENAMETOOLONG;
    return false;
  }
  if (!PlatformSecurity::Write(PlatformSecurity::HostFileObjectName(path), systemOnly)) {
    errno = GetLastError() == ERROR_DISK_FULL ? ENOSPC : EACCES;
    return false;
  }
  const std::string folder = path.substr(0, path.find_last_of('/'));
  int fd = open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
  const bool unnamed = fd >= 0;
  const std::string temporary = path + ".new";
  if (!unnamed) {
    unlink(temporary.c_str());
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  }
  if (fd < 0) return false;
  const ssize_t kcbWritten = write(fd, key.data(), key.size());
  bool written = kcbWritten == ssize_t(key.size());
  int error = written ? 0 : kcbWritten < 0 ? errno : ENOSPC;
  // The last broker's key goes first: renamed over it, the new file's data
  // would be written out at once (the file system's guard for replaced
  // files), a wait of its own on a busy disk. Nobody reads a key meanwhile
  // to any end: that broker's socket is gone and this one's is not made.
  if (written) unlink(path.c_str());
  if (written && unnamed) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    written = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
  } else if (written) {
    written = rename(temporary.c_str(), path.c_str()) == 0;
  }
  if (!written && error == 0) error = errno;
  close(fd);
  if (!written && !unnamed) unlink(temporary.c_str());
  errno = error;
  return written;
}

// Whether the key file still holds this broker's key.
bool KeyHeld(const std::vector<BYTE>& key) {
  std::vector<BYTE> now = PortMonitorBrokerServer::ReadKey();
  const bool kfHeld = now == key;
  explicit_bzero(now.data(), now.size());
  return kfHeld;
}

// A fresh key for this broker's life, readable by the local system account alone.
bool MakeKey(std::vector<BYTE>& rKey) {
  rKey.assign(PortMonitorBrokerFrame::kcbKey, 0);
  return PortMonitorBrokerFrame::FreshBytes(rKey.data(), rKey.size()) && WriteKey(rKey);
}

// Why the broker cannot start, said in one line on its standard error
// (its starter's) unless it was started ahead of any request (its starter
// may never need it), and the exit status that tells its starter.
int CannotStart(const std::string& what, int error, bool say) {
  const bool kfFull = error == ENOSPC || error == EDQUOT;
  const std::string folder = PlatformRoot::Folder("spooler");
  const std::string line = "portkeepd: the port monitor cannot start: " + what + " in " + folder + ": " +
                           (kfFull ? std::string("no space is left on that folder's disk") : std::strerror(error)) +
                           "\n";
  if (say) {
    const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    (void)written;
  }
  return kfFull ? PortMonitorBrokerServer::kExitDiskFull : PortMonitorBrokerServer::kExitCannotStart;
}

bool SameFile(const std::string& path, const struct stat& bound) {
  struct stat now;
  return stat(path.c_str(), &now) == 0 && now.st_ino == bound.st_ino && now.st_dev == bound.st_dev;
}

// The connections each account holds, shared by the connections' threads.
class Shares {
 public:
  // Counts a connection for the account; false when it holds its share.
  bool Take(const std::u16string& account) {
    std::lock_guard<std::mutex> guard(m_lock);
    size_t& rcHeld = m_held[account];
    if (rcHeld >= kMostPerAccount) return false;
    ++rcHeld;
    return true;
  }
  void Give(const std::u16string& account) {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_held.find(account);
    if (it != m_held.end() && --it->second == 0) m_held.erase(it);
  }

 private:
  std::mutex m_lock;
  std::map<std::u16string, size_t> m_held;
};

// Whose the socket path is: this broker's, given up by the broker as it
// ends (the connections it holds are still answered), or another's (they end).
enum class SocketState { kOwn, kEnding, kTaken };

// One connection's thread. The broker closes the descriptor after the join,
// so that no thread can meet its number reused.
struct Connection {
  int fd = -1;
  std::u16string channel;
  std::chrono::steady_clock::time_point accepted;
  std::atomic<bool> proved{false};
  std::atomic<bool> done{false};
  // Under the lock: whether the broker shut the connection down, and
  // whether its thread is answering a request. A request read after the
  // shutdown is not answered, so its channel asks the next broker once,
  // never a second time for what this one did.
  std::mutex state;
  bool ended = false;
  bool busy = false;
  std::thread thread;
};

// Ends the connection: its thread sees the end at its next read.
void End(Connection& rConnection) {
  std::lock_guard<std::mutex> guard(rConnection.state);
  if (rConnection.ended) return;
  rConnection.ended = true;
  shutdown(rConnection.fd, SHUT_RDWR);
}

// Marks the connection as answering a request; false when it was ended.
bool TakeRequest(Connection& rConnection) {
  std::lock_guard<std::mutex> guard(rConnection.state);
  if (rConnection.ended) return false;
  rConnection.busy = true;
  return true;
}

void RequestDone(Connection& rConnection) {
  std::lock_guard<std::mutex> guard(rConnection.state);
  rConnection.busy = false;
}

// Ends the connection when it waits for its next request and its channel
// holds no key of this broker (its next request could name one).
void EndIdle(Connection& rConnection) {
  std::lock_guard<std::mutex> guard(rConnection.state);
  if (rConnection.ended || rConnection.busy || PortMonitorBroker::ChannelHoldsKeys(rConnection.channel)) return;
  rConnection.ended = true;
  shutdown(rConnection.fd, SHUT_RDWR);
}

// Answers the requests of one connection until its peer goes or the broker
// shuts the connection down.
void Serve(int fd, std::u16string channel, const std::vector<BYTE>* pKey, Connection* pConnection,
           const std::atomic<SocketState>* pSocket, Shares* pShares, std::string path, struct stat bound) {
  Connection& rConnection = *pConnection;
  // Whose share the connection takes, once proved (SIDs in any case are one).
  bool counted = false;
  std::u16string account;
  const std::vector<BYTE>& key = *pKey;
  std::vector<BYTE> body, output, pending;
  PortMonitorBrokerFrame::Session session;
  // A request read after the socket path became another's is not answered:
  // whoever took it may be replaying what it took in.
  const auto stillOwn = [&] {
    const SocketState state = pSocket->load();
    return state == SocketState::kEnding || (state == SocketState::kOwn && SameFile(path, bound));
  };
  // A connection the broker runs out of memory for ends: its channel meets
  // the end as that of a broker that ended.
  try {
    bool greeted = PortMonitorBrokerFrame::Welcome(fd, key, session);
    while (greeted && PortMonitorBrokerFrame::Receive(fd, true, body, pending) && stillOwn() && TakeRequest(rConnection)) {
      PortMonitorBrokerFrame::Request request;
      PortMonitorBrokerFrame::Reply reply;
      if (!PortMonitorBrokerFrame::DecodeRequest(body.data(), body.size(), request)) break;
      const bool proved = PortMonitorBrokerFrame::Proves(key, session, request);
      ++session.next;
      if (proved && !counted) {
        for (char16_t c : request.caller.Sid()) account.push_back(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
        if (!pShares->Take(account)) {
          reply.status = RPC_S_SERVER_TOO_BUSY;
          PortMonitorBrokerFrame::Send(fd, PortMonitorBrokerFrame::EncodeReply(reply));
          break;
        }
        counted = true;
        rConnection.proved.store(true);
      }
      if (!proved) {
        // Whoever wrote the frame did not get it from the spooler for that caller.
        LogRefusal(channel, request);
        reply.status = ERROR_ACCESS_DENIED;
      } else {
        reply.output.assign(request.cbOutput, 0);
        reply.status = PortMonitorBroker::AnswerOnChannel(
            request.command, request.input.empty() ? nullptr : request.input.data(), DWORD(request.input.size()),
            reply.output.empty() ? nullptr : reply.output.data(), request.cbOutput, &reply.cbNeeded, request.caller,
            channel);
        // The output buffer travels back whole, and only with success.
        if (reply.status != 0) reply.output.clear();
      }
      const bool sent = PortMonitorBrokerFrame::Send(fd, PortMonitorBrokerFrame::EncodeReply(reply));
      RequestDone(rConnection);
      if (!sent) break;
    }
  } catch (const std::bad_alloc&) {
    RequestDone(rConnection);
  }
  PortMonitorBroker::ForgetChannel(channel);
  if (counted) pShares->Give(account);
  // The peer sees the end now, not at the next join.
  shutdown(fd, SHUT_RDWR);
  rConnection.done.store(true);
}

// Ends the connections that proved nothing within the limit.
void EndOverdue(std::list<Connection>& rConnections) {
  const auto kNow = std::chrono::steady_clock::now();
  for (Connection& rConnection : rConnections)
    if (!rConnection.proved.load() && kNow - rConnection.accepted >= kUnprovedLimit) End(rConnection);
}

// Room for one more connection: the oldest of too many unproved ones ends;
// false when the broker holds as many as it takes.
bool MakeRoom(std::list<Connection>& rConnections) {
  if (rConnections.size() >= kMostConnections) return false;
  size_t cUnproved = 0;
  Connection* pOldest = nullptr;
  for (Connection& rConnection : rConnections) {
    if (rConnection.proved.load()) continue;
    {
      std::lock_guard<std::mutex> guard(rConnection.state);
      if (rConnection.ended) continue;
    }
    ++cUnproved;
    if (pOldest == nullptr) pOldest = &rConnection;
  }
  if (cUnproved >= kMostUnproved && pOldest != nullptr) End(*pOldest);
  return true;
}

// Joins the finished connections, or with fAll every one after ending it:
// the process's libraries are taken down at its exit, under any thread
// still answering.
void Reap(std::list<Connection>& rConnections, bool fAll) {
  for (auto it = rConnections.begin(); it != rConnections.end();) {
    if (!fAll && !it->done.load()) {
      ++it;
      continue;
    }
    if (fAll) End(*it);
    it->thread.join();
    close(it->fd);
    it = rConnections.erase(it);
  }
}

}  // namespace

std::string PortMonitorBrokerServer::SocketPath() {
  const std::string folder = PlatformRoot::Folder("spooler");
  return folder.empty() ? std::string() : folder + "/portkeep.sock";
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
  const int fd = PlatformSecurity::OpenChecked(path, GENERIC_READ, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) return {};
  std::vector<BYTE> key(PortMonitorBrokerFrame::kcbKey + 1);
  const ssize_t n = read(fd, key.data(), key.size());
  close(fd);
  if (n != ssize_t(PortMonitorBrokerFrame::kcbKey)) return {};
  key.resize(size_t(n));
  return key;
}

int PortMonitorBrokerServer::Run(int parentPid, bool sayCannotStart, int lingerSeconds) {
  // The key lies in this process's memory: no other process of the
  // account reads or traces it, nor does a dump of it keep it.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  Identity::SetProcess(Identity::LocalSystem());
  SetProcessKind(ProcessKind::Spooler);
  const std::string path = SocketPath();
  if (path.empty()) return CannotStart("its socket has no name", ENAMETOOLONG, sayCannotStart);
  // The parent's end is seen at once through its process descriptor; the
  // check of its pid stays for kernels without one.
  int parent = parentPid != 0 ? int(syscall(SYS_pidfd_open, pid_t(parentPid), 0)) : -1;
  const auto parentGone = [parentPid] { return parentPid != 0 && getppid() != parentPid; };
  if (parentGone()) return 0;
  // The starter asks the broker to end (SIGTERM) before it ends itself, and
  // waits for it: the broker ends as it does when its starter has gone,
  // its writes done. The signal is read here, on no thread of its own (the
  // threads started below inherit it blocked); where it cannot be read, it
  // ends the broker at once.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
  const int stop = signalfd(-1, &stopping, SFD_CLOEXEC | SFD_NONBLOCK);
  if (stop < 0) pthread_sigmask(SIG_UNBLOCK, &stopping, nullptr);
  // The folder's lock, held for the broker's life. A broker still ending
  // holds it a little longer: this one waits for it (about 10 s at most)
  // rather than leave its parent with no broker at all.
  const int lock = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) return CannotStart("its lock cannot be made", errno, sayCannotStart);
  for (int attempt = 0; flock(lock, LOCK_EX | LOCK_NB) != 0; ++attempt) {
    if (attempt >= kLockAttempts || parentGone()) return 0;
    pollfd ending[2] = {{stop, POLLIN, 0}, {parent, POLLIN, 0}};
    if (poll(ending, 2, kLockPauseMs) > 0) return 0;
  }
  unlink(path.c_str());
  // The key comes before the socket: whoever reaches the socket finds it.
  std::vector<BYTE> key;
  if (!MakeKey(key)) {
    const int kError = errno;
    explicit_bzero(key.data(), key.size());
    return CannotStart("its key cannot be written", kError, sayCannotStart);
  }
  std::atomic<SocketState> socketState{SocketState::kOwn};
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Only this account may connect: the folders are the root's (mode 0700).
  if (listener < 0 || BindUnixSocket(listener, path) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(listener, 64) != 0)
    return CannotStart("its socket cannot be made", errno, sayCannotStart);
  struct stat bound;
  if (stat(path.c_str(), &bound) != 0) return CannotStart("its socket cannot be made", errno, sayCannotStart);
  // The hive is opened while the client makes its settings: its first
  // request would wait for it. Joined before the libraries go.
  // A broker started ahead of any request that the system would not give
  // its thread says nothing, as of any start that failed.
  std::thread ahead;
  std::atomic<bool> aheadDone{false};
  try {
    ahead = std::thread([&aheadDone] {
      PortMonitorBroker::SetUpAhead();
      aheadDone.store(true);
    });
  } catch (const std::system_error&) {
    if (sayCannotStart) throw;
    unlink(path.c_str());
    explicit_bzero(key.data(), key.size());
    return kExitCannotStart;
  }
  // Started, it says nothing more to its starter, whom it may outlive and
  // whose channel it does not keep: it serves every account.
  if (!kfSanitized && parentPid != 0) {
    if (const int kfdNull = open("/dev/null", O_WRONLY | O_CLOEXEC); kfdNull >= 0) {
      dup2(kfdNull, STDERR_FILENO);
      close(kfdNull);
    }
  }
  uint64_t nextChannel = 1;
  Shares shares;
  std::list<Connection> connections;
  const auto accept = [&]() {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return false;
    ucred peer{};
    socklen_t cb = sizeof(peer);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &cb) != 0 || peer.uid != geteuid()) {
      close(fd);
      return true;
    }
    if (!MakeRoom(connections)) {
      close(fd);
      return true;
    }
    // A connection the broker finds no memory (or thread) for is closed,
    // and the broker ends in order: serving on, it would leave every
    // request of its channels unserved, each asked again and again.
    bool emplaced = false;
    try {
      Connection& connection = connections.emplace_back();
      emplaced = true;
      connection.fd = fd;
      connection.channel = ChannelName(nextChannel++, peer.pid);
      connection.accepted = std::chrono::steady_clock::now();
      // The thread that opened the hive, done, is joined first: the
      // connection's thread takes its stack, mapped and touched already.
      if (aheadDone.load() && ahead.joinable()) ahead.join();
      connection.thread = std::thread(Serve, fd, connection.channel, &key, &connection, &socketState, &shares, path,
                                      bound);
      return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
    }
    if (emplaced) connections.pop_back();
    close(fd);
    return false;
  };
  int exitStatus = 0;
  // Once its starter has gone, a broker told to linger serves the root's
  // next jobs, until none has come for lingerSeconds.
  bool lingering = false;
  auto idleSince = std::chrono::steady_clock::now();
  while (true) {
    pollfd waiting[3] = {{listener, POLLIN, 0}, {stop, POLLIN, 0}, {parent, POLLIN, 0}};
    const int ready = poll(waiting, 3, 500);
    Reap(connections, false);
    EndOverdue(connections);
    const auto now = std::chrono::steady_clock::now();
    if (!SameFile(path, bound)) {
      // The path is another's now: the connections end at once.
      socketState = SocketState::kTaken;
      close(lock);
      close(listener);
      Reap(connections, true);
      if (ahead.joinable()) ahead.join();
      explicit_bzero(key.data(), key.size());
      return 0;
    }
    if ((waiting[1].revents & POLLIN) != 0) break;
    if (!lingering && (parentGone() || (waiting[2].revents & POLLIN) != 0)) {
      if (lingerSeconds <= 0) break;
      lingering = true;
      idleSince = now;
      if (parent >= 0) close(std::exchange(parent, -1));
    }
    if (lingering) {
      if (!connections.empty()) idleSince = now;
      else if (now - idleSince >= std::chrono::seconds(lingerSeconds)) break;
    }
    // A key deleted or replaced under the broker would refuse every new
    // channel until the broker's end: it is written again. A lingering
    // broker's key that went went with its root, whose removal is under way:
    // the broker ends instead of writing into it.
    if (!KeyHeld(key)) {
      if (lingering) break;
      WriteKey(key);
    }
    if (ready <= 0 || (waiting[0].revents & POLLIN) == 0) continue;
    if (!accept()) {
      exitStatus = kExitNoMemory;
      const ssize_t written = write(STDERR_FILENO, kszNoMemory, sizeof kszNoMemory - 1);
      (void)written;
      break;
    }
  }
  socketState = SocketState::kEnding;
  // Its spooler gone or ending, the broker takes no one new: the socket and
  // the lock go first, so the next spooler's broker can start, and whoever
  // waits in the backlog reaches that one. A request under way is answered,
  // and so is a channel that holds keys of this broker while it stays (a
  // few seconds at most); every other connection ends as soon as it waits
  // for its next request, which its channel then takes to the next broker.
  // Then the rest are ended and every thread is joined before the process's
  // libraries go.
  if (SameFile(path, bound)) unlink(path.c_str());
  close(lock);
  close(listener);
  for (int i = 0; i < kEndingSteps && !connections.empty(); ++i) {
    for (Connection& rConnection : connections) EndIdle(rConnection);
    Reap(connections, false);
    if (!connections.empty()) usleep(kEndingStepUs);
  }
  Reap(connections, true);
  if (ahead.joinable()) ahead.join();
  explicit_bzero(key.data(), key.size());
  return exitStatus;
}

}  // namespace plat
