// The program's operator new and delete for small blocks: a print job makes
// some 29,000 allocations of a few dozen bytes, most of them fresh (the heap
// only grows in a process this short), and the C library's general path cost
// it about a tenth of its instructions. Blocks of up to 512 bytes come from
// spans of one size each, kept per thread without a lock and moved between
// threads in batches; larger ones, and every block when the room cannot be
// had, come from malloc. Memory goes back to the class it came from, never
// to the system: a job's pages are reused page after page.
//
// Sanitizer builds keep the C++ runtime's own operators, so that their
// checks see every block.
#include "SmallBlocks.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORDAN_SMALL_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ORDAN_SMALL_BLOCKS 0
#endif
#endif
#ifndef ORDAN_SMALL_BLOCKS
#define ORDAN_SMALL_BLOCKS 1
#endif

#include <pthread.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace {

constexpr size_t kRoom = size_t(256) << 20;  // address room reserved, not committed
constexpr size_t kSpanShift = 16;            // one size class per 64 KB span
constexpr size_t kSpan = size_t(1) << kSpanShift;
constexpr size_t kCommitStep = size_t(1) << 20;
constexpr size_t kGranule = 16;
constexpr size_t kLargestSmall = 512;
constexpr int kClasses = int(kLargestSmall / kGranule);
constexpr size_t kPage = 4096;

// A free block: its link to the next, sealed with its own address and the
// process's secret (a block overwritten after its free, or freed twice,
// makes a link that leads outside the room, which ends the process rather
// than handing out memory in use), and the mark of a free block.
struct Block {
  uintptr_t uSealedNext;
  uintptr_t uFreeMark;
};

// What a thread holds of one class.
struct ThreadClass {
  Block* pHead;
  uint32_t cCount;
};

enum ThreadState : unsigned char { kUnregistered, kRegistered, kGone };

struct ThreadCache {
  ThreadClass aClasses[kClasses];
  ThreadState eState;  // kGone: the thread is ending, its blocks go straight back
};

// What every thread shares, under g_lock.
struct SharedClass {
  Block* pHead;
  uint32_t cCount;
  char* pCarve;  // the class's span being carved, and its end
  char* pCarveEnd;
};

constexpr size_t ClassSize(int iClass) { return size_t(iClass + 1) * kGranule; }

// A refill or a flush moves about a page of blocks: at most one page
// touched ahead of use.
constexpr uint32_t BatchOf(int iClass) {
  const size_t kCount = kPage / ClassSize(iClass);
  return uint32_t(kCount < 4 ? 4 : kCount > 64 ? 64 : kCount);
}

struct Batches {
  uint32_t a[kClasses];
  constexpr Batches() : a() {
    for (int i = 0; i < kClasses; ++i) a[i] = BatchOf(i);
  }
};
constexpr Batches kBatches;

// Until the room is reserved, its start lies in the kernel's half of the
// address space, so that no block of the program's falls inside it. Read
// without the lock: a block of the room reaches a thread only after the
// room was set.
const uintptr_t kNoRoom = uintptr_t(1) << 63;
std::atomic<uintptr_t> g_room{kNoRoom};

pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
pthread_key_t g_threadKey;
bool g_fRoomTried = false;
size_t g_cbCarved = 0;     // spans handed to classes
size_t g_cbCommitted = 0;  // readable and writable from the start of the room
SharedClass g_aShared[kClasses];
unsigned char g_aSpanClass[kRoom / kSpan];  // the class of each span handed out
size_t g_cSpans = 0;

thread_local ThreadCache t_cache;

inline uintptr_t OffsetInRoom(const void* pv) {
  return reinterpret_cast<uintptr_t>(pv) - g_room.load(std::memory_order_relaxed);
}

// Random at the room's reservation, before any block exists.
uintptr_t g_seal = 0;
uintptr_t g_freeMark = 0;

[[noreturn, gnu::noinline, gnu::cold]] void Corrupted(const char* pszWhat) {
  static const char kszWhich[] = "small blocks: ";
  (void)!write(STDERR_FILENO, kszWhich, sizeof kszWhich - 1);
  (void)!write(STDERR_FILENO, pszWhat, strlen(pszWhat));
  (void)!write(STDERR_FILENO, "\n", 1);
  abort();
}

inline void Link(Block* pBlock, Block* pNext) {
  pBlock->uSealedNext = reinterpret_cast<uintptr_t>(pNext) ^ (reinterpret_cast<uintptr_t>(pBlock) >> 12) ^ g_seal;
}

[[noreturn, gnu::noinline, gnu::cold]] void LinkOverwritten() { Corrupted("a free block's link was overwritten"); }

// The handing out checks that the link is a block's, as the C library's
// does; the walks of a list check that it stays in the room too.
inline Block* NextOnHandOut(const Block* pBlock) {
  const uintptr_t kuNext = pBlock->uSealedNext ^ (reinterpret_cast<uintptr_t>(pBlock) >> 12) ^ g_seal;
  if (__builtin_expect(kuNext % kGranule != 0, 0)) LinkOverwritten();
  return reinterpret_cast<Block*>(kuNext);
}

inline Block* NextOf(const Block* pBlock) {
  Block* const kpNext = NextOnHandOut(pBlock);
  if (kpNext != nullptr && OffsetInRoom(kpNext) >= kRoom) LinkOverwritten();
  return kpNext;
}

// A block freed that carries the free mark: freed twice if the thread holds it.
[[gnu::noinline]] void CheckNotHeld(const ThreadClass& rClass, const Block* pFreed) {
  uint32_t c = 0;
  for (const Block* pBlock = rClass.pHead; pBlock != nullptr && c <= rClass.cCount; pBlock = NextOf(pBlock), ++c)
    if (pBlock == pFreed) Corrupted("a block was freed twice");
}

inline int ClassOf(size_t cb) { return int((cb - (cb != 0)) / kGranule); }

void LockForFork() { pthread_mutex_lock(&g_lock); }
void UnlockAfterFork() { pthread_mutex_unlock(&g_lock); }

// Under g_lock.
void GiveBack(int iClass, Block* pHead, Block* pTail, uint32_t cCount) {
  SharedClass& rShared = g_aShared[iClass];
  Link(pTail, rShared.pHead);
  rShared.pHead = pHead;
  rShared.cCount += cCount;
}

// Under g_lock: a whole list of the class.
void GiveBackList(int iClass, Block* pHead, uint32_t cCount) {
  Block* pTail = pHead;
  while (NextOf(pTail) != nullptr) pTail = NextOf(pTail);
  GiveBack(iClass, pHead, pTail, cCount);
}

void ReturnAll(ThreadCache& rCache) {
  pthread_mutex_lock(&g_lock);
  for (int iClass = 0; iClass < kClasses; ++iClass) {
    ThreadClass& rClass = rCache.aClasses[iClass];
    if (rClass.pHead == nullptr) continue;
    GiveBackList(iClass, rClass.pHead, rClass.cCount);
    rClass.pHead = nullptr;
    rClass.cCount = 0;
  }
  pthread_mutex_unlock(&g_lock);
}

void ThreadEnds(void*) {
  ThreadCache& rCache = t_cache;
  rCache.eState = kGone;
  ReturnAll(rCache);
}

// Under g_lock.
bool ReserveRoom() {
  if (g_fRoomTried) return g_room.load(std::memory_order_relaxed) != kNoRoom;
  g_fRoomTried = true;
  // Address room only: nothing is committed (nor counted against a strict
  // overcommit limit) before a span is handed out.
  void* pRoom = mmap(nullptr, kRoom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (pRoom == MAP_FAILED) return false;
  if (pthread_key_create(&g_threadKey, ThreadEnds) != 0) {
    munmap(pRoom, kRoom);
    return false;
  }
  pthread_atfork(LockForFork, UnlockAfterFork, UnlockAfterFork);
  uintptr_t auSecret[2] = {};
  if (getrandom(auSecret, sizeof auSecret, GRND_NONBLOCK) != ssize_t(sizeof auSecret)) {
    auSecret[0] = reinterpret_cast<uintptr_t>(pRoom) * 0x9E3779B97F4A7C15u ^ uintptr_t(time(nullptr));
    auSecret[1] = ~auSecret[0] * 0xC2B2AE3D27D4EB4Fu;
  }
  g_seal = auSecret[0];
  g_freeMark = auSecret[1] | 1;
  g_room.store(reinterpret_cast<uintptr_t>(pRoom), std::memory_order_relaxed);
  return true;
}

// Under g_lock: a fresh span for the class, or false when the room is used
// up or the system refuses the memory.
bool NewSpan(int iClass) {
  if (!ReserveRoom() || g_cbCarved + kSpan > kRoom) return false;
  char* const kpRoom = reinterpret_cast<char*>(g_room.load(std::memory_order_relaxed));
  if (g_cbCarved + kSpan > g_cbCommitted) {
    if (mprotect(kpRoom + g_cbCommitted, kCommitStep, PROT_READ | PROT_WRITE) != 0) return false;
    g_cbCommitted += kCommitStep;
  }
  SharedClass& rShared = g_aShared[iClass];
  rShared.pCarve = kpRoom + g_cbCarved;
  rShared.pCarveEnd = rShared.pCarve + kSpan;
  g_aSpanClass[g_cbCarved >> kSpanShift] = static_cast<unsigned char>(iClass);
  g_cbCarved += kSpan;
  ++g_cSpans;
  return true;
}

// Under g_lock: up to a batch of the class's blocks, the shared ones first.
Block* TakeBatch(int iClass, uint32_t& rcTaken) {
  SharedClass& rShared = g_aShared[iClass];
  const uint32_t kcWanted = kBatches.a[iClass];
  Block* pHead = nullptr;
  uint32_t cTaken = 0;
  while (cTaken < kcWanted && rShared.pHead != nullptr) {
    Block* pBlock = rShared.pHead;
    rShared.pHead = NextOf(pBlock);
    --rShared.cCount;
    Link(pBlock, pHead);
    pHead = pBlock;
    ++cTaken;
  }
  const size_t kcbSize = ClassSize(iClass);
  while (cTaken < kcWanted) {
    if (rShared.pCarve == nullptr || rShared.pCarve + kcbSize > rShared.pCarveEnd) {
      if (cTaken > 0 || !NewSpan(iClass)) break;
    }
    Block* pBlock = reinterpret_cast<Block*>(rShared.pCarve);
    rShared.pCarve += kcbSize;
    pBlock->uFreeMark = g_freeMark;
    Link(pBlock, pHead);
    pHead = pBlock;
    ++cTaken;
  }
  rcTaken = cTaken;
  return pHead;
}

// A thread that keeps blocks hands them back when it ends, through the key's
// destructor (the room, and so the key, exists once a block was handed out).
void Register(ThreadCache& rCache) {
  if (rCache.eState != kUnregistered) return;
  rCache.eState = kRegistered;
  pthread_setspecific(g_threadKey, &rCache);
}

void* FromMalloc(size_t cb) {
  for (;;) {
    if (void* pv = std::malloc(cb == 0 ? 1 : cb)) return pv;
    std::new_handler pHandler = std::get_new_handler();
    if (pHandler == nullptr) throw std::bad_alloc();
    pHandler();
  }
}

// The thread holds no block of the class, or the block is too large.
[[gnu::noinline]] void* AllocateSlow(size_t cb) {
  if (cb > kLargestSmall) return FromMalloc(cb);
  const int kiClass = ClassOf(cb);
  pthread_mutex_lock(&g_lock);
  uint32_t cTaken = 0;
  Block* pBatch = TakeBatch(kiClass, cTaken);
  pthread_mutex_unlock(&g_lock);
  if (pBatch == nullptr) return FromMalloc(cb);
  ThreadCache& rCache = t_cache;
  Register(rCache);
  if (rCache.eState == kGone) {
    // An ending thread keeps nothing: the rest of the batch goes back.
    if (Block* pRest = NextOf(pBatch)) {
      pthread_mutex_lock(&g_lock);
      GiveBackList(kiClass, pRest, cTaken - 1);
      pthread_mutex_unlock(&g_lock);
    }
    pBatch->uFreeMark = 0;
    return pBatch;
  }
  ThreadClass& rClass = rCache.aClasses[kiClass];
  rClass.pHead = NextOf(pBatch);
  rClass.cCount = cTaken - 1;
  pBatch->uFreeMark = 0;
  return pBatch;
}

// A thread that frees what others made keeps two batches of a class, and
// the rest goes where the others take from.
[[gnu::noinline]] void Flush(ThreadClass& rClass, int iClass) {
  const uint32_t kcBatch = kBatches.a[iClass];
  Block* pHead = rClass.pHead;
  Block* pTail = pHead;
  for (uint32_t i = 1; i < kcBatch; ++i) pTail = NextOf(pTail);
  rClass.pHead = NextOf(pTail);
  rClass.cCount -= kcBatch;
  pthread_mutex_lock(&g_lock);
  GiveBack(iClass, pHead, pTail, kcBatch);
  pthread_mutex_unlock(&g_lock);
}

// A block of malloc's, or the thread's first free or one after it began to end.
[[gnu::noinline]] void ReleaseSlow(void* pv) {
  const uintptr_t kOffset = OffsetInRoom(pv);
  if (kOffset >= kRoom) {
    std::free(pv);
    return;
  }
  if (kOffset % kGranule != 0) Corrupted("a pointer freed is not a block's");
  const int kiClass = g_aSpanClass[kOffset >> kSpanShift];
  Block* pBlock = static_cast<Block*>(pv);
  ThreadCache& rCache = t_cache;
  Register(rCache);
  ThreadClass& rClass = rCache.aClasses[kiClass];
  if (pBlock->uFreeMark == g_freeMark) CheckNotHeld(rClass, pBlock);
  pBlock->uFreeMark = g_freeMark;
  if (rCache.eState == kGone) {
    pthread_mutex_lock(&g_lock);
    GiveBack(kiClass, pBlock, pBlock, 1);
    pthread_mutex_unlock(&g_lock);
    return;
  }
  Link(pBlock, rClass.pHead);
  rClass.pHead = pBlock;
  if (++rClass.cCount >= 2 * kBatches.a[kiClass]) Flush(rClass, kiClass);
}

inline void* Allocate(size_t cb) {
  if (cb <= kLargestSmall) {
    ThreadClass& rClass = t_cache.aClasses[ClassOf(cb)];
    if (Block* pBlock = rClass.pHead) {
      rClass.pHead = NextOnHandOut(pBlock);
      --rClass.cCount;
      pBlock->uFreeMark = 0;
      return pBlock;
    }
  }
  return AllocateSlow(cb);
}

inline void Release(void* pv) noexcept {
  const uintptr_t kOffset = OffsetInRoom(pv);
  ThreadCache& rCache = t_cache;
  if (kOffset < kRoom && kOffset % kGranule == 0 && rCache.eState == kRegistered) {
    const int kiClass = g_aSpanClass[kOffset >> kSpanShift];
    ThreadClass& rClass = rCache.aClasses[kiClass];
    Block* pBlock = static_cast<Block*>(pv);
    // A block that may be freed twice, and a list to share, take the slow road.
    if (pBlock->uFreeMark != g_freeMark && rClass.cCount + 1 < 2 * kBatches.a[kiClass]) {
      pBlock->uFreeMark = g_freeMark;
      Link(pBlock, rClass.pHead);
      rClass.pHead = pBlock;
      ++rClass.cCount;
      return;
    }
  }
  ReleaseSlow(pv);
}

}  // namespace

namespace smallblocks {

bool Active() {
  return ORDAN_SMALL_BLOCKS != 0;
}

bool Owns(const void* pv) { return OffsetInRoom(pv) < kRoom; }

size_t Spans() {
  pthread_mutex_lock(&g_lock);
  const size_t kcSpans = g_cSpans;
  pthread_mutex_unlock(&g_lock);
  return kcSpans;
}

}  // namespace smallblocks

#if ORDAN_SMALL_BLOCKS
void* operator new(size_t cb) { return Allocate(cb); }
void* operator new[](size_t cb) { return Allocate(cb); }
void* operator new(size_t cb, const std::nothrow_t&) noexcept {
  try {
    return Allocate(cb);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t cb, const std::nothrow_t&) noexcept {
  try {
    return Allocate(cb);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* pv) noexcept { Release(pv); }
void operator delete[](void* pv) noexcept { Release(pv); }
void operator delete(void* pv, size_t) noexcept { Release(pv); }
void operator delete[](void* pv, size_t) noexcept { Release(pv); }
void operator delete(void* pv, const std::nothrow_t&) noexcept { Release(pv); }
void operator delete[](void* pv, const std::nothrow_t&) noexcept { Release(pv); }
#endif
