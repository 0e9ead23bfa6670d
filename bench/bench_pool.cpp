// Fixed-block pool against the general heap: one allocate/free pair, and a
// burst of 1000 allocations freed afterwards.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "FixedBlockSizeMemoryPool.h"

namespace {

// Measures 16-byte blocks from a FixedBlockSizeMemoryPool and from malloc in two matched shapes,
// so each pool figure has a heap figure to be read against. The pool and the pointer vectors are
// built before the timed loops, so their set-up is not counted. Each iteration gives back what it
// took, so the next starts with no block outstanding.
void BM_PoolAllocateReturnPair(benchmark::State& state) {
  FixedBlockSizeMemoryPool oPool(u"struct SharedPtrInfoStruct", 16, 4000, true, false);
  for (auto _ : state) {
    void* pv = oPool.AllocateFromPool(16);
    benchmark::DoNotOptimize(pv);
    oPool.ReturnToPool(pv, 16);
  }
}
BENCHMARK(BM_PoolAllocateReturnPair);

void BM_MallocFreePair(benchmark::State& state) {
  for (auto _ : state) {
    void* pv = std::malloc(16);
    benchmark::DoNotOptimize(pv);
    std::free(pv);
  }
}
BENCHMARK(BM_MallocFreePair);

void BM_PoolBurst1000(benchmark::State& state) {
  // At 4000 blocks to a chunk, the 1000 blocks of a burst fit in one chunk.
  FixedBlockSizeMemoryPool oPool(u"struct SharedPtrInfoStruct", 16, 4000, true, false);
  std::vector<void*> v(1000);
  for (auto _ : state) {
    for (void*& pv : v) pv = oPool.AllocateFromPool(16);
    benchmark::DoNotOptimize(v.data());
    for (void* pv : v) oPool.ReturnToPool(pv, 16);
  }
}
BENCHMARK(BM_PoolBurst1000);

void BM_MallocBurst1000(benchmark::State& state) {
  std::vector<void*> v(1000);
  for (auto _ : state) {
    for (void*& pv : v) pv = std::malloc(16);
    benchmark::DoNotOptimize(v.data());
    for (void* pv : v) std::free(pv);
  }
}
BENCHMARK(BM_MallocBurst1000);

}  // namespace

BENCHMARK_MAIN();
