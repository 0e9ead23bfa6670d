// The main job's office printer against its simulated device: the test
// starts the device on loopback (snmpd and the HTTP server over the
// device's data), runs "samplemodel --office" with the device's address
// mapped to it, and judges what the run learned, the capabilities document
// it wrote (xmllint), the two jobs' tickets and set-ups and Ghostscript's
// pages. The device program that run.sh starts is judged on its own: it
// answers, stops on a signal with its agent, and starts alike again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GdiSurface.h"
#include "MainJobFiles.h"
#include "OwnerHold.h"
#include "PeerProgram.h"
#include "PjlPostScriptJob.h"
#include "PlatformUnixSocket.h"
#include "ProcessAdministrator.h"
#include "ProgramsOfRoot.h"
#include "SanitizedBuild.h"
#include "ScratchFolder.h"
#include "TestDisks.h"
#include "SilentDevice.h"
#include "SimulatedOfficeDevice.h"
#include "SnmpdPeer.h"
#include "SourceTree.h"
#include "TracedNetworkCalls.h"
#include "WaitForWork.h"
#include "XmllintJudge.h"

namespace fs = std::filesystem;

namespace officeprintertest {

using mainjobfiles::Lines;
using mainjobfiles::ReadAll;

fs::path BuiltProgram(const char* pszName) { return mainjobfiles::ProgramFolder() / pszName; }

// The element's block in the document ("<name ...>...</name>"), empty when
// it is not there.
std::string Block(const std::string& krstrDocument, const std::string& krstrName) {
  const size_t kiOpen = krstrDocument.find("<" + krstrName + " ");
  if (kiOpen == std::string::npos) return std::string();
  const size_t kiClose = krstrDocument.find("</" + krstrName + ">", kiOpen);
  return kiClose == std::string::npos ? std::string() : krstrDocument.substr(kiOpen, kiClose - kiOpen);
}

class OfficePrinterTest : public ::testing::Test {
 protected:
  // The run needs snmpd for the device and Chromium for the status page.
  static bool PeersInstalled() {
    return ordantest::SnmpdPeer::Installed() && ordantest::ProgramExists("/usr/bin/chromium");
  }
  static void SetUpTestSuite() {
    if (!PeersInstalled()) return;
    std::string strTemplate = (fs::temp_directory_path() / "officejob-XXXXXX").string();
    if (mkdtemp(strTemplate.data()) == nullptr) return;
    s_pFolder = new fs::path(strTemplate);
    s_pDevice = new sampleproduct::SimulatedOfficeDevice;
    if (!s_pDevice->StartForPrograms()) return;
    // Its errors kept apart, so that a failed run says why.
    const fs::path kScratch = s_pFolder->string() + ".run";
    std::error_code ec;
    fs::create_directory(kScratch, ec);
    const ordantest::ProgramOutcome koRun = RunOfficeSample(*s_pFolder, kScratch);
    fs::remove_all(kScratch, ec);
    s_pOut = new std::string(koRun.strOut);
    s_pErr = new std::string(koRun.strErr);
    s_iStatus = koRun.iStatus;
    unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  }
  // samplemodel --office into the folder, in a temporary folder of its own
  // beside the scratch one: what the programs it ends leave there (the
  // monitor's socket of the window lookup, its browser's folder) goes with
  // that folder, not into the tests' own.
  static ordantest::ProgramOutcome RunOfficeSample(const fs::path& krOut, const fs::path& krScratch) {
    const char* kpszTemp = std::getenv("TMPDIR");
    const std::string kstrTemp = kpszTemp != nullptr ? kpszTemp : "";
    const fs::path kOwnTemp = krScratch.string() + ".tmp";
    std::error_code ec;
    fs::create_directories(kOwnTemp, ec);
    setenv("TMPDIR", kOwnTemp.c_str(), 1);
    ordantest::ProgramOutcome o = ordantest::RunProgramApart(BuiltProgram("samplemodel").string(),
                                                             {"--office", krOut.string()}, krScratch.string(),
                                                             fs::current_path().string());
    if (kpszTemp != nullptr) setenv("TMPDIR", kstrTemp.c_str(), 1);
    else unsetenv("TMPDIR");
    fs::remove_all(kOwnTemp, ec);
    return o;
  }
  static void TearDownTestSuite() {
    delete s_pDevice;
    std::error_code ec;
    if (s_pFolder != nullptr) fs::remove_all(*s_pFolder, ec);
    delete s_pFolder;
    delete s_pOut;
    delete s_pErr;
    s_pDevice = nullptr;
    s_pFolder = nullptr;
    s_pOut = nullptr;
    s_pErr = nullptr;
  }
  void SetUp() override {
    if (!PeersInstalled()) ORDAN_PEER_MISSING("snmpd (snmpd) or chromium");
    ASSERT_NE(s_pOut, nullptr) << "the simulated device did not start";
    ASSERT_EQ(s_iStatus, 0) << *s_pOut << *s_pErr;
  }
  static fs::path Folder() { return *s_pFolder; }
  // The sample text printed into the file by printjob on the office printer
  // of the root, as nils, an account of no rights.
  static ordantest::ProgramOutcome NilsPrintsTheSample(const fs::path& krRoot, const fs::path& krJob) {
    return ordantest::RunProgramApart(
        "/usr/bin/env",
        {"ORDAN_ACCOUNT=nils", "ORDAN_ADMINISTRATOR=0", "ORDAN_PLATFORM_ROOT=" + krRoot.string(),
         "LD_LIBRARY_PATH=" + mainjobfiles::ProgramFolder().string(),
         "ORDAN_DEVLINK_LOOPBACK_PEERS=" + s_pDevice->PeersEntry(), "/usr/bin/timeout", "100",
         BuiltProgram("printjob").string(), "--output", krJob.string(), "Ordan Office C5540 MFP",
         ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"},
        Folder().string(), Folder().string());
  }
  // The job's PJL lines and PostScript.
  static pjlpostscriptjob::Job Job(const char* pszFolder) {
    return pjlpostscriptjob::SplitJob(ReadAll(Folder() / pszFolder / "job.prn"));
  }
  // The running programs whose file lies under the run's platform root
  // ("pid path").
  static std::vector<std::string> ProgramsOfTheRoot() { return ordantest::ProgramsOfRoot(Folder() / "root"); }
  // A job printed through printjob starts the job-status monitor; it goes
  // with the test.
  static void StopProgramsOfTheRoot() { ordantest::EndProgramsOfRoot(Folder() / "root"); }
  // The machine remembers a device found silent for a while; the tests
  // after one that silenced it meet the device answering as a fresh one.
  // Whether the machine holds a record of a silent device.
  static bool DeviceRecordedSilent() {
    std::error_code ec;
    const fs::path kDevices = Folder() / "root" / "spooler" / "devices";
    return fs::is_directory(kDevices, ec) && !fs::is_empty(kDevices, ec);
  }
  static void ForgetDeviceSilence() {
    std::error_code ec;
    fs::remove_all(Folder() / "root" / "spooler" / "devices", ec);
  }
  // A job of the sample text on the office printer as the account, into
  // the job file, its device reached through the peers entry; the machine's
  // memory of a silent device is forgotten when the device is silenced.
  static ordantest::ProgramOutcome JobAs(const char* pszAccount, const std::string& krstrPeers,
                                         std::vector<std::string> vArgs, const fs::path& krJob) {
    std::error_code ec;
    fs::create_directories(krJob.parent_path(), ec);
    fs::remove(krJob, ec);
    std::vector<std::string> vRun{std::string("ORDAN_ACCOUNT=") + pszAccount,
                                  "ORDAN_PLATFORM_ROOT=" + (Folder() / "root").string(),
                                  "LD_LIBRARY_PATH=" + mainjobfiles::ProgramFolder().string(),
                                  "ORDAN_DEVLINK_LOOPBACK_PEERS=" + krstrPeers, BuiltProgram("printjob").string()};
    vRun.insert(vRun.end(), vArgs.begin(), vArgs.end());
    for (const std::string& krstr : {std::string("--output"), krJob.string(), std::string("Ordan Office C5540 MFP"),
                                     ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"})
      vRun.push_back(krstr);
    return ordantest::RunProgramApart("/usr/bin/env", vRun, Folder().string(), Folder().string());
  }
  // The peers entry that sends the office device's address to the silent device.
  static std::string SilentPeers(const ordantest::SilentDevice& kroSilent) {
    return std::string(sampleproduct::kszOfficeDeviceAddress) + "=" + std::to_string(kroSilent.Port());
  }
  static std::string Ticket(const pjlpostscriptjob::Job& kroJob) {
    std::string str;
    for (const std::string& krLine : kroJob.vPjlLines)
      if (krLine.rfind("@PJL VTKQ ", 0) == 0) str += krLine.substr(10) + "\n";
    return str;
  }

  static sampleproduct::SimulatedOfficeDevice* s_pDevice;
  static fs::path* s_pFolder;
  static std::string* s_pOut;
  static std::string* s_pErr;
  static int s_iStatus;
};

sampleproduct::SimulatedOfficeDevice* OfficePrinterTest::s_pDevice = nullptr;
fs::path* OfficePrinterTest::s_pFolder = nullptr;
std::string* OfficePrinterTest::s_pOut = nullptr;
std::string* OfficePrinterTest::s_pErr = nullptr;
int OfficePrinterTest::s_iStatus = -1;

TEST_F(OfficePrinterTest, TheLearnedOptionsAreTheDevicesAndEveryPrintedPathExists) {
  const std::vector<std::string> kvLines = Lines(*s_pOut);
  ASSERT_EQ(kvLines.size(), 12u) << *s_pOut;
  // What the auto-configuration read from the MIB's input, finisher and
  // device rows; the colour modes the device's capabilities offer.
  EXPECT_EQ(kvLines[0],
            "learned from 192.0.2.50: trays 4-trays and bypass; finisher office-finisher-booklet-maker (punch "
            "punch-2-and-4-hole, fold installed, booklet installed); two-sided installed; hard drive installed; "
            "LAN fax installed; colour color/monochrome-grayscale");
  EXPECT_EQ(kvLines[1], (Folder() / "capabilities.xml").string());
  size_t iLine = 2;
  for (const char* pszJob : {"job1", "job2"}) {
    EXPECT_EQ(kvLines[iLine++], (Folder() / pszJob / "job.prn").string());
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(kvLines[iLine++], (Folder() / pszJob / ("page-" + std::to_string(i) + ".png")).string());
  }
  EXPECT_EQ(kvLines[iLine++], (Folder() / "status.htm").string());
  EXPECT_EQ(kvLines[iLine++], (Folder() / "status.png").string());
  for (size_t i = 1; i < kvLines.size(); ++i) EXPECT_TRUE(fs::exists(kvLines[i])) << kvLines[i];
}

// A printed job starts the job-status monitor from the driver folder to
// follow it on the device; the run ends it, and every other program of its
// root, before it ends itself.
TEST_F(OfficePrinterTest, NoProgramOfTheRunOutlivesIt) {
  const std::vector<std::string> kvLeft = ProgramsOfTheRoot();
  EXPECT_TRUE(kvLeft.empty()) << kvLeft.front();
}

// A run with a home and a temporary folder of its own, twice (the second
// meets what the first left): nothing is left in either afterwards, neither
// the browser's profile, page and crash reports of the job-status monitor
// nor the window session's socket, and the run drew its status page.
TEST_F(OfficePrinterTest, ARunLeavesNothingInTheAccountsHomeNorInTheTemporaryFolder) {
  const fs::path kHome = Folder() / "fresh-home", kTemp = Folder() / "fresh-tmp", kScratch = Folder() / "fresh-run";
  for (const fs::path& kr : {kHome, kTemp, kScratch}) fs::create_directories(kr);
  // Of the temporary folder, what the simulated device's agent keeps for itself.
  auto fnLeft = [](const fs::path& krFolder) {
    std::vector<std::string> v;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(krFolder, ec), itEnd; !ec && it != itEnd; it.increment(ec))
      v.push_back(it->path().lexically_relative(krFolder).string());
    return v;
  };
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    std::vector<std::string> vArgs{"HOME=" + kHome.string(), "TMPDIR=" + kTemp.string(), "XDG_CONFIG_HOME=",
                                   "XDG_CACHE_HOME=", "XDG_DATA_HOME=",
                                   "ORDAN_DEVLINK_LOOPBACK_PEERS=" + s_pDevice->PeersEntry()};
    vArgs.insert(vArgs.end(), {BuiltProgram("samplemodel").string(), "--office", (Folder() / "fresh-out").string()});
    const ordantest::ProgramOutcome koRun =
        ordantest::RunProgramApart("/usr/bin/env", vArgs, kScratch.string(), Folder().string());
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strOut << koRun.strErr;
    EXPECT_TRUE(fs::exists(Folder() / "fresh-out" / "status.png"));
    EXPECT_EQ(fnLeft(kHome), std::vector<std::string>{});
    EXPECT_EQ(fnLeft(kTemp), std::vector<std::string>{});
  }
}

// The lines a limited run said: the program loader's own line (it could not
// map the program's libraries and never ran it) is none of the program's.
std::vector<std::string> SaidLines(const std::string& krstrErr, bool& rfNeverRan) {
  std::vector<std::string> v;
  std::istringstream in(krstrErr);
  for (std::string str; std::getline(in, str);)
    if (!str.empty()) v.push_back(str);
  rfNeverRan = v.size() == 1 && v[0].find("error while loading shared libraries") != std::string::npos;
  return v;
}

// A program of the office printer under a limit on its address space (ulimit
// -v; 0: none), the environment given.
ordantest::ProgramOutcome RunLimited(unsigned uMiB, const std::vector<std::string>& krvEnvironment,
                                     const std::vector<std::string>& krvCommand, const fs::path& krScratch) {
  std::vector<std::string> vArgs = krvEnvironment;
  for (const std::string& krstr : {std::string("/bin/sh"), std::string("-c"), std::string("ulimit -v \"$0\" && exec \"$@\""),
                                   uMiB == 0 ? std::string("unlimited") : std::to_string(uMiB * 1024)})
    vArgs.push_back(krstr);
  vArgs.insert(vArgs.end(), krvCommand.begin(), krvCommand.end());
  std::error_code ec;
  fs::create_directories(krScratch, ec);
  return ordantest::RunProgramApart("/usr/bin/env", vArgs, krScratch.string(), krScratch.string());
}

// Learnings short of memory (officerelearn in place, samplemodel --office
// anew) under limits through the learning (where the driver's initialisation,
// the device's detection and the storing run out): each learns, or ends in
// one line of its own (never by a signal, never with the driver's box beside
// it) that says memory, and never blames the device, which answers all
// along.
TEST_F(OfficePrinterTest, ALearningShortOfMemoryEndsInOneLineAndNeverBlamesTheDevice) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's heap needs more address space than the limits leave";
  const fs::path kOut = Folder() / "memory-out", kScratch = Folder() / "memory-run";
  const std::string kstrPeers = "ORDAN_DEVLINK_LOOPBACK_PEERS=" + s_pDevice->PeersEntry();
  const ordantest::ProgramOutcome koFirst =
      RunLimited(0, {kstrPeers, "TMPDIR=" + kScratch.string()},
                 {BuiltProgram("samplemodel").string(), "--office", kOut.string()}, kScratch);
  ASSERT_EQ(koFirst.iStatus, 0) << koFirst.strErr;
  unsigned cMemory = 0, cFailed = 0;
  auto fnJudge = [&](const ordantest::ProgramOutcome& kroRun, const std::string& krstrProgram) {
    bool fNeverRan = false;
    const std::vector<std::string> kvLines = SaidLines(kroRun.strErr, fNeverRan);
    EXPECT_NE(kroRun.iStatus, -1) << "ended by a signal: " << kroRun.strErr;
    if (fNeverRan || kroRun.iStatus == 0) return;
    ++cFailed;
    ASSERT_EQ(kvLines.size(), 1u) << kroRun.strErr;
    EXPECT_EQ(kvLines[0].rfind(krstrProgram + ": ", 0), 0u) << kvLines[0];
    EXPECT_EQ(kvLines[0].find("is not identified"), std::string::npos) << kvLines[0];
    EXPECT_EQ(kvLines[0].find("is it running"), std::string::npos) << kvLines[0];
    EXPECT_NE(kvLines[0].find("memory"), std::string::npos) << kvLines[0];
    if (kvLines[0].find("memory") != std::string::npos) ++cMemory;
  };
  // The driver's initialisation ran out at 61-63, 69-71, 77-79 and 85-87 MiB
  // and said so in its box beside the learning's line.
  for (unsigned uMiB : {62u, 63u, 64u, 69u, 71u, 75u, 77u, 80u, 86u, 96u, 112u, 128u, 176u}) {
    SCOPED_TRACE("officerelearn at " + std::to_string(uMiB) + " MiB");
    fnJudge(RunLimited(uMiB,
                       {kstrPeers, ordantest::kAdministratorEnvironment, "ORDAN_PLATFORM_ROOT=" + (kOut / "root").string(),
                        "TMPDIR=" + kScratch.string()},
                       {BuiltProgram("officerelearn").string(), "1"}, kScratch),
            "officerelearn");
  }
  for (unsigned uMiB : {96u, 112u, 128u}) {
    SCOPED_TRACE("samplemodel --office at " + std::to_string(uMiB) + " MiB");
    fnJudge(RunLimited(uMiB, {kstrPeers, "TMPDIR=" + kScratch.string()},
                       {BuiltProgram("samplemodel").string(), "--office", (Folder() / "memory-office").string()},
                       kScratch),
            "samplemodel");
  }
  EXPECT_GT(cFailed, 0u) << "no limit of the range made a learning fail";
  EXPECT_GT(cMemory, 0u) << "no learning said that memory ran out";
  // What the limited runs left is whole: the printer learns and prints.
  const ordantest::ProgramOutcome koAfter =
      RunLimited(0,
                 {kstrPeers, ordantest::kAdministratorEnvironment, "ORDAN_PLATFORM_ROOT=" + (kOut / "root").string(),
                  "TMPDIR=" + kScratch.string()},
                 {BuiltProgram("officerelearn").string(), "1"}, kScratch);
  EXPECT_EQ(koAfter.iStatus, 0) << koAfter.strErr;
  ordantest::EndProgramsOfRoot(kOut / "root");
}

// The office printer's secure job with the second job's choices, under
// limits on its address space through the job (each limit a fresh account's
// job, which asks the device for what the account may): each prints whole
// (its ticket, its PostScript's end) or ends in one line of printjob's that
// says memory, never by a signal, never with the driver's message box or a
// refusal of a setting it could not judge, never blaming the device.
TEST_F(OfficePrinterTest, ASecureJobOfChoicesShortOfMemoryPrintsWholeOrSaysMemoryOnce) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's heap needs more address space than the limits leave";
  const fs::path kScratch = Folder() / "memory-jobs";
  // The device answers all along, whatever a test before it silenced.
  ForgetDeviceSilence();
  unsigned cSaid = 0;
  // A thread refused at 48-52 MiB, the UI plug-in's object at 67, the
  // device's detection at 110-111 (the job printed, saying the device did
  // not answer).
  for (unsigned uMiB : {48u, 50u, 52u, 64u, 67u, 72u, 80u, 88u, 96u, 104u, 110u, 111u, 120u, 136u, 152u, 176u}) {
    SCOPED_TRACE(std::to_string(uMiB) + " MiB");
    const std::vector<std::string> kvEnvironment = {
        "ORDAN_ACCOUNT=alice" + std::to_string(uMiB), "ORDAN_PLATFORM_ROOT=" + (Folder() / "root").string(),
        "LD_LIBRARY_PATH=" + mainjobfiles::ProgramFolder().string(),
        "ORDAN_DEVLINK_LOOPBACK_PEERS=" + s_pDevice->PeersEntry(), "TMPDIR=" + kScratch.string()};
    const fs::path kJob = kScratch / ("job-" + std::to_string(uMiB) + ".prn");
    const ordantest::ProgramOutcome koRun = RunLimited(
        uMiB, kvEnvironment,
        {BuiltProgram("printjob").string(), "--copies", "2", "--sides", "two-sided-long-edge", "-o",
         "media-col/input-tray=tray-2", "-o", "color-effects-type=color", "-o", "kvnd-ui-finshing-multi-flag=true",
         "-o", "stapling.helper=one-staple-left-corner", "-o", "kvnd-ui-finshing-2-hole-punch=kvnd-93", "-o",
         "override-secure-print-pin-and-set-job-type.helper=4711", "--output", kJob.string(), "Ordan Office C5540 MFP",
         ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"},
        kScratch);
    bool fNeverRan = false;
    const std::vector<std::string> kvLines = SaidLines(koRun.strErr, fNeverRan);
    // Each limit meets the device as a fresh job does: memory that ran out
    // while a job asked it finds nothing of the device.
    ASSERT_FALSE(DeviceRecordedSilent()) << "recorded silent by a job short of memory:\n" << koRun.strErr;
    EXPECT_NE(koRun.iStatus, -1) << "ended by a signal: " << koRun.strErr;
    EXPECT_EQ(koRun.strErr.find("An unexpected error occurred"), std::string::npos) << koRun.strErr;
    if (fNeverRan) continue;
    if (koRun.iStatus == 0) {
      const std::string kstrJob = ReadAll(kJob);
      EXPECT_NE(kstrJob.find("@PJL VTKQ"), std::string::npos);
      EXPECT_NE(kstrJob.find("%%EOF"), std::string::npos);
      // The device answers all along: a word of it not answering is memory's.
      for (const std::string& krstr : kvLines) {
        EXPECT_EQ(krstr.find("memory"), std::string::npos) << krstr;
        EXPECT_EQ(krstr.find("did not answer"), std::string::npos) << krstr;
      }
      continue;
    }
    ++cSaid;
    ASSERT_EQ(kvLines.size(), 1u) << koRun.strErr;
    EXPECT_EQ(kvLines[0].rfind("printjob: ", 0), 0u) << kvLines[0];
    EXPECT_NE(kvLines[0].find("memory"), std::string::npos) << kvLines[0];
  }
  EXPECT_GT(cSaid, 0u) << "no limit of the range made the job run out";
  StopProgramsOfTheRoot();
}

// Jobs that run short of memory while they ask the device (which answers
// all along) find nothing of the device: none records it as silent, and
// the next job of another account asks it and prints without a word of it
// not answering. A job short of memory that cannot take the device's
// answer ends, and says memory.
TEST_F(OfficePrinterTest, AJobShortOfMemoryWhileItAsksTheDeviceLeavesItAnsweringForEveryAccount) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's heap needs more address space than the limits leave";
  const fs::path kScratch = Folder() / "memory-asking";
  ForgetDeviceSilence();
  const std::vector<std::string> kvEnvironment = {
      "ORDAN_ACCOUNT=ines", "ORDAN_PLATFORM_ROOT=" + (Folder() / "root").string(),
      "LD_LIBRARY_PATH=" + mainjobfiles::ProgramFolder().string(),
      "ORDAN_DEVLINK_LOOPBACK_PEERS=" + s_pDevice->PeersEntry(), "TMPDIR=" + kScratch.string()};
  for (unsigned uMiB = 104; uMiB <= 160; uMiB += 4) {
    SCOPED_TRACE(std::to_string(uMiB) + " MiB");
    const ordantest::ProgramOutcome koRun =
        RunLimited(uMiB, kvEnvironment,
                   {"/usr/bin/timeout", "100", BuiltProgram("printjob").string(), "--setting", "color-effects-type=color",
                    "--output", (kScratch / "job.prn").string(), "Ordan Office C5540 MFP",
                    ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"},
                   kScratch);
    EXPECT_NE(koRun.iStatus, 124) << "the job did not end";
    ASSERT_FALSE(DeviceRecordedSilent()) << "recorded silent by a job short of memory:\n" << koRun.strErr;
  }
  const ordantest::ProgramOutcome koFresh =
      JobAs("tilde", s_pDevice->PeersEntry(), {"--setting", "color-effects-type=color"}, kScratch / "fresh" / "job.prn");
  EXPECT_EQ(koFresh.iStatus, 0) << koFresh.strErr;
  EXPECT_EQ(koFresh.strErr.find("did not answer"), std::string::npos) << koFresh.strErr;
  StopProgramsOfTheRoot();
}

// The job-status monitor's status page of the device, as its template
// writes it from what the device answered, and Chromium's picture of it.
TEST_F(OfficePrinterTest, TheMonitorsStatusPageNamesTheDeviceAndChromiumDrawsIt) {
  const std::string kstrPage = ReadAll(Folder() / "status.htm");
  for (const char* pszText : {"Ordan Office C5540 MFP", "192.0.2.50", "Second floor, copy room"})
    EXPECT_NE(kstrPage.find(pszText), std::string::npos) << pszText;
  // The device's toners by colour with their levels, its five trays with
  // their paper's size and type, and its alert, as the device tells them.
  for (const char* pszLine :
       {"var toner1Name = \"Cyan\";", "var toner1Lvl = \"55%\";", "var toner3Name = \"Yellow\";",
        "var toner3Lvl = \"8% (low)\";", "var toner4Name = \"Black\";", "var toner4Lvl = \"80%\";",
        "var paperTrayCount = \"5\";", "var paperTray2Name = \"Tray 2\";", "var paperTray2Size = \"210 x 297 mm\";",
        "var paperTray4Size = \"297 x 420 mm\";", "var paperTray1Type = \"Plain Paper\";",
        "var paperTray2Type = \"Recycled Paper\";", "var paperTray4Type = \"Heavyweight\";",
        "var paperTray5Contents = \"210 x 297 mm, Labels\";", "var alertCount = \"1\";",
        "var alert1Title = \"Yellow toner low\";"})
    EXPECT_NE(kstrPage.find(pszLine), std::string::npos) << pszLine;
  // The monitor's browser's picture of the page, its own pictures loaded:
  // the device's toners are coloured bars in the page's header band (a copy
  // of the page drawn elsewhere shows none of them).
  const std::shared_ptr<GdiSurface> kspPicture = GdiSurface::ReadPng((Folder() / "status.png").c_str());
  ASSERT_NE(kspPicture, nullptr);
  int cColoured = 0;
  for (int y = 0; y < std::min(kspPicture->Height(), 80); ++y)
    for (int x = 0; x < kspPicture->Width(); ++x) {
      const COLORREF kcr = kspPicture->GetPixel(x, y);
      const int kiR = GetRValue(kcr), kiG = GetGValue(kcr), kiB = GetBValue(kcr);
      if (std::max({kiR, kiG, kiB}) - std::min({kiR, kiG, kiB}) > 60) ++cColoured;
    }
  EXPECT_GT(cColoured, 100);
}

TEST_F(OfficePrinterTest, TheCapabilitiesDocumentOffersEveryTrayMediaFinishingAndColourOfTheDevice) {
  const fs::path kCapabilities = Folder() / "capabilities.xml";
  if (ordantest::RunXmllint(kCapabilities.string()) < 0) ORDAN_PEER_MISSING("xmllint");
  EXPECT_EQ(ordantest::RunXmllint(kCapabilities.string()), 0);
  const std::string kstrCaps = ReadAll(kCapabilities);
  const struct {
    const char* pszElement;
    const char* pszSyntax;
    std::vector<const char*> vValues;
    bool fOnly = true;  // no other value
  } kaOffers[] = {
      // The tray handler adds the media types as trays chosen by name.
      {"input-tray-supported", "keyword", {"automatic", "tray-1", "tray-2", "tray-3", "tray-4", "bypass-tray"}, false},
      // the device's sizes and the driver's own "Mixed_Sizes"
      {"kvnd-media-size-option-supported",
       "keyword",
       {"iso-a3", "iso-a4", "iso-a5", "na-letter", "na-legal", "Mixed_Sizes"}},
      {"media-type-supported",
       "keyword",
       {"stationery", "stationery-recycled", "stationery-heavyweight", "labels", "transparency", "envelope"}},
      // none, staple top-left, bottom-left, top-right, dual left, two and
      // four holes (the punch unit's), punch on the left edge, booklet maker
      {"finishings-supported", "enum", {"3", "20", "21", "22", "28", "90", "92", "93", "13"}},
      {"output-bin-supported", "keyword", {"automatic", "main", "finisher-tray", "booklet-maker-bin"}},
      {"color-effects-type-supported", "keyword", {"color", "monochrome-grayscale"}},
      {"sides-supported", "keyword", {"one-sided", "two-sided-long-edge", "two-sided-short-edge"}},
      {"installable-input-paper-trays-possible", "keyword", {"1-tray", "2-trays", "3-trays", "4-trays"}},
      {"installable-output-delivery-unit-possible",
       "keyword",
       {"not-installed", "office-finisher", "office-finisher-booklet-maker"}},
      {"installable-hole-punch-unit-possible", "keyword", {"not-installed", "punch-2-and-4-hole"}},
      {"installable-tri-fold-possible", "keyword", {"not-installed", "installed"}},
      {"installable-booklet-module-possible", "keyword", {"not-installed", "installed"}},
      {"installable-fax-out-possible", "keyword", {"not-installed", "installed"}},
      // the secure print PIN's encryption
      {"job-password-encryption-supported", "keyword", {"none", "ordan-simple-1"}},
  };
  for (const auto& kroOffer : kaOffers) {
    SCOPED_TRACE(kroOffer.pszElement);
    const std::string kstrBlock = Block(kstrCaps, kroOffer.pszElement);
    ASSERT_FALSE(kstrBlock.empty());
    size_t cValues = 0;
    for (size_t i = kstrBlock.find("<value "); i != std::string::npos; i = kstrBlock.find("<value ", i + 1)) ++cValues;
    if (kroOffer.fOnly) {
      EXPECT_EQ(cValues, kroOffer.vValues.size()) << kstrBlock;
    }
    for (const char* pszValue : kroOffer.vValues)
      EXPECT_NE(kstrBlock.find(std::string("<value syntax=\"") + kroOffer.pszSyntax + "\">" + pszValue + "</value>"),
                std::string::npos)
          << pszValue;
  }
  // The secure print PIN's rule of the device.
  EXPECT_NE(Block(kstrCaps, "job-password-length").find("<upper-bound syntax=\"integer\">8</upper-bound>"),
            std::string::npos);
}

// Jobs one after another, of two accounts: the port monitor's broker the
// first job starts serves the second too, which starts none (each job paid
// for a broker of its own, more than its pages cost), and each job prints.
// The brokers go with the test.
TEST_F(OfficePrinterTest, JobsOneAfterAnotherAreServedByTheBrokerTheFirstStarted) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's build keeps its brokers' reports: they end with their jobs";
  const std::string kstrRoot = (Folder() / "root").string();
  // The root's brokers, by their command lines.
  const auto brokers = [&kstrRoot] {
    std::vector<pid_t> v;
    std::error_code ec;
    for (const fs::directory_entry& krEntry : fs::directory_iterator("/proc", ec)) {
      const std::string kstrName = krEntry.path().filename().string();
      if (kstrName.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::vector<std::string> kvArgs = progargs::ProcessArguments(std::stol(kstrName));
      const auto kiRoot = std::find(kvArgs.begin(), kvArgs.end(), "--root");
      if (!kvArgs.empty() && fs::path(kvArgs[0]).filename() == "portkeepd" && kiRoot != kvArgs.end() &&
          kiRoot + 1 != kvArgs.end() && kiRoot[1] == kstrRoot)
        v.push_back(pid_t(std::stol(kstrName)));
    }
    return v;
  };
  const fs::path kScratch = Folder() / "following-jobs";
  std::vector<pid_t> vFirst;
  for (const char* pszAccount : {"nils", "root"}) {
    SCOPED_TRACE(pszAccount);
    const fs::path kJob = kScratch / (std::string(pszAccount) + ".prn");
    const ordantest::ProgramOutcome koRun = JobAs(pszAccount, s_pDevice->PeersEntry(), {}, kJob);
    EXPECT_EQ(koRun.iStatus, 0) << koRun.strErr;
    EXPECT_NE(ReadAll(kJob).find("%!PS"), std::string::npos) << "the job printed nothing";
    const std::vector<pid_t> kvBrokers = brokers();
    EXPECT_EQ(kvBrokers.size(), 1u) << "no broker serves on after the job, or several do";
    if (vFirst.empty()) vFirst = kvBrokers;
    EXPECT_EQ(kvBrokers, vFirst) << "the second job started a broker of its own";
  }
  for (const pid_t kBroker : brokers()) kill(kBroker, SIGTERM);
  EXPECT_TRUE(ordantest::WaitForWork([&brokers] { return brokers().empty(); }));
  std::error_code ec;
  fs::remove_all(kScratch, ec);
}

TEST_F(OfficePrinterTest, TheSecondJobsTicketAndSetUpCarryItsChoices) {
  const pjlpostscriptjob::Job koFirst = Job("job1"), koSecond = Job("job2");
  ASSERT_TRUE(koSecond.fFramed);
  const std::string kstrTicket = Ticket(koSecond);
  const fs::path kTicket = Folder() / "job2-ticket.xml";
  std::ofstream(kTicket, std::ios::binary) << kstrTicket;
  if (ordantest::RunXmllint(kTicket.string()) < 0) ORDAN_PEER_MISSING("xmllint");
  EXPECT_EQ(ordantest::RunXmllint(kTicket.string()), 0) << kstrTicket;
  for (const char* pszLine : {"<copies syntax=\"integer\">2</copies>",
                              "<sides syntax=\"keyword\">two-sided-long-edge</sides>",
                              "<color-effects-type syntax=\"keyword\">color</color-effects-type>",
                              // Tray 2 and the media loaded in it, as the set-up asks them: the
                              // recycled paper asked with the tray gives way to the tray's.
                              "<input-tray syntax=\"keyword\">tray-2</input-tray>",
                              "<media-type syntax=\"keyword\">use-ready</media-type>",
                              "<requesting-user-name syntax=\"name\" xml:space=\"preserve\">alice</requesting-user-name>",
                              // The secure print PIN 4711, in the device's simple encryption: the
                              // device holds the job until it is typed.
                              "<job-password syntax=\"octetString\">45006745</job-password>",
                              "<job-password-encryption syntax=\"keyword\">ordan-simple-1</job-password-encryption>"})
    EXPECT_NE(kstrTicket.find(pszLine), std::string::npos) << pszLine << "\n" << kstrTicket;
  // Staple top-left with two holes punched on the left edge, together.
  EXPECT_NE(kstrTicket.find("<finishings syntax=\"1setOf\">\n\t\t\t<value syntax=\"enum\">20</value>\n\t\t\t<value "
                            "syntax=\"enum\">90</value>\n\t\t\t<value syntax=\"enum\">93</value>\n\t\t</finishings>"),
            std::string::npos)
      << kstrTicket;
  // The family's set-up: tray 2, whose loaded media the device uses, colour,
  // two-sided.
  for (const char* pszLine : {"%%BeginFeature: *InputSlot tray-2\n\t(tray-2) ordan$MediaInputTray",
                              "%%BeginFeature: *Media Type use-ready\n\t/MediaType (use-ready)",
                              "%%BeginFeature: *Output Color Mode DeviceCMYK\n\t /ProcessColorModel /DeviceCMYK",
                              "%%BeginFeature *Duplex DuplexNoTumble\n\t/Duplex true /Tumble false"})
    EXPECT_NE(koSecond.strPostScript.find(pszLine), std::string::npos) << pszLine;
  // The family's set-up has no job type: its devices take secure print from
  // the ticket.
  EXPECT_EQ(koSecond.strPostScript.find("ODQJobType"), std::string::npos);
  EXPECT_EQ(Ticket(koFirst).find("<job-password"), std::string::npos) << Ticket(koFirst);
  // The first job lets the device choose the tray, of the printer's media type.
  EXPECT_NE(koFirst.strPostScript.find("%%BeginFeature: *InputSlot Automatic"), std::string::npos);
  EXPECT_NE(koFirst.strPostScript.find("/MediaType (stationery)"), std::string::npos);
}

TEST_F(OfficePrinterTest, GhostscriptRendersThreeA4PagesOfEachJob) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("gs (ghostscript)");
  for (const char* pszJob : {"job1", "job2"}) {
    SCOPED_TRACE(pszJob);
    std::string strPs = Job(pszJob).strPostScript;
    if (strPs.find("/RRCustomProcs") != std::string::npos)
      strPs = ReadAll(ordantest::SourceDir() + "/tools/samplemodel/data/DeviceProcset.ps") + strPs;
    const std::vector<fs::path> kvPages = pjlpostscriptjob::Render(strPs, Folder() / "render" / pszJob);
    ASSERT_EQ(kvPages.size(), 3u);
    for (const fs::path& krPage : kvPages) {
      const pjlpostscriptjob::PngSize koSize = pjlpostscriptjob::ReadPngSize(krPage);
      EXPECT_EQ(koSize.uWidth, 595u);
      EXPECT_EQ(koSize.uHeight, 842u);
    }
    // What the pages say of themselves holds for the job: the text that
    // Ghostscript reads back speaks of a watermark only on a job that
    // prints one (the second job's third page once claimed it had one).
    std::string strText;
    ASSERT_EQ(0, ordantest::RunProgram(pjlpostscriptjob::kGhostscript,
                                       {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=txtwrite",
                                        "-sOutputFile=-", (Folder() / "render" / pszJob / "job.ps").string()},
                                       &strText));
    EXPECT_NE(strText.find("Page three"), std::string::npos) << strText;
    const bool kfWatermark = strPs.find("DoWatermark_") != std::string::npos;
    EXPECT_EQ(kfWatermark, std::string(pszJob) == "job1");
    if (!kfWatermark) {
      EXPECT_EQ(strText.find("watermark"), std::string::npos) << strText;
    }
  }
}

// The office printer's sheets as uisheet --office opens them on the learned
// model: each page the sheets show, with the top-level molecules the page's
// container holds (class and count, from sheets.tsv), against the table.
TEST_F(OfficePrinterTest, TheLearnedPrintersSheetsShowTheirPagesWithTheirMolecules) {
  const fs::path kSheets = Folder() / "sheets";
  setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", s_pDevice->PeersEntry().c_str(), 1);
  std::string strOut;
  const int kiStatus = ordantest::RunProgram(BuiltProgram("uisheet").string(), {kSheets.string(), "--office"}, &strOut);
  unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  ASSERT_EQ(kiStatus, 0) << strOut;
  std::vector<std::string> vPages;
  std::map<std::string, std::string> mMolecules;  // page title: "class:count ..." in the page's order
  std::map<std::string, std::vector<std::string>> mTrees;  // a tree-view page's title: its items
  // A page picture's controls: kind, rectangle, reached by a click, text.
  struct Control {
    std::string strKind;
    int iTop = 0, iBottom = 0;
    bool fReached = false;
    std::string strText;
  };
  std::map<std::string, std::vector<Control>> mControls;
  for (const std::string& krLine : Lines(ReadAll(kSheets / "sheets.tsv"))) {
    std::vector<std::string> vFields;
    std::istringstream in(krLine);
    for (std::string str; std::getline(in, str, '\t');) vFields.push_back(str);
    if (vFields.size() >= 2 && vFields[1].rfind("page ", 0) == 0) {
      vPages.push_back(vFields[0] + " " + vFields[1].substr(5));
      EXPECT_TRUE(fs::exists(kSheets / vFields[0])) << vFields[0];
    } else if (vFields.size() >= 2 && vFields[0] == "molecules") {
      std::string strList;
      for (size_t i = 2; i < vFields.size(); ++i) strList += (i > 2 ? " " : "") + vFields[i];
      mMolecules.emplace(vFields[1], strList);
    } else if (vFields.size() >= 7 && vFields[0] == "control") {
      Control o;
      o.strKind = vFields[2];
      std::sscanf(vFields[3].c_str(), "%*d,%d,%*d,%d", &o.iTop, &o.iBottom);
      o.fReached = vFields[5] == "1";
      o.strText = vFields[6];
      mControls[vFields[1]].push_back(o);
    } else if (vFields.size() >= 2 && vFields[0] == "tree") {
      mTrees.emplace(vFields[1], std::vector<std::string>(vFields.begin() + 2, vFields.end()));
    }
  }
  const std::vector<std::string> kvPages = {"document-page-0.png Paper/Output", "document-page-1.png Finishing",
                                            "document-page-2.png Layout", "document-page-3.png Image Options",
                                            "document-page-4.png Advanced",
                                            "printer-page-0.png Device Settings",
                                            "printer-page-1.png Installable Options"};
  EXPECT_EQ(vPages, kvPages);
  const std::map<std::string, std::string> kmMolecules = {
      {"Paper/Output",
       "UITextMolecule:2 UIPaperSummaryMolecule:1 UIPaperMenuMolecule:1 UIDuplexMolecule:1 UIButtonMolecule:2"},
      {"Layout",
       "UITextMolecule:2 UIRadioButtonMolecule:1 UICheckBoxMolecule:1 UITabMolecule:1 UISpinMolecule:1 "
       "UIEditMolecule:1 UISummaryMolecule:1"},
      // The colour mode and the print quality the learned device offers.
      {"Image Options", "UITextMolecule:2 UIComboBoxMolecule:1 UIComboBoxMolecule:1"},
      // a heading, and the learned finisher's staple and punch choices together
      {"Finishing", "UITextMolecule:2 UIMultiFinishingMolecule:1"},
  };
  EXPECT_EQ(mMolecules, kmMolecules);
  // Paper/Output: the summary names the size of the DEVMODE the sheet is
  // opened on (the printer's default, A4, as its job prints) and the paper
  // type (by its keyword still), one line each, and no tray: the job takes
  // the printer's default one, as the paper menu checks it. The box holds three lines; beside it
  // the button that opens the paper menu, which a click reaches.
  const std::vector<Control>& krvPaper = mControls["document-page-0.png"];
  const auto kitLabel = std::find_if(krvPaper.begin(), krvPaper.end(), [](const Control& k) { return k.strText == "Paper:"; });
  const auto kitSummary = std::find_if(krvPaper.begin(), krvPaper.end(), [](const Control& k) { return k.strKind == "Edit"; });
  ASSERT_NE(kitLabel, krvPaper.end());
  ASSERT_NE(kitSummary, krvPaper.end());
  // The application's DEVMODE the sheet is opened on asks for A4.
  EXPECT_EQ(kitSummary->strText, "-210 x 297 mm  -Plain Paper  ") << "line ends shown as blanks in sheets.tsv";
  EXPECT_GE(kitSummary->iBottom - kitSummary->iTop, 3 * (kitLabel->iBottom - kitLabel->iTop)) << "three lines";
  EXPECT_NE(std::find_if(krvPaper.begin(), krvPaper.end(),
                         [](const Control& k) { return k.strKind == "PushButton" && k.strText == "Change..." && k.fReached; }),
            krvPaper.end())
      << "the paper menu's button";
  // No refresh rate where the printer has none to poll at.
  for (const char* kpszTree : {"Device Settings", "Advanced"}) {
    const std::vector<std::string>& krv = mTrees[kpszTree];
    EXPECT_EQ(std::find(krv.begin(), krv.end(), "  Status Refresh Rate: Custom"), krv.end()) << kpszTree;
  }
  // Device Settings names the device as it calls itself.
  const std::vector<std::string>& krvDevice = mTrees["Device Settings"];
  EXPECT_NE(std::find(krvDevice.begin(), krvDevice.end(), "  Make and Model: Ordan Office C5540 MFP"), krvDevice.end())
      << "Make and Model";
  // Installable Options shows the units the device reported, first.
  const std::vector<std::string> kvUnits = {"Installable Options",
                                            "  Paper Trays: 4 trays",
                                            "  Finisher: Office finisher booklet maker",
                                            "  Hole Punch: Punch 2 and 4 hole",
                                            "  Booklet Maker: Installed",
                                            "  Tri-Fold Unit: Installed",
                                            "  Hard Disk: Installed",
                                            "  Duplex Unit: Installed",
                                            "  LAN Fax: Installed"};
  const std::vector<std::string>& krvOptions = mTrees["Installable Options"];
  ASSERT_GE(krvOptions.size(), kvUnits.size());
  EXPECT_EQ(std::vector<std::string>(krvOptions.begin(), krvOptions.begin() + std::ptrdiff_t(kvUnits.size())), kvUnits);
}

// officedevice as run.sh runs it: the peers file names the device, a
// signal stops it and its agent and removes the file; a second run starts
// the same way. Asked for another finisher kind, it serves that kind's
// office device at its own address.
// Secure print chosen on the learned printer's sheet as a user chooses it
// (uisheet --secure-print: the Layout page's job type, the sheet's OK, the
// passcode typed twice in its dialog, that dialog's OK): the sheet closes
// and hands back a DEVMODE whose job is a secure print without the PIN in
// it. The job printed from it carries the PIN, encrypted, in its ticket;
// another user, who has never printed on the printer (no stored state of
// theirs, no passcode), is asked at print time by the prompt saying the
// product's rule from their very first job: a cancel sends nothing and
// says why, a passcode the rule refuses is not taken, 2580 prints the job.
// printjob prints the same DEVMODE as the sheets' user, and refuses it in
// words for a user who has no passcode and cannot be asked.
TEST_F(OfficePrinterTest, SecurePrintChosenOnTheSheetIsAJobThatCarriesItsPasscodeOrAsksForIt) {
  const fs::path kFolder = Folder() / "secure-print";
  setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", s_pDevice->PeersEntry().c_str(), 1);
  std::string strOut;
  const int kiStatus = ordantest::RunProgram(BuiltProgram("uisheet").string(), {kFolder.string(), "--secure-print"}, &strOut);
  unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  ASSERT_EQ(kiStatus, 0) << strOut;
  EXPECT_EQ(Lines(ReadAll(kFolder / "secure-print.tsv")),
            (std::vector<std::string>{
                "job-type\tSecure print",
                "dialog\tSecure Print\t-\t2580 taken",
                "sheet\tclosed",
                "document-answer\t1",
                "job\t1\t-\tprinted\tsecure-print-job-1.prn",
                "prompt\tSecure Print Settings\t(4 to 8 Digits)\tcancelled\tThe job was not sent. Secure print needs a passcode.",
                "job\t2\tjonas\tnot printed\t-",
                "prompt\tSecure Print Settings\t(4 to 8 Digits)\t258 refused",
                "prompt\tSecure Print Settings\t(4 to 8 Digits)\t2580 taken",
                "job\t3\tjonas\tprinted\tsecure-print-job-3.prn",
            }));
  for (const char* pszPicture : {"secure-print-dialog.png", "secure-print-prompt.png"}) {
    SCOPED_TRACE(pszPicture);
    EXPECT_TRUE(GdiSurface::ReadPng((kFolder / pszPicture).c_str()) != nullptr);
  }
  // The PIN 2580 in the device's simple encryption.
  const std::string kstrPassword = "<job-password syntax=\"octetString\">43026E44</job-password>";
  const std::string kstrEncryption = "<job-password-encryption syntax=\"keyword\">ordan-simple-1</job-password-encryption>";
  for (const char* pszJob : {"secure-print-job-1.prn", "secure-print-job-3.prn"}) {
    SCOPED_TRACE(pszJob);
    const std::string kstrTicket = Ticket(pjlpostscriptjob::SplitJob(ReadAll(kFolder / pszJob)));
    EXPECT_NE(kstrTicket.find(kstrPassword), std::string::npos) << kstrTicket;
    EXPECT_NE(kstrTicket.find(kstrEncryption), std::string::npos) << kstrTicket;
  }
  const std::string kstrDevmode = ReadAll(kFolder / "secure-print-devmode.bin");
  ASSERT_GT(kstrDevmode.size(), 220u);
  EXPECT_EQ(kstrDevmode.find("2580"), std::string::npos);
  EXPECT_EQ(kstrDevmode.find(std::string("2\0" "5\0" "8\0" "0\0", 8)), std::string::npos);
  // printjob on the sheets' root: the DEVMODE as the sheets' user prints it,
  // and as a user with no passcode, whom printjob cannot ask.
  const fs::path kJob = kFolder / "printjob.prn";
  for (const char* pszAccount : {"", "lena"}) {
    SCOPED_TRACE(pszAccount);
    std::error_code ec;
    fs::remove(kJob, ec);
    std::vector<std::string> vRun{"ORDAN_PLATFORM_ROOT=" + (kFolder / "root").string(),
                                  "LD_LIBRARY_PATH=" + mainjobfiles::ProgramFolder().string(),
                                  "ORDAN_DEVLINK_LOOPBACK_PEERS=" + s_pDevice->PeersEntry()};
    if (*pszAccount != 0) vRun.push_back(std::string("ORDAN_ACCOUNT=") + pszAccount);
    for (const std::string& krstr :
         {BuiltProgram("printjob").string(), std::string("--devmode"), (kFolder / "secure-print-devmode.bin").string(),
          std::string("--output"), kJob.string(), std::string("Ordan Office C5540 MFP"),
          ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"})
      vRun.push_back(krstr);
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart("/usr/bin/env", vRun, kFolder.string(), kFolder.string());
    if (*pszAccount == 0) {
      EXPECT_EQ(koRun.iStatus, 0) << koRun.strErr;
      EXPECT_NE(Ticket(pjlpostscriptjob::SplitJob(ReadAll(kJob))).find(kstrPassword), std::string::npos);
    } else {
      EXPECT_EQ(koRun.iStatus, 1);
      EXPECT_EQ(koRun.strErr, "printjob: Secure Print Settings: The job was not sent. Secure print needs a passcode.\n");
      EXPECT_FALSE(fs::exists(kJob));
    }
  }
}

// The same run given its folder from the current one, as run.sh gives it
// (build/uisheet-secure): the jobs that print are the job files it names,
// where a port named from the current folder printed them into no file.
TEST_F(OfficePrinterTest, SecurePrintInAFolderNamedFromTheCurrentOneKeepsItsJobs) {
  const fs::path kFolder = Folder() / "secure-print-relative";
  setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", s_pDevice->PeersEntry().c_str(), 1);
  std::string strOut;
  const int kiStatus = ordantest::RunProgram(BuiltProgram("uisheet").string(),
                                             {kFolder.filename().string(), "--secure-print"}, &strOut, Folder().string());
  unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  ASSERT_EQ(kiStatus, 0) << strOut;
  std::vector<std::string> vJobs;
  for (const std::string& krstr : Lines(ReadAll(kFolder / "secure-print.tsv")))
    if (krstr.rfind("job\t", 0) == 0) vJobs.push_back(krstr);
  EXPECT_EQ(vJobs, (std::vector<std::string>{"job\t1\t-\tprinted\tsecure-print-job-1.prn", "job\t2\tjonas\tnot printed\t-",
                                             "job\t3\tjonas\tprinted\tsecure-print-job-3.prn"}));
  for (const char* pszJob : {"secure-print-job-1.prn", "secure-print-job-3.prn"}) {
    SCOPED_TRACE(pszJob);
    EXPECT_NE(Ticket(pjlpostscriptjob::SplitJob(ReadAll(kFolder / pszJob))).find("<job-password "), std::string::npos);
  }
}

TEST(OfficeDeviceProgramTest, AnswersStopsOnASignalAndStartsAgainAlike) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd (snmpd)");
  std::string strDirTemplate = ordantest::TempTemplate("officedevice-XXXXXX");
  char* achDir = strDirTemplate.data();
  ASSERT_NE(mkdtemp(achDir), nullptr);
  const fs::path kPeers = fs::path(achDir) / "peers";
  const std::string kstrProgram = BuiltProgram("officedevice").string();
  const struct {
    const char* pszFinisher;  // null: the main job's office printer
    std::string strAddress;
    const char* pszName;
    int cRuns;
  } kaCases[] = {{nullptr, "192.0.2.50=", "Ordan Office C5540 MFP", 2},
                 {"simple", "192.0.2.51=", "Ordan Office C3530", 1},
                 {"advanced", "192.0.2.52=", "Ordan Office C4540", 1}};
  for (const auto& c : kaCases)
    for (int iRun = 0; iRun < c.cRuns; ++iRun) {
      SCOPED_TRACE(std::string(c.pszName) + " " + std::to_string(iRun));
      std::vector<std::string> vArgs{kPeers.string()};
      if (c.pszFinisher != nullptr) vArgs.insert(vArgs.begin(), {"--finisher", c.pszFinisher});
      posix_spawn_file_actions_t oActions;
      posix_spawn_file_actions_init(&oActions);
      int iFailure = 0;
      const pid_t kPid = ordantest::SpawnProgram(kstrProgram, vArgs, &oActions, std::string(), &iFailure);
      ASSERT_GT(kPid, 0) << iFailure;
      ordantest::WaitForWork([&] { return fs::exists(kPeers); });
      const std::string kstrEntry = ReadAll(kPeers);
      ASSERT_EQ(kstrEntry.rfind(c.strAddress, 0), 0u) << kstrEntry;
      const int kiPort = std::atoi(kstrEntry.c_str() + c.strAddress.size());
      // The agent answers the device's identity on the named port.
      if (ordantest::ProgramExists("/usr/bin/snmpget")) {
        std::string strOut;
        EXPECT_EQ(ordantest::RunProgram("/usr/bin/snmpget",
                                        {"-v2c", "-c", "public", "-Ovq",
                                         "127.0.0.1:" + std::to_string(kiPort), ".1.3.6.1.2.1.1.1.0"},
                                        &strOut),
                  0);
        EXPECT_EQ(strOut, "\"" + std::string(c.pszName) + "\"\n");
      }
      ASSERT_EQ(kill(kPid, SIGTERM), 0);
      int iStatus = -1;
      ASSERT_EQ(waitpid(kPid, &iStatus, 0), kPid);
      EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << iStatus;
      EXPECT_FALSE(fs::exists(kPeers));
      // Nothing of the device is left: no process answers on its port.
      if (ordantest::ProgramExists("/usr/bin/snmpget")) {
        std::string strOut;
        EXPECT_NE(ordantest::RunProgram("/usr/bin/snmpget",
                                        {"-v2c", "-c", "public", "-r", "0", "-t", "0.3",
                                         "127.0.0.1:" + std::to_string(kiPort), ".1.3.6.1.2.1.1.1.0"},
                                        &strOut),
                  0);
      }
    }
  std::error_code ec;
  fs::remove_all(achDir, ec);
}

// officedevice whose starter is killed outright (run.sh by SIGKILL, which
// runs none of its traps) stops as on a signal: its agent gone, its folder
// and its peers file removed, where it went on serving with no one to stop
// it.
TEST(OfficeDeviceProgramTest, StopsWhenItsStarterIsKilled) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd (snmpd)");
  std::string strDirTemplate = ordantest::TempTemplate("officedevice-XXXXXX");
  char* achDir = strDirTemplate.data();
  ASSERT_NE(mkdtemp(achDir), nullptr);
  const fs::path kPeers = fs::path(achDir) / "peers", kPid = fs::path(achDir) / "pid";
  // The starter: a shell that starts the device and waits for it.
  posix_spawn_file_actions_t oActions;
  posix_spawn_file_actions_init(&oActions);
  int iFailure = 0;
  const pid_t kStarter = ordantest::SpawnProgram(
      "/bin/sh", {"-c", "\"$0\" \"$1\" & echo $! >\"$2\"; wait", BuiltProgram("officedevice").string(), kPeers.string(),
                  kPid.string()},
      &oActions, std::string(), &iFailure);
  ASSERT_GT(kStarter, 0) << iFailure;
  for (int i = 0; i < 600 && !fs::exists(kPeers); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string kstrEntry = ReadAll(kPeers);
  const pid_t kDevice = pid_t(std::atoi(ReadAll(kPid).c_str()));
  ASSERT_EQ(kstrEntry.rfind("192.0.2.50=", 0), 0u) << kstrEntry;
  ASSERT_GT(kDevice, 0);
  ASSERT_EQ(kill(kStarter, SIGKILL), 0);
  int iStatus = 0;
  ASSERT_EQ(waitpid(kStarter, &iStatus, 0), kStarter);
  // The device, now another's child, is waited for by its peers file and its
  // process (a zombie no one reaps is gone as well), for as long as a stop
  // may take on a loaded machine.
  const auto kfnRunning = [&] {
    const std::string kstrStat = ReadAll(fs::path("/proc") / std::to_string(kDevice) / "stat");
    const size_t kEnd = kstrStat.rfind(')');
    return kEnd != std::string::npos && kEnd + 2 < kstrStat.size() && kstrStat[kEnd + 2] != 'Z';
  };
  for (int i = 0; i < 1200 && (fs::exists(kPeers) || kfnRunning()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const bool kfStill = kfnRunning();
  if (kfStill) kill(kDevice, SIGTERM);
  EXPECT_FALSE(kfStill) << "the device serves on with its starter gone";
  EXPECT_FALSE(fs::exists(kPeers));
  // Nothing of the device is left: no process answers on its port.
  if (ordantest::ProgramExists("/usr/bin/snmpget")) {
    std::string strOut;
    EXPECT_NE(ordantest::RunProgram("/usr/bin/snmpget",
                                    {"-v2c", "-c", "public", "-r", "0", "-t", "0.3",
                                     "127.0.0.1:" + std::string(kstrEntry.substr(11, kstrEntry.find('\n') - 11)),
                                     ".1.3.6.1.2.1.1.1.0"},
                                    &strOut),
              0);
  }
  std::error_code ec;
  fs::remove_all(achDir, ec);
}

// officedevice killed outright, its agent with it (SIGKILL: nothing of its
// stop runs), leaves its agent's folder in the temporary folder; the next
// device started there removes it, and keeps a running agent's.
TEST(OfficeDeviceProgramTest, AKilledDevicesFolderGoesWithTheNextStart) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd (snmpd)");
  std::string strDirTemplate = ordantest::TempTemplate("officedevice-XXXXXX");
  char* achDir = strDirTemplate.data();
  ASSERT_NE(mkdtemp(achDir), nullptr);
  const fs::path kPeers = fs::path(achDir) / "peers";
  // The agents' folders in a temporary folder of the test's own: the agents
  // other tests start beside it clear a killed one's folder too.
  const fs::path kTemporary = fs::path(achDir) / "tmp";
  fs::create_directory(kTemporary);
  struct TemporaryFolder {
    std::string strWas;
    bool fWas;
    const char* pszDir;
    ~TemporaryFolder() {
      if (fWas) setenv("TMPDIR", strWas.c_str(), 1);
      else unsetenv("TMPDIR");
      std::error_code ec;
      fs::remove_all(pszDir, ec);
    }
  } const koTemporary{std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "", std::getenv("TMPDIR") != nullptr,
                      achDir};
  setenv("TMPDIR", kTemporary.c_str(), 1);
  const auto kfnAgentFolders = [] {
    std::vector<fs::path> v;
    std::error_code ec;
    for (const fs::directory_entry& kr : fs::directory_iterator(fs::temp_directory_path(), ec))
      if (kr.path().filename().string().rfind("ordan-snmpd-", 0) == 0) v.push_back(kr.path());
    std::sort(v.begin(), v.end());
    return v;
  };
  const auto kfnStart = [&] {
    posix_spawn_file_actions_t oActions;
    posix_spawn_file_actions_init(&oActions);
    int iFailure = 0;
    const pid_t kPid =
        ordantest::SpawnProgram(BuiltProgram("officedevice").string(), {kPeers.string()}, &oActions, std::string(), &iFailure);
    for (int i = 0; kPid > 0 && i < 600 && !fs::exists(kPeers); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return kPid;
  };
  // A running agent of another (a test's peer) beside them.
  ordantest::SnmpdPeer oOther;
  ASSERT_TRUE(oOther.Start(".1.3.6.1.2.1.1.1.0 string other\n"));
  const std::vector<fs::path> kvBefore = kfnAgentFolders();
  const pid_t kKilled = kfnStart();
  ASSERT_GT(kKilled, 0);
  ASSERT_TRUE(fs::exists(kPeers));
  std::vector<fs::path> vKilled;
  for (const fs::path& kr : kfnAgentFolders())
    if (std::find(kvBefore.begin(), kvBefore.end(), kr) == kvBefore.end()) vKilled.push_back(kr);
  ASSERT_EQ(vKilled.size(), 1u);
  const pid_t kAgent = pid_t(std::atoi(ReadAll(vKilled[0] / "pid").c_str()));
  ASSERT_GT(kAgent, 0);
  ASSERT_EQ(kill(kKilled, SIGKILL), 0);
  ASSERT_EQ(waitpid(kKilled, nullptr, 0), kKilled);
  // Its agent ends with it (its parent's death is its SIGKILL), once the
  // system has delivered it.
  const auto kfnAgentRuns = [&] {
    const std::string kstrStat = ReadAll(fs::path("/proc") / std::to_string(kAgent) / "stat");
    const size_t kEnd = kstrStat.rfind(')');
    return kEnd != std::string::npos && kEnd + 2 < kstrStat.size() && kstrStat[kEnd + 2] != 'Z';
  };
  for (int i = 0; i < 600 && kfnAgentRuns(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_FALSE(kfnAgentRuns());
  ASSERT_TRUE(fs::exists(vKilled[0] / "snmpd.conf")) << "a folder of a killed agent stays until the next start";
  fs::remove(kPeers);
  const pid_t kNext = kfnStart();
  ASSERT_GT(kNext, 0);
  EXPECT_TRUE(fs::exists(kPeers));
  EXPECT_FALSE(fs::exists(vKilled[0])) << vKilled[0];
  // The other's folder, its agent this test's child (the folders of the
  // tests running beside this one come and go as they will).
  size_t cOther = 0;
  for (const fs::path& kr : kvBefore) {
    const std::string kstrStat = ReadAll(fs::path("/proc") / std::to_string(std::atoi(ReadAll(kr / "pid").c_str())) / "stat");
    const size_t kEnd = kstrStat.rfind(')');
    if (kEnd == std::string::npos || kEnd + 4 >= kstrStat.size() ||
        std::atoi(kstrStat.c_str() + kEnd + 4) != int(getpid()))
      continue;
    ++cOther;
    EXPECT_TRUE(fs::exists(kr / "pid")) << "a running agent's folder stays: " << kr;
  }
  EXPECT_EQ(cOther, 1u);
  ASSERT_EQ(kill(kNext, SIGTERM), 0);
  EXPECT_EQ(waitpid(kNext, nullptr, 0), kNext);
  oOther.Stop();
}

// The device keeps its restrictions per user: the user lena may not print
// in colour (tools/samplemodel/data/OfficeDevice/device@cbr=1+username=lena.xml),
// anyone else may. printjob, run as each of two accounts of the machine on
// the learned printer, asks for colour through the settings interface: the
// device interface that joins the session's model brings in the user's
// restrictions, and the interface refuses lena colour with the
// restriction's message (shown, as printjob has no desktop, on its errors)
// and prints the other user's job. Each user gets the device's answer for
// himself, whoever asked before him: the users take turns both ways.
TEST_F(OfficePrinterTest, TheDevicesRestrictionRefusesOneUserColourWithItsMessage) {
  const struct {
    const char* pszAccount;
    bool fRefused;
  } kaCases[] = {{"lena", true}, {"jonas", false}, {"jonas", false}, {"lena", true}, {"lena", true}, {"jonas", false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszAccount);
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
        "/usr/bin/env",
        {std::string("ORDAN_ACCOUNT=") + c.pszAccount, "ORDAN_PLATFORM_ROOT=" + (Folder() / "root").string(),
         "LD_LIBRARY_PATH=" + mainjobfiles::ProgramFolder().string(),
         "ORDAN_DEVLINK_LOOPBACK_PEERS=" + s_pDevice->PeersEntry(), BuiltProgram("printjob").string(), "--setting",
         "color-effects-type=color", "Ordan Office C5540 MFP", ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"},
        Folder().string(), Folder().string());
    if (c.fRefused) {
      EXPECT_NE(koRun.iStatus, 0) << koRun.strOut;
      // Not "not one of: color, ...": the value is offered, but not to her.
      EXPECT_NE(koRun.strErr.find("printjob: color-effects-type: 'color' is restricted for this user "
                                  "(Ordan Office C5540 MFP: Restricted values: Color)\n"),
                std::string::npos)
          << koRun.strErr;
      EXPECT_EQ(koRun.strErr.find("not one of"), std::string::npos) << koRun.strErr;
      EXPECT_EQ(koRun.strOut.find("job "), std::string::npos) << koRun.strOut;
    } else {
      EXPECT_EQ(koRun.iStatus, 0) << koRun.strErr;
      EXPECT_EQ(koRun.strErr.find("Restricted values"), std::string::npos) << koRun.strErr;
      EXPECT_EQ(koRun.strOut.rfind("job ", 0), 0u) << koRun.strOut;
    }
  }
  StopProgramsOfTheRoot();
  EXPECT_TRUE(ProgramsOfTheRoot().empty());
}

// A job's resolution goes by either of its names: the printer's offers the
// device's resolutions, the ticket carries the one chosen and the pages are
// drawn at it; one the device does not print is refused with those it does.
TEST_F(OfficePrinterTest, AJobsResolutionReachesItsTicketAndItsPagesOrIsRefused) {
  const auto Printjob = [](const std::vector<std::string>& krvArgs) {
    std::vector<std::string> vArgs{"ORDAN_PLATFORM_ROOT=" + (Folder() / "root").string(),
                                   "LD_LIBRARY_PATH=" + mainjobfiles::ProgramFolder().string(),
                                   "ORDAN_DEVLINK_LOOPBACK_PEERS=" + s_pDevice->PeersEntry(),
                                   BuiltProgram("printjob").string()};
    vArgs.insert(vArgs.end(), krvArgs.begin(), krvArgs.end());
    return ordantest::RunProgramApart("/usr/bin/env", vArgs, Folder().string(), Folder().string());
  };
  const ordantest::ProgramOutcome koSettings = Printjob({"--help-settings", "Ordan Office C5540 MFP"});
  EXPECT_EQ(koSettings.iStatus, 0) << koSettings.strErr;
  EXPECT_NE(koSettings.strOut.find("kvnd-printer-resolution-option: 600 x 600 x 3, 1200 x 1200 x 3 (default 600 x 600 x 3)\n"),
            std::string::npos)
      << koSettings.strOut;
  const fs::path kJob = Folder() / "resolution" / "job.prn";
  const fs::path kDevmode = Folder() / "resolution" / "devmode.bin";
  std::error_code ec;
  fs::create_directories(kJob.parent_path(), ec);
  const struct {
    const char* pszSetting;
    int iDpi;  // 0: refused
  } kaCases[] = {
      {nullptr, 600},
      {"kvnd-printer-resolution-option=1200 x 1200 x 3", 1200},
      {"kvnd-ms-resolution=1200 x 1200 x 3", 1200},
      {"kvnd-printer-resolution-option=600 x 600 x 3", 600},
      {"kvnd-ms-resolution=2400 x 2400 x 3", 0},
      {"kvnd-printer-resolution-option=2400 x 2400 x 3", 0},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszSetting != nullptr ? c.pszSetting : "no setting");
    fs::remove(kJob, ec);
    std::vector<std::string> vArgs;
    if (c.pszSetting != nullptr) vArgs = {"-o", c.pszSetting};
    for (const std::string& krstr : {std::string("--output"), kJob.string(), std::string("--save-devmode"),
                                     kDevmode.string(), std::string("Ordan Office C5540 MFP"),
                                     ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"})
      vArgs.push_back(krstr);
    const ordantest::ProgramOutcome koRun = Printjob(vArgs);
    if (c.iDpi == 0) {
      EXPECT_NE(koRun.iStatus, 0) << koRun.strOut;
      const std::string kstrName = std::string(c.pszSetting).substr(0, std::string(c.pszSetting).find('='));
      EXPECT_NE(koRun.strErr.find("printjob: " + kstrName +
                                  ": '2400 x 2400 x 3' is not one of: 600 x 600 x 3, 1200 x 1200 x 3\n"),
                std::string::npos)
          << koRun.strErr;
      EXPECT_FALSE(fs::exists(kJob));
      continue;
    }
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    const std::string kstrDpi = std::to_string(c.iDpi);
    EXPECT_NE(Ticket(Job("resolution")).find("<printer-resolution syntax=\"resolution\">\n\t\t\t<cross-feed syntax=\"integer\">" +
                                             kstrDpi + "</cross-feed>\n\t\t\t<feed-direction syntax=\"integer\">" +
                                             kstrDpi + "</feed-direction>"),
              std::string::npos)
        << Ticket(Job("resolution"));
    // The pages are drawn at the job's resolution.
    // dmPrintQuality and dmYResolution, 16 bits each at bytes 90 and 96.
    const std::string kstrDevmode = ReadAll(kDevmode);
    ASSERT_GE(kstrDevmode.size(), 98u);
    int16_t aiResolution[2] = {};
    std::memcpy(&aiResolution[0], kstrDevmode.data() + 90, 2);
    std::memcpy(&aiResolution[1], kstrDevmode.data() + 96, 2);
    EXPECT_EQ(aiResolution[0], c.iDpi);
    EXPECT_EQ(aiResolution[1], c.iDpi);
  }
  StopProgramsOfTheRoot();
  EXPECT_TRUE(ProgramsOfTheRoot().empty());
}

// What the device answered a user is kept for the restrictions' lifetime:
// a settings session on the learned printer asks the device (who it is,
// what the user may) only for an account whose answer is not known, and the
// same account's next session, a moment later, sends the device nothing
// and still holds to the restrictions. strace sees every connect and send
// of the session's process and its threads.
TEST_F(OfficePrinterTest, AUsersNextSessionAsksTheDeviceNothingWhileItsAnswerIsKnown) {
  if (!ordantest::ProgramExists(ordantest::kszStrace)) ORDAN_PEER_MISSING("strace (strace)");
  const std::string kstrDevice =
      "sin_port=htons(" + std::to_string(s_pDevice->Port()) + "), sin_addr=inet_addr(\"127.0.0.1\")";
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  // "mira" appears in no other test: her first session finds nothing known.
  // Whether lena's first one asks depends on the tests before it.
  enum Asks { kAsks, kAsksNothing, kEither };
  const struct {
    const char* pszAccount;
    std::vector<std::string> vArgs;
    Asks eAsks;
    const char* pszSays;
  } kaCases[] = {
      {"mira", {"--help-settings", "Ordan Office C5540 MFP"}, kAsks, "\nsides: "},
      {"mira", {"--help-settings", "Ordan Office C5540 MFP"}, kAsksNothing, "\nsides: "},
      {"lena", {"--setting", "color-effects-type=color", "Ordan Office C5540 MFP", kstrText}, kEither, nullptr},
      {"lena", {"--setting", "color-effects-type=color", "Ordan Office C5540 MFP", kstrText}, kAsksNothing, nullptr},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszAccount) + (c.eAsks == kAsksNothing ? ", again" : ", first"));
    const fs::path kTrace = Folder() / "session.trace";
    std::vector<std::string> vArgs = ordantest::TracedProgramEnvironment();
    vArgs.insert(vArgs.end(), {std::string("ORDAN_ACCOUNT=") + c.pszAccount,
                               "ORDAN_PLATFORM_ROOT=" + (Folder() / "root").string(),
                               "LD_LIBRARY_PATH=" + mainjobfiles::ProgramFolder().string(),
                               "ORDAN_DEVLINK_LOOPBACK_PEERS=" + s_pDevice->PeersEntry()});
    for (const std::string& krstr : ordantest::NetworkTraceCommand(kTrace.string())) vArgs.push_back(krstr);
    vArgs.push_back(BuiltProgram("printjob").string());
    vArgs.insert(vArgs.end(), c.vArgs.begin(), c.vArgs.end());
    const ordantest::ProgramOutcome koRun =
        ordantest::RunProgramApart("/usr/bin/env", vArgs, Folder().string(), Folder().string());
    if (c.pszSays != nullptr) {
      EXPECT_EQ(koRun.iStatus, 0) << koRun.strErr;
      EXPECT_NE(koRun.strOut.find(c.pszSays), std::string::npos) << koRun.strOut;
    } else {
      // Refused from what the device answered her, asked or known.
      EXPECT_NE(koRun.strErr.find("'color' is restricted for this user"), std::string::npos) << koRun.strErr;
    }
    size_t cToDevice = 0;
    for (const std::string& krLine : mainjobfiles::Lines(ReadAll(kTrace)))
      if (krLine.find(kstrDevice) != std::string::npos) ++cToDevice;
    if (c.eAsks == kAsks) {
      EXPECT_GT(cToDevice, 0u) << "the device was not asked";
    }
    if (c.eAsks == kAsksNothing) {
      EXPECT_EQ(cToDevice, 0u) << ReadAll(kTrace);
    }
  }
}

// The learned printer's device switched off: a job with settings of a user
// the device answered a moment ago does not wait for it, as it asks it
// nothing: the silent device takes no request from the job, and the job
// holds to what the device answered (lena's colour stays refused) and
// carries its settings. How long a job that must ask waits for a silent
// device is bench_printjob_silent_device's (against the device answering).
TEST_F(OfficePrinterTest, AJobOfAUserTheDeviceAnsweredAsksTheSilentDeviceNothing) {
  ordantest::SilentDevice oSilent;
  ASSERT_NE(oSilent.Port(), 0);
  ForgetDeviceSilence();
  const std::vector<std::string> kvTwoSided{"--copies", "2", "--sides", "two-sided-long-edge"};
  const std::vector<std::string> kvColor{"--setting", "color-effects-type=color"};
  // "ylva" appears in no other test; lena is refused colour by the device.
  const struct {
    const char* pszAccount;
    bool fSilent;
    const std::vector<std::string>& krvArgs;
    const char* pszRefused;
  } kaCases[] = {
      {"ylva", false, kvTwoSided, nullptr},
      {"ylva", true, kvTwoSided, nullptr},
      {"ylva", true, kvTwoSided, nullptr},
      {"lena", false, kvColor, "'color' is restricted for this user"},
      {"lena", true, kvColor, "'color' is restricted for this user"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszAccount) + (c.fSilent ? ", the device silent" : ", the device answering"));
    // What the jobs before left running (their job-status monitor) asks
    // on its own: stopped, and its requests taken, before this job.
    StopProgramsOfTheRoot();
    oSilent.TakeRequests();
    ForgetDeviceSilence();
    const ordantest::ProgramOutcome koRun =
        JobAs(c.pszAccount, c.fSilent ? SilentPeers(oSilent) : s_pDevice->PeersEntry(), c.krvArgs,
              Folder() / "silentdevice" / "job.prn");
    EXPECT_EQ(oSilent.TakeRequests(), 0) << "the job asked the silent device";
    EXPECT_FALSE(DeviceRecordedSilent()) << "the job found the device silent";
    if (c.pszRefused != nullptr) {
      EXPECT_NE(koRun.iStatus, 0);
      EXPECT_NE(koRun.strErr.find(c.pszRefused), std::string::npos) << koRun.strErr;
      continue;
    }
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    EXPECT_EQ(koRun.strErr, "");
    const std::string kstrTicket = Ticket(Job("silentdevice"));
    EXPECT_NE(kstrTicket.find("<sides syntax=\"keyword\">two-sided-long-edge</sides>"), std::string::npos) << kstrTicket;
  }
  ForgetDeviceSilence();
  StopProgramsOfTheRoot();
  EXPECT_TRUE(ProgramsOfTheRoot().empty());
}

// That the device does not answer is the device's: once one account's job
// with settings found it silent, the first job of another account (and the
// next of the first) asks it nothing, and both print with their settings.
TEST_F(OfficePrinterTest, ADeviceOneAccountsJobFoundSilentIsNotAskedByAnotherAccountsFirstJob) {
  ordantest::SilentDevice oSilent;
  ASSERT_NE(oSilent.Port(), 0);
  ForgetDeviceSilence();
  const struct {
    const char* pszAccount;
    bool fAsks;
  } kaCases[] = {{"sven", true}, {"tove", false}, {"sven", false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszAccount);
    // What the job before left running (its job-status monitor) asks on
    // its own: stopped, and its requests taken, before this job.
    StopProgramsOfTheRoot();
    oSilent.TakeRequests();
    const ordantest::ProgramOutcome koRun = JobAs(c.pszAccount, SilentPeers(oSilent),
                                                  {"--copies", "2", "--sides", "two-sided-long-edge"},
                                                  Folder() / "silentforall" / "job.prn");
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    const int kcAsked = oSilent.TakeRequests();
    if (c.fAsks) {
      EXPECT_GT(kcAsked, 0) << "the device was not asked";
    } else {
      EXPECT_EQ(kcAsked, 0);
    }
    const std::string kstrTicket = Ticket(Job("silentforall"));
    EXPECT_NE(kstrTicket.find("<sides syntax=\"keyword\">two-sided-long-edge</sides>"), std::string::npos) << kstrTicket;
  }
  // Another account's first use, the device silent, has the learned finisher.
  const ordantest::ProgramOutcome koSettings = ordantest::RunProgramApart(
      "/usr/bin/env",
      {"ORDAN_ACCOUNT=jonas2", "ORDAN_PLATFORM_ROOT=" + (Folder() / "root").string(),
       "LD_LIBRARY_PATH=" + mainjobfiles::ProgramFolder().string(), "ORDAN_DEVLINK_LOOPBACK_PEERS=" + SilentPeers(oSilent),
       BuiltProgram("printjob").string(), "--help-settings", "Ordan Office C5540 MFP"},
      Folder().string(), Folder().string());
  EXPECT_EQ(koSettings.iStatus, 0) << koSettings.strErr;
  EXPECT_NE(koSettings.strOut.find("stapling.helper: no-staple, one-staple-left-corner"), std::string::npos)
      << koSettings.strOut;
  ForgetDeviceSilence();
  StopProgramsOfTheRoot();
  EXPECT_TRUE(ProgramsOfTheRoot().empty());
}

// The device keeps what each user may print: a job with settings of a user
// it never answered for (it is silent) is printed as asked, and printjob
// says once that what the device allows the user is not known. A user it
// answered says nothing, whether it answers now or not.
TEST_F(OfficePrinterTest, AJobOfAUserTheSilentDeviceNeverAnsweredForSaysSoOnceAndPrintsAsAsked) {
  ordantest::SilentDevice oSilent;
  ASSERT_NE(oSilent.Port(), 0);
  ForgetDeviceSilence();
  const std::string kstrUnknown =
      "printjob: the device did not answer; what it allows this user is not known and the job is printed as asked\n";
  const struct {
    const char* pszAccount;
    bool fAnswers;
    bool fUnknown;
  } kaCases[] = {{"una", true, false}, {"wren", false, true}, {"una", false, false}, {"wren", false, true}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszAccount) + (c.fAnswers ? ", the device answering" : ", the device silent"));
    const ordantest::ProgramOutcome koRun =
        JobAs(c.pszAccount, c.fAnswers ? s_pDevice->PeersEntry() : SilentPeers(oSilent),
              {"--setting", "color-effects-type=color"}, Folder() / "unknownrestrictions" / "job.prn");
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    EXPECT_EQ(koRun.strOut.rfind("job ", 0), 0u) << koRun.strOut;
    const size_t kiSaid = koRun.strErr.find(kstrUnknown);
    EXPECT_EQ(kiSaid != std::string::npos, c.fUnknown) << koRun.strErr;
    if (kiSaid != std::string::npos) {
      EXPECT_EQ(koRun.strErr.find(kstrUnknown, kiSaid + 1), std::string::npos) << "said more than once:\n" << koRun.strErr;
    }
    EXPECT_NE(Ticket(Job("unknownrestrictions")).find("<color-effects-type syntax=\"keyword\">color</color-effects-type>"),
              std::string::npos)
        << Ticket(Job("unknownrestrictions"));
  }
  ForgetDeviceSilence();
  StopProgramsOfTheRoot();
  EXPECT_TRUE(ProgramsOfTheRoot().empty());
}

// A plain account's job when the disk of the root's spooler folder has no
// room for the port monitor's key: the monitor says so in one line and the
// job prints without it, where the job waited for good without a word.
TEST_F(OfficePrinterTest, AJobWhosePortMonitorCannotStartSaysWhyOnceAndPrints) {
  const fs::path kSpooler = Folder() / "root" / "spooler";
  // The folder's files on a small disk of their own, then every byte of it taken.
  const fs::path kKept = Folder() / "spooler-kept";
  std::error_code ec;
  fs::create_directories(kKept, ec);
  for (const auto& krEntry : fs::directory_iterator(kSpooler, ec))
    if (krEntry.is_regular_file() || krEntry.is_directory())
      fs::copy(krEntry.path(), kKept / krEntry.path().filename(), fs::copy_options::recursive, ec);
  std::optional<ordantest::TestDisk> oDisk(ordantest::TestDisk::Small(kSpooler.string(), 256 << 10));
  ASSERT_TRUE(oDisk->Made()) << oDisk->Why();
  if (oDisk->Injected()) {
    oDisk.reset();
    fs::remove_all(kKept, ec);
    GTEST_SKIP() << "an injected disk does not reach the port monitor's broker, which starts with an environment of "
                    "its own: a mounted one does";
  }
  fs::copy(kKept, kSpooler, fs::copy_options::recursive, ec);
  oDisk->Fill();
  const fs::path kJob = Folder() / "fullspooler" / "job.prn";
  fs::create_directories(kJob.parent_path(), ec);
  const ordantest::ProgramOutcome koRun = NilsPrintsTheSample(Folder() / "root", kJob);
  StopProgramsOfTheRoot();
  oDisk.reset();
  fs::remove_all(kKept, ec);
  EXPECT_EQ(koRun.iStatus, 0) << koRun.strErr;
  EXPECT_EQ(koRun.strErr, "portkeepd: the port monitor cannot start: its key cannot be written in " +
                              kSpooler.string() + ": no space is left on that folder's disk\n");
  EXPECT_TRUE(fs::exists(kJob));
}

// A port monitor that takes the jobs' connections and serves none (it
// closes each at once, or holds each without a word): a job waits for it
// once, not the whole bound for each of its requests anew, and prints or
// ends in one line that says so, as do the jobs of another account beside
// it; once a broker serves again, the next job prints without a word of it.
TEST_F(OfficePrinterTest, AJobWhosePortMonitorServesNothingWaitsForItOnceAndSaysSo) {
  const fs::path kScratch = Folder() / "serving-nothing";
  // A job that prints leaves its broker's key, which a job reads before it
  // connects; its broker has ended with it.
  const auto kBefore = std::chrono::steady_clock::now();
  const ordantest::ProgramOutcome koBefore = JobAs("kai", s_pDevice->PeersEntry(), {}, kScratch / "before.prn");
  ASSERT_EQ(koBefore.iStatus, 0) << koBefore.strErr;
  // A job that waits for the broker once takes its bound (10 s) more than a
  // job does; one that waited for each request took over a quarter of an
  // hour. The bound is far from either: a loaded machine slows a job by
  // times, not by minutes.
  const double kdLimit = 10 * std::chrono::duration<double>(std::chrono::steady_clock::now() - kBefore).count() + 60;
  const std::string kstrSocket = (Folder() / "root" / "spooler" / "portkeep.sock").string();
  ASSERT_TRUE(fs::exists(Folder() / "root" / "spooler" / "portkeep.key"));
  // In the broker's place, one that holds the folder's lock as a broker
  // does (the brokers the jobs start beside it wait for it in vain).
  const int kfdLock = open((kstrSocket + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(kfdLock, 0);
  const bool fLocked = ordantest::WaitForWork([kfdLock] { return flock(kfdLock, LOCK_EX | LOCK_NB) == 0; });
  ASSERT_TRUE(fLocked) << "the last job's broker kept its lock";
  unlink(kstrSocket.c_str());
  const int kfdListener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(plat::BindUnixSocket(kfdListener, kstrSocket), 0);
  ASSERT_EQ(listen(kfdListener, 64), 0);
  std::atomic<bool> fHold{false}, fEnd{false};
  std::atomic<unsigned> cTaken{0};
  std::thread oServingNothing([&] {
    std::vector<int> vHeld;
    while (!fEnd.load()) {
      pollfd oWaiting{kfdListener, POLLIN, 0};
      if (poll(&oWaiting, 1, 20) != 1) continue;
      const int kfd = accept4(kfdListener, nullptr, nullptr, SOCK_CLOEXEC);
      if (kfd < 0) continue;
      ++cTaken;
      if (fHold.load())
        vHeld.push_back(kfd);
      else
        close(kfd);
    }
    for (const int kfd : vHeld) close(kfd);
  });
  const struct {
    const char* pszName;
    bool fHold;
  } kaCases[] = {{"it closes every connection at once", false}, {"it holds every connection without a word", true}};
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    fHold = krCase.fHold;
    const unsigned kcTakenBefore = cTaken.load();
    const char* const kapszAccounts[] = {"kai", "ylva"};
    ordantest::ProgramOutcome aoRuns[2];
    double adSeconds[2] = {0, 0};
    fs::path aJobs[2];
    std::vector<std::thread> vJobs;
    for (int i = 0; i < 2; ++i)
      vJobs.emplace_back([&, i] {
        aJobs[i] = kScratch / (std::string(kapszAccounts[i]) + (krCase.fHold ? "-held" : "-closed") + ".prn");
        const auto kStart = std::chrono::steady_clock::now();
        aoRuns[i] = JobAs(kapszAccounts[i], s_pDevice->PeersEntry(), {}, aJobs[i]);
        adSeconds[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
      });
    for (std::thread& r : vJobs) r.join();
    EXPECT_GT(cTaken.load(), kcTakenBefore) << "no job asked the port monitor";
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(kapszAccounts[i]);
      const ordantest::ProgramOutcome& kro = aoRuns[i];
      bool fNeverRan = false;
      const std::vector<std::string> kvLines = SaidLines(kro.strErr, fNeverRan);
      EXPECT_NE(kro.iStatus, -1) << "ended by a signal: " << kro.strErr;
      EXPECT_LT(adSeconds[i], kdLimit) << "the job waited " << adSeconds[i] << " s";
      ASSERT_EQ(kvLines.size(), 1u) << kro.strErr;
      EXPECT_EQ(kvLines[0].rfind("portkeepd: ", 0), 0u) << kro.strErr;
      // One that ends well printed the whole job.
      if (kro.iStatus == 0) {
        EXPECT_NE(ReadAll(aJobs[i]).find("%%EOF"), std::string::npos) << "the job is not whole";
      }
    }
  }
  fEnd = true;
  oServingNothing.join();
  close(kfdListener);
  unlink(kstrSocket.c_str());
  close(kfdLock);
  const ordantest::ProgramOutcome koAfter = JobAs("kai", s_pDevice->PeersEntry(), {}, kScratch / "after.prn");
  StopProgramsOfTheRoot();
  EXPECT_EQ(koAfter.iStatus, 0) << koAfter.strErr;
  EXPECT_EQ(koAfter.strErr, "");
  EXPECT_NE(ReadAll(kScratch / "after.prn").find("%%EOF"), std::string::npos) << "the job is not whole";
}

// A job on a root that is read only fails, and says why in its own one
// line: the port monitor's broker, which could not start there either, is
// not said beside it.
TEST_F(OfficePrinterTest, AJobOnAReadOnlyRootSaysWhyInOneLine) {
  if (ordantest::kfSanitizedBuild)
    GTEST_SKIP() << "a sanitizer's broker keeps its starter's standard error, for the sanitizer's own reports";
  const fs::path kRoot = Folder() / "root";
  std::error_code ec;
  fs::remove(kRoot / "spooler" / "portkeep.key", ec);
  std::optional<ordantest::TestDisk> oDisk(ordantest::TestDisk::ReadOnly(kRoot.string()));
  ASSERT_TRUE(oDisk->Made()) << oDisk->Why();
  if (oDisk->Injected()) GTEST_SKIP() << "an injected disk does not reach the port monitor's broker: a mounted one does";
  const fs::path kJob = Folder() / "readonlyroot" / "job.prn";
  fs::create_directories(kJob.parent_path(), ec);
  const ordantest::ProgramOutcome koRun = NilsPrintsTheSample(kRoot, kJob);
  StopProgramsOfTheRoot();
  oDisk.reset();
  EXPECT_EQ(koRun.iStatus, 1) << koRun.strErr;
  EXPECT_EQ(std::count(koRun.strErr.begin(), koRun.strErr.end(), '\n'), 1) << koRun.strErr;
  EXPECT_EQ(koRun.strErr.rfind("printjob: ", 0), 0u) << koRun.strErr;
  EXPECT_NE(koRun.strErr.find("read-only"), std::string::npos) << koRun.strErr;
  EXPECT_FALSE(fs::exists(kJob));
}

// An account new to the printer, of no rights, whose first use finds the
// device silent, gets the printer its administrator installed and learned:
// the copies and sides of its settings, and a job ticket that carries the
// sides, resolution, finishing and colour of a default job and the sides a
// job asks for, each job named after its document. The device answering afterwards leaves all of it so.
TEST_F(OfficePrinterTest, ANewAccountGetsTheLearnedPrinterWhetherItsDeviceIsSilentOrAnswers) {
  const auto Printjob = [](bool fDeviceAnswers, const std::vector<std::string>& krvArgs) {
    std::vector<std::string> vArgs{"-u",
                                   "ORDAN_DEVLINK_LOOPBACK_PEERS",
                                   "ORDAN_ACCOUNT=zed",
                                   "ORDAN_ADMINISTRATOR=0",
                                   "ORDAN_PLATFORM_ROOT=" + (Folder() / "root").string(),
                                   "LD_LIBRARY_PATH=" + mainjobfiles::ProgramFolder().string()};
    // The silent device fails at once, as one that never answers, instead
    // of each request sitting out its time-out on the network; the empty
    // mapping keeps the root's record of the running device out.
    vArgs.push_back("ORDAN_DEVLINK_LOOPBACK_PEERS=" + (fDeviceAnswers ? s_pDevice->PeersEntry() : std::string()));
    if (!fDeviceAnswers) vArgs.push_back("ORDAN_DEVLINK_UNMAPPED_SILENT=1");
    vArgs.push_back(BuiltProgram("printjob").string());
    vArgs.insert(vArgs.end(), krvArgs.begin(), krvArgs.end());
    return ordantest::RunProgramApart("/usr/bin/env", vArgs, Folder().string(), Folder().string());
  };
  const fs::path kJob = Folder() / "newaccount" / "job.prn";
  std::error_code ec;
  fs::create_directories(kJob.parent_path(), ec);
  // The driver's own job features (the user-name override, the watermark)
  // are the new account's too, not only the installing account's.
  const struct {
    const char* pszJob;
    std::vector<std::string> vChoices;
    const char* pszSides;
    const char* pszUser;
    bool fWatermark;
  } kaJobs[] = {{"a default job", {}, "one-sided", nullptr, false},
                {"a two-sided job", {"--sides", "two-sided-long-edge"}, "two-sided-long-edge", nullptr, false},
                {"a job with a user name and a watermark", {"--user", "bob", "--watermark", "1"}, "one-sided", "bob",
                 true}};
  for (const bool kfDeviceAnswers : {false, true, false}) {
    SCOPED_TRACE(kfDeviceAnswers ? "the device answers" : "the device is silent");
    const ordantest::ProgramOutcome koSettings = Printjob(kfDeviceAnswers, {"--help-settings", "Ordan Office C5540 MFP"});
    EXPECT_EQ(koSettings.iStatus, 0) << koSettings.strErr;
    EXPECT_NE(koSettings.strOut.find("kvnd-ms-copies: 1-999 (default 1)\n"), std::string::npos) << koSettings.strOut;
    EXPECT_NE(koSettings.strOut.find("sides: one-sided, two-sided-long-edge, two-sided-short-edge (default one-sided)\n"),
              std::string::npos)
        << koSettings.strOut;
    EXPECT_NE(koSettings.strOut.find("kvnd-watermark: 0 (shown as \"none\"), 1 (shown as \"CONFIDENTIAL\"), "
                                     "2 (shown as \"COPY\"), 3 (shown as \"DRAFT\") (default 0 (shown as \"none\"))\n"),
              std::string::npos)
        << koSettings.strOut;
    for (const auto& c : kaJobs) {
      SCOPED_TRACE(c.pszJob);
      fs::remove(kJob, ec);
      std::vector<std::string> vArgs = c.vChoices;
      for (const std::string& krstr : {std::string("--output"), kJob.string(), std::string("Ordan Office C5540 MFP"),
                                       ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"})
        vArgs.push_back(krstr);
      const ordantest::ProgramOutcome koRun = Printjob(kfDeviceAnswers, vArgs);
      ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
      const pjlpostscriptjob::Job koJob = Job("newaccount");
      const std::string kstrTicket = Ticket(koJob);
      if (c.pszUser != nullptr) {
        EXPECT_NE(kstrTicket.find(std::string("<requesting-user-name syntax=\"name\" xml:space=\"preserve\">") +
                                  c.pszUser + "</requesting-user-name>"),
                  std::string::npos)
            << kstrTicket;
      }
      // The user's first watermark is set up for the pages, and only when chosen.
      EXPECT_EQ(koJob.strPostScript.find("%%Ordan Text Watermark") != std::string::npos, c.fWatermark);
      EXPECT_NE(kstrTicket.find(std::string("<sides syntax=\"keyword\">") + c.pszSides + "</sides>"), std::string::npos)
          << kstrTicket;
      for (const char* pszAttribute : {"<printer-resolution ", "<finishings ", "<color-effects-type "})
        EXPECT_NE(kstrTicket.find(pszAttribute), std::string::npos) << pszAttribute << "\n" << kstrTicket;
      // The job goes by the document's name, as the spooler lists it.
      EXPECT_NE(kstrTicket.find("<job-name syntax=\"name\" xml:space=\"preserve\">sample.txt</job-name>"),
                std::string::npos)
          << kstrTicket;
    }
  }
  ForgetDeviceSilence();
  StopProgramsOfTheRoot();
  EXPECT_TRUE(ProgramsOfTheRoot().empty());
}

// A new account's first jobs, started at once, ask the device what one such
// job asks, not each of them all of it. A plain job asks nothing: the
// printer was learned for every account. A job with settings asks for what
// the device allows the user: the first asks, the others wait for its
// answer and take it.
TEST_F(OfficePrinterTest, ANewAccountsJobsStartedAtOnceAskTheDeviceAsOneJobDoes) {
  constexpr int kcJobs = 6;
  const struct {
    const char* pszAlone;
    const char* pszAtOnce;
    std::vector<std::string> vChoices;
    bool fAsks;
  } kaCases[] = {{"nova", "orla", {}, false},
                 {"pia", "quinn", {"--copies", "2", "--sides", "two-sided-long-edge"}, true}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.vChoices.empty() ? "a plain job" : "a job with settings");
    // The device's requests while the account's jobs ran.
    const auto Jobs = [&](const char* pszAccount, int cJobs) {
      s_pDevice->Web().ClearRequests();
      std::vector<std::thread> vJobs;
      std::vector<ordantest::ProgramOutcome> vRuns(static_cast<size_t>(cJobs));
      std::error_code ec;
      for (int i = 0; i < cJobs; ++i) {
        const fs::path kFolder = Folder() / "atonce" / (std::string(pszAccount) + std::to_string(i));
        fs::create_directories(kFolder, ec);
        std::vector<std::string> vArgs{std::string("ORDAN_ACCOUNT=") + pszAccount,
                                       "ORDAN_PLATFORM_ROOT=" + (Folder() / "root").string(),
                                       "LD_LIBRARY_PATH=" + mainjobfiles::ProgramFolder().string(),
                                       "ORDAN_DEVLINK_LOOPBACK_PEERS=" + s_pDevice->PeersEntry(),
                                       BuiltProgram("printjob").string()};
        vArgs.insert(vArgs.end(), c.vChoices.begin(), c.vChoices.end());
        for (const std::string& krstr : {std::string("--output"), (kFolder / "job.prn").string(),
                                         std::string("Ordan Office C5540 MFP"),
                                         ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"})
          vArgs.push_back(krstr);
        vJobs.emplace_back([&vRuns, i, vArgs, kFolder] {
          vRuns[size_t(i)] = ordantest::RunProgramApart("/usr/bin/env", vArgs, kFolder.string(), kFolder.string());
        });
      }
      for (std::thread& ro : vJobs) ro.join();
      for (const ordantest::ProgramOutcome& kro : vRuns) EXPECT_EQ(kro.iStatus, 0) << kro.strErr;
      std::string strAsked;
      const std::vector<ordantest::LoopbackHttpServer::Request> kvRequests = s_pDevice->Web().Requests();
      for (const auto& kr : kvRequests) strAsked += kr.strPath + "\n";
      return std::make_pair(kvRequests.size(), strAsked);
    };
    const auto [kcAlone, kstrAlone] = Jobs(c.pszAlone, 1);
    if (c.fAsks) {
      EXPECT_GT(kcAlone, 0u) << "a new account's job did not ask the device";
    } else {
      EXPECT_EQ(kcAlone, 0u) << kstrAlone;
    }
    const auto [kcAtOnce, kstrAtOnce] = Jobs(c.pszAtOnce, kcJobs);
    EXPECT_LE(kcAtOnce, kcAlone) << "one job asked:\n" << kstrAlone << kcJobs << " jobs at once asked:\n" << kstrAtOnce;
  }
  StopProgramsOfTheRoot();
  EXPECT_TRUE(ProgramsOfTheRoot().empty());
}

}  // namespace officeprintertest

namespace officeprintertest {

// The office run's status page drawn by a headless browser of the test's
// (ORDAN_HEADLESS_BROWSER), which speaks no pipe and is started for each
// page: a slow one, whose two starts for a page with the device's data take
// 44 s together (the first gives no picture, the second draws the picture
// numbered by its count of pictures), is waited for and the picture of the
// page kept is the one it drew last; one that fails, or none at all, is
// said as what it is, at once.
TEST_F(OfficePrinterTest, TheStatusPageIsTheBrowsersAnswerAndABrowserThatDrewNoneIsSaidAsItIs) {
  const fs::path kBrowsers = Folder() / "browsers";
  std::error_code ec;
  fs::create_directories(kBrowsers, ec);
  for (int i = 1; i <= 16; ++i) {
    const std::shared_ptr<GdiSurface> kspPicture = GdiSurface::Create(40, 30, false);
    kspPicture->MapColours(RGB(0, 0, 0), RGB(15 * i, 255 - 15 * i, i), RGB(15 * i, 255 - 15 * i, i));
    ASSERT_TRUE(kspPicture->WritePng((kBrowsers / ("picture-" + std::to_string(i) + ".png")).c_str()));
  }
  const auto Browser = [&](const char* pszName, const std::string& krstrBody) {
    const fs::path kPath = kBrowsers / pszName;
    std::ofstream(kPath) << "#!/bin/sh\n" << krstrBody;
    fs::permissions(kPath, fs::perms::owner_all);
    return kPath.string();
  };
  const std::string kstrDrawn = (kBrowsers / "drawn").string();
  const std::string kstrSlow = Browser(
      "slow", "case \"$*\" in *--remote-debugging-pipe*) exit 1;; esac\n"
              "for a in \"$@\"; do case \"$a\" in file://*) page=${a#file://};; --screenshot=*) shot=${a#--screenshot=};; "
              "esac; done\n"
              "slow=1\n"
              "grep -q 'var deviceLocation = \"\";' \"$page\" && slow=0\n"
              "grep -q 'var tonerCount = \"0\"' \"$page\" && slow=0\n"
              "case \"$*\" in *--dump-dom*) [ $slow = 0 ] || sleep 24; exit 0;; esac\n"
              "[ $slow = 0 ] || sleep 20\n"
              "n=$(( $(cat " + kstrDrawn + " 2>/dev/null || echo 0) + 1 ))\n"
              "cp " + kBrowsers.string() + "/picture-$n.png \"$shot\" && echo $n > " + kstrDrawn + "\n");
  const std::string kstrFailing = Browser("failing", "exit 1\n");
  struct Case {
    const char* pszName;
    std::string strBrowser;
    std::string strSaid;  // empty: the page and its picture are kept
  } const kaCases[] = {
      {"slow", kstrSlow, ""},
      {"failing", kstrFailing,
       "samplemodel: the job-status monitor's browser answered its status page without a picture: the headless "
       "browser " + kstrFailing + " failed on it or ran past its limit\n"},
      {"none", "", "samplemodel: no headless browser draws the status page: ORDAN_HEADLESS_BROWSER names none\n"},
  };
  setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", s_pDevice->PeersEntry().c_str(), 1);
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    fs::remove(kstrDrawn, ec);
    const fs::path kOut = Folder() / "browsed" / krCase.pszName;
    const fs::path kScratch = Folder() / "browsed" / (std::string(krCase.pszName) + ".run");
    fs::create_directories(kScratch, ec);
    setenv("ORDAN_HEADLESS_BROWSER", krCase.strBrowser.c_str(), 1);
    const ordantest::ProgramOutcome koRun = RunOfficeSample(kOut, kScratch);
    unsetenv("ORDAN_HEADLESS_BROWSER");
    if (!krCase.strSaid.empty()) {
      EXPECT_EQ(koRun.iStatus, 1);
      EXPECT_EQ(koRun.strErr, krCase.strSaid);
      continue;
    }
    EXPECT_EQ(koRun.iStatus, 0) << koRun.strErr;
    if (koRun.iStatus != 0) continue;
    const std::string kstrLast = ReadAll(kstrDrawn);
    ASSERT_FALSE(kstrLast.empty());
    EXPECT_EQ(ReadAll(kOut / "status.png"),
              ReadAll(kBrowsers / ("picture-" + kstrLast.substr(0, kstrLast.size() - 1) + ".png")));
    EXPECT_NE(ReadAll(kOut / "status.htm").find("Second floor, copy room"), std::string::npos);
  }
  unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  StopProgramsOfTheRoot();
}

}  // namespace officeprintertest
