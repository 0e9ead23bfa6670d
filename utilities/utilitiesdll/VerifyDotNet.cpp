/*
 * Answers questions about installed .NET Framework releases by combining registry values of the
 * machine hive with the runtime version kept in the object. The checks for a single release read
 * fixed keys through small helpers that open a key for one read and fall back to a default when it
 * does not open. The "this version or later" question instead walks the version keys below the
 * setup root and hands each version found to a callback. The constructor leaves the runtime
 * version empty, so the checks that must match it answer false, and so do the 3.0 and 3.5 checks,
 * which build on 2.0.
 */
#include "VerifyDotNet.h"

#include <memory>

#include "Number.h"
#include "OperatingSystem.h"
#include "RegistryKey.h"
#include "SimpleFile.h"

namespace {

constexpr DWORD kdwDotNetReadAccess = 0x20019;
constexpr char16_t kNdpRoot[] = u"Software\\Microsoft\\NET Framework Setup\\NDP";

// Opens a key of the machine hive for reading; null when it does not open.
std::unique_ptr<RegistryKey> OpenMachineKey(const CXString& krcsPath) {
  RegistryKey oRoot(Hkey_Local_Machine, false, false);
  std::unique_ptr<RegistryKey> apoKey;
  LONG lStatus = 0;
  // Clearing the pointer on failure lets callers test the pointer alone. The status goes no
  // further, so a missing key and a refused one look the same to them.
  if (!RegistryKey::OpenRegistryKey(apoKey, oRoot, krcsPath, kdwDotNetReadAccess, lStatus)) apoKey.reset();
  return apoKey;
}

// The default also answers for a key that does not open, so callers pass a value that cannot mean
// success: 0 where they compare with 1, and -1 for a service pack level.
LONG ReadDword(const CXString& krcsPath, LPCWSTR pszValue, LONG lDefault) {
  const std::unique_ptr<RegistryKey> apoKey = OpenMachineKey(krcsPath);
  return apoKey ? apoKey->GetLongValue(CXString(pszValue), lDefault) : lDefault;
}

CXString ReadString(const CXString& krcsPath, LPCWSTR pszValue) {
  const std::unique_ptr<RegistryKey> apoKey = OpenMachineKey(krcsPath);
  return apoKey ? apoKey->GetStringValue(CXString(pszValue), CXString()) : CXString();
}

// The leading number of the text (decimal, or hexadecimal after "0x", "0X"
// or "#"); 0 when the text does not begin with one.
double LeadingNumber(const CXString& krcsText, bool fAllowFraction) {
  const LPCWSTR psz = krcsText.GetLpcwstr();
  int i = 0;
  while (psz[i] == u' ' || psz[i] == u'\t') ++i;
  bool fNegative = false;
  // The sign is taken before the base is chosen, so it applies to hexadecimal too: "-0x1F" gives
  // -31.
  if (psz[i] == u'-' || psz[i] == u'+') fNegative = psz[i++] == u'-';
  double dValue = 0;
  // The second character is read only after a "0", so the look-ahead never passes the terminating
  // null.
  const bool fHex = (psz[i] == u'0' && (psz[i + 1] == u'x' || psz[i + 1] == u'X')) || psz[i] == u'#';
  if (fHex) {
    i += psz[i] == u'#' ? 1 : 2;
    for (;; ++i) {
      const WCHAR c = psz[i];
      int iDigit = -1;
      if (c >= u'0' && c <= u'9') iDigit = c - u'0';
      if (c >= u'a' && c <= u'f') iDigit = c - u'a' + 10;
      if (c >= u'A' && c <= u'F') iDigit = c - u'A' + 10;
      if (iDigit < 0) break;
      dValue = dValue * 16 + iDigit;
    }
  } else {
    for (; psz[i] >= u'0' && psz[i] <= u'9'; ++i) dValue = dValue * 10 + (psz[i] - u'0');
    if (fAllowFraction && psz[i] == u'.') {
      double dScale = 0.1;
      // A second dot ends the number, so "3.5.21022" gives 3.5 and the build has to be read
      // separately.
      for (++i; psz[i] >= u'0' && psz[i] <= u'9'; ++i, dScale /= 10) dValue += (psz[i] - u'0') * dScale;
    }
  }
  return fNegative ? -dValue : dValue;
}

// A version part as a whole number, rounded half away from zero.
int PartValue(const CXString& krcsPart) {
  return int(Number::Round(LeadingNumber(krcsPart, true), 0, 0.499999));
}

// Empty parts are kept so that positions stay meaningful: "4..1" gives "4", "" and "1". Text
// without a dot comes back as the single part.
std::vector<CXString> SplitAtDots(const CXString& krcsText) {
  std::vector<CXString> vParts;
  int iStart = 0;
  for (;;) {
    const int iDot = krcsText.Find(u'.', iStart);
    if (iDot == -1) {
      vParts.push_back(krcsText.Mid(iStart));
      return vParts;
    }
    vParts.push_back(krcsText.Mid(iStart, iDot - iStart));
    iStart = iDot + 1;
  }
}

}  // namespace

VerifyDotNet::VerifyDotNet() {
  // The platform's runtime loader lives in the system directory. This
  // platform carries no .NET runtime, so no loader is ever found there and
  // the runtime version stays empty, as for any machine without one.
  const CXString csLoader = OperatingSystem::GetSystemDirectoryW() + CXString(u"\\mscoree.dll");
  if (!SimpleFile::DoesFileExist(csLoader)) return;
}

VerifyDotNet::~VerifyDotNet() = default;

bool VerifyDotNet::CheckNetfxVersionUsingMscoree(const CXString& krcsVersion) {
  // The whole text must match, "v" and build included; an empty runtime version matches none of
  // the releases asked for.
  return m_csRuntimeVersion.Compare(krcsVersion.GetLpcwstr()) == 0;
}

bool VerifyDotNet::IsNetfx10Installed() {
  return !ReadString(CXString(u"Software\\Microsoft\\.NETFramework\\Policy\\v1.0"), u"3705").IsEmpty() &&
         CheckNetfxVersionUsingMscoree(CXString(u"v1.0.3705"));
}

bool VerifyDotNet::IsNetfx11Installed() {
  return ReadDword(CXString(u"Software\\Microsoft\\NET Framework Setup\\NDP\\v1.1.4322"), u"Install", 0) ==
             1 &&
         CheckNetfxVersionUsingMscoree(CXString(u"v1.1.4322"));
}

bool VerifyDotNet::IsNetfx20Installed() {
  return ReadDword(CXString(u"Software\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727"), u"Install", 0) ==
             1 &&
         CheckNetfxVersionUsingMscoree(CXString(u"v2.0.50727"));
}

// The smallest version accepted is 3.0.4506.26. The 2.0 check comes last and must hold as well, so
// 3.0 is never reported without it.
bool VerifyDotNet::IsNetfx30Installed() {
  const CXString csKey(u"Software\\Microsoft\\NET Framework Setup\\NDP\\v3.0\\Setup");
  return ReadDword(csKey, u"InstallSuccess", 0) == 1 &&
         CheckNetfxBuildNumber(csKey, CXString(u"Version"), 3, 0, 4506, 26) && IsNetfx20Installed();
}

// Needs at least 3.5.21022.8 and the 3.0 check, which in turn asks for 2.0: a change to either
// earlier check changes this answer too.
bool VerifyDotNet::IsNetfx35Installed() {
  const CXString csKey(u"Software\\Microsoft\\NET Framework Setup\\NDP\\v3.5");
  return ReadDword(csKey, u"Install", 0) == 1 &&
         CheckNetfxBuildNumber(csKey, CXString(u"Version"), 3, 5, 21022, 8) && IsNetfx30Installed();
}

// The registry version may be later than 4.0.30319.0, but the runtime version must be exactly
// v4.0.30319.
bool VerifyDotNet::IsNetfx40ClientInstalled() {
  const CXString csKey(u"Software\\Microsoft\\NET Framework Setup\\NDP\\v4\\Client");
  return ReadDword(csKey, u"Install", 0) == 1 &&
         CheckNetfxBuildNumber(csKey, CXString(u"Version"), 4, 0, 30319, 0) &&
         CheckNetfxVersionUsingMscoree(CXString(u"v4.0.30319"));
}

bool VerifyDotNet::IsNetfx40FullInstalled() {
  const CXString csKey(u"Software\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full");
  return ReadDword(csKey, u"Install", 0) == 1 &&
         CheckNetfxBuildNumber(csKey, CXString(u"Version"), 4, 0, 30319, 0) &&
         CheckNetfxVersionUsingMscoree(CXString(u"v4.0.30319"));
}

bool VerifyDotNet::CheckNetfxBuildNumber(const CXString& krcsKeyPath, const CXString& krcsValueName,
                                         int iMajor, int iMinor, int iBuild, int iRevision) {
  const CXString csVersion = ReadString(krcsKeyPath, krcsValueName.GetLpcwstr());
  if (csVersion.IsEmpty()) return false;
  const std::vector<CXString> vParts = SplitAtDots(csVersion);
  // Parts missing from the installed version count as 0, and parts after the fourth are ignored.
  int aiInstalled[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < vParts.size() && i < 4; ++i) aiInstalled[i] = PartValue(vParts[i]);
  const int aiRequired[4] = {iMajor, iMinor, iBuild, iRevision};
  // The first part that differs decides. Against a required 3.5.21022.8, an installed 3.5.30729.1
  // passes on its third part without a look at the revision, while 3.5.21022 ties there and then
  // fails with revision 0 against 8.
  for (int i = 0; i < 3; ++i) {
    if (aiRequired[i] < aiInstalled[i]) return true;
    if (aiRequired[i] > aiInstalled[i]) return false;
  }
  return aiInstalled[3] >= aiRequired[3];
}

namespace {

// Calls `visit` with the "Version" of every installed release below the
// setup root (the version key's own when it says installed, else those of
// its installed sub-keys); stops when `visit` answers true.
template <class Visit>
bool WalkInstalledVersions(Visit visit) {
  const CXString csRoot(kNdpRoot);
  const std::unique_ptr<RegistryKey> apoRoot = OpenMachineKey(csRoot);
  if (!apoRoot) return false;
  std::vector<CXString> vNames;
  apoRoot->EnumKeyNamesAndValueNames(vNames, true);
  for (const CXString& krcsName : vNames) {
    // The empty test must come first, as it guards the read of the first character. Only names
    // with a lower-case "v" are followed.
    if (krcsName.IsEmpty() || krcsName.GetAt(0) != u'v') continue;
    const CXString csVersionKey = csRoot + u"\\" + krcsName;
    const std::unique_ptr<RegistryKey> apoVersion = OpenMachineKey(csVersionKey);
    if (!apoVersion) continue;
    if (apoVersion->GetLongValue(CXString(u"Install"), 0) == 1) {
      if (visit(apoVersion->GetStringValue(CXString(u"Version"), CXString()))) return true;
      // A version key that is itself marked installed speaks for its whole branch, so its sub-keys
      // are not visited and cannot report the release twice.
      continue;
    }
    std::vector<CXString> vSubNames;
    apoVersion->EnumKeyNamesAndValueNames(vSubNames, true);
    for (const CXString& krcsSubName : vSubNames) {
      const std::unique_ptr<RegistryKey> apoSub = OpenMachineKey(csVersionKey + u"\\" + krcsSubName);
      // The search goes one level down and no further. A sub-key that does not open is passed over
      // like one not marked installed.
      if (!apoSub || apoSub->GetLongValue(CXString(u"Install"), 0) != 1) continue;
      if (visit(apoSub->GetStringValue(CXString(u"Version"), CXString()))) return true;
    }
  }
  return false;
}

}  // namespace

bool VerifyDotNet::GetAllNetVersionsInstalled(std::vector<CXString>& rvVersions) {
  WalkInstalledVersions([&rvVersions](const CXString& krcsVersion) {
    // Answering false keeps the walk going to the end, so the versions of all releases it finds
    // are gathered; an empty version is left out.
    if (!krcsVersion.IsEmpty()) rvVersions.push_back(krcsVersion);
    return false;
  });
  return !rvVersions.empty();
}

bool VerifyDotNet::IsNetFxVersionOrLaterInstalled(const CXString& krcsRequiredVersion) {
  int iDots = 0;
  for (int i = 0; i < krcsRequiredVersion.GetLength(); ++i)
    if (krcsRequiredVersion.GetAt(i) == u'.') ++iDots;
  // The dots of the required version are counted once, before the walk, because they choose how
  // each installed version is compared. The walk ends at the first release that satisfies it.
  return WalkInstalledVersions([&](const CXString& krcsVersion) {
    return IsVersionOrLaterInstalled(iDots, krcsRequiredVersion, krcsVersion);
  });
}

// With up to one dot the leading numbers decide: a required "4.5" is met by "4.6.1", as 4.5 <=
// 4.6. With two dots, equal leading numbers leave the decision to the build: a required
// "3.5.21022" is met by "3.5.30729".
bool VerifyDotNet::IsVersionOrLaterInstalled(int iDots, const CXString& krcsRequired, CXString csInstalled) {
  if (krcsRequired.CompareNoCase(csInstalled.GetLpcwstr()) == 0) return true;
  const double dRequired = LeadingNumber(krcsRequired, true);
  const double dInstalled = LeadingNumber(csInstalled, true);
  if (iDots == 0 || iDots == 1) return dRequired <= dInstalled;
  if (iDots != 2) return false;
  if (dRequired < dInstalled) return true;
  if (dRequired > dInstalled) return false;
  const int iLastDot = krcsRequired.ReverseFind(u'.');
  const int iRequiredBuild =
      int(LeadingNumber(iLastDot == -1 ? krcsRequired : krcsRequired.Mid(iLastDot + 1), false));
  const std::vector<CXString> vInstalledParts = SplitAtDots(csInstalled);
  // An installed version without a third part counts as build 0, so it meets a three-part
  // requirement with the same leading number only when the required build is 0.
  const int iInstalledBuild = vInstalledParts.size() >= 3 ? int(LeadingNumber(vInstalledParts[2], false)) : 0;
  return iInstalledBuild >= iRequiredBuild;
}

int VerifyDotNet::GetNetfx10SPLevel() {
  const CXString csKey(IsCurrentOSTabletMediaCenter()
                           ? u"Software\\Microsoft\\Active Setup\\Installed Components\\"
                             u"{FDC11A6F-17D1-48f9-9EA3-9051954BAA24}"
                           : u"Software\\Microsoft\\Active Setup\\Installed Components\\"
                             u"{78705f0d-e8db-4b2d-8193-982bdda15ecd}");
  const CXString csVersion = ReadString(csKey, u"Version");
  // The level is the number after the last comma, so "1,0,3705,3" gives 3. A missing value or one
  // without a comma gives -1, which keeps "unknown" apart from level 0.
  const int iComma = csVersion.ReverseFind(u',');
  if (csVersion.IsEmpty() || iComma == -1) return -1;
  return int(LeadingNumber(csVersion.Mid(iComma + 1), false));
}

int VerifyDotNet::GetNetfxSPLevel(const CXString& krcsKeyPath, const CXString& krcsValueName) {
  return ReadDword(krcsKeyPath, krcsValueName.GetLpcwstr(), -1);
}

// The choice is made when the library is compiled, so it follows the library's own build: a 32-bit
// build answers X86 on a 64-bit machine too.
VerifyDotNet::RUNTIME_INFO_FLAGS VerifyDotNet::GetProcessorArchitectureFlag() {
#if defined(__x86_64__)
  return RUNTIME_INFO_REQUEST_AMD64;
#elif defined(__i386__)
  return RUNTIME_INFO_REQUEST_X86;
#else
  return RUNTIME_INFO_NONE;
#endif
}

bool VerifyDotNet::IsCurrentOSTabletMediaCenter() {
  // Neither a Tablet PC nor a Media Center edition: this platform reports
  // neither system metric.
  return false;
}
