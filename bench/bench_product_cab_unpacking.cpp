// Unpacking a printer's product CAB: a 5 MB cabinet of 200 members and one
// nested cabinet, through the event form of ProductData's unpacking (mutex,
// extraction, the nested walk, map files and the published mappings),
// against extracting the same cabinet and its nested one with libmspack's
// cabinet decompressor directly. Goal: at least 0.7x its speed.
#include <benchmark/benchmark.h>
#include <mspack.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "Identity.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "ProductData.h"
#include "Registry.h"
#include "Spooler.h"
#include "BenchPlatformRoot.h"

// Handed to posix_spawn in Gcab, so that the child gets this process's PATH, by which env finds
// gcab.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kiMembers = 200;
// 200 members of 25 KiB come to 5,120,000 bytes, the figure both benchmarks report per iteration.
constexpr size_t knMemberBytes = 25 * 1024;

std::string Host(const char16_t* windowsPath) { return plat::ToHostPath(windowsPath); }

void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Text with runs and noise, as product files are (XML, tables, profiles).
std::string Member(int i) {
  std::string s;
  // A xorshift seeded with the member's number: the members differ from one another but are the
  // same in every run. The state must not be zero, where a xorshift would stay for good; no number
  // used here leads there (the nested member's -1 gives 2463534241).
  uint32_t x = 2463534242u + static_cast<uint32_t>(i);
  while (s.size() < knMemberBytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // About one step in four adds a line of 24 or 25 characters, the others one byte each, so
    // roughly nine tenths of a member is repetitive text. A noise byte is never zero, since its
    // two low bits are not both clear.
    if (x % 4 == 0) {
      s += "<Feature name=\"Value" + std::to_string(x % 97) + "\">\n";
    } else {
      s.push_back(static_cast<char>(x & 0xFF));
    }
  }
  s.resize(knMemberBytes);
  return s;
}

// Packs the named files below folder into cab; true when the child ended with exit code 0. The -C
// option changes the child's directory only, so the names are stored relative to folder, and a
// relative cab path would count from there too. A missing gcab shows as a non-zero exit code of
// env, not as a failed spawn.
bool Gcab(const std::string& folder, const std::string& cab, const std::vector<std::string>& names) {
  std::vector<std::string> args = {"/usr/bin/env", "-C", folder, "gcab", "-c", "-z", cab};
  args.insert(args.end(), names.begin(), names.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so they are taken once args has its final size; a
  // later insertion could move the strings.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, "/usr/bin/env", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The printer and the cabinet both benchmarks work on. The constructor returns at the first step
// it finds failed, and fOk turns true only with the finished outer cabinet, so it is the one thing
// a benchmark has to test.
struct Setup {
  HANDLE hPrinter = nullptr;
  std::string strCab;
  bool fOk = false;

  Setup() {
    const std::string kstrDir = bench::TemporaryFolder("bench-product-cab-");
    if (kstrDir.empty()) return;
    plat::PlatformRoot::Set(kstrDir);
    plat::Identity::SetProcess(plat::Identity::Account(u"bench-admin", true));
    std::u16string driver = u"Ordan ABCD", path = u"C:\\D\\unidrv.dll", data = u"C:\\D\\xABCDQ06Z.gpd",
                   config = u"C:\\D\\unidrvui.dll", maker = u"Ordan";
    // A list of strings, each with its own NUL and one more NUL at the end. The length is given
    // because the constructor would otherwise stop at the first NUL: 19 + 1 + 19 + 1 + 1 = 41.
    std::u16string files = std::u16string(u"C:\\D\\libtoolbase.so\0C:\\D\\libhubmodel.so\0\0", 41);
    DRIVER_INFO_6W info{};
    info.cVersion = 3;
    info.pName = driver.data();
    info.pDriverPath = path.data();
    info.pDataFile = data.data();
    info.pConfigFile = config.data();
    info.pDependentFiles = files.data();
    info.pszMfgName = maker.data();
    if (!AddPrinterDriverW(nullptr, 6, reinterpret_cast<LPBYTE>(&info))) return;
    std::u16string name = u"Bench", port = u"LPT1:";
    PRINTER_INFO_2W printer{};
    printer.pPrinterName = name.data();
    printer.pDriverName = driver.data();
    printer.pPortName = port.data();
    hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer));
    if (hPrinter == nullptr) return;
    for (const auto& value : {std::pair<const char16_t*, std::u16string>{u"xProdUID", u"ABCD"},
                              std::pair<const char16_t*, std::u16string>{u"xPDL", u"pclxl"}}) {
      // The size is in bytes with the terminator: "ABCD" takes (4 + 1) * 2 = 10.
      SetPrinterDataExW(hPrinter, u"PrinterDriverData", value.first, REG_SZ, (LPBYTE)value.second.c_str(),
                        DWORD((value.second.size() + 1) * 2));
    }
    // The cabinet's members, then the cabinet itself.
    const std::string work = kstrDir + "/work";
    std::vector<std::string> names = {"V5.0/TST/models.map", "V5.0/sub/inner.cab"};
    WriteFile(work + "/V5.0/TST/models.map", "Model: Ordan Test 1\r\nFAMPATH: TST\r\nPDL: TST\\pdl.xml\r\n");
    WriteFile(work + "/inner/V5.0/TST/nested.bin", Member(-1));
    fs::create_directories(work + "/V5.0/sub");
    // The nested cabinet has to exist before the outer one is packed, being a member of it. It is
    // packed from a folder of its own, so that nested.bin reaches the outer cabinet only inside
    // inner.cab.
    if (!Gcab(work + "/inner", work + "/V5.0/sub/inner.cab", {"V5.0/TST/nested.bin"})) return;
    // The map and the nested cabinet are in the list already, so 198 more make 200.
    for (int i = 0; i < kiMembers - 2; ++i) {
      const std::string member = "V5.0/TST/f" + std::to_string(i) + ".bin";
      WriteFile(work + "/" + member, Member(i));
      names.push_back(member);
    }
    strCab = Host(u"C:\\D\\jqxABCDkq5.cab");
    fs::create_directories(fs::path(strCab).parent_path());
    fOk = Gcab(work, strCab, names);
  }
};

// Built on the first call, outside the timed loops, and kept for the process; a failed setup is
// not tried again.
Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void EventFormUnpacking(benchmark::State& state) {
  Setup& setup = TheSetup();
  if (!setup.fOk) {
    state.SkipWithError("no product CAB");
    return;
  }
  const std::string folder =
      Host(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\Ordan\\Product Data\\Public\\DCPs\\jqxABCD06Z");
  for (auto _ : state) {
    // Untimed: the unpacked files and the static mappings of the previous iteration go away, so
    // that each iteration starts without them.
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(folder, ec);
    ProductData::m_productMappings.clear();
    ProductData oProduct;
    oProduct.Initialize(setup.hPrinter, CXString(), ProductData::MT_INI_PRODUCT_ID, CXString());
    state.ResumeTiming();
    if (!oProduct.UnpackProductCabFile(3, CXString(), CXString(), true)) state.SkipWithError("unpacking failed");
  }
  // A nominal size, the same in both benchmarks, so that their rates compare as their times do.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kiMembers * static_cast<int64_t>(knMemberBytes));
}

// The cabinet's files to disk with libmspack, then the nested cabinet's.
bool ExtractWithMspack(mscab_decompressor* pCab, const std::string& cab, const std::string& folder) {
  mscabd_cabinet* pCabinet = pCab->open(pCab, const_cast<char*>(cab.c_str()));
  if (pCabinet == nullptr) return false;
  bool ok = true;
  // The list of files belongs to the cabinet and is gone after close. A failed extraction ends the
  // loop, but close is still reached.
  for (mscabd_file* pFile = pCabinet->files; pFile != nullptr && ok; pFile = pFile->next) {
    std::string name = pFile->filename;
    // Cabinets separate folders with backslashes: V5.0\TST\f0.bin becomes V5.0/TST/f0.bin. The
    // folders are made here because extract only opens the target file.
    for (char& c : name)
      if (c == '\\') c = '/';
    const std::string target = folder + "/" + name;
    fs::create_directories(fs::path(target).parent_path());
    ok = pCab->extract(pCab, pFile, const_cast<char*>(target.c_str())) == MSPACK_ERR_OK;
  }
  pCab->close(pCab, pCabinet);
  return ok;
}

void LibmspackExtraction(benchmark::State& state) {
  Setup& setup = TheSetup();
  if (!setup.fOk) {
    state.SkipWithError("no product CAB");
    return;
  }
  mscab_decompressor* pCab = mspack_create_cab_decompressor(nullptr);
  const std::string folder = Host(u"C:\\Direct");
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(folder, ec);
    state.ResumeTiming();
    bool ok = ExtractWithMspack(pCab, setup.strCab, folder);
    // The nested files land below the nested cabinet's own folder, as
    // V5.0/sub/V5.0/TST/nested.bin; removing inner.cab afterwards is part of the timed work.
    const std::string nested = folder + "/V5.0/sub/inner.cab";
    ok = ok && ExtractWithMspack(pCab, nested, folder + "/V5.0/sub");
    fs::remove(nested, ec);
    if (!ok) state.SkipWithError("extraction failed");
  }
  mspack_destroy_cab_decompressor(pCab);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kiMembers * static_cast<int64_t>(knMemberBytes));
}

}  // namespace

BENCHMARK(EventFormUnpacking)->Unit(benchmark::kMillisecond);
BENCHMARK(LibmspackExtraction)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {.fFixedHeap = true}); }
