#pragma once
// Access control of a file or folder opened by path.
#include <vector>

#include "ResourceAccessControl.h"

class TOOLBASE_API FileAccessControl : public ResourceAccessControl {
 public:
  // Each entry is a set of rights of which at least one must be effective.
  static const std::vector<DWORD> vRead_permissions;
  static const std::vector<DWORD> vWrite_permissions;
  static const std::vector<DWORD> vReadWrite_permissions;

  // fWriteAccess: opened to change its security, else for reading.
  FileAccessControl(const CXString& krcsPath, bool fWriteAccess);
  ~FileAccessControl() override;
  void Dump() const override {}

  // 0 when the trustee (the thread's owner, or the SID given) has the rights,
  // 5 when not, else the platform error (2 or 3 for a missing file).
  DWORD HasReadPermission();
  DWORD HasReadPermission(LPCWSTR pszSid);
  DWORD HasWritePermission();
  DWORD HasWritePermission(LPCWSTR pszSid);
  DWORD HasReadWritePermission();
  DWORD HasReadWritePermission(LPCWSTR pszSid);
  DWORD HasExpectedPermissions(const std::vector<DWORD>& krvMasks, LPCWSTR pszSid);
  DWORD HasExpectedPermissions(const std::vector<DWORD>& krvMasks, PSID pSid);

 protected:
  HANDLE GetHandle() override;
  std::u16string SecurityObjectName() const override;

 private:
  DWORD HasExpectedPermissionsOfOwner(const std::vector<DWORD>& krvMasks);

  CXString m_sPath;
};
