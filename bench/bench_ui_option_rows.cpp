// The rows of a 300-option feature (tray-name) as an option molecule makes
// them: UIOptionFeatureInitializer::initializeOptions over the molecule's
// rows, then the string generator's text for each row; against a loop
// written by hand that builds the same value, text and flags rows from the
// same capability into a std::vector. Both keep their rows' storage from
// one pass to the next. Goal: at most 3x.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchTrayNameSource.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "ICapabilitiesIntegrator.h"
#include "InterpretedState.h"
#include "ListOfFeaturesRef.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIOptionCapabilityCache.h"
#include "UIOptionEntry.h"
#include "UIOptionFeatureInitializer.h"
#include "ValueId.h"

namespace {

constexpr int kRowsValues = 300;

const std::vector<int32_t>& RowsValues() {
  static const std::vector<int32_t> s_v = bench::DictionaryValuesFrom5400(static_cast<size_t>(kRowsValues));
  return s_v;
}

struct HandRow {
  int iValue;
  CXString csText;
  bool fPresent, fEnabled, fSelected;
};

// The model, its capability and a generator for both measurements.
template <class Body>
void WithRowsModel(benchmark::State& state, Body body) {
  ordantest::FreshPlatformRoot oRoot;
  if (!oRoot.Enter("bench-ui-option-rows", u"bencher", false)) {
    state.SkipWithError("no platform root");
    return;
  }
  {
    ProductData oProduct;
    ProductStringLoader oLoader(oProduct);
    bench::TrayNameSource oSource(RowsValues(), 150);
    DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr, false, false);
    std::vector<DataSource*> vpoSources{&oSource};
    oModel.PopulateFromSourceData(vpoSources, false);
    const SettingIdentifier koFeature(DataModelIds::FEAT_TRAY_NAME);
    UIOptionCapabilityCache oCache(koFeature, oModel);
    UIDataDrivenStringGenerator oStrings(&oModel, &oLoader, &oProduct);
    if (oCache.getOptionCapability() == nullptr || oCache.getOptionCapability()->GetNumberOfValues() != kRowsValues) {
      state.SkipWithError("the capability did not fill");
      return;
    }
    body(oModel, koFeature, *oCache.getOptionCapability(), oStrings);
  }
  oRoot.Leave();
}

}  // namespace

static void BM_InitializeOptionsAndTexts(benchmark::State& state) {
  WithRowsModel(state, [&](DataModelManager& roModel, const SettingIdentifier& kroFeature, const OptionCapability& kroCapability,
                           UIDataDrivenStringGenerator& roStrings) {
    const ListOfFeaturesRef koRoot = roModel.GetFeatures();
    // The molecule's rows are made once, with the molecule; what it does
    // at every refresh is measured.
    UIOptionEntryList l;
    std::vector<UIOptionEntry> vEntries(kRowsValues);
    for (int i = 0; i < kRowsValues; ++i) {
      vEntries[static_cast<size_t>(i)].valueEnum = RowsValues()[static_cast<size_t>(i)];
      l.push_back(&vEntries[static_cast<size_t>(i)]);
    }
    for (auto _ : state) {
      UIOptionFeatureInitializer::initializeOptions(l, kroFeature, roModel, kroCapability, 5, false);
      for (UIOptionEntry* p : l) p->text = roStrings.generateOptionString(koRoot, p->valueEnum, 0, 5);
      benchmark::DoNotOptimize(vEntries.data());
    }
    for (const UIOptionEntry* kp : l)
      if (!kp->visible || kp->text.Compare(ValueId(static_cast<DataModelIds::tagValueEnum>(kp->valueEnum)).GetDisplayString()) != 0)
        state.SkipWithError("a row differs from its option");
  });
}
BENCHMARK(BM_InitializeOptionsAndTexts)->Iterations(3000);

static void BM_HandWrittenRows(benchmark::State& state) {
  WithRowsModel(state, [&](DataModelManager& roModel, const SettingIdentifier& kroFeature, const OptionCapability& kroCapability,
                           UIDataDrivenStringGenerator&) {
    // Its rows' storage kept from one refresh to the next, as the molecule's.
    std::vector<HandRow> v;
    v.reserve(static_cast<size_t>(kRowsValues));
    for (auto _ : state) {
      ValueId oCurrent(DataModelIds::VAL_UNSPECIFIED);
      const bool kfSet = roModel.GetOptionFeature(kroFeature).GetValue(oCurrent, DataModelIds::E_ASSERT_IF_UNSUPPORTED);
      v.clear();
      for (int i = 0; i < kroCapability.GetNumberOfValues(); ++i) {
        const OptionWithState& kro = kroCapability.GetOptionWithState(static_cast<unsigned int>(i));
        const ValueId& kroValue = kro.GetValueId();
        v.push_back(HandRow{static_cast<int>(kroValue.GetValueEnum()), kroValue.GetDisplayString(), true,
                            !kro.GetInterpretedState().IsDisabled(), kfSet && kroValue.GetValueEnum() == oCurrent.GetValueEnum()});
      }
      benchmark::DoNotOptimize(v.data());
    }
  });
}
BENCHMARK(BM_HandWrittenRows)->Iterations(3000);
BENCHMARK_MAIN();
