// Opening and closing an execution context, as every public operation does
// at its top: one ExecutionContextLifetime over a new BasicExecutionContext on
// the calling thread's stack. Debug messages are off, as in a product run.
#include <benchmark/benchmark.h>

#include <memory>

#include "BasicExecutionContext.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "ExecutionContextLifetime.h"
#include "ExecutionContextStack.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace {

// Messages off for the run (the benchmarks run on the loading thread).
void MessagesOff(const benchmark::State&) { GetDebugMessageManager().IncrementDisableCount(); }
void MessagesOn(const benchmark::State&) { GetDebugMessageManager().DecrementDisableCount(); }

// A call site as written: context made from the site's texts, pushed, popped.
void BM_ExecutionContextScope(benchmark::State& state) {
  for (auto _ : state) {
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_THREAD_RUN_AUTO_CONFIG, u"deviceinterface/AutoConfig.cpp", u"AutoConfig::Run", 120, false,
        CXString()));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ExecutionContextScope)->Setup(MessagesOff)->Teardown(MessagesOn);

// The same site with its texts made once (the context's strings shared).
void BM_ExecutionContextScopeSharedTexts(benchmark::State& state) {
  const CXString csFile(u"deviceinterface/AutoConfig.cpp");
  const CXString csFunction(u"AutoConfig::Run");
  const CXString csEmpty;
  for (auto _ : state) {
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_THREAD_RUN_AUTO_CONFIG, csFile, csFunction, 120, false, csEmpty));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ExecutionContextScopeSharedTexts)->Setup(MessagesOff)->Teardown(MessagesOn);

// Push and pop alone, of a context that already exists.
void BM_ExecutionContextPushPop(benchmark::State& state) {
  ExecutionContextStack& roStack = UtilitiesDllPerThreadStorage::GetExecutionContextStack();
  const ExecutionContextSharedPtr shpoContext(
      new BasicExecutionContext(ECIE_THREAD_RUN_AUTO_CONFIG, u"deviceinterface/AutoConfig.cpp",
                                u"AutoConfig::Run", 120, false, CXString()));
  for (auto _ : state) {
    roStack.PushContext(shpoContext);
    roStack.PopContext(shpoContext);
  }
}
BENCHMARK(BM_ExecutionContextPushPop)->Setup(MessagesOff)->Teardown(MessagesOn);

}  // namespace

BENCHMARK_MAIN();
