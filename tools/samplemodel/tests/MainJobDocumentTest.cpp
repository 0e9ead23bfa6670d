// The main job's printed document, judged from outside: the program runs on
// a fresh root of its own, then printjob prints the sample text again on
// the installed printer with the choices of each case. The job file's PJL
// is read by a small parser of the test, its job ticket judged by xmllint,
// its PostScript rendered by Ghostscript and the pages' pixels counted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "ByteBuffer.h"
#include "ChildWindows.h"
#include "CodeModules.h"
#include "CodePages.h"
#include "CoreDriverDocumentProperties.h"
#include "CoreDriverGdi.h"
#include "CoreDriverPrintTicket.h"
#include "DevlinkPeers.h"
#include "DataModelIds.h"
#include "Devmode.h"
#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiPrinting.h"
#include "IXMLDOMDocument.h"
#include "Identity.h"
#include "LastError.h"
#include "MainJobFacts.h"
#include "MessageBoxPresenter.h"
#include "MainJobFiles.h"
#include "TestDisks.h"
#include "PeerProgram.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformRoot.h"
#include "PlatformVersion.h"
#include "PjlPostScriptJob.h"
#include "PortMonitorBroker.h"
#include "PrintCoreHelper.h"
#include "PrintSchemaXmlDocument.h"
#include "PrintTicketProvider.h"
#include "PrintTicketXmlDocument.h"
#include "PropertySheets.h"
#include "SaidMessageBoxes.h"
#include "SanitizedBuild.h"
#include "SimulatedOfficeDevice.h"
#include "SnmpdPeer.h"
#include "SourceTree.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"
#include "XmllintJudge.h"

namespace fs = std::filesystem;

namespace mainjobdocumenttest {

// The main job's printer, learned from the office device.
constexpr char kszPrinter[] = "Ordan Office C5540 MFP";

using mainjobfiles::Lines;
using mainjobfiles::ProgramFolder;
using mainjobfiles::ReadAll;

using Outcome = ordantest::ProgramOutcome;

using mainjobfacts::CountStarting;
using mainjobfacts::Execute;
using mainjobfacts::JobTicket;
using mainjobfacts::kszUel;
using mainjobfacts::ParsePjl;
using mainjobfacts::PjlJob;
using mainjobfacts::WithoutBlanksAroundEquals;

// A page as Ghostscript renders it at 72 dpi (portable pixmap).
struct Page {
  int iWidth = 0, iHeight = 0;
  std::vector<unsigned char> vRgb;
  bool Black(int x, int y) const {
    const unsigned char* kp = &vRgb[(size_t(y) * size_t(iWidth) + size_t(x)) * 3];
    return kp[0] < 64 && kp[1] < 64 && kp[2] < 64;
  }
  bool White(int x, int y) const {
    const unsigned char* kp = &vRgb[(size_t(y) * size_t(iWidth) + size_t(x)) * 3];
    return kp[0] > 250 && kp[1] > 250 && kp[2] > 250;
  }
  size_t Count(int x0, int y0, int x1, int y1, bool fGrey) const {
    size_t c = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (fGrey ? !White(x, y) && !Black(x, y) : Black(x, y)) ++c;
    return c;
  }
};

Page ReadPpm(const fs::path& krPath) {
  const std::string kstr = ReadAll(krPath);
  // Four header tokens, comment lines between them, one blank after.
  std::vector<std::string> vTokens;
  size_t pos = 0;
  while (vTokens.size() < 4 && pos < kstr.size()) {
    if (kstr[pos] == '#') {
      pos = kstr.find('\n', pos);
      if (pos == std::string::npos) return Page{};
    } else if (std::isspace(static_cast<unsigned char>(kstr[pos]))) {
      ++pos;
    } else {
      const size_t kStart = pos;
      while (pos < kstr.size() && !std::isspace(static_cast<unsigned char>(kstr[pos]))) ++pos;
      vTokens.push_back(kstr.substr(kStart, pos - kStart));
    }
  }
  Page o;
  if (vTokens.size() != 4 || vTokens[0] != "P6" || vTokens[3] != "255") return o;
  o.iWidth = std::atoi(vTokens[1].c_str());
  o.iHeight = std::atoi(vTokens[2].c_str());
  const size_t kcb = size_t(std::max(o.iWidth, 0)) * size_t(std::max(o.iHeight, 0)) * 3;
  if (kcb == 0 || pos + 1 + kcb != kstr.size()) return Page{};
  o.vRgb.assign(kstr.begin() + std::ptrdiff_t(pos + 1), kstr.end());
  return o;
}

// The variables named as they were, put back when it goes: a test that
// runs its jobs as another account leaves the suite's environment.
class EnvironmentScope {
 public:
  explicit EnvironmentScope(std::vector<const char*> vNames) {
    for (const char* pszName : vNames) {
      const char* pszValue = getenv(pszName);
      m_v.emplace_back(pszName, pszValue != nullptr ? std::optional<std::string>(pszValue) : std::nullopt);
    }
  }
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;
  ~EnvironmentScope() {
    for (const auto& [krName, kroValue] : m_v)
      kroValue ? setenv(krName.c_str(), kroValue->c_str(), 1) : unsetenv(krName.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> m_v;
};

class MainJobDocumentTest : public ::testing::Test {
 protected:
  // The main job's printer is learned from the office device, which answers
  // on loopback while the suite's jobs print.
  static void SetUpTestSuite() { PrepareSuite(false); }
  // fShared: the suite may take the run that CTest's fixture made for the
  // shards of one program (ORDAN_MAIN_JOB_RUN names its folder, see
  // main-job-run.sh) instead of running the program itself. The root
  // then is learned from another device, at the same address.
  static void PrepareSuite(bool fShared) {
    if (!ordantest::SnmpdPeer::Installed()) return;
    const char* kpszShared = fShared ? getenv("ORDAN_MAIN_JOB_RUN") : nullptr;
    s_fShared = kpszShared != nullptr && *kpszShared != '\0';
    if (s_fShared) {
      s_pFolder = new fs::path(kpszShared);
    } else {
      std::string strTemplate = (fs::temp_directory_path() / "mainjob-XXXXXX").string();
      if (mkdtemp(strTemplate.data()) == nullptr) return;
      s_pFolder = new fs::path(strTemplate);
    }
    s_pDevice = new sampleproduct::SimulatedOfficeDevice;
    if (!s_pDevice->StartForPrograms()) return;
    if (!s_fShared) {
      s_pMain = new Outcome(Execute((ProgramFolder() / "samplemodel").string(), {s_pFolder->string()}, *s_pFolder));
    } else if (fs::exists(s_pFolder->string() + ".status")) {
      s_pMain = new Outcome;
      s_pMain->iStatus = std::atoi(ReadAll(s_pFolder->string() + ".status").c_str());
      s_pMain->strOut = ReadAll(s_pFolder->string() + ".out");
      s_pMain->strErr = ReadAll(s_pFolder->string() + ".err");
    }
  }
  static void TearDownTestSuite() {
    unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
    delete s_pDevice;
    s_pDevice = nullptr;
    std::error_code ec;
    if (s_pFolder != nullptr && !s_fShared) fs::remove_all(*s_pFolder, ec);
    delete s_pFolder;
    delete s_pMain;
    delete s_pWatermarked;
    s_pFolder = nullptr;
    s_pMain = nullptr;
    s_pWatermarked = nullptr;
  }
  void SetUp() override {
    if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd (snmpd)");
    ASSERT_NE(s_pMain, nullptr) << "the simulated office device did not start";
    ASSERT_EQ(s_pMain->iStatus, 0) << s_pMain->strErr;
  }
  static fs::path Folder() { return *s_pFolder; }
  // A copy of the main job's root in the run's folder, made as a user
  // copies a folder.
  static fs::path CopiedRoot(const char* pszName) {
    return mainjobfacts::CopyRoot(Folder() / "root", Folder() / pszName);
  }
  // The file the main printer's port writes, inside the root.
  static fs::path JobFile() { return Folder() / "root" / "drive_c" / "Ports" / "document.prn"; }

  // printjob on the main job's printer and root, printing the sample text.
  static Outcome PrintJob(std::vector<std::string> vArgs) {
    std::error_code ec;
    fs::remove(JobFile(), ec);
    vArgs.push_back(kszPrinter);
    vArgs.push_back(ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt");
    return RunPrintJob(vArgs);
  }
  // printjob from a plain shell: the root named, no library path; its
  // output and errors kept in the scratch folder (the run's by default).
  static Outcome RunPrintJob(const std::vector<std::string>& krvArgs, const fs::path& krScratch = fs::path()) {
    setenv("ORDAN_PLATFORM_ROOT", (Folder() / "root").c_str(), 1);
    unsetenv("LD_LIBRARY_PATH");
    Outcome o = Execute((ProgramFolder() / "printjob").string(), krvArgs, krScratch.empty() ? Folder() : krScratch);
    unsetenv("ORDAN_PLATFORM_ROOT");
    return o;
  }
  static std::vector<std::string> MainJobChoices(bool fWatermark) {
    std::vector<std::string> v{"--copies", "2", "--sides", "two-sided-long-edge", "--user", "alice"};
    if (fWatermark) v.insert(v.end(), {"--watermark", "1"});
    return v;
  }
  // A printed job: the run and its job file.
  struct PrintedJob {
    Outcome oRun;
    std::string strJob;
  };
  // The main job's choices with the watermark, printed once for the tests
  // that each judge a part of that one job.
  static const PrintedJob& WatermarkedMainJob() {
    if (s_pWatermarked == nullptr) {
      Outcome oRun = PrintJob(MainJobChoices(true));
      s_pWatermarked = new PrintedJob{std::move(oRun), ReadAll(JobFile())};
    }
    return *s_pWatermarked;
  }

  // printjob's jobs on the main job's root from a plain shell, printed by a
  // few workers at once, each with a scratch folder of its own in krDir.
  template <typename Work>
  static void InPrintJobWorkers(unsigned cWorkers, const fs::path& krDir, Work fnWork) {
    setenv("ORDAN_PLATFORM_ROOT", (Folder() / "root").c_str(), 1);
    unsetenv("LD_LIBRARY_PATH");
    std::vector<std::thread> vWorkers;
    for (unsigned iWorker = 0; iWorker < cWorkers; ++iWorker)
      vWorkers.emplace_back([&, iWorker] {
        const fs::path kScratch = krDir / ("worker-" + std::to_string(iWorker));
        fs::create_directories(kScratch);
        fnWork(kScratch);
      });
    for (std::thread& r : vWorkers) r.join();
    unsetenv("ORDAN_PLATFORM_ROOT");
  }

  // The job's PostScript (the device's procedures first when it calls
  // them) rendered by Ghostscript; its messages on standard error.
  static std::vector<Page> Render(const std::string& krstrPostScript, std::string& rstrErrors, int iDpi = 72) {
    const fs::path kDir = Folder() / "render";
    std::error_code ec;
    fs::remove_all(kDir, ec);
    fs::create_directories(kDir);
    std::string strPs = krstrPostScript;
    if (strPs.find("/RRCustomProcs") != std::string::npos)
      strPs = ReadAll(ordantest::SourceDir() + "/tools/samplemodel/data/DeviceProcset.ps") + strPs;
    std::ofstream(kDir / "job.ps", std::ios::binary) << strPs;
    const Outcome koGs = Execute(pjlpostscriptjob::kGhostscript,
                                 {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=ppmraw", "-r" + std::to_string(iDpi),
                                  "-sOutputFile=" + (kDir / "page-%d.ppm").string(), (kDir / "job.ps").string()},
                                 kDir);
    rstrErrors = koGs.strErr;
    std::vector<Page> v;
    for (int i = 1; fs::exists(kDir / ("page-" + std::to_string(i) + ".ppm")); ++i)
      v.push_back(ReadPpm(kDir / ("page-" + std::to_string(i) + ".ppm")));
    return v;
  }

  static sampleproduct::SimulatedOfficeDevice* s_pDevice;
  static fs::path* s_pFolder;
  static Outcome* s_pMain;
  static PrintedJob* s_pWatermarked;
  static bool s_fShared;
};

sampleproduct::SimulatedOfficeDevice* MainJobDocumentTest::s_pDevice = nullptr;
fs::path* MainJobDocumentTest::s_pFolder = nullptr;
Outcome* MainJobDocumentTest::s_pMain = nullptr;
MainJobDocumentTest::PrintedJob* MainJobDocumentTest::s_pWatermarked = nullptr;
bool MainJobDocumentTest::s_fShared = false;

TEST_F(MainJobDocumentTest, EveryPathTheRunPrintsExistsAndTheCapabilitiesDescribeThePrinter) {
  const std::vector<std::string> kvLines = Lines(s_pMain->strOut);
  size_t cPaths = 0;
  for (const std::string& krLine : kvLines) {
    if (krLine.empty() || krLine[0] != '/') continue;
    ++cPaths;
    EXPECT_TRUE(fs::exists(krLine)) << krLine;
  }
  ASSERT_GE(kvLines.size(), 4u);
  // The document's job file and its three pages close the output.
  EXPECT_EQ(kvLines[kvLines.size() - 4], (Folder() / "document" / "job.prn").string());
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(kvLines[kvLines.size() - 4 + size_t(i)],
              (Folder() / "document" / ("page-" + std::to_string(i) + ".png")).string());
  EXPECT_GE(cPaths, 14u);

  const fs::path kCapabilities = Folder() / "capabilities.xml";
  ASSERT_TRUE(fs::exists(kCapabilities));
  if (ordantest::RunXmllint(kCapabilities.string()) < 0) ORDAN_PEER_MISSING("xmllint");
  EXPECT_EQ(ordantest::RunXmllint(kCapabilities.string()), 0);
  const std::string kstrCaps = ReadAll(kCapabilities);
  for (const char* kpsz :
       {"<value syntax=\"keyword\">iso-a4</value>", "<value syntax=\"keyword\">na-letter</value>",
        "<input-tray-supported", "<value syntax=\"keyword\">tray-1</value>", "<sides-supported",
        "<value syntax=\"keyword\">one-sided</value>", "<value syntax=\"keyword\">two-sided-long-edge</value>",
        "<value syntax=\"keyword\">two-sided-short-edge</value>", "<copies-supported syntax=\"rangeOfInteger\">",
        "<upper-bound syntax=\"integer\">999</upper-bound>", "<printer-resolution-supported",
        "<media-type-supported", "<value syntax=\"keyword\">stationery</value>"}) {
    EXPECT_NE(kstrCaps.find(kpsz), std::string::npos) << kpsz;
  }
}

TEST_F(MainJobDocumentTest, ThePjlFramingAndTheJobTicketCarryTheChoices) {
  const PrintedJob& kroPrinted = WatermarkedMainJob();
  ASSERT_EQ(kroPrinted.oRun.iStatus, 0) << kroPrinted.oRun.strErr;
  const PjlJob koJob = ParsePjl(kroPrinted.strJob);
  EXPECT_TRUE(koJob.fOpensWithUel);
  EXPECT_TRUE(koJob.fSwitched);
  EXPECT_TRUE(koJob.fHeaderOnlyPjl);
  EXPECT_TRUE(koJob.fClosesWithUel);
  EXPECT_EQ(CountStarting(koJob.vHeader, "@PJL JOB"), 1u);
  EXPECT_EQ(CountStarting(koJob.vTrailer, "@PJL EOJ"), 1u);
  EXPECT_EQ(koJob.vTrailer, std::vector<std::string>{"@PJL EOJ"});
  EXPECT_NE(koJob.strPostScript.find("%!PS-Adobe-3.0"), std::string::npos);

  const std::string kstrTicket = JobTicket(koJob);
  ASSERT_FALSE(kstrTicket.empty());
  const fs::path kTicket = Folder() / "ticket.xml";
  std::ofstream(kTicket, std::ios::binary) << kstrTicket;
  if (ordantest::RunXmllint(kTicket.string()) < 0) ORDAN_PEER_MISSING("xmllint");
  EXPECT_EQ(ordantest::RunXmllint(kTicket.string()), 0) << kstrTicket;
  EXPECT_NE(kstrTicket.find("<copies syntax=\"integer\">2</copies>"), std::string::npos) << kstrTicket;
  // The job is named after the document.
  EXPECT_NE(kstrTicket.find("<job-name syntax=\"name\" xml:space=\"preserve\">sample.txt</job-name>"),
            std::string::npos);
  EXPECT_NE(kstrTicket.find("<sides syntax=\"keyword\">two-sided-long-edge</sides>"), std::string::npos);
  // The device collates: the stream asks it for the copies.
  EXPECT_NE(kstrTicket.find("<sheet-collate syntax=\"keyword\">collated</sheet-collate>"), std::string::npos);
  // The family's set-up for two-sided long edge.
  EXPECT_NE(koJob.strPostScript.find("%%BeginFeature *Duplex DuplexNoTumble\n\t/Duplex true /Tumble false"),
            std::string::npos);
}

// The user name set through the settings interface travels in the DEVMODE's
// private part and reaches the ticket through the print-time validation.
TEST_F(MainJobDocumentTest, TheJobTicketNamesTheRequestingUser) {
  const PrintedJob& kroPrinted = WatermarkedMainJob();
  ASSERT_EQ(kroPrinted.oRun.iStatus, 0) << kroPrinted.oRun.strErr;
  const std::string kstrTicket = JobTicket(ParsePjl(kroPrinted.strJob));
  const std::string kstrUser =
      "<requesting-user-name syntax=\"name\" xml:space=\"preserve\">alice</requesting-user-name>";
  EXPECT_NE(kstrTicket.find(kstrUser), std::string::npos) << kstrTicket;
}

TEST_F(MainJobDocumentTest, GhostscriptRendersThreeA4PagesWithTheTextUpperLeft) {
  const Outcome koRun = PrintJob(MainJobChoices(false));
  ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
  std::string strErrors;
  const std::vector<Page> kvPages = Render(ParsePjl(ReadAll(JobFile())).strPostScript, strErrors);
  EXPECT_EQ(strErrors, "");
  ASSERT_EQ(kvPages.size(), 3u);
  for (const Page& kro : kvPages) {
    ASSERT_EQ(kro.iWidth, 595);
    ASSERT_EQ(kro.iHeight, 842);
    const int kiW = kro.iWidth, kiH = kro.iHeight;
    EXPECT_GT(kro.Count(0, 0, kiW / 2, kiH / 2, false), 100u);
    EXPECT_EQ(kro.Count(kiW / 2, kiH / 2, kiW, kiH, false), 0u);
    // Without a watermark the page's centre holds no grey.
    EXPECT_EQ(kro.Count(kiW / 4, kiH / 4, 3 * kiW / 4, 3 * kiH / 4, true), 0u);
  }
  // The pages the main job rendered are A4 too.
  for (int i = 1; i <= 3; ++i) {
    const pjlpostscriptjob::PngSize koSize =
        pjlpostscriptjob::ReadPngSize(Folder() / "document" / ("page-" + std::to_string(i) + ".png"));
    EXPECT_EQ(koSize.uWidth, 595u);
    EXPECT_EQ(koSize.uHeight, 842u);
  }
}

// The user's first default watermark, chosen through the settings
// interface, is drawn on every page: its text is the installed language
// library's, so the grey covers the page's centre. No model build makes the
// watermark feature on this path: the UI plug-in makes it at the document's
// start, or the mark would be skipped.
TEST_F(MainJobDocumentTest, TheWatermarkIsGreyAroundThePageCentre) {
  const PrintedJob& kroPrinted = WatermarkedMainJob();
  ASSERT_EQ(kroPrinted.oRun.iStatus, 0) << kroPrinted.oRun.strErr;
  std::string strErrors;
  const std::vector<Page> kvPages = Render(ParsePjl(kroPrinted.strJob).strPostScript, strErrors);
  EXPECT_EQ(strErrors, "");
  ASSERT_EQ(kvPages.size(), 3u);
  for (const Page& kro : kvPages)
    EXPECT_GT(kro.Count(kro.iWidth / 4, kro.iHeight / 4, 3 * kro.iWidth / 4, 3 * kro.iHeight / 4, true), 200u);
}

// A new account's job that asks for a watermark while a folder of hers that
// the watermark needs is on a full disk (her application data, where her
// watermark file is made; her Temp folder, where the mark is drawn): it
// prints the watermark and exits 0, or fails in one line of printjob's and
// prints nothing; it never exits 0 without the watermark it was asked for.
TEST_F(MainJobDocumentTest, AJobWhoseWatermarkCannotBeMadeOnAFullDiskFailsInOneLine) {
  const struct {
    const char* pszAccount;
    const char* pszFolder;
  } kaCases[] = {{"wilma", "AppData/Roaming"}, {"wanda", "AppData/Local/Temp"}};
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszFolder);
    const fs::path kUser = Folder() / "root" / "drive_c" / "Users" / krCase.pszAccount;
    std::optional<ordantest::TestDisk> oDisk(ordantest::TestDisk::Small((kUser / krCase.pszFolder).string(), 64 << 10));
    ASSERT_TRUE(oDisk->Made()) << oDisk->Why();
    oDisk->Fill();
    std::optional<EnvironmentScope> oEnvironment(std::in_place, std::vector<const char*>{"ORDAN_ACCOUNT", "ORDAN_ADMINISTRATOR"});
    setenv("ORDAN_ACCOUNT", krCase.pszAccount, 1);
    setenv("ORDAN_ADMINISTRATOR", "0", 1);
    const Outcome koRun = PrintJob({"--watermark", "1"});
    oEnvironment.reset();
    oDisk.reset();
    std::error_code ec;
    fs::remove_all(kUser, ec);
    if (koRun.iStatus == 0) {
      EXPECT_NE(ReadAll(JobFile()).find("%%Ordan Text Watermark"), std::string::npos)
          << "the job exited 0 without its watermark: " << koRun.strErr;
      continue;
    }
    EXPECT_EQ(koRun.iStatus, 1) << koRun.strErr;
    EXPECT_EQ(std::count(koRun.strErr.begin(), koRun.strErr.end(), '\n'), 1) << koRun.strErr;
    EXPECT_EQ(koRun.strErr.rfind("printjob: ", 0), 0u) << koRun.strErr;
    EXPECT_FALSE(fs::exists(JobFile()));
  }
}

// The user's watermark file of every account of the root with the third
// watermark made a picture (its text dropped, a bitmap named) of the size
// and scale given, put back as it was when the object goes.
class PictureWatermarkFiles {
 public:
  explicit PictureWatermarkFiles(const fs::path& krRoot, uint32_t kuWidth = 24, uint32_t kuHeight = 12,
                                 int iScale = 400) {
    // A greyscale bitmap, dark but for a light frame; the driver measures a
    // picture at 10 pixels a millimetre.
    std::string strBmp = "BM";
    const auto put32 = [&](uint32_t u) {
      for (int i = 0; i < 4; ++i) strBmp += char((u >> (8 * i)) & 0xFF);
    };
    const auto put16 = [&](uint16_t u) {
      strBmp += char(u & 0xFF);
      strBmp += char(u >> 8);
    };
    // Each row is padded to four bytes.
    const uint32_t kuRow = (kuWidth + 3) / 4 * 4, kuOffset = 14 + 40 + 256 * 4;
    put32(kuOffset + kuRow * kuHeight);
    put32(0);
    put32(kuOffset);
    put32(40);
    put32(kuWidth);
    put32(kuHeight);
    put16(1);
    put16(8);
    put32(0);
    put32(kuRow * kuHeight);
    put32(2835);
    put32(2835);
    put32(256);
    put32(0);
    for (int i = 0; i < 256; ++i) strBmp += std::string{char(i), char(i), char(i), '\0'};
    for (uint32_t y = 0; y < kuHeight; ++y)
      for (uint32_t x = 0; x < kuRow; ++x)
        strBmp += char(x >= kuWidth ? 0 : x == 0 || y == 0 || x + 1 == kuWidth || y + 1 == kuHeight ? 200 : 40);
    std::ofstream(krRoot / "drive_c" / "booklet-picture.bmp", std::ios::binary) << strBmp;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(krRoot / "drive_c", ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().filename() != "OdqWmV5.ini") continue;
      const std::string kstrWas = ReadAll(it->path());
      m_vFiles.emplace_back(it->path(), kstrWas);
      std::string str = kstrWas;
      const size_t kSection = str.find("[3]\r\n");
      if (kSection == std::string::npos) continue;
      const size_t kText = str.find("\r\nText=", kSection);
      if (kText != std::string::npos) str.erase(kText, str.find("\r\n", kText + 2) - kText);
      str.insert(kSection + 5, "BmpFile=C:\\booklet-picture.bmp\r\nScale=" + std::to_string(iScale) + "\r\n");
      std::ofstream(it->path(), std::ios::binary) << str;
    }
    m_Root = krRoot;
  }
  ~PictureWatermarkFiles() {
    for (const auto& [krPath, krBytes] : m_vFiles) std::ofstream(krPath, std::ios::binary) << krBytes;
    std::error_code ec;
    fs::remove(m_Root / "drive_c" / "booklet-picture.bmp", ec);
  }
  bool Made() const { return !m_vFiles.empty(); }

 private:
  fs::path m_Root;
  std::vector<std::pair<fs::path, std::string>> m_vFiles;
};

// Where a watermark's grey ink lies on a page or a booklet's pagelet, in the
// page's own frame: its box's edges from the frame's centre, in shares of
// the frame's short edge (left, top, right, bottom as the page reads), and
// whether it keeps clear of the frame's outer pixels.
struct MarkBox {
  double adEdges[4] = {0, 0, 0, 0};
  size_t cInk = 0;
  bool fClear = true;
};

// A page's frame on a rendered sheet side: its rectangle and its turn,
// quarter turns against the clock (1: the page's top at the sheet's left).
struct PageFrame {
  int x0, y0, x1, y1, iTurn;
};

MarkBox MarkIn(const Page& kro, const PageFrame& krFrame) {
  MarkBox o;
  int iMinX = krFrame.x1, iMinY = krFrame.y1, iMaxX = krFrame.x0, iMaxY = krFrame.y0;
  for (int y = krFrame.y0; y < krFrame.y1; ++y)
    for (int x = krFrame.x0; x < krFrame.x1; ++x) {
      if (kro.White(x, y) || kro.Black(x, y)) continue;
      ++o.cInk;
      iMinX = std::min(iMinX, x), iMinY = std::min(iMinY, y);
      iMaxX = std::max(iMaxX, x + 1), iMaxY = std::max(iMaxY, y + 1);
    }
  if (o.cInk == 0) return o;
  o.fClear = iMinX > krFrame.x0 && iMinY > krFrame.y0 && iMaxX < krFrame.x1 && iMaxY < krFrame.y1;
  // The box in the page's frame: its width and height, left, top, right, bottom.
  const int kiW = krFrame.x1 - krFrame.x0, kiH = krFrame.y1 - krFrame.y0;
  const bool kfQuarter = krFrame.iTurn % 2 == 1;
  const double kdWidth = kfQuarter ? kiH : kiW, kdHeight = kfQuarter ? kiW : kiH;
  double adPage[4];
  if (krFrame.iTurn == 0) {
    adPage[0] = iMinX - krFrame.x0, adPage[1] = iMinY - krFrame.y0, adPage[2] = iMaxX - krFrame.x0, adPage[3] = iMaxY - krFrame.y0;
  } else if (krFrame.iTurn == 2) {
    adPage[0] = krFrame.x1 - iMaxX, adPage[1] = krFrame.y1 - iMaxY, adPage[2] = krFrame.x1 - iMinX, adPage[3] = krFrame.y1 - iMinY;
  } else {
    // The page's left edge along the sheet's bottom, its top along the left.
    adPage[0] = krFrame.y1 - iMaxY, adPage[1] = iMinX - krFrame.x0, adPage[2] = krFrame.y1 - iMinY, adPage[3] = iMaxX - krFrame.x0;
  }
  const double kdShort = std::min(kdWidth, kdHeight);
  for (int i = 0; i < 4; ++i) o.adEdges[i] = (adPage[i] - (i % 2 == 0 ? kdWidth : kdHeight) / 2) / kdShort;
  return o;
}

// A watermark lies whole on each page and pagelet, placed, sized and turned
// as on a portrait A4 page of the same job: on both PostScript printers, a
// text and a picture, on A5 and A3, on a landscape and a rotated landscape
// page, on the pagelets of a portrait, a landscape and a rotated landscape
// booklet. Its ink's box in the page's frame is the A4 page's within two
// hundredths of the frame's short edge, and clear of the frame's edges; a
// booklet's blank pagelet has none. A picture wider than the page is cut at
// its page's edges, in a booklet at its pagelet's.
TEST_F(MainJobDocumentTest, AWatermarkLiesOnEachPageFormAsOnAPortraitA4Page) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("gs (ghostscript)");
  const fs::path kJob = Folder() / "page-form-mark.prn";
  const auto render = [&](const char* pszPrinter, const char* pszWatermark, const std::vector<std::string>& krvChoices) {
    std::error_code ec;
    fs::remove(kJob, ec);
    std::vector<std::string> vArgs{"--output", kJob.string(), "--watermark", pszWatermark};
    vArgs.insert(vArgs.end(), krvChoices.begin(), krvChoices.end());
    vArgs.insert(vArgs.end(), {pszPrinter, ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
    const Outcome koRun = RunPrintJob(vArgs);
    EXPECT_EQ(koRun.iStatus, 0) << koRun.strErr;
    std::string strErrors;
    std::vector<Page> v = Render(ParsePjl(ReadAll(kJob)).strPostScript, strErrors, 36);
    EXPECT_EQ(strErrors.find("Error"), std::string::npos) << strErrors;
    return v;
  };
  const std::vector<std::string> kvBooklet{"-o", "kvnd-booklet=true", "-o", "sides=two-sided-short-edge"};
  const auto booklet = [&](const char* pszOrientation) {
    std::vector<std::string> v = kvBooklet;
    v.insert(v.end(), {"-o", std::string("kvnd-ms-orientation=") + pszOrientation});
    return v;
  };
  const struct {
    const char* pszName;
    std::vector<std::string> vChoices;
    bool fBooklet;
    int iTurn;          // of the page on the sheet
    bool fPageOneBelow;  // a booklet's page 1 in the sheet's lower half
  } kaForms[] = {
      {"A5", {"-o", "media-size-name=iso-a5"}, false, 0, false},
      {"A3", {"-o", "media-size-name=iso-a3"}, false, 0, false},
      {"landscape", {"-o", "kvnd-ms-orientation=ms-landscape"}, false, 0, false},
      {"rotated landscape", {"-o", "kvnd-ms-orientation=ms-rotated-landscape"}, false, 2, false},
      // A portrait booklet's sheet is turned whole: page 1 above, its top to the left.
      {"booklet", kvBooklet, true, 1, false},
      {"landscape booklet", booklet("ms-landscape"), true, 0, true},
      {"rotated landscape booklet", booklet("ms-rotated-landscape"), true, 2, true},
  };
  // The third watermark a picture of 24 x 12 mm, scaled to 300 percent.
  auto apoPicture = std::make_unique<PictureWatermarkFiles>(Folder() / "root", 240, 120, 300);
  ASSERT_TRUE(apoPicture->Made());
  for (const char* kpszPrinter : {kszPrinter, "Ordan Universal PostScript"})
    for (const char* kpszWatermark : {"1", "3"}) {
      const std::string kstrMark = std::string(kpszPrinter) + (kpszWatermark[0] == '1' ? ", a text" : ", a picture");
      const std::vector<Page> kvA4 = render(kpszPrinter, kpszWatermark, {});
      ASSERT_FALSE(kvA4.empty()) << kstrMark;
      const Page& kroA4 = kvA4.front();
      const MarkBox koA4 = MarkIn(kroA4, {0, 0, kroA4.iWidth, kroA4.iHeight, 0});
      ASSERT_GT(koA4.cInk, 30u) << kstrMark << ": no mark on A4";
      ASSERT_TRUE(koA4.fClear) << kstrMark;
      for (const auto& krForm : kaForms) {
        SCOPED_TRACE(kstrMark + ", " + krForm.pszName);
        const std::vector<Page> kv = render(kpszPrinter, kpszWatermark, krForm.vChoices);
        ASSERT_EQ(kv.size(), krForm.fBooklet ? 2u : 3u);
        const int kiW = kv.front().iWidth, kiH = kv.front().iHeight;
        // A page's frame, or a booklet's: page 1 beside the blank pagelet,
        // pages 2 and 3 on the back.
        std::vector<std::pair<const Page*, PageFrame>> vFrames{{&kv.front(), {0, 0, kiW, kiH, krForm.iTurn}}};
        if (krForm.fBooklet) {
          const int kiOne = krForm.fPageOneBelow ? kiH / 2 : 0, kiBlank = kiH / 2 - kiOne;
          vFrames = {{&kv[0], {0, kiOne, kiW, kiOne + kiH / 2, krForm.iTurn}},
                     {&kv[1], {0, 0, kiW, kiH / 2, krForm.iTurn}},
                     {&kv[1], {0, kiH / 2, kiW, kiH, krForm.iTurn}}};
          EXPECT_EQ(MarkIn(kv[0], {0, kiBlank, kiW, kiBlank + kiH / 2, 0}).cInk, 0u) << "ink on the blank pagelet";
        }
        for (size_t i = 0; i < vFrames.size(); ++i) {
          const MarkBox ko = MarkIn(*vFrames[i].first, vFrames[i].second);
          EXPECT_GT(ko.cInk, koA4.cInk / 4) << "frame " << i << ": the mark is missing";
          EXPECT_TRUE(ko.fClear) << "frame " << i << ": the mark reaches the frame's edge";
          for (int iEdge = 0; iEdge < 4; ++iEdge)
            EXPECT_NEAR(ko.adEdges[iEdge], koA4.adEdges[iEdge], 0.02) << "frame " << i << ", edge " << iEdge;
        }
      }
    }
  // A picture wider than the page: cut at the A4 page's left and right
  // edges, and at the pagelet's in a booklet, nothing on the blank one.
  apoPicture.reset();
  apoPicture = std::make_unique<PictureWatermarkFiles>(Folder() / "root", 250, 50, 1000);
  ASSERT_TRUE(apoPicture->Made());
  for (const char* kpszPrinter : {kszPrinter, "Ordan Universal PostScript"}) {
    SCOPED_TRACE(std::string(kpszPrinter) + ", a picture wider than the page");
    const std::vector<Page> kvA4 = render(kpszPrinter, "3", {});
    ASSERT_FALSE(kvA4.empty());
    const Page& kroA4 = kvA4.front();
    const MarkBox koA4 = MarkIn(kroA4, {0, 0, kroA4.iWidth, kroA4.iHeight, 0});
    EXPECT_LT(koA4.adEdges[0], -0.45) << "not across the page";
    EXPECT_GT(koA4.adEdges[2], 0.45) << "not across the page";
    const std::vector<Page> kv = render(kpszPrinter, "3", kvBooklet);
    ASSERT_EQ(kv.size(), 2u);
    const int kiW = kv[0].iWidth, kiH = kv[0].iHeight;
    const MarkBox koOne = MarkIn(kv[0], {0, 0, kiW, kiH / 2, 1});
    EXPECT_GT(koOne.cInk, 0u);
    EXPECT_NEAR(koOne.adEdges[0], koA4.adEdges[0], 0.05);
    EXPECT_NEAR(koOne.adEdges[2], koA4.adEdges[2], 0.05);
    // One pixel row at the fold is either pagelet's.
    EXPECT_EQ(MarkIn(kv[0], {0, kiH / 2 + 1, kiW, kiH, 0}).cInk, 0u) << "ink on the blank pagelet";
  }
}

// A rotated landscape page is the landscape page turned by 180 degrees,
// its text and its watermark together: on each printer and in a booklet's
// pagelet, each small square of page 1 (of the sheet's lower half, pagelet
// 1, in a booklet) holds text or the mark's grey as the landscape job's
// square turned to it does, all but a few at the edges of the ink; and the
// text is not where the landscape page has it.
TEST_F(MainJobDocumentTest, ARotatedLandscapePageIsTheLandscapePageTurnedWithItsWatermark) {
  const fs::path kJob = Folder() / "turned.prn";
  const auto render = [&](const char* pszPrinter, const char* pszOrientation, bool fBooklet) {
    std::error_code ec;
    fs::remove(kJob, ec);
    std::vector<std::string> vArgs{"--output", kJob.string(), "--watermark", "1", "-o",
                                   std::string("kvnd-ms-orientation=") + pszOrientation};
    if (fBooklet) vArgs.insert(vArgs.end(), {"-o", "kvnd-booklet=true", "-o", "sides=two-sided-short-edge"});
    vArgs.insert(vArgs.end(), {pszPrinter, ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
    const Outcome koRun = RunPrintJob(vArgs);
    EXPECT_EQ(koRun.iStatus, 0) << koRun.strErr;
    std::string strErrors;
    std::vector<Page> v = Render(ParsePjl(ReadAll(kJob)).strPostScript, strErrors);
    return v.empty() ? Page{} : v.front();
  };
  // 0 white, 1 the mark's light grey, 2 the text's dark (thin at 72 dpi).
  const auto ink = [](const Page& kro, int x, int y) {
    const unsigned char* kp = &kro.vRgb[(size_t(y) * size_t(kro.iWidth) + size_t(x)) * 3];
    return std::max({kp[0], kp[1], kp[2]}) < 160 ? 2 : kro.White(x, y) ? 0 : 1;
  };
  constexpr int kcSquare = 6;  // pixels at 72 dpi: the mark's pattern and a line of text in one
  for (const char* kpszPrinter : {kszPrinter, "Ordan Universal PostScript"})
    for (const bool kfBooklet : {false, true}) {
      SCOPED_TRACE(std::string(kpszPrinter) + (kfBooklet ? ", a booklet" : ""));
      const Page koLandscape = render(kpszPrinter, "ms-landscape", kfBooklet);
      const Page koTurned = render(kpszPrinter, "ms-rotated-landscape", kfBooklet);
      ASSERT_GT(koLandscape.iWidth, 0);
      ASSERT_EQ(koTurned.iWidth, koLandscape.iWidth);
      ASSERT_EQ(koTurned.iHeight, koLandscape.iHeight);
      // The area turned: the page, or the sheet's lower half, pagelet 1.
      const int kiTop = kfBooklet ? koLandscape.iHeight / 2 : 0, kiBottom = koLandscape.iHeight;
      // The pagelet's ink spans its area: its middle is the turn's centre.
      int iMinX = koLandscape.iWidth, iMaxX = -1, iMinY = kiBottom, iMaxY = -1;
      for (int y = kiTop; y < kiBottom; ++y)
        for (int x = 0; x < koLandscape.iWidth; ++x)
          if (ink(koLandscape, x, y) != 0 || ink(koTurned, x, y) != 0) {
            iMinX = std::min(iMinX, x), iMaxX = std::max(iMaxX, x);
            iMinY = std::min(iMinY, y), iMaxY = std::max(iMaxY, y);
          }
      ASSERT_GE(iMaxX, 0);
      // The kinds of ink a square holds, a bit each.
      const auto square = [&](const Page& kro, int x0, int y0, bool fTurned) {
        unsigned u = 0;
        for (int y = y0; y < std::min(y0 + kcSquare, iMaxY + 1); ++y)
          for (int x = x0; x < std::min(x0 + kcSquare, iMaxX + 1); ++x)
            u |= 1u << (fTurned ? ink(kro, iMinX + iMaxX - x, iMinY + iMaxY - y) : ink(kro, x, y));
        return u & 6u;
      };
      size_t cInk = 0, cOther = 0, cTextMoved = 0, cText = 0;
      for (int y = iMinY; y <= iMaxY; y += kcSquare)
        for (int x = iMinX; x <= iMaxX; x += kcSquare) {
          const unsigned kuHas = square(koTurned, x, y, false), kuTurned = square(koLandscape, x, y, true);
          if ((square(koLandscape, x, y, false) & 4u) != 0) {
            ++cText;
            if ((kuHas & 4u) == 0) ++cTextMoved;
          }
          if (kuHas == 0 && kuTurned == 0) continue;
          ++cInk;
          if (kuHas != kuTurned) ++cOther;
        }
      EXPECT_GT(cInk, 100u);
      EXPECT_LT(cOther * 8, cInk) << cOther << " of " << cInk << " inked squares differ from the turned landscape page";
      EXPECT_GT(cTextMoved * 2, cText) << "the text stands where the landscape page has it";
    }
}

// The watermark leaves the text it crosses legible: a page full of text,
// printed with the user's first watermark (drawn blended, the draw mode's
// default) and without, rendered at 150 dpi, keeps every dark pixel of its
// text dark; the watermark's grey shows between the lines.
TEST_F(MainJobDocumentTest, TheWatermarkLeavesTheTextItCrossesDark) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("gs (ghostscript)");
  std::string strText;
  for (int i = 0; i < 70; ++i) strText += std::string(90, i % 2 == 0 ? 'M' : 'W') + "\n";
  const fs::path kText = Folder() / "dense.txt";
  std::ofstream(kText, std::ios::binary) << strText;
  std::vector<Page> avPages[2];
  for (const bool kfWatermark : {false, true}) {
    SCOPED_TRACE(kfWatermark ? "with the watermark" : "without");
    const fs::path kOutput = Folder() / "dense.prn";
    std::vector<std::string> vArgs{"--output", kOutput.string()};
    if (kfWatermark) vArgs.insert(vArgs.end(), {"--watermark", "1"});
    vArgs.insert(vArgs.end(), {kszPrinter, kText.string()});
    const Outcome koRun = RunPrintJob(vArgs);
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    std::string strErrors;
    avPages[kfWatermark] = Render(ParsePjl(ReadAll(kOutput)).strPostScript, strErrors, 150);
    EXPECT_EQ(strErrors, "");
    ASSERT_FALSE(avPages[kfWatermark].empty());
  }
  const Page& kroPlain = avPages[0][0];
  const Page& kroMarked = avPages[1][0];
  ASSERT_EQ(kroPlain.iWidth, kroMarked.iWidth);
  ASSERT_EQ(kroPlain.iHeight, kroMarked.iHeight);
  size_t cText = 0, cStillDark = 0;
  for (int y = kroPlain.iHeight / 4; y < 3 * kroPlain.iHeight / 4; ++y)
    for (int x = kroPlain.iWidth / 8; x < 7 * kroPlain.iWidth / 8; ++x)
      if (kroPlain.Black(x, y)) {
        ++cText;
        if (kroMarked.Black(x, y)) ++cStillDark;
      }
  ASSERT_GT(cText, 10000u);
  EXPECT_EQ(cStillDark, cText);
  const int kiW = kroMarked.iWidth, kiH = kroMarked.iHeight;
  EXPECT_GT(kroMarked.Count(kiW / 4, kiH / 4, 3 * kiW / 4, 3 * kiH / 4, true),
            kroPlain.Count(kiW / 4, kiH / 4, 3 * kiW / 4, 3 * kiH / 4, true) + 2000);
}

// A booklet with a watermark: every name the job's procedures call is
// defined in the job, so Ghostscript prints each sheet side, on both
// PostScript printers, portrait or landscape, one- or two-sided, with a
// text watermark or a picture. The three pages make one sheet: its front
// holds a blank pagelet and page 1, its back pages 2 and 3. The booklet's
// sheet is turned (the fold on the left): pagelet 1 lies in the lower half
// of a portrait sheet, pagelet 2 in the upper; a landscape job's pages stand
// upright in the halves. Each text watermark's grey lies on the half of its
// page, whatever the orientation.
TEST_F(MainJobDocumentTest, ABookletWithAWatermarkPrintsEverySheetSideWithTheMarkOnItsPages) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("gs (ghostscript)");
  const struct {
    const char* pszPrinter;
    const char* pszWatermark;
    std::vector<std::string> vChoices;
    // Where page 1 lies on the front: a portrait page is turned into the
    // upper half, a landscape one stands upright in the lower (where the
    // sheet is not turned whole).
    bool fPageOneBelow;
  } kaCases[] = {
      {kszPrinter, "1", {}, false},
      {kszPrinter, "2", {}, false},
      {kszPrinter, "3", {}, false},
      {kszPrinter, "1", {"--sides", "two-sided-long-edge"}, false},
      {kszPrinter, "2", {"--sides", "two-sided-short-edge"}, false},
      {kszPrinter, "1", {"-o", "kvnd-ms-orientation=ms-landscape"}, true},
      {kszPrinter, "1", {"-o", "kvnd-ms-orientation=ms-landscape", "--sides", "two-sided-short-edge"}, true},
      {kszPrinter, "3", {"-o", "kvnd-ms-orientation=ms-rotated-landscape"}, true},
      {"Ordan Universal PostScript", "1", {}, false},
      {"Ordan Universal PostScript", "3", {"--sides", "two-sided-long-edge"}, false},
      {"Ordan Universal PostScript", "2", {"-o", "kvnd-ms-orientation=ms-landscape"}, true},
  };
  const fs::path kJob = Folder() / "booklet-watermark.prn";
  for (const bool kfPicture : {false, true}) {
    std::unique_ptr<PictureWatermarkFiles> apoPicture;
    if (kfPicture) {
      apoPicture = std::make_unique<PictureWatermarkFiles>(Folder() / "root");
      ASSERT_TRUE(apoPicture->Made());
    }
    for (const auto& krCase : kaCases) {
      // A picture replaces the third watermark only.
      if (kfPicture && std::string(krCase.pszWatermark) != "3") continue;
      std::string strTrace = std::string(krCase.pszPrinter) + " watermark " + krCase.pszWatermark;
      for (const std::string& kr : krCase.vChoices) strTrace += " " + kr;
      SCOPED_TRACE(strTrace + (kfPicture ? " (a picture)" : ""));
      std::error_code ec;
      fs::remove(kJob, ec);
      std::vector<std::string> vArgs{"--output", kJob.string(), "--watermark", krCase.pszWatermark,
                                     "-o", "kvnd-booklet=true"};
      vArgs.insert(vArgs.end(), krCase.vChoices.begin(), krCase.vChoices.end());
      vArgs.insert(vArgs.end(), {krCase.pszPrinter, ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
      const Outcome koRun = RunPrintJob(vArgs);
      ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
      const std::string kstrPostScript = ParsePjl(ReadAll(kJob)).strPostScript;
      ASSERT_NE(kstrPostScript.find(" JQXDBMi\n"), std::string::npos);
      EXPECT_NE(kstrPostScript.find(kfPicture ? "Ordan Bitmap Watermark" : "Ordan Text Watermark"), std::string::npos);
      std::string strErrors;
      // At the README's 72 dpi: the fill pattern, turned with a portrait
      // pagelet, shows there as a page's does.
      const std::vector<Page> kvSides = Render(kstrPostScript, strErrors, 72);
      EXPECT_EQ(strErrors, "");
      ASSERT_EQ(kvSides.size(), 2u);
      size_t cGrey = 0;
      for (const Page& kro : kvSides) cGrey += kro.Count(0, 0, kro.iWidth, kro.iHeight, true);
      EXPECT_GT(cGrey, 100u);
      if (kfPicture) continue;
      const Page& kroFront = kvSides[0];
      const Page& kroBack = kvSides[1];
      const int kiW = kroFront.iWidth, kiH = kroFront.iHeight;
      const int kiPageOne = krCase.fPageOneBelow ? kiH / 2 : 0, kiBlank = kiH / 2 - kiPageOne;
      EXPECT_GT(kroFront.Count(0, kiPageOne, kiW, kiPageOne + kiH / 2, true), 1000u) << "page 1";
      EXPECT_EQ(kroFront.Count(0, kiBlank, kiW, kiBlank + kiH / 2, true), 0u) << "the blank pagelet";
      EXPECT_GT(kroBack.Count(0, 0, kiW, kiH / 2, true), 1000u) << "the upper page of the back";
      EXPECT_GT(kroBack.Count(0, kiH / 2, kiW, kiH, true), 1000u) << "the lower page of the back";
    }
  }
}

// The universal printer's settings are its own also when they name the
// product of the device it learned: the job keeps what only the private
// part holds (the watermark, the media type) beside what the public fields
// hold (copies, sides), for the account that runs the program and for one
// new to the machine, neither an administrator. Ghostscript prints the
// three pages twice, each with the watermark's grey around its centre.
TEST_F(MainJobDocumentTest, TheUniversalPrintersJobKeepsTheSettingsOfItsPrivatePart) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("gs (ghostscript)");
  const fs::path kJob = Folder() / "universal-private.prn";
  for (const char* pszAccount : {static_cast<const char*>(nullptr), "zed"}) {
    SCOPED_TRACE(pszAccount != nullptr ? pszAccount : "the program's own account");
    std::error_code ec;
    fs::remove(kJob, ec);
    if (pszAccount != nullptr) setenv("ORDAN_ACCOUNT", pszAccount, 1);
    setenv("ORDAN_ADMINISTRATOR", "0", 1);
    const Outcome koRun = RunPrintJob({"--watermark", "1", "-o", "media-col/media-type=transparency",
                                       "--copies", "2", "--sides", "two-sided-long-edge", "--output",
                                       kJob.string(), "Ordan Universal PostScript",
                                       ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
    unsetenv("ORDAN_ACCOUNT");
    unsetenv("ORDAN_ADMINISTRATOR");
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    const std::string kstrPostScript = ParsePjl(ReadAll(kJob)).strPostScript;
    EXPECT_NE(kstrPostScript.find("<< /MediaClass (Transparency) >> setpagedevice"), std::string::npos);
    EXPECT_NE(kstrPostScript.find("<< /Duplex true /Tumble false >> setpagedevice"), std::string::npos);
    std::string strErrors;
    const std::vector<Page> kvPages = Render(kstrPostScript, strErrors);
    EXPECT_EQ(strErrors, "");
    ASSERT_EQ(kvPages.size(), 6u);
    for (const Page& kro : kvPages)
      EXPECT_GT(kro.Count(kro.iWidth / 4, kro.iHeight / 4, 3 * kro.iWidth / 4, 3 * kro.iHeight / 4, true),
                200u);
  }
}

// A refusal reads as the settings interface says it, with what the setting
// would take: no bare result code.
TEST_F(MainJobDocumentTest, ARefusedSettingIsSaidInWordsAndMakesNoJob) {
  struct Case {
    std::vector<std::string> vArgs;
    std::string strWords;
  } const kaCases[] = {
      // A value too long is quoted by its start, and refused in a whole sentence.
      {{"--user", std::string(5000, 'U')},
       "printjob: user: '" + std::string(60, 'U') + "...' (5000 characters) is outside what the setting takes\n"},
      {{"--watermark", std::string(100, 'W')},
       "printjob: watermark: '" + std::string(60, 'W') +
           "...' (100 characters) is not one of: 0 (shown as \"none\"), 1 (shown as \"CONFIDENTIAL\"), "
           "2 (shown as \"COPY\"), 3 (shown as \"DRAFT\")\n"},
      // The user's watermarks by number and name; a name is taken as well.
      // The sheet's entry of a watermark being made prints none.
      {{"--watermark", "999"},
       "printjob: watermark: '999' is not one of: 0 (shown as \"none\"), 1 (shown as \"CONFIDENTIAL\"), "
       "2 (shown as \"COPY\"), 3 (shown as \"DRAFT\")\n"},
      {{"--watermark", "SECRET"},
       "printjob: watermark: 'SECRET' is not one of: 0 (shown as \"none\"), 1 (shown as \"CONFIDENTIAL\"), "
       "2 (shown as \"COPY\"), 3 (shown as \"DRAFT\")\n"},
      {{"--watermark", "65537"},
       "printjob: watermark: '65537' is not one of: 0 (shown as \"none\"), 1 (shown as \"CONFIDENTIAL\"), "
       "2 (shown as \"COPY\"), 3 (shown as \"DRAFT\")\n"},
      {{"--copies", "0"}, "printjob: copies: '0' is outside 1-999\n"},
      // A number too long for the interface is still a number.
      {{"--copies", "99999999999"}, "printjob: copies: '99999999999' is outside 1-999\n"},
      {{"--copies", "-99999999999"}, "printjob: copies: '-99999999999' is outside 1-999\n"},
      {{"-o", "copies=abc"}, "printjob: copies: 'abc' is not a number (1-999)\n"},
      {{"--setting", "no-such-attribute=1"},
       "printjob: no-such-attribute: no such setting (printjob --help-settings PRINTER lists them)\n"},
      {{"-o", std::string(5000, 'N') + "=1"},
       "printjob: '" + std::string(60, 'N') +
           "...' (5000 characters): no such setting (printjob --help-settings PRINTER lists them)\n"},
      // A collection's members are listed as its values and are none to set.
      // An installed option is the printer's: a job that names it prints
      // nothing, as it would print without the change.
      {{"-o", "installable-duplex-unit.alias=not-installed"},
       "printjob: installable-duplex-unit.alias: is the printer's own (an installed option, set in the printer's "
       "properties), not a job's setting\n"},
      {{"-o", "installable-options-actual-col/installable-duplex-unit-actual=not-installed"},
       "printjob: installable-options-actual-col/installable-duplex-unit-actual: is the printer's own (an installed "
       "option, set in the printer's properties), not a job's setting\n"},
      {{"-o", "installable-options.alias=installable-hard-drive-actual"},
       "printjob: installable-options.alias: 'installable-hard-drive-actual' refused: the value does not fit the "
       "setting's type\n"},
      {{"--sides", "sideways"},
       "printjob: sides: 'sideways' is not one of: one-sided, two-sided-long-edge, two-sided-short-edge\n"},
      // A value copied from the list with its label: the value is said alone.
      {{"-o", "kvnd-ui-finshing-2-hole-punch=kvnd-93 (Left edge)"},
       "printjob: kvnd-ui-finshing-2-hole-punch: 'kvnd-93 (Left edge)' is a value with its label; type the value "
       "alone: kvnd-93\n"},
      {{"--watermark", "1 (CONFIDENTIAL)"},
       "printjob: watermark: '1 (CONFIDENTIAL)' is a value with its label; type the value alone: 1\n"},
      // A secure job's PIN the device could not take: too short, too long,
      // or with a character a PIN may not hold.
      {{"-o", "override-secure-print-pin-and-set-job-type.helper=12"},
       "printjob: override-secure-print-pin-and-set-job-type.helper: '12' is not a text of 4-8 characters from "
       "\"0123456789\"\n"},
      {{"-o", "override-secure-print-pin-and-set-job-type.helper=123456789"},
       "printjob: override-secure-print-pin-and-set-job-type.helper: '123456789' is not a text of 4-8 characters from "
       "\"0123456789\"\n"},
      {{"-o", "override-secure-print-pin-and-set-job-type.helper=12a4"},
       "printjob: override-secure-print-pin-and-set-job-type.helper: '12a4' is not a text of 4-8 characters from "
       "\"0123456789\"\n"},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.vArgs[1].substr(0, 80));
    const Outcome koRun = PrintJob(krCase.vArgs);
    EXPECT_EQ(koRun.iStatus, 1);
    EXPECT_EQ(koRun.strErr, krCase.strWords);
    EXPECT_EQ(koRun.strOut, "");
    EXPECT_FALSE(fs::exists(JobFile()));
  }
}

// The README's "Print your own text file", its lines run as a user types
// them in a folder laid out as the repository's after scripts/run.sh (the
// run's folder as build/samplemodel): the job goes to a file of its own,
// the run's documented job file stays as it was, and the README's
// Ghostscript line renders the job's pages.
TEST_F(MainJobDocumentTest, TheReadmesOwnTextJobKeepsTheRunsFilesAndRendersToPng) {
  if (!fs::exists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript (ghostscript)");
  const std::string kstrReadme = ReadAll(ordantest::SourceDir() + "/README.md");
  const size_t kSection = kstrReadme.find("\n## Print your own text file\n");
  ASSERT_NE(kSection, std::string::npos);
  const size_t kBlock = kstrReadme.find("```sh\n", kSection), kEnd = kstrReadme.find("```\n", kBlock + 6);
  ASSERT_LT(kBlock, kstrReadme.find("\n## ", kSection + 2));
  ASSERT_NE(kEnd, std::string::npos);
  const std::string kstrLines = kstrReadme.substr(kBlock + 6, kEnd - kBlock - 6);
  EXPECT_NE(kstrLines.find("gs "), std::string::npos) << kstrLines;

  std::string strTemplate = (fs::temp_directory_path() / "readme-job-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const fs::path kUser = strTemplate;
  fs::create_directories(kUser / "build");
  fs::create_directory_symlink(ProgramFolder(), kUser / "build" / "bin");
  fs::create_directory_symlink(Folder(), kUser / "build" / "samplemodel");
  fs::create_symlink(ordantest::SourceDir() + "/README.md", kUser / "README.md");
  fs::create_directory_symlink(ordantest::SourceDir() + "/tools", kUser / "tools");
  // The port's file as the run left it (the suite's other jobs replace it:
  // a mark of this test's own stands for it).
  const std::string kstrJobBefore = "the run's documented job\n";
  {
    std::ofstream out(JobFile(), std::ios::binary | std::ios::trunc);
    out << kstrJobBefore;
    ASSERT_TRUE(out.good());
  }
  std::vector<std::string> vPagesBefore;
  for (const fs::directory_entry& kr : fs::directory_iterator(Folder() / "document"))
    vPagesBefore.push_back(kr.path().filename().string() + " " + std::to_string(kr.file_size()));
  std::sort(vPagesBefore.begin(), vPagesBefore.end());

  // From a plain shell: no device, no library path.
  const Outcome koRun =
      ordantest::RunProgramApart("/usr/bin/env",
                                 {"-u", "ORDAN_DEVLINK_LOOPBACK_PEERS", "-u", "LD_LIBRARY_PATH", "-u",
                                  "ORDAN_PLATFORM_ROOT", "sh", "-e", "-c", kstrLines},
                                 Folder().string(), kUser.string());
  EXPECT_EQ(koRun.iStatus, 0) << koRun.strErr << koRun.strOut;
  EXPECT_TRUE(ReadAll(JobFile()) == kstrJobBefore) << "the run's documented job file was overwritten";
  std::vector<std::string> vPagesAfter;
  for (const fs::directory_entry& kr : fs::directory_iterator(Folder() / "document"))
    vPagesAfter.push_back(kr.path().filename().string() + " " + std::to_string(kr.file_size()));
  std::sort(vPagesAfter.begin(), vPagesAfter.end());
  EXPECT_EQ(vPagesAfter, vPagesBefore);
  // The user's job and its pictures, in a folder of their own.
  size_t cPictures = 0, cJobs = 0;
  for (const fs::directory_entry& kr : fs::recursive_directory_iterator(kUser / "build")) {
    if (kr.is_symlink()) continue;
    if (kr.path().extension() == ".prn") cJobs += ReadAll(kr.path()).rfind("\x1b%-12345X@PJL", 0) == 0;
    if (kr.path().extension() == ".png") cPictures += ReadAll(kr.path()).rfind("\x89PNG\r\n", 0) == 0;
  }
  EXPECT_EQ(cJobs, 1u);
  EXPECT_GE(cPictures, 2u) << "README.md is more than a page long";
  std::error_code ec;
  fs::remove_all(kUser, ec);
}

// What lpstat -p and lp -o give a CUPS user: the printers with driver and
// port, the settings a printer offers, a setting as -o NAME=VALUE.
TEST_F(MainJobDocumentTest, PrintJobListsPrintersAndSettingsAndTakesDashO) {
  const Outcome koList = RunPrintJob({"--list"});
  ASSERT_EQ(koList.iStatus, 0) << koList.strErr;
  EXPECT_NE(koList.strOut.find(std::string(kszPrinter) + "\tdriver: Ordan C55 PS\tport: "), std::string::npos)
      << koList.strOut;
  const Outcome koSettings = RunPrintJob({"--help-settings", kszPrinter});
  ASSERT_EQ(koSettings.iStatus, 0) << koSettings.strErr;
  // The settings a user sets on a job, each with its values and default,
  // among them those the README's jobs set (colour, tray, media type,
  // staple, punch, booklet); the driver's internal ones only when asked.
  const char* const kapszJobLines[] = {
      "kvnd-ms-copies: 1-999 (default 1)\n",
      "sides: one-sided, two-sided-long-edge, two-sided-short-edge (default one-sided)\n",
      "media-size-name: iso-a3, iso-a4, iso-a5, na-letter, na-legal, Mixed_Sizes (default iso-a4)\n",
      "media-col/input-tray: automatic, tray-1, tray-2, tray-3, tray-4, bypass-tray, transparency, labels, "
      "stationery, envelope, stationery-heavyweight, stationery-recycled (default automatic)\n",
      "media-col/media-type: stationery, stationery-recycled, stationery-heavyweight, labels, transparency, "
      "envelope, system-default (default stationery)\n",
      "color-effects-type: color, monochrome-grayscale (default color)\n",
      // The job is collated by default, as the application's collation is.
      "sheet-collate: collated, uncollated (default collated)\n",
      "stapling.helper: no-staple, one-staple-left-corner, one-staple-bottom-corner, one-staple-top-corner, "
      "two-staple-left (unset by default)\n",
      // "none" is no value a user gives: the default is said in words.
      "kvnd-ui-finshing-2-hole-punch: kvnd-93 (shown as \"Left edge\") (unset by default)\n",
      "kvnd-booklet: true, false (default false)\n",
      // A PIN's digits, as a refusal says them: no letter is taken.
      "override-secure-print-pin-and-set-job-type.helper: text of 4-8 characters from \"0123456789\"\n",
      "kvnd-watermark: 0 (shown as \"none\"), 1 (shown as \"CONFIDENTIAL\"), 2 (shown as \"COPY\"), "
      "3 (shown as \"DRAFT\") (default 0 (shown as \"none\"))\n"};
  const char* const kapszInternal[] = {"printer-controller.alias: kvnd-tarvos\n", "output-color.helper: ",
                                       "installable-input-paper-trays.alias: ", "media-type.alias: "};
  for (const char* kpsz : kapszJobLines)
    EXPECT_NE(koSettings.strOut.find(kpsz), std::string::npos) << kpsz << koSettings.strOut;
  for (const char* kpsz : kapszInternal) EXPECT_EQ(koSettings.strOut.find(kpsz), std::string::npos) << kpsz;
  EXPECT_NE(koSettings.strOut.find("\n--all-settings lists the driver's other settings"), std::string::npos);
  const Outcome koAll = RunPrintJob({"--help-settings", kszPrinter, "--all-settings"});
  ASSERT_EQ(koAll.iStatus, 0) << koAll.strErr;
  for (const char* kpsz : kapszJobLines) EXPECT_NE(koAll.strOut.find(kpsz), std::string::npos) << kpsz;
  for (const char* kpsz : kapszInternal) EXPECT_NE(koAll.strOut.find(kpsz), std::string::npos) << kpsz << koAll.strOut;
  const Outcome koUnknown = RunPrintJob({"--help-settings", "No Such Printer"});
  EXPECT_EQ(koUnknown.iStatus, 1);
  EXPECT_EQ(koUnknown.strErr, "printjob: printer 'No Such Printer' is not known (printjob --list shows the printers)\n");

  const Outcome koRun = PrintJob({"-o", "copies=3", "-o", "sides=two-sided-short-edge"});
  ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
  const std::string kstrTicket = JobTicket(ParsePjl(ReadAll(JobFile())));
  EXPECT_NE(kstrTicket.find("<copies syntax=\"integer\">3</copies>"), std::string::npos) << kstrTicket;
  EXPECT_NE(kstrTicket.find("<sides syntax=\"keyword\">two-sided-short-edge</sides>"), std::string::npos);

  // A watermark by its name, case aside, as by its number.
  const Outcome koNamed = PrintJob({"--watermark", "confidential"});
  ASSERT_EQ(koNamed.iStatus, 0) << koNamed.strErr;
  EXPECT_NE(ReadAll(JobFile()).find("DoWatermark_"), std::string::npos);
}

// The finishing settings of a job reach its ticket as the finisher's rules
// combine them: one finishing at a time (the last chosen wins, and the one
// left out is said) unless the job asks for several, and then the staple
// and the punch together. The rules are the finishing handler's
// constraints, which the job's settings session must take in.
TEST_F(MainJobDocumentTest, TheFinishingSettingsGiveTheFinishingsTheFinishersRulesGive) {
  struct Case {
    const char* pszName;
    std::vector<std::string> vArgs;
    const char* pszFinishings;  // the ticket's enums, or nullptr for none named
    std::string strSaid = {};   // printjob's errors
  };
  const Case kaCases[] = {
      {"no finishing", {}, "3"},
      {"two staples on the left", {"-o", "stapling.helper=two-staple-left"}, "28"},
      {"one staple in the top corner", {"-o", "stapling.helper=one-staple-top-corner"}, "22"},
      {"two holes", {"-o", "kvnd-ui-finshing-2-hole-punch=kvnd-93"}, "90 93"},
      {"four holes", {"-o", "kvnd-ui-finshing-4-hole-punch=kvnd-93"}, "92 93"},
      {"staples then holes, one finishing: the holes",
       {"-o", "stapling.helper=two-staple-left", "-o", "kvnd-ui-finshing-2-hole-punch=kvnd-93"},
       "90 93",
       "printjob: stapling.helper: 'two-staple-left' is left out: it does not go with kvnd-ui-finshing-2-hole-punch "
       "'kvnd-93', given after it, which the driver keeps\n"},
      {"several finishings asked for: staples and holes",
       {"-o", "kvnd-ui-finshing-multi-flag=true", "-o", "stapling.helper=two-staple-left", "-o",
        "kvnd-ui-finshing-2-hole-punch=kvnd-93"},
       "28 90 93"},
      {"several finishings asked for, none chosen", {"-o", "kvnd-ui-finshing-multi-flag=true"}, nullptr},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    const Outcome koRun = PrintJob(krCase.vArgs);
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    EXPECT_EQ(koRun.strErr, krCase.strSaid);
    const std::string kstrTicket = JobTicket(ParsePjl(ReadAll(JobFile())));
    ASSERT_FALSE(kstrTicket.empty());
    const size_t kcStart = kstrTicket.find("<finishings syntax=\"1setOf\">");
    if (krCase.pszFinishings == nullptr) {
      EXPECT_EQ(kcStart, std::string::npos) << kstrTicket;
      continue;
    }
    ASSERT_NE(kcStart, std::string::npos) << kstrTicket;
    const size_t kcEnd = kstrTicket.find("</finishings>", kcStart);
    ASSERT_NE(kcEnd, std::string::npos) << kstrTicket;
    std::string strEnums;
    const std::string kstrValue = "<value syntax=\"enum\">";
    for (size_t i = kstrTicket.find(kstrValue, kcStart); i < kcEnd; i = kstrTicket.find(kstrValue, i)) {
      i += kstrValue.size();
      strEnums += (strEnums.empty() ? "" : " ") + kstrTicket.substr(i, kstrTicket.find('<', i) - i);
    }
    EXPECT_EQ(strEnums, krCase.pszFinishings) << kstrTicket.substr(kcStart, kcEnd - kcStart);
  }
}

// A choice the job does not carry as asked is said, a line each, and the
// job prints without it; one that a choice given after it would turn into
// a value nobody asked for (A3 into Letter beside a staple) is refused with
// both named. Collation reaches the ticket and the universal printer's
// PostScript; a booklet or a watermark on the XPS printer, whose filters
// do not run here, is said to have no effect.
// Jobs of many processes at once on the main job's root, each starting
// while others end: a job's first sweep of what killed jobs left never takes
// a live job's spool file (a walk of the queue by index skipped a job when
// another ended meanwhile, and its file went under it: "Your file waiting to
// be printed was deleted").
TEST_F(MainJobDocumentTest, JobsStartingWhileOthersEndKeepTheirSpoolFiles) {
  const std::string kstrProgram = (ProgramFolder() / "printjob").string();
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  const fs::path kDir = Folder() / "burst";
  std::atomic<int> aFailed{0};
  std::mutex oLock;
  std::string strFirstFailure;
  // Bursts of jobs started at once, as a user's many files are.
  for (int iBurst = 0; iBurst < 20; ++iBurst)
    InPrintJobWorkers(30, kDir, [&](const fs::path& krScratch) {
      const Outcome koRun =
          Execute(kstrProgram, {"--output", (krScratch / "job.prn").string(), kszPrinter, kstrText}, krScratch);
      if (koRun.iStatus != 0 && aFailed++ == 0) {
        std::lock_guard<std::mutex> oGuard(oLock);
        strFirstFailure = koRun.strErr;
      }
    });
  std::error_code ec;
  fs::remove_all(kDir, ec);
  EXPECT_EQ(aFailed.load(), 0) << strFirstFailure;
}

TEST_F(MainJobDocumentTest, AChoiceTheJobDoesNotCarryIsSaidOrRefused) {
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  const fs::path kJob = Folder() / "said.prn";
  struct Case {
    const char* pszName;
    const char* pszPrinter;
    std::vector<std::string> vChoices;
    int iStatus;
    std::string strSaid;                // printjob's errors, whole
    std::vector<std::string> vInJob;    // what the job file holds
    std::vector<std::string> vNotInJob; // what it does not
  };
  const char* const kpszXps = "Ordan Office C5540 MFP XPS";
  const char* const kpszUniversal = "Ordan Universal PostScript";
  const Case kaCases[] = {
      {"A3, then a staple: refused, never Letter",
       kszPrinter,
       {"media-size-name=iso-a3", "stapling.helper=two-staple-left"},
       1,
       "printjob: media-size-name 'iso-a3' and stapling.helper 'two-staple-left' do not go together on this printer: "
       "with the second the driver would print the first as 'na-letter' (give one of them)\n",
       {},
       {}},
      {"a staple, then A3: A3 without the staple, said",
       kszPrinter,
       {"stapling.helper=two-staple-left", "media-size-name=iso-a3"},
       0,
       "printjob: stapling.helper: 'two-staple-left' is left out: it does not go with media-size-name 'iso-a3', given "
       "after it, which the driver keeps\n",
       {"/PageSize [842 1191]"},
       {"<value syntax=\"enum\">28</value>"}},
      {"a booklet, then several finishings: the booklet left out, said",
       kszPrinter,
       {"kvnd-booklet=true", "kvnd-ui-finshing-multi-flag=true"},
       0,
       "printjob: kvnd-booklet: 'true' is left out: it does not go with kvnd-ui-finshing-multi-flag 'true', given after "
       "it, which the driver keeps\n",
       {},
       {"ODQ_RVK_PSBookletMaker"}},
      {"uncollated copies in the ticket",
       kszPrinter,
       {"sheet-collate=uncollated", "kvnd-ms-copies=2"},
       0,
       "",
       {"<sheet-collate syntax=\"keyword\">uncollated</sheet-collate>"},
       {}},
      {"uncollated copies in the universal printer's PostScript",
       kpszUniversal,
       {"sheet-collate=uncollated", "kvnd-ms-copies=2"},
       0,
       "",
       {"<< /Collate false >>"},
       {"<< /Collate true >>"}},
      // The learned device collates, as the UI plug-in answers the
      // platform: one copy prints the same pages either way, and the job's
      // layout step asks the device to collate it.
      {"one copy asked uncollated: the collating device collates it",
       kszPrinter,
       {"sheet-collate=uncollated"},
       0,
       "",
       {"<sheet-collate syntax=\"keyword\">collated</sheet-collate>"},
       {"<sheet-collate syntax=\"keyword\">uncollated</sheet-collate>"}},
      {"one copy asked uncollated: the universal printer's device collates it",
       kpszUniversal,
       {"sheet-collate=uncollated"},
       0,
       "",
       {"<< /Collate true >>"},
       {"<< /Collate false >>"}},
      {"a booklet's sheets collated, said",
       kszPrinter,
       {"sheet-collate=uncollated", "kvnd-booklet=true"},
       0,
       "printjob: sheet-collate: 'uncollated' is printed as 'collated', as the driver's rules for this printer have it "
       "(a booklet's sheets are collated)\n"
       "printjob: the booklet is printed on one side of each sheet, which then does not fold into a booklet: "
       "-o sides=two-sided-short-edge prints both sides\n",
       {"<sheet-collate syntax=\"keyword\">collated</sheet-collate>"},
       {}},
      {"a booklet on both sides: nothing to say",
       kszPrinter,
       {"kvnd-booklet=true", "sides=two-sided-short-edge"},
       0,
       "",
       {"ODQ_RVK_PSBookletMaker"},
       {}},
      {"a media type beside a chosen tray: the tray's media, said",
       kszPrinter,
       {"media-col/media-type=labels", "media-col/input-tray=tray-2"},
       0,
       "printjob: media-col/media-type: 'labels' is printed as 'use-ready', as the driver's rules for this printer "
       "have it (a job from a chosen tray prints on the media loaded in it)\n",
       {"/MediaType (use-ready)"},
       {"labels"}},
      {"a booklet on the XPS printer: no effect, said",
       kpszXps,
       {"kvnd-booklet=true"},
       0,
       "printjob: kvnd-booklet: 'true' has no effect on this printer: its driver leaves a booklet to the XPS print "
       "path's filter, which does not run here; the job prints without it\n",
       {},
       {}},
      {"a staple on the universal printer: no effect, said",
       kpszUniversal,
       {"stapling.helper=two-staple-left"},
       0,
       "printjob: stapling.helper: 'two-staple-left' has no effect on this printer: its universal driver's basic "
       "set-up carries no job ticket, which a staple needs; the job prints without it\n",
       {},
       {"@PJL VTKQ"}},
      {"a secure print on the universal printer: refused, the PIN not shown",
       kpszUniversal,
       {"override-secure-print-pin-and-set-job-type.helper=4711"},
       1,
       "printjob: override-secure-print-pin-and-set-job-type.helper: a secure print has no effect on this printer: "
       "its universal driver's basic set-up carries no job ticket, which a secure print needs; the job is not "
       "printed\n",
       {},
       {}},
      {"a watermark on the XPS printer: no effect, said",
       kpszXps,
       {"kvnd-watermark=1"},
       0,
       "printjob: kvnd-watermark: '1' has no effect on this printer: its driver leaves a watermark to the XPS print "
       "path's filter, which does not run here; the job prints without it\n",
       {},
       {"DoWatermark_"}},
      {"a watermark by its name on the XPS printer: no effect, said by that name",
       kpszXps,
       {"watermark=DRAFT"},
       0,
       "printjob: watermark: 'DRAFT' has no effect on this printer: its driver leaves a watermark to the XPS print "
       "path's filter, which does not run here; the job prints without it\n",
       {},
       {"DoWatermark_"}},
      {"a media type beside a tray that names a media: that media, said",
       kszPrinter,
       {"media-col/media-type=transparency", "media-col/input-tray=labels"},
       0,
       "printjob: media-col/media-type: 'transparency' is printed as 'labels', as the driver's rules for this printer "
       "have it (a tray that names a media prints on that media, from a tray the printer picks)\n",
       {"/MediaType (labels)", "<media-type syntax=\"keyword\">labels</media-type>"},
       {"use-ready", "(transparency)"}},
      {"the media a tray names, asked again: nothing to say",
       kszPrinter,
       {"media-col/input-tray=labels", "media-col/media-type=labels"},
       0,
       "",
       {"/MediaType (labels)"},
       {"use-ready"}},
      {"a media type beside a chosen tray on the universal printer: no class, said",
       kpszUniversal,
       {"media-col/input-tray=tray-1", "media-col/media-type=labels"},
       0,
       "printjob: media-col/media-type: 'labels' is printed as 'use-ready', as the driver's rules for this printer "
       "have it (a job from a chosen tray prints on the media loaded in it)\n",
       {"<< /MediaClass null >>", "<< /MediaPosition 0 /TraySwitch false >>"},
       {"(labels)", "(Label)"}},
      {"a media without a class on the universal printer: said",
       kpszUniversal,
       {"media-col/media-type=stationery-recycled"},
       0,
       "printjob: media-col/media-type: 'stationery-recycled' has no effect on this printer: its universal driver's "
       "basic set-up asks for no media class of recycled paper; the job asks for no media class\n",
       {"<< /MediaClass null >>"},
       {"(stationery-recycled)"}},
      {"the bypass tray on the universal printer: the manual feed",
       kpszUniversal,
       {"media-col/input-tray=bypass-tray"},
       0,
       "",
       {"<< /MediaPosition null /ManualFeed true /TraySwitch false >>", "<< /MediaClass null >>"},
       {}},
      {"a resolution on the universal printer: said",
       kpszUniversal,
       {"kvnd-printer-resolution-option=1200 x 1200 x 3"},
       0,
       "printjob: kvnd-printer-resolution-option: '1200 x 1200 x 3' has no effect on this printer: its universal "
       "driver's basic set-up asks the printer for no resolution; the pages are drawn at it, and the printer prints "
       "them at its own\n",
       {},
       {"HWResolution"}},
      {"A3, then a punch on the universal printer: A3, the punch said",
       kpszUniversal,
       {"media-size-name=iso-a3", "kvnd-ui-finshing-2-hole-punch=kvnd-93"},
       0,
       "printjob: kvnd-ui-finshing-2-hole-punch: 'kvnd-93' has no effect on this printer: its universal driver's basic "
       "set-up carries no job ticket, which a punch needs; the job prints without it\n",
       {"/PageSize [842 1191]"},
       {}},
      {"copies given twice: the later, the earlier said",
       kszPrinter,
       {"copies=2", "kvnd-ms-copies=1"},
       0,
       "printjob: copies: '2' is left out: kvnd-ms-copies '1', given after it, sets the same choice, which the job "
       "keeps\n",
       {"<copies syntax=\"integer\">1</copies>"},
       {}},
      {"a job name given as the word \"empty\", then empty: the empty one, the word said",
       kszPrinter,
       {"job-name=empty", "job-name="},
       0,
       "printjob: job-name: 'empty' is left out: job-name '', given after it, sets the same choice, which the job "
       "keeps\n",
       {},
       {}},
      {"a watermark given twice: the later, the earlier said",
       kszPrinter,
       {"watermark=1", "kvnd-watermark=2"},
       0,
       "printjob: watermark: '1' is left out: kvnd-watermark '2', given after it, sets the same choice, which the job "
       "keeps\n",
       {},
       {}},
      {"a watermark by its name, then another: the later, each said by the name given",
       kszPrinter,
       {"watermark=draft", "kvnd-watermark=2"},
       0,
       "printjob: watermark: 'draft' is left out: kvnd-watermark '2', given after it, sets the same choice, which the "
       "job keeps\n",
       {},
       {}},
      {"a 2-hole and a 4-hole punch: the later, said",
       kszPrinter,
       {"kvnd-ui-finshing-2-hole-punch=kvnd-93", "kvnd-ui-finshing-4-hole-punch=kvnd-93"},
       0,
       "printjob: kvnd-ui-finshing-2-hole-punch: 'kvnd-93' is left out: it does not go with "
       "kvnd-ui-finshing-4-hole-punch 'kvnd-93', given after it, which the driver keeps\n",
       {},
       {}},
      {"two staples on a sheet bound on its short edge: moved to the top, said",
       kszPrinter,
       {"stapling.helper=two-staple-left", "sides=two-sided-short-edge"},
       0,
       "printjob: stapling.helper: 'two-staple-left' is stapled along the top or bottom edge, not the left, as the "
       "finisher places it on a sheet bound on its short edge (two-sided short edge)\n",
       {"<value syntax=\"enum\">29</value>"},
       {}},
      {"a corner's staple on a landscape sheet: the bottom left corner, said",
       kszPrinter,
       {"kvnd-ms-orientation=ms-landscape", "stapling.helper=one-staple-left-corner"},
       0,
       "printjob: stapling.helper: 'one-staple-left-corner' is stapled in the bottom left corner of the sheet, as the "
       "finisher places it on a landscape one\n",
       {"<value syntax=\"enum\">21</value>"},
       {}},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    std::error_code ec;
    fs::remove(kJob, ec);
    std::vector<std::string> vArgs;
    for (const std::string& kr : krCase.vChoices) vArgs.insert(vArgs.end(), {"-o", kr});
    vArgs.insert(vArgs.end(), {"--output", kJob.string(), krCase.pszPrinter, kstrText});
    const Outcome koRun = RunPrintJob(vArgs);
    EXPECT_EQ(koRun.iStatus, krCase.iStatus) << koRun.strErr;
    EXPECT_EQ(koRun.strErr, krCase.strSaid);
    const std::string kstrJob = ReadAll(kJob);
    EXPECT_EQ(kstrJob.empty(), krCase.iStatus != 0);
    for (const std::string& kr : krCase.vInJob) EXPECT_NE(kstrJob.find(kr), std::string::npos) << kr;
    for (const std::string& kr : krCase.vNotInJob) EXPECT_EQ(kstrJob.find(kr), std::string::npos) << kr;
  }
  // The XPS printer's list says so beside the two settings.
  const Outcome koHelp = RunPrintJob({"--help-settings", kpszXps});
  ASSERT_EQ(koHelp.iStatus, 0) << koHelp.strErr;
  EXPECT_NE(koHelp.strOut.find("kvnd-booklet: true, false (default false) (no effect on this printer: its driver leaves "
                               "a booklet to the XPS print path's filter, which does not run here)\n"),
            std::string::npos)
      << koHelp.strOut;
  const Outcome koOfficeHelp = RunPrintJob({"--help-settings", kszPrinter});
  EXPECT_EQ(koOfficeHelp.strOut.find("no effect on this printer"), std::string::npos) << koOfficeHelp.strOut;
}

// A DEVMODE made on another printer (the office printer's, as its sheet or
// printjob saves it), or on the printer itself by a job that asked with -o,
// that asks for what the printer's set-up cannot carry
// prints as a choice given with -o does: each said on standard error, a
// secure print refused in one line with the older job file left whole. The
// printer's own DEVMODE says nothing.
TEST_F(MainJobDocumentTest, ADevmodesChoiceTheSetUpCannotCarryIsSaidOrRefused) {
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  const char* const kpszUniversal = "Ordan Universal PostScript";
  const char* const kpszXps = "Ordan Office C5540 MFP XPS";
  const fs::path kDir = Folder() / "devmode-limits";
  fs::create_directories(kDir);
  // The DEVMODEs, each saved by a job of the printer it is made on.
  struct Made {
    const char* pszFile;
    const char* pszPrinter;
    std::vector<std::string> vChoices;
  };
  const Made kaMade[] = {
      {"finished.bin",
       kszPrinter,
       {"-o", "kvnd-ui-finshing-multi-flag=true", "-o", "stapling.helper=two-staple-left", "-o",
        "kvnd-ui-finshing-2-hole-punch=kvnd-93", "-o", "output-bin=finisher-tray", "--user", "alice"}},
      {"secure.bin", kszPrinter, {"-o", "override-secure-print-pin-and-set-job-type.helper=4711"}},
      {"watermarked.bin", kpszXps, {"--watermark", "1"}},
      {"own.bin", kpszUniversal, {"--copies", "2"}},
  };
  for (const Made& kr : kaMade) {
    std::vector<std::string> vArgs = kr.vChoices;
    vArgs.insert(vArgs.end(), {"--save-devmode", (kDir / kr.pszFile).string(), "--output",
                               (kDir / "made.prn").string(), kr.pszPrinter, kstrText});
    const Outcome koMade = RunPrintJob(vArgs);
    ASSERT_EQ(koMade.iStatus, 0) << kr.pszFile << ": " << koMade.strErr;
  }
  const std::string kstrSetUp = "has no effect on this printer: its universal driver's basic set-up carries no job "
                                "ticket, which ";
  struct Case {
    const char* pszName;
    const char* pszFile;
    const char* pszPrinter;
    std::vector<std::string> vChoices;
    int iStatus;
    std::string strSaid;  // printjob's errors, whole, FILE standing for the DEVMODE's path
  };
  const Case kaCases[] = {
      {"the office printer's finishings, bin and user on the universal printer: each said",
       "finished.bin",
       kpszUniversal,
       {},
       0,
       "printjob: FILE: output-bin: 'finisher-tray' " + kstrSetUp + "an output bin needs; the job prints without it\n"
       "printjob: FILE: stapling.helper: 'two-staple-left' " + kstrSetUp + "a staple needs; the job prints without it\n"
       "printjob: FILE: kvnd-ui-finshing-2-hole-punch: 'kvnd-93' " + kstrSetUp +
           "a punch needs; the job prints without it\n"
       "printjob: FILE: kvnd-ui-finshing-multi-flag: 'true' " + kstrSetUp +
           "more than one finishing needs; the job prints without it\n"
       "printjob: FILE: user-name.alias: 'alice' " + kstrSetUp +
           "the job's user name needs; the job prints without it\n"},
      {"choices given again with -o: theirs said as -o says them, the DEVMODE's punch as before",
       "finished.bin",
       kpszUniversal,
       {"-o", "stapling.helper=one-staple-left-corner", "-o", "output-bin=automatic", "-o",
        "kvnd-ui-finshing-multi-flag=false"},
       0,
       "printjob: FILE: kvnd-ui-finshing-2-hole-punch: 'kvnd-93' " + kstrSetUp +
           "a punch needs; the job prints without it\n"
       "printjob: FILE: user-name.alias: 'alice' " + kstrSetUp +
           "the job's user name needs; the job prints without it\n"
       "printjob: stapling.helper: 'one-staple-left-corner' " + kstrSetUp +
           "a staple needs; the job prints without it\n"},
      {"the office printer's secure print on the universal printer: refused, the older file kept",
       "secure.bin",
       kpszUniversal,
       {},
       1,
       "printjob: FILE: kvnd-job-type: a secure print " + kstrSetUp +
           "a secure print needs; the job is not printed\n"},
      {"a watermark on the XPS printer: said",
       "watermarked.bin",
       kpszXps,
       {},
       0,
       "printjob: FILE: kvnd-watermark: '1' has no effect on this printer: its driver leaves a watermark to the XPS "
       "print path's filter, which does not run here; the job prints without it\n"},
      {"the universal printer's own DEVMODE: nothing to say", "own.bin", kpszUniversal, {}, 0, ""},
      {"the finishings on the office printer: nothing to say", "finished.bin", kszPrinter, {}, 0, ""},
  };
  const fs::path kJob = kDir / "job.prn";
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    const std::string kstrOlder = "an older job";
    std::ofstream(kJob, std::ios::binary | std::ios::trunc) << kstrOlder;
    const std::string kstrDevmode = (kDir / krCase.pszFile).string();
    std::vector<std::string> vArgs{"--devmode", kstrDevmode};
    vArgs.insert(vArgs.end(), krCase.vChoices.begin(), krCase.vChoices.end());
    vArgs.insert(vArgs.end(), {"--output", kJob.string(), krCase.pszPrinter, kstrText});
    const Outcome koRun = RunPrintJob(vArgs);
    EXPECT_EQ(koRun.iStatus, krCase.iStatus) << koRun.strErr;
    std::string strSaid = krCase.strSaid;
    for (size_t k; (k = strSaid.find("FILE")) != std::string::npos;) strSaid.replace(k, 4, kstrDevmode);
    EXPECT_EQ(koRun.strErr, strSaid);
    const std::string kstrJob = ReadAll(kJob);
    if (krCase.iStatus != 0) {
      EXPECT_EQ(kstrJob, kstrOlder);
      EXPECT_EQ(koRun.strOut, "");
    } else {
      EXPECT_NE(kstrJob, kstrOlder);
      if (std::string(krCase.pszPrinter) == kpszUniversal) {
        EXPECT_EQ(kstrJob.find("@PJL VTKQ"), std::string::npos);
      }
    }
  }
}

// The main printer's port file lies inside the root: a copy of the root
// prints into its own file and leaves the first root's as it was.
TEST_F(MainJobDocumentTest, ACopiedRootPrintsIntoItself) {
  const Outcome koFirst = PrintJob({});
  ASSERT_EQ(koFirst.iStatus, 0) << koFirst.strErr;
  const std::string kstrFirst = ReadAll(JobFile());
  ASSERT_FALSE(kstrFirst.empty());
  const fs::path kCopy = CopiedRoot("copied-root");
  std::error_code ec;
  setenv("ORDAN_PLATFORM_ROOT", kCopy.c_str(), 1);
  unsetenv("LD_LIBRARY_PATH");
  const Outcome koCopy = Execute((ProgramFolder() / "printjob").string(),
                                 {"--copies", "3", kszPrinter,
                                  ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"},
                                 Folder());
  unsetenv("ORDAN_PLATFORM_ROOT");
  ASSERT_EQ(koCopy.iStatus, 0) << koCopy.strErr;
  const fs::path kCopied = kCopy / "drive_c" / "Ports" / "document.prn";
  EXPECT_NE(koCopy.strOut.find("output " + kCopied.string() + "\n"), std::string::npos) << koCopy.strOut;
  EXPECT_NE(JobTicket(ParsePjl(ReadAll(kCopied))).find("<copies syntax=\"integer\">3</copies>"), std::string::npos);
  EXPECT_EQ(kstrFirst, ReadAll(JobFile())) << "the copy printed into the first root";
  fs::remove_all(kCopy, ec);
}

// The root of a full run, as it lists itself: every file and folder outside
// its drives, temporary and font folders is its own state, which more than
// one account's processes trust (the device record, the font memo, the
// hives, the spooler's, ...), and so is what lies in the system's folders
// of C:. A plain user's file calls write, replace, make and delete none of
// it; the bytes stay as the run left them. Her own files in the temporary
// folder serve.
TEST_F(MainJobDocumentTest, APlainUserWritesNothingOfTheRootsOwnState) {
  const fs::path kCopy = CopiedRoot("listed-root");
  const char* pszOldRoot = getenv("ORDAN_PLATFORM_ROOT");
  const std::string kstrOldRoot = pszOldRoot != nullptr ? pszOldRoot : "";
  plat::PlatformRoot::Set(kCopy.string());
  const plat::Identity kMallory = plat::Identity::Account(u"mallory", false);
  std::vector<fs::path> vFolders, vFiles;
  for (const fs::directory_entry& krTop : fs::directory_iterator(kCopy)) {
    const std::string kstrTop = krTop.path().filename().string();
    fs::path oJudged = krTop.path();
    if (kstrTop == "drive_c") oJudged = krTop.path() / "Windows";
    else if (kstrTop == "unc" || kstrTop == "temp" || kstrTop == "fonts") continue;
    if (!fs::is_directory(fs::symlink_status(oJudged))) {
      vFiles.push_back(oJudged);
      continue;
    }
    vFolders.push_back(oJudged);
    for (const fs::directory_entry& krEntry : fs::recursive_directory_iterator(oJudged)) {
      if (krEntry.is_directory() && !krEntry.is_symlink()) vFolders.push_back(krEntry.path());
      else if (krEntry.is_regular_file()) vFiles.push_back(krEntry.path());
    }
  }
  // The run's state that another account's process reads.
  for (const fs::path& krTrusted : {kCopy / "devlink" / "loopback-peers", kCopy / "registry" / "machine.db"})
    EXPECT_NE(std::find(vFiles.begin(), vFiles.end(), krTrusted), vFiles.end()) << krTrusted;
  std::map<fs::path, std::string> mapBytes;
  for (const fs::path& krFile : vFiles) mapBytes[krFile] = ReadAll(krFile);
  {
    plat::Identity::ThreadScope asMallory(kMallory);
    for (const fs::path& krFile : vFiles) {
      SCOPED_TRACE(krFile.string());
      const std::u16string kName = plat::ToWindowsPath(krFile.string());
      for (const DWORD kdwDisposition : {DWORD(OPEN_EXISTING), DWORD(CREATE_ALWAYS)}) {
        HANDLE h = CreateFileW(kName.c_str(), GENERIC_WRITE, 7, nullptr, kdwDisposition, 0, nullptr);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
      }
      EXPECT_FALSE(DeleteFileW(kName.c_str()));
    }
    for (const fs::path& krFolder : vFolders) {
      SCOPED_TRACE(krFolder.string());
      const std::u16string kName = plat::ToWindowsPath((krFolder / "mallory").string());
      HANDLE h = CreateFileW(kName.c_str(), GENERIC_WRITE, 7, nullptr, CREATE_NEW, 0, nullptr);
      EXPECT_EQ(h, INVALID_HANDLE_VALUE);
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
      EXPECT_FALSE(CreateDirectoryW(kName.c_str(), nullptr));
    }
    const std::u16string kNewTop = plat::ToWindowsPath((kCopy / "mallory").string());
    HANDLE h = CreateFileW(kNewTop.c_str(), GENERIC_WRITE, 7, nullptr, CREATE_NEW, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    ASSERT_TRUE(CreateDirectoryW(plat::ToWindowsPath((kCopy / "temp").string()).c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
    h = CreateFileW(plat::ToWindowsPath((kCopy / "temp" / "mallory").string()).c_str(), GENERIC_WRITE, 7, nullptr,
                    CREATE_NEW, 0, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << "her own file in the temporary folder";
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  for (const auto& krKept : mapBytes) EXPECT_EQ(ReadAll(krKept.first), krKept.second) << krKept.first;
  for (const fs::path& krFolder : vFolders) EXPECT_FALSE(fs::exists(krFolder / "mallory")) << krFolder;
  if (kstrOldRoot.empty()) unsetenv("ORDAN_PLATFORM_ROOT");
  else plat::PlatformRoot::Set(kstrOldRoot);
  std::error_code ec;
  fs::remove_all(kCopy, ec);
}

// The driver's plug-in file that the set-up listed, gone from the main
// printer's driver folder (another process removed it, a set-up cut short):
// the job ends with 1 and one line naming the file, no job reaches the
// output, where it printed bare PostScript and exited 0.
TEST_F(MainJobDocumentTest, AJobWhosePrinterHasLostItsPlugInFileNamesItAndPrintsNothing) {
  const fs::path kCopy = CopiedRoot("plug-in-file-root");
  std::vector<fs::path> vIni;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(kCopy / "drive_c", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string kstrName = it->path().filename().string();
    if (kstrName.size() > 8 && kstrName[0] == 'x' && kstrName.substr(kstrName.size() - 8) == "Q06Z.ini")
      vIni.push_back(it->path());
  }
  ASSERT_FALSE(vIni.empty()) << "the PostScript drivers' plug-in files";
  for (const fs::path& krIni : vIni) fs::remove(krIni);
  const fs::path kOutput = Folder() / "plug-in-file.prn";
  fs::remove(kOutput, ec);
  setenv("ORDAN_PLATFORM_ROOT", kCopy.c_str(), 1);
  unsetenv("LD_LIBRARY_PATH");
  const Outcome koRun =
      Execute((ProgramFolder() / "printjob").string(),
              {"--output", kOutput.string(), kszPrinter, ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"},
              Folder());
  unsetenv("ORDAN_PLATFORM_ROOT");
  EXPECT_EQ(1, koRun.iStatus);
  EXPECT_EQ("", koRun.strOut);
  const std::string kstrSaid = "a plug-in file of the printer's driver is missing (reinstall the driver): ";
  const size_t kAt = koRun.strErr.find(kstrSaid);
  ASSERT_NE(std::string::npos, kAt) << koRun.strErr;
  EXPECT_EQ(0u, koRun.strErr.find("printjob: ")) << koRun.strErr;
  EXPECT_EQ(koRun.strErr.find('\n'), koRun.strErr.size() - 1) << "one line: " << koRun.strErr;
  const fs::path kSaid = koRun.strErr.substr(kAt + kstrSaid.size(), koRun.strErr.size() - 1 - kAt - kstrSaid.size());
  EXPECT_NE(std::find(vIni.begin(), vIni.end(), kSaid), vIni.end()) << kSaid;
  EXPECT_FALSE(fs::exists(kOutput));
  fs::remove_all(kCopy, ec);
}

// A secure job alice prints with her PIN lands in the port's file of the
// root: mallory, another plain user of the same root, opens it for nothing;
// alice and an administrator read the job and its PIN there.
TEST_F(MainJobDocumentTest, AnotherAccountReadsNoSecureJobFromThePortsFile) {
  const fs::path kCopy = CopiedRoot("port-file-root");
  const fs::path kPort = kCopy / "drive_c" / "Ports" / "document.prn";
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  setenv("ORDAN_PLATFORM_ROOT", kCopy.c_str(), 1);
  setenv("ORDAN_ACCOUNT", "alice", 1);
  setenv("ORDAN_ADMINISTRATOR", "0", 1);
  unsetenv("LD_LIBRARY_PATH");
  std::error_code ec;
  fs::remove(kPort, ec);
  const Outcome koRun = Execute((ProgramFolder() / "printjob").string(),
                                {"--setting", "override-secure-print-pin-and-set-job-type.helper=1234", kszPrinter,
                                 kstrText},
                                Folder());
  unsetenv("ORDAN_ACCOUNT");
  unsetenv("ORDAN_ADMINISTRATOR");
  unsetenv("ORDAN_PLATFORM_ROOT");
  ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
  const std::string kstrJob = ReadAll(kPort);
  ASSERT_NE(kstrJob.find("<job-password "), std::string::npos);
  const char* pszOldRoot = getenv("ORDAN_PLATFORM_ROOT");
  const std::string kstrOldRoot = pszOldRoot != nullptr ? pszOldRoot : "";
  plat::PlatformRoot::Set(kCopy.string());
  const std::u16string kName = plat::ToWindowsPath(kPort.string());
  const auto read = [&](const plat::Identity& krWho) {
    plat::Identity::ThreadScope scope(krWho);
    HANDLE h = CreateFileW(kName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string("refused");
    std::string str(kstrJob.size(), '\0');
    DWORD cb = 0;
    if (!ReadFile(h, str.data(), DWORD(str.size()), &cb, nullptr)) cb = 0;
    CloseHandle(h);
    str.resize(cb);
    return str;
  };
  EXPECT_EQ("refused", read(plat::Identity::Account(u"mallory", false)));
  EXPECT_EQ(kstrJob, read(plat::Identity::Account(u"alice", false)));
  EXPECT_EQ(kstrJob, read(plat::Identity::Account(u"port-admin", true)));
  if (kstrOldRoot.empty()) unsetenv("ORDAN_PLATFORM_ROOT");
  else plat::PlatformRoot::Set(kstrOldRoot);
  fs::remove_all(kCopy, ec);
}

// printjob run by a plain user writes its job nowhere in the root's own
// state: neither over the root's device record, which every account's
// processes follow to the device, nor over the font memo or beside the
// spooler's files. The job is refused in words and the file stays.
TEST_F(MainJobDocumentTest, APlainUsersJobOutputWritesNoneOfTheRootsOwnState) {
  const fs::path kCopy = CopiedRoot("output-root");
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  std::vector<fs::path> vTargets = {kCopy / "devlink" / "loopback-peers", kCopy / "spooler" / "x.prn",
                                    kCopy / "mallory.prn"};
  for (const fs::directory_entry& krEntry : fs::recursive_directory_iterator(kCopy))
    if (krEntry.is_regular_file() && ReadAll(krEntry.path()).rfind("ordan font matches 2\n", 0) == 0)
      vTargets.push_back(krEntry.path());
  ASSERT_EQ(vTargets.size(), 4u) << "the run's font memo";
  setenv("ORDAN_PLATFORM_ROOT", kCopy.c_str(), 1);
  setenv("ORDAN_ACCOUNT", "mallory", 1);
  setenv("ORDAN_ADMINISTRATOR", "0", 1);
  unsetenv("LD_LIBRARY_PATH");
  for (const fs::path& krTarget : vTargets) {
    SCOPED_TRACE(krTarget.string());
    const bool kfThere = fs::exists(krTarget);
    const std::string kstrBefore = kfThere ? ReadAll(krTarget) : std::string();
    const Outcome koRun =
        Execute((ProgramFolder() / "printjob").string(), {"--output", krTarget.string(), kszPrinter, kstrText}, Folder());
    EXPECT_NE(koRun.iStatus, 0) << koRun.strOut;
    EXPECT_NE(koRun.strErr.find("Access is denied"), std::string::npos) << koRun.strErr;
    EXPECT_EQ(fs::exists(krTarget), kfThere);
    if (kfThere) {
      EXPECT_EQ(ReadAll(krTarget), kstrBefore);
    }
  }
  unsetenv("ORDAN_ACCOUNT");
  unsetenv("ORDAN_ADMINISTRATOR");
  unsetenv("ORDAN_PLATFORM_ROOT");
  std::error_code ec;
  fs::remove_all(kCopy, ec);
}

// Every printer --list names prints an application's job through the
// driver's plug-in, as the main job's own jobs on it print: its PJL frames
// the job (the universal printer's had gone without the plug-in).
TEST_F(MainJobDocumentTest, EveryListedPrinterPrintsThroughItsPlugin) {
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  for (const char* kpszPrinter : {kszPrinter, "Ordan Office C5540 MFP XPS", "Ordan Universal PostScript"}) {
    SCOPED_TRACE(kpszPrinter);
    const fs::path kOutput = Folder() / "listed-printer.prn";
    const Outcome koRun = RunPrintJob({"--output", kOutput.string(), kpszPrinter, kstrText});
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    EXPECT_EQ(ReadAll(kOutput).rfind("\x1b%-12345X@PJL JOB", 0), 0u);
  }
}

// A job shows no user interface: the dynamic loader's own record of the run
// names the workflow module and no panelkit.
TEST_F(MainJobDocumentTest, AJobLoadsTheWorkflowModuleAndNoUserInterfaceLibrary) {
  const fs::path kScratch = Folder() / "loader-record";
  fs::create_directories(kScratch);
  setenv("LD_DEBUG", "files", 1);
  setenv("LD_DEBUG_OUTPUT", (kScratch / "ld").c_str(), 1);
  const Outcome koRun = RunPrintJob({"--output", (kScratch / "job.prn").string(), kszPrinter,
                                     ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"},
                                    kScratch);
  unsetenv("LD_DEBUG");
  unsetenv("LD_DEBUG_OUTPUT");
  ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
  std::string strRecord;
  for (const fs::directory_entry& kro : fs::directory_iterator(kScratch))
    if (kro.path().filename().string().rfind("ld.", 0) == 0) strRecord += ReadAll(kro.path());
  EXPECT_NE(strRecord.find("flowplug.dll"), std::string::npos) << "no record of the workflow module";
  EXPECT_EQ(strRecord.find("libpanelkit"), std::string::npos);
}

// Every file argument is checked, and named in the message, before a job
// starts; a folder is never read as a file. A DEVMODE saved with no setting
// is the printer's, which a later run takes back.
TEST_F(MainJobDocumentTest, FileArgumentsAreCheckedBeforeAnyJob) {
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  const std::string kstrFolder = Folder().string();
  const std::string kstrHuge = kstrFolder + "/huge.dm";
  std::ofstream(kstrHuge, std::ios::binary) << std::string(200000, '\0');
  struct Case {
    std::vector<std::string> vArgs;
    std::string strWords;
  } const kaCases[] = {
      {{kszPrinter, kstrFolder}, "printjob: " + kstrFolder + ": is a folder, not a file\n"},
      // A bound under a MiB is said in bytes.
      {{"--devmode", kstrHuge, kszPrinter, kstrText},
       "printjob: " + kstrHuge + ": larger than 131070 bytes, more than a DEVMODE holds\n"},
      {{kszPrinter, kstrFolder + "/missing.txt"}, "printjob: " + kstrFolder + "/missing.txt: No such file or directory\n"},
      {{"--devmode", kstrFolder, kszPrinter, kstrText}, "printjob: " + kstrFolder + ": is a folder, not a file\n"},
      {{"--devmode", kstrText, kszPrinter, kstrText},
       "printjob: " + kstrText + ": the DEVMODE's sizes do not match the file's length\n"},
      {{"--output", kstrFolder + "/no/such/folder/job.prn", kszPrinter, kstrText},
       "printjob: " + kstrFolder + "/no/such/folder/job.prn: its folder " + kstrFolder + "/no/such/folder does not exist\n"},
      {{"--save-devmode", kstrFolder, kszPrinter, kstrText}, "printjob: " + kstrFolder + ": is a folder, not a file\n"},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.strWords);
    std::error_code ec;
    fs::remove(JobFile(), ec);
    const Outcome koRun = RunPrintJob(krCase.vArgs);
    EXPECT_EQ(koRun.iStatus, 1);
    EXPECT_EQ(koRun.strErr, krCase.strWords);
    EXPECT_FALSE(fs::exists(JobFile()));
  }
  const fs::path kSaved = Folder() / "printers-own.bin";
  const Outcome koSave = PrintJob({"--save-devmode", kSaved.string()});
  ASSERT_EQ(koSave.iStatus, 0) << koSave.strErr;
  ASSERT_GT(fs::file_size(kSaved), 220u);
  const Outcome koAgain = PrintJob({"--devmode", kSaved.string()});
  EXPECT_EQ(koAgain.iStatus, 0) << koAgain.strErr;
}

// The PIN helper's digits never travel in the DEVMODE the printer context
// is made with, neither as ASCII nor as UTF-16.
TEST_F(MainJobDocumentTest, TheSecurePrintPinIsNotInTheDevmode) {
  const fs::path kDevmode = Folder() / "pin-devmode.bin";
  const Outcome koRun = PrintJob({"--setting", "override-secure-print-pin-and-set-job-type.helper=1234",
                                  "--save-devmode", kDevmode.string()});
  ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
  const std::string kstrDevmode = ReadAll(kDevmode);
  ASSERT_GT(kstrDevmode.size(), 220u);
  EXPECT_EQ(kstrDevmode.find("1234"), std::string::npos);
  EXPECT_EQ(kstrDevmode.find(std::string("1\0" "2\0" "3\0" "4\0", 8)), std::string::npos);
}

// A secure print without its passcode is refused on either office printer,
// the PostScript one and the XPS one: no job reaches the port's file (or
// the --output file), whose older job stays as it was, and printjob says
// why in the driver's words, in one line, and ends with 1.
TEST_F(MainJobDocumentTest, ASecurePrintWithoutItsPasscodeLeavesThePortAsItWasAndSaysWhy) {
  const fs::path kOutput = Folder() / "secure-older.prn";
  const std::string kstrNoPasscode = "printjob: Secure Print Settings: The job was not sent. Secure print needs a passcode.\n";
  const struct {
    const char* pszPrinter;
    fs::path file;
    bool fOutput;
    std::string strSaid;
  } kaCases[] = {
      {kszPrinter, JobFile(), false, kstrNoPasscode},
      {"Ordan Office C5540 MFP XPS", kOutput, true, kstrNoPasscode},
      // The universal printer carries no secure job: refused before any job.
      {"Ordan Universal PostScript", kOutput, true,
       "printjob: kvnd-job-type: a secure print has no effect on this printer: its universal driver's basic set-up "
       "carries no job ticket, which a secure print needs; the job is not printed\n"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszPrinter);
    std::ofstream(k.file, std::ios::binary) << "the older job";
    std::vector<std::string> vArgs{"-o", "kvnd-job-type=secure-print"};
    if (k.fOutput) vArgs.insert(vArgs.end(), {"--output", k.file.string()});
    vArgs.insert(vArgs.end(), {k.pszPrinter, ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
    const Outcome koRun = RunPrintJob(vArgs);
    EXPECT_EQ(1, koRun.iStatus);
    EXPECT_EQ("", koRun.strOut);
    EXPECT_EQ(k.strSaid, koRun.strErr);
    EXPECT_EQ("the older job", ReadAll(k.file));
  }
}

// Under a limit on its address space (ulimit -v, set in printjob's own
// process) each job either prints whole or, having run out of memory or of
// room for a thread, fails in one line of printjob's that says so, with 1,
// never by a signal; a failed job leaves the older file at its output (the
// --output file, or the port's file) as it was. Each limit of a range is
// tried: where the job fails moves with the build.
TEST_F(MainJobDocumentTest, AJobThatRunsOutOfMemoryLeavesTheOlderFileAndSaysSoInOneLine) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's heap needs more address space than the limits leave";
  const std::string kstrOlder = "the older job";
  // The sample text, and a long one, whose pieces are read as it prints.
  const fs::path kLong = Folder() / "memory-long.txt";
  {
    std::ofstream out(kLong, std::ios::binary);
    for (int i = 0; i < 3000; ++i) out << "A line of the report, number " << i << ", with words to fill it\n";
  }
  const std::string kstrProgram = (ProgramFolder() / "printjob").string();
  // The jobs that fail part-way print on a copy of the root: what they leave
  // is no other test's.
  const fs::path kRoot = CopiedRoot("memory-root");
  const fs::path kPort = kRoot / "drive_c" / "Ports" / "document.prn";
  const struct {
    const char* pszOutput;
    fs::path file;
    fs::path text;
  } kaCases[] = {
      {"--output", Folder() / "memory-older.prn", ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"},
      {"--output", Folder() / "memory-older.prn", kLong},
      {"the port", kPort, ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"},
  };
  // A first job without a limit keeps the root's font matches, so that the
  // limited jobs start no font matching of their own.
  unsigned cFailed = 0;
  setenv("ORDAN_PLATFORM_ROOT", kRoot.c_str(), 1);
  unsetenv("LD_LIBRARY_PATH");
  const Outcome koFirst = Execute(kstrProgram, {"--output", (Folder() / "memory-first.prn").string(), kszPrinter,
                                                ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"},
                                  Folder());
  ASSERT_EQ(0, koFirst.iStatus) << koFirst.strErr;
  for (const auto& k : kaCases) {
    for (unsigned uMiB = 40; uMiB <= 168; uMiB += 8) {
      SCOPED_TRACE(std::string(k.pszOutput) + ", " + k.text.string() + ", " + std::to_string(uMiB) + " MiB");
      std::ofstream(k.file, std::ios::binary) << kstrOlder;
      // The shell waits for the job, so that a job ended by a signal is
      // said with the signal's number.
      std::vector<std::string> vArgs{"-c", "ulimit -v " + std::to_string(uMiB * 1024) +
                                               " && \"$0\" \"$@\"; s=$?; [ $s -gt 128 ] && echo \"ended by signal "
                                               "$((s - 128))\" >&2; exit $s",
                                     kstrProgram};
      if (k.file != kPort) vArgs.insert(vArgs.end(), {"--output", k.file.string()});
      vArgs.insert(vArgs.end(), {kszPrinter, k.text.string()});
      const Outcome koRun = Execute("/bin/sh", vArgs, Folder());
      // The program loader that could not map the program's libraries never
      // ran it (its line names the program).
      if (koRun.iStatus == 127 && koRun.strErr.rfind(kstrProgram + ": error while loading shared libraries", 0) == 0)
        continue;
      if (koRun.iStatus == 0) {
        EXPECT_EQ(0u, ReadAll(k.file).rfind(kszUel, 0)) << "the job printed whole";
        continue;
      }
      ++cFailed;
      EXPECT_EQ(kstrOlder, ReadAll(k.file));
      // Never ended by the C library's abort either (a thread-local
      // object's destructor it found no memory to record).
      EXPECT_EQ(1, koRun.iStatus) << koRun.strErr;
      // printjob's one line; the port broker it started may say its own.
      std::vector<std::string> vLines;
      for (const std::string& krLine : Lines(koRun.strErr))
        if (krLine.rfind("portkeepd: ", 0) != 0 && !krLine.empty()) vLines.push_back(krLine);
      ASSERT_EQ(1u, vLines.size()) << koRun.strErr;
      EXPECT_EQ(0u, vLines[0].rfind("printjob: ", 0)) << vLines[0];
      EXPECT_TRUE(vLines[0].find("memory") != std::string::npos || vLines[0].find("thread") != std::string::npos)
          << vLines[0];
    }
  }
  unsetenv("ORDAN_PLATFORM_ROOT");
  EXPECT_GT(cFailed, 0u) << "no limit of the range made the job run out";
}

// A new account's first job, which makes her profile's folders, her part
// of the registry and her watermark file, under a limit on its address
// space at steps through the set-up: it prints with the watermark or fails
// with 1 in one line of printjob's that says memory, never by a signal (nor
// the C library's abort) and never as a refusal of her watermark; what it
// made is whole or not there (no part of the watermark file), and her next
// job without the limit prints with her first watermark.
TEST_F(MainJobDocumentTest, ANewAccountsFirstJobOutOfMemoryLeavesHerSetUpWholeOrNotThere) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's heap needs more address space than the limits leave";
  const std::string kstrProgram = (ProgramFolder() / "printjob").string();
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  const fs::path kRoot = CopiedRoot("first-use-root");
  const fs::path kUsers = kRoot / "drive_c" / "Users";
  const auto fnWatermarkFile = [&](const std::string& krAccount) {
    return kUsers / krAccount / "AppData" / "Roaming" / "Ordan" / "OdqWmV5.ini";
  };
  const EnvironmentScope koEnvironment({"ORDAN_PLATFORM_ROOT", "ORDAN_ADMINISTRATOR", "ORDAN_ACCOUNT"});
  setenv("ORDAN_PLATFORM_ROOT", kRoot.c_str(), 1);
  setenv("ORDAN_ADMINISTRATOR", "0", 1);
  unsetenv("LD_LIBRARY_PATH");
  // An account's first job without a limit: her watermark file as it is made
  // whole (the root's font matches kept for the limited jobs too).
  setenv("ORDAN_ACCOUNT", "whole", 1);
  const fs::path kWhole = Folder() / "first-use-whole.prn";
  const Outcome koWhole = Execute(kstrProgram, {"--watermark", "1", "--output", kWhole.string(), kszPrinter, kstrText},
                                  Folder());
  ASSERT_EQ(0, koWhole.iStatus) << koWhole.strErr;
  const std::string kstrWholeFile = ReadAll(fnWatermarkFile("whole"));
  ASSERT_FALSE(kstrWholeFile.empty());
  unsigned cFailed = 0;
  // Her default watermarks' saving ran out at 101-103, 107-111, 116-120 and
  // 124-126 MiB, and at 132 the model from the printer's state that was to
  // take them in stayed without them: the job refused her watermark as one
  // she had not.
  for (unsigned uMiB : {48u, 56u, 64u, 72u, 80u, 88u, 96u, 101u, 104u, 107u, 112u, 116u, 124u, 132u, 136u}) {
    const std::string kstrAccount = "first" + std::to_string(uMiB);
    SCOPED_TRACE(std::to_string(uMiB) + " MiB");
    setenv("ORDAN_ACCOUNT", kstrAccount.c_str(), 1);
    const fs::path kLimited = Folder() / ("first-use-" + kstrAccount + ".prn");
    const Outcome koRun = Execute(
        "/bin/sh",
        {"-c",
         "ulimit -v " + std::to_string(uMiB * 1024) +
             " && \"$0\" \"$@\"; s=$?; [ $s -gt 128 ] && echo \"ended by signal $((s - 128))\" >&2; exit $s",
         kstrProgram, "--watermark", "1", "--output", kLimited.string(), kszPrinter, kstrText},
        Folder());
    std::vector<std::string> vLines;
    for (const std::string& krLine : Lines(koRun.strErr))
      if (krLine.rfind("portkeepd: ", 0) != 0 && !krLine.empty()) vLines.push_back(krLine);
    // The loader that could not map the program's libraries never ran it.
    const bool kfNotRun =
        koRun.iStatus == 127 && koRun.strErr.rfind(kstrProgram + ": error while loading shared libraries", 0) == 0;
    if (koRun.iStatus == 0) {
      EXPECT_NE(ReadAll(kLimited).find("%%Ordan Text Watermark"), std::string::npos) << "printed without the watermark";
    } else if (!kfNotRun) {
      ++cFailed;
      EXPECT_EQ(1, koRun.iStatus) << koRun.strErr;
      EXPECT_EQ(1u, vLines.size()) << koRun.strErr;
      EXPECT_TRUE(!vLines.empty() && vLines[0].rfind("printjob: ", 0) == 0) << koRun.strErr;
      EXPECT_TRUE(!vLines.empty() && vLines[0].find("memory") != std::string::npos) << koRun.strErr;
    }
    // Her watermark file whole or not there, and no part of one left.
    std::error_code ec;
    if (fs::exists(fnWatermarkFile(kstrAccount), ec)) {
      EXPECT_EQ(kstrWholeFile, ReadAll(fnWatermarkFile(kstrAccount)));
    }
    for (const auto& kr : fs::recursive_directory_iterator(kUsers / kstrAccount, ec)) {
      EXPECT_EQ(kr.path().string().find(".part"), std::string::npos) << kr.path();
    }
    // Her next job, without the limit.
    const fs::path kNext = Folder() / ("first-use-" + kstrAccount + "-next.prn");
    const Outcome koNext = Execute(kstrProgram, {"--watermark", "1", "--output", kNext.string(), kszPrinter, kstrText},
                                   Folder());
    EXPECT_EQ(0, koNext.iStatus) << koNext.strErr;
    EXPECT_NE(ReadAll(kNext).find("%%Ordan Text Watermark"), std::string::npos) << koNext.strErr;
    EXPECT_EQ(kstrWholeFile, ReadAll(fnWatermarkFile(kstrAccount)));
  }
  EXPECT_GT(cFailed, 0u) << "no limit of the range made the first job run out";
}

// A DEVMODE of this driver family made for another model (the universal
// printer's) keeps its public fields on the office printer, while the
// settings in its private part are the printer's own defaults: the job
// carries its ticket, with the copies the other printer's job asked for.
TEST_F(MainJobDocumentTest, AnotherModelsDevmodeGivesItsPublicFieldsAndTheJobItsTicket) {
  const fs::path kForeign = Folder() / "universal-devmode.bin";
  const Outcome koSave =
      RunPrintJob({"--copies", "2", "--save-devmode", kForeign.string(), "--output", (Folder() / "universal.prn").string(),
                   "Ordan Universal PostScript", ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
  ASSERT_EQ(koSave.iStatus, 0) << koSave.strErr;
  const Outcome koRun = PrintJob({"--devmode", kForeign.string()});
  ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
  const std::string kstrTicket = JobTicket(ParsePjl(ReadAll(JobFile())));
  ASSERT_FALSE(kstrTicket.empty());
  EXPECT_NE(kstrTicket.find("<copies syntax=\"integer\">2</copies>"), std::string::npos) << kstrTicket;
}

// A DEVMODE of the printer whose private part is damaged still prints, and
// the run says in one line what the job keeps of it, as the job's ticket
// shows it: the private part's settings are the printer's defaults, and
// the public fields the file's unless the run says the job takes the
// printer's defaults alone.
TEST_F(MainJobDocumentTest, ADamagedDevmodeIsSaidAndPrintsWithWhatTheDriverKeepsOfIt) {
  const fs::path kSaved = Folder() / "own-devmode.bin", kDamaged = Folder() / "damaged.bin";
  const Outcome koSave = PrintJob({"--copies", "4", "--sides", "two-sided-short-edge", "-o",
                                   "media-col/media-type=transparency", "--save-devmode", kSaved.string()});
  ASSERT_EQ(koSave.iStatus, 0) << koSave.strErr;
  const std::string kstrSaved = ReadAll(kSaved);
  ASSERT_GT(kstrSaved.size(), 220u + 116u);
  const size_t kiCoreWord = 220 + 114;  // the PostScript core part's size word
  const size_t kiPlugin = 220 + size_t(static_cast<unsigned char>(kstrSaved[kiCoreWord]) |
                                       static_cast<unsigned char>(kstrSaved[kiCoreWord + 1]) << 8);
  ASSERT_LT(kiPlugin + 8, kstrSaved.size());
  const std::string kstrSaid =
      "printjob: " + kDamaged.string() + ": the DEVMODE's private part is damaged or not this driver's: ";
  const std::string kstrPublicKept =
      "the job keeps its paper, orientation, copies and sides, and takes the printer's defaults for the rest\n";
  const std::string kstrDefaultsAlone = "the job prints with the printer's defaults, none of the file's settings\n";
  const struct {
    const char* pszName;
    size_t iByte;  // changed, or 0 for none
    bool fWidePublicPart;  // the public part 240 bytes, a later version's
  } kaCases[] = {{"intact", 0, false},
                 {"the core part's size word", kiCoreWord + 1, false},
                 {"the plug-in's signature", kiPlugin + 4, false},
                 {"intact behind a public part of 240 bytes", 0, true}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    std::string strDamaged = kstrSaved;
    if (k.iByte != 0) strDamaged[k.iByte] = char(strDamaged[k.iByte] ^ 0x5A);
    if (k.fWidePublicPart) {
      strDamaged.insert(220, 20, '\0');
      strDamaged[68] = char(240);  // dmSize
      strDamaged[69] = 0;
    }
    std::ofstream(kDamaged, std::ios::binary) << strDamaged;
    const Outcome koRun = PrintJob({"--devmode", kDamaged.string()});
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    const bool kfSaid = koRun.strErr.find(kstrSaid) != std::string::npos;
    EXPECT_EQ(kfSaid, k.iByte != 0) << koRun.strErr;
    EXPECT_EQ(std::count(koRun.strErr.begin(), koRun.strErr.end(), '\n'), kfSaid ? 1 : 0) << koRun.strErr;
    const bool kfPublicKept = !kfSaid || koRun.strErr.find(kstrSaid + kstrPublicKept) != std::string::npos;
    if (kfSaid && !kfPublicKept) {
      EXPECT_NE(koRun.strErr.find(kstrSaid + kstrDefaultsAlone), std::string::npos) << koRun.strErr;
    }
    const std::string kstrTicket = JobTicket(ParsePjl(ReadAll(JobFile())));
    ASSERT_FALSE(kstrTicket.empty());
    EXPECT_EQ(kfPublicKept, kstrTicket.find("<copies syntax=\"integer\">4</copies>") != std::string::npos)
        << kstrTicket;
    EXPECT_EQ(kfPublicKept, kstrTicket.find("two-sided-short-edge") != std::string::npos) << kstrTicket;
    EXPECT_EQ(!kfSaid, kstrTicket.find(">transparency<") != std::string::npos) << kstrTicket;
  }
}

// Each printer takes back the DEVMODE it saved, settings and all, without
// a word: the merge's own records in the private part (the model's name,
// the user's) are no damage.
TEST_F(MainJobDocumentTest, EachPrinterTakesBackTheDevmodeItSaved) {
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  for (const char* kpszPrinter : {kszPrinter, "Ordan Office C5540 MFP XPS"}) {
    for (const bool kfSettings : {false, true}) {
      SCOPED_TRACE(std::string(kpszPrinter) + (kfSettings ? ", with settings" : ", the printer's own"));
      const fs::path kSaved = Folder() / "saved-again.bin", kJob = Folder() / "saved-again.prn";
      std::vector<std::string> vArgs{"--save-devmode", kSaved.string(), "--output", kJob.string()};
      if (kfSettings) vArgs.insert(vArgs.end(), {"--copies", "3", "-o", "media-col/media-type=transparency"});
      vArgs.insert(vArgs.end(), {kpszPrinter, kstrText});
      const Outcome koSave = RunPrintJob(vArgs);
      ASSERT_EQ(koSave.iStatus, 0) << koSave.strErr;
      const Outcome koAgain = RunPrintJob({"--devmode", kSaved.string(), "--output", kJob.string(), kpszPrinter, kstrText});
      ASSERT_EQ(koAgain.iStatus, 0) << koAgain.strErr;
      EXPECT_EQ(koAgain.strErr, "");
      if (!kfSettings) continue;
      const std::string kstrTicket = JobTicket(ParsePjl(ReadAll(kJob)));
      EXPECT_NE(kstrTicket.find("<copies syntax=\"integer\">3</copies>"), std::string::npos) << kstrTicket;
      EXPECT_NE(kstrTicket.find(">transparency<"), std::string::npos) << kstrTicket;
    }
  }
}

// One-page jobs back to back: each job's broker ends with its job, and the
// next job is never left waiting for one that is still ending (such a wait
// lasted the client's whole patience, some twenty to fifty times a job).
// The machine's own load slows single jobs to a few times the median, so
// no job of fifty may take more than ten times the run's median; the run
// stops after 600 s, a bound for a hang only: under the sanitizers on two
// busy cores fifty jobs have taken over 150 s.
TEST_F(MainJobDocumentTest, BackToBackJobsNeverWaitForAnEndingBroker) {
  const fs::path kText = Folder() / "one-page.txt";
  std::ofstream(kText) << "A page of its own.\n";
  constexpr int kcJobs = 50;
  const auto kStart = std::chrono::steady_clock::now();
  std::vector<double> vSeconds;
  for (int i = 0; i < kcJobs && std::chrono::steady_clock::now() - kStart < std::chrono::seconds(600); ++i) {
    const auto kBefore = std::chrono::steady_clock::now();
    const Outcome koRun = RunPrintJob({kszPrinter, kText.string()});
    vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - kBefore).count());
    ASSERT_EQ(koRun.iStatus, 0) << "job " << i << ": " << koRun.strErr;
  }
  ASSERT_EQ(vSeconds.size(), size_t(kcJobs)) << "the jobs took more than 600 s";
  std::vector<double> vSorted = vSeconds;
  std::sort(vSorted.begin(), vSorted.end());
  const double kMedian = vSorted[vSorted.size() / 2];
  std::ostringstream oTimes;
  for (double d : vSeconds) oTimes << ' ' << d;
  // A job that waited on an ending broker takes the client's 5 s wait more
  // than the others; a loaded machine slows a job by a few times, not by
  // seconds on top of a tenth of one.
  const double kLimit = std::max(10 * kMedian, kMedian + 4.0);
  EXPECT_LE(vSorted.back(), kLimit) << "median " << kMedian << " s, the jobs:" << oTimes.str();
}

}  // namespace mainjobdocumenttest

namespace mainjobdocumenttest {

// What one part of a printed job says between two marks ("" without the
// first mark).
std::string After(const std::string& krstr, const std::string& krOpen, const std::string& krClose,
                  size_t pos = 0) {
  const size_t kStart = krstr.find(krOpen, pos);
  if (kStart == std::string::npos) return std::string();
  const size_t kEnd = krstr.find(krClose, kStart + krOpen.size());
  return krstr.substr(kStart + krOpen.size(), kEnd == std::string::npos ? std::string::npos
                                                                        : kEnd - kStart - krOpen.size());
}

// "W H" in points as a paper ("595x842", the short side first) and as an orientation.
std::string PaperOf(const std::string& krSize) {
  std::istringstream is(krSize);
  double dW = 0, dH = 0;
  if (!(is >> dW >> dH)) return "?" + krSize;
  const long kW = std::lround(std::min(dW, dH)), kH = std::lround(std::max(dW, dH));
  return std::to_string(kW) + "x" + std::to_string(kH);
}

// Each feature with a public DEVMODE field as each part of the job says it:
// the job ticket of the PJL header, the PostScript document set-up, the page
// set-up. Only what a part carries on this printer is listed.
std::vector<std::pair<std::string, std::string>> WhatThePartsSay(const PjlJob& kroJob) {
  const std::string kstrTicket = JobTicket(kroJob);
  const std::string& krPs = kroJob.strPostScript;
  std::vector<std::pair<std::string, std::string>> v;
  v.emplace_back("copies/ticket", After(kstrTicket, "<copies syntax=\"integer\">", "<"));
  v.emplace_back("collation/ticket", After(kstrTicket, "<sheet-collate syntax=\"keyword\">", "<"));
  v.emplace_back("sides/ticket", After(kstrTicket, "<sides syntax=\"keyword\">", "<"));
  const std::string kstrDuplex = After(krPs, "featurebegin{<< /Duplex ", " >>");
  v.emplace_back("sides/set-up", kstrDuplex == "false /Tumble false" ? "one-sided"
                                 : kstrDuplex == "true /Tumble false" ? "two-sided-long-edge"
                                 : kstrDuplex == "true /Tumble true"  ? "two-sided-short-edge"
                                                                      : "?" + kstrDuplex);
  v.emplace_back("paper/set-up", PaperOf(After(krPs, "featurebegin{<< /PageSize [", "]")));
  // Every page's set-up: the paper, turned for the orientation.
  for (size_t pos = 0, iPage = 1; (pos = krPs.find("%%BeginPageSetup", pos)) != std::string::npos; ++pos, ++iPage) {
    const std::string kstrSize = After(krPs, "<< /PageSize [", "]", pos);
    std::istringstream is(kstrSize);
    double dW = 0, dH = 0;
    is >> dW >> dH;
    v.emplace_back("paper/page " + std::to_string(iPage), PaperOf(kstrSize));
    v.emplace_back("orientation/page " + std::to_string(iPage), dW > dH ? "landscape" : "portrait");
  }
  v.emplace_back("tray/set-up", After(krPs, "featurebegin{<< (", ")"));
  v.emplace_back("colour/set-up", After(krPs, "featurebegin{<< /ProcessColorModel /", ">>"));
  // The ticket's colour effects, named as the set-up's colour model.
  const std::string kstrEffects = After(kstrTicket, "<color-effects-type syntax=\"keyword\">", "<");
  v.emplace_back("colour/ticket", kstrEffects == "color"                  ? "DeviceCMYK"
                                  : kstrEffects == "monochrome-grayscale" ? "DeviceGray"
                                                                          : "?" + kstrEffects);
  v.emplace_back("resolution/ticket", After(kstrTicket, "<cross-feed syntax=\"integer\">", "<"));
  // A PJL command of its own would be one more part to agree.
  for (const std::string& krLine : kroJob.vHeader)
    if (krLine.rfind("@PJL SET ", 0) == 0) v.emplace_back("pjl", krLine);
  return v;
}

// Every feature with a public DEVMODE field, its public field agreeing with
// the settings the private part carries (item 1, written by the settings
// interface) or not, in every combination (and sides once more, short edge,
// and left open):
// the printed job's ticket, its document set-up and its page set-ups say one
// value per feature, and it is the public field's when the printer offers it
// (what the application set last), item 1's otherwise (this printer,
// learned from its device, feeds from the automatic tray for a tray it does
// not name where item 1 names none, prints at 600 dpi, in colour unless the
// DEVMODE asks for monochrome). The jobs share the printer, a few at a time,
// each writing a file of its own. The combinations run as four tests, by whether copies and
// collation disagree (the first also runs the two cases of sides).
// The quarters may share one run, printing side by side: each keeps its
// files in a folder of its own and prints to files of its own, and they read
// one base DEVMODE.
class MainJobDocumentCombinationsTest : public MainJobDocumentTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  static void SetUpTestSuite() { PrepareSuite(true); }
  // The DEVMODE every case starts from, saved by one job for the quarters
  // that share the run: the first to come prints it while the others wait
  // on the lock, then each reads the job's outcome. The file is the
  // folder's base.bin.
  static Outcome SaveBaseDevmode(const fs::path& krDir, const std::vector<std::string>& krvMore = {}) {
    fs::create_directories(krDir);
    const int kfdLock = open((krDir / "lock").c_str(), O_RDWR | O_CREAT, 0644);
    if (kfdLock >= 0) flock(kfdLock, LOCK_EX);
    Outcome o;
    if (fs::exists(krDir / "status")) {
      o.iStatus = std::atoi(ReadAll(krDir / "status").c_str());
      o.strOut = ReadAll(krDir / "run.out");
      o.strErr = ReadAll(krDir / "run.err");
    } else {
      std::vector<std::string> vArgs{"--copies", "2", "--sides", "two-sided-long-edge"};
      vArgs.insert(vArgs.end(), krvMore.begin(), krvMore.end());
      vArgs.insert(vArgs.end(), {"--save-devmode", (krDir / "base.bin").string(), "--output",
                                 (krDir / "base.prn").string(), kszPrinter,
                                 ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
      o = RunPrintJob(vArgs, krDir);
      std::ofstream(krDir / "status") << o.iStatus;
    }
    if (kfdLock >= 0) close(kfdLock);
    return o;
  }
};

TEST_P(MainJobDocumentCombinationsTest, EveryPartOfAJobSaysTheSettingThePublicFieldsAndThePrivatePartGive) {
  const fs::path kQuarter = Folder() / ("quarter-" + std::to_string(GetParam()));
  fs::create_directories(kQuarter);
  const fs::path kBase = Folder() / "agree-base" / "base.bin";
  const Outcome koBase = SaveBaseDevmode(kBase.parent_path());
  ASSERT_EQ(koBase.iStatus, 0) << koBase.strErr;
  const std::string kstrBase = ReadAll(kBase);
  ASSERT_GT(kstrBase.size(), 220u);
  // Byte offsets of the public fields.
  constexpr size_t kOrientation = 76, kPaperSize = 78, kCopies = 86, kSource = 88, kQuality = 90, kColor = 92,
                   kDuplex = 94, kYResolution = 96, kCollate = 100;
  using Patch = std::vector<std::pair<size_t, int16_t>>;
  using Says = std::vector<std::pair<std::string, std::string>>;
  // Per feature: the fields as item 1 has them, the fields disagreeing, and
  // what the job then says (nothing new where the printer lacks the value).
  struct Feature {
    std::string strName, strAgreed;
    Patch vAgree, vDisagree;
    std::string strDisagreed;
  };
  const std::vector<Feature> kvFeatures = {
      {"copies", "2", {{kCopies, 2}}, {{kCopies, 5}}, "5"},
      {"collation", "collated", {{kCollate, 1}}, {{kCollate, 0}}, "uncollated"},
      {"sides", "two-sided-long-edge", {{kDuplex, 2}}, {{kDuplex, 1}}, "one-sided"},
      {"orientation", "portrait", {{kOrientation, 1}}, {{kOrientation, 2}}, "landscape"},
      {"paper", "595x842", {{kPaperSize, 9}}, {{kPaperSize, 1}}, "612x792"},
      {"tray", "automatic", {}, {{kSource, 1}}, "automatic"},
      {"colour", "DeviceCMYK", {}, {{kColor, 1}}, "DeviceGray"},
      {"resolution", "600", {}, {{kQuality, 300}, {kYResolution, 300}}, "600"},
  };
  struct Case {
    std::string strWords;
    Patch vPatch;
    Says vExpected;
    bool fTrayTwoBase = false;  // item 1 feeds from tray 2, the printer's default is automatic
  };
  std::vector<Case> vCases;
  constexpr unsigned kuQuarters = 4;
  for (unsigned uDisagree = GetParam(); uDisagree < (1u << kvFeatures.size()); uDisagree += kuQuarters) {
    Case o;
    for (size_t i = 0; i < kvFeatures.size(); ++i) {
      const Feature& kr = kvFeatures[i];
      const bool kfDisagrees = (uDisagree >> i) & 1;
      if (kfDisagrees) o.strWords += (o.strWords.empty() ? "" : ", ") + kr.strName;
      const Patch& krPatch = kfDisagrees ? kr.vDisagree : kr.vAgree;
      o.vPatch.insert(o.vPatch.end(), krPatch.begin(), krPatch.end());
      o.vExpected.emplace_back(kr.strName, kfDisagrees ? kr.strDisagreed : kr.strAgreed);
    }
    if (o.strWords.empty()) o.strWords = "every field agrees";
    vCases.push_back(std::move(o));
  }
  if (GetParam() == 0) {
    Case oShortEdge = vCases.front();
    oShortEdge.strWords = "short edge";
    oShortEdge.vPatch.emplace_back(kDuplex, 3);
    oShortEdge.vExpected[2].second = "two-sided-short-edge";
    vCases.push_back(std::move(oShortEdge));
    // Sides the application leaves to the driver (dmDuplex -1): item 1's hold,
    // whatever that field says, so a part reading the application's field
    // instead of the job's settings says otherwise.
    Case oLeftOpen = vCases.front();
    oLeftOpen.strWords = "sides left open";
    oLeftOpen.vPatch.emplace_back(kDuplex, -1);
    vCases.push_back(std::move(oLeftOpen));
    // A field's value the printer does not offer leaves item 1's, where the
    // printer's own default differs from it: 1000 copies on a printer of at
    // most 999 keep item 1's 2 (not 1), a bin the printer has no tray for
    // keeps item 1's tray 2 (not automatic). An offered one still wins.
    Case oTooMany = vCases.front();
    oTooMany.strWords = "copies beyond the printer's";
    oTooMany.vPatch.emplace_back(kCopies, 1000);
    vCases.push_back(std::move(oTooMany));
    Case oTrayTwo = vCases.front();
    oTrayTwo.strWords = "item 1's tray 2";
    oTrayTwo.fTrayTwoBase = true;
    oTrayTwo.vExpected[5].second = "tray-2";
    Case oNoSuchBin = oTrayTwo;
    oNoSuchBin.strWords = "a bin the printer has no tray for";
    oNoSuchBin.vPatch.emplace_back(kSource, 250);
    Case oAutomaticBin = oTrayTwo;
    oAutomaticBin.strWords = "the automatic bin over item 1's tray 2";
    oAutomaticBin.vPatch.emplace_back(kSource, 15);
    oAutomaticBin.vExpected[5].second = "automatic";
    for (Case* p : {&oTrayTwo, &oNoSuchBin, &oAutomaticBin}) vCases.push_back(std::move(*p));
  }
  std::string strTrayTwoBase;
  if (GetParam() == 0) {
    const fs::path kTrayTwoBase = Folder() / "agree-tray-two" / "base.bin";
    const Outcome koTrayTwo = SaveBaseDevmode(kTrayTwoBase.parent_path(), {"-o", "media-col/input-tray=tray-2"});
    ASSERT_EQ(koTrayTwo.iStatus, 0) << koTrayTwo.strErr;
    strTrayTwoBase = ReadAll(kTrayTwoBase);
    ASSERT_EQ(strTrayTwoBase.size(), kstrBase.size());
  }

  // Each case's DEVMODE and job file, printed by a few workers at once.
  const fs::path kCases = kQuarter / "agree-cases";
  fs::create_directories(kCases);
  auto caseFile = [&](size_t i, const char* kpszKind) { return kCases / (std::to_string(i) + kpszKind); };
  for (size_t i = 0; i < vCases.size(); ++i) {
    std::string strDevmode = vCases[i].fTrayTwoBase ? strTrayTwoBase : kstrBase;
    for (const auto& [kOffset, kiValue] : vCases[i].vPatch) {
      strDevmode[kOffset] = char(uint16_t(kiValue) & 0xFF);
      strDevmode[kOffset + 1] = char(uint16_t(kiValue) >> 8);
    }
    std::ofstream(caseFile(i, ".bin"), std::ios::binary) << strDevmode;
  }
  std::vector<Outcome> vOutcomes(vCases.size());
  {
    const std::string kstrProgram = (ProgramFolder() / "printjob").string();
    const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
    std::atomic<size_t> aNext{0};
    InPrintJobWorkers(4, kCases, [&](const fs::path& krScratch) {
      for (size_t i; (i = aNext++) < vCases.size();)
        vOutcomes[i] = Execute(kstrProgram,
                               {"--devmode", caseFile(i, ".bin").string(), "--output", caseFile(i, ".prn").string(),
                                kszPrinter, kstrText},
                               krScratch);
    });
  }
  for (size_t i = 0; i < vCases.size(); ++i) {
    const Case& krCase = vCases[i];
    SCOPED_TRACE(krCase.strWords);
    ASSERT_EQ(vOutcomes[i].iStatus, 0) << vOutcomes[i].strErr;
    const std::string kstrJob = ReadAll(caseFile(i, ".prn"));
    // No part of the job asks a count of copies the printer refused.
    EXPECT_EQ(kstrJob.find("NumCopies 1000"), std::string::npos);
    const PjlJob koJob = ParsePjl(kstrJob);
    ASSERT_TRUE(koJob.fSwitched);
    for (const auto& [krPart, krSays] : WhatThePartsSay(koJob)) {
      const std::string kstrFeature = krPart.substr(0, krPart.find('/'));
      const auto kit = std::find_if(krCase.vExpected.begin(), krCase.vExpected.end(),
                                    [&](const auto& kr) { return kr.first == kstrFeature; });
      ASSERT_NE(kit, krCase.vExpected.end()) << krPart << ": " << krSays;
      EXPECT_EQ(krSays, kit->second) << krPart;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Quarters, MainJobDocumentCombinationsTest, ::testing::Values(0u, 1u, 2u, 3u));

// An application's public fields reach the job on each printer of the
// office product, with no setting given: the printer's own DEVMODE with
// copies, colour, orientation and paper changed prints as changed, in the
// ticket and in the set-ups (the XPS printer's had printed the printer's
// own values, the merge replacing the whole DEVMODE by the printer's default).
TEST_F(MainJobDocumentTest, EachPrinterTakesAnApplicationsPublicFields) {
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  constexpr size_t kOrientation = 76, kPaperSize = 78, kCopies = 86, kColor = 92;
  const std::vector<std::pair<size_t, int16_t>> kvPatch = {{kCopies, 3}, {kColor, 1}, {kOrientation, 2}, {kPaperSize, 1}};
  const std::map<std::string, std::string> kmapSays = {
      {"copies", "3"}, {"colour", "DeviceGray"}, {"orientation", "landscape"}, {"paper", "612x792"}};
  for (const char* kpszPrinter : {kszPrinter, "Ordan Office C5540 MFP XPS"}) {
    SCOPED_TRACE(kpszPrinter);
    const fs::path kSaved = Folder() / "public-own.bin", kPatched = Folder() / "public-patched.bin",
                   kJob = Folder() / "public.prn";
    const Outcome koSave = RunPrintJob({"--save-devmode", kSaved.string(), "--output", kJob.string(), kpszPrinter, kstrText});
    ASSERT_EQ(koSave.iStatus, 0) << koSave.strErr;
    std::string strDevmode = ReadAll(kSaved);
    ASSERT_GT(strDevmode.size(), 220u);
    for (const auto& [kOffset, kiValue] : kvPatch) {
      strDevmode[kOffset] = char(uint16_t(kiValue) & 0xFF);
      strDevmode[kOffset + 1] = char(uint16_t(kiValue) >> 8);
    }
    std::ofstream(kPatched, std::ios::binary) << strDevmode;
    const Outcome koRun = RunPrintJob({"--devmode", kPatched.string(), "--output", kJob.string(), kpszPrinter, kstrText});
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    const PjlJob koJob = ParsePjl(ReadAll(kJob));
    ASSERT_TRUE(koJob.fSwitched);
    size_t cChecked = 0;
    for (const auto& [krPart, krSays] : WhatThePartsSay(koJob)) {
      const auto kit = kmapSays.find(krPart.substr(0, krPart.find('/')));
      if (kit == kmapSays.end()) continue;
      EXPECT_EQ(krSays, kit->second) << krPart;
      ++cChecked;
    }
    EXPECT_GE(cChecked, kmapSays.size() + 2);
  }
}

// The page's media type (the alias, the effective media type) and the job's
// own (the ticket's media collection) are one setting seen twice: set
// through either name, the ticket, the document set-up and each set-up
// command of the PostScript name the same media type, and leaving it alone
// prints the printer's own.
TEST_F(MainJobDocumentTest, TheTicketAndThePostScriptNameTheMediaTypeSetThroughEitherName) {
  struct Case {
    std::string strSetting;  // empty: none
    std::string strMediaType;
  } const kaCases[] = {
      {"", "stationery"},
      {"media-type.alias=transparency", "transparency"},
      {"media-col/media-type=transparency", "transparency"},
      {"kvnd-effective-col/media-col/media-type=labels", "labels"},
      {"media-col/media-type=labels", "labels"},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.strSetting);
    std::vector<std::string> vArgs;
    if (!krCase.strSetting.empty()) vArgs = {"-o", krCase.strSetting};
    const Outcome koRun = PrintJob(vArgs);
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    const PjlJob koJob = ParsePjl(ReadAll(JobFile()));
    ASSERT_TRUE(koJob.fSwitched);
    const std::string kstrMediaCol = After(JobTicket(koJob), "<media-col syntax=\"collection\">", "</media-col>");
    EXPECT_EQ(After(kstrMediaCol, "<media-type syntax=\"keyword\">", "<"), krCase.strMediaType) << "the ticket";
    const std::string& krPs = koJob.strPostScript;
    EXPECT_EQ(After(krPs, "%%BeginFeature: *Media Type ", "\n"), krCase.strMediaType) << "the document set-up";
    size_t cCommands = 0;
    for (size_t pos = 0; (pos = krPs.find("/MediaType (", pos)) != std::string::npos; ++pos, ++cCommands)
      EXPECT_EQ(After(krPs, "/MediaType (", ")", pos), krCase.strMediaType) << "set-up command " << cCommands;
    EXPECT_GE(cCommands, 1u);
  }
}

// One media per job: with a tray chosen, the ticket asks for the media the
// set-up gives the page, the tray's loaded media ("use-ready" where the tray
// table names none, the type of a tray named by its media), whatever media
// type was asked beside it, and the same tray. On both printers of the
// office device.
TEST_F(MainJobDocumentTest, WithATrayChosenTheTicketAndTheSetUpAskForOneMedia) {
  const struct {
    const char* pszTray;
    const char* pszMediaType;  // empty: none asked
    const char* pszMedia;      // the page's media
    const char* pszSlot;       // the set-up's input slot
  } kaCases[] = {
      {"tray-1", "", "use-ready", "tray-1"},
      {"tray-2", "stationery-recycled", "use-ready", "tray-2"},
      {"tray-4", "labels", "use-ready", "tray-4"},
      {"bypass-tray", "transparency", "use-ready", "bypass-tray"},
      {"labels", "", "labels", "Automatic"},
      {"stationery-heavyweight", "stationery-recycled", "stationery-heavyweight", "Automatic"},
      {"automatic", "labels", "labels", "Automatic"},
  };
  const fs::path kJob = Folder() / "tray-media.prn";
  for (const char* pszPrinter : {kszPrinter, "Ordan Office C5540 MFP XPS"}) {
    for (const auto& krCase : kaCases) {
      SCOPED_TRACE(std::string(pszPrinter) + ": " + krCase.pszTray + " " + krCase.pszMediaType);
      std::error_code ec;
      fs::remove(kJob, ec);
      std::vector<std::string> vArgs{"--output", kJob.string(), "-o", std::string("media-col/input-tray=") + krCase.pszTray};
      if (*krCase.pszMediaType != '\0') vArgs.insert(vArgs.end(), {"-o", std::string("media-col/media-type=") + krCase.pszMediaType});
      vArgs.insert(vArgs.end(), {pszPrinter, ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
      const Outcome koRun = RunPrintJob(vArgs);
      ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
      const PjlJob koJob = ParsePjl(ReadAll(kJob));
      ASSERT_TRUE(koJob.fSwitched);
      const std::string kstrMediaCol = After(JobTicket(koJob), "<media-col syntax=\"collection\">", "</media-col>");
      EXPECT_EQ(After(kstrMediaCol, "<media-type syntax=\"keyword\">", "<"), krCase.pszMedia) << "the ticket";
      const std::string& krPs = koJob.strPostScript;
      EXPECT_EQ(After(krPs, "%%BeginFeature: *Media Type ", "\n"), krCase.pszMedia) << "the document set-up";
      EXPECT_EQ(After(krPs, "%%BeginFeature: *InputSlot ", "\n"), krCase.pszSlot) << "the document set-up";
      const std::string kstrSlot = krCase.pszSlot == std::string("Automatic") ? "automatic" : krCase.pszSlot;
      EXPECT_EQ(After(kstrMediaCol, "<input-tray syntax=\"keyword\">", "<"), kstrSlot) << "the ticket";
    }
  }
}

// Each paper the printer lists is named by its own name in the document
// set-up's comment, beside the size its request asks for; none is an
// unknown paper.
TEST_F(MainJobDocumentTest, EveryListedPaperIsNamedInTheSetUpBesideItsSize) {
  const struct {
    const char* pszSetting;
    const char* pszName;
    const char* pszSize;
  } kaCases[] = {
      {"iso-a3", "A3", "842 1191"},      {"iso-a4", "A4", "595 842"},    {"iso-a5", "A5", "420 595"},
      {"na-letter", "Letter", "612 792"}, {"na-legal", "Legal", "612 1008"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszSetting);
    const Outcome koRun = PrintJob({"-o", std::string("media-size-name=") + k.pszSetting});
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    const PjlJob koJob = ParsePjl(ReadAll(JobFile()));
    ASSERT_TRUE(koJob.fSwitched);
    EXPECT_EQ(After(koJob.strPostScript, "%%BeginFeature: *PageSize ", "\n"), k.pszName);
    EXPECT_EQ(After(koJob.strPostScript, "featurebegin{<< /PageSize [", "]"), k.pszSize);
  }
}

}  // namespace mainjobdocumenttest

namespace mainjobdocumenttest {

// Every job-level value each printer of the main job's root lists, printed
// alone and with a value of every other setting, each pair in both orders,
// the job rendered by Ghostscript: no PostScript error, the pages expected,
// the ticket and the PostScript agreeing on media, colour, sides, copies and
// collation, and every choice the job does not carry named on standard
// error (or the job refused in words). The pairs of two settings are cut to
// the larger one's count of values: each value of both meets the other
// setting at least once, in both orders. Seeded triples of three settings
// follow, and each value with a watermark on A5, on A3 and turned; what
// printjob says a choice prints as is what the job carries.
class JobChoicePairsTest : public MainJobDocumentTest {
 protected:
  static void SetUpTestSuite() { PrepareSuite(true); }
};

using mainjobfacts::Difference;
using mainjobfacts::Disagreement;
using mainjobfacts::FactOr;
using mainjobfacts::FactsOfFile;
using mainjobfacts::JobFacts;
using mainjobfacts::ListedJobSettings;
using mainjobfacts::ListedSetting;
using mainjobfacts::NotCarried;
using mainjobfacts::RenderJobs;

// One job of the table: its choices in the order given.
struct PairJob {
  std::vector<std::pair<std::string, std::string>> vChoices;
  Outcome oRun;
  JobFacts oFacts;
  std::string Words() const {
    std::string str;
    for (const auto& [krName, krValue] : vChoices) str += (str.empty() ? "" : " ") + krName + "=" + krValue;
    return str.empty() ? "no choice" : str;
  }
  bool Asks(const std::string& krName, const std::string& krValue = std::string()) const {
    return std::any_of(vChoices.begin(), vChoices.end(), [&](const auto& kr) {
      return kr.first == krName && (krValue.empty() || kr.second == krValue);
    });
  }
  bool Printed() const { return oRun.iStatus == 0; }
  // A printed job names a choice it does not carry at the start of a line.
  bool Names(const std::string& krName) const {
    return oRun.strErr.find("printjob: " + krName + ": ") != std::string::npos;
  }
  // The value printjob says a choice is printed as, or empty.
  std::string PrintedAs(const std::string& krName) const {
    const std::string kstrSaid = "printjob: " + krName + ": '";
    for (const std::string& krLine : Lines(oRun.strErr)) {
      if (krLine.rfind(kstrSaid, 0) != 0) continue;
      const size_t kAs = krLine.find("' is printed as '");
      if (kAs == std::string::npos) continue;
      const size_t kStart = kAs + 17;
      return krLine.substr(kStart, krLine.find('\'', kStart) - kStart);
    }
    return {};
  }
};

// The table's faults that wait on fixes of the PostScript set-up, by the
// check and the choices that show them; a row marked here is counted, not
// failed.
struct WaitingRow {
  const char* pszCheck;
  const char* pszChoice;  // a choice the job asks, "NAME=VALUE" or "NAME=", or nullptr
  const char* pszAlso;    // a second one, or nullptr
  const char* pszPrinter = nullptr;  // the printer, or nullptr for each
};
const WaitingRow kaWaitingRows[] = {
};

bool Waits(const PairJob& kr, const char* pszCheck, const std::string& krstrPrinter) {
  for (const WaitingRow& krRow : kaWaitingRows) {
    if (std::strcmp(krRow.pszCheck, pszCheck) != 0 || (krRow.pszPrinter != nullptr && krstrPrinter != krRow.pszPrinter))
      continue;
    bool fAll = true;
    for (const char* kpsz : {krRow.pszChoice, krRow.pszAlso}) {
      if (kpsz == nullptr) continue;
      const std::string kstr = kpsz;
      const size_t kEquals = kstr.find('=');
      fAll = fAll && kr.Asks(kstr.substr(0, kEquals), kstr.substr(kEquals + 1)) &&
             // No watermark is no watermark.
             !(kstr == "kvnd-watermark=" && kr.Asks("kvnd-watermark", "0"));
    }
    // The XPS printer makes no booklet to stop in.
    if (fAll && !(krstrPrinter.find("XPS") != std::string::npos && krRow.pszChoice != nullptr &&
                  std::string(krRow.pszChoice) == "kvnd-booklet=true"))
      return true;
  }
  return false;
}

using Choice = std::pair<std::string, std::string>;

// One printer's part of the table.
struct PrinterTable {
  std::string strPrinter;
  std::vector<ListedSetting> vSettings;
  // None, each value alone, each pair in both orders, the seeded triples,
  // then each value on each page form with a watermark.
  std::vector<PairJob> vJobs;
  size_t iFirstPair = 0, iFirstTriple = 0, iFirstForm = 0;
  std::map<Choice, std::map<std::string, std::string>> mapSignature;  // what a value alone changes
};

TEST_F(JobChoicePairsTest, EveryPairOfChoicesPrintsAsAskedInEitherOrderOrIsRefusedInWords) {
  std::vector<PrinterTable> vTables;
  for (const char* kpsz : {"Ordan Office C5540 MFP", "Ordan Office C5540 MFP XPS", "Ordan Universal PostScript"}) {
    PrinterTable o;
    o.strPrinter = kpsz;
    const Outcome koHelp = RunPrintJob({"--help-settings", o.strPrinter, "--all-settings"});
    ASSERT_EQ(koHelp.iStatus, 0) << koHelp.strErr;
    o.vSettings = ListedJobSettings(koHelp.strOut);
    ASSERT_GE(o.vSettings.size(), 15u) << koHelp.strOut;
    o.vJobs.resize(1);
    for (const ListedSetting& kr : o.vSettings)
      for (const std::string& krValue : kr.vValues) o.vJobs.push_back(PairJob{{{kr.strName, krValue}}, {}, {}});
    o.iFirstPair = o.vJobs.size();
    // Under a sanitizer, whose printjob runs several times slower, every
    // eighth pair (with its other order) stands for the table.
    constexpr size_t kcStride = ordantest::kfSanitizedBuild ? 8 : 1;
    constexpr size_t kcTriples = 320;
    size_t cPairs = 0;
    for (size_t iA = 0; iA < o.vSettings.size(); ++iA)
      for (size_t iB = iA + 1; iB < o.vSettings.size(); ++iB) {
        const ListedSetting &krA = o.vSettings[iA], &krB = o.vSettings[iB];
        const size_t kcA = krA.vValues.size(), kcB = krB.vValues.size(), kcJobs = std::max(kcA, kcB);
        for (size_t k = 0; k < kcJobs; ++k) {
          if (cPairs++ % kcStride != 0) continue;
          const Choice kA{krA.strName, krA.vValues[k % kcA]}, kB{krB.strName, krB.vValues[(k + iA + iB) % kcB]};
          o.vJobs.push_back(PairJob{{kA, kB}, {}, {}});
          o.vJobs.push_back(PairJob{{kB, kA}, {}, {}});
        }
      }
    // Triples of three settings, each with a value, drawn by a seeded
    // generator: the same jobs in every run.
    o.iFirstTriple = o.vJobs.size();
    std::mt19937 oDraw(171u + unsigned(vTables.size()));
    const size_t kcSettings = o.vSettings.size();
    for (size_t k = 0; k < kcTriples / kcStride; ++k) {
      size_t aiSettings[3] = {oDraw() % kcSettings, 0, 0};
      do aiSettings[1] = oDraw() % kcSettings; while (aiSettings[1] == aiSettings[0]);
      do aiSettings[2] = oDraw() % kcSettings; while (aiSettings[2] == aiSettings[0] || aiSettings[2] == aiSettings[1]);
      PairJob oJob;
      for (const size_t ki : aiSettings) {
        const ListedSetting& kr = o.vSettings[ki];
        oJob.vChoices.emplace_back(kr.strName, kr.vValues[oDraw() % kr.vValues.size()]);
      }
      o.vJobs.push_back(std::move(oJob));
    }
    // Each value with the first watermark on A5, on A3 and in each turned
    // orientation.
    o.iFirstForm = o.vJobs.size();
    const Choice kaForms[] = {{"media-size-name", "iso-a5"},
                              {"media-size-name", "iso-a3"},
                              {"kvnd-ms-orientation", "ms-landscape"},
                              {"kvnd-ms-orientation", "ms-rotated-landscape"}};
    const Choice koWatermark{"kvnd-watermark", "1"};
    size_t cForms = 0;
    for (const Choice& krForm : kaForms)
      for (size_t i = 1; i < o.iFirstPair; ++i) {
        const Choice& krValue = o.vJobs[i].vChoices.front();
        if (krValue.first == krForm.first || krValue.first == koWatermark.first || cForms++ % kcStride != 0) continue;
        o.vJobs.push_back(PairJob{{krForm, koWatermark, krValue}, {}, {}});
      }
    vTables.push_back(std::move(o));
  }

  // Printed and rendered by a few workers at once, each job into a file of its own.
  std::vector<std::pair<PrinterTable*, PairJob*>> vWork;
  for (PrinterTable& r : vTables)
    for (PairJob& rJob : r.vJobs) vWork.emplace_back(&r, &rJob);
  const fs::path kDir = Folder() / "pairs";
  std::error_code ec;
  fs::remove_all(kDir, ec);
  fs::create_directories(kDir);
  const auto kStart = std::chrono::steady_clock::now();
  {
    const std::string kstrProgram = (ProgramFolder() / "printjob").string();
    const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
    std::atomic<size_t> aNext{0};
    InPrintJobWorkers(std::clamp(std::thread::hardware_concurrency(), 2u, 8u), kDir, [&](const fs::path& kScratch) {
      // A batch of jobs printed, then rendered by one Ghostscript.
      constexpr size_t kcBatch = 24;
      for (size_t iFirst; (iFirst = aNext.fetch_add(kcBatch)) < vWork.size();) {
        std::vector<std::pair<JobFacts*, fs::path>> vRender;
        for (size_t i = iFirst; i < std::min(iFirst + kcBatch, vWork.size()); ++i) {
          PairJob& r = *vWork[i].second;
          const fs::path kJob = kScratch / "job.prn";
          std::error_code ecJob;
          fs::remove(kJob, ecJob);
          std::vector<std::string> vArgs;
          for (const auto& [krName, krValue] : r.vChoices) vArgs.insert(vArgs.end(), {"-o", krName + "=" + krValue});
          vArgs.insert(vArgs.end(), {"--output", kJob.string(), vWork[i].first->strPrinter, kstrText});
          r.oRun = Execute(kstrProgram, vArgs, kScratch);
          if (!r.Printed()) continue;
          std::string strPs;
          r.oFacts = FactsOfFile(ReadAll(kJob), strPs);
          const fs::path kPs = kScratch / ("job-" + std::to_string(vRender.size()) + ".ps");
          std::ofstream(kPs, std::ios::binary) << strPs;
          vRender.emplace_back(&r.oFacts, kPs);
        }
        if (!vRender.empty()) RenderJobs(vRender, kScratch);
      }
    });
  }
  const double kdSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
  fs::remove_all(kDir, ec);

  // What each value alone changes of the plain job: what a job asking it
  // must carry, or say it does not.
  for (PrinterTable& r : vTables) {
    const PairJob& krPlain = r.vJobs.front();
    ASSERT_TRUE(krPlain.Printed()) << r.strPrinter << ": " << krPlain.oRun.strErr;
    ASSERT_FALSE(krPlain.oFacts.fPostScriptError) << r.strPrinter << ": " << krPlain.oFacts.strGs;
    ASSERT_GT(krPlain.oFacts.cPages, 0) << r.strPrinter;
    for (size_t i = 1; i < r.iFirstPair; ++i)
      if (r.vJobs[i].Printed())
        r.mapSignature[r.vJobs[i].vChoices.front()] = Difference(r.vJobs[i].oFacts, krPlain.oFacts);
  }
  size_t cJobs = 0, cPrinted = 0, cRefused = 0, cNamed = 0, cWaiting = 0, cFailed = 0;
  std::string strTotals;
  for (const PrinterTable& krTable : vTables) {
    const std::string& krstrPrinter = krTable.strPrinter;
    const std::vector<PairJob>& krvJobs = krTable.vJobs;
    const int kcPlainPages = krvJobs.front().oFacts.cPages;
    auto isDefault = [&](const Choice& krChoice) {
      for (const ListedSetting& kr : krTable.vSettings)
        if (kr.strName == krChoice.first) return kr.strDefault == krChoice.second;
      return false;
    };
    // A value that changes a job on another printer of the table.
    auto actsElsewhere = [&](const Choice& krChoice) {
      for (const PrinterTable& krOther : vTables) {
        const auto kit = krOther.mapSignature.find(krChoice);
        if (&krOther != &krTable && kit != krOther.mapSignature.end() && !kit->second.empty()) return true;
      }
      return false;
    };
    size_t cTablePrinted = 0, cTableRefused = 0, cTableNamed = 0, cTableWaiting = 0, cTableFailed = 0;
    std::map<std::string, size_t> mapFailures;
    std::map<std::string, size_t> mapWaiting;
    std::set<std::string> setRefused;
    auto fail = [&](const PairJob& kr, const char* pszCheck, const std::string& krWhat) {
      if (Waits(kr, pszCheck, krstrPrinter)) {
        ++cTableWaiting;
        ++mapWaiting[pszCheck];
        return;
      }
      ++cTableFailed;
      // Each kind of fault is shown by its first few jobs.
      if (mapFailures[pszCheck]++ < 6)
        ADD_FAILURE() << krstrPrinter << ": " << kr.Words() << ": " << krWhat << "\nerrors: " << kr.oRun.strErr;
    };
    for (size_t i = 0; i < krvJobs.size(); ++i) {
      const PairJob& kr = krvJobs[i];
      if (!kr.Printed()) {
        ++cTableRefused;
        setRefused.insert(kr.Words());
        // A refusal is said in one line of words.
        const bool kfOneLine = kr.oRun.strErr.rfind("printjob: ", 0) == 0 &&
                               kr.oRun.strErr.find('\n') == kr.oRun.strErr.size() - 1;
        if (!kfOneLine) fail(kr, "refusal", "refused, but not in one line of words");
        continue;
      }
      ++cTablePrinted;
      if (std::any_of(kr.vChoices.begin(), kr.vChoices.end(), [&](const Choice& krChoice) { return kr.Names(krChoice.first); }))
        ++cTableNamed;
      const JobFacts& krFacts = kr.oFacts;
      if (krFacts.fPostScriptError) fail(kr, "error", "PostScript error: " + krFacts.strGs.substr(0, 400));
      // A booklet folds the pages two to a side.
      const bool kfBooklet = kr.Asks("kvnd-booklet", "true") && !kr.Names("kvnd-booklet");
      const int kcExpected = kfBooklet ? (kcPlainPages + 3) / 4 * 2 : kcPlainPages;
      if (!krFacts.fPostScriptError && krFacts.cPages != kcExpected)
        fail(kr, "pages", std::to_string(krFacts.cPages) + " pages, not " + std::to_string(kcExpected));
      if (const std::string kstr = Disagreement(krFacts); !kstr.empty()) fail(kr, "agree", kstr);
      // Each choice the job asks: carried, or named on standard error; one
      // said to print as another value prints as that.
      for (size_t iChoice = 0; iChoice < kr.vChoices.size(); ++iChoice) {
        const Choice& krChoice = kr.vChoices[iChoice];
        const auto kit = krTable.mapSignature.find(krChoice);
        if (const std::string kstrAs = kr.PrintedAs(krChoice.first); !kstrAs.empty())
          if (const std::string kstr = NotCarried(krFacts, krChoice.first, kstrAs); !kstr.empty())
            fail(kr, "said", "printjob says it prints as '" + kstrAs + "', but " + kstr);
        if (kr.Names(krChoice.first)) continue;
        if (const std::string kstr = NotCarried(krFacts, krChoice.first, krChoice.second); !kstr.empty())
          fail(kr, "asked", kstr);
        if (kit == krTable.mapSignature.end()) continue;
        // Alone: a value that acts on another printer and not on this one
        // says so.
        if (kr.vChoices.size() == 1 && kit->second.empty() && !isDefault(krChoice) && actsElsewhere(krChoice))
          fail(kr, "silent", "the choice changes nothing in the job and nothing says so");
        if (kr.vChoices.size() < 2) continue;
        for (const auto& krFact : kit->second) {
          const std::string& krKey = krFact.first;
          const std::string& krValue = krFact.second;
          // A fact two of the choices change is theirs together to say.
          const bool kfShared = std::any_of(kr.vChoices.begin(), kr.vChoices.end(), [&](const Choice& krOther) {
            const auto kitOther = krTable.mapSignature.find(krOther);
            return &krOther != &krChoice && kitOther != krTable.mapSignature.end() && kitOther->second.count(krKey) != 0;
          });
          if (kfShared) continue;
          const std::string kstrHas = FactOr(krFacts, krKey, "absent");
          if (kstrHas == krValue) continue;
          const bool kfMoved = krKey == "ticket finishings" && !kstrHas.empty() && kstrHas != "3";
          fail(kr, kfMoved ? "remap" : "dropped",
               krChoice.first + "=" + krChoice.second + " is not in the job and not named: " + krKey + " is " +
                   kstrHas + ", alone " + krValue);
          break;
        }
      }
      // The other order: the same job, unless one of them said why not.
      if (i >= krTable.iFirstPair && i < krTable.iFirstTriple && (i - krTable.iFirstPair) % 2 == 0) {
        const PairJob& krOther = krvJobs[i + 1];
        const bool kfSaid = !kr.oRun.strErr.empty() || !krOther.oRun.strErr.empty();
        if (krOther.Printed() && !kfSaid && !Difference(krFacts, krOther.oFacts).empty())
          fail(kr, "order", "the other order prints another job: " + Difference(krFacts, krOther.oFacts).begin()->first);
        if (!krOther.Printed() && !kfSaid) fail(kr, "order", "the other order is refused");
      }
    }
    std::string strFailures, strWaiting;
    for (const auto& [krCheck, kc] : mapFailures) strFailures += " " + krCheck + ":" + std::to_string(kc);
    for (const auto& [krCheck, kc] : mapWaiting) strWaiting += " " + krCheck + ":" + std::to_string(kc);
    strTotals += krstrPrinter + ": " + std::to_string(krvJobs.size()) + " jobs (" +
                 std::to_string(krTable.iFirstPair - 1) + " alone, " +
                 std::to_string(krTable.iFirstTriple - krTable.iFirstPair) + " in pairs, " +
                 std::to_string(krTable.iFirstForm - krTable.iFirstTriple) + " triples, " +
                 std::to_string(krvJobs.size() - krTable.iFirstForm) + " on A5, A3 and turned with a watermark), " + std::to_string(cTablePrinted) + " printed, " +
                 std::to_string(cTableRefused) + " refused in words, " + std::to_string(cTableNamed) +
                 " naming what they changed, " + std::to_string(cTableWaiting) + " waiting (" + strWaiting + " ), " +
                 std::to_string(cTableFailed) + " failed" + strFailures + "\n";
    for (const std::string& kr : setRefused) strTotals += "  refused: " + kr + "\n";
    cJobs += krvJobs.size();
    cPrinted += cTablePrinted;
    cRefused += cTableRefused;
    cNamed += cTableNamed;
    cWaiting += cTableWaiting;
    cFailed += cTableFailed;
  }
  // The table's totals, for the record.
  std::printf("%sall: %zu jobs, %zu printed, %zu refused in words, %zu naming what they changed, %zu waiting on the "
              "set-up's fixes, %zu failed; %.1f s\n",
              strTotals.c_str(), cJobs, cPrinted, cRefused, cNamed, cWaiting, cFailed, kdSeconds);
  EXPECT_EQ(cFailed, 0u);
}

// The document sheets of the main job's printers, opened in this process as
// an application's Preferences button opens them, on a copy of the run's
// root, and driven through the window library's messages.
class MainJobSheetsTest : public MainJobDocumentTest {
 protected:
  // A one-page secure document printed into the output through the device
  // context: the job's number, EndDoc's answer and its error; the answer is
  // -1 when the job or its page did not start (the job then aborted; a job
  // its queue let go at the start fails its first page, its error kept).
  struct SecureSquare {
    int iJob = 0;
    int iEnd = -1;
    DWORD dwEndError = 0;
  };
  static SecureSquare PrintSecureSquare(HDC khdc, const std::u16string& krstrOutput) {
    SecureSquare o;
    DOCINFOW oDoc{sizeof(DOCINFOW), u"Secure document", krstrOutput.c_str(), nullptr, 0};
    o.iJob = StartDocW(khdc, &oDoc);
    if (o.iJob > 0 && StartPage(khdc) > 0) {
      Rectangle(khdc, 300, 300, 900, 900);
      EndPage(khdc);
      o.iEnd = EndDoc(khdc);
      o.dwEndError = GetLastError();
    } else if (o.iJob > 0) {
      o.dwEndError = GetLastError();
      AbortDoc(khdc);
    }
    return o;
  }
  static void SetUpTestSuite() { PrepareSuite(true); }
  void SetUp() override {
    MainJobDocumentTest::SetUp();
    if (HasFatalFailure()) return;
    const char* kpszRoot = getenv("ORDAN_PLATFORM_ROOT");
    m_strOldRoot = kpszRoot != nullptr ? kpszRoot : "";
    m_oCopy = CopiedRoot("sheets-root");
    plat::PlatformRoot::Set(m_oCopy.string());
    DevlinkPeers::LoadMappingsFromEnvironment();
    m_eOldKind = plat::GetProcessKind();
    plat::SetProcessKind(plat::ProcessKind::Application);
    plat::PortMonitorBroker::Install();
  }
  void TearDown() override {
    if (m_oCopy.empty()) return;
    plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
    plat::SetProcessKind(m_eOldKind);
    if (m_strOldRoot.empty()) unsetenv("ORDAN_PLATFORM_ROOT");
    else plat::PlatformRoot::Set(m_strOldRoot);
    std::error_code ec;
    fs::remove_all(m_oCopy, ec);
  }

  // What a person finds on the sheet: the pages' titles, each visible
  // combo box by its label's text with its entries, whether a pick of each
  // entry takes, the visible buttons' texts and the info buttons' tips.
  struct Combo {
    std::string strLabel;
    std::vector<std::string> vEntries;
    std::vector<bool> vPickable;
  };
  struct Sheet {
    LONG lAnswer = -1;
    std::vector<std::string> vPages;
    std::vector<Combo> vCombos;
    std::vector<std::string> vButtons;
    std::vector<std::string> vTips;
    std::vector<BYTE> vDevmode;  // the DEVMODE OK handed back
    const Combo* Find(const std::string& krstrLabel) const {
      for (const Combo& kr : vCombos)
        if (kr.strLabel == krstrLabel) return &kr;
      return nullptr;
    }
  };

  // The printer's document sheet opened on an application's DEVMODE (the
  // printer's default when empty); fnPicks (the robot and a page) picks
  // what the case asks on each page before the sheet is read, then OK.
  static Sheet OpenSheet(const char* pszPrinter, const std::vector<BYTE>& krvDevmode = {},
                         const std::function<void(plat::DialogRobot&, HWND)>& fnPicks = {}) {
    Sheet o;
    std::u16string strName = plat::Utf16Of(pszPrinter);
    HANDLE h = nullptr;
    if (!OpenPrinterW(strName.data(), &h, nullptr)) return o;
    // The core UI driver loads the plug-in its driver names (and, loaded,
    // serves the spooler's calls).
    if (CoreDriverUiPluginPath(h).empty()) {
      ClosePrinter(h);
      return o;
    }
    plat::DialogRobot oRobot;
    oRobot.OnDialogShown([&](HWND hFrame, UINT) {
      const size_t kcPages = plat::PropertySheetPages(hFrame).size();
      for (size_t i = 0; i < kcPages; ++i) {
        SendMessageW(hFrame, PSM_SETCURSEL, WPARAM(i), 0);
        const HWND khPage = plat::PropertySheetPages(hFrame)[i];
        o.vPages.push_back(plat::Utf8Of(plat::PropertySheetPageTitle(hFrame, int(i))));
        if (fnPicks) fnPicks(oRobot, khPage);
        std::string strLabel;
        for (HWND hc : ordantest::ChildWindows(khPage)) {
          char16_t szClass[64] = {};
          GetClassNameW(hc, szClass, 64);
          const std::u16string kstrClass = szClass;
          const HWND khParent = GetParent(hc);
          const int kid = GetDlgCtrlID(hc);
          if (!IsWindowVisible(hc)) continue;
          if (kstrClass == u"Static") strLabel = plat::Utf8Of(oRobot.ShownText(khParent, kid));
          if (kstrClass == u"Button") {
            o.vButtons.push_back(plat::Utf8Of(oRobot.ShownText(khParent, kid)));
            // An info button's tip, shown as a click shows it.
            if (kid >= 60000 && oRobot.Click(khParent, kid))
              for (HWND hTips : ordantest::ChildWindows(khPage)) {
                char16_t szTips[64] = {};
                GetClassNameW(hTips, szTips, 64);
                if (std::u16string(szTips) == u"tooltips_class32" && !oRobot.ToolText(hTips, hc).empty())
                  o.vTips.push_back(plat::Utf8Of(oRobot.ToolText(hTips, hc)));
              }
          }
          if (kstrClass != u"ComboBox") continue;
          Combo oCombo{strLabel, {}, {}};
          const int kiSelected = oRobot.Selection(khParent, kid);
          for (const std::u16string& kr : oRobot.Items(khParent, kid)) {
            oCombo.vEntries.push_back(plat::Utf8Of(kr));
            const int kiEntry = int(oCombo.vEntries.size()) - 1;
            oCombo.vPickable.push_back(oRobot.Pick(khParent, kid, kiEntry) &&
                                       oRobot.Selection(khParent, kid) == kiEntry);
          }
          if (kiSelected >= 0) oRobot.Pick(khParent, kid, kiSelected);
          o.vCombos.push_back(std::move(oCombo));
        }
      }
      oRobot.Click(hFrame, IDOK);
    });
    const LONG kcb = DocumentPropertiesW(nullptr, h, strName.data(), nullptr, nullptr, 0);
    o.vDevmode.assign(size_t(std::max<LONG>(kcb, 0)), 0);
    auto* pDm = reinterpret_cast<DEVMODEW*>(o.vDevmode.data());
    std::vector<BYTE> vIn = krvDevmode;
    if (kcb > 0 && DocumentPropertiesW(nullptr, h, strName.data(), pDm, nullptr, DM_OUT_BUFFER) == 1)
      o.lAnswer = DocumentPropertiesW(nullptr, h, strName.data(), pDm,
                                      vIn.empty() ? pDm : reinterpret_cast<DEVMODEW*>(vIn.data()),
                                      DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER);
    ClosePrinter(h);
    return o;
  }

  fs::path m_oCopy;
  std::string m_strOldRoot;
  plat::ProcessKind m_eOldKind = plat::ProcessKind::Application;
};

// The universal printer's basic set-up sends no job ticket: its sheet offers
// no staple, no punch and no secure print (the job type says why it is
// greyed), and no page of finishing; the office printer's sheet offers each,
// and a staple picked there reaches its DEVMODE.
TEST_F(MainJobSheetsTest, TheUniversalPrintersSheetOffersNoChoiceItsBasicSetUpCannotCarry) {
  const std::vector<std::string> kvFinishings = {"One staple", "Two staples", "2 holes", "4 holes"};
  const auto offered = [](const Combo* kp, const std::string& krstrEntry) {
    if (kp == nullptr) return false;
    for (size_t i = 0; i < kp->vEntries.size(); ++i)
      if (kp->vEntries[i] == krstrEntry) return bool(kp->vPickable[i]);
    return false;
  };
  const Sheet koUniversal = OpenSheet("Ordan Universal PostScript");
  ASSERT_EQ(koUniversal.lAnswer, 1);
  ASSERT_FALSE(koUniversal.vPages.empty());
  EXPECT_EQ(std::count(koUniversal.vPages.begin(), koUniversal.vPages.end(), "Finishing"), 0);
  EXPECT_EQ(std::count(koUniversal.vButtons.begin(), koUniversal.vButtons.end(), "Finishing..."), 0);
  for (const Combo& kr : koUniversal.vCombos)
    for (const std::string& krEntry : kvFinishings) {
      SCOPED_TRACE(kr.strLabel + " " + krEntry);
      EXPECT_FALSE(offered(&kr, krEntry));
    }
  ASSERT_NE(koUniversal.Find("Job type:"), nullptr);
  EXPECT_TRUE(offered(koUniversal.Find("Two-sided"), "Two-Sided, Flip on Long Edge"))
      << "what the set-up carries is offered";
  EXPECT_FALSE(offered(koUniversal.Find("Job type:"), "Secure print"));
  EXPECT_NE(std::find(koUniversal.vTips.begin(), koUniversal.vTips.end(),
                      "A secure print is not sent by this printer: its basic set-up carries no job ticket, which a "
                      "secure print needs."),
            koUniversal.vTips.end());

  // The office printer's set-up carries them: a staple picked there reaches
  // the DEVMODE handed back.
  const Sheet koOffice = OpenSheet("Ordan Office C5540 MFP", {}, [](plat::DialogRobot& roRobot, HWND hPage) {
    for (HWND hc : ordantest::ChildWindows(hPage)) {
      char16_t sz[64] = {};
      GetClassNameW(hc, sz, 64);
      if (std::u16string(sz) != u"ComboBox") continue;
      const std::vector<std::u16string> kvItems = roRobot.Items(GetParent(hc), GetDlgCtrlID(hc));
      const auto kit = std::find(kvItems.begin(), kvItems.end(), u"Two staples");
      if (kit != kvItems.end()) roRobot.Pick(GetParent(hc), GetDlgCtrlID(hc), int(kit - kvItems.begin()));
    }
  });
  ASSERT_EQ(koOffice.lAnswer, 1);
  EXPECT_EQ(std::count(koOffice.vPages.begin(), koOffice.vPages.end(), "Finishing"), 1);
  for (const std::string& krEntry : kvFinishings) {
    SCOPED_TRACE(krEntry);
    EXPECT_TRUE(offered(koOffice.Find(krEntry.find("hole") != std::string::npos ? "Punch:" : "Staple:"), krEntry));
  }
  EXPECT_TRUE(offered(koOffice.Find("Job type:"), "Secure print"));
  // The universal printer's sheet opened on the office sheet's DEVMODE
  // offers its staple neither; printed on the universal printer, that
  // DEVMODE's staple is said.
  const Sheet koOnOffice = OpenSheet("Ordan Universal PostScript", koOffice.vDevmode);
  ASSERT_EQ(koOnOffice.lAnswer, 1);
  EXPECT_EQ(std::count(koOnOffice.vPages.begin(), koOnOffice.vPages.end(), "Finishing"), 0);
  for (const Combo& kr : koOnOffice.vCombos) EXPECT_FALSE(offered(&kr, "Two staples")) << kr.strLabel;
  const fs::path kDevmode = Folder() / "office-sheet.bin", kJob = Folder() / "office-sheet.prn";
  std::ofstream(kDevmode, std::ios::binary)
      .write(reinterpret_cast<const char*>(koOffice.vDevmode.data()), std::streamsize(koOffice.vDevmode.size()));
  const Outcome koRun = RunPrintJob({"--devmode", kDevmode.string(), "--output", kJob.string(),
                                     "Ordan Universal PostScript",
                                     ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
  plat::PlatformRoot::Set(m_oCopy.string());
  EXPECT_EQ(koRun.iStatus, 0) << koRun.strErr;
  EXPECT_NE(koRun.strErr.find("printjob: " + kDevmode.string() +
                              ": stapling.helper: 'two-staple-left' has no effect on this printer: its universal "
                              "driver's basic set-up carries no job ticket, which a staple needs; the job prints "
                              "without it\n"),
            std::string::npos)
      << koRun.strErr;
}


// A secure job printed in this process, as an application prints it, on
// the office printer and its XPS twin, with each ending of the passcode
// prompt: a passcode typed and confirmed prints; Cancel, Escape, an empty
// answer and then Cancel, and a service that may show no window each end
// the job cancelled, the file it would have gone into left as it was, and
// why said once, in the user's language: by the prompt the user cancelled,
// or by the driver's refusal where no prompt could be shown.
TEST_F(MainJobSheetsTest, ASecureJobIsPrintedOnlyWithItsPasscodeAndACancelledOneDeliversNothing) {
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  const char* const kpszXps = "Ordan Office C5540 MFP XPS";
  // Each printer's secure DEVMODE, saved by printjob; its job, without a
  // passcode, is refused.
  const fs::path kDir = Folder() / "secure-jobs";
  fs::create_directories(kDir);
  std::map<std::string, std::vector<BYTE>> mapDevmodes;
  for (const char* kpsz : {kszPrinter, kpszXps}) {
    const fs::path kSaved = kDir / (std::string(kpsz) + ".bin");
    const Outcome koSaved = RunPrintJob({"-o", "kvnd-job-type=secure-print", "--save-devmode", kSaved.string(),
                                         "--output", (kDir / "refused.prn").string(), kpsz, kstrText});
    plat::PlatformRoot::Set(m_oCopy.string());
    ASSERT_EQ(koSaved.iStatus, 1) << koSaved.strErr;
    const std::string kstr = ReadAll(kSaved);
    ASSERT_GT(kstr.size(), sizeof(DEVMODEW)) << kpsz;
    mapDevmodes[kpsz].assign(kstr.begin(), kstr.end());
  }
  enum class Ending { Confirmed, Cancel, Escape, EmptyThenCancel, Service };
  const struct {
    const char* pszName;
    Ending eEnding;
    bool fGerman = false;
  } kaEndings[] = {{"Cancel", Ending::Cancel},
                   {"Cancel, by a German user", Ending::Cancel, true},
                   {"Escape", Ending::Escape},
                   {"an empty answer, then Cancel", Ending::EmptyThenCancel},
                   {"a service, which shows no window", Ending::Service},
                   // Last: the passcode is then the user's.
                   {"typed and confirmed", Ending::Confirmed}};
  CoreDriverGdi::Install();
  // Every printer's cancelled jobs come before the first passcode typed:
  // the user's passcode, once given, serves the printers of the device.
  for (const auto& krEnding : kaEndings) {
    for (const char* kpszPrinter : {kszPrinter, kpszXps}) {
      SCOPED_TRACE(std::string(kpszPrinter) + ", " + krEnding.pszName);
      const bool kfService = krEnding.eEnding == Ending::Service;
      plat::SetProcessKind(kfService ? plat::ProcessKind::Spooler : plat::ProcessKind::Application);
      plat::SetUILanguagesForTesting(krEnding.fGerman ? 0x0407 : 0, krEnding.fGerman ? 0x0407 : 0);
      ordantest::SaidMessageBoxes oSaid;
      plat::DialogRobot oRobot;
      int cPrompts = 0;
      oRobot.OnDialogShown([&](HWND hDlg, UINT) {
        ++cPrompts;
        switch (krEnding.eEnding) {
          case Ending::Confirmed:
            oRobot.Type(hDlg, 1019, u"2580");
            oRobot.Type(hDlg, 1021, u"2580");
            oRobot.Click(hDlg, IDOK);
            break;
          case Ending::EmptyThenCancel:
            oRobot.Click(hDlg, IDOK);
            if (IsWindow(hDlg)) oRobot.Click(hDlg, IDCANCEL);
            break;
          case Ending::Escape:
            oRobot.PressKey(hDlg, VK_ESCAPE);
            break;
          default:
            oRobot.Click(hDlg, IDCANCEL);
            break;
        }
      });
      const fs::path kOutput = kDir / "secure.prn";
      std::ofstream(kOutput, std::ios::binary | std::ios::trunc) << "the older job";
      std::vector<BYTE> vDevmode = mapDevmodes[kpszPrinter];
      const std::u16string kstrPrinter = plat::Utf16Of(kpszPrinter), kstrOutput = plat::ToWindowsPath(kOutput.string());
      const HDC khdc = CreateDCW(nullptr, kstrPrinter.c_str(), nullptr, reinterpret_cast<DEVMODEW*>(vDevmode.data()));
      ASSERT_NE(khdc, nullptr);
      const auto [kiJob, iEnd, dwEndError] = PrintSecureSquare(khdc, kstrOutput);
      DeleteDC(khdc);
      oSaid.End();
      plat::SetUILanguagesForTesting(0, 0);
      const bool kfPrinted = krEnding.eEnding == Ending::Confirmed;
      if (!kfPrinted) {
        const std::vector<std::u16string> kvOnce{
            krEnding.fGerman ? u"Einstellungen für geschützten Druck: Der Auftrag wurde nicht gesendet. Für "
                               u"geschützten Druck ist ein Kenncode erforderlich."
                             : u"Secure Print Settings: The job was not sent. Secure print needs a passcode."};
        EXPECT_EQ(oSaid.vSaid, kvOnce);
      }
      if (kfService)
        EXPECT_EQ(cPrompts, 0) << "a service shows no window";
      else if (krEnding.eEnding == Ending::Confirmed)
        EXPECT_LE(cPrompts, 1);
      else
        EXPECT_EQ(cPrompts, 1);
      const std::string kstrDelivered = ReadAll(kOutput);
      if (kfPrinted) {
        EXPECT_GT(iEnd, 0);
        EXPECT_NE(kstrDelivered, "the older job");
        EXPECT_FALSE(kstrDelivered.empty());
      } else {
        EXPECT_LE(iEnd, 0) << "a cancelled job is not printed";
        // Said cancelled: by the driver, or as the job its queue let go.
        if (kiJob > 0) {
          EXPECT_TRUE(dwEndError == DWORD(ERROR_CANCELLED) || dwEndError == DWORD(ERROR_PRINT_CANCELLED))
              << dwEndError;
        }
        EXPECT_EQ(kstrDelivered, "the older job");
      }
    }
  }
  plat::SetProcessKind(plat::ProcessKind::Application);
  CoreDriverGdi::Uninstall();
}

// The very first passcode prompt of an account that has never printed on
// the printers says the product's rule and holds it, on each printer that
// carries a secure job: "(4 to 8 Digits)", OK refused to three digits and
// nine never taken, four printed. The universal printer refuses a secure
// job before any prompt.
TEST_F(MainJobSheetsTest, AFreshAccountsFirstPasscodePromptSaysAndHoldsTheProductsRule) {
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  const fs::path kDir = Folder() / "first-prompt";
  fs::create_directories(kDir);
  const struct {
    const char* pszPrinter;
    const char16_t* pszAccount;  // the fresh account that prints first
    bool fPrompts;
  } kaPrinters[] = {{kszPrinter, u"first-pcl", true},
                    {"Ordan Office C5540 MFP XPS", u"first-xps", true},
                    {"Ordan Universal PostScript", u"first-ps", false}};
  CoreDriverGdi::Install();
  for (const auto& krPrinter : kaPrinters) {
    SCOPED_TRACE(krPrinter.pszPrinter);
    // The printer's secure DEVMODE, saved by printjob as the suite's user.
    const fs::path kSaved = kDir / (std::string(krPrinter.pszPrinter) + ".bin");
    const Outcome koSaved = RunPrintJob({"-o", "kvnd-job-type=secure-print", "--save-devmode", kSaved.string(),
                                         "--output", (kDir / "refused.prn").string(), krPrinter.pszPrinter, kstrText});
    plat::PlatformRoot::Set(m_oCopy.string());
    ASSERT_EQ(koSaved.iStatus, 1) << koSaved.strErr;
    const std::string kstrSaved = ReadAll(kSaved);
    if (!krPrinter.fPrompts && kstrSaved.size() <= sizeof(DEVMODEW)) continue;  // refused before it was saved
    ASSERT_GT(kstrSaved.size(), sizeof(DEVMODEW));
    // The account the process runs as (whose hive and stored state it reads).
    const plat::Identity kSuiteUser = plat::Identity::Current();
    plat::Identity::SetProcess(plat::Identity::Account(krPrinter.pszAccount, false));
    plat::DialogRobot oRobot;
    int cPrompts = 0;
    std::u16string strRule, strNine;
    bool fShortRefused = false;
    oRobot.OnDialogShown([&](HWND hDlg, UINT) {
      ++cPrompts;
      strRule = oRobot.Text(hDlg, 1025);
      // The passcode and its confirmation typed over what they held.
      const auto kfnType = [&](const std::u16string& krstr) {
        for (int id : {1019, 1021}) {
          oRobot.SetSelection(hDlg, id, 0, -1);
          oRobot.Type(hDlg, id, krstr);
        }
      };
      kfnType(u"258");
      fShortRefused = !IsWindowEnabled(GetDlgItem(hDlg, IDOK)) && !oRobot.Click(hDlg, IDOK) && IsWindowVisible(hDlg);
      kfnType(u"123456789");
      strNine = oRobot.Text(hDlg, 1019);
      kfnType(u"2580");
      oRobot.Click(hDlg, IDOK);
      if (IsWindowVisible(hDlg)) oRobot.Click(hDlg, IDCANCEL);
    });
    const fs::path kOutput = kDir / "secure.prn";
    std::ofstream(kOutput, std::ios::binary | std::ios::trunc) << "the older job";
    std::vector<BYTE> vDevmode(kstrSaved.begin(), kstrSaved.end());
    const std::u16string kstrPrinter = plat::Utf16Of(krPrinter.pszPrinter),
                         kstrOutput = plat::ToWindowsPath(kOutput.string());
    const HDC khdc = CreateDCW(nullptr, kstrPrinter.c_str(), nullptr, reinterpret_cast<DEVMODEW*>(vDevmode.data()));
    ASSERT_NE(khdc, nullptr);
    const int iEnd = PrintSecureSquare(khdc, kstrOutput).iEnd;
    DeleteDC(khdc);
    plat::Identity::SetProcess(kSuiteUser);
    if (!krPrinter.fPrompts) {
      EXPECT_EQ(cPrompts, 0) << "refused before any prompt";
      EXPECT_LE(iEnd, 0);
      EXPECT_EQ(ReadAll(kOutput), "the older job");
      continue;
    }
    EXPECT_EQ(cPrompts, 1);
    EXPECT_EQ(strRule, u"(4 to 8 Digits)");
    EXPECT_TRUE(fShortRefused) << "OK is refused to three digits, the prompt kept";
    EXPECT_LE(strNine.size(), 8u) << plat::Utf8Of(strNine);
    EXPECT_GT(iEnd, 0) << "four digits print";
    EXPECT_NE(ReadAll(kOutput), "the older job");
  }
  CoreDriverGdi::Uninstall();
}

// The office printer's secure DEVMODE, printed on the universal printer as
// an application prints it: its basic set-up carries no secure job, so the
// start refuses it, in words where a window may show, before any passcode
// prompt; nothing reaches the file, which keeps the older job. So also for
// a DC the DEVMODE reaches by ResetDC.
TEST_F(MainJobSheetsTest, AnotherPrintersSecureJobIsRefusedAtTheStartOnTheUniversalPrinter) {
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  const fs::path kDir = Folder() / "foreign-secure";
  fs::create_directories(kDir);
  const fs::path kSaved = kDir / "office.bin";
  const Outcome koSaved = RunPrintJob({"-o", "kvnd-job-type=secure-print", "--save-devmode", kSaved.string(),
                                       "--output", (kDir / "refused.prn").string(), kszPrinter, kstrText});
  plat::PlatformRoot::Set(m_oCopy.string());
  ASSERT_EQ(koSaved.iStatus, 1) << koSaved.strErr;
  const std::string kstrSaved = ReadAll(kSaved);
  ASSERT_GT(kstrSaved.size(), sizeof(DEVMODEW));
  CoreDriverGdi::Install();
  const struct {
    const char* pszName;
    bool fService, fReset;
  } kaRoads[] = {{"an application's CreateDC", false, false},
                 {"an application's ResetDC", false, true},
                 {"a service's CreateDC", true, false}};
  for (const auto& krRoad : kaRoads) {
    SCOPED_TRACE(krRoad.pszName);
    const bool kfService = krRoad.fService;
    plat::SetProcessKind(kfService ? plat::ProcessKind::Spooler : plat::ProcessKind::Application);
    ordantest::SaidMessageBoxes oSaid;
    std::vector<std::u16string>& vBoxes = oSaid.vSaid;
    plat::DialogRobot oRobot;
    int cPrompts = 0;
    oRobot.OnDialogShown([&](HWND hDlg, UINT) {
      ++cPrompts;
      oRobot.Type(hDlg, 1019, u"2580");
      oRobot.Type(hDlg, 1021, u"2580");
      oRobot.Click(hDlg, IDOK);
    });
    const fs::path kOutput = kDir / "secure.prn";
    std::ofstream(kOutput, std::ios::binary | std::ios::trunc) << "the older job";
    std::vector<BYTE> vDevmode(kstrSaved.begin(), kstrSaved.end());
    const std::u16string kstrOutput = plat::ToWindowsPath(kOutput.string());
    auto* pDevmode = reinterpret_cast<DEVMODEW*>(vDevmode.data());
    const HDC khdc = CreateDCW(nullptr, u"Ordan Universal PostScript", nullptr, krRoad.fReset ? nullptr : pDevmode);
    ASSERT_NE(khdc, nullptr);
    if (krRoad.fReset) {
      ASSERT_EQ(ResetDCW(khdc, pDevmode), khdc);
    }
    const int iEnd = PrintSecureSquare(khdc, kstrOutput).iEnd;
    DeleteDC(khdc);
    oSaid.End();
    EXPECT_EQ(cPrompts, 0) << "refused before any prompt";
    EXPECT_LE(iEnd, 0) << "a refused job is not printed";
    EXPECT_EQ(ReadAll(kOutput), "the older job");
    const std::u16string kstrSaid =
        u"Secure Print Settings: A secure print is not sent by this printer: its basic set-up carries no job "
        u"ticket, which a secure print needs.";
    if (kfService)
      EXPECT_TRUE(vBoxes.empty());
    else
      EXPECT_EQ(vBoxes, std::vector<std::u16string>{kstrSaid});
  }
  plat::SetProcessKind(plat::ProcessKind::Application);
  CoreDriverGdi::Uninstall();
}

}  // namespace mainjobdocumenttest

namespace mainjobdocumenttest {

// The XPS printer's print ticket road, in this process on a copy of the
// run's root, as the platform and the XPS filter take it: the print ticket
// provider of the printer's driver folder (ticketsvc.dll, made as the UI
// plug-in's class factory makes it) converts an application's DEVMODE to a
// print ticket and back, and its export for XPS filters makes the job's
// ticket from the print ticket.
class MainJobXpsTicketTest : public MainJobSheetsTest {
 protected:
  using CreateProvider = HRESULT (*)(REFIID, void**);
  using GenerateJtkf = HRESULT (*)(unsigned long, HANDLE, HANDLE, IPrintCoreHelper*, PrintTicketXmlDocument*,
                                   ByteBuffer&, DataModelIds::tagValueEnum);
  static constexpr char kszXps[] = "Ordan Office C5540 MFP XPS";

  void SetUp() override {
    MainJobSheetsTest::SetUp();
    if (HasFatalFailure()) return;
    m_strName = plat::Utf16Of(kszXps);
    ASSERT_TRUE(OpenPrinterW(m_strName.data(), &m_hPrinter, nullptr));
    const std::u16string kstrPlugin = CoreDriverUiPluginPath(m_hPrinter);
    ASSERT_FALSE(kstrPlugin.empty());
    const std::u16string kstrProvider = kstrPlugin.substr(0, kstrPlugin.rfind(u'\\')) + u"\\ticketsvc.dll";
    m_hProvider = LoadLibraryExW(kstrProvider.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(m_hProvider, nullptr);
    m_pfnCreate = reinterpret_cast<CreateProvider>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_hProvider, "OrdanPtProviderCreateInstance")));
    m_pfnGenerate = reinterpret_cast<GenerateJtkf>(reinterpret_cast<void (*)()>(GetProcAddress(
        m_hProvider, "_Z25GenerateJtkfFromXpsFiltermPvS_P16IPrintCoreHelperP22PrintTicketXmlDocumentR10ByteBuffer"
                     "N12DataModelIds12tagValueEnumE")));
    ASSERT_NE(m_pfnCreate, nullptr);
    ASSERT_NE(m_pfnGenerate, nullptr);
  }
  void TearDown() override {
    if (m_hProvider != nullptr) FreeLibrary(m_hProvider);
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    std::error_code ec;
    if (!m_oCopy.empty()) fs::remove_all(m_oCopy.string() + "-job", ec);
    MainJobSheetsTest::TearDown();
  }

  // The printer's DEVMODE as DocumentPropertiesW gives it to an
  // application, with the application's changes merged by the driver.
  std::vector<BYTE> DocumentDevmode(const std::function<void(DEVMODEW&)>& fnChange = {}) {
    const LONG kcb = DocumentPropertiesW(nullptr, m_hPrinter, m_strName.data(), nullptr, nullptr, 0);
    std::vector<BYTE> v(size_t(std::max<LONG>(kcb, 0)), 0);
    auto* pDm = reinterpret_cast<DEVMODEW*>(v.data());
    if (kcb <= 0 || DocumentPropertiesW(nullptr, m_hPrinter, m_strName.data(), pDm, nullptr, DM_OUT_BUFFER) != 1)
      return {};
    if (!fnChange) return v;
    fnChange(*pDm);
    std::vector<BYTE> vIn = v;
    if (DocumentPropertiesW(nullptr, m_hPrinter, m_strName.data(), pDm, reinterpret_cast<DEVMODEW*>(vIn.data()),
                            DM_IN_BUFFER | DM_OUT_BUFFER) != 1)
      return {};
    return v;
  }

  // A provider of the driver folder's module bound to the XPS printer.
  IPrintOemPrintTicketProvider* BoundProvider() {
    void* pv = nullptr;
    if (m_pfnCreate(IID_IPrintOemPrintTicketProvider, &pv) != S_OK || pv == nullptr) return nullptr;
    auto* po = static_cast<IPrintOemPrintTicketProvider*>(pv);
    OEMPTOPTS eOptions = OEMPT_DEFAULT;
    INT cNamespaces = 0;
    BSTR* pNamespaces = nullptr;
    const HRESULT khr = po->BindPrinter(m_hPrinter, 1, &eOptions, &cNamespaces, &pNamespaces);
    for (INT i = 0; pNamespaces != nullptr && i < cNamespaces; ++i) SysFreeString(pNamespaces[i]);
    CoTaskMemFree(pNamespaces);
    if (khr != S_OK) {
      po->Release();
      return nullptr;
    }
    return po;
  }

  static XmlRef<IXMLDOMDocument2> Ticket(const std::string& krstrBody = "") {
    using namespace PrintSchema;
    const std::string kstr =
        std::string("<?xml version=\"1.0\"?>\n<psf:PrintTicket version=\"1\" xmlns:psf=\"") +
        plat::Utf8Of(FRAMEWORK_NS_URI) + "\" xmlns:psk=\"" + plat::Utf8Of(KEYWORDS_NS_URI) + "\" xmlns:xsi=\"" +
        plat::Utf8Of(XSI_NS_URI) + "\" xmlns:xsd=\"" + plat::Utf8Of(XSD_NS_URI) + "\" xmlns:vq=\"" +
        plat::Utf8Of(PRIVATE_KEYWORDS_NS_URI) + "\">" + krstrBody + "</psf:PrintTicket>";
    XmlRef<IXMLDOMDocument2> apoDom;
    VARIANT_BOOL fLoaded = VARIANT_FALSE;
    if (FAILED(CreateDOMDocument(apoDom)) || apoDom->loadBytes(kstr.data(), kstr.size(), fLoaded) != S_OK ||
        !fLoaded)
      return {};
    return apoDom;
  }

  // The job ticket the export makes for a spooled job of that document name.
  HRESULT FilterJobTicket(PrintTicketXmlDocument& roTicket, std::string& rstrTicket,
                          DataModelIds::tagValueEnum eMediaType = DataModelIds::VAL_UNSPECIFIED) {
    std::u16string strDocument = u"sample.txt", strType = u"RAW";
    DOC_INFO_1W oDoc{strDocument.data(), nullptr, strType.data()};
    const DWORD kdwJob = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
    if (kdwJob == 0) return E_UNEXPECTED;
    ByteBuffer bufTicket;
    const HRESULT khr = m_pfnGenerate(kdwJob, nullptr, m_hPrinter, nullptr, &roTicket, bufTicket, eMediaType);
    EndDocPrinter(m_hPrinter);
    rstrTicket.assign(reinterpret_cast<const char*>(bufTicket.data()), bufTicket.size());
    return khr;
  }

  // Each leaf of a job ticket by its path, read as the main job's tests
  // read a printed job's.
  static std::map<std::string, std::string> TicketLeaves(const std::string& krstrTicket) {
    std::string strJob = kszUel;
    for (const std::string& krLine : Lines(krstrTicket)) strJob += "@PJL VTKQ " + krLine + "\n";
    strJob += "@PJL ENTER LANGUAGE=POSTSCRIPT\n";
    std::string strPs;
    return mainjobfacts::FactsOfFile(strJob, strPs).mapFacts;
  }

  // printjob's job on the copied root with the choices: its job ticket and
  // the DEVMODE it printed with.
  Outcome PrintJobOnCopy(const std::vector<std::string>& krvChoices, std::string& rstrTicket,
                         std::vector<BYTE>& rvDevmode) {
    // Beside the root: the root's own folders are not the user's to write.
    const fs::path kScratch = m_oCopy.string() + "-job";
    fs::create_directories(kScratch);
    const fs::path kOutput = kScratch / "xps-job.prn", kDevmode = kScratch / "xps-job.bin";
    std::vector<std::string> vArgs = krvChoices;
    vArgs.insert(vArgs.end(), {"--save-devmode", kDevmode.string(), "--output", kOutput.string(), kszXps,
                               ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
    unsetenv("LD_LIBRARY_PATH");
    Outcome o = Execute((ProgramFolder() / "printjob").string(), vArgs, kScratch);
    rstrTicket = JobTicket(ParsePjl(ReadAll(kOutput)));
    const std::string kstrDevmode = ReadAll(kDevmode);
    rvDevmode.assign(kstrDevmode.begin(), kstrDevmode.end());
    return o;
  }

  std::u16string m_strName;
  HANDLE m_hPrinter = nullptr;
  HMODULE m_hProvider = nullptr;
  CreateProvider m_pfnCreate = nullptr;
  GenerateJtkf m_pfnGenerate = nullptr;
};

struct ProviderRelease {
  void operator()(IPrintOemPrintTicketProvider* p) const {
    if (p != nullptr) p->Release();
  }
};

// The public fields a print ticket and a DEVMODE share, as "name value".
std::vector<std::string> SharedFields(const DEVMODEW& kro) {
  return {"paper " + std::to_string(kro.dmPaperSize),     "orientation " + std::to_string(kro.dmOrientation),
          "copies " + std::to_string(kro.dmCopies),       "collate " + std::to_string(kro.dmCollate),
          "duplex " + std::to_string(kro.dmDuplex),       "tray " + std::to_string(kro.dmDefaultSource)};
}

// What printjob's job on the XPS printer is asked in the tests below, and
// the same as an application asks it of DocumentPropertiesW: tray 2, A5,
// landscape, 3 copies uncollated and two-sided.
const std::vector<std::string> kvXpsChoices = {"-o", "media-col/input-tray=tray-2", "-o", "media-size-name=iso-a5",
                                               "-o", "kvnd-ms-orientation=ms-landscape", "--copies", "3", "-o",
                                               "sheet-collate=uncollated", "--sides", "two-sided-long-edge"};

// The application's DEVMODE of those choices; the tray's bin is the one
// printjob's DEVMODE gives tray 2.
std::function<void(DEVMODEW&)> XpsChoices(short iTray2) {
  return [iTray2](DEVMODEW& r) {
    r.dmFields |= DM_DEFAULTSOURCE | DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES | DM_COLLATE | DM_DUPLEX;
    r.dmDefaultSource = iTray2;
    r.dmPaperSize = 11;  // A5
    r.dmOrientation = DMORIENT_LANDSCAPE;
    r.dmCopies = 3;
    r.dmCollate = 0;
    r.dmDuplex = 2;  // long edge
  };
}

const char kszDocumentFormat[] = "ticket jtkf/jtkf-operation-attributes/document-format";
const char kszMediaType[] = "ticket jtkf/job-template-attributes/media-col/media-type";

// The filter's print ticket carries the snapshot of an application's
// DEVMODE of the XPS printer (DocumentPropertiesW's, which holds none of
// the model's settings): the export gives the job ticket printjob gives for
// the same choices, field by field (but the document's format: PostScript
// there, XPS here), the chosen tray and what is ready in it among them, and
// for a tray that names a media, that media from a tray the printer picks.
// A media type handed to the export (the filter's choice of media) is the
// job ticket's, from whichever tray holds it, and nothing else changes.
TEST_F(MainJobXpsTicketTest, TheFilterGivesAnApplicationsDevmodePrintjobsJobTicket) {
  // The tray asked, and the tray and media printjob's job ticket gives it.
  struct Case {
    const char* pszTray;
    const char* pszTicketTray;
    const char* pszMediaType;
  } const kCases[] = {{"tray-2", "tray-2", "use-ready"},
                      {"bypass-tray", "bypass-tray", "use-ready"},
                      {"labels", "automatic", "labels"},
                      {"envelope", "automatic", "envelope"},
                      {"automatic", "automatic", "stationery"}};
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.pszTray);
    std::vector<std::string> vChoices = kvXpsChoices;
    vChoices[1] = std::string("media-col/input-tray=") + krCase.pszTray;
    std::string strPrintJobTicket;
    std::vector<BYTE> vPrintJobDevmode;
    const Outcome koPrinted = PrintJobOnCopy(vChoices, strPrintJobTicket, vPrintJobDevmode);
    ASSERT_EQ(koPrinted.iStatus, 0) << koPrinted.strErr;
    ASSERT_GE(vPrintJobDevmode.size(), sizeof(DEVMODEW));
    std::vector<BYTE> vAsked =
        DocumentDevmode(XpsChoices(reinterpret_cast<const DEVMODEW*>(vPrintJobDevmode.data())->dmDefaultSource));
    ASSERT_FALSE(vAsked.empty());
    std::map<std::string, std::string> mapPrintJob = TicketLeaves(strPrintJobTicket);
    EXPECT_EQ(mapPrintJob[kszDocumentFormat], "application/postscript");
    mapPrintJob.erase(kszDocumentFormat);
    EXPECT_EQ(mapPrintJob["ticket jtkf/job-template-attributes/media-col/input-tray"], krCase.pszTicketTray);
    EXPECT_EQ(mapPrintJob[kszMediaType], krCase.pszMediaType);

    for (const DataModelIds::tagValueEnum keMediaType :
         {DataModelIds::VAL_UNSPECIFIED, DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY}) {
      SCOPED_TRACE(int(keMediaType));
      XmlRef<IXMLDOMDocument2> apoTicket = Ticket();
      ASSERT_TRUE(apoTicket.get());
      PrintTicketXmlDocument oTicket(apoTicket.get());
      ASSERT_EQ(oTicket.AddOrReplacePageDevmodeSnapshotInPrintTicket(reinterpret_cast<DEVMODEW*>(vAsked.data())),
                S_OK);
      std::string strJobTicket;
      ASSERT_EQ(FilterJobTicket(oTicket, strJobTicket, keMediaType), S_OK);
      std::map<std::string, std::string> mapFilter = TicketLeaves(strJobTicket), mapExpected = mapPrintJob;
      EXPECT_EQ(mapFilter[kszDocumentFormat], "application/vnd.ms-xpsdocument");
      mapFilter.erase(kszDocumentFormat);
      // The filter chose the media by its type: from whichever tray holds it.
      if (keMediaType == DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY) {
        mapExpected[kszMediaType] = "transparency";
        mapExpected["ticket jtkf/job-template-attributes/media-col/input-tray"] = "automatic";
      }
      EXPECT_EQ(mapFilter, mapExpected) << strJobTicket << "\n" << strPrintJobTicket;
    }
  }
}

// A print ticket without a DEVMODE snapshot (a generic XPS document's) gets
// the job ticket of the printer's default DEVMODE, which holds none of the
// model's settings, with the ticket's copies and collation.
TEST_F(MainJobXpsTicketTest, ATicketWithoutASnapshotGetsThePrintersDefaultsWithItsCopies) {
  XmlRef<IXMLDOMDocument2> apoTicket = Ticket(
      "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">4</psf:Value>"
      "</psf:ParameterInit><psf:Feature name=\"psk:DocumentCollate\"><psf:Option name=\"psk:Collated\"/>"
      "</psf:Feature>");
  ASSERT_TRUE(apoTicket.get());
  PrintTicketXmlDocument oTicket(apoTicket.get());
  std::string strJobTicket;
  ASSERT_EQ(FilterJobTicket(oTicket, strJobTicket), S_OK);
  std::map<std::string, std::string> mapFilter = TicketLeaves(strJobTicket);
  EXPECT_EQ(mapFilter["ticket jtkf/job-template-attributes/copies"], "4") << strJobTicket;
  EXPECT_EQ(mapFilter["ticket jtkf/job-template-attributes/sheet-collate"], "collated") << strJobTicket;
  EXPECT_EQ(mapFilter["ticket jtkf/job-template-attributes/sides"], "one-sided") << strJobTicket;
}

// The filter asks which media an application's DEVMODE of the XPS printer
// prints on: an envelope paper on any tray but a chosen one's is envelope.
TEST_F(MainJobXpsTicketTest, AnEnvelopePaperPrintsOnEnvelopes) {
  using GetMediaType = HRESULT (*)(HANDLE, IPrintCoreHelper*, PrintTicketXmlDocument*, DataModelIds::tagValueEnum*);
  const auto kpfnMediaType = reinterpret_cast<GetMediaType>(reinterpret_cast<void (*)()>(GetProcAddress(
      m_hProvider, "_Z25GetMediaTypeFromXpsFilterPvP16IPrintCoreHelperP22PrintTicketXmlDocumentPN12DataModelIds"
                   "12tagValueEnumE")));
  ASSERT_NE(kpfnMediaType, nullptr);
  std::vector<BYTE> vAsked = DocumentDevmode([](DEVMODEW& r) {
    r.dmFields |= DM_PAPERSIZE;
    r.dmPaperSize = 20;  // envelope #10
  });
  ASSERT_FALSE(vAsked.empty());
  XmlRef<IXMLDOMDocument2> apoTicket = Ticket();
  ASSERT_TRUE(apoTicket.get());
  PrintTicketXmlDocument oTicket(apoTicket.get());
  ASSERT_EQ(oTicket.AddOrReplacePageDevmodeSnapshotInPrintTicket(reinterpret_cast<DEVMODEW*>(vAsked.data())), S_OK);
  DataModelIds::tagValueEnum eMediaType = DataModelIds::VAL_UNSPECIFIED;
  EXPECT_EQ(kpfnMediaType(m_hPrinter, nullptr, &oTicket, &eMediaType), S_OK);
  EXPECT_EQ(reinterpret_cast<DEVMODEW*>(vAsked.data())->dmPaperSize, 20);
  EXPECT_EQ(int(eMediaType), int(DataModelIds::VAL_MEDIA_TYPE_ENVELOPE));
}

// An application's DEVMODE of the XPS printer (DocumentPropertiesW's,
// which holds none of the model's settings) goes to a print ticket and back
// into the printer's own DEVMODE as the platform converts them: the core
// driver's standard features, then the driver's provider. The ticket says
// each choice, and the DEVMODE comes back with each, the paper among them:
// the provider matches the ticket's size in the printer's paper list, the
// capability caches the UI plug-in fills when the provider's bind asks the
// platform's DeviceCapabilitiesW for them, from what the printer was
// learned to have (its trays among them).
TEST_F(MainJobXpsTicketTest, AnApplicationsDevmodeGoesToATicketAndBack) {
  std::string strPrintJobTicket;
  std::vector<BYTE> vPrintJobDevmode;
  const Outcome koPrinted = PrintJobOnCopy(kvXpsChoices, strPrintJobTicket, vPrintJobDevmode);
  ASSERT_EQ(koPrinted.iStatus, 0) << koPrinted.strErr;
  ASSERT_GE(vPrintJobDevmode.size(), sizeof(DEVMODEW));
  const short kiTray2 = reinterpret_cast<const DEVMODEW*>(vPrintJobDevmode.data())->dmDefaultSource;
  const std::vector<BYTE> kvDefault = DocumentDevmode();
  ASSERT_FALSE(kvDefault.empty());
  std::vector<BYTE> vAsked = DocumentDevmode(XpsChoices(kiTray2));
  ASSERT_FALSE(vAsked.empty());
  auto* pAsked = reinterpret_cast<DEVMODEW*>(vAsked.data());
  const std::vector<std::string> kvAsked = SharedFields(*pAsked);
  EXPECT_EQ(kvAsked, (std::vector<std::string>{"paper 11", "orientation 2", "copies 3", "collate 0", "duplex 2",
                                               "tray " + std::to_string(kiTray2)}))
      << "the driver keeps the application's choices";

  std::unique_ptr<IPrintOemPrintTicketProvider, ProviderRelease> apoProvider(BoundProvider());
  ASSERT_NE(apoProvider, nullptr);
  XmlRef<IXMLDOMDocument2> apoTicket = Ticket();
  ASSERT_TRUE(apoTicket.get());
  EXPECT_EQ(CoreDriverDevModeToPrintTicket(pAsked, apoTicket.get()), S_OK);
  EXPECT_EQ(apoProvider->ConvertDevModeToPrintTicket(ULONG(vAsked.size()), pAsked, 0, nullptr, apoTicket.get()), S_OK);
  std::string strTicket;
  ASSERT_EQ(apoTicket->saveToBytes(strTicket), S_OK);
  for (const char* kpsz : {"\"psk:ISOA5\"", "\"psk:Landscape\"", "\"psk:Uncollated\"", "\"psk:TwoSidedLongEdge\"",
                           "\"vq:tray-2\"", "\"psk:JobCopiesAllDocuments\""})
    EXPECT_NE(strTicket.find(kpsz), std::string::npos) << kpsz << "\n" << strTicket;

  // Back into the printer's own DEVMODE, as the platform merges a ticket.
  std::vector<BYTE> vBack = kvDefault;
  auto* pBack = reinterpret_cast<DEVMODEW*>(vBack.data());
  EXPECT_EQ(CoreDriverPrintTicketToDevMode(apoTicket.get(), pBack), S_OK);
  EXPECT_EQ(apoProvider->ConvertPrintTicketToDevMode(apoTicket.get(), ULONG(vBack.size()), pBack, 0, nullptr), S_OK);
  EXPECT_EQ(SharedFields(*pBack), kvAsked) << strTicket;
}

// The option a print ticket selects for a Print Schema feature, or the value
// of one of its parameters, as "psk:Name"; empty where it has none.
std::string TicketSelects(IXMLDOMDocument2* po, const std::string& krstrFeature, bool fParameter = false) {
  if (po->setProperty(u"SelectionNamespaces", u"xmlns:psf='" + std::u16string(PrintSchema::FRAMEWORK_NS_URI) +
                                                  u"' xmlns:psk='" + PrintSchema::KEYWORDS_NS_URI + u"'") !=
      S_OK)
    return {};
  const std::u16string kstrQuery = fParameter ? u"/psf:PrintTicket/psf:ParameterInit[@name='psk:" +
                                                    plat::Utf16Of(krstrFeature) + u"']/psf:Value"
                                              : u"/psf:PrintTicket/psf:Feature[@name='psk:" +
                                                    plat::Utf16Of(krstrFeature) + u"']/psf:Option/@name";
  XmlRef<IXMLDOMNode> apoNode;
  std::u16string strText;
  if (po->selectSingleNode(kstrQuery, apoNode) != S_OK || !apoNode || apoNode->get_text(strText) != S_OK)
    return {};
  return plat::Utf8Of(strText);
}

// A print ticket's choices merged into a DEVMODE of the XPS printer, as the
// platform merges them (the core driver's standard features, then the
// driver's provider), are the DEVMODE's, whatever it asked before, and the
// ticket that DEVMODE converts to asks them again: paper, orientation,
// copies, collation, duplex and tray, on the printer's own DEVMODE (which holds
// none of the model's settings: DocumentPropertiesW's and the one printjob
// saves) and on an application's that asked otherwise. xmllint reads the
// ticket that comes back.
TEST_F(MainJobXpsTicketTest, ATicketsChoicesGoIntoTheDevmodeAndComeBack) {
  std::string strPrintJobTicket;
  std::vector<BYTE> vSaved;
  const Outcome koPrinted = PrintJobOnCopy({}, strPrintJobTicket, vSaved);
  ASSERT_EQ(koPrinted.iStatus, 0) << koPrinted.strErr;
  ASSERT_GE(vSaved.size(), sizeof(DEVMODEW));
  struct Case {
    const char* pszWhose;
    std::vector<BYTE> vDevmode;
  } const kCases[] = {{"the printer's default", DocumentDevmode()},
                      {"printjob's saved", vSaved},
                      {"an application's", DocumentDevmode([](DEVMODEW& r) {
                         r.dmFields |= DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES | DM_COLLATE | DM_DUPLEX;
                         r.dmPaperSize = 1;  // Letter
                         r.dmOrientation = DMORIENT_PORTRAIT;
                         r.dmCopies = 2;
                         r.dmCollate = 1;
                         r.dmDuplex = 1;  // one-sided
                       })}};
  std::unique_ptr<IPrintOemPrintTicketProvider, ProviderRelease> apoProvider(BoundProvider());
  ASSERT_NE(apoProvider, nullptr);
  const fs::path kScratch = m_oCopy.string() + "-job";
  // What a ticket asks: a paper of the printer (its Print Schema name,
  // DEVMODE number and size in micrometres, which a ticket gives as the
  // paper's properties) and each other shared choice one way or the other.
  struct Asked {
    const char* pszPaper;
    short iPaper;
    int iWidth, iHeight;
    bool fLandscape;
    short iCopies;
    bool fCollated;
    short iDuplex;        // 1 one-sided, 2 long edge, 3 short edge
    const char* pszTray;  // the input bin's option
  } const kaAsked[] = {{"ISOA4", 9, 210000, 297000, true, 3, false, 2, "vq:tray-2"},
                       {"ISOA5", 11, 148000, 210000, false, 2, true, 3, "vq:bypass-tray"},
                       {"ISOA3", 8, 297000, 420000, true, 5, true, 1, "psk:AutoSelect"},
                       {"NorthAmericaLetter", 1, 215900, 279400, false, 1, false, 2, "vq:tray-1"},
                       {"NorthAmericaLegal", 5, 215900, 355600, true, 4, false, 3, "vq:tray-3"}};
  const char* const kapszDuplex[] = {"", "OneSided", "TwoSidedLongEdge", "TwoSidedShortEdge"};
  const auto kfnSize = [](const char* kpszName, int iMicrons) {
    return std::string("<psf:ScoredProperty name=\"psk:") + kpszName +
           "\"><psf:Value xsi:type=\"xsd:integer\">" + std::to_string(iMicrons) +
           "</psf:Value></psf:ScoredProperty>";
  };
  const auto kfnFeature = [](const char* kpszName, const std::string& krstrOption) {
    return std::string("<psf:Feature name=\"psk:") + kpszName + "\"><psf:Option name=\"psk:" + krstrOption +
           "\"/></psf:Feature>";
  };
  for (const Asked& krAsked : kaAsked) {
    const std::string kstrOrientation = krAsked.fLandscape ? "Landscape" : "Portrait";
    const std::string kstrCollate = krAsked.fCollated ? "Collated" : "Uncollated";
    const std::string kstrDuplex = kapszDuplex[krAsked.iDuplex];
    const std::string kstrCopies = std::to_string(krAsked.iCopies);
    for (const Case& krCase : kCases) {
      SCOPED_TRACE(std::string(krCase.pszWhose) + ", " + krAsked.pszPaper);
      ASSERT_GE(krCase.vDevmode.size(), sizeof(DEVMODEW));
      XmlRef<IXMLDOMDocument2> apoAsked = Ticket(
          std::string("<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:") + krAsked.pszPaper +
          "\">" + kfnSize("MediaSizeWidth", krAsked.iWidth) + kfnSize("MediaSizeHeight", krAsked.iHeight) +
          "</psf:Option></psf:Feature>" + kfnFeature("PageOrientation", kstrOrientation) +
          kfnFeature("DocumentCollate", kstrCollate) +
          kfnFeature("JobDuplexAllDocumentsContiguously", kstrDuplex) +
          "<psf:Feature name=\"psk:PageInputBin\"><psf:Option name=\"" + krAsked.pszTray +
          "\"/></psf:Feature>" +
          "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">" +
          kstrCopies + "</psf:Value></psf:ParameterInit>");
      ASSERT_TRUE(apoAsked.get());
      std::vector<BYTE> vDevmode = krCase.vDevmode;
      auto* pDevmode = reinterpret_cast<DEVMODEW*>(vDevmode.data());
      EXPECT_EQ(CoreDriverPrintTicketToDevMode(apoAsked.get(), pDevmode), S_OK);
      EXPECT_EQ(apoProvider->ConvertPrintTicketToDevMode(apoAsked.get(), ULONG(vDevmode.size()), pDevmode, 0,
                                                         nullptr),
                S_OK);
      // The tray's bin is the driver's; the ticket that comes back names it.
      std::vector<std::string> vFields = SharedFields(*pDevmode);
      vFields.pop_back();
      EXPECT_EQ(vFields,
                (std::vector<std::string>{"paper " + std::to_string(krAsked.iPaper),
                                          std::string("orientation ") + (krAsked.fLandscape ? "2" : "1"),
                                          "copies " + kstrCopies,
                                          std::string("collate ") + (krAsked.fCollated ? "1" : "0"),
                                          "duplex " + std::to_string(krAsked.iDuplex)}));
      EXPECT_EQ(pDevmode->dmDefaultSource == 15 /* the form's source */,
                std::string(krAsked.pszTray) == "psk:AutoSelect")
          << pDevmode->dmDefaultSource;

      XmlRef<IXMLDOMDocument2> apoBack = Ticket();
      ASSERT_TRUE(apoBack.get());
      EXPECT_EQ(CoreDriverDevModeToPrintTicket(pDevmode, apoBack.get()), S_OK);
      EXPECT_EQ(apoProvider->ConvertDevModeToPrintTicket(ULONG(vDevmode.size()), pDevmode, 0, nullptr,
                                                         apoBack.get()),
                S_OK);
      std::string strBack;
      ASSERT_EQ(apoBack->saveToBytes(strBack), S_OK);
      EXPECT_EQ(TicketSelects(apoBack.get(), "PageMediaSize"), std::string("psk:") + krAsked.pszPaper)
          << strBack;
      EXPECT_EQ(TicketSelects(apoBack.get(), "PageOrientation"), "psk:" + kstrOrientation) << strBack;
      EXPECT_EQ(TicketSelects(apoBack.get(), "DocumentCollate"), "psk:" + kstrCollate) << strBack;
      EXPECT_EQ(TicketSelects(apoBack.get(), "JobDuplexAllDocumentsContiguously"), "psk:" + kstrDuplex)
          << strBack;
      EXPECT_EQ(TicketSelects(apoBack.get(), "JobCopiesAllDocuments", true), kstrCopies) << strBack;
      EXPECT_EQ(TicketSelects(apoBack.get(), "PageInputBin"), krAsked.pszTray) << strBack;
      const fs::path kTicket = kScratch / "round-trip.xml";
      std::ofstream(kTicket, std::ios::binary | std::ios::trunc) << strBack;
      const int kiStatus = ordantest::RunXmllint(kTicket.string());
      if (kiStatus < 0) ORDAN_PEER_MISSING("xmllint");
      EXPECT_EQ(kiStatus, 0) << strBack;
    }
  }
}

}  // namespace mainjobdocumenttest
