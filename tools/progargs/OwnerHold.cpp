#include "OwnerHold.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace progargs {

char ProcessState(long lPid, long* plParent) {
  if (lPid <= 0) return '\0';
  char szStat[64];
  std::snprintf(szStat, sizeof(szStat), "/proc/%ld/stat", lPid);
  FILE* pf = std::fopen(szStat, "re");
  if (pf == nullptr) return '\0';
  char szLine[256] = {};
  const size_t kcb = std::fread(szLine, 1, sizeof(szLine) - 1, pf);
  std::fclose(pf);
  // The fields follow the command's name in parentheses, which may itself
  // hold any character: the last closing one ends it.
  const char* pClose = std::strrchr(szLine, ')');
  if (kcb == 0 || pClose == nullptr || pClose[1] != ' ' || pClose[2] == '\0') return '\0';
  if (plParent != nullptr && std::sscanf(pClose + 3, "%ld", plParent) != 1) return '\0';
  return pClose[2];
}

std::vector<std::string> ProcessArguments(long lPid) {
  std::vector<std::string> vArgs;
  if (lPid <= 0) return vArgs;
  char szPath[64];
  std::snprintf(szPath, sizeof(szPath), "/proc/%ld/cmdline", lPid);
  // Read by the C library's calls: a stream's read of a process that ends
  // meanwhile throws (ESRCH).
  FILE* pf = std::fopen(szPath, "re");
  if (pf == nullptr) return vArgs;
  std::string strLine;
  char ach[4096];
  for (size_t kcb; strLine.size() < (size_t(1) << 20) && (kcb = std::fread(ach, 1, sizeof ach, pf)) > 0;)
    strLine.append(ach, kcb);
  std::fclose(pf);
  for (size_t i = 0; i < strLine.size();) {
    const size_t kEnd = std::min(strLine.find('\0', i), strLine.size());
    vArgs.push_back(strLine.substr(i, kEnd - i));
    i = kEnd + 1;
  }
  return vArgs;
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
