#pragma once
// The allocator of the virtual-PDEV property bags: every block comes from the
// process's local heap, so that any module of the process can grow or free
// what another module's code allocated. Blocks are zeroed; each allocation and
// release is traced.
#include <cstddef>
#include <new>

#include "PlatformTypes.h"

namespace LocalAllocForStlTrace {
// Null (the array's out-of-memory failure follows) when the heap has none.
void* Allocate(size_t cbElement, size_t cElements);
void Deallocate(void* pvBlock, size_t cbElement, size_t cElements);
}  // namespace LocalAllocForStlTrace

template <class T>
class LocalAllocForStl {
 public:
  using value_type = T;

  LocalAllocForStl() noexcept = default;
  template <class U>
  LocalAllocForStl(const LocalAllocForStl<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* pvBlock = LocalAllocForStlTrace::Allocate(sizeof(T), n);
    if (pvBlock == nullptr) throw std::bad_alloc();
    return static_cast<T*>(pvBlock);
  }
  void deallocate(T* p, size_t n) noexcept { LocalAllocForStlTrace::Deallocate(p, sizeof(T), n); }

  template <class U>
  bool operator==(const LocalAllocForStl<U>&) const noexcept {
    return true;
  }
};
