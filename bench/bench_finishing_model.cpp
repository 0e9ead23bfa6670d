// Building the model of a multi-finisher product: a device source offering
// staples, centre and four staples, 2-, 3- and 4-hole punches at four edges,
// z-folds, folds, booklets, binding and the booklet maker, with three
// finishers and two punch units installable, against the same model without
// the finishing handler:
//
//   BuildWithFinishingHandler     the handler picks the multi manager, which
//                                 declares its features and integrates every
//                                 rule of the three tables; the engine is
//                                 initialised with them
//   BuildWithoutFinishingHandler  the device's source alone
//
// The device carries one rule of its own, so that the constraint engine is
// initialised in both models (a product always has some rules): its fixed
// start-up cost is then in the baseline, as on a real product, and not
// charged to the handler.
//
// Only the build is timed; the model's teardown is outside the measurement.
//
// Goal: a build with the handler at most 20 ms, what a user waits for when
// the driver opens; the build without it is shown beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchEnglishRoot.h"
#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIFinishingHandler.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

FeatureId BfmFeature(const char16_t* psz) { return FeatureId(CXString(psz)); }

class BfmDevice : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    for (const char16_t* p : {u"finishings", u"installable-options-actual-col", u"kvnd-booklet", u"copies"})
      oJob.AddFeature(BfmFeature(p));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_JOB), oJob, true);
    const FeatureId koInstalled = BfmFeature(u"installable-options-actual-col");
    FeatureIdList oUnits;
    oUnits.AddFeature(BfmFeature(u"installable-output-delivery-unit-actual"));
    oUnits.AddFeature(BfmFeature(u"installable-hole-punch-unit-actual"));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(koInstalled), oUnits, true);
    std::vector<ValueId> v;
    for (const char16_t* p : {u"13",   u"20",   u"21",  u"22",  u"23",  u"28",  u"29",  u"30",  u"31",  u"32",
                              u"33",   u"34",   u"35",  u"40",  u"41",  u"42",  u"43",  u"90",  u"91",  u"92",
                              u"93",   u"94",   u"95",  u"96",  u"1011", u"1008", u"1000", u"1003", u"110", u"111",
                              u"50",   u"52",   u"255", u"257"})
      v.emplace_back(BfmFeature(u"finishings"), CXString(p));
    roCaps.AddOptionsCapability(SettingIdentifier(BfmFeature(u"finishings").GetFeatureEnum()), v, true);
    const auto kfnUnits = [&](const char16_t* pszLeaf, std::initializer_list<const char16_t*> il) {
      const FeatureId koLeaf = BfmFeature(pszLeaf);
      std::vector<ValueId> vUnits;
      for (const char16_t* p : il) vUnits.emplace_back(koLeaf, CXString(p));
      const SettingIdentifier koSetting(koInstalled, koLeaf);
      roCaps.AddOptionsCapability(koSetting, vUnits, true);
      ro.GetDefaultSettings().GetOptionFeatureFromContext(koSetting).SetValue(vUnits.front(), true, false);
    };
    kfnUnits(u"installable-output-delivery-unit-actual", {u"d-booklet-maker-fold", u"pr-finisher-ftm", u"offset-catch-tray"});
    kfnUnits(u"installable-hole-punch-unit-actual", {u"punch-2-and-4-hole-stack", u"punch-2-and-3-hole-stack"});
    // A rule that never changes anything: one punch unit is never the other.
    const FeatureId koPunch = BfmFeature(u"installable-hole-punch-unit-actual");
    const ConstrainableFeature koUnit(SettingIdentifier(koInstalled, koPunch));
    const ValueId koFirst(koPunch, CXString(u"punch-2-and-4-hole-stack"));
    const ValueId koSecond(koPunch, CXString(u"punch-2-and-3-hole-stack"));
    ro.GetConstraintsIntegrator().AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(
        new ConstraintMkIIDefinition(Condition(koUnit, DM::EQUAL_TO, koFirst.GetValueEnum()),
                                     Condition(koUnit, DM::NOT_EQUAL_TO, koSecond.GetValueEnum()),
                                     ConstraintMkIIOptions())));
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

void Run(benchmark::State& state, bool fHandler) {
  bench::EnglishRoot oRoot;
  if (!oRoot.Enter("bench-finishing")) {
    state.SkipWithError("no platform root");
    return;
  }
  {
    ProductData oProduct;
    ProductStringLoader oLoader(oProduct);
    for (auto _ : state) {
      auto apoDevice = std::make_unique<BfmDevice>();
      auto apoHandler = std::make_unique<UIFinishingHandler>(oProduct);
      std::vector<DataSource*> v{apoDevice.get()};
      if (fHandler) v.push_back(apoHandler.get());
      auto apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader,
                                                         nullptr, false, false);
      apoModel->PopulateFromSourceData(v, true);
      benchmark::DoNotOptimize(apoHandler->getFinishingCapabilityManager());
      // Taking the model down is not building it.
      state.PauseTiming();
      apoModel.reset();
      apoHandler.reset();
      apoDevice.reset();
      state.ResumeTiming();
    }
  }
}

void BM_BuildWithFinishingHandler(benchmark::State& state) { Run(state, true); }
void BM_BuildWithoutFinishingHandler(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(BM_BuildWithFinishingHandler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildWithoutFinishingHandler)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
