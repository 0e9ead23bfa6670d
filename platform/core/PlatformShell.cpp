#include "PlatformShell.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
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

namespace {

// Whether the calling identity may delete each of a tree (a file or folder
// and everything below it; links are deleted themselves, never entered).
bool MayDeleteTree(const std::vector<std::string>& tree) {
  for (const std::string& path : tree)
    if (!plat::PlatformSecurity::CheckFileDelete(path)) return false;
  return true;
}

// One step of a copy: a folder made, or a file (or link) written.
struct CopyStep {
  fs::path from, to;
  bool folder;
  bool existed;
  bool inMade;  // below a folder the copy makes: judged once that is made
};

// Whether the calling identity may make or write the step's target, as the
// file calls judge it.
bool MayWriteStep(const CopyStep& step) {
  return step.folder ? step.existed || plat::PlatformSecurity::CheckFileCreate(step.to.string(), true)
                     : plat::PlatformSecurity::CheckFileOpen(step.to.string(), GENERIC_WRITE, true);
}

// The steps of copying `host` to `target`, the sources read and the targets
// written as the calling identity may; false (ERROR_ACCESS_DENIED set) at
// the first refusal. A target below a folder that the copy makes is judged
// when that folder is made (what it passes on to its maker decides).
bool PlanCopy(const fs::path& host, const fs::path& target, std::vector<CopyStep>& steps, std::set<fs::path>& made) {
  std::error_code ec;
  const auto add = [&](const fs::path& from, const fs::path& to, bool folder) {
    CopyStep step{from, to, folder, fs::exists(fs::symlink_status(to, ec)), made.count(to.parent_path()) != 0};
    if (!folder && !plat::PlatformSecurity::CheckFileOpen(from.string(), GENERIC_READ, false)) return false;
    // A link copied as a link is another way to its target: only for a
    // caller who may write that target itself.
    if (!folder && fs::is_symlink(fs::symlink_status(from, ec)) &&
        !plat::PlatformSecurity::CheckFileOpen(from.string(), GENERIC_WRITE, false))
      return false;
    if (!step.inMade && !MayWriteStep(step)) return false;
    if (folder && !step.existed) made.insert(to);
    steps.push_back(step);
    return true;
  };
  if (!fs::is_directory(fs::symlink_status(host, ec))) return add(host, target, false);
  if (!add(host, target, true)) return false;
  for (auto it = fs::recursive_directory_iterator(host, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const bool folder = it->is_directory(ec) && !it->is_symlink(ec);
    if (!add(it->path(), target / fs::relative(it->path(), host, ec), folder)) return false;
  }
  return !ec;
}

// The missing folders above `path`, the top one first.
std::vector<fs::path> MissingParents(const fs::path& path) {
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path at = path.parent_path(); !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
    missing.insert(missing.begin(), at);
    if (at == at.parent_path()) break;
  }
  return missing;
}

}  // namespace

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
    // Every file and folder that goes is the caller's to delete, checked
    // before any goes.
    std::vector<std::vector<std::string>> trees;
    for (const std::string& host : hosts) {
      trees.emplace_back();
      if (!plat::PlatformSecurity::HostTree(host, trees.back()) || !MayDeleteTree(trees.back()))
        return static_cast<int>(ERROR_ACCESS_DENIED);
    }
    for (const std::vector<std::string>& tree : trees) {
      fs::remove_all(tree.front(), ec);  // a link is removed itself, never entered
      // Whatever went takes its descriptor along, also when not all went.
      struct stat st;
      for (const std::string& path : tree)
        if (lstat(path.c_str(), &st) != 0) plat::PlatformSecurity::FileDeleted(path);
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
  const bool into = !single || fs::is_directory(destination, ec);
  // The folders to make, then each file and folder copied, all checked
  // before anything is made or written.
  std::vector<fs::path> parents = MissingParents(into ? fs::path(destination) / "x" : fs::path(destination));
  if (!parents.empty() && !plat::PlatformSecurity::CheckFileCreate(parents.front().string(), true))
    return static_cast<int>(ERROR_ACCESS_DENIED);
  std::vector<CopyStep> steps;
  std::set<fs::path> made(parents.begin(), parents.end());
  for (const std::string& host : hosts) {
    const fs::path target = into ? fs::path(destination) / fs::path(host).filename() : fs::path(destination);
    if (!PlanCopy(host, target, steps, made)) return static_cast<int>(ERROR_ACCESS_DENIED);
  }
  for (const fs::path& parent : parents) {
    fs::create_directory(parent, ec);
    if (ec) return ErrorOf(ec);
    plat::PlatformSecurity::FileCreated(parent.string(), true);
  }
  for (const CopyStep& step : steps) {
    if (step.inMade && !MayWriteStep(step)) return static_cast<int>(ERROR_ACCESS_DENIED);
    if (step.folder) {
      fs::create_directory(step.to, ec);
    } else if (fs::is_symlink(fs::symlink_status(step.from, ec))) {
      fs::copy_symlink(step.from, step.to, ec);
    } else {
      fs::copy_file(step.from, step.to, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) return ErrorOf(ec);
    if (!step.existed) plat::PlatformSecurity::FileCreated(step.to.string(), step.folder);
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
