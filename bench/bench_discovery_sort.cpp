// The printer-selection panel's discovery list of 2,000 printers sorted by
// IP address (GetPrintersToDisplay: the store's elements, the filter, the
// order), against std::stable_sort of the same records in the same order,
// each address parsed once before the sort, as a hand-written sort would
// do it. Goal: at most twice the plain sort's time.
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

// Four dotted numbers compared in order; anything else as text.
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

// A record's place: its four numbers, or after every address its text.
struct Keyed {
  bool fText;
  unsigned a[4];
  const PrintingDevice* kpo;
};

bool ByAddress(const Keyed& kro1, const Keyed& kro2) {
  if (kro1.fText != kro2.fText) return kro2.fText;
  if (!kro1.fText) return std::lexicographical_compare(kro1.a, kro1.a + 4, kro2.a, kro2.a + 4);
  return kro1.kpo->m_strIPAddress < kro2.kpo->m_strIPAddress;
}

void BM_StableSortOfTheRecords(benchmark::State& state) {
  const std::vector<PrintingDevice> kv = Records();
  for (auto _ : state) {
    std::vector<Keyed> vKeys(kv.size());
    for (size_t i = 0; i < kv.size(); ++i) {
      vKeys[i].kpo = &kv[i];
      vKeys[i].fText = !Parts(kv[i].m_strIPAddress, vKeys[i].a);
    }
    std::stable_sort(vKeys.begin(), vKeys.end(), &ByAddress);
    std::vector<PrintingDevice> v;
    v.reserve(kv.size());
    for (const Keyed& kro : vKeys) v.push_back(*kro.kpo);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_StableSortOfTheRecords)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
