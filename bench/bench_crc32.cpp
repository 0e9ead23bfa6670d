// CRC-32 of the system against zlib's crc32 over the same buffers.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "Crc32.h"

namespace {

// Both benchmarks hash identical bytes, since the generator has a fixed seed, and the buffer is
// filled before the timed loop starts. Throughput in bytes makes the three sizes, 64 bytes to 1
// MiB, comparable.
std::vector<BYTE> Data(size_t n) {
  std::mt19937 gen(42);
  std::vector<BYTE> v(n);
  for (auto& b : v) b = static_cast<BYTE>(gen());
  return v;
}

void BM_Crc32(benchmark::State& state) {
  const std::vector<BYTE> v = Data(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Crc32::GetCrc(v.data(), static_cast<DWORD>(v.size())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_ZlibCrc32(benchmark::State& state) {
  const std::vector<BYTE> v = Data(static_cast<size_t>(state.range(0)));
  // The 0 is the starting checksum for a new run; passing an earlier result would continue it.
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0, v.data(), static_cast<uInt>(v.size())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_Crc32)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_ZlibCrc32)->Arg(64)->Arg(4096)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
