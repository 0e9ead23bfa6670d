// The monitor's status page write: the placeholders of its template (every
// key set, as a page with 4 toners, 32 trays and 10 alerts has them) replaced
// through the placeholder table, against one hand-written pass over a
// std::u16string with a std::unordered_map of the same keys.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "OrdanSourcePaths.h"
#include "StatusPageText.h"

namespace {

// Widens each byte to one char16_t without decoding UTF-8. Going through unsigned char matters:
// byte 0xE9 becomes 0x00E9, where a signed char would give 0xFFE9. If the file can't be opened the
// text is empty, and no placeholders are found.
std::u16string TemplateText() {
  std::ifstream oIn(ORDAN_STATUS_TEMPLATE, std::ios::binary);
  std::stringstream ss;
  ss << oIn.rdbuf();
  const std::string kstr = ss.str();
  std::u16string str;
  for (unsigned char c : kstr) str += static_cast<char16_t>(c);
  return str;
}

// vKeys and vValues run in parallel: the value at an index belongs to the key at that index.
struct Page {
  std::u16string strTemplate;
  std::vector<std::u16string> vKeys;
  std::vector<std::u16string> vValues;  // escaped as the table holds them
  statuspage::PageVariables vTable;
};

const Page& ThePage() {
  static const Page s_o = [] {
    Page o;
    o.strTemplate = TemplateText();
    // A key keeps its angle brackets. For "<<ODQ_A>>" at position 10 the closing pair is found at
    // 17, and 17 + 2 - 10 gives all 9 characters.
    for (size_t i = o.strTemplate.find(u"<<ODQ_"); i != std::u16string::npos; i = o.strTemplate.find(u"<<ODQ_", i + 1)) {
      const size_t kEnd = o.strTemplate.find(u">>", i);
      o.vKeys.push_back(o.strTemplate.substr(i, kEnd + 2 - i));
    }
    for (size_t i = 0; i < o.vKeys.size(); ++i) {
      // The letter wraps after 26 keys, so key 27 gets "Tray B" again. The quotation marks give
      // the escaping something to do.
      const std::u16string kstrValue = u"Tray " + std::u16string(1, char16_t(u'A' + i % 26)) + u": Letter, Plain \"paper\"";
      statuspage::SetJSVariable(o.vTable, CXString(o.vKeys[i].c_str()), CXString(kstrValue.c_str()));
      // Reads the value back from the table, so both benchmarks insert identical text. This relies
      // on SetJSVariable having put its entry last.
      o.vValues.emplace_back(static_cast<LPCWSTR>(o.vTable.back().second));
    }
    return o;
  }();
  return s_o;
}

void BM_StatusPageWrite(benchmark::State& state) {
  const Page& kr = ThePage();
  for (auto _ : state) {
    std::u16string str = statuspage::ReplacePlaceholders(kr.strTemplate, kr.vTable);
    benchmark::DoNotOptimize(str.data());
  }
  state.counters["placeholders"] = static_cast<double>(kr.vKeys.size());
}

void BM_HandWrittenPass(benchmark::State& state) {
  const Page& kr = ThePage();
  // The map points into the static page, which outlives it, so no value is copied.
  std::unordered_map<std::u16string, const std::u16string*> mValues;
  for (size_t i = 0; i < kr.vKeys.size(); ++i) mValues.emplace(kr.vKeys[i], &kr.vValues[i]);
  for (auto _ : state) {
    const std::u16string& krstr = kr.strTemplate;
    std::u16string strOut;
    strOut.reserve(krstr.size() + krstr.size() / 4);
    size_t iFrom = 0;
    // iFrom is the first template character not yet copied. The look-up result is used unchecked,
    // which holds because the keys were taken from this same template.
    for (size_t i = krstr.find(u"<<ODQ_"); i != std::u16string::npos; i = krstr.find(u"<<ODQ_", iFrom)) {
      const size_t kEnd = krstr.find(u">>", i);
      const auto it = mValues.find(krstr.substr(i, kEnd + 2 - i));
      strOut.append(krstr, iFrom, i - iFrom);
      strOut += *it->second;
      iFrom = kEnd + 2;
    }
    // Copies what follows the last placeholder, or the whole template if there is none.
    strOut.append(krstr, iFrom, std::u16string::npos);
    benchmark::DoNotOptimize(strOut.data());
  }
}

}  // namespace

BENCHMARK(BM_StatusPageWrite);
BENCHMARK(BM_HandWrittenPass);
BENCHMARK_MAIN();
