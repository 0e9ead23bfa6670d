#pragma once
// A user's own folder and a link into a folder she may not change trade
// names in one rename, again and again while this lives, as she could swap
// them with moves of her own while a file call judges one and acts: the
// folder's name leads to the folder one moment and through the link the
// next. What a try used up is put back in the folder through Folder(),
// which follows the folder whatever its name. The folder has its name
// again when this goes.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace ordantest {

class SwappingLinks {
 public:
  // `folder` is a folder; `other` must not exist, and becomes a link to `into`.
  SwappingLinks(std::filesystem::path folder, std::filesystem::path other, const std::filesystem::path& into)
      : m_folder(std::move(folder)), m_other(std::move(other)) {
    m_fd = open(m_folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::filesystem::create_directory_symlink(into, m_other);
    m_swapper = std::thread([this] {
      while (!m_stop.load(std::memory_order_relaxed)) {
        renameat2(AT_FDCWD, m_folder.c_str(), AT_FDCWD, m_other.c_str(), RENAME_EXCHANGE);
        std::this_thread::yield();
      }
    });
  }
  ~SwappingLinks() {
    m_stop = true;
    m_swapper.join();
    if (std::filesystem::is_symlink(m_folder))
      renameat2(AT_FDCWD, m_folder.c_str(), AT_FDCWD, m_other.c_str(), RENAME_EXCHANGE);
    std::error_code ec;
    std::filesystem::remove(m_other, ec);
    if (m_fd >= 0) close(m_fd);
  }
  SwappingLinks(const SwappingLinks&) = delete;
  SwappingLinks& operator=(const SwappingLinks&) = delete;

  // The folder, for the calls relative to it (openat and the like).
  int Folder() const { return m_fd; }

 private:
  std::filesystem::path m_folder, m_other;
  int m_fd = -1;
  std::atomic<bool> m_stop{false};
  std::thread m_swapper;
};

}  // namespace ordantest
