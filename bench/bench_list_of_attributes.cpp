// A member of a 300-member collection found by its FeatureId
// (ListOfAttributes::FindAttribute) against std::unordered_map<int32_t,
// Attribute*>::find on the same feature numbers, looked up in the same order.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Attribute.h"
#include "BenchMain.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"

namespace {

constexpr int kMembers = 300;

// Built-in feature numbers, spread like a settings tree's.
std::vector<int32_t> FeatureNumbers() {
  std::vector<int32_t> v;
  for (int i = 0; i < kMembers; ++i) v.push_back(3 + (i * 7) % 1170);
  return v;
}

struct Collection {
  Collection() {
    for (int32_t n : FeatureNumbers()) {
      const FeatureId oId(static_cast<DataModelIds::tagFeatureEnum>(n));
      Attribute& ro = oList.AddAttribute(Attribute(oId, IntegerValue(n)));
      mapReference.emplace(n, &ro);
      vLookups.push_back(oId);
    }
  }
  ListOfAttributes oList;
  std::unordered_map<int32_t, Attribute*> mapReference;
  std::vector<FeatureId> vLookups;
};

void BM_ListOfAttributesFindByFeatureId(benchmark::State& state) {
  Collection o;
  for (auto _ : state)
    for (const FeatureId& kro : o.vLookups) benchmark::DoNotOptimize(o.oList.FindAttribute(kro));
  state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_ListOfAttributesFindByFeatureId);

void BM_UnorderedMapFindByFeatureNumber(benchmark::State& state) {
  Collection o;
  for (auto _ : state)
    for (const FeatureId& kro : o.vLookups) benchmark::DoNotOptimize(o.mapReference.find(kro.GetFeatureEnum())->second);
  state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_UnorderedMapFindByFeatureNumber);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {.fSecondThread = true}); }
