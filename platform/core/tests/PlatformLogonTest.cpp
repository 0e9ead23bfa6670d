/*
 * Checks logon sessions, token statistics and computer names against the running system, using
 * what ps and hostname print as the independent answer. A logon id leads to a session record
 * through LsaGetLogonSessionData, and a token's statistics carry such an id, so the same lookup
 * serves both ways in. Fixed logon times and a missing session come from testing overrides that
 * the fixture withdraws after its tests. Records from a successful lookup are given back with
 * LsaFreeReturnBuffer once their values are read.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "LastError.h"
#include "PlatformComputerName.h"
#include "PlatformHandles.h"
#include "PlatformLogon.h"
#include "PlatformTokens.h"
#include "PeerProgram.h"

namespace {

// The Unix epoch as a FILETIME, in steps of 100 ns. Subtracting it and dividing by 10,000,000
// turns a logon time into Unix seconds: a value 50,000,000 above it gives 5.
constexpr int64_t kFileTimeOf1970 = 116444736000000000LL;

// Host names are ASCII.
std::string Ascii(const WCHAR* psz, DWORD cch) {
  // The count rules, not a terminator, so a wrong length from the name call shows up as a wrong
  // string.
  std::string s;
  for (DWORD i = 0; i < cch; ++i) s.push_back(static_cast<char>(psz[i]));
  return s;
}

// Runs a program (absolute path, no shell) and returns its standard output.
bool RunProgram(const char* pszProgram, const std::vector<std::string>& args, std::string& rOut) {
  // Output is appended to rOut, which is not cleared first. The result is true only for a normal
  // exit with status 0, so a program that cannot be started, which ends with 127 below, counts as
  // a failure like any other.
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    // Once descriptor 1 is the pipe, both originals are closed, so the program holds the write end
    // just as its standard output.
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(pszProgram));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(pszProgram, argv.data());
    _exit(127);
  }
  // The parent's write end has to go before the loop: while it is open, read would wait for more
  // output instead of reporting the end.
  close(fds[1]);
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof(buf))) > 0) rOut.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // Waiting comes after the pipe is drained. A program with more output than the pipe holds would
  // block on writing, and a parent already waiting for its exit would never empty the pipe.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class PlatformLogonTest : public ::testing::Test {
 protected:
  // The overrides outlast the call that sets them, and a failed ASSERT leaves a test early, so
  // they are withdrawn here rather than at the end of each test.
  void TearDown() override {
    plat::SetLogonTimeForTesting(nullptr);
    plat::SetLogonSessionUnavailableForTesting(false);
  }
};

TEST_F(PlatformLogonTest, LogonTimeIsTheSessionLeadersStartAsPsSeesIt) {
  LUID id{};
  if (!plat::GetCurrentLogonId(&id)) GTEST_SKIP() << "the session leader lies outside this process's view";
  // The low half of the id is the session leader's process id, which is why it can be handed to ps
  // further down.
  EXPECT_EQ(id.LowPart, static_cast<DWORD>(getsid(0)));
  PSECURITY_LOGON_SESSION_DATA pData = nullptr;
  ASSERT_EQ(LsaGetLogonSessionData(&id, &pData), STATUS_SUCCESS);
  ASSERT_NE(pData, nullptr);
  EXPECT_EQ(pData->Size, sizeof(SECURITY_LOGON_SESSION_DATA));
  EXPECT_EQ(pData->LogonType, static_cast<ULONG>(LOGON_TYPE_INTERACTIVE));
  // The time is copied out as whole seconds here because the record is freed on the next line.
  const int64_t llLogonSeconds = (pData->LogonTime.QuadPart - kFileTimeOf1970) / 10000000LL;
  EXPECT_EQ(LsaFreeReturnBuffer(pData), STATUS_SUCCESS);

  // ps judges: the leader has been running for "etimes" seconds.
  std::string out;
  // "etimes=" with an empty title prints the number without a header line, so stoll can read the
  // output as it is.
  const std::string pid = std::to_string(id.LowPart);
  if (access("/usr/bin/ps", X_OK) != 0 || !RunProgram("/usr/bin/ps", {"-o", "etimes=", "-p", pid}, out))
    ORDAN_PEER_MISSING("ps (procps)");
  const long long llElapsed = std::stoll(out);
  const long long llNow = static_cast<long long>(time(nullptr));
  // Both sides are cut to whole seconds and the clock is read after ps has run, so they may differ
  // slightly without either being wrong.
  EXPECT_NEAR(static_cast<double>(llLogonSeconds), static_cast<double>(llNow - llElapsed), 2.0);
}

TEST_F(PlatformLogonTest, TestTimeAndMissingSessions) {
  // The low half comes first in a FILETIME: 0x89ABCDEF below 0x01D00000 reads as
  // 0x01D0000089ABCDEF in QuadPart.
  const FILETIME ft{0x89ABCDEFu, 0x01D00000u};
  plat::SetLogonTimeForTesting(&ft);
  LUID id{};
  ASSERT_TRUE(plat::GetCurrentLogonId(&id));
  PSECURITY_LOGON_SESSION_DATA pData = nullptr;
  ASSERT_EQ(LsaGetLogonSessionData(&id, &pData), STATUS_SUCCESS);
  EXPECT_EQ(pData->LogonTime.QuadPart, 0x01D0000089ABCDEFLL);
  LsaFreeReturnBuffer(pData);

  plat::SetLogonSessionUnavailableForTesting(true);
  // The pointer gets a non-null value on purpose. Only then does the null check after the call
  // prove that a failed lookup clears it.
  pData = reinterpret_cast<PSECURITY_LOGON_SESSION_DATA>(&id);
  EXPECT_EQ(LsaGetLogonSessionData(&id, &pData), STATUS_NO_SUCH_LOGON_SESSION);
  EXPECT_EQ(pData, nullptr);
  plat::SetLogonSessionUnavailableForTesting(false);

  // With the session available again, an id of zero still has to be refused because it names no
  // session, while null arguments are refused as invalid parameters.
  LUID none{0, 0};
  EXPECT_EQ(LsaGetLogonSessionData(&none, &pData), STATUS_NO_SUCH_LOGON_SESSION);
  EXPECT_EQ(LsaGetLogonSessionData(nullptr, &pData), STATUS_INVALID_PARAMETER);
  EXPECT_EQ(LsaGetLogonSessionData(&id, nullptr), STATUS_INVALID_PARAMETER);
  EXPECT_FALSE(plat::GetCurrentLogonId(nullptr));
}

// A token's statistics name its account's logon session: the process's
// session for the process's account, the system's (0x3E7, logon type 0) for
// the local system account, and one nobody has for any other account.
TEST_F(PlatformLogonTest, TokenStatisticsNameTheAccountsSession) {
  const FILETIME ft{0x01020304u, 0x01D00000u};
  plat::SetLogonTimeForTesting(&ft);
  LUID own{};
  ASSERT_TRUE(plat::GetCurrentLogonId(&own));
  // The expected id, whether a session exists for it, and that session's logon type. ulType is not
  // looked at where fSession is false.
  struct Case {
    const char* pszWhat;
    plat::Identity oIdentity;
    DWORD dwLow;
    LONG lHigh;
    bool fSession;
    ULONG ulType;
  };
  const Case kCases[] = {
      {"the process's account", plat::Identity::Process(), own.LowPart, 0, true, LOGON_TYPE_INTERACTIVE},
      {"the local system account", plat::Identity::LocalSystem(), 0x3E7, 0, true, 0},
      {"another account", plat::Identity::Account(u"stats-other", false), 0, 1, false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    HANDLE hToken = plat::CreateTokenForIdentity(c.oIdentity, 1, TokenPrimary, TOKEN_QUERY);
    ASSERT_NE(hToken, nullptr);
    DWORD cb = 0;
    // The first call asks for the size with no buffer; the second fills a structure of exactly
    // that size.
    EXPECT_FALSE(GetTokenInformation(hToken, TokenStatistics, nullptr, 0, &cb));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    ASSERT_EQ(cb, sizeof(TOKEN_STATISTICS));
    TOKEN_STATISTICS oStatistics{};
    ASSERT_TRUE(GetTokenInformation(hToken, TokenStatistics, &oStatistics, cb, &cb));
    // The statistics are a copy in a local structure, so the token can be closed before the
    // session is looked up.
    CloseHandle(hToken);
    // For the account without a session just the high half, 1, is fixed; its low half is left
    // open.
    if (c.lHigh == 0) {
      EXPECT_EQ(oStatistics.AuthenticationId.LowPart, c.dwLow);
    }
    EXPECT_EQ(oStatistics.AuthenticationId.HighPart, c.lHigh);
    EXPECT_EQ(oStatistics.TokenType, static_cast<DWORD>(TokenPrimary));
    PSECURITY_LOGON_SESSION_DATA pData = nullptr;
    const NTSTATUS lStatus = LsaGetLogonSessionData(&oStatistics.AuthenticationId, &pData);
    // This must be an ASSERT, since the lines below read through pData, which is filled only when
    // the lookup succeeds.
    ASSERT_EQ(lStatus == STATUS_SUCCESS, c.fSession);
    if (!c.fSession) continue;
    EXPECT_EQ(pData->LogonType, c.ulType);
    // Length counts bytes and the string constructor wants UTF-16 units: a six-letter name has
    // Length 12, and 12 / 2 gives 6.
    EXPECT_EQ(std::u16string(pData->UserName.Buffer, pData->UserName.Length / 2), c.oIdentity.UserName());
    LsaFreeReturnBuffer(pData);
  }
}

TEST(PlatformComputerName, NamesFollowTheHostNameAsHostnameReportsIt) {
  std::string out;
  if (!RunProgram("/usr/bin/hostname", {}, out)) ORDAN_PEER_MISSING("hostname");
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  WCHAR szName[32767];
  DWORD cch = 32767;
  ASSERT_TRUE(GetComputerNameExW(ComputerNameDnsFullyQualified, szName, &cch));
  EXPECT_EQ(Ascii(szName, cch), out);

  // The short name is the first label, cut to 15 characters and put in capitals:
  // "build-server-node-01.example.org" gives "build-server-node-01", then "BUILD-SERVER-NO". A
  // name without a dot is taken whole, as find then returns npos.
  std::string label = out.substr(0, out.find('.'));
  std::string netbios = label.substr(0, 15);
  for (char& c : netbios) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  // The count goes in as the buffer's size and comes back as the name's length, so it has to be
  // set again before each call.
  cch = 32767;
  ASSERT_TRUE(GetComputerNameW(szName, &cch));
  EXPECT_EQ(Ascii(szName, cch), netbios);

  // Too small a buffer: the size needed, terminator included.
  DWORD cchSmall = 1;
  // After success the count leaves the terminator out; after this failure it includes it. For
  // "host" that is 4 and 5.
  EXPECT_FALSE(GetComputerNameExW(ComputerNameDnsFullyQualified, szName, &cchSmall));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(cchSmall, static_cast<DWORD>(out.size() + 1));
  EXPECT_FALSE(GetComputerNameExW(ComputerNameMax, szName, &cch));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
