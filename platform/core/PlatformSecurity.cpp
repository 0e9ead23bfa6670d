#include "PlatformSecurity.h"

#include <dirent.h>
#include <emmintrin.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformInternal.h"
#include "PlatformRoot.h"
#include "ThreadOwned.h"

namespace plat {
namespace {

std::u16string Lower(std::u16string s) {
  // Eight units at a time (every check lowers its names, long paths): A to Z
  // gain 32, every other unit stays.
  char16_t* const p = s.data();
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i kUpper =
        _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(u'A' - 1)), _mm_cmplt_epi16(v, _mm_set1_epi16(u'Z' + 1)));
    v = _mm_add_epi16(v, _mm_and_si128(kUpper, _mm_set1_epi16(32)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
  }
  for (; i < s.size(); ++i)
    if (p[i] >= u'A' && p[i] <= u'Z') p[i] = static_cast<char16_t>(p[i] + 32);
  return s;
}

// One file per record in the store folder: the record's name hashed
// (FNV-1a, 64-bit) so any path fits.
std::string HashedFileIn(const std::string& folder, const std::u16string& recordName) {
  constexpr uint64_t kPrime = 1099511628211ULL, kPrimeSquared = kPrime * kPrime;
  uint64_t hash = 1469598103934665603ULL;
  for (char16_t c : recordName) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);  // as Lower()
    // A unit's high byte of zero changes nothing before its multiply: the
    // two multiplies of such a unit are one by the prime's square.
    if ((c >> 8) == 0) {
      hash = (hash ^ c) * kPrimeSquared;
    } else {
      hash = (hash ^ (c & 0xFF)) * kPrime;
      hash = (hash ^ (c >> 8)) * kPrime;
    }
  }
  char achName[20];
  for (int i = 0; i < 16; ++i) achName[i] = "0123456789abcdef"[(hash >> (60 - 4 * i)) & 0xF];
  std::memcpy(achName + 16, ".sd", 3);
  std::string file;
  file.reserve(folder.size() + 20);
  file.append(folder).append(1, '/').append(achName, 19);
  return file;
}

// A record names a file or folder of the root by its place in the root
// ("rootfile:" for the root itself, "rootfile:/x" below it), so a root
// copied or moved to another folder keeps what its records say; any other
// object keeps its full name. `folder` is the root's store folder. Lower-cased.
constexpr char kStoreFolderName[] = "/security";
constexpr char16_t kRootFilePrefix[] = u"rootfile:";

// The lower-cased descriptor name of the root whose store folder is `folder`
// (empty when it is none): a function of the folder's name alone, kept by
// each thread for the last folder it asked of.
const std::u16string& LoweredRootName(const std::string& folder) {
  struct Kept {
    std::string folder;
    std::u16string root;
    bool fMade = false;
  };
  thread_local plat::ThreadOwned<Kept> t_kept;
  Kept& kept = *t_kept;
  if (kept.fMade && kept.folder == folder) return kept.root;
  const size_t kcchStore = sizeof kStoreFolderName - 1;
  kept.root.clear();
  if (folder.size() > kcchStore && folder.compare(folder.size() - kcchStore, kcchStore, kStoreFolderName) == 0)
    kept.root = Lower(u"file:" + internal::Utf16(folder.substr(0, folder.size() - kcchStore)));
  kept.folder = folder;
  kept.fMade = true;
  return kept.root;
}

std::u16string RecordName(const std::string& folder, const std::u16string& objectName) {
  const auto lowered = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };  // as Lower()
  const std::u16string& root = LoweredRootName(folder);
  bool fBelow = !root.empty() && objectName.size() >= root.size() &&
                (objectName.size() == root.size() || objectName[root.size()] == u'/');
  for (size_t i = 0; fBelow && i < root.size(); ++i) fBelow = lowered(objectName[i]) == root[i];
  if (!fBelow) return Lower(objectName);
  // Made in place: asked at each step of a check's walk.
  constexpr size_t kcchPrefix = std::char_traits<char16_t>::length(kRootFilePrefix);
  std::u16string record;
  record.reserve(kcchPrefix + objectName.size() - root.size());
  record.append(kRootFilePrefix, kcchPrefix);
  for (size_t i = root.size(); i < objectName.size(); ++i) record.push_back(lowered(objectName[i]));
  return record;
}

// The file of the object's record in the store folder; empty without one.
std::string StoreFileIn(const std::string& folder, const std::u16string& objectName) {
  return folder.empty() ? std::string() : HashedFileIn(folder, RecordName(folder, objectName));
}

// Where a root's records named its files by their full path, as roots made
// before the records named them by their place in the root did; empty when
// the object's record never had another name.
std::string OldStoreFileIn(const std::string& folder, const std::u16string& objectName) {
  return folder.empty() || RecordName(folder, objectName) == Lower(objectName) ? std::string()
                                                                               : HashedFileIn(folder, objectName);
}

std::string StoreFolder() { return PlatformRoot::Folder(kStoreFolderName + 1); }

// The name the object's record in `file` (of the store folder) carries.
std::u16string RecordNameFor(const std::string& file, const std::u16string& objectName) {
  return RecordName(file.substr(0, file.find_last_of('/')), objectName);
}

ObjectSecurity DefaultSecurity() {
  ObjectSecurity security;
  security.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-32-544"}, {0, 0x3, 0x1F01FF, u"S-1-5-18"},
                   {0, 0x3, 0x1200A9, u"S-1-5-32-545"}};
  return security;
}

// The stored form of a descriptor.
std::string StoreText(const std::u16string& objectName, const ObjectSecurity& security) {
  std::ostringstream out;
  out << internal::Utf8(Lower(objectName)) << "\n";
  if (!security.hasDacl) out << "N\n";
  for (const auto& e : security.dacl)
    out << "A " << unsigned(e.type) << " " << unsigned(e.flags) << " " << e.mask << " " << internal::Utf8(e.sid)
        << "\n";
  if (security.hasLabel)
    out << "L " << security.labelLevel << " " << unsigned(security.labelFlags) << " " << security.labelPolicy << "\n";
  return out.str();
}

// Reads into `held` up to its size; how much was read.
size_t ReadUpTo(int fd, std::string& held) {
  size_t got = 0;
  while (got < held.size()) {
    const ssize_t n = read(fd, &held[got], held.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  return got;
}

// Whether the file holds exactly `text` (a descriptor file is small).
bool FileHolds(const std::string& file, const std::string& text) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  std::string held(text.size() + 1, '\0');
  const size_t got = ReadUpTo(fd, held);
  close(fd);
  return got == text.size() && held.compare(0, got, text) == 0;
}

// Writes one descriptor file (through a temporary, so a reader never sees half of one).
// False with the last error the file system's (a full disk is said as one);
// a temporary cut short goes.
bool WriteStoreFile(const std::string& file, const std::u16string& objectName, const ObjectSecurity& security) {
  const std::string temporary = file + ".new";
  const std::string text = StoreText(RecordNameFor(file, objectName), security);
  if (ReplaceHostFileWhole(file, temporary, text.data(), text.size())) return true;
  SetLastError(internal::ErrorFromErrno(errno));
  return false;
}

// The folders of the system that the platform protects with the default
// descriptor (below the root's C: drive): what a plain user may only read
// and run there, the system's libraries and the drivers the spooler loads,
// and the users' folder, where only the system makes a new profile.
constexpr const char* kSystemFolders[] = {"/drive_c/Windows",
                                          "/drive_c/Windows/System32",
                                          "/drive_c/Windows/System32/spool",
                                          "/drive_c/Windows/System32/spool/drivers",
                                          "/drive_c/Users",
                                          "/drive_c/Program Files",
                                          "/drive_c/Program Files (x86)"};
// The machine's data folder: what the system keeps there (the low-rights
// stores' folders an installation makes) is read by every account's
// processes and by the spooler, so no plain user renames, removes or
// replaces it; Users add files and folders of their own, which are theirs
// (their creator's), as on the platform.
constexpr const char kProgramDataFolder[] = "/drive_c/ProgramData";

ObjectSecurity ProgramDataSecurity() {
  ObjectSecurity security;
  security.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-18"},
                   {0, 0x3, 0x1F01FF, u"S-1-5-32-544"},
                   {0, 0xB, 0x1F01FF, u"S-1-3-0"},
                   {0, 0x3, 0x1200A9, u"S-1-5-32-545"},
                   {0, 0x2, 0x6, u"S-1-5-32-545"}};
  return security;
}
// The root's font folder: every account's jobs draw with its faces, so as
// with the system's fonts, what a plain user lays there would choose what
// another account's document is drawn with; Users read it, administrators
// add to it.
constexpr const char kRootFontsFolder[] = "/fonts";
// The jobs' spool files hold what users print: not Users' to read. Each
// job's file adds its owner.
constexpr const char kSpoolFilesFolder[] = "/drive_c/Windows/System32/spool/PRINTERS";

ObjectSecurity SpoolFilesSecurity() {
  ObjectSecurity security;
  security.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-32-544"}, {0, 0x3, 0x1F01FF, u"S-1-5-18"}};
  return security;
}

// The root folder: listed and passed through by every account, changed by
// none but the local system account (its state below is the system's alone;
// an administrator changes it through the calls that own it). Any account
// may make a drive's folder, the temporary or the font folder where it is
// missing, as a host call would: no other name at the root's top is the
// file calls' to make.
ObjectSecurity RootFolderSecurity() {
  ObjectSecurity security;
  security.dacl = {{0, 0, 0x1F01FF, u"S-1-5-18"}, {0, 0, 0x1200A9 | 0x4, u"S-1-5-32-544"},
                   {0, 0, 0x1200A9 | 0x4, u"S-1-5-32-545"}};
  return security;
}

// A drive's top folder (C:\, and the folder of the shares), and the root's
// temporary folder: Users list it and add files and folders there, but
// remove or rename nothing in it that is not theirs to delete (no
// delete-child right), so the system's folders stay where the system made
// them, and an account's own folder where it made it.
ObjectSecurity SharedTopSecurity() {
  ObjectSecurity security;
  security.dacl = {{0, 0, 0x1F01FF, u"S-1-5-18"}, {0, 0, 0x1F01FF, u"S-1-5-32-544"},
                   {0, 0, 0x1200A9 | 0x2 | 0x4, u"S-1-5-32-545"}};
  return security;
}

// The folders at the root's top that every account adds to: its drives
// (internal::kRootDriveFolders) and its temporary folder.
constexpr const char* kSharedTopFolders[] = {"/drive_c", "/unc", "/temp"};

// Whether a record names the root or a shared top folder of it: their
// descriptors, while they pass nothing on, bear on those folders alone, and
// what lies below is judged as before (by its own descriptors, else by the
// stand-ins' rules).
bool IsRootOrSharedTopRecord(const std::u16string& record) {
  if (record == kRootFilePrefix) return true;
  for (const char* folder : kSharedTopFolders)
    if (record == kRootFilePrefix + internal::Utf16(folder)) return true;
  return false;
}

bool PassesNothingOn(const ObjectSecurity& security) {
  for (const AccessEntry& e : security.dacl)
    if ((e.flags & 0x3) != 0) return false;
  return !security.hasLabel || (security.labelFlags & 0x3) == 0;
}

// Each folder the root gives a descriptor, by its place in the root ("" the root itself).
template <typename Each>
void ForEachSeeded(const Each& each) {
  for (const char* relative : kSystemFolders) each(relative, DefaultSecurity());
  each(kProgramDataFolder, ProgramDataSecurity());
  each(kRootFontsFolder, DefaultSecurity());
  each(kSpoolFilesFolder, SpoolFilesSecurity());
  each("", RootFolderSecurity());
  for (const char* folder : kSharedTopFolders) each(folder, SharedTopSecurity());
}

// Gives each system folder of an existing root the default descriptor when
// it has none of its own (a new root, or a folder deleted and made again);
// one that an administrator changed keeps its own. The root and its shared
// top folders get theirs the same way. True when any was written.
// A folder the root gives a descriptor: its name, its record's file and that
// of an older root (empty for none), and the descriptor it is given.
struct Seed {
  std::u16string name;
  std::string file, old;
  ObjectSecurity security;
};

// The seeds of a root: functions of its name alone, kept for the last root
// asked (every check of the store that finds it changed asks again).
std::shared_ptr<const std::vector<Seed>> SeedsOf(const std::string& root) {
  static std::mutex s_lock;
  static std::string s_root;
  static std::shared_ptr<const std::vector<Seed>> s_seeds;
  {
    std::lock_guard<std::mutex> hold(s_lock);
    if (s_seeds != nullptr && s_root == root) return s_seeds;
  }
  const std::string folder = root + "/security";
  auto seeds = std::make_shared<std::vector<Seed>>();
  ForEachSeeded([&](const char* relative, const ObjectSecurity& security) {
    const std::u16string name = u"file:" + internal::Utf16(root + relative);
    seeds->push_back({name, StoreFileIn(folder, name), OldStoreFileIn(folder, name), security});
  });
  std::lock_guard<std::mutex> hold(s_lock);
  s_root = root;
  s_seeds = std::move(seeds);
  return s_seeds;
}

// A folder's entries by name, and those that are no plain file (whole: the
// reads gave them all).
struct FolderListing {
  bool whole = false;
  std::unordered_set<std::string> names;
  std::vector<std::string> others;  // ".", "..", a link: few
  bool HoldsPlainFile(const std::string& name) const {
    return whole && names.count(name) != 0 && std::find(others.begin(), others.end(), name) == others.end();
  }
};

// Lists a folder when a few reads of it give all of its entries; not whole
// for a folder larger than that or one that cannot be read.
void ListFolder(const std::string& folder, FolderListing& rListing) {
  rListing = FolderListing();
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  alignas(dirent64) char buffer[8 * 1024];
  bool whole = false;
  for (int reads = 0; reads < 4 && !whole; ++reads) {
    ssize_t got = getdents64(fd, buffer, sizeof buffer);
    while (got < 0 && errno == EINTR) got = getdents64(fd, buffer, sizeof buffer);
    if (got < 0) break;
    whole = got == 0;
    for (ssize_t at = 0; at < got;) {
      const dirent64* entry = reinterpret_cast<const dirent64*>(buffer + at);
      rListing.names.emplace(entry->d_name);
      if (entry->d_type != DT_REG) rListing.others.emplace_back(entry->d_name);
      at += entry->d_reclen;
    }
  }
  close(fd);
  rListing.whole = whole;
}

// rListing: the store folder as listed before any seed was written.
bool SeedSystemFolders(const std::string& root, FolderListing& rListing) {
  rListing = FolderListing();
  struct stat st;
  if (stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;  // a check never makes the root
  const std::string folder = root + "/security";
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // One listing of the folder answers for every seed, where a look at each
  // took a call apiece; a name it does not give as a plain file is looked at.
  ListFolder(folder, rListing);
  const auto exists = [&](const std::string& file) {
    if (rListing.HoldsPlainFile(file.substr(folder.size() + 1))) return true;
    return access(file.c_str(), F_OK) == 0;
  };
  bool written = false;
  for (const Seed& seed : *SeedsOf(root)) {
    if (exists(seed.file) || (!seed.old.empty() && exists(seed.old))) continue;
    written = WriteStoreFile(seed.file, seed.name, seed.security) || written;
  }
  return written;
}

// Whether a store file is the record of a folder the root gives a
// descriptor (by its name now or an older root's).
bool IsSeedFile(const std::string& root, const std::string& file) {
  for (const Seed& seed : *SeedsOf(root))
    if (file == seed.file || file == seed.old) return true;
  return false;
}

// Whether the record is a folder the root gives a descriptor, holding the
// one it gives (a folder made where it was missing keeps it: removed, it
// would only be given again).
bool HoldsItsSeed(const std::u16string& record, const ObjectSecurity& stored) {
  bool holds = false;
  ForEachSeeded([&](const char* relative, const ObjectSecurity& security) {
    if (!holds && record == Lower(kRootFilePrefix + internal::Utf16(relative)))
      holds = StoreText(record, stored) == StoreText(record, security);
  });
  return holds;
}

constexpr DWORD kLowestLevel = 0;
constexpr DWORD kMediumLevel = 0x2000;
constexpr BYTE kObjectInherit = 0x1, kContainerInherit = 0x2, kInheritOnly = 0x8, kInherited = 0x10;
constexpr DWORD kMaximumAllowed = 0x02000000;
constexpr char16_t kCreatorOwner[] = u"S-1-3-0";
constexpr DWORD kOwnerRights = 0x00060000;  // READ_CONTROL, WRITE_DAC
constexpr size_t kApartLimit = 64 * 1024;

// Parses one stored descriptor file; false when it is not one.
bool ParseStore(std::istream& in, std::string& rName, ObjectSecurity& rSecurity) {
  std::string line;
  if (!std::getline(in, rName)) return false;
  rSecurity = ObjectSecurity();
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string tag;
    fields >> tag;
    unsigned type = 0, flags = 0, mask = 0;
    std::string sid;
    if (tag == "N") {
      rSecurity.hasDacl = false;
    } else if (tag == "A" && (fields >> type >> flags >> mask >> sid)) {
      rSecurity.dacl.push_back({static_cast<BYTE>(type), static_cast<BYTE>(flags), mask, internal::Utf16(sid)});
    } else if (tag == "L" && (fields >> type >> flags >> mask)) {
      rSecurity.hasLabel = true;
      rSecurity.labelLevel = type;
      rSecurity.labelFlags = static_cast<BYTE>(flags);
      rSecurity.labelPolicy = mask;
    } else {
      return false;
    }
  }
  return true;
}

// A number of a stored line: digits alone, as StoreText writes it; false
// for anything else (the stream's reading decides then).
bool PlainNumber(std::string_view text, unsigned& rValue) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + unsigned(c - '0');
  }
  if (value > UINT32_MAX) return false;
  rValue = unsigned(value);
  return true;
}

// ParseStore of a descriptor file's text. The lines StoreText writes are
// read as they stand; a text with any other (a damaged file, one written by
// hand) is read by the stream as ever.
bool ParseStoreText(const std::string& text, std::string& rName, ObjectSecurity& rSecurity) {
  const auto Stream = [&] {
    std::istringstream in(text);
    return ParseStore(in, rName, rSecurity);
  };
  const size_t kcchName = text.find('\n');
  if (kcchName == std::string::npos) return Stream();
  ObjectSecurity security;
  for (size_t at = kcchName + 1; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + at, end - at);
    at = end + 1;
    std::string_view fields[6];
    size_t cFields = 0;
    for (size_t from = 0; cFields < 6;) {
      const size_t space = line.find(' ', from);
      fields[cFields++] = line.substr(from, space == std::string_view::npos ? std::string_view::npos : space - from);
      if (space == std::string_view::npos) break;
      from = space + 1;
    }
    unsigned a = 0, b = 0, c = 0;
    if (cFields == 1 && fields[0] == "N") {
      security.hasDacl = false;
    } else if (cFields == 5 && fields[0] == "A" && PlainNumber(fields[1], a) && PlainNumber(fields[2], b) &&
               PlainNumber(fields[3], c) && !fields[4].empty() &&
               fields[4].find_first_of("\t\r\v\f") == std::string_view::npos) {
      security.dacl.push_back({static_cast<BYTE>(a), static_cast<BYTE>(b), c, internal::Utf16(std::string(fields[4]))});
    } else if (cFields == 4 && fields[0] == "L" && PlainNumber(fields[1], a) && PlainNumber(fields[2], b) &&
               PlainNumber(fields[3], c)) {
      security.hasLabel = true;
      security.labelLevel = a;
      security.labelFlags = static_cast<BYTE>(b);
      security.labelPolicy = c;
    } else {
      return Stream();
    }
  }
  rName.assign(text, 0, kcchName);
  rSecurity = std::move(security);
  return true;
}

std::atomic<uint64_t> g_storeFilesParsed{0};

bool IsFileObjectName(const std::u16string& objectName) { return Lower(objectName).rfind(u"file:", 0) == 0; }

// Counts in a small file shared by every process of the root, raised after
// each change of the store: a reader that finds the count it last read knows
// the store is as it read it, without asking the file system. The first
// counts every change, the second those of descriptors other than files',
// and not of objects just made (every job's spool file and job key gets
// one; no check of another key or printer reads it).
class StoreStamp {
 public:
  // The current count; false when the root has no stamp to offer.
  bool Read(const std::string& root, uint64_t& rCount, bool fFiles = true) {
    const uint64_t* count = Map(root);
    if (count == nullptr) return false;
    rCount = __atomic_load_n(count + (fFiles ? 0 : 1), __ATOMIC_ACQUIRE);
    return true;
  }
  // The count of the root of that generation when it is mapped already.
  bool ReadMapped(uint64_t generation, uint64_t& rCount, bool fFiles = true) const {
    if (m_count == nullptr || generation != m_generation) return false;
    rCount = __atomic_load_n(m_count + (fFiles ? 0 : 1), __ATOMIC_ACQUIRE);
    return true;
  }
  // fOthersAlone: the change bears on no check but a file's or a new
  // object's (none made before it saw that object).
  // *pBefore: the count of every change just before this one.
  bool Raise(const std::string& root, bool fOthersAlone = false, uint64_t* pBefore = nullptr) {
    uint64_t* count = Map(root);
    if (count == nullptr) return false;
    if (!fOthersAlone) __atomic_fetch_add(count + 1, 1, __ATOMIC_RELEASE);
    const uint64_t before = __atomic_fetch_add(count, 1, __ATOMIC_ACQ_REL);
    if (pBefore != nullptr) *pBefore = before;
    return true;
  }

 private:
  uint64_t* Map(const std::string& root) {
    const uint64_t generation = PlatformRoot::Generation();
    if (m_count != nullptr && generation == m_generation && root == m_root) return m_count;
    if (m_count != nullptr) munmap(m_count, kcbCounts);
    m_count = nullptr;
    m_root = root;
    m_generation = generation;
    // Only a root that exists gets a stamp; a check never makes the root.
    const std::string folder = root + "/kernel";
    const std::string file = folder + "/security-stamp";
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == ENOENT && mkdir(folder.c_str(), 0700) == 0)
      fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    struct stat st;
    // The bytes are taken on the disk before they are mapped: a mapped page a
    // full disk cannot hold ends the process at its first touch.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || posix_fallocate(fd, 0, off_t(kcbCounts)) != 0) {
      close(fd);
      return nullptr;
    }
    void* p = mmap(nullptr, kcbCounts, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (p == MAP_FAILED) return nullptr;
    m_count = static_cast<uint64_t*>(p);
    return m_count;
  }

  static constexpr size_t kcbCounts = 2 * sizeof(uint64_t);
  std::string m_root;
  uint64_t m_generation = 0;
  uint64_t* m_count = nullptr;
};

// A user's profile folder (C:\Users\<name>, not the shared ones) is the
// user's, SYSTEM's and the administrators' alone, everything below it
// inheriting that: it gets the descriptor when it is made, or when a check
// first finds it without one (made past the stand-ins, or an older root).
void SeedProfileOf(const std::u16string& objectName);

// The stored descriptors of the root as this process last read them, each
// read from its own file on first use (no question lists the folder). All are checked again (a file read
// again only when it is another file now, each write renaming a new one into
// place, or too recent for its time to tell) when the store's stamp moves or
// another root is in use; without a stamp, when the store folder changes (or
// changed too recently for its time to tell). A root keeps a descriptor for
// every kept job's spool file: a check reads none but those on its path.
class StoreIndex {
 public:
  static StoreIndex& Instance() {
    static StoreIndex* index = new StoreIndex;
    return *index;
  }

  // The descriptor that applies to the object and whether it is its own.
  bool Find(const std::u16string& objectName, ObjectSecurity& rSecurity, bool& rOwn) {
    const std::shared_ptr<const ObjectSecurity> kFound = Applying(objectName, rOwn);
    if (kFound == nullptr) return false;
    rSecurity = *kFound;
    return true;
  }

  // Find's descriptor as read, shared with the store's copy (which a later
  // read of its file replaces, never changes); null when none applies.
  std::shared_ptr<const ObjectSecurity> Applying(const std::u16string& objectName, bool& rOwn) {
    SeedProfileOf(objectName);
    std::lock_guard<std::mutex> guard(m_lock);
    Refresh();
    if (m_fNoFolder) return nullptr;
    const Found& kAnswer = Answer(Lower(objectName));
    if (!kAnswer.fFound) return nullptr;
    rOwn = kAnswer.fOwn;
    return kAnswer.security;
  }

  // Whether a descriptor applies to the object (rOwn: its own).
  bool Describes(const std::u16string& objectName, bool& rOwn) { return Applying(objectName, rOwn) != nullptr; }

  // The object's own descriptor, if the store holds one.
  bool Own(const std::u16string& objectName, ObjectSecurity& rSecurity) {
    std::lock_guard<std::mutex> guard(m_lock);
    Refresh();
    if (m_fNoFolder) return false;
    const StoredSecurity* stored = Lookup(Lower(objectName));
    if (stored == nullptr) return false;
    rSecurity = **stored;
    return true;
  }

  // The root's generation and its stamp's count (of every change, or of
  // those to descriptors other than files').
  bool Stamp(std::string& rStamp, bool fFiles) {
    std::lock_guard<std::mutex> guard(m_lock);
    const uint64_t generation = PlatformRoot::Generation();
    uint64_t count = 0;
    if (!m_stamp.ReadMapped(generation, count, fFiles) && !m_stamp.Read(PlatformRoot::Get(), count, fFiles))
      return false;
    rStamp.assign(reinterpret_cast<const char*>(&generation), sizeof generation);
    rStamp.append(reinterpret_cast<const char*>(&count), sizeof count);
    return true;
  }

  // After a change of the store: every other process reads it again. So
  // does this one, unless the change wrote or removed the files `changed`
  // and no other change came since this process last read the store: then
  // only those files are read again. The removal of a system folder's
  // descriptor reads it all (the descriptor is given again then).
  // pWritten: the record this process wrote as the first of `changed`.
  // pObjectName: the object whose records `changed` are.
  struct Written {
    const std::u16string& objectName;
    const ObjectSecurity& security;
  };
  void Invalidate(bool fOthersAlone, const std::vector<std::string>& changed = {}, const Written* pWritten = nullptr,
                  const std::u16string* pObjectName = nullptr) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string root = PlatformRoot::Get();
    bool fKnown = !changed.empty() && m_fStamped && !m_fNoFolder &&
                  PlatformRoot::Generation() == m_stampGeneration && m_filesFolder == root + "/security";
    for (const std::string& krFile : changed)
      fKnown = fKnown && krFile.size() > m_filesFolder.size() &&
               krFile.compare(0, m_filesFolder.size() + 1, m_filesFolder + "/") == 0 && !IsSeedFile(root, krFile);
    uint64_t before = 0;
    if (m_stamp.Raise(root, fOthersAlone, &before) && fKnown && before == m_seenStamp) {
      m_seenStamp = before + 1;
      // The answers kept bear on the object's alone when its files held no
      // other object's record (a name hashed to the same file) as last read.
      const std::u16string kLower = pObjectName != nullptr ? Lower(*pObjectName) : std::u16string();
      const std::u16string kRecord = pObjectName != nullptr ? RecordName(m_filesFolder, kLower) : std::u16string();
      bool fItsOwn = pObjectName != nullptr;
      for (const std::string& krFile : changed) {
        auto file = m_files.find(krFile.substr(m_filesFolder.size() + 1));
        if (file != m_files.end()) {
          const StoreFile& krWas = file->second;
          fItsOwn = fItsOwn && (!krWas.fParsed || krWas.name == kRecord || krWas.name == kLower);
          file->second.uChecked = 0;
        }
        // Written or removed: looked at again.
        if (m_fListed) m_listed.insert(krFile.substr(m_filesFolder.size() + 1));
      }
      if (pWritten != nullptr) KeepWritten(changed.front(), *pWritten);
      if (fItsOwn)
        ForgetAnswersAtOrBelow(kLower);
      else
        m_found.clear();
      return;
    }
    m_folder.clear();
    m_fStamped = false;
  }

 private:
  // A descriptor file as last read.
  struct StoreFile {
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {0, 0};
    bool fRead = false;
    bool fParsed = false;
    uint64_t uChecked = 0;  // the check of the store that last looked at it
    std::u16string name;
    std::shared_ptr<const ObjectSecurity> security;  // set when parsed
  };
  using StoredSecurity = std::shared_ptr<const ObjectSecurity>;

  void Refresh() {
    // The usual case: the same root, and no process changed its store.
    const uint64_t generation = PlatformRoot::Generation();
    uint64_t mapped = 0;
    if (m_fStamped && m_stamp.ReadMapped(generation, mapped) && mapped == m_seenStamp) return;
    const std::string root = PlatformRoot::Get();
    const std::string folder = root + "/security";
    // The count is taken before any file is read, the folder's listing too:
    // a change made meanwhile raises it again.
    uint64_t stamp = 0;
    bool stamped = m_stamp.Read(root, stamp);
    FolderListing listing;
    // Other processes read the seeded descriptors too.
    if (SeedSystemFolders(root, listing)) {
      m_stamp.Raise(root, true);  // files' descriptors alone
      stamped = m_stamp.Read(root, stamp);
      listing.whole = false;  // listed before the seeds were written
    }
    // Without a count, what a listing shows is judged by the folder's time,
    // taken after it: the listing is made again then.
    if (!stamped) listing.whole = false;
    if (stamped && m_fStamped && stamp == m_seenStamp && folder == m_folder) return;
    m_fStamped = stamped;
    m_seenStamp = stamp;
    m_stampGeneration = generation;
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) {
      m_fNoFolder = true;
      m_folder = folder;
      m_mtime = timespec{0, 0};
      return;
    }
    if (stamped) m_folder.clear();  // check it now, whatever its time says
    const bool recent = FileTimeTooRecent(st.st_mtim);
    if (!recent && folder == m_folder && st.st_mtim.tv_sec == m_mtime.tv_sec && st.st_mtim.tv_nsec == m_mtime.tv_nsec)
      return;
    if (folder != m_filesFolder) ForgetFiles();
    m_filesFolder = folder;
    m_folder = folder;
    m_mtime = st.st_mtim;
    m_cbFolder = st.st_size;
    // A folder this process may not list gives no descriptor.
    m_fNoFolder = access(folder.c_str(), R_OK | X_OK) != 0;
    ++m_uChecked;
    m_found.clear();
    // The seeds' listing, made after the count was read, is this check's.
    if (listing.whole) {
      m_uListed = m_uChecked;
      m_listed = std::move(listing.names);
      m_fListed = true;
    }
  }

  using Files = std::map<std::string, StoreFile>;  // by file name

  // What Find answers for a name: the nearest descriptor on its path.
  struct Found {
    bool fFound = false;
    bool fOwn = false;
    StoredSecurity security;
  };

  // The answer for a lower-cased name: its own descriptor, else its
  // parent's answer. Kept until the next check of the store, so the names
  // that share a path walk it once.
  const Found& Answer(const std::u16string& lowerName) {
    auto kept = m_found.find(lowerName);
    if (kept != m_found.end()) return kept->second;
    Found answer;
    if (const StoredSecurity* stored = Lookup(lowerName)) {
      answer.fFound = answer.fOwn = true;
      answer.security = *stored;
    } else {
      const size_t cut = lowerName.find_last_of(lowerName.rfind(u"file:", 0) == 0 ? u'/' : u'\\');
      const size_t prefix = lowerName.find(u':') + 1;
      if (cut != std::u16string::npos && cut >= prefix) {
        const std::u16string parent = lowerName.substr(0, cut == prefix ? prefix + 1 : cut);
        // The root of the file system ends the walk.
        if (cut == prefix) {
          if (const StoredSecurity* root = Lookup(parent)) {
            answer.fFound = true;
            answer.security = *root;
          }
        } else {
          const Found& kParent = Answer(parent);
          if (!(kParent.fOwn && PassesNothingOn(*kParent.security) &&
                IsRootOrSharedTopRecord(RecordName(m_filesFolder, parent)))) {
            answer.fFound = kParent.fFound;
            answer.security = kParent.security;
          }
        }
      }
    }
    if (m_found.size() >= 4096) m_found.clear();
    return m_found.emplace(lowerName, std::move(answer)).first->second;
  }

  // The object's own descriptor, null when the store holds none for it: its
  // record, else one of an older root that names it by its full path.
  const StoredSecurity* Lookup(const std::u16string& lowerName) {
    const std::u16string record = RecordName(m_filesFolder, lowerName);
    if (const StoredSecurity* stored = LookupRecord(record)) return stored;
    return record != lowerName ? LookupRecord(lowerName) : nullptr;
  }

  const StoredSecurity* LookupRecord(const std::u16string& recordName) {
    auto named = m_fileOf.find(recordName);
    if (named == m_fileOf.end()) {
      // Kept small in a process that touches many objects: what goes is read again.
      if (m_files.size() >= 4096) ForgetFiles();
      const std::string path = HashedFileIn(m_filesFolder, recordName);
      named = m_fileOf.emplace(recordName, &*m_files.try_emplace(path.substr(m_filesFolder.size() + 1)).first).first;
    }
    const StoreFile& stored = Checked(*named->second);
    return stored.fParsed && stored.name == recordName ? &stored.security : nullptr;
  }

  // The record just written holds what this process wrote while no other
  // change came since (the count says so): this check of the store takes it
  // as written, with no read of the file. Its file's stamp is left unknown,
  // so the next check reads the file.
  void KeepWritten(const std::string& file, const Written& written) {
    std::string name;
    ObjectSecurity security;
    if (!ParseStoreText(StoreText(RecordNameFor(file, written.objectName), written.security), name, security)) return;
    StoreFile& rStored = m_files[file.substr(m_filesFolder.size() + 1)];
    rStored = StoreFile{};
    rStored.uChecked = m_uChecked;
    rStored.fParsed = true;
    rStored.name = internal::Utf16(name);
    rStored.security = std::make_shared<const ObjectSecurity>(std::move(security));
  }

  // Every kept answer a descriptor of the object (lower-cased) bears on:
  // the object's and those of the names below it, whose walks pass it.
  void ForgetAnswersAtOrBelow(const std::u16string& krLower) {
    const char16_t kchCut = krLower.rfind(u"file:", 0) == 0 ? u'/' : u'\\';
    const bool kfEndsInCut = !krLower.empty() && krLower.back() == kchCut;
    for (auto it = m_found.begin(); it != m_found.end();) {
      const std::u16string& krName = it->first;
      const bool kfBears = krName.size() >= krLower.size() && krName.compare(0, krLower.size(), krLower) == 0 &&
                           (krName.size() == krLower.size() || kfEndsInCut || krName[krLower.size()] == kchCut);
      it = kfBears ? m_found.erase(it) : std::next(it);
    }
  }

  void ForgetFiles() {
    m_fileOf.clear();
    m_files.clear();
    m_found.clear();
    m_uListed = 0;
  }

  // Whether the file may be in the store folder as this check of the store
  // lists it: most names a check asks after have no record, and one listing
  // of a small folder answers them all (a large one, of many kept jobs'
  // records, is not listed: each name is looked at alone).
  bool MayBeListed(const std::string& fileName) {
    if (m_uListed != m_uChecked) {
      m_uListed = m_uChecked;
      m_fListed = false;
      m_listed.clear();
      DIR* dir = m_cbFolder <= kcbListedFolder ? opendir(m_filesFolder.c_str()) : nullptr;
      if (dir != nullptr) {
        while (dirent* entry = readdir(dir)) m_listed.emplace(entry->d_name);
        closedir(dir);
        m_fListed = true;
      }
    }
    return !m_fListed || m_listed.count(fileName) != 0;
  }

  const StoreFile& Checked(const std::string& fileName) { return Checked(*m_files.try_emplace(fileName).first); }

  // The file as it stands since the last check of the store.
  const StoreFile& Checked(Files::value_type& rFile) {
    StoreFile& rStored = rFile.second;
    if (rStored.uChecked == m_uChecked) return rStored;
    rStored.uChecked = m_uChecked;
    const std::string path = m_filesFolder + "/" + rFile.first;
    struct stat fileStat;
    if (!MayBeListed(rFile.first) || lstat(path.c_str(), &fileStat) != 0) {
      rStored.fRead = rStored.fParsed = false;
      return rStored;
    }
    if (rStored.fRead && !FileTimeTooRecent(fileStat.st_mtim) && rStored.ino == fileStat.st_ino &&
        rStored.size == fileStat.st_size && rStored.mtime.tv_sec == fileStat.st_mtim.tv_sec &&
        rStored.mtime.tv_nsec == fileStat.st_mtim.tv_nsec)
      return rStored;
    rStored = StoreFile{fileStat.st_ino, fileStat.st_size, fileStat.st_mtim, true, false, m_uChecked, {}, {}};
    ++g_storeFilesParsed;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return rStored;
    std::string text;
    for (char chunk[4096];;) {
      const ssize_t n = read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(chunk, size_t(n));
    }
    close(fd);
    std::string name;
    ObjectSecurity security;
    if (ParseStoreText(text, name, security)) {
      rStored.fParsed = true;
      rStored.name = internal::Utf16(name);
      rStored.security = std::make_shared<const ObjectSecurity>(std::move(security));
    }
    return rStored;
  }

  std::mutex m_lock;
  StoreStamp m_stamp;
  bool m_fStamped = false;
  uint64_t m_seenStamp = 0;
  uint64_t m_stampGeneration = 0;  // the root's generation m_seenStamp was read in
  std::string m_folder;
  struct timespec m_mtime {0, 0};
  bool m_fNoFolder = true;
  Files m_files;
  std::unordered_map<std::u16string, Files::value_type*> m_fileOf;  // by record name
  std::string m_filesFolder;                                        // the folder m_files came from
  uint64_t m_uChecked = 0;
  off_t m_cbFolder = 0;  // the store folder's size at the last check of it
  static constexpr off_t kcbListedFolder = 64 * 1024;
  uint64_t m_uListed = 0;  // the check of the store that m_listed is of
  bool m_fListed = false;
  std::unordered_set<std::string> m_listed;
  std::unordered_map<std::u16string, Found> m_found;  // Find's answers by name, since the last check
};

bool SameAccountName(const std::u16string& a, const std::u16string& b) { return Lower(a) == Lower(b); }

// The SID of the account a profile folder is named after: the caller's or
// the process's own account when it is that one, else the Linux account of
// that name, else the machine's account of that name.
std::u16string ProfileAccountSid(const std::u16string& userName) {
  for (const Identity& who : {Identity::Current(), Identity::Process()})
    if (SameAccountName(who.UserName(), userName)) return who.Sid();
  struct passwd pw;
  struct passwd* found = nullptr;
  char buffer[4096];
  if (getpwnam_r(internal::Utf8(userName).c_str(), &pw, buffer, sizeof buffer, &found) == 0 && found != nullptr)
    return Identity::HostAccountSid(found->pw_uid);
  return Identity::Account(userName, false).Sid();
}

// The descriptor name of the root's users' folder, with its trailing '/',
// as it is and lower-cased (empty for no root): kept by each thread for the
// root's generation it was made in (one generation, one root).
struct UsersPrefix {
  bool fMade = false;
  uint64_t generation = 0;
  std::u16string name, lowered;
};
const UsersPrefix& UsersPrefixOfRoot() {
  thread_local plat::ThreadOwned<UsersPrefix> t_prefix;
  const uint64_t generation = PlatformRoot::Generation();
  if (!t_prefix->fMade || t_prefix->generation != generation) {
    const std::string root = PlatformRoot::Get();
    t_prefix->name = root.empty() ? std::u16string() : u"file:" + internal::Utf16(root + "/drive_c/Users/");
    t_prefix->lowered = Lower(t_prefix->name);
    t_prefix->generation = generation;
    t_prefix->fMade = true;
  }
  return *t_prefix;
}

bool StartsWithLowered(const std::u16string& text, const std::u16string& lowered) {
  if (text.size() < lowered.size()) return false;
  for (size_t i = 0; i < lowered.size(); ++i) {
    const char16_t c = text[i];
    if ((c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c) != lowered[i]) return false;
  }
  return true;
}

void SeedProfileOf(const std::u16string& objectName) {
  if (objectName.rfind(u"file:", 0) != 0) return;
  const UsersPrefix& prefix = UsersPrefixOfRoot();
  if (prefix.name.empty()) return;
  const std::u16string& users = prefix.name;
  if (objectName.size() <= users.size() || !StartsWithLowered(objectName, prefix.lowered)) return;
  const size_t end = objectName.find(u'/', users.size());
  const std::u16string user = objectName.substr(users.size(), end == std::u16string::npos ? end : end - users.size());
  for (const char16_t* shared : {u"public", u"default", u"default user", u"all users"})
    if (Lower(user) == shared) return;
  const std::u16string profile = users + user;
  ObjectSecurity own;
  if (StoreIndex::Instance().Own(profile, own)) return;
  struct stat st;
  if (stat(internal::Utf8(profile.substr(5)).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  PlatformSecurity::Write(profile, PlatformSecurity::AccountsOwnFolder(ProfileAccountSid(user)));
}

// The entries and label that a child (container or not) takes from its parent's descriptor.
ObjectSecurity Inherited(const ObjectSecurity& parent, bool fContainer, const Identity* creator) {
  ObjectSecurity child;
  child.hasDacl = parent.hasDacl;
  child.dacl.clear();
  const BYTE wanted = fContainer ? kContainerInherit : kObjectInherit;
  for (const AccessEntry& e : parent.dacl) {
    if ((e.flags & (kObjectInherit | kContainerInherit)) == 0) continue;
    const bool applies = (e.flags & wanted) != 0;
    // Containers pass entries on to their own children.
    const bool passesOn = fContainer && (e.flags & (kObjectInherit | kContainerInherit)) != 0;
    if (e.sid == kCreatorOwner) {
      if (applies && creator != nullptr)
        child.dacl.push_back({e.type, static_cast<BYTE>(kInherited), e.mask, creator->Sid()});
      if (passesOn)
        child.dacl.push_back({e.type, static_cast<BYTE>((e.flags & 0x3) | kInheritOnly | kInherited), e.mask, e.sid});
      continue;
    }
    if (!applies && !passesOn) continue;
    BYTE flags = static_cast<BYTE>((fContainer ? (e.flags & 0x3) : 0) | kInherited);
    if (!applies) flags |= kInheritOnly;
    child.dacl.push_back({e.type, flags, e.mask, e.sid});
  }
  if (parent.hasLabel && (parent.labelFlags & (kObjectInherit | kContainerInherit)) != 0 &&
      (fContainer || (parent.labelFlags & kObjectInherit) != 0)) {
    child.hasLabel = true;
    child.labelLevel = parent.labelLevel;
    child.labelFlags = static_cast<BYTE>((fContainer ? (parent.labelFlags & 0x3) : 0) | kInherited);
    child.labelPolicy = parent.labelPolicy;
  }
  return child;
}

DWORD MapGeneric(DWORD mask, bool fKey) {
  return fKey ? PlatformSecurity::MapGenericKeyRights(mask) : PlatformSecurity::MapGenericFileRights(mask);
}

// What a label above the caller's level takes away: writing (no write up),
// reading (no read up) and executing (no execute up).
DWORD LabelDenies(const ObjectSecurity& security, const Identity& who, bool fKey) {
  const DWORD level = security.hasLabel ? security.labelLevel : kMediumLevel;
  const DWORD policy = security.hasLabel ? security.labelPolicy : 0x1;
  if (who.IntegrityLevel() >= level || level == kLowestLevel) return 0;
  DWORD denied = 0;
  if (policy & 0x1) denied |= (MapGeneric(0x40000000, fKey) & ~0x00120000u) | 0x000D0000u;
  if (policy & 0x2) denied |= MapGeneric(0x80000000, fKey) & ~0x00120000u;
  if (policy & 0x4) denied |= MapGeneric(0x20000000, fKey) & ~0x00120000u;
  return denied;
}

bool AppliesTo(const std::u16string& entrySid, const std::u16string& sid) {
  if (entrySid == sid || entrySid == u"S-1-1-0") return true;
  // Every account of the machine is one of its Users.
  return entrySid == u"S-1-5-32-545" && sid.rfind(u"S-1-5-21-", 0) == 0;
}

}  // namespace

std::u16string PlatformSecurity::FileObjectName(const char16_t* windowsPath) {
  std::string host = ResolveHostPath(windowsPath);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return u"file:" + internal::Utf16(host);
}

std::u16string PlatformSecurity::KeyObjectName(const std::u16string& hive, const std::u16string& keyPath) {
  std::u16string path = keyPath;
  while (!path.empty() && path.back() == u'\\') path.pop_back();
  return u"key:" + hive + u"\\" + path;
}

bool PlatformSecurity::Read(const std::u16string& objectName, ObjectSecurity& rSecurity) {
  SeedProfileOf(objectName);
  rSecurity = DefaultSecurity();
  const std::string folder = StoreFolder();
  const std::string file = StoreFileIn(folder, objectName);
  std::ifstream in(file);
  bool fOld = false;
  if (const std::string old = OldStoreFileIn(folder, objectName); !in && !old.empty()) {
    in.clear();
    in.open(old);
    fOld = true;
  }
  if (!in) {
    // Below a descriptor, an object shows what it inherits.
    ObjectSecurity applying;
    bool own = false;
    struct stat st;
    const bool container = objectName.rfind(u"key:", 0) == 0 ||
                           (objectName.rfind(u"file:", 0) == 0 &&
                            stat(internal::Utf8(objectName.substr(5)).c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    if (StoreIndex::Instance().Find(objectName, applying, own) && !own)
      rSecurity = Inherited(applying, container, nullptr);
    return true;
  }
  std::string name;
  ObjectSecurity stored;
  if (!ParseStore(in, name, stored)) return false;
  const std::u16string record = fOld ? Lower(objectName) : RecordNameFor(file, objectName);
  if (name != internal::Utf8(record)) return true;  // a hash collision
  rSecurity = stored;
  return true;
}

namespace {

// fNewObject: the object was just made, and nothing lies below it yet.
bool WriteDescriptor(const std::u16string& objectName, const ObjectSecurity& security, bool fNewObject) {
  // The folder is made or found once for both names of the record.
  const std::string folder = StoreFolder();
  const std::string file = StoreFileIn(folder, objectName);
  if (file.empty()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  // A descriptor given again as it is stored changes nothing: no file is
  // replaced and no process is made to read the store again.
  const std::string old = OldStoreFileIn(folder, objectName);
  const bool kfOld = !old.empty() && access(old.c_str(), F_OK) == 0;
  if (!kfOld && FileHolds(file, StoreText(RecordNameFor(file, objectName), security))) return true;
  const bool written = WriteStoreFile(file, objectName, security);
  // The record of an older root goes once the record by the new name is there.
  if (written && kfOld) unlink(old.c_str());
  const StoreIndex::Written kWritten{objectName, security};
  StoreIndex::Instance().Invalidate(fNewObject || IsFileObjectName(objectName),
                                    kfOld ? std::vector<std::string>{file, old} : std::vector<std::string>{file},
                                    written ? &kWritten : nullptr, &objectName);
  return written;
}

// fOthersAlone: the removal bears on no check of an object that stands.
void RemoveDescriptor(const std::u16string& objectName, bool fOthersAlone) {
  ObjectSecurity ignored;
  if (!StoreIndex::Instance().Own(objectName, ignored)) return;
  const std::string folder = StoreFolder();
  std::vector<std::string> gone{StoreFileIn(folder, objectName)};
  unlink(gone[0].c_str());
  if (const std::string old = OldStoreFileIn(folder, objectName); !old.empty()) {
    unlink(old.c_str());
    gone.push_back(old);
  }
  StoreIndex::Instance().Invalidate(fOthersAlone || IsFileObjectName(objectName), gone, nullptr, &objectName);
}

}  // namespace

ObjectSecurity PlatformSecurity::AccountsOwnFolder(const std::u16string& sid) {
  ObjectSecurity security;
  security.dacl = {{0, 0x3, 0x1F01FF, sid}, {0, 0x3, 0x1F01FF, u"S-1-5-18"}, {0, 0x3, 0x1F01FF, u"S-1-5-32-544"}};
  return security;
}

bool PlatformSecurity::Write(const std::u16string& objectName, const ObjectSecurity& security) {
  return WriteDescriptor(objectName, security, false);
}

bool PlatformSecurity::WriteForNewObject(const std::u16string& objectName, const ObjectSecurity& security) {
  return WriteDescriptor(objectName, security, true);
}


DWORD PlatformSecurity::EffectiveRights(const ObjectSecurity& security, const std::u16string& sid) {
  if (!security.hasDacl) return 0x1F01FF;
  DWORD allowed = 0, denied = 0;
  for (const auto& e : security.dacl) {
    if ((e.flags & 0x8) || !AppliesTo(e.sid, sid)) continue;
    (e.type == 1 ? denied : allowed) |= MapGenericFileRights(e.mask);
  }
  return allowed & ~denied;
}

namespace {

// Generic read, write, execute and all, as the kind's rights.
DWORD MapWith(DWORD mask, const DWORD (&mapping)[4]) {
  DWORD mapped = mask & 0x0FFFFFFF;
  for (int bit = 0; bit < 4; ++bit)
    if (mask & (0x80000000u >> bit)) mapped |= mapping[bit];
  return mapped;
}

}  // namespace

DWORD PlatformSecurity::MapGenericFileRights(DWORD mask) {
  static const DWORD kFile[4] = {0x120089, 0x120116, 0x1200A0, 0x1F01FF};
  return MapWith(mask, kFile);
}

DWORD PlatformSecurity::MapGenericKeyRights(DWORD mask) {
  static const DWORD kKey[4] = {0x20019, 0x20006, 0x20019, 0xF003F};
  return MapWith(mask, kKey);
}

std::u16string PlatformSecurity::HostFileObjectName(const std::string& hostPath) {
  std::string host = hostPath;
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return u"file:" + internal::Utf16(host);
}

namespace {

// The one rights evaluation: what `security` (null: no descriptor applies,
// all rights but what the default label forbids) grants `who`, against dwDesired.
bool Judge(const ObjectSecurity* security, bool fKey, const Identity& who, DWORD dwDesired, DWORD* pdwGranted,
           const std::u16string& ownerSid) {
  const ObjectSecurity none;  // no label: medium
  const ObjectSecurity& effective = security != nullptr ? *security : none;
  DWORD granted = fKey ? 0xF003Fu : 0x1F01FFu;
  if (security != nullptr && effective.hasDacl) {
    DWORD allowed = 0, denied = 0;
    for (const AccessEntry& e : effective.dacl) {
      if ((e.flags & kInheritOnly) || !who.IsMemberOf(e.sid)) continue;
      const DWORD rights = MapGeneric(e.mask, fKey);
      if (e.type == 1)
        denied |= rights & ~allowed;
      else
        allowed |= rights & ~denied;
    }
    granted = allowed;
    if (!ownerSid.empty() && who.IsMemberOf(ownerSid)) granted |= kOwnerRights;
  }
  granted &= ~LabelDenies(effective, who, fKey);
  if (pdwGranted != nullptr) *pdwGranted = granted;
  const DWORD wanted = MapGeneric(dwDesired & ~kMaximumAllowed, fKey) & ~0x01000000u;
  if ((granted & wanted) != wanted || ((dwDesired & kMaximumAllowed) && granted == 0)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

}  // namespace

bool PlatformSecurity::CheckAccess(const std::u16string& objectName, bool fContainer, const Identity& who,
                                   DWORD dwDesired, DWORD* pdwGranted, bool* pfDescribed,
                                   const std::u16string& ownerSid) {
  const bool fKey = objectName.rfind(u"key:", 0) == 0;
  bool own = false;
  const std::shared_ptr<const ObjectSecurity> kApplying = StoreIndex::Instance().Applying(objectName, own);
  const bool described = kApplying != nullptr;
  if (pfDescribed != nullptr) *pfDescribed = described;
  if (described) {
    if (own) return Judge(kApplying.get(), fKey, who, dwDesired, pdwGranted, ownerSid);
    const ObjectSecurity effective = Inherited(*kApplying, fContainer, nullptr);
    return Judge(&effective, fKey, who, dwDesired, pdwGranted, ownerSid);
  }
  if (who.IntegrityLevel() >= kMediumLevel) {
    if (pdwGranted != nullptr) *pdwGranted = fKey ? 0xF003Fu : 0x1F01FFu;
    return true;
  }
  return Judge(nullptr, fKey, who, dwDesired, pdwGranted, ownerSid);
}

bool PlatformSecurity::CheckAccess(const ObjectSecurity& security, const Identity& who, DWORD dwDesired) {
  return Judge(&security, false, who, dwDesired, nullptr, std::u16string());
}

bool PlatformSecurity::WriteApart(const std::string& file, const std::u16string& objectName,
                                  const ObjectSecurity& security) {
  // A name made again with the descriptor it had costs a read; another one
  // goes to a new file, since some file systems flush a file emptied and
  // written again when it is closed.
  const std::string text = StoreText(objectName, security);
  if (FileHolds(file, text)) return true;
  if (unlink(file.c_str()) != 0 && errno != ENOENT) return false;
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  if (close(fd) == 0 && done == text.size()) return true;
  const int error = errno;
  unlink(file.c_str());  // half a descriptor is none
  errno = error;
  return false;
}

bool PlatformSecurity::ReadApart(const std::string& file, const std::u16string& objectName,
                                 ObjectSecurity& rSecurity) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  // A descriptor is a few lines; anything longer is not one.
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > off_t(kApartLimit)) {
    close(fd);
    return false;
  }
  std::string text(size_t(st.st_size) + 1, '\0');
  const size_t got = ReadUpTo(fd, text);
  close(fd);
  if (got > size_t(st.st_size)) return false;
  text.resize(got);
  std::istringstream in(text);
  std::string name;
  return ParseStore(in, name, rSecurity) && name == internal::Utf8(Lower(objectName));
}

void PlatformSecurity::InheritToNewObject(const std::u16string& objectName, bool fContainer, const Identity& creator) {
  // A new object starts afresh: a descriptor still stored under its name
  // is a gone object's (one deleted past the stand-ins), never its own.
  // Either bears only on the new object and what will lie below it, which
  // no check made before it saw: the count of the others' changes stays.
  // A folder the root gives a descriptor keeps the one it was given.
  ObjectSecurity applying;
  if (StoreIndex::Instance().Own(objectName, applying) &&
      HoldsItsSeed(RecordName(PlatformRoot::Get() + kStoreFolderName, objectName), applying))
    return;
  RemoveDescriptor(objectName, true);
  bool own = false;
  if (!StoreIndex::Instance().Find(objectName, applying, own) || own) return;
  WriteDescriptor(objectName, Inherited(applying, fContainer, &creator), true);
}

namespace {

std::string HostParent(const std::string& host) {
  const size_t cut = host.find_last_of('/');
  return cut == std::string::npos || cut == 0 ? std::string("/") : host.substr(0, cut);
}

// Whether any descriptor or label can bear on the object for `who`: the
// check's cheap first step.
bool MayBear(const std::u16string& objectName, const Identity& who) {
  if (who.IntegrityLevel() < kMediumLevel) return true;
  bool own = false;
  return StoreIndex::Instance().Describes(objectName, own);
}

}  // namespace

namespace {

std::atomic<bool> g_withoutOpenat2{false};

// Whether a path is absolute with no empty, "." or ".." part (nor a
// separator at its end): walked with no link on the way, it is its own
// real path.
bool IsPlainAbsolute(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  if (path.size() == 1) return true;
  for (size_t at = 1; at <= path.size();) {
    const size_t end = std::min(path.find('/', at), path.size());
    const size_t cch = end - at;
    if (cch == 0 || (cch == 1 && path[at] == '.') || (cch == 2 && path[at] == '.' && path[at + 1] == '.')) return false;
    at = end + 1;
  }
  return true;
}

// Notes a path walked with no link on it for the check under way (below).
void NoteWalkedWithoutLinks(const std::string& walked);

// Within a check whose hold of the object's folder follows the look at the
// object's path (below): the folder opened as the hold opens it and kept for
// it, and the object looked at in it, walk the way once. 1: the path is its
// own real path; -1: it is not (errno why); 0: no such check.
int WalkForTheHold(const std::string& path);

// The real path of an existing object, every link on the way followed;
// false (errno set) when there is none.
bool RealPath(const std::string& path, std::string& rReal) {
  open_how how{};
  how.flags = O_PATH | O_CLOEXEC;
  // A plain path the kernel walks through no link at all names what it
  // reaches: no need to ask after its name. It fails as any walk of it
  // would unless a link stopped it.
  if (IsPlainAbsolute(path)) {
    const int kiForHold = WalkForTheHold(path);
    if (kiForHold > 0 || (kiForHold == 0 && PlatformSecurity::IsItsOwnRealPath(path))) {
      rReal = path;
      NoteWalkedWithoutLinks(path);
      return true;
    }
    if (errno != ELOOP && errno != ENOSYS) return false;
  }
  // The kernel names what it opened in one walk of the way, where
  // realpath() asks after each folder of it in turn; realpath() answers
  // when /proc cannot.
  // No way through /proc's links to what a process holds (its root, its
  // folder, its open files): what they lead to was never judged as named.
  how.resolve = RESOLVE_NO_MAGICLINKS;
  long opened = syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
  while (opened < 0 && errno == EINTR) opened = syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
  if (opened < 0 && errno == ENOSYS) opened = open(path.c_str(), O_PATH | O_CLOEXEC);
  const int fd = static_cast<int>(opened);
  if (fd < 0) return false;
  char link[40];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char named[PATH_MAX + 1];
  const ssize_t cch = readlink(link, named, PATH_MAX);
  close(fd);
  if (cch > 0 && cch < PATH_MAX && named[0] == '/') {
    rReal.assign(named, size_t(cch));
    // A name the file lost since it was opened is no way to it.
    constexpr char kDeleted[] = " (deleted)";
    constexpr size_t kcchDeleted = sizeof kDeleted - 1;
    if (rReal.size() < kcchDeleted || rReal.compare(rReal.size() - kcchDeleted, kcchDeleted, kDeleted) != 0)
      return true;
  }
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return false;
  rReal = real;
  free(real);
  return true;
}

// RealPath of the folder a check's object lies in: within a check, a
// folder reached with no link is opened as the check's hold opens it and
// kept for that hold. Anything else is found as RealPath finds it.
bool RealFolderPath(const std::string& path, std::string& rReal);

bool Under(const std::string& path, const std::string& base) {
  return path.size() >= base.size() && path.compare(0, base.size(), base) == 0 &&
         (path.size() == base.size() || path[base.size()] == '/' || base == "/");
}

// The root as the file system has it, links resolved. Every file check asks
// it twice, and resolving walks each folder of the way with a call of its
// own: the answer is kept for the root's name while the folder it led to is
// the same one (one call to see), so a link on the way made to lead
// elsewhere is followed anew.
// One check of a file asks for the root at each of its steps, and whether
// a folder holds the installation at several: within the check (OneCheckRoot
// on the thread) each is seen once, so that all of its steps judge by the
// same answers, one call to see instead of one a step.
// The check also keeps the folder it found its object's way to with no link
// (opened as JudgedFile::Hold opens it) for the hold the check then takes of
// it: one walk of the way where the look and the hold took one each.
struct CheckRoot {
  uint64_t generation = 0;  // the root's generation `real` is of
  std::string real;
  bool fKnown = false;
  std::vector<std::pair<std::string, bool>> vInstallation;
  std::string heldFolderPath;
  int heldFolder = -1;  // opened O_PATH | O_DIRECTORY, no link on its way
  std::string holdFor;  // the object whose folder a hold of this check takes next

  CheckRoot() = default;
  CheckRoot(const CheckRoot&) = delete;
  CheckRoot& operator=(const CheckRoot&) = delete;
  ~CheckRoot() {
    if (heldFolder >= 0) close(heldFolder);
  }
  void KeepFolder(const std::string& path, int fd) {
    if (heldFolder >= 0) close(heldFolder);
    heldFolderPath = path;
    heldFolder = fd;
  }
  // The folder kept for `path`, handed over; -1 for none.
  int TakeFolder(const std::string& path) {
    if (heldFolder < 0 || heldFolderPath != path) return -1;
    return std::exchange(heldFolder, -1);
  }
};
thread_local CheckRoot* t_pCheckRoot = nullptr;

int OpenNoLinks(const std::string& path, int flags, mode_t mode);

std::string SeenRealRoot();

void NoteWalkedWithoutLinks(const std::string& walked) {
  CheckRoot* pCheck = t_pCheckRoot;
  if (pCheck == nullptr || pCheck->fKnown) return;
  const uint64_t generation = PlatformRoot::Generation();
  std::string root = PlatformRoot::Get();
  // A plain path's part up to a separator is plain too.
  if (!Under(walked, root)) return;
  // The walk went through each folder of the root's name, none a link: the
  // root is its own real path, with no call to see.
  pCheck->real = std::move(root);
  pCheck->generation = generation;
  pCheck->fKnown = true;
}

bool RealFolderPath(const std::string& path, std::string& rReal) {
  CheckRoot* pCheck = t_pCheckRoot;
  if (pCheck != nullptr && IsPlainAbsolute(path) && !g_withoutOpenat2.load(std::memory_order_relaxed)) {
    const int fd = OpenNoLinks(path, O_PATH | O_DIRECTORY, 0);
    if (fd >= 0) {
      pCheck->KeepFolder(path, fd);
      rReal = path;
      NoteWalkedWithoutLinks(path);
      return true;
    }
    // No way to it at all: as RealPath would find.
    if (errno == ENOENT) return false;
  }
  return RealPath(path, rReal);
}

int WalkForTheHold(const std::string& path) {
  CheckRoot* const pCheck = t_pCheckRoot;
  if (pCheck == nullptr || path.size() <= 1 || pCheck->holdFor != path ||
      g_withoutOpenat2.load(std::memory_order_relaxed))
    return 0;
  const size_t cut = path.find_last_of('/');
  const std::string folder = cut == 0 ? std::string("/") : path.substr(0, cut);
  const int fd = OpenNoLinks(folder, O_PATH | O_DIRECTORY, 0);
  if (fd < 0) return -1;
  struct stat st;
  const bool kfSeen = fstatat(fd, path.c_str() + cut + 1, &st, AT_SYMLINK_NOFOLLOW) == 0;
  const int kError = errno;
  pCheck->KeepFolder(folder, fd);
  if (kfSeen && !S_ISLNK(st.st_mode)) return 1;
  errno = kfSeen ? ELOOP : kError;
  return -1;
}

std::string RealRoot() {
  CheckRoot* pCheck = t_pCheckRoot;
  if (pCheck == nullptr) return SeenRealRoot();
  // Read before the real path is: a root changed meanwhile is seen again.
  const uint64_t generation = PlatformRoot::Generation();
  if (pCheck->fKnown && pCheck->generation == generation) return pCheck->real;
  pCheck->real = SeenRealRoot();
  pCheck->generation = generation;
  pCheck->fKnown = true;
  return pCheck->real;
}

// The root seen for the checks of this thread until it ends; a check within
// a check keeps the outer one's.
class OneCheckRoot {
 public:
  OneCheckRoot() : m_fOuter(t_pCheckRoot == nullptr) {
    if (m_fOuter) t_pCheckRoot = &m_oRoot;
  }
  ~OneCheckRoot() {
    if (m_fOuter) t_pCheckRoot = nullptr;
  }
  OneCheckRoot(const OneCheckRoot&) = delete;
  OneCheckRoot& operator=(const OneCheckRoot&) = delete;

 private:
  CheckRoot m_oRoot;
  bool m_fOuter;
};

// While it stands, the check's hold of the object's folder follows the
// look at the object's path (empty: no hold follows).
class HoldFollows {
 public:
  explicit HoldFollows(std::string path) : m_pCheck(t_pCheckRoot) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (m_pCheck != nullptr) m_prior = std::exchange(m_pCheck->holdFor, std::move(path));
  }
  ~HoldFollows() {
    if (m_pCheck != nullptr) m_pCheck->holdFor = std::move(m_prior);
  }
  HoldFollows(const HoldFollows&) = delete;
  HoldFollows& operator=(const HoldFollows&) = delete;

 private:
  CheckRoot* m_pCheck;
  std::string m_prior;
};

// The root's real path as last resolved, with the folder it led to.
struct KeptRealRoot {
  std::mutex lock;
  std::string root, real;
  dev_t dev = 0;
  ino_t ino = 0;
};
KeptRealRoot& TheKeptRealRoot() {
  static KeptRealRoot* s_pKept = new KeptRealRoot();  // outlives every static that checks a file
  return *s_pKept;
}

// The kept real path of `root` while the name leads to the folder it led to.
bool KeptRealRootOf(const std::string& root, const struct stat& st, std::string& rReal) {
  KeptRealRoot& kept = TheKeptRealRoot();
  std::lock_guard<std::mutex> hold(kept.lock);
  if (kept.root != root || kept.dev != st.st_dev || kept.ino != st.st_ino) return false;
  rReal = kept.real;
  return true;
}

std::string SeenRealRoot() {
  const std::string root = PlatformRoot::Get();
  struct stat st;
  const bool reached = stat(root.c_str(), &st) == 0;
  std::string real;
  if (reached && KeptRealRootOf(root, st, real)) return real;
  if (!RealPath(root, real)) return root;
  struct stat stReal;
  if (reached && stat(real.c_str(), &stReal) == 0 && stReal.st_dev == st.st_dev && stReal.st_ino == st.st_ino) {
    KeptRealRoot& kept = TheKeptRealRoot();
    std::lock_guard<std::mutex> hold(kept.lock);
    kept.root = root;
    kept.real = real;
    kept.dev = st.st_dev;
    kept.ino = st.st_ino;
  }
  return real;
}

// The descriptor name of a resolved path: below the root, as the root names itself.
std::u16string ResolvedName(const std::string& real) {
  const std::string root = PlatformRoot::Get(), realRoot = RealRoot();
  if (realRoot != root && Under(real, realRoot))
    return PlatformSecurity::HostFileObjectName(root + real.substr(realRoot.size()));
  return PlatformSecurity::HostFileObjectName(real);
}

// The folders of the root that file calls serve besides its drives: the
// temporary and the font folder. Everything else below the root is the
// root's own state (the descriptor store, the hives, the protection keys,
// the spooler's and the broker's folder, devlink's record of the device,
// the font memo, the named objects, the run-time sockets, and whatever is
// kept there later): what more than one account's processes trust.
constexpr const char* kRootOpenFolders[] = {"temp", "fonts"};

// Whether the file stand-ins keep the object from `who`: the root's own
// state is the local system account's alone (an administrator changes it
// through the calls that own it).
// A generation of the root beside it ("ROOT.new-...", "ROOT.old-..."), one
// being learned or one set aside to be removed, holds what the root holds.
bool NamesAGenerationBeside(const std::string& path, const std::string& root) {
  if (path.size() < root.size() + 5 || path.compare(0, root.size(), root) != 0) return false;
  for (const char* beside : {".new-", ".old-"})
    if (path.compare(root.size(), 5, beside) == 0) return true;
  return false;
}

bool RootStateRefuses(const std::string& real, const Identity& who) {
  if (who.IsLocalSystem()) return false;
  const std::string realRoot = RealRoot();
  if (NamesAGenerationBeside(real, realRoot)) return true;
  if (!Under(real, realRoot) || real.size() <= realRoot.size() + 1) return false;
  const std::string rest = real.substr(realRoot.size() + 1);
  const std::string first = rest.substr(0, rest.find('/'));
  for (const char* drive : internal::kRootDriveFolders)
    if (first == drive) return false;
  for (const char* folder : kRootOpenFolders)
    if (first == folder) return false;
  return true;
}

// Every entry a walk of the path meets, as the kernel walks it: each folder
// and each link on the way, and the way each link leads, named by where
// they lie (links before them resolved).
std::vector<std::string> EntriesOnTheWay(const std::string& path) {
  std::vector<std::string> entries, todo;
  const auto push = [&](const std::string& text) {
    std::vector<std::string> parts;
    for (size_t at = 0; at <= text.size();) {
      const size_t end = std::min(text.find('/', at), text.size());
      if (end > at) parts.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    todo.insert(todo.end(), parts.rbegin(), parts.rend());
  };
  push(path);
  std::string at = "/";
  for (int links = 0; !todo.empty();) {
    const std::string step = todo.back();
    todo.pop_back();
    if (step == ".") continue;
    if (step == "..") {
      at = HostParent(at);
      continue;
    }
    const std::string entry = (at == "/" ? std::string() : at) + "/" + step;
    entries.push_back(entry);
    struct stat st;
    char target[PATH_MAX + 1];
    ssize_t cch = 0;
    if (lstat(entry.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || ++links > 40 ||
        (cch = readlink(entry.c_str(), target, PATH_MAX)) <= 0) {
      at = entry;
      continue;
    }
    const std::string leadsTo(target, size_t(cch));
    if (leadsTo[0] == '/') at = "/";
    push(leadsTo);
  }
  return entries;
}

// Whether removing, renaming or replacing the entry (a resolved path, its
// last link not followed) would take the root from its name: the root, a
// folder that holds it, a link its name leads through, or a folder at the
// root's top (its drives, its temporary and font folders). None of them
// is the file calls' to move but the local system account's: through a
// moved root her file calls would name the system's state as her own.
bool HoldsTheRoot(const std::string& real) {
  const std::string realRoot = RealRoot();
  if (realRoot.empty() || realRoot[0] != '/') return false;
  if (Under(realRoot, real)) return true;
  if (Under(real, realRoot) && real.size() > realRoot.size() + 1 &&
      real.find('/', realRoot.size() + 1) == std::string::npos)
    return true;
  // The way is walked again only when the root's name or the folder it
  // leads to changed.
  struct Kept {
    std::string root, realRoot;
    std::vector<std::string> entries;
  };
  static std::mutex s_lock;
  static Kept s_kept;
  const std::string root = PlatformRoot::Get();
  std::lock_guard<std::mutex> hold(s_lock);
  if (s_kept.root != root || s_kept.realRoot != realRoot) s_kept = {root, realRoot, EntriesOnTheWay(root)};
  return std::find(s_kept.entries.begin(), s_kept.entries.end(), real) != s_kept.entries.end();
}

// The folder of the installation this process runs from (that of the
// platform's core library), links resolved; empty when it cannot be told.
const std::string& InstallationFolder() {
  static const std::string s_folder = [] {
    Dl_info info{};
    std::string real;
    if (dladdr(reinterpret_cast<void*>(&PlatformSecurity::HostFileObjectName), &info) == 0 ||
        info.dli_fname == nullptr || !RealPath(info.dli_fname, real))
      return std::string();
    return HostParent(real);
  }();
  return s_folder;
}

// Whether the resolved path is the installation's folder, a folder that
// holds it or a link its name leads through: a plain user who moved one
// would lay a folder of her own where every account's processes find
// their programs, the broker among them.
bool HoldsTheInstallation(const std::string& real) {
  const std::string& installation = InstallationFolder();
  if (installation.empty() || real == "/") return false;
  if (Under(installation, real)) return true;
  static const std::vector<std::string> s_entries = EntriesOnTheWay(installation);
  return std::find(s_entries.begin(), s_entries.end(), real) != s_entries.end();
}

// Whether the act would take the root from its name, for any account but
// the local system account, or the installation from its name, for any but
// an administrator or the system (ERROR_ACCESS_DENIED set then): a delete or a
// rename of it, or an open that may replace it (wanted: the file rights
// asked for; fEntry: the open acts on the entry itself, not on where a
// last link leads).
bool MovesTheRoot(const std::string& real, DWORD wanted, bool fEntry, const Identity& who) {
  constexpr DWORD kDelete = 0x10000, kWrites = 0x116;
  if ((wanted & (kDelete | (fEntry ? kWrites : 0))) == 0) return false;
  // The way to the installation is the administrators' and the system's.
  if (!who.IsAdministrator() && !who.IsLocalSystem() && HoldsTheInstallation(real)) {
    struct stat st;
    if ((wanted & kDelete) != 0 || lstat(real.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return true;
    }
  }
  if (who.IsLocalSystem() || !HoldsTheRoot(real)) return false;
  struct stat st;
  // A folder of the way may be written in; a link of it is replaced by a write.
  if ((wanted & kDelete) == 0 && lstat(real.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) return false;
  SetLastError(ERROR_ACCESS_DENIED);
  return true;
}

}  // namespace

bool PlatformSecurity::IsItsOwnRealPath(const std::string& path) {
  if (!IsPlainAbsolute(path) || g_withoutOpenat2.load(std::memory_order_relaxed)) {
    errno = ENOSYS;
    return false;
  }
  open_how how{};
  how.flags = O_PATH | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  long opened = syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
  while (opened < 0 && errno == EINTR) opened = syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
  if (opened < 0) return false;
  close(static_cast<int>(opened));
  return true;
}

bool PlatformSecurity::ReachesProcessState(const std::string& real) {
  // "/proc/<pid>/...", "/proc/<pid>/task/<tid>/..." as a resolved path names them.
  constexpr char kProc[] = "/proc/";
  if (real.compare(0, sizeof kProc - 1, kProc) != 0) return false;
  std::vector<std::string> parts;
  for (size_t at = sizeof kProc - 1; at <= real.size();) {
    const size_t end = std::min(real.find('/', at), real.size());
    if (end > at) parts.push_back(real.substr(at, end - at));
    at = end + 1;
  }
  const auto isNumber = [](const std::string& text) {
    return !text.empty() && text.size() < 12 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (parts.empty()) return false;
  size_t entry = 1;
  if (parts[0] != "self" && parts[0] != "thread-self") {
    if (!isNumber(parts[0])) return false;
    // Another process's state is never a file of this one's; a thread of
    // this process is named by its own id too.
    struct stat st;
    if (std::stoll(parts[0]) != getpid() && stat(("/proc/self/task/" + parts[0]).c_str(), &st) != 0) return true;
  }
  if (parts.size() > entry + 1 && parts[entry] == "task") entry += 2;
  if (parts.size() <= entry) return false;
  // The process's memory, its open files, its environment (what it was
  // started with) and its links to its root and folder.
  for (const char* kept : {"mem", "fd", "environ", "root", "cwd"})
    if (parts[entry] == kept) return true;
  return false;
}

bool PlatformSecurity::ResolveObject(const std::string& hostPath, bool fFollowLast, std::string& rObject) {
  std::string host = hostPath;
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  if (host.empty() || host[0] != '/') {
    rObject = host;
    return true;
  }
  if (fFollowLast && RealPath(host, rObject)) return true;
  // Followed to its end, the whole path was the way's first try: why it
  // failed is kept for the walk's first step.
  int tried = fFollowLast && host != "/" ? errno : 0;
  // The longest part of the way that exists, resolved; the rest is made
  // (or fails) below it. What stops the way at a link cannot be judged.
  std::string known = host, rest;
  if (!fFollowLast || host == "/") {
    const size_t cut = host.find_last_of('/');
    known = cut == 0 ? std::string("/") : host.substr(0, cut);
    rest = host == "/" ? std::string() : host.substr(cut);
  }
  for (bool fFolder = !fFollowLast && host != "/";; fFolder = false) {
    std::string real;
    if (tried == 0 && (fFolder ? RealFolderPath(known, real) : RealPath(known, real))) {
      rObject = (real == "/" ? std::string() : real) + rest;
      if (rObject.empty()) rObject = "/";
      return true;
    }
    const int kWhy = tried != 0 ? std::exchange(tried, 0) : errno;
    struct stat st;
    if ((kWhy != ENOENT && kWhy != ENOTDIR) || (lstat(known.c_str(), &st) == 0 && S_ISLNK(st.st_mode))) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    const size_t cut = known.find_last_of('/');
    rest = known.substr(cut) + rest;
    known = cut == 0 ? std::string("/") : known.substr(0, cut);
  }
}

bool PlatformSecurity::ResolveRoot(std::string& rReal) {
  std::string root = PlatformRoot::Get();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // An absolute root whose name leads where it led: its kept real path (kept
  // only as a whole resolve found it), one look at the folder instead of a
  // resolve.
  struct stat st;
  if (!root.empty() && root[0] == '/' && stat(root.c_str(), &st) == 0 && KeptRealRootOf(root, st, rReal)) return true;
  return ResolveObject(root, true, rReal);
}

std::u16string PlatformSecurity::ResolvedFileObjectName(const std::string& hostPath) {
  std::string real;
  return ResolvedName(ResolveObject(hostPath, false, real) ? real : hostPath);
}

namespace {

// Opens a path with no link followed anywhere on it: openat2 where the
// kernel has it, else a walk of its folders, each opened O_PATH | O_NOFOLLOW.
int OpenNoLinks(const std::string& path, int flags, mode_t mode) {
  open_how how{};
  how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
  how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  while (!g_withoutOpenat2.load(std::memory_order_relaxed)) {
    const long fd = syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    if (errno == EINTR) continue;
    if (errno != ENOSYS) return -1;
    break;
  }
  int at = open(!path.empty() && path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  size_t from = 0;
  std::string last = ".";
  for (;;) {
    while (from < path.size() && path[from] == '/') ++from;
    size_t to = path.find('/', from);
    if (to == std::string::npos) to = path.size();
    if (from >= path.size()) break;
    const std::string step = path.substr(from, to - from);
    size_t next = to;
    while (next < path.size() && path[next] == '/') ++next;
    if (next >= path.size()) {
      last = step;
      break;
    }
    const int folder = at < 0 ? -1 : openat(at, step.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (at >= 0) close(at);
    at = folder;
    from = to;
  }
  if (at < 0) return -1;
  const int fd = openat(at, last.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
  const int error = errno;
  close(at);
  errno = error;
  return fd;
}

}  // namespace

int PlatformSecurity::OpenResolved(const std::string& resolved, int flags, mode_t mode) {
  return OpenNoLinks(resolved, flags, mode);
}

JudgedFile::JudgedFile(JudgedFile&& rOther) noexcept
    : m_path(std::move(rOther.m_path)),
      m_name(std::move(rOther.m_name)),
      m_folder(rOther.m_folder),
      m_error(rOther.m_error) {
  rOther.m_folder = -1;
}

JudgedFile& JudgedFile::operator=(JudgedFile&& rOther) noexcept {
  if (this != &rOther) {
    if (m_folder >= 0) close(m_folder);
    m_path = std::move(rOther.m_path);
    m_name = std::move(rOther.m_name);
    m_folder = rOther.m_folder;
    m_error = rOther.m_error;
    rOther.m_folder = -1;
  }
  return *this;
}

JudgedFile::~JudgedFile() {
  if (m_folder >= 0) close(m_folder);
}

void JudgedFile::Hold(const std::string& resolved) {
  if (m_folder >= 0) close(m_folder);
  m_folder = -1;
  m_path = resolved;
  while (m_path.size() > 1 && m_path.back() == '/') m_path.pop_back();
  const size_t cut = m_path.find_last_of('/');
  std::string folder;
  if (m_path == "/") {
    folder = "/";
    m_name = ".";
  } else if (cut == std::string::npos) {
    folder = ".";
    m_name = m_path;
  } else {
    folder = cut == 0 ? std::string("/") : m_path.substr(0, cut);
    m_name = m_path.substr(cut + 1);
  }
  // The check that judged the path may hold its folder already.
  m_folder = t_pCheckRoot != nullptr ? t_pCheckRoot->TakeFolder(folder) : -1;
  if (m_folder < 0) m_folder = OpenNoLinks(folder, O_PATH | O_DIRECTORY, 0);
  m_error = m_folder < 0 ? errno : 0;
}

JudgedFile JudgedFile::Sibling(const std::string& name) const {
  JudgedFile sibling;
  const size_t cut = m_path.find_last_of('/');
  sibling.m_path = (cut == std::string::npos ? std::string() : m_path.substr(0, cut + 1)) + name;
  sibling.m_name = name;
  sibling.m_folder = m_folder < 0 ? -1 : fcntl(m_folder, F_DUPFD_CLOEXEC, 0);
  sibling.m_error = sibling.m_folder < 0 ? (m_folder < 0 ? m_error : errno) : 0;
  return sibling;
}

bool JudgedFile::Usable() const {
  if (m_folder >= 0 && !m_name.empty() && m_name.find('/') == std::string::npos) return true;
  errno = m_folder < 0 ? m_error : EINVAL;
  return false;
}

bool JudgedFile::Stat(struct stat& rst) const {
  return Usable() && fstatat(m_folder, m_name.c_str(), &rst, AT_SYMLINK_NOFOLLOW) == 0;
}

int JudgedFile::Open(int flags, mode_t mode) const {
  if (!Usable()) return -1;
  for (;;) {
    const int fd = openat(m_folder, m_name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

int JudgedFile::OpenMakingFirst(int flags, mode_t mode, bool& rfMade) const {
  rfMade = false;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    fd = Open(flags | O_CREAT | O_EXCL, mode);
    if (fd >= 0) {
      rfMade = true;
      break;
    }
    if (errno != EEXIST) break;
    fd = Open(flags & ~O_CREAT, 0);
    if (fd >= 0 || errno != ENOENT) break;
  }
  return fd;
}

bool JudgedFile::MakeFolder(mode_t mode) const {
  return Usable() && mkdirat(m_folder, m_name.c_str(), mode) == 0;
}

bool JudgedFile::Remove(bool folder) const {
  return Usable() && unlinkat(m_folder, m_name.c_str(), folder ? AT_REMOVEDIR : 0) == 0;
}

bool JudgedFile::ChangeMode(mode_t mode) const {
  return Usable() && fchmodat(m_folder, m_name.c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0;
}

bool JudgedFile::MakeLink(const std::string& target) const {
  return Usable() && symlinkat(target.c_str(), m_folder, m_name.c_str()) == 0;
}

bool JudgedFile::ReadLink(std::string& rTarget) const {
  if (!Usable()) return false;
  char buffer[PATH_MAX + 1];
  const ssize_t cch = readlinkat(m_folder, m_name.c_str(), buffer, PATH_MAX);
  if (cch < 0) return false;
  rTarget.assign(buffer, size_t(cch));
  return true;
}

std::string JudgedFile::ThroughFolder() const {
  return "/proc/self/fd/" + std::to_string(m_folder) + "/" + m_name;
}

bool JudgedFile::Rename(const JudgedFile& from, const JudgedFile& to, unsigned flags) {
  return from.Usable() && to.Usable() &&
         renameat2(from.m_folder, from.m_name.c_str(), to.m_folder, to.m_name.c_str(), flags) == 0;
}

namespace {

// Resolves for a check; false (ERROR_ACCESS_DENIED) when the object cannot
// be judged or is the root's own state.
bool ResolveForCheck(const std::string& hostPath, bool fFollowLast, const Identity& who, std::string& rReal) {
  if (!PlatformSecurity::ResolveObject(hostPath, fFollowLast, rReal)) return false;
  // A generation is also refused by the name it was asked by: one that takes
  // the root's name while its path resolves is found under the root.
  const bool kfNamedBeside = !who.IsLocalSystem() && (NamesAGenerationBeside(hostPath, PlatformRoot::Get()) ||
                                                      NamesAGenerationBeside(hostPath, RealRoot()));
  if (!kfNamedBeside && !RootStateRefuses(rReal, who) && !PlatformSecurity::ReachesProcessState(rReal)) return true;
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

// Whether a path named in the root's drives reaches an object outside the
// root (through a link laid there): no descriptor reaches such an object,
// and it takes the platform's default one, not the medium caller's all.
bool StrayedFromRoot(const std::string& hostPath, const std::string& real) {
  const std::string root = PlatformRoot::Get();
  if (Under(real, root)) return false;  // the common answer, without a look at the disk
  const std::string realRoot = RealRoot();
  return !Under(real, realRoot) && (Under(hostPath, root) || Under(hostPath, realRoot));
}

// The host's own folders: what lies there is the system's, read and run by
// every account and changed by administrators and the system alone, as the
// platform's system folders are. /opt, /var and /srv are left out: a
// checkout or a build there is the work of whoever made it, and its outputs
// hers to write.
constexpr const char* kHostSystemFolders[] = {"/etc", "/usr",   "/bin",   "/sbin", "/lib",
                                              "/lib32", "/lib64", "/libx32", "/boot", "/proc", "/sys"};
// Where accounts keep their own work inside them: the host's temporary folders.
constexpr const char* kHostTemporaryFolders[] = {"/tmp", "/var/tmp", "/dev/shm"};
// The file that makes a folder an installation of the suite: its programs
// and libraries lie beside the platform's core library.
constexpr const char kInstallationMark[] = "libplatcore.so";

std::string RealOrEmpty(const char* path) {
  std::string real;
  return path != nullptr && path[0] == '/' && RealPath(path, real) ? real : std::string();
}

// The host's folders where an account keeps its own: the temporary
// folders and its home, as their real paths (kept while the names that
// lead to them are the same).
std::vector<std::string> AccountsHostFolders() {
  static std::mutex s_lock;
  static std::string s_key;
  static std::vector<std::string> s_folders;
  const char* home = std::getenv("HOME");
  const std::string temporary = HostTempFolder();
  const std::string key = temporary + '\n' + (home != nullptr ? home : "");
  {
    std::lock_guard<std::mutex> hold(s_lock);
    if (!s_folders.empty() && s_key == key) return s_folders;
  }
  std::vector<std::string> folders;
  for (const char* folder : kHostTemporaryFolders) folders.push_back(RealOrEmpty(folder));
  folders.push_back(RealOrEmpty(temporary.c_str()));
  if (std::string real = RealOrEmpty(home); real != "/") folders.push_back(std::move(real));
  std::lock_guard<std::mutex> hold(s_lock);
  s_key = key;
  s_folders = folders;
  return folders;
}

// Whether the folder, or one that holds it, holds an installation of the
// suite (its core library): the installation's programs, libraries and
// what lies beside them are the system's wherever it was put, so that every
// process of whichever installation judges them alike.
bool InInstallation(const std::string& real, bool fFolder) {
  std::string folder = fFolder ? real : HostParent(real);
  CheckRoot* pCheck = t_pCheckRoot;
  if (pCheck != nullptr)
    for (const auto& [krstrFolder, kfIn] : pCheck->vInstallation)
      if (krstrFolder == folder) return kfIn;
  const std::string kstrAsked = folder;
  const auto Answer = [&](bool fIn) {
    if (pCheck != nullptr) pCheck->vInstallation.emplace_back(kstrAsked, fIn);
    return fIn;
  };
  for (;;) {
    struct stat st;
    if (fstatat(AT_FDCWD, (folder == "/" ? std::string() : folder).append("/").append(kInstallationMark).c_str(), &st,
                0) == 0 &&
        S_ISREG(st.st_mode))
      return Answer(true);
    if (folder == "/") return Answer(false);
    folder = HostParent(folder);
  }
}

// The descriptor an object of the host outside the root takes where none
// of the store reaches it (null: none, the stand-in's rule for an object no
// descriptor reaches). The installation and the host's system folders take
// the platform's default; the host's top folder too, and each folder at its
// top the descriptor of a drive's top (Users add what is theirs there but
// move nothing of another's, the folder itself neither). The account's
// home and the temporary folders hold what is the account's own.
const ObjectSecurity* HostPlaceSecurity(const std::string& real, bool fFolder) {
  static const ObjectSecurity kSystems = DefaultSecurity(), kTop = SharedTopSecurity();
  if (real.empty() || real[0] != '/' || Under(real, RealRoot()) || Under(real, PlatformRoot::Get())) return nullptr;
  if (InInstallation(real, fFolder)) return &kSystems;
  if (real == "/") return &kSystems;
  const std::vector<std::string> open = AccountsHostFolders();
  const bool top = HostParent(real) == "/";
  for (const std::string& folder : open)
    if (!folder.empty() && Under(real, folder) && real != folder) return nullptr;
  for (const char* folder : kHostSystemFolders)
    if (Under(real, folder)) return &kSystems;
  for (const std::string& folder : open)
    if (real == folder && !top) return nullptr;
  return top ? &kTop : nullptr;
}

// The descriptor an object takes where none of the store reaches it: the
// default one for an object that strayed from the root, else its host
// place's (null: none).
// A name the checks leave as given (relative to the process's folder), as
// the host reaches it.
std::string Absolute(const std::string& real) {
  if (real.empty() || real[0] == '/') return real;
  char folder[PATH_MAX + 1];
  if (getcwd(folder, sizeof folder) == nullptr) return real;
  std::string absolute = folder;
  for (size_t at = 0; at < real.size();) {
    const size_t end = std::min(real.find('/', at), real.size());
    const std::string part = real.substr(at, end - at);
    if (part == "..")
      absolute = HostParent(absolute);
    else if (!part.empty() && part != ".")
      absolute += (absolute == "/" ? "" : "/") + part;
    at = end + 1;
  }
  return absolute;
}

const ObjectSecurity* FallbackFor(const std::string& real, bool fFolder, bool fStrayed) {
  static const ObjectSecurity kDefault = DefaultSecurity();
  return fStrayed ? &kDefault : HostPlaceSecurity(Absolute(real), fFolder);
}

// The same for the folder that holds the object.
const ObjectSecurity* FolderFallbackFor(const std::string& real, bool fStrayed) {
  return FallbackFor(HostParent(Absolute(real)), true, fStrayed);
}

// What the descriptor that applies grants `who`; the fallback's grant where
// none of the store reaches the object.
DWORD GrantedOn(const std::u16string& name, bool fContainer, const Identity& who, const ObjectSecurity* pFallback,
                const std::u16string& ownerSid = std::u16string()) {
  DWORD granted = 0;
  if (pFallback != nullptr) {
    bool own = false;
    if (!StoreIndex::Instance().Describes(name, own)) {
      Judge(pFallback, false, who, 0, &granted, ownerSid);
      return granted;
    }
  }
  PlatformSecurity::CheckAccess(name, fContainer, who, 0, &granted, nullptr, ownerSid);
  return granted;
}

// Whether the folder's delete-child right lets `who` remove or rename the
// object (fFolder: a folder). A folder outside the root that no descriptor
// reaches (the host's temporary folder) speaks for no folder in it: one
// there with a descriptor of its own (made by one account's process for
// itself) goes or moves only for those that descriptor grants DELETE. A
// file there (a job's output file) is replaced as the folder lets.
bool FolderLetsDelete(const std::string& real, const std::u16string& name, bool fFolder, const Identity& who,
                      bool fStrayed) {
  const std::u16string parent = ResolvedName(HostParent(real));
  if ((GrantedOn(parent, true, who, FolderFallbackFor(real, fStrayed)) & 0x40) == 0) return false;
  if (!fFolder || fStrayed || Under(real, RealRoot())) return true;
  bool own = false;
  if (StoreIndex::Instance().Describes(parent, own)) return true;
  return !(StoreIndex::Instance().Describes(name, own) && own);
}

}  // namespace

bool PlatformSecurity::CheckFileOpen(const std::string& hostPath, DWORD dwDesired, bool fMayCreate,
                                     std::string* pResolved, bool fFollowLast) {
  return CheckOpen(hostPath, {dwDesired}, fMayCreate, fFollowLast, nullptr, pResolved);
}

bool PlatformSecurity::CheckFileOpen(const std::string& hostPath, DWORD dwDesired, bool fMayCreate,
                                     JudgedFile& rJudged, bool fFollowLast) {
  return CheckOpen(hostPath, {dwDesired}, fMayCreate, fFollowLast, &rJudged, nullptr);
}

bool PlatformSecurity::CheckOpen(const std::string& hostPath, std::initializer_list<DWORD> vdwDesired,
                                 bool fMayCreate, bool fFollowLast, JudgedFile* pJudged, std::string* pResolved) {
  const OneCheckRoot kOneRoot;
  const HoldFollows kHold(pJudged != nullptr ? hostPath : std::string());
  const Identity who = Identity::Current();
  std::string real;
  if (!ResolveForCheck(hostPath, fFollowLast, who, real)) return false;
  // The rights sets an open may still be granted: none that would move the root.
  DWORD adwAsked[8];
  size_t cAsked = 0;
  for (const DWORD kdwDesired : vdwDesired)
    if (cAsked < std::size(adwAsked) &&
        !MovesTheRoot(real, MapGenericFileRights(kdwDesired & ~kMaximumAllowed), !fFollowLast, who))
      adwAsked[cAsked++] = kdwDesired;
  if (cAsked == 0) return false;
  if (pResolved != nullptr) *pResolved = real;
  // The folder is held before the judgement: what is judged by its name
  // is what the acts reach through it.
  if (pJudged != nullptr) pJudged->Hold(real);
  const std::u16string name = ResolvedName(real);
  const bool strayed = StrayedFromRoot(hostPath, real);
  struct stat st;
  const bool found = pJudged != nullptr ? pJudged->Stat(st) : lstat(real.c_str(), &st) == 0;
  const ObjectSecurity* fallback = found ? FallbackFor(real, S_ISDIR(st.st_mode), strayed) : nullptr;
  if (fallback == nullptr && found && !MayBear(name, who)) return true;
  if (!found) return !fMayCreate || CheckCreate(real, false, nullptr, strayed);
  DWORD granted = GrantedOn(name, S_ISDIR(st.st_mode), who, fallback, Identity::HostAccountSid(st.st_uid));
  // An administrator may always take ownership (a privilege it holds).
  if (who.IsAdministrator()) granted |= 0x80000;
  // DELETE also comes from the folder's delete-child right, asked once.
  bool fDeleteAsked = false;
  for (size_t i = 0; i < cAsked; ++i) {
    const DWORD kdwDesired = adwAsked[i];
    const DWORD wanted = MapGenericFileRights(kdwDesired & ~kMaximumAllowed) & ~0x01000000u;
    if ((wanted & 0x10000) && !(granted & 0x10000) && !fDeleteAsked) {
      fDeleteAsked = true;
      if (FolderLetsDelete(real, name, S_ISDIR(st.st_mode), who, strayed)) granted |= 0x10000;
    }
    if ((granted & wanted) == wanted && !((kdwDesired & kMaximumAllowed) && granted == 0)) return true;
  }
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

bool PlatformSecurity::APlainUserMayChange(const std::string& hostPath) {
  return FirstAPlainUserMayChange({hostPath}) == 0;
}

size_t PlatformSecurity::FirstAPlainUserMayChange(const std::vector<std::string>& vHostPaths) {
  // The files are judged as of one look at the root and at each folder
  // that may hold the installation, however many lie in one folder.
  const OneCheckRoot kOneRoot;
  const Identity::ThreadScope asPlainUser(Identity::Account(u"a plain user", false));
  for (size_t i = 0; i < vHostPaths.size(); ++i) {
    const std::string& krstrPath = vHostPaths[i];
    if (krstrPath.empty() || krstrPath[0] != '/') return i;
    // write (a folder: add a file), append (add a folder), delete a child,
    // the access list, the owner, delete: the file judged once for all.
    std::string real;
    if (CheckOpen(krstrPath, {0x2u, 0x4u, 0x40u, 0x40000u, 0x80000u, 0x10000u}, false, true, nullptr, &real))
      return i;
    // What cannot be judged (no way to it resolves) counts as changeable.
    if (real.empty()) return i;
  }
  return std::string::npos;
}

bool PlatformSecurity::CheckFileCreate(const std::string& hostPath, bool fFolder) {
  return CheckCreate(hostPath, fFolder, nullptr, false);
}

bool PlatformSecurity::CheckFileCreate(const std::string& hostPath, bool fFolder, JudgedFile& rJudged) {
  return CheckCreate(hostPath, fFolder, &rJudged, false);
}

bool PlatformSecurity::CheckCreate(const std::string& hostPath, bool fFolder, JudgedFile* pJudged,
                                   bool fStrayed) {
  const OneCheckRoot kOneRoot;
  const Identity who = Identity::Current();
  std::string real;
  if (!ResolveForCheck(hostPath, false, who, real)) return false;
  if (pJudged != nullptr) pJudged->Hold(real);
  const bool strayed = fStrayed || StrayedFromRoot(hostPath, real);
  const std::u16string parent = ResolvedName(HostParent(real));
  const ObjectSecurity* fallback = FolderFallbackFor(real, strayed);
  if (fallback == nullptr && !MayBear(parent, who)) return true;
  const DWORD wanted = fFolder ? 0x4 : 0x2;
  if ((GrantedOn(parent, true, who, fallback) & wanted) == wanted) return true;
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

bool PlatformSecurity::CheckFileDelete(const std::string& hostPath) { return CheckDelete(hostPath, nullptr); }

bool PlatformSecurity::CheckFileDelete(const std::string& hostPath, JudgedFile& rJudged) {
  return CheckDelete(hostPath, &rJudged);
}

bool PlatformSecurity::CheckDelete(const std::string& hostPath, JudgedFile* pJudged) {
  const OneCheckRoot kOneRoot;
  const Identity who = Identity::Current();
  std::string real;
  if (!ResolveForCheck(hostPath, false, who, real) || MovesTheRoot(real, 0x10000, true, who)) return false;
  if (pJudged != nullptr) pJudged->Hold(real);
  const std::u16string name = ResolvedName(real);
  const bool strayed = StrayedFromRoot(hostPath, real);
  struct stat st;
  const bool found = pJudged != nullptr ? pJudged->Stat(st) : lstat(real.c_str(), &st) == 0;
  const bool folder = found && S_ISDIR(st.st_mode);
  const ObjectSecurity* fallback = FallbackFor(real, folder, strayed);
  if (fallback == nullptr && FolderFallbackFor(real, strayed) == nullptr && !MayBear(name, who))
    return true;
  if (GrantedOn(name, folder, who, fallback) & 0x10000) return true;
  if (FolderLetsDelete(real, name, found && S_ISDIR(st.st_mode), who, strayed)) return true;
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

int PlatformSecurity::OpenChecked(const std::string& hostPath, DWORD dwDesired, int flags, mode_t mode,
                                  bool* pfCreated, bool fFollowLast) {
  if (pfCreated != nullptr) *pfCreated = false;
  JudgedFile judged;
  if (hostPath.empty() || !CheckFileOpen(hostPath, dwDesired, (flags & O_CREAT) != 0, judged, fFollowLast)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  bool created = false;
  int fd = -1;
  if ((flags & O_CREAT) != 0 && (flags & O_EXCL) == 0) {
    fd = judged.OpenMakingFirst(flags, mode, created);
  } else {
    fd = judged.Open(flags, mode);
    created = fd >= 0 && (flags & O_CREAT) != 0;
  }
  if (fd < 0) {
    SetLastError(internal::ErrorFromErrno(errno));
    return -1;
  }
  if (created) {
    FileCreated(judged, false);
    if (pfCreated != nullptr) *pfCreated = true;
  }
  return fd;
}

void PlatformSecurity::FileCreated(const std::string& hostPath, bool fFolder) {
  // Named as the checks name it: by where it lies, whatever way led there.
  std::string real;
  if (!ResolveObject(hostPath, false, real)) real = hostPath;
  InheritToNewObject(ResolvedName(real), fFolder, Identity::Current());
}

void PlatformSecurity::FileCreated(const JudgedFile& made, bool fFolder) {
  InheritToNewObject(ResolvedName(made.Path()), fFolder, Identity::Current());
}

bool PlatformSecurity::FileCreatedWith(const JudgedFile& made, const ObjectSecurity& security) {
  return WriteDescriptor(ResolvedName(made.Path()), security, true);
}

void PlatformSecurity::FileDeleted(const JudgedFile& gone) { ObjectDeleted(ResolvedName(gone.Path())); }

void PlatformSecurity::FileMoved(const JudgedFile& from, const JudgedFile& to) {
  std::vector<std::string> tree;
  HostTree(to.Path(), tree);
  for (const std::string& moved : tree)
    ObjectMoved(ResolvedName(from.Path() + moved.substr(to.Path().size())), ResolvedName(moved));
}

void PlatformSecurity::ObjectDeleted(const std::u16string& objectName) { RemoveDescriptor(objectName, false); }

void PlatformSecurity::ObjectGoneWithAllBelow(const std::u16string& objectName) { RemoveDescriptor(objectName, true); }


void PlatformSecurity::ObjectMoved(const std::u16string& fromName, const std::u16string& toName) {
  if (Lower(fromName) == Lower(toName)) return;  // a change of case only: the store's names have none
  ObjectSecurity moving;
  const bool described = StoreIndex::Instance().Own(fromName, moving);
  ObjectDeleted(toName);
  // The new name is written before the old one goes: a failure keeps a copy.
  if (!described || !Write(toName, moving)) return;
  const std::string folder = StoreFolder();
  const std::string from = StoreFileIn(folder, fromName);
  if (StoreFileIn(folder, toName) == from) return;
  std::vector<std::string> gone{from};
  unlink(gone[0].c_str());
  if (const std::string old = OldStoreFileIn(folder, fromName); !old.empty()) {
    unlink(old.c_str());
    gone.push_back(old);
  }
  StoreIndex::Instance().Invalidate(IsFileObjectName(fromName) && IsFileObjectName(toName), gone, nullptr, &fromName);
}

bool PlatformSecurity::HostTree(const std::string& hostPath, std::vector<std::string>& rTree) {
  rTree.assign(1, hostPath);
  bool whole = true;
  for (size_t next = 0; next < rTree.size(); ++next) {
    struct stat st;
    if (lstat(rTree[next].c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    DIR* dir = opendir(rTree[next].c_str());
    if (dir == nullptr) {
      whole = false;
      continue;
    }
    while (dirent* entry = readdir(dir))
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        rTree.push_back(rTree[next] + "/" + entry->d_name);
    closedir(dir);
  }
  return whole;
}

uint64_t PlatformSecurity::StoreFilesParsedForTesting() { return g_storeFilesParsed.load(); }

void PlatformSecurity::SetWithoutOpenat2ForTesting(bool fWithout) { g_withoutOpenat2 = fWithout; }

bool PlatformSecurity::StoreStateStamp(std::string& rStamp) { return StoreIndex::Instance().Stamp(rStamp, true); }

bool PlatformSecurity::StoreStateStampBesideFiles(std::string& rStamp) {
  return StoreIndex::Instance().Stamp(rStamp, false);
}

void PlatformSecurity::FileDeleted(const std::string& hostPath) { ObjectDeleted(HostFileObjectName(hostPath)); }

void PlatformSecurity::FileMoved(const std::string& fromHostPath, const std::string& toHostPath) {
  // What the moved object holds now (a folder's files and folders) came
  // along: each takes its descriptor with it, read by name.
  std::vector<std::string> tree;
  HostTree(toHostPath, tree);  // what cannot be listed keeps its descriptors where they were
  for (const std::string& moved : tree)
    ObjectMoved(HostFileObjectName(fromHostPath + moved.substr(toHostPath.size())), HostFileObjectName(moved));
}

void PlatformSecurity::MergeEntry(std::vector<AccessEntry>& rList, int mode, const AccessEntry& entry) {
  if (mode == 2) {
    rList.erase(std::remove_if(rList.begin(), rList.end(),
                               [&](const AccessEntry& e) { return !(e.flags & 0x10) && e.sid == entry.sid; }),
                rList.end());
  }
  AccessEntry added = entry;
  added.type = mode == 3 ? 1 : 0;
  // Explicit denials first, then explicit grants, then the inherited entries.
  auto position = std::find_if(rList.begin(), rList.end(), [&](const AccessEntry& e) {
    return (e.flags & 0x10) || (added.type == 1 && e.type == 0);
  });
  rList.insert(position, added);
}

}  // namespace plat
