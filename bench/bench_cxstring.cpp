// Copying a CXString is one atomic increment, as copying a shared_ptr is;
// the goal is to stay within twice the shared_ptr's time. Building a text by
// appends stays within twice std::u16string's time at every size (under
// fixed heap settings, so that the large texts of one case cannot decide
// whether the next pays page faults).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchMain.h"
#include "CXString.h"

namespace {

const char16_t kText[] = u"\\\\printserver\\Ordan Color MFP 4500 PCL6 (Floor 3)";

void CXStringCopy(benchmark::State& state) {
  static const CXString source(kText);
  for (auto _ : state) {
    CXString copy(source);
    benchmark::DoNotOptimize(copy.GetLpcwstr());
  }
}

void SharedPtrCopy(benchmark::State& state) {
  static const auto source = std::make_shared<std::u16string>(kText);
  for (auto _ : state) {
    std::shared_ptr<std::u16string> copy(source);
    benchmark::DoNotOptimize(copy.get());
  }
}

void CXStringAssign(benchmark::State& state) {
  static const CXString source(kText);
  CXString target(u"other");
  for (auto _ : state) {
    target = source;
    benchmark::DoNotOptimize(target.GetLpcwstr());
    target.Empty();
  }
}

void SharedPtrAssign(benchmark::State& state) {
  static const auto source = std::make_shared<std::u16string>(kText);
  std::shared_ptr<std::u16string> target;
  for (auto _ : state) {
    target = source;
    benchmark::DoNotOptimize(target.get());
    target.reset();
  }
}

void CXStringCopyEmpty(benchmark::State& state) {
  const CXString source;
  for (auto _ : state) {
    CXString copy(source);
    benchmark::DoNotOptimize(copy.GetLpcwstr());
  }
}


// Building a text by appending short pieces, as job tickets, PostScript and
// XML text are built: n appends of 5 characters to one string, at the usual
// size (100) and at 1000 times it.
constexpr char16_t kPiece[] = u"piece";

void CXStringAppend(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    CXString text;
    for (int64_t i = 0; i < n; ++i) text += kPiece;
    benchmark::DoNotOptimize(text.GetLpcwstr());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void U16StringAppend(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    std::u16string text;
    for (int64_t i = 0; i < n; ++i) text += kPiece;
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(CXStringCopy);
BENCHMARK(SharedPtrCopy);
BENCHMARK(CXStringCopy)->Threads(4);
BENCHMARK(SharedPtrCopy)->Threads(4);
BENCHMARK(CXStringAssign);
BENCHMARK(SharedPtrAssign);
BENCHMARK(CXStringCopyEmpty);
BENCHMARK(CXStringAppend)->Arg(100)->Arg(100000);
BENCHMARK(U16StringAppend)->Arg(100)->Arg(100000);

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, {.fFixedHeap = true, .fSecondThread = true});
}
