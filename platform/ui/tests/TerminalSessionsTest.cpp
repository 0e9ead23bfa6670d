#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LastError.h"
#include "MessageBoxPresenter.h"
#include "TerminalSessions.h"

namespace {

class TerminalSessionsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    plat::ResetTerminalSessionsForTesting();
    plat::SetMessageBoxPresenter(nullptr);
  }
};

TEST_F(TerminalSessionsTest, DefaultMachineHasTheServicesSessionAndOneActiveConsole) {
  PWTS_SESSION_INFOW p = nullptr;
  DWORD n = 0;
  ASSERT_TRUE(WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &p, &n));
  ASSERT_EQ(2u, n);
  EXPECT_EQ(0u, p[0].SessionId);
  EXPECT_EQ(WTSDisconnected, p[0].State);
  EXPECT_EQ(std::u16string(u"Services"), std::u16string(p[0].pWinStationName));
  EXPECT_EQ(1u, p[1].SessionId);
  EXPECT_EQ(WTSActive, p[1].State);
  EXPECT_EQ(std::u16string(u"Console"), std::u16string(p[1].pWinStationName));
  WTSFreeMemory(p);

  EXPECT_FALSE(WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, 2, &p, &n));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(TerminalSessionsTest, SessionsAndFailuresAreSetByTests) {
  plat::SetTerminalSessionsForTesting({});
  PWTS_SESSION_INFOW p = nullptr;
  DWORD n = 7;
  ASSERT_TRUE(WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &p, &n));
  EXPECT_EQ(0u, n);
  WTSFreeMemory(p);

  plat::SetTerminalSessionEnumerationErrorForTesting(ERROR_APP_WRONG_OS);
  EXPECT_FALSE(WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &p, &n));
  EXPECT_EQ(static_cast<DWORD>(ERROR_APP_WRONG_OS), GetLastError());
  plat::ResetTerminalSessionsForTesting();
  ASSERT_TRUE(WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &p, &n));
  EXPECT_EQ(2u, n);
  WTSFreeMemory(p);
}

TEST_F(TerminalSessionsTest, SentMessagesReachThePresenterWithTheirSession) {
  std::vector<plat::MessageBoxRequest> vShown;
  plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& r) {
    vShown.push_back(r);
    return IDRETRY;
  });
  plat::SetTerminalSessionsForTesting(
      {{1, u"Console", WTSActive}, {2, u"RDP", WTSActive, ERROR_ACCESS_DENIED}});
  WCHAR awcTitle[] = u"Title and more";
  WCHAR awcText[] = u"Body";
  DWORD dwResponse = 0;
  ASSERT_TRUE(WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, 1, awcTitle, 10, awcText, 8, MB_RETRYCANCEL, 0,
                              &dwResponse, TRUE));
  EXPECT_EQ(static_cast<DWORD>(IDRETRY), dwResponse);
  ASSERT_EQ(1u, vShown.size());
  EXPECT_EQ(std::u16string(u"Title"), vShown[0].strCaption);  // lengths are in bytes
  EXPECT_EQ(std::u16string(u"Body"), vShown[0].strText);
  EXPECT_EQ(1u, vShown[0].dwSessionId);
  EXPECT_EQ(MB_RETRYCANCEL, vShown[0].uType);

  ASSERT_TRUE(
      WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, 1, awcTitle, 10, awcText, 8, MB_OK, 0, &dwResponse, FALSE));
  EXPECT_EQ(static_cast<DWORD>(IDASYNC), dwResponse);

  EXPECT_FALSE(
      WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, 2, awcTitle, 10, awcText, 8, MB_OK, 0, &dwResponse, TRUE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_FALSE(
      WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, 9, awcTitle, 10, awcText, 8, MB_OK, 0, &dwResponse, TRUE));
  EXPECT_FALSE(
      WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, 1, awcTitle, 9, awcText, 8, MB_OK, 0, &dwResponse, TRUE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_EQ(2u, vShown.size());
}

TEST_F(TerminalSessionsTest, HeadlessSessionMessageAnswersTheDefaultButton) {
  WCHAR awcTitle[] = u"T";
  WCHAR awcText[] = u"B";
  DWORD dwResponse = 0;
  ASSERT_TRUE(WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, 1, awcTitle, 2, awcText, 2,
                              MB_YESNOCANCEL | MB_DEFBUTTON3, 0, &dwResponse, TRUE));
  EXPECT_EQ(static_cast<DWORD>(IDCANCEL), dwResponse);
}

}  // namespace
