// A job of 200 settings (job-level choices, 60 exception pages with their
// sides and trays, 60 inserts with their trays) imported as an attribute-bytes
// list into a model with every job option handler attached, against the same
// import into the same model without them; both import the same bytes,
// made in a model of the device alone. Two versions of the job take turns,
// so that every import changes settings the handlers follow:
//
//   ImportWithHandlers     the handlers of trays, offsets, staples, eco
//                          features, image shifts, accounting, the fax
//                          confirmation, hold times, booklet trims, special
//                          pages, and the UI data source's observers
//   ImportWithoutHandlers  the device's source alone
//
// Goal: an import with every handler at most 20 ms, what a user waits for
// when a job's settings arrive; the import without them is shown beside it.
// It is no floor for the import with them: most of either is the model's
// required-feature enforcement over the 120 pages, whose capability reads
// cost less in a model where anything else observes the current settings
// (the delay handler alone, which does nothing on this job, takes the
// device-only import from about 4.0 to 2.6 ms on two cores), so "with" may
// measure below "without" (3.0 against 4.0 ms) without the handlers being
// free.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchEnglishRoot.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "DataModelManager.h"
#include "JobOptionHandlersRig.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"

namespace {

namespace DM = DataModelIds;
using joboptionrig::RigPath;

constexpr unsigned kuiPages = 60;

void SetNum(DataModelManager& ro, const SettingIdentifier& kro, int i) {
  ro.GetOptionFeature(kro).SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
}

// One version of the job: the job-level choices and the special pages.
AttributeBytesRawList MakeJob(DataModelManager& ro, bool fSecond) {
  ro.BeginMassSet();
  SetNum(ro, RigPath({u"media-col", u"input-tray"}), fSecond ? 7154 : 7153);
  SetNum(ro, RigPath({u"sides"}), fSecond ? 5421 : 5420);
  SetNum(ro, RigPath({u"kvnd-page-layout"}), fSecond ? 7241 : 7240);
  SetNum(ro, RigPath({u"kvnd-image-shift-options"}), fSecond ? 8171 : 8170);
  SetNum(ro, RigPath({u"kvnd-ms-orientation"}), fSecond ? 5011 : 5010);
  SetNum(ro, RigPath({u"job-sheets"}), fSecond ? 9585 : 9586);
  for (const char16_t* pszList : {u"page-overrides", u"insert-sheet"}) {
    ListOfValuesRef oList = ro.GetListOfValues(RigPath({pszList}));
    oList.DeleteAllItems();
    for (unsigned i = 0; i < kuiPages; ++i) {
      ListOfFeaturesRef oPage = oList.CreateListOfFeatures();
      const bool kfOdd = ((i & 1) != 0) != fSecond;
      if (pszList[0] == u'p') oPage.GetOptionFeature(FeatureId(CXString(u"sides"))).SetValue(
          ValueId(static_cast<DM::tagValueEnum>(kfOdd ? 5421 : 5420)), true, false);
      oPage.GetListOfFeatures(FeatureId(CXString(u"media-col")))
          .GetOptionFeature(FeatureId(CXString(u"input-tray")))
          .SetValue(ValueId(static_cast<DM::tagValueEnum>(kfOdd ? 7154 : 7153)), true, false);
    }
  }
  ro.EndMassSet();
  const OdqUniquePtr<AttributeBytesListTranslator> kapo =
      ro.GetAttributeBytesListTranslator(DM::FPE_DEVMODE_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  return kapo->ExportSettings();
}

void Run(benchmark::State& state, bool fHandlers) {
  bench::EnglishRoot oRoot;
  if (!oRoot.Enter("bench-joboptions")) {
    state.SkipWithError("no platform root");
    return;
  }
  {
    ProductData oProduct;
    ProductStringLoader oLoader(oProduct);
    joboptionrig::RigDevice oDevice;
    joboptionrig::RigHandlers oHandlers(oProduct);
    std::vector<DataSource*> v{&oDevice};
    if (fHandlers)
      for (DataSource* p : oHandlers.Sources()) v.push_back(p);
    // Both cases import the same bytes: the two versions made once in a
    // model of the device's source alone, whatever the handlers would make
    // of them in their own.
    joboptionrig::RigDevice oJobDevice;
    std::vector<DataSource*> vJobSources{&oJobDevice};
    DataModelManager oJobModel(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr, false, false);
    oJobModel.PopulateFromSourceData(vJobSources, false);
    const AttributeBytesRawList kaoJobs[] = {MakeJob(oJobModel, false), MakeJob(oJobModel, true)};
    DataModelManager oModel(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr, false, false);
    oModel.PopulateFromSourceData(v, false);
    if (fHandlers) oHandlers.Start(oModel);
    const OdqUniquePtr<AttributeBytesListTranslator> kapo =
        oModel.GetAttributeBytesListTranslator(DM::FPE_DEVMODE_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    unsigned uiTurn = 0;
    for (auto _ : state) {
      oModel.BeginMassSet();
      kapo->ImportSettings(kaoJobs[uiTurn++ & 1], AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                           AttributeTranslator::E_ACTION_REPLACE);
      oModel.EndMassSet();
    }
    state.counters["list_bytes"] = static_cast<double>(kaoJobs[0].GetAttributeBytesRawListState().size());
  }
}

void BM_ImportWithHandlers(benchmark::State& state) { Run(state, true); }
void BM_ImportWithoutHandlers(benchmark::State& state) { Run(state, false); }

}  // namespace

// Real time: what a handler hands to another thread is the user's wait too.
BENCHMARK(BM_ImportWithHandlers)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ImportWithoutHandlers)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
