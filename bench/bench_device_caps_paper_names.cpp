// DC_PAPERNAMES answered from a 200-paper record in memory, against the loop
// a user would write: copy the 64-unit name of each of 200 paper structs in
// a std::vector into the caller's slots.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchMain.h"
#include "BenchPlatformRoot.h"
#include "ByteBuffer.h"
#include "DeviceCapabilityRecords.h"
#include "MSDeviceCapabilities.h"

namespace {

using namespace DevCapsRecords;

// Both benchmarks fill 200 papers with the same names before timing starts, one as a packed byte
// record and one as a vector of structs. The loops then write those names into a flat array with
// one fixed-width slot per paper.
constexpr DWORD kdwPapers = 200;

// The using declaration makes the handler callable from outside, so the benchmark can give it a
// record directly.
class PaperNamesProbe : public MSDeviceCapabilities {
 public:
  using MSDeviceCapabilities::PaperDeviceCapabilitiesHandler;
};

// Names of 20 to 40 units, as real paper names run.
std::u16string PaperName(DWORD i) {
  // Eighteen units of text, one letter and i % 21 fillers: i = 0 gives 19 units, i = 20 gives 39,
  // so a terminator always fits in 64. Letter and filler length repeat together only after 546
  // papers, so the 200 names differ.
  return u"Paper size number " + std::u16string(1, char16_t(u'A' + i % 26)) + std::u16string(i % 21, u'x');
}

ByteBuffer PaperRecord() {
  // Zero-filled, so whatever is not written below reads as zero.
  ByteBuffer oValue(kcbPaperHeader + kcbPaperRecord * kdwPapers, 0);
  // The count in the header must match the number of records that follow it.
  WriteDword(oValue.getLpbyte(), oValue.getDword(), kofsPaperCount, kdwPapers);
  for (DWORD i = 0; i < kdwPapers; ++i) {
    BYTE* pbRecord = oValue.getLpbyte() + kcbPaperHeader + i * kcbPaperRecord;
    WriteWord(pbRecord, kcbPaperRecord, kofsPaperRecId, WORD(i + 1));
    WriteDword(pbRecord, kcbPaperRecord, kofsPaperRecType, 25001);
    const std::u16string ksName = PaperName(i);
    WriteNameField(pbRecord + kofsPaperRecName, kcchPaperName, ksName.c_str(), DWORD(ksName.size()));
  }
  return oValue;
}

void BM_DcPaperNamesFromRecord(benchmark::State& state) {
  static bench::PlatformRootForRun oRoot("devcaps-papernames");
  PaperNamesProbe oCaps;
  const ByteBuffer kbufPapers = PaperRecord();
  std::vector<WCHAR> vOut(size_t(kdwPapers) * kcchPaperName);
  for (auto _ : state) {
    DWORD dwResult = 0;
    oCaps.PaperDeviceCapabilitiesHandler(&kbufPapers, DC_PAPERNAMES, vOut.data(), 0xFFFFFFFFu, &dwResult);
    benchmark::DoNotOptimize(dwResult);
    benchmark::DoNotOptimize(vOut.data());
    // Makes the compiler treat the output as read, so the copies cannot be dropped.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kdwPapers);
}
BENCHMARK(BM_DcPaperNamesFromRecord);

struct UserPaper {
  WORD wId;
  LONG lWidth;
  LONG lLength;
  WCHAR szName[64];
};

void BM_HandWrittenNameCopyFromVector(benchmark::State& state) {
  std::vector<UserPaper> vPapers(kdwPapers);
  for (DWORD i = 0; i < kdwPapers; ++i) {
    // The empty braces zero szName, which supplies the terminator that the memcpy below leaves
    // out.
    vPapers[i] = UserPaper{WORD(i + 1), 2159, 2794, {}};
    const std::u16string ksName = PaperName(i);
    std::memcpy(vPapers[i].szName, ksName.c_str(), ksName.size() * sizeof(WCHAR));
  }
  std::vector<WCHAR> vOut(size_t(kdwPapers) * 64);
  for (auto _ : state) {
    for (size_t i = 0; i < vPapers.size(); ++i) {
      // Copies the whole slot, padding included, whatever the length of the name.
      std::memcpy(vOut.data() + i * 64, vPapers[i].szName, 64 * sizeof(WCHAR));
    }
    benchmark::DoNotOptimize(vOut.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kdwPapers);
}
BENCHMARK(BM_HandWrittenNameCopyFromVector);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, bench::ProcessState{true, true}); }
