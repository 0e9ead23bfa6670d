// Value sets against what a user would pick for sets of numbers,
// std::set<int32_t> with the standard set algorithms, on the same data: two
// sets of 200 option values that share 100, and a subset of 100 of the
// first (drawn once with a fixed seed from the built-in value numbers).
//
//   ValSet/Union        a copy of the first set, then AddSet of the second
//   StdSet/Union        std::set_union of the two into a new set
//   ValSet/Difference   a copy of the first set, then RemoveSet of the second
//   StdSet/Difference   the same in place: a copy, then erase of each value
//                       of the second (what RemoveSet does, on std::set)
//   StdSet/DifferenceInto  std::set_difference of the two into a new set, for
//                       comparison: it makes only the 100 nodes of the result
//   ValSet/Contains     Contains of the subset (true) and of the second set (false)
//   StdSet/Contains     std::includes of the same
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <set>
#include <vector>

#include "BenchMain.h"
#include "ValSet.h"
#include "ValueId.h"

namespace {

constexpr int kSize = 200;

struct Data {
  ValSet oFirst, oSecond, oSubset;
  std::set<int32_t> setFirst, setSecond, setSubset;
};

const Data& GetData() {
  static const Data data = [] {
    Data d;
    std::mt19937 rng(27);
    std::vector<int32_t> vPool;
    for (int32_t n = 5002; n < 11342; ++n) vPool.push_back(n);
    std::shuffle(vPool.begin(), vPool.end(), rng);
    // First: pool[0, 200); second: pool[100, 300); subset: every other of the first.
    for (int i = 0; i < kSize + kSize / 2; ++i) {
      const ValueId oValue(static_cast<DataModelIds::tagValueEnum>(vPool[i]));
      if (i < kSize) {
        d.oFirst.Add(oValue);
        d.setFirst.insert(vPool[i]);
        if (i % 2 == 0) {
          d.oSubset.Add(oValue);
          d.setSubset.insert(vPool[i]);
        }
      }
      if (i >= kSize / 2) {
        d.oSecond.Add(oValue);
        d.setSecond.insert(vPool[i]);
      }
    }
    return d;
  }();
  return data;
}

void BM_ValSetUnion(benchmark::State& state) {
  const Data& d = GetData();
  for (auto _ : state) {
    ValSet oResult(d.oFirst);
    oResult.AddSet(d.oSecond);
    benchmark::DoNotOptimize(oResult.GetSize());
  }
}

void BM_StdSetUnion(benchmark::State& state) {
  const Data& d = GetData();
  for (auto _ : state) {
    std::set<int32_t> setResult;
    std::set_union(d.setFirst.begin(), d.setFirst.end(), d.setSecond.begin(), d.setSecond.end(),
                   std::inserter(setResult, setResult.end()));
    benchmark::DoNotOptimize(setResult.size());
  }
}

void BM_ValSetDifference(benchmark::State& state) {
  const Data& d = GetData();
  for (auto _ : state) {
    ValSet oResult(d.oFirst);
    oResult.RemoveSet(d.oSecond);
    benchmark::DoNotOptimize(oResult.GetSize());
  }
}

void BM_StdSetDifference(benchmark::State& state) {
  const Data& d = GetData();
  for (auto _ : state) {
    std::set<int32_t> setResult(d.setFirst);
    for (int32_t n : d.setSecond) setResult.erase(n);
    benchmark::DoNotOptimize(setResult.size());
  }
}

void BM_StdSetDifferenceInto(benchmark::State& state) {
  const Data& d = GetData();
  for (auto _ : state) {
    std::set<int32_t> setResult;
    std::set_difference(d.setFirst.begin(), d.setFirst.end(), d.setSecond.begin(), d.setSecond.end(),
                        std::inserter(setResult, setResult.end()));
    benchmark::DoNotOptimize(setResult.size());
  }
}

void BM_ValSetContains(benchmark::State& state) {
  const Data& d = GetData();
  for (auto _ : state) {
    benchmark::DoNotOptimize(d.oFirst.Contains(d.oSubset));
    benchmark::DoNotOptimize(d.oFirst.Contains(d.oSecond));
  }
}

void BM_StdSetContains(benchmark::State& state) {
  const Data& d = GetData();
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::includes(d.setFirst.begin(), d.setFirst.end(), d.setSubset.begin(), d.setSubset.end()));
    benchmark::DoNotOptimize(std::includes(d.setFirst.begin(), d.setFirst.end(), d.setSecond.begin(), d.setSecond.end()));
  }
}

}  // namespace

BENCHMARK(BM_ValSetUnion)->Name("ValSet/Union");
BENCHMARK(BM_StdSetUnion)->Name("StdSet/Union");
BENCHMARK(BM_ValSetDifference)->Name("ValSet/Difference");
BENCHMARK(BM_StdSetDifference)->Name("StdSet/Difference");
BENCHMARK(BM_StdSetDifferenceInto)->Name("StdSet/DifferenceInto");
BENCHMARK(BM_ValSetContains)->Name("ValSet/Contains");
BENCHMARK(BM_StdSetContains)->Name("StdSet/Contains");

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
