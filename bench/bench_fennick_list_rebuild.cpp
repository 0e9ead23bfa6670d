// A 1000-page Fennick job whose page size alternates: the insertion list is
// rebuilt on every page (as the plug-in does at each page set-up) and the
// page-level items are written; against the same generation with its items
// kept in a std::map keyed by (feature, point), replaced when their bytes
// change; and the bookkeeping alone, the generated items handed to the list
// or the map on every page.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesReader.h"
#include "AttributeBytesValueId.h"
#include "BenchMain.h"
#include "BenchPlatformRoot.h"
#include "CapabilityWordPrinter.h"
#include "CoreDriverDevmode.h"
#include "DataModelIds.h"
#include "MsDevmodeUsingReverseEngineering.h"
#include "MsDevmodeValueMapper.h"
#include "PdlInsertion.h"
#include "ProductData.h"
#include "ProductWorkflow.h"
#include "SettingsListReader.h"
#include "WorkflowBase.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"

namespace {

// Four benchmarks share the one FennickJob that Job() makes on first use, and every iteration runs
// kdwPages pages. The two generation cases call SizeForPage and then Generate for each page, so
// their time includes a fresh XPSInsertionCode per page; the two bookkeeping cases replay what
// Items() captured beforehand. The list or map under test is new in each iteration but lives
// through all its pages, so a page's items always meet those left by earlier pages. uWritten sums
// the bytes of the items at PDLINSERT_ANYSETUP and keeps the compiler from dropping the work.
constexpr DWORD kdwPages = 1000;

using BenchWorkflow = productworkflow::ProductWorkflow;

// Answers feature lookups with fixed numbers, so these values stay the same from page to page. Any
// option other than FEAT_MS_INTERNAL_SIDES_IMAGED yields 5001, and any integer other than
// FEAT_MS_COPIES yields 0.
class BenchDevmode : public MsDevmodeValueMapper {
 public:
  BenchDevmode(MsDevmodeBase& roStrategy, XDevmode& roDevmode) : MsDevmodeValueMapper(roStrategy, roDevmode, nullptr) {}
  LONG GetMsOptionFeatureCurrentValue(DataModelIds::tagFeatureEnum e) override {
    return e == DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED ? 5421 : 5001;
  }
  LONG GetMsIntegerFeatureCurrentValue(DataModelIds::tagFeatureEnum e) override {
    return e == DataModelIds::FEAT_MS_COPIES ? 1 : 0;
  }
};

using BenchJob = ordantest::SettingsListReader;

// A Fennick printer, product and job, shared by both cases.
struct FennickJob {
  FennickJob() : oRoot("fennick-list") {
    hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
    ProductData::m_sTransientPath = CXString(u"C:\\BenchFennick");
    // The mapping table is static and emplace_back appends, so each further FennickJob would add
    // the same entry again; Job() makes just one.
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
        CXString(u"Ordan Ps Bench"), CXString(u"CONTROLLERFAMILY=F;FAMPATH=FN99;COLORCAPABLE=Color;"));
    apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Ps Bench"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    apoWorkflow = std::make_unique<BenchWorkflow>(apoProduct.get());
    // dmFields tells which DEVMODE members are valid. Without these two bits the sizes that
    // SizeForPage writes would not be marked as set; the |= keeps the bits already there.
    oDm.Get()->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    apoJobDevmode = std::make_unique<XDevmode>(oDm.Get());
    apoStrategy = std::make_unique<MsDevmodeUsingReverseEngineering>(hPrinter, oDm.Get(), 0);
    apoDevmode = std::make_unique<BenchDevmode>(*apoStrategy, *apoJobDevmode);
    oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT)));
  }
  // The page's size: A4 on odd pages, Letter on even ones.
  void SizeForPage(DWORD dwPage) {
    // DEVMODE sizes are in tenths of a millimetre: page 1 gets 2100 by 2970 (210 by 297 mm), page
    // 2 gets 2159 by 2794. The shared DEVMODE is changed in place, so a size holds until the next
    // call.
    oDm.Get()->dmPaperWidth = dwPage % 2 != 0 ? 2100 : 2159;
    oDm.Get()->dmPaperLength = dwPage % 2 != 0 ? 2970 : 2794;
  }
  // Generates one page's items into roList, between StartUpdate and UpdateDone. The paper size is
  // not set here, so SizeForPage must come first for the same page.
  void Generate(XPdlInsertionData& roList, DWORD dwPage) {
    oPdev.m_dwCurrentPage = dwPage;
    roList.StartUpdate();
    XPSInsertionCode oCode(apoWorkflow.get());
    oCode.Initialize(hPrinter, &oPdev, oJob, apoDevmode.get(), roList, CXString(u"alice"), nullptr, false);
    oCode.GeneratePdlInsertions(hPrinter, &oPdev, oJob, apoDevmode.get(), roList);
    roList.UpdateDone();
  }
  bench::PlatformRootForRun oRoot;
  HANDLE hPrinter = nullptr;
  std::unique_ptr<ProductData> apoProduct;
  std::unique_ptr<BenchWorkflow> apoWorkflow;
  CoreDriverDevmode oDm{CoreDriverKind::PostScript, 0};
  std::unique_ptr<XDevmode> apoJobDevmode;
  std::unique_ptr<MsDevmodeBase> apoStrategy;
  std::unique_ptr<BenchDevmode> apoDevmode;
  BenchJob oJob;
  XOemPdevPs oPdev;
};

FennickJob& Job() {
  // Never deleted, so no destructor of the job runs at exit. Each benchmark gets here before its
  // timed loop, which keeps the set-up out of the measurement.
  static FennickJob* s_poJob = new FennickJob;
  return *s_poJob;
}

void BM_FennickListRebuiltPerPage(benchmark::State& state) {
  FennickJob& roJob = Job();
  size_t uWritten = 0;
  for (auto _ : state) {
    XPdlInsertionData oList;
    for (DWORD dwPage = 1; dwPage <= kdwPages; ++dwPage) {
      roJob.SizeForPage(dwPage);
      roJob.Generate(oList, dwPage);
      PdlInsertion oItem;
      while (oList.GetNextItemToEmit(PDLINSERT_ANYSETUP, oItem, dwPage)) uWritten += oItem.bbData.getDword();
    }
  }
  benchmark::DoNotOptimize(uWritten);
  // This flag multiplies the value by the iterations and divides by the time, giving pages per
  // second: 10 iterations in 2 seconds show 10 * 1000 / 2 = 5000.
  state.counters["pages"] = benchmark::Counter(static_cast<double>(kdwPages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FennickListRebuiltPerPage)->Unit(benchmark::kMillisecond);

void BM_FennickItemsInStdMap(benchmark::State& state) {
  FennickJob& roJob = Job();
  size_t uWritten = 0;
  for (auto _ : state) {
    std::map<std::pair<int32_t, DWORD>, std::string> mapItems;
    for (DWORD dwPage = 1; dwPage <= kdwPages; ++dwPage) {
      roJob.SizeForPage(dwPage);
      // A new list for each page carries nothing over, so only the map remembers earlier pages.
      XPdlInsertionData oScratch;
      roJob.Generate(oScratch, dwPage);
      for (const PdlInsertion& kr : oScratch.m_lstItems) {
        std::string strBytes(reinterpret_cast<const char*>(kr.bbData.getLpbyte()), kr.bbData.getDword());
        // A new key starts with an empty string, so an item's first non-empty bytes always differ
        // and are stored and counted. Bytes equal to those held cost just the copy and the
        // comparison.
        std::string& rstrHeld = mapItems[{kr.iFeatUniqueId, kr.dwInsertionPoint}];
        if (rstrHeld != strBytes) {
          rstrHeld = std::move(strBytes);
          if (kr.dwInsertionPoint == PDLINSERT_ANYSETUP) uWritten += rstrHeld.size();
        }
      }
    }
  }
  benchmark::DoNotOptimize(uWritten);
  state.counters["pages"] = benchmark::Counter(static_cast<double>(kdwPages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FennickItemsInStdMap)->Unit(benchmark::kMillisecond);

// The bookkeeping alone: the items of the two page sizes, generated once,
// handed to the list on every page, against the same items in the map.
struct PageItems {
  std::vector<PdlInsertion> avItems[2];
};
// Runs the generator once for each page size, on the first call, and keeps the results for the
// life of the process. Both bookkeeping cases call it ahead of their timed loops.
const PageItems& Items() {
  static const PageItems* s_poItems = [] {
    auto* po = new PageItems;
    for (DWORD dwPage : {1u, 2u}) {
      Job().SizeForPage(dwPage);
      XPdlInsertionData oScratch;
      Job().Generate(oScratch, dwPage);
      // Page 1 fills index 0 and page 2 index 1. The replaying loops use (dwPage - 1) % 2, so page
      // 3 takes index 0 again.
      po->avItems[dwPage - 1].assign(oScratch.m_lstItems.begin(), oScratch.m_lstItems.end());
    }
    return po;
  }();
  return *s_poItems;
}

void BM_FennickItemsIntoTheList(benchmark::State& state) {
  const PageItems& kro = Items();
  size_t uWritten = 0;
  for (auto _ : state) {
    XPdlInsertionData oList;
    for (DWORD dwPage = 1; dwPage <= kdwPages; ++dwPage) {
      // The same StartUpdate and UpdateDone bracket as in Generate, with ready-made items in place
      // of the generator.
      oList.StartUpdate();
      for (const PdlInsertion& kr : kro.avItems[(dwPage - 1) % 2]) oList.AddOrUpdateItem(kr);
      oList.UpdateDone();
      PdlInsertion oItem;
      while (oList.GetNextItemToEmit(PDLINSERT_ANYSETUP, oItem, dwPage)) uWritten += oItem.bbData.getDword();
    }
  }
  benchmark::DoNotOptimize(uWritten);
}
BENCHMARK(BM_FennickItemsIntoTheList)->Unit(benchmark::kMicrosecond);

void BM_FennickItemsIntoTheMap(benchmark::State& state) {
  const PageItems& kro = Items();
  size_t uWritten = 0;
  for (auto _ : state) {
    std::map<std::pair<int32_t, DWORD>, std::string> mapItems;
    for (DWORD dwPage = 1; dwPage <= kdwPages; ++dwPage) {
      for (const PdlInsertion& kr : kro.avItems[(dwPage - 1) % 2]) {
        std::string strBytes(reinterpret_cast<const char*>(kr.bbData.getLpbyte()), kr.bbData.getDword());
        std::string& rstrHeld = mapItems[{kr.iFeatUniqueId, kr.dwInsertionPoint}];
        if (rstrHeld != strBytes) {
          rstrHeld = std::move(strBytes);
          if (kr.dwInsertionPoint == PDLINSERT_ANYSETUP) uWritten += rstrHeld.size();
        }
      }
    }
  }
  benchmark::DoNotOptimize(uWritten);
}
BENCHMARK(BM_FennickItemsIntoTheMap)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
