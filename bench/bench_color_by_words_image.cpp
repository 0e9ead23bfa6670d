// The colour-by-words engine's image entry on a 1024 x 768 picture with a
// correction table and six slider values, against Little CMS applying a
// brightness, contrast and saturation abstract profile between two sRGB
// profiles to the same picture. A third case adds two stored sentences.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <random>
#include <vector>

#include "cp_natlang.h"

namespace {

constexpr long kWidth = 1024, kHeight = 768;

std::vector<unsigned char> Picture() {
  std::mt19937 gen(7);
  std::vector<unsigned char> v(kWidth * kHeight * 3);
  // Smooth gradients with some noise: a photograph's mix of colours.
  for (long y = 0; y < kHeight; ++y) {
    for (long x = 0; x < kWidth; ++x) {
      unsigned char* p = &v[(y * kWidth + x) * 3];
      p[0] = static_cast<unsigned char>((x / 4 + gen() % 16) & 0xff);
      p[1] = static_cast<unsigned char>((y / 3 + gen() % 16) & 0xff);
      p[2] = static_cast<unsigned char>(((x + y) / 7 + gen() % 16) & 0xff);
    }
  }
  return v;
}

const cp_correction_table kTable = {{0.1f, 0.95f, 0.05f, 0.f, 0.f, 0.9f, 0.1f, 0.05f, 0.f, 0.95f, 0.f, 0.9f, 0.95f,
                                     0.9f, 0.f, 0.95f, 1.f, 0.95f, 0.f}};
const cp_adjust_params kParams = {{0.2f, 0.3f, 0.25f, 0.05f, -0.05f, 0.1f}};

void RunEngine(benchmark::State& state, const char* const* sentences) {
  const std::vector<unsigned char> in = Picture();
  std::vector<unsigned char> out(in.size());
  const unsigned char* s[3] = {&in[2], &in[1], &in[0]};
  unsigned char* d[3] = {&out[2], &out[1], &out[0]};
  for (auto _ : state) {
    cp_adjust_image(s, d, kWidth * kHeight, kWidth, 0, &kTable, &kParams, sentences);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
}

void BM_CpAdjustImageTableAndSliders(benchmark::State& state) { RunEngine(state, nullptr); }

void BM_CpAdjustImageWithSentences(benchmark::State& state) {
  const char* sentences[] = {"light:red colors:a lot more:vivid", ":skin tone colors:more:warm", nullptr};
  RunEngine(state, sentences);
}

void BM_LcmsBchswAbstractProfile(benchmark::State& state) {
  const std::vector<unsigned char> in = Picture();
  std::vector<unsigned char> out(in.size());
  cmsHPROFILE srgbIn = cmsCreate_sRGBProfile();
  cmsHPROFILE srgbOut = cmsCreate_sRGBProfile();
  cmsHPROFILE abstract = cmsCreateBCHSWabstractProfile(17, 10.0, 1.2, 0.0, 30.0, 0, 0);
  cmsHPROFILE chain[] = {srgbIn, abstract, srgbOut};
  cmsHTRANSFORM transform =
      cmsCreateMultiprofileTransform(chain, 3, TYPE_BGR_8, TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
  for (auto _ : state) {
    cmsDoTransform(transform, in.data(), out.data(), static_cast<cmsUInt32Number>(kWidth * kHeight));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
  cmsDeleteTransform(transform);
  cmsCloseProfile(abstract);
  cmsCloseProfile(srgbOut);
  cmsCloseProfile(srgbIn);
}

}  // namespace

BENCHMARK(BM_CpAdjustImageTableAndSliders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpAdjustImageWithSentences)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LcmsBchswAbstractProfile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
