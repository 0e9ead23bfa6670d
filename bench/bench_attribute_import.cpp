// A settings instance leaving as an attribute-bytes list and coming back:
// export, serialise, read the bytes back and import into a second instance,
// against the hand-written loop a user would write for the same data: the
// (feature, kind, value) triples written into a std::vector<uint8_t> and read
// back into a std::unordered_map. Both carry 1001 integer settings: seven
// integer features inside media-col in each of 143 items of insert-sheet.
//
//   AttributeBytesList/ExportImport   ExportSettings + raw-list state +
//                                     list from the state + ImportSettings
//   HandWrittenTriples/WriteRead      the triples through a byte vector
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "AllFeaturesAttributeFilter.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "BenchFeaturePolicies.h"
#include "BenchMain.h"
#include "InsertSheetIntegers.h"
#include "ByteBuffer.h"
#include "DataModelIds.h"
#include "DefaultSettings.h"
#include "EventObserverManager.h"
#include "FeatureChangeObserverManager.h"
#include "IntegerValue.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsContext.h"

namespace {

namespace DM = DataModelIds;

using namespace insertsheetintegers;

SettingsContext Context(FeatureChangeObserverManager& roChanges, EventObserverManager& roEvents) {
  return SettingsContext(SettingsInstanceId(DM::SETTINGS_CURRENT), roChanges, roEvents, nullptr, false, false, nullptr,
                         nullptr, nullptr, nullptr, true, DM::IOECONTEXT_EXCLUSIVE,
                         DefaultSettings::DEFAULT_SETTINGS_ACTIVE);
}

void BM_AttributeBytesListExportImport(benchmark::State& state) {
  FeatureChangeObserverManager oChanges(CXString(u"DataModelFeatureChangeObserverManager"), true);
  EventObserverManager oEvents(CXString(u"DataModelEventObserverManager"), true);
  bench::BenchFeaturePolicies oPolicies;
  Settings oSource(Context(oChanges, oEvents)), oTarget(Context(oChanges, oEvents));
  for (unsigned i = 0; i < kItems; ++i)
    for (DataModelIds::tagFeatureEnum n : kaIntegers)
      oSource.SetValue(Setting(i, n),
                       OdqUniquePtr<AttributeValue>(new IntegerValue(Value(i, n))));
  AttributeBytesListTranslator oExporter(
      OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(oPolicies, DM::IOECONTEXT_INCLUSIVE, false)),
      oSource);
  AttributeBytesListTranslator oImporter(
      OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(oPolicies, DM::IOECONTEXT_INCLUSIVE, false)),
      oTarget);
  for (auto _ : state) {
    const ByteBuffer bufState = oExporter.ExportSettings().GetAttributeBytesRawListState();
    const AttributeBytesRawList oRead(bufState);
    oImporter.ImportSettings(oRead, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                             AttributeTranslator::E_ACTION_REPLACE);
  }
  state.SetItemsProcessed(state.iterations() * kItems * std::size(kaIntegers));
}

void BM_HandWrittenTriplesWriteRead(benchmark::State& state) {
  struct Triple {
    int32_t iFeature;
    uint8_t bKind;
    int32_t iValue;
  };
  std::vector<Triple> vSource;
  for (unsigned i = 0; i < kItems; ++i)
    for (DataModelIds::tagFeatureEnum n : kaIntegers)
      vSource.push_back({static_cast<int32_t>(i) << 16 | n, 3, Value(i, n)});
  std::unordered_map<int32_t, int32_t> mapTarget;
  for (auto _ : state) {
    std::vector<uint8_t> vBytes;
    vBytes.reserve(vSource.size() * 9);
    for (const Triple& kr : vSource) {
      uint8_t ab[9];
      std::memcpy(ab, &kr.iFeature, 4);
      ab[4] = kr.bKind;
      std::memcpy(ab + 5, &kr.iValue, 4);
      vBytes.insert(vBytes.end(), ab, ab + 9);
    }
    mapTarget.clear();
    for (size_t o = 0; o + 9 <= vBytes.size(); o += 9) {
      int32_t iFeature = 0, iValue = 0;
      std::memcpy(&iFeature, &vBytes[o], 4);
      std::memcpy(&iValue, &vBytes[o + 5], 4);
      if (vBytes[o + 4] == 3) mapTarget[iFeature] = iValue;
    }
    benchmark::DoNotOptimize(mapTarget.size());
  }
  state.SetItemsProcessed(state.iterations() * vSource.size());
}

}  // namespace

BENCHMARK(BM_AttributeBytesListExportImport)->Name("AttributeBytesList/ExportImport");
BENCHMARK(BM_HandWrittenTriplesWriteRead)->Name("HandWrittenTriples/WriteRead");

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
