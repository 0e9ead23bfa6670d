#pragma once
// The allocator of a dictionary index's map: the map's nodes come from a
// free list of 32-byte slots the map owns (a node of a number or text key,
// its entry and its hash), handed out from chunks that double up to 4096
// slots; anything else (the bucket array, a node too big for a slot) comes
// from the heap. A dictionary files thousands of keys when it is
// first used, and a heap block for each of them was half the cost of that
// fill. The slots return to the free list when their node goes and to the
// heap with the last map using them. A map copied or assigned a copy has
// slots of its own; one moved into takes the slots along with the nodes
// (the map moved from keeps a share, to file keys in), and a swap exchanges
// them with the nodes.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

class DictionaryNodeSlots {
 public:
  static constexpr size_t kcbSlot = 32;

  void* Take() {
    if (m_pFree != nullptr) {
      Slot* const p = m_pFree;
      m_pFree = p->pNext;
      return p;
    }
    if (m_iNext == m_cInChunk) Grow();
    return &m_vChunks.back()[m_iNext++];
  }
  void Give(void* pv) noexcept {
    Slot* const p = static_cast<Slot*>(pv);
    p->pNext = m_pFree;
    m_pFree = p;
  }

 private:
  union Slot {
    Slot* pNext;
    alignas(std::max_align_t) unsigned char ab[kcbSlot];
  };
  void Grow() {
    m_cInChunk = m_vChunks.empty() ? 32 : std::min<size_t>(m_cInChunk * 2, 4096);
    // Left uninitialised: a slot is written by the node made in it.
    m_vChunks.emplace_back(new Slot[m_cInChunk]);
    m_iNext = 0;
  }

  std::vector<std::unique_ptr<Slot[]>> m_vChunks;
  Slot* m_pFree = nullptr;
  size_t m_iNext = 0;
  size_t m_cInChunk = 0;
};

template <class T>
class DictionaryNodeAllocator {
 public:
  using value_type = T;
  // A map assigned a copy keeps its own slots; one moved or swapped takes
  // the slots of the nodes it takes.
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::false_type;

  DictionaryNodeAllocator() : m_apSlots(std::make_shared<DictionaryNodeSlots>()) {}
  // Copied, never moved from: a map moved from keeps slots to file keys in.
  DictionaryNodeAllocator(const DictionaryNodeAllocator& kroOther) noexcept : m_apSlots(kroOther.m_apSlots) {}
  template <class U>
  DictionaryNodeAllocator(const DictionaryNodeAllocator<U>& kroOther) noexcept : m_apSlots(kroOther.m_apSlots) {}
  DictionaryNodeAllocator& operator=(const DictionaryNodeAllocator& kroOther) noexcept {
    m_apSlots = kroOther.m_apSlots;
    return *this;
  }
  // A copy of a map has slots of its own.
  DictionaryNodeAllocator select_on_container_copy_construction() const { return DictionaryNodeAllocator(); }

  T* allocate(size_t c) {
    if (c == 1 && kfInSlot) return static_cast<T*>(m_apSlots->Take());
    return std::allocator<T>().allocate(c);
  }
  void deallocate(T* p, size_t c) noexcept {
    if (c == 1 && kfInSlot)
      m_apSlots->Give(p);
    else
      std::allocator<T>().deallocate(p, c);
  }

  template <class U>
  bool operator==(const DictionaryNodeAllocator<U>& kroOther) const noexcept {
    return m_apSlots == kroOther.m_apSlots;
  }
  template <class U>
  bool operator!=(const DictionaryNodeAllocator<U>& kroOther) const noexcept {
    return m_apSlots != kroOther.m_apSlots;
  }

 private:
  template <class U>
  friend class DictionaryNodeAllocator;
  static constexpr bool kfInSlot =
      sizeof(T) <= DictionaryNodeSlots::kcbSlot && alignof(T) <= alignof(std::max_align_t);

  std::shared_ptr<DictionaryNodeSlots> m_apSlots;
};
