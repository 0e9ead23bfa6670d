// A get-next walk of a 1,000-row table from snmpd (the tests' MIB helper
// behind it) through devlink's one walk loop, against Debian's
// `snmpwalk -v2c -On` of the same table from the same agent. Goal: at most
// twice snmpwalk's time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "CSNMPTransaction.h"
#include "CXString.h"
#include "DevlinkPeers.h"
#include "SimpleOID.h"
#include "SnmpWalk.h"
#include "SnmpdPeer.h"

namespace {

constexpr int kiRows = 1000;
const char16_t kszBenchDevice[] = u"192.0.2.91";

ordantest::SnmpdPeer& Agent() {
  static ordantest::SnmpdPeer s_oAgent;  // stopped at exit
  static ordantest::SnmpdPeer* s_po = [] {
    auto* po = &s_oAgent;
    std::string strMib = ".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253.8.1\n";
    for (int i = 1; i <= kiRows; ++i)
      strMib += ".1.3.6.1.2.1.43.11.1.1.6.1." + std::to_string(i) + " string Supply number " + std::to_string(i) + "\n";
    if (!po->Start(strMib)) std::abort();
    DevlinkPeers::MapAddressToLoopbackPort(kszBenchDevice, po->Port());
    return po;
  }();
  return *s_po;
}

void BM_DevlinkWalk(benchmark::State& state) {
  Agent();
  CSNMPTransaction oSnmp;
  for (auto _ : state) {
    int iRows = 0;
    SnmpWalk::Walk(oSnmp, CXString(kszBenchDevice), CXString(u"1.3.6.1.2.1.43.11.1.1.6"), [&](const SimpleOID&) {
      ++iRows;
      return true;
    });
    if (iRows != kiRows) state.SkipWithError("short walk");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kiRows);
}

void BM_SnmpwalkProgram(benchmark::State& state) {
  const std::string strCommand = "MIBS= /usr/bin/snmpwalk -v2c -On -c public 127.0.0.1:" +
                                 std::to_string(Agent().Port()) + " .1.3.6.1.2.1.43.11.1.1.6 >/dev/null";
  for (auto _ : state)
    if (std::system(strCommand.c_str()) != 0) state.SkipWithError("snmpwalk failed");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kiRows);
}

BENCHMARK(BM_DevlinkWalk)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_SnmpwalkProgram)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
