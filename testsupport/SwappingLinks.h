#pragma once
// Two names that trade places in one rename, again and again while it
// lives: a link to a user's own folder and a link into a folder she may not
// change, as she could swap them with moves of her own while a file call
// judges one and acts. The first name leads to the user's folder again
// when this goes.
#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace ordantest {

class SwappingLinks {
 public:
  // `way` and `other` must not exist; `way` leads to `mine`, `other` to `into`.
  SwappingLinks(std::filesystem::path way, std::filesystem::path mine, std::filesystem::path other,
                const std::filesystem::path& into)
      : m_way(std::move(way)), m_mine(std::move(mine)), m_other(std::move(other)) {
    std::filesystem::create_directory_symlink(m_mine, m_way);
    std::filesystem::create_directory_symlink(into, m_other);
    m_swapper = std::thread([this] {
      while (!m_stop.load(std::memory_order_relaxed)) {
        renameat2(AT_FDCWD, m_way.c_str(), AT_FDCWD, m_other.c_str(), RENAME_EXCHANGE);
        std::this_thread::yield();
      }
    });
  }
  ~SwappingLinks() {
    m_stop = true;
    m_swapper.join();
    std::error_code ec;
    std::filesystem::remove(m_other, ec);
    std::filesystem::remove(m_way, ec);
  }
  SwappingLinks(const SwappingLinks&) = delete;
  SwappingLinks& operator=(const SwappingLinks&) = delete;

 private:
  std::filesystem::path m_way, m_mine, m_other;
  std::atomic<bool> m_stop{false};
  std::thread m_swapper;
};

}  // namespace ordantest
