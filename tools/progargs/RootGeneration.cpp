#include "RootGeneration.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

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

// flock within the bound; a negative bound waits as long as it takes.
bool Lock(int fd, int iOperation, std::chrono::steady_clock::time_point tEnd, bool fBounded) {
  if (!fBounded) {
    while (flock(fd, iOperation) != 0)
      if (errno != EINTR) return false;
    return true;
  }
  for (;;) {
    if (flock(fd, iOperation | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= tEnd) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool SameFolder(int fd, const std::string& krstrRoot) {
  struct stat oHeld {}, oNamed {};
  return fstat(fd, &oHeld) == 0 && stat(krstrRoot.c_str(), &oNamed) == 0 && oHeld.st_dev == oNamed.st_dev &&
         oHeld.st_ino == oNamed.st_ino;
}

}  // namespace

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
    const bool kfHeld = (fdTurn < 0 || Lock(fdTurn, LOCK_EX, ktEnd, true)) && Lock(fdRoot, LOCK_SH, ktEnd, true);
    if (fdTurn >= 0) flock(fdTurn, LOCK_UN);
    if (kfHeld && SameFolder(fdRoot, krstrRoot)) {
      m_fdRoot = fdRoot;
      m_fdTurn = fdTurn;
      return true;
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

bool RootGeneration::HoldForWriting(const std::string& krstrRoot, std::string& rstrWhy) {
  LetGo();
  int fdRoot = -1, fdTurn = -1;
  if (!OpenLocks(krstrRoot, false, fdRoot, fdTurn, rstrWhy)) return false;
  const auto ktNone = std::chrono::steady_clock::time_point();
  if (!Lock(fdTurn, LOCK_EX, ktNone, false) || !Lock(fdRoot, LOCK_EX, ktNone, false)) {
    rstrWhy = krstrRoot + ": the platform root cannot be held (" + std::strerror(errno) + ")";
    close(fdRoot);
    close(fdTurn);
    return false;
  }
  m_fdRoot = fdRoot;
  m_fdTurn = fdTurn;
  return true;
}

}  // namespace progargs
