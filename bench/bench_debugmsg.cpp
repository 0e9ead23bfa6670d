// The cost of debug messages where they are switched off, and of reading the
// debug configuration when the library starts.
//
//   BM_EmptyLoop           one loop iteration that only keeps a counter alive
//   BM_DisabledSite        the same with a debug-message site whose messages
//                          are off (goal: within 2x of BM_EmptyLoop, no allocation);
//                          added_ns is what the site adds to the loop, x_reference
//                          the ratio, both measured again inside the case
//   BM_ReadConfiguration   making the 68-value configuration from a populated key
//   BM_ReReadConfiguration one more read of all values (the updater's re-read)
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
#include "Identity.h"
#include "OrdanDebugMsg.h"
#include "PlatformRoot.h"

namespace {

void BM_EmptyLoop(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(i);
    ++i;
  }
}
BENCHMARK(BM_EmptyLoop);

void BM_DisabledSite(benchmark::State& state) {
  GetDebugMessageManager().GetDebugMessageConfiguration().SetMessagesEnabled(false);
  int i = 0;
  const size_t cBefore = bench::Allocations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(i);
    X_DEBUG_MSG(DebugMessageCategories::registry, u"value %d of %s", i, u"Level");
    ++i;
  }
  state.counters["allocations"] = static_cast<double>(bench::Allocations() - cBefore);
  bench::ReportAddedTime(
      state,
      [&i] {
        benchmark::DoNotOptimize(i);
        ++i;
      },
      [&i] {
        benchmark::DoNotOptimize(i);
        X_DEBUG_MSG(DebugMessageCategories::registry, u"value %d of %s", i, u"Level");
        ++i;
      });
}
BENCHMARK(BM_DisabledSite);

// A platform root of its own, holding a complete configuration key.
class ConfigurationRoot {
 public:
  ConfigurationRoot() {
    char szTemplate[] = "/tmp/bench-debugmsg-XXXXXX";
    if (mkdtemp(szTemplate) != nullptr) m_strRoot = szTemplate;
    plat::PlatformRoot::Set(m_strRoot);
    plat::Identity::SetProcess(plat::Identity::Account(u"bench", true));
    DebugMessageConfiguration oFirst(CXString(u"MarrowDebugConfig"));  // creates the 68 values
  }
  ~ConfigurationRoot() {
    std::error_code ec;
    if (!m_strRoot.empty()) std::filesystem::remove_all(m_strRoot, ec);
  }

 private:
  std::string m_strRoot;
};

void BM_ReadConfiguration(benchmark::State& state) {
  ConfigurationRoot oRoot;
  for (auto _ : state) {
    DebugMessageConfiguration oConfig(CXString(u"MarrowDebugConfig"));
    benchmark::DoNotOptimize(oConfig.GetMaxLevelInPerformanceOutput());
  }
}
BENCHMARK(BM_ReadConfiguration)->Unit(benchmark::kMicrosecond);

void BM_ReReadConfiguration(benchmark::State& state) {
  ConfigurationRoot oRoot;
  DebugMessageConfiguration oConfig(CXString(u"MarrowDebugConfig"));
  for (auto _ : state) benchmark::DoNotOptimize(oConfig.GetLatestConfigurationInformation(false));
}
BENCHMARK(BM_ReReadConfiguration)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
