// The watermark page's lightening of a 2000 x 2000 32-bit picture at density
// 50 in grey and in colour, against a hand-written loop of the same
// transform over the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "GdiDib.h"
#include "PlatformGlobalMemory.h"
#include "UIWatermarkMolecule.h"

namespace {

constexpr long kSide = 2000;
constexpr int kDensity = 50;

// The fixed seed gives the same bytes on every call, so the molecule and the hand loop work on the
// same picture.
std::vector<unsigned char> Pixels() {
  std::mt19937 gen(11);
  std::vector<unsigned char> v(size_t(kSide) * kSide * 4);
  for (unsigned char& b : v) b = static_cast<unsigned char>(gen());
  return v;
}

// Lays out a packed DIB, the header with the pixels right behind it. GHND zeroes the block, so the
// fields not set here are 0, among them biCompression, which means BI_RGB. The caller frees the
// handle.
HGLOBAL Dib(const std::vector<unsigned char>& kv) {
  HGLOBAL h = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + kv.size());
  auto* p = static_cast<BITMAPINFOHEADER*>(GlobalLock(h));
  p->biSize = sizeof(BITMAPINFOHEADER);
  p->biWidth = kSide;
  p->biHeight = kSide;
  p->biPlanes = 1;
  p->biBitCount = 32;
  p->biSizeImage = static_cast<DWORD>(kv.size());
  // p + 1 is the first byte after the header. A row is 2000 * 4 = 8000 bytes, already a multiple
  // of four, so there is no row padding to insert.
  std::memcpy(p + 1, kv.data(), kv.size());
  GlobalUnlock(h);
  return h;
}

// The change works in place, so without this refill each round would start from an already
// lightened picture. kv must have the size the block was made for.
void Reset(HGLOBAL h, const std::vector<unsigned char>& kv) {
  auto* p = static_cast<BITMAPINFOHEADER*>(GlobalLock(h));
  std::memcpy(p + 1, kv.data(), kv.size());
  GlobalUnlock(h);
}

void RunMolecule(benchmark::State& state, BOOL fColour) {
  const std::vector<unsigned char> kv = Pixels();
  HGLOBAL h = Dib(kv);
  for (auto _ : state) {
    state.PauseTiming();
    Reset(h, kv);
    state.ResumeTiming();
    UIWatermarkMolecule::Change32bppDensity(h, fColour, kDensity);
    benchmark::ClobberMemory();
  }
  GlobalFree(h);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide);
}

// The same transform written out: every pixel's bytes computed directly.
void RunHandLoop(benchmark::State& state, bool fColour) {
  const std::vector<unsigned char> kv = Pixels();
  std::vector<unsigned char> v = kv;
  // The percentage of the way to white that is added to a value: 100 - 50 = 50.
  const int kf = 100 - kDensity;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(v.data(), kv.data(), kv.size());
    state.ResumeTiming();
    unsigned char* p = v.data();
    unsigned char* const kpEnd = p + v.size();
    if (fColour) {
      // Moves each byte, the fourth of the pixel included, towards 255: 100 becomes 100 + 155 * 50
      // / 100 = 177, and 255 stays 255.
      for (; p != kpEnd; ++p) *p = static_cast<unsigned char>(*p + (255 - *p) * kf / 100);
    } else {
      for (; p != kpEnd; p += 4) {
        // The weights for red, green and blue add up to 16, so the shift by 4 is the division. Red
        // 200, green 100, blue 50 give (1000 + 900 + 100) >> 4 = 125, which the next line lightens
        // to 125 + 130 * 50 / 100 = 190.
        const int g = (5 * p[2] + 9 * p[1] + 2 * p[0]) >> 4;
        p[0] = p[1] = p[2] = p[3] = static_cast<unsigned char>(g + (255 - g) * kf / 100);
      }
    }
    benchmark::DoNotOptimize(v.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide);
}

void BM_Change32bppDensityGrey(benchmark::State& state) { RunMolecule(state, FALSE); }
void BM_HandLoopGrey(benchmark::State& state) { RunHandLoop(state, false); }
void BM_Change32bppDensityColour(benchmark::State& state) { RunMolecule(state, TRUE); }
void BM_HandLoopColour(benchmark::State& state) { RunHandLoop(state, true); }

}  // namespace

BENCHMARK(BM_Change32bppDensityGrey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandLoopGrey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Change32bppDensityColour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandLoopColour)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
