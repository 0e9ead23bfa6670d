// The interface's data source integrating its features into the sample
// model, against a loop that adds the same lists, option values, ranges and
// defaults from a table through the same capabilities integrator. Both run
// inside one population of the sample printer's model (its device sources
// first), so neither side pays for building a model:
//
//   UIDataSourceIntegrateSourceData  UIDataSource::IntegrateSourceData
//   TableLoopIntegration             the table: what one integration left in
//                                    the model, read back once before timing
//                                    (supported and required members of each
//                                    collection it fills, option values,
//                                    integer and dimension ranges, the job
//                                    defaults of Boolean, integer, option and
//                                    text features)
//
// Goal: the interface's source at most 1.5x the table loop.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BenchEnglishRoot.h"
#include "BooleanFeatureRef.h"
#include "DataModelManager.h"
#include "Dimension.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SamplePrinterDevice.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "UIDataSource.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

FeatureId Feat(const char16_t* p) { return FeatureId(CXString(p)); }

// The controller family the interface's source reads first.
class FamilySource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    const FeatureId koFamily = Feat(u"kvnd-printer-controller-family");
    FeatureIdList o;
    o.AddFeature(koFamily);
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), o, true);
    const ValueId koFamilyValue(static_cast<DM::tagValueEnum>(8434));
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(SettingIdentifier(koFamily), {koFamilyValue}, true);
    ro.GetDefaultSettings().GetOptionFeature(koFamily).SetValue(koFamilyValue, true, false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// What one integration of the interface's source left in a model.
struct Table {
  struct Members {
    SettingIdentifier oCollection;
    FeatureIdList oSupported, oRequired;
  };
  struct Options {
    SettingIdentifier oSetting;
    std::vector<ValueId> vValues;
  };
  struct IntegerRange {
    SettingIdentifier oSetting;
    int iLower, iUpper;
  };
  struct DimensionRange {
    SettingIdentifier oSetting;
    Dimension oLeast, oMost;
  };
  std::vector<Members> vMembers;
  std::vector<Options> vOptions;
  std::vector<IntegerRange> vIntegerRanges;
  std::vector<DimensionRange> vDimensionRanges;
  std::vector<std::pair<FeatureId, bool>> vBooleans;
  std::vector<std::pair<FeatureId, int>> vIntegers;
  std::vector<std::pair<FeatureId, ValueId>> vOptionDefaults;
  std::vector<std::pair<FeatureId, CXString>> vTexts;
  size_t Entries() const {
    size_t n = vOptions.size() + vIntegerRanges.size() + vDimensionRanges.size() + vBooleans.size() +
               vIntegers.size() + vOptionDefaults.size() + vTexts.size();
    for (const Members& k : vMembers) n += k.oSupported.GetNumberOfFeatures() + k.oRequired.GetNumberOfFeatures();
    return n;
  }
};

// The collections the interface's source fills: the job, the collections it
// declares and those it adds members to.
std::vector<SettingIdentifier> Collections() {
  std::vector<SettingIdentifier> v{SettingIdentifier()};
  for (const char16_t* p : {u"cover-front", u"cover-back", u"kvnd-watermark-col", u"kvnd-separator-col",
                            u"kvnd-custom-config-color-adjustments-col", u"page-overrides", u"wrap-cover-col",
                            u"separator-sheets", u"pad-printing"})
    v.emplace_back(Feat(p));
  v.emplace_back(Feat(u"kvnd-watermark-col"), Feat(u"media-col"));
  v.emplace_back(Feat(u"pad-printing"), Feat(u"cover-back-pad"));
  for (const auto& [kpsz, kc] : UIDataSource::declaredFeatureKinds())
    if (kc == 'C') v.emplace_back(Feat(kpsz));
  return v;
}

SettingIdentifier Under(const SettingIdentifier& kroCollection, const FeatureId& kroFeature) {
  return SettingIdentifier(kroCollection, kroFeature);
}

Table ReadBack(SourceDataIntegratorInterfaces& ro) {
  Table o;
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  std::vector<std::pair<FeatureId, char>> vDeclared;
  std::set<std::u16string> setSeen;
  for (const auto& [kpsz, kc] : UIDataSource::declaredFeatureKinds())
    if (setSeen.insert(kpsz).second) vDeclared.emplace_back(Feat(kpsz), kc);
  for (const SettingIdentifier& koCollection : Collections()) {
    Table::Members oMembers{koCollection, {}, {}};
    for (const auto& [koFeature, kc] : vDeclared) {
      if (!roCaps.IsSupported(koCollection, koFeature, true, true)) continue;
      oMembers.oSupported.AddFeature(koFeature);
      const SettingIdentifier koSetting = Under(koCollection, koFeature);
      if (roCaps.IsRequired(koSetting, true)) oMembers.oRequired.AddFeature(koFeature);
      std::vector<ValueId> vValues;
      try {
        if (kc == 'O' && roCaps.GetSupportedValues(koSetting, vValues) && !vValues.empty())
          o.vOptions.push_back({koSetting, vValues});
      } catch (...) {
        // A feature without a value capability in the dictionary gives none.
      }
      int iLower = 0, iUpper = 0;
      if (kc == 'I' && roCaps.GetIntegerRange(koSetting, iLower, iUpper))
        o.vIntegerRanges.push_back({koSetting, iLower, iUpper});
      Dimension oLeast, oMost;
      if (kc == 'D' && roCaps.GetDimensionRange(koSetting, oLeast, oMost, true))
        o.vDimensionRanges.push_back({koSetting, oLeast, oMost});
    }
    if (oMembers.oSupported.GetNumberOfFeatures() != 0) o.vMembers.push_back(oMembers);
  }
  ListOfFeaturesRef oDefaults = ro.GetDefaultSettings();
  for (const auto& [koFeature, kc] : vDeclared) try {
    if (kc == 'B') {
      bool f = false;
      if (oDefaults.GetBooleanFeature(koFeature).GetDefaultValue(f, DM::E_UNSUPPORTED_OK))
        o.vBooleans.emplace_back(koFeature, f);
    } else if (kc == 'I') {
      int i = 0;
      if (oDefaults.GetIntegerFeature(koFeature).GetDefaultValue(i, DM::E_UNSUPPORTED_OK))
        o.vIntegers.emplace_back(koFeature, i);
    } else if (kc == 'O') {
      ValueId v;
      if (oDefaults.GetOptionFeature(koFeature).GetDefaultValue(v, DM::E_UNSUPPORTED_OK))
        o.vOptionDefaults.emplace_back(koFeature, v);
    } else if (kc == 'T') {
      CXString cs;
      if (oDefaults.GetStringFeature(koFeature).GetDefaultValue(cs, DM::E_UNSUPPORTED_OK))
        o.vTexts.emplace_back(koFeature, cs);
    }
  } catch (...) {
    // As above: no value capability, no default in the table.
  }
  return o;
}

void Replay(SourceDataIntegratorInterfaces& ro, const Table& kro) {
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  for (const Table::Members& k : kro.vMembers) {
    roCaps.AddListOfFeaturesSupportedCapability(k.oCollection, k.oSupported, true);
    if (k.oRequired.GetNumberOfFeatures() != 0) roCaps.AddListOfFeaturesRequiredCapability(k.oCollection, k.oRequired, true);
  }
  for (const Table::Options& k : kro.vOptions) roCaps.AddOptionsCapability(k.oSetting, k.vValues, false);
  for (const Table::IntegerRange& k : kro.vIntegerRanges) roCaps.AddIntegerRangeCapability(k.oSetting, k.iLower, k.iUpper);
  for (const Table::DimensionRange& k : kro.vDimensionRanges)
    roCaps.AddDimensionRangeCapability(k.oSetting, k.oLeast, k.oMost);
  ListOfFeaturesRef oDefaults = ro.GetDefaultSettings();
  for (const auto& [ko, kf] : kro.vBooleans) oDefaults.GetBooleanFeature(ko).SetValue(kf);
  for (const auto& [ko, ki] : kro.vIntegers) oDefaults.GetIntegerFeature(ko).SetValue(ki);
  for (const auto& [ko, kv] : kro.vOptionDefaults) oDefaults.GetOptionFeature(ko).SetValue(kv, true, false);
  for (const auto& [ko, kcs] : kro.vTexts) oDefaults.GetStringFeature(ko).SetValue(kcs);
}

// The last source of the population: runs the timed body with the model's
// integration interfaces, after the device's sources put their features in.
class TimedSource : public DataSource {
 public:
  explicit TimedSource(std::function<void(SourceDataIntegratorInterfaces&)> f) : m_f(std::move(f)) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override { m_f(ro); }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  std::function<void(SourceDataIntegratorInterfaces&)> m_f;
};

void Populate(ProductStringLoader& roLoader, DataSource& roLast) {
  SamplePrinterDevice oDevice;
  SampleDocumentPrinterDevice oDocument;
  FamilySource oFamily;
  DataModelManager oModel(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), roLoader, nullptr, false, false);
  std::vector<DataSource*> v{&oDevice, &oDocument, &oFamily, &roLast};
  oModel.PopulateFromSourceData(v, false);
}

void Run(benchmark::State& state, bool fInterface) {
  bench::EnglishRoot oRoot;
  if (!oRoot.Enter("bench-uids")) {
    state.SkipWithError("no platform root");
    return;
  }
  {
    ProductData oProduct;
    ProductStringLoader oLoader(oProduct);
    UIDataSource oInterface(oProduct, nullptr);
    TimedSource oTimed([&](SourceDataIntegratorInterfaces& ro) {
      // The first integration is the table's source and warms both sides.
      oInterface.IntegrateSourceData(ro);
      const Table koTable = ReadBack(ro);
      state.counters["table_entries"] = static_cast<double>(koTable.Entries());
      for (auto _ : state) {
        if (fInterface)
          oInterface.IntegrateSourceData(ro);
        else
          Replay(ro, koTable);
      }
    });
    Populate(oLoader, oTimed);
  }
}

void BM_UIDataSourceIntegrateSourceData(benchmark::State& state) { Run(state, true); }
void BM_TableLoopIntegration(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(BM_UIDataSourceIntegrateSourceData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableLoopIntegration)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
