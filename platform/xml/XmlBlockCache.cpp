#include "XmlBlockCache.h"
#include "ThreadOwned.h"

#include <new>

#if defined(ORDAN_PLAIN_POOLS)

void* XmlBlockCache::Allocate(std::size_t size) { return ::operator new(size); }

void XmlBlockCache::Release(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 16;  // blocks up to 256 bytes are kept
constexpr unsigned kMaxKept = 4096;   // per size, per thread

struct FreeBlock {
  FreeBlock* next;
};

// Trivially destructible, so it stays usable while other thread-exit
// destructors run; `closed` sends their blocks straight to the heap.
struct ThreadLists {
  FreeBlock* heads[kClasses];
  unsigned counts[kClasses];
  bool registered;
  bool closed;
};

thread_local ThreadLists t_lists{};

struct ThreadExit {
  bool armed = false;
  ~ThreadExit() {
    ThreadLists& lists = t_lists;
    lists.closed = true;
    for (std::size_t c = 0; c < kClasses; ++c) {
      while (FreeBlock* b = lists.heads[c]) {
        lists.heads[c] = b->next;
        ::operator delete(b);
      }
      lists.counts[c] = 0;
    }
  }
};

thread_local plat::ThreadOwned<ThreadExit> t_exit;

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

}  // namespace

void* XmlBlockCache::Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c < kClasses) {
    ThreadLists& lists = t_lists;
    if (FreeBlock* b = lists.heads[c]) {
      lists.heads[c] = b->next;
      --lists.counts[c];
      return b;
    }
    // Every block of a class has the class's full size, whichever thread
    // frees it.
    return ::operator new((c + 1) * kGrain);
  }
  return ::operator new(size);
}

void XmlBlockCache::Release(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const std::size_t c = ClassOf(size);
  if (c < kClasses) {
    ThreadLists& lists = t_lists;
    if (!lists.closed && lists.counts[c] < kMaxKept) {
      if (!lists.registered) {
        // The first kept block makes the thread give its blocks back at exit.
        lists.registered = true;
        t_exit->armed = true;
      }
      auto* b = static_cast<FreeBlock*>(block);
      b->next = lists.heads[c];
      lists.heads[c] = b;
      ++lists.counts[c];
      return;
    }
  }
  ::operator delete(block);
}

#endif
