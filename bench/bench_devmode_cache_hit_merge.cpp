// The UI plug-in's merge of an application's DEVMODE (about 6 KB with its
// private parts) that the printer's DEVMODE cache answers, against the same
// merge through the same call that the cache cannot answer (each round's
// DEVMODE one of 500 copy counts, more than the cache keeps), and beside the
// least a cache can do: a std::unordered_map look-up of the hash and a
// memcpy of the remembered bytes. Each OrdanUI round first resets the
// output to the application's DEVMODE, as the core driver hands it.
// Goal: a merge the cache answers at most 50 us.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "BenchMain.h"
#include "BenchPlatformRoot.h"
#include "CoreDriverDevmode.h"
#include "Crc32.h"
#include "Hash32.h"
#include "OrdanUI.h"
#include "OrdanUiClassFactory.h"
#include "PlatformProcess.h"
#include "Registry.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "XDevmode.h"

namespace {

CoreDriverDevmode ApplicationDevmode() {
  constexpr WORD kcbCore = 572;
  CoreDriverDevmode oDm(CoreDriverKind::Gpd, kcbCore, WORD(XDevmode::kdwOemDevmodeSize));
  BYTE* pPart = oDm.CorePart() + kcbCore;
  const DWORD kadwHeader[] = {XDevmode::kdwOemDevmodeSize, XDevmode::kdwOemDevmodeSignature,
                              XDevmode::kdwOemDevmodeVersion, XDevmode::kdwPropertyBagAreaSize};
  std::memcpy(pPart, kadwHeader, sizeof(kadwHeader));
  return oDm;
}

void SetInstalled(HANDLE hPrinter) {
  char16_t kszYes[] = u"yes";
  SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"xInstallCompleted", REG_SZ,
                    reinterpret_cast<LPBYTE>(kszYes), DWORD(sizeof(kszYes)));
}

// cVariants application DEVMODEs merged in turn: 1 always the same one,
// which the cache answers after the first two merges.
void OrdanUiMerges(benchmark::State& state, int cVariants) {
  static bench::PlatformRootForRun oRoot("devmode-merge");
  // The framework runs this function once per trial: the printer is added
  // once (a second add of the name fails and would hand out no handle, and
  // the merge would then measure its bad-handle report).
  static const HANDLE khPrinter = [] {
    const HANDLE kh = ordantest::AddTestPrinter(u"Bench Merge Printer");
    SetInstalled(kh);
    return kh;
  }();
  if (khPrinter == nullptr) {
    state.SkipWithError("the bench printer could not be added");
    return;
  }
  plat::SetExecutablePathForTesting(u"C:\\Apps\\writer.exe");
  OrdanUI* poUi = new OrdanUI();
  GetOrdanUiTracker().StartTrackingThisObject(poUi);
  CoreDriverDevmode oIn = ApplicationDevmode();
  CoreDriverDevmode oOut = oIn;
  OEMDMPARAM oParam{};
  oParam.cbSize = sizeof(oParam);
  oParam.hPrinter = khPrinter;
  oParam.pPublicDMIn = oIn.Get();
  oParam.pPublicDMOut = oOut.Get();
  oParam.pOEMDMIn = XDevmode::GetOemDevmodeFromDevmode(oIn.Get());
  oParam.pOEMDMOut = XDevmode::GetOemDevmodeFromDevmode(oOut.Get());
  const short ksCopies = oIn.Get()->dmCopies;
  // Two merges: the first clears the expired cache, the second remembers
  // the result under the application DEVMODE's hash.
  for (int i = 0; i < 2; ++i) {
    std::memcpy(oOut.Get(), oIn.Get(), oIn.Size());
    poUi->DevMode(OEMDM_MERGE, &oParam);
  }
  int iVariant = 0;
  for (auto _ : state) {
    if (cVariants > 1) {
      oIn.Get()->dmCopies = short(ksCopies + iVariant);
      iVariant = (iVariant + 1) % cVariants;
    }
    std::memcpy(oOut.Get(), oIn.Get(), oIn.Size());
    poUi->DevMode(OEMDM_MERGE, &oParam);
    benchmark::DoNotOptimize(oOut.Get()->dmCopies);
  }
  state.SetLabel(std::to_string(oIn.Size()) + " bytes");
  poUi->Release();
  plat::SetExecutablePathForTesting(nullptr);
}

void BM_OrdanUiCacheHitMerge(benchmark::State& state) { OrdanUiMerges(state, 1); }
BENCHMARK(BM_OrdanUiCacheHitMerge)->Unit(benchmark::kMicrosecond);

void BM_OrdanUiMergeTheCacheCannotAnswer(benchmark::State& state) { OrdanUiMerges(state, 500); }
BENCHMARK(BM_OrdanUiMergeTheCacheCannotAnswer)->Unit(benchmark::kMicrosecond);

void BM_UnorderedMapLookUpAndCopy(benchmark::State& state) {
  CoreDriverDevmode oIn = ApplicationDevmode();
  CoreDriverDevmode oOut = oIn;
  std::unordered_map<uint32_t, std::vector<uint8_t>> mapCache;
  for (uint32_t u = 0; u < 40; ++u) mapCache[u * 2654435761u] = std::vector<uint8_t>(oIn.Size(), uint8_t(u));
  const uint32_t kuKey = 7 * 2654435761u;
  for (auto _ : state) {
    const auto it = mapCache.find(kuKey);
    std::memcpy(oOut.Get(), it->second.data(), it->second.size());
    benchmark::DoNotOptimize(oOut.Get()->dmCopies);
  }
}
BENCHMARK(BM_UnorderedMapLookUpAndCopy);

// What the hit path's DEVMODE hash costs alone: Hash32::AddToHash32 over the
// bytes the merge hashes (all but the last 5844 of the DEVMODE), seeded with
// the private part's word at byte 56.
void BM_DevmodeHashOfHitMerge(benchmark::State& state) {
  CoreDriverDevmode oDm = ApplicationDevmode();
  const DWORD kcbHashed = XDevmode::GetDevmodeSize(oDm.Get()) - 5844;
  const BYTE* kpb = reinterpret_cast<const BYTE*>(oDm.Get());
  DWORD dwSeed = 0;
  std::memcpy(&dwSeed, reinterpret_cast<const BYTE*>(XDevmode::GetOemDevmodeFromDevmode(oDm.Get())) + 56, 4);
  for (auto _ : state) {
    DWORD dwHash = Hash32::AddToHash32(dwSeed, kpb, kcbHashed);
    benchmark::DoNotOptimize(dwHash);
  }
  state.SetLabel(std::to_string(kcbHashed) + " bytes hashed");
}
BENCHMARK(BM_DevmodeHashOfHitMerge);

// The CRC-32 half of that hash alone (the table-sliced CRC of Crc32) over
// the same bytes: the least any hash with that half costs.
void BM_DevmodeCrcHalfOfHitMerge(benchmark::State& state) {
  CoreDriverDevmode oDm = ApplicationDevmode();
  const DWORD kcbHashed = XDevmode::GetDevmodeSize(oDm.Get()) - 5844;
  const BYTE* kpb = reinterpret_cast<const BYTE*>(oDm.Get());
  for (auto _ : state) {
    DWORD dwCrc = Crc32::GetCrc(kpb, kcbHashed);
    benchmark::DoNotOptimize(dwCrc);
  }
  state.SetLabel(std::to_string(kcbHashed) + " bytes");
}
BENCHMARK(BM_DevmodeCrcHalfOfHitMerge);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
