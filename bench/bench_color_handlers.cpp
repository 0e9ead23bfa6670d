// A colour job of 200 settings (the custom highlight colour, colour effects,
// clear and white coats, the fifth colorant's set with its print passes, and
// 60 page overrides with their three rendering intents) imported as an
// attribute-bytes list into a model with the colour handlers attached,
// against the same import into the same model without them. Two versions of
// the job take turns, so that every import changes settings the handlers
// follow:
//
//   ImportWithColorHandlers     the highlight colour, colour effects, clear
//                               coat, white coat, fifth colorant, colour
//                               access PIN and line weight handlers
//   ImportWithoutColorHandlers  the device's source alone
//
// Goal: an import with the handlers at most 20 ms, what a user waits for
// when a job's settings arrive; the import without them is shown beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "BenchEnglishRoot.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DefaultSettings.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIAdditionalSpotColorantHandler.h"
#include "UIClearDryInkSubHandler.h"
#include "UIColorAccessPinHandler.h"
#include "UIColorEffectsHandler.h"
#include "UIColorHandler.h"
#include "UILineWeightAdjustmentHandler.h"
#include "UIWhiteCoatHandler.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

constexpr unsigned kuiPages = 60;
constexpr const char16_t* kapszIntents[] = {u"rendering-intent-text", u"rendering-intent-graphics", u"rendering-intent-images"};

FeatureId BchFeature(const char16_t* p) { return FeatureId(CXString(p)); }

SettingIdentifier BchPath(std::initializer_list<const char16_t*> il) {
  SettingIdentifier o;
  for (const char16_t* p : il) o.PushFeature(BchFeature(p));
  return o;
}

class BchDevice : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    const auto kfnSupported = [&](std::initializer_list<const char16_t*> ilParent, std::initializer_list<const char16_t*> il) {
      FeatureIdList o;
      for (const char16_t* p : il) o.AddFeature(BchFeature(p));
      roCaps.AddListOfFeaturesSupportedCapability(BchPath(ilParent), o, true);
    };
    const auto kfnOptions = [&](std::initializer_list<const char16_t*> ilPath, std::initializer_list<const char16_t*> il) {
      const SettingIdentifier koPath = BchPath(ilPath);
      const FeatureId koLeaf = BchFeature(*(ilPath.end() - 1));
      std::vector<ValueId> v;
      for (const char16_t* p : il) v.emplace_back(koLeaf, CXString(p));
      roCaps.AddOptionsCapability(koPath, v, true);
      ro.GetDefaultSettings().GetOptionFeatureFromContext(koPath).SetValue(v.front(), true, false);
    };
    const auto kfnNumOptions = [&](std::initializer_list<const char16_t*> ilPath, std::initializer_list<int> il) {
      std::vector<ValueId> v;
      for (int i : il) v.emplace_back(static_cast<DM::tagValueEnum>(i));
      roCaps.AddOptionsCapability(BchPath(ilPath), v, true);
    };
    kfnSupported({}, {u"highlight-map-color", u"highlight-colorant", u"adjust-cyan-red", u"rendering-intent-text",
                      u"rendering-intent-graphics", u"rendering-intent-images", u"highlight-map-color-custom-col",
                      u"color-effects-type", u"output-gloss", u"output-gloss-col", u"output-white", u"output-white-col",
                      u"colorant-set-col", u"print-multipass", u"page-overrides"});
    kfnSupported({u"highlight-map-color-custom-col"}, {u"color-srgb-col", u"color-hsv-col"});
    kfnSupported({u"highlight-map-color-custom-col", u"color-srgb-col"}, {u"color-srgb-red", u"color-srgb-green", u"color-srgb-blue"});
    kfnSupported({u"highlight-map-color-custom-col", u"color-hsv-col"}, {u"color-hsv-hue", u"color-hsv-saturation", u"color-hsv-value"});
    kfnSupported({u"output-gloss-col"}, {u"output-gloss-scope", u"output-gloss-level"});
    kfnSupported({u"output-white-col"}, {u"output-white-scope", u"output-white-level"});
    kfnSupported({u"colorant-set-col"}, {u"colorant-set-name", u"colorant-col"});
    kfnSupported({u"colorant-set-col", u"colorant-col"}, {u"colorant-name", u"colorant-use", u"colorant-print-pass-range"});
    kfnSupported({u"page-overrides"}, {u"rendering-intent-text", u"rendering-intent-graphics", u"rendering-intent-images"});
    kfnOptions({u"highlight-map-color"}, {u"red", u"blue"});
    kfnOptions({u"highlight-colorant"}, {u"red", u"blue"});
    for (const char16_t* p : kapszIntents) {
      kfnOptions({p}, {u"perceptual", u"saturation"});
      kfnOptions({u"page-overrides", p}, {u"perceptual", u"saturation"});
    }
    kfnOptions({u"color-effects-type"}, {u"color", u"monochrome-grayscale"});
    kfnOptions({u"output-gloss"}, {u"off", u"on", u"use-pdl-clear-commands"});
    kfnOptions({u"output-gloss-col", u"output-gloss-scope"}, {u"full-page-flood", u"images", u"text", u"graphics"});
    kfnOptions({u"output-gloss-col", u"output-gloss-level"}, {u"standard", u"high-gloss"});
    kfnOptions({u"output-white"}, {u"off", u"on", u"use-pdl-white-commands"});
    kfnOptions({u"output-white-col", u"output-white-scope"}, {u"full-page-flood", u"images", u"text", u"graphics"});
    kfnOptions({u"output-white-col", u"output-white-level"}, {u"high-white", u"maximum-white"});
    kfnNumOptions({u"colorant-set-col", u"colorant-set-name"},
                  {DM::VAL_COLORANT_SET_NAME_NORMAL, DM::VAL_COLORANT_SET_NAME_EXTENDED_SPOT, DM::VAL_COLORANT_SET_NAME_EXTENDED_GLOSS,
                   DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_GREEN, DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_BLUE, DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_ORANGE});
    kfnNumOptions({u"colorant-set-col", u"colorant-col", u"colorant-name"},
                  {DM::VAL_COLORANT_NAME_CYAN, DM::VAL_COLORANT_NAME_MAGENTA, DM::VAL_COLORANT_NAME_YELLOW, DM::VAL_COLORANT_NAME_BLACK,
                   DM::VAL_COLORANT_NAME_GOLD, DM::VAL_COLORANT_NAME_SILVER, DM::VAL_COLORANT_NAME_CLEAR, DM::VAL_COLORANT_NAME_ORANGE,
                   DM::VAL_COLORANT_NAME_BLUE, DM::VAL_COLORANT_NAME_GREEN, DM::VAL_COLORANT_NAME_WHITE});
    kfnNumOptions({u"colorant-set-col", u"colorant-col", u"colorant-use"},
                  {DM::VAL_COLORANT_USE_PROCESS, DM::VAL_COLORANT_USE_SPOT, DM::VAL_COLORANT_USE_GLOSS});
    kfnNumOptions({u"print-multipass"}, {DM::VAL_PRINT_MULTIPASS_AUTO, DM::VAL_PRINT_MULTIPASS_MANUAL});
    roCaps.AddIntegerRangeCapability(BchPath({u"adjust-cyan-red"}), -100, 100);
    for (const char16_t* p : {u"color-srgb-red", u"color-srgb-green", u"color-srgb-blue"})
      roCaps.AddIntegerRangeCapability(BchPath({u"highlight-map-color-custom-col", u"color-srgb-col", p}), 0, 65535);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

void SetOption(ListOfFeaturesRef o, const char16_t* pszFeature, const char16_t* pszValue) {
  o.GetOptionFeature(BchFeature(pszFeature)).SetValue(ValueId(BchFeature(pszFeature), CXString(pszValue)), true, false);
}
void SetNum(ListOfFeaturesRef o, const char16_t* pszFeature, int i) {
  o.GetOptionFeature(BchFeature(pszFeature)).SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
}

// One version of the job: 24 job-level settings (the colorant set's five
// items among them) and 60 pages of three intents, 204 in all.
AttributeBytesRawList MakeJob(DataModelManager& ro, bool f) {
  ro.BeginMassSet();
  ListOfFeaturesRef oJob = ro.GetListOfFeatures(SettingIdentifier());
  SetOption(oJob, u"highlight-map-color", f ? u"blue" : u"red");
  SetOption(oJob, u"highlight-colorant", f ? u"red" : u"blue");
  oJob.GetIntegerFeature(BchFeature(u"adjust-cyan-red")).SetValue(f ? 5 : 0);
  ListOfFeaturesRef oSrgb = oJob.GetListOfFeatures(BchFeature(u"highlight-map-color-custom-col"))
                                .GetListOfFeatures(BchFeature(u"color-srgb-col"));
  for (const char16_t* p : {u"color-srgb-red", u"color-srgb-green", u"color-srgb-blue"})
    oSrgb.GetIntegerFeature(BchFeature(p)).SetValue(f ? 65535 : 257);
  for (const char16_t* p : kapszIntents) SetOption(oJob, p, f ? u"saturation" : u"perceptual");
  SetOption(oJob, u"color-effects-type", f ? u"monochrome-grayscale" : u"color");
  SetOption(oJob, u"output-gloss", f ? u"on" : u"off");
  SetOption(oJob, u"output-white", f ? u"off" : u"on");
  SetNum(oJob, u"print-multipass", f ? DM::VAL_PRINT_MULTIPASS_MANUAL : DM::VAL_PRINT_MULTIPASS_AUTO);
  ListOfFeaturesRef oSet = oJob.GetListOfFeatures(BchFeature(u"colorant-set-col"));
  SetNum(oSet, u"colorant-set-name", f ? DM::VAL_COLORANT_SET_NAME_EXTENDED_GLOSS : DM::VAL_COLORANT_SET_NAME_EXTENDED_SPOT);
  ListOfValuesRef oColorants = oSet.GetListOfValues(BchFeature(u"colorant-col"));
  oColorants.DeleteAllItems();
  for (const int i : {DM::VAL_COLORANT_NAME_CYAN, DM::VAL_COLORANT_NAME_MAGENTA, DM::VAL_COLORANT_NAME_YELLOW, DM::VAL_COLORANT_NAME_BLACK,
                      f ? DM::VAL_COLORANT_NAME_CLEAR : DM::VAL_COLORANT_NAME_WHITE}) {
    ListOfFeaturesRef oItem = oColorants.CreateListOfFeatures();
    SetNum(oItem, u"colorant-use",
           i == DM::VAL_COLORANT_NAME_CLEAR   ? DM::VAL_COLORANT_USE_GLOSS
           : i == DM::VAL_COLORANT_NAME_WHITE ? DM::VAL_COLORANT_USE_SPOT
                                      : DM::VAL_COLORANT_USE_PROCESS);
    SetNum(oItem, u"colorant-name", i);
  }
  ListOfValuesRef oPages = oJob.GetListOfValues(BchFeature(u"page-overrides"));
  oPages.DeleteAllItems();
  for (unsigned i = 0; i < kuiPages; ++i) {
    ListOfFeaturesRef oPage = oPages.CreateListOfFeatures();
    const bool kfOdd = ((i & 1) != 0) != f;
    for (const char16_t* p : kapszIntents) SetOption(oPage, p, kfOdd ? u"saturation" : u"perceptual");
  }
  ro.EndMassSet();
  const OdqUniquePtr<AttributeBytesListTranslator> kapo =
      ro.GetAttributeBytesListTranslator(DM::FPE_DEVMODE_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  return kapo->ExportSettings();
}

// Out of line, so that an instruction count can be limited to it
// (valgrind --tool=callgrind --toggle-collect='*ImportJob*').
[[gnu::noinline]] void ImportJob(DataModelManager& roModel, AttributeBytesListTranslator& roTranslator,
                                 const AttributeBytesRawList& kroJob) {
  roModel.BeginMassSet();
  roTranslator.ImportSettings(kroJob, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                              AttributeTranslator::E_ACTION_REPLACE);
  roModel.EndMassSet();
}

void Run(benchmark::State& state, bool fHandlers) {
  bench::EnglishRoot oRoot;
  if (!oRoot.Enter("bench-colorhandlers")) {
    state.SkipWithError("no platform root");
    return;
  }
  {
    ProductData oProduct;
    ProductStringLoader oLoader(oProduct);
    BchDevice oDevice;
    UIColorHandler oColor(oProduct);
    UIColorEffectsHandler oEffects(oProduct);
    UIClearDryInkSubHandler oClear;
    UIWhiteCoatHandler oWhite;
    UIAdditionalSpotColorantHandler oSpot(oProduct);
    UIColorAccessPinHandler oPin;
    UILineWeightAdjustmentHandler oLineWeight;
    std::vector<DataSource*> v{&oDevice};
    if (fHandlers) v.insert(v.end(), {&oColor, &oEffects, &oClear, &oWhite, &oSpot, &oPin, &oLineWeight});
    DataModelManager oModel(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr, false, false);
    oModel.PopulateFromSourceData(v, false);
    const AttributeBytesRawList kaoJobs[] = {MakeJob(oModel, false), MakeJob(oModel, true)};
    const OdqUniquePtr<AttributeBytesListTranslator> kapo =
        oModel.GetAttributeBytesListTranslator(DM::FPE_DEVMODE_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    unsigned uiTurn = 0;
    for (auto _ : state) ImportJob(oModel, *kapo, kaoJobs[uiTurn++ & 1]);
    state.counters["list_bytes"] = static_cast<double>(kaoJobs[0].GetAttributeBytesRawListState().size());
  }
}

void BM_ImportWithColorHandlers(benchmark::State& state) { Run(state, true); }
void BM_ImportWithoutColorHandlers(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(BM_ImportWithColorHandlers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportWithoutColorHandlers)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
