// The adaptive-learning file: reading and rewriting a file of 2000 records
// (ReadFromPersistentFile, then WriteIntoPersistentFile with one pending
// record), against the same records as tab-separated lines read into a map
// through std::ifstream and written back through std::ofstream. Goal: at
// most 3x.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <string>

#include "AdaptiveLearningFileUtil.h"
#include "BenchPlatformRoot.h"
#include "ByteBuffer.h"
#include "SimpleFile.h"

namespace {

// Both benchmarks fill a private folder with the same 2000 generated records before timing starts.
// Each timed round then reads the whole file, adds one further record and writes everything back,
// so a round works on the file left by the round before. The count also scales the reported items
// per second and leaves the added record out.
constexpr int kRecords = 2000;

// Keys are distinct for i below 2000: month, day, hour and second repeat together only every 840
// steps, which moves the minute by 35. They don't ascend with i; i = 100 gives
// 2099:05:17:04:04:40.
std::string AlBenchKey(int i) {
  char sz[32];
  snprintf(sz, sizeof(sz), "2099:%02d:%02d:%02d:%02d:%02d", 1 + i % 12, 1 + i % 28, i % 24, (i / 24) % 60, i % 60);
  return sz;
}
std::string AlBenchData(int i) {
  return "36\\?normal-print\\|46\\?two-sided-long-edge\\|139\\?tray-" + std::to_string(i % 7) + "\\|5\\?" + std::to_string(i);
}

}  // namespace

static void BM_AdaptiveLearningFileReadAndRewrite(benchmark::State& state) {
  static bench::PlatformRootForRun s_oRoot("adaptive-learning");
  AdaptiveLearningFileUtil oSetup;
  oSetup.m_csProductId = CXString(u"B1E0");
  oSetup.WriteIntoPersistentFile();
  std::string strFile;
  for (int i = 0; i < kRecords; ++i)
    strFile += "<SOH>" + AlBenchKey(i) + "<EOH><STYPE>" + (i % 4 == 0 ? "Saved" : "Driver") + "<ETYPE><SDATA>" + AlBenchData(i) +
               "<EDATA>";
  SimpleFile(oSetup.GetFileName(), SimpleFile::CEM_AS_STORED)
      .WriteTheFile(ByteBuffer(reinterpret_cast<const BYTE*>(strFile.data()), static_cast<DWORD>(strFile.size())),
                    SimpleFile::FAA_MAKE_WRITABLE);
  for (auto _ : state) {
    // A new object per round starts with empty maps, so its construction and destruction are timed
    // too.
    AdaptiveLearningFileUtil o;
    o.m_csProductId = oSetup.m_csProductId;
    o.ReadFromPersistentFile();
    o.m_mapPendingDriver.emplace(0, std::make_pair(CXString(u"2099:12:31:23:59:59"), CXString(u"36\\?normal-print")));
    o.WriteIntoPersistentFile();
    benchmark::DoNotOptimize(o.m_mapDriver.size());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_AdaptiveLearningFileReadAndRewrite)->Unit(benchmark::kMillisecond);

static void BM_TabSeparatedLinesThroughStreams(benchmark::State& state) {
  static bench::PlatformRootForRun s_oRoot("adaptive-learning-streams");
  const std::string kstrPath = s_oRoot.Folder() + "/records.tsv";
  {
    std::ofstream oOut(kstrPath);
    for (int i = 0; i < kRecords; ++i) oOut << AlBenchKey(i) << '\t' << (i % 4 == 0 ? "Saved" : "Driver") << '\t' << AlBenchData(i) << '\n';
  }
  for (auto _ : state) {
    std::map<std::string, std::pair<std::string, std::string>> map;
    {
      std::ifstream oIn(kstrPath);
      std::string strLine;
      while (std::getline(oIn, strLine)) {
        // The fields contain no tabs, so two searches split the line. With a 19-character key and
        // "Driver", the tabs are at 19 and 26 and the middle field is 6 characters long.
        const size_t kn1 = strLine.find('\t'), kn2 = strLine.find('\t', kn1 + 1);
        map.emplace(strLine.substr(0, kn1), std::make_pair(strLine.substr(kn1 + 1, kn2 - kn1 - 1), strLine.substr(kn2 + 1)));
      }
    }
    // Day 31 is outside the generated range of 1 to 28, so the first round grows the map to 2001.
    // Later rounds find the key in the file and emplace changes nothing.
    map.emplace("2099:12:31:23:59:59", std::make_pair("Driver", "36\\?normal-print"));
    {
      std::ofstream oOut(kstrPath + ".new");
      for (const auto& kr : map) oOut << kr.first << '\t' << kr.second.first << '\t' << kr.second.second << '\n';
    }
    // The inner block has closed the stream by now, so the new file is fully flushed before it
    // replaces the old one.
    std::rename((kstrPath + ".new").c_str(), kstrPath.c_str());
    benchmark::DoNotOptimize(map.size());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_TabSeparatedLinesThroughStreams)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
