#include "PlatformFiles.h"
#include "PlatformSecurity.h"
#include "PlatformInternal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "CodePages.h"
#include "FolderNameCache.h"
#include "LastError.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "PlatformShell.h"
#include "PlatformTime.h"
#include "WideString.h"

namespace {

using plat::internal::Utf16;
using plat::internal::ErrorFromErrno;

using plat::internal::CopyOut;

// The process's current folder, in Windows form. It is the platform's own,
// not the host's: it always lies under the platform root (C: or a share),
// so a relative path never reaches a host path; Z: must be written out.
std::mutex g_currentLock;
std::u16string g_current = u"C:\\";

bool CurrentDirectory(std::u16string& rOut) {
  std::lock_guard<std::mutex> lock(g_currentLock);
  rOut = g_current;
  return true;
}

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
char16_t UpperDrive(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// The root of an absolute path ("C:\" or "\\server\share\") and the rest.
bool SplitRoot(const std::u16string& p, std::u16string& rRoot, std::u16string& rRest) {
  if (p.size() >= 2 && p[0] == u'\\' && p[1] == u'\\') {
    const size_t server = p.find(u'\\', 2);
    if (server == std::u16string::npos || server == 2) {
      if (p.size() <= 2) return false;
      rRoot = p + u'\\';
      rRest.clear();
      return true;
    }
    const size_t share = p.find(u'\\', server + 1);
    if (share == std::u16string::npos) {
      rRoot = p + u'\\';
      rRest.clear();
    } else {
      rRoot = p.substr(0, share + 1);
      rRest = p.substr(share + 1);
    }
    return true;
  }
  if (p.size() >= 3 && IsDriveLetter(p[0]) && p[1] == u':' && p[2] == u'\\') {
    rRoot = std::u16string{UpperDrive(p[0]), u':', u'\\'};
    rRest = p.substr(3);
    return true;
  }
  return false;
}

bool FullPath(LPCWSTR pszPath, std::u16string& rOut) {
  if (pszPath == nullptr || *pszPath == 0) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  std::u16string p(pszPath);
  std::replace(p.begin(), p.end(), u'/', u'\\');
  std::u16string root, rest;
  if (!SplitRoot(p, root, rest)) {
    std::u16string cur;
    if (!CurrentDirectory(cur)) return false;
    std::u16string curRoot, curRest;
    if (!SplitRoot(cur, curRoot, curRest)) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return false;
    }
    if (p.size() >= 2 && IsDriveLetter(p[0]) && p[1] == u':') {
      // Relative to a drive: its current directory is known only for the current drive.
      if (curRoot.size() == 3 && curRoot[0] == UpperDrive(p[0])) {
        root = curRoot;
        rest = curRest + u'\\' + p.substr(2);
      } else {
        root = std::u16string{UpperDrive(p[0]), u':', u'\\'};
        rest = p.substr(2);
      }
    } else if (p[0] == u'\\') {
      root = curRoot;
      rest = p.substr(1);
    } else {
      root = curRoot;
      rest = curRest + u'\\' + p;
    }
  }
  // The parts are laid into the answer as they come; each kept one's place
  // (its separator's) is noted, so that ".." takes it back.
  rOut = root;
  std::vector<size_t> vKept;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find(u'\\', start);
    if (end == std::u16string::npos) end = rest.size();
    const std::u16string_view part(rest.data() + start, end - start);
    if (part == u"..") {
      if (!vKept.empty()) {
        rOut.resize(vKept.back());
        vKept.pop_back();
      }
    } else if (!part.empty() && part != u".") {
      vKept.push_back(rOut.size());
      if (vKept.size() > 1) rOut += u'\\';
      rOut += part;
    }
    start = end + 1;
  }
  if (!vKept.empty() && p.back() == u'\\') rOut += u'\\';
  return true;
}

void EnsureDriveC() {
  static std::atomic<uint64_t> s_made{~0ull};
  const uint64_t generation = plat::PlatformRoot::Generation();
  if (s_made.load() == generation) return;
  if (!plat::PlatformRoot::Folder("drive_c").empty()) s_made.store(generation);
}

// With pFinal, also the lstat of what the path names (st_mode 0 when
// nothing is there), as it was found on the way.
std::string Resolve(const std::u16string& full, struct stat* pFinal = nullptr) {
  if (full.size() >= 2 && UpperDrive(full[0]) == u'C' && full[1] == u':') EnsureDriveC();
  if (pFinal != nullptr) pFinal->st_mode = 0;
  const std::string host = plat::ToHostPath(full.c_str());
  if (host.empty()) return host;
  struct stat st;
  if (lstat(host.c_str(), &st) == 0) {
    if (pFinal != nullptr) *pFinal = st;
    return host;
  }
  // Walk the components, taking a name that differs only in case where the
  // exact one is missing; the first missing component ends the walk.
  std::string out;
  struct stat outStat;
  bool fOutStat = false;
  size_t start = 1;
  // The walk starts at the longest part of the path that exists as written
  // (every folder of a path that exists does): most misses are a new name
  // in a folder that exists, or a few folders below one. The part below it
  // was looked at already, with what stopped it.
  size_t missingEnd = host.size();
  int missingErrno = errno;
  for (size_t slash = host.rfind('/'); slash != std::string::npos && slash > 0; slash = host.rfind('/', slash - 1)) {
    if (lstat(host.substr(0, slash).c_str(), &outStat) == 0) {
      out = host.substr(0, slash);
      fOutStat = true;
      start = slash + 1;
      break;
    }
    missingEnd = slash;
    missingErrno = errno;
  }
  while (start <= host.size()) {
    size_t end = host.find('/', start);
    if (end == std::string::npos) end = host.size();
    const std::string part = host.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    const std::string exact = out + "/" + part;
    // The first part missing as written was tried on the way up.
    const bool fTried = exact.size() == missingEnd && host.compare(0, missingEnd, exact) == 0;
    if (!fTried && lstat(exact.c_str(), &st) == 0) {
      out = exact;
      outStat = st;
      fOutStat = true;
      continue;
    }
    std::string match;
    if ((fTried ? missingErrno : errno) == ENOENT)
      match = plat::internal::FolderNameCache::Find(out.empty() ? "/" : out, fOutStat ? &outStat : nullptr, part);
    if (match.empty()) return out + "/" + host.substr(end - part.size());
    out += "/" + match;
    fOutStat = false;
  }
  if (pFinal != nullptr && lstat(out.empty() ? "/" : out.c_str(), pFinal) != 0) pFinal->st_mode = 0;
  return out.empty() ? "/" : out;
}

DWORD AttributesOf(const std::string& host, const struct stat& lst) {
  DWORD attributes = 0;
  if (S_ISLNK(lst.st_mode)) {
    attributes = FILE_ATTRIBUTE_REPARSE_POINT;
    struct stat target;
    if (stat(host.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    return attributes;
  }
  if (S_ISDIR(lst.st_mode)) return FILE_ATTRIBUTE_DIRECTORY | plat::internal::StoredDosAttributes(host);
  attributes = FILE_ATTRIBUTE_ARCHIVE | plat::internal::StoredDosAttributes(host);
  if ((lst.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

FILETIME FileTimeOfStat(const struct timespec& ts) {
  constexpr int64_t kUnixEpochIn100ns = 116444736000000000LL;
  return plat::Int64ToFileTime(kUnixEpochIn100ns + static_cast<int64_t>(ts.tv_sec) * 10000000LL +
                               ts.tv_nsec / 100);
}

bool MakeFindData(const std::u16string& name, const std::string& host, WIN32_FIND_DATAW& rData) {
  if (name.size() >= MAX_PATH) return false;
  struct stat lst;
  if (lstat(host.c_str(), &lst) != 0) return false;
  std::memset(&rData, 0, sizeof(rData));
  rData.dwFileAttributes = AttributesOf(host, lst);
  rData.ftCreationTime = FileTimeOfStat(lst.st_ctim);
  rData.ftLastAccessTime = FileTimeOfStat(lst.st_atim);
  rData.ftLastWriteTime = FileTimeOfStat(lst.st_mtim);
  if (S_ISREG(lst.st_mode)) {
    const auto size = static_cast<uint64_t>(lst.st_size);
    rData.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    rData.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  }
  std::copy(name.begin(), name.end(), rData.cFileName);
  return true;
}

// "*" any run, "?" one unit, case ignored; a final ".*" may also match
// nothing at all, so "name.*" finds "name" and "*.*" finds everything.
bool Matches(const char16_t* pattern, size_t np, const char16_t* name, size_t nn) {
  if (np >= 2 && pattern[np - 2] == u'.' && pattern[np - 1] == u'*' && Matches(pattern, np - 2, name, nn))
    return true;
  size_t p = 0, n = 0, starP = std::u16string::npos, starN = 0;
  while (n < nn) {
    if (p < np && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (p < np && (pattern[p] == u'?' || plat::FoldCase(pattern[p]) == plat::FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::u16string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < np && pattern[p] == u'*') ++p;
  return p == np;
}

std::u16string SortKey(const std::u16string& name) {
  std::u16string key(name);
  for (auto& c : key) c = plat::ToUpperUnicode(c);
  return key;
}

struct FindState {
  std::vector<WIN32_FIND_DATAW> entries;
  size_t next = 0;
};

std::mutex g_findMutex;
std::unordered_set<FindState*>& LiveFinds() {
  static auto* s_live = new std::unordered_set<FindState*>;
  return *s_live;
}

}  // namespace

DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
  std::u16string cur;
  if (!CurrentDirectory(cur)) return 0;
  return CopyOut(cur, nBufferLength, lpBuffer);
}

BOOL SetCurrentDirectoryW(LPCWSTR lpPathName) {
  std::u16string full;
  if (!FullPath(lpPathName, full)) return FALSE;
  const bool underRoot = (full.size() >= 2 && full[0] == u'\\' && full[1] == u'\\') ||
                         (!full.empty() && UpperDrive(full[0]) == u'C');
  if (!underRoot) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const std::string host = Resolve(full);
  struct stat st;
  if (host.empty() || stat(host.c_str(), &st) != 0) {
    SetLastError(host.empty() ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return FALSE;
  }
  if (!S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  std::u16string current = plat::ToWindowsPath(host);  // as the disk spells it
  std::lock_guard<std::mutex> lock(g_currentLock);
  g_current.swap(current);
  return TRUE;
}

DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart) {
  if (lpFilePart != nullptr) *lpFilePart = nullptr;
  std::u16string full;
  if (!FullPath(lpFileName, full)) return 0;
  const DWORD result = CopyOut(full, nBufferLength, lpBuffer);
  if (result == full.size() && lpFilePart != nullptr && !full.empty() && full.back() != u'\\')
    *lpFilePart = lpBuffer + full.rfind(u'\\') + 1;
  return result;
}

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
  std::u16string full;
  if (!FullPath(lpFileName, full)) return INVALID_FILE_ATTRIBUTES;
  // The resolve's own lstat of what it found answers; a miss is asked again
  // for its error.
  struct stat lst;
  const std::string host = Resolve(full, &lst);
  if (host.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (lst.st_mode == 0 && lstat(host.c_str(), &lst) != 0) {
    DWORD error = ErrorFromErrno(errno);
    if (error == ERROR_FILE_NOT_FOUND) {
      // A missing folder on the way is a missing path, not a missing file.
      const size_t slash = host.find_last_of('/');
      struct stat parent;
      if (slash != std::string::npos && slash > 0 && stat(host.substr(0, slash).c_str(), &parent) != 0)
        error = ERROR_PATH_NOT_FOUND;
    }
    SetLastError(error);
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(host, lst);
}

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
  if (lpFindFileData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::u16string full;
  if (!FullPath(lpFileName, full)) return INVALID_HANDLE_VALUE;
  const size_t slash = full.rfind(u'\\');
  const std::u16string folder = full.substr(0, slash + 1);
  const std::u16string pattern = full.substr(slash + 1);
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const std::string host = Resolve(folder);
  // A search reads the folder's names: it takes the right to list them, and
  // lists the folder judged, each entry looked at through it.
  plat::JudgedFile listed;
  if (!host.empty() && !plat::PlatformSecurity::CheckFileOpen(host, FILE_READ_DATA, false, listed))
    return INVALID_HANDLE_VALUE;
  const int fd = host.empty() ? -1 : listed.Open(O_RDONLY | O_DIRECTORY | O_NONBLOCK);
  DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
  if (dir == nullptr) {
    const int e = host.empty() ? ENOENT : errno;
    if (fd >= 0) close(fd);
    SetLastError(e == ENOENT || e == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(e));
    return INVALID_HANDLE_VALUE;
  }
  const std::string base = "/proc/self/fd/" + std::to_string(dirfd(dir));
  auto state = std::make_unique<FindState>();
  WIN32_FIND_DATAW data;
  // A drive or share root has no "." and "..".
  std::u16string folderRoot, folderRest;
  const bool root = SplitRoot(folder, folderRoot, folderRest) && folderRest.empty();
  if (!root) {
    for (const char* special : {".", ".."}) {
      const std::u16string name = Utf16(special);
      if (Matches(pattern.data(), pattern.size(), name.data(), name.size()) &&
          MakeFindData(name, base + "/" + special, data))
        state->entries.push_back(data);
    }
  }
  std::vector<WIN32_FIND_DATAW> named;
  while (dirent* entry = readdir(dir)) {
    const std::string nameUtf8 = entry->d_name;
    if (nameUtf8 == "." || nameUtf8 == "..") continue;
    const std::u16string name = Utf16(nameUtf8);
    if (!Matches(pattern.data(), pattern.size(), name.data(), name.size())) continue;
    if (MakeFindData(name, base + "/" + nameUtf8, data)) named.push_back(data);
  }
  closedir(dir);
  // Each name's key is made once, and the order found on the small records
  // of name and key: the entries themselves are large.
  struct Sorted {
    std::u16string key, name;
    size_t index;
  };
  std::vector<Sorted> order;
  order.reserve(named.size());
  for (size_t i = 0; i < named.size(); ++i) order.push_back({SortKey(named[i].cFileName), named[i].cFileName, i});
  std::sort(order.begin(), order.end(), [](const Sorted& a, const Sorted& b) {
    return a.key != b.key ? a.key < b.key : a.name < b.name;
  });
  state->entries.reserve(state->entries.size() + named.size());
  for (const Sorted& kr : order) state->entries.push_back(named[kr.index]);
  if (state->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *lpFindFileData = state->entries[0];
  state->next = 1;
  std::lock_guard<std::mutex> lock(g_findMutex);
  FindState* p = state.release();
  LiveFinds().insert(p);
  return static_cast<HANDLE>(p);
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
  std::lock_guard<std::mutex> lock(g_findMutex);
  auto* state = static_cast<FindState*>(hFindFile);
  if (LiveFinds().count(state) == 0 || lpFindFileData == nullptr) {
    SetLastError(lpFindFileData == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (state->next >= state->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *lpFindFileData = state->entries[state->next++];
  return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
  std::lock_guard<std::mutex> lock(g_findMutex);
  auto* state = static_cast<FindState*>(hFindFile);
  if (LiveFinds().erase(state) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete state;
  return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, void* lpSecurityAttributes) {
  std::u16string full;
  if (!FullPath(lpPathName, full)) return FALSE;
  const std::string host = Resolve(full);
  if (host.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (const DWORD error = plat::internal::MakeJudgedFolder(host, false)) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
  std::u16string full;
  if (!FullPath(lpPathName, full)) return FALSE;
  const std::string host = Resolve(full);
  struct stat lst;
  if (host.empty() || lstat(host.c_str(), &lst) != 0) {
    SetLastError(host.empty() ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return FALSE;
  }
  // A link to a folder goes as a link; its folder stays.
  const DWORD attributes = AttributesOf(host, lst);
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  plat::JudgedFile gone;
  if (!plat::PlatformSecurity::CheckFileDelete(host, gone)) return FALSE;
  // What goes is the entry judged: a link laid there since goes as a link.
  struct stat judged;
  const bool judgedLink = gone.Stat(judged) ? S_ISLNK(judged.st_mode) : link;
  if (!gone.Remove(!judgedLink)) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  plat::PlatformSecurity::FileDeleted(gone);
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
  std::u16string full;
  if (!FullPath(lpFileName, full)) return FALSE;
  const std::string host = Resolve(full);
  struct stat lst;
  if (host.empty() || lstat(host.c_str(), &lst) != 0) {
    SetLastError(host.empty() ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return FALSE;
  }
  // A read-only file is refused as the platform refuses it; a link goes
  // whatever its target allows.
  const DWORD attributes = AttributesOf(host, lst);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      (!S_ISLNK(lst.st_mode) && (attributes & FILE_ATTRIBUTE_READONLY) != 0)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  plat::JudgedFile gone;
  if (!plat::PlatformSecurity::CheckFileDelete(host, gone)) return FALSE;
  // The entry judged goes itself: a link goes, its target stays.
  if (!gone.Remove(false)) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  plat::PlatformSecurity::FileDeleted(gone);
  return TRUE;
}

namespace plat {

std::string ResolveHostPath(const char16_t* windowsPath) {
  std::u16string full;
  if (!FullPath(windowsPath, full)) return {};
  return Resolve(full);
}

std::string ResolveHostPath(const char16_t* windowsPath, struct stat& rLstat) {
  rLstat.st_mode = 0;
  std::u16string full;
  if (!FullPath(windowsPath, full)) return {};
  return Resolve(full, &rLstat);
}

namespace {

// The file a host name names through its symbolic links: the spooler
// writes as its owner and follows no link, which could lead its write
// anywhere.
std::filesystem::path LinkedFile(std::filesystem::path path, std::error_code& rec) {
  // As many links as the system follows in one name.
  for (int i = 0; i < 40; ++i) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) break;
    const std::filesystem::path kTarget = std::filesystem::read_symlink(path, ec);
    if (ec) break;
    path = kTarget.is_absolute() ? kTarget : path.parent_path() / kTarget;
  }
  return std::filesystem::weakly_canonical(path, rec);
}

}  // namespace

std::string ReachedHostFile(const std::string& krstrHostPath, std::error_code& rec) {
  rec.clear();
  std::filesystem::path path = std::filesystem::absolute(krstrHostPath, rec);
  for (int i = 0; !rec && i < 8; ++i) {
    path = LinkedFile(path, rec);
    if (rec) break;
    const std::u16string kstrWindows = ToWindowsPath(path.string());
    // A name that is no Unicode (bytes not in UTF-8) has no other spelling
    // in the platform's names: it is the file it names.
    if (ToHostPath(kstrWindows.c_str()) != path.string()) break;
    const std::string kstrReached = ResolveHostPath(kstrWindows.c_str());
    if (kstrReached.empty() || kstrReached == path.string()) break;
    path = kstrReached;
  }
  return rec ? std::string() : path.string();
}

FileStamp::FileStamp(const struct stat& krst)
    : device(krst.st_dev), inode(krst.st_ino), size(krst.st_size), modified(krst.st_mtim), changed(krst.st_ctim) {}

bool FileTimeTooRecent(const struct timespec& krTime) {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t kAgeNs = (int64_t(now.tv_sec) - krTime.tv_sec) * 1000000000LL + (now.tv_nsec - krTime.tv_nsec);
  return kAgeNs < 50000000LL;
}

}  // namespace plat

namespace {

std::atomic<plat::PartFileNotice> g_pfnPartMade{nullptr}, g_pfnPartGone{nullptr};

}  // namespace

void plat::SetPartFileNotice(PartFileNotice pfnMade, PartFileNotice pfnGone) {
  g_pfnPartMade = pfnMade;
  g_pfnPartGone = pfnGone;
}

void plat::NotePartFileMade(const std::string& krstrHostPath) {
  if (const PartFileNotice kpfn = g_pfnPartMade.load(); kpfn != nullptr) kpfn(krstrHostPath.c_str());
}

void plat::NotePartFileGone(const std::string& krstrHostPath) {
  if (const PartFileNotice kpfn = g_pfnPartGone.load(); kpfn != nullptr) kpfn(krstrHostPath.c_str());
}

namespace {

// Writes the bytes into the part open as fd (-1: its open failed, errno
// why), closes it and renames it over the file; the part goes when any
// step fails. False with errno the reason.
template <typename RenameOver, typename RemovePart>
bool WritePartWholeThenRename(int fd, const std::string& krstrPart, const void* pvBytes, size_t cbBytes,
                              RenameOver fnRenameOver, RemovePart fnRemovePart) {
  if (fd < 0) return false;
  // Held while it is written: a sweep of another PID namespace leaves it.
  flock(fd, LOCK_EX | LOCK_NB);
  plat::NotePartFileMade(krstrPart);
  const char* const kpb = static_cast<const char*>(pvBytes);
  bool ok = true;
  for (size_t done = 0; ok && done < cbBytes;) {
    const ssize_t n = write(fd, kpb + done, cbBytes - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (n > 0) done += size_t(n);
  }
  int e = ok ? 0 : (errno != 0 ? errno : ENOSPC);
  if (close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && !fnRenameOver()) {
    ok = false;
    e = errno;
  }
  if (!ok) fnRemovePart();
  plat::NotePartFileGone(krstrPart);
  if (!ok) errno = e;
  return ok;
}

}  // namespace

bool plat::ReplaceHostFileWhole(const std::string& krstrFile, const std::string& krstrPart, const void* pvBytes,
                                size_t cbBytes) {
  return WritePartWholeThenRename(
      open(krstrPart.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666), krstrPart, pvBytes, cbBytes,
      [&] { return rename(krstrPart.c_str(), krstrFile.c_str()) == 0; }, [&] { unlink(krstrPart.c_str()); });
}

bool plat::ReplaceFileWholeChecked(const std::string& krstrFile, const std::string& krstrPart, const void* pvBytes,
                                   size_t cbBytes) {
  JudgedFile file, part;
  if (!PlatformSecurity::CheckFileOpen(krstrFile, GENERIC_WRITE, true, file, false) ||
      !PlatformSecurity::CheckFileCreate(krstrPart, false, part)) {
    errno = EACCES;
    return false;
  }
  return WritePartWholeThenRename(
      part.Open(O_WRONLY | O_CREAT | O_TRUNC, 0666), krstrPart, pvBytes, cbBytes,
      [&] { return JudgedFile::Rename(part, file, 0); }, [&] { part.Remove(false); });
}
