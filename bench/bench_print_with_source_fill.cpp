// Filling the print-with source list from 2,000 stored jobs (1,000 shared,
// 1,000 personal) with the filter "inv": UIPrintWithSourceListMolecule::
// collectEntries, the fill's filter and ordered, de-duplicated set of lines;
// against a hand-written case-folding find over the same display strings
// into a std::set. Goal: at most 3x.
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BenchEnglishRoot.h"
#include "CXString.h"
#include "UIPrintWithSourceListMolecule.h"

namespace {

// Generates two equal lists of jobs, one for each kind, and filters them through the product's own
// function and through a plain loop over a set. The lists and the filter are made before the timed
// loops, while each iteration builds its result from nothing. The reference folds each text,
// searches it for the filter and keys its set on the folded text with the kind.
constexpr int kJobsPerKind = 1000;

// Both kinds get the same numbers and texts and differ only in llKind, so every shared line has a
// personal twin.
std::vector<PrintWithEntry> Jobs(int64_t llKind) {
  static const char16_t* const kapszWords[] = {u"Invoice", u"Report", u"old_INVOICE", u"Letter", u"Minutes", u"inventory"};
  std::vector<PrintWithEntry> v;
  for (int i = 0; i < kJobsPerKind; ++i) {
    PrintWithEntry o;
    o.iValue = 20000 + i;
    o.llKind = llKind;
    // Three of the six words contain the filter once case is ignored: "Invoice 0", "old_INVOICE 2"
    // and "inventory 5". Over 1000 jobs that is 167 + 167 + 166 = 500 matches for each kind.
    o.csDisplay = CXString::FormatString(u"%s %d", kapszWords[i % 6], i);
    v.push_back(std::move(o));
  }
  return v;
}

// Folds A to Z only, which is enough because the generated texts and the filter are plain ASCII.
std::u16string Folded(const CXString& krcs) {
  std::u16string str(krcs.GetLpcwstr());
  for (char16_t& c : str)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return str;
}

void BM_CollectEntries(benchmark::State& state) {
  bench::EnglishRoot oRoot;
  if (!oRoot.Enter("bench-print-with")) {
    state.SkipWithError("no platform root");
    return;
  }
  const std::vector<PrintWithEntry> kvShared = Jobs(2), kvPersonal = Jobs(1);
  const CXString kcsFilter(u"inv");
  for (auto _ : state) {
    std::vector<PrintWithEntry> v = UIPrintWithSourceListMolecule::collectEntries(
        kvShared, kvPersonal, kcsFilter, DataModelIds::VAL_PRINT_WITH_JOBS_PERSONAL_AND_SHARED);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_CollectEntries);

void BM_HandWrittenFoldedFind(benchmark::State& state) {
  const std::vector<PrintWithEntry> kvShared = Jobs(2), kvPersonal = Jobs(1);
  const std::u16string kstrFilter = u"inv";
  for (auto _ : state) {
    // The kind is part of the key, so a shared and a personal job with the same text both stay.
    // With these lists the set ends at 1000 entries.
    std::set<std::pair<std::u16string, int64_t>> set;
    for (const std::vector<PrintWithEntry>* p : {&kvShared, &kvPersonal})
      for (const PrintWithEntry& kro : *p) {
        std::u16string str = Folded(kro.csDisplay);
        if (str.find(kstrFilter) != std::u16string::npos) set.emplace(std::move(str), kro.llKind);
      }
    benchmark::DoNotOptimize(&set);
  }
}
BENCHMARK(BM_HandWrittenFoldedFind);

}  // namespace

BENCHMARK_MAIN();
