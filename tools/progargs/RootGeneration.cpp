#include "RootGeneration.h"

#include "OwnerHold.h"
#include "ProgramArgs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace progargs {

namespace {

// The root folder and its turnstile ("kernel/generation"), made when
// missing. A reader of a root where it cannot be made (read-only, full)
// holds the folder alone: no writer can hold such a root either.
bool OpenLocks(const std::string& krstrRoot, bool fReader, int& rfdRoot, int& rfdTurn, std::string& rstrWhy) {
  rfdTurn = -1;
  rfdRoot = open(krstrRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (rfdRoot < 0) {
    rstrWhy = krstrRoot + ": the platform root cannot be opened (" + std::strerror(errno) + ")";
    return false;
  }
  constexpr int kiFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
  if (mkdirat(rfdRoot, "kernel", 0700) == 0 || errno == EEXIST)
    rfdTurn = openat(rfdRoot, "kernel/generation", O_RDWR | O_CREAT | kiFlags, 0600);
  if (rfdTurn < 0 && fReader) {
    const int kiMade = errno;
    rfdTurn = openat(rfdRoot, "kernel/generation", O_RDONLY | kiFlags);
    if (rfdTurn < 0 && errno == ENOENT && kiMade != ENOENT && kiMade != ENOTDIR && kiMade != ELOOP) return true;
  }
  if (rfdTurn < 0) {
    rstrWhy = krstrRoot + ": the platform root's generation cannot be held (" + std::strerror(errno) + ")";
    close(rfdRoot);
    rfdRoot = -1;
    return false;
  }
  return true;
}

// flock within the bound.
bool Lock(int fd, int iOperation, std::chrono::steady_clock::time_point tEnd) {
  for (;;) {
    if (flock(fd, iOperation | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= tEnd) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Whether the process is stopped (by a signal or a tracer).
bool IsStopped(long lPid) {
  const char kcState = ProcessState(lPid);
  return kcState == 'T' || kcState == 't';
}

// The holders of the file the descriptor (or, without one, the path) reaches.
std::vector<FolderHolder> HoldersOfFile(int fd, const std::string& krstrPath) {
  struct stat oHeld {};
  if ((fd >= 0 ? fstat(fd, &oHeld) : stat(krstrPath.c_str(), &oHeld)) != 0) return {};
  std::vector<FolderHolder> vHolders;
  std::ifstream in("/proc/locks");
  for (std::string strLine; std::getline(in, strLine);) {
    // "N: FLOCK ADVISORY READ PID MAJ:MIN:INODE ...": a waiter's line has "->".
    std::istringstream oLine(strLine);
    std::string strNumber, strKind, strAdvisory, strMode, strFile;
    long lPid = 0;
    if (!(oLine >> strNumber >> strKind >> strAdvisory >> strMode >> lPid >> strFile) || strKind == "->") continue;
    unsigned uMajor = 0, uMinor = 0;
    unsigned long ulInode = 0;
    if (std::sscanf(strFile.c_str(), "%x:%x:%lu", &uMajor, &uMinor, &ulInode) == 3 && ulInode == oHeld.st_ino &&
        uMajor == major(oHeld.st_dev) && uMinor == minor(oHeld.st_dev) && lPid > 0)
      vHolders.push_back({lPid, strMode == "READ"});
  }
  return vHolders;
}

// The stopped processes that hold a lock on the folder (their ids).
std::vector<long> StoppedHolders(int fd) {
  std::vector<long> v;
  for (const FolderHolder& kro : HoldersOfFile(fd, std::string()))
    if (kro.lPid != getpid() && IsStopped(kro.lPid)) v.push_back(kro.lPid);
  return v;
}

// How long a holder stays stopped before it counts as stopped: a process is
// stopped for a moment by a tracer as well (a sanitizer's leak check as the
// job ends, a profiler), and jobs that end so one after another would keep a
// learning that let them read meanwhile from ever finding the root free.
constexpr std::chrono::seconds kStoppedFor{1};

bool SameFolder(int fd, const std::string& krstrRoot) {
  struct stat oHeld {}, oNamed {};
  return fstat(fd, &oHeld) == 0 && stat(krstrRoot.c_str(), &oNamed) == 0 && oHeld.st_dev == oNamed.st_dev &&
         oHeld.st_ino == oNamed.st_ino;
}

// The mark of a copy a learning in place keeps beside the root.
constexpr char kszKeptMark[] = ".kept";

// The copy beside the root that a learning in place kept and that no live
// learning holds any more (its learning died), empty when none: the root's
// last whole learning.
std::string KeptOfEndedLearning(const std::string& krstrRoot) {
  namespace fs = std::filesystem;
  const fs::path kRoot = fs::absolute(krstrRoot).lexically_normal();
  const std::string kstrPrefix = kRoot.filename().string() + ".old-";
  std::error_code ec;
  for (fs::directory_iterator it(kRoot.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string kstrName = it->path().filename().string();
    if (kstrName.rfind(kstrPrefix, 0) != 0) continue;
    const std::string kstrPid = kstrName.substr(kstrPrefix.size(), kstrName.find('-', kstrPrefix.size()) - kstrPrefix.size());
    if (kstrPid.empty() || kstrPid.size() > 9 || kstrPid.find_first_not_of("0123456789") != std::string::npos) continue;
    const fs::path kMark = it->path() / kszKeptMark;
    std::error_code ecMark;
    if (!OwnerOfPathEnded(kMark.c_str(), std::stol(kstrPid))) continue;
    if (fs::is_regular_file(fs::symlink_status(kMark, ecMark))) return it->path().string();
    // Unmarked, its process ended: a copy never finished, or half removed.
    fs::remove_all(it->path(), ecMark);
  }
  return std::string();
}

// The copy takes the root's place and the half-learned root goes; called
// under the writer's hold. False when the two cannot change places.
bool PutKeptBack(const std::string& krstrRoot, const std::string& krstrCopy) {
  std::error_code ec;
  if (renameat2(AT_FDCWD, krstrCopy.c_str(), AT_FDCWD, krstrRoot.c_str(), RENAME_EXCHANGE) != 0) return false;
  std::filesystem::remove(std::filesystem::path(krstrRoot) / kszKeptMark, ec);
  std::filesystem::remove_all(krstrCopy, ec);
  return true;
}

// The folder's files and folders copied into the new folder krTo (made,
// 0700), links as links; what is neither (a socket, a pipe) is a process's,
// not the root's state, and is left out. A file that changed while the tree
// was copied (a process without a hold of the root closing a store it had
// open folds the store's log into it) makes a copy that is not the tree as
// it stood: EAGAIN then, as for a file gone on the way (ENOENT).
bool CopyTree(const std::filesystem::path& krFrom, const std::filesystem::path& krTo, std::error_code& rec) {
  namespace fs = std::filesystem;
  struct Copied {
    fs::path oPath;
    struct stat oBefore;
  };
  std::vector<Copied> vCopied;
  for (fs::recursive_directory_iterator it(krFrom, fs::directory_options::none, rec), end; !rec && it != end;
       it.increment(rec)) {
    const fs::path kTo = krTo / it->path().lexically_relative(krFrom);
    const fs::file_status koStatus = it->symlink_status(rec);
    if (rec) return false;
    if (fs::is_symlink(koStatus)) {
      fs::copy_symlink(it->path(), kTo, rec);
    } else if (fs::is_directory(koStatus)) {
      if (mkdir(kTo.c_str(), 0700) != 0) rec.assign(errno, std::generic_category());
      else fs::permissions(kTo, koStatus.permissions(), rec);
    } else if (fs::is_regular_file(koStatus)) {
      Copied o{it->path(), {}};
      Step(o.oPath);
      if (lstat(o.oPath.c_str(), &o.oBefore) != 0) rec.assign(errno, std::generic_category());
      else fs::copy_file(it->path(), kTo, rec);
      if (!rec) vCopied.push_back(std::move(o));
    }
    if (rec) return false;
  }
  if (rec) return false;
  for (const Copied& kr : vCopied) {
    struct stat oAfter {};
    if (lstat(kr.oPath.c_str(), &oAfter) != 0 || oAfter.st_size != kr.oBefore.st_size ||
        oAfter.st_mtim.tv_sec != kr.oBefore.st_mtim.tv_sec || oAfter.st_mtim.tv_nsec != kr.oBefore.st_mtim.tv_nsec ||
        oAfter.st_ino != kr.oBefore.st_ino) {
      rec.assign(EAGAIN, std::generic_category());
      return false;
    }
  }
  return true;
}

// Copies of a tree that changed on the way are made again this many times.
constexpr int kcCopyTries = 5;

}  // namespace

bool RootKept::Keep(const std::string& krstrRoot, std::string& rstrWhy) {
  namespace fs = std::filesystem;
  PutBack();
  const fs::path kRoot = fs::absolute(krstrRoot).lexically_normal();
  std::string strCopy;
  std::error_code ec;
  // The copy is whole before its mark is made: one cut short is never put
  // back, and is removed as nobody's once this process has ended.
  for (int iTry = 1;; ++iTry) {
    strCopy = kRoot.string() + ".old-" + std::to_string(getpid()) + "-XXXXXX";
    if (mkdtemp(strCopy.data()) == nullptr) {
      rstrWhy = "the last learning of the platform root " + krstrRoot + " cannot be kept beside it (" + std::strerror(errno) + ")";
      return false;
    }
    ec.clear();
    if (CopyTree(kRoot, strCopy, ec)) break;
    const bool kfChanged = ec == std::errc::resource_unavailable_try_again || ec == std::errc::no_such_file_or_directory ||
                           ec == std::errc::io_error;
    if (!kfChanged || iTry == kcCopyTries) break;
    std::error_code ecRemoved;
    fs::remove_all(strCopy, ecRemoved);
  }
  const fs::path kMark = fs::path(strCopy) / kszKeptMark;
  int fdMark = -1;
  if (ec || !std::ofstream(kMark).good() || (fdMark = HoldForOwner(kMark.c_str())) < 0) {
    const int kiError = ec ? (ec == std::errc::resource_unavailable_try_again ? EBUSY : ec.value())
                           : (errno != 0 ? errno : EIO);
    if (fdMark >= 0) close(fdMark);
    fs::remove_all(strCopy, ec);
    rstrWhy = "the last learning of the platform root " + krstrRoot + " cannot be kept beside it (" +
              std::strerror(kiError) + ")";
    return false;
  }
  m_strRoot = kRoot.string();
  m_strCopy = strCopy;
  m_fdMark = fdMark;
  return true;
}

void RootKept::Whole() {
  if (m_strCopy.empty()) return;
  std::error_code ec;
  // Its mark first: a copy half removed is never put back.
  std::filesystem::remove(std::filesystem::path(m_strCopy) / kszKeptMark, ec);
  std::filesystem::remove_all(m_strCopy, ec);
  close(m_fdMark);
  m_fdMark = -1;
  m_strCopy.clear();
}

void RootKept::PutBack() {
  if (m_strCopy.empty()) return;
  if (!PutKeptBack(m_strRoot, m_strCopy)) {
    std::error_code ec;
    std::filesystem::remove_all(m_strCopy, ec);
  }
  close(m_fdMark);
  m_fdMark = -1;
  m_strCopy.clear();
}

RootGeneration::RootGeneration(RootGeneration&& rOther) noexcept
    : m_fdRoot(std::exchange(rOther.m_fdRoot, -1)), m_fdTurn(std::exchange(rOther.m_fdTurn, -1)) {}

RootGeneration& RootGeneration::operator=(RootGeneration&& rOther) noexcept {
  if (this != &rOther) {
    LetGo();
    m_fdRoot = std::exchange(rOther.m_fdRoot, -1);
    m_fdTurn = std::exchange(rOther.m_fdTurn, -1);
  }
  return *this;
}

void RootGeneration::LetGo() {
  if (m_fdRoot >= 0) close(m_fdRoot);
  if (m_fdTurn >= 0) close(m_fdTurn);
  m_fdRoot = m_fdTurn = -1;
}

bool RootGeneration::HoldForReading(const std::string& krstrRoot, int iSeconds, std::string& rstrWhy) {
  LetGo();
  const auto ktEnd = std::chrono::steady_clock::now() + std::chrono::seconds(iSeconds);
  for (;;) {
    struct stat oNamed {};
    if (stat(krstrRoot.c_str(), &oNamed) != 0 && errno == ENOENT) return true;
    int fdRoot = -1, fdTurn = -1;
    if (!OpenLocks(krstrRoot, true, fdRoot, fdTurn, rstrWhy)) {
      // Taken away between the look and the opening: the next one is looked at.
      if (errno == ENOENT && std::chrono::steady_clock::now() < ktEnd) continue;
      return false;
    }
    // Through the turnstile, which a writer holds while it waits and writes.
    const bool kfHeld = (fdTurn < 0 || Lock(fdTurn, LOCK_EX, ktEnd)) && Lock(fdRoot, LOCK_SH, ktEnd);
    if (fdTurn >= 0) flock(fdTurn, LOCK_UN);
    if (kfHeld && SameFolder(fdRoot, krstrRoot)) {
      if (fdTurn < 0 || KeptOfEndedLearning(krstrRoot).empty()) {
        m_fdRoot = fdRoot;
        m_fdTurn = fdTurn;
        return true;
      }
      // A learning in place died on the way: its last whole learning is put
      // back first, under the writer's hold, and read then.
      close(fdRoot);
      close(fdTurn);
      RootGeneration oWriter;
      const int kiLeft = int(std::chrono::duration_cast<std::chrono::seconds>(ktEnd - std::chrono::steady_clock::now()).count());
      if (!oWriter.HoldForWriting(krstrRoot, rstrWhy, std::max(kiLeft, 1))) return false;
      continue;
    }
    close(fdRoot);
    if (fdTurn >= 0) close(fdTurn);
    if (!kfHeld) {
      rstrWhy = "the printers of the platform root " + krstrRoot + " are being learned anew by another program (" +
                std::to_string(iSeconds) + " s waited)";
      return false;
    }
    // A root made anew meanwhile: its new folder is the generation to read.
  }
}

bool RootGeneration::HoldForWriting(const std::string& krstrRoot, std::string& rstrWhy, int iSeconds,
                                    void (*pfnWaiting)(const std::string& krstrLine)) {
  LetGo();
  int fdRoot = -1, fdTurn = -1;
  if (!OpenLocks(krstrRoot, false, fdRoot, fdTurn, rstrWhy)) return false;
  const auto ktStart = std::chrono::steady_clock::now(), ktEnd = ktStart + std::chrono::seconds(iSeconds);
  // The turnstile keeps new readers out while the writer waits for those
  // at work; a stopped one holds the writer off until it goes on, and the
  // turnstile is then let go: new readers read the root as it is meanwhile.
  bool fTurn = false, fSaid = false;
  long lStopped = 0;
  std::map<long, std::chrono::steady_clock::time_point> mapStoppedSince;
  auto tLooked = ktStart;
  for (;;) {
    if (!fTurn && lStopped == 0) {
      fTurn = flock(fdTurn, LOCK_EX | LOCK_NB) == 0;
      if (!fTurn && errno != EWOULDBLOCK && errno != EINTR) break;
    }
    if (fTurn) {
      if (flock(fdRoot, LOCK_EX | LOCK_NB) == 0) {
        // The root made anew or put back meanwhile: the folder at the name
        // is the one to hold.
        const std::string kstrKept = SameFolder(fdRoot, krstrRoot) ? KeptOfEndedLearning(krstrRoot) : std::string();
        if (SameFolder(fdRoot, krstrRoot) && (kstrKept.empty() || !PutKeptBack(krstrRoot, kstrKept))) {
          m_fdRoot = fdRoot;
          m_fdTurn = fdTurn;
          return true;
        }
        close(fdRoot);
        close(fdTurn);
        fTurn = false;
        if (!OpenLocks(krstrRoot, false, fdRoot, fdTurn, rstrWhy)) return false;
        continue;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) break;
    }
    const auto ktNow = std::chrono::steady_clock::now();
    if (ktNow - tLooked >= std::chrono::milliseconds(100)) {
      tLooked = ktNow;
      // The table is read anew while others change it: a stopped holder once
      // found is looked at by its id until it goes on.
      if (lStopped != 0 && !IsStopped(lStopped)) lStopped = 0;
      if (lStopped == 0) {
        std::map<long, std::chrono::steady_clock::time_point> mapStill;
        for (const long kl : StoppedHolders(fdRoot)) {
          const auto kit = mapStoppedSince.find(kl);
          const auto ktSince = kit != mapStoppedSince.end() ? kit->second : ktNow;
          mapStill.emplace(kl, ktSince);
          if (lStopped == 0 && ktNow - ktSince >= kStoppedFor) lStopped = kl;
        }
        mapStoppedSince = std::move(mapStill);
      }
      if (lStopped != 0 && fTurn) {
        flock(fdTurn, LOCK_UN);
        fTurn = false;
      }
      if (lStopped != 0 && !fSaid && pfnWaiting != nullptr) {
        pfnWaiting("a job that reads the printers of the platform root " + krstrRoot + " is stopped (process " +
                   std::to_string(lStopped) + "): they are learned once it goes on or ends, at most " +
                   std::to_string(iSeconds) + " s; new jobs read them as they are meanwhile");
        fSaid = true;
      }
    }
    if (ktNow >= ktEnd) {
      close(fdRoot);
      close(fdTurn);
      rstrWhy = "the printers of the platform root " + krstrRoot + " are read by " +
                (lStopped != 0 ? "a stopped job (process " + std::to_string(lStopped) + ")"
                               : std::string("jobs that have not ended")) +
                " after " + std::to_string(iSeconds) + " s: they are left as they were";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  rstrWhy = krstrRoot + ": the platform root cannot be held (" + std::strerror(errno) + ")";
  close(fdRoot);
  close(fdTurn);
  return false;
}

std::vector<FolderHolder> HoldersOf(const std::string& krstrFolder) { return HoldersOfFile(-1, krstrFolder); }

bool HoldRootForReading(RootGeneration& ro, const std::string& krstrRoot, const char* pszProgram) {
  std::string strWhy;
  if (ro.HoldForReading(krstrRoot, RootGeneration::kiReaderWaitSeconds, strWhy)) return true;
  Failure(pszProgram, strWhy);
  return false;
}

}  // namespace progargs
