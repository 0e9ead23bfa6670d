#include "PortMonitorBrokerClient.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <limits.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "LastError.h"
#include "OwnerHold.h"
#include "PlatformProcess.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "PlatformUnixSocket.h"
#include "PortMonitorBrokerFrame.h"
#include "PortMonitorBrokerServer.h"
#include "SpoolerPorts.h"

extern char** environ;

namespace plat {

namespace {

constexpr DWORD kServerUnavailable = 1722;
// A broker just started listens within milliseconds, so it is looked for
// every millisecond; one that is ending is asked again every 10 ms.
constexpr auto kReachLimit = std::chrono::seconds(10);
constexpr auto kEndingLimit = std::chrono::seconds(1);
constexpr long kStartingStepMs = 1;
constexpr long kEndingStepMs = 10;
// Every wait on the broker is bounded: the greeting (and a connection the
// broker's backlog holds); an answer, which a request the store makes wait
// (20 s at most) may take; and the broker's own end, its grace of a few
// seconds and a request under way. A broker past one is stopped or hung.
constexpr int kGreetingSeconds = 10;
constexpr int kAnswerSeconds = 30;
constexpr int kEndSeconds = 30;
std::atomic<int> g_iWaitLimitSeconds{0};  // a test's cap on each (0: none)

int Bounded(int iSeconds) {
  const int kiCap = g_iWaitLimitSeconds.load();
  return kiCap > 0 && kiCap < iSeconds ? kiCap : iSeconds;
}

bool SetWaits(int fd, int iSeconds) {
  const timeval kLimit{iSeconds, 0};
  return setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &kLimit, sizeof kLimit) == 0 &&
         setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &kLimit, sizeof kLimit) == 0;
}

// Whether the last read or write on a socket failed for its time running out.
bool TimedOut() { return errno == EAGAIN || errno == EWOULDBLOCK; }

void Pause(long ms) {
  timespec delay{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&delay, nullptr);
}

// The last broker of the process that could not start: for which root's
// socket, when, and what the exchanges answer meanwhile. The process's: a
// client of its next installation meets the same disk.
struct CannotStart {
  std::mutex lock;
  std::string socket;
  std::chrono::steady_clock::time_point at;
  std::chrono::steady_clock::duration lasts = kReachLimit;
  DWORD dwStatus = 0;
};

CannotStart& LastCannotStart() {
  static CannotStart* s = new CannotStart();  // outlives every static user
  return *s;
}

// What the exchanges answer for the root while its broker is known not to
// start; 0 when it is not.
DWORD CannotStartFor(const std::string& socketPath) {
  CannotStart& last = LastCannotStart();
  std::lock_guard<std::mutex> guard(last.lock);
  if (last.dwStatus == 0 || last.socket != socketPath || std::chrono::steady_clock::now() - last.at >= last.lasts)
    return 0;
  return last.dwStatus;
}

void NoteCannotStart(const std::string& socketPath, DWORD dwStatus,
                     std::chrono::steady_clock::duration lasts = kReachLimit) {
  CannotStart& last = LastCannotStart();
  std::lock_guard<std::mutex> guard(last.lock);
  last.socket = socketPath;
  last.at = std::chrono::steady_clock::now();
  last.lasts = lasts;
  last.dwStatus = dwStatus;
}

// The last broker that let a wait of the process's run out, for which
// root's socket, and when: it is not asked again while it listens there
// (another process's cannot be ended, and a broker started beside it would
// wait for its lock). A second one within a minute says the cause is not
// the broker's (its store held, the machine stalled): no broker is waited
// for during the next minute.
constexpr auto kSilentLimit = std::chrono::seconds(60);
struct Silent {
  std::mutex lock;
  std::string socket;
  pid_t pid = 0;
  std::chrono::steady_clock::time_point at;
};

Silent& LastSilent() {
  static Silent* s = new Silent();  // outlives every static user
  return *s;
}

bool IsSilent(const std::string& socketPath, pid_t pid) {
  Silent& last = LastSilent();
  std::lock_guard<std::mutex> guard(last.lock);
  return pid > 0 && last.pid == pid && last.socket == socketPath;
}

// Whether another broker of the socket was silent within the limit.
bool NoteSilent(const std::string& socketPath, pid_t pid) {
  Silent& last = LastSilent();
  std::lock_guard<std::mutex> guard(last.lock);
  const auto kNow = std::chrono::steady_clock::now();
  const bool kfAgain = last.pid != 0 && last.pid != pid && last.socket == socketPath && kNow - last.at < kSilentLimit;
  last.socket = socketPath;
  last.pid = pid;
  last.at = kNow;
  return kfAgain;
}

// The broker's words held for the program (plat::HoldBrokerWords), or
// dropped once its job failed.
enum class WordsHold { None, Held, Dropped };
std::mutex g_wordsLock;
WordsHold g_eWordsHold = WordsHold::None;
std::string g_strHeldWords;

void SayWords(const char* pch, size_t cch) {
  for (size_t done = 0; done < cch;) {
    const ssize_t kcbWritten = write(STDERR_FILENO, pch + done, cch - done);
    if (kcbWritten < 0 && errno == EINTR) continue;
    if (kcbWritten <= 0) break;
    done += size_t(kcbWritten);
  }
}

// Passes on what the broker said on its standard error (the pipe's end,
// which never blocks) to this process's own, as far as it has come.
// Says the words, or holds them while the program holds them.
void SayOrHold(const char* pch, size_t cch) {
  std::lock_guard<std::mutex> lock(g_wordsLock);
  if (g_eWordsHold == WordsHold::None)
    SayWords(pch, cch);
  else if (g_eWordsHold == WordsHold::Held && g_strHeldWords.size() < 64 * 1024)
    g_strHeldWords.append(pch, cch);
}

void PassOnWords(int fdWords) {
  if (fdWords < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t kcb = read(fdWords, buffer, sizeof buffer);
    if (kcb < 0 && errno == EINTR) continue;
    if (kcb <= 0) return;
    SayOrHold(buffer, size_t(kcb));
  }
}

// The broker's program folder, opened (a descriptor that only names it),
// and judged with the program in it as what was opened: the broker serves
// every account as the local system account, so it starts only from a
// file that no plain user may change (write, give another access list or
// owner, remove or rename), in a folder where none may lay another in its
// place, as the file calls judge them. -1 with why, in words, when it may
// not start.
int OpenBrokerFolder(const std::string& program, std::string& rWhy) {
  const size_t kcut = program.find_last_of('/');
  const std::string kFolder = kcut == std::string::npos ? std::string() : program.substr(0, kcut);
  const int fd = kFolder.empty() ? -1 : open(kFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstatat(fd, "portkeepd", &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
    rWhy = (program.empty() ? std::string("its program") : program) + " is not there";
    if (fd >= 0) close(fd);
    return -1;
  }
  char szReal[PATH_MAX + 1];
  const ssize_t kcch = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), szReal, PATH_MAX);
  const std::string kReal = kcch > 0 ? std::string(szReal, size_t(kcch)) : std::string();
  const std::string kProgram = kReal + "/portkeepd";
  // Judged together (one look at the root for both), the folder first: it
  // is the one named when both are open.
  const size_t kiOpen = PlatformSecurity::FirstAPlainUserMayChange({kReal, kProgram});
  if (kiOpen == 0)
    rWhy = kReal + " is a folder a plain user may change";
  else if (kiOpen == 1)
    rWhy = kProgram + " is a file a plain user may change";
  else
    return fd;
  close(fd);
  return -1;
}

// Waits at most the seconds for the child to end, and reaps it; what it
// says meanwhile is passed on.
bool Reaped(pid_t pid, int iSeconds, int fdWords) {
  const auto kUntil = std::chrono::steady_clock::now() + std::chrono::seconds(iSeconds);
  // The child's end is seen as it comes through its process descriptor,
  // not at the next of regular looks (every 2 ms on a kernel without one).
  const int kfdChild = int(syscall(SYS_pidfd_open, pid, 0));
  bool fReaped = false;
  for (;;) {
    PassOnWords(fdWords);
    const pid_t kGot = waitpid(pid, nullptr, WNOHANG);
    if (kGot == pid || (kGot < 0 && errno != EINTR)) {
      fReaped = true;
      break;
    }
    const auto kNow = std::chrono::steady_clock::now();
    if (kNow >= kUntil) break;
    if (kfdChild < 0) {
      Pause(2);
      continue;
    }
    // What it says meanwhile is passed on at least every 100 ms.
    const auto kLeft = std::chrono::ceil<std::chrono::milliseconds>(kUntil - kNow).count();
    pollfd child{kfdChild, POLLIN, 0};
    poll(&child, 1, int(std::min<decltype(kLeft)>(kLeft, 100)));
  }
  if (kfdChild >= 0) close(kfdChild);
  return fReaped;
}

// How long the brokers this process starts serve on idle after its end (0:
// they end with it; see LetBrokersOutliveTheProcess).
std::atomic<int> g_iLingerSeconds{0};

// The broker pid (the root's, as its socket's peer) ended when it lingers
// without the starter it names (that process is no longer its parent):
// true once it has gone. Any other broker is left alone.
bool EndedLingering(pid_t pid) {
  const std::vector<std::string> kvArgs = progargs::ProcessArguments(pid);
  const auto kValueOf = [&kvArgs](const char* pszOption) {
    for (size_t i = 1; i + 1 < kvArgs.size(); ++i)
      if (kvArgs[i] == pszOption) return kvArgs[i + 1];
    return std::string();
  };
  const std::string kstrStarter = kValueOf("--parent");
  if (kValueOf("--linger").empty() || kstrStarter.empty() || kValueOf("--root") != PlatformRoot::Get()) return false;
  long lParent = 0;
  if (progargs::ProcessState(pid, &lParent) == '\0' || std::to_string(lParent) == kstrStarter) return false;
  kill(pid, SIGKILL);
  // Gone once it is no more than its exit status (its socket, lock and
  // store closed): a second at most.
  for (int i = 0; i < 100; ++i) {
    if (progargs::ProcessEnded(pid)) return true;
    Pause(10);
  }
  return false;
}

// Variables a test hands on to the brokers it starts (see PassToBrokerForTesting).
std::mutex g_passedLock;
std::vector<std::string>& PassedForTesting() {
  static auto* s = new std::vector<std::string>();  // outlives every static user
  return *s;
}

// The broker's environment: its own, never its starter's, for it serves
// every account as the local system account; a variable of the starter's
// (a library to preload, a library path, a locale) would put the starter's
// choice into every account's requests. It reads the root from its command
// line; the variable names the same root for whatever asks the
// environment. A sanitizer's build passes on the sanitizer's settings (its
// suppressions, its symbolizer), which only the tests' runs have.
std::vector<std::string> BrokerEnvironment(const std::string& root) {
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "ORDAN_PLATFORM_ROOT=" + root};
  std::vector<std::string> passed;
  if (PortMonitorBrokerServer::kfSanitized)
    passed = {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "ASAN_SYMBOLIZER_PATH"};
  {
    std::lock_guard<std::mutex> guard(g_passedLock);
    passed.insert(passed.end(), PassedForTesting().begin(), PassedForTesting().end());
  }
  for (const std::string& krName : passed)
    if (const char* kpszValue = std::getenv(krName.c_str()); kpszValue != nullptr)
      environment.push_back(krName + "=" + kpszValue);
  return environment;
}

}  // namespace

PortMonitorBrokerClient::PortMonitorBrokerClient() = default;

PortMonitorBrokerClient::~PortMonitorBrokerClient() { End(); }

void PortMonitorBrokerClient::End() {
  std::lock_guard<std::mutex> guard(m_lock);
  // The connection goes first: the broker then holds nothing of ours.
  Disconnect();
  StopStarted(true);
}

std::string PortMonitorBrokerClient::ProgramPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&PortMonitorBrokerServer::SocketPath), &info) == 0 || info.dli_fname == nullptr)
    return std::string();
  std::string library = info.dli_fname;
  const size_t cut = library.find_last_of('/');
  return (cut == std::string::npos ? std::string(".") : library.substr(0, cut)) + "/portkeepd";
}

void PortMonitorBrokerClient::Disconnect() {
  // After a fork the descriptor is the parent's connection too: closing this
  // copy leaves the parent's open.
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  m_peer = 0;
  m_fdPid = 0;
  m_socket.clear();
  m_fdGeneration = 0;
  m_key.clear();
  m_session = PortMonitorBrokerFrame::Session();
}

void PortMonitorBrokerClient::StopStarted(bool fLetLinger) {
  // A broker started to linger that served this object lives on for the
  // root's next jobs: it holds nothing of this process's (its standard
  // error went nowhere before it served), and its answers were its writes.
  // One that never served ends as any other does, saying why it could not.
  if (fLetLinger && m_startedLingers && m_startedServed && m_started > 0 && m_startedBy == getpid() &&
      !StartedEnded()) {
    m_started = 0;
    CloseWords();
    return;
  }
  // A child made by fork did not start the broker: it is its parent's.
  if (m_started > 0 && m_startedBy == getpid()) {
    // Asked to end, the broker answers what is under way and closes the
    // store; it is waited for, so that nothing of it writes after us. A
    // stopped broker is let run on first, and reads the request; one that
    // has not ended within the bound is hung, and is killed. Never a
    // SIGCONT after the request: the broker may have reached its exit by
    // then, where a sanitizer's leak check stops it to trace it, and the
    // SIGCONT would discard that stop: the check would wait for it, and
    // this job for the broker, the whole bound.
    if (ProcessStopped(DWORD(m_started))) kill(m_started, SIGCONT);
    kill(m_started, SIGTERM);
    if (!Reaped(m_started, Bounded(kEndSeconds), m_startedWords)) {
      kill(m_started, SIGKILL);
      Reaped(m_started, Bounded(kEndSeconds), m_startedWords);
    }
    PassOnWords(m_startedWords);
  }
  m_started = 0;
  CloseWords();
}

void PortMonitorBrokerClient::CloseWords() {
  if (m_startedWords >= 0) close(m_startedWords);
  m_startedWords = -1;
}

void PortMonitorBrokerClient::PassToBrokerForTesting(const std::vector<std::string>& krvNames) {
  std::lock_guard<std::mutex> guard(g_passedLock);
  PassedForTesting() = krvNames;
}

bool PortMonitorBrokerClient::StartedIs(pid_t pid) const {
  return pid > 0 && m_started == pid && m_startedBy == getpid();
}

DWORD PortMonitorBrokerClient::Silenced(const std::string& socketPath, pid_t pid) {
  // A broker that lingers with its starter gone has no one else to end it
  // when it is stopped or hung: the job that finds it so ends it and goes
  // to the next.
  if (!StartedIs(pid) && EndedLingering(pid)) return 0;
  const bool kfKnown = IsSilent(socketPath, pid);
  const bool kfAgain = NoteSilent(socketPath, pid);
  if (!StartedIs(pid)) {
    // Said once, where the broker is first found so: every exchange after
    // it answers at once.
    static const char kszAnothers[] =
        "portkeepd: the port monitor left a request unanswered (stopped or hung); its requests are refused "
        "while it stays\n";
    if (!kfKnown) SayOrHold(kszAnothers, sizeof kszAnothers - 1);
    return kServerUnavailable;
  }
  StopStarted();
  if (!kfAgain) return 0;
  static const char kszAgain[] =
      "portkeepd: no port monitor answered in time; its requests are refused for a minute\n";
  SayOrHold(kszAgain, sizeof kszAgain - 1);
  NoteCannotStart(socketPath, kServerUnavailable, kSilentLimit);
  return kServerUnavailable;
}

void PortMonitorBrokerClient::LimitWaitsForTesting(int iSeconds) { g_iWaitLimitSeconds = iSeconds; }

bool PortMonitorBrokerClient::Connected(const std::string& socketPath) {
  if (m_fd >= 0 && m_fdPid == getpid() && m_socket == socketPath) return true;
  Disconnect();
  return false;
}

bool PortMonitorBrokerClient::Connect(const std::string& socketPath) {
  m_silent = 0;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A broker that does not take connections holds one in its backlog as
  // long as the greeting may last.
  if (!SetWaits(fd, Bounded(kGreetingSeconds)) || ConnectUnixSocket(fd, socketPath) != 0) {
    close(fd);
    return false;
  }
  ucred peer{};
  socklen_t cb = sizeof(peer);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &cb) != 0) peer.pid = 0;
  if (IsSilent(socketPath, peer.pid)) {
    close(fd);
    m_silent = peer.pid;
    return false;
  }
  // The broker's key, read as the spooler once a broker answers (no socket,
  // no key to read): the channel proves each caller with it. The peer
  // proves it holds that key before it hears any caller, so a socket laid
  // in the broker's place by another is left at once, and so is a key read
  // while the broker's successor writes its own (an ending broker still
  // answers whoever reached it): the greeting fails, and the connection is
  // made again.
  // A peer that never greets back is no broker either: the greeting waits
  // 10 s at most, and a broker that lets it run out is asked no more.
  std::vector<BYTE> key;
  {
    Identity::ThreadScope asSpooler(Identity::LocalSystem());
    key = PortMonitorBrokerServer::ReadKey();
  }
  PortMonitorBrokerFrame::Session session;
  if (key.empty()) {
    close(fd);
    return false;
  }
  errno = 0;
  if (!PortMonitorBrokerFrame::Greet(fd, key, session)) {
    if (TimedOut() && peer.pid > 0) m_silent = peer.pid;
    close(fd);
    return false;
  }
  if (!SetWaits(fd, Bounded(kAnswerSeconds))) {
    close(fd);
    return false;
  }
  m_fd = fd;
  m_peer = peer.pid;
  if (peer.pid == m_started) m_startedServed = true;
  m_fdPid = getpid();
  m_socket = socketPath;
  m_fdGeneration = m_pathGeneration;
  m_key = std::move(key);
  m_session = std::move(session);
  return true;
}

bool PortMonitorBrokerClient::StartedEnded() {
  int status = 0;
  if (m_started <= 0 || waitpid(m_started, &status, WNOHANG) == 0) return false;
  m_started = 0;
  m_startedExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Why it could not start, said to this process's starter as the broker
  // said it (a child made by fork leaves them to its parent). One started
  // ahead that failed before it served is followed by one started for the
  // request, which says the same: it is said once.
  if (m_startedBy == getpid() && !(m_startedAhead && StartedFailedUnserved())) PassOnWords(m_startedWords);
  CloseWords();
  return true;
}

bool PortMonitorBrokerClient::StartedFailedUnserved() const { return !m_startedServed && m_startedExit != 0; }

bool PortMonitorBrokerClient::Start(bool ahead) {
  // A broker of an earlier root is of no more use.
  StartedEnded();
  StopStarted();
  const std::string program = ProgramPath();
  std::string why;
  const int image = OpenBrokerFolder(program, why);
  if (image < 0) {
    const std::string kWords = "portkeepd: the port monitor cannot start: " + why + "\n";
    SayOrHold(kWords.data(), kWords.size());
    NoteCannotStart(PortMonitorBrokerServer::SocketPath(), kServerUnavailable);
    return false;
  }
  const std::string root = PlatformRoot::Get();
  const std::string parent = std::to_string(getpid());
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--root"),
                             const_cast<char*>(root.c_str()), const_cast<char*>("--parent"),
                             const_cast<char*>(parent.c_str())};
  if (ahead) argv.push_back(const_cast<char*>("--ahead"));
  // A broker given a test's variables, or a sanitizer build's (which keeps
  // this process's standard error), ends with this process.
  const int kiLinger = g_iLingerSeconds.load();
  bool fLingers = kiLinger > 0 && !PortMonitorBrokerServer::kfSanitized;
  if (fLingers) {
    std::lock_guard<std::mutex> guard(g_passedLock);
    fLingers = PassedForTesting().empty();
  }
  std::string strLinger;
  if (fLingers) {
    strLinger = std::to_string(kiLinger);
    argv.push_back(const_cast<char*>("--linger"));
    argv.push_back(strLinger.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> environment = BrokerEnvironment(root);
  std::vector<char*> envp;
  for (std::string& rEntry : environment) envp.push_back(rEntry.data());
  envp.push_back(nullptr);
  // The broker serves every account: it holds none of its starter's
  // descriptors. What it says while it starts comes through a pipe of
  // this object's, passed on once it has ended. A sanitizer's build gives it
  // this process's standard error, which its report at its end reaches
  // whenever it ends.
  int words[2] = {-1, -1};
  const auto closeWords = [&words, image] {
    for (int& rfd : words)
      if (rfd >= 0) close(std::exchange(rfd, -1));
    close(image);
  };
  if (!PortMonitorBrokerServer::kfSanitized && pipe2(words, O_CLOEXEC | O_NONBLOCK) != 0) {
    closeWords();
    return false;
  }
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    closeWords();
    return false;
  }
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (words[1] >= 0) posix_spawn_file_actions_adddup2(&actions, words[1], STDERR_FILENO);
  // It starts from the folder judged, by its descriptor's name (the broker
  // lets that descriptor go as it starts).
  posix_spawn_file_actions_adddup2(&actions, image, PortMonitorBrokerServer::kfdImage);
  posix_spawn_file_actions_addclosefrom_np(&actions, PortMonitorBrokerServer::kfdImage + 1);
  // It starts with the signal that asks it to end held back, until it
  // reads it: one asked at once still ends in order.
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    closeWords();
    return false;
  }
  sigset_t held, defaults;
  pthread_sigmask(SIG_SETMASK, nullptr, &held);
  sigaddset(&held, SIGTERM);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigmask(&attributes, &held);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const std::string kImage = "/proc/self/fd/" + std::to_string(PortMonitorBrokerServer::kfdImage) + "/portkeepd";
  const bool spawned = posix_spawn(&pid, kImage.c_str(), &actions, &attributes, argv.data(), envp.data()) == 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (words[1] >= 0) close(std::exchange(words[1], -1));
  close(image);
  if (!spawned) {
    for (int& rfd : words)
      if (rfd >= 0) close(std::exchange(rfd, -1));
    return false;
  }
  m_started = pid;
  m_startedBy = getpid();
  m_startedWords = words[0];
  m_startedSocket = PortMonitorBrokerServer::SocketPath();
  m_startedExit = -1;
  m_startedAhead = ahead;
  m_startedServed = false;
  m_startedLingers = fLingers;
  return true;
}

void PortMonitorBrokerClient::LetBrokersOutliveTheProcess(int iSeconds) {
  g_iLingerSeconds = std::clamp(iSeconds, 0, 60);
}

std::string PortMonitorBrokerClient::SocketPath() {
  // The generation is read first: a root that changes meanwhile makes the
  // next exchange make the path again.
  const uint64_t kGeneration = PlatformRoot::Generation();
  if (m_fd >= 0 && m_fdGeneration == kGeneration) return m_socket;
  m_pathGeneration = kGeneration;
  return PortMonitorBrokerServer::SocketPath();
}

void PortMonitorBrokerClient::StartAhead() {
  std::lock_guard<std::mutex> guard(m_lock);
  const std::string socketPath = SocketPath();
  if (socketPath.empty() || Connected(socketPath) || Connect(socketPath)) return;
  // A broker started beside a silent one would wait for its lock. The
  // silence is noted as an exchange's is: the job's requests do not wait
  // for that broker again.
  if (m_silent != 0) {
    Silenced(socketPath, m_silent);
    return;
  }
  if (m_started > 0 && m_startedSocket == socketPath && !StartedEnded()) return;
  if (CannotStartFor(socketPath) != 0) return;
  Start(true);
}

DWORD PortMonitorBrokerClient::Reach(const std::string& socketPath, pid_t ended) {
  // Connected to the broker this object started, the exchange goes there:
  // had it ended, the exchange fails and the next round finds why.
  if (Connected(socketPath) && m_peer > 0 && m_peer != ended && m_peer == m_started && m_startedBy == m_fdPid)
    return 0;
  // Nobody answers for this root: start the broker and wait for it (about
  // 10 s at most). One that left before it served is followed by the next;
  // the broker that ended under the last request is not asked again while
  // it may still be ending (a second at most: one that stays serves on).
  // One started ahead for this root and still there counts as started. One
  // that said it cannot start (its disk full) is not followed: the next
  // would meet the same.
  const auto kStart = std::chrono::steady_clock::now();
  if (const DWORD kdwKnown = CannotStartFor(socketPath);
      kdwKnown != 0 && !Connected(socketPath) && !Connect(socketPath))
    return kdwKnown;
  // Whether the broker started for this root ended saying it cannot start.
  // One started ahead said nothing: the next, started for this request, says why.
  const auto kCouldNotStart = [this, &socketPath] {
    // One that ran out of memory as it served said so where nobody reads
    // it: it is said here, once, and the exchanges answer memory at once
    // for a while rather than start one broker after another.
    if (m_startedExit == PortMonitorBrokerServer::kExitNoMemory) {
      SayOrHold(PortMonitorBrokerServer::kszNoMemory, sizeof PortMonitorBrokerServer::kszNoMemory - 1);
      NoteCannotStart(socketPath, ERROR_NOT_ENOUGH_MEMORY);
      return DWORD(ERROR_NOT_ENOUGH_MEMORY);
    }
    // One that failed before it served in any other way (the loader found
    // no library it needs, it crashed as it started) would fail the same
    // way again: it is not followed either.
    if (m_startedAhead || (m_startedExit != PortMonitorBrokerServer::kExitDiskFull &&
                           m_startedExit != PortMonitorBrokerServer::kExitCannotStart && !StartedFailedUnserved()))
      return DWORD(0);
    const DWORD kdwStatus =
        m_startedExit == PortMonitorBrokerServer::kExitDiskFull ? DWORD(ERROR_DISK_FULL) : kServerUnavailable;
    NoteCannotStart(socketPath, kdwStatus);
    return kdwStatus;
  };
  bool fStarted = m_started > 0 && m_startedSocket == socketPath;
  if (fStarted && StartedEnded()) {
    fStarted = false;
    if (const DWORD kdwStatus = kCouldNotStart(); kdwStatus != 0 && !Connect(socketPath)) return kdwStatus;
  }
  for (;;) {
    const auto kWaited = std::chrono::steady_clock::now() - kStart;
    if (kWaited > kReachLimit) {
      // No broker served for the whole bound (one that takes connections
      // and greets none, one that never listens): it is waited for once,
      // said once, and the exchanges after it answer at once for a while
      // (each still tries a connection), never each the whole bound anew.
      static const char kszServesNothing[] =
          "portkeepd: no port monitor served within 10 s; its requests are refused for a minute\n";
      SayOrHold(kszServesNothing, sizeof kszServesNothing - 1);
      NoteCannotStart(socketPath, kServerUnavailable, kSilentLimit);
      return kServerUnavailable;
    }
    if (Connected(socketPath) || Connect(socketPath)) {
      if (m_peer != ended || kWaited >= kEndingLimit) return 0;
      Disconnect();
      Pause(kEndingStepMs);
      continue;
    }
    // The broker at the socket lets connections wait unanswered (stopped
    // or hung): one this process started is ended and followed by the
    // next; another's is not waited for.
    if (m_silent != 0) {
      if (const DWORD kdwStatus = Silenced(socketPath, m_silent); kdwStatus != 0) return kdwStatus;
      fStarted = false;
      continue;
    }
    if (fStarted && StartedEnded()) {
      if (const DWORD kdwStatus = kCouldNotStart(); kdwStatus != 0) return kdwStatus;
    }
    if (!fStarted || m_started <= 0) {
      if (!Start(false)) return kServerUnavailable;
      fStarted = true;
    }
    Pause(kStartingStepMs);
  }
}

DWORD PortMonitorBrokerClient::Exchange(const std::u16string& command, const BYTE* pInput, DWORD cbInput,
                                        BYTE* pOutput, DWORD cbOutput, DWORD* pcbNeeded, const Identity& caller) {
  *pcbNeeded = 0;
  if (cbOutput > PortMonitorBrokerFrame::kMaxOutput || cbInput > PortMonitorBrokerFrame::kMaxBody / 2)
    return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(m_lock);
  const std::string socketPath = SocketPath();
  if (socketPath.empty()) return kServerUnavailable;
  PortMonitorBrokerFrame::Request request;
  request.caller = caller;
  request.command = command;
  if (pInput != nullptr) request.input.assign(pInput, pInput + cbInput);
  request.cbOutput = cbOutput;
  PortMonitorBrokerFrame::Reply reply;
  // A broker that ends under the request (its own starter ended) answers
  // nothing: the request goes once more, to the next broker (the keys held
  // on the old channel closed with it).
  bool fAnswered = false;
  pid_t ended = 0;
  for (int round = 0; round < 2 && !fAnswered; ++round) {
    if (const DWORD kdwUnreached = Reach(socketPath, ended); kdwUnreached != 0) return kdwUnreached;
    // A connection made ahead and not used within the broker's limit was
    // ended by the broker, which serves on: the next one is made at once.
    const bool kfFirst = m_session.next == 0;
    request.proof = PortMonitorBrokerFrame::RequestProof(m_key, m_session, request);
    ++m_session.next;
    std::vector<BYTE> body;
    errno = 0;
    if (!PortMonitorBrokerFrame::Send(m_fd, PortMonitorBrokerFrame::EncodeRequest(request)) ||
        !PortMonitorBrokerFrame::Receive(m_fd, false, body, PortMonitorBrokerFrame::ReplyBodyFor(cbOutput))) {
      const pid_t kPeer = m_peer;
      const bool kfSilent = TimedOut();
      Disconnect();
      if (!kfSilent) {
        ended = kfFirst ? 0 : kPeer;
        continue;
      }
      // The broker holds the request past the bound (stopped or hung): one
      // this process started is ended and the request goes to the next;
      // another's is asked no more.
      if (const DWORD kdwStatus = Silenced(socketPath, kPeer); kdwStatus != 0) return kdwStatus;
      ended = 0;
      continue;
    }
    if (!PortMonitorBrokerFrame::DecodeReply(body.data(), body.size(), reply) || reply.output.size() > cbOutput) {
      Disconnect();
      return kServerUnavailable;
    }
    // The broker had no room for this process's account, and ended the
    // connection: the next exchange asks on a new one at once.
    if (reply.status == DWORD(RPC_S_SERVER_TOO_BUSY)) Disconnect();
    fAnswered = true;
  }
  if (!fAnswered) return kServerUnavailable;
  if (!reply.output.empty()) std::memcpy(pOutput, reply.output.data(), reply.output.size());
  *pcbNeeded = reply.cbNeeded;
  return reply.status;
}

void HoldBrokerWords() {
  std::lock_guard<std::mutex> lock(g_wordsLock);
  g_eWordsHold = WordsHold::Held;
}

void EndBrokerWordsHold(bool fSay) {
  std::lock_guard<std::mutex> lock(g_wordsLock);
  if (fSay) SayWords(g_strHeldWords.data(), g_strHeldWords.size());
  g_strHeldWords.clear();
  // Said: what comes later is said too; dropped: the job's own line said why.
  g_eWordsHold = fSay ? WordsHold::None : WordsHold::Dropped;
}

}  // namespace plat
