// Copying a CXString is one atomic increment, as copying a shared_ptr is;
// the goal is to stay within twice the shared_ptr's time.
#include <benchmark/benchmark.h>

#include <future>
#include <memory>
#include <string>
#include <thread>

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

}  // namespace

BENCHMARK(CXStringCopy);
BENCHMARK(SharedPtrCopy);
BENCHMARK(CXStringCopy)->Threads(4);
BENCHMARK(SharedPtrCopy)->Threads(4);
BENCHMARK(CXStringAssign);
BENCHMARK(SharedPtrAssign);
BENCHMARK(CXStringCopyEmpty);

int main(int argc, char** argv) {
  // libstdc++'s shared_ptr skips its atomic operations while the process has
  // one thread. Every process of the system has several, so the comparison
  // runs with a second thread alive from the start.
  std::promise<void> stop;
  std::thread parked([done = stop.get_future()]() mutable { done.wait(); });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  stop.set_value();
  parked.join();
  return 0;
}
