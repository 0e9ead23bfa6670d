// Preloaded (LD_PRELOAD) into a program a test runs where no network
// namespace of its own may be made (a container that may not unshare): every
// connect and send to an internet address off loopback fails with
// ENETUNREACH before it reaches the kernel, and is recorded, a line each, in
// the file ORDAN_TEST_OFF_LOOPBACK_RECORD names. As each process loads it, it
// writes "loaded PID PROGRAM" there, so that a test knows the guard ran in the
// programs it started and not only that nothing was recorded.
//
// The record is a file the test made, named "*.record", in a folder of its
// own below the temporary folder and outside the platform root: the guard
// makes no file and writes into no other (loaded into a program, it must
// not become a way into the root's own files). Any other record is left
// unwritten.
//
// The next functions are resolved into plain atomics, never through a
// function-local static: a guarded static would be taken by calls that come
// before the runtime can take one (a sanitizer's own start-up).
#include <arpa/inet.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "NextFunction.h"

namespace {

constexpr char kszRecord[] = "ORDAN_TEST_OFF_LOOPBACK_RECORD";

using ordantest::NextFunction;

// Whether the path, its links followed, lies strictly below the folder (its
// links followed too).
bool StrictlyBelow(const char* pszPath, const char* pszFolder) {
  char szFolder[PATH_MAX];
  if (pszFolder == nullptr || pszFolder[0] != '/' || realpath(pszFolder, szFolder) == nullptr) return false;
  const size_t kcch = strlen(szFolder);
  if (kcch == 1) return pszPath[1] != '\0';
  return strncmp(pszPath, szFolder, kcch) == 0 && pszPath[kcch] == '/';
}

// The record, opened for appending, or -1 when the variable names none the
// guard may write (see above).
int OpenRecord() {
  const char* kpszFile = getenv(kszRecord);
  if (kpszFile == nullptr || kpszFile[0] != '/') return -1;
  constexpr char kszSuffix[] = ".record";
  const size_t kcchFile = strlen(kpszFile), kcchSuffix = sizeof kszSuffix - 1;
  const char* kpszName = strrchr(kpszFile, '/') + 1;
  if (kcchFile >= PATH_MAX || strlen(kpszName) <= kcchSuffix ||
      strcmp(kpszFile + kcchFile - kcchSuffix, kszSuffix) != 0)
    return -1;
  char szFolder[PATH_MAX], szReached[PATH_MAX];
  memcpy(szFolder, kpszFile, size_t(kpszName - kpszFile));
  szFolder[kpszName - kpszFile] = '\0';
  if (realpath(szFolder, szReached) == nullptr) return -1;
  const char* kpszTemp = getenv("TMPDIR");
  if (kpszTemp == nullptr || kpszTemp[0] != '/') kpszTemp = "/tmp";
  if (!StrictlyBelow(szReached, kpszTemp)) return -1;
  const char* kpszRoot = getenv("ORDAN_PLATFORM_ROOT");
  char szRoot[PATH_MAX];
  if (kpszRoot != nullptr && realpath(kpszRoot, szRoot) != nullptr &&
      (strcmp(szReached, szRoot) == 0 || StrictlyBelow(szReached, szRoot)))
    return -1;
  const size_t kcchReached = strlen(szReached);
  if (kcchReached + 1 + strlen(kpszName) >= PATH_MAX) return -1;
  szReached[kcchReached] = '/';
  strcpy(szReached + kcchReached + 1, kpszName);
  const int fd = static_cast<int>(
      syscall(SYS_openat, AT_FDCWD, szReached, O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat o {};
  if (fd >= 0 && (fstat(fd, &o) != 0 || !S_ISREG(o.st_mode))) {
    syscall(SYS_close, fd);
    return -1;
  }
  return fd;
}

// One line appended whole (O_APPEND, a single write): several processes
// and threads write the one file.
void Record(const char* pszLine) {
  const int fd = OpenRecord();
  if (fd < 0) return;
  const ssize_t kcb = static_cast<ssize_t>(strlen(pszLine));
  [[maybe_unused]] const ssize_t kcbWritten = static_cast<ssize_t>(syscall(SYS_write, fd, pszLine, kcb));
  syscall(SYS_close, fd);
}

// True for an internet address off loopback (any other family passes: a
// local socket, netlink).
bool OffLoopback(const sockaddr* kpAddress, socklen_t cbAddress, char* pszText, size_t cchText) {
  if (kpAddress == nullptr) return false;
  if (kpAddress->sa_family == AF_INET && cbAddress >= sizeof(sockaddr_in)) {
    const auto* kp = reinterpret_cast<const sockaddr_in*>(kpAddress);
    if ((ntohl(kp->sin_addr.s_addr) >> 24) == 127) return false;
    inet_ntop(AF_INET, &kp->sin_addr, pszText, socklen_t(cchText));
    return true;
  }
  if (kpAddress->sa_family == AF_INET6 && cbAddress >= sizeof(sockaddr_in6)) {
    const auto* kp = reinterpret_cast<const sockaddr_in6*>(kpAddress);
    if (IN6_IS_ADDR_LOOPBACK(&kp->sin6_addr)) return false;
    if (IN6_IS_ADDR_V4MAPPED(&kp->sin6_addr) && kp->sin6_addr.s6_addr[12] == 127) return false;
    inet_ntop(AF_INET6, &kp->sin6_addr, pszText, socklen_t(cchText));
    return true;
  }
  return false;
}

// Whether the call must fail: the address is recorded with the call's name.
bool Refused(const char* pszCall, const sockaddr* kpAddress, socklen_t cbAddress) {
  char szAddress[INET6_ADDRSTRLEN] = "";
  if (!OffLoopback(kpAddress, cbAddress, szAddress, sizeof szAddress)) return false;
  char szLine[160];
  snprintf(szLine, sizeof szLine, "%s %s pid %d\n", pszCall, szAddress, int(getpid()));
  Record(szLine);
  errno = ENETUNREACH;
  return true;
}

// The address a connected socket sends to, for a send without one.
bool PeerRefused(const char* pszCall, int fd) {
  sockaddr_storage o{};
  socklen_t cb = sizeof o;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&o), &cb) != 0) return false;
  return Refused(pszCall, reinterpret_cast<const sockaddr*>(&o), cb);
}

std::atomic<void*> g_pvConnect{nullptr};
std::atomic<void*> g_pvSendTo{nullptr};
std::atomic<void*> g_pvSendMsg{nullptr};
std::atomic<void*> g_pvSendMmsg{nullptr};

__attribute__((constructor)) void Loaded() {
  char szLine[80];
  snprintf(szLine, sizeof szLine, "loaded %d %s\n", int(getpid()), program_invocation_short_name);
  Record(szLine);
}

}  // namespace

#define ORDAN_GUARDED extern "C" __attribute__((visibility("default")))

ORDAN_GUARDED int connect(int fd, const sockaddr* kpAddress, socklen_t cbAddress) {
  if (Refused("connect", kpAddress, cbAddress)) return -1;
  return NextFunction<int (*)(int, const sockaddr*, socklen_t)>(g_pvConnect, "connect")(fd, kpAddress, cbAddress);
}

ORDAN_GUARDED ssize_t sendto(int fd, const void* kpv, size_t cb, int iFlags, const sockaddr* kpAddress,
                             socklen_t cbAddress) {
  if (kpAddress != nullptr ? Refused("sendto", kpAddress, cbAddress) : PeerRefused("sendto", fd)) return -1;
  return NextFunction<ssize_t (*)(int, const void*, size_t, int, const sockaddr*, socklen_t)>(g_pvSendTo, "sendto")(
      fd, kpv, cb, iFlags, kpAddress, cbAddress);
}

ORDAN_GUARDED ssize_t send(int fd, const void* kpv, size_t cb, int iFlags) {
  return sendto(fd, kpv, cb, iFlags, nullptr, 0);
}

ORDAN_GUARDED ssize_t sendmsg(int fd, const msghdr* kpMessage, int iFlags) {
  const bool kfNamed = kpMessage != nullptr && kpMessage->msg_name != nullptr;
  if (kfNamed ? Refused("sendmsg", static_cast<const sockaddr*>(kpMessage->msg_name), kpMessage->msg_namelen)
              : PeerRefused("sendmsg", fd))
    return -1;
  return NextFunction<ssize_t (*)(int, const msghdr*, int)>(g_pvSendMsg, "sendmsg")(fd, kpMessage, iFlags);
}

ORDAN_GUARDED int sendmmsg(int fd, mmsghdr* pMessages, unsigned int cMessages, int iFlags) {
  for (unsigned int i = 0; i < cMessages; ++i) {
    const msghdr& kr = pMessages[i].msg_hdr;
    if (kr.msg_name != nullptr ? Refused("sendmmsg", static_cast<const sockaddr*>(kr.msg_name), kr.msg_namelen)
                               : PeerRefused("sendmmsg", fd))
      return -1;
  }
  return NextFunction<int (*)(int, mmsghdr*, unsigned int, int)>(g_pvSendMmsg, "sendmmsg")(fd, pMessages, cMessages,
                                                                                            iFlags);
}
