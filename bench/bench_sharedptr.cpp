// Copying a shared pointer: OdqSharedPtr (count in a pool block) against
// std::shared_ptr. Each iteration copies and releases one holder.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "OdqSharedPtr.h"

namespace {

struct Payload {
  int iValue = 0;
};

void BM_OdqSharedPtrCopy(benchmark::State& state) {
  const OdqSharedPtr<Payload> shpo(new Payload);
  for (auto _ : state) {
    OdqSharedPtr<Payload> shpoCopy(shpo);
    benchmark::DoNotOptimize(shpoCopy);
  }
}
BENCHMARK(BM_OdqSharedPtrCopy);

void BM_StdSharedPtrCopy(benchmark::State& state) {
  const std::shared_ptr<Payload> sp(new Payload);
  for (auto _ : state) {
    std::shared_ptr<Payload> spCopy(sp);
    benchmark::DoNotOptimize(spCopy);
  }
}
BENCHMARK(BM_StdSharedPtrCopy);

// Making and releasing one holder: a pool block against a heap control block.
void BM_OdqSharedPtrMake(benchmark::State& state) {
  Payload oPayload;
  for (auto _ : state) {
    OdqSharedPtr<Payload> shpo(&oPayload, false);
    benchmark::DoNotOptimize(shpo);
  }
}
BENCHMARK(BM_OdqSharedPtrMake);

void BM_StdSharedPtrMake(benchmark::State& state) {
  Payload oPayload;
  for (auto _ : state) {
    std::shared_ptr<Payload> sp(&oPayload, [](Payload*) {});
    benchmark::DoNotOptimize(sp);
  }
}
BENCHMARK(BM_StdSharedPtrMake);

// The same copies once the process has had a second thread: from then on
// both pointers change their counts with atomic instructions.
void StartSecondThread(const benchmark::State&) {
  std::thread([] {}).join();
}

void BM_OdqSharedPtrCopyMultiThreadedProcess(benchmark::State& state) { BM_OdqSharedPtrCopy(state); }
BENCHMARK(BM_OdqSharedPtrCopyMultiThreadedProcess)->Setup(StartSecondThread);

void BM_StdSharedPtrCopyMultiThreadedProcess(benchmark::State& state) { BM_StdSharedPtrCopy(state); }
BENCHMARK(BM_StdSharedPtrCopyMultiThreadedProcess)->Setup(StartSecondThread);

}  // namespace

BENCHMARK_MAIN();
