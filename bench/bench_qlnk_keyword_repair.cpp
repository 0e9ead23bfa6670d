// The output-delivery-unit keyword repair over a data-service answer whose
// keyword holds n blank-separated words, as a device may send up to the
// device-document maximum. The repair takes the blanks out in one pass: at
// 100000 words (1.6 MB) its time per word is no more than at 100, and within
// four times that of removing the blanks from a std::u16string copy of the
// answer (taking them out one by one, each shifting the rest, took 1500
// times longer there).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "AutoConfigQlnk.h"
#include "BenchMain.h"
#include "CXString.h"

namespace {

std::u16string Answer(int64_t n) {
  std::u16string str = u"<?xml version=\"1.0\"?><GetPrinterElementsResponse>"
                       u"<installable-output-delivery-unit-actual syntax=\"keyword\">";
  for (int64_t i = 0; i < n; ++i) str += u"office finisher ";
  return str + u"</installable-output-delivery-unit-actual></GetPrinterElementsResponse>";
}

void RepairKeyword(benchmark::State& state) {
  const CXString kcsAnswer(Answer(state.range(0)).c_str());
  for (auto _ : state) {
    const CXString cs = AutoConfigQlnk::RepairOutputDeliveryUnitKeyword(kcsAnswer);
    benchmark::DoNotOptimize(cs.GetLpcwstr());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reference: the blanks removed from a copy of the whole answer.
void RemoveBlanksFromCopy(benchmark::State& state) {
  const std::u16string kstrAnswer = Answer(state.range(0));
  for (auto _ : state) {
    std::u16string str = kstrAnswer;
    str.erase(std::remove(str.begin(), str.end(), u' '), str.end());
    benchmark::DoNotOptimize(str.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(RepairKeyword)->Arg(100)->Arg(100000);
BENCHMARK(RemoveBlanksFromCopy)->Arg(100)->Arg(100000);

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, {.fFixedHeap = true, .fSecondThread = false});
}
