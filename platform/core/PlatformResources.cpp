#include "PlatformResources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LastError.h"
#include "PlatformBuiltInLibraries.h"
#include "PlatformCodeModuleHooks.h"
#include "PlatformFiles.h"
#include "PlatformInternal.h"
#include "PlatformProcess.h"
#include "PlatformSecurity.h"
#include "ResourceTable.h"

namespace {

// What a data file was read as. Settled: its last change was over a second
// before the read, so that a change after it cannot fall in the same tick of
// the file system's clock and leave the times as they were.
struct FileStamp : plat::FileStamp {
  bool fSettled = false;
  using plat::FileStamp::FileStamp;
};

struct ResourceModule {
  std::string hostPath;
  FileStamp stamp;
  std::u16string windowsPath;  // as it was loaded
  int references = 1;
  bool image = false;  // loaded as a module (read and run), not only as data
  plat::ResourceTable table;
};

struct ResourceState {
  // Recursive: finding a module's sidecar asks for its file name, which
  // looks here for libraries loaded as data.
  std::recursive_mutex lock;
  std::map<std::string, ResourceModule*> byPath;
  std::set<const void*> live;  // handles of loaded libraries
  // Tables of other modules (their ".rsrc" file), read once; null for none.
  std::map<const void*, std::unique_ptr<plat::ResourceTable>> sidecars;
  // Tables of libraries whose last reference went, by path, with what their
  // file was read as: a text library that one look-up loads and frees and the
  // next loads again is not read and parsed twice while its file stays.
  std::map<std::string, std::pair<FileStamp, plat::ResourceTable>> unloaded;
};

ResourceState& State() {
  static ResourceState* s = new ResourceState();  // outlives every static user
  return *s;
}

bool IsFullWindowsPath(LPCWSTR p) {
  if (p == nullptr) return false;
  const bool drive = ((p[0] >= u'A' && p[0] <= u'Z') || (p[0] >= u'a' && p[0] <= u'z')) && p[1] == u':' &&
                     (p[2] == u'\\' || p[2] == u'/');
  const bool unc = (p[0] == u'\\' || p[0] == u'/') && (p[1] == u'\\' || p[1] == u'/');
  return drive || unc;
}

// The whole file, when it is a regular file of a size a table may have.
// Reads the file open as fd (-1: its open failed, errno why) and closes it.
// Into text, a table takes the bytes themselves.
template <class Bytes>
bool ReadDataFd(int fd, Bytes& out, DWORD& error, FileStamp* pStamp = nullptr) {
  if (fd < 0) {
    error = errno == ENOENT || errno == ENOTDIR ? ERROR_MOD_NOT_FOUND : ERROR_ACCESS_DENIED;
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<uint64_t>(st.st_size) <= plat::ResourceTable::kMaxFileBytes;
  if (ok) {
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    out.resize(done);
    ok = done == static_cast<size_t>(st.st_size);
  }
  ::close(fd);
  if (!ok) error = ERROR_BAD_FORMAT;
  if (ok && pStamp != nullptr) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    *pStamp = FileStamp(st);
    pStamp->fSettled = st.st_mtim.tv_sec + 1 < now.tv_sec && st.st_ctim.tv_sec + 1 < now.tv_sec;
  }
  return ok;
}

// A file beside a module (its resources, its version block) is read with
// the caller's rights on it, as it was judged: a link laid in its place is
// judged where it leads.
template <class Bytes>
bool ReadDataFile(const std::string& hostPath, Bytes& out, DWORD& error) {
  return ReadDataFd(plat::PlatformSecurity::OpenChecked(hostPath, GENERIC_READ, O_RDONLY | O_CLOEXEC, 0), out, error);
}

// The file a check judged, read as it was judged.
template <class Bytes>
bool ReadJudgedFile(const plat::JudgedFile& krJudged, Bytes& out, DWORD& error, FileStamp* pStamp = nullptr) {
  return ReadDataFd(krJudged.Open(O_RDONLY | O_NONBLOCK | O_NOCTTY), out, error, pStamp);
}

// The table behind a handle, with the state locked. Null handles name the
// executable.
const plat::ResourceTable* TableOf(ResourceState& s, HMODULE hModule) {
  if (hModule != nullptr && s.live.count(hModule) != 0) {
    return &reinterpret_cast<const ResourceModule*>(hModule)->table;
  }
  auto it = s.sidecars.find(hModule);
  if (it != s.sidecars.end()) return it->second.get();
  std::unique_ptr<plat::ResourceTable> table;
  WCHAR name[MAX_PATH * 4];
  const DWORD saved = GetLastError();
  const DWORD n = GetModuleFileNameW(hModule, name, MAX_PATH * 4);
  if (n > 0 && n < MAX_PATH * 4) {
    std::u16string path(name, n);
    path += u".rsrc";
    const std::string host = plat::ResolveHostPath(path.c_str());
    std::string text;
    DWORD error = 0;
    if (!host.empty() && ReadDataFile(host, text, error)) {
      table = std::make_unique<plat::ResourceTable>();
      if (!table->Parse(std::move(text))) table.reset();
    }
  }
  SetLastError(saved);
  // Only modules the process has get an entry; an unknown handle stays unknown.
  if (n == 0 && hModule != nullptr) return nullptr;
  return s.sidecars.emplace(hModule, std::move(table)).first->second.get();
}

std::u16string NameOf(LPCWSTR p) {
  if (IS_INTRESOURCE(p))
    return u"#" + [&] {
      const std::string d = std::to_string(reinterpret_cast<ULONG_PTR>(p));
      return std::u16string(d.begin(), d.end());
    }();
  return std::u16string(p);
}

std::atomic<LANGID> g_userLanguage{0};
std::atomic<LANGID> g_systemLanguage{0};

LANGID LanguageFromLocale() {
  // Asked for each text a module looks up: read in place, nothing copied.
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string_view locale;
  for (const char* n : names) {
    const char* v = std::getenv(n);
    if (v != nullptr && *v != '\0') {
      locale = v;
      break;
    }
  }
  // language[_TERRITORY][.codeset][@modifier]
  locale = locale.substr(0, locale.find_first_of(".@"));
  const size_t underscore = locale.find('_');
  const std::string_view language = locale.substr(0, underscore);
  const std::string_view territory =
      underscore == std::string_view::npos ? std::string_view() : locale.substr(underscore + 1);
  struct Row {
    const char* language;
    const char* territory;  // null: any
    LANGID id;
  };
  static const Row kRows[] = {
      {"ar", nullptr, 0x0401}, {"bg", nullptr, 0x0402}, {"ca", nullptr, 0x0403}, {"zh", "TW", 0x0404},
      {"zh", "HK", 0x0C04},    {"zh", "MO", 0x1404},    {"zh", "SG", 0x1004},    {"zh", nullptr, 0x0804},
      {"cs", nullptr, 0x0405}, {"da", nullptr, 0x0406}, {"de", nullptr, 0x0407}, {"el", nullptr, 0x0408},
      {"en", "GB", 0x0809},    {"en", nullptr, 0x0409}, {"es", nullptr, 0x0C0A}, {"fi", nullptr, 0x040B},
      {"fr", nullptr, 0x040C}, {"he", nullptr, 0x040D}, {"hu", nullptr, 0x040E}, {"is", nullptr, 0x040F},
      {"it", nullptr, 0x0410}, {"ja", nullptr, 0x0411}, {"ko", nullptr, 0x0412}, {"nl", nullptr, 0x0413},
      {"nb", nullptr, 0x0414}, {"nn", nullptr, 0x0814}, {"no", nullptr, 0x0414}, {"pl", nullptr, 0x0415},
      {"pt", "PT", 0x0816},    {"pt", nullptr, 0x0416}, {"ro", nullptr, 0x0418}, {"ru", nullptr, 0x0419},
      {"hr", nullptr, 0x041A}, {"sv", nullptr, 0x041D}, {"tr", nullptr, 0x041F}, {"uk", nullptr, 0x0422},
  };
  for (const Row& r : kRows) {
    if (language == r.language && (r.territory == nullptr || territory == r.territory)) return r.id;
  }
  return 0x0409;
}

}  // namespace

namespace plat::internal {

std::u16string ResourceNameOf(LPCWSTR p) { return NameOf(p); }

bool ReadCheckedDataFile(const std::string& hostPath, std::vector<uint8_t>& rBytes) {
  DWORD dwIgnored = 0;
  return ReadDataFile(hostPath, rBytes, dwIgnored);
}

bool ResourceLibraryFileName(HMODULE hModule, std::u16string& rPath) {
  ResourceState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (hModule == nullptr || s.live.count(hModule) == 0) return false;
  rPath = reinterpret_cast<const ResourceModule*>(hModule)->windowsPath;
  return true;
}

bool ReadFileResources(const std::u16string& path, ResourceTable& rTable, DWORD& rError) {
  const std::string host = plat::ResolveHostPath(path.c_str());
  std::vector<uint8_t> bytes;
  plat::JudgedFile judged;
  if (!host.empty() && !plat::PlatformSecurity::CheckFileOpen(host, GENERIC_READ, false, judged)) {
    rError = ERROR_ACCESS_DENIED;
    return false;
  }
  if (host.empty() || !ReadJudgedFile(judged, bytes, rError)) {
    if (host.empty() || rError == ERROR_MOD_NOT_FOUND) rError = ERROR_FILE_NOT_FOUND;
    return false;
  }
  if (rTable.Parse(bytes.data(), bytes.size())) return true;
  // A module of code: its resources are in the file beside it.
  DWORD dwIgnored = 0;
  if (ReadDataFile(host + ".rsrc", bytes, dwIgnored) && rTable.Parse(bytes.data(), bytes.size())) return true;
  rError = ERROR_RESOURCE_DATA_NOT_FOUND;
  return false;
}

}  // namespace plat::internal

namespace {

// A module's load needs the rights to read and run its file, a data file's
// the right to read it.
DWORD LoadRights(bool fImage) { return fImage ? DWORD(FILE_READ_DATA | FILE_EXECUTE) : DWORD(GENERIC_READ); }

HMODULE LoadResourceLibrary(LPCWSTR lpLibFileName, bool fImage) {
  if (!IsFullWindowsPath(lpLibFileName)) {
    // No search path: a name that is not a full path names nothing.
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (HMODULE hBuiltIn = plat::BuiltInLibraryHandle(lpLibFileName)) return hBuiltIn;
  const std::string host = plat::ResolveHostPath(lpLibFileName);
  if (host.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  ResourceState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  auto it = s.byPath.find(host);
  if (it != s.byPath.end()) {
    // Loaded only as data so far: loading it as a module asks for its rights.
    if (fImage && !it->second->image) {
      if (!plat::PlatformSecurity::CheckFileOpen(host, LoadRights(true), false)) return nullptr;
      it->second->image = true;
    }
    ++it->second->references;
    return reinterpret_cast<HMODULE>(it->second);
  }
  // Loading opens the file with the caller's rights on it, and reads what
  // was judged (a loaded one is shared, as the platform's loader shares it).
  plat::JudgedFile judged;
  if (!plat::PlatformSecurity::CheckFileOpen(host, LoadRights(fImage), false, judged)) return nullptr;
  auto module = std::make_unique<ResourceModule>();
  module->hostPath = host;
  module->windowsPath = lpLibFileName;
  module->image = fImage;
  const auto itUnloaded = s.unloaded.find(host);
  struct stat st {};
  if (itUnloaded != s.unloaded.end() && itUnloaded->second.first.fSettled && judged.Stat(st) &&
      S_ISREG(st.st_mode) && itUnloaded->second.first == FileStamp(st)) {
    module->stamp = itUnloaded->second.first;
    module->table = std::move(itUnloaded->second.second);
    s.unloaded.erase(itUnloaded);
  } else {
    if (itUnloaded != s.unloaded.end()) s.unloaded.erase(itUnloaded);
    std::string text;
    DWORD error = 0;
    if (!ReadJudgedFile(judged, text, error, &module->stamp)) {
      SetLastError(error);
      return nullptr;
    }
    if (!module->table.Parse(std::move(text))) {
      SetLastError(ERROR_BAD_FORMAT);
      return nullptr;
    }
  }
  ResourceModule* raw = module.release();
  s.byPath.emplace(host, raw);
  s.live.insert(raw);
  return reinterpret_cast<HMODULE>(raw);
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) { return LoadResourceLibrary(lpLibFileName, true); }

HMODULE plat::LoadLibraryAsData(LPCWSTR lpLibFileName) { return LoadResourceLibrary(lpLibFileName, false); }

BOOL FreeLibrary(HMODULE hLibModule) {
  FARPROC pfnUnused = nullptr;
  if (plat::BuiltInProcAddress(hLibModule, "", &pfnUnused)) return TRUE;
  // Outside the lock: unloading a module of code runs its destructors,
  // which may free libraries of their own.
  if (const plat::CodeModuleHooks* pHooks = plat::internal::CodeModules();
      pHooks != nullptr && hLibModule != nullptr && pHooks->pfnRelease(hLibModule))
    return TRUE;
  ResourceState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (hLibModule == nullptr || s.live.count(hLibModule) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ResourceModule* module = reinterpret_cast<ResourceModule*>(hLibModule);
  if (--module->references == 0) {
    s.live.erase(hLibModule);
    s.byPath.erase(module->hostPath);
    if (module->stamp.fSettled) {
      if (s.unloaded.size() >= 8) s.unloaded.clear();
      s.unloaded[module->hostPath] = {module->stamp, std::move(module->table)};
    }
    delete module;
  }
  return TRUE;
}

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  if (lpBuffer == nullptr || cchBufferMax < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ResourceState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  const plat::ResourceTable* table = TableOf(s, hInstance);
  const std::u16string* text = table != nullptr ? table->FindString(uID) : nullptr;
  if (text == nullptr || text->empty()) {
    if (cchBufferMax > 0) lpBuffer[0] = 0;
    SetLastError(table == nullptr ? ERROR_RESOURCE_DATA_NOT_FOUND : ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  if (cchBufferMax == 0) {
    // The text stays put while its module is loaded.
    *reinterpret_cast<LPCWSTR*>(lpBuffer) = text->c_str();
    return static_cast<int>(text->size());
  }
  const size_t n = std::min<size_t>(text->size(), static_cast<size_t>(cchBufferMax) - 1);
  std::memcpy(lpBuffer, text->data(), n * sizeof(WCHAR));
  lpBuffer[n] = 0;
  return static_cast<int>(n);
}

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  if (lpName == nullptr || lpType == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ResourceState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  const plat::ResourceTable* table = TableOf(s, hModule);
  if (table == nullptr) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  const std::vector<uint8_t>* bytes = table->FindResource(NameOf(lpType), NameOf(lpName));
  if (bytes == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HRSRC>(const_cast<std::vector<uint8_t>*>(bytes));
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo) {
  if (hResInfo == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return reinterpret_cast<HGLOBAL>(hResInfo);
}

DWORD SizeofResource(HMODULE, HRSRC hResInfo) {
  if (hResInfo == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(reinterpret_cast<const std::vector<uint8_t>*>(hResInfo)->size());
}

void* LockResource(HGLOBAL hResData) {
  if (hResData == nullptr) return nullptr;
  auto* bytes = reinterpret_cast<std::vector<uint8_t>*>(hResData);
  static uint8_t empty = 0;
  return bytes->empty() ? &empty : bytes->data();
}

BOOL FreeResource(HGLOBAL) { return FALSE; }  // resources live as long as their module

LANGID GetUserDefaultUILanguage() {
  const LANGID forced = g_userLanguage.load();
  return forced != 0 ? forced : LanguageFromLocale();
}

LANGID GetSystemDefaultUILanguage() {
  const LANGID forced = g_systemLanguage.load();
  return forced != 0 ? forced : LanguageFromLocale();
}

namespace plat {

void SetUILanguagesForTesting(LANGID userLanguage, LANGID systemLanguage) {
  g_userLanguage.store(userLanguage);
  g_systemLanguage.store(systemLanguage);
}

}  // namespace plat
