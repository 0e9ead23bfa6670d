#include "PlatformShell.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformInternal.h"
#include "PlatformSecurity.h"
#include "PlatformSystemInfo.h"
#include "PlatformTime.h"

namespace fs = std::filesystem;

namespace {

constexpr char kAttributeName[] = "user.ordan.attributes";
constexpr DWORD kStoredBits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

DWORD CopyText(const char16_t* text, LPWSTR buffer, UINT size) {
  const UINT length = static_cast<UINT>(std::char_traits<char16_t>::length(text));
  if (buffer == nullptr || size <= length) return length + 1;
  std::memcpy(buffer, text, (length + 1) * sizeof(WCHAR));
  return length;
}

// The entries of a list that ends with an empty one.
std::vector<std::u16string> ListOf(LPCWSTR list) {
  std::vector<std::u16string> v;
  if (!list) return v;
  while (*list) {
    v.emplace_back(list);
    list += v.back().size() + 1;
  }
  return v;
}

bool Matches(const char16_t* pattern, const char16_t* name) {
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  if (*pattern == 0) return *name == 0;
  if (*pattern == u'*') return Matches(pattern + 1, name) || (*name && Matches(pattern, name + 1));
  if (*name == 0) return std::u16string(pattern) == u".*" || std::u16string(pattern) == u".";
  return (*pattern == u'?' || lower(*pattern) == lower(*name)) && Matches(pattern + 1, name + 1);
}

// The host entries a source names: itself, or the matches of a pattern in
// its last component.
bool Expand(const std::u16string& source, std::vector<std::string>& out) {
  const size_t slash = source.find_last_of(u'\\');
  const std::u16string last = slash == std::u16string::npos ? source : source.substr(slash + 1);
  if (last.find_first_of(u"*?") == std::u16string::npos) {
    const std::string host = plat::ResolveHostPath(source.c_str());
    std::error_code ec;
    if (host.empty() || !fs::exists(fs::symlink_status(host, ec))) return false;
    out.push_back(host);
    return true;
  }
  const std::string folder = plat::ResolveHostPath(source.substr(0, slash).c_str());
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return false;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::u16string name = plat::internal::Utf16(entry.path().filename().string());
    if (Matches(last.c_str(), name.c_str())) out.push_back(entry.path().string());
  }
  return true;
}

int ErrorOf(const std::error_code& ec) {
  return ec ? static_cast<int>(plat::internal::ErrorFromErrno(ec.value())) : 0;
}

}  // namespace

namespace plat::internal {

DWORD StoredDosAttributes(const std::string& hostPath) {
  DWORD bits = 0;
  if (lgetxattr(hostPath.c_str(), kAttributeName, &bits, sizeof(bits)) != static_cast<ssize_t>(sizeof(bits))) return 0;
  return bits & kStoredBits;
}

}  // namespace plat::internal

BOOL PathFileExistsW(LPCWSTR pszPath) {
  return pszPath && *pszPath && GetFileAttributesW(pszPath) != INVALID_FILE_ATTRIBUTES;
}

BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
  const DWORD current = lpFileName ? GetFileAttributesW(lpFileName) : INVALID_FILE_ATTRIBUTES;
  if (current == INVALID_FILE_ATTRIBUTES) return FALSE;
  const std::string host = plat::ResolveHostPath(lpFileName);
  // As the platform opens the file for the change: FILE_WRITE_ATTRIBUTES.
  if (!plat::PlatformSecurity::CheckFileOpen(host, FILE_WRITE_ATTRIBUTES, false)) return FALSE;
  if ((current & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    struct stat st;
    if (stat(host.c_str(), &st) != 0) {
      SetLastError(plat::internal::ErrorFromErrno(errno));
      return FALSE;
    }
    mode_t mode = st.st_mode & 07777;
    if (!S_ISDIR(st.st_mode)) mode = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
    if (mode != (st.st_mode & 07777) && chmod(host.c_str(), mode) != 0) {
      SetLastError(plat::internal::ErrorFromErrno(errno));
      return FALSE;
    }
  }
  const DWORD bits = dwFileAttributes & kStoredBits;
  if (bits == 0) {
    lremovexattr(host.c_str(), kAttributeName);
  } else if (lsetxattr(host.c_str(), kAttributeName, &bits, sizeof(bits), 0) != 0) {
    SetLastError(plat::internal::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

UINT GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize) { return CopyText(u"C:\\Windows", lpBuffer, uSize); }

HRESULT CoCreateGuid(GUID* pguid) {
  if (!pguid) return E_INVALIDARG;
  BYTE bytes[16];
  if (getrandom(bytes, sizeof(bytes), 0) != static_cast<ssize_t>(sizeof(bytes))) return E_FAIL;
  bytes[7] = static_cast<BYTE>((bytes[7] & 0x0F) | 0x40);  // version 4 in Data3
  bytes[8] = static_cast<BYTE>((bytes[8] & 0x3F) | 0x80);  // the variant
  std::memcpy(pguid, bytes, sizeof(bytes));
  return S_OK;
}

int StringFromGUID2(REFGUID rguid, LPWSTR lpsz, int cchMax) {
  if (!lpsz || cchMax < 39) return 0;
  char text[40];
  std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", rguid.Data1, rguid.Data2,
                rguid.Data3, rguid.Data4[0], rguid.Data4[1], rguid.Data4[2], rguid.Data4[3], rguid.Data4[4],
                rguid.Data4[5], rguid.Data4[6], rguid.Data4[7]);
  for (int i = 0; i < 39; ++i) lpsz[i] = static_cast<char16_t>(text[i]);
  return 39;
}

RPC_STATUS UuidToStringW(const UUID* Uuid, char16_t** StringUuid) {
  if (!Uuid || !StringUuid) return static_cast<RPC_STATUS>(ERROR_INVALID_PARAMETER);
  WCHAR braced[39];
  StringFromGUID2(*Uuid, braced, 39);
  auto* text = new char16_t[37];
  for (int i = 0; i < 36; ++i) {
    const char16_t c = braced[i + 1];
    text[i] = c >= u'A' && c <= u'F' ? static_cast<char16_t>(c + 32) : c;
  }
  text[36] = 0;
  *StringUuid = text;
  return 0;
}

RPC_STATUS RpcStringFreeW(char16_t** String) {
  if (String) {
    delete[] * String;
    *String = nullptr;
  }
  return 0;
}

int SHFileOperationW(LPSHFILEOPSTRUCTW lpFileOp) {
  if (!lpFileOp) return static_cast<int>(ERROR_INVALID_PARAMETER);
  lpFileOp->fAnyOperationsAborted = FALSE;
  const std::vector<std::u16string> sources = ListOf(lpFileOp->pFrom);
  if (sources.empty()) return static_cast<int>(ERROR_INVALID_PARAMETER);
  std::vector<std::string> hosts;
  for (const std::u16string& source : sources)
    if (!Expand(source, hosts)) return static_cast<int>(ERROR_FILE_NOT_FOUND);
  std::error_code ec;
  if (lpFileOp->wFunc == FO_DELETE) {
    for (const std::string& host : hosts) {
      fs::remove_all(host, ec);  // a link is removed itself, never entered
      if (ec) return ErrorOf(ec);
    }
    return 0;
  }
  if (lpFileOp->wFunc != FO_COPY) return static_cast<int>(ERROR_NOT_SUPPORTED);
  const std::vector<std::u16string> targets = ListOf(lpFileOp->pTo);
  if (targets.size() != 1) return static_cast<int>(ERROR_INVALID_PARAMETER);
  const std::string destination = plat::ResolveHostPath(targets[0].c_str());
  if (destination.empty()) return static_cast<int>(ERROR_PATH_NOT_FOUND);
  const bool single = sources.size() == 1 && sources[0].find_first_of(u"*?") == std::u16string::npos;
  const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks;
  for (const std::string& host : hosts) {
    fs::path target = destination;
    if (!single || fs::is_directory(destination, ec)) {
      fs::create_directories(destination, ec);
      target /= fs::path(host).filename();
    } else {
      fs::create_directories(fs::path(destination).parent_path(), ec);
    }
    if (fs::is_directory(fs::symlink_status(host, ec))) fs::create_directories(target, ec);
    fs::copy(host, target, options, ec);
    if (ec) return ErrorOf(ec);
  }
  return 0;
}

BOOL GetColorDirectoryW(LPCWSTR, LPWSTR pBuffer, PDWORD pdwSize) {
  static const char16_t kFolder[] = u"C:\\Windows\\System32\\spool\\drivers\\color";
  if (!pdwSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD needed = sizeof(kFolder);
  if (!pBuffer || *pdwSize < needed) {
    *pdwSize = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(pBuffer, kFolder, needed);
  *pdwSize = needed;
  return TRUE;
}
