// GetPageSizes of the application feature services over the full page-size
// dictionary, by platform paper id and by width and length, for every size
// of the table in turn, against what a user would write over the same
// entries: a std::unordered_map from id to entries, and a linear scan of a
// std::vector of (short, long) whole millimetres with the dictionary's own
// millimetre rounding. The services answer without a printer, as a process
// without a model does before any cache is stored.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ApplicationFeatureServices.h"
#include "BenchMain.h"
#include "BenchPlatformRoot.h"
#include "Dimension.h"
#include "PageSize.h"
#include "PageSizeDictionary.h"

namespace {

namespace DM = DataModelIds;

const std::vector<DM::PageSizeTypeEnum>& BenchTypes() {
  static const std::vector<DM::PageSizeTypeEnum> kv = {
      DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE, DM::PAGE_SIZE_TYPE_MS_STANDARD,
      DM::PAGE_SIZE_TYPE_PRIVATE, DM::PAGE_SIZE_TYPE_ODQ_CUSTOM};
  return kv;
}

// The same rounding as the dictionary's dimension key: whole millimetres.
int32_t BenchWholeMm(const Dimension& kro) {
  return static_cast<int32_t>(kro.GetDoubleValue(Dimension::UNITS_MMS, 0, 0.499999));
}

struct Fixture {
  Fixture() : oServices(nullptr, INVALID_HANDLE_VALUE) {
    pDictionary = oServices.GetPageSizeDictionary(false);
    for (DM::PageSizeTypeEnum eType : BenchTypes())
      for (const PageSizeDictionaryEntry* kp : pDictionary->GetPageSizeEntryRefs(eType)) vEntries.push_back(kp);
    for (const PageSizeDictionaryEntry* kp : vEntries) {
      if (kp->GetMsId() != 0) {
        if (mapById[kp->GetMsId()].empty()) vIds.push_back(kp->GetMsId());
        mapById[kp->GetMsId()].push_back(kp);
      }
      int32_t iW = BenchWholeMm(kp->GetWidth());
      int32_t iL = BenchWholeMm(kp->GetLength());
      if (iL < iW) std::swap(iW, iL);
      vBySides.push_back({iW, iL, kp});
      vSides.push_back({kp->GetWidth(), kp->GetLength()});
    }
  }
  struct Sides {
    int32_t iShort, iLong;
    const PageSizeDictionaryEntry* kpEntry;
  };
  ApplicationFeatureServices oServices;
  PageSizeDictionary* pDictionary = nullptr;
  std::vector<const PageSizeDictionaryEntry*> vEntries;
  std::unordered_map<int, std::vector<const PageSizeDictionaryEntry*>> mapById;
  std::vector<int> vIds;
  std::vector<Sides> vBySides;
  std::vector<std::pair<Dimension, Dimension>> vSides;
};

Fixture& TheFixture() {
  static bench::PlatformRootForRun oRoot("application-page-sizes");
  static Fixture oFixture;
  return oFixture;
}

void BM_GetPageSizesByIdServices(benchmark::State& state) {
  Fixture& ro = TheFixture();
  for (auto _ : state) {
    for (int iId : ro.vIds) {
      ApplicationFeatureServicesBase::PageSizeVector v = ro.oServices.GetPageSizes(iId, true);
      benchmark::DoNotOptimize(v.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(ro.vIds.size()));
}
BENCHMARK(BM_GetPageSizesByIdServices);

void BM_GetPageSizesByIdUnorderedMap(benchmark::State& state) {
  Fixture& ro = TheFixture();
  for (auto _ : state) {
    for (int iId : ro.vIds) {
      ApplicationFeatureServicesBase::PageSizeVector v;
      const auto it = ro.mapById.find(iId);
      if (it != ro.mapById.end())
        for (const PageSizeDictionaryEntry* kp : it->second)
          if (!kp->IsFlaggedForDeletion()) v.emplace_back(*ro.pDictionary, *kp);
      benchmark::DoNotOptimize(v.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(ro.vIds.size()));
}
BENCHMARK(BM_GetPageSizesByIdUnorderedMap);

void BM_GetPageSizesBySidesServices(benchmark::State& state) {
  Fixture& ro = TheFixture();
  for (auto _ : state) {
    for (const auto& kroSides : ro.vSides) {
      ApplicationFeatureServicesBase::PageSizeVector v =
          ro.oServices.GetPageSizes(kroSides.second, kroSides.first, false, false);
      benchmark::DoNotOptimize(v.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(ro.vSides.size()));
}
BENCHMARK(BM_GetPageSizesBySidesServices);

void BM_GetPageSizesBySidesVectorScan(benchmark::State& state) {
  Fixture& ro = TheFixture();
  for (auto _ : state) {
    for (const auto& kroSides : ro.vSides) {
      int32_t iShort = BenchWholeMm(kroSides.second);
      int32_t iLong = BenchWholeMm(kroSides.first);
      if (iLong < iShort) std::swap(iShort, iLong);
      ApplicationFeatureServicesBase::PageSizeVector v;
      for (const Fixture::Sides& kro : ro.vBySides)
        if (kro.iShort == iShort && kro.iLong == iLong && !kro.kpEntry->IsFlaggedForDeletion())
          v.emplace_back(*ro.pDictionary, *kro.kpEntry);
      benchmark::DoNotOptimize(v.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(ro.vSides.size()));
}
BENCHMARK(BM_GetPageSizesBySidesVectorScan);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, bench::ProcessState{true, true}); }
