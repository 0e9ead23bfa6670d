#include "CodeModules.h"

#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CodePages.h"
#include "LastError.h"
#include "PlatformCodeModuleHooks.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformSecurity.h"
#include "WideString.h"

namespace {

struct LoadedCodeModule {
  void* pDl;                   // the one dlopen reference the table holds
  std::u16string windowsPath;  // as it was loaded
  long lReferences;
  std::string host;       // the host file the first load named, a plain file then
  plat::FileStamp loadedAs;  // that file as the first load found it
};

struct CodeModuleTable {
  std::mutex lock;
  std::map<HMODULE, LoadedCodeModule> modules;
};

std::atomic<bool> g_fKeepCodeModulesLoaded{false};

CodeModuleTable& LoadedCodeModules() {
  static CodeModuleTable* p = new CodeModuleTable();  // outlives every unloading library
  return *p;
}

// What a shared object's file holds, read in one go: whether it holds what
// its headers promise (a 64-bit object of this machine whose program
// headers and loaded segments lie within the file; the system's loader maps
// a cut file beyond its end and the process dies of the first touch there,
// so such a file is refused first), and the build identity the linker wrote
// into it (its GNU build-id note; empty when there is none or it is not whole).
struct SharedObjectFile {
  bool fElf = false;  // the file starts as a shared object does (a missing file is none)
  bool fWhole = false;
  std::string identity;
};

// A file open with its head read at once: the header, the program headers
// and the notes of a linked object lie in its first page; what lies beyond
// is read where it lies, as Judge asks.
class SharedObjectHead {
 public:
  explicit SharedObjectHead(const std::string& host) : m_fd(::open(host.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (m_fd >= 0) m_cbHead = ::pread(m_fd, m_head, sizeof m_head, 0);
  }
  ~SharedObjectHead() {
    if (m_fd >= 0) ::close(m_fd);
  }
  SharedObjectHead(const SharedObjectHead&) = delete;
  SharedObjectHead& operator=(const SharedObjectHead&) = delete;

  bool Elf() const {
    return m_cbHead >= 4 && m_head[0] == 0x7F && m_head[1] == 'E' && m_head[2] == 'L' && m_head[3] == 'F';
  }
  SharedObjectFile Judge(bool fIdentity) const;

 private:
  int m_fd;
  unsigned char m_head[4096];
  ssize_t m_cbHead = -1;
};

SharedObjectFile SharedObjectHead::Judge(bool fIdentity) const {
  SharedObjectFile answer;
  if (m_fd < 0) return answer;
  const int fd = m_fd;
  const unsigned char* const head = m_head;
  const ssize_t cbHead = m_cbHead;
  struct stat st {};
  const bool kfStat = ::fstat(fd, &st) == 0;
  const uint64_t kcbHead = cbHead > 0 ? uint64_t(cbHead) : 0;
  answer.fElf = Elf();
  // The bytes at [offset, offset + size) of the file: from the head when it
  // holds them, else read; false when the file has fewer.
  std::string far;
  const auto Bytes = [&](uint64_t offset, uint64_t size, const unsigned char*& rp) {
    if (offset <= kcbHead && size <= kcbHead - offset) {
      rp = head + offset;
      return true;
    }
    far.resize(size_t(size));
    if (::pread(fd, far.data(), far.size(), off_t(offset)) != ssize_t(far.size())) return false;
    rp = reinterpret_cast<const unsigned char*>(far.data());
    return true;
  };
  Elf64_Ehdr header{};
  bool fWhole = kfStat && cbHead >= ssize_t(sizeof header);
  if (fWhole) std::memcpy(&header, head, sizeof header);
  fWhole = fWhole && header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB &&
           header.e_type == ET_DYN && header.e_phentsize == sizeof(Elf64_Phdr) && header.e_phnum > 0;
  const uint64_t kcbFile = fWhole ? uint64_t(st.st_size) : 0;
  const uint64_t kcbTable = uint64_t(header.e_phnum) * sizeof(Elf64_Phdr);
  fWhole = fWhole && header.e_phoff <= kcbFile && kcbTable <= kcbFile - header.e_phoff;
  std::vector<Elf64_Phdr> segments;
  const unsigned char* pTable = nullptr;
  if (fWhole && Bytes(header.e_phoff, kcbTable, pTable)) {
    segments.resize(header.e_phnum);
    std::memcpy(segments.data(), pTable, size_t(kcbTable));
  } else {
    fWhole = false;
  }
  for (size_t i = 0; fWhole && i < segments.size(); ++i) {
    const Elf64_Phdr& segment = segments[i];
    fWhole = (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) ||
             (segment.p_offset <= kcbFile && segment.p_filesz <= kcbFile - segment.p_offset);
  }
  answer.fWhole = fWhole;
  for (size_t i = 0; fWhole && fIdentity && answer.identity.empty() && i < segments.size(); ++i) {
    const Elf64_Phdr& segment = segments[i];
    const unsigned char* pNotes = nullptr;
    if (segment.p_type != PT_NOTE || segment.p_filesz > 4096 || !Bytes(segment.p_offset, segment.p_filesz, pNotes))
      continue;
    const std::string notes(reinterpret_cast<const char*>(pNotes), size_t(segment.p_filesz));
    // Each note: name size, descriptor size, type, then both, 4-aligned.
    for (size_t at = 0; at + sizeof(Elf64_Nhdr) <= notes.size();) {
      Elf64_Nhdr note{};
      std::memcpy(&note, notes.data() + at, sizeof note);
      const size_t name = (size_t(note.n_namesz) + 3) & ~size_t(3), desc = (size_t(note.n_descsz) + 3) & ~size_t(3);
      if (name > notes.size() || desc > notes.size() || at + sizeof note + name + desc > notes.size()) break;
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
          std::memcmp(notes.data() + at + sizeof note, "GNU", 4) == 0) {
        answer.identity.assign(notes.data() + at + sizeof note + name, note.n_descsz);
        break;
      }
      at += sizeof note + name + desc;
    }
  }
  return answer;
}

SharedObjectFile ReadSharedObjectFile(const std::string& host, bool fIdentity) {
  return SharedObjectHead(host).Judge(fIdentity);
}

bool IsWholeSharedObject(const std::string& host) { return ReadSharedObjectFile(host, false).fWhole; }

std::string BuildIdentity(const std::string& host) { return ReadSharedObjectFile(host, true).identity; }

constexpr char kOriginSuffix[] = ".origin";

// The file's first line (without its end); empty for a file that cannot be read.
std::string FirstLineOf(const std::string& krstrFile) {
  std::string strLine;
  const int kfd = open(krstrFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (kfd < 0) return strLine;
  char ach[4096];
  for (;;) {
    const ssize_t kcb = read(kfd, ach, sizeof ach);
    if (kcb < 0 && errno == EINTR) continue;
    if (kcb <= 0) break;
    const char* const kpEnd = static_cast<const char*>(std::memchr(ach, '\n', size_t(kcb)));
    strLine.append(ach, kpEnd != nullptr ? size_t(kpEnd - ach) : size_t(kcb));
    if (kpEnd != nullptr) break;
  }
  close(kfd);
  return strLine;
}

// Copies the refreshes laid into place so far: a load that read its file
// before a refresh of its folder reads it again when one came.
std::atomic<uint64_t> g_uRefreshCopies{0};

// The copies of the folder whose origin is a module of another build now
// are made its copies again, resources first so that a copy is never newer
// than its resources. Once a folder in a process, at its first load: each
// load read every record and two build identities again.
void RefreshInstalledCopies(const std::string& folder) {
  static std::mutex s_mutex;
  static std::set<std::string> s_setRefreshed;
  std::lock_guard<std::mutex> lock(s_mutex);
  if (!s_setRefreshed.insert(folder).second) return;
  // Read with the system's calls: a folder's walk and a record's read cost
  // no stream's set-up each. A folder that cannot be read on ends the refresh.
  std::vector<std::string> vRecords;
  {
    const std::unique_ptr<DIR, int (*)(DIR*)> kpFolder(opendir(folder.c_str()), closedir);
    if (kpFolder == nullptr) return;
    const std::string kstrFolder = !folder.empty() && folder.back() == '/' ? folder : folder + "/";
    while (const dirent* kpEntry = readdir(kpFolder.get())) {
      const size_t kcchName = std::strlen(kpEntry->d_name);
      if (kcchName >= sizeof kOriginSuffix &&
          std::memcmp(kpEntry->d_name + kcchName - (sizeof kOriginSuffix - 1), kOriginSuffix,
                      sizeof kOriginSuffix - 1) == 0)
        vRecords.push_back(kstrFolder + kpEntry->d_name);
    }
  }
  for (const std::string& kstrRecord : vRecords) {
    const std::string source = FirstLineOf(kstrRecord);
    if (source.empty()) continue;
    const std::string kstrInstalled = kstrRecord.substr(0, kstrRecord.size() - (sizeof kOriginSuffix - 1));
    const std::string kstrInstalledIdentity = BuildIdentity(kstrInstalled);
    const std::string kstrSourceIdentity = BuildIdentity(source);
    if (kstrInstalledIdentity.empty() || kstrSourceIdentity.empty() || kstrInstalledIdentity == kstrSourceIdentity)
      continue;
    std::error_code ecResources;
    if (std::filesystem::exists(source + ".rsrc", ecResources)) {
      const bool kfCopied = plat::CopyModuleIntoPlace(source + ".rsrc", kstrInstalled + ".rsrc");
      g_uRefreshCopies.fetch_add(1);
      if (!kfCopied) continue;
    }
    plat::CopyModuleIntoPlace(source, kstrInstalled);
    g_uRefreshCopies.fetch_add(1);
  }
}

std::u16string FileNamePart(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// Whether a module of the table was loaded from the host file, as it is now.
bool LoadedFromFile(const std::string& host, const plat::FileStamp& now) {
  CodeModuleTable& table = LoadedCodeModules();
  std::lock_guard<std::mutex> guard(table.lock);
  for (const auto& [hModule, module] : table.modules)
    if (!module.host.empty() && module.host == host && module.loadedAs == now) return true;
  return false;
}

bool ReleaseCodeModule(HMODULE hModule) {
  CodeModuleTable& table = LoadedCodeModules();
  void* pDl = nullptr;
  {
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.modules.find(hModule);
    if (it == table.modules.end()) return false;
    if (--it->second.lReferences > 0) return true;
    pDl = it->second.pDl;
    table.modules.erase(it);
  }
  // Unlocked: the module's destructors may load or free modules.
  dlclose(pDl);
  return true;
}

bool CodeModuleFileName(HMODULE hModule, std::u16string& rPath) {
  CodeModuleTable& table = LoadedCodeModules();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.modules.find(hModule);
  if (it == table.modules.end()) return false;
  rPath = it->second.windowsPath;
  return true;
}

bool CodeModuleSymbol(HMODULE hModule, const char* pszName, void*& rpSymbol) {
  CodeModuleTable& table = LoadedCodeModules();
  void* pDl = nullptr;
  {
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.modules.find(hModule);
    if (it == table.modules.end()) return false;
    // A reference of the look-up's own: a last release meanwhile leaves the
    // module loaded until the look-up ends.
    ++it->second.lReferences;
    pDl = it->second.pDl;
  }
  // Unlocked: the loader holds its own lock while a module's constructors
  // run, and they may load, free or look into modules.
  rpSymbol = dlsym(pDl, pszName);
  ReleaseCodeModule(hModule);
  return true;
}

HMODULE FindCodeModule(LPCWSTR pszName) {
  const std::u16string name(pszName);
  const bool fByPath = name.find_first_of(u"\\/") != std::u16string::npos;
  CodeModuleTable& table = LoadedCodeModules();
  std::lock_guard<std::mutex> guard(table.lock);
  for (const auto& [hModule, module] : table.modules) {
    const std::u16string candidate = fByPath ? module.windowsPath : FileNamePart(module.windowsPath);
    if (lstrcmpiW(candidate.c_str(), name.c_str()) == 0) return hModule;
  }
  return nullptr;
}

const bool g_fCodeModuleHooksRegistered = [] {
  plat::RegisterCodeModuleHooks(
      plat::CodeModuleHooks{&ReleaseCodeModule, &CodeModuleFileName, &FindCodeModule, &CodeModuleSymbol});
  return true;
}();

std::u16string FromAnsi(LPCSTR psz) {
  const int cch = MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
  if (cch <= 0) return std::u16string();
  std::u16string text(static_cast<size_t>(cch), u'\0');
  MultiByteToWideChar(CP_ACP, 0, psz, -1, text.data(), cch);
  text.resize(static_cast<size_t>(cch - 1));
  return text;
}

}  // namespace

bool plat::LoaderRanOutOfMemory(const std::string& krstrWhy) {
  constexpr char kszMap[] = "failed to map segment from shared object";
  const size_t kpos = krstrWhy.find(kszMap);
  return krstrWhy.find("annot allocate memory") != std::string::npos ||
         (kpos != std::string::npos && kpos + sizeof kszMap - 1 == krstrWhy.size());
}

HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  if (hFile != nullptr || lpLibFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  (void)g_fCodeModuleHooksRegistered;
  constexpr DWORD kDataFlags =
      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE;
  // Empty for a name that is not a full path: nothing is searched for.
  struct stat named;
  const std::string host = plat::ResolveHostPath(lpLibFileName, named);
  if (host.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if ((dwFlags & kDataFlags) != 0) return plat::LoadLibraryAsData(lpLibFileName);
  // Unlocked: the module's constructors may load modules of their own.
  // Functions bind at their first call: binding the thousands a plug-in
  // imports at each load cost more than most jobs print. Data imports still
  // bind here, and the modules are linked with every import defined.
  const int iKeep = g_fKeepCodeModulesLoaded.load(std::memory_order_relaxed) ? RTLD_NODELETE : 0;
  // A module loaded from this very file, unchanged since, is shared with no
  // read of its head: the file is the module it was.
  void* pDl = S_ISREG(named.st_mode) && LoadedFromFile(host, plat::FileStamp(named))
                  ? dlopen(host.c_str(), RTLD_LAZY | RTLD_NOLOAD | iKeep)
                  : nullptr;
  // Opened once: its head tells what it is, and whether it is whole (asked
  // only of a module not loaded yet, after its check).
  const uint64_t kuCopiesBefore = g_uRefreshCopies.load();
  std::optional<SharedObjectHead> head;
  if (pDl == nullptr) {
    head.emplace(host);
    if (!head->Elf()) return LoadLibraryW(lpLibFileName);
    // A module not loaded yet is read and run with the caller's rights on
    // its file; a loaded one is shared, and the reference its look-up
    // answers with is this load's.
    pDl = dlopen(host.c_str(), RTLD_LAZY | RTLD_NOLOAD | iKeep);
  }
  if (pDl == nullptr) {
    if (!plat::PlatformSecurity::CheckFileOpen(host, FILE_READ_DATA | FILE_EXECUTE, false)) return nullptr;
    // An installed driver's copies of an older build would bind the
    // libraries of this one.
    RefreshInstalledCopies(std::filesystem::path(host).parent_path().string());
    if (!(g_uRefreshCopies.load() == kuCopiesBefore ? head->Judge(false).fWhole : IsWholeSharedObject(host))) {
      SetLastError(ERROR_BAD_FORMAT);
      return nullptr;
    }
    pDl = dlopen(host.c_str(), RTLD_LAZY | RTLD_LOCAL | iKeep);
  }
  if (pDl == nullptr) {
    // The loader names the file it could not take first: the module itself
    // is damaged (not a module of this machine); any other file is one it
    // needs and did not find.
    const char* kpszWhy = dlerror();
    const std::string kstrWhy = kpszWhy != nullptr ? kpszWhy : "";
    const bool kfItself = kstrWhy.rfind(host + ":", 0) == 0;
    SetLastError(plat::LoaderRanOutOfMemory(kstrWhy) ? ERROR_NOT_ENOUGH_MEMORY
                 : kfItself                     ? ERROR_BAD_FORMAT
                                                : ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const HMODULE hModule = plat::BaseOfOpenedObject(pDl);
  if (hModule == nullptr) {
    dlclose(pDl);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  void* pSurplus = nullptr;
  {
    CodeModuleTable& table = LoadedCodeModules();
    std::lock_guard<std::mutex> guard(table.lock);
    auto [it, fInserted] = table.modules.try_emplace(
        hModule, LoadedCodeModule{pDl, lpLibFileName, 1, S_ISREG(named.st_mode) ? host : std::string(),
                                  plat::FileStamp(named)});
    if (!fInserted) {
      ++it->second.lReferences;
      pSurplus = pDl;
    }
  }
  // The table holds one dlopen reference per module and counts the rest.
  if (pSurplus != nullptr) dlclose(pSurplus);
  return hModule;
}

void plat::KeepCodeModulesLoaded() { g_fKeepCodeModulesLoaded.store(true, std::memory_order_relaxed); }

bool plat::CopyModuleIntoPlace(const std::string& krstrSourceHost, const std::string& krstrTargetHost) {
  const std::string kstrTemporary = krstrTargetHost + ".refresh-" + std::to_string(::getpid());
  std::error_code ec;
  std::filesystem::copy_file(krstrSourceHost, kstrTemporary, std::filesystem::copy_options::overwrite_existing, ec);
  std::error_code ecOlder;
  const std::filesystem::file_status kOlder = std::filesystem::status(krstrTargetHost, ecOlder);
  if (!ec && !ecOlder && std::filesystem::is_regular_file(kOlder))
    std::filesystem::permissions(kstrTemporary, kOlder.permissions(), ec);
  if (!ec && ::rename(kstrTemporary.c_str(), krstrTargetHost.c_str()) == 0) return true;
  std::filesystem::remove(kstrTemporary, ec);
  return false;
}

bool plat::RecordModuleOrigin(const std::string& krstrInstalledHost, const std::string& krstrSourceHost) {
  std::error_code ec;
  const std::string kstrSource = std::filesystem::absolute(krstrSourceHost, ec).string();
  if (ec) return false;
  std::ofstream out(krstrInstalledHost + kOriginSuffix, std::ios::binary | std::ios::trunc);
  out << kstrSource << "\n";
  out.close();
  return bool(out);
}

HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  if (lpLibFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::u16string name = FromAnsi(lpLibFileName);
  return LoadLibraryExW(name.c_str(), hFile, dwFlags);
}

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
  if (lpModuleName == nullptr) return GetModuleHandleW(nullptr);
  const std::u16string name = FromAnsi(lpModuleName);
  return GetModuleHandleW(name.c_str());
}

BOOL GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule) {
  constexpr DWORD kKnownFlags = GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT |
                                GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;
  if (phModule != nullptr) *phModule = nullptr;
  if (phModule == nullptr || (dwFlags & ~kKnownFlags) != 0 ||
      ((dwFlags & GET_MODULE_HANDLE_EX_FLAG_PIN) != 0 &&
       (dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  (void)g_fCodeModuleHooksRegistered;
  HMODULE hModule = nullptr;
  if ((dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) != 0)
    hModule = lpModuleName != nullptr ? plat::GetModuleOfAddress(lpModuleName) : nullptr;
  else
    hModule = GetModuleHandleA(lpModuleName);
  if (hModule == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  if ((dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) == 0 && hModule != GetModuleHandleW(nullptr)) {
    CodeModuleTable& table = LoadedCodeModules();
    std::unique_lock<std::mutex> guard(table.lock);
    auto it = table.modules.find(hModule);
    if (it != table.modules.end()) {
      // A pin is a reference that is never dropped.
      it->second.lReferences += (dwFlags & GET_MODULE_HANDLE_EX_FLAG_PIN) != 0 ? 2 : 1;
    } else {
      guard.unlock();
      // A library the system's loader brought in, a resource or a built-in
      // library: one more load of the same file.
      WCHAR szPath[1024] = {};
      const DWORD cch = GetModuleFileNameW(hModule, szPath, 1024);
      if (cch == 0 || cch >= 1024) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
      }
      const HMODULE hAgain = LoadLibraryExW(szPath, nullptr, 0);
      if (hAgain != hModule) {
        if (hAgain != nullptr) FreeLibrary(hAgain);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
      }
    }
  }
  *phModule = hModule;
  return TRUE;
}
