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
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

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

std::string SmallestMatch(const std::vector<std::string>& names) {
  return names.empty() ? std::string() : *std::min_element(names.begin(), names.end());
}

// The plain read of a folder, for when no watch keeps it; with pcEntries,
// the count of entries read is added there.
// Whether the entry's name folds to `wanted`. An ASCII name (most are) is
// folded in place, unit by unit, as Folded would.
bool FoldsTo(const char* name, const std::u16string& wanted) {
  size_t i = 0;
  for (; name[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80) return Folded(name) == wanted;
    // The units before hold one ASCII character each: this one decides.
    if (i >= wanted.size() || plat::FoldCase(char16_t(c)) != wanted[i]) return false;
  }
  return i == wanted.size();
}

std::string ScanFolder(const std::string& folder, const std::string& part, size_t* pcEntries = nullptr) {
  std::string match;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return match;
  const std::u16string wanted = Folded(part);
  while (dirent* entry = readdir(dir)) {
    if (pcEntries != nullptr) ++*pcEntries;
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    if ((match.empty() || match.compare(name) > 0) && FoldsTo(name, wanted)) match = name;
  }
  closedir(dir);
  return match;
}

struct Folder {
  dev_t dev = 0;
  ino_t ino = 0;
  std::unordered_map<std::u16string, std::vector<std::string>> names;  // by folded name

  void Add(const std::string& name) {
    std::vector<std::string>& same = names[Folded(name)];
    if (std::find(same.begin(), same.end(), name) == same.end()) same.push_back(name);
  }
  void Remove(const std::string& name) {
    const auto it = names.find(Folded(name));
    if (it == names.end()) return;
    std::erase(it->second, name);
    if (it->second.empty()) names.erase(it);
  }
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
        return ScanFolder(folder, part, &rcRead);
      }
      // The queue is made with the first watch: a process holding one waits
      // at its end for the kernel to free any watch of the machine's.
      if (m_fd < 0) m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      if (m_fd >= 0) pFolder = Watch(folder, *pFolderStat);
    }
    if (pFolder == nullptr) return ScanFolder(folder, part);
    const auto it = pFolder->names.find(Folded(part));
    return it == pFolder->names.end() ? std::string() : SmallestMatch(it->second);
  }

 private:
  // One queue per process: a child made by fork shares its parent's queue,
  // whose events only one of them would read, so it starts afresh.
  void Forked() {
    if (m_generation == s_forks.load()) return;
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_folders.clear();
    m_paths.clear();
    m_entriesRead.clear();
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

  Folder* Watch(const std::string& folder, const struct stat& st) {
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
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
      close(fd);
      m_folders.erase(wd);
      m_paths.erase(folder);
      inotify_rm_watch(m_fd, wd);
      return nullptr;
    }
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") rFolder.Add(name);
    }
    closedir(dir);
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
        const std::string name(pEvent->name);
        if ((pEvent->mask & (IN_CREATE | IN_MOVED_TO)) != 0) it->second.Add(name);
        if ((pEvent->mask & (IN_DELETE | IN_MOVED_FROM)) != 0) it->second.Remove(name);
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
