/*
 * Answers who is logged on, since when and in which session, from the platform's Identity and
 * files under /proc. GetCurrentLogonId gives the id of the process's POSIX session as a LUID;
 * LsaGetLogonSessionData takes such an id, finds the session leader's start time and returns a
 * block that LsaFreeReturnBuffer must release. NetWkstaUserGetInfo returns a different kind of
 * block, for NetApiBufferFree, and GetUserNameW fills the caller's buffer. The test settings
 * override the logon time, the account or the session's existence for later calls.
 */
#include "PlatformLogon.h"

#include <cstring>
#include <string>
#include "Identity.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "Identity.h"
#include "LastError.h"
#include "PlatformComputerName.h"
#include "PlatformInternal.h"
#include "PlatformProcess.h"

namespace {

constexpr int64_t kFileTimeOf1970 = 116444736000000000LL;  // 100 ns from 1601 to 1970
constexpr int64_t kFileTimeUnitsPerSecond = 10000000LL;

std::atomic<bool> g_fTestTimeSet{false};
// Read only while g_fTestTimeSet is true.
std::atomic<int64_t> g_llTestTime{0};
std::atomic<bool> g_fUnavailable{false};

struct TestAccount {
  std::mutex lock;
  bool fSet = false;
  std::u16string strName;
  ULONG ulLogonType = LOGON_TYPE_INTERACTIVE;
};
TestAccount& TheTestAccount() {
  // Never deleted, so it can still be used while static objects are destroyed at exit.
  static TestAccount* p = new TestAccount;
  return *p;
}

// The session data with the storage its pointers point into.
struct SessionDataBlock {
  // Must stay the first member: callers hold its address, and LsaFreeReturnBuffer turns that back
  // into the block's.
  SECURITY_LOGON_SESSION_DATA data{};
  std::u16string strName;
  std::vector<BYTE> vSid;
};


// The boot time in seconds since 1970, from "btime" of /proc/stat.
bool ReadBootTime(int64_t& rllSeconds) {
  std::ifstream in("/proc/stat");
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, 6, "btime ") == 0) {
      char* pEnd = nullptr;
      const long long ll = std::strtoll(line.c_str() + 6, &pEnd, 10);
      if (pEnd == line.c_str() + 6 || ll <= 0) return false;
      rllSeconds = ll;
      return true;
    }
  }
  return false;
}

// The start time (clock ticks after boot) of a session leader; false when
// the process is gone, unreadable or leads no session.
bool ReadLeaderStartTicks(DWORD dwLeader, uint64_t& rullTicks) {
  const std::string text = plat::internal::ReadKernelFile("/proc/" + std::to_string(dwLeader) + "/stat");
  // The command name is in parentheses and may itself hold spaces and ')'.
  const size_t nClose = text.rfind(')');
  if (nClose == std::string::npos) return false;
  std::istringstream fields(text.substr(nClose + 1));
  std::vector<std::string> tokens;
  std::string token;
  while (fields >> token) tokens.push_back(token);
  // tokens[0] is field 3 (state): the session is field 6, the start time field 22.
  if (tokens.size() < 20) return false;
  // A session's id is its leader's process id, so a process that leads no session fails here.
  if (std::strtoull(tokens[3].c_str(), nullptr, 10) != dwLeader) return false;
  char* pEnd = nullptr;
  rullTicks = std::strtoull(tokens[19].c_str(), &pEnd, 10);
  // strtoull gives 0 for text without digits; the end pointer tells that from a real 0.
  return pEnd != tokens[19].c_str();
}

bool SessionLogonTime(DWORD dwLeader, int64_t& rllFileTime) {
  // A test time applies to whatever session is asked for, and /proc is not read.
  if (g_fTestTimeSet.load()) {
    rllFileTime = g_llTestTime.load();
    return true;
  }
  int64_t llBoot = 0;
  uint64_t ullTicks = 0;
  const long lTicksPerSecond = sysconf(_SC_CLK_TCK);
  if (lTicksPerSecond <= 0 || !ReadBootTime(llBoot) || !ReadLeaderStartTicks(dwLeader, ullTicks))
    return false;
  // Whole seconds and the rest are scaled apart, so that only the small rest is multiplied before
  // the division. At 100 ticks a second, 12345 ticks are 123 s and 45 ticks, the latter 4500000
  // units.
  const int64_t llWhole = static_cast<int64_t>(ullTicks / static_cast<uint64_t>(lTicksPerSecond));
  const int64_t llPart = static_cast<int64_t>(ullTicks % static_cast<uint64_t>(lTicksPerSecond));
  rllFileTime = kFileTimeOf1970 + (llBoot + llWhole) * kFileTimeUnitsPerSecond +
                llPart * kFileTimeUnitsPerSecond / lTicksPerSecond;
  return true;
}

}  // namespace

constexpr DWORD kSystemLogonId = 0x3E7;

NTSTATUS LsaGetLogonSessionData(PLUID LogonId, PSECURITY_LOGON_SESSION_DATA* ppLogonSessionData) {
  if (LogonId == nullptr || ppLogonSessionData == nullptr) return STATUS_INVALID_PARAMETER;
  *ppLogonSessionData = nullptr;
  // Apart from kSystemLogonId, the low part is taken as the process id of a session leader, as
  // GetCurrentLogonId writes it, with the high part 0.
  if (g_fUnavailable.load() || LogonId->HighPart != 0 || LogonId->LowPart == 0)
    return STATUS_NO_SUCH_LOGON_SESSION;
  // The system's own session: the local system account, since boot.
  const bool fSystem = LogonId->LowPart == kSystemLogonId;
  // The system's session skips the lookup and reports 0.
  int64_t llLogonTime = 0;
  if (!fSystem && !SessionLogonTime(LogonId->LowPart, llLogonTime)) return STATUS_NO_SUCH_LOGON_SESSION;
  auto* pBlock = new (std::nothrow) SessionDataBlock();
  if (pBlock == nullptr) return STATUS_NO_MEMORY;
  SECURITY_LOGON_SESSION_DATA* pData = &pBlock->data;
  pData->Size = sizeof(SECURITY_LOGON_SESSION_DATA);
  const plat::Identity oAccount = fSystem ? plat::Identity::LocalSystem() : plat::Identity::Process();
  pBlock->strName = oAccount.UserName();
  pBlock->vSid = plat::internal::SidBytesOfText(oAccount.Sid());
  pData->LogonType = fSystem ? 0 : LOGON_TYPE_INTERACTIVE;
  if (!fSystem) {
    TestAccount& roTest = TheTestAccount();
    std::lock_guard<std::mutex> guard(roTest.lock);
    if (roTest.fSet) {
      // Replaces only the name and the type; the SID stays that of the process's identity.
      pBlock->strName = roTest.strName;
      pData->LogonType = roTest.ulLogonType;
    }
  }
  // Lengths count bytes without a terminator: "anna" gives 8. The pointers are taken only now
  // because a later change to strName could move its text.
  pData->UserName.Length = static_cast<USHORT>(2 * pBlock->strName.size());
  pData->UserName.MaximumLength = pData->UserName.Length;
  pData->UserName.Buffer = pBlock->strName.data();
  pData->Sid = pBlock->vSid.empty() ? nullptr : pBlock->vSid.data();
  pData->LogonId = *LogonId;
  DWORD dwSession = 0;
  if (ProcessIdToSessionId(static_cast<DWORD>(getpid()), &dwSession)) pData->Session = dwSession;
  pData->LogonTime.QuadPart = llLogonTime;
  *ppLogonSessionData = pData;
  return STATUS_SUCCESS;
}

// Takes only a pointer from LsaGetLogonSessionData, or null, which delete ignores. Deleting the
// whole block also frees the name and the SID that the data points to.
NTSTATUS LsaFreeReturnBuffer(PVOID Buffer) {
  // The data is the first member of its block.
  delete reinterpret_cast<SessionDataBlock*>(Buffer);
  return STATUS_SUCCESS;
}

DWORD NetWkstaUserGetInfo(LPWSTR reserved, DWORD level, LPBYTE* bufptr) {
  if (reserved != nullptr || bufptr == nullptr) return ERROR_INVALID_PARAMETER;
  *bufptr = nullptr;
  if (level != 0 && level != 1) return ERROR_INVALID_LEVEL;
  const std::u16string strName = plat::Identity::Process().UserName();
  WCHAR szComputer[64] = {};
  DWORD cchComputer = 64;
  // On success cchComputer has become the length of the name without its terminator.
  const std::u16string strDomain = GetComputerNameW(szComputer, &cchComputer) ? std::u16string(szComputer, cchComputer)
                                                                              : std::u16string(u"ORDAN");
  // The structure, then its texts, in one block.
  const size_t cbHead = level == 0 ? sizeof(WKSTA_USER_INFO_0) : sizeof(WKSTA_USER_INFO_1);
  // Each text has room for its terminator, and the last 2 bytes are an empty text: "anna" and "PC"
  // take 10 + 6 + 2 = 18 bytes after the head. calloc zeroes them, so copying the characters alone
  // leaves each text terminated.
  const size_t cb = cbHead + 2 * (strName.size() + 1) + 2 * (strDomain.size() + 1) + 2;
  auto* pb = static_cast<BYTE*>(std::calloc(1, cb));
  if (pb == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  auto* pszName = reinterpret_cast<WCHAR*>(pb + cbHead);
  std::copy(strName.begin(), strName.end(), pszName);
  WCHAR* pszDomain = pszName + strName.size() + 1;
  std::copy(strDomain.begin(), strDomain.end(), pszDomain);
  WCHAR* pszEmpty = pszDomain + strDomain.size() + 1;
  if (level == 0) {
    reinterpret_cast<WKSTA_USER_INFO_0*>(pb)->wkui0_username = pszName;
  } else {
    auto* pInfo = reinterpret_cast<WKSTA_USER_INFO_1*>(pb);
    pInfo->wkui1_username = pszName;
    pInfo->wkui1_logon_domain = pszDomain;
    pInfo->wkui1_oth_domains = pszEmpty;
    pInfo->wkui1_logon_server = pszDomain;
  }
  *bufptr = pb;
  return 0;
}

// Frees the structure and its texts at once, as they share one block.
DWORD NetApiBufferFree(LPVOID Buffer) {
  std::free(Buffer);
  return 0;
}

namespace plat {

BOOL GetCurrentLogonId(PLUID pLogonId) {
  if (pLogonId == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // getsid gives 0 when the session's leader lies outside the process's view.
  // A test time gives every process a session (its own, when need be).
  pid_t sid = getsid(0);
  // The process's own id works because LsaGetLogonSessionData does not read /proc while a test
  // time is set.
  if (sid <= 0 && g_fTestTimeSet.load()) sid = getpid();
  if (sid <= 0) {
    SetLastError(ERROR_NO_TOKEN);
    return FALSE;
  }
  pLogonId->LowPart = static_cast<DWORD>(sid);
  pLogonId->HighPart = 0;
  return TRUE;
}

void SetLogonTimeForTesting(const FILETIME* pftLogonTime) {
  if (pftLogonTime == nullptr) {
    g_fTestTimeSet.store(false);
    return;
  }
  // The value goes in before the flag, so a thread that finds the flag newly set finds this time
  // with it.
  g_llTestTime.store(static_cast<int64_t>((static_cast<uint64_t>(pftLogonTime->dwHighDateTime) << 32) |
                                          pftLogonTime->dwLowDateTime));
  g_fTestTimeSet.store(true);
}

void SetLogonSessionUnavailableForTesting(bool fUnavailable) { g_fUnavailable.store(fUnavailable); }

void SetLogonSessionAccountForTesting(const char16_t* pszUserName, ULONG ulLogonType) {
  TestAccount& roTest = TheTestAccount();
  std::lock_guard<std::mutex> guard(roTest.lock);
  roTest.fSet = pszUserName != nullptr;
  roTest.strName = pszUserName != nullptr ? pszUserName : u"";
  roTest.ulLogonType = ulLogonType;
}

}  // namespace plat

BOOL GetUserNameW(LPWSTR lpBuffer, LPDWORD pcbBuffer) {
  if (pcbBuffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string strName = plat::Identity::Current().UserName();
  const DWORD cchNeeded = static_cast<DWORD>(strName.size() + 1);
  // Both outcomes report the count with the terminator: for "anna" that is 5, and a buffer of 4
  // fails.
  if (lpBuffer == nullptr || *pcbBuffer < cchNeeded) {
    *pcbBuffer = cchNeeded;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(lpBuffer, strName.c_str(), cchNeeded * sizeof(WCHAR));
  *pcbBuffer = cchNeeded;
  return TRUE;
}
