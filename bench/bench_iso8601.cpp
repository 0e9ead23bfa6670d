// Reading and writing 100,000 ISO 8601 texts: UtcTime's reader and writer
// against a hand-written strptime + timegm + gmtime_r + strftime loop over
// the same texts (goal: at least half its speed).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "CXString.h"
#include "UtcTime.h"

namespace {

constexpr int kTexts = 100000;

// Builds the input both benchmarks share, so each reads the same texts in the same order.
std::vector<std::string> NarrowTexts() {
  std::vector<std::string> v;
  v.reserve(kTexts);
  for (int i = 0; i < kTexts; ++i) {
    // Texts lie 7919 s apart: i = 0 gives 2000-01-01T00:00:00Z, i = 1 gives 2000-01-01T02:11:59Z,
    // and the last falls in February 2025, so dates and times of day both vary.
    const time_t t = 946684800 + static_cast<time_t>(i) * 7919;
    struct tm tmUtc;
    gmtime_r(&t, &tmUtc);
    char sz[32];
    std::strftime(sz, sizeof(sz), "%Y-%m-%dT%H:%M:%SZ", &tmUtc);
    v.emplace_back(sz);
  }
  return v;
}

// Changes the zone for the whole process; tzset makes the C library take up the new TZ value.
void FixZone() {
  setenv("TZ", "UTC", 1);
  tzset();
}

}  // namespace

static void BM_Iso8601ReadWrite_StrptimeTimegm(benchmark::State& state) {
  FixZone();
  const std::vector<std::string> vTexts = NarrowTexts();
  for (auto _ : state) {
    size_t cb = 0;
    for (const std::string& s : vTexts) {
      // Cleared for each text because strptime fills in just the fields its format covers.
      struct tm tmRead {};
      if (strptime(s.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tmRead) == nullptr) state.SkipWithError("strptime failed");
      const time_t t = timegm(&tmRead);
      struct tm tmOut;
      gmtime_r(&t, &tmOut);
      char sz[32];
      // Adds 20 characters per text; handing the sum to DoNotOptimize keeps the formatting from
      // being dropped as unused.
      cb += std::strftime(sz, sizeof(sz), "%Y-%m-%dT%H:%M:%SZ", &tmOut);
    }
    benchmark::DoNotOptimize(cb);
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_Iso8601ReadWrite_StrptimeTimegm)->Unit(benchmark::kMillisecond);

static void BM_Iso8601ReadWrite_UtcTime(benchmark::State& state) {
  FixZone();
  std::vector<CXString> vTexts;
  // Converted before the timed loop, so building the CXString inputs is not measured.
  for (const std::string& s : NarrowTexts()) vTexts.emplace_back(s.c_str());
  // One object serves all texts, which keeps its construction out of the timing.
  UtcTime oValue;
  for (auto _ : state) {
    size_t cch = 0;
    for (const CXString& cs : vTexts) {
      if (!oValue.SetWithIso8601String(cs, true)) state.SkipWithError("reading failed");
      cch += static_cast<size_t>(oValue.GetAsIso8601StringInUTC().GetLength());
    }
    benchmark::DoNotOptimize(cch);
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_Iso8601ReadWrite_UtcTime)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
