// Formatting of a short message: the helpers behind nearly every debug
// message against the C library's snprintf (goal: at most 3 times its time).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "CXString.h"
#include "OrdanUtilities.h"

// Each case formats a counter and a fixed six-letter text as "%d-%s"; the counter rises on every
// pass, so the result is never the same constant twice in a row. snprintf writes into one stack
// buffer, whereas the formatString cases make and destroy a CXString per pass.
static void BM_Snprintf(benchmark::State& state) {
  char buffer[2048];
  int i = 0;
  for (auto _ : state) {
    const int n = std::snprintf(buffer, sizeof(buffer), "%d-%s", ++i, "abcdef");
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_Snprintf);

static void BM_OrdanUtilitiesFormatString(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    CXString s = OrdanUtilities::formatString(u"%d-%s", ++i, u"abcdef");
    benchmark::DoNotOptimize(s.GetLpcwstr());
  }
}
BENCHMARK(BM_OrdanUtilitiesFormatString);

// Only the format is narrow here; the %s argument stays UTF-16, as in the case above.
static void BM_OrdanUtilitiesFormatStringNarrowFormat(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    CXString s = OrdanUtilities::formatString("%d-%s", ++i, u"abcdef");
    benchmark::DoNotOptimize(s.GetLpcwstr());
  }
}
BENCHMARK(BM_OrdanUtilitiesFormatStringNarrowFormat);

static void BM_CXStringFormat(benchmark::State& state) {
  int i = 0;
  // Declared outside the loop, so every pass formats into the same object.
  CXString s;
  for (auto _ : state) {
    s.Format(u"%d-%s", ++i, u"abcdef");
    benchmark::DoNotOptimize(s.GetLpcwstr());
  }
}
BENCHMARK(BM_CXStringFormat);

BENCHMARK_MAIN();
