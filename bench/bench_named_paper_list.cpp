// Rebuilding the user's paper list from the current settings, as the
// named-paper services do whenever they find it out of date, against what a
// developer would write for the ordering alone: std::stable_sort of the
// papers' display strings with a case-insensitive comparison.
//
//   NamedPaperItemList/ReinitializeFromSettings  one item per store entry
//                      (each reads its name from the store), then the stable
//                      sort by display string without regard to letter case
//   StableSort/DisplayStrings  std::stable_sort of a copy of the same display
//                      strings with CXString::CompareNoCase
//
// Names are shuffled run-time values of "media-key", made on the thread that
// measures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "../datamodel/datamodeldll/tests/CapabilitiesTestModel.h"
#include "BenchMain.h"
#include "DataModelVocabulary.h"
#include "NamedPaperItem.h"
#include "NamedPaperItemList.h"
#include "OptionValue.h"

namespace {

std::vector<CXString> PaperNames(size_t cPapers) {
  std::vector<CXString> v;
  std::mt19937 oRandom(58);
  for (size_t ui = 0; ui < cPapers; ++ui) {
    CXString cs;
    cs.Format(u"%s Paper %05u", (ui % 2) ? u"glossy" : u"Plain", static_cast<unsigned>(oRandom() % 100000));
    v.push_back(cs);
  }
  return v;
}

void FillUserList(Settings& roSettings, const std::vector<CXString>& krvNames) {
  for (size_t ui = 0; ui < krvNames.size(); ++ui) {
    SettingIdentifier oEntry = NamedPaperItem::GetListFeatureIdWithContext(true);
    oEntry.PushListOfValuesItemId(static_cast<unsigned int>(ui));
    oEntry.PushFeatures(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_KEY);
    roSettings.SetValue(oEntry,
                        OdqUniquePtr<AttributeValue>(new OptionValue(ValueId::GetValueIdForStringValue(
                            FeatureId(DataModelIds::FEAT_MEDIA_KEY), krvNames[ui]))));
  }
}

void BM_ReinitializeFromSettings(benchmark::State& state) {
  capabilitiestests::CapabilitiesTestModel oModel;
  FillUserList(oModel.m_oCurrent, PaperNames(static_cast<size_t>(state.range(0))));
  NamedPaperItemList oList(oModel, oModel.m_oCurrent, true);
  for (auto _ : state) {
    oList.ReinitializeFromSettings();
    benchmark::DoNotOptimize(oList.GetSize());
  }
}

void BM_StableSortDisplayStrings(benchmark::State& state) {
  const std::vector<CXString> kvNames = PaperNames(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<CXString> v(kvNames);
    std::stable_sort(v.begin(), v.end(),
                     [](const CXString& a, const CXString& b) { return a.CompareNoCase(b.GetLpcwstr()) < 0; });
    benchmark::DoNotOptimize(v.data());
  }
}

}  // namespace

BENCHMARK(BM_ReinitializeFromSettings)->Name("NamedPaperItemList/ReinitializeFromSettings")->Arg(500)->Arg(5000);
BENCHMARK(BM_StableSortDisplayStrings)->Name("StableSort/DisplayStrings")->Arg(500)->Arg(5000);

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
