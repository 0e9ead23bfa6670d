// CWmUtil::JPEGEncoder of a 2000 x 2000 RGB picture at its default settings
// (quality 95, floating-point DCT, standard tables, no smoothing) against the
// JPEG library writing the same rows with the same settings to memory
// (jpeg_mem_dest). The encoder goes through its temporary file and reads
// the stream back; the goal is at least 0.7 of the library's throughput.
// Bytes processed are the picture's bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchPlatformRoot.h"
#include "CWmUtil.h"

namespace {

constexpr int kWidth = 2000;
constexpr int kHeight = 2000;

// A plain function, not a lambda called in place: GCC tries to run a lambda
// that builds a static at compile time, for a constant initialization that
// can never succeed (1.5 s of this file's compile).
std::vector<BYTE> MakePicture() {
  std::vector<BYTE> v(static_cast<size_t>(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      BYTE* p = &v[(static_cast<size_t>(y) * kWidth + x) * 3];
      const int dx = x - kWidth / 2, dy = y - kHeight / 2;
      const bool inside = dx * dx + dy * dy < 400 * 400;
      p[0] = static_cast<BYTE>(inside ? 220 : x * 255 / kWidth);
      p[1] = static_cast<BYTE>(inside ? 40 : y * 255 / kHeight);
      p[2] = static_cast<BYTE>((x ^ y) & 0x3F);
    }
  }
  return v;
}

const std::vector<BYTE>& Picture() {
  static const std::vector<BYTE> s_v = MakePicture();
  return s_v;
}

bench::PlatformRootForRun& Root() {
  static bench::PlatformRootForRun s_oRoot("jpeg-encoder");
  return s_oRoot;
}

void BM_JPEGEncoder(benchmark::State& state) {
  Root();
  const std::vector<BYTE>& krv = Picture();
  CWmUtil oUtil(1, 0);
  BYTE* pOut = nullptr;
  for (auto _ : state) {
    ULONG ulLen = 0;
    LONG lResult = 0;
    for (int y = 1; y <= kHeight; ++y) {
      lResult = oUtil.JPEGEncoder(pOut, const_cast<BYTE*>(&krv[static_cast<size_t>(y - 1) * kWidth * 3]), &ulLen,
                                  kWidth, kHeight, y);
    }
    if (lResult <= 0) state.SkipWithError("JPEGEncoder failed");
    benchmark::DoNotOptimize(pOut);
    state.counters["stream bytes"] = static_cast<double>(ulLen);
  }
  delete[] pOut;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(krv.size()));
}

void BM_LibjpegMemDest(benchmark::State& state) {
  const std::vector<BYTE>& krv = Picture();
  for (auto _ : state) {
    struct jpeg_compress_struct oInfo;
    struct jpeg_error_mgr oErr;
    oInfo.err = jpeg_std_error(&oErr);
    jpeg_create_compress(&oInfo);
    unsigned char* pOut = nullptr;
    unsigned long ulLen = 0;
    jpeg_mem_dest(&oInfo, &pOut, &ulLen);
    oInfo.image_width = kWidth;
    oInfo.image_height = kHeight;
    oInfo.input_components = 3;
    oInfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&oInfo);
    oInfo.optimize_coding = FALSE;
    oInfo.dct_method = JDCT_FLOAT;
    oInfo.smoothing_factor = 0;
    jpeg_set_quality(&oInfo, 95, FALSE);
    jpeg_start_compress(&oInfo, TRUE);
    for (int y = 0; y < kHeight; ++y) {
      JSAMPROW pRow = const_cast<BYTE*>(&krv[static_cast<size_t>(y) * kWidth * 3]);
      jpeg_write_scanlines(&oInfo, &pRow, 1);
    }
    jpeg_finish_compress(&oInfo);
    jpeg_destroy_compress(&oInfo);
    benchmark::DoNotOptimize(pOut);
    state.counters["stream bytes"] = static_cast<double>(ulLen);
    std::free(pOut);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(krv.size()));
}

}  // namespace

BENCHMARK(BM_JPEGEncoder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegMemDest)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
