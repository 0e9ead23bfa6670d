#pragma once
// The access list and integrity label of a file, folder or registry key,
// changed for one trustee named by account name; the per-user registry area
// named after the owner of the calling thread.
#include <string>
#include <vector>

#include "CXString.h"
#include "PlatformTokens.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ByteBuffer;
namespace plat {
struct AccessEntry;
}


class TOOLBASE_API ResourceAccessControl {
 public:
  // Passed as the rights or the level: leave the access list or the label alone.
  static constexpr DWORD KEEP_EXISTING_ACCESS_RIGHTS = 0;
  static constexpr DWORD KEEP_EXISTING_INTEGRITY_LEVEL = 0;
  static constexpr DWORD kdwLowIntegrity = 0x1000;
  static constexpr DWORD kdwMediumIntegrity = 0x2000;

  // Kind 0 and no handle.
  ResourceAccessControl();
  // Wraps a handle the caller owns (1 file object, 4 registry key).
  ResourceAccessControl(int eObjectType, HANDLE hObject);
  virtual ~ResourceAccessControl();
  virtual void Dump() const {}

  // Grants (1), sets (2) or denies (3) the rights to the trustee as one explicit
  // entry inherited by children, replacing the trustee's explicit entry of the
  // same direction, and labels the object at the level (no write up). Rights 0
  // or level 0 leave that part alone; level 0x2000 removes the label.
  // dwInheritance: the entry's inheritance flags (0 for this object alone,
  // 0xB for children only).
  bool ChangeAccessRightsAndIntegrityLevel(DWORD dwAccessRights, int eAccessMode, DWORD dwIntegrityLevel,
                                           LPCWSTR pszTrustee, DWORD dwInheritance = 0x3);
  bool GrantAccessRights(DWORD dwAccessRights, LPCWSTR pszTrustee);
  bool DenyAccessRights(DWORD dwAccessRights, LPCWSTR pszTrustee);
  bool SetAccessRights(DWORD dwAccessRights, LPCWSTR pszTrustee);
  bool SetIntegrityLevel(DWORD dwIntegrityLevel);
  // The label's level; 0x2000 for an object without one. rdwResultOut: the status.
  DWORD GetIntegrityLevel(DWORD& rdwResultOut);

  // The account name (without domain) of a SID, in text or binary form.
  static bool GetTrusteeNameFromStringSid(LPCWSTR pszSid, CXString& rcsName);
  static bool GetTrusteeNameFromSid(PSID pSid, CXString& rcsName);

  // The SID text of the thread's user (the process's user when the thread
  // acts as nobody else); when neither token opens, "S-LOW" for access
  // denied, "S-ANONYMOUS" for an anonymous session, else "S-UNKNOWN". The local system
  // account is ".DEFAULT" inside the print connector service.
  static CXString GetNameBasedOnThreadOwner();
  // The binary SID of the thread's (else the process's) user; false when none.
  bool GetNameBasedOnThreadOwner(ByteBuffer& rbufSid);
  // The thread owner's name for registry keys: the service accounts
  // (S-1-5-NN) share "S-1-5-XX", except that with
  // fSystemAccountAsDefaultProfile the local system account is ".DEFAULT".
  static CXString CreateRegKeyNameBasedOnThreadOwner(bool fSystemAccountAsDefaultProfile);
  // ".DEFAULT" when true, "S-1-5-XX" when false.
  static CXString GetRegKeyNameForSystemAccounts(bool fSystemAccountAsDefaultProfile);
  // Name and domain of the logged-on user; nonzero on success.
  static int GetCurrentUserAndDomain(LPWSTR pszName, DWORD* pcchName, LPWSTR pszDomain, DWORD* pcchDomain);
  // The token's user record, allocated with malloc and freed by the caller;
  // rpRecord is untouched on failure.
  static bool GetUserStringSidFromToken(HANDLE hToken, _TOKEN_USER*& rpRecord);

 protected:
  virtual HANDLE GetHandle();
  // The name the platform keeps the object's descriptor under; empty when
  // only a bare handle is known.
  virtual std::u16string SecurityObjectName() const { return std::u16string(); }
  ByteBuffer GetSidFromTrustee(LPCWSTR pszTrustee);
  // The access list with one explicit entry for the trustee merged in by the
  // mode: its own entry of the same direction is replaced, not widened.
  // 0, or the platform's error when the trustee has no SID.
  DWORD ReplaceOrAddEntriesInAcl(LPCWSTR pszTrustee, int eAccessMode, DWORD dwAccessRights, DWORD dwInheritance,
                                 const std::vector<plat::AccessEntry>& krvOldAcl,
                                 std::vector<plat::AccessEntry>& rvNewAcl);

  int m_eObjectType;
  bool m_fWriteAccess;
  HANDLE m_hObject;

 private:
  static void GetSIDForUPCQueue(CXString& rcsName);
};
