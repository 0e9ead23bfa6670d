#include <gtest/gtest.h>

#include "Identity.h"
#include "LastError.h"
#include "SpoolerMonitors.h"

namespace {

class SpoolerMonitorsTest : public ::testing::Test {
 protected:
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
  plat::SetXcvMonitorHandler(u"M", [&](const std::u16string& command, const BYTE* pIn, DWORD cbIn, BYTE* pOut,
                                       DWORD cbOut, DWORD* pcbNeeded, const plat::Identity& caller) {
    seenSid = caller.Sid();
    seenCommand = command;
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

  plat::SetXcvDataErrorForTesting(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(XcvDataW(hXcv, u"echo", abIn, 3, abOut, 3, &cbNeeded, &dwStatus));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  plat::SetXcvDataErrorForTesting(0);
  EXPECT_TRUE(ClosePrinter(hXcv));
  EXPECT_FALSE(XcvDataW(hXcv, u"echo", abIn, 3, abOut, 3, &cbNeeded, &dwStatus));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  plat::SetXcvOpenErrorForTesting(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(OpenPrinterW(name.data(), &hXcv, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
