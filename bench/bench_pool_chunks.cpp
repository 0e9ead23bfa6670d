// A pool growing by many chunks, against the general heap handing out the
// same blocks: 2N blocks of 16 bytes, taken and kept, from a pool of 2-block
// chunks, so that the pool manager records N new chunks. The manager keeps
// every chunk of the process until unload, so the chunks of earlier
// iterations stay on its list: the cost of a chunk must not grow with them.
//
//   PoolChunks/Grow/N          2N AllocateFromPool, N new chunks
//   OperatorNew/SameBlocks/N   2N ::operator new(16), kept until the last iteration
//
// Few iterations: pool chunks are not given back while the program runs.
#include <benchmark/benchmark.h>

#include <new>
#include <vector>

#include "BenchMain.h"
#include "FixedBlockSizeMemoryPool.h"

namespace {

constexpr SIZE_T kBlock = 16;

void BM_PoolChunksGrow(benchmark::State& state) {
  const size_t cBlocks = 2 * static_cast<size_t>(state.range(0));
  // A geometry of its own: no recycled free list can feed it.
  FixedBlockSizeMemoryPool oPool(u"bench two-block chunks", kBlock, 2, true, false);
  std::vector<void*> v(cBlocks);
  for (auto _ : state) {
    for (void*& pv : v) pv = oPool.AllocateFromPool(kBlock);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OperatorNewSameBlocks(benchmark::State& state) {
  const size_t cBlocks = 2 * static_cast<size_t>(state.range(0));
  // Kept to the end like the pool's chunks, so both take fresh memory.
  std::vector<void*> v;
  v.reserve(cBlocks * static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    for (size_t i = 0; i < cBlocks; ++i) v.push_back(::operator new(kBlock));
    benchmark::DoNotOptimize(v.data());
  }
  for (void* pv : v) ::operator delete(pv);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_PoolChunksGrow)->Name("PoolChunks/Grow")->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoolChunksGrow)->Name("PoolChunks/Grow")->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OperatorNewSameBlocks)->Name("OperatorNew/SameBlocks")->Arg(10000)->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OperatorNewSameBlocks)->Name("OperatorNew/SameBlocks")->Arg(100000)->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, false}); }
