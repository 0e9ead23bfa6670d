#include "ResourceAccessControl.h"

#include <vector>

#include "Identity.h"
#include "DebugMessageCategories.h"
#include "LastError.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformHandles.h"
#include "PlatformThreadTokens.h"

namespace {
// ERROR_NO_SUCH_LOGON_SESSION: an anonymous token.
constexpr DWORD kdwNoSuchLogonSession = 1347;
}  // namespace

CXString ResourceAccessControl::GetNameBasedOnThreadOwner() {
  CXString csName(u"S-UNKNOWN");
  HANDLE hToken = nullptr;
  BOOL fOpened = OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &hToken);
  if (!fOpened && GetLastError() == ERROR_NO_TOKEN) fOpened = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hToken);
  if (fOpened) {
    plat::Identity oOwner;
    if (plat::IdentityOfToken(hToken, oOwner, nullptr) && !oOwner.IsEmpty())
      csName = CXString(oOwner.Sid().c_str(), static_cast<int>(oOwner.Sid().size()));
    CloseHandle(hToken);
  } else {
    const DWORD dwError = GetLastError();
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Could not open thread or process token: %s",
                OrdanUtilities::FormatLastErrorDisplayString(dwError, true));
    if (dwError == kdwNoSuchLogonSession) csName = u"S-ANONYMOUS";
    if (dwError == ERROR_ACCESS_DENIED) csName = u"S-LOW";
  }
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
