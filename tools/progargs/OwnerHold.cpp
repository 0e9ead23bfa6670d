#include "OwnerHold.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace progargs {

char ProcessState(long lPid) {
  if (lPid <= 0) return '\0';
  char szStat[64];
  std::snprintf(szStat, sizeof(szStat), "/proc/%ld/stat", lPid);
  FILE* pf = std::fopen(szStat, "re");
  if (pf == nullptr) return '\0';
  char szLine[256] = {};
  const size_t kcb = std::fread(szLine, 1, sizeof(szLine) - 1, pf);
  std::fclose(pf);
  const char* pClose = std::strrchr(szLine, ')');
  return kcb > 0 && pClose != nullptr && pClose[1] == ' ' ? pClose[2] : '\0';
}

bool ProcessEnded(long lPid) {
  if (lPid <= 0) return false;
  if (kill(pid_t(lPid), 0) != 0) return errno == ESRCH;
  const char kcState = ProcessState(lPid);
  return kcState == 'Z' || kcState == 'X';
}

int HoldForOwner(const char* pszPath) {
  const int fd = open(pszPath, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool PathHeld(const char* pszPath) {
  const int fd = open(pszPath, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  // Gone, or a link laid in its place: nothing of a live owner's.
  if (fd < 0) return false;
  const bool kfHeld = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return kfHeld;
}

bool OwnerOfPathEnded(const char* pszPath, long lPid) { return ProcessEnded(lPid) && !PathHeld(pszPath); }

}  // namespace progargs
