#include "Identity.h"
#include "IdentityUserName.h"

#include "CodePages.h"
#include "PlatformInternal.h"
#include "ThreadOwned.h"

#include <errno.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

namespace plat {

namespace {

constexpr char16_t kLocalSystemSid[] = u"S-1-5-18";
constexpr DWORD kMediumLevel = 0x2000;
constexpr DWORD kSystemLevel = 0x4000;

std::u16string Ascii(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (unsigned char c : text) out.push_back(c < 0x80 ? char16_t(c) : u'?');
  return out;
}

// UTF-8 account names become UTF-16; bad sequences become U+FFFD.
std::u16string FromUtf8(const std::string& text) {
  if (text.empty() || text.size() > 4096) return Ascii(text);
  int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  if (needed <= 0) return Ascii(text);
  std::u16string out(size_t(needed), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), needed);
  return out;
}

// Why the platform refuses `name` as a user name, or "" when it takes it:
// a user name is a folder's name below C:\Users, so it holds no path
// character and is more than dots.
std::string UserNameFault(const std::u16string& name) {
  constexpr size_t kcchMost = 20;
  if (name.size() > kcchMost)
    return std::to_string(name.size()) + " characters; a user name has at most " + std::to_string(kcchMost);
  for (char16_t c : name) {
    if (c < 0x20 || c == 0x7F) return "it holds a control character";
    if (std::u16string_view(u"\"/\\[]:;|=,+*?<>").find(c) != std::u16string_view::npos)
      return std::string("it holds '") + char(c) +
             "'; a user name holds none of \" / \\ [ ] : ; | = , + * ? < >";
  }
  if (name.find_first_not_of(u". ") == std::u16string::npos) return "it is only dots and spaces";
  return "";
}

// The named account, shown as it was given: control characters escaped,
// a long one cut.
std::string Shown(const char* account) {
  std::string shown;
  for (const char* p = account; *p != 0; ++p) {
    if (shown.size() >= 60) return shown + "...";
    const unsigned char c = static_cast<unsigned char>(*p);
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    shown += c < 0x20 || c == 0x7F ? std::string(escaped) : std::string(1, char(c));
  }
  return shown;
}

bool InAdministratorGroup(const char* user, gid_t primary) {
  int count = 64;
  std::vector<gid_t> groups(count);
  if (getgrouplist(user, primary, groups.data(), &count) < 0) {
    groups.resize(count);
    if (getgrouplist(user, primary, groups.data(), &count) < 0) return false;
  }
  groups.resize(count);
  for (gid_t g : groups) {
    struct group gr;
    struct group* found = nullptr;
    char buffer[4096];
    if (getgrgid_r(g, &gr, buffer, sizeof(buffer), &found) != 0 || found == nullptr) continue;
    if (std::strcmp(found->gr_name, "sudo") == 0 || std::strcmp(found->gr_name, "wheel") == 0 ||
        std::strcmp(found->gr_name, "admin") == 0)
      return true;
  }
  return false;
}

Identity AccountOfThisProcess() {
  uid_t uid = getuid();
  std::string name = "uid" + std::to_string(uid);
  bool administrator = uid == 0;
  struct passwd pw;
  struct passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(uid, &pw, buffer, sizeof(buffer), &found) == 0 && found != nullptr) {
    name = found->pw_name;
    if (!administrator) administrator = InAdministratorGroup(found->pw_name, found->pw_gid);
  }
  // A named account of the machine in place of the Linux one (a second
  // user of the same printers, as the tests run one).
  if (const char* account = std::getenv("ORDAN_ACCOUNT"); account != nullptr && account[0] != 0) {
    const std::u16string named = FromUtf8(account);
    // No process runs as an account the platform could not have: its
    // profile would be a path built from the name.
    if (const std::string why = UserNameFault(named); !why.empty()) {
      std::fprintf(stderr, "%s: ORDAN_ACCOUNT=\"%s\" is no user name: %s\n", program_invocation_short_name,
                   Shown(account).c_str(), why.c_str());
      std::fflush(nullptr);
      _exit(1);
    }
    const char* flag = std::getenv("ORDAN_ADMINISTRATOR");
    return Identity::Account(named, flag != nullptr && std::strcmp(flag, "1") == 0);
  }
  if (const char* flag = std::getenv("ORDAN_ADMINISTRATOR")) {
    if (std::strcmp(flag, "1") == 0) administrator = true;
    if (std::strcmp(flag, "0") == 0) administrator = false;
  }
  return Identity(FromUtf8(name), Identity::HostAccountSid(uid), administrator);
}

std::mutex g_processLock;
bool g_processKnown = false;
Identity g_process;
std::atomic<uint64_t> g_processIdentityChanges{0};

// The thread's own identity, when it acts as another.
struct ThreadIdentity {
  bool set = false;
  Identity identity;
};
thread_local plat::ThreadOwned<ThreadIdentity> t_identity;

bool EqualNoCaseAscii(const std::u16string& a, const char16_t* b) {
  size_t n = std::char_traits<char16_t>::length(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x -= 32;
    if (y >= u'a' && y <= u'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

}  // namespace

const Identity::Data& Identity::Empty() {
  static const Data* const kEmpty = [] {
    Data* data = new Data;
    data->accessText = u"u";
    data->accessText += char16_t(kMediumLevel);
    return data;
  }();
  return *kEmpty;
}

Identity::Identity() = default;

Identity::Identity(std::u16string userName, std::u16string sid, bool administrator) {
  const DWORD level = EqualNoCaseAscii(sid, kLocalSystemSid) ? kSystemLevel : kMediumLevel;
  *this = Identity(std::move(userName), std::move(sid), administrator, level);
}

Identity::Identity(std::u16string userName, std::u16string sid, bool administrator, DWORD integrityLevel) {
  auto data = std::make_shared<Data>();
  data->userName = std::move(userName);
  data->sid = std::move(sid);
  data->administrator = administrator;
  data->integrityLevel = integrityLevel;
  data->accessText = data->sid;
  data->accessText += administrator ? u'a' : u'u';
  data->accessText += char16_t(integrityLevel);
  m_data = std::move(data);
}

bool Identity::IsLocalSystem() const { return EqualNoCaseAscii(Sid(), kLocalSystemSid); }

Identity Identity::AtIntegrityLevel(DWORD dwLevel) const {
  if (dwLevel == IntegrityLevel()) return *this;
  return Identity(UserName(), Sid(), IsAdministrator(), dwLevel);
}

bool Identity::IsMemberOf(const std::u16string& sid) const {
  const std::u16string& own = Sid();
  if (own.empty()) return false;
  if (EqualNoCaseAscii(sid, own.c_str()) || sid == u"S-1-1-0") return true;
  const bool anonymous = own == u"S-1-5-7";
  if (sid == u"S-1-5-11") return !anonymous;
  if (sid == u"S-1-5-32-545")
    return own.rfind(u"S-1-5-21-", 0) == 0 || own == u"S-1-5-19" || own == u"S-1-5-20";
  if (sid == u"S-1-5-32-544") return IsAdministrator();
  return false;
}

std::u16string Identity::HiveName() const { return IsLocalSystem() ? u".DEFAULT" : Sid(); }

// Made once: fixed accounts, whatever the process or root.
Identity Identity::LocalSystem() {
  static const Identity* const kSystem = new Identity(u"SYSTEM", kLocalSystemSid, true);
  return *kSystem;
}

Identity Identity::Anonymous() {
  static const Identity* const kAnonymous = new Identity(u"ANONYMOUS LOGON", u"S-1-5-7", false);
  return *kAnonymous;
}

Identity Identity::Account(const std::u16string& userName, bool administrator) {
  // FNV-1a over the upper-cased name: one account name, one SID.
  uint32_t hash = 2166136261u;
  for (char16_t c : userName) {
    if (c >= u'a' && c <= u'z') c -= 32;
    hash = (hash ^ (c & 0xFF)) * 16777619u;
    hash = (hash ^ (c >> 8)) * 16777619u;
  }
  std::u16string sid = u"S-1-5-21-2000-2000-2000-" + Ascii(std::to_string(100000ull + hash % 900000000u));
  return Identity(userName, std::move(sid), administrator);
}

std::u16string Identity::HostAccountSid(unsigned uid) {
  return u"S-1-5-21-1000-1000-1000-" + Ascii(std::to_string(1000ull + uid));
}

namespace {
// The process's identity, made at its first use; the caller holds g_processLock.
const Identity& ProcessLocked() {
  if (!g_processKnown) {
    g_process = AccountOfThisProcess();
    g_processKnown = true;
  }
  return g_process;
}
}  // namespace

Identity Identity::Process() {
  std::lock_guard<std::mutex> lock(g_processLock);
  return ProcessLocked();
}

void Identity::SetProcess(const Identity& identity) {
  std::lock_guard<std::mutex> lock(g_processLock);
  g_process = identity;
  g_processKnown = true;
  g_processIdentityChanges.fetch_add(1);
}

Identity Identity::Current() {
  if (t_identity->set) return t_identity->identity;
  return Process();
}

std::u16string CurrentUserName() {
  if (t_identity->set) return t_identity->identity.UserName();
  std::lock_guard<std::mutex> lock(g_processLock);
  return ProcessLocked().UserName();
}

bool Identity::IsThreadActingAsOther() { return t_identity->set; }

void Identity::SetThread(const Identity& identity) {
  t_identity->set = true;
  t_identity->identity = identity;
}

void Identity::RevertThread() { *t_identity = ThreadIdentity(); }

Identity::ThreadScope::ThreadScope(const Identity& identity)
    : m_hadOwn(t_identity->set), m_previous(std::make_unique<Identity>(t_identity->identity)) {
  SetThread(identity);
}

Identity::ThreadScope::~ThreadScope() {
  if (m_hadOwn)
    SetThread(*m_previous);
  else
    RevertThread();
}

uint64_t internal::ProcessIdentityChanges() { return g_processIdentityChanges.load(); }

}  // namespace plat
