// The disks a test makes where it may not mount one (no CAP_SYS_ADMIN, as in
// a CI system's container): the C library's calls that write below a folder
// fail as that folder's own file system would, a small one with no byte
// left (ENOSPC) or a read-only one (EROFS), and a file marked immutable
// refuses to change (EPERM). Linked into the test programs whose code under
// test runs in the test's process, preloaded (LD_PRELOAD) into the programs
// a test runs. ORDAN_TEST_INJECTED_DISKS names the disks, separated by ';':
// "BYTES@FOLDER" (a disk of that many bytes in all, its files' blocks
// counted as they stand), "ro@FOLDER", "immutable@PATH" (a file or a
// folder). Unset, every call is the C library's.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "NextFunction.h"

namespace {

constexpr char kszVariable[] = "ORDAN_TEST_INJECTED_DISKS";
constexpr uint64_t kcbPage = 4096;

enum class Kind { kSized, kReadOnly, kImmutable };

struct Disk {
  Kind eKind;
  uint64_t cbSize;
  std::string strPath;
};

struct Disks {
  std::string strSource;
  std::vector<Disk> vDisks;
  const Disks* pOlder = nullptr;  // the texts seen before, kept reachable
};

using ordantest::NextFunction;

// A slot of its own for each call site: constant-initialised, so no guard.
#define ORDAN_NEXT(F, pszName)                   \
  [] {                                           \
    static std::atomic<void*> s_pvNext{nullptr}; \
    return NextFunction<F>(s_pvNext, pszName);   \
  }()

// The C library's own: this module's answer a file's device as its disk's.
int PlainLstat(const char* pszPath, struct stat* p) {
  return ORDAN_NEXT(int (*)(int, const char*, struct stat*, int), "fstatat")(AT_FDCWD, pszPath, p, AT_SYMLINK_NOFOLLOW);
}
int PlainFstat(int fd, struct stat* p) { return ORDAN_NEXT(int (*)(int, struct stat*), "fstat")(fd, p); }

// A path with its folders' links followed, as the kernel reaches it; the
// last name as given (it may not exist yet, or be a link to be replaced).
std::string Reached(const std::string& krPath) {
  std::string str = krPath;
  while (str.size() > 1 && str.back() == '/') str.pop_back();
  const size_t kiSlash = str.rfind('/');
  if (kiSlash == std::string::npos) return str;
  const std::string kstrFolder = kiSlash == 0 ? "/" : str.substr(0, kiSlash);
  char sz[PATH_MAX];
  if (realpath(kstrFolder.c_str(), sz) == nullptr) return str;
  const std::string kstrName = str.substr(kiSlash + 1);
  if (kstrName == "." || kstrName == "..") return realpath(str.c_str(), sz) != nullptr ? sz : str;
  return std::string(sz) == "/" ? "/" + kstrName : std::string(sz) + "/" + kstrName;
}

// The disks the variable names now. Each text seen is parsed once and kept
// for the life of the process (a test sets a few).
const std::vector<Disk>* Current() {
  const char* kpsz = getenv(kszVariable);
  if (kpsz == nullptr || *kpsz == '\0') return nullptr;
  static std::atomic<const Disks*> s_pLast{nullptr};
  const Disks* kpLast = s_pLast.load(std::memory_order_acquire);
  if (kpLast != nullptr && kpLast->strSource == kpsz) return &kpLast->vDisks;
  static std::mutex s_lock;
  const std::lock_guard<std::mutex> koHeld(s_lock);
  auto* pNew = new Disks{kpsz, {}, s_pLast.load(std::memory_order_acquire)};
  for (size_t i = 0; i < pNew->strSource.size();) {
    size_t iEnd = pNew->strSource.find(';', i);
    if (iEnd == std::string::npos) iEnd = pNew->strSource.size();
    const std::string kstrEntry = pNew->strSource.substr(i, iEnd - i);
    i = iEnd + 1;
    const size_t kiAt = kstrEntry.find('@');
    if (kiAt == std::string::npos || kiAt + 1 >= kstrEntry.size()) continue;
    const std::string kstrWhat = kstrEntry.substr(0, kiAt);
    Disk o{Kind::kSized, 0, Reached(kstrEntry.substr(kiAt + 1))};
    if (kstrWhat == "ro") o.eKind = Kind::kReadOnly;
    else if (kstrWhat == "immutable") o.eKind = Kind::kImmutable;
    else o.cbSize = strtoull(kstrWhat.c_str(), nullptr, 10);
    pNew->vDisks.push_back(std::move(o));
  }
  s_pLast.store(pNew, std::memory_order_release);
  return &pNew->vDisks;
}

bool Below(const std::string& krPath, const Disk& krDisk) {
  return krPath == krDisk.strPath ||
         (krPath.size() > krDisk.strPath.size() && krPath.compare(0, krDisk.strPath.size(), krDisk.strPath) == 0 &&
          krPath[krDisk.strPath.size()] == '/');
}

std::string FolderOf(int fdFolder) {
  if (fdFolder == AT_FDCWD) {
    char sz[PATH_MAX];
    return getcwd(sz, sizeof sz) != nullptr ? sz : "";
  }
  char sz[PATH_MAX];
  const std::string kstrLink = "/proc/self/fd/" + std::to_string(fdFolder);
  const ssize_t kcb = readlink(kstrLink.c_str(), sz, sizeof sz - 1);
  return kcb > 0 ? std::string(sz, size_t(kcb)) : "";
}

std::string PathAt(int fdFolder, const char* pszPath) {
  if (pszPath == nullptr) return "";
  if (pszPath[0] == '/') return Reached(pszPath);
  return Reached(FolderOf(fdFolder) + "/" + pszPath);
}

// The file an open descriptor names ("(deleted)" cut from an unlinked one's).
std::string PathOf(int fd) {
  std::string str = FolderOf(fd);
  constexpr char kszDeleted[] = " (deleted)";
  if (str.size() > sizeof kszDeleted - 1 && str.compare(str.size() - (sizeof kszDeleted - 1), std::string::npos, kszDeleted) == 0)
    str.resize(str.size() - (sizeof kszDeleted - 1));
  return str;
}

// The disk of the kind that holds the path, if any: the innermost, as a
// file system mounted inside another holds what lies below it.
const Disk* DiskOf(const std::string& krPath, Kind eKind) {
  const std::vector<Disk>* kpv = Current();
  if (kpv == nullptr || krPath.empty()) return nullptr;
  const Disk* kpFound = nullptr;
  for (const Disk& kr : *kpv)
    if (kr.eKind == eKind && Below(krPath, kr) && (kpFound == nullptr || kr.strPath.size() > kpFound->strPath.size()))
      kpFound = &kr;
  return kpFound;
}

// Why the path may not change (0: it may): on a read-only disk, or an
// immutable file or folder; a name made, removed or renamed (fName) in an
// immutable folder too.
int RefusalAt(const std::string& krPath, bool fName) {
  if (DiskOf(krPath, Kind::kReadOnly) != nullptr) return EROFS;
  const std::vector<Disk>* kpv = Current();
  if (kpv == nullptr) return 0;
  const size_t kiSlash = krPath.rfind('/');
  const std::string kstrFolder = kiSlash == std::string::npos ? "" : krPath.substr(0, kiSlash == 0 ? 1 : kiSlash);
  for (const Disk& kr : *kpv)
    if (kr.eKind == Kind::kImmutable && (krPath == kr.strPath || (fName && kstrFolder == kr.strPath))) return EPERM;
  return 0;
}

// The blocks of the files below the folder but those of a disk inside it.
uint64_t BlocksBelow(const std::string& krFolder, bool fInside = false) {
  if (const std::vector<Disk>* kpv = Current(); kpv != nullptr && fInside)
    for (const Disk& kr : *kpv)
      if (kr.eKind == Kind::kSized && kr.strPath == krFolder) return 0;
  uint64_t cb = 0;
  DIR* pDir = opendir(krFolder.c_str());
  if (pDir == nullptr) return 0;
  while (const dirent* kp = readdir(pDir)) {
    if (strcmp(kp->d_name, ".") == 0 || strcmp(kp->d_name, "..") == 0) continue;
    struct stat st {};
    const std::string kstr = krFolder + "/" + kp->d_name;
    if (PlainLstat(kstr.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) cb += BlocksBelow(kstr, true);
    else if (S_ISREG(st.st_mode)) cb += uint64_t(st.st_blocks) * 512;
  }
  closedir(pDir);
  return cb;
}

uint64_t FreeOn(const Disk& krDisk, uint64_t cbUnlinked) {
  const uint64_t kcbUsed = BlocksBelow(krDisk.strPath) + cbUnlinked;
  return krDisk.cbSize > kcbUsed ? krDisk.cbSize - kcbUsed : 0;
}

// How many of cb bytes written at the offset (-1: where the descriptor
// stands) the descriptor's disk takes; 0 with errno set when none.
size_t Room(int fd, off_t offset, size_t cb) {
  if (cb == 0) return 0;
  // Unset, a write takes nothing of the heap (a test's own may come when
  // memory has run out).
  if (Current() == nullptr) return cb;
  const Disk* kpDisk = DiskOf(PathOf(fd), Kind::kSized);
  struct stat st {};
  if (kpDisk == nullptr || PlainFstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return cb;
  off_t at = offset;
  if (at < 0) at = (fcntl(fd, F_GETFL) & O_APPEND) != 0 ? st.st_size : lseek(fd, 0, SEEK_CUR);
  if (at < 0) return cb;
  const uint64_t kcbHeld = uint64_t(st.st_blocks) * 512;
  const uint64_t kcbMost = kcbHeld + FreeOn(*kpDisk, st.st_nlink == 0 ? kcbHeld : 0);
  const uint64_t kcbEnd = (uint64_t(at) + cb + kcbPage - 1) / kcbPage * kcbPage;
  if (kcbEnd <= kcbMost) return cb;
  const uint64_t kcbFits = kcbMost > uint64_t(at) ? kcbMost - uint64_t(at) : 0;
  if (kcbFits == 0) errno = ENOSPC;
  return size_t(kcbFits < cb ? kcbFits : cb);
}

size_t Total(const iovec* pv, int c) {
  size_t cb = 0;
  for (int i = 0; i < c; ++i) cb += pv[i].iov_len;
  return cb;
}

bool CreatesOrWrites(int iFlags) { return (iFlags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; }

// A disk's figures as its own file system would give them.
void Sized(const std::string& krPath, unsigned long ulBlock, fsblkcnt_t& rTotal, fsblkcnt_t& rFree,
           fsblkcnt_t& rAvailable) {
  const Disk* kpDisk = DiskOf(krPath, Kind::kSized);
  if (kpDisk == nullptr || ulBlock == 0) return;
  rTotal = kpDisk->cbSize / ulBlock;
  rFree = rAvailable = FreeOn(*kpDisk, 0) / ulBlock;
}

}  // namespace

#define ORDAN_INJECTED extern "C" __attribute__((visibility("default")))

ORDAN_INJECTED ssize_t write(int fd, const void* pv, size_t cb) {
  const auto s_fn = ORDAN_NEXT(ssize_t (*)(int, const void*, size_t), "write");
  const size_t kcb = Room(fd, -1, cb);
  if (cb != 0 && kcb == 0) return -1;
  return s_fn(fd, pv, kcb);
}

ORDAN_INJECTED ssize_t pwrite(int fd, const void* pv, size_t cb, off_t offset) {
  const auto s_fn = ORDAN_NEXT(ssize_t (*)(int, const void*, size_t, off_t), "pwrite");
  const size_t kcb = Room(fd, offset, cb);
  if (cb != 0 && kcb == 0) return -1;
  return s_fn(fd, pv, kcb, offset);
}

ORDAN_INJECTED ssize_t pwrite64(int fd, const void* pv, size_t cb, off_t offset) { return pwrite(fd, pv, cb, offset); }

ORDAN_INJECTED ssize_t writev(int fd, const iovec* pv, int c) {
  const auto s_fn = ORDAN_NEXT(ssize_t (*)(int, const iovec*, int), "writev");
  const size_t kcb = Total(pv, c);
  if (Room(fd, -1, kcb) < kcb) {
    errno = ENOSPC;
    return -1;
  }
  return s_fn(fd, pv, c);
}

ORDAN_INJECTED ssize_t pwritev(int fd, const iovec* pv, int c, off_t offset) {
  const auto s_fn = ORDAN_NEXT(ssize_t (*)(int, const iovec*, int, off_t), "pwritev");
  const size_t kcb = Total(pv, c);
  if (Room(fd, offset, kcb) < kcb) {
    errno = ENOSPC;
    return -1;
  }
  return s_fn(fd, pv, c, offset);
}

ORDAN_INJECTED ssize_t pwritev64(int fd, const iovec* pv, int c, off_t offset) { return pwritev(fd, pv, c, offset); }

ORDAN_INJECTED int posix_fallocate(int fd, off_t offset, off_t cb) {
  const auto s_fn = ORDAN_NEXT(int (*)(int, off_t, off_t), "posix_fallocate");
  if (cb > 0 && Room(fd, offset, size_t(cb)) < size_t(cb)) return ENOSPC;
  return s_fn(fd, offset, cb);
}

ORDAN_INJECTED int posix_fallocate64(int fd, off_t offset, off_t cb) { return posix_fallocate(fd, offset, cb); }

ORDAN_INJECTED int fallocate(int fd, int iMode, off_t offset, off_t cb) {
  const auto s_fn = ORDAN_NEXT(int (*)(int, int, off_t, off_t), "fallocate");
  if (cb > 0 && Room(fd, offset, size_t(cb)) < size_t(cb)) {
    errno = ENOSPC;
    return -1;
  }
  return s_fn(fd, iMode, offset, cb);
}

ORDAN_INJECTED int fallocate64(int fd, int iMode, off_t offset, off_t cb) { return fallocate(fd, iMode, offset, cb); }

ORDAN_INJECTED ssize_t sendfile(int fdTo, int fdFrom, off_t* pOffset, size_t cb) {
  const auto s_fn = ORDAN_NEXT(ssize_t (*)(int, int, off_t*, size_t), "sendfile");
  const size_t kcb = Room(fdTo, -1, cb);
  if (cb != 0 && kcb == 0) return -1;
  return s_fn(fdTo, fdFrom, pOffset, kcb);
}

ORDAN_INJECTED ssize_t sendfile64(int fdTo, int fdFrom, off_t* pOffset, size_t cb) {
  return sendfile(fdTo, fdFrom, pOffset, cb);
}

ORDAN_INJECTED ssize_t copy_file_range(int fdFrom, off_t* pFrom, int fdTo, off_t* pTo, size_t cb, unsigned uFlags) {
  const auto s_fn = ORDAN_NEXT(ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned), "copy_file_range");
  const size_t kcb = Room(fdTo, pTo != nullptr ? *pTo : -1, cb);
  if (cb != 0 && kcb == 0) return -1;
  return s_fn(fdFrom, pFrom, fdTo, pTo, kcb, uFlags);
}

namespace {

// The mode a call that opens passes only when it makes a file.
#define ORDAN_MODE_ARGUMENT(iFlags, rMode)                                   \
  do {                                                                       \
    if (((iFlags) & O_CREAT) != 0 || ((iFlags) & O_TMPFILE) == O_TMPFILE) { \
      va_list args;                                                          \
      va_start(args, iFlags);                                                \
      (rMode) = mode_t(va_arg(args, int));                                   \
      va_end(args);                                                          \
    }                                                                        \
  } while (false)

int OpenAt(int fdFolder, const char* pszPath, int iFlags, mode_t mode) {
  const auto s_fn = ORDAN_NEXT(int (*)(int, const char*, int, ...), "openat");
  // An immutable file may still be opened to read, as any file of a
  // read-only disk.
  if (CreatesOrWrites(iFlags) && Current() != nullptr) {
    const std::string kstrPath = PathAt(fdFolder, pszPath);
    struct stat st {};
    const bool kfNew = (iFlags & O_CREAT) != 0 && PlainLstat(kstrPath.c_str(), &st) != 0;
    if (const int ke = RefusalAt(kstrPath, kfNew); ke != 0) {
      errno = ke;
      return -1;
    }
  }
  return s_fn(fdFolder, pszPath, iFlags, mode);
}

}  // namespace

ORDAN_INJECTED int openat(int fdFolder, const char* pszPath, int iFlags, ...) {
  mode_t mode = 0;
  ORDAN_MODE_ARGUMENT(iFlags, mode);
  return OpenAt(fdFolder, pszPath, iFlags, mode);
}

ORDAN_INJECTED int openat64(int fdFolder, const char* pszPath, int iFlags, ...) {
  mode_t mode = 0;
  ORDAN_MODE_ARGUMENT(iFlags, mode);
  return OpenAt(fdFolder, pszPath, iFlags, mode);
}

ORDAN_INJECTED int open(const char* pszPath, int iFlags, ...) {
  mode_t mode = 0;
  ORDAN_MODE_ARGUMENT(iFlags, mode);
  return OpenAt(AT_FDCWD, pszPath, iFlags, mode);
}

ORDAN_INJECTED int open64(const char* pszPath, int iFlags, ...) {
  mode_t mode = 0;
  ORDAN_MODE_ARGUMENT(iFlags, mode);
  return OpenAt(AT_FDCWD, pszPath, iFlags, mode);
}

ORDAN_INJECTED int creat(const char* pszPath, mode_t mode) {
  return OpenAt(AT_FDCWD, pszPath, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

ORDAN_INJECTED int creat64(const char* pszPath, mode_t mode) { return creat(pszPath, mode); }

// The calls that change a name or a file's metadata below a disk.
#define ORDAN_REFUSED_AT(fdFolder, pszPath, fName)                             \
  do {                                                                         \
    if (Current() != nullptr) {                                                \
      if (const int ke = RefusalAt(PathAt(fdFolder, pszPath), fName); ke != 0) { \
        errno = ke;                                                            \
        return -1;                                                             \
      }                                                                        \
    }                                                                          \
  } while (false)

ORDAN_INJECTED int mkdirat(int fdFolder, const char* pszPath, mode_t mode) {
  const auto s_fn = ORDAN_NEXT(int (*)(int, const char*, mode_t), "mkdirat");
  ORDAN_REFUSED_AT(fdFolder, pszPath, true);
  return s_fn(fdFolder, pszPath, mode);
}

ORDAN_INJECTED int mkdir(const char* pszPath, mode_t mode) { return mkdirat(AT_FDCWD, pszPath, mode); }

ORDAN_INJECTED int unlinkat(int fdFolder, const char* pszPath, int iFlags) {
  const auto s_fn = ORDAN_NEXT(int (*)(int, const char*, int), "unlinkat");
  ORDAN_REFUSED_AT(fdFolder, pszPath, true);
  return s_fn(fdFolder, pszPath, iFlags);
}

ORDAN_INJECTED int unlink(const char* pszPath) { return unlinkat(AT_FDCWD, pszPath, 0); }

ORDAN_INJECTED int rmdir(const char* pszPath) { return unlinkat(AT_FDCWD, pszPath, AT_REMOVEDIR); }

ORDAN_INJECTED int renameat2(int fdFrom, const char* pszFrom, int fdTo, const char* pszTo, unsigned uFlags) {
  const auto s_fn = ORDAN_NEXT(int (*)(int, const char*, int, const char*, unsigned), "renameat2");
  ORDAN_REFUSED_AT(fdFrom, pszFrom, true);
  ORDAN_REFUSED_AT(fdTo, pszTo, true);
  return s_fn(fdFrom, pszFrom, fdTo, pszTo, uFlags);
}

ORDAN_INJECTED int renameat(int fdFrom, const char* pszFrom, int fdTo, const char* pszTo) {
  return renameat2(fdFrom, pszFrom, fdTo, pszTo, 0);
}

ORDAN_INJECTED int rename(const char* pszFrom, const char* pszTo) {
  return renameat2(AT_FDCWD, pszFrom, AT_FDCWD, pszTo, 0);
}

ORDAN_INJECTED int linkat(int fdFrom, const char* pszFrom, int fdTo, const char* pszTo, int iFlags) {
  const auto s_fn = ORDAN_NEXT(int (*)(int, const char*, int, const char*, int), "linkat");
  ORDAN_REFUSED_AT(fdTo, pszTo, true);
  return s_fn(fdFrom, pszFrom, fdTo, pszTo, iFlags);
}

ORDAN_INJECTED int link(const char* pszFrom, const char* pszTo) { return linkat(AT_FDCWD, pszFrom, AT_FDCWD, pszTo, 0); }

ORDAN_INJECTED int symlinkat(const char* pszTarget, int fdFolder, const char* pszPath) {
  const auto s_fn = ORDAN_NEXT(int (*)(const char*, int, const char*), "symlinkat");
  ORDAN_REFUSED_AT(fdFolder, pszPath, true);
  return s_fn(pszTarget, fdFolder, pszPath);
}

ORDAN_INJECTED int symlink(const char* pszTarget, const char* pszPath) {
  return symlinkat(pszTarget, AT_FDCWD, pszPath);
}

ORDAN_INJECTED int truncate(const char* pszPath, off_t cb) {
  const auto s_fn = ORDAN_NEXT(int (*)(const char*, off_t), "truncate");
  ORDAN_REFUSED_AT(AT_FDCWD, pszPath, false);
  return s_fn(pszPath, cb);
}

ORDAN_INJECTED int truncate64(const char* pszPath, off_t cb) { return truncate(pszPath, cb); }

ORDAN_INJECTED int fchmodat(int fdFolder, const char* pszPath, mode_t mode, int iFlags) {
  const auto s_fn = ORDAN_NEXT(int (*)(int, const char*, mode_t, int), "fchmodat");
  ORDAN_REFUSED_AT(fdFolder, pszPath, false);
  return s_fn(fdFolder, pszPath, mode, iFlags);
}

ORDAN_INJECTED int chmod(const char* pszPath, mode_t mode) { return fchmodat(AT_FDCWD, pszPath, mode, 0); }

ORDAN_INJECTED int faccessat(int fdFolder, const char* pszPath, int iMode, int iFlags) {
  const auto s_fn = ORDAN_NEXT(int (*)(int, const char*, int, int), "faccessat");
  if ((iMode & W_OK) != 0) ORDAN_REFUSED_AT(fdFolder, pszPath, false);
  return s_fn(fdFolder, pszPath, iMode, iFlags);
}

ORDAN_INJECTED int access(const char* pszPath, int iMode) { return faccessat(AT_FDCWD, pszPath, iMode, 0); }

ORDAN_INJECTED int statvfs(const char* pszPath, struct statvfs* p) {
  const auto s_fn = ORDAN_NEXT(int (*)(const char*, struct statvfs*), "statvfs");
  const int ki = s_fn(pszPath, p);
  if (ki == 0 && Current() != nullptr) Sized(PathAt(AT_FDCWD, pszPath), p->f_frsize, p->f_blocks, p->f_bfree, p->f_bavail);
  return ki;
}

ORDAN_INJECTED int statvfs64(const char* pszPath, struct statvfs64* p) { return statvfs(pszPath, reinterpret_cast<struct statvfs*>(p)); }

ORDAN_INJECTED int fstatvfs(int fd, struct statvfs* p) {
  const auto s_fn = ORDAN_NEXT(int (*)(int, struct statvfs*), "fstatvfs");
  const int ki = s_fn(fd, p);
  if (ki == 0 && Current() != nullptr) Sized(PathOf(fd), p->f_frsize, p->f_blocks, p->f_bfree, p->f_bavail);
  return ki;
}

ORDAN_INJECTED int fstatvfs64(int fd, struct statvfs64* p) { return fstatvfs(fd, reinterpret_cast<struct statvfs*>(p)); }

ORDAN_INJECTED int statfs(const char* pszPath, struct statfs* p) {
  const auto s_fn = ORDAN_NEXT(int (*)(const char*, struct statfs*), "statfs");
  const int ki = s_fn(pszPath, p);
  if (ki == 0 && Current() != nullptr) Sized(PathAt(AT_FDCWD, pszPath), p->f_bsize, p->f_blocks, p->f_bfree, p->f_bavail);
  return ki;
}

ORDAN_INJECTED int statfs64(const char* pszPath, struct statfs64* p) { return statfs(pszPath, reinterpret_cast<struct statfs*>(p)); }

namespace {

// A disk's own folder is on a device other than its parent's, as a mounted
// file system's is: a program that tells a mount point by its parent's
// device (a folder that cannot change names with one beside it) sees one.
// What lies below keeps its own device: the C library's own calls, which
// this module does not see, would name another.
void OnItsDevice(const std::string& krPath, struct stat* p) {
  const std::vector<Disk>* kpv = Current();
  if (kpv == nullptr || krPath.empty()) return;
  for (size_t i = 0; i < kpv->size(); ++i) {
    const Disk& kr = (*kpv)[i];
    if (kr.eKind != Kind::kImmutable && krPath == kr.strPath) {
      p->st_dev = makedev(0x7ed, unsigned(i + 1));
      return;
    }
  }
}

}  // namespace

ORDAN_INJECTED int fstatat(int fdFolder, const char* pszPath, struct stat* p, int iFlags) {
  const auto s_fn = ORDAN_NEXT(int (*)(int, const char*, struct stat*, int), "fstatat");
  const int kiResult = s_fn(fdFolder, pszPath, p, iFlags);
  if (kiResult == 0 && Current() != nullptr)
    OnItsDevice((iFlags & AT_EMPTY_PATH) != 0 && pszPath != nullptr && *pszPath == '\0' ? PathOf(fdFolder)
                                                                                        : PathAt(fdFolder, pszPath),
                p);
  return kiResult;
}

ORDAN_INJECTED int fstatat64(int fdFolder, const char* pszPath, struct stat64* p, int iFlags) {
  return fstatat(fdFolder, pszPath, reinterpret_cast<struct stat*>(p), iFlags);
}

ORDAN_INJECTED int stat(const char* pszPath, struct stat* p) { return fstatat(AT_FDCWD, pszPath, p, 0); }

ORDAN_INJECTED int stat64(const char* pszPath, struct stat64* p) { return stat(pszPath, reinterpret_cast<struct stat*>(p)); }

ORDAN_INJECTED int lstat(const char* pszPath, struct stat* p) {
  return fstatat(AT_FDCWD, pszPath, p, AT_SYMLINK_NOFOLLOW);
}

ORDAN_INJECTED int lstat64(const char* pszPath, struct stat64* p) { return lstat(pszPath, reinterpret_cast<struct stat*>(p)); }

ORDAN_INJECTED int fstat(int fd, struct stat* p) {
  const auto s_fn = ORDAN_NEXT(int (*)(int, struct stat*), "fstat");
  const int kiResult = s_fn(fd, p);
  if (kiResult == 0 && Current() != nullptr) OnItsDevice(PathOf(fd), p);
  return kiResult;
}

ORDAN_INJECTED int fstat64(int fd, struct stat64* p) { return fstat(fd, reinterpret_cast<struct stat*>(p)); }

// Present where the calls of this process go through the injected disks.
ORDAN_INJECTED int ordan_injected_disks() { return 1; }
