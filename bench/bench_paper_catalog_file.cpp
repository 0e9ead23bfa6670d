// The paper catalog of a 5 MB data-service answer: the device interface's
// cut of the catalog element, in place, and the file replaced by it (the
// old one deleted first, as the service does), against std::string_view::find
// of the same two tags and a plain write of the same bytes (goal: at most 2x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "BenchPlatformRoot.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DeviceInterface.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "SimpleFile.h"

namespace {

const ByteBuffer& Answer() {
  static const ByteBuffer kbuf = [] {
    std::string str = "<GetPrinterElementsResponse><printer-name>bench</printer-name><media-col-database syntax=\"x\">";
    const std::string kstrEntry =
        "<media-col><media-key>plain-a4-80</media-key><media-type>stationery</media-type><media-weight-metric>80"
        "</media-weight-metric></media-col>";
    while (str.size() < 5u * 1024 * 1024) str += kstrEntry;
    str += "</media-col-database></GetPrinterElementsResponse>";
    ByteBuffer buf;
    buf.assign(str.begin(), str.end());
    return buf;
  }();
  return kbuf;
}

bench::PlatformRootForRun& Root() {
  static bench::PlatformRootForRun s_o("paper-catalog");
  return s_o;
}

static void BM_PaperCatalog5MB_DeviceInterface(benchmark::State& state) {
  Root();
  const CXString kcsPath(u"C:\\catalog.dvcf");
  for (auto _ : state) {
    // The transport's answer, which the service then owns.
    state.PauseTiming();
    ByteBuffer bufFile = Answer();
    state.ResumeTiming();
    benchmark::DoNotOptimize(DeviceInterface::BuildPaperCatalogFile(bufFile));
    DeleteFileW(kcsPath.GetLpcwstr());
    SimpleFile(kcsPath, SimpleFile::CEM_AS_STORED).WriteTheFile(bufFile, SimpleFile::FAA_LEAVE_ATTRIBUTES);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Answer().size()));
}

static void BM_PaperCatalog5MB_StringViewFindAndPlainWrite(benchmark::State& state) {
  Root();
  const std::string kstrPath = plat::ToHostPath(u"C:\\plain.dvcf");
  std::filesystem::create_directories(std::filesystem::path(kstrPath).parent_path());
  for (auto _ : state) {
    const std::string_view kszv(reinterpret_cast<const char*>(Answer().data()), Answer().size());
    const size_t kiOpen = kszv.find("<media-col-database");
    const size_t kiClose = kszv.find("</media-col-database>", kiOpen);
    benchmark::DoNotOptimize(kiClose);
    std::FILE* pFile = std::fopen(kstrPath.c_str(), "wb");
    if (pFile == nullptr) {
      state.SkipWithError("the plain file does not open");
      break;
    }
    std::fwrite(Answer().data(), 1, Answer().size(), pFile);
    std::fclose(pFile);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Answer().size()));
}

}  // namespace

BENCHMARK(BM_PaperCatalog5MB_StringViewFindAndPlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaperCatalog5MB_DeviceInterface)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
