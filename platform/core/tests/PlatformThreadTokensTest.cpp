#include <gtest/gtest.h>

#include <thread>

#include "Identity.h"
#include "LastError.h"
#include "PlatformHandles.h"
#include "PlatformPrinterClient.h"
#include "PlatformThreadTokens.h"

namespace {

class ThreadTokensTest : public testing::Test {
 protected:
  void TearDown() override {
    plat::SetOpenThreadTokenErrorForTesting(0);
    plat::SetSetThreadTokenErrorForTesting(0);
    plat::Identity::RevertThread();
  }
};

TEST_F(ThreadTokensTest, ThreadTokensCarryTheIdentityAcrossThreads) {
  HANDLE hToken = nullptr;
  EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &hToken));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_TOKEN));

  const plat::Identity oClient = plat::Identity::Account(u"client", false);
  plat::Identity::SetThread(oClient);
  ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &hToken));
  HANDLE hCopy = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), hToken, GetCurrentProcess(), &hCopy, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  EXPECT_NE(hCopy, hToken);
  EXPECT_TRUE(CloseHandle(hToken));
  EXPECT_TRUE(RevertToSelf());
  EXPECT_FALSE(plat::Identity::IsThreadActingAsOther());

  std::u16string strSeen;
  std::thread([&] {
    EXPECT_TRUE(SetThreadToken(nullptr, hCopy));
    strSeen = plat::Identity::Current().Sid();
  }).join();
  EXPECT_EQ(strSeen, oClient.Sid());
  EXPECT_TRUE(CloseHandle(hCopy));
  // A closed token is no token.
  EXPECT_FALSE(SetThreadToken(nullptr, hCopy));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(plat::Identity::IsThreadActingAsOther());
}

TEST_F(ThreadTokensTest, FailuresAreReachableAndChangeNothing) {
  plat::Identity::SetThread(plat::Identity::Account(u"client", false));
  HANDLE hToken = nullptr;
  plat::SetOpenThreadTokenErrorForTesting(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &hToken));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  plat::SetOpenThreadTokenErrorForTesting(0);

  HANDLE hClient = RevertToPrinterSelf();
  ASSERT_NE(hClient, nullptr);
  EXPECT_FALSE(plat::Identity::IsThreadActingAsOther());
  plat::SetSetThreadTokenErrorForTesting(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(ImpersonatePrinterClient(hClient));
  EXPECT_FALSE(plat::Identity::IsThreadActingAsOther());
  plat::SetSetThreadTokenErrorForTesting(0);
  // The token stayed open, and is consumed once given back.
  EXPECT_TRUE(ImpersonatePrinterClient(hClient));
  EXPECT_EQ(plat::Identity::Current().UserName(), u"client");
  EXPECT_FALSE(ImpersonatePrinterClient(hClient));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace

namespace {

TEST_F(ThreadTokensTest, MembershipFollowsTheEffectiveTokenAndFilteredAdministratorsHaveALinkedToken) {
  BYTE abAdministrators[SECURITY_MAX_SID_SIZE];
  DWORD cb = sizeof(abAdministrators);
  ASSERT_TRUE(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, abAdministrators, &cb));
  const plat::Identity oProcess = plat::Identity::Process();
  plat::Identity::SetProcess(plat::Identity::Account(u"uac-admin", true));
  plat::SetProcessTokenFilteredForTesting(true);

  BOOL fMember = TRUE;
  ASSERT_TRUE(CheckTokenMembership(nullptr, abAdministrators, &fMember));
  EXPECT_FALSE(fMember);
  HANDLE hProcess = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hProcess));
  // A primary token is no answer to a membership question.
  EXPECT_FALSE(CheckTokenMembership(hProcess, abAdministrators, &fMember));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_IMPERSONATION_TOKEN));
  DWORD dwType = 0, cbReturned = 0;
  ASSERT_TRUE(GetTokenInformation(hProcess, TokenElevationType, &dwType, sizeof(dwType), &cbReturned));
  EXPECT_EQ(dwType, static_cast<DWORD>(TokenElevationTypeLimited));
  TOKEN_LINKED_TOKEN oLinked{};
  ASSERT_TRUE(GetTokenInformation(hProcess, TokenLinkedToken, &oLinked, sizeof(oLinked), &cbReturned));
  ASSERT_TRUE(CheckTokenMembership(oLinked.LinkedToken, abAdministrators, &fMember));
  EXPECT_TRUE(fMember);
  CloseHandle(oLinked.LinkedToken);
  CloseHandle(hProcess);

  // An impersonating thread answers for its client; without filtering the
  // administrator is one, and a standard user has no linked token.
  {
    plat::Identity::ThreadScope oClient(plat::Identity::Account(u"client", false));
    ASSERT_TRUE(CheckTokenMembership(nullptr, abAdministrators, &fMember));
    EXPECT_FALSE(fMember);
  }
  plat::SetProcessTokenFilteredForTesting(false);
  ASSERT_TRUE(CheckTokenMembership(nullptr, abAdministrators, &fMember));
  EXPECT_TRUE(fMember);
  plat::Identity::SetProcess(plat::Identity::Account(u"standard", false));
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hProcess));
  EXPECT_FALSE(GetTokenInformation(hProcess, TokenLinkedToken, &oLinked, sizeof(oLinked), &cbReturned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SUCH_LOGON_SESSION));
  CloseHandle(hProcess);
  plat::Identity::SetProcess(oProcess);
}

}  // namespace

// Copies of an identity share what it was made with: a copy at another
// level, a new process identity or a thread's own changes none of the
// copies taken before, and each identity's access text tells it apart.
TEST_F(ThreadTokensTest, CopiesOfAnIdentityKeepWhatTheyWereMadeWith) {
  const plat::Identity kAlice = plat::Identity::Account(u"alice", false);
  const plat::Identity kLowAlice = kAlice.AtIntegrityLevel(0x1000);
  EXPECT_EQ(kAlice.IntegrityLevel(), 0x2000u);
  EXPECT_EQ(kLowAlice.IntegrityLevel(), 0x1000u);
  EXPECT_EQ(kLowAlice.Sid(), kAlice.Sid());
  EXPECT_EQ(kLowAlice.UserName(), u"alice");
  EXPECT_EQ(plat::Identity(u"x", u"s-1-5-18", true).IntegrityLevel(), 0x4000u);
  EXPECT_EQ(plat::Identity().IntegrityLevel(), 0x2000u);
  EXPECT_TRUE(plat::Identity().IsEmpty());

  const struct {
    const char* what;
    plat::Identity identity;
  } kCases[] = {
      {"alice", kAlice},
      {"alice at low", kLowAlice},
      {"alice at low, back at medium", kLowAlice.AtIntegrityLevel(0x2000)},
      {"alice, an administrator", plat::Identity::Account(u"alice", true)},
      {"bob", plat::Identity::Account(u"bob", false)},
      {"the local system", plat::Identity::LocalSystem()},
      {"the anonymous logon", plat::Identity::Anonymous()},
      {"none", plat::Identity()},
  };
  for (const auto& a : kCases) {
    for (const auto& b : kCases) {
      SCOPED_TRACE(std::string(a.what) + " / " + b.what);
      const bool same = a.identity.Sid() == b.identity.Sid() &&
                        a.identity.IsAdministrator() == b.identity.IsAdministrator() &&
                        a.identity.IntegrityLevel() == b.identity.IntegrityLevel();
      EXPECT_EQ(a.identity.AccessText() == b.identity.AccessText(), same);
    }
  }

  const plat::Identity kBefore = plat::Identity::Process();
  const std::u16string kText = kBefore.AccessText();
  plat::Identity::SetProcess(plat::Identity::Account(u"carol", true));
  EXPECT_EQ(plat::Identity::Process().UserName(), u"carol");
  EXPECT_EQ(kBefore.AccessText(), kText);
  plat::Identity::SetThread(kLowAlice);
  EXPECT_EQ(plat::Identity::Current().AccessText(), kLowAlice.AccessText());
  plat::Identity::RevertThread();
  EXPECT_EQ(plat::Identity::Current().UserName(), u"carol");
  plat::Identity::SetProcess(kBefore);
  EXPECT_EQ(plat::Identity::Current().AccessText(), kText);
  EXPECT_EQ(kAlice.IntegrityLevel(), 0x2000u);
}
