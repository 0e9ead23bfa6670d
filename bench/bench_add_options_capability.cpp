// Merging 50 new option values into a stored supported-values list of 200,
// through the capabilities manager, against the merge a user would write by
// hand with std::vector and std::unordered_set under the same order rules
// (five or more given: distinct, those held dropped, the rest appended in
// ascending order). Each iteration starts again from the list of 200; the
// reset is not timed (manual time around the merge alone).
//
//   CapabilitiesManager/AddOptionsCapabilityMerge   AddOptionsCapability(..., fMerge = true)
//   HandWrittenMerge/VectorAndUnorderedSet          the same merge on a vector of value numbers
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "../datamodel/datamodeldll/tests/CapabilitiesTestModel.h"
#include "BenchMain.h"
#include "ValueId.h"

namespace {

using namespace capabilitiestests;

constexpr int32_t kFirstValue = 6800;
constexpr int kStored = 200;
constexpr int kNew = 50;

// The stored values in order, and the new ones given in a scrambled order.
std::vector<int32_t> StoredNumbers() {
  std::vector<int32_t> v;
  for (int i = 0; i < kStored; ++i) v.push_back(kFirstValue + 2 * i);
  return v;
}
std::vector<int32_t> NewNumbers() {
  std::vector<int32_t> v;
  for (int i = 0; i < kNew; ++i) v.push_back(kFirstValue + 2 * ((i * 37) % kNew) + 1);
  return v;
}
std::vector<ValueId> AsValues(const std::vector<int32_t>& krv) {
  std::vector<ValueId> v;
  for (int32_t n : krv) v.emplace_back(static_cast<DM::tagValueEnum>(n));
  return v;
}

void BM_AddOptionsCapabilityMerge(benchmark::State& state) {
  CapabilitiesTestModel oModel;
  Support(oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_MEDIA_TYPE});
  CapabilitiesManager& roManager = oModel.m_oCapabilities;
  const SettingIdentifier koMediaType(DM::FEAT_MEDIA_TYPE);
  const std::vector<ValueId> kvStored = AsValues(StoredNumbers());
  const std::vector<ValueId> kvNew = AsValues(NewNumbers());
  for (auto _ : state) {
    roManager.AddOptionsCapability(koMediaType, kvStored, false);
    const auto tStart = std::chrono::steady_clock::now();
    roManager.AddOptionsCapability(koMediaType, kvNew, true);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count());
  }
  std::vector<ValueId> vResult;
  roManager.GetSupportedValues(koMediaType, vResult);
  if (vResult.size() != kStored + kNew) state.SkipWithError("the merge did not append the new values");
}

void BM_HandWrittenMerge(benchmark::State& state) {
  const std::vector<int32_t> kvStored = StoredNumbers();
  const std::vector<int32_t> kvNew = NewNumbers();
  std::vector<int32_t> vList;
  for (auto _ : state) {
    vList = kvStored;
    const auto tStart = std::chrono::steady_clock::now();
    std::unordered_set<int32_t> setHeld(vList.begin(), vList.end());
    std::vector<int32_t> vAdded;
    for (int32_t n : kvNew)
      if (setHeld.insert(n).second) vAdded.push_back(n);
    std::sort(vAdded.begin(), vAdded.end());
    vList.insert(vList.end(), vAdded.begin(), vAdded.end());
    benchmark::DoNotOptimize(vList.data());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count());
  }
  if (vList.size() != kStored + kNew) state.SkipWithError("the merge did not append the new values");
}

}  // namespace

BENCHMARK(BM_AddOptionsCapabilityMerge)->Name("CapabilitiesManager/AddOptionsCapabilityMerge")->UseManualTime();
BENCHMARK(BM_HandWrittenMerge)->Name("HandWrittenMerge/VectorAndUnorderedSet")->UseManualTime();

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
