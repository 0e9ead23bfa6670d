// One request's proof on the port monitor broker's channel (a job's value
// write: a 206-byte record), by the portable SHA-256 rounds against the
// processor's SHA instructions, which the channel and the broker use where
// the processor has them.
//
//   BM_ProofPortable     PortMonitorBrokerFrame::RequestProof, portable rounds
//   BM_ProofOnProcessor  the same on the processor's instructions (goal: at
//                        most half of BM_ProofPortable's time; skipped
//                        where the processor has none)
#include <benchmark/benchmark.h>

#include <vector>

#include "Identity.h"
#include "PortMonitorBrokerFrame.h"

namespace {

void Proofs(benchmark::State& state, bool fOnProcessor) {
  if (plat::PortMonitorBrokerFrame::HashOnProcessorForTesting(fOnProcessor) != fOnProcessor) {
    state.SkipWithError("the processor has no SHA instructions");
    return;
  }
  const std::vector<BYTE> kKey(plat::PortMonitorBrokerFrame::kcbKey, 0x5A);
  plat::PortMonitorBrokerFrame::Session session;
  session.channelNonce.assign(plat::PortMonitorBrokerFrame::kcbNonce, 0x11);
  session.brokerNonce.assign(plat::PortMonitorBrokerFrame::kcbNonce, 0x22);
  plat::PortMonitorBrokerFrame::Request request;
  request.caller = plat::Identity::Account(u"bench", false);
  request.command = u"xregistry";
  request.input.assign(206, 0x33);
  for (auto _ : state) {
    ++session.next;
    benchmark::DoNotOptimize(plat::PortMonitorBrokerFrame::RequestProof(kKey, session, request));
  }
  plat::PortMonitorBrokerFrame::HashOnProcessorForTesting(true);
}

void BM_ProofPortable(benchmark::State& state) { Proofs(state, false); }
BENCHMARK(BM_ProofPortable);

void BM_ProofOnProcessor(benchmark::State& state) { Proofs(state, true); }
BENCHMARK(BM_ProofOnProcessor);

}  // namespace

BENCHMARK_MAIN();
