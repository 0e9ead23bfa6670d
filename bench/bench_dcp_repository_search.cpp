// The pack handler's repository search over 5,000 packs in nested folders
// (100 folders of 50 packs, two levels deep, the device's own product among
// them), against `find -iname '*.cab'` over the same tree. Goal: at most 4x
// find's time (about 34 ms against 9 on two cores). It was 3x; the search
// does for every name what find does not: the find records carry each
// entry's attributes, size and times (a stat a name), come in the platform's
// case-blind order, and each pack's name is read for its product, platform
// and version. A job's search covers the packs of the printer's repository,
// none to a few (a handful of folders): well under a millisecond.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchPlatformRoot.h"
#include "CXString.h"
#include "DCPUpdateHandler.h"
#include "PlatformPath.h"
#include "ProductData.h"

namespace {

constexpr int kiFolders = 100;
constexpr int kiPacksPerFolder = 50;

const std::string& Repository() {
  static bench::PlatformRootForRun s_oRoot("dcp-search");
  static const std::string s_str = [] {
    const std::string str = s_oRoot.Folder() + "/repo";
    for (int f = 0; f < kiFolders; ++f) {
      const std::string strFolder = str + "/site" + std::to_string(f / 10) + "/shelf" + std::to_string(f % 10);
      std::filesystem::create_directories(strFolder);
      for (int p = 0; p < kiPacksPerFolder; ++p) {
        // One in fifty packs is the device's product.
        const std::string strProduct = p == 0 ? "TST" : "P" + std::to_string(f * kiPacksPerFolder + p);
        std::ofstream(strFolder + "/" + strProduct + "_5.3_1." + std::to_string(f) + ".0." + std::to_string(p) + ".cab")
            << "MSCF";
      }
    }
    std::ofstream(str + "/Ordan_Product_Mapping.xml")
        << "<?xml version=\"1.0\"?><Mapping><Product productId=\"TST\"><SystemObjectId>1.3.6.1.4.1.253.8.62"
           "</SystemObjectId></Product></Mapping>";
    return str;
  }();
  return s_str;
}

void BM_RecursiveDCPSearch(benchmark::State& state) {
  const std::u16string strRepository = plat::ToWindowsPath(Repository());
  ProductData oProduct;
  size_t cListed = 0;
  for (auto _ : state) {
    DCPUpdateHandler o(CXString(u"1.3.6.1.4.1.253.8.62.1.20"), oProduct, strRepository.c_str());
    bool fFound = false;
    o.RecursiveDCPSearch(fFound, o.GetRepository(), false);
    cListed = o.GetDcpFiles().size();
  }
  if (cListed != 1) state.SkipWithError("the newest pack of the device's product should be listed alone");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kiFolders * kiPacksPerFolder);
}

void BM_FindCabinets(benchmark::State& state) {
  const std::string strCommand = "find '" + Repository() + "' -iname '*.cab' >/dev/null";
  for (auto _ : state)
    if (std::system(strCommand.c_str()) != 0) state.SkipWithError("find failed");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kiFolders * kiPacksPerFolder);
}

BENCHMARK(BM_RecursiveDCPSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_FindCabinets)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
