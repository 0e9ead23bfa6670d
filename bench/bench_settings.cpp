// Reading one integer setting three levels down in a settings store, against
// the container a user would pick for a keyed store of the same paths:
// std::map from (feature, item index) vectors to ints. Both hold the same
// 70 settings: seven integer features inside media-col in each of ten items
// of insert-sheet.
//
//   Settings/GetIntegerValue   Settings::GetIntegerValue of
//                              (200, 2), (210, -1), (43, -1)
//   StdMapOfPaths/Find         std::map::find of the same path
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "BenchIntegerFeatures.h"
#include "BenchMain.h"
#include "DataModelIds.h"
#include "DefaultSettings.h"
#include "EventObserverManager.h"
#include "FeatureChangeObserverManager.h"
#include "IntegerValue.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsContext.h"

namespace {

namespace DM = DataModelIds;
using Path = std::vector<std::pair<int32_t, int16_t>>;

using bench::kaIntegerFeatures;
constexpr unsigned kItems = 10;

void BM_SettingsGetIntegerValue(benchmark::State& state) {
  FeatureChangeObserverManager oFeatureChanges(CXString(u"DataModelFeatureChangeObserverManager"), true);
  EventObserverManager oEvents(CXString(u"DataModelEventObserverManager"), true);
  const SettingsContext oContext(SettingsInstanceId(DM::SETTINGS_CURRENT), oFeatureChanges, oEvents, nullptr, false, false,
                                 nullptr, nullptr, nullptr, nullptr, true, DM::IOECONTEXT_EXCLUSIVE,
                                 DefaultSettings::DEFAULT_SETTINGS_ACTIVE);
  Settings oSettings(oContext);
  for (unsigned i = 0; i < kItems; ++i)
    for (DM::tagFeatureEnum n : kaIntegerFeatures)
      oSettings.SetValue(SettingIdentifier(DM::FEAT_PAGE_INSERT, i, DM::FEAT_MEDIA_COL, n),
                         OdqUniquePtr<AttributeValue>(new IntegerValue(static_cast<int>(i) * 1000 + n)));
  const SettingIdentifier oPath(DM::FEAT_PAGE_INSERT, 2u, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES);
  for (auto _ : state) {
    int32_t iValue = 0;
    benchmark::DoNotOptimize(oSettings.GetIntegerValue(oPath, iValue));
    benchmark::DoNotOptimize(iValue);
  }
}

void BM_StdMapOfPathsFind(benchmark::State& state) {
  std::map<Path, int> mapValues;
  for (unsigned i = 0; i < kItems; ++i)
    for (DM::tagFeatureEnum n : kaIntegerFeatures)
      mapValues[Path{{DM::FEAT_PAGE_INSERT, static_cast<int16_t>(i)}, {DM::FEAT_MEDIA_COL, -1}, {n, -1}}] =
          static_cast<int>(i) * 1000 + n;
  const Path oPath{{DM::FEAT_PAGE_INSERT, 2}, {DM::FEAT_MEDIA_COL, -1}, {DM::FEAT_COPIES, -1}};
  for (auto _ : state) {
    auto it = mapValues.find(oPath);
    benchmark::DoNotOptimize(it->second);
  }
}

}  // namespace

BENCHMARK(BM_SettingsGetIntegerValue)->Name("Settings/GetIntegerValue");
BENCHMARK(BM_StdMapOfPathsFind)->Name("StdMapOfPaths/Find");

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
