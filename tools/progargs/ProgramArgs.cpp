#include "ProgramArgs.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <dirent.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "OwnerHold.h"

#ifndef ORDAN_FILE_VERSION
#error "ORDAN_FILE_VERSION names the file version of the suite"
#endif

namespace progargs {

namespace {

bool AsksForHelp(const char* psz, bool fShortHelp) {
  return std::strcmp(psz, "--help") == 0 || std::strcmp(psz, "/?") == 0 ||
         (fShortHelp && (std::strcmp(psz, "-h") == 0 || std::strcmp(psz, "-?") == 0));
}

}  // namespace

int HandleStandardArguments(const ProgramUsage& kroUsage, int argc, char** argv, bool fShortHelp) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (AsksForHelp(argv[i], fShortHelp)) {
      PrintUsage(kroUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      PrintVersion(kroUsage.pszName, stdout);
      return 0;
    }
  }
  return -1;
}

void PrintUsage(const ProgramUsage& kroUsage, std::FILE* pFile) {
  std::fprintf(pFile, "%s: %s\n\nusage: %s %s\n", kroUsage.pszName, kroUsage.pszPurpose, kroUsage.pszName,
               kroUsage.pszSynopsis);
  if (kroUsage.pszOptions != nullptr && *kroUsage.pszOptions != '\0')
    std::fprintf(pFile, "\noptions:\n%s\n", kroUsage.pszOptions);
  std::fprintf(pFile,
               "  --help     this text\n"
               "  --version  the suite's version\n");
  if (kroUsage.pszNotes != nullptr && *kroUsage.pszNotes != '\0') std::fprintf(pFile, "\n%s\n", kroUsage.pszNotes);
  if (kroUsage.pszExample != nullptr && *kroUsage.pszExample != '\0')
    std::fprintf(pFile, "\nexample:\n  %s\n", kroUsage.pszExample);
}

void PrintVersion(const char* pszName, std::FILE* pFile) {
  std::fprintf(pFile,
               "%s (Ordan driver suite) %s\n"
               "ProductName: Ordan\n"
               "ProductVersion: %s\n",
               pszName, ORDAN_FILE_VERSION, ORDAN_FILE_VERSION);
}

int WrongUsage(const ProgramUsage& kroUsage, const std::string& krstrWhy) {
  std::fprintf(stderr, "%s: %s\n\n", kroUsage.pszName, krstrWhy.c_str());
  PrintUsage(kroUsage, stderr);
  return 2;
}

namespace {
// A failure's line was said: an exhaustion met while the program ends says
// no second one.
std::atomic<bool> g_fFailureSaid{false};
}  // namespace

int Failure(const char* pszName, const std::string& krstrWhat) {
  std::fprintf(stderr, "%s: %s\n", pszName, krstrWhat.c_str());
  g_fFailureSaid = true;
  return 1;
}

bool IsOption(const std::string& krstrArgument) {
  return (krstrArgument.size() > 1 && krstrArgument[0] == '-') || krstrArgument == "/?";
}

std::string UnknownOption(int argc, char** argv, const std::string& krstrKnown) {
  std::istringstream in(krstrKnown);
  std::string strName, strKnown = " ";
  while (in >> strName) strKnown += strName + " ";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (IsOption(argv[i]) && strKnown.find(std::string(" ") + argv[i] + " ") == std::string::npos) return argv[i];
  }
  return {};
}

bool CanWriteFile(const std::string& krstrPath, std::string& rstrWhy) {
  // An empty name would pass as a new file in the current folder.
  if (krstrPath.empty()) {
    rstrWhy = "the file's name is empty";
    return false;
  }
  std::error_code ec;
  const std::filesystem::path kPath(krstrPath);
  if (std::filesystem::is_directory(kPath, ec)) {
    rstrWhy = krstrPath + ": is a folder, not a file";
    return false;
  }
  const std::filesystem::path kFolder = kPath.has_parent_path() ? kPath.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(kFolder, ec)) {
    rstrWhy = krstrPath + ": its folder " + kFolder.string() +
              (std::filesystem::exists(kFolder, ec) ? " is a file, not a folder" : " does not exist");
    return false;
  }
  const bool kfExists = std::filesystem::exists(kPath, ec);
  if (access(kfExists ? krstrPath.c_str() : kFolder.c_str(), W_OK) != 0) {
    rstrWhy = krstrPath + ": cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

bool MakeOutputFolder(const std::string& krstrPath, std::string& rstrWhy) {
  if (krstrPath.empty()) {
    rstrWhy = "the output folder's name is empty";
    return false;
  }
  std::error_code ec;
  // A link that leads nowhere yet names the folder to be made, as a link to
  // a file yet to be made names that file.
  std::filesystem::path folder(krstrPath);
  for (int i = 0; i < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(folder, ec)) &&
                  !std::filesystem::exists(folder, ec);
       ++i) {
    const std::filesystem::path kTarget = std::filesystem::read_symlink(folder, ec);
    if (ec) break;
    folder = kTarget.is_absolute() ? kTarget : folder.parent_path() / kTarget;
  }
  std::filesystem::create_directories(folder, ec);
  std::error_code ecIs;
  // A file of that name is no folder, though nothing needed making.
  if (!ec && !std::filesystem::is_directory(folder, ecIs)) ec = std::make_error_code(std::errc::not_a_directory);
  if (!ec) return true;
  // The file in the way, said as such.
  if (ec == std::errc::not_a_directory || ec == std::errc::file_exists) {
    for (std::filesystem::path up(krstrPath); !up.empty(); up = up.parent_path()) {
      if (std::filesystem::exists(up, ecIs) && !std::filesystem::is_directory(up, ecIs)) {
        rstrWhy = krstrPath + (up == std::filesystem::path(krstrPath) ? std::string(": is a file, not a folder")
                                                                       : ": its folder " + up.string() + " is a file, not a folder");
        return false;
      }
      if (up == up.parent_path()) break;
    }
  }
  rstrWhy = krstrPath + ": the output folder cannot be made (" + ec.message() + ")";
  return false;
}

namespace {

// The part is a file of its own, made new: a name already there (another
// writer's part, or a link laid beside the file) is never written through
// nor removed.
std::FILE* OpenNewPart(const std::string& krstrPath, std::string& rstrPart) {
  // A file's name may be as long as its folder allows: the part's is cut to
  // fit beside it, never made too long to be written.
  const size_t kiName = krstrPath.rfind('/') + 1;
  const long klMost = pathconf(kiName == 0 ? "." : krstrPath.substr(0, kiName).c_str(), _PC_NAME_MAX);
  const size_t kcbMost = klMost > 0 ? size_t(klMost) : 255;
  for (int i = 0; i < 100; ++i) {
    const std::string kstrSuffix = ".part-" + std::to_string(getpid()) + "-" + std::to_string(i);
    const size_t kcbName = krstrPath.size() - kiName;
    rstrPart = kcbName + kstrSuffix.size() <= kcbMost
                   ? krstrPath + kstrSuffix
                   : krstrPath.substr(0, kiName + (kcbMost > kstrSuffix.size() ? kcbMost - kstrSuffix.size() : 0)) +
                         kstrSuffix;
    const int fd = open(rstrPart.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // Held while it is written: a sweep of another PID namespace leaves it.
      flock(fd, LOCK_EX | LOCK_NB);
      std::FILE* pFile = fdopen(fd, "wb");
      if (pFile == nullptr) {
        const int iError = errno;
        close(fd);
        std::remove(rstrPart.c_str());
        errno = iError;
      }
      return pFile;
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

}  // namespace

bool WriteWholeFile(const std::string& krstrPath, const std::string& krstrBytes, std::string& rstrWhy) {
  std::error_code ec;
  // A device, a pipe or a link is written through, not replaced.
  const std::filesystem::file_status koStatus = std::filesystem::symlink_status(krstrPath, ec);
  bool kfStraight = std::filesystem::exists(koStatus) && !std::filesystem::is_regular_file(koStatus);
  std::string strTarget = krstrPath;
  if (!kfStraight) RemoveLeftParts(krstrPath);
  std::FILE* pFile = kfStraight ? std::fopen(strTarget.c_str(), "wb") : OpenNewPart(krstrPath, strTarget);
  const bool kfPart = pFile != nullptr && !kfStraight;
  if (kfPart) AddInterruptionPart(strTarget.c_str());
  // A writable file in a folder the user may not add to is written in its place.
  if (pFile == nullptr && errno == EACCES && !kfStraight && access(krstrPath.c_str(), W_OK) == 0) {
    kfStraight = true;
    strTarget = krstrPath;
    pFile = std::fopen(strTarget.c_str(), "wb");
  }
  int iError = pFile == nullptr ? errno : 0;
  if (pFile != nullptr) {
    if (std::fwrite(krstrBytes.data(), 1, krstrBytes.size(), pFile) != krstrBytes.size() || std::fflush(pFile) != 0)
      iError = errno;
    // The part's bytes reach the disk before it takes the file's name.
    if (iError == 0 && !kfStraight && fsync(fileno(pFile)) != 0) iError = errno;
    // A full disk may only show as the file closes.
    if (std::fclose(pFile) != 0 && iError == 0) iError = errno;
  }
  // The file keeps who may read it: the part takes the old file's mode.
  if (iError == 0 && !kfStraight && std::filesystem::is_regular_file(koStatus))
    std::filesystem::permissions(strTarget, koStatus.permissions(), ec);
  if (iError == 0 && !kfStraight && std::rename(strTarget.c_str(), krstrPath.c_str()) != 0) iError = errno;
  if (iError != 0 && !kfStraight) std::remove(strTarget.c_str());
  if (kfPart) RemoveInterruptionPart(strTarget.c_str());
  if (iError == 0) return true;
  rstrWhy = krstrPath + ": cannot be written (" + std::strerror(iError) + ")";
  return false;
}

namespace {

// What an interruption removes and ends, read by the signal handler: each
// slot is free (0), being filled (1) or in use (2).
struct PartSlot {
  std::atomic<int> state{0};
  char szPath[4096] = {};
};
PartSlot g_aParts[16];
std::atomic<pid_t> g_aChildren[16];
char g_szInterrupted[128] = {};
size_t g_cbInterrupted = 0;
pid_t g_pidInterrupted = 0;  // the process that asked; a child forked from it ends plainly
// The program's own further step, run by a thread of its own (a handler
// may not do what it needs): the handler asks through one pipe and waits
// on the other.
int g_afdThen[2] = {-1, -1}, g_afdDone[2] = {-1, -1};

// On a step's own thread, which never takes the signals itself: until the
// handler's byte comes through the pipe.
void AwaitTheHandler(int fdRead) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  char c = 0;
  while (read(fdRead, &c, 1) < 0 && errno == EINTR) {
  }
}

void RunThenStep(void (*pfnThen)()) {
  AwaitTheHandler(g_afdThen[0]);
  pfnThen();
  const char c = 1;
  if (write(g_afdDone[1], &c, 1) < 0) {
    // The handler then waits no more than its own read allows.
  }
}

void OnInterruption(int iSignal) {
  if (getpid() != g_pidInterrupted) {
    signal(iSignal, SIG_DFL);
    raise(iSignal);
    return;
  }
  for (PartSlot& rSlot : g_aParts)
    if (rSlot.state.load() == 2) unlink(rSlot.szPath);
  for (std::atomic<pid_t>& rChild : g_aChildren)
    if (const pid_t kPid = rChild.load(); kPid > 0) kill(kPid, SIGTERM);
  if (g_afdThen[1] >= 0) {
    char c = 1;
    if (write(g_afdThen[1], &c, 1) == 1)
      while (read(g_afdDone[0], &c, 1) < 0 && errno == EINTR) {
      }
  }
  if (g_cbInterrupted != 0 && write(STDERR_FILENO, g_szInterrupted, g_cbInterrupted) < 0) {
    // Nothing more can be said.
  }
  signal(iSignal, SIG_DFL);
  raise(iSignal);
}

}  // namespace

namespace {

char g_szExhaustedName[64] = {};
std::terminate_handler g_pfnOtherTerminate = nullptr;
std::atomic<bool> g_fEnding{false};

// The bytes of the process's address space in use, 0 when unknown; read
// without the heap (memory may be what ran out).
size_t MappedBytes() {
  const int kfd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (kfd < 0) return 0;
  char ach[64];
  const ssize_t kcb = read(kfd, ach, sizeof ach - 1);
  close(kfd);
  if (kcb <= 0) return 0;
  size_t cPages = 0;
  for (ssize_t i = 0; i < kcb && ach[i] >= '0' && ach[i] <= '9'; ++i) cPages = cPages * 10 + size_t(ach[i] - '0');
  return cPages * size_t(sysconf(_SC_PAGESIZE));
}

// Whether the address space has no room for another thread's stack: the
// system then refuses the thread as it refuses a thread past its limit. A
// limit on the address space that two stacks more would reach counts as no
// room: what the refused thread's start took (its stack, its thread-local
// block) may be given back by the time this is asked, by it or by a thread
// that ended meanwhile.
size_t DefaultStackBytes() {
  size_t cbStack = size_t(8) << 20;
  pthread_attr_t oAttributes;
  if (pthread_getattr_default_np(&oAttributes) == 0) {
    pthread_attr_getstacksize(&oAttributes, &cbStack);
    pthread_attr_destroy(&oAttributes);
  }
  return cbStack;
}

// Whether a limit on the address space is within two thread stacks of what
// the process has mapped.
bool AddressSpaceAllButFull() {
  struct rlimit oLimit {};
  if (getrlimit(RLIMIT_AS, &oLimit) != 0 || oLimit.rlim_cur == RLIM_INFINITY) return false;
  const size_t kcbMapped = MappedBytes();
  return kcbMapped != 0 && kcbMapped + 2 * DefaultStackBytes() > size_t(oLimit.rlim_cur);
}

bool NoRoomForAStack() {
  const size_t cbStack = DefaultStackBytes();
  if (AddressSpaceAllButFull()) return true;
  void* const kpv = mmap(nullptr, cbStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (kpv == MAP_FAILED) return errno == ENOMEM;
  munmap(kpv, cbStack);
  return false;
}

constexpr char kszMemory[] = "%s: there is not enough memory to go on\n";

// The line of an exception the system's exhaustion threw, into the
// handler's own buffer (memory may be what ran out); 0 for any other.
size_t ExhaustionLine(const std::exception_ptr& krpException, char* pszLine, size_t cbLine) {
  int cch = 0;
  try {
    std::rethrow_exception(krpException);
  } catch (const std::bad_alloc&) {
    cch = std::snprintf(pszLine, cbLine, kszMemory, g_szExhaustedName);
  } catch (const std::system_error& e) {
    const bool kfThread = e.code() == std::errc::resource_unavailable_try_again;
    if (kfThread && NoRoomForAStack())
      cch = std::snprintf(pszLine, cbLine, kszMemory, g_szExhaustedName);
    else
      cch = std::snprintf(pszLine, cbLine, kfThread ? "%s: the system would not start another thread (%s)\n" : "%s: %s\n",
                          g_szExhaustedName, e.what());
  } catch (...) {
  }
  return cch > 0 ? std::min(size_t(cch), cbLine - 1) : 0;
}

thread_local bool t_fEnding = false;

// A thread that ends the program while another one already does waits for
// that one's end: its own line, or the runtime's abort, would come after the
// line the program has said, or end it by a signal.
[[noreturn]] void WaitForTheEnding() {
  for (;;) pause();
}

[[noreturn]] void EndByTheRuntime() {
  if (g_pfnOtherTerminate != nullptr) g_pfnOtherTerminate();
  std::abort();
}

[[noreturn]] void OnTerminate() {
  if (t_fEnding) EndByTheRuntime();  // within the ending itself
  if (g_fEnding.load()) WaitForTheEnding();
  char szLine[512];
  const std::exception_ptr kpException = std::current_exception();
  size_t kcbLine = kpException ? ExhaustionLine(kpException, szLine, sizeof szLine) : 0;
  // The runtime ends the program without an exception when it found no
  // memory to throw one: where the address space is all but full, that is
  // memory as well.
  if (!kpException && AddressSpaceAllButFull()) {
    const int kcch = std::snprintf(szLine, sizeof szLine, kszMemory, g_szExhaustedName);
    kcbLine = kcch > 0 ? std::min(size_t(kcch), sizeof szLine - 1) : 0;
  }
  if (kcbLine == 0) EndByTheRuntime();
  if (g_fEnding.exchange(true)) WaitForTheEnding();
  t_fEnding = true;
  if (szLine[kcbLine - 1] != '\n') szLine[kcbLine - 1] = '\n';
  for (PartSlot& rSlot : g_aParts)
    if (rSlot.state.load() == 2) unlink(rSlot.szPath);
  if (!g_fFailureSaid.load() && write(STDERR_FILENO, szLine, kcbLine) < 0) {
    // Nothing more can be said.
  }
  _exit(1);
}

}  // namespace

void EndInOneLineWhenExhausted(const char* pszName) {
  std::snprintf(g_szExhaustedName, sizeof g_szExhaustedName, "%s", pszName);
  const std::terminate_handler kpfnOld = std::set_terminate(OnTerminate);
  if (kpfnOld != OnTerminate) g_pfnOtherTerminate = kpfnOld;
}

void SayInterruptedFromTheStart(const char* pszName) {
  // Before the C++ runtime is set up: plain bytes and calls only.
  constexpr char kszSaid[] = ": interrupted\n";
  const size_t kcchName = std::min(std::strlen(pszName), sizeof g_szInterrupted - sizeof kszSaid);
  std::memcpy(g_szInterrupted, pszName, kcchName);
  std::memcpy(g_szInterrupted + kcchName, kszSaid, sizeof kszSaid - 1);
  g_cbInterrupted = kcchName + sizeof kszSaid - 1;
  g_pidInterrupted = getpid();
  struct sigaction oAction {};
  oAction.sa_handler = OnInterruption;
  sigemptyset(&oAction.sa_mask);
  sigaddset(&oAction.sa_mask, SIGINT);
  sigaddset(&oAction.sa_mask, SIGTERM);
  for (const int kiSignal : {SIGINT, SIGTERM}) sigaction(kiSignal, &oAction, nullptr);
}

void EndOnInterruption(const char* pszName, void (*pfnThen)()) {
  SayInterruptedFromTheStart(pszName);
  if (pfnThen != nullptr && g_afdThen[0] < 0 && pipe2(g_afdThen, O_CLOEXEC) == 0) {
    if (pipe2(g_afdDone, O_CLOEXEC) == 0) {
      std::thread(RunThenStep, pfnThen).detach();
    } else {
      close(g_afdThen[0]);
      close(g_afdThen[1]);
      g_afdThen[0] = g_afdThen[1] = -1;
    }
  }
}

namespace {

std::atomic<int> g_iQuitSignal{0};
int g_afdQuit[2] = {-1, -1};

void OnQuitInterruption(int iSignal) {
  int iNone = 0;
  // A second signal ends the program at once, as any other program's.
  if (getpid() != g_pidInterrupted || !g_iQuitSignal.compare_exchange_strong(iNone, iSignal)) {
    OnInterruption(iSignal);
    return;
  }
  const char c = 1;
  if (write(g_afdQuit[1], &c, 1) < 0) OnInterruption(iSignal);
}

void RunQuitStep(bool (*pfnQuit)()) {
  AwaitTheHandler(g_afdQuit[0]);
  const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool fAsked = false;
  while (std::chrono::steady_clock::now() < kEnd) {
    if (!fAsked) fAsked = pfnQuit();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Not ended in time: as any other interrupted program.
  OnInterruption(g_iQuitSignal.load());
}

}  // namespace

void QuitOnInterruption(const char* pszName, bool (*pfnQuit)()) {
  SayInterruptedFromTheStart(pszName);
  if (g_afdQuit[0] >= 0 || pipe2(g_afdQuit, O_CLOEXEC) != 0) return;
  std::thread(RunQuitStep, pfnQuit).detach();
  struct sigaction oAction {};
  oAction.sa_handler = OnQuitInterruption;
  sigemptyset(&oAction.sa_mask);
  sigaddset(&oAction.sa_mask, SIGINT);
  sigaddset(&oAction.sa_mask, SIGTERM);
  for (const int kiSignal : {SIGINT, SIGTERM}) sigaction(kiSignal, &oAction, nullptr);
}

int InterruptedExit() {
  const int kiSignal = g_iQuitSignal.load();
  if (kiSignal == 0) return 0;
  if (g_cbInterrupted != 0 && write(STDERR_FILENO, g_szInterrupted, g_cbInterrupted) < 0) {
    // Nothing more can be said.
  }
  return 128 + kiSignal;
}

void AddInterruptionPart(const char* pszPath) {
  if (pszPath == nullptr || std::strlen(pszPath) >= sizeof PartSlot::szPath) return;
  for (PartSlot& rSlot : g_aParts) {
    int iFree = 0;
    if (!rSlot.state.compare_exchange_strong(iFree, 1)) continue;
    std::strcpy(rSlot.szPath, pszPath);
    rSlot.state.store(2);
    return;
  }
}

void RemoveInterruptionPart(const char* pszPath) {
  for (PartSlot& rSlot : g_aParts) {
    int iUsed = 2;
    if (rSlot.state.load() != 2 || std::strcmp(rSlot.szPath, pszPath) != 0 ||
        !rSlot.state.compare_exchange_strong(iUsed, 1))
      continue;
    rSlot.szPath[0] = 0;
    rSlot.state.store(0);
    return;
  }
}

void AddInterruptionChild(pid_t pid) {
  for (std::atomic<pid_t>& rChild : g_aChildren) {
    pid_t free = 0;
    if (rChild.compare_exchange_strong(free, pid)) return;
  }
}

void RemoveInterruptionChild(pid_t pid) {
  for (std::atomic<pid_t>& rChild : g_aChildren) {
    pid_t used = pid;
    if (rChild.compare_exchange_strong(used, 0)) return;
  }
}

namespace {

// Whether what the path names was left by a writer that has ended: the
// text is its process id (digits only), no process of that id lives (this
// one neither), and no process holds the path (a writer of another PID
// namespace over the same folder, whose ids are not ours).
bool OfEndedWriter(const std::filesystem::path& krPath, const std::string& krstrPid) {
  if (krstrPid.empty() || krstrPid.size() > 9 || krstrPid.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const pid_t kPid = pid_t(std::stol(krstrPid));
  return kPid > 0 && kPid != getpid() && progargs::OwnerOfPathEnded(krPath.c_str(), kPid);
}

}  // namespace

void RemoveLeftParts(const std::string& krstrPath) {
  const std::filesystem::path kFile(krstrPath);
  const std::string kstrPrefix = kFile.filename().string() + ".part-";
  std::error_code ec;
  const std::filesystem::path kFolder = kFile.has_parent_path() ? kFile.parent_path() : std::filesystem::path(".");
  for (std::filesystem::directory_iterator it(kFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string kstrName = it->path().filename().string();
    if (kstrName.rfind(kstrPrefix, 0) != 0) continue;
    // Only the form OpenNewPart names: "-PID-N".
    const std::string kstrRest = kstrName.substr(kstrPrefix.size());
    const size_t kiDash = kstrRest.find('-');
    if (kiDash == std::string::npos || kiDash + 1 == kstrRest.size() ||
        kstrRest.find_first_not_of("0123456789", kiDash + 1) != std::string::npos ||
        !OfEndedWriter(it->path(), kstrRest.substr(0, kiDash)))
      continue;
    std::error_code ecStatus;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(it->path(), ecStatus)))
      std::filesystem::remove(it->path(), ecStatus);
  }
}

namespace {

void (*g_pfnBeforeStep)(const char*) = nullptr;

}  // namespace

void Step(const std::filesystem::path& krPath) {
  if (g_pfnBeforeStep != nullptr) g_pfnBeforeStep(krPath.c_str());
}

namespace {

// Removes what the folder at the path in the buffer (cchPath long, room
// for PATH_MAX) holds, but the entry pszKept, a folder's contents before
// it; links are removed, never followed. It asks nothing of the heap: a run
// that memory ran out on while it removes a folder it set aside still
// removes it whole. rFirstFault: why the first entry that stayed could not go.
bool RemoveContentsAt(char* pszPath, size_t cchPath, const char* pszKept, std::error_code& rFirstFault,
                      bool fNested = false) {
  const auto kFault = [&rFirstFault](int iError) {
    if (!rFirstFault) rFirstFault.assign(iError, std::generic_category());
    return false;
  };
  // A folder found inside is entered only as a folder, never through a link laid in its place since.
  const int kfd = open(pszPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (fNested ? O_NOFOLLOW : 0));
  if (kfd < 0) return kFault(errno);
  bool fWhole = true;
  alignas(struct dirent64) char achEntries[4096];
  for (;;) {
    const ssize_t kcb = getdents64(kfd, achEntries, sizeof achEntries);
    if (kcb < 0 && errno == EINTR) continue;
    if (kcb < 0) {
      fWhole = kFault(errno);
      break;
    }
    if (kcb == 0) break;
    for (ssize_t at = 0; at < kcb;) {
      const auto* kpEntry = reinterpret_cast<const struct dirent64*>(achEntries + at);
      at += kpEntry->d_reclen;
      const char* kpszName = kpEntry->d_name;
      if (std::strcmp(kpszName, ".") == 0 || std::strcmp(kpszName, "..") == 0 || std::strcmp(kpszName, pszKept) == 0)
        continue;
      const size_t kcchName = std::strlen(kpszName);
      if (cchPath + 1 + kcchName >= PATH_MAX) {
        fWhole = kFault(ENAMETOOLONG);
        continue;
      }
      pszPath[cchPath] = '/';
      std::memcpy(pszPath + cchPath + 1, kpszName, kcchName + 1);
      bool fFolder = kpEntry->d_type == DT_DIR;
      if (kpEntry->d_type == DT_UNKNOWN) {
        struct stat st;
        fFolder = lstat(pszPath, &st) == 0 && S_ISDIR(st.st_mode);
      }
      if (fFolder) fWhole = RemoveContentsAt(pszPath, cchPath + 1 + kcchName, "", rFirstFault, true) && fWhole;
      if (g_pfnBeforeStep != nullptr) g_pfnBeforeStep(pszPath);
      // As std::filesystem::remove: a file or an empty folder, one gone already is no fault.
      if (::remove(pszPath) != 0 && errno != ENOENT) fWhole = kFault(errno);
      pszPath[cchPath] = '\0';
    }
  }
  close(kfd);
  return fWhole;
}

bool RemoveContents(const std::filesystem::path& krFolder, const std::string& krstrKept,
                    std::error_code& rFirstFault) {
  char achPath[PATH_MAX];
  const size_t kcchPath = std::strlen(krFolder.c_str());
  if (kcchPath >= sizeof achPath) {
    if (!rFirstFault) rFirstFault.assign(ENAMETOOLONG, std::generic_category());
    return false;
  }
  std::memcpy(achPath, krFolder.c_str(), kcchPath + 1);
  return RemoveContentsAt(achPath, kcchPath, krstrKept.c_str(), rFirstFault);
}

}  // namespace

void SetStepHookForTesting(void (*pfnBefore)(const char* pszPath)) { g_pfnBeforeStep = pfnBefore; }

namespace {

// Removes a folder set aside: what it holds, its mark last (a mark that is
// no file goes with the rest), then itself.
// Asks nothing of the heap, as RemoveContentsAt.
void RemoveSetAside(const std::filesystem::path& krFolder, const char* pszMark) {
  char achPath[PATH_MAX];
  const size_t kcchFolder = std::strlen(krFolder.c_str()), kcchMark = std::strlen(pszMark);
  if (kcchFolder + 1 + kcchMark >= sizeof achPath) return;
  std::memcpy(achPath, krFolder.c_str(), kcchFolder + 1);
  char achMark[PATH_MAX];
  std::memcpy(achMark, achPath, kcchFolder);
  achMark[kcchFolder] = '/';
  std::memcpy(achMark + kcchFolder + 1, pszMark, kcchMark + 1);
  struct stat st;
  const bool kfMark = lstat(achMark, &st) == 0 && S_ISREG(st.st_mode);
  std::error_code ec;
  RemoveContentsAt(achPath, kcchFolder, kfMark ? pszMark : "", ec);
  if (g_pfnBeforeStep != nullptr) g_pfnBeforeStep(achMark);
  ::remove(achMark);
  ::remove(achPath);
}

// The folders beside the folder that runs killed on the way left:
// "NAME.old-PID-XXXXXX" set aside, "NAME.new-PID-XXXXXX" made (or the old
// one, swapped there; "-XXXXXX" is left out by older runs), of a process
// that ended, holding the mark (in any form) or nothing. A run holds the
// mark of the folder beside until the folder is gone.
void RemoveLeftAsides(const std::filesystem::path& krFolder, const char* pszMark) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(krFolder.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string kstrName = it->path().filename().string();
    for (const char* pszBeside : {".old-", ".new-"}) {
      const std::string kstrPrefix = krFolder.filename().string() + pszBeside;
      if (kstrName.rfind(kstrPrefix, 0) != 0) continue;
      std::string strPid = kstrName.substr(kstrPrefix.size());
      if (const size_t kiDash = strPid.find('-'); kiDash != std::string::npos) {
        if (strPid.size() - kiDash - 1 != 6) continue;
        strPid.resize(kiDash);
      }
      if (!OfEndedWriter(it->path() / pszMark, strPid)) continue;
      std::error_code ecAside;
      if (!std::filesystem::is_directory(std::filesystem::symlink_status(it->path(), ecAside))) continue;
      if (std::filesystem::exists(std::filesystem::symlink_status(it->path() / pszMark, ecAside)) ||
          std::filesystem::is_empty(it->path(), ecAside))
        RemoveSetAside(it->path(), pszMark);
    }
  }
}

// The marks this process holds (their paths and the descriptors that hold
// them), until it ends or lets a folder go.
std::mutex g_heldMarksLock;
std::vector<std::pair<std::string, int>> g_vHeldMarks;

// Lets go of the mark if this process holds it: true when it did.
bool LetGoOfMark(const std::string& krstrMark) {
  const std::lock_guard<std::mutex> koHeld(g_heldMarksLock);
  for (auto it = g_vHeldMarks.begin(); it != g_vHeldMarks.end(); ++it)
    if (it->first == krstrMark) {
      close(it->second);
      g_vHeldMarks.erase(it);
      return true;
    }
  return false;
}

std::string InUse(const std::filesystem::path& krFolder) {
  return "the platform " + krFolder.filename().string() + " is in use by another run";
}

}  // namespace

bool OwnFolderInUse(const std::string& krstrFolder, const char* pszMark, std::string& rstrWhy) {
  const std::filesystem::path kFolder(std::filesystem::absolute(krstrFolder)), kMark = kFolder / pszMark;
  {
    const std::lock_guard<std::mutex> koHeld(g_heldMarksLock);
    for (const auto& kr : g_vHeldMarks)
      if (kr.first == kMark.string()) return false;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(kMark, ec))) return false;
  const int kfd = progargs::HoldForOwner(kMark.c_str());
  if (kfd >= 0) {
    close(kfd);
    return false;
  }
  rstrWhy = InUse(kFolder);
  return true;
}

void ReleaseOwnFolder(const std::string& krstrFolder, const char* pszMark) {
  LetGoOfMark((std::filesystem::absolute(krstrFolder) / pszMark).string());
}

OwnFolderBeside::~OwnFolderBeside() { LetGo(); }

void OwnFolderBeside::LetGo() {
  if (m_fdHeld >= 0) close(m_fdHeld);
  if (m_fdOld >= 0) close(m_fdOld);
  m_fdHeld = m_fdOld = -1;
  if (!m_strMade.empty() && m_strMade != m_strFolder) RemoveSetAside(m_strMade, m_pszMark);
  m_strMade.clear();
}

bool MakeOwnFolderBeside(const std::string& krstrFolder, const char* pszMark, OwnFolderBeside& ro,
                         std::string& rstrWhy) {
  ro.LetGo();
  const std::filesystem::path kFolder(std::filesystem::absolute(krstrFolder)), kMark = kFolder / pszMark;
  const std::string kstrName = kFolder.filename().string();
  std::error_code ec;
  rstrWhy.clear();
  ro.m_strFolder = kFolder.string();
  ro.m_pszMark = pszMark;
  ro.m_fThere = std::filesystem::exists(std::filesystem::symlink_status(kFolder, ec));
  const std::filesystem::file_status koMark = std::filesystem::symlink_status(kMark, ec);
  if (ro.m_fThere && !std::filesystem::exists(koMark)) {
    rstrWhy = "the output folder holds a \"" + kstrName + "\" of another";
    return false;
  }
  // A mark in another form (a folder laid in its place) is still the name
  // of a folder made here: said, and the folder made anew with a mark.
  ro.m_fNoMark = ro.m_fThere && !std::filesystem::is_regular_file(koMark);
  // A run holds its folder's mark for its life: the folder is one run's at
  // a time, and a second run says so, where it made the folder anew under
  // the first. This process's own hold first: a run may make its folder
  // anew again.
  LetGoOfMark(kMark.string());
  if (ro.m_fThere && !ro.m_fNoMark && (ro.m_fdOld = progargs::HoldForOwner(kMark.c_str())) < 0) {
    rstrWhy = InUse(kFolder);
    return false;
  }
  RemoveLeftAsides(kFolder, pszMark);
  // The new folder is made beside the name ("NAME.new-PID-XXXXXX", a name
  // made at random and never one there, 0700) with its mark, held from the
  // first; the old one stays as it is until the new one takes the name.
  // A folder on a disk of its own (a mount point) cannot change names with
  // one beside it: it is made anew in place.
  struct stat oFolder {}, oParent {};
  const bool kfMountPoint = ro.m_fThere && stat(kFolder.c_str(), &oFolder) == 0 &&
                            stat(kFolder.parent_path().c_str(), &oParent) == 0 && oFolder.st_dev != oParent.st_dev;
  std::string strMade = (kFolder.parent_path() / (kstrName + ".new-" + std::to_string(getpid()) + "-XXXXXX")).string();
  Step(strMade);
  if (kfMountPoint || mkdtemp(strMade.data()) == nullptr) {
    ro.m_iFault = errno != 0 ? errno : EIO;
    ro.m_strMade = ro.m_strFolder;
    return NameOwnFolder(ro, rstrWhy);
  }
  ro.m_strMade = strMade;
  const std::filesystem::path kMadeMark = std::filesystem::path(strMade) / pszMark;
  Step(kMadeMark);
  if (!std::ofstream(kMadeMark).good() || (ro.m_fdHeld = progargs::HoldForOwner(kMadeMark.c_str())) < 0) {
    ro.m_iFault = errno != 0 ? errno : EIO;
    if (ro.m_fdHeld >= 0) close(ro.m_fdHeld);
    ro.m_fdHeld = -1;
    RemoveSetAside(strMade, pszMark);
    ro.m_strMade = ro.m_strFolder;
    return NameOwnFolder(ro, rstrWhy);
  }
  return true;
}

bool NameOwnFolder(OwnFolderBeside& ro, std::string& rstrWhy) {
  const std::filesystem::path kFolder(ro.m_strFolder), kMark = kFolder / ro.m_pszMark;
  const std::string kstrName = kFolder.filename().string();
  const char* const kpszMark = ro.m_pszMark;
  const bool kfThere = ro.m_fThere, kfNoMark = ro.m_fNoMark;
  const bool kfBeside = !ro.m_strMade.empty() && ro.m_strMade != ro.m_strFolder;
  const std::filesystem::path kMade(kfBeside ? ro.m_strMade : std::string());
  std::error_code ec, fault(ro.m_iFault, std::generic_category());
  int fdHeld = std::exchange(ro.m_fdHeld, -1), fdOld = std::exchange(ro.m_fdOld, -1);
  ro.m_strMade.clear();
  rstrWhy.clear();
  const auto kSystemFault = [](std::error_code& rFault) { rFault.assign(errno != 0 ? errno : EIO, std::generic_category()); };
  // The two change names in one step; the old one is removed where it then
  // lies. The name is never without a marked folder, a kill on the way
  // leaves a folder beside it, which the next run clears, and programs
  // still at work in the old folder go on in the new one and add nothing to
  // the one being removed. Where the old one went (beside the name), and
  // whether the new one took the name.
  std::filesystem::path oAside;
  bool fNamed = false, fInUse = false;
  if (kfBeside) {
    Step(kFolder);
    if (!kfThere) {
      fNamed = renameat2(AT_FDCWD, kMade.c_str(), AT_FDCWD, kFolder.c_str(), RENAME_NOREPLACE) == 0 ||
               (errno == EINVAL && !std::filesystem::exists(std::filesystem::symlink_status(kFolder, ec)) &&
                ::rename(kMade.c_str(), kFolder.c_str()) == 0);
      // Another run made it first.
      fInUse = !fNamed && (errno == EEXIST || errno == ENOTEMPTY || errno == EINVAL);
      if (!fNamed && !fInUse) kSystemFault(fault);
    } else if (renameat2(AT_FDCWD, kMade.c_str(), AT_FDCWD, kFolder.c_str(), RENAME_EXCHANGE) == 0) {
      oAside = kMade;
      fNamed = true;
    } else if (errno == EINVAL) {
      // A file system that cannot swap them: the old folder is set aside and
      // the new one takes the name, unless a program at work in the old one
      // made it anew meanwhile.
      std::string strOld = (kFolder.parent_path() / (kstrName + ".old-" + std::to_string(getpid()) + "-XXXXXX")).string();
      const bool kfOldName = mkdtemp(strOld.data()) != nullptr;
      const std::filesystem::path kOld(strOld);
      // The old folder takes the empty one's name, made for it.
      if (kfOldName && ::rename(kFolder.c_str(), kOld.c_str()) != 0) rmdir(kOld.c_str());
      else if (kfOldName) {
        oAside = kOld;
        fNamed = ::rename(kMade.c_str(), kFolder.c_str()) == 0;
      }
    } else {
      kSystemFault(fault);
    }
  }
  if (!fNamed) {
    if (fdHeld >= 0) close(fdHeld);
    fdHeld = -1;
    if (kfBeside) RemoveSetAside(kMade, kpszMark);
  }
  // A folder filled beside that cannot take the name leaves the old one as
  // it was: what it held is gone with it.
  if (kfBeside && !fNamed && !ro.m_fInPlaceAfter) {
    if (fdOld >= 0) close(fdOld);
    rstrWhy = fInUse ? InUse(kFolder)
                     : "the platform " + kstrName + " cannot take its name (" + std::strerror(fault.value() != 0 ? fault.value() : EIO) +
                           "); the " + kstrName + " is left as it was";
    return false;
  }
  // A folder that was not replaced (a mount point, one in a folder this run
  // may not write, one made anew meanwhile) is cleared where it is, with its
  // mark: the old one's, held already, or a new one.
  const bool kfInPlace = kfThere && !fNamed;
  bool fMade = fNamed;
  if (kfInPlace) {
    fault.clear();
    if (kfNoMark) {
      // The mark in its other form goes; a file mark takes its place.
      std::error_code ecMark;
      std::filesystem::remove_all(kMark, ecMark);
    }
    if (oAside.empty() && !kfNoMark) std::swap(fdHeld, fdOld);
    else if (!std::ofstream(kMark).good() || (fdHeld = progargs::HoldForOwner(kMark.c_str())) < 0)
      kSystemFault(fault);
    fMade = fdHeld >= 0;
  }
  if (fdHeld >= 0) {
    const std::lock_guard<std::mutex> koHeld(g_heldMarksLock);
    g_vHeldMarks.emplace_back(kMark.string(), fdHeld);
  }
  if (!oAside.empty()) RemoveSetAside(oAside, kpszMark);
  if (fdOld >= 0) close(fdOld);
  if (fInUse) {
    rstrWhy = InUse(kFolder);
    return false;
  }
  if (fMade && kfInPlace) fMade = RemoveContents(kFolder, kpszMark, fault);
  if (!fMade) rstrWhy = "the platform " + kstrName + " cannot be made (" + std::strerror(fault.value()) + ")";
  else if (kfNoMark)
    rstrWhy = "the platform " + kstrName + "'s mark \"" + kpszMark + "\" was not a file; the " + kstrName +
              " is made anew";
  return fMade;
}

bool MakeOwnFolderAnew(const std::string& krstrFolder, const char* pszMark, std::string& rstrWhy) {
  OwnFolderBeside oBeside;
  oBeside.m_fInPlaceAfter = true;
  if (!MakeOwnFolderBeside(krstrFolder, pszMark, oBeside, rstrWhy)) return false;
  // Made anew in place already: a folder beside could not be made.
  if (oBeside.Made().empty()) return true;
  return NameOwnFolder(oBeside, rstrWhy);
}

std::string FullDiskNote(const std::string& krstrFolder) {
  struct statvfs oDisk {};
  if (krstrFolder.empty() || statvfs(krstrFolder.c_str(), &oDisk) != 0) return {};
  if (static_cast<unsigned long long>(oDisk.f_bavail) * oDisk.f_frsize >= kcbNearlyFull) return {};
  return " (the disk of " + krstrFolder + " is full: " + std::strerror(ENOSPC) + ")";
}

namespace {

// The text with each control character written as \xHH: a user's text never
// ends the message's line or reaches the terminal as a command.
std::string Shown(const std::string& krstr) {
  std::string str;
  for (const char kc : krstr) {
    const unsigned char kuc = static_cast<unsigned char>(kc);
    if (kuc >= 0x20 && kuc != 0x7F) {
      str.push_back(kc);
      continue;
    }
    static const char kszHex[] = "0123456789ABCDEF";
    str += "\\x";
    str.push_back(kszHex[kuc >> 4]);
    str.push_back(kszHex[kuc & 0x0F]);
  }
  return str;
}

}  // namespace

std::string Quoted(const std::string& krstrUtf8, char cQuote) {
  // Characters begin at each byte that does not continue one.
  size_t cch = 0, cbShown = krstrUtf8.size();
  for (size_t i = 0; i < krstrUtf8.size(); ++i) {
    if ((static_cast<unsigned char>(krstrUtf8[i]) & 0xC0) == 0x80) continue;
    if (cch == kcchQuotedWhole) cbShown = i;
    ++cch;
  }
  if (cch <= kcchQuotedWhole) return cQuote + Shown(krstrUtf8) + cQuote;
  return cQuote + Shown(krstrUtf8.substr(0, cbShown)) + "..." + cQuote + " (" + std::to_string(cch) + " characters)";
}

}  // namespace progargs
