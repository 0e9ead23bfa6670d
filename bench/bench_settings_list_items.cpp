// Building a long list one item at a time through the settings store: N items
// of insert-sheet, each made by setting copies inside its media-col
// (Settings::SetValue of (200, i), (210, -1), (43, -1) for i = 0 .. N-1),
// against appending the same N integers to a std::vector. A new item's
// setting must cost the same whatever the number of items before it. The
// largest N is the most items a setting identifier can name (index 32767).
//
//   SettingsListItems/SetValue/N   N SetValue calls into a new store
//   StdVector/PushBack/N           N push_back calls into a new vector
//
// Both are torn down outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchMain.h"
#include "DefaultSettings.h"
#include "EventObserverManager.h"
#include "FeatureChangeObserverManager.h"
#include "InsertSheetIntegers.h"
#include "IntegerValue.h"
#include "Settings.h"
#include "SettingsContext.h"

namespace {

namespace DM = DataModelIds;

using namespace insertsheetintegers;

void BM_SettingsListItemsSetValue(benchmark::State& state) {
  const unsigned cItems = static_cast<unsigned>(state.range(0));
  FeatureChangeObserverManager oFeatureChanges(CXString(u"DataModelFeatureChangeObserverManager"), true);
  EventObserverManager oEvents(CXString(u"DataModelEventObserverManager"), true);
  const SettingsContext oContext(SettingsInstanceId(DM::SETTINGS_CURRENT), oFeatureChanges, oEvents, nullptr, false,
                                 false, nullptr, nullptr, nullptr, nullptr, true, DM::IOECONTEXT_EXCLUSIVE,
                                 DefaultSettings::DEFAULT_SETTINGS_ACTIVE);
  std::vector<SettingIdentifier> vPaths;
  vPaths.reserve(cItems);
  for (unsigned i = 0; i < cItems; ++i) vPaths.push_back(Setting(i, DM::FEAT_COPIES));
  for (auto _ : state) {
    auto apoSettings = std::make_unique<Settings>(oContext);
    for (unsigned i = 0; i < cItems; ++i)
      apoSettings->SetValue(
          vPaths[i], OdqUniquePtr<AttributeValue>(new IntegerValue(Value(i, DM::FEAT_COPIES))));
    state.PauseTiming();
    apoSettings.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * cItems);
}

void BM_StdVectorPushBack(benchmark::State& state) {
  const unsigned cItems = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    auto apv = std::make_unique<std::vector<int>>();
    for (unsigned i = 0; i < cItems; ++i) apv->push_back(Value(i, DM::FEAT_COPIES));
    benchmark::DoNotOptimize(apv->data());
    state.PauseTiming();
    apv.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * cItems);
}

}  // namespace

BENCHMARK(BM_SettingsListItemsSetValue)->Name("SettingsListItems/SetValue")->Arg(10000)->Arg(32768)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdVectorPushBack)->Name("StdVector/PushBack")->Arg(10000)->Arg(32768)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
