// The edit control's number parsing: getNumericValue over 100,000 texts with
// two decimals and digit grouping ("12,345.67"), as a user's typing leaves
// them in the edits; against std::strtod plus a clamp over the same texts,
// each copied into a buffer first. Goal: at most 4x. Only the reading is
// timed: the texts are put into a batch of edits beforehand, as typing
// would, outside the measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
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

// The thread's processor time: the reading alone, whatever else the machine runs
// (compare with the reference's CPU column).
double ThreadSeconds() {
  timespec o{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &o);
  return static_cast<double>(o.tv_sec) + static_cast<double>(o.tv_nsec) * 1e-9;
}

}  // namespace

static void BM_EditControlGetNumericValue(benchmark::State& state) {
  static const bool s_fRegistered = ordantest::RegisterDefaultWindowClass(u"BenchEditParent", nullptr);
  (void)s_fRegistered;
  constexpr int kBatch = 1000;
  HWND hParent = CreateWindowExW(0, u"BenchEditParent", u"", WS_POPUP, 0, 0, 200, 50, nullptr, nullptr, nullptr, nullptr);
  UIServices oServices;
  std::vector<std::unique_ptr<UIEditControl>> vapoEdits;
  for (int i = 0; i < kBatch; ++i) {
    vapoEdits.push_back(std::make_unique<UIEditControl>(
        hParent, 100 + i, oServices, nullptr, POINT{2, 2}, SIZE{60, 11}, 0,
        UIEditControl::OPT_NUMERIC | UIEditControl::OPT_LOCALIZED | UIEditControl::OPT_TWO_DECIMALS, 32, CXString(), true));
    vapoEdits.back()->setRange(kMinimum, kMaximum);
  }
  const std::vector<std::u16string> kv = GroupedTexts();
  for (auto _ : state) {
    long long llSum = 0;
    double dTimed = 0;
    for (size_t iFirst = 0; iFirst < kv.size(); iFirst += kBatch) {
      const size_t kcInBatch = std::min<size_t>(kBatch, kv.size() - iFirst);
      for (size_t i = 0; i < kcInBatch; ++i) SetWindowTextW(vapoEdits[i]->getHwnd(), kv[iFirst + i].c_str());
      const double kdStart = ThreadSeconds();
      for (size_t i = 0; i < kcInBatch; ++i) {
        int iError = 0;
        llSum += vapoEdits[i]->getNumericValue(false, iError);
      }
      dTimed += ThreadSeconds() - kdStart;
    }
    benchmark::DoNotOptimize(llSum);
    state.SetIterationTime(dTimed);
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
  vapoEdits.clear();
  DestroyWindow(hParent);
}
BENCHMARK(BM_EditControlGetNumericValue)->UseManualTime()->Unit(benchmark::kMillisecond);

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
