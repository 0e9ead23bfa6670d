#pragma once
// The allocator of a dictionary index's map: the map's nodes come from a
// pool of 32-byte blocks the map owns (a node of a number or text key, its
// entry and its hash); anything else (the bucket array, a node too big for
// a block) comes from the heap. A dictionary files thousands of keys when
// it is first used, and a heap block for each of them was half the cost of
// that fill. The pool lives as long as the last map using it. A map copied
// or assigned a copy has a pool of its own; one moved into takes the pool
// along with the nodes (the map moved from keeps a share, to file keys in),
// and a swap exchanges them with the nodes.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "FixedBlockSizeMemoryPool.h"

class DictionaryNodeSlots {
 public:
  static constexpr size_t kcbSlot = 32;
  // A pool's blocks follow one another in chunks from the heap.
  static constexpr size_t kcbSlotAlignment = 16;

  void* Take() {
    void* const kpv = m_oPool.AllocateFromPool(kcbSlot);
    if (kpv == nullptr) throw std::bad_alloc();
    return kpv;
  }
  void Give(void* pv) noexcept { m_oPool.ReturnToPool(pv, kcbSlot); }

 private:
  // 128 blocks a chunk: a page.
  FixedBlockSizeMemoryPool m_oPool{u"DictionaryNodes", kcbSlot, 128, false, false};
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
      sizeof(T) <= DictionaryNodeSlots::kcbSlot && alignof(T) <= DictionaryNodeSlots::kcbSlotAlignment;

  std::shared_ptr<DictionaryNodeSlots> m_apSlots;
};
