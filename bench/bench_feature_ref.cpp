// Reading one existing integer setting through its typed reference, against
// the direct read of the settings store a caller would otherwise write. Both
// read the same store: seven integer features inside media-col in each of
// ten items of insert-sheet, in the current settings of a small model.
//
//   IntegerFeatureRef/GetValue   IntegerFeatureRef::GetValue of
//                                (200, 2), (210, -1), (43, -1)
//   Settings/GetIntegerValue     Settings::GetIntegerValue of the same path
#include <benchmark/benchmark.h>

#include <cstdint>

#include "../datamodel/FeatureRef/tests/FeatureRefTestModel.h"
#include "BenchIntegerFeatures.h"
#include "BenchMain.h"
#include "IntegerFeatureRef.h"
#include "IntegerValue.h"

namespace {

using featurereftests::FeatureRefTestModel;
namespace DM = DataModelIds;

using bench::kaIntegerFeatures;
constexpr unsigned kItems = 10;

void Fill(FeatureRefTestModel& roModel) {
  for (unsigned i = 0; i < kItems; ++i)
    for (DM::tagFeatureEnum n : kaIntegerFeatures)
      roModel.Store(SettingIdentifier(DM::FEAT_PAGE_INSERT, i, DM::FEAT_MEDIA_COL, n),
                    OdqUniquePtr<AttributeValue>(new IntegerValue(static_cast<int>(i) * 1000 + n)));
}

const SettingIdentifier& Path() {
  static const SettingIdentifier koPath(DM::FEAT_PAGE_INSERT, 2u, DM::FEAT_MEDIA_COL,
                                        DM::FEAT_COPIES);
  return koPath;
}

void BM_IntegerFeatureRefGetValue(benchmark::State& state) {
  FeatureRefTestModel oModel;
  Fill(oModel);
  const IntegerFeatureRef koRef(oModel.GetFeatureRefComponents(), Path());
  for (auto _ : state) {
    int iValue = 0;
    benchmark::DoNotOptimize(koRef.GetValue(iValue, DM::E_ASSERT_IF_UNSUPPORTED));
    benchmark::DoNotOptimize(iValue);
  }
}

void BM_SettingsGetIntegerValue(benchmark::State& state) {
  FeatureRefTestModel oModel;
  Fill(oModel);
  const Settings& kroSettings = oModel.Current();
  const SettingIdentifier koPath(Path());
  for (auto _ : state) {
    int32_t iValue = 0;
    benchmark::DoNotOptimize(kroSettings.GetIntegerValue(koPath, iValue));
    benchmark::DoNotOptimize(iValue);
  }
}

}  // namespace

BENCHMARK(BM_IntegerFeatureRefGetValue)->Name("IntegerFeatureRef/GetValue");
BENCHMARK(BM_SettingsGetIntegerValue)->Name("Settings/GetIntegerValue");

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
