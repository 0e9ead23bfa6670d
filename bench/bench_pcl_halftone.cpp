// The halftone of a job already seen on the thread (a cache hit: key, array
// and tone curve copied out) against a look-up and copy of the same key and
// array in a std::unordered_map. Goal: at most 3x.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchPlatformRoot.h"
#include "ByteBuffer.h"
#include "PclHalftone.h"
#include "PlatformPath.h"

namespace {

PclHalftone::JobInputs CachedJob() {
  static bench::PlatformRootForRun s_oRoot("pclhalftone");
  static bool s_fWritten = false;
  const std::u16string kstrPath = u"C:\\halftones.xml";
  if (!s_fWritten) {
    std::string strArray;
    for (int i = 0; i < 256; ++i) strArray += std::to_string(1 + i % 255) + " ";
    const std::string kstrHost = plat::ToHostPath(kstrPath.c_str());
    std::filesystem::create_directories(std::filesystem::path(kstrHost).parent_path());
    std::ofstream(kstrHost)
        << "<Root><PCL6><ms-normal><HalftoneSet><HalftoneSizeX>16</HalftoneSizeX><HalftoneSizeY>16</HalftoneSizeY>"
           "<HalftoneArray>"
        << strArray << "</HalftoneArray><TRCArray>" << strArray << "</TRCArray></HalftoneSet></ms-normal></PCL6></Root>";
    s_fWritten = true;
  }
  PclHalftone::JobInputs o;
  o.ullCapability = PclHalftone::kullPclXl;
  o.csHalftoneChoice = u"ms-normal";
  o.csResolution = u"600 x 600 x 3";
  o.csJobType = u"print";
  o.csPrintQuality = u"normal";
  o.csFaxResolution = u"unspecified";
  o.iRatedSpeed = 40;
  o.csProductId = u"Q4P0";
  o.csApplication = u"winword.exe";
  o.csSettingsFile = CXString(kstrPath.c_str());
  return o;
}

void BM_GetPclHalftoneCacheHit(benchmark::State& state) {
  const PclHalftone::JobInputs ko = CachedJob();
  ByteBuffer bufHalftone, bufTrc;
  SIZE size{0, 0};
  PclHalftone().GetPclHalftone(bufHalftone, nullptr, ko, size, bufTrc);
  if (size.cx != 16 || bufTrc.size() != 256) state.SkipWithError("the settings file was not read");
  for (auto _ : state) {
    PclHalftone().GetPclHalftone(bufHalftone, nullptr, ko, size, bufTrc);
    benchmark::DoNotOptimize(bufHalftone.data());
  }
}

void BM_UnorderedMapLookupAndCopy(benchmark::State& state) {
  const PclHalftone::JobInputs ko = CachedJob();
  const std::u16string kstrKey(PclHalftone::GetPclHalftoneCacheKey(ko).GetLpcwstr());
  std::unordered_map<std::u16string, std::vector<uint8_t>> map;
  map[kstrKey] = std::vector<uint8_t>(256, 7);
  map[kstrKey + u"_TRC"] = std::vector<uint8_t>(256, 9);
  std::vector<uint8_t> vCopy;
  for (auto _ : state) {
    // The key is built from the job each time, as the cache's is.
    const std::u16string kstrLookup(PclHalftone::GetPclHalftoneCacheKey(ko).GetLpcwstr());
    vCopy = map.find(kstrLookup)->second;
    benchmark::DoNotOptimize(vCopy.data());
  }
}

BENCHMARK(BM_GetPclHalftoneCacheHit);
BENCHMARK(BM_UnorderedMapLookupAndCopy);

}  // namespace

BENCHMARK_MAIN();
