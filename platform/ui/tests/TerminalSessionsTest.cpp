/*
 * Checks the WTS session calls against a session list that tests can replace: enumeration,
 * messages to a session, single-value queries and the token of a session's user. A test sets the
 * list or an error through the plat functions, makes the call and reads its result together with
 * GetLastError. The entries give id, station name and state, then optionally the error for
 * messages, the client protocol and the user's name. These settings outlast a single call, so the
 * fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LastError.h"
#include "MessageBoxPresenter.h"
#include "PlatformHandles.h"
#include "PlatformTokens.h"
#include "TerminalSessions.h"

namespace {

class TerminalSessionsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    plat::ResetTerminalSessionsForTesting();
    // The presenter of the message test captures a local vector by reference, so it must not stay
    // set once that test has returned.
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
  // The sessions and their names belong to the buffer the call made, so they are read before this.
  WTSFreeMemory(p);

  EXPECT_FALSE(WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, 2, &p, &n));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(TerminalSessionsTest, SessionsAndFailuresAreSetByTests) {
  plat::SetTerminalSessionsForTesting({});
  PWTS_SESSION_INFOW p = nullptr;
  // A value the call has to overwrite: an empty list is a success with a count of 0.
  DWORD n = 7;
  ASSERT_TRUE(WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &p, &n));
  EXPECT_EQ(0u, n);
  WTSFreeMemory(p);

  plat::SetTerminalSessionEnumerationErrorForTesting(ERROR_APP_WRONG_OS);
  EXPECT_FALSE(WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &p, &n));
  EXPECT_EQ(static_cast<DWORD>(ERROR_APP_WRONG_OS), GetLastError());
  // Clears the error and the empty list alike, so the two default sessions are back.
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
  // Ten bytes are the five UTF-16 units of "Title", which cuts off the rest of the caption; eight
  // are the four units of "Body".
  ASSERT_TRUE(WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, 1, awcTitle, 10, awcText, 8, MB_RETRYCANCEL, 0,
                              &dwResponse, TRUE));
  EXPECT_EQ(static_cast<DWORD>(IDRETRY), dwResponse);
  ASSERT_EQ(1u, vShown.size());
  EXPECT_EQ(std::u16string(u"Title"), vShown[0].strCaption);  // lengths are in bytes
  EXPECT_EQ(std::u16string(u"Body"), vShown[0].strText);
  EXPECT_EQ(1u, vShown[0].dwSessionId);
  EXPECT_EQ(MB_RETRYCANCEL, vShown[0].uType);

  // Without waiting, the answer is IDASYNC and not the presenter's IDRETRY, yet the message is
  // still presented: it is the second entry in vShown.
  ASSERT_TRUE(
      WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, 1, awcTitle, 10, awcText, 8, MB_OK, 0, &dwResponse, FALSE));
  EXPECT_EQ(static_cast<DWORD>(IDASYNC), dwResponse);

  // Session 2 was listed with this error for messages, while session 9 below is not in the list.
  EXPECT_FALSE(
      WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, 2, awcTitle, 10, awcText, 8, MB_OK, 0, &dwResponse, TRUE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_FALSE(
      WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, 9, awcTitle, 10, awcText, 8, MB_OK, 0, &dwResponse, TRUE));
  // Nine bytes are no whole number of 16-bit units.
  EXPECT_FALSE(
      WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, 1, awcTitle, 9, awcText, 8, MB_OK, 0, &dwResponse, TRUE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  // None of the three refused calls reached the presenter.
  EXPECT_EQ(2u, vShown.size());
}

// No presenter is set, so the default button answers: the third of Yes, No and Cancel.
TEST_F(TerminalSessionsTest, HeadlessSessionMessageAnswersTheDefaultButton) {
  WCHAR awcTitle[] = u"T";
  WCHAR awcText[] = u"B";
  DWORD dwResponse = 0;
  ASSERT_TRUE(WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, 1, awcTitle, 2, awcText, 2,
                              MB_YESNOCANCEL | MB_DEFBUTTON3, 0, &dwResponse, TRUE));
  EXPECT_EQ(static_cast<DWORD>(IDCANCEL), dwResponse);
}

}  // namespace

namespace {

// The size returned tells how to read the buffer: the protocol type is a USHORT, the session id a
// DWORD. -1 means that the call failed, with its last error still in place, and -2 a value of
// another size.
LONG QueryDword(DWORD dwSession, WTS_INFO_CLASS eClass) {
  LPWSTR p = nullptr;
  DWORD cb = 0;
  if (!WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, dwSession, eClass, &p, &cb)) return -1;
  LONG l = cb == 2 ? *reinterpret_cast<USHORT*>(p) : cb == 4 ? static_cast<LONG>(*reinterpret_cast<DWORD*>(p)) : -2;
  WTSFreeMemory(p);
  return l;
}

TEST_F(TerminalSessionsTest, SessionQueriesAnswerProtocolAndIdentifier) {
  EXPECT_EQ(0, QueryDword(WTS_CURRENT_SESSION, WTSClientProtocolType));
  EXPECT_EQ(1, QueryDword(WTS_CURRENT_SESSION, WTSSessionId));
  plat::SetTerminalSessionsForTesting({{0, u"Services", WTSDisconnected}, {3, u"RDP-Tcp#1", WTSActive, 0, 2}});
  EXPECT_EQ(2, QueryDword(3, WTSClientProtocolType));
  EXPECT_EQ(-1, QueryDword(7, WTSClientProtocolType));
  // Session 3 is in the list, so the failure below comes from the error set here, unlike that of
  // the unlisted session 7.
  plat::SetTerminalSessionQueryErrorForTesting(ERROR_ACCESS_DENIED);
  EXPECT_EQ(-1, QueryDword(3, WTSSessionId));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
}

TEST_F(TerminalSessionsTest, OnlyTheLocalSystemAccountGetsASessionUsersToken) {
  // A failed call must leave the output alone, which a recognisable starting value shows.
  HANDLE hToken = INVALID_HANDLE_VALUE;
  EXPECT_FALSE(WTSQueryUserToken(1, &hToken));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD), GetLastError());
  EXPECT_EQ(INVALID_HANDLE_VALUE, hToken);

  // Lives to the end of the test, so the calls below run as the local system account.
  plat::Identity::ThreadScope oSystem(plat::Identity::LocalSystem());
  plat::SetTerminalSessionsForTesting({{0, u"Services", WTSDisconnected}, {1, u"Console", WTSActive, 0, 0, u"alice"}});
  ASSERT_TRUE(WTSQueryUserToken(1, &hToken));
  plat::Identity oUser;
  DWORD dwSession = 0;
  ASSERT_TRUE(plat::IdentityOfToken(hToken, oUser, &dwSession));
  EXPECT_EQ(std::u16string(u"alice"), oUser.UserName());
  EXPECT_EQ(1u, dwSession);
  CloseHandle(hToken);
  // Session 0 was listed without a user, so even the system account finds no token there.
  EXPECT_FALSE(WTSQueryUserToken(0, &hToken));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NO_TOKEN), GetLastError());
}

}  // namespace
