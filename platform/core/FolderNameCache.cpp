#include "FolderNameCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "PlatformFiles.h"
#include "PlatformInternal.h"
#include "WideString.h"

namespace plat::internal {
namespace {

// Folders kept at once; past it all are forgotten and read again on demand.
constexpr size_t kMaxFolders = 256;
// A watch costs its process a wait of the kernel's at the end (its marks are
// freed after a grace period, about 10 ms, before the process is gone): a
// folder is read anew until its reads have gone through this many entries,
// then watched. A short process that misses a few names ends at once; one
// that keeps missing names in a folder reads it only a bounded while.
constexpr size_t kEntriesReadBeforeWatching = 4096;
constexpr uint32_t kWatchMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

std::u16string Folded(const std::string& name) {
  std::u16string folded = Utf16(name);
  for (char16_t& c : folded) c = plat::FoldCase(c);
  return folded;
}

// File systems whose every change passes through this kernel's inode, so
// that a watch sees it.
bool IsLocalFileSystem(int fd) {
  struct statfs fs;
  if (fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x01021994UL:  // tmpfs
    case 0x858458F6UL:  // ramfs
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0xF2F52010UL:  // f2fs
    case 0x794C7630UL:  // overlayfs
      return true;
    default:
      return false;
  }
}

// FoldCase of a unit below 0x80, without the call.
char16_t FoldedAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : char16_t(c); }

// Folded(name) == wanted, without making the folded name of a name in ASCII
// (most are): a folder's read compares every entry, a program's folder has
// hundreds.
bool FoldsTo(const char* pszName, const std::u16string& krWanted) {
  size_t cch = 0;
  for (; pszName[cch] != 0; ++cch)
    if (static_cast<unsigned char>(pszName[cch]) >= 0x80) return Folded(pszName) == krWanted;
  if (cch != krWanted.size()) return false;
  for (size_t i = 0; i < cch; ++i)
    if (FoldedAscii(static_cast<unsigned char>(pszName[i])) != krWanted[i]) return false;
  return true;
}

// A hash of bytes whose ASCII letters count as lower case, eight at a time.
// Nullopt when a byte is past ASCII and fPastAscii is false.
std::optional<uint32_t> HashOfBytes(const char* pch, size_t cb, bool fPastAscii) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ cb;
  for (size_t at = 0; at < cb; at += 8) {
    uint64_t word = 0;
    if (cb - at >= 8) {
      std::memcpy(&word, pch + at, 8);
    } else {
      for (size_t i = at; i < cb; ++i) word |= uint64_t(static_cast<unsigned char>(pch[i])) << (8 * (i - at));
    }
    const uint64_t high = word & kHigh;
    if (high != 0 && !fPastAscii) return std::nullopt;
    // Bytes below 0x80 from 'A' to 'Z' gain 0x20; the sums carry into no other byte.
    const uint64_t ascii = word & ~kHigh;
    const uint64_t letters = (ascii + (0x80 - 'A') * kOnes) & ~(ascii + (0x80 - 'Z' - 1) * kOnes) & kHigh;
    word |= (letters & ~high) >> 2;
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 32;
  }
  return static_cast<uint32_t>(hash);
}

// The hash of a folded name: of its bytes in UTF-8, whose ASCII letters
// were folded already.
uint32_t HashOfFolded(const std::u16string& krFolded) {
  const std::string bytes = Utf8(krFolded);
  return *HashOfBytes(bytes.data(), bytes.size(), true);
}

// HashOfFolded(Folded(name)), without making the folded name of a name in ASCII.
uint32_t HashOfName(const char* pszName, size_t cch) {
  if (const std::optional<uint32_t> hash = HashOfBytes(pszName, cch, false)) return *hash;
  return HashOfFolded(Folded(std::string(pszName, cch)));
}

// The plain read of a folder, for when no watch keeps it; with pcEntries,
// the count of entries read is added there.
std::string ScanFolder(const std::string& folder, const std::string& part, size_t* pcEntries = nullptr) {
  std::string match;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return match;
  const std::u16string wanted = Folded(part);
  while (dirent* entry = readdir(dir)) {
    if (pcEntries != nullptr) ++*pcEntries;
    const char* const pszName = entry->d_name;
    if (std::strcmp(pszName, ".") == 0 || std::strcmp(pszName, "..") == 0) continue;
    if ((match.empty() || match.compare(pszName) > 0) && FoldsTo(pszName, wanted)) match = pszName;
  }
  closedir(dir);
  return match;
}

// A watched folder's names: the bytes of all in one block, found by the hash
// of their folded names in an open table (a folder of thousands of names is
// read in one pass, an allocation or two for all).
struct Folder {
  dev_t dev = 0;
  ino_t ino = 0;

  // Room for about cNames names, so that reading them takes no rehash.
  void Reserve(size_t cNames) {
    cNames = std::min<size_t>(cNames, 1u << 20);
    size_t cSlots = 1024;
    while (cSlots < cNames * 3) cSlots *= 2;
    m_slots.assign(cSlots, Slot{0, kEmpty});
    m_pool.reserve(cNames * 24);
  }

  // False when the folder has too many names to keep.
  bool Add(const char* pszName) {
    const size_t cch = std::strlen(pszName);
    const uint32_t hash = HashOfName(pszName, cch);
    size_t iFree = kNone;
    size_t i = hash & Mask();
    for (; m_slots.size() > 0 && m_slots[i].offset != kEmpty; i = (i + 1) & Mask()) {
      const Slot& rSlot = m_slots[i];
      if (rSlot.offset == kRemoved) {
        if (iFree == kNone) iFree = i;
      } else if (rSlot.hash == hash && std::strcmp(NameAt(rSlot), pszName) == 0) {
        return true;
      }
    }
    if (m_cbRemoved > 4096 && m_cbRemoved * 2 > m_pool.size()) {
      Rehash();  // a folder whose names come and go keeps the bytes of those there
      return Add(pszName);
    }
    if (m_pool.size() + cch + 1 >= kRemoved) return false;
    if (iFree == kNone) {
      if ((m_cUsed + 1) * 2 > m_slots.size()) {
        Rehash();
        return Add(pszName);
      }
      iFree = i;
      ++m_cUsed;
    }
    m_slots[iFree] = {hash, static_cast<uint32_t>(m_pool.size())};
    m_pool.append(pszName, cch + 1);
    ++m_cLive;
    return true;
  }

  void Remove(const char* pszName) {
    const uint32_t hash = HashOfName(pszName, std::strlen(pszName));
    for (size_t i = hash & Mask(); m_slots.size() > 0 && m_slots[i].offset != kEmpty; i = (i + 1) & Mask()) {
      Slot& rSlot = m_slots[i];
      if (rSlot.offset != kRemoved && rSlot.hash == hash && std::strcmp(NameAt(rSlot), pszName) == 0) {
        m_cbRemoved += std::strlen(NameAt(rSlot)) + 1;
        rSlot.offset = kRemoved;
        --m_cLive;
        return;
      }
    }
  }

  // The smallest by bytes of the names folding to `part`'s folded name.
  std::string Find(const std::string& part) const {
    const std::u16string wanted = Folded(part);
    const uint32_t hash = HashOfFolded(wanted);
    const char* pszMatch = nullptr;
    for (size_t i = hash & Mask(); m_slots.size() > 0 && m_slots[i].offset != kEmpty; i = (i + 1) & Mask()) {
      const Slot& rSlot = m_slots[i];
      if (rSlot.offset == kRemoved || rSlot.hash != hash) continue;
      const char* const pszName = NameAt(rSlot);
      if ((pszMatch == nullptr || std::strcmp(pszMatch, pszName) > 0) && FoldsTo(pszName, wanted)) pszMatch = pszName;
    }
    return pszMatch == nullptr ? std::string() : std::string(pszMatch);
  }

 private:
  struct Slot {
    uint32_t hash;
    uint32_t offset;  // of the name in m_pool, or kEmpty, kRemoved
  };
  static constexpr uint32_t kEmpty = UINT32_MAX;
  static constexpr uint32_t kRemoved = UINT32_MAX - 1;
  static constexpr size_t kNone = SIZE_MAX;

  size_t Mask() const { return m_slots.size() - 1; }
  const char* NameAt(const Slot& krSlot) const { return m_pool.data() + krSlot.offset; }

  // Twice the room of the names there, removed ones' slots and bytes dropped.
  void Rehash() {
    size_t cSlots = 1024;
    while (cSlots < (m_cLive + 1) * 4) cSlots *= 2;
    std::vector<Slot> old(cSlots, Slot{0, kEmpty});
    old.swap(m_slots);
    std::string pool;
    pool.reserve(m_pool.size());
    for (const Slot& rOld : old) {
      if (rOld.offset == kEmpty || rOld.offset == kRemoved) continue;
      const char* const pszName = m_pool.data() + rOld.offset;
      size_t i = rOld.hash & Mask();
      while (m_slots[i].offset != kEmpty) i = (i + 1) & Mask();
      m_slots[i] = {rOld.hash, static_cast<uint32_t>(pool.size())};
      pool.append(pszName, std::strlen(pszName) + 1);
    }
    m_pool.swap(pool);
    m_cUsed = m_cLive;
    m_cbRemoved = 0;
  }

  std::string m_pool;         // the names, each ended by a 0
  std::vector<Slot> m_slots;  // a power of two of them, at most half used
  size_t m_cUsed = 0;         // slots not empty (names and removed ones)
  size_t m_cLive = 0;
  size_t m_cbRemoved = 0;     // bytes of m_pool whose names were removed
};

class Watches {
 public:
  std::string Find(const std::string& folder, const struct stat* pFolderStat, const std::string& part) {
    std::lock_guard<std::mutex> lock(m_lock);
    struct stat st;
    if (pFolderStat == nullptr) {
      if (lstat(folder.c_str(), &st) != 0) return {};
      pFolderStat = &st;
    }
    if (!S_ISDIR(pFolderStat->st_mode)) return ScanFolder(folder, part);
    Forked();
    Folder* pFolder = nullptr;
    if (m_fd >= 0) {
      Drain();
      pFolder = Known(folder, *pFolderStat);
    }
    if (pFolder == nullptr) {
      size_t& rcRead = m_entriesRead[folder];
      if (rcRead < kEntriesReadBeforeWatching) {
        if (m_entriesRead.size() > kMaxFolders) {
          m_entriesRead.clear();
          return ScanFolder(folder, part);
        }
        // A folder read whole before, whose times are still those it had
        // then (and had settled), holds the entries it held: that read
        // answers, and counts as one towards the watch.
        const auto kept = m_scans.find(folder);
        if (kept != m_scans.end() && kept->second.stamp == plat::FileStamp(*pFolderStat)) {
          rcRead += kept->second.names.size() + 2;
          return MatchAmong(kept->second, part);
        }
        return ScanAndKeep(folder, part, rcRead);
      }
      // The queue is made with the first watch: a process holding one waits
      // at its end for the kernel to free any watch of the machine's.
      if (m_fd < 0) m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      if (m_fd >= 0) pFolder = Watch(folder, *pFolderStat, rcRead);
    }
    if (pFolder == nullptr) return ScanFolder(folder, part);
    return pFolder->Find(part);
  }

 private:
  // A folder's entries as one read found them, with its times then, and
  // the hash of each one's folded name (HashOfName): a look-up compares
  // only the names of its own hash.
  struct Scan {
    plat::FileStamp stamp;
    std::vector<std::string> names;
    std::vector<uint32_t> hashes;
  };

  // The smallest by bytes of the names folding to `part`'s folded name.
  static std::string MatchAmong(const Scan& krScan, const std::string& part) {
    const std::u16string wanted = Folded(part);
    const uint32_t kHash = HashOfFolded(wanted);
    const std::string* pMatch = nullptr;
    for (size_t i = 0; i < krScan.names.size(); ++i) {
      const std::string& krName = krScan.names[i];
      if (krScan.hashes[i] == kHash && (pMatch == nullptr || pMatch->compare(krName) > 0) &&
          FoldsTo(krName.c_str(), wanted))
        pMatch = &krName;
    }
    return pMatch == nullptr ? std::string() : *pMatch;
  }

  // ScanFolder, the entries kept with the times of the folder read when they
  // had settled (a change within the file system's tick could leave them).
  std::string ScanAndKeep(const std::string& folder, const std::string& part, size_t& rcRead) {
    m_scans.erase(folder);
    // Read from the descriptor itself: a stream of the folder would take its
    // own look at it besides the one below.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st;
    const bool kfSettled = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && !plat::FileTimeTooRecent(st.st_mtim) &&
                           !plat::FileTimeTooRecent(st.st_ctim);
    Scan scan;
    alignas(struct dirent64) char buffer[32768];
    for (;;) {
      const ssize_t kcb = getdents64(fd, buffer, sizeof buffer);
      if (kcb < 0 && errno == EINTR) continue;
      if (kcb <= 0) break;
      for (ssize_t at = 0; at < kcb;) {
        const auto* kpEntry = reinterpret_cast<const struct dirent64*>(buffer + at);
        at += kpEntry->d_reclen;
        ++rcRead;
        const char* const pszName = kpEntry->d_name;
        if (std::strcmp(pszName, ".") == 0 || std::strcmp(pszName, "..") == 0) continue;
        scan.names.emplace_back(pszName);
        scan.hashes.push_back(HashOfName(pszName, scan.names.back().size()));
      }
    }
    close(fd);
    std::string match = MatchAmong(scan, part);
    if (kfSettled && scan.names.size() <= kEntriesReadBeforeWatching) {
      if (m_scans.size() >= kMaxFolders) m_scans.clear();
      scan.stamp = plat::FileStamp(st);
      m_scans.emplace(folder, std::move(scan));
    }
    return match;
  }

  // One queue per process: a child made by fork shares its parent's queue,
  // whose events only one of them would read, so it starts afresh.
  void Forked() {
    if (m_generation == s_forks.load()) return;
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_folders.clear();
    m_paths.clear();
    m_entriesRead.clear();
    m_scans.clear();
    m_generation = s_forks.load();
  }

  void ForgetAll() {
    for (const auto& [wd, folder] : m_folders) inotify_rm_watch(m_fd, wd);
    m_folders.clear();
    m_paths.clear();
  }

  Folder* Known(const std::string& folder, const struct stat& st) {
    const auto path = m_paths.find(folder);
    if (path == m_paths.end()) return nullptr;
    const auto it = m_folders.find(path->second);
    if (it != m_folders.end() && it->second.dev == st.st_dev && it->second.ino == st.st_ino) return &it->second;
    m_paths.erase(path);  // the path names another folder now
    return nullptr;
  }

  // cNamesSeen: the entries its reads went through, the size to expect.
  Folder* Watch(const std::string& folder, const struct stat& st, size_t cNamesSeen) {
    if (m_folders.size() >= kMaxFolders) ForgetAll();
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat opened;
    if (fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino ||
        !IsLocalFileSystem(fd)) {
      close(fd);
      return nullptr;
    }
    // Watched before it is read: what changes during the read is queued.
    const int wd = inotify_add_watch(m_fd, folder.c_str(), kWatchMask);
    struct stat now;
    if (wd < 0 || lstat(folder.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
      close(fd);
      return nullptr;
    }
    m_paths[folder] = wd;
    const auto known = m_folders.find(wd);
    if (known != m_folders.end() && known->second.dev == st.st_dev && known->second.ino == st.st_ino) {
      close(fd);
      return &known->second;
    }
    Folder& rFolder = m_folders[wd];
    rFolder = Folder();
    rFolder.dev = st.st_dev;
    rFolder.ino = st.st_ino;
    rFolder.Reserve(cNamesSeen);
    DIR* dir = fdopendir(fd);
    bool fKept = dir != nullptr;
    if (dir == nullptr) close(fd);
    while (dirent* entry = fKept ? readdir(dir) : nullptr) {
      const char* const pszName = entry->d_name;
      if (std::strcmp(pszName, ".") != 0 && std::strcmp(pszName, "..") != 0 && !rFolder.Add(pszName)) fKept = false;
    }
    if (dir != nullptr) closedir(dir);
    // Unreadable, or too big to keep: not watched.
    if (!fKept) {
      m_folders.erase(wd);
      m_paths.erase(folder);
      inotify_rm_watch(m_fd, wd);
      return nullptr;
    }
    Drain();
    const auto it = m_folders.find(wd);
    return it == m_folders.end() ? nullptr : &it->second;
  }

  // Applies the queued changes: adding a name that is there or removing one
  // that is not changes nothing, so a change the read already saw is harmless.
  void Drain() {
    alignas(struct inotify_event) char buffer[16384];
    constexpr ssize_t kcbLargestEvent = sizeof(struct inotify_event) + NAME_MAX + 1;
    for (;;) {
      const ssize_t n = read(m_fd, buffer, sizeof(buffer));
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        return;
      }
      // Room was left for any event: the queue was emptied.
      const bool fEmptied = n <= static_cast<ssize_t>(sizeof(buffer)) - kcbLargestEvent;
      for (ssize_t at = 0; at < n;) {
        const auto* pEvent = reinterpret_cast<const struct inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(struct inotify_event) + pEvent->len);
        if ((pEvent->mask & IN_Q_OVERFLOW) != 0) {
          ForgetAll();
          continue;
        }
        const auto it = m_folders.find(pEvent->wd);
        if (it == m_folders.end()) continue;
        if ((pEvent->mask & (IN_IGNORED | IN_DELETE_SELF)) != 0) {
          m_folders.erase(it);
          continue;
        }
        if (pEvent->len == 0) continue;
        if ((pEvent->mask & (IN_CREATE | IN_MOVED_TO)) != 0 && !it->second.Add(pEvent->name)) {
          inotify_rm_watch(m_fd, pEvent->wd);  // its IN_IGNORED finds nothing to drop
          m_folders.erase(it);
          continue;
        }
        if ((pEvent->mask & (IN_DELETE | IN_MOVED_FROM)) != 0) it->second.Remove(pEvent->name);
      }
      if (fEmptied) return;
    }
  }

  static inline std::atomic<unsigned> s_forks{0};
  static void AfterFork() { s_forks.fetch_add(1); }
  const int m_iAtFork = pthread_atfork(nullptr, nullptr, AfterFork);

  std::mutex m_lock;
  int m_fd = -1;
  unsigned m_generation = 0;
  std::unordered_map<int, Folder> m_folders;   // by watch
  std::unordered_map<std::string, int> m_paths;  // the watch of a folder's path
  std::unordered_map<std::string, size_t> m_entriesRead;  // by folders not watched yet
  std::unordered_map<std::string, Scan> m_scans;           // by folders not watched, as last read
};

Watches& TheWatches() {
  static Watches* s_pWatches = new Watches();  // outlives every static that may look a name up
  return *s_pWatches;
}

}  // namespace

std::string FolderNameCache::Find(const std::string& folder, const struct stat* pFolderStat, const std::string& part) {
  return TheWatches().Find(folder, pFolderStat, part);
}

}  // namespace plat::internal
