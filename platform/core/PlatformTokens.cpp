/*
 * Models access tokens as kernel objects and answers the platform's token, SID, account-name and
 * privilege calls from them, along with the profile and environment calls that depend on a user.
 * Token handles are created through MakeToken, which wraps an identity in a TokenObject and
 * records its account, so that SIDs and names can later be looked up in both directions. Calls
 * that take a token handle turn it back into the object through TokenOf, which checks granted
 * access, or through IdentityOfToken, which only reads the identity. SIDs travel inside the code
 * as text such as S-1-5-18 and are converted to or from bytes at the edges. Two kinds of lock
 * protect shared state: one for the registry, and one in each PrivilegeState, which several tokens
 * may share.
 */
#include "PlatformTokens.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "LastError.h"
#include "PlatformComputerName.h"
#include "PlatformEnvironmentBlock.h"
#include "MessageText.h"
#include "PlatformInternal.h"
#include "PlatformSecurity.h"
#include "PlatformProcess.h"
#include "PlatformProcessInternal.h"
#include "PlatformThreads.h"

namespace {

// A row that LookupPrivilegeValueW finds by name and HeldBy reads by number. The number is the low
// part of the LUID; the high part is 0.
struct PrivilegeName {
  const char16_t* name;
  DWORD luid;
};
// The platform's privilege numbers.
const PrivilegeName kPrivileges[] = {
    {u"SeCreateTokenPrivilege", 2},     {u"SeAssignPrimaryTokenPrivilege", 3}, {u"SeIncreaseQuotaPrivilege", 5},
    {u"SeTcbPrivilege", 7},             {u"SeSecurityPrivilege", 8},           {u"SeTakeOwnershipPrivilege", 9},
    {u"SeLoadDriverPrivilege", 10},     {u"SeBackupPrivilege", 17},            {u"SeRestorePrivilege", 18},
    {u"SeShutdownPrivilege", 19},       {u"SeDebugPrivilege", 20},             {u"SeChangeNotifyPrivilege", 23},
    {u"SeImpersonatePrivilege", 29},    {u"SeIncreaseWorkingSetPrivilege", 33},
};

// The local system test comes first, so an identity that answers yes to both questions gets the
// whole table.
std::set<DWORD> HeldBy(const plat::Identity& identity) {
  std::set<DWORD> held;
  if (identity.IsLocalSystem()) {
    for (const auto& p : kPrivileges) held.insert(p.luid);
  } else if (identity.IsAdministrator()) {
    // An administrator gets 12 of the 14 rows: SeCreateTokenPrivilege (2) and SeTcbPrivilege (7)
    // stay with the local system.
    for (const auto& p : kPrivileges)
      if (p.luid != 2 && p.luid != 7) held.insert(p.luid);
  } else {
    // Shutdown, change notify and increase working set.
    held = {19, 23, 33};
  }
  return held;
}

// The lock guards both sets. Enabled stays a subset of held, because NewPrivileges and
// AdjustTokenPrivileges enable a number only after finding it in held.
struct PrivilegeState {
  std::mutex lock;
  std::set<DWORD> held;
  std::set<DWORD> enabled;
};

// What a token handle refers to. Its own members are const and can be read without a lock; only
// the state behind m_privileges changes, under that state's lock. A request containing the
// MAXIMUM_ALLOWED bit is stored as TOKEN_ALL_ACCESS, since the later checks compare plain access
// bits.
class TokenObject : public plat::KernelObject {
 public:
  TokenObject(plat::Identity identity, DWORD session, TOKEN_TYPE type, SECURITY_IMPERSONATION_LEVEL level,
              DWORD access, std::shared_ptr<PrivilegeState> privileges, bool filtered = false)
      : m_identity(std::move(identity)),
        m_filtered(filtered),
        m_session(session),
        m_type(type),
        m_level(level),
        m_access(access == MAXIMUM_ALLOWED || (access & MAXIMUM_ALLOWED) ? TOKEN_ALL_ACCESS : access),
        m_privileges(std::move(privileges)) {}
  bool IsWaitable() const override { return false; }
  const plat::Identity m_identity;
  // An administrator's token without the administrators' rights (user
  // account control); its linked token is the elevated one.
  const bool m_filtered;
  const DWORD m_session;
  const TOKEN_TYPE m_type;
  const SECURITY_IMPERSONATION_LEVEL m_level;
  // The access granted when the handle was made; TokenOf compares it with what a call needs.
  const DWORD m_access;
  // Shared between the tokens opened on this process, separate for duplicated tokens and for those
  // of other identities.
  const std::shared_ptr<PrivilegeState> m_privileges;
};

// The lock guards all the members. An account enters the map when a token is made for it, so
// outside the well-known table a SID has a name here only after that.
struct TokenRegistry {
  std::mutex lock;
  std::map<std::u16string, std::u16string> accounts;  // SID text -> account name
  std::map<DWORD, plat::Identity> processes;          // children started as another user
  std::shared_ptr<PrivilegeState> processPrivileges;
  uint64_t processPrivilegesIdentity = 0;  // ProcessIdentityChanges() when they were made
};

TokenRegistry& Registry() {
  static TokenRegistry* r = new TokenRegistry();  // outlives every static user
  return *r;
}

// Builds a state of its own for one identity. Held privileges start disabled except change notify:
// a standard user holds {19, 23, 33} and has {23} enabled.
std::shared_ptr<PrivilegeState> NewPrivileges(const plat::Identity& identity) {
  auto state = std::make_shared<PrivilegeState>();
  state->held = HeldBy(identity);
  if (state->held.count(23)) state->enabled.insert(23);  // change notify is on by default
  return state;
}

// Atomic because it is read without the registry lock.
std::atomic<bool> g_processFiltered{false};

// The switch matters only for an administrator who is not the local system; for other identities
// it changes nothing.
bool IsFilteredProcessIdentity(const plat::Identity& identity) {
  return g_processFiltered.load() && identity.IsAdministrator() && !identity.IsLocalSystem();
}

// The caller must not hold the registry lock, which is taken here and is not recursive. The inner
// block releases it before the object goes into the handle table, so the two are not nested. The
// new handle belongs to the caller.
HANDLE MakeToken(const plat::Identity& identity, DWORD session, TOKEN_TYPE type, SECURITY_IMPERSONATION_LEVEL level,
                 DWORD access, std::shared_ptr<PrivilegeState> privileges, bool filtered = false) {
  {
    TokenRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.accounts[identity.Sid()] = identity.UserName();
  }
  return plat::InsertKernelObject(
      std::make_shared<TokenObject>(identity, session, type, level, access, std::move(privileges), filtered));
}

// The logon session of a token's account: the process's own for its account,
// the system's for the local system account, else one with a high part no
// session has.
LUID LogonSessionOf(const plat::Identity& identity) {
  LUID id{0, 0};
  if (identity.IsLocalSystem()) {
    id.LowPart = 0x3E7;
    return id;
  }
  // When the logon id cannot be read, the process's own account falls through to the hashed id
  // below.
  if (identity.Sid() == plat::Identity::Process().Sid() && plat::GetCurrentLogonId(&id)) return id;
  // A 32-bit FNV-1a hash over the SID's characters. The unsigned product wraps by definition, and
  // equal SIDs give equal ids, so two tokens of one account report the same session.
  uint32_t hash = 2166136261u;
  for (char16_t c : identity.Sid()) hash = (hash ^ c) * 16777619u;
  id.LowPart = hash;
  id.HighPart = 1;
  return id;
}

// Returns the token with a reference of its own, so the object outlives a handle closed by another
// thread during the call. On null the last error is already set, and callers just return FALSE.
std::shared_ptr<TokenObject> TokenOf(HANDLE h, DWORD needed) {
  auto object = std::dynamic_pointer_cast<TokenObject>(plat::ReferenceKernelObject(h));
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // All the needed bits must be granted, not just one of them.
  if ((object->m_access & needed) != needed) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return object;
}

std::vector<BYTE> SidBytes(const std::u16string& text) { return plat::internal::SidBytesOfText(text); }

// Reads the binary layout: revision, count of sub-authorities, six authority bytes with the high
// byte first, then 32-bit sub-authorities with the low byte first. The bytes 01 02, 00 00 00 00 00
// 05, 20 00 00 00, 20 02 00 00 give S-1-5-32-544. No length is passed, so the caller must supply
// as many bytes as the count in byte 1 implies.
std::u16string SidText(const BYTE* sid) {
  uint64_t authority = 0;
  for (int i = 0; i < 6; ++i) authority = (authority << 8) | sid[2 + i];
  std::string text = "S-" + std::to_string(sid[0]) + "-" + std::to_string(authority);
  for (int i = 0; i < sid[1]; ++i) {
    uint32_t sub = 0;
    for (int b = 3; b >= 0; --b) sub = (sub << 8) | sid[8 + 4 * i + b];
    text += "-" + std::to_string(sub);
  }
  // The text holds only ASCII characters, so widening them one by one is a correct UTF-16
  // conversion.
  return std::u16string(text.begin(), text.end());
}

// On entry *cch is the buffer size in characters; on success it becomes the length without the
// terminator, on failure the size with it. A six-character name therefore needs 7 and reports 6.
// The flag is set but never cleared, so several calls can share it, and the caller sets the last
// error.
bool CopyName(const std::u16string& text, LPWSTR buffer, LPDWORD cch, bool& tooSmall) {
  if (!buffer || *cch <= text.size()) {
    *cch = static_cast<DWORD>(text.size() + 1);
    tooSmall = true;
    return false;
  }
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  *cch = static_cast<DWORD>(text.size());
  return true;
}

// A failed call yields a fixed name, so callers need no error path.
std::u16string ComputerName() {
  WCHAR name[64];
  DWORD cch = 64;
  return GetComputerNameW(name, &cch) ? std::u16string(name, cch) : std::u16string(u"ORDAN");
}

// Both account lookups search this table before the registry, so a recorded account cannot take
// over one of these names or SIDs.
struct WellKnownAccount {
  const char16_t* sid;
  const char16_t* name;
  const char16_t* domain;
};
const WellKnownAccount kWellKnown[] = {
    {u"S-1-5-18", u"SYSTEM", u"NT AUTHORITY"},          {u"S-1-5-19", u"LOCAL SERVICE", u"NT AUTHORITY"},
    {u"S-1-5-20", u"NETWORK SERVICE", u"NT AUTHORITY"}, {u"S-1-1-0", u"Everyone", u""},
    {u"S-1-5-32-544", u"Administrators", u"BUILTIN"},   {u"S-1-5-32-545", u"Users", u"BUILTIN"},
    {u"S-1-5-32-546", u"Guests", u"BUILTIN"},           {u"S-1-3-0", u"CREATOR OWNER", u""},
};

}  // namespace

// A constant that stands for the calling process; no kernel object is created for it.
HANDLE GetCurrentProcess() { return INVALID_HANDLE_VALUE; }

// Tokens opened on this process share one privilege state, so a privilege enabled through one
// handle is also enabled for the next one opened. A token of another process gets a fresh state
// with each call.
BOOL OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle) {
  DWORD pid = 0;
  if (!TokenHandle || !plat::internal::ProcessIdOfHandle(ProcessHandle, pid)) {
    SetLastError(TokenHandle ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const plat::Identity identity = plat::IdentityOfProcess(pid);
  std::shared_ptr<PrivilegeState> privileges;
  if (pid == GetCurrentProcessId()) {
    TokenRegistry& r = Registry();
    // Held over the test and the creation, so two threads opening the token at once get the same
    // state. It is released at the end of this branch, before MakeToken takes the same lock.
    std::lock_guard<std::mutex> guard(r.lock);
    const uint64_t uiIdentity = plat::internal::ProcessIdentityChanges();
    // A changed identity counter means the stored set was made for an earlier identity. It is
    // replaced, which also drops privileges enabled until then; tokens already open keep the old
    // state.
    if (!r.processPrivileges || r.processPrivilegesIdentity != uiIdentity) {
      r.processPrivileges = NewPrivileges(identity);
      r.processPrivilegesIdentity = uiIdentity;
    }
    privileges = r.processPrivileges;
  } else {
    privileges = NewPrivileges(identity);
  }
  // Session 1 is reported for other processes; only for its own does the code ask.
  DWORD session = 1;
  if (pid == GetCurrentProcessId()) ProcessIdToSessionId(pid, &session);
  *TokenHandle = MakeToken(identity, session, TokenPrimary, SecurityImpersonation, DesiredAccess, privileges,
                           pid == GetCurrentProcessId() && IsFilteredProcessIdentity(identity));
  return *TokenHandle != nullptr;
}

// Most classes build their answer in a byte vector, and the common end reports the size, checks
// the buffer and copies. The linked token returns from its own case because answering it creates a
// handle.
BOOL GetTokenInformation(HANDLE TokenHandle, TOKEN_INFORMATION_CLASS TokenInformationClass, LPVOID TokenInformation,
                         DWORD TokenInformationLength, PDWORD ReturnLength) {
  auto token = TokenOf(TokenHandle, TOKEN_QUERY);
  if (!token) return FALSE;
  std::vector<BYTE> data;
  switch (TokenInformationClass) {
    case TokenUser: {
      const std::vector<BYTE> sid = SidBytes(token->m_identity.Sid());
      // The SID bytes follow the structure in the same buffer. S-1-5-18 takes 12 bytes, so the
      // answer is sizeof(TOKEN_USER) + 12. The pointer to them is filled in after the copy, when
      // the final address is known.
      data.resize(sizeof(TOKEN_USER) + sid.size());
      std::memcpy(data.data() + sizeof(TOKEN_USER), sid.data(), sid.size());
      break;
    }
    case TokenLinkedToken: {
      // Only a filtered token has an elevated counterpart.
      if (!token->m_filtered) {
        SetLastError(ERROR_NO_SUCH_LOGON_SESSION);
        return FALSE;
      }
      if (ReturnLength) *ReturnLength = sizeof(TOKEN_LINKED_TOKEN);
      // The size is checked before the token is made, so a call that only asks for the length
      // creates no handle that nobody would close.
      if (!TokenInformation || TokenInformationLength < sizeof(TOKEN_LINKED_TOKEN)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
      }
      // Made without the filtered mark, so the administrators' group counts for it. It is an
      // impersonation token, the type CheckTokenMembership accepts. The caller must close the
      // handle.
      TOKEN_LINKED_TOKEN linked{MakeToken(token->m_identity, token->m_session, TokenImpersonation,
                                          SecurityIdentification, TOKEN_ALL_ACCESS,
                                          NewPrivileges(token->m_identity))};
      std::memcpy(TokenInformation, &linked, sizeof(linked));
      return linked.LinkedToken != nullptr;
    }
    case TokenElevationType:
    case TokenType:
    case TokenImpersonationLevel:
    case TokenSessionId: {
      // These four classes share a case because their answers are a single DWORD.
      const DWORD value = TokenInformationClass == TokenElevationType
                              ? static_cast<DWORD>(token->m_filtered ? TokenElevationTypeLimited : TokenElevationTypeDefault)
                          : TokenInformationClass == TokenType ? static_cast<DWORD>(token->m_type)
                          : TokenInformationClass == TokenImpersonationLevel ? static_cast<DWORD>(token->m_level)
                                                                             : token->m_session;
      data.resize(sizeof(DWORD));
      std::memcpy(data.data(), &value, sizeof(value));
      break;
    }
    case TokenStatistics: {
      TOKEN_STATISTICS statistics{};
      statistics.TokenId.LowPart = static_cast<DWORD>(reinterpret_cast<uintptr_t>(TokenHandle));
      statistics.AuthenticationId = LogonSessionOf(token->m_identity);
      // The largest 64-bit time, meaning that the token does not expire.
      statistics.ExpirationTime.QuadPart = 0x7FFFFFFFFFFFFFFFLL;
      statistics.TokenType = static_cast<DWORD>(token->m_type);
      statistics.ImpersonationLevel = static_cast<DWORD>(token->m_level);
      statistics.GroupCount = token->m_identity.IsAdministrator() ? 3 : 2;
      {
        std::lock_guard<std::mutex> guard(token->m_privileges->lock);
        statistics.PrivilegeCount = static_cast<DWORD>(token->m_privileges->held.size());
      }
      data.resize(sizeof(statistics));
      std::memcpy(data.data(), &statistics, sizeof(statistics));
      break;
    }
    case TokenPrivileges: {
      std::lock_guard<std::mutex> guard(token->m_privileges->lock);
      const auto& held = token->m_privileges->held;
      // A count followed directly by 12-byte entries: a standard user's three privileges take 4 +
      // 3 * 12 = 40 bytes. The set yields them in ascending number order.
      data.resize(sizeof(DWORD) + held.size() * sizeof(LUID_AND_ATTRIBUTES));
      auto* list = reinterpret_cast<PTOKEN_PRIVILEGES>(data.data());
      list->PrivilegeCount = static_cast<DWORD>(held.size());
      size_t i = 0;
      for (DWORD luid : held) {
        LUID_AND_ATTRIBUTES entry{{luid, 0}, token->m_privileges->enabled.count(luid) ? SE_PRIVILEGE_ENABLED : 0u};
        std::memcpy(data.data() + sizeof(DWORD) + i++ * sizeof(entry), &entry, sizeof(entry));
      }
      break;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  // Set before the buffer is tested, so a first call with a null buffer learns the size for the
  // second.
  if (ReturnLength) *ReturnLength = static_cast<DWORD>(data.size());
  if (!TokenInformation || TokenInformationLength < data.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(TokenInformation, data.data(), data.size());
  // The pointer must refer to the caller's buffer, not to the temporary vector the bytes were
  // copied from.
  if (TokenInformationClass == TokenUser) {
    auto* user = static_cast<PTOKEN_USER>(TokenInformation);
    user->User.Sid = static_cast<BYTE*>(TokenInformation) + sizeof(TOKEN_USER);
    user->User.Attributes = 0;
  }
  return TRUE;
}

// The copy keeps identity, session and the filtered mark but gets its own privilege sets, so later
// adjustments to one token do not show in the other.
BOOL DuplicateTokenEx(HANDLE hExistingToken, DWORD dwDesiredAccess, LPSECURITY_ATTRIBUTES, SECURITY_IMPERSONATION_LEVEL ImpersonationLevel,
                      TOKEN_TYPE TokenType, PHANDLE phNewToken) {
  auto token = TokenOf(hExistingToken, TOKEN_DUPLICATE);
  if (!token) return FALSE;
  if (!phNewToken || (TokenType != TokenPrimary && TokenType != TokenImpersonation)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto privileges = std::make_shared<PrivilegeState>();
  {
    std::lock_guard<std::mutex> guard(token->m_privileges->lock);
    privileges->held = token->m_privileges->held;
    privileges->enabled = token->m_privileges->enabled;
  }
  // Zero asks for the same access as the existing token.
  const DWORD access = dwDesiredAccess == 0 ? token->m_access : dwDesiredAccess;
  *phNewToken = MakeToken(token->m_identity, token->m_session, TokenType, ImpersonationLevel, access, privileges,
                          token->m_filtered);
  return *phNewToken != nullptr;
}

// Sizes are in characters. For S-1-5-18 the buffers must hold 7 and 13 (SYSTEM and NT AUTHORITY
// with terminators), and success reports 6 and 12. The system name parameter is ignored.
BOOL LookupAccountSidW(LPCWSTR, PSID Sid, LPWSTR Name, LPDWORD cchName, LPWSTR ReferencedDomainName,
                       LPDWORD cchReferencedDomainName, PSID_NAME_USE peUse) {
  if (!Sid || !cchName || !cchReferencedDomainName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string text = SidText(static_cast<const BYTE*>(Sid));
  std::u16string name, domain;
  bool wellKnown = false;
  for (const auto& account : kWellKnown) {
    if (text == account.sid) {
      name = account.name;
      domain = account.domain;
      wellKnown = true;
    }
  }
  if (!wellKnown) {
    TokenRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.accounts.find(text);
    if (it == r.accounts.end()) {
      SetLastError(ERROR_NONE_MAPPED);
      return FALSE;
    }
    name = it->second;
    domain = ComputerName();
  }
  bool tooSmall = false;
  // Both copies are tried even if the first fails. A name that fitted has had its count replaced
  // by a length without terminator, so both counts are written again below.
  CopyName(name, Name, cchName, tooSmall);
  CopyName(domain, ReferencedDomainName, cchReferencedDomainName, tooSmall);
  if (tooSmall) {
    // Both sizes needed, so that one retry with them succeeds.
    *cchName = static_cast<DWORD>(name.size() + 1);
    *cchReferencedDomainName = static_cast<DWORD>(domain.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  if (peUse) *peUse = wellKnown ? SidTypeWellKnownGroup : SidTypeUser;
  return TRUE;
}

BOOL LookupAccountNameW(LPCWSTR, LPCWSTR lpAccountName, PSID Sid, LPDWORD cbSid, LPWSTR ReferencedDomainName,
                        LPDWORD cchReferencedDomainName, PSID_NAME_USE peUse) {
  if (!lpAccountName || !cbSid || !cchReferencedDomainName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // "DOMAIN\name" or the name alone, compared without case as accounts are.
  std::u16string wanted(lpAccountName);
  // Only the part after the last backslash is looked up, so HOST\guest and guest find the same
  // account; the domain given plays no part.
  const size_t slash = wanted.rfind(u'\\');
  if (slash != std::u16string::npos) wanted = wanted.substr(slash + 1);
  // Folds only a to z, by subtracting 32 from the character code; other letters must match
  // exactly.
  const auto same = [](const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      const char16_t x = a[i] >= u'a' && a[i] <= u'z' ? a[i] - 32 : a[i];
      const char16_t y = b[i] >= u'a' && b[i] <= u'z' ? b[i] - 32 : b[i];
      if (x != y) return false;
    }
    return true;
  };
  std::u16string sid, domain;
  bool wellKnown = false;
  for (const auto& account : kWellKnown) {
    if (same(wanted, account.name)) {
      sid = account.sid;
      domain = account.domain;
      wellKnown = true;
    }
  }
  if (!wellKnown) {
    TokenRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // The loop does not stop at a match, so if accounts share a name, the last one in SID text
    // order is used.
    for (const auto& [text, name] : r.accounts) {
      if (same(wanted, name)) sid = text;
    }
    domain = ComputerName();
  }
  if (sid.empty()) {
    SetLastError(ERROR_NONE_MAPPED);
    return FALSE;
  }
  const std::vector<BYTE> bytes = SidBytes(sid);
  bool tooSmall = false;
  // The SID size is only noted here, so that one failed call reports both needed sizes. For
  // Administrators these are 16 bytes and 8 characters (BUILTIN and its terminator).
  if (!Sid || *cbSid < bytes.size()) tooSmall = true;
  const DWORD cbNeeded = static_cast<DWORD>(bytes.size());
  CopyName(domain, ReferencedDomainName, cchReferencedDomainName, tooSmall);
  if (tooSmall) {
    *cbSid = cbNeeded;
    *cchReferencedDomainName = static_cast<DWORD>(domain.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(Sid, bytes.data(), bytes.size());
  *cbSid = cbNeeded;
  if (peUse) *peUse = wellKnown ? SidTypeWellKnownGroup : SidTypeUser;
  return TRUE;
}

// The result is allocated with LocalAlloc and belongs to the caller, who releases it with
// LocalFree. *Sid is written only on success.
BOOL ConvertStringSidToSidW(LPCWSTR StringSid, PSID* Sid) {
  if (!StringSid || !Sid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::vector<BYTE> bytes = SidBytes(StringSid);
  if (bytes.empty()) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  void* p = LocalAlloc(0, bytes.size());
  if (!p) return FALSE;
  std::memcpy(p, bytes.data(), bytes.size());
  *Sid = p;
  return TRUE;
}

// The string is a LocalAlloc block too, to be released with LocalFree.
BOOL ConvertSidToStringSidW(PSID Sid, LPWSTR* StringSid) {
  if (!Sid || !StringSid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string text = SidText(static_cast<const BYTE*>(Sid));
  auto* p = static_cast<LPWSTR>(LocalAlloc(0, (text.size() + 1) * sizeof(WCHAR)));
  if (!p) return FALSE;
  std::memcpy(p, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  *StringSid = p;
  return TRUE;
}

// Writes the layout SidText reads: 8 bytes plus 4 per sub-authority, so two need 16 bytes.
// Arguments beyond the count are ignored. The memory comes from calloc and must be released with
// FreeSid, not LocalFree.
BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY pIdentifierAuthority, BYTE nSubAuthorityCount,
                              DWORD nSubAuthority0, DWORD nSubAuthority1, DWORD nSubAuthority2, DWORD nSubAuthority3,
                              DWORD nSubAuthority4, DWORD nSubAuthority5, DWORD nSubAuthority6, DWORD nSubAuthority7,
                              PSID* pSid) {
  if (!pIdentifierAuthority || !pSid || nSubAuthorityCount == 0 || nSubAuthorityCount > 8) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD subs[8] = {nSubAuthority0, nSubAuthority1, nSubAuthority2, nSubAuthority3,
                         nSubAuthority4, nSubAuthority5, nSubAuthority6, nSubAuthority7};
  auto* sid = static_cast<BYTE*>(std::calloc(1, 8 + 4 * nSubAuthorityCount));
  if (!sid) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  sid[0] = 1;
  sid[1] = nSubAuthorityCount;
  // The authority is already stored high byte first, so it is copied as it stands; the
  // sub-authorities below are written low byte first, 544 as 20 02 00 00.
  std::memcpy(sid + 2, pIdentifierAuthority->Value, 6);
  for (BYTE i = 0; i < nSubAuthorityCount; ++i)
    for (int b = 0; b < 4; ++b) sid[8 + 4 * i + b] = static_cast<BYTE>(subs[i] >> (8 * b));
  *pSid = sid;
  return TRUE;
}

// Pairs with the calloc in AllocateAndInitializeSid. Null is accepted, and the null result lets a
// caller clear its pointer in the same statement.
PVOID FreeSid(PSID pSid) {
  std::free(pSid);
  return nullptr;
}

// The size is in bytes, in and out: S-1-1-0 needs 12, for 8 fixed bytes and one sub-authority. The
// domain SID parameter is ignored.
BOOL CreateWellKnownSid(WELL_KNOWN_SID_TYPE WellKnownSidType, PSID, PSID pSid, DWORD* cbSid) {
  const char16_t* text = nullptr;
  switch (WellKnownSidType) {
    case WinWorldSid: text = u"S-1-1-0"; break;
    case WinLocalSystemSid: text = u"S-1-5-18"; break;
    case WinLocalServiceSid: text = u"S-1-5-19"; break;
    case WinNetworkServiceSid: text = u"S-1-5-20"; break;
    case WinBuiltinAdministratorsSid: text = u"S-1-5-32-544"; break;
    case WinBuiltinUsersSid: text = u"S-1-5-32-545"; break;
    case WinBuiltinGuestsSid: text = u"S-1-5-32-546"; break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  if (!cbSid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::vector<BYTE> bytes = SidBytes(text);
  if (!pSid || *cbSid < bytes.size()) {
    *cbSid = static_cast<DWORD>(bytes.size());
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(pSid, bytes.data(), bytes.size());
  *cbSid = static_cast<DWORD>(bytes.size());
  return TRUE;
}

// Membership is worked out from the identity, not from a stored group list. TRUE means only that
// the check ran; the answer is in *IsMember.
BOOL CheckTokenMembership(HANDLE TokenHandle, PSID SidToCheck, PBOOL IsMember) {
  if (!SidToCheck || !IsMember) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  plat::Identity identity;
  bool filtered = false;
  if (TokenHandle == nullptr) {
    // The thread's effective token: its own, else the process's.
    identity = plat::Identity::Current();
    // The filter belongs to the process's own token, so it does not apply while the thread acts as
    // someone else.
    filtered = !plat::Identity::IsThreadActingAsOther() && IsFilteredProcessIdentity(identity);
  } else {
    auto token = TokenOf(TokenHandle, TOKEN_QUERY);
    if (!token) return FALSE;
    if (token->m_type != TokenImpersonation) {
      SetLastError(ERROR_NO_IMPERSONATION_TOKEN);
      return FALSE;
    }
    identity = token->m_identity;
    filtered = token->m_filtered;
  }
  const std::u16string sid = SidText(static_cast<const BYTE*>(SidToCheck));
  // The tests below override this first answer for their own groups; SIDs not named here are not
  // matched. A filtered administrator is thus outside S-1-5-32-544 but still in S-1-5-32-545.
  bool member = sid == identity.Sid() || sid == u"S-1-1-0";
  if (sid == u"S-1-5-32-544") member = identity.IsAdministrator() && !filtered;
  if (sid == u"S-1-5-32-545") member = !identity.IsEmpty();
  if (sid == u"S-1-5-32-546") member = identity.UserName() == u"Guest" || identity.UserName() == u"GUEST";
  *IsMember = member ? TRUE : FALSE;
  return TRUE;
}

BOOL LookupPrivilegeValueW(LPCWSTR, LPCWSTR lpName, PLUID lpLuid) {
  if (!lpName || !lpLuid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (const auto& p : kPrivileges) {
    // An exact comparison, including case.
    if (std::u16string(p.name) == lpName) {
      lpLuid->LowPart = p.luid;
      lpLuid->HighPart = 0;
      return TRUE;
    }
  }
  SetLastError(ERROR_NO_SUCH_PRIVILEGE);
  return FALSE;
}

// Returns TRUE even when some privileges were not held, so a caller must read the last error to
// learn whether all were set.
BOOL AdjustTokenPrivileges(HANDLE TokenHandle, BOOL DisableAllPrivileges, PTOKEN_PRIVILEGES NewState, DWORD BufferLength,
                           PTOKEN_PRIVILEGES PreviousState, PDWORD ReturnLength) {
  auto token = TokenOf(TokenHandle, TOKEN_ADJUST_PRIVILEGES);
  if (!token) return FALSE;
  if (!DisableAllPrivileges && !NewState) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The state may be shared, so a change through one token of this process shows in its others.
  // The token reference held above keeps the state alive.
  PrivilegeState& state = *token->m_privileges;
  std::lock_guard<std::mutex> guard(state.lock);
  std::vector<LUID_AND_ATTRIBUTES> previous;
  bool allAssigned = true;
  if (DisableAllPrivileges) {
    for (DWORD luid : state.enabled) previous.push_back({{luid, 0}, SE_PRIVILEGE_ENABLED});
    state.enabled.clear();
  } else {
    for (DWORD i = 0; i < NewState->PrivilegeCount; ++i) {
      LUID_AND_ATTRIBUTES entry;
      std::memcpy(&entry, reinterpret_cast<const BYTE*>(NewState->Privileges) + i * sizeof(entry), sizeof(entry));
      const DWORD luid = entry.Luid.LowPart;
      // A privilege that is not held is skipped and the remaining entries are still applied.
      if (!state.held.count(luid)) {
        allAssigned = false;
        continue;
      }
      const bool wasOn = state.enabled.count(luid) != 0;
      const bool on = (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
      // Only real changes are recorded, with the old setting, so passing the list back undoes the
      // call. Turning on 20 when it was off records {20, 0}; if it was already on, nothing is
      // recorded.
      if (wasOn != on) previous.push_back({{luid, 0}, wasOn ? SE_PRIVILEGE_ENABLED : 0u});
      if (on) state.enabled.insert(luid);
      else state.enabled.erase(luid);
    }
  }
  const DWORD needed = static_cast<DWORD>(sizeof(DWORD) + previous.size() * sizeof(LUID_AND_ATTRIBUTES));
  if (ReturnLength) *ReturnLength = needed;
  if (PreviousState && BufferLength >= needed) {
    PreviousState->PrivilegeCount = static_cast<DWORD>(previous.size());
    if (!previous.empty()) std::memcpy(PreviousState->Privileges, previous.data(), previous.size() * sizeof(LUID_AND_ATTRIBUTES));
  }
  // Set on success too, since ERROR_SUCCESS is how a caller tells a full assignment from a partial
  // one.
  SetLastError(allAssigned ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
  return TRUE;
}

// The path is built from the user name alone; the disk is not consulted. Unlike CopyName, success
// also counts the terminator: C:\Users\Guest reports 15, not 14.
BOOL GetUserProfileDirectoryW(HANDLE hToken, LPWSTR lpProfileDir, LPDWORD lpcchSize) {
  plat::Identity identity;
  if (!lpcchSize || !plat::IdentityOfToken(hToken, identity, nullptr)) {
    SetLastError(lpcchSize ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string profile = u"C:\\Users\\" + identity.UserName();
  if (!lpProfileDir || *lpcchSize <= profile.size()) {
    *lpcchSize = static_cast<DWORD>(profile.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(lpProfileDir, profile.c_str(), (profile.size() + 1) * sizeof(WCHAR));
  *lpcchSize = static_cast<DWORD>(profile.size() + 1);
  return TRUE;
}

BOOLEAN GetUserNameExW(EXTENDED_NAME_FORMAT NameFormat, LPWSTR lpNameBuffer, ULONG* nSize) {
  if (!nSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (NameFormat != NameSamCompatible) {
    SetLastError(ERROR_NONE_MAPPED);
    return FALSE;
  }
  const std::u16string name = ComputerName() + u"\\" + plat::Identity::Current().UserName();
  if (!lpNameBuffer || *nSize <= name.size()) {
    *nSize = static_cast<ULONG>(name.size() + 1);
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  std::memcpy(lpNameBuffer, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
  *nSize = static_cast<ULONG>(name.size());
  return TRUE;
}

// Produces name=value strings, each ended by a null character, with one more null closing the
// block. The caller releases it with DestroyEnvironmentBlock.
BOOL CreateEnvironmentBlock(LPVOID* lpEnvironment, HANDLE hToken, BOOL bInherit) {
  plat::Identity identity;
  if (!lpEnvironment || !plat::IdentityOfToken(hToken, identity, nullptr)) {
    SetLastError(lpEnvironment ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string profile = u"C:\\Users\\" + identity.UserName();
  std::map<std::u16string, std::u16string> entries;
  if (bInherit) {
    if (LPWSTR block = GetEnvironmentStringsW()) {
      // An empty string marks the end of the inherited block.
      for (LPWSTR p = block; *p; p += std::char_traits<char16_t>::length(p) + 1) {
        const std::u16string entry(p);
        // The search starts at index 1 because a name may itself begin with an equals sign:
        // =C:=C:\Temp splits into the name =C: and the value C:\Temp.
        const size_t eq = entry.find(u'=', 1);
        if (eq != std::u16string::npos) entries[entry.substr(0, eq)] = entry.substr(eq + 1);
      }
      FreeEnvironmentStringsW(block);
    }
  }
  // Written after the inherited entries, so the token's user replaces the values of the calling
  // process.
  entries[u"USERNAME"] = identity.UserName();
  entries[u"USERPROFILE"] = profile;
  entries[u"APPDATA"] = profile + u"\\AppData\\Roaming";
  entries[u"LOCALAPPDATA"] = profile + u"\\AppData\\Local";
  std::u16string block;
  for (const auto& [name, value] : entries) block += name + u"=" + value + u'\0';
  block += u'\0';
  // The size counts the embedded nulls, so the copy must go by block.size(); a copy that stops at
  // a null would keep only the first entry.
  auto* out = new char16_t[block.size()];
  std::memcpy(out, block.data(), block.size() * sizeof(char16_t));
  *lpEnvironment = out;
  return TRUE;
}

// Must match the new[] in CreateEnvironmentBlock; deleting null does nothing.
BOOL DestroyEnvironmentBlock(LPVOID lpEnvironment) {
  delete[] static_cast<char16_t*>(lpEnvironment);
  return TRUE;
}

namespace plat {

namespace internal {

// The inverse of SidText. S-1-5-32-544 gives the parts 1, 5, 32 and 544, hence revision 1, count 2
// and 16 bytes in all. Expects decimal digits between the dashes after the leading S-. Fewer than
// two parts yield an empty vector, which ConvertStringSidToSidW reports as an invalid SID.
std::vector<BYTE> SidBytesOfText(const std::u16string& text) {
  std::vector<uint64_t> parts;
  uint64_t value = 0;
  bool digits = false;
  // Runs one step past the last character, so the end of the text closes the final number as a
  // dash would.
  for (size_t i = 2; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u'-') {
      // The flag tells a written 0 from an empty piece, so a doubled or trailing dash adds no
      // part.
      if (digits) parts.push_back(value);
      value = 0;
      digits = false;
    } else {
      value = value * 10 + static_cast<uint64_t>(text[i] - u'0');
      digits = true;
    }
  }
  std::vector<BYTE> sid;
  if (parts.size() < 2) return sid;
  sid.push_back(static_cast<BYTE>(parts[0]));
  sid.push_back(static_cast<BYTE>(parts.size() - 2));
  // Six authority bytes, high byte first: 5 becomes 00 00 00 00 00 05.
  for (int shift = 40; shift >= 0; shift -= 8) sid.push_back(static_cast<BYTE>(parts[1] >> shift));
  for (size_t i = 2; i < parts.size(); ++i)
    for (int b = 0; b < 4; ++b) sid.push_back(static_cast<BYTE>(parts[i] >> (8 * b)));
  return sid;
}

}  // namespace internal

// Tokens already open keep the mark they were made with; later opens and membership checks with a
// null token see the change.
void SetProcessTokenFilteredForTesting(bool fFiltered) { g_processFiltered.store(fFiltered); }

// The token is never marked filtered and has a privilege state of its own.
HANDLE CreateTokenForIdentity(const Identity& identity, DWORD dwSessionId, TOKEN_TYPE type, DWORD dwAccess) {
  return MakeToken(identity, dwSessionId, type, SecurityImpersonation, dwAccess, NewPrivileges(identity));
}

// Needs no particular access right and leaves the last error alone, so callers set their own. On
// failure the outputs are untouched.
bool IdentityOfToken(HANDLE hToken, Identity& rIdentity, DWORD* pdwSessionId) {
  auto token = std::dynamic_pointer_cast<TokenObject>(ReferenceKernelObject(hToken));
  if (!token) return false;
  rIdentity = token->m_identity;
  if (pdwSessionId) *pdwSessionId = token->m_session;
  return true;
}

// Asks in order: this process, the identities recorded for children, then the owner of the
// process's /proc entry. A process with the same uid, or one whose entry cannot be read, gets this
// process's identity.
Identity IdentityOfProcess(DWORD dwProcessId) {
  if (dwProcessId == GetCurrentProcessId()) return Identity::Process();
  {
    TokenRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.processes.find(dwProcessId);
    // The identity is copied into the result before the guard is released.
    if (it != r.processes.end()) return it->second;
  }
  struct stat st;
  const std::string proc = "/proc/" + std::to_string(dwProcessId);
  if (stat(proc.c_str(), &st) == 0 && st.st_uid != getuid()) {
    struct passwd pw;
    struct passwd* found = nullptr;
    char buffer[4096];
    // Stands when the user database has no entry for the uid, for example uid1001.
    std::string name = "uid" + std::to_string(st.st_uid);
    // A return of 0 with a null result means that no entry was found, so both are tested.
    if (getpwuid_r(st.st_uid, &pw, buffer, sizeof(buffer), &found) == 0 && found) name = found->pw_name;
    if (st.st_uid == 0) return Identity::LocalSystem();
    return Identity::Account(internal::Utf16(name), false);
  }
  return Identity::Process();
}

// A later record for the same process id replaces the earlier one, so a reused id reports its
// newest identity.
void RecordProcessIdentity(DWORD dwProcessId, const Identity& identity) {
  TokenRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.processes[dwProcessId] = identity;
}

}  // namespace plat
