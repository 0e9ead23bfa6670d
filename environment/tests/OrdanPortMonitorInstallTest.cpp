#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CXString.h"
#include "DriverLoadedContext.h"
#include "Identity.h"
#include "LastError.h"
#include "OrdanPortMonitor.h"
#include "PlatformPath.h"
#include "PlatformPendingRenames.h"
#include "PlatformProcess.h"
#include "PlatformRoot.h"
#include "PortMonitorBroker.h"
#include "PrintDriver.h"
#include "ScratchFolder.h"
#include "SpoolerMonitors.h"

namespace {

// The spooler's process with the maker's files in the driver folder.
class PortMonitorInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Make("pm-install"));
    m_root = m_oRoot.Path();
    m_strPreviousRoot = plat::PlatformRoot::Get();
    plat::PlatformRoot::Set(m_root);
    m_oProcess = plat::Identity::Process();
    plat::Identity::SetProcess(plat::Identity::LocalSystem());
    plat::SetProcessKind(plat::ProcessKind::Spooler);
    Fresh();
    m_csDriver = PrintDriver::GetPrinterDriverDirectoryRoot(CXString());
    std::filesystem::create_directories(Host(m_csDriver));
    std::filesystem::create_directories(plat::ToHostPath(u"C:\\Windows\\System32"));
    Write(m_csDriver + u"\\keeploader.dll", "loader v2");
    Write(m_csDriver + u"\\portkeep.dll", "monitor v2");
  }
  void TearDown() override {
    Fresh();
    plat::ResetMonitorsForTesting();
    plat::SetXcvMonitorHandler(OrdanPortMonitor::GetPortMonitorName(), nullptr);
    plat::Identity::RevertThread();
    plat::SetProcessKind(plat::ProcessKind::Application);
    plat::Identity::SetProcess(m_oProcess);
    // Back to the previous root before this one goes: nothing written
    // later makes it again.
    plat::PlatformRoot::Set(m_strPreviousRoot);
    m_oRoot.Remove();
  }
  static void Fresh() {
    OrdanPortMonitor::CleanUp();
    OrdanPortMonitor::m_goOrdanPortMonitorStatus.Set(OrdanPortMonitor::PortMonitor_NoStatus);
  }
  static std::string Host(const CXString& krcs) {
    return plat::ToHostPath(std::u16string(krcs.GetLpcwstr(), krcs.GetLength()).c_str());
  }
  static void Write(const CXString& krcsPath, const char* text) { std::ofstream(Host(krcsPath)) << text; }
  static std::string Read(const char16_t* path) {
    std::ifstream in(plat::ToHostPath(path));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  ordantest::ScratchFolder m_oRoot;
  std::string m_root;
  std::string m_strPreviousRoot;
  plat::Identity m_oProcess;
  CXString m_csDriver;
};

TEST_F(PortMonitorInstallTest, TheFirstInstallCopiesTheLoaderAddsTheMonitorAndUpgradesIt) {
  const plat::Identity oClient = plat::Identity::Account(u"installing-client", false);
  plat::Identity::SetThread(oClient);
  OrdanPortMonitor oMonitor(true);
  EXPECT_FALSE(oMonitor.IsOrdanPortMonitorInstalled(false));
  ASSERT_TRUE(oMonitor.InstallAndUpgrade(true));
  EXPECT_EQ(plat::Identity::Current().Sid(), oClient.Sid());
  EXPECT_TRUE(oMonitor.IsOrdanPortMonitorInstalled(false));
  EXPECT_EQ(Read(u"C:\\Windows\\System32\\keeploader.dll"), "loader v2");
  // The monitor replaced its own library through "upgrade" and answers.
  EXPECT_EQ(Read(u"C:\\Windows\\System32\\portkeep.dll"), "monitor v2");
  EXPECT_TRUE(oMonitor.IsOrdanPortMonitorFunctional(false));
  EXPECT_TRUE(oMonitor.InstallAndUpgrade(false));

  // Removal (by an administrator) while the spooler holds the monitor: both
  // files go at the restart.
  plat::Identity::SetThread(plat::Identity::Account(u"admin", true));
  plat::SetDeleteMonitorErrorForTesting(ERROR_PRINT_MONITOR_IN_USE);
  EXPECT_FALSE(oMonitor.DeleteOurMonitor(false));
  EXPECT_EQ(oMonitor.GetStatus(), static_cast<DWORD>(ERROR_PRINT_MONITOR_IN_USE));
  std::vector<std::u16string> vPending;
  for (const auto& entry : plat::PendingFileRenameOperations()) {
    EXPECT_TRUE(entry.second.empty());
    vPending.push_back(entry.first);
  }
  EXPECT_EQ(vPending, (std::vector<std::u16string>{u"C:\\Windows\\System32\\portkeep.dll",
                                                   u"C:\\Windows\\System32\\keeploader.dll"}));
  plat::SetDeleteMonitorErrorForTesting(0);
  // Once free, the monitor and its files go.
  plat::Identity::SetThread(plat::Identity::LocalSystem());
  EXPECT_TRUE(oMonitor.DeleteOurMonitor(false));
  EXPECT_FALSE(oMonitor.IsOrdanPortMonitorInstalled(false));
  EXPECT_FALSE(std::filesystem::exists(plat::ToHostPath(u"C:\\Windows\\System32\\portkeep.dll")));
}

TEST_F(PortMonitorInstallTest, AKnownMonitorIsOnlyUpgradedAndTheRecordNamesBothLibraries) {
  std::vector<std::vector<BYTE>> vUpgrades;
  std::vector<std::u16string> vCommands;
  plat::SetXcvMonitorHandler(OrdanPortMonitor::GetPortMonitorName(),
                             [&](const std::u16string& command, const BYTE* pIn, DWORD cbIn, BYTE*, DWORD, DWORD*,
                                 const plat::Identity&) {
                               vCommands.push_back(command);
                               if (command == u"upgrade") vUpgrades.emplace_back(pIn, pIn + cbIn);
                               return DWORD(0);
                             });
  OrdanPortMonitor oMonitor(true);
  ASSERT_TRUE(oMonitor.IsOrdanPortMonitorFunctional(true));
  ASSERT_TRUE(oMonitor.InstallAndUpgrade(true));
  // The monitor already answered in this process: no second "isready".
  EXPECT_EQ(vCommands, (std::vector<std::u16string>{u"isready", u"upgrade"}));
  EXPECT_EQ(Read(u"C:\\Windows\\System32\\keeploader.dll"), "loader v2");
  EXPECT_FALSE(oMonitor.IsOrdanPortMonitorInstalled(false));  // not added again
  ASSERT_EQ(vUpgrades.size(), 1u);
  const std::vector<BYTE>& r = vUpgrades[0];
  const std::u16string strSource =
      std::u16string(m_csDriver.GetLpcwstr(), m_csDriver.GetLength()) + u"\\portkeep.dll";
  const std::u16string strDestination = u"C:\\Windows\\System32\\portkeep.dll";
  ASSERT_EQ(r.size(), 12 + 2 * (strSource.size() + 1) + 2 * (strDestination.size() + 1));
  EXPECT_EQ(std::vector<BYTE>(r.begin(), r.begin() + 4), (std::vector<BYTE>{0x0D, 0xF0, 0x06, 0x8D}));
  EXPECT_EQ(r[4], 12);
  const DWORD dwDestination = DWORD(r[8] | r[9] << 8);
  EXPECT_EQ(dwDestination, 12 + 2 * (strSource.size() + 1));
  std::u16string strRead;
  for (size_t i = dwDestination; r[i] | r[i + 1]; i += 2) strRead.push_back(char16_t(r[i] | r[i + 1] << 8));
  EXPECT_EQ(strRead, strDestination);
}

TEST_F(PortMonitorInstallTest, WithoutRightsOutsideTheSpoolerNothingIsInstalled) {
  plat::SetProcessKind(plat::ProcessKind::Application);
  plat::Identity::SetThread(plat::Identity::Account(u"plain-user", false));
  OrdanPortMonitor oMonitor(false);
  EXPECT_FALSE(oMonitor.InstallAndUpgrade(true));
  EXPECT_FALSE(std::filesystem::exists(plat::ToHostPath(u"C:\\Windows\\System32\\keeploader.dll")));
  EXPECT_FALSE(oMonitor.IsOrdanPortMonitorInstalled(false));
}

}  // namespace
