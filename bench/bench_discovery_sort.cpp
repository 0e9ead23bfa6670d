// The printer-selection panel's discovery list of 2,000 printers sorted by
// IP address (GetPrintersToDisplay: the store's elements, the filter, the
// order), against std::stable_sort of the same records with a hand-written
// comparator of the same order. Goal: at most twice the plain sort's time.
// Every address reaches a loopback port where nothing answers, so the
// elements' gathering ends at once and nothing leaves the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchPlatformRoot.h"
#include "CIPAddress.h"
#include "DeviceDiscoveryUIMolecule.h"
#include "DeviceDisplayListManager.h"
#include "DeviceListElement.h"
#include "DevlinkPeers.h"
#include "PrintingDevice.h"

namespace {

constexpr int kiPrinters = 2000;

std::vector<PrintingDevice> Records() {
  std::mt19937 oRandom(7);
  std::vector<PrintingDevice> v;
  for (int i = 0; i < kiPrinters; ++i) {
    PrintingDevice o;
    const auto Part = [&] { return std::to_string(oRandom() % 256); };
    const std::string str = Part() + "." + Part() + "." + Part() + "." + Part();
    o.m_strIPAddress.assign(str.begin(), str.end());
    o.m_strDeviceName = u"device " + o.m_strIPAddress;
    o.m_strDisplayName = u"Printer " + o.m_strIPAddress;
    o.m_strModelName = u"Ordan Bench 1";
    o.m_strSysObjectId = u"1.3.6.1.4.1.9.9";
    v.push_back(o);
  }
  return v;
}

struct Panel {
  Panel() {
    CIPAddress::SetNameTableForTesting({});
    for (const PrintingDevice& kro : Records()) DevlinkPeers::MapAddressToLoopbackPort(kro.m_strIPAddress, 9);
    oStore = std::make_unique<DeviceElementStore>(&oOwner, nullptr, CXString(), CXString(u"public"));
    for (const PrintingDevice& kro : Records()) oStore->AddOrUpdateDevice(kro);
    for (DeviceListElement* p : oStore->GetElements()) p->WaitForGatheringThread();
    oManager = std::make_unique<DeviceDisplayListManager>(oStore.get());
  }
  DeviceDiscoveryUIMolecule oOwner;
  std::unique_ptr<DeviceElementStore> oStore;
  std::unique_ptr<DeviceDisplayListManager> oManager;
};

Panel& ThePanel() {
  static bench::PlatformRootForRun s_oRoot("discovery-sort");
  static Panel* s_po = new Panel();  // its threads have ended; kept to the end
  return *s_po;
}

void BM_GetPrintersToDisplayByIpAddress(benchmark::State& state) {
  Panel& ro = ThePanel();
  _ViewData oView;
  oView.eSortOrder = SORT_IP_ADDRESS;
  for (auto _ : state) {
    const DeviceDisplayListManager::DisplayList& krv = ro.oManager->GetPrintersToDisplay(CONTEXT_DISCOVERY, oView, nullptr);
    benchmark::DoNotOptimize(krv.data());
  }
}
BENCHMARK(BM_GetPrintersToDisplayByIpAddress)->Unit(benchmark::kMicrosecond);

// Four dotted numbers compared in order; anything else as text. Parsed in
// place on every comparison, as a direct comparator of records would.
bool Parts(const std::u16string& krstr, unsigned (&ra)[4]) {
  int i = 0;
  unsigned u = 0;
  bool fDigit = false;
  for (char16_t c : krstr) {
    if (c == u'.') {
      if (!fDigit || i == 3) return false;
      ra[i++] = u, u = 0, fDigit = false;
    } else if (c >= u'0' && c <= u'9') {
      u = u * 10 + unsigned(c - u'0'), fDigit = true;
    } else {
      return false;
    }
  }
  if (!fDigit || i != 3) return false;
  ra[3] = u;
  return true;
}

bool ByAddress(const PrintingDevice& kro1, const PrintingDevice& kro2) {
  unsigned a1[4], a2[4];
  if (Parts(kro1.m_strIPAddress, a1) && Parts(kro2.m_strIPAddress, a2))
    return std::lexicographical_compare(a1, a1 + 4, a2, a2 + 4);
  return kro1.m_strIPAddress < kro2.m_strIPAddress;
}

void BM_StableSortOfTheRecords(benchmark::State& state) {
  const std::vector<PrintingDevice> kv = Records();
  for (auto _ : state) {
    std::vector<PrintingDevice> v = kv;
    std::stable_sort(v.begin(), v.end(), &ByAddress);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_StableSortOfTheRecords)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
