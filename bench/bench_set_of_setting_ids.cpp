// A SetOfSettingIds against the container a user would pick for the same
// paths, std::set of vectors of (feature, item index) pairs, on the same
// 10,000 three-component paths (an item index on the first component of one
// path in two).
//
//   SetOfSettingIds/InsertAndFind   insert copies of all paths into an empty
//                                   set, then look each one up
//   StdSetOfPaths/InsertAndFind     the same with the standard set
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "BenchMain.h"
#include "DataModelIds.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"

namespace {

using Path = std::vector<std::pair<int32_t, int16_t>>;
constexpr int kCount = 10000;

struct Data {
  std::vector<SettingIdentifier> vIds;
  std::vector<Path> vPaths;
};

const Data& GetData() {
  static const Data data = [] {
    Data d;
    std::mt19937 rng(21);
    std::uniform_int_distribution<int32_t> feature(3, 1175);
    std::uniform_int_distribution<int> index(0, 7);
    for (int i = 0; i < kCount; ++i) {
      const int32_t f1 = feature(rng), f2 = feature(rng), f3 = feature(rng);
      const unsigned int uiIndex = (i % 2 == 0) ? static_cast<unsigned int>(index(rng)) : 0xFFFFFFFFu;
      d.vIds.emplace_back(static_cast<DataModelIds::tagFeatureEnum>(f1), uiIndex,
                          static_cast<DataModelIds::tagFeatureEnum>(f2),
                          static_cast<DataModelIds::tagFeatureEnum>(f3));
      Path p;
      for (const auto& c : d.vIds.back().GetFeatIndexPairs()) p.emplace_back(c.first, c.second);
      d.vPaths.push_back(std::move(p));
    }
    return d;
  }();
  return data;
}

void BM_SetOfSettingIdsInsertAndFind(benchmark::State& state) {
  const Data& d = GetData();
  for (auto _ : state) {
    SetOfSettingIds oSet;
    for (const SettingIdentifier& kro : d.vIds) oSet.InsertSetting(kro);
    int cFound = 0;
    for (const SettingIdentifier& kro : d.vIds) cFound += oSet.Contains(kro) ? 1 : 0;
    benchmark::DoNotOptimize(cFound);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_StdSetOfPathsInsertAndFind(benchmark::State& state) {
  const Data& d = GetData();
  for (auto _ : state) {
    std::set<Path> oSet;
    for (const Path& kro : d.vPaths) oSet.insert(kro);
    int cFound = 0;
    for (const Path& kro : d.vPaths) cFound += oSet.count(kro) != 0 ? 1 : 0;
    benchmark::DoNotOptimize(cFound);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

}  // namespace

BENCHMARK(BM_SetOfSettingIdsInsertAndFind)
    ->Name("SetOfSettingIds/InsertAndFind")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdSetOfPathsInsertAndFind)->Name("StdSetOfPaths/InsertAndFind")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
