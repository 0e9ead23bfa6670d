/*
 * Finds, reads or creates the 32-byte key file of an account or of the machine, and caches each
 * key by path for the life of the process. GetKey maps the identity to a folder, looks in the
 * cache, then tries ReadKey, and turns to CreateKey only when the file does not exist. One lock
 * covers that whole sequence, so threads of one process do not create a key twice; between
 * processes the atomic link decides.
 */
#include "ProtectionKeyFile.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "Identity.h"
#include "LastError.h"
#include "PlatformRoot.h"

namespace platcrypto {
namespace {

constexpr char kMagic[4] = {'O', 'D', 'K', '1'};
// 4 bytes of magic and 32 of key, 36 in all.
constexpr size_t kFileSize = sizeof(kMagic) + 32;

// Folder name of an account: its SID, which holds only letters, digits,
// '-' and '.'; anything else could leave the folder and is refused.
bool FolderNameOf(const std::u16string& sid, std::string& rName) {
  if (sid.empty() || sid.size() > 200) return false;
  rName.clear();
  for (char16_t c : sid) {
    // A dot is refused in first place, so neither a hidden name nor ".." can arise; "S-1-5-21"
    // passes as it is.
    const bool ok = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'-' ||
                    (c == u'.' && !rName.empty());
    if (!ok) return false;
    rName.push_back(static_cast<char>(c));
  }
  return rName != "." && rName != "..";
}

std::string FolderOf(bool fMachine) {
  if (fMachine) return "machine/protect";
  std::string name;
  // An empty result means the account has no usable folder name; callers must stop there and not
  // build a path from it.
  if (!FolderNameOf(plat::Identity::Current().Sid(), name)) return std::string();
  return "users/" + name + "/protect";
}

bool WriteAll(int fd, const BYTE* pb, size_t n) {
  while (n > 0) {
    const ssize_t written = ::write(fd, pb, n);
    // An interrupted write has written nothing and is repeated; a partial write advances and goes
    // on. A result of 0 counts as failure, which keeps the loop from spinning.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    pb += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}

std::mutex& CacheLock() {
  // Allocated and not freed, like the cache below, so that calls made during static destruction
  // still find it.
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::map<std::string, std::array<BYTE, 32>>& Cache() {
  static auto* cache = new std::map<std::string, std::array<BYTE, 32>>;
  return *cache;
}

}  // namespace

std::string ProtectionKeyFile::GetKeyFilePath(bool fMachine) {
  const std::string relative = FolderOf(fMachine);
  if (relative.empty()) return std::string();
  return plat::PlatformRoot::Get() + "/" + relative + "/key";
}

bool ProtectionKeyFile::GetKey(bool fMachine, std::array<BYTE, 32>& rKey) {
  const std::string relative = FolderOf(fMachine);
  if (relative.empty()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const std::string path = plat::PlatformRoot::Get() + "/" + relative + "/key";
  std::lock_guard<std::mutex> guard(CacheLock());
  // Once cached, a key is served without looking at the disk, so a file changed or removed later
  // is noticed only by a new process.
  auto it = Cache().find(path);
  if (it != Cache().end()) {
    rKey = it->second;
    return true;
  }
  const std::string folder = plat::PlatformRoot::Folder(relative);
  if (folder.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  bool fOk = ReadKey(path, rKey);
  // Only a missing file leads to a new key. A damaged or refused one is left in place, since
  // replacing it would make the blobs sealed under it impossible to open.
  if (!fOk && GetLastError() == ERROR_FILE_NOT_FOUND) fOk = CreateKey(folder, path, rKey);
  if (fOk) Cache()[path] = rKey;
  return fOk;
}

bool ProtectionKeyFile::ReadKey(const std::string& path, std::array<BYTE, 32>& rKey) {
  // O_NOFOLLOW refuses a symbolic link as the last path component; that ends as
  // ERROR_ACCESS_DENIED.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return false;
  }
  struct stat st {};
  // One byte more than a valid file, so a longer file shows up as 37 bytes read and fails the size
  // test.
  BYTE buffer[kFileSize + 1];
  ssize_t got = -1;
  // Checks the opened descriptor, not the path, so the file examined is the file read. Mode 0600
  // passes; 0640 leaves 040 after the mask and is refused.
  bool fOk = ::fstat(fd, &st) == 0;
  // A key that others could read, or that someone else planted, is no secret of this user.
  if (fOk && (!S_ISREG(st.st_mode) || (st.st_mode & 077) != 0 || st.st_uid != ::geteuid())) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (fOk) {
    do {
      got = ::read(fd, buffer, sizeof(buffer));
    } while (got < 0 && errno == EINTR);
  }
  ::close(fd);
  if (!fOk || got != static_cast<ssize_t>(kFileSize) || std::memcmp(buffer, kMagic, sizeof(kMagic)) != 0) {
    OPENSSL_cleanse(buffer, sizeof(buffer));
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  std::memcpy(rKey.data(), buffer + sizeof(kMagic), rKey.size());
  OPENSSL_cleanse(buffer, sizeof(buffer));
  return true;
}

bool ProtectionKeyFile::CreateKey(const std::string& folder, const std::string& path, std::array<BYTE, 32>& rKey) {
  BYTE content[kFileSize];
  std::memcpy(content, kMagic, sizeof(kMagic));
  BYTE nameBytes[8];
  if (RAND_bytes(content + sizeof(kMagic), 32) != 1 || RAND_bytes(nameBytes, sizeof(nameBytes)) != 1) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  // Written whole under a fresh name, then linked into place: a reader never
  // sees a partial key, and of two processes racing, the first link wins and
  // the other takes its key.
  char suffix[17];
  for (int i = 0; i < 8; ++i) {
    static const char kHex[] = "0123456789abcdef";
    suffix[2 * i] = kHex[nameBytes[i] >> 4];
    suffix[2 * i + 1] = kHex[nameBytes[i] & 0xF];
  }
  suffix[16] = 0;
  const std::string temporary = folder + "/key." + suffix + ".new";
  // O_EXCL makes the open fail if the name exists, and the mode is set at creation, so the file is
  // at no time open to others.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    OPENSSL_cleanse(content, sizeof(content));
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // Flushed before it is linked, so the final name does not appear ahead of the content on disk.
  const bool fWritten = WriteAll(fd, content, sizeof(content)) && ::fsync(fd) == 0;
  ::close(fd);
  bool fOk = false;
  if (fWritten) {
    // link fails if the target exists, where rename would replace it and with it a key another
    // process may already be using.
    if (::link(temporary.c_str(), path.c_str()) == 0) {
      std::memcpy(rKey.data(), content + sizeof(kMagic), rKey.size());
      fOk = true;
    } else if (errno == EEXIST) {
      // The key made here is dropped and the winner's is read, with the same checks as for any key
      // file.
      fOk = ReadKey(path, rKey);
    } else {
      SetLastError(ERROR_ACCESS_DENIED);
    }
  } else {
    SetLastError(ERROR_ACCESS_DENIED);
  }
  ::unlink(temporary.c_str());
  OPENSSL_cleanse(content, sizeof(content));
  return fOk;
}

}  // namespace platcrypto
