#include "PlatformShell.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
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
#include "PlatformPath.h"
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

}  // namespace

namespace plat::internal {

DWORD MakeJudgedFolder(const std::string& hostPath, bool fExisting) {
  plat::JudgedFile made;
  if (!plat::PlatformSecurity::CheckFileCreate(hostPath, true, made)) return ERROR_ACCESS_DENIED;
  if (made.MakeFolder(0777)) {
    plat::PlatformSecurity::FileCreated(made, true);
    return 0;
  }
  struct stat st;
  if (fExisting && errno == EEXIST && made.Stat(st) && S_ISDIR(st.st_mode)) return 0;
  return errno == ENOENT ? DWORD(ERROR_PATH_NOT_FOUND) : ErrorFromErrno(errno);
}

DWORD MakeMissingFolders(const std::string& hostFolder) {
  std::vector<std::string> missing;
  struct stat st;
  for (std::string at = hostFolder; at.size() > 1 && lstat(at.c_str(), &st) != 0 && errno == ENOENT;) {
    missing.insert(missing.begin(), at);
    const size_t cut = at.find_last_of('/');
    if (cut == std::string::npos) break;
    at = at.substr(0, std::max<size_t>(cut, 1));
  }
  for (const std::string& folder : missing)
    if (const DWORD error = MakeJudgedFolder(folder, true)) return error;
  return 0;
}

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
  // As the platform opens the file for the change: FILE_WRITE_ATTRIBUTES;
  // a link's own attributes are the link's, its target's mode is its target's.
  const bool link = (current & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  plat::JudgedFile judged;
  if (!plat::PlatformSecurity::CheckFileOpen(host, FILE_WRITE_ATTRIBUTES, false, judged)) return FALSE;
  if (link && !plat::PlatformSecurity::CheckFileOpen(host, FILE_WRITE_ATTRIBUTES, false, judged, false))
    return FALSE;
  struct stat st;
  if (!judged.Stat(st)) {
    SetLastError(plat::internal::ErrorFromErrno(errno));
    return FALSE;
  }
  if (!link) {
    // What was judged is no link; one laid there since is refused.
    mode_t mode = st.st_mode & 07777;
    if (!S_ISDIR(st.st_mode)) mode = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
    if (S_ISLNK(st.st_mode) || (mode != (st.st_mode & 07777) && !judged.ChangeMode(mode))) {
      SetLastError(S_ISLNK(st.st_mode) ? DWORD(ERROR_ACCESS_DENIED) : plat::internal::ErrorFromErrno(errno));
      return FALSE;
    }
  }
  const DWORD bits = dwFileAttributes & kStoredBits;
  const std::string through = judged.ThroughFolder();
  if (bits == 0) {
    lremovexattr(through.c_str(), kAttributeName);
  } else if (lsetxattr(through.c_str(), kAttributeName, &bits, sizeof(bits), 0) != 0) {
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

// Whether a link's text leads into the root's drives from the folder of `at`.
bool LeadsIntoDrives(const std::string& target, const std::string& at) {
  if (!target.empty() && target[0] == '/') return plat::ReachesRootDrive(target);
  const size_t cut = at.find_last_of('/');
  return plat::ReachesRootDrive((cut == std::string::npos ? std::string() : at.substr(0, cut + 1)) + target);
}

// Copies a file or link of a copy, the source read from what is judged
// now and written to the entry judged for it; 0 or the error. A link is
// copied as a link only where it leads into the drives, from the source
// and from the copy both: a link out of them (as /proc's view of a
// process's root) would make the copy another way to all of the host.
DWORD CopyEntry(const CopyStep& step) {
  plat::JudgedFile link;
  if (!plat::PlatformSecurity::CheckFileOpen(step.from.string(), GENERIC_READ, false, link, false))
    return ERROR_ACCESS_DENIED;
  struct stat st;
  if (!link.Stat(st)) return plat::internal::ErrorFromErrno(errno);
  plat::JudgedFile target;
  if (!plat::PlatformSecurity::CheckFileOpen(step.to.string(), GENERIC_WRITE, true, target, false))
    return ERROR_ACCESS_DENIED;
  if (S_ISLNK(st.st_mode)) {
    std::string leadsTo;
    if (!link.ReadLink(leadsTo)) return plat::internal::ErrorFromErrno(errno);
    if (!LeadsIntoDrives(leadsTo, link.Path()) || !LeadsIntoDrives(leadsTo, target.Path()))
      return ERROR_ACCESS_DENIED;
    if (!target.MakeLink(leadsTo)) return plat::internal::ErrorFromErrno(errno);
    plat::PlatformSecurity::FileCreated(target, false);
    return 0;
  }
  plat::JudgedFile source;
  if (!plat::PlatformSecurity::CheckFileOpen(step.from.string(), GENERIC_READ, false, source))
    return ERROR_ACCESS_DENIED;
  bool made = false;
  if (!plat::internal::CopyJudgedFile(source, target, false, &made)) return GetLastError();
  if (made) plat::PlatformSecurity::FileCreated(target, false);
  return 0;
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
    // Each goes, what lies below it first, as the entry judged again as it
    // goes (a link is removed itself, never entered); whatever went takes
    // its descriptor along, also when not all went.
    for (const std::vector<std::string>& tree : trees)
      for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        plat::JudgedFile gone;
        if (!plat::PlatformSecurity::CheckFileDelete(*it, gone)) return static_cast<int>(ERROR_ACCESS_DENIED);
        struct stat st;
        if (!gone.Stat(st)) {
          if (errno == ENOENT) continue;
          return static_cast<int>(plat::internal::ErrorFromErrno(errno));
        }
        if (!gone.Remove(S_ISDIR(st.st_mode)) && errno != ENOENT)
          return static_cast<int>(plat::internal::ErrorFromErrno(errno));
        plat::PlatformSecurity::FileDeleted(gone);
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
  for (const fs::path& parent : parents)
    if (const DWORD error = plat::internal::MakeJudgedFolder(parent.string(), false))
      return static_cast<int>(error);
  for (const CopyStep& step : steps) {
    if (step.inMade && !MayWriteStep(step)) return static_cast<int>(ERROR_ACCESS_DENIED);
    if (const DWORD error =
            step.folder ? plat::internal::MakeJudgedFolder(step.to.string(), true) : CopyEntry(step))
      return static_cast<int>(error);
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
