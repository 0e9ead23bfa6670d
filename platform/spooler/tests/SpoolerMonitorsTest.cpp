/*
 * Tests the spooler's print monitor calls through two fixtures. The first installs its own handler
 * for a monitor and follows one channel from open through data calls to close, checking what the
 * handler was given and which error each refusal leaves. The second works below a scratch root set
 * up per test, where a monitor is added, listed, opened and deleted under different thread
 * identities. Both use process-wide test hooks that force errors, so a hook set in a test has to
 * be cleared before a later step can count on the real outcome.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "Identity.h"
#include "LastError.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "PortMonitorBroker.h"
#include "ScratchFolder.h"
#include "SpoolerMonitors.h"

namespace {

class SpoolerMonitorsTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT left the test early, so neither a forced error nor the handler, whose
  // lambda refers to the test's locals, carries over into the next test.
  void TearDown() override {
    plat::SetXcvMonitorHandler(u"M", nullptr);
    plat::SetXcvOpenErrorForTesting(0);
    plat::SetXcvDataErrorForTesting(0);
  }
};

TEST_F(SpoolerMonitorsTest, ChannelsReachTheHandlerWithTheCallersIdentity) {
  std::u16string name = u",XcvMonitor M";
  HANDLE hXcv = nullptr;
  EXPECT_FALSE(OpenPrinterW(name.data(), &hXcv, nullptr));  // no such monitor
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  std::u16string seenSid, seenCommand;
  // The handler's return value arrives in the caller's dwStatus, apart from the BOOL that XcvDataW
  // itself returns.
  plat::SetXcvMonitorHandler(u"M", [&](const std::u16string& command, const BYTE* pIn, DWORD cbIn, BYTE* pOut,
                                       DWORD cbOut, DWORD* pcbNeeded, const plat::Identity& caller) {
    seenSid = caller.Sid();
    seenCommand = command;
    // Checked before the copy: with 3 bytes in and room for 1, nothing is written and the needed
    // size is reported as 3.
    if (cbOut < cbIn) {
      *pcbNeeded = cbIn;
      return DWORD(ERROR_MORE_DATA);
    }
    std::copy(pIn, pIn + cbIn, pOut);
    *pcbNeeded = cbIn;
    return DWORD(0);
  });
  ASSERT_TRUE(OpenPrinterW(name.data(), &hXcv, nullptr));
  const plat::Identity oClient = plat::Identity::Account(u"client", false);
  // Entered after the channel was opened, so the SID the handler sees has to come from the thread
  // making the data call, not from the one that opened it.
  plat::Identity::ThreadScope oScope(oClient);
  BYTE abIn[3] = {1, 2, 3}, abOut[3] = {};
  DWORD cbNeeded = 0, dwStatus = 99;
  ASSERT_TRUE(XcvDataW(hXcv, u"echo", abIn, 3, abOut, 3, &cbNeeded, &dwStatus));
  EXPECT_EQ(dwStatus, 0u);
  EXPECT_EQ(cbNeeded, 3u);
  EXPECT_EQ(abOut[2], 3);
  EXPECT_EQ(seenSid, oClient.Sid());
  EXPECT_EQ(seenCommand, u"echo");
  ASSERT_TRUE(XcvDataW(hXcv, u"echo", abIn, 3, abOut, 1, &cbNeeded, &dwStatus));
  EXPECT_EQ(dwStatus, static_cast<DWORD>(ERROR_MORE_DATA));

  // Here the call itself fails and the reason is in GetLastError, unlike the short buffer above,
  // where the call succeeds and dwStatus holds the error.
  plat::SetXcvDataErrorForTesting(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(XcvDataW(hXcv, u"echo", abIn, 3, abOut, 3, &cbNeeded, &dwStatus));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  plat::SetXcvDataErrorForTesting(0);
  EXPECT_TRUE(ClosePrinter(hXcv));
  EXPECT_FALSE(XcvDataW(hXcv, u"echo", abIn, 3, abOut, 3, &cbNeeded, &dwStatus));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  // The handler for M is still installed, so this open would otherwise succeed as the earlier one
  // did.
  plat::SetXcvOpenErrorForTesting(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(OpenPrinterW(name.data(), &hXcv, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace

namespace {

class SpoolerMonitorListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strDirTemplate = ordantest::TempTemplate("monitors-XXXXXX");
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer; m_root is
    // taken from it afterwards.
    char* dir = strDirTemplate.data();
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_root = dir;
    plat::PlatformRoot::Set(m_root);
    std::filesystem::create_directories(plat::ToHostPath(u"C:\\Windows\\System32"));
    // The temporary stream is closed at the end of the statement, so the library file is complete
    // before the test names it in AddMonitorW.
    std::ofstream(plat::ToHostPath(u"C:\\Windows\\System32\\keeploader.dll")) << "loader";
  }
  void TearDown() override {
    plat::ResetMonitorsForTesting();
    // SetThread is not bound to a scope, so the identity the test left on the thread is undone
    // here.
    plat::Identity::RevertThread();
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  // Asks for the size first, then fetches the list. The names are copied out because pName points
  // to memory that is gone once the buffer is destroyed.
  static std::vector<std::u16string> Listed() {
    DWORD cbNeeded = 0, cReturned = 0;
    EXPECT_FALSE(EnumMonitorsW(nullptr, 1, nullptr, 0, &cbNeeded, &cReturned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> buffer(cbNeeded);
    EXPECT_TRUE(EnumMonitorsW(nullptr, 1, buffer.data(), cbNeeded, &cbNeeded, &cReturned));
    std::vector<std::u16string> names;
    for (DWORD i = 0; i < cReturned; ++i) names.emplace_back(reinterpret_cast<MONITOR_INFO_1W*>(buffer.data())[i].pName);
    return names;
  }
  std::string m_root;
};

TEST_F(SpoolerMonitorListTest, MonitorsAreAddedListedAndDeletedWithEachFailureReachable) {
  std::u16string name = plat::PortMonitorBroker::MonitorName(), environment = u"Windows x64",
                 library = u"keeploader.dll";
  MONITOR_INFO_2W info{name.data(), environment.data(), library.data()};
  plat::Identity::SetThread(plat::Identity::Account(u"admin", true));
  // Later counts are relative to this one, so the test does not depend on how many monitors are
  // there from the start.
  const size_t cBuiltIn = Listed().size();
  ASSERT_TRUE(AddMonitorW(nullptr, 2, reinterpret_cast<LPBYTE>(&info)));
  std::vector<std::u16string> names = Listed();
  EXPECT_EQ(names.size(), cBuiltIn + 1);
  EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
  // The added monitor answers over its channel.
  std::u16string open = u",XcvMonitor " + name;
  HANDLE hXcv = nullptr;
  // This channel stays open through the table of failures below; it is what makes the "delete in
  // use" case fail.
  ASSERT_TRUE(OpenPrinterW(open.data(), &hXcv, nullptr));
  DWORD cbNeeded = 0, dwStatus = 1;
  EXPECT_TRUE(XcvDataW(hXcv, u"isready", nullptr, 0, nullptr, 0, &cbNeeded, &dwStatus));
  EXPECT_EQ(dwStatus, 0u);

  struct Case {
    const char* pszWhat;
    std::function<BOOL()> call;
    DWORD dwError;
  };
  // "x" is never installed: both adds that use it are refused, so deleting it later still meets an
  // unknown monitor.
  std::u16string other = u"x", wrongEnvironment = u"Windows NT x86", missing = u"absent.dll";
  MONITOR_INFO_2W again = info, badEnvironment{other.data(), wrongEnvironment.data(), library.data()},
                  noLibrary{other.data(), environment.data(), missing.data()};
  const Case kCases[] = {
      {"add twice", [&] { return AddMonitorW(nullptr, 2, reinterpret_cast<LPBYTE>(&again)); },
       ERROR_PRINT_MONITOR_ALREADY_INSTALLED},
      {"add level 1", [&] { return AddMonitorW(nullptr, 1, reinterpret_cast<LPBYTE>(&info)); }, ERROR_INVALID_LEVEL},
      {"add for x86", [&] { return AddMonitorW(nullptr, 2, reinterpret_cast<LPBYTE>(&badEnvironment)); },
       ERROR_INVALID_ENVIRONMENT},
      {"add without library", [&] { return AddMonitorW(nullptr, 2, reinterpret_cast<LPBYTE>(&noLibrary)); },
       ERROR_MOD_NOT_FOUND},
      {"delete in use", [&] { return DeleteMonitorW(nullptr, environment.data(), name.data()); },
       ERROR_PRINT_MONITOR_IN_USE},
      {"delete unknown", [&] { return DeleteMonitorW(nullptr, environment.data(), other.data()); },
       ERROR_UNKNOWN_PRINT_MONITOR},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    EXPECT_FALSE(c.call());
    EXPECT_EQ(GetLastError(), c.dwError);
  }
  // Has to come before the final delete, which would otherwise be refused as in use.
  EXPECT_TRUE(ClosePrinter(hXcv));
  // With the channel closed, the in-use failure now comes from the hook alone.
  plat::SetDeleteMonitorErrorForTesting(ERROR_PRINT_MONITOR_IN_USE);
  EXPECT_FALSE(DeleteMonitorW(nullptr, environment.data(), name.data()));
  plat::SetDeleteMonitorErrorForTesting(0);
  // The monitor is installed and idle at this point, so the refusal comes from the account; the
  // same delete succeeds once the administrator is back.
  plat::Identity::SetThread(plat::Identity::Account(u"plain", false));
  EXPECT_FALSE(DeleteMonitorW(nullptr, environment.data(), name.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  plat::Identity::SetThread(plat::Identity::Account(u"admin", true));
  ASSERT_TRUE(DeleteMonitorW(nullptr, environment.data(), name.data()));
  EXPECT_EQ(Listed().size(), cBuiltIn);
  EXPECT_FALSE(OpenPrinterW(open.data(), &hXcv, nullptr));
  plat::SetEnumMonitorsErrorForTesting(ERROR_ACCESS_DENIED);
  DWORD cb = 0, c = 0;
  EXPECT_FALSE(EnumMonitorsW(nullptr, 1, nullptr, 0, &cb, &c));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
