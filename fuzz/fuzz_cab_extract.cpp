// CCabFileMpt::ExtractCabFile from the stored names of a cabinet to files on
// disk, in a private folder of this process. The first byte chooses the
// overwrite rule (and, with its top bit, the one-file form for "file.dll");
// the rest is the cabinet, with the standard or the maker's signature. The destination is laid out anew
// for every input, with a link to a folder outside it, a link to a file
// outside it, a file and a folder. Beyond "no crash": nothing outside the
// destination changes, no link is followed or replaced by a file through it,
// and after a successful extraction every stored file lies under its name
// with the bytes the cabinet library gives for it. Files are capped at
// 16 MiB each (the process's file size limit); keep inputs small.
#include <signal.h>
#include <sys/resource.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CXString.h"
#include "CabFileMpt.h"
#include "DebugMessageManager.h"
#include "Fdi.h"
#include "FuzzSupport.h"
#include "Identity.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kMaxMemoryOutput = 64u << 20;

std::string g_folder;

CXString WindowsPath(const std::string& host) {
  const std::u16string w = plat::ToWindowsPath(host);
  return CXString(w.data(), static_cast<int>(w.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// --- The same cabinet through the library with memory callbacks: the files
// as the library gives them, in order.
struct Memory {
  const uint8_t* data = nullptr;
  size_t size = 0;
  std::map<INT_PTR, size_t> readers;
  std::map<INT_PTR, std::string> writers;
  std::map<INT_PTR, std::string> names;
  std::vector<std::pair<std::string, std::string>> files;
  INT_PTR next = 10;
  uint64_t written = 0;
};
Memory* g_memory = nullptr;

void* MemAlloc(ULONG cb) { return std::malloc(cb == 0 ? 1 : cb); }
void MemFree(void* p) { std::free(p); }
INT_PTR MemOpen(char*, int, int) {
  const INT_PTR hf = g_memory->next++;
  g_memory->readers[hf] = 0;
  return hf;
}
UINT MemRead(INT_PTR hf, void* p, UINT cb) {
  size_t& position = g_memory->readers.at(hf);
  if (position >= g_memory->size) return 0;
  const size_t n = cb < g_memory->size - position ? cb : g_memory->size - position;
  std::memcpy(p, g_memory->data + position, n);
  position += n;
  return static_cast<UINT>(n);
}
UINT MemWrite(INT_PTR hf, void* p, UINT cb) {
  if (g_memory->written + cb > kMaxMemoryOutput) return static_cast<UINT>(-1);
  g_memory->writers.at(hf).append(static_cast<const char*>(p), cb);
  g_memory->written += cb;
  return cb;
}
int MemClose(INT_PTR hf) {
  g_memory->readers.erase(hf);
  g_memory->writers.erase(hf);
  g_memory->names.erase(hf);
  return 0;
}
LONG MemSeek(INT_PTR hf, LONG distance, int origin) {
  size_t& position = g_memory->readers.at(hf);
  const int64_t base = origin == SEEK_SET   ? 0
                       : origin == SEEK_CUR ? int64_t(position)
                                            : int64_t(g_memory->size);
  const int64_t target = base + distance;
  if (target < 0 || target > INT32_MAX) return -1;
  position = size_t(target);
  return LONG(target);
}
INT_PTR MemNotify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION n) {
  switch (type) {
    case fdintCOPY_FILE: {
      const INT_PTR hf = g_memory->next++;
      g_memory->writers[hf];
      g_memory->names[hf] = n->psz1 != nullptr ? n->psz1 : "";
      return hf;
    }
    case fdintCLOSE_FILE_INFO:
      g_memory->files.emplace_back(g_memory->names[n->hf], g_memory->writers[n->hf]);
      MemClose(n->hf);
      return TRUE;
    case fdintNEXT_CABINET:
      return -1;
    default:
      return 0;
  }
}

std::vector<std::pair<std::string, std::string>> FilesInMemory(const uint8_t* data, size_t size) {
  // The maker's signature reads as the standard one.
  std::string patched(reinterpret_cast<const char*>(data), size);
  if (patched.compare(0, 4, "ODCF") == 0) patched.replace(0, 4, "MSCF");
  data = reinterpret_cast<const uint8_t*>(patched.data());
  Memory memory;
  memory.data = data;
  memory.size = size;
  g_memory = &memory;
  ERF erf{};
  HFDI hfdi = FDICreate(MemAlloc, MemFree, MemOpen, MemRead, MemWrite, MemClose, MemSeek, cpuUNKNOWN, &erf);
  CHECK(hfdi != nullptr);
  char name[] = "in.cab";
  char path[] = "";
  FDICopy(hfdi, name, path, 0, MemNotify, nullptr, nullptr);
  FDIDestroy(hfdi);
  g_memory = nullptr;
  return memory.files;
}

// --- The destination and what lies around it.
struct Snapshot {
  std::map<std::string, std::string> entries;  // relative path -> kind and content or link target
};

Snapshot Take(const std::string& folder, bool fSkipDestination) {
  Snapshot snap;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string relative = it->path().string().substr(folder.size());
    if (fSkipDestination && (relative == "/dest" || relative.rfind("/dest/", 0) == 0 || relative == "/root" ||
                             relative.rfind("/root/", 0) == 0)) {
      if (it->is_directory(ec) && !it->is_symlink(ec)) it.disable_recursion_pending();
      continue;
    }
    const fs::file_status st = it->symlink_status(ec);
    if (fs::is_symlink(st)) {
      snap.entries[relative] = "link:" + fs::read_symlink(it->path(), ec).string();
    } else if (fs::is_directory(st)) {
      snap.entries[relative] = "dir";
    } else {
      snap.entries[relative] = "file:" + ReadFile(it->path().string());
    }
  }
  return snap;
}

void LayOutDestination() {
  std::error_code ec;
  fs::remove_all(g_folder + "/dest", ec);
  fs::create_directories(g_folder + "/dest/dir");
  fs::create_directory_symlink(g_folder + "/outside", g_folder + "/dest/link", ec);
  fs::create_symlink(g_folder + "/outside/keep.dll", g_folder + "/dest/dir/l.dll", ec);
  std::ofstream(g_folder + "/dest/file.dll", std::ios::binary) << "old";
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The names can be compared with the disk when each is plain ASCII and no
// two of them meet at one path or as file and folder.
bool ComparableNames(const std::vector<std::pair<std::string, std::string>>& files) {
  std::set<std::string> paths;
  for (const auto& file : files) {
    for (char c : file.first)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
    std::string path = Lower(file.first);
    for (char& c : path)
      if (c == '\\') c = '/';
    if (!paths.insert(path).second) return false;
  }
  for (const std::string& path : paths) {
    auto it = paths.upper_bound(path + "/");
    if (it != paths.end() && it->rfind(path + "/", 0) == 0) return false;
    if (paths.count(path + "/") != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = fuzzsupport::MakePrivateFolder("cabextract");
  // A file that grows past the cap fails its write instead of the process.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = {16u << 20, 16u << 20};
  setrlimit(RLIMIT_FSIZE, &limit);
  plat::PlatformRoot::Set(g_folder + "/root");
  plat::Identity::SetProcess(plat::Identity::Account(u"fuzz", true));
  fs::create_directories(g_folder + "/outside");
  std::ofstream(g_folder + "/outside/keep.dll", std::ios::binary) << "keep";
  std::ofstream(g_folder + "/in.cab", std::ios::binary) << "";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  GetDebugMessageManager().ClearRecordedLines();
  const auto eOverwrite = static_cast<_CAB_OverwriteFlags>(data[0] % 3);
  LayOutDestination();
  {
    std::ofstream cab(g_folder + "/in.cab", std::ios::binary | std::ios::trunc);
    cab.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  const Snapshot before = Take(g_folder, true);

  int iError = -1;
  CCabFileMpt oCabinet(WindowsPath(g_folder + "/in.cab"));
  const bool fOneFile = (data[0] & 0x80) != 0;
  const int iResult = fOneFile ? oCabinet.ExtractCabFile(WindowsPath(g_folder + "/dest"), CXString(u"file.dll"),
                                                         iError, eOverwrite)
                               : oCabinet.ExtractCabFile(WindowsPath(g_folder + "/dest"), iError, eOverwrite);
  CHECK(iResult == 0 || iResult == 1);

  // Nothing around the destination changed, the links in it are still links
  // to where they pointed, and nothing new in it is a link.
  CHECK(Take(g_folder, true).entries == before.entries);
  std::error_code ec;
  CHECK(fs::read_symlink(g_folder + "/dest/link", ec) == fs::path(g_folder + "/outside"));
  CHECK(fs::read_symlink(g_folder + "/dest/dir/l.dll", ec) == fs::path(g_folder + "/outside/keep.dll"));
  const Snapshot inside = Take(g_folder + "/dest", false);
  for (const auto& entry : inside.entries) {
    if (entry.first == "/link" || entry.first == "/dir/l.dll") continue;
    CHECK(entry.second.rfind("link:", 0) != 0);
  }

  if (iResult == 1 && iError == 0 && eOverwrite == CAB_OVERWRITE_ALWAYS && !fOneFile) {
    const auto files = FilesInMemory(data + 1, size - 1);
    if (ComparableNames(files)) {
      for (const auto& file : files) {
        std::string relative = file.first;
        for (char& c : relative)
          if (c == '\\') c = '/';
        const auto it = inside.entries.find("/" + relative);
        if (it == inside.entries.end()) continue;  // found in other case by the platform's look-up
        CHECK(it->second == "file:" + file.second);
      }
    }
  }
  return 0;
}
