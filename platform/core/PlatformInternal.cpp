/*
 * Converts text between UTF-8 and UTF-16, turns errno values into Windows error codes, returns
 * text through caller buffers and reads small kernel files whole. The functions share no state,
 * and failures show in the returned value.
 */
#include "PlatformInternal.h"

#include <algorithm>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "CodePages.h"
#include "LastError.h"
#include "PlatformHandles.h"

namespace plat::internal {

std::string Utf8(const std::u16string& s) {
  if (s.empty()) return {};
  // ASCII, as most names are, stands for itself in both forms.
  if (std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x80; })) return std::string(s.begin(), s.end());
  // The first call only measures, the second fills. As the length is passed explicitly, n counts
  // no terminator; a failed measurement gives an empty string.
  const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::u16string Utf16(const std::string& s) {
  if (s.empty()) return {};
  // The cast matters where char is signed: the byte 0xC3 would be negative there, pass as ASCII
  // and skip the conversion.
  if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::u16string(s.begin(), s.end());
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::u16string out(n > 0 ? n : 0, u'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

DWORD ErrorFromErrno(int e) {
  switch (e) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
    case ETXTBSY:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case EBUSY:
      return ERROR_BUSY;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case EFBIG:
      return ERROR_ARITHMETIC_OVERFLOW;
    default:
      return ERROR_GEN_FAILURE;
  }
}

DWORD CopyOut(const std::u16string& s, DWORD nBufferLength, LPWSTR lpBuffer) {
  // A buffer of exactly s.size() is too small, as the terminator needs a place: for "abc", a
  // length of 3 returns 4 and writes nothing, a length of 4 returns 3.
  if (lpBuffer == nullptr || nBufferLength <= s.size()) return static_cast<DWORD>(s.size() + 1);
  std::copy(s.begin(), s.end(), lpBuffer);
  lpBuffer[s.size()] = 0;
  return static_cast<DWORD>(s.size());
}

std::string ReadKernelFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof(buffer));
    // A signal can interrupt the read before any data came; it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Drops what was read so far, so a caller never parses half a file.
      text.clear();
      break;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return text;
}

}  // namespace plat::internal
