// CompressBuffer and UncompressBuffer against raw zlib deflate and inflate on
// the same 4 MiB of settings-like data. Bytes processed are the uncompressed
// bytes.
//
// CompressBuffer takes a level and leaves it unused on purpose: a cabinet's
// MSZIP has no level, and the same data must give the same stored cabinet
// whatever level a caller passes. The cabinet writer always deflates at
// zlib's default level, so the reference runs at that level too.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>

#include "ByteBuffer.h"
#include "CabCompressedBuffer.h"

namespace {

// Compares the cabinet buffer calls with plain zlib in both directions over one shared input of
// 4,194,304 bytes. Input builds the data once, RawDeflate serves both as the compression reference
// and as the source for the inflate benchmark, and the two decompression benchmarks check their
// last output against the input after timing.
constexpr size_t kInputSize = 4u << 20;

const ByteBuffer& Input() {
  static const ByteBuffer data = [] {
    ByteBuffer out;
    out.reserve(kInputSize);
    // The fixed seed makes the generator's sequence the same in each run, so ratios and timings
    // refer to the same bytes.
    std::mt19937 rng(1);
    static const char* const kWords[] = {"printer ", "driver ", "settings ", "tray ", "duplex ", "A4 ",
                                         "letter ",  "colour ", "\r\n",       "<feature name=\"x\"/>", "0123456789"};
    while (out.size() < kInputSize) {
      // About a quarter of the rounds add a run of one byte, half add 20 words and a quarter add
      // random bytes, mixing easy and hard data. Each inner loop also checks the limit, so the
      // result is exactly kInputSize long, even if a word is cut short.
      switch (rng() % 4) {
        case 0: {
          const size_t n = 1 + rng() % 300;
          const BYTE b = static_cast<BYTE>(rng());
          for (size_t i = 0; i < n && out.size() < kInputSize; ++i) out.push_back(b);
          break;
        }
        case 1:
        case 2:
          for (int w = 0; w < 20 && out.size() < kInputSize; ++w) {
            // The 11 is the number of entries in kWords and must change with it.
            for (const char* p = kWords[rng() % 11]; *p != '\0' && out.size() < kInputSize; ++p) {
              out.push_back(static_cast<BYTE>(*p));
            }
          }
          break;
        default: {
          const size_t n = 1 + rng() % 200;
          for (size_t i = 0; i < n && out.size() < kInputSize; ++i) out.push_back(static_cast<BYTE>(rng()));
          break;
        }
      }
    }
    return out;
  }();
  return data;
}

ByteBuffer RawDeflate(const ByteBuffer& in) {
  z_stream z{};
  // Negative window bits select raw deflate with a 32 KiB window and no zlib header or checksum;
  // the inflate side must pass -15 too.
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // deflateBound needs the initialised stream. Its worst-case size lets the single Z_FINISH call
  // below complete.
  ByteBuffer out(deflateBound(&z, static_cast<uLong>(in.size())), 0);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

void BM_CompressBuffer(benchmark::State& state) {
  const ByteBuffer& in = Input();
  ByteBuffer cabinet;
  for (auto _ : state) {
    CabCompressedBuffer::CompressBuffer(in.getLpbyte(), in.getDword(), cabinet, -1 /* unused */);
    benchmark::DoNotOptimize(cabinet.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
  // Compressed size as a percentage of the input, taken from the last iteration: 1 MiB would show
  // as 25.
  state.counters["ratio%"] = 100.0 * static_cast<double>(cabinet.size()) / static_cast<double>(in.size());
}

void BM_ZlibRawDeflate(benchmark::State& state) {
  const ByteBuffer& in = Input();
  ByteBuffer out;
  for (auto _ : state) {
    // Each pass sets up a new stream and output buffer, so that cost is part of the reference.
    out = RawDeflate(in);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
  state.counters["ratio%"] = 100.0 * static_cast<double>(out.size()) / static_cast<double>(in.size());
}

void BM_UncompressBuffer(benchmark::State& state) {
  const ByteBuffer& in = Input();
  ByteBuffer cabinet;
  // Compressed once before the loop, so only unpacking is timed.
  CabCompressedBuffer::CompressBuffer(in.getLpbyte(), in.getDword(), cabinet, -1);
  ByteBuffer out;
  for (auto _ : state) {
    CabCompressedBuffer::UncompressBuffer(cabinet, out);
    benchmark::DoNotOptimize(out.data());
  }
  if (out != in) state.SkipWithError("round trip differs");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
}

void BM_ZlibRawInflate(benchmark::State& state) {
  const ByteBuffer& in = Input();
  const ByteBuffer deflated = RawDeflate(in);
  // Already the full uncompressed size, so one inflate call with Z_FINISH can write everything.
  ByteBuffer out(in.size(), 0);
  for (auto _ : state) {
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = const_cast<Bytef*>(deflated.data());
    z.avail_in = static_cast<uInt>(deflated.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
    benchmark::DoNotOptimize(out.data());
  }
  // Compares only the last iteration's output, outside the timing.
  if (out != in) state.SkipWithError("round trip differs");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
}

}  // namespace

BENCHMARK(BM_CompressBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibRawDeflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UncompressBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibRawInflate)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
