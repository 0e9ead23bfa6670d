// OdqSharedPtr (its count in a pool block) against std::shared_ptr, in a
// process that has a second thread alive all along, as every process of the
// system has: from the start both pointers change their counts with atomic
// instructions, as they do in the system.
//
//   Copy                one copy made and released per iteration
//   Copy/threads:2      two threads copying holders of one object at once
//   Make                a new object and its first holder in one allocation,
//                       made and released (OdqSharedPtr<T>::Make against
//                       std::make_shared<T>)
//   FromNew             a holder taking a new object, made and released
//                       (OdqSharedPtr(new T) against std::shared_ptr<T>(new T))
//   Lend                a holder lending an object it does not own
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchMain.h"
#include "OdqSharedPtr.h"

namespace {

struct Payload {
  int iValue = 0;
};

const OdqSharedPtr<Payload>& SharedOdq() {
  static const OdqSharedPtr<Payload> shpo(new Payload);
  return shpo;
}

const std::shared_ptr<Payload>& SharedStd() {
  static const std::shared_ptr<Payload> sp = std::make_shared<Payload>();
  return sp;
}

void BM_OdqSharedPtrCopy(benchmark::State& state) {
  const OdqSharedPtr<Payload>& shpo = SharedOdq();
  for (auto _ : state) {
    OdqSharedPtr<Payload> shpoCopy(shpo);
    benchmark::DoNotOptimize(shpoCopy);
  }
}

void BM_StdSharedPtrCopy(benchmark::State& state) {
  const std::shared_ptr<Payload>& sp = SharedStd();
  for (auto _ : state) {
    std::shared_ptr<Payload> spCopy(sp);
    benchmark::DoNotOptimize(spCopy);
  }
}

void BM_OdqSharedPtrMake(benchmark::State& state) {
  for (auto _ : state) {
    OdqSharedPtr<Payload> shpo = OdqSharedPtr<Payload>::Make();
    benchmark::DoNotOptimize(shpo);
  }
}

void BM_StdMakeShared(benchmark::State& state) {
  for (auto _ : state) {
    std::shared_ptr<Payload> sp = std::make_shared<Payload>();
    benchmark::DoNotOptimize(sp);
  }
}

void BM_OdqSharedPtrFromNew(benchmark::State& state) {
  for (auto _ : state) {
    OdqSharedPtr<Payload> shpo(new Payload);
    benchmark::DoNotOptimize(shpo);
  }
}

void BM_StdSharedPtrFromNew(benchmark::State& state) {
  for (auto _ : state) {
    std::shared_ptr<Payload> sp(new Payload);
    benchmark::DoNotOptimize(sp);
  }
}

void BM_OdqSharedPtrLend(benchmark::State& state) {
  Payload oPayload;
  for (auto _ : state) {
    OdqSharedPtr<Payload> shpo(&oPayload, false);
    benchmark::DoNotOptimize(shpo);
  }
}

void BM_StdSharedPtrLend(benchmark::State& state) {
  Payload oPayload;
  for (auto _ : state) {
    std::shared_ptr<Payload> sp(&oPayload, [](Payload*) {});
    benchmark::DoNotOptimize(sp);
  }
}

}  // namespace

BENCHMARK(BM_OdqSharedPtrCopy);
BENCHMARK(BM_StdSharedPtrCopy);
BENCHMARK(BM_OdqSharedPtrCopy)->Threads(2);
BENCHMARK(BM_StdSharedPtrCopy)->Threads(2);
BENCHMARK(BM_OdqSharedPtrMake);
BENCHMARK(BM_StdMakeShared);
BENCHMARK(BM_OdqSharedPtrFromNew);
BENCHMARK(BM_StdSharedPtrFromNew);
BENCHMARK(BM_OdqSharedPtrLend);
BENCHMARK(BM_StdSharedPtrLend);

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {.fSecondThread = true}); }
