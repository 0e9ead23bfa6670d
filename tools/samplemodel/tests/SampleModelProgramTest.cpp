// The main job's program, run as it is built, against the office device on
// loopback from which it learns its printers: it prints the paths of the
// learned printer's capabilities document and default job ticket, which
// xmllint accepts, of the job's saved DEVMODE, whose private part and
// choices read back, of the capability answers from the stored records, of
// the print ticket carrying the job ticket and the DEVMODE, of the job
// ticket of an XPS job that the print ticket provider's module made, and of
// a PJL/PostScript job and the pages Ghostscript rendered from it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "OwnerHold.h"
#include "PeerProgram.h"
#include "PjlPostScriptJob.h"
#include "PlatformRoot.h"
#include "Registry.h"
#include "SimulatedOfficeDevice.h"
#include "SnmpdPeer.h"
#include "SourceTree.h"
#include "TestDisks.h"
#include "TestProcess.h"
#include "XmllintJudge.h"

namespace fs = std::filesystem;

namespace {

// Six documents, two lines on what was read back, the PostScript job's file
// and its three pages, then the printed document's job file and its three
// pages.
constexpr size_t kcLines = 16;
constexpr size_t kiJobLine = 8;

std::string ProgramPath() {
  return (ordantest::ThisProgram().parent_path() / "samplemodel").string();
}

std::vector<std::string> Lines(const std::string& krText) {
  std::vector<std::string> vLines;
  std::istringstream in(krText);
  for (std::string strLine; std::getline(in, strLine);) vLines.push_back(strLine);
  return vLines;
}

std::string ReadAll(const std::string& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A folder of the run's own and the office device, on loopback, from which
// the program learns its printer.
struct ProgramRun {
  sampleproduct::SimulatedOfficeDevice oDevice;
  std::string strFolder;

  // What did not start, or "".
  std::string Prepare() {
    if (!oDevice.Start()) return "the simulated office device does not start";
    std::string strTemplate = (fs::temp_directory_path() / "samplemodel-XXXXXX").string();
    if (mkdtemp(strTemplate.data()) == nullptr) return "no folder for the run";
    strFolder = strTemplate;
    return std::string();
  }
  ~ProgramRun() {
    std::error_code ec;
    if (!strFolder.empty()) fs::remove_all(strFolder, ec);
  }
  // Runs the program into the folder (or the one named); its exit status and lines.
  int Run(std::vector<std::string>& rvLines, const std::string& krstrOutput = {}) {
    std::string strOut;
    setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", oDevice.PeersEntry().c_str(), 1);
    const int iStatus = ordantest::RunProgram(ProgramPath(), {krstrOutput.empty() ? strFolder : krstrOutput}, &strOut);
    unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
    rvLines = Lines(strOut);
    return iStatus;
  }
};

// printjob of a run's folder on its platform root, without
// administrator rights and without the device, as the account named (null:
// the program's own).
ordantest::ProgramOutcome PrintjobAs(const std::string& krstrFolder, const char* pszAccount,
                                     const std::vector<std::string>& krvArgs) {
  std::vector<std::string> vEnv{"-u", "ORDAN_ACCOUNT", "-u", "ORDAN_DEVLINK_LOOPBACK_PEERS"};
  vEnv.insert(vEnv.end(), {"ORDAN_ADMINISTRATOR=0", "ORDAN_PLATFORM_ROOT=" + krstrFolder + "/root"});
  if (pszAccount != nullptr) vEnv.push_back(std::string("ORDAN_ACCOUNT=") + pszAccount);
  vEnv.push_back((fs::path(ProgramPath()).parent_path() / "printjob").string());
  vEnv.insert(vEnv.end(), krvArgs.begin(), krvArgs.end());
  return ordantest::RunProgramApart("/usr/bin/env", vEnv, krstrFolder, krstrFolder);
}

// Each test runs the program itself (or twice, or on a folder it prepared).
class SampleModelProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd (snmpd)");
    ASSERT_TRUE(ordantest::ProgramExists(ProgramPath())) << ProgramPath();
    ASSERT_EQ(m_oRun.Prepare(), "");
    m_strFolder = m_oRun.strFolder;
  }
  int Run(std::vector<std::string>& rvLines) { return m_oRun.Run(rvLines); }

  ProgramRun m_oRun;
  std::string m_strFolder;
};

// The tests that read what one run wrote, or print on the printers it
// learned, share the suite's one run.
class SampleModelRunTest : public ::testing::Test {
 protected:
  struct Shared {
    ProgramRun oRun;
    std::string strFailed;
    int iStatus = -1;
    std::vector<std::string> vLines;
  };
  static void SetUpTestSuite() {
    if (!ordantest::SnmpdPeer::Installed() || !ordantest::ProgramExists(ProgramPath())) return;
    s_pShared = new Shared;
    s_pShared->strFailed = s_pShared->oRun.Prepare();
    if (s_pShared->strFailed.empty()) s_pShared->iStatus = s_pShared->oRun.Run(s_pShared->vLines);
  }
  static void TearDownTestSuite() {
    delete s_pShared;
    s_pShared = nullptr;
  }
  void SetUp() override {
    if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd (snmpd)");
    ASSERT_TRUE(ordantest::ProgramExists(ProgramPath())) << ProgramPath();
    ASSERT_NE(s_pShared, nullptr);
    ASSERT_EQ(s_pShared->strFailed, "");
    m_strFolder = s_pShared->oRun.strFolder;
  }
  // The suite's run: its exit status and lines.
  static int Ran(std::vector<std::string>& rvLines) {
    rvLines = s_pShared->vLines;
    return s_pShared->iStatus;
  }

  static Shared* s_pShared;
  std::string m_strFolder;
};

SampleModelRunTest::Shared* SampleModelRunTest::s_pShared = nullptr;

}  // namespace

TEST_F(SampleModelRunTest, WritesBothDocumentsWhichXmllintAccepts) {
  std::vector<std::string> vLines;
  ASSERT_EQ(Ran(vLines), 0);
  ASSERT_EQ(vLines.size(), kcLines);
  struct Case {
    std::string strPath;
    const char* pszRoot;
  } const kaCases[] = {
      {m_strFolder + "/capabilities.xml", "<dvcf "},
      {m_strFolder + "/jobticket.xml", "<jtkf "},
  };
  for (size_t i = 0; i < std::size(kaCases); ++i) {
    const Case& c = kaCases[i];
    SCOPED_TRACE(c.strPath);
    EXPECT_EQ(vLines[i], c.strPath);
    EXPECT_NE(ReadAll(c.strPath).find(c.pszRoot), std::string::npos);
    const int iStatus = ordantest::RunXmllint(c.strPath);
    if (iStatus < 0) ORDAN_PEER_MISSING("xmllint");
    EXPECT_EQ(iStatus, 0);
  }
}

TEST_F(SampleModelProgramTest, ARootFolderItDidNotMakeIsLeftAloneAndNothingIsWritten) {
  const std::string strKept = m_strFolder + "/root/kept.txt";
  fs::create_directories(m_strFolder + "/root");
  std::ofstream(strKept) << "mine";
  std::vector<std::string> vLines;
  EXPECT_EQ(Run(vLines), 1);
  EXPECT_TRUE(vLines.empty());
  EXPECT_EQ(ReadAll(strKept), "mine");
  EXPECT_FALSE(fs::exists(m_strFolder + "/capabilities.xml"));
}

// A document the output folder's disk cannot hold is said in one line that
// names the file and the disk, not in the failed call's developer words, and
// none of it stays. The platform root lies on a disk of its own with room.
TEST_F(SampleModelProgramTest, ADocumentItsDiskCannotHoldIsSaidByItsNameAndDisk) {
  const std::string kstrOut = m_strFolder + "/out";
  const ordantest::TestDisk koOut = ordantest::TestDisk::Small(kstrOut, 256 << 10);
  ASSERT_TRUE(koOut.Made()) << koOut.Why();
  fs::create_directories(kstrOut + "/root");
  const ordantest::TestDisk koRoot = ordantest::TestDisk::Small(kstrOut + "/root", 512 << 20);
  ASSERT_TRUE(koRoot.Made()) << koRoot.Why();
  std::ofstream(kstrOut + "/root/.samplemodel").close();  // the run's own root
  koOut.Fill();
  setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", m_oRun.oDevice.PeersEntry().c_str(), 1);
  const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(ProgramPath(), {kstrOut}, m_strFolder, m_strFolder);
  unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  EXPECT_EQ(1, koRun.iStatus);
  EXPECT_EQ("samplemodel: " + kstrOut + "/capabilities.xml cannot be written (the disk of " + kstrOut +
                " is full: No space left on device)\n",
            koRun.strErr);
  EXPECT_FALSE(fs::exists(kstrOut + "/capabilities.xml"));
}

// A second run on an output folder whose root a live run holds says so in
// one line and leaves the root and the other run's programs as they are.
TEST_F(SampleModelProgramTest, ARootAnotherRunHoldsIsSaidToBeInUseAndLeftWhole) {
  const std::string kstrOut = m_strFolder + "/out";
  fs::create_directories(kstrOut + "/root");
  std::ofstream(kstrOut + "/root/.samplemodel").close();
  std::ofstream(kstrOut + "/root/the-first-run") << "at work";
  std::ofstream(kstrOut + "/capabilities.xml") << "the first run's";
  const int kfdFirstRun = progargs::HoldForOwner((kstrOut + "/root/.samplemodel").c_str());
  ASSERT_GE(kfdFirstRun, 0);
  setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", m_oRun.oDevice.PeersEntry().c_str(), 1);
  const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(ProgramPath(), {kstrOut}, m_strFolder, m_strFolder);
  unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  close(kfdFirstRun);
  EXPECT_EQ(1, koRun.iStatus);
  EXPECT_EQ("samplemodel: the platform root is in use by another run\n", koRun.strErr);
  EXPECT_TRUE(fs::exists(kstrOut + "/root/the-first-run"));
  EXPECT_EQ("the first run's", ReadAll(kstrOut + "/capabilities.xml"));
}

// Whether a result reads whole: a picture to its end chunk, a document to
// its last closing tag, anything else not empty.
bool ReadsWhole(const std::string& krstrPath) {
  const std::string kstr = ReadAll(krstrPath);
  if (krstrPath.size() > 4 && krstrPath.compare(krstrPath.size() - 4, 4, ".png") == 0) {
    static const std::string kstrEnd("IEND\xAE\x42\x60\x82", 8);
    return kstr.rfind("\x89PNG", 0) == 0 && kstr.size() > kstrEnd.size() &&
           kstr.compare(kstr.size() - kstrEnd.size(), kstrEnd.size(), kstrEnd) == 0;
  }
  if (krstrPath.size() > 4 && krstrPath.compare(krstrPath.size() - 4, 4, ".xml") == 0) {
    const size_t kiLast = kstr.find_last_not_of(" \r\n");
    return kiLast != std::string::npos && kstr[kiLast] == '>';
  }
  return !kstr.empty();
}

// A result that cannot take the new run's (here one marked immutable) fails
// the run, said in one line by its name or as what it holds, and stays the
// older run's: the run is never said to have made what it could not write.
TEST_F(SampleModelProgramTest, AResultThatCannotBeReplacedFailsTheRunAndStaysTheOlder) {
  std::vector<std::string> vLines;
  ASSERT_EQ(0, Run(vLines));
  const struct {
    const char* pszResult;  // below the output folder
    std::string strSaid;
  } kaCases[] = {
      {"capabilities.xml", m_strFolder + "/capabilities.xml cannot be written"},
      {"devicecaps.txt", m_strFolder + "/devicecaps.txt cannot be written"},
      {"job.prn", "the job's data cannot be saved"},
      {"document/job.prn", m_strFolder + "/document/job.prn cannot be written"},
  };
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszResult);
    const std::string kstrResult = m_strFolder + "/" + krCase.pszResult;
    ASSERT_TRUE(fs::exists(kstrResult));
    const std::string kstrOlder = ReadAll(kstrResult);
    ordantest::TestDisk oDisk = ordantest::TestDisk::Immutable(kstrResult);
    ASSERT_TRUE(oDisk.Made()) << oDisk.Why();
    setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", m_oRun.oDevice.PeersEntry().c_str(), 1);
    const ordantest::ProgramOutcome koRun =
        ordantest::RunProgramApart(ProgramPath(), {m_strFolder}, m_strFolder, m_strFolder);
    unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
    oDisk.Remove();
    EXPECT_EQ(1, koRun.iStatus) << koRun.strOut;
    EXPECT_EQ("samplemodel: " + krCase.strSaid + "\n", koRun.strErr);
    EXPECT_EQ(kstrOlder, ReadAll(kstrResult));
  }
}

// A run killed at any point of its way leaves each result the run before it
// wrote, or its own, whole: never none, never a page cut short. The next
// run after each kill runs as the first did.
TEST_F(SampleModelProgramTest, ARunKilledOnTheWayLeavesEachResultTheOlderOrTheNewWhole) {
  std::vector<std::string> vLines;
  const auto kStart = std::chrono::steady_clock::now();
  ASSERT_EQ(0, Run(vLines));
  const auto kTook = std::chrono::steady_clock::now() - kStart;
  std::vector<std::string> vResults;
  for (const char* kpszFolder : {"", "/document"})
    for (const auto& kr : fs::directory_iterator(m_strFolder + kpszFolder)) {
      const std::string kstrExtension = kr.path().extension().string();
      if (kr.is_regular_file() && (kstrExtension == ".png" || kstrExtension == ".xml" || kstrExtension == ".bin" ||
                                   kstrExtension == ".txt" || kstrExtension == ".prn"))
        vResults.push_back(kr.path().string());
    }
  ASSERT_GE(vResults.size(), 12u);
  std::vector<std::chrono::nanoseconds> vKills{std::chrono::milliseconds(40)};
  for (int i = 1; i <= 5; ++i) vKills.push_back(kTook * i / 6);
  setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", m_oRun.oDevice.PeersEntry().c_str(), 1);
  for (const std::chrono::nanoseconds& krKill : vKills) {
    SCOPED_TRACE(std::to_string(krKill.count() / 1000000) + " ms");
    const std::string kstrProgram = ProgramPath();
    const pid_t kPid = fork();
    if (kPid == 0) {
      setpgid(0, 0);
      const int kfdNull = open("/dev/null", O_WRONLY);
      dup2(kfdNull, STDOUT_FILENO);
      dup2(kfdNull, STDERR_FILENO);
      execl(kstrProgram.c_str(), kstrProgram.c_str(), m_strFolder.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_NE(kPid, -1);
    std::this_thread::sleep_for(krKill);
    kill(-kPid, SIGKILL);
    waitpid(kPid, nullptr, 0);
    for (const std::string& krstr : vResults) EXPECT_TRUE(ReadsWhole(krstr)) << krstr << " is missing or cut";
  }
  unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
  EXPECT_EQ(0, Run(vLines));
  for (const std::string& krstr : vResults) EXPECT_TRUE(ReadsWhole(krstr)) << krstr;
}

// An output folder named through a link and ".." is the folder the shell
// reaches by that name, for the program's files and the platform's alike:
// the platform alone would take the ".." by its text, beside the link.
TEST_F(SampleModelProgramTest, AnOutputFolderNamedThroughALinkIsTheOneTheShellReaches) {
  fs::create_directories(m_strFolder + "/real/deep");
  fs::create_symlink("real/deep", m_strFolder + "/link");
  std::vector<std::string> vLines;
  EXPECT_EQ(0, m_oRun.Run(vLines, m_strFolder + "/link/../out"));
  EXPECT_TRUE(fs::is_regular_file(m_strFolder + "/real/out/capabilities.xml"));
  EXPECT_TRUE(fs::is_regular_file(m_strFolder + "/real/out/job.prn"));
  EXPECT_FALSE(fs::exists(m_strFolder + "/out"));
}

// A run that cannot finish touches nothing: without a named folder (the
// build's "samplemodel" once, whose root a user prints on) or without a
// device that answers, the root an earlier run left and its job file stay.
TEST(SampleModelUsageTest, WithoutANamedFolderOrARunningDeviceNothingIsCleared) {
  std::string strTemplate = (fs::temp_directory_path() / "samplemodel-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const std::string kstrFolder = strTemplate;
  fs::create_directories(kstrFolder + "/root");
  fs::create_directories(kstrFolder + "/document");
  std::ofstream(kstrFolder + "/root/.samplemodel");  // a root of an earlier run
  std::ofstream(kstrFolder + "/root/kept.txt") << "printer";
  std::ofstream(kstrFolder + "/document/job.prn") << "job";
  // A port where nothing listens: a device named but not running.
  const int kfdClosed = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in oAddress{};
  oAddress.sin_family = AF_INET;
  oAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t cb = sizeof oAddress;
  ASSERT_EQ(0, bind(kfdClosed, reinterpret_cast<const sockaddr*>(&oAddress), sizeof oAddress));
  ASSERT_EQ(0, getsockname(kfdClosed, reinterpret_cast<sockaddr*>(&oAddress), &cb));
  const std::string kstrClosed = "ORDAN_DEVLINK_LOOPBACK_PEERS=192.0.2.50=" + std::to_string(ntohs(oAddress.sin_port));
  struct Case {
    std::vector<std::string> vArgs;
    int iStatus;
    std::string strSaid;
  } const kaCases[] = {
      {{"-u", "ORDAN_DEVLINK_LOOPBACK_PEERS", ProgramPath()}, 2, "samplemodel: the output folder is not named\n"},
      {{kstrClosed, ProgramPath(), "--office"}, 2, "samplemodel: the output folder is not named\n"},
      {{kstrClosed, ProgramPath(), kstrFolder}, 1,
       "samplemodel: the office device that ORDAN_DEVLINK_LOOPBACK_PEERS names does not answer: it is not running "
       "(start build/bin/officedevice PEERS-FILE and use the file's line)\n"},
      {{kstrClosed, ProgramPath(), "--office", kstrFolder}, 1, "does not answer: it is not running"},
      {{"-u", "ORDAN_DEVLINK_LOOPBACK_PEERS", ProgramPath(), kstrFolder}, 1,
       "samplemodel: ORDAN_DEVLINK_LOOPBACK_PEERS names no office device"},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.vArgs.back());
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart("/usr/bin/env", k.vArgs, kstrFolder, kstrFolder);
    EXPECT_EQ(koRun.iStatus, k.iStatus);
    EXPECT_EQ(koRun.strOut, "");
    const std::string kstrFirstLine = koRun.strErr.substr(0, koRun.strErr.find('\n') + 1);
    EXPECT_NE(kstrFirstLine.find(k.strSaid), std::string::npos) << koRun.strErr;
    EXPECT_EQ(ReadAll(kstrFolder + "/root/kept.txt"), "printer");
    EXPECT_EQ(ReadAll(kstrFolder + "/document/job.prn"), "job");
  }
  close(kfdClosed);
  std::error_code ec;
  fs::remove_all(kstrFolder, ec);
}

// An output folder is taken by any name of this machine: letters beyond
// ASCII, blanks, and bytes that are no UTF-8.
TEST_F(SampleModelProgramTest, AnOutputFolderOfAnyNameGetsItsRenderedPages) {
  for (const char* pszName : {"Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen", "caf\xE9 Ordner"}) {
    SCOPED_TRACE(pszName);
    const std::string kstrFolder = m_strFolder + "/" + pszName;
    std::string strOut;
    setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", m_oRun.oDevice.PeersEntry().c_str(), 1);
    const int kiStatus = ordantest::RunProgram(ProgramPath(), {kstrFolder}, &strOut);
    unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
    ASSERT_EQ(kiStatus, 0) << strOut;
    for (const char* pszPage : {"/document/page-1.png", "/document/page-3.png", "/page-1.png"})
      EXPECT_GT(fs::file_size(kstrFolder + pszPage), 0u) << pszPage;
    EXPECT_NE(strOut.find(kstrFolder + "/document/page-1.png"), std::string::npos) << strOut;
  }
}

TEST_F(SampleModelProgramTest, ASecondRunStartsFromAFreshPlatformRootAndWritesTheSameDocuments) {
  const char* const kapszFiles[] = {"/capabilities.xml", "/jobticket.xml", "/devmode.bin", "/devicecaps.txt",
                                    "/printticket.xml", "/xpsjobticket.xml"};
  std::vector<std::string> vFirst, vSecond, vFirstFiles;
  ASSERT_EQ(Run(vFirst), 0);
  for (const char* pszFile : kapszFiles) vFirstFiles.push_back(ReadAll(m_strFolder + pszFile));
  ASSERT_EQ(Run(vSecond), 0);
  EXPECT_EQ(vSecond, vFirst);
  for (size_t i = 0; i < std::size(kapszFiles); ++i) {
    SCOPED_TRACE(kapszFiles[i]);
    EXPECT_FALSE(vFirstFiles[i].empty());
    EXPECT_EQ(ReadAll(m_strFolder + kapszFiles[i]), vFirstFiles[i]);
  }
}

namespace {

uint32_t Dword(const std::string& krBytes, size_t ofs) {
  uint32_t dw = 0;
  for (size_t i = 0; i < 4; ++i) dw |= uint32_t(uint8_t(krBytes[ofs + i])) << (8 * i);
  return dw;
}
uint16_t Word(const std::string& krBytes, size_t ofs) {
  return uint16_t(uint8_t(krBytes[ofs]) | uint8_t(krBytes[ofs + 1]) << 8);
}

}  // namespace

// The saved DEVMODE of the learned PostScript printer: the public part of
// 220 bytes, the PostScript core driver's data (724 bytes) and the plug-in's
// private part behind it, with its header; copies and duplex as the job chose them, and the program's own
// line says they came back.
TEST_F(SampleModelRunTest, TheJobsDevmodeKeepsItsPrivatePartAndItsChoicesReadBack) {
  std::vector<std::string> vLines;
  ASSERT_EQ(Ran(vLines), 0);
  ASSERT_EQ(vLines.size(), kcLines);
  EXPECT_EQ(vLines[2], m_strFolder + "/devmode.bin");
  EXPECT_EQ(vLines[6], "devmode.bin read back: copies 2, sides two-sided-long-edge");
  const std::string strDevmode = ReadAll(m_strFolder + "/devmode.bin");
  ASSERT_GE(strDevmode.size(), 220u + 10u);
  const size_t kcbPublic = Word(strDevmode, 68);
  const size_t kcbDriverExtra = Word(strDevmode, 70);
  EXPECT_EQ(kcbPublic, 220u);
  ASSERT_EQ(strDevmode.size(), kcbPublic + kcbDriverExtra);
  const size_t kofsPrivate = kcbPublic + 724;
  ASSERT_EQ(strDevmode.size(), kofsPrivate + 5956);
  struct Field {
    const char* pszName;
    size_t ofs;
    uint32_t dwExpected;
  } const kaFields[] = {
      {"private size", kofsPrivate, 5956},
      {"private signature \"ODM1\"", kofsPrivate + 4, 0x4F444D31},
      {"private version", kofsPrivate + 8, 1},
      {"private area size", kofsPrivate + 12, 5900},
  };
  for (const Field& f : kaFields) {
    SCOPED_TRACE(f.pszName);
    EXPECT_EQ(Dword(strDevmode, f.ofs), f.dwExpected);
  }
  EXPECT_EQ(Word(strDevmode, 86), 2u);  // dmCopies
  EXPECT_EQ(Word(strDevmode, 94), 2u);  // dmDuplex: long edge
  EXPECT_EQ(Dword(strDevmode, 72) & 0x1100u, 0x1100u);  // DM_COPIES | DM_DUPLEX
}

// The answers of the stored records: the sizes the device reported (Letter,
// A4, A3 and A5 among them) with their platform numbers, its trays by name
// with the automatic one first, and its resolutions, 600 and 1200 dpi.
TEST_F(SampleModelRunTest, DeviceCapabilitiesAreAnsweredFromTheStoredRecords) {
  std::vector<std::string> vLines;
  ASSERT_EQ(Ran(vLines), 0);
  ASSERT_EQ(vLines.size(), kcLines);
  EXPECT_EQ(vLines[3], m_strFolder + "/devicecaps.txt");
  const std::vector<std::string> vAnswers = Lines(ReadAll(m_strFolder + "/devicecaps.txt"));
  ASSERT_EQ(vAnswers.size(), 5u);
  struct Case {
    const char* pszPrefix;
    std::vector<std::string> vHeld;
  } const kaCases[] = {
      {"DC_PAPERNAMES: ", {"\"Letter\"", "\"A4\"", "\"A3\"", "\"A5\""}},
      {"DC_PAPERS: ", {" 1 ", " 9 ", " 8 ", " 11 "}},
      {"DC_BINNAMES: ", {"\"Automatically Select\"", "\"Tray 2\"", "\"Tray 3\"", "\"Tray 4\""}},
      {"DC_BINS: ", {": 15 "}},
      {"DC_ENUMRESOLUTIONS: ", {" 600x600", " 1200x1200"}},
  };
  for (size_t i = 0; i < std::size(kaCases); ++i) {
    const Case& c = kaCases[i];
    SCOPED_TRACE(c.pszPrefix);
    EXPECT_EQ(vAnswers[i].rfind(c.pszPrefix, 0), 0u) << vAnswers[i];
    for (const std::string& krHeld : c.vHeld) EXPECT_NE(vAnswers[i].find(krHeld), std::string::npos) << vAnswers[i];
  }
  // The trays are named, never given by their keywords.
  EXPECT_EQ(vAnswers[2].find("\"automatic\""), std::string::npos) << vAnswers[2];
  EXPECT_EQ(vAnswers[2].find("\"tray-"), std::string::npos) << vAnswers[2];
  // As many bin numbers as bin names.
  auto Count = [](const std::string& krLine, const std::string& krToken) {
    size_t n = 0;
    for (size_t at = krLine.find(krToken); at != std::string::npos; at = krLine.find(krToken, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(Count(vAnswers[2], "\"") / 2, Count(vAnswers[3], " "));
  EXPECT_GE(Count(vAnswers[3], " "), 2u);
}

// The print ticket: well-formed and valid against the framework schema, the
// job ticket's text in front between the delimiters, and a snapshot that
// base64(1) decodes to the bytes of devmode.bin; the program's own line says
// it read the same DEVMODE back.
TEST_F(SampleModelRunTest, ThePrintTicketCarriesTheJobTicketAndTheSavedDevmode) {
  std::vector<std::string> vLines;
  ASSERT_EQ(Ran(vLines), 0);
  ASSERT_EQ(vLines.size(), kcLines);
  const std::string strTicket = m_strFolder + "/printticket.xml";
  EXPECT_EQ(vLines[4], strTicket);
  EXPECT_EQ(vLines[7], "printticket.xml read back: DEVMODE byte-equal to devmode.bin");

  const std::string kXmllint = "/usr/bin/xmllint", kBase64 = "/usr/bin/base64";
  if (!ordantest::ProgramExists(kXmllint)) ORDAN_PEER_MISSING("xmllint");
  if (!ordantest::ProgramExists(kBase64)) ORDAN_PEER_MISSING("base64");
  const std::string kstrSchema =
      ordantest::SourceDir() + "/FilterPipeline/FilterUtilities/tests/data/PrintSchemaFramework.rng";
  ASSERT_TRUE(fs::exists(kstrSchema)) << kstrSchema;
  EXPECT_EQ(ordantest::RunXmllint(strTicket), 0);
  EXPECT_EQ(
      ordantest::RunProgram(kXmllint, {"--noout", "--nonet", "--relaxng", kstrSchema, strTicket}, nullptr),
      0);

  // The Value of the private initialiser of the name (xmllint ends it with a
  // line feed of its own).
  auto Value = [&](const std::string& krName) {
    std::string strText;
    EXPECT_EQ(ordantest::RunProgram(kXmllint,
                                    {"--nonet", "--xpath",
                                     "string(/*/*[local-name()='ParameterInit' and @name='vq:" + krName +
                                         "']/*[local-name()='Value'])",
                                     strTicket},
                                    &strText),
              0)
        << krName;
    if (!strText.empty() && strText.back() == '\n') strText.pop_back();
    return strText;
  };
  EXPECT_EQ(Value("JobOrdanJtkfJobTicket"),
            "<![CDATA[\n" + ReadAll(m_strFolder + "/jobticket.xml") + "\n]]>");
  const std::string strSnapshot = m_strFolder + "/snapshot.txt";
  std::ofstream(strSnapshot, std::ios::binary) << Value("PageDevmodeSnapshot");
  std::string strDecoded;
  ASSERT_EQ(ordantest::RunProgram(kBase64, {"-d", strSnapshot}, &strDecoded), 0);
  const std::string strDevmode = ReadAll(m_strFolder + "/devmode.bin");
  EXPECT_GT(strDevmode.size(), 220u);
  EXPECT_TRUE(strDecoded == strDevmode)
      << strDecoded.size() << " bytes decoded, " << strDevmode.size() << " saved";
}

// The installation configures the machine's default PDL-encryption password:
// 29 printable characters, a new one for each fresh machine.
TEST_F(SampleModelProgramTest, TheInstallationConfiguresTheDefaultPdlEncryptionPassword) {
  auto InstalledPassword = [this]() {
    const std::string strPrevious = plat::PlatformRoot::Get();
    plat::PlatformRoot::Set(m_strFolder + "/root");
    std::u16string strPassword;
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan", 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
      char16_t szValue[64] = {};
      DWORD dwType = 0, cbValue = sizeof(szValue);
      if (RegQueryValueExW(hKey, u"PDLEncryptionKey", nullptr, &dwType, reinterpret_cast<LPBYTE>(szValue), &cbValue) ==
              ERROR_SUCCESS &&
          dwType == REG_SZ)
        strPassword = szValue;
      RegCloseKey(hKey);
    }
    plat::PlatformRoot::Set(strPrevious);
    return strPassword;
  };
  std::vector<std::string> vLines;
  ASSERT_EQ(Run(vLines), 0);
  const std::u16string strFirst = InstalledPassword();
  ASSERT_EQ(strFirst.size(), 29u);
  for (char16_t ch : strFirst) EXPECT_TRUE(ch > 0x20 && ch < 0x7F) << int(ch);
  ASSERT_EQ(Run(vLines), 0);
  const std::u16string strSecond = InstalledPassword();
  EXPECT_EQ(strSecond.size(), 29u);
  EXPECT_NE(strSecond, strFirst);
}

// The XPS job's ticket, made by the print ticket provider's module loaded
// from the sample driver folder (with the UI and workflow plug-ins beside
// it): plain XML, no PJL line, the XPS document format, the job's two
// copies printed two-sided on the long edge from its tray, and xmllint
// accepts it.
TEST_F(SampleModelRunTest, AnXpsJobGetsAPlainXmlJobTicketThroughTheInstalledProvider) {
  std::vector<std::string> vLines;
  ASSERT_EQ(Ran(vLines), 0);
  ASSERT_EQ(vLines.size(), kcLines);
  const std::string strTicket = m_strFolder + "/xpsjobticket.xml";
  EXPECT_EQ(vLines[5], strTicket);
  const std::string strText = ReadAll(strTicket);
  EXPECT_EQ(strText.rfind("<?xml", 0), 0u) << strText;
  EXPECT_EQ(strText.find("@PJL"), std::string::npos) << strText;
  EXPECT_NE(strText.find("<jtkf "), std::string::npos) << strText;
  EXPECT_NE(strText.find(">application/vnd.ms-xpsdocument<"), std::string::npos) << strText;
  // The job's choices, as devmode.bin holds them, reach the XPS job's ticket.
  EXPECT_NE(strText.find("<copies syntax=\"integer\">2</copies>"), std::string::npos) << strText;
  EXPECT_NE(strText.find("<sides syntax=\"keyword\">two-sided-long-edge</sides>"), std::string::npos)
      << strText;
  // And its tray, the DEVMODE's automatic one, with the media asked.
  for (const char* kpsz : {"<input-tray syntax=\"keyword\">automatic</input-tray>",
                           "<media-type syntax=\"keyword\">stationery</media-type>"})
    EXPECT_NE(strText.find(kpsz), std::string::npos) << strText;
  for (const char* pszModule : {"ticketsvc.dll", "dlgplug.dll", "flowplug.dll"}) {
    std::error_code ec;
    bool fInstalled = false;
    for (const auto& krEntry : fs::recursive_directory_iterator(m_strFolder + "/root", ec))
      if (krEntry.path().filename() == pszModule) fInstalled = true;
    EXPECT_TRUE(fInstalled) << pszModule << " is in the sample driver folder";
  }
  const int iStatus = ordantest::RunXmllint(strTicket);
  if (iStatus < 0) ORDAN_PEER_MISSING("xmllint");
  EXPECT_EQ(iStatus, 0);
}

// PJL accepts blanks around "="; the lines are compared without them.
std::string WithoutBlanksAroundEquals(std::string strLine) {
  for (size_t pos; (pos = strLine.find(" =")) != std::string::npos;) strLine.erase(pos, 1);
  for (size_t pos; (pos = strLine.find("= ")) != std::string::npos;) strLine.erase(pos + 1, 1);
  return strLine;
}

TEST_F(SampleModelRunTest, APostScriptJobIsFramedByPjlAndItsThreePagesAreRenderedOnA4) {
  std::vector<std::string> vLines;
  ASSERT_EQ(Ran(vLines), 0);
  ASSERT_EQ(vLines.size(), kcLines);
  EXPECT_EQ(vLines[kiJobLine], m_strFolder + "/job.prn");
  ASSERT_TRUE(fs::exists(vLines[kiJobLine]));
  const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(ReadAll(vLines[kiJobLine]));
  EXPECT_TRUE(koJob.fFramed);
  struct Case {
    const char* pszLineStart;
    size_t cLines;
  } const kaCases[] = {
      {"@PJL JOB", 1},
      {"@PJL EOJ", 1},
      {"@PJL ENTER LANGUAGE=POSTSCRIPT", 1},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszLineStart);
    size_t cFound = 0;
    for (const std::string& krLine : koJob.vPjlLines)
      if (WithoutBlanksAroundEquals(krLine).rfind(c.pszLineStart, 0) == 0) ++cFound;
    EXPECT_EQ(cFound, c.cLines);
  }
  ASSERT_FALSE(koJob.vPjlLines.empty());
  // The job's name opens the job and the end of job closes it.
  EXPECT_EQ(koJob.vPjlLines.front(), "@PJL JOB NAME = \"Sample document\"");
  EXPECT_EQ(koJob.vPjlLines.back(), "@PJL EOJ");
  EXPECT_NE(koJob.strPostScript.find("%!PS-Adobe-3.0\n"), std::string::npos);

  // The job's paper is A4, asked of the device (not left to Ghostscript's
  // default paper): 595 x 842 points, pixels at 72 dpi.
  EXPECT_NE(koJob.strPostScript.find("<< /PageSize [595 842] >> setpagedevice"), std::string::npos);
  for (size_t i = kiJobLine + 1; i < kiJobLine + 4; ++i) {
    const std::string kstrPage = m_strFolder + "/page-" + std::to_string(i - kiJobLine) + ".png";
    SCOPED_TRACE(kstrPage);
    EXPECT_EQ(vLines[i], kstrPage);
    ASSERT_TRUE(fs::exists(kstrPage));
    const pjlpostscriptjob::PngSize koSize = pjlpostscriptjob::ReadPngSize(kstrPage);
    EXPECT_EQ(koSize.uWidth, 595u);
    EXPECT_EQ(koSize.uHeight, 842u);
    // Each page is its own: its line names its number (three byte-equal
    // pages once showed a one-page job three times).
    const std::string kstrLine = "(Core driver page " + std::to_string(i - kiJobLine) + " of 3) show";
    EXPECT_NE(koJob.strPostScript.find(kstrLine), std::string::npos) << kstrLine;
  }
  EXPECT_NE(ReadAll(m_strFolder + "/page-1.png"), ReadAll(m_strFolder + "/page-2.png"));
  EXPECT_NE(ReadAll(m_strFolder + "/page-2.png"), ReadAll(m_strFolder + "/page-3.png"));
  EXPECT_FALSE(fs::exists(m_strFolder + "/page-4.png"));
}

// Copies asked of printjob reach the printer once: the universal printer's
// job has no ticket, so its PostScript asks them, and Ghostscript prints
// the three pages that many times; the learned printer's ticket carries
// the count and its PostScript asks one copy, so the device does not make
// them again. A booklet (the three pages on the two sides of one sheet)
// counts its copies once as well.
TEST_F(SampleModelRunTest, CopiesArePrintedOnceWhetherTheTicketOrThePostScriptCarriesThem) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("gs (ghostscript)");
  std::vector<std::string> vLines;
  ASSERT_EQ(Ran(vLines), 0);
  const struct {
    const char* pszPrinter;
    const char* pszCopies;
    size_t cPages;
    const char* pszTicketCopies;  // null: the job has no ticket
    bool fBooklet;
  } kaCases[] = {{"Ordan Universal PostScript", "3", 9, nullptr, false},
                 {"Ordan Universal PostScript", "1", 3, nullptr, false},
                 {"Ordan Office C5540 MFP", "3", 3, "<copies syntax=\"integer\">3</copies>", false},
                 {"Ordan Universal PostScript", "3", 6, nullptr, true},
                 {"Ordan Office C5540 MFP", "3", 2, "<copies syntax=\"integer\">3</copies>", true}};
  const fs::path kProgramFolder = fs::path(ProgramPath()).parent_path();
  for (size_t i = 0; i < std::size(kaCases); ++i) {
    const auto& c = kaCases[i];
    SCOPED_TRACE(std::string(c.pszPrinter) + ", copies " + c.pszCopies + (c.fBooklet ? ", a booklet" : ""));
    const std::string kstrJob = m_strFolder + "/copies-" + std::to_string(i) + ".prn";
    std::vector<std::string> vArgs{"ORDAN_PLATFORM_ROOT=" + m_strFolder + "/root",
                                   "LD_LIBRARY_PATH=" + kProgramFolder.string(),
                                   (kProgramFolder / "printjob").string(),
                                   "--copies",
                                   c.pszCopies,
                                   "--output",
                                   kstrJob};
    if (c.fBooklet) vArgs.insert(vArgs.end(), {"-o", "kvnd-booklet=true"});
    vArgs.insert(vArgs.end(), {c.pszPrinter, ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart("/usr/bin/env", vArgs, m_strFolder, m_strFolder);
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(ReadAll(kstrJob));
    std::string strTicket;
    for (const std::string& krLine : koJob.vPjlLines)
      if (krLine.rfind("@PJL VTKQ ", 0) == 0) strTicket += krLine + "\n";
    if (c.pszTicketCopies == nullptr)
      EXPECT_EQ(strTicket, "");
    else
      EXPECT_NE(strTicket.find(c.pszTicketCopies), std::string::npos) << strTicket;
    std::string strPs = koJob.strPostScript;
    if (strPs.find("/RRCustomProcs") != std::string::npos)
      strPs = ReadAll(ordantest::SourceDir() + "/tools/samplemodel/data/DeviceProcset.ps") + strPs;
    EXPECT_EQ(pjlpostscriptjob::Render(strPs, m_strFolder + "/copies-" + std::to_string(i), 10).size(), c.cPages);
  }
}

// One colour per job: on the universal printer and on both office printers
// (all drive colour devices) the PostScript asks the colour model the job's
// colour choice names, the job ticket, where the printer takes one, names
// that choice, and the saved DEVMODE's dmColor says it too; for the account
// that runs the program and for one new to the machine, neither an
// administrator. A DEVMODE asking for monochrome (dmColor 1, as an
// application asks) prints in grey in every part.
TEST_F(SampleModelRunTest, EveryPrintersJobSaysTheColourItsUserChoseInEveryPart) {
  std::vector<std::string> vLines;
  ASSERT_EQ(Ran(vLines), 0);
  const std::string kstrJob = m_strFolder + "/colour.prn", kstrSaved = m_strFolder + "/colour.bin";
  const std::string kstrText = ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt";
  constexpr size_t kDmColor = 92;
  // What each part of the job says: the set-up's colour model, the ticket's
  // colour effects ("" without a ticket), the saved dmColor.
  auto fnSays = [&](const char* pszPrinter, const char* pszAccount, const std::vector<std::string>& krvSettings,
                    std::string& rstrModel, std::string& rstrTicket, int& riDmColor) {
    std::vector<std::string> vArgs = krvSettings;
    vArgs.insert(vArgs.end(), {"--save-devmode", kstrSaved, "--output", kstrJob, pszPrinter, kstrText});
    std::error_code ec;
    fs::remove(kstrJob, ec);
    const ordantest::ProgramOutcome koRun = PrintjobAs(m_strFolder, pszAccount, vArgs);
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    const std::string kstrAll = ReadAll(kstrJob);
    const std::string kstrPostScript = pjlpostscriptjob::SplitJob(kstrAll).strPostScript;
    const std::string kstrRequest = "<< /ProcessColorModel /";
    const size_t kAt = kstrPostScript.find(kstrRequest);
    rstrModel = kAt == std::string::npos ? std::string()
                                         : kstrPostScript.substr(kAt + kstrRequest.size(),
                                                                 kstrPostScript.find('>', kAt) - kAt - kstrRequest.size());
    const std::string kstrEffects = "<color-effects-type syntax=\"keyword\">";
    const size_t kTicketAt = kstrAll.find(kstrEffects);
    rstrTicket = kTicketAt == std::string::npos
                     ? std::string()
                     : kstrAll.substr(kTicketAt + kstrEffects.size(),
                                      kstrAll.find('<', kTicketAt + 1) - kTicketAt - kstrEffects.size());
    const std::string kstrSavedDevmode = ReadAll(kstrSaved);
    ASSERT_GT(kstrSavedDevmode.size(), kDmColor + 1);
    riDmColor = uint8_t(kstrSavedDevmode[kDmColor]) | (uint8_t(kstrSavedDevmode[kDmColor + 1]) << 8);
  };
  const struct {
    const char* pszAccount;
    const char* pszSetting;  // null: the printer's default
    bool fGrey;
  } kaCases[] = {{nullptr, nullptr, false},
                 {nullptr, "output-color.helper=force-mono-output", true},
                 {"yves", "color-effects-type=color", false},
                 {"yves", "color-effects-type=monochrome-grayscale", true}};
  for (const char* pszPrinter : {"Ordan Universal PostScript", "Ordan Office C5540 MFP", "Ordan Office C5540 MFP XPS"}) {
    const bool kfTicket = std::string(pszPrinter) != "Ordan Universal PostScript";
    for (const auto& c : kaCases) {
      SCOPED_TRACE(std::string(pszPrinter) + ", " + (c.pszAccount != nullptr ? c.pszAccount : "own account") + ", " +
                   (c.pszSetting != nullptr ? c.pszSetting : "default colour"));
      std::vector<std::string> vSettings;
      if (c.pszSetting != nullptr) vSettings = {"--setting", c.pszSetting};
      std::string strModel, strTicket;
      int iDmColor = 0;
      fnSays(pszPrinter, c.pszAccount, vSettings, strModel, strTicket, iDmColor);
      EXPECT_EQ(strModel, c.fGrey ? "DeviceGray" : "DeviceCMYK");
      EXPECT_EQ(strTicket, !kfTicket ? "" : c.fGrey ? "monochrome-grayscale" : "color");
      EXPECT_EQ(iDmColor, c.fGrey ? 1 : 2);
    }
  }
  // The printer's own DEVMODE, turned to monochrome as an application turns
  // it, with no setting given.
  for (const char* pszPrinter : {"Ordan Universal PostScript", "Ordan Office C5540 MFP", "Ordan Office C5540 MFP XPS"}) {
    SCOPED_TRACE(std::string(pszPrinter) + ", dmColor 1");
    const bool kfTicket = std::string(pszPrinter) != "Ordan Universal PostScript";
    std::string strModel, strTicket;
    int iDmColor = 0;
    fnSays(pszPrinter, nullptr, {}, strModel, strTicket, iDmColor);
    std::string strDevmode = ReadAll(kstrSaved);
    strDevmode[kDmColor] = 1;
    strDevmode[kDmColor + 1] = 0;
    const std::string kstrMono = m_strFolder + "/colour-mono.bin";
    std::ofstream(kstrMono, std::ios::binary) << strDevmode;
    fnSays(pszPrinter, nullptr, {"--devmode", kstrMono}, strModel, strTicket, iDmColor);
    EXPECT_EQ(strModel, "DeviceGray");
    EXPECT_EQ(strTicket, kfTicket ? "monochrome-grayscale" : "");
    EXPECT_EQ(iDmColor, 1);
  }
}

// The universal printer is learned once, by the set-up; every account that
// uses it later, the one who runs the program as well as one new to the
// machine, none with administrator rights, gets the learned device's model:
// its sides and paper sizes in the settings, and a job that asks for them
// carries them in its PostScript.
TEST_F(SampleModelRunTest, EveryAccountGetsTheUniversalPrintersLearnedModel) {
  std::vector<std::string> vLines;
  ASSERT_EQ(Ran(vLines), 0);
  const std::string kstrJob = m_strFolder + "/universal.prn";
  const struct {
    const char* pszWho;
    const char* pszAccount;
  } kaAccounts[] = {{"the program's own account", nullptr}, {"a new account", "zed"}};
  for (const auto& c : kaAccounts) {
    SCOPED_TRACE(c.pszWho);
    const ordantest::ProgramOutcome koSettings =
        PrintjobAs(m_strFolder, c.pszAccount, {"--help-settings", "Ordan Universal PostScript"});
    ASSERT_EQ(koSettings.iStatus, 0) << koSettings.strErr;
    for (const char* pszLine : {"sides: one-sided, two-sided-long-edge, two-sided-short-edge (default one-sided)\n",
                                "media-size-name: iso-a3, iso-a4, iso-a5, na-letter, na-legal, Mixed_Sizes (default "
                                "iso-a4)\n"})
      EXPECT_NE(koSettings.strOut.find(pszLine), std::string::npos) << pszLine << koSettings.strOut;
    std::error_code ec;
    fs::remove(kstrJob, ec);
    const ordantest::ProgramOutcome koRun =
        PrintjobAs(m_strFolder, c.pszAccount, {"--sides", "two-sided-long-edge", "--setting", "media-size-name=iso-a3",
                                  "--output", kstrJob, "Ordan Universal PostScript",
                                  ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strErr;
    const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(ReadAll(kstrJob));
    EXPECT_NE(koJob.strPostScript.find("<< /Duplex true /Tumble false >> setpagedevice"), std::string::npos);
    EXPECT_NE(koJob.strPostScript.find("<< /PageSize [842 1191] >> setpagedevice"), std::string::npos);
  }
}
