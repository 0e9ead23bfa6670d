#include "TelemetryUtil.h"

#include <exception>

#include "Application.h"
#include "DriverLoadedContext.h"
#include "HttpRequestImpl.h"
#include "OperatingSystem.h"
#include "OrdanUtilities.h"
#include "PlatformHandles.h"
#include "PlatformVersion.h"
#include "Registry.h"
#include "ResourceAccessControl.h"
#include "TelemetryFacts.h"
#include "TelemetryKit.h"
#include "ThreadTokenManager.h"
#include "User.h"

namespace aicore = ApplicationInsights::core;

const char16_t TelemetryUtil::kszProductionKey[] = u"1b3e5a7c-2d4f-4a6b-8c9d-0e1f2a3b4c5d";
const char16_t TelemetryUtil::kszDevelopmentKey[] = u"9c7a5e3b-6f2d-5e2c-b7a9-3d5f7b9e1c2a";
const char16_t TelemetryUtil::kszTestKey[] = u"4f8b2c6e-a1d3-4b57-8e0f-7c9a5d3e1b6f";

namespace {

constexpr char16_t kszTelemetryLibraryVersion[] = u"5.979.3.0N 2023.12.14";

// The suite's own context: pseudonymous user and device tags and the
// platform's facts, in place of the kit's "Windows" / "Other".
class TelemetryMarrowContext : public aicore::TelemetryContext {
 public:
  using aicore::TelemetryContext::TelemetryContext;
  void InitUser() override {
    SetTag("ai.user.id", GetTelemetryUserId().GetLpcwstr());
    SetTag("ai.user.accountAcquisitionDate", aicore::CurrentUtcTimestamp());
  }
  void InitDevice() override {
    SetTag("ai.device.id", GetTelemetryDeviceId().GetLpcwstr());
    SetTag("ai.device.os", GetTelemetryOSName().GetLpcwstr());
    SetTag("ai.device.osVersion", GetTelemetryOSName().GetLpcwstr());
    const CXString kcsLanguage = GetTelemetryUILanguage();
    SetTag("ai.device.language", kcsLanguage.GetLpcwstr());
    SetTag("ai.device.locale", kcsLanguage.GetLpcwstr());
  }
  void InitApplication() override {
    SetTag("ai.application.ver", GetTelemetryAppVersion().GetLpcwstr());
    const CXString kcsName = GetTelemetryAppName();
    SetTag("ai.application.build", kcsName.Find(u"printui.dll") >= 0 ? u"rundll32.exe" : kcsName.GetLpcwstr());
  }
};

CXString TelemetryIngestionHost() {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\PrinterDriver\\V5.0\\Telemetry", 0, KEY_READ, &hKey) !=
      ERROR_SUCCESS)
    return CXString();
  WCHAR szHost[256] = {};
  DWORD dwType = 0, cb = sizeof szHost - sizeof(WCHAR);
  const LSTATUS klResult =
      RegQueryValueExW(hKey, u"IngestionHost", nullptr, &dwType, reinterpret_cast<BYTE*>(szHost), &cb);
  RegCloseKey(hKey);
  if (klResult != ERROR_SUCCESS || dwType != REG_SZ) return CXString();
  return CXString(szHost);
}

void TelemetryInsertIfAbsent(TelemetryUtil::Properties& rmap, const char16_t* pszKey, const CXString& krcsValue) {
  rmap.emplace(CXString(pszKey), krcsValue);
}

CXString TelemetryShortHash(const CXString& krcsText) {
  const std::vector<BYTE> kv = ShortDigest(krcsText);
  WCHAR sz[64] = {};
  int cch = 63;
  if (!OrdanUtilities::Base64Encode(kv.data(), static_cast<int>(kv.size()), sz, &cch,
                                    OrdanUtilities::BASE64_FLAG_NOPAD | OrdanUtilities::BASE64_FLAG_NOCRLF))
    return CXString();
  CXString cs(sz, cch);
  cs.TrimRight(u'=');
  return cs;
}

}  // namespace

TelemetryUtil::TelemetryUtil() : m_pContext(nullptr), m_fAnonymous(true), m_fDataFile(false) {
  try {
    SetInstrumentationKey();
    auto* pContext = new TelemetryMarrowContext(m_csInstrumentationKey.GetLpcwstr());
    aicore::TelemetryClientConfig oConfig;
    oConfig.strInstrumentationKey = m_csInstrumentationKey.GetLpcwstr();
    oConfig.fDataFile = m_fDataFile;
    oConfig.strHost = TelemetryIngestionHost().GetLpcwstr();
    oConfig.fnTransport = [] { return new HttpRequestImpl(); };
    m_upoClient = std::make_unique<aicore::TelemetryClient>(std::move(oConfig), pContext);
    m_pContext = pContext;
  } catch (const std::exception&) {
    m_upoClient.reset();
    m_pContext = nullptr;
  }
}

TelemetryUtil::~TelemetryUtil() {
  m_upoClient.reset();
  m_pContext = nullptr;
}

void TelemetryUtil::SetInstrumentationKey() {
  m_fAnonymous = true;
  m_fDataFile = false;
  const char16_t* pszKey = kszProductionKey;
  // Room for the longest mode, "TestDump", and its terminator; a longer
  // value is not read and counts as any other.
  WCHAR szMode[9] = {};
  const DWORD kcch = GetEnvironmentVariableW(u"xTelemetryMode", szMode, 9);
  if (kcch > 0 && kcch < 9) {
    const CXString kcsMode(szMode);
    if (kcsMode.CompareNoCase(u"Dev") == 0 || kcsMode.CompareNoCase(u"DevDump") == 0) {
      pszKey = kszDevelopmentKey;
      m_fAnonymous = false;
      m_fDataFile = kcsMode.CompareNoCase(u"DevDump") == 0;
    } else if (kcsMode.CompareNoCase(u"Test") == 0 || kcsMode.CompareNoCase(u"TestDump") == 0) {
      pszKey = kszTestKey;
      m_fAnonymous = false;
      m_fDataFile = kcsMode.CompareNoCase(u"TestDump") == 0;
    }
  }
  m_csInstrumentationKey = pszKey;
}

CXString TelemetryUtil::GetContextTag(const char* pszTag) const {
  return m_pContext != nullptr ? CXString(m_pContext->GetTag(pszTag).c_str()) : CXString();
}

bool TelemetryUtil::TrackRunEvent(Properties& rmapProperties, RunEventType eRunType) {
  return Track(u"Run", rmapProperties, Measurements(), eRunType == Trackwell, eRunType, TELEMETRY_RUN_EVENT);
}

bool TelemetryUtil::TrackPageviewEvent(Properties& rmapProperties, RunEventType) {
  return Track(u"Pageview", rmapProperties, Measurements(), false, V3, TELEMETRY_PAGEVIEW_EVENT);
}

bool TelemetryUtil::TrackPrintEvent(Properties& rmapProperties, Measurements& rmapMeasurements) {
  return Track(u"Print", rmapProperties, rmapMeasurements, true, V3, TELEMETRY_PRINT_EVENT);
}

bool TelemetryUtil::Track(const char16_t* pszName, Properties& rmapProperties, const Measurements& krmapMeasurements,
                          bool fNewSession, RunEventType eRunType, TelemetryEventType eEventType) {
  CXString csSessionId;
  bool fHasSession = false;
  if (auto it = rmapProperties.find(CXString(u"APP_PID")); it != rmapProperties.end()) {
    csSessionId = it->second;
    fHasSession = true;
    rmapProperties.erase(it);
  }
  if (m_pContext != nullptr) {
    // Without "APP_PID" the event has no process session to join.
    if (fNewSession || !fHasSession)
      m_pContext->RenewSession();
    else
      m_pContext->RenewSession(csSessionId.GetLpcwstr());
  }
  SetCommonProperties(rmapProperties, eRunType, eEventType);
  if (m_pContext == nullptr || !m_upoClient) return true;
  try {
    aicore::PropertyMap mProperties;
    for (const auto& [krcsKey, krcsValue] : rmapProperties) mProperties[krcsKey.GetLpcwstr()] = krcsValue.GetLpcwstr();
    aicore::MeasurementMap mMeasurements;
    for (const auto& [krcsKey, kdValue] : krmapMeasurements) mMeasurements[krcsKey.GetLpcwstr()] = kdValue;
    m_upoClient->TrackEvent(pszName, mProperties, mMeasurements);
    return FlushOut();
  } catch (const std::exception&) {
    return false;
  }
}

bool TelemetryUtil::FlushOut() {
  if (m_pContext == nullptr || !m_upoClient || m_upoClient->GetChannel() == nullptr) return true;
  try {
    m_upoClient->Flush();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void TelemetryUtil::SetCommonProperties(Properties& rmap, RunEventType eRunType, TelemetryEventType eEventType) {
  TelemetryInsertIfAbsent(rmap, u"ApplicationName",
                          eRunType == AutoRun ? CXString(u"CD AutoRun")
                                              : eRunType == Trackwell ? CXString(u"Trackwell") : CXString(u"V3"));
  bool fSEdition = false;
  const CXString kcsEdition = GetTelemetryOSEdition(fSEdition);
  if (eEventType == TELEMETRY_PRINT_EVENT) {
    if (rmap.find(CXString(u"CallingApplication")) == rmap.end()) {
      CXString csApp = GetTelemetryAppName();
      CXString csVersion;
      if (csApp.Find(u"printui.dll") >= 0) {
        csApp = u"rundll32.exe";
        csVersion = GetRundll32Version();
      } else {
        csVersion = GetTelemetryAppVersion();
      }
      rmap[CXString(u"CallingApplication")] = csApp;
      TelemetryInsertIfAbsent(rmap, u"CallingAppVersion", csVersion);
    }
    CXString csDomain;
    if (User::GetFullyQualifyDomainName(csDomain) && !csDomain.IsEmpty())
      TelemetryInsertIfAbsent(rmap, u"UserDomain", HashToGuidText(csDomain));
    const CXString kcsApp = rmap[CXString(u"CallingApplication")];
    if (!kcsApp.IsEmpty()) {
      Application oApp;
      TelemetryInsertIfAbsent(rmap, u"AppType", oApp.TryGetAppType(kcsApp));
    }
    if (!kcsEdition.IsBlank()) TelemetryInsertIfAbsent(rmap, u"ClientOSEdition", kcsEdition);
  }
  TelemetryInsertIfAbsent(rmap, u"ApplicationVersion", CXString(kszTelemetryLibraryVersion));
  SYSTEM_INFO oInfo{};
  GetNativeSystemInfo(&oInfo);
  const WORD kwArch = oInfo.wProcessorArchitecture;
  TelemetryInsertIfAbsent(rmap, u"Arch",
                          kwArch == PROCESSOR_ARCHITECTURE_AMD64 || kwArch == PROCESSOR_ARCHITECTURE_IA64 ? CXString(u"x64")
                          : kwArch == PROCESSOR_ARCHITECTURE_ARM64                                        ? CXString(u"ARM64")
                                                                                                           : CXString(u"x86"));
  TelemetryInsertIfAbsent(rmap, u"ClientOSLang", GetContextTag("ai.device.language"));
  TelemetryInsertIfAbsent(rmap, u"ClientOSRegion", GetTelemetryRegion());
  TelemetryInsertIfAbsent(rmap, u"ClientOSBuild", GetTelemetryOSBuild());
  TelemetryInsertIfAbsent(rmap, u"device_Id", GetContextTag("ai.device.id"));
  if (fSEdition) TelemetryInsertIfAbsent(rmap, u"Win10S", CXString(u"1"));
  if (!m_fAnonymous) {
    TelemetryInsertIfAbsent(rmap, u"device_Id_Name", OperatingSystem::GetComputerNameW());
    CXString csUser;
    const DriverLoadedContext koContext;
    if (Application::IsCallingApplicationUniveralPrintAPP() ||
        (koContext.IsSpoolerContext() && !ThreadTokenManager::IsThisThreadImpersonating())) {
      WCHAR szName[1024] = {}, szDomain[1024] = {};
      DWORD cchName = 1024, cchDomain = 1024;
      if (ResourceAccessControl::GetCurrentUserAndDomain(szName, &cchName, szDomain, &cchDomain) != 0) csUser = szName;
    } else {
      User::GetCurrentUserName(csUser);
    }
    TelemetryInsertIfAbsent(rmap, u"user_Id_Name", csUser);
    CXString csDomain;
    User::GetFullyQualifyDomainName(csDomain);
    TelemetryInsertIfAbsent(rmap, u"userDomain_Name",
                            csDomain.IsEmpty() ? CXString(u"Workgroup user: ") + OperatingSystem::GetComputerNameW()
                                               : CXString(u"Domain user: ") + csDomain);
  }
  if (auto it = rmap.find(CXString(u"CallingAppVersion")); it != rmap.end() && m_pContext != nullptr)
    m_pContext->SetTag("ai.application.ver", it->second.GetLpcwstr());
}

void TelemetryUtil::GetPrinterId(const CXString& krcsAddress, const CXString& krcsSerialNumber,
                                 const CXString& krcsDnsName, CXString& rcsId, CXString& rcsReadable) const {
  if (krcsAddress.IsEmpty()) return;
  if (!krcsDnsName.IsEmpty() || !krcsSerialNumber.IsEmpty()) {
    int iPieces = 1;
    for (int i = 0; i < krcsDnsName.GetLength(); ++i)
      if (krcsDnsName[i] == u'.') ++iPieces;
    if (iPieces < 4 && !krcsSerialNumber.IsEmpty()) {
      rcsId = CXString(u"NUM:") + TelemetryShortHash(krcsSerialNumber);
      rcsReadable = CXString(u"NUM:") + krcsSerialNumber;
    } else {
      rcsId = CXString(u"NAME:") + TelemetryShortHash(krcsDnsName);
      rcsReadable = CXString(u"NAME:") + krcsDnsName;
    }
  } else {
    rcsId = CXString(u"ADDR:") + TelemetryShortHash(krcsAddress);
    rcsReadable = CXString(u"ADDR:") + krcsAddress;
  }
  if (m_fAnonymous) rcsReadable.Empty();
}
