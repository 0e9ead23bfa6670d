#pragma once
// What a site adds to a loop that costs about one cycle: the ratio of two
// loop times says little there, so both loops are timed again here, over the
// same iterations, and the difference is reported in nanoseconds beside the
// ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace bench {

// Nanoseconds per call of `body` over `count` calls.
template <class Body>
double NanosecondsPerCall(int64_t count, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < count; ++i) body();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / static_cast<double>(count);
}

// Counters "added_ns" (the site's loop less the reference loop, per
// iteration) and "x_reference" (their ratio), the faster of three rounds each.
template <class Reference, class Site>
void ReportAddedTime(benchmark::State& state, Reference reference, Site site) {
  const int64_t count = std::clamp<int64_t>(state.iterations(), 1000, 10'000'000);
  double dReference = 1e300;
  double dSite = 1e300;
  for (int round = 0; round < 3; ++round) {
    dReference = std::min(dReference, NanosecondsPerCall(count, reference));
    dSite = std::min(dSite, NanosecondsPerCall(count, site));
  }
  state.counters["added_ns"] = dSite - dReference;
  state.counters["x_reference"] = dSite / dReference;
}

}  // namespace bench
