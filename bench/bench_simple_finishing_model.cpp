// A simple-finisher product's model built from its source data (offered
// finishings with staples, punches, folds and booklets, and its installed
// finisher, punch unit and booklet module) and its constraint engine
// initialised, with the simple finishing page's manager and all its rules
// integrated, against the same model without them:
//
//   ModelWithSimpleFinishing     the facts, then the manager: its features,
//                                capability rules, mirrors and exclusions,
//                                and its first current settings
//   ModelWithoutSimpleFinishing  the facts alone
//
// Both models carry one rule of their own, so that the constraint engine is
// initialised in both (a product always has some): its fixed start-up cost
// is then in the baseline, as on a real product.
//
// Only the build is timed; the model's teardown is outside the measurement.
//
// Goal: a build with the finishing page at most 20 ms, what a user waits for
// when the driver opens; the build without it is shown beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchEnglishRoot.h"
#include "../uicomponent/Misc/tests/SimpleFinishingTestModel.h"
#include "Condition.h"
#include "ConstraintMkIIOptions.h"

namespace {

namespace DM = DataModelIds;
using namespace simplefinishingtest;

SfmFacts BenchFacts() {
  SfmFacts o;
  o.vFinishings = {u"3", u"20", u"28", u"2000", u"44", u"90", u"91", u"92", u"5", u"1000", u"1003", u"1004", u"1011",
                   u"110", u"111", u"254"};
  o.vOutputUnits = {u"hvf", u"office-finisher", u"hvf-bm", u"not-installed"};
  o.vPunchUnits = {u"punch-2-3-4-hole-stack", u"punch-2-hole-stack", u"punch-3-hole-stack", u"not-installed"};
  o.pszBookletModule = u"installed";
  o.fnMore = [](SourceDataIntegratorInterfaces& ro) {
    const ConstrainableFeature koModule(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                                          DM::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL));
    const ValueId koOut = Val(u"installable-booklet-module-actual", u"not-installed");
    const ValueId koIn = Val(u"installable-booklet-module-actual", u"installed");
    ro.GetConstraintsIntegrator().AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(
        new ConstraintMkIIDefinition(Condition(koModule, DM::EQUAL_TO, koOut.GetValueEnum()),
                                     Condition(koModule, DM::NOT_EQUAL_TO, koIn.GetValueEnum()), ConstraintMkIIOptions())));
  };
  return o;
}

void Run(benchmark::State& state, bool fFinishing) {
  bench::EnglishRoot oRoot;
  if (!oRoot.Enter("bench-simplefinishing")) {
    state.SkipWithError("no platform root");
    return;
  }
  {
    ProductData oProduct;
    ProductStringLoader oLoader(oProduct);
    const SfmFacts koFacts = BenchFacts();
    size_t cRules = 0;
    for (auto _ : state) {
      auto apoFacts = std::make_unique<handlertest::FactsSource>();
      apoFacts->m_fnFacts = [&koFacts](SourceDataIntegratorInterfaces& ro) { AddFacts(ro, koFacts); };
      auto apoFinishing = std::make_unique<SimpleFinishingSource>(&oProduct);
      apoFinishing->m_sFinisherDocument = kSimpleFinisherDocument;
      std::vector<DataSource*> v{apoFacts.get()};
      if (fFinishing) v.push_back(apoFinishing.get());
      auto apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader,
                                                         nullptr, false, false);
      apoModel->PopulateFromSourceData(v, true);
      cRules = apoFinishing->m_oInterfaces.m_vRules.size();
      benchmark::DoNotOptimize(cRules);
      // Taking the model down is not building it.
      state.PauseTiming();
      apoModel.reset();
      apoFinishing.reset();
      apoFacts.reset();
      state.ResumeTiming();
    }
    state.counters["rules"] = static_cast<double>(cRules);
  }
}

void BM_ModelWithSimpleFinishing(benchmark::State& state) { Run(state, true); }
void BM_ModelWithoutSimpleFinishing(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(BM_ModelWithSimpleFinishing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelWithoutSimpleFinishing)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
