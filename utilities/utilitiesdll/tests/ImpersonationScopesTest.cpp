#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "DebugMessageManager.h"
#include "FailedChecks.h"
#include "Identity.h"
#include "ImpersonateMainSessionUserWrapper.h"
#include "LastError.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformThreadTokens.h"
#include "PlatformTokens.h"
#include "ResourceAccessControl.h"
#include "RevertToPrinterSelfWrapper.h"
#include "SetThreadTokenWrapper.h"
#include "TerminalSessions.h"
#include "ThreadTokenManager.h"

namespace {

class ImpersonationScopesTest : public testing::Test {
 protected:
  void SetUp() override {
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
  void TearDown() override {
    plat::SetOpenThreadTokenErrorForTesting(0);
    plat::SetSetThreadTokenErrorForTesting(0);
    plat::ResetTerminalSessionsForTesting();
    plat::SetProcessKind(plat::ProcessKind::Application);
    plat::Identity::RevertThread();
  }
  const plat::Identity m_oClient = plat::Identity::Account(u"print-client", false);
};

TEST_F(ImpersonationScopesTest, RevertToPrinterSelfKeepsOneTokenAndGivesItBack) {
  plat::Identity::SetThread(m_oClient);
  {
    RevertToPrinterSelfWrapper oScope;
    EXPECT_TRUE(oScope.RemoveImpersonationToken());
    EXPECT_FALSE(plat::Identity::IsThreadActingAsOther());
    // A second removal is refused and keeps the first token.
    EXPECT_FALSE(oScope.RemoveImpersonationToken());
    EXPECT_TRUE(oScope.RestoreImpersonationToken());
    EXPECT_EQ(plat::Identity::Current().Sid(), m_oClient.Sid());
    EXPECT_FALSE(oScope.RestoreImpersonationToken());
  }
  EXPECT_EQ(plat::Identity::Current().Sid(), m_oClient.Sid());
  {
    RevertToPrinterSelfWrapper oScope;
    EXPECT_FALSE(oScope.RemoveImpersonationTokenOnlyIfInSpooler());  // an application
    EXPECT_TRUE(plat::Identity::IsThreadActingAsOther());
  }
  EXPECT_EQ(FailedChecks(), 0);
}

TEST_F(ImpersonationScopesTest, AFailedRestoreIsReportedAndTheScopeEndsWithoutRights) {
  plat::Identity::SetThread(m_oClient);
  {
    RevertToPrinterSelfWrapper oScope;
    ASSERT_TRUE(oScope.RemoveImpersonationToken());
    plat::SetSetThreadTokenErrorForTesting(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(oScope.RestoreImpersonationToken());
    EXPECT_EQ(FailedChecks(), 1);
    EXPECT_FALSE(plat::Identity::IsThreadActingAsOther());
  }
  // Never the spooler's own account: the anonymous logon.
  EXPECT_TRUE(plat::Identity::IsThreadActingAsOther());
  EXPECT_EQ(plat::Identity::Current().Sid(), u"S-1-5-7");
  EXPECT_FALSE(plat::Identity::Current().IsAdministrator());
}

TEST_F(ImpersonationScopesTest, TheSavedClientTokenIsTheInnermostHoldersOnItsThreadUntilGivenBack) {
  auto SavedClientSid = [] {
    const HANDLE hToken = RevertToPrinterSelfWrapper::GetSavedPrinterClientToken();
    plat::Identity oIdentity;
    return hToken != nullptr && plat::IdentityOfToken(hToken, oIdentity, nullptr) ? oIdentity.Sid()
                                                                                  : std::u16string();
  };
  const plat::Identity oSecond = plat::Identity::Account(u"second-client", false);
  EXPECT_EQ(SavedClientSid(), u"");
  plat::Identity::SetThread(m_oClient);
  {
    RevertToPrinterSelfWrapper oOuter;
    ASSERT_TRUE(oOuter.RemoveImpersonationToken());
    EXPECT_EQ(SavedClientSid(), m_oClient.Sid());
    std::u16string otherThread = u"unset";
    std::thread([&] { otherThread = SavedClientSid(); }).join();
    EXPECT_EQ(otherThread, u"");
    {
      plat::Identity::SetThread(oSecond);
      RevertToPrinterSelfWrapper oInner;
      ASSERT_TRUE(oInner.RemoveImpersonationToken());
      EXPECT_EQ(SavedClientSid(), oSecond.Sid());
    }
    // The inner scope gave its client back: the outer token shows again.
    EXPECT_EQ(plat::Identity::Current().Sid(), oSecond.Sid());
    EXPECT_EQ(SavedClientSid(), m_oClient.Sid());
    plat::Identity::RevertThread();
    ASSERT_TRUE(oOuter.RestoreImpersonationToken());
    EXPECT_EQ(SavedClientSid(), u"");
  }
  // A scope that cannot give its client back forgets the token as it ends.
  {
    RevertToPrinterSelfWrapper oScope;
    ASSERT_TRUE(oScope.RemoveImpersonationToken());
    plat::SetSetThreadTokenErrorForTesting(ERROR_ACCESS_DENIED);
  }
  EXPECT_EQ(SavedClientSid(), u"");
  EXPECT_EQ(plat::Identity::Current().Sid(), u"S-1-5-7");
}

TEST_F(ImpersonationScopesTest, SetThreadTokenAppliesOnlyToAThreadActingAsNobody) {
  plat::Identity::SetThread(m_oClient);
  HANDLE hToken = nullptr;
  ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_ALL_ACCESS, TRUE, &hToken));
  plat::Identity::RevertThread();
  for (HANDLE hBad : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    GetDebugMessageManager().ClearRecordedLines();
    SetThreadTokenWrapper oScope(hBad);
    EXPECT_FALSE(oScope.HaveAppliedImpersonationToken());
    EXPECT_EQ(FailedChecks(), 1);
    EXPECT_FALSE(plat::Identity::IsThreadActingAsOther());
  }
  GetDebugMessageManager().ClearRecordedLines();
  {
    SetThreadTokenWrapper oScope(hToken);
    EXPECT_TRUE(oScope.HaveAppliedImpersonationToken());
    EXPECT_TRUE(SetThreadTokenWrapper::IsThisThreadImpersonating());
    const plat::Identity oOther = plat::Identity::Account(u"other", false);
    plat::Identity::ThreadScope oInner(oOther);
    SetThreadTokenWrapper oNested(hToken);  // already impersonating: untouched, no report
    EXPECT_FALSE(oNested.HaveAppliedImpersonationToken());
    EXPECT_EQ(plat::Identity::Current().Sid(), oOther.Sid());
  }
  EXPECT_FALSE(plat::Identity::IsThreadActingAsOther());
  EXPECT_EQ(FailedChecks(), 0);
  CloseHandle(hToken);
}

TEST_F(ImpersonationScopesTest, ThreadTokenManagerHandsTheCreatorsTokenToWorkers) {
  {
    ThreadTokenManager oNone;
    std::thread([&] {
      EXPECT_FALSE(oNone.SetThreadToken());
      EXPECT_FALSE(ThreadTokenManager::IsThisThreadImpersonating());
    }).join();
  }
  plat::Identity::SetThread(m_oClient);
  ThreadTokenManager oManager;
  plat::Identity::RevertThread();
  std::u16string strSeen;
  std::thread([&] {
    oManager.SetThreadToken();
    strSeen = plat::Identity::Current().Sid();
  }).join();
  EXPECT_EQ(strSeen, m_oClient.Sid());
  // A token that cannot be opened for query (5) is no impersonation, silently.
  plat::Identity::SetThread(m_oClient);
  plat::SetOpenThreadTokenErrorForTesting(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(ThreadTokenManager::IsThisThreadImpersonating());
  EXPECT_EQ(FailedChecks(), 0);
  plat::SetOpenThreadTokenErrorForTesting(ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(ThreadTokenManager::IsThisThreadImpersonating());
  EXPECT_EQ(FailedChecks(), 1);
}

TEST_F(ImpersonationScopesTest, MainSessionUserIsImpersonatedAndThePreviousTokenComesBack) {
  // Outside the spooler nothing happens by default.
  { ImpersonateMainSessionUserWrapper oScope; }
  EXPECT_FALSE(plat::Identity::IsThreadActingAsOther());

  plat::SetProcessKind(plat::ProcessKind::Spooler);
  plat::Identity::SetThread(plat::Identity::LocalSystem());
  {
    ImpersonateMainSessionUserWrapper oScope;
    EXPECT_EQ(plat::Identity::Current().Sid(), plat::Identity::Process().Sid());
  }
  EXPECT_TRUE(plat::Identity::Current().IsLocalSystem());

  plat::SetTerminalSessionsForTesting({{0, u"Services", WTSDisconnected}, {2, u"RDP", WTSDisconnected}});
  {
    ImpersonateMainSessionUserWrapper oScope;
    EXPECT_EQ(FailedChecks(), 1);
    EXPECT_TRUE(plat::Identity::Current().IsLocalSystem());
  }
  EXPECT_TRUE(plat::Identity::Current().IsLocalSystem());
}

TEST_F(ImpersonationScopesTest, ThreadOwnerNamesFollowTheTokenThatOpens) {
  struct Case {
    const char* pszWhat;
    plat::Identity oThread;  // empty: the thread acts as nobody
    DWORD dwOpenError;
    std::u16string strExpected;
    std::u16string strKeyName;  // with the system account as the default profile
  };
  const plat::Identity oProcess = plat::Identity::Process();
  const Case kCases[] = {
      {"process", plat::Identity(), 0, oProcess.Sid(), oProcess.Sid()},
      {"client", m_oClient, 0, m_oClient.Sid(), m_oClient.Sid()},
      {"system", plat::Identity::LocalSystem(), 0, u"S-1-5-18", u".DEFAULT"},
      {"access denied", m_oClient, ERROR_ACCESS_DENIED, u"S-LOW", u"S-LOW"},
      {"anonymous session", m_oClient, 1347, u"S-ANONYMOUS", u"S-ANONYMOUS"},
      {"other error", m_oClient, ERROR_INVALID_PARAMETER, u"S-UNKNOWN", u"S-UNKNOWN"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    plat::Identity::RevertThread();
    if (!c.oThread.IsEmpty()) plat::Identity::SetThread(c.oThread);
    plat::SetOpenThreadTokenErrorForTesting(c.dwOpenError);
    const CXString csName = ResourceAccessControl::GetNameBasedOnThreadOwner();
    EXPECT_EQ(std::u16string(csName.GetLpcwstr(), csName.GetLength()), c.strExpected);
    const CXString csKey = ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(true);
    EXPECT_EQ(std::u16string(csKey.GetLpcwstr(), csKey.GetLength()), c.strKeyName);
    plat::SetOpenThreadTokenErrorForTesting(0);
  }
}

}  // namespace
