// The interface's data source integrating its features into a model, against
// a source that adds the same features (as supported members of the job) with
// a default for each of the simple kinds from a table, through the same
// capabilities integrator. Both build a fresh model per iteration. Goal: the
// interface's source at most 1.5x the table loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "BooleanFeatureRef.h"
#include "DataModelManager.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIDataSource.h"
#include "ValueId.h"

namespace {

// The controller family the interface's source reads first.
class FamilySource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    const FeatureId koFamily(CXString(u"kvnd-printer-controller-family"));
    FeatureIdList o;
    o.AddFeature(koFamily);
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), o, true);
    const ValueId koMorvel(static_cast<DataModelIds::tagValueEnum>(8434));
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(SettingIdentifier(koFamily), {koMorvel}, true);
    ro.GetDefaultSettings().GetOptionFeature(koFamily).SetValue(koMorvel, true, false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// The same features from a table, each simple kind with a default.
class TableSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    FeatureIdList oJob;
    const auto kv = UIDataSource::declaredFeatureKinds();
    for (const auto& [kpsz, kc] : kv) oJob.AddFeature(FeatureId(CXString(kpsz)));
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    ListOfFeaturesRef oDefaults = ro.GetDefaultSettings();
    for (const auto& [kpsz, kc] : kv) {
      const FeatureId ko{CXString(kpsz)};
      if (kc == 'B') oDefaults.GetBooleanFeature(ko).SetValue(false);
      if (kc == 'I') oDefaults.GetIntegerFeature(ko).SetValue(0);
      if (kc == 'T') oDefaults.GetStringFeature(ko).SetValue(CXString());
    }
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

template <class Source>
void Run(benchmark::State& state) {
  ordantest::FreshPlatformRoot oRoot;
  if (!oRoot.Enter("bench-uids", u"bencher", false)) {
    state.SkipWithError("no platform root");
    return;
  }
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  ProductData oProduct;
  ProductStringLoader oLoader(oProduct);
  for (auto _ : state) {
    FamilySource oFamily;
    std::unique_ptr<DataSource> apoSource;
    if constexpr (std::is_same_v<Source, UIDataSource>)
      apoSource = std::make_unique<UIDataSource>(oProduct, nullptr);
    else
      apoSource = std::make_unique<Source>();
    {
      DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr, false, false);
      std::vector<DataSource*> v{&oFamily, apoSource.get()};
      oModel.PopulateFromSourceData(v, false);
      benchmark::DoNotOptimize(&oModel);
    }
  }
  TextResourceLoader::ForgetThreadsForTesting();
  oRoot.Leave();
}

void BM_UIDataSourceIntegration(benchmark::State& state) { Run<UIDataSource>(state); }
void BM_TableLoopIntegration(benchmark::State& state) { Run<TableSource>(state); }

}  // namespace

BENCHMARK(BM_UIDataSourceIntegration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableLoopIntegration)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
