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
