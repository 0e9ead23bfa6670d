#pragma once
// Who the calling thread acts as.
//
// The process runs as one account; a thread may act as another for a while,
// as a server thread does when it impersonates its client. There is no real
// privilege switch: the stand-ins that guard state (the registry's hives, for
// one) ask the identity what the caller may do.
#include <memory>
#include <string>

#include "PlatformExport.h"
#include "PlatformTypes.h"

namespace plat {

class PLATCORE_API Identity {
 public:
  Identity();
  Identity(std::u16string userName, std::u16string sid, bool administrator);

  const std::u16string& UserName() const { return Of().userName; }
  // The security identifier in its text form ("S-1-5-18").
  const std::u16string& Sid() const { return Of().sid; }
  bool IsAdministrator() const { return Of().administrator; }
  bool IsEmpty() const { return Of().sid.empty(); }
  bool IsLocalSystem() const;
  // The mandatory integrity level: 0x4000 (system) for the local system
  // account, 0x2000 (medium) for any other unless made otherwise.
  DWORD IntegrityLevel() const { return Of().integrityLevel; }
  // The same identity at another level (0x1000 low, as a sandboxed process runs).
  Identity AtIntegrityLevel(DWORD dwLevel) const;
  // Whether the identity counts as a member of the group or account `sid`:
  // its own SID, Everyone, Authenticated Users (not the anonymous logon),
  // Users (accounts of the machine and the service accounts) and
  // Administrators (an administrator).
  bool IsMemberOf(const std::u16string& sid) const;
  // The key of the account's hive below HKEY_USERS: the SID, except that the
  // local system account's hive is the default one, ".DEFAULT".
  std::u16string HiveName() const;
  // What an access check asks of the identity (account, administrator flag,
  // integrity level) as one text: equal texts, equal answers.
  const std::u16string& AccessText() const { return Of().accessText; }

  // The local system account the spooler runs as: "SYSTEM", S-1-5-18, an administrator.
  static Identity LocalSystem();
  // The anonymous logon, S-1-5-7: an identity without rights, for a thread
  // that lost the identity it should act as.
  static Identity Anonymous();
  // An account of this machine with a SID derived from its name (for tests
  // and for processes that act for a named user).
  static Identity Account(const std::u16string& userName, bool administrator);

  // The process's own identity. By default the Linux account that runs the
  // process (SID S-1-5-21-1000-1000-1000-<1000 + uid>), an administrator when
  // it is root or a member of the group "sudo", "wheel" or "admin";
  // $ORDAN_ADMINISTRATOR=1 or 0 overrides the administrator flag.
  // $ORDAN_ACCOUNT=name makes it that account of the machine instead
  // (Account(name), an administrator only with $ORDAN_ADMINISTRATOR=1).
  static Identity Process();
  // The SID of the Linux account `uid`, as Process() names it: the owner of
  // the files that account made.
  static std::u16string HostAccountSid(unsigned uid);
  static void SetProcess(const Identity& identity);

  // The identity the calling thread acts as: its own when it has one, else the process's.
  static Identity Current();
  // True while the calling thread acts as an identity of its own.
  static bool IsThreadActingAsOther();
  static void SetThread(const Identity& identity);
  static void RevertThread();

  // Acts as `identity` on the calling thread for the scope's lifetime, then
  // returns to what the thread acted as before.
  class PLATCORE_API ThreadScope {
   public:
    explicit ThreadScope(const Identity& identity);
    ~ThreadScope();
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;

   private:
    bool m_hadOwn;
    std::unique_ptr<Identity> m_previous;
  };

 private:
  // Never changed once made: copies of an identity (one per access check)
  // share it instead of copying its texts.
  struct Data {
    std::u16string userName;
    std::u16string sid;
    bool administrator = false;
    DWORD integrityLevel = 0x2000;
    std::u16string accessText;
  };
  Identity(std::u16string userName, std::u16string sid, bool administrator, DWORD integrityLevel);
  const Data& Of() const { return m_data ? *m_data : Empty(); }
  // The default identity's (no account, medium level).
  static const Data& Empty();

  std::shared_ptr<const Data> m_data;
};

}  // namespace plat
