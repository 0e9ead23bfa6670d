// The cost of a timing scope at a method's top (XTIMING()):
//
//   BM_EmptyCall            a call of an empty function that keeps a counter alive
//   BM_DisabledTimingScope  the same with a timing scope while measuring is off
//                           (goal: a few flag tests, no allocation); added_ns is
//                           what the scope adds to the call, x_reference the
//                           ratio, both measured again inside the case
//   BM_EnabledTimingScope   the same with measuring on: the worker, the record in
//                           the library's set and the per-level bookkeeping; the
//                           lines go nowhere (every output is off)
//   BM_BasicTimingScope     a basic scope (record only) with the set's switch on
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "AddedTime.h"
#include "AllocationCount.h"
#include "DebugMessageConfiguration.h"
#include "DebugMessageManager.h"
#include "OrdanTiming.h"
#include "OwnedCriticalResource.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PlatformRoot.h"

namespace {

int giCounter = 0;

[[gnu::noinline]] void EmptyOperation() { benchmark::DoNotOptimize(++giCounter); }
[[gnu::noinline]] void TimedOperation() {
  XTIMING();
  benchmark::DoNotOptimize(++giCounter);
}
[[gnu::noinline]] void BasicTimedOperation() {
  XTIMING_BASIC();
  benchmark::DoNotOptimize(++giCounter);
}

void SetMeasuring(bool fOn) {
  DebugMessageConfiguration& roConfig = GetDebugMessageManager().GetDebugMessageConfiguration();
  roConfig.SetMessagesEnabled(false);
  roConfig.SetXMsgMessagesEnabled(false);
  roConfig.SetPerformanceMeasurementEnabled(fOn);
  roConfig.SetShowPerformanceXTimingOutput(fOn);
  roConfig.SetShowStartPerformanceScopeMsg(fOn);
  roConfig.SetUseLogFile(false);
  roConfig.SetUseMessageBox(false);
  roConfig.SetUseXDebugPad(false);
  roConfig.SetUseOutputDebugString(false);
  roConfig.SetIncludedMsgCategories(CXString(u"all"));
  roConfig.RecomputeAllowedMessageCategories();
}

// The records pile up in the library's set; dropped between runs.
void DropRecords() {
  PerformanceScopes& roSet = GetUtilsDllPerformanceScopes();
  OwnedCriticalResource oLock(*roSet.GetLock());
  for (PerformanceScopeDataType* p : roSet.m_vpScopeEntries) delete p;
  roSet.m_vpScopeEntries.clear();
}

void BM_EmptyCall(benchmark::State& state) {
  for (auto _ : state) EmptyOperation();
}
BENCHMARK(BM_EmptyCall);

void BM_DisabledTimingScope(benchmark::State& state) {
  SetMeasuring(false);
  const size_t cBefore = bench::Allocations();
  for (auto _ : state) TimedOperation();
  state.counters["allocations"] = static_cast<double>(bench::Allocations() - cBefore);
  bench::ReportAddedTime(state, EmptyOperation, TimedOperation);
}
BENCHMARK(BM_DisabledTimingScope);

void BM_EnabledTimingScope(benchmark::State& state) {
  SetMeasuring(true);
  for (auto _ : state) {
    TimedOperation();
    if (GetUtilsDllPerformanceScopes().m_vpScopeEntries.size() > 100000) {
      state.PauseTiming();
      DropRecords();
      state.ResumeTiming();
    }
  }
  SetMeasuring(false);
  DropRecords();
}
BENCHMARK(BM_EnabledTimingScope);

void BM_BasicTimingScope(benchmark::State& state) {
  PerformanceScopes& roSet = GetUtilsDllPerformanceScopes();
  const bool fBefore = roSet.m_fPerformanceLoggingRequested;
  roSet.m_fPerformanceLoggingRequested = true;
  for (auto _ : state) {
    BasicTimedOperation();
    if (roSet.m_vpScopeEntries.size() > 100000) {
      state.PauseTiming();
      DropRecords();
      state.ResumeTiming();
    }
  }
  roSet.m_fPerformanceLoggingRequested = fBefore;
  DropRecords();
}
BENCHMARK(BM_BasicTimingScope);

}  // namespace

int main(int argc, char** argv) {
  // A private platform root, so that the configuration read at load and the
  // session times written at unload touch no real state.
  char szRoot[] = "/tmp/bench-timing-XXXXXX";
  if (mkdtemp(szRoot) != nullptr) plat::PlatformRoot::Set(szRoot);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(szRoot, ec);
  return 0;
}
