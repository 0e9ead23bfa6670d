// Reading the last key of a 2,000-key INI file: UTF8Ini's value read (open,
// map, look up, release) against a hand-written open + mmap + memchr line
// scanner that finds the same key of the same section (goal: at least half
// its speed).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "UTF8Ini.h"
#include "BenchPlatformRoot.h"

namespace {

constexpr int kKeys = 2000;

// Writes the test file once and keeps two names for it: the host path for the scanner and the
// Windows path for UTF8Ini. The platform root must be set to the folder that holds drive_c for
// both to mean the same file.
struct File {
  std::string strHost;
  std::u16string strWindows;
  File() {
    const std::string strRoot = bench::TemporaryFolder("bench-utf8ini-");
    plat::PlatformRoot::Set(strRoot);
    // The folder has to exist first, because std::ofstream does not create directories.
    std::filesystem::create_directories(strRoot + "/drive_c");
    strHost = strRoot + "/drive_c/wm.ini";
    std::ofstream out(strHost, std::ios::binary);
    out << "[General]\r\nNextID=2001\r\n[Watermarks]\r\n";
    // The keys run from Key0 to Key1999, so the last one lies behind the whole file.
    for (int i = 0; i < kKeys; ++i) out << "Key" << i << "=Value of watermark " << i << "\r\n";
    strWindows = u"C:\\wm.ini";
  }
};

const File& TheFile() {
  // Built on the first call and then shared. Both benchmarks call this before their loops, so
  // writing the file is not timed.
  static const File s_file;
  return s_file;
}

// The value of key in section by plain line scanning over a private map.
std::string ScanForValue(const char* pszPath, const std::string& krstrHeader, const std::string& krstrKey) {
  const int fd = open(pszPath, O_RDONLY | O_CLOEXEC);
  struct stat st;
  fstat(fd, &st);
  const size_t cb = static_cast<size_t>(st.st_size);
  const char* p = static_cast<const char*>(mmap(nullptr, cb, PROT_READ, MAP_SHARED, fd, 0));
  const char* const pEnd = p + cb;
  std::string strValue;
  bool fInside = false;
  for (const char* pLine = p; pLine < pEnd;) {
    // A last line without a line break gives null here and then ends at pEnd.
    const char* pBreak = static_cast<const char*>(std::memchr(pLine, '\n', static_cast<size_t>(pEnd - pLine)));
    const char* pLineEnd = pBreak != nullptr ? pBreak : pEnd;
    // Drops the '\r' of a "\r\n" ending. The length test keeps an empty line from reading the byte
    // before it.
    const char* pTrim = pLineEnd > pLine && pLineEnd[-1] == '\r' ? pLineEnd - 1 : pLineEnd;
    const size_t cbLine = static_cast<size_t>(pTrim - pLine);
    // Each header line sets the flag again, so a different section switches matching off.
    if (cbLine > 0 && pLine[0] == '[') {
      fInside = cbLine == krstrHeader.size() && std::memcmp(pLine, krstrHeader.data(), cbLine) == 0;
    } else if (fInside && cbLine > krstrKey.size() && pLine[krstrKey.size()] == '=' &&
               strncasecmp(pLine, krstrKey.data(), krstrKey.size()) == 0) {
      // The match needs '=' right after the key, so Key199 does not match Key1999. The value is
      // copied out before the map is released.
      strValue.assign(pLine + krstrKey.size() + 1, pTrim);
      break;
    }
    pLine = pLineEnd + 1;
  }
  munmap(const_cast<char*>(p), cb);
  close(fd);
  return strValue;
}

}  // namespace

static void BM_LastKey_MmapMemchrScanner(benchmark::State& state) {
  const File& f = TheFile();
  const std::string strKey = "Key" + std::to_string(kKeys - 1);
  for (auto _ : state) {
    std::string strValue = ScanForValue(f.strHost.c_str(), "[Watermarks]", strKey);
    if (strValue.empty()) state.SkipWithError("key not found");
    benchmark::DoNotOptimize(strValue);
  }
}

static void BM_LastKey_UTF8Ini(benchmark::State& state) {
  const File& f = TheFile();
  // Has to name the last key, number kKeys - 1, as the scanner's key does.
  const std::u16string strKey = u"Key1999";
  WCHAR awc[64];
  for (auto _ : state) {
    // A new UTF8Ini object in each round, so nothing held in the object carries over. The value
    // "Value of watermark 1999" has 23 characters and fits the buffer of 64.
    const LONG l = UTF8Ini().CustomGetPrivateProfileString(u"Watermarks", strKey.c_str(), nullptr, awc, 64,
                                                           f.strWindows.c_str());
    if (l <= 0) state.SkipWithError("key not found");
    benchmark::DoNotOptimize(awc);
  }
}

BENCHMARK(BM_LastKey_MmapMemchrScanner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LastKey_UTF8Ini)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
