// Typed page ranges: UIPagesParser::parsePages over a text of 10,000 ranges
// ("12-40, 7, 300-302, ..."), against a hand-written std::from_chars loop
// that builds the same (from, to) pairs from the same text in UTF-8.
// Goal: at most 3x.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CXString.h"
#include "PageRange.h"
#include "UIPagesParser.h"

namespace {

constexpr int kRanges = 10000;
constexpr uint32_t kMaximum = 99999;

// The generator has a fixed start value and relies on unsigned wrap-around, so both benchmarks get
// the same text.
std::string RangesText() {
  std::string str;
  unsigned u = 20261220u;
  for (int i = 0; i < kRanges; ++i) {
    u = u * 1103515245u + 12345u;
    // The start lies between 1 and 90000 and the end at most 499 above it, so no range goes past
    // 90499, well under kMaximum.
    const unsigned kuFrom = 1 + (u >> 8) % 90000u;
    if (i != 0) str += ", ";
    str += std::to_string(kuFrom);
    // The low two bits of u go up by one, modulo 4, at each step. Thus entries 3, 7, 11 and so on
    // are single pages, 2,500 in all, and the other 7,500 are ranges.
    if ((u & 3u) != 0) str += "-" + std::to_string(kuFrom + (u >> 4) % 500u);
  }
  return str;
}

void BM_ParsePagesOfTenThousandRanges(benchmark::State& state) {
  const std::string kstr = RangesText();
  const CXString kcsText(kstr.c_str());
  std::vector<PageRange> v;
  for (auto _ : state) {
    UIPagesParser oParser(kcsText, 1, kMaximum, true);
    oParser.parsePages(v);
    benchmark::DoNotOptimize(v.data());
  }
  // v is reused by all iterations, so the count is right only if parsePages replaces the old
  // contents and does not append.
  if (v.size() != static_cast<size_t>(kRanges)) state.SkipWithError("wrong range count");
  state.SetItemsProcessed(state.iterations() * kRanges);
}
BENCHMARK(BM_ParsePagesOfTenThousandRanges);

// The peer: numbers, "-", "," and blanks only, bounds checked, no messages.
bool FromCharsRanges(const std::string& krstr, std::vector<std::pair<uint32_t, uint32_t>>& rv) {
  rv.clear();
  const char* p = krstr.data();
  const char* const kpEnd = p + krstr.size();
  while (p < kpEnd) {
    while (p < kpEnd && (*p == ' ' || *p == ',')) ++p;
    if (p == kpEnd) break;
    uint32_t uiFrom = 0, uiTo = 0;
    // from_chars skips no blanks and stops at the first non-digit, hence the blank loops around
    // it. A missing or overflowing number sets r.ec.
    auto r = std::from_chars(p, kpEnd, uiFrom);
    if (r.ec != std::errc()) return false;
    p = r.ptr;
    while (p < kpEnd && *p == ' ') ++p;
    // A lone number is a range of one page: "12-40, 7" gives (12, 40) and (7, 7).
    uiTo = uiFrom;
    if (p < kpEnd && *p == '-') {
      ++p;
      while (p < kpEnd && *p == ' ') ++p;
      r = std::from_chars(p, kpEnd, uiTo);
      if (r.ec != std::errc()) return false;
      p = r.ptr;
    }
    // Once from <= to is known, testing the lower bound on from and the upper bound on to covers
    // both ends.
    if (uiFrom < 1 || uiTo > kMaximum || uiFrom > uiTo) return false;
    rv.emplace_back(uiFrom, uiTo);
  }
  // Text that is empty or holds only blanks and commas yields no range and counts as a failure.
  return !rv.empty();
}

void BM_FromCharsLoopOfTenThousandRanges(benchmark::State& state) {
  const std::string kstr = RangesText();
  std::vector<std::pair<uint32_t, uint32_t>> v;
  for (auto _ : state) {
    const bool kf = FromCharsRanges(kstr, v);
    benchmark::DoNotOptimize(kf);
    benchmark::DoNotOptimize(v.data());
  }
  if (v.size() != static_cast<size_t>(kRanges)) state.SkipWithError("wrong range count");
  state.SetItemsProcessed(state.iterations() * kRanges);
}
BENCHMARK(BM_FromCharsLoopOfTenThousandRanges);

}  // namespace

BENCHMARK_MAIN();
