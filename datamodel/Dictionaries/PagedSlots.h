#pragma once
// A table of kcSlots slots by number, kept in chunks made on the first write
// into them. A dictionary's table by number spans thousands of numbers of
// which a job fills a few hundred in two or three runs: a whole table,
// zeroed when made, touched every page of it.
#include <array>
#include <cstddef>
#include <memory>

template <class T, size_t kcSlots, size_t kcPerChunk = 256>
class PagedSlots {
 public:
  // The slot, or null when it was never written (its chunk is not made) or
  // lies outside the table.
  const T* Find(size_t i) const {
    if (i >= kcSlots) return nullptr;
    const std::unique_ptr<Chunk>& krapChunk = m_aapChunks[i / kcPerChunk];
    return krapChunk ? &(*krapChunk)[i % kcPerChunk] : nullptr;
  }
  T* Find(size_t i) { return const_cast<T*>(static_cast<const PagedSlots&>(*this).Find(i)); }

  // The slot, its chunk made (every slot of it empty) if it was not; i must
  // lie inside the table.
  T& Ref(size_t i) {
    std::unique_ptr<Chunk>& rapChunk = m_aapChunks[i / kcPerChunk];
    if (!rapChunk) {
      rapChunk = std::make_unique<Chunk>();
      ++m_cChunks;
    }
    return (*rapChunk)[i % kcPerChunk];
  }

  // Whether any slot was written since the table was made or cleared.
  bool IsMade() const { return m_cChunks != 0; }
  size_t ChunksMade() const { return m_cChunks; }

  void Clear() {
    for (std::unique_ptr<Chunk>& rapChunk : m_aapChunks) rapChunk.reset();
    m_cChunks = 0;
  }

  static constexpr size_t kcSize = kcSlots;

 private:
  using Chunk = std::array<T, kcPerChunk>;
  std::array<std::unique_ptr<Chunk>, (kcSlots + kcPerChunk - 1) / kcPerChunk> m_aapChunks;
  size_t m_cChunks = 0;
};
