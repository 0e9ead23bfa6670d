#pragma once
// Security descriptors of files and registry keys: an access list and a
// mandatory integrity label per object, kept under the platform root (one
// small file per object below "security/"). An object that was never given
// one has the default: administrators and the local system account full
// control, Users read and execute, no label (medium).
//
// Objects are named by kind and path ("file" with the mapped host path,
// "key" with the hive and key path), so a renamed or deleted object leaves
// its descriptor behind; nothing on Linux carries them.
#include <string>
#include <vector>

#include "PlatformExport.h"
#include "PlatformTokens.h"

namespace plat {

struct PLATCORE_API AccessEntry {
  BYTE type = 0;   // 0 allowed, 1 denied
  BYTE flags = 0;  // 0x1 objects inherit, 0x2 containers inherit, 0x8 inherit only, 0x10 inherited
  DWORD mask = 0;
  std::u16string sid;  // text form
};

struct PLATCORE_API ObjectSecurity {
  bool hasDacl = true;
  std::vector<AccessEntry> dacl;
  bool hasLabel = false;
  DWORD labelLevel = 0;
  BYTE labelFlags = 0;
  DWORD labelPolicy = 0;
};

class PLATCORE_API PlatformSecurity {
 public:
  // The descriptor name of a Windows-form file path.
  static std::u16string FileObjectName(const char16_t* windowsPath);
  // The descriptor name of a key path below a hive.
  static std::u16string KeyObjectName(const std::u16string& hive, const std::u16string& keyPath);
  // The stored descriptor, else the default one. False with ERROR_NOT_ENOUGH_MEMORY
  // style failures never happen; false only when a stored file is unreadable.
  static bool Read(const std::u16string& objectName, ObjectSecurity& rSecurity);
  static bool Write(const std::u16string& objectName, const ObjectSecurity& security);
  // What `sid` is granted by the list: allowed rights of the entries naming it
  // or a group it belongs to, less any denied right; inherit-only entries do
  // not apply to the object itself. Generic rights count as the file rights they map to.
  static DWORD EffectiveRights(const ObjectSecurity& security, const std::u16string& sid);
  // The file rights a mask stands for, its generic rights mapped.
  static DWORD MapGenericFileRights(DWORD mask);
  // The entry merge of the platform: grant adds an allowed entry, deny a denied
  // one ahead of the allowed ones, set (2) first removes the trustee's explicit entries.
  static void MergeEntry(std::vector<AccessEntry>& rList, int mode, const AccessEntry& entry);
};

}  // namespace plat

// Account names of this machine and the well-known groups: the SID of a name.
PLATCORE_API BOOL LookupAccountNameW(LPCWSTR lpSystemName, LPCWSTR lpAccountName, PSID Sid, LPDWORD cbSid,
                                     LPWSTR ReferencedDomainName, LPDWORD cchReferencedDomainName,
                                     PSID_NAME_USE peUse);
// "S-1-..." to a SID freed with LocalFree, and back.
PLATCORE_API BOOL ConvertStringSidToSidW(LPCWSTR StringSid, PSID* Sid);
PLATCORE_API BOOL ConvertSidToStringSidW(PSID Sid, LPWSTR* StringSid);
