#include "TelemetryFacts.h"

#include <cstdio>
#include <string>

#include "Application.h"
#include "CodePages.h"
#include "CryptoHash.h"
#include "CryptoProvider.h"
#include "CryptoTypes.h"
#include "DriverLoadedContext.h"
#include "OperatingSystem.h"
#include "PlatformComputerName.h"
#include "PlatformNls.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PlatformTokens.h"
#include "PlatformVersion.h"
#include "ResourceAccessControl.h"
#include "ThreadTokenManager.h"
#include "User.h"
#include "WmiQuery.h"

namespace {

bool TelemetryTrueVersion(OSVERSIONINFOW& rInfo) {
  rInfo = {};
  rInfo.dwOSVersionInfoSize = sizeof rInfo;
  using RtlGetVersionFn = NTSTATUS (*)(LPOSVERSIONINFOW);
  auto pfn = reinterpret_cast<RtlGetVersionFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(u"ntdll.dll"), "RtlGetVersion")));
  return pfn != nullptr && pfn(&rInfo) == 0;
}

bool TelemetryIsSpoolerWithoutImpersonation() {
  const DriverLoadedContext oContext;
  return oContext.IsSpoolerContext() && !ThreadTokenManager::IsThisThreadImpersonating();
}

bool TelemetryEditionKnown(DWORD dw) {
  return dw <= 0x39 || (dw >= 0x3B && dw <= 0x48) || dw == 0x4C || dw == 0x4D || dw == 0x4F || dw == 0x50 ||
         (dw >= 0x54 && dw <= 0x5C) || (dw >= 0x5F && dw <= 0x65) || dw == 0x67 || (dw >= 0x69 && dw <= 0x82) ||
         dw == 0x87;
}

}  // namespace

CXString AnsiToWide(const char* pszText) {
  if (pszText == nullptr) return CXString();
  return CXString(pszText);
}

std::vector<BYTE> Sha256OfText(const CXString& krcsText) {
  // The invariant lower case, terminator included in the mapping.
  const int kcch = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, krcsText.GetLpcwstr(), -1, nullptr, 0,
                                 nullptr, nullptr, 0);
  if (kcch <= 0) return {};
  std::u16string strLower(static_cast<size_t>(kcch), u'\0');
  if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, krcsText.GetLpcwstr(), -1, strLower.data(), kcch, nullptr,
                    nullptr, 0) != kcch)
    return {};
  const std::string strUtf8 = plat::Utf8Of(std::u16string_view(strLower.data(), static_cast<size_t>(kcch - 1)));
  HCRYPTPROV hProv = 0;
  if (!CryptAcquireContextW(&hProv, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_MACHINE_KEYSET))
    return {};
  std::vector<BYTE> vDigest;
  HCRYPTHASH hHash = 0;
  if (CryptCreateHash(hProv, CALG_SHA_256, 0, 0, &hHash)) {
    BYTE ab[32];
    DWORD cb = sizeof ab;
    if (CryptHashData(hHash, reinterpret_cast<const BYTE*>(strUtf8.data()), static_cast<DWORD>(strUtf8.size()), 0) &&
        CryptGetHashParam(hHash, HP_HASHVAL, ab, &cb, 0) && cb == 32)
      vDigest.assign(ab, ab + 32);
    CryptDestroyHash(hHash);
  }
  CryptReleaseContext(hProv, 0);
  return vDigest;
}

std::vector<BYTE> ShortDigest(const CXString& krcsText) {
  std::vector<BYTE> v = Sha256OfText(krcsText);
  v.resize(16, 0);
  return v;
}

CXString HashToGuidText(const CXString& krcsText) {
  const std::vector<BYTE> kv = Sha256OfText(krcsText);
  if (kv.size() < 16) return CXString();
  std::string str;
  for (int i = 0; i < 16; ++i) {
    char ach[3];
    std::snprintf(ach, sizeof ach, "%02x", kv[static_cast<size_t>(i)]);
    str += ach;
    if (i == 3 || i == 5 || i == 7 || i == 9) str += '-';
  }
  return AnsiToWide(str.c_str());
}

CXString GetTelemetryMachineIdentity() {
  const CXString kcsComputer = User::GetFullComputerName();
  CXString csDomain;
  if (Application::IsCallingApplicationUniveralPrintAPP() || TelemetryIsSpoolerWithoutImpersonation()) {
    WCHAR szName[1024] = {}, szDomain[1024] = {};
    DWORD cchName = 1024, cchDomain = 1024;
    if (ResourceAccessControl::GetCurrentUserAndDomain(szName, &cchName, szDomain, &cchDomain) != 0)
      csDomain = szDomain;
  } else {
    WCHAR szSam[260] = {};
    ULONG cch = 260;
    if (GetUserNameExW(NameSamCompatible, szSam, &cch)) {
      const CXString kcsSam(szSam);
      const int kiSlash = kcsSam.Find(u'\\');
      csDomain = kiSlash > 0 ? kcsSam.Left(kiSlash) : kcsSam;
    }
  }
  WCHAR szDns[260] = {};
  DWORD cchDns = 260;
  const CXString kcsDns = GetComputerNameExW(ComputerNamePhysicalDnsDomain, szDns, &cchDns) ? CXString(szDns) : CXString();
  return kcsComputer + CXString(u".") + csDomain + CXString(u".") + kcsDns;
}

CXString GetTelemetryUserId() {
  return HashToGuidText(User::GetUserNameW() + CXString(u" : ") + GetTelemetryMachineIdentity());
}

bool QueryWmiStrings(const CXString& krcsClass, const std::vector<CXString>& krvProperties,
                     std::vector<CXString>& rvResults) {
  std::vector<std::u16string> vNames, vValues;
  for (const CXString& krcs : krvProperties) vNames.emplace_back(krcs.GetLpcwstr());
  const CXString kcsQuery = CXString(u"SELECT * FROM ") + krcsClass;
  if (!plat::WmiSelectAll(kcsQuery.GetLpcwstr(), vNames, vValues)) return false;
  for (const auto& krstr : vValues) rvResults.emplace_back(krstr.c_str());
  return true;
}

bool QueryComputerSystemProduct(CXString& rcsUuid, CXString& rcsIdentifyingNumber) {
  std::vector<CXString> vValues;
  const bool kfOk = QueryWmiStrings(u"Win32_ComputerSystemProduct", {u"UUID", u"IdentifyingNumber"}, vValues);
  if (kfOk && vValues.size() == 2) {
    rcsUuid = vValues[0];
    rcsIdentifyingNumber = vValues[1];
  }
  return kfOk;
}

CXString GetTelemetryDeviceId() {
  CXString csUuid, csNumber;
  QueryComputerSystemProduct(csUuid, csNumber);
  return HashToGuidText(csUuid + CXString(u" : ") + csNumber + CXString(u" : ") + GetTelemetryMachineIdentity());
}

CXString GetTelemetryOSName() {
  CXString csName;
  if (OperatingSystem::IsOsVersionGreaterThanOrEqualWin11(10, 0, 22000)) csName = u"Win11";
  else if (OperatingSystem::IsOsVersionGreaterThanOrEqualWin81(10, 0)) csName = u"Win10";
  else if (OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 3)) csName = u"Win81";
  else if (OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 2)) csName = u"Win8";
  else if (OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 1)) csName = u"Win7";
  else {
    OperatingSystem oOs;
    csName = oOs.GetOSEnumAsString(static_cast<OperatingSystem::OperatingSystemType>(0));
  }
  std::vector<CXString> vCaption;
  const bool kfQueried = QueryWmiStrings(u"Win32_OperatingSystem", {u"Caption"}, vCaption);
  OSVERSIONINFOEXW oInfo{};
  oInfo.dwOSVersionInfoSize = sizeof oInfo;
  const bool kfWorkstation = !GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&oInfo)) ||
                             oInfo.wProductType == VER_NT_WORKSTATION;
  if (!kfWorkstation && kfQueried) {
    const CXString kcsCaption = vCaption.size() == 1 ? vCaption[0] : CXString();
    if (kcsCaption.Find(u"Windows Server 2022") >= 0) csName = u"WinServer2022";
    else if (kcsCaption.Find(u"Windows Server 2019") >= 0) csName = u"WinServer2019";
    else if (kcsCaption.Find(u"Windows Server 2016") >= 0) csName = u"WinServer2016";
    else if (OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 2) ||
             OperatingSystem::IsOsVersionGreaterThanOrEqualWin81(6, 2))
      csName = u"WinServer2012";
    else if (OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 0))
      csName = u"WinServer2008";
  }
  return csName;
}

CXString GetTelemetryOSEdition(bool& rfSEdition) {
  OSVERSIONINFOW oInfo;
  DWORD dwType = 0;
  if (TelemetryTrueVersion(oInfo)) {
    if (!GetProductInfo(oInfo.dwMajorVersion, oInfo.dwMinorVersion, 0, 0, &dwType)) return CXString(u" ");
  }
  if (dwType == 0xB2 || dwType == 0xB3) {
    rfSEdition = true;
    return CXString(u" ");
  }
  if (!TelemetryEditionKnown(dwType)) return CXString(u" ");
  return CXString::FormatString(u"0x%02X", dwType);
}

CXString GetTelemetryOSBuild() {
  OSVERSIONINFOW oInfo;
  if (!TelemetryTrueVersion(oInfo)) return CXString();
  return CXString::FormatString(u"%lu", static_cast<unsigned long>(oInfo.dwBuildNumber));
}

CXString GetTelemetryUILanguage() {
  WCHAR szName[85] = {};
  if (LCIDToLocaleName(GetUserDefaultUILanguage(), szName, 85, 0) <= 0) return CXString();
  return CXString(szName);
}

CXString GetTelemetryRegion() {
  const GEOID kId = GetUserGeoID(GEOCLASS_NATION);
  const int kcch = GetGeoInfoW(kId, GEO_FRIENDLYNAME, nullptr, 0, GetUserDefaultLangID());
  if (kcch <= 0) return CXString();
  WCHAR szName[264] = {};
  if (GetGeoInfoW(kId, GEO_FRIENDLYNAME, szName, 264, GetUserDefaultLangID()) <= 0) return CXString();
  return CXString(szName);
}

CXString GetTelemetryAppName() {
  const Application koApp;
  return koApp.GetCallingApplicationFilename();
}

CXString GetTelemetryAppVersion() {
  const Application koApp;
  return koApp.GetCallingApplicationOrDllVersionString();
}

CXString GetRundll32Version() {
  OperatingSystem oOs;
  ULONGLONG ullVersion = 0;
  if (!oOs.GetFileVersion(CXString(u"rundll32.exe"), ullVersion)) return CXString();
  return CXString::FormatString(u"%ld.%ld.%ld.%ld", static_cast<long>((ullVersion >> 48) & 0xFFFF),
                                static_cast<long>((ullVersion >> 32) & 0xFFFF),
                                static_cast<long>((ullVersion >> 16) & 0xFFFF), static_cast<long>(ullVersion & 0xFFFF));
}
