#include "ResourceAccessControl.h"

#include <vector>

#include "Identity.h"
#include "OrdanUtilities.h"

CXString ResourceAccessControl::GetNameBasedOnThreadOwner() {
  // The identity model always has an owner: the thread's own, else the process's.
  const plat::Identity oOwner = plat::Identity::Current();
  CXString csName(u"S-UNKNOWN");
  if (!oOwner.IsEmpty()) csName = CXString(oOwner.Sid().c_str(), static_cast<int>(oOwner.Sid().size()));
  GetSIDForUPCQueue(csName);
  return csName;
}

CXString ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(bool fSystemAccountAsDefaultProfile) {
  const CXString csName = GetNameBasedOnThreadOwner();
  const std::vector<CXString> vParts = csName.Tokenize(u'-');
  if (vParts.size() == 4 && vParts[0].Compare(u"S") == 0 && vParts[1].Compare(u"1") == 0 &&
      vParts[2].Compare(u"5") == 0 && vParts[3].GetLength() == 2 && vParts[3][0] >= u'0' &&
      vParts[3][0] <= u'9' && vParts[3][1] >= u'0' && vParts[3][1] <= u'9') {
    return GetRegKeyNameForSystemAccounts(fSystemAccountAsDefaultProfile && vParts[3].Compare(u"18") == 0);
  }
  return csName;
}

CXString ResourceAccessControl::GetRegKeyNameForSystemAccounts(bool fSystemAccountAsDefaultProfile) {
  return CXString(fSystemAccountAsDefaultProfile ? u".DEFAULT" : u"S-1-5-XX");
}

void ResourceAccessControl::GetSIDForUPCQueue(CXString& rcsName) {
  if (rcsName.Compare(u"S-1-5-18") != 0) return;
  const CXString csModule = OrdanUtilities::getModuleName(nullptr);
  const int iSlash = csModule.ReverseFind(u'\\');
  const CXString csFile = iSlash >= 0 ? csModule.Mid(iSlash + 1) : csModule;
  if (csFile.CompareNoCase(u"printconnectorsvc.exe") == 0) rcsName = u".DEFAULT";
}
