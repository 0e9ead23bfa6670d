// The per-thread vocabulary: building the feature, value and capability
// dictionaries on a fresh thread against filling three std::unordered_maps
// from the same generated rows; and a value found by feature and keyword
// against a std::unordered_map<std::u16string, int32_t> of the same keys.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "CXString.h"
#include "CapabilityTableRows.h"
#include "CoreDllPerThreadStorage.h"
#include "FeatureId.h"
#include "FeatureTableRows.h"
#include "ValueId.h"
#include "ValueTableRows.h"

namespace {

// What a map-based vocabulary would keep per row.
struct MapFeature {
  std::u16string name;
  int32_t syntax;
  // Slot 0 takes the row's nMode and slots 1 to 16 take its sixteen anPolicies, hence 17.
  int32_t policies[17];
  std::vector<int32_t> sameValues;
};
struct MapValue {
  std::u16string keyword;
  std::u16string display;
  std::vector<int32_t> features;
  int32_t syntax;
};
struct MapCapability {
  std::u16string name;
  int32_t syntax;
  int32_t qtsy;
  int32_t flag;
};

// A new thread in each round is what forces the work: the storage belongs to a thread, so on a
// reused thread the later rounds would find the dictionaries already there. Starting and joining
// the thread is part of the measured time, here and in the map version, so the two stay
// comparable.
void BM_BuildThreeDictionariesOnAFreshThread(benchmark::State& state) {
  for (auto _ : state) {
    std::thread t([] {
      CoreDllPerThreadStorage* s = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker();
      benchmark::DoNotOptimize(s->GetFeatureDictionary());
      benchmark::DoNotOptimize(s->GetValueDictionary());
      benchmark::DoNotOptimize(s->GetCapabilityDictionary());
    });
    t.join();
  }
}
BENCHMARK(BM_BuildThreeDictionariesOnAFreshThread)->Unit(benchmark::kMillisecond);

// The maps are locals of the lambda, so freeing them on the thread is timed along with filling
// them.
void BM_FillThreeUnorderedMapsOnAFreshThread(benchmark::State& state) {
  for (auto _ : state) {
    std::thread t([] {
      std::unordered_map<int32_t, MapFeature> features;
      std::unordered_map<int32_t, MapValue> values;
      std::unordered_map<uint32_t, MapCapability> capabilities;
      for (size_t i = 0; i < GetFeatureTableRowCount(); ++i) {
        const FeatureTableRow& r = GetFeatureTableRows()[i];
        // operator[] makes the entry on first sight of a number. If a number came twice, the later
        // row would overwrite the earlier one.
        MapFeature& f = features[r.nFeature];
        f.name = r.pszKeyword;
        f.syntax = r.nSyntax;
        f.policies[0] = r.nMode;
        for (int k = 0; k < 16; ++k) f.policies[k + 1] = r.anPolicies[k];
        // Pointer and count give the range to copy; a count of 0 leaves the vector empty.
        f.sameValues.assign(r.pnSameValues, r.pnSameValues + r.nSameValues);
      }
      for (size_t i = 0; i < GetValueTableRowCount(); ++i) {
        const ValueTableRow& r = GetValueTableRows()[i];
        MapValue& v = values[r.nValue];
        v.keyword = r.pszKeyword;
        v.display = v.keyword;
        v.features.assign(r.pnFeatures, r.pnFeatures + r.nFeatures);
        v.syntax = r.nSyntax;
      }
      for (size_t i = 0; i < GetCapabilityTableRowCount(); ++i) {
        const CapabilityTableRow& r = GetCapabilityTableRows()[i];
        // Type and feature are packed into one 32-bit key: type 2 with feature 36 gives 2 * 65536
        // + 36 = 131108. Keys stay distinct as long as the feature number is between 0 and 65535.
        MapCapability& c = capabilities[static_cast<uint32_t>(r.nType) * 65536u + static_cast<uint32_t>(r.nFeature)];
        c.name = r.pszName;
        c.syntax = r.nSyntax;
        c.qtsy = r.nQtsySyntax;
        c.flag = r.nQtsyDefinedFlag;
      }
      // Using the sizes keeps the compiler from dropping the maps as unused.
      benchmark::DoNotOptimize(features.size() + values.size() + capabilities.size());
    });
    t.join();
  }
}
BENCHMARK(BM_FillThreeUnorderedMapsOnAFreshThread)->Unit(benchmark::kMillisecond);

struct Pair {
  int32_t feature;
  std::u16string keyword;
};

// Flattens the value table to one pair for each feature of each row, so a row with three features
// gives three pairs with the same keyword.
std::vector<Pair> AllPairs() {
  std::vector<Pair> pairs;
  for (size_t i = 0; i < GetValueTableRowCount(); ++i) {
    const ValueTableRow& r = GetValueTableRows()[i];
    for (int32_t k = 0; k < r.nFeatures; ++k) pairs.push_back({r.pnFeatures[k], r.pszKeyword});
  }
  return pairs;
}

// Builds the map key from the feature number, padded with zeros to at least five digits, and the
// keyword. The padding keeps keys apart when a keyword starts with a digit: feature 1 with "2x"
// gives "000012x" and feature 12 with "x" gives "00012x", where unpadded both would be "12x".
std::u16string NameKey(int32_t feature, const std::u16string& keyword) {
  std::u16string digits;
  // The digits come out lowest first and go in at the front. For 36 the string grows "6", "36",
  // "036", "0036", "00036".
  for (int32_t n = feature; n > 0 || digits.size() < 5; n /= 10) digits.insert(digits.begin(), u'0' + n % 10);
  return digits + keyword;
}

void BM_ValueIdFromFeatureAndKeyword(benchmark::State& state) {
  const std::vector<Pair> pairs = AllPairs();
  std::vector<FeatureId> features;
  std::vector<CXString> keywords;
  // The ids and strings are made before timing starts, so the loop below pays only for the lookup.
  for (const Pair& p : pairs) {
    features.emplace_back(static_cast<DataModelIds::tagFeatureEnum>(p.feature));
    keywords.emplace_back(p.keyword.c_str());
  }
  ValueId::DoesValueIdExist(features[0], keywords[0]);  // the name index, built once
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ValueId(features[i], keywords[i]).GetValueEnum());
    // The library picks the number of rounds, which may exceed the number of pairs, so the index
    // starts over at the end.
    if (++i == pairs.size()) i = 0;
  }
}
BENCHMARK(BM_ValueIdFromFeatureAndKeyword);

void BM_UnorderedMapFromFeatureAndKeyword(benchmark::State& state) {
  const std::vector<Pair> pairs = AllPairs();
  std::unordered_map<std::u16string, int32_t> map;
  for (size_t k = 0; k < GetValueTableRowCount(); ++k) {
    const ValueTableRow& r = GetValueTableRows()[k];
    for (int32_t f = 0; f < r.nFeatures; ++f) map[NameKey(r.pnFeatures[f], r.pszKeyword)] = r.nValue;
  }
  size_t i = 0;
  for (auto _ : state) {
    // The key is built inside the timed loop because a map user pays for it at every lookup. The
    // result of find is used unchecked: the pairs come from the same rows that filled the map, so
    // the key is present.
    benchmark::DoNotOptimize(map.find(NameKey(pairs[i].feature, pairs[i].keyword))->second);
    if (++i == pairs.size()) i = 0;
  }
}
BENCHMARK(BM_UnorderedMapFromFeatureAndKeyword);

}  // namespace

BENCHMARK_MAIN();
