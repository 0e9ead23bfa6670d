#pragma once
// Counts every allocation of the program, so that a case can show that it
// makes none. Included by the program's one source file: outside
// ThreadSanitizer it replaces the global operator new; ThreadSanitizer's
// runtime defines that operator itself, so there its allocator hook counts.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_THREAD__)
#define ORDAN_BENCH_COUNT_BY_HOOK 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORDAN_BENCH_COUNT_BY_HOOK 1
#endif
#endif

namespace bench {
inline std::atomic<size_t> gcAllocations{0};
inline size_t Allocations() { return gcAllocations.load(std::memory_order_relaxed); }
}  // namespace bench

#ifdef ORDAN_BENCH_COUNT_BY_HOOK
#include <sanitizer/allocator_interface.h>

namespace bench {
inline void CountAllocation(const volatile void*, size_t) {
  gcAllocations.fetch_add(1, std::memory_order_relaxed);
}
inline void IgnoreFree(const volatile void*) {}
inline const int kiAllocationHooks = __sanitizer_install_malloc_and_free_hooks(&CountAllocation, &IgnoreFree);
}  // namespace bench
#else
[[gnu::noinline]] void* operator new(size_t cb) {
  bench::gcAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(cb == 0 ? 1 : cb)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
#endif
