// The support test of a setting three levels down whose answer the
// capabilities manager has cached, against the container a user would pick
// for a keyed store of the same answers: std::map from (feature, item index)
// vectors to bool. Both hold the answers of the same 70 settings: seven
// media features inside media-col in each of ten items of insert-sheet.
//
//   CapabilitiesManager/IsSupported   IsSupported of (200, 2), (210, -1), (175, -1)
//   StdMapOfPaths/Find                std::map::find of the same path
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "../datamodel/datamodeldll/tests/CapabilitiesTestModel.h"
#include "BenchMain.h"

namespace {

using namespace capabilitiestests;
using Path = std::vector<std::pair<int, int>>;

constexpr int32_t kaMediaFeatures[] = {DM::FEAT_MEDIA_SIZE,        DM::FEAT_MEDIA_COLOR,
                                       DM::FEAT_MEDIA_TYPE,        DM::FEAT_MEDIA_ORDER_COUNT,
                                       DM::FEAT_MEDIA_DESCRIPTION, DM::FEAT_MEDIA_WEIGHT_METRIC,
                                       DM::FEAT_MEDIA_PRE_PRINTED};
constexpr unsigned kItems = 10;

void BM_CapabilitiesManagerIsSupported(benchmark::State& state) {
  CapabilitiesTestModel oModel;
  Settings& roCapabilities = oModel.Capabilities();
  Support(roCapabilities, SettingIdentifier(), {DM::FEAT_PAGE_INSERT});
  Support(roCapabilities, SettingIdentifier(DM::FEAT_PAGE_INSERT), {DM::FEAT_MEDIA_COL});
  roCapabilities.SetListOfFeatureValues(
      SettingIdentifier(SettingIdentifier(DM::FEAT_PAGE_INSERT, DM::FEAT_MEDIA_COL),
                        DM::CAPTYPE_SUPPORTED_FEATURES),
      Features({DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_COLOR, DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_ORDER_COUNT,
                DM::FEAT_MEDIA_DESCRIPTION, DM::FEAT_MEDIA_WEIGHT_METRIC, DM::FEAT_MEDIA_PRE_PRINTED}));
  CapabilitiesManager& roManager = oModel.m_oCapabilities;
  for (unsigned i = 0; i < kItems; ++i)
    for (int32_t n : kaMediaFeatures)
      roManager.IsSupported(SettingIdentifier(DM::FEAT_PAGE_INSERT, i, DM::FEAT_MEDIA_COL, F(n)), true,
                            true);
  const SettingIdentifier oPath(DM::FEAT_PAGE_INSERT, 2u, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
  if (!roManager.IsSupported(oPath, true, true)) state.SkipWithError("the setting is not supported");
  for (auto _ : state) benchmark::DoNotOptimize(roManager.IsSupported(oPath, true, true));
}

void BM_StdMapOfPathsFind(benchmark::State& state) {
  std::map<Path, bool> mapAnswers;
  for (unsigned i = 0; i < kItems; ++i)
    for (int32_t n : kaMediaFeatures)
      mapAnswers[Path{{DM::FEAT_PAGE_INSERT, static_cast<int>(i)}, {DM::FEAT_MEDIA_COL, -1}, {n, -1}}] =
          true;
  const Path oPath{{DM::FEAT_PAGE_INSERT, 2}, {DM::FEAT_MEDIA_COL, -1}, {DM::FEAT_MEDIA_TYPE, -1}};
  for (auto _ : state) {
    auto it = mapAnswers.find(oPath);
    benchmark::DoNotOptimize(it->second);
  }
}

}  // namespace

BENCHMARK(BM_CapabilitiesManagerIsSupported)->Name("CapabilitiesManager/IsSupported");
BENCHMARK(BM_StdMapOfPathsFind)->Name("StdMapOfPaths/Find");

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
