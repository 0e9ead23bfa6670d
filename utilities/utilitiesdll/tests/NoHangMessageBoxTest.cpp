#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebugMessageManager.h"
#include "LastError.h"
#include "MessageBoxPresenter.h"
#include "OrdanUtilities.h"
#include "PlatformProcess.h"
#include "TerminalSessions.h"
#include "UiWindows.h"

namespace {

constexpr WCHAR kszWarning[] =
    u"\n\nWARNING: This message may have been displayed in the wrong user session because multiple active "
    u"sessions "
    u"were found, and this code does not have the context information needed to determine which session "
    u"initiated "
    u"the call into the print driver.";

int CountReported(const std::u16string& text) {
  DebugMessageManager& mgr = GetDebugMessageManager();
  if (!mgr.IsInitialized() || !mgr.IsEnabled() || !mgr.AreMessagesEnabledByConfiguration()) return -1;
  int n = 0;
  for (const auto& line : mgr.GetRecordedLines())
    if (std::u16string(line.csLine.GetLpcwstr()).find(text) != std::u16string::npos) ++n;
  return n;
}

// Records every box and session message; answers from a script (IDOK when
// the script runs out).
class NoHangMessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetDebugMessageManager().ClearRecordedLines();
    m_fnPrevious = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& r) {
      m_vShown.push_back(r);
      if (m_vAnswers.empty()) return IDOK;
      const int i = m_vAnswers.front();
      m_vAnswers.erase(m_vAnswers.begin());
      return i;
    });
  }
  void TearDown() override {
    plat::SetMessageBoxPresenter(m_fnPrevious);
    plat::ResetTerminalSessionsForTesting();
    plat::SetProcessKind(plat::ProcessKind::Application);
    plat::ResetWindowStationForTesting();
  }

  static std::u16string Executable() {
    std::u16string s(OrdanUtilities::getModuleName(nullptr));
    return s.substr(s.rfind(u'\\') + 1);
  }

  std::vector<plat::MessageBoxRequest> m_vShown;
  std::vector<int> m_vAnswers;
  plat::MessageBoxPresenter m_fnPrevious;
};

HWND Owner() { return reinterpret_cast<HWND>(0x1234); }

TEST_F(NoHangMessageBoxTest, InteractiveApplicationKeepsOwnerAndStyleAndAsksTheActiveSession) {
  m_vAnswers = {IDNO};
  EXPECT_EQ(IDNO, OrdanUtilities::NoHangDebugMessageBox(Owner(), u"Text", u"Cap", MB_YESNO | MB_ICONERROR));
  ASSERT_EQ(1u, m_vShown.size());
  const plat::MessageBoxRequest& r = m_vShown[0];
  EXPECT_EQ(1u, r.dwSessionId);
  EXPECT_EQ(u"Cap (Process: " + Executable() + u")", r.strCaption);
  EXPECT_EQ(std::u16string(u"Text"), r.strText);
  EXPECT_EQ(MB_YESNO | MB_ICONERROR, r.uType);
  const int iLogged =
      CountReported(u"**Notification MessageBox**Cap (Process: " + Executable() + u"):\nText\n");
  if (iLogged >= 0) {
    EXPECT_EQ(1, iLogged);
  }
}

TEST_F(NoHangMessageBoxTest, SpoolerAddsServiceNotificationAndDropsTheOwner) {
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  // With no session to send to, the plain box shows what the spooler asked for.
  plat::SetTerminalSessionsForTesting({});
  EXPECT_EQ(IDOK, OrdanUtilities::NoHangDebugMessageBox(Owner(), nullptr, u"Cap", MB_OK));
  ASSERT_EQ(1u, m_vShown.size());
  const plat::MessageBoxRequest& r = m_vShown[0];
  EXPECT_EQ(plat::MessageBoxRequest::kNoSession, r.dwSessionId);
  EXPECT_EQ(nullptr, r.hwndOwner);
  EXPECT_EQ(0x210000u, r.uType);
  EXPECT_EQ(std::u16string(u"Cap (Non-Interactive Process: spoolsv.exe) (MB_SERVICE_NOTIFICATION)"),
            r.strCaption);
  EXPECT_EQ(std::u16string(), r.strText);
  const int iLogged = CountReported(
      u"WTSEnumerateSessions() returned 0 sessions, but no active session found to display MessageBox. "
      u"Falling back "
      u"to MB_SERVICE_NOTIFICATION)");
  if (iLogged >= 0) {
    EXPECT_EQ(1, iLogged);
  }
}

TEST_F(NoHangMessageBoxTest, TwoActiveSessionsWarnAndTheNextOneIsTriedAfterAFailure) {
  plat::SetTerminalSessionsForTesting({{0, u"Services", WTSDisconnected},
                                       {3, u"RDP-Tcp#1", WTSActive, ERROR_ACCESS_DENIED},
                                       {5, u"RDP-Tcp#2", WTSActive}});
  m_vAnswers = {IDCANCEL};
  EXPECT_EQ(IDCANCEL, OrdanUtilities::NoHangDebugMessageBox(nullptr, u"Text", u"Cap", MB_OKCANCEL));
  ASSERT_EQ(1u, m_vShown.size());
  EXPECT_EQ(5u, m_vShown[0].dwSessionId);
  EXPECT_EQ(u"Text" + std::u16string(kszWarning), m_vShown[0].strText);
  const int iLogged = CountReported(
      u"WTSSendMessage() failed for session, 3, returned Windows error GetLastError() = 5/0x5: ");
  if (iLogged >= 0) {
    EXPECT_EQ(1, iLogged);
  }
}

TEST_F(NoHangMessageBoxTest, AllSendsFailingFallsBackToThePlainBox) {
  plat::SetTerminalSessionsForTesting({{1, u"Console", WTSActive, ERROR_GEN_FAILURE}});
  EXPECT_EQ(IDOK, OrdanUtilities::NoHangDebugMessageBox(Owner(), u"Text", u"Cap", MB_OK));
  ASSERT_EQ(1u, m_vShown.size());
  EXPECT_EQ(plat::MessageBoxRequest::kNoSession, m_vShown[0].dwSessionId);
  EXPECT_EQ(Owner(), m_vShown[0].hwndOwner);
  EXPECT_EQ(u"Cap (Process: " + Executable() + u") (MB_SERVICE_NOTIFICATION)", m_vShown[0].strCaption);
}

TEST_F(NoHangMessageBoxTest, MissingSessionServicesAreNotLoggedOtherEnumerationFailuresAre) {
  plat::SetTerminalSessionEnumerationErrorForTesting(ERROR_APP_WRONG_OS);
  OrdanUtilities::NoHangDebugMessageBox(nullptr, u"Text", u"Cap", MB_OK);
  ASSERT_EQ(1u, m_vShown.size());
  EXPECT_EQ(plat::MessageBoxRequest::kNoSession, m_vShown[0].dwSessionId);
  EXPECT_LE(CountReported(u"WTSEnumerateSessions() failed"), 0);

  plat::SetTerminalSessionEnumerationErrorForTesting(ERROR_ACCESS_DENIED);
  OrdanUtilities::NoHangDebugMessageBox(nullptr, u"Text", u"Cap", MB_OK);
  ASSERT_EQ(2u, m_vShown.size());
  const int iLogged =
      CountReported(u"WTSEnumerateSessions() failed. Returned Windows error GetLastError() = 5/0x5: ");
  if (iLogged >= 0) {
    EXPECT_EQ(1, iLogged);
  }
}

TEST_F(NoHangMessageBoxTest, HeadlessByDefaultAnswersTheDefaultButton) {
  plat::SetMessageBoxPresenter(nullptr);
  EXPECT_EQ(IDNO, OrdanUtilities::NoHangDebugMessageBox(nullptr, u"Text", u"Cap", MB_YESNO | MB_DEFBUTTON2));
  plat::SetTerminalSessionsForTesting({});
  EXPECT_EQ(IDRETRY, OrdanUtilities::NoHangDebugMessageBox(nullptr, u"Text", u"Cap", MB_RETRYCANCEL));
}

}  // namespace
