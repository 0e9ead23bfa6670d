#include "DeviceStatusSnmp.h"

#include <cstdlib>
#include <string>

#include "CSNMPTransaction.h"
#include "CodePages.h"
#include "ConfiguredProductCodes.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OwnedCriticalResource.h"
#include "SimpleOID.h"
#include "SnmpWalk.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

const char16_t kszTarvosLanguageTable[] = u"1.3.6.1.4.1.253.8.51.4.1.1.5";
const char16_t kszTarvosStatusTable[] = u"1.3.6.1.4.1.253.8.53.17.2.1.3";
const char16_t kszTarvosLocalisedText[] = u"1.3.6.1.4.1.253.8.51.16.2.1.3";
const char16_t kszTarvosTextInstance[] = u"1.3.6.1.4.1.253.8.53.17.2.1.10";
const char16_t kszTarvosStatusUri[] = u"1.3.6.1.4.1.253.8.53.17.2.1.11.1";
const char16_t kszAlertSeverity[] = u"1.3.6.1.2.1.43.18.1.1.2.1";
const char16_t kszAlertGroup[] = u"1.3.6.1.2.1.43.18.1.1.4.1";
const char16_t kszAlertCode[] = u"1.3.6.1.2.1.43.18.1.1.7.1";
const char16_t kszAlertTable[] = u"1.3.6.1.2.1.43.18.1.1";
const char16_t kszHrDeviceStatus[] = u"1.3.6.1.2.1.25.3.2.1.5.1";
const char16_t kszHrPrinterStatus[] = u"1.3.6.1.2.1.25.3.5.1.1.1";
const char16_t kszHrPrinterErrorState[] = u"1.3.6.1.2.1.25.3.5.1.2.1";

constexpr DM::tagValueEnum keCritical = static_cast<DM::tagValueEnum>(9940);
constexpr DM::tagValueEnum keWarning = static_cast<DM::tagValueEnum>(9941);
constexpr DM::tagValueEnum keInfo = static_cast<DM::tagValueEnum>(9942);
constexpr DM::tagValueEnum keTarvos = static_cast<DM::tagValueEnum>(8430);
constexpr DM::tagValueEnum kePellor = static_cast<DM::tagValueEnum>(8431);
constexpr DM::tagValueEnum keQuillon = static_cast<DM::tagValueEnum>(8432);
constexpr DM::tagValueEnum keFennick = static_cast<DM::tagValueEnum>(8433);
constexpr DM::tagValueEnum keDiscovery = static_cast<DM::tagValueEnum>(8434);
constexpr DM::tagValueEnum keFerrow = static_cast<DM::tagValueEnum>(11159);
constexpr DM::tagValueEnum keA1 = static_cast<DM::tagValueEnum>(11298);
constexpr DM::tagValueEnum keDarevi = static_cast<DM::tagValueEnum>(11322);

// The device's language tag of the loaded resources' three-letter code.
const char16_t* TarvosLanguageTag(const CXString& krcsResourceLanguage) {
  static const struct {
    const char16_t *pszResource, *pszTag;
  } kaTags[] = {{u"ENU", u"EN"}, {u"ESN", u"ES"}, {u"CHS", u"EN"}, {u"CHT", u"EN"}, {u"DEU", u"DE"},
                {u"FRA", u"FR"}, {u"ITA", u"IT"}, {u"JPN", u"JA"}, {u"KOR", u"EN"}, {u"DAN", u"EN"},
                {u"PTB", u"PT"}, {u"RUS", u"EN"}, {u"SVE", u"EN"}};
  for (const auto& kr : kaTags)
    if (krcsResourceLanguage.CompareNoCase(kr.pszResource) == 0) return kr.pszTag;
  return u"EN";
}

// At most 259 units of the answer as ANSI bytes, read as UTF-8.
CXString TarvosUtf8Text(const WCHAR* kpszValue) {
  std::string strBytes;
  for (const WCHAR* p = kpszValue; *p != 0 && strBytes.size() < 259; ++p) strBytes.push_back(static_cast<char>(*p & 0xFF));
  if (strBytes.empty()) return CXString();
  const int kcch = MultiByteToWideChar(CP_UTF8, 0, strBytes.data(), static_cast<int>(strBytes.size()), nullptr, 0);
  if (kcch <= 0) return CXString();
  std::u16string str(static_cast<size_t>(kcch), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, strBytes.data(), static_cast<int>(strBytes.size()), str.data(), kcch);
  return CXString(str.c_str());
}

// The number after the last '.', or -1 when there is none.
long LastArc(const WCHAR* kpszOid) {
  std::string str;
  for (const WCHAR* p = kpszOid; *p != 0; ++p) str.push_back(static_cast<char>(*p & 0xFF));
  const size_t kiDot = str.rfind('.');
  if (str.empty() || kiDot == std::string::npos || kiDot == 0) return -1;
  return std::strtol(str.c_str() + kiDot + 1, nullptr, 10);
}

DM::tagValueEnum SeverityOfCode(int iCode) { return iCode == 3 ? keCritical : iCode > 3 ? keWarning : keInfo; }

}  // namespace

DeviceStatusSNMP::DeviceStatusSNMP(HANDLE hPrinter, CXString sSysObjectId, CXString sCommunityName,
                                   unsigned long long ullFlags)
    : DeviceStatus(ullFlags), m_sSysObjectId(sSysObjectId), m_sCommunityName(sCommunityName) {
  InitializeLDAPData();
  if (hPrinter != nullptr)
    TextResourceLoader::Initialize(hPrinter, false);
  else
    TextResourceLoader::InitializeByUsingFirstAvailableThreadData();
  m_sResourceLanguage = TextResourceLoader::LoadStringW(4099);
  m_sInfoStatusText = TextResourceLoader::LoadStringW(1151);
}

DeviceStatusSNMP::~DeviceStatusSNMP() { ShutDownThreads(); }

void DeviceStatusSNMP::PrepareTransaction(CSNMPTransaction& roTransaction) const {
  if (m_sCommunityName.IsEmpty()) return;
  std::string str;
  for (const WCHAR* p = m_sCommunityName.GetLpcwstr(); *p != 0; ++p) str.push_back(static_cast<char>(*p & 0xFF));
  roTransaction.initialize(str.c_str(), str.c_str());
}

void DeviceStatusSNMP::DeriveControllerFamily() {
  const DM::tagValueEnum keFamily = m_oProductData.GetControllerFamily(true);
  switch (keFamily) {
    case keTarvos:
    case keDiscovery:
    case keQuillon:
    case keFerrow:
    case keA1:
    case keDarevi:
    case kePellor:
      m_eControllerFamily = keFamily;
      return;
    case keFennick:
      m_eControllerFamily = kePellor;
      return;
    default:
      X_ASSERT(0, u"Need to handle new products family for our FEAT_PRINTER_CONTROLLER_FAMILY feature:  SysObjectId:%s",
               m_sSysObjectId.GetLpcwstr());
      return;
  }
}

bool DeviceStatusSNMP::IsSilentProduct() {
  return ConfiguredProductCodes::IsListed(ConfiguredProductCodes::SNMP_STATUS_SILENT,
                                          m_oProductData.GetPrinterProductUniqueId());
}

bool DeviceStatusSNMP::UpdateStatusString() {
  std::vector<_AlertInfo> vAlerts;
  const bool kfTarvos = m_eControllerFamily == keTarvos;
  const bool kfSucceeded = kfTarvos ? GetTarvosStatusStrings(vAlerts) : GetPellorProductionStatus(vAlerts);
  if (!kfSucceeded) return false;
  bool fDiffer = vAlerts.size() != m_voAlerts.size();
  for (size_t i = 0; !fDiffer && i < vAlerts.size(); ++i) {
    const _AlertInfo &kroNew = vAlerts[i], &kroOld = m_voAlerts[i];
    fDiffer = kroNew.eSeverity != kroOld.eSeverity || kroNew.sDetailedText.Compare(kroOld.sDetailedText.GetLpcwstr()) != 0 ||
              (kfTarvos && kroNew.sUri.Compare(kroOld.sUri.GetLpcwstr()) != 0);
  }
  if (fDiffer) m_fStatusChanged = true;
  if (m_fStatusChanged) {
    OwnedCriticalResource oLock(m_oCriticalResource);
    m_voAlerts.swap(vAlerts);
  }
  return true;
}

bool DeviceStatusSNMP::GetTarvosStatusStrings(std::vector<_AlertInfo>& rvAlerts) {
  CSNMPTransaction oSnmp(m_hStopEvent);
  PrepareTransaction(oSnmp);
  if (m_iAlertLanguageRow == -1) {
    // Looked up once for the object's life, found or not.
    m_iAlertLanguageRow = 1;
    const CXString csTag(TarvosLanguageTag(m_sResourceLanguage));
    SnmpWalk::Walk(oSnmp, m_sPort, CXString::FormatString(u"%s.1.0", kszTarvosLanguageTable),
                   CXString(kszTarvosLanguageTable), [&](const SimpleOID& kroRow) {
                     if (CXString(kroRow.szValue).Compare(csTag.GetLpcwstr()) != 0) return true;
                     const CXString csOid(kroRow.szOID);
                     const WCHAR wcLast = csOid.IsEmpty() ? u'0' : csOid[csOid.GetLength() - 1];
                     if (wcLast >= u'1' && wcLast <= u'9') m_iAlertLanguageRow = wcLast - u'0';
                     return false;
                   });
  }
  SnmpWalk::Walk(oSnmp, m_sPort, CXString::FormatString(u"%s.1.0", kszTarvosStatusTable), CXString(kszTarvosStatusTable),
                 [&](const SimpleOID& kroRow) {
                   m_iTarvosStatusState = kroRow.iValue == 8 ? 2 : kroRow.iValue == 2 ? 1 : 0;
                   if (m_iTarvosStatusState == 0) {
                     rvAlerts.push_back({keInfo, m_sInfoStatusText, CXString()});
                     return true;
                   }
                   const long klRow = LastArc(kroRow.szOID);
                   CXString csText, csUri;
                   if (klRow != 0) {
                     CSimpleOIDList oList;
                     SimpleOID* pText = oList.AddOID(
                         CXString::FormatString(u"%s.%d.%s.1.%d.%d", kszTarvosLocalisedText, 15, kszTarvosTextInstance,
                                                static_cast<int>(klRow), m_iAlertLanguageRow)
                             .GetLpcwstr());
                     SimpleOID* pUri = oList.AddOID(
                         CXString::FormatString(u"%s.%d", kszTarvosStatusUri, static_cast<int>(klRow)).GetLpcwstr());
                     oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oList);
                     csText = TarvosUtf8Text(pText->szValue);
                     csUri = CXString(pUri->szValue);
                   }
                   rvAlerts.push_back({m_iTarvosStatusState == 2 ? keCritical : keWarning, csText, csUri});
                   return true;
                 });
  if (rvAlerts.empty()) rvAlerts.push_back({keInfo, CXString(), CXString(u"blank")});
  return true;
}

bool DeviceStatusSNMP::GetPellorProductionStatus(std::vector<_AlertInfo>& rvAlerts) {
  CSNMPTransaction oSnmp(m_hStopEvent);
  PrepareTransaction(oSnmp);
  DM::tagValueEnum eOverall = keInfo;
  bool fParsed = true;
  SnmpWalk::Walk(oSnmp, m_sPort, CXString(kszAlertSeverity), [&](const SimpleOID& kroRow) {
    const long klIndex = LastArc(kroRow.szOID);
    if (klIndex == -1) {
      fParsed = false;
      return false;
    }
    // The severity stands in the record's third number (an integer
    // answer's value again).
    const int kiCode = kroRow.iLength;
    if (kiCode == 3)
      eOverall = keCritical;
    else if (kiCode > 3 && eOverall == keInfo)
      eOverall = keWarning;
    CSimpleOIDList oList;
    const int kiIndex = static_cast<int>(klIndex);
    oList.AddOID(CXString::FormatString(u"%s.%d", kszAlertGroup, kiIndex).GetLpcwstr());
    oList.AddOID(CXString::FormatString(u"%s.%d", kszAlertCode, kiIndex).GetLpcwstr());
    SimpleOID* pDescription = oList.AddOID(CXString::FormatString(u"%s.8.1.%d", kszAlertTable, kiIndex).GetLpcwstr());
    oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oList);
    rvAlerts.push_back({SeverityOfCode(kiCode), CXString(pDescription->szValue), CXString()});
    return true;
  });
  if (!fParsed) return false;
  if (eOverall != keInfo) return true;
  CSimpleOIDList oList;
  const SimpleOID* kpDevice = oList.AddOID(kszHrDeviceStatus);
  const SimpleOID* kpPrinter = oList.AddOID(kszHrPrinterStatus);
  const SimpleOID* kpErrors = oList.AddOID(kszHrPrinterErrorState);
  oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oList);
  const int kiDevice = kpDevice->iLength, kiPrinter = kpPrinter->iLength;
  DM::tagValueEnum eSeverity = keInfo;
  if (kiDevice == 1)
    eSeverity = kiPrinter == 6 ? keCritical : keInfo;
  else if (kiDevice == 3 || kiDevice == 4)
    eSeverity = (kiPrinter >= 3 && kiPrinter <= 5) ? keWarning : keInfo;
  else if (kiDevice == 5)
    eSeverity = keCritical;
  rvAlerts.push_back({eSeverity, CXString(), CXString()});
  // hrPrinterDetectedErrorState: bit 0 is the high bit of the first octet;
  // the octets arrive one per unit.
  const unsigned kuFirst = kpErrors->iLength >= 1 ? (kpErrors->szValue[0] & 0xFFu) : 0u;
  const unsigned kuSecond = kpErrors->iLength >= 2 ? (kpErrors->szValue[1] & 0xFFu) : 0u;
  const unsigned kuBits = (kuFirst << 8) | kuSecond;
  auto isSet = [&](int iBit) { return (kuBits & (0x8000u >> iBit)) != 0; };
  const struct {
    bool fSet;
    DM::tagValueEnum eSeverity;
  } kaConditions[] = {
      {isSet(1) || isSet(13), keWarning},  // noPaper, inputTrayEmpty
      {isSet(6), keCritical},              // offline
      {isSet(3), keWarning},               // noToner
      {isSet(4), keCritical},              // doorOpen
      {isSet(5), keCritical},              // jammed
      {isSet(8), keWarning},               // inputTrayMissing
      {isSet(12), keCritical},             // outputFull
  };
  for (const auto& kr : kaConditions)
    if (kr.fSet) rvAlerts.push_back({kr.eSeverity, CXString(), CXString()});
  return true;
}
