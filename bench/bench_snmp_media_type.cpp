// The SNMP media-type conversion over its 143 device texts, against a
// std::unordered_map of the upper-cased texts. Goal: at most three times
// the map's time.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "CXString.h"
#include "DeviceStatusSnmp.h"
#include "ProductData.h"

namespace {

// The lambda runs on the first call only; later calls hand back the same vector. Both benchmarks
// take their texts from here, in the same order, so a text added or removed changes both sides of
// the comparison equally.
const std::vector<std::u16string>& DeviceTexts() {
  static const std::vector<std::u16string> s_v = [] {
    std::vector<std::u16string> v = {
        u"Paper", u"Plain", u"Plain Paper", u"standard", u"stationery", u"stationeryB", u"Light Plain Paper",
        u"lightWeight", u"LIGHT", u"Light Paper", u"Heavy Plain Paper", u"HEAVY", u"Heavy Paper", u"Heavyweight",
        u"Colored Paper", u"stationery(color)", u"Letterhead", u"stationery(letterhead)", u"Drilled", u"Prepunched",
        u"Punched", u"pre-punched", u"Pre printed", u"Preprinted", u"Pre-printed", u"preprintedS1",
        u"preprintedLightWeight", u"preprintedHeavyWeight1", u"preprintedHeavyWeight1S1", u"recycled", u"recycledS1",
        u"roughSurface", u"ROUGH/COTTON", u"2nd Side", u"reverse", u"reverseS1", u"stationeryS1", u"Glossy",
        u"coated1A", u"coated1B", u"lightweight glossy", u"lightweight glossy side 2", u"heavyWeight(reverse)",
        u"Bond", u"fineQuality", u"fineQuality(heavyWeight2)", u"Archival", u"Archive", u"Cotton", u"Photo Paper",
        u"Transparency", u"Envelope", u"Envelopes", u"Label", u"Labels", u"Labels1", u"heavylabels", u"Labels2",
        u"extraheavylabels", u"Labels3", u"Vinyl Labels", u"tackFilm", u"transferpaper", u"other", u"special",
        u"Card Stock", u"CardStock", u"heavyWeight2", u"lightcardstock", u"lightweight card stock",
        u"Thin Card Stock", u"lightcardstock2", u"lightweight card stock side 2", u"extraheavyplus", u"heavyWeight3",
        u"Thick Card Stock", u"extraheavyplus2", u"heavyWeight3(reverse)", u"Extra Thick Card Stock",
        u"heavyWeight4", u"heavyWeight4(reverse)", u"heavyWeight2(reverse)", u"heavyside2", u"heavyWeightS1",
        u"heavyWeightS2", u"Glossy Coated Paper", u"Glossy Paper", u"heavyglossy", u"coated2(reverse)",
        u"heavyglossy2", u"lightglossy", u"Thin Glossy Paper", u"coated(reverse)", u"lightglossy2", u"coated3",
        u"coated3A", u"extraheavyglossy", u"Thick Glossy Paper", u"coated3(reverse)", u"extraheavyglossy2",
        u"Postcard", u"preprintedHeavyWeight2", u"preprintedHeavyWeight2S1", u"pre-punchedHeavyWeight1",
        u"pre-punchedHeavyWeight2", u"pre-punchedHeavyWeight3", u"Pre-Cut Tabs", u"precuttabs", u"PreCut Tab",
        u"tabHeavyWeight1", u"Tabs", u"full cut tab", u"tabHeavyWeight2", u"tabHeavyWeight3", u"tabHeavyWeight4",
        u"customPaper()", u"customPaper2()", u"customPaper3()", u"customPaper4()", u"customPaper5()", u"coated",
        u"coated2"};
    // Three spellings for each digit from 1 to 7 add 21 texts to the ones written out above. With
    // i = 3 these are "Custom Type 3", "Custom 3" and "Custom3".
    for (int i = 1; i <= 7; ++i) {
      // Adding i to u'0' gives an int, hence the cast, and yields a single digit only up to 9, so
      // a longer range would need another way to form the number.
      const std::u16string kstrDigit(1, static_cast<char16_t>(u'0' + i));
      v.push_back(u"Custom Type " + kstrDigit);
      v.push_back(u"Custom " + kstrDigit);
      v.push_back(u"Custom" + kstrDigit);
    }
    return v;
  }();
  return s_v;
}

// A status object of a product of the kvnd-pellor family, as the driver's
// always has one (without product data the family look-up of two texts
// would be reported each time).
class BenchStatus : public DeviceStatusSNMP {
 public:
  // The product mapping and the transient path are static members of ProductData, so they have to
  // be filled before the ProductData below is built. They stay filled after this object is gone.
  BenchStatus() : DeviceStatusSNMP(nullptr, CXString(), CXString(), 0) {
    ProductData::m_sTransientPath = CXString(u"C:\\BenchSnmp");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Snmp Bench"),
                                                                          CXString(u"CONTROLLERFAMILY=P;FAMPATH=SN01;"));
    // This product lives only until the constructor ends; its contents are copied into the status
    // object's own product data, which the conversions then work with.
    ProductData oProduct(nullptr, CXString(u"Snmp Bench"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    m_oProductData.CopyFromAnother(oProduct, false, false);
  }
  // Both overrides answer false without doing any work. The benchmark calls neither of them, as it
  // only converts texts.
  bool Update() override { return false; }
  bool GetLDAPServerData() override { return false; }
  using DeviceStatusSNMP::ConvertSNMPTypeToTrayType;
};

// The status object and the CXString copies are made before the loop, so neither the product
// set-up nor the string conversion is timed. One iteration converts the whole list, not one text.
void BM_ConvertSNMPTypeToTrayType(benchmark::State& state) {
  BenchStatus o;
  std::vector<CXString> v;
  for (const std::u16string& kstr : DeviceTexts()) v.emplace_back(kstr.c_str());
  for (auto _ : state)
    for (const CXString& kcs : v) benchmark::DoNotOptimize(o.ConvertSNMPTypeToTrayType(kcs));
  // Iterations times list length gives a rate per text: 10 iterations over 143 texts count as 1430
  // items.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}
BENCHMARK(BM_ConvertSNMPTypeToTrayType);

void BM_UnorderedMapOfUpperCasedTexts(benchmark::State& state) {
  std::unordered_map<std::u16string, int> m;
  // Takes its string by value and folds that copy, leaving the caller's text alone. Only a to z
  // change; digits, brackets and hyphens pass through, so "coated3(reverse)" becomes
  // "COATED3(REVERSE)".
  auto upper = [](std::u16string str) {
    for (char16_t& c : str)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return str;
  };
  int i = 0;
  // Numbers start at 1, which keeps 0 free for a miss in the loop below. If two texts folded to
  // the same key, emplace would keep the first one's number.
  for (const std::u16string& kstr : DeviceTexts()) m.emplace(upper(kstr), ++i);
  std::vector<CXString> v;
  for (const std::u16string& kstr : DeviceTexts()) v.emplace_back(kstr.c_str());
  for (auto _ : state)
    for (const CXString& kcs : v) {
      // The folding belongs inside the timed loop: the texts arrive in mixed case, so a map needs
      // an upper-cased copy for each look-up.
      const auto it = m.find(upper(kcs.GetLpcwstr()));
      benchmark::DoNotOptimize(it == m.end() ? 0 : it->second);
    }
  // Counted in the same way as in the conversion's case, so that the two rates can be compared
  // directly.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}
BENCHMARK(BM_UnorderedMapOfUpperCasedTexts);

}  // namespace

BENCHMARK_MAIN();
