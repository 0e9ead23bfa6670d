// The monitor as its own process from its start for a printed job to its
// exit: the sample printer installed, the device a loopback one (snmpd for
// its identity, the web server for its job pages), the started program
// follows the job until the device completes it, shows its pop-up (saved as
// PNG) and ends once the pop-up has closed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DataModelIds.h"
#include "Gdi.h"
#include "GdiSurface.h"
#include "FreshPlatformRoot.h"
#include "LoopbackHttpServer.h"
#include "PeerProgram.h"
#include "PlatformProcessLaunch.h"
#include "ProcessAdministrator.h"
#include "Registry.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "DeviceSettingsManager.h"
#include "Printer.h"
#include "PortMonitorTestScope.h"
#include "SampleMainPrinter.h"
#include "SamplePrinterConfiguration.h"
#include "SampleProductData.h"
#include "DevicelessSamplePrinter.h"
#include "SpoolerMonitors.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"
#include "SnmpdPeer.h"
#include "SourceTree.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "TestProcess.h"
#include "WaitForWork.h"

namespace DM = DataModelIds;

extern char** environ;

namespace {

constexpr char16_t kszPrinter[] = u"Sample Monitor Printer";
constexpr char kszDeviceAddress[] = "192.0.2.58";

std::string ReadAll(const std::string& krstrPath) {
  std::ifstream in(krstrPath, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string Utf8(const std::u16string& krstr) {
  std::string str;
  for (char16_t ch : krstr) str.push_back(static_cast<char>(ch));  // the lines here are ASCII
  return str;
}

// The sample product on a Tarvos platform whose device lists its jobs, and
// the driver's languages.
bool InstallTarvosProduct(HANDLE hPrinter, const std::string& krstrRoot) {
  const std::filesystem::path kPackage = krstrRoot + "/package";
  std::filesystem::copy(ordantest::SourceDir() + "/environment/tests/data/ProductDataFixture", kPackage,
                        std::filesystem::copy_options::recursive);
  std::string strModels = ReadAll((kPackage / "V5.0/models.map").string());
  const size_t kVersion = strModels.find("PLATFORMVERSION: 2.5");
  if (kVersion == std::string::npos) return false;
  strModels.replace(kVersion, 20, "PLATFORMVERSION: 3.7");
  std::ofstream(kPackage / "V5.0/models.map", std::ios::binary | std::ios::trunc) << strModels;
  return sampleproduct::InstallPackage(hPrinter, kPackage) &&
         sampleproduct::InstallLanguages(hPrinter, ordantest::TestProgramFolder());
}

// The device's job notification on, its address set by hand in the device
// settings (the port is no network port).
void SaveDeviceSettings(HANDLE hPrinter) {
  AttributeBytesIndexedList oDevice;
  oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NOTIFICATION), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_NOTIFICATION_ON)));
  oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_COMMUNICATION), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_DEVICE_BIDI_COMMUNICATION_MANUAL)));
  oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_IP_ADDRESS), AttributeBytesStringValue(CXString(u"192.0.2.58")));
  AttributeBytesRawList oRaw;
  oRaw.ImportFromIndexedList(oDevice);
  Printer oPrinter(hPrinter);
  DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
}

class MonitorEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("mondeskjob", u"monitoradmin", true));
    std::filesystem::create_directories(m_oRoot.Root() + "/drive_c");
    // The driver carries the monitor program and the workflow plug-in.
    const std::filesystem::path kDriver = m_oRoot.Root() + "/drive_c/D";
    std::filesystem::create_directories(kDriver);
    for (const char* psz : {"mondesk.exe", "mondesk.exe.rsrc", "flowplug.dll", "flowplug.dll.rsrc"})
      std::filesystem::copy_file(ordantest::TestProgramFolder() + "/" + psz, kDriver / psz,
                                 std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Sample Monitor Driver", u"C:\\D\\core.dll",
                                                std::u16string(u"C:\\D\\mondesk.exe") + u'\0' + u"C:\\D\\flowplug.dll"));
    m_hPrinter = ordantest::AddTestPrinter(kszPrinter, u"LPT1:", u"Sample Monitor Driver");
    ASSERT_NE(m_hPrinter, nullptr);
    const DWORD kdwWorkflow = 3;
    ASSERT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"XWorkflowDLL", REG_DWORD,
                                reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&kdwWorkflow)), sizeof(kdwWorkflow)),
              DWORD(0));
    ASSERT_TRUE(sampleproduct::SetIdentity(m_hPrinter, u"pclxl"));
    ASSERT_TRUE(InstallTarvosProduct(m_hPrinter, m_oRoot.Root()));
    SaveDeviceSettings(m_hPrinter);
  }
  void TearDown() override {
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    // What a started monitor started in turn (a browser) writes in the root
    // until it ends: each monitor's process group ends before the root goes.
    for (pid_t pid : m_vStarted) kill(-pid, SIGKILL);
    m_oRoot.Leave();
  }
  // Starts the monitor with the arguments its starters give it, the device's
  // address mapped to the loopback device; its standard error is its log.
  // The browser log's line of the status tab's page once drawn, empty when
  // none was within 30 s. The page reaches the browser once the window is
  // up; the shown tab's file is awaited with it: the monitor makes it before
  // it writes it.
  static std::string StatusPageDrawn(const std::string& krstrBrowserLog, const std::string& krstrShown) {
    std::string strLine;
    for (int i = 0; i < 600 && (strLine.empty() || ReadAll(krstrShown).empty()); ++i) {
      std::istringstream in(ReadAll(krstrBrowserLog));
      // The page drawn: the line of its sending comes before.
      for (std::string str; std::getline(in, str);)
        if (str.rfind("navigating\t", 0) != 0 && str.find("HTMSt.htm") != std::string::npos) strLine = str;
      if (strLine.empty() || ReadAll(krstrShown).empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return strLine;
  }
  pid_t Start(const std::u16string& krstrLine, int iDevicePort, const std::vector<std::string>& krvExtra = {}) {
    const std::string kstrProgram = m_oRoot.Root() + "/drive_c/D/mondesk.exe";
    std::u16string strProgram;
    std::vector<std::u16string> vArguments;
    if (!plat::SplitCommandLine(krstrLine.c_str(), strProgram, vArguments)) return -1;
    std::vector<std::string> vArgs{kstrProgram};
    for (const std::u16string& krstr : vArguments) vArgs.push_back(Utf8(krstr));
    std::vector<char*> vArgv;
    for (std::string& rstr : vArgs) vArgv.push_back(rstr.data());
    vArgv.push_back(nullptr);
    // An extra variable replaces the inherited one of its name.
    auto Replaced = [&krvExtra](const char* psz) {
      for (const std::string& krstr : krvExtra) {
        const size_t kcchName = krstr.find('=');
        if (kcchName != std::string::npos && std::strncmp(psz, krstr.c_str(), kcchName + 1) == 0) return true;
      }
      return false;
    };
    std::vector<std::string> vEnvironment;
    for (char** pp = environ; *pp != nullptr; ++pp)
      if (!Replaced(*pp) && std::strncmp(*pp, "TMPDIR=", 7) != 0) vEnvironment.emplace_back(*pp);
    // Its temporary files (the browser's pages, the session's socket) in the
    // root, which goes with the test: the monitor is killed, not ended.
    const std::string kstrTemporary = m_oRoot.Root() + "/tmp";
    std::error_code oIgnored;
    std::filesystem::create_directories(kstrTemporary, oIgnored);
    vEnvironment.push_back("TMPDIR=" + kstrTemporary);
    vEnvironment.push_back("ORDAN_DEVLINK_LOOPBACK_PEERS=" + std::string(kszDeviceAddress) + "=" +
                           std::to_string(iDevicePort) + m_strOtherPeers);
    vEnvironment.push_back("ORDAN_TRACKWELL_POPUP_PNG=" + PopupPng());
    // The platform's process creation hands the started program its exact line.
    vEnvironment.push_back("ORDAN_PLATFORM_COMMAND_LINE=" + Utf8(krstrLine));
    vEnvironment.push_back("LD_LIBRARY_PATH=" + ordantest::TestProgramFolder());
    // Its pause before following the job, and the pop-up's ticks (each still
    // counted as 62 ms), shortened: their length is not what is tested.
    vEnvironment.push_back("ORDAN_TEST_MONDESK_START_DELAY_MS=1000");
    vEnvironment.push_back("ORDAN_TEST_MONDESK_POPUP_TICK_MS=5");
    vEnvironment.insert(vEnvironment.end(), krvExtra.begin(), krvExtra.end());
    std::vector<char*> vEnvp;
    for (std::string& rstr : vEnvironment) vEnvp.push_back(rstr.data());
    vEnvp.push_back(nullptr);
    posix_spawn_file_actions_t oActions;
    posix_spawn_file_actions_init(&oActions);
    if (m_fdStandardError >= 0)
      posix_spawn_file_actions_adddup2(&oActions, m_fdStandardError, STDERR_FILENO);
    else
      posix_spawn_file_actions_addopen(&oActions, STDERR_FILENO, Log().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A process group of its own, with what it starts.
    posix_spawnattr_t oAttributes;
    posix_spawnattr_init(&oAttributes);
    posix_spawnattr_setflags(&oAttributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&oAttributes, 0);
    pid_t pid = 0;
    const int kiError = posix_spawn(&pid, kstrProgram.c_str(), &oActions, &oAttributes, vArgv.data(), vEnvp.data());
    posix_spawnattr_destroy(&oAttributes);
    posix_spawn_file_actions_destroy(&oActions);
    if (kiError != 0) return -1;
    m_vStarted.push_back(pid);
    return pid;
  }
  // The exit status, -1 when the program has not ended within the time.
  static int WaitForExit(pid_t pid, int iSeconds) {
    for (int i = 0; i < iSeconds * 20; ++i) {
      int iStatus = 0;
      if (waitpid(pid, &iStatus, WNOHANG) == pid) return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -2;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  // Follows the job of the line until the device ends it with the reason
  // given; the pop-up then says the text given.
  void FollowOneJob(const std::u16string& krstrLine, const char* pszCompletionReason = "job-completed-successfully",
                    const char* pszAnnounced = "The job has finished printing.");  // text 1698
  std::string PopupPng() const { return m_oRoot.Root() + "/drive_c/popup.png"; }
  std::string Log() const { return m_oRoot.Root() + "/mondesk.log"; }
  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
  std::string m_strOtherPeers;  // ";address=port" entries of other hosts
  int m_fdStandardError = -1;   // the monitor's standard error instead of the log
  std::vector<pid_t> m_vStarted;  // the monitors started, each its process group's leader
};

// The device the status view shows: its agent names it, its web server
// answers a blank device page.
void StartStatusDevice(ordantest::LoopbackHttpServer& roWeb, ordantest::SnmpdPeer& roAgent) {
  ASSERT_TRUE(roAgent.Start(".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.9999.1\n"
                            ".1.3.6.1.2.1.1.1.0 string Ordan Sample 5000 Plus\n"
                            ".1.3.6.1.2.1.1.6.0 string Room 4\n",
                            roWeb.Port()));
  ordantest::LoopbackHttpServer::Answer oBlank;
  oBlank.strBody = "<?xml version=\"1.0\"?><device><version>1</version></device>";
  for (int i = 0; i < 40; ++i) roWeb.QueueAnswer("/device.xml", oBlank);
}

void MonitorEndToEndTest::FollowOneJob(const std::u16string& krstrLine, const char* pszCompletionReason,
                                       const char* pszAnnounced) {
  // The device: its web server and, on the same port number, its agent.
  ordantest::LoopbackHttpServer oWeb;
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.9999.1\n"
                           ".1.3.6.1.2.1.1.1.0 string Ordan Sample 5000 Plus\n",
                           oWeb.Port()));
  // The device answers its completed-jobs page, then its active-jobs page,
  // each cycle: first the job is printing, then it is completed.
  const auto Page = [](const char* pszList, const std::string& krstrJobs) {
    ordantest::LoopbackHttpServer::Answer o;
    o.strBody = std::string("<?xml version=\"1.0\"?><device><version>1</version><") + pszList + ">" + krstrJobs +
                "</" + pszList + "></device>";
    return o;
  };
  const std::string kstrActive =
      "<job><clientjobID>K7431</clientjobID><jobName>report.txt</jobName><activeReason>job-printing</activeReason>"
      "<submissionTime>0</submissionTime><copies>1</copies><jobID>31</jobID></job>";
  const std::string kstrCompleted =
      std::string("<job><clientjobID>K7431</clientjobID><jobName>report.txt</jobName><completionReason>") +
      pszCompletionReason + "</completionReason><completionTime>0</completionTime></job>";
  // Its restrictions and paper types are asked first, answered blank.
  ordantest::LoopbackHttpServer::Answer oBlank;
  oBlank.strBody = "<?xml version=\"1.0\"?><device><version>1</version></device>";
  oWeb.QueueAnswer("/device.xml", oBlank);
  oWeb.QueueAnswer("/device.xml", oBlank);
  oWeb.QueueAnswer("/device.xml", Page("completedJobs", ""));
  oWeb.QueueAnswer("/device.xml", Page("activeJobs", kstrActive));
  for (int i = 0; i < 40; ++i) {
    oWeb.QueueAnswer("/device.xml", Page("completedJobs", kstrCompleted));
    oWeb.QueueAnswer("/device.xml", Page("activeJobs", ""));
  }
  const pid_t kPid = Start(krstrLine, oWeb.Port());
  ASSERT_GT(kPid, 0);
  // The pop-up of the completed job shows, fades and closes; then the
  // monitor, left with nothing to follow, ends.
  const int kiExit = WaitForExit(kPid, 60);
  std::string strLog = ReadAll(Log());
  for (const auto& kr : oWeb.Requests()) strLog += "\nrequest " + kr.strPath + "?" + kr.strQuery;
  EXPECT_EQ(kiExit, 0) << strLog;
  ASSERT_TRUE(std::filesystem::exists(PopupPng())) << strLog;
  EXPECT_EQ(ReadAll(PopupPng() + ".txt"), pszAnnounced);
  // The picture: its corners cut away by its shape; the completed job's
  // template (three lines) of its size, kept beside the tests.
  std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(PopupPng().c_str());
  ASSERT_TRUE(sp);
  auto AlphaAt = [&](int x, int y) { return sp->Bits()[(static_cast<size_t>(y) * sp->Width() + x) * 4 + 3]; };
  EXPECT_EQ(AlphaAt(0, 0), 0);
  EXPECT_EQ(AlphaAt(200, 50), 255);
  if (std::strcmp(pszCompletionReason, "job-completed-successfully") == 0) {
    ASSERT_EQ(sp->Width(), 400);
    ASSERT_EQ(sp->Height(), 97);
    std::filesystem::copy_file(PopupPng(), "TrackwellEndToEndPopup.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The device was followed: its completed jobs asked more than once.
  int cCompletedPages = 0;
  for (const auto& kr : oWeb.Requests()) cCompletedPages += kr.strQuery.find("completedjobstatus=1") == 0 ? 1 : 0;
  EXPECT_GE(cCompletedPages, 2) << strLog;
}

// The lines the UI plug-in's document events give the monitor for a job
// with a key: the device's address from the job, or none (the monitor then
// takes the printer's).
// One test each, as each follows its job for several seconds.
class MonitorEndToEndJobTest : public MonitorEndToEndTest, public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(MonitorEndToEndJobTest, TheStartedMonitorFollowsTheJobUntilTheDeviceCompletesItThenPopsUpAndEnds) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  SCOPED_TRACE(Utf8(GetParam()));
  FollowOneJob(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    JobLines, MonitorEndToEndJobTest,
    ::testing::Values(u"C:\\D\\mondesk.exe \"Sample Monitor Printer\" \"K7431\" \"report.txt\" \"192.0.2.58\"0\"",
                      u"C:\\D\\mondesk.exe \"Sample Monitor Printer\" \"K7431\" \"report.txt\" \"\"0\""));

// A job the user cancels at the device's panel: the device lists it
// completed with that reason, and the monitor announces it cancelled instead
// of waiting for it, then ends.
TEST_F(MonitorEndToEndTest, AJobCancelledAtTheDevicesPanelIsAnnouncedCancelledAndTheMonitorEnds) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  FollowOneJob(u"C:\\D\\mondesk.exe \"Sample Monitor Printer\" \"K7431\" \"report.txt\" \"\"0\"", "job-canceled-by-user",
               "The job was canceled.");  // text 1468
}

// A job (its DEVMODE) that names another host: the monitor still follows
// the printer's own device and never contacts that host.
TEST_F(MonitorEndToEndTest, AHostTheJobNamesIsNotContactedWhenItIsNotThePrintersDevice) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::LoopbackHttpServer oElsewhere;
  ordantest::SnmpdPeer oElsewhereAgent;
  ASSERT_TRUE(oElsewhereAgent.Start(".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253.8.1\n", oElsewhere.Port()));
  m_strOtherPeers = ";192.0.2.99=" + std::to_string(oElsewhere.Port());
  FollowOneJob(u"C:\\D\\mondesk.exe \"Sample Monitor Printer\" \"K7431\" \"report.txt\" \"192.0.2.99\"0\"");
  EXPECT_TRUE(oElsewhere.Requests().empty());
}

// The program opened on its status view: its tracker window shows the status
// tab, whose page the hosted browser stand-in is sent to. The started
// process's stand-in writes its navigations to a log file of the state root
// and the tab tells whether the browser's window is on the screen (their
// test switches); both are read here.
TEST_F(MonitorEndToEndTest, TheStartedMonitorsStatusViewShowsTheWrittenPageInTheHostedBrowser) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::LoopbackHttpServer oWeb;
  ordantest::SnmpdPeer oAgent;
  StartStatusDevice(oWeb, oAgent);
  const std::string kstrBrowserLog = m_oRoot.Root() + "/browser.log";
  const std::string kstrShown = m_oRoot.Root() + "/statustab.txt";
  const pid_t kPid = Start(u"C:\\D\\mondesk.exe \"Sample Monitor Printer\" \"/s\"", oWeb.Port(),
                           {"ORDAN_WEBBROWSER_LOG=" + kstrBrowserLog, "ORDAN_TRACKWELL_STATUS_SHOWN=" + kstrShown});
  ASSERT_GT(kPid, 0);
  const std::string strLine = StatusPageDrawn(kstrBrowserLog, kstrShown);
  int iStatus = 0;
  const bool kbStillRunning = waitpid(kPid, &iStatus, WNOHANG) == 0;
  kill(kPid, SIGKILL);
  waitpid(kPid, nullptr, 0);
  ASSERT_FALSE(strLine.empty()) << ReadAll(Log()) << ReadAll(kstrBrowserLog);
  // The program stays with its window; the browser was sent to the page and
  // its window shows it on the shown tab.
  EXPECT_TRUE(kbStillRunning);
  const std::string kstrAddress = strLine.substr(strLine.rfind('\t') + 1);
  EXPECT_EQ(0u, strLine.find("navigate\t")) << strLine;
  EXPECT_EQ("1\t" + kstrAddress + "\n", ReadAll(kstrShown));
  // The address is the page file in the user's temporary folder, written
  // from the template with the printer's name.
  std::string strPath = kstrAddress;
  for (char& c : strPath) c = c == '\\' ? '/' : c;
  ASSERT_GT(strPath.size(), 2u);
  ASSERT_EQ(':', strPath[1]) << kstrAddress;
  const char kDrive = static_cast<char>(std::tolower(static_cast<unsigned char>(strPath[0])));
  const std::string kstrFile = m_oRoot.Root() + "/drive_" + std::string(1, kDrive) + strPath.substr(2);
  const std::string kstrPage = ReadAll(kstrFile);
  ASSERT_FALSE(kstrPage.empty()) << kstrFile;
  EXPECT_EQ(0u, kstrPage.find("\xEF\xBB\xBF")) << "UTF-8 with its byte-order mark";
  EXPECT_NE(std::string::npos, kstrPage.find("Sample Monitor Printer")) << kstrFile;
  // Started by a program, not at a terminal: nothing said.
  EXPECT_EQ("", ReadAll(Log()));
}

// Ctrl-C or SIGTERM ends the monitor as closing it does: it says so, ends
// with 128 + the signal, and its browser's profile and its window-lookup
// socket go with it (a kill by the signal left both in the temporary folder).
TEST_F(MonitorEndToEndTest, AnInterruptedMonitorEndsInWordsAndLeavesNothingInTheTemporaryFolder) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  for (const int kiSignal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(kiSignal);
    ordantest::LoopbackHttpServer oWeb;
    ordantest::SnmpdPeer oAgent;
    StartStatusDevice(oWeb, oAgent);
    const std::string kstrBrowserLog = m_oRoot.Root() + "/browser.log";
    const std::string kstrShown = m_oRoot.Root() + "/statustab.txt";
    std::error_code oIgnored;
    for (const std::string& krstr : {kstrBrowserLog, kstrShown, Log()}) std::filesystem::remove(krstr, oIgnored);
    const pid_t kPid = Start(u"C:\\D\\mondesk.exe \"Sample Monitor Printer\" \"/s\"", oWeb.Port(),
                             {"ORDAN_WEBBROWSER_LOG=" + kstrBrowserLog, "ORDAN_TRACKWELL_STATUS_SHOWN=" + kstrShown});
    ASSERT_GT(kPid, 0);
    const bool kfDrawn = !StatusPageDrawn(kstrBrowserLog, kstrShown).empty();
    kill(kPid, kiSignal);
    int iStatus = 0;
    ordantest::WaitForWork([&] { return waitpid(kPid, &iStatus, WNOHANG) != 0; });
    if (waitpid(kPid, nullptr, WNOHANG) == 0) {
      kill(kPid, SIGKILL);
      waitpid(kPid, nullptr, 0);
      FAIL() << "the monitor did not end";
    }
    ASSERT_TRUE(kfDrawn) << ReadAll(Log());
    EXPECT_TRUE(WIFEXITED(iStatus)) << iStatus;
    EXPECT_EQ(128 + kiSignal, WEXITSTATUS(iStatus));
    EXPECT_EQ("mondesk.exe: interrupted\n", ReadAll(Log()));
    for (const auto& krEntry : std::filesystem::directory_iterator(m_oRoot.Root() + "/tmp", oIgnored))
      ADD_FAILURE() << "left in the temporary folder: " << krEntry.path();
  }
}

// Started by a user at a terminal on a view, the monitor says at once what it
// waits for, then that no desktop here shows its window and how it ends,
// rather than looking hung;
// started to follow a job (the spooler's form, whose terminal may be a
// user's that printed), it says nothing.
TEST_F(MonitorEndToEndTest, StartedAtATerminalTheMonitorSaysNoDesktopShowsItsWindow) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  const struct {
    const char16_t* pszLine;
    const char* pszSaid;
  } kaCases[] = {
      {u"C:\\D\\mondesk.exe \"Sample Monitor Printer\" \"/s\"",
       "mondesk.exe: opening \"Sample Monitor Printer\": asking its device for its status (a few seconds)\r\n"
       "mondesk.exe: watching \"Sample Monitor Printer\"; the window system here is headless, so no desktop shows "
       "its window (Ctrl-C ends it)\r\n"},
      {u"C:\\D\\mondesk.exe \"Sample Monitor Printer\" \"7\" \"report.txt\" \"LPT1:\" \"0\"", ""},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszSaid);
    ordantest::LoopbackHttpServer oWeb;
    ordantest::SnmpdPeer oAgent;
    StartStatusDevice(oWeb, oAgent);
    const int kfdTerminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(kfdTerminal, 0);
    ASSERT_EQ(0, grantpt(kfdTerminal));
    ASSERT_EQ(0, unlockpt(kfdTerminal));
    m_fdStandardError = open(ptsname(kfdTerminal), O_RDWR | O_NOCTTY);
    ASSERT_GE(m_fdStandardError, 0);
    const pid_t kPid = Start(k.pszLine, oWeb.Port());
    close(m_fdStandardError);
    m_fdStandardError = -1;
    ASSERT_GT(kPid, 0);
    fcntl(kfdTerminal, F_SETFL, O_NONBLOCK);
    // The notice, or three seconds of silence (past the job form's start
    // delay).
    std::string strSaid;
    const int kcTries = *k.pszSaid != 0 ? 600 : 60;
    const auto kcLines = std::count(k.pszSaid, k.pszSaid + std::strlen(k.pszSaid), '\n');
    for (int i = 0; i < kcTries && (kcLines == 0 || std::count(strSaid.begin(), strSaid.end(), '\n') < kcLines);
         ++i) {
      char ach[512];
      const ssize_t kcb = read(kfdTerminal, ach, sizeof ach);
      if (kcb > 0) strSaid.append(ach, size_t(kcb));
      else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const bool kfStillRunning = waitpid(kPid, nullptr, WNOHANG) == 0;
    kill(kPid, SIGKILL);
    waitpid(kPid, nullptr, 0);
    close(kfdTerminal);
    if (*k.pszSaid != 0) {
      EXPECT_TRUE(kfStillRunning);
    }
    EXPECT_EQ(k.pszSaid, strSaid);
  }
}

// The usage event of a monitor opened on its view, end to end: the sample
// printer's stored device settings share diagnostic data in the
// administrator's context, the started monitor hands the event to the
// driver's relay program (the real one, beside it in the driver's folder),
// which posts it to the ingestion service (a loopback peer) and, in its
// dump mode, writes what it sent.
TEST_F(MonitorEndToEndTest, TheStartedMonitorsViewSendsOneUsageEventThroughTheRelayProgram) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  if (!ordantest::ProgramExists("/usr/bin/jq")) ORDAN_PEER_MISSING("jq");
  const std::filesystem::path kDriver = m_oRoot.Root() + "/drive_c/D";
  for (const char* psz : {"pulsesvc.exe", "pulsesvc.exe.rsrc"})
    if (std::filesystem::exists(ordantest::TestProgramFolder() + "/" + psz))
      std::filesystem::copy_file(ordantest::TestProgramFolder() + "/" + psz, kDriver / psz,
                                 std::filesystem::copy_options::overwrite_existing);
  {
    AttributeBytesIndexedList oDevice;
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NOTIFICATION), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_NOTIFICATION_ON)));
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_COMMUNICATION), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_DEVICE_BIDI_COMMUNICATION_MANUAL)));
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_IP_ADDRESS), AttributeBytesStringValue(CXString(u"192.0.2.58")));
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SHARE_DIAGNOSTIC_DATA), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED)));
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_SETTINGS_MODE), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_DEV_SETTINGS_MODE_ADMIN_DEV_DEFAULTS_CONTEXT)));
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(oDevice);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  }
  {
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\PrinterDriver\\V5.0\\Telemetry", 0,
                                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
    const std::u16string kstrHost = u"ingest.telemetry.test";
    RegSetValueExW(hKey, u"IngestionHost", 0, REG_SZ, reinterpret_cast<const BYTE*>(kstrHost.c_str()),
                   static_cast<DWORD>((kstrHost.size() + 1) * sizeof(char16_t)));
    RegCloseKey(hKey);
  }
  ordantest::LoopbackHttpServer oIngestion;
  oIngestion.SetBody("/v2/track", "{\"itemsAccepted\":1}");
  ordantest::LoopbackHttpServer oWeb;
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.9999.1\n", oWeb.Port()));
  ordantest::LoopbackHttpServer::Answer oBlank;
  oBlank.strBody = "<?xml version=\"1.0\"?><device><version>1</version></device>";
  for (int i = 0; i < 40; ++i) oWeb.QueueAnswer("/device.xml", oBlank);
  // The monitor runs as the administrator the fixture acts as: the event names its user type.
  const pid_t kPid = Start(u"C:\\D\\mondesk.exe \"Sample Monitor Printer\" \"/s\"", oWeb.Port(),
                           {ordantest::kAdministratorEnvironment, "xTelemetryMode=DevDump",
                            "ORDAN_TEST_PULSESVC_WAIT_MS=500",
                            "ORDAN_TEST_WINHTTP_ROUTE=ingest.telemetry.test=" + std::to_string(oIngestion.Port()) + ",plain"});
  ASSERT_GT(kPid, 0);
  const auto DataFile = [&] {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(m_oRoot.Root(), ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->path().filename() == "Telemetrydatafile.txt") return it->path().string();
    return std::string();
  };
  std::string strFile;
  ordantest::WaitForWork([&] { return !(strFile = DataFile()).empty() && !oIngestion.Requests().empty(); });
  kill(kPid, SIGKILL);
  waitpid(kPid, nullptr, 0);
  ASSERT_FALSE(strFile.empty()) << ReadAll(Log());
  // One event: the run of the monitor, as the relay sent it.
  ASSERT_EQ(1u, oIngestion.Requests().size());
  std::string strOut;
  ASSERT_EQ(0, ordantest::RunProgram("/usr/bin/jq",
                                     {"-r", ".[0].data.baseData | \"\\(.name) \\(.properties.RunContext) \\(.properties.UserType) "
                                            "\\(.properties.ApplicationName) \\(.properties.ProductModel)\"",
                                      strFile},
                                     &strOut));
  EXPECT_EQ("Run Admin Admin Trackwell Ordan Sample 5000\n", strOut) << ReadAll(strFile);
}

// The document printer of the sample device that also notifies its user of
// completed jobs: the job's notification choice is among its settings.
class NotifyingDocumentPrinterDevice final : public DevicelessDocumentPrinter {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override {
    DevicelessDocumentPrinter::IntegrateSourceData(roIntegratorInterfaces);
    ICapabilitiesIntegrator& roCaps = roIntegratorInterfaces.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    oJob.AddFeature(DM::FEAT_NOTIFY_FOR_COMPLETED_JOBS);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_NOTIFY_FOR_COMPLETED_JOBS),
                                {ValueId(DM::VAL_NOTIFY_FOR_COMPLETED_JOBS_ENABLE),
                                 ValueId(DM::VAL_NOTIFY_FOR_COMPLETED_JOBS_DISABLE)},
                                true);
  }
};

// From an application's print to the monitor's exit: printjob prints on the
// sample printer with the job's notification asked for, the UI plug-in's
// document events start the monitor from the driver's files, and the
// monitor follows the job on the loopback device.
class PrintedJobMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The printer's set-up is an administrator's; the printing user is the
    // one printjob runs as.
    m_oUser = plat::Identity::Process();
    ASSERT_TRUE(m_oRoot.Enter("printedjob", u"printadmin", true));
    std::filesystem::create_directories(m_oRoot.Root() + "/drive_c");
    // The model's state is stored through the port monitor, fresh as in a
    // process of its own.
    portmonitortest::InstallPortMonitor();
    char16_t szFolder[MAX_PATH] = {};
    DWORD cbNeeded = 0;
    ASSERT_TRUE(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(szFolder), sizeof(szFolder),
                                           &cbNeeded));
    m_strDriverFolder = szFolder;
    ASSERT_TRUE(sampleproduct::InstallPluginModules(m_strDriverFolder, ordantest::TestProgramFolder(), {"mondesk.exe"}));
    ASSERT_TRUE(sampleproduct::AddMainDriver(m_strDriverFolder, {u"mondesk.exe"}));
    m_hPrinter = sampleproduct::AddMainPrinter(m_oRoot.Root() + "/drive_c/job.prn");
    ASSERT_NE(m_hPrinter, nullptr);
    ASSERT_TRUE(InstallTarvosProduct(m_hPrinter, m_oRoot.Root()));
    ASSERT_TRUE(sampleproduct::ConfigureSettingsAccessKeys());
    SaveDeviceSettings(m_hPrinter);
    // The model's state is the printing user's.
    plat::Identity::SetProcess(m_oUser);
    NotifyingDocumentPrinterDevice oDocumentPrinter;
    ASSERT_TRUE(sampleproduct::ConfigurePrinterModel(m_hPrinter, &oDocumentPrinter, false));
  }
  void TearDown() override {
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    portmonitortest::RemovePortMonitor();
    m_oRoot.Leave();
  }
  // Starts printjob on the sample printer; the environment it hands the
  // monitor maps the device's address to the loopback device.
  pid_t StartPrintJob(int iDevicePort) {
    const std::string kstrProgram = ordantest::TestProgramFolder() + "/printjob";
    const std::string kstrText = m_oRoot.Root() + "/drive_c/report.txt";
    std::ofstream(kstrText, std::ios::binary) << "A report of one page.\n";
    std::vector<std::string> vArgs{kstrProgram, "--document", "report.txt", "--setting",
                                   "kvnd-notify-for-completed-jobs=notify-for-completed-jobs-enable",
                                   Utf8(sampleproduct::kszMainPrinter), kstrText};
    std::vector<char*> vArgv;
    for (std::string& rstr : vArgs) vArgv.push_back(rstr.data());
    vArgv.push_back(nullptr);
    const std::vector<std::string> kvOwn{
        "ORDAN_PLATFORM_ROOT=" + m_oRoot.Root(), "LD_LIBRARY_PATH=" + ordantest::TestProgramFolder(),
        "ORDAN_DEVLINK_LOOPBACK_PEERS=" + std::string(kszDeviceAddress) + "=" + std::to_string(iDevicePort),
        "ORDAN_TRACKWELL_POPUP_PNG=" + PopupPng(), "ORDAN_TEST_MONDESK_START_DELAY_MS=1000",
        "ORDAN_TEST_MONDESK_POPUP_TICK_MS=5"};
    std::vector<std::string> vEnvironment;
    for (char** pp = environ; *pp != nullptr; ++pp) {
      const std::string kstr = *pp;
      bool fOwn = kstr.rfind("ORDAN_PLATFORM_COMMAND_LINE=", 0) == 0;
      for (const std::string& krOwn : kvOwn) fOwn = fOwn || kstr.rfind(krOwn.substr(0, krOwn.find('=') + 1), 0) == 0;
      if (!fOwn) vEnvironment.push_back(kstr);
    }
    vEnvironment.insert(vEnvironment.end(), kvOwn.begin(), kvOwn.end());
    std::vector<char*> vEnvp;
    for (std::string& rstr : vEnvironment) vEnvp.push_back(rstr.data());
    vEnvp.push_back(nullptr);
    posix_spawn_file_actions_t oActions;
    posix_spawn_file_actions_init(&oActions);
    posix_spawn_file_actions_addopen(&oActions, STDOUT_FILENO, (m_oRoot.Root() + "/printjob.out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&oActions, STDERR_FILENO, Log().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int kiError = posix_spawn(&pid, kstrProgram.c_str(), &oActions, nullptr, vArgv.data(), vEnvp.data());
    posix_spawn_file_actions_destroy(&oActions);
    return kiError == 0 ? pid : -1;
  }
  // The started monitor (the driver folder's program) and its arguments;
  // 0 when none has started within the time.
  pid_t FindMonitor(pid_t pidPrintJob, std::vector<std::string>& rvArguments, int iSeconds) {
    const std::filesystem::path kProgram = plat::ToHostPath((m_strDriverFolder + u"\\mondesk.exe").c_str());
    for (int i = 0; i < iSeconds * 20; ++i) {
      std::error_code ec;
      for (const auto& krEntry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string kstrName = krEntry.path().filename().string();
        if (kstrName.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code ecLink;
        if (std::filesystem::read_symlink(krEntry.path() / "exe", ecLink) != kProgram || ecLink) continue;
        const std::string kstrLine = ReadAll((krEntry.path() / "cmdline").string());
        rvArguments.clear();
        for (size_t iStart = 0; iStart < kstrLine.size();) {
          const size_t kEnd = kstrLine.find('\0', iStart);
          rvArguments.push_back(kstrLine.substr(iStart, kEnd - iStart));
          iStart = kEnd == std::string::npos ? kstrLine.size() : kEnd + 1;
        }
        return static_cast<pid_t>(std::stol(kstrName));
      }
      // printjob gone and no monitor: none will start.
      int iStatus = 0;
      if (!m_fPrintJobEnded && waitpid(pidPrintJob, &iStatus, WNOHANG) == pidPrintJob) {
        m_fPrintJobEnded = true;
        m_iPrintJobExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -2;
      } else if (m_fPrintJobEnded) {
        return 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }
  bool m_fPrintJobEnded = false;
  int m_iPrintJobExit = -1;
  std::string PopupPng() const { return m_oRoot.Root() + "/drive_c/popup.png"; }
  std::string Log() const { return m_oRoot.Root() + "/printjob.log"; }
  plat::Identity m_oUser;
  ordantest::FreshPlatformRoot m_oRoot;
  std::u16string m_strDriverFolder;
  HANDLE m_hPrinter = nullptr;
};

TEST_F(PrintedJobMonitorTest, APrintedJobStartsTheMonitorWhichFollowsItUntilTheDeviceCompletesIt) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::LoopbackHttpServer oWeb;
  ordantest::SnmpdPeer oAgent;
  ASSERT_TRUE(oAgent.Start(".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.9999.1\n"
                           ".1.3.6.1.2.1.1.1.0 string Ordan Sample 5000 Plus\n",
                           oWeb.Port()));
  // Until the job is known the device lists no jobs.
  oWeb.SetBody("/device.xml", "<?xml version=\"1.0\"?><device><version>1</version></device>");
  // The monitor outlives printjob: it is to stay this process's to wait for.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const pid_t kPrintJob = StartPrintJob(oWeb.Port());
  ASSERT_GT(kPrintJob, 0);
  std::vector<std::string> vArguments;
  const pid_t kMonitor = FindMonitor(kPrintJob, vArguments, 60);
  int iStatus = 0;
  if (kMonitor == 0) {
    if (!m_fPrintJobEnded) {
      kill(kPrintJob, SIGKILL);
      waitpid(kPrintJob, &iStatus, 0);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    FAIL() << "no monitor started\n" << ReadAll(Log()) << ReadAll(m_oRoot.Root() + "/printjob.out");
  }
  // The monitor's line: the printer, the job's key ("8" and the user name in
  // 40 places, the submission time as hhmmsscc), the document, no host (the
  // monitor takes the printer's) and the window.
  std::string strArguments;
  for (const std::string& kr : vArguments) strArguments += "[" + kr + "]";
  // (Checked without leaving the test early: the two processes are waited
  // for below whatever the line.)
  vArguments.resize(std::max<size_t>(vArguments.size(), 4));
  EXPECT_EQ(vArguments[1], Utf8(sampleproduct::kszMainPrinter)) << strArguments;
  const std::string kstrKey = vArguments[2];
  std::string strUserPart = "8" + Utf8(m_oUser.UserName());
  strUserPart.resize(40, ' ');
  EXPECT_EQ(kstrKey.size(), 48u) << strArguments;
  EXPECT_EQ(kstrKey.substr(0, 40), strUserPart) << strArguments;
  EXPECT_EQ(kstrKey.size() < 40 ? 0 : kstrKey.find_first_not_of("0123456789", 40), std::string::npos)
      << strArguments;
  EXPECT_EQ(vArguments[3], "report.txt") << strArguments;
  // Now the device lists the job: printing, then completed.
  const std::string kstrPrinting = "<?xml version=\"1.0\"?><device><version>1</version><activeJobs><job><clientjobID>" +
                                   kstrKey +
                                   "</clientjobID><jobName>report.txt</jobName><activeReason>job-printing"
                                   "</activeReason><submissionTime>0</submissionTime><copies>1</copies><jobID>31"
                                   "</jobID></job></activeJobs><completedJobs></completedJobs></device>";
  const std::string kstrCompleted =
      "<?xml version=\"1.0\"?><device><version>1</version><activeJobs></activeJobs><completedJobs><job><clientjobID>" +
      kstrKey +
      "</clientjobID><jobName>report.txt</jobName><completionReason>job-completed-successfully</completionReason>"
      "<completionTime>0</completionTime></job></completedJobs></device>";
  ordantest::LoopbackHttpServer::Answer oPrinting;
  oPrinting.strBody = kstrPrinting;
  oWeb.QueueAnswer("/device.xml", oPrinting);
  oWeb.QueueAnswer("/device.xml", oPrinting);
  oWeb.SetBody("/device.xml", kstrCompleted);
  // printjob ends with its job printed; the monitor once its pop-up closed.
  bool& fPrintJobEnded = m_fPrintJobEnded;
  bool fMonitorEnded = false;
  int& iPrintJobExit = m_iPrintJobExit;
  int iMonitorExit = -1;
  for (int i = 0; i < 60 * 20 && !(fPrintJobEnded && fMonitorEnded); ++i) {
    const pid_t kEnded = waitpid(-1, &iStatus, WNOHANG);
    if (kEnded == kPrintJob || kEnded == kMonitor) {
      (kEnded == kPrintJob ? fPrintJobEnded : fMonitorEnded) = true;
      (kEnded == kPrintJob ? iPrintJobExit : iMonitorExit) = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -2;
    } else if (kEnded <= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  for (pid_t pid : {kPrintJob, kMonitor}) {
    if ((pid == kPrintJob ? fPrintJobEnded : fMonitorEnded)) continue;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  std::string strLog = ReadAll(Log()) + ReadAll(m_oRoot.Root() + "/printjob.out");
  for (const auto& kr : oWeb.Requests()) strLog += "\nrequest " + kr.strPath + "?" + kr.strQuery;
  EXPECT_EQ(iPrintJobExit, 0) << strLog;
  EXPECT_EQ(iMonitorExit, 0) << strLog;
  ASSERT_TRUE(std::filesystem::exists(PopupPng())) << strLog;
  EXPECT_EQ(ReadAll(PopupPng() + ".txt"), "The job has finished printing.");  // text 1698
  // The printed job reached the printer's port.
  EXPECT_FALSE(ReadAll(m_oRoot.Root() + "/drive_c/job.prn").empty());
}

}  // namespace
