// The page ranges of one exception: single pages added in random order
// (the pages 1 to n shuffled, so that ranges form, grow and merge until one
// is left), against a hand-written interval merge on a
// std::map<uint32_t, uint32_t> from first to last page. At 250 and 25,000
// pages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "ExceptionItemPageRangeList.h"
#include "PageRange.h"

namespace {

std::vector<uint32_t> ShuffledPages(int64_t iCount) {
  std::vector<uint32_t> v(static_cast<size_t>(iCount));
  std::iota(v.begin(), v.end(), 1u);
  std::shuffle(v.begin(), v.end(), std::mt19937(20261218u));
  return v;
}

void BM_OneExceptionAddsSinglePagesInRandomOrder(benchmark::State& state) {
  const std::vector<uint32_t> vPages = ShuffledPages(state.range(0));
  for (auto _ : state) {
    ExceptionItemPageRangeList oRanges;
    for (uint32_t uiPage : vPages) oRanges.AddPageRange(PageRange(uiPage, uiPage));
    benchmark::DoNotOptimize(oRanges.GetNumberOfPageRanges());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OneExceptionAddsSinglePagesInRandomOrder)->Arg(250)->Arg(25000);

// Each range absorbs the ranges it overlaps or adjoins.
void AddToMap(std::map<uint32_t, uint32_t>& rmap, uint32_t uiFrom, uint32_t uiTo) {
  auto it = rmap.upper_bound(uiFrom);
  if (it != rmap.begin() && uint64_t{std::prev(it)->second} + 1 >= uiFrom) --it;
  while (it != rmap.end() && it->first <= uint64_t{uiTo} + 1) {
    uiFrom = std::min(uiFrom, it->first);
    uiTo = std::max(uiTo, it->second);
    it = rmap.erase(it);
  }
  rmap.emplace_hint(it, uiFrom, uiTo);
}

void BM_MapIntervalMergeAddsSinglePagesInRandomOrder(benchmark::State& state) {
  const std::vector<uint32_t> vPages = ShuffledPages(state.range(0));
  for (auto _ : state) {
    std::map<uint32_t, uint32_t> mapRanges;
    for (uint32_t uiPage : vPages) AddToMap(mapRanges, uiPage, uiPage);
    benchmark::DoNotOptimize(mapRanges.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MapIntervalMergeAddsSinglePagesInRandomOrder)->Arg(250)->Arg(25000);

}  // namespace

BENCHMARK_MAIN();
