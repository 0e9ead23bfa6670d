// The edit control's number parsing: getNumericValue over 100,000 texts with
// two decimals and digit grouping ("12,345.67"), each set into the edit
// first as a user's typing leaves it; against std::strtod plus a clamp over
// the same texts, each copied into a buffer first. Goal: at most 4x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestWindowClass.h"
#include "UIEditControl.h"
#include "UIServices.h"
#include "UiDialogs.h"
#include "UiWindows.h"

namespace {

constexpr int kTexts = 100000;
constexpr int kMinimum = 0, kMaximum = 5000000;

std::vector<std::u16string> GroupedTexts() {
  std::vector<std::u16string> v;
  v.reserve(kTexts);
  unsigned u = 12345u;
  for (int i = 0; i < kTexts; ++i) {
    u = u * 1103515245u + 12345u;
    const unsigned kuWhole = (u >> 8) % 100000u, kuCents = (u >> 4) % 100u;
    std::string str = std::to_string(kuWhole);
    for (int iAt = static_cast<int>(str.size()) - 3; iAt > 0; iAt -= 3) str.insert(static_cast<size_t>(iAt), ",");
    str += "." + std::string(kuCents < 10 ? "0" : "") + std::to_string(kuCents);
    v.emplace_back(str.begin(), str.end());
  }
  return v;
}

}  // namespace

static void BM_EditControlGetNumericValue(benchmark::State& state) {
  static const bool s_fRegistered = ordantest::RegisterDefaultWindowClass(u"BenchEditParent", nullptr);
  (void)s_fRegistered;
  HWND hParent = CreateWindowExW(0, u"BenchEditParent", u"", WS_POPUP, 0, 0, 200, 50, nullptr, nullptr, nullptr, nullptr);
  UIServices oServices;
  UIEditControl oEdit(hParent, 100, oServices, nullptr, POINT{2, 2}, SIZE{60, 11}, 0,
                      UIEditControl::OPT_NUMERIC | UIEditControl::OPT_LOCALIZED | UIEditControl::OPT_TWO_DECIMALS, 32,
                      CXString(), true);
  oEdit.setRange(kMinimum, kMaximum);
  const std::vector<std::u16string> kv = GroupedTexts();
  for (auto _ : state) {
    long long llSum = 0;
    for (const std::u16string& krstr : kv) {
      SetWindowTextW(oEdit.getHwnd(), krstr.c_str());
      int iError = 0;
      llSum += oEdit.getNumericValue(false, iError);
    }
    benchmark::DoNotOptimize(llSum);
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
  DestroyWindow(hParent);
}
BENCHMARK(BM_EditControlGetNumericValue)->Unit(benchmark::kMillisecond);

static void BM_StrtodAndClamp(benchmark::State& state) {
  const std::vector<std::u16string> kv = GroupedTexts();
  std::u16string strBuffer;
  std::string strNumber;
  for (auto _ : state) {
    long long llSum = 0;
    for (const std::u16string& krstr : kv) {
      strBuffer.assign(krstr);
      strNumber.clear();
      for (char16_t c : strBuffer)
        if (c != u',') strNumber.push_back(static_cast<char>(c));
      const double kd = std::strtod(strNumber.c_str(), nullptr) * 100.0;
      llSum += std::clamp(static_cast<long long>(kd), static_cast<long long>(kMinimum), static_cast<long long>(kMaximum));
    }
    benchmark::DoNotOptimize(llSum);
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_StrtodAndClamp)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
