/*
 * Polls a printer over SNMP and turns the answers into alerts, toner levels, tray states, disk
 * space and LDAP data. Update derives the controller family first, because later steps choose
 * their OIDs and read status codes by it, and it tests the stop event between steps. Alerts and
 * trays are gathered in local lists, compared with the stored ones and swapped in under the
 * critical resource, while toner levels are stored one by one. Differences raise m_fStatusChanged.
 * GetLDAPServerData is no part of that round: it builds a local copy of the record and publishes
 * it at the end. Tables translate device texts into data model values.
 */
#include "DeviceStatusSnmp.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>

#include "CSNMPTransaction.h"
#include "CodePages.h"
#include "ConfiguredProductCodes.h"
#include "FeatureId.h"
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
// Columns of the Printer MIB alert table for device 1; callers append the alert index.
// kszAlertTable stops one level higher, because the description column is added where it is used.
const char16_t kszAlertSeverity[] = u"1.3.6.1.2.1.43.18.1.1.2.1";
const char16_t kszAlertGroup[] = u"1.3.6.1.2.1.43.18.1.1.4.1";
const char16_t kszAlertCode[] = u"1.3.6.1.2.1.43.18.1.1.7.1";
const char16_t kszAlertTable[] = u"1.3.6.1.2.1.43.18.1.1";
// Host Resources MIB objects with device index 1 built in, so they are asked for as they stand and
// not walked.
const char16_t kszHrDeviceStatus[] = u"1.3.6.1.2.1.25.3.2.1.5.1";
const char16_t kszHrPrinterStatus[] = u"1.3.6.1.2.1.25.3.5.1.1.1";
const char16_t kszHrPrinterErrorState[] = u"1.3.6.1.2.1.25.3.5.1.2.1";

// The device's language tag of the loaded resources' three-letter code.
const char16_t* TarvosLanguageTag(const CXString& krcsResourceLanguage) {
  // Maps three-letter resource codes to the tags the device's language table is searched for:
  // "DEU" gives "DE". Codes mapped to "EN" behave like unlisted ones, which also end at "EN".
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
  // Each unit of the answer carries one octet in its low byte, so masking restores the original
  // bytes: the units 0xC3 and 0xA9 become one é. The first conversion call measures the length and
  // the second fills the string. Empty input returns early, because MultiByteToWideChar fails on a
  // length of 0.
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
long SnmpLastArc(const WCHAR* kpszOid) {
  // For "1.3.6.1.2.1.43.18.1.1.2.1.7" the result is 7. A dot in first position counts as none and
  // also gives -1.
  std::string str;
  for (const WCHAR* p = kpszOid; *p != 0; ++p) str.push_back(static_cast<char>(*p & 0xFF));
  const size_t kiDot = str.rfind('.');
  if (str.empty() || kiDot == std::string::npos || kiDot == 0) return -1;
  return std::strtol(str.c_str() + kiDot + 1, nullptr, 10);
}

// Code 3 is critical, anything above it a warning and anything below it information: 4 gives a
// warning, 1 gives info.
DM::tagValueEnum SnmpSeverityOfCode(int iCode) {
  return iCode == 3 ? DM::VAL_ALERT_SEVERITY_LEVEL_CRITICAL : iCode > 3 ? DM::VAL_ALERT_SEVERITY_LEVEL_WARNING : DM::VAL_ALERT_SEVERITY_LEVEL_INFO;
}

}  // namespace

DeviceStatusSNMP::DeviceStatusSNMP(HANDLE hPrinter, CXString sSysObjectId, CXString sCommunityName,
                                   unsigned long long ullFlags)
    : DeviceStatus(ullFlags), m_sSysObjectId(sSysObjectId), m_sCommunityName(sCommunityName) {
  InitializeLDAPData();
  // The resources must be initialised before the two strings below are loaded. With a printer
  // handle they are chosen for that printer; without one they come from the first thread that has
  // some.
  if (hPrinter != nullptr)
    TextResourceLoader::Initialize(hPrinter, false);
  else
    TextResourceLoader::InitializeByUsingFirstAvailableThreadData();
  // Both strings are kept for the object's life: the first selects the device language for Tarvos
  // texts, the second is the text of Tarvos rows that report no problem.
  m_sResourceLanguage = TextResourceLoader::LoadStringW(4099);
  m_sInfoStatusText = TextResourceLoader::LoadStringW(1151);
}

// Stops the threads while this class's overrides and members still exist, since a running poll
// uses both.
DeviceStatusSNMP::~DeviceStatusSNMP() { ShutDownThreads(); }

// Must run on each new transaction before its first request. The community name is narrowed to
// bytes and passed for both arguments; if it is empty, the transaction keeps the settings it was
// constructed with.
void DeviceStatusSNMP::PrepareTransaction(CSNMPTransaction& roTransaction) const {
  if (m_sCommunityName.IsEmpty()) return;
  std::string str;
  for (const WCHAR* p = m_sCommunityName.GetLpcwstr(); *p != 0; ++p) str.push_back(static_cast<char>(*p & 0xFF));
  roTransaction.initialize(str.c_str(), str.c_str());
}

// Sets the family that the other methods branch on, so it has to run before them. A family not
// listed here raises the assertion and leaves the member at its earlier value.
void DeviceStatusSNMP::DeriveControllerFamily() {
  const DM::tagValueEnum keFamily = m_oProductData.GetControllerFamily(true);
  switch (keFamily) {
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_A1:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR:
      m_eControllerFamily = keFamily;
      return;
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK:
      // Fennick products are handled as Pellor from here on. Code that must tell the two apart
      // asks m_oProductData again and does not use this member.
      m_eControllerFamily = DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR;
      return;
    default:
      X_ASSERT(0, u"Need to handle new products family for our FEAT_PRINTER_CONTROLLER_FAMILY feature:  SysObjectId:%s",
               m_sSysObjectId.GetLpcwstr());
      return;
  }
}

// For a listed product Update returns false before it sends any request.
bool DeviceStatusSNMP::IsSilentProduct() {
  return ConfiguredProductCodes::IsListed(ConfiguredProductCodes::SNMP_STATUS_SILENT,
                                          GetProductUniqueId());
}

// Reads the alerts into a local list and replaces the stored one only when something differs. If
// reading fails, the stored alerts stay.
bool DeviceStatusSNMP::UpdateStatusString() {
  std::vector<_AlertInfo> vAlerts;
  const bool kfTarvos = m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS;
  bool kfSucceeded = false;
  if (kfTarvos) {
    kfSucceeded = GetTarvosStatusStrings(vAlerts);
  } else {
    kfSucceeded = GetPellorProductionStatus(vAlerts);
    // The result is ignored on purpose of the flow: a missing location does not make the alerts
    // fail. The Tarvos branch reads the location inside its own method.
    if (m_eControllerFamily != DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) GetTarvosDeviceLocation();
  }
  if (!kfSucceeded) return false;
  // A different count settles the matter and also guards the loop, which indexes both lists with
  // the same i. The URI is compared for Tarvos alone, as the other branch leaves it empty.
  bool fDiffer = vAlerts.size() != m_voAlerts.size();
  for (size_t i = 0; !fDiffer && i < vAlerts.size(); ++i) {
    const _AlertInfo &kroNew = vAlerts[i], &kroOld = m_voAlerts[i];
    fDiffer = kroNew.eSeverity != kroOld.eSeverity || kroNew.sDetailedText.Compare(kroOld.sDetailedText.GetLpcwstr()) != 0 ||
              (kfTarvos && kroNew.sUri.Compare(kroOld.sUri.GetLpcwstr()) != 0);
  }
  if (fDiffer) m_fStatusChanged = true;
  // The flag may have been raised earlier in the round or before it, and the new list is then
  // taken over even without a difference. The lock covers just the swap, not the requests.
  if (m_fStatusChanged) {
    OwnedCriticalResource oLock(m_oCriticalResource);
    m_voAlerts.swap(vAlerts);
  }
  return true;
}

bool DeviceStatusSNMP::GetTarvosStatusStrings(std::vector<_AlertInfo>& rvAlerts) {
  CSNMPTransaction oSnmp(m_hStopEvent);
  PrepareTransaction(oSnmp);
  // -1 means not looked up yet. Setting 1 before the walk makes row 1 the fallback and prevents
  // another search in later rounds.
  if (m_iAlertLanguageRow == -1) {
    // Looked up once for the object's life, found or not.
    m_iAlertLanguageRow = 1;
    const CXString csTag(TarvosLanguageTag(m_sResourceLanguage));
    SnmpWalk::Walk(oSnmp, m_sPort, CXString::FormatString(u"%s.1.0", kszTarvosLanguageTable),
                   CXString(kszTarvosLanguageTable), [&](const SimpleOID& kroRow) {
                     // Returning true goes on to the next row and false ends the walk, here at the
                     // first row whose tag matches.
                     if (CXString(kroRow.szValue).Compare(csTag.GetLpcwstr()) != 0) return true;
                     const CXString csOid(kroRow.szOID);
                     const WCHAR wcLast = csOid.IsEmpty() ? u'0' : csOid[csOid.GetLength() - 1];
                     // The last digit of the row's OID is the language row: an OID ending in .5
                     // gives 5. A last character outside 1 to 9 leaves the fallback.
                     if (wcLast >= u'1' && wcLast <= u'9') m_iAlertLanguageRow = wcLast - u'0';
                     return false;
                   }, SimpleOID::ANSWER_TEXT);
  }
  SnmpWalk::Walk(oSnmp, m_sPort, CXString::FormatString(u"%s.1.0", kszTarvosStatusTable), CXString(kszTarvosStatusTable),
                 [&](const SimpleOID& kroRow) {
                   // Device value 8 becomes state 2 and is reported as critical, value 2 becomes
                   // state 1 and is a warning, and other values become 0. State 0 takes the loaded
                   // information text and needs no further request for that row.
                   m_iTarvosStatusState = kroRow.iValue == 8 ? 2 : kroRow.iValue == 2 ? 1 : 0;
                   if (m_iTarvosStatusState == 0) {
                     rvAlerts.push_back({DM::VAL_ALERT_SEVERITY_LEVEL_INFO, m_sInfoStatusText, CXString()});
                     return true;
                   }
                   const long klRow = SnmpLastArc(kroRow.szOID);
                   CXString csText, csUri;
                   // Without a usable row number there is nothing to ask for; the alert is still
                   // added, with empty text and URI.
                   if (klRow != 0) {
                     CSimpleOIDList oList;
                     // The text is indexed by a whole OID, which SNMP precedes with its number of
                     // arcs. That is the 15: 13 arcs in kszTarvosTextInstance, then the 1 and the
                     // row number. The language row comes last. If the instance constant changes
                     // in length, the count must change with it.
                     SimpleOID* pText = oList.AddOID(
                         CXString::FormatString(u"%s.%d.%s.1.%d.%d", kszTarvosLocalisedText, 15, kszTarvosTextInstance,
                                                static_cast<int>(klRow), m_iAlertLanguageRow)
                             .GetLpcwstr(),
                         SimpleOID::ANSWER_TEXT);
                     SimpleOID* pUri = oList.AddOID(
                         CXString::FormatString(u"%s.%d", kszTarvosStatusUri, static_cast<int>(klRow)).GetLpcwstr(),
                         SimpleOID::ANSWER_TEXT);
                     oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oList);
                     csText = TarvosUtf8Text(pText->szValue);
                     csUri = CXString(pUri->szValue);
                   }
                   rvAlerts.push_back(
                       {m_iTarvosStatusState == 2 ? DM::VAL_ALERT_SEVERITY_LEVEL_CRITICAL : DM::VAL_ALERT_SEVERITY_LEVEL_WARNING, csText, csUri});
                   return true;
                 },
                 SimpleOID::ANSWER_NUMBER);
  // Keeps the list from being empty: a device without status rows is stored as one information
  // entry whose URI is "blank".
  if (rvAlerts.empty()) rvAlerts.push_back({DM::VAL_ALERT_SEVERITY_LEVEL_INFO, CXString(), CXString(u"blank")});
  GetTarvosDeviceLocation();
  return true;
}

// Walks the alert table and adds one entry per row. If no row is a warning or worse, it also asks
// for the general device and printer state and derives entries from that.
bool DeviceStatusSNMP::GetPellorProductionStatus(std::vector<_AlertInfo>& rvAlerts) {
  CSNMPTransaction oSnmp(m_hStopEvent);
  PrepareTransaction(oSnmp);
  DM::tagValueEnum eOverall = DM::VAL_ALERT_SEVERITY_LEVEL_INFO;
  bool fParsed = true;
  SnmpWalk::Walk(oSnmp, m_sPort, CXString(kszAlertSeverity), [&](const SimpleOID& kroRow) {
    const long klIndex = SnmpLastArc(kroRow.szOID);
    // A row without an index cannot be matched to its description, so the walk ends and the whole
    // reading fails; the caller then keeps the alerts it has.
    if (klIndex == -1) {
      fParsed = false;
      return false;
    }
    // The severity stands in the record's third number (an integer
    // answer's value again).
    const int kiCode = kroRow.iLength;
    // The overall level can only rise. Codes 4, 3, 4 give warning, critical, critical, because a
    // warning replaces nothing but information.
    if (kiCode == 3)
      eOverall = DM::VAL_ALERT_SEVERITY_LEVEL_CRITICAL;
    else if (kiCode > 3 && eOverall == DM::VAL_ALERT_SEVERITY_LEVEL_INFO)
      eOverall = DM::VAL_ALERT_SEVERITY_LEVEL_WARNING;
    CSimpleOIDList oList;
    const int kiIndex = static_cast<int>(klIndex);
    oList.AddOID(CXString::FormatString(u"%s.%d", kszAlertGroup, kiIndex).GetLpcwstr());
    oList.AddOID(CXString::FormatString(u"%s.%d", kszAlertCode, kiIndex).GetLpcwstr());
    SimpleOID* pDescription =
        oList.AddOID(CXString::FormatString(u"%s.8.1.%d", kszAlertTable, kiIndex).GetLpcwstr(), SimpleOID::ANSWER_TEXT);
    oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oList);
    rvAlerts.push_back({SnmpSeverityOfCode(kiCode), CXString(pDescription->szValue), CXString()});
    return true;
  }, SimpleOID::ANSWER_NUMBER);
  if (!fParsed) return false;
  // The table has already named a problem, so the general state would add nothing to it.
  // Information rows alone do not stop here.
  if (eOverall != DM::VAL_ALERT_SEVERITY_LEVEL_INFO) return true;
  CSimpleOIDList oList;
  const SimpleOID* kpDevice = oList.AddOID(kszHrDeviceStatus, SimpleOID::ANSWER_NUMBER);
  const SimpleOID* kpPrinter = oList.AddOID(kszHrPrinterStatus, SimpleOID::ANSWER_NUMBER);
  const SimpleOID* kpErrors = oList.AddOID(kszHrPrinterErrorState, SimpleOID::ANSWER_TEXT);
  oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oList);
  const int kiDevice = kpDevice->iLength, kiPrinter = kpPrinter->iLength;
  DM::tagValueEnum eSeverity = DM::VAL_ALERT_SEVERITY_LEVEL_INFO;
  // In the Host Resources MIB, device status 1 is unknown, 2 running, 3 warning, 4 testing and 5
  // down. Device 3 with printer status 4 (printing) gives a warning, device 2 gives information
  // whatever the printer reports, and device 5 is critical in the same way.
  if (kiDevice == 1)
    eSeverity = kiPrinter == 6 ? DM::VAL_ALERT_SEVERITY_LEVEL_CRITICAL : DM::VAL_ALERT_SEVERITY_LEVEL_INFO;
  else if (kiDevice == 3 || kiDevice == 4)
    eSeverity = (kiPrinter >= 3 && kiPrinter <= 5) ? DM::VAL_ALERT_SEVERITY_LEVEL_WARNING : DM::VAL_ALERT_SEVERITY_LEVEL_INFO;
  else if (kiDevice == 5)
    eSeverity = DM::VAL_ALERT_SEVERITY_LEVEL_CRITICAL;
  // Added even when it is mere information, so the list holds at least one entry on this path.
  rvAlerts.push_back({eSeverity, CXString(), CXString()});
  // hrPrinterDetectedErrorState: bit 0 is the high bit of the first octet;
  // the octets arrive one per unit.
  const unsigned kuFirst = kpErrors->iLength >= 1 ? (kpErrors->szValue[0] & 0xFFu) : 0u;
  // A device may send a single octet; the second then counts as 0 and the conditions from bit 8 on
  // read as not set.
  const unsigned kuSecond = kpErrors->iLength >= 2 ? (kpErrors->szValue[1] & 0xFFu) : 0u;
  const unsigned kuBits = (kuFirst << 8) | kuSecond;
  // For the octets 0x40 0x04 the bits are 0x4004: bit 1 tests 0x4000 and bit 13 tests 0x0004, and
  // both are set. These two share one row below, so together they add one alert.
  auto isSet = [&](int iBit) { return (kuBits & (0x8000u >> iBit)) != 0; };
  const struct {
    bool fSet;
    DM::tagValueEnum eSeverity;
  } kaConditions[] = {
      {isSet(1) || isSet(13), DM::VAL_ALERT_SEVERITY_LEVEL_WARNING},  // noPaper, inputTrayEmpty
      {isSet(6), DM::VAL_ALERT_SEVERITY_LEVEL_CRITICAL},              // offline
      {isSet(3), DM::VAL_ALERT_SEVERITY_LEVEL_WARNING},               // noToner
      {isSet(4), DM::VAL_ALERT_SEVERITY_LEVEL_CRITICAL},              // doorOpen
      {isSet(5), DM::VAL_ALERT_SEVERITY_LEVEL_CRITICAL},              // jammed
      {isSet(8), DM::VAL_ALERT_SEVERITY_LEVEL_WARNING},               // inputTrayMissing
      {isSet(12), DM::VAL_ALERT_SEVERITY_LEVEL_CRITICAL},             // outputFull
  };
  // The fixed order of the rows matters: UpdateStatusString compares position by position, so an
  // unchanged set of conditions must produce the same sequence each time.
  for (const auto& kr : kaConditions)
    if (kr.fSet) rvAlerts.push_back({kr.eSeverity, CXString(), CXString()});
  return true;
}

namespace {

// Goes through ValueId, which ties the keyword to the tray-name feature; the media type helper
// further down does the same for media-type.
DM::tagValueEnum SnmpTrayValue(const std::u16string& krstrKeyword) {
  return ValueId(FeatureId(CXString(u"tray-name")), CXString(krstrKeyword.c_str())).GetValueEnum();
}

// The device's media type texts, upper-cased, with their media-type
// keywords; the texts whose result depends on the product are decided apart.
struct SnmpMediaTypeRow {
  const char16_t* pszText;
  const char16_t* pszKeyword;
};
// Spelling and case may follow the device, because the groups upper-case the text before storing
// it. Two rows equal but for case would let the earlier one win. Texts decided by product, such as
// "coated" or "tabs", must stay out: a hit here returns before those tests are reached.
const SnmpMediaTypeRow kaSnmpMediaTypes[] = {
    {u"Paper", u"stationery"}, {u"Plain", u"stationery"}, {u"Plain Paper", u"stationery"}, {u"standard", u"stationery"},
    {u"stationery", u"stationery"}, {u"stationeryB", u"stationery"},
    {u"Light Plain Paper", u"stationery-lightweight"}, {u"lightWeight", u"stationery-lightweight"},
    {u"LIGHT", u"stationery-lightweight"}, {u"Light Paper", u"stationery-lightweight"},
    {u"Heavy Plain Paper", u"stationery-heavyweight"}, {u"HEAVY", u"stationery-heavyweight"},
    {u"Heavy Paper", u"stationery-heavyweight"},
    {u"Colored Paper", u"stationery-colored"}, {u"stationery(color)", u"stationery-colored"},
    {u"Letterhead", u"stationery-letterhead"}, {u"stationery(letterhead)", u"stationery-letterhead"},
    {u"Drilled", u"stationery-pre-punched"}, {u"Prepunched", u"stationery-pre-punched"},
    {u"Punched", u"stationery-pre-punched"}, {u"pre-punched", u"stationery-pre-punched"},
    {u"Pre printed", u"stationery-pre-printed"}, {u"Preprinted", u"stationery-pre-printed"},
    {u"Pre-printed", u"stationery-pre-printed"},
    {u"preprintedS1", u"stationery-pre-printed-s1"},
    {u"preprintedLightWeight", u"stationery-lightweight-pre-printed"},
    {u"preprintedHeavyWeight1", u"stationery-heavyweight-pre-printed"},
    {u"preprintedHeavyWeight1S1", u"stationery-heavyweight-pre-printed-s1"},
    {u"recycled", u"stationery-recycled"}, {u"recycledS1", u"stationery-recycled-s1"},
    {u"roughSurface", u"stationery-rough-surface"}, {u"ROUGH/COTTON", u"stationery-rough-surface"},
    {u"2nd Side", u"stationery-reloaded"}, {u"reverse", u"stationery-reloaded"},
    {u"reverseS1", u"stationery-reloaded-s1"}, {u"stationeryS1", u"stationery-s1"},
    {u"Glossy", u"stationery-glossy"}, {u"coated1A", u"stationery-glossy-a"}, {u"coated1B", u"stationery-glossy-b"},
    {u"lightweight glossy", u"stationery-lightweight-glossy"},
    {u"lightweight glossy side 2", u"stationery-lightweight-glossy-reloaded"},
    {u"Bond", u"bond"}, {u"fineQuality", u"bond"}, {u"fineQuality(heavyWeight2)", u"bond"},
    {u"Archival", u"archival"}, {u"Archive", u"archival"}, {u"Cotton", u"cotton"}, {u"Photo Paper", u"photographic"},
    {u"Transparency", u"transparency"}, {u"Envelope", u"envelope"}, {u"Envelopes", u"envelope"},
    {u"Label", u"labels"}, {u"Labels", u"labels"}, {u"Labels1", u"labels"},
    {u"heavylabels", u"labels-heavyweight"}, {u"Labels2", u"labels-heavyweight"},
    {u"extraheavylabels", u"labels-extra-heavyweight"}, {u"Labels3", u"labels-extra-heavyweight"},
    {u"Vinyl Labels", u"labels-plastic"}, {u"tackFilm", u"self-adhesive"}, {u"transferpaper", u"fabric-transfer"},
    {u"other", u"other"}, {u"special", u"other"}, {u"Card Stock", u"cardstock"},
    {u"lightcardstock", u"cardstock-lightweight"}, {u"lightweight card stock", u"cardstock-lightweight"},
    {u"Thin Card Stock", u"cardstock-lightweight"},
    {u"lightcardstock2", u"cardstock-lightweight-reloaded"},
    {u"lightweight card stock side 2", u"cardstock-lightweight-reloaded"},
    {u"extraheavyplus", u"cardstock-heavyweight"}, {u"heavyWeight3", u"cardstock-heavyweight"},
    {u"Thick Card Stock", u"cardstock-heavyweight"},
    {u"extraheavyplus2", u"cardstock-heavyweight-reloaded"}, {u"heavyWeight3(reverse)", u"cardstock-heavyweight-reloaded"},
    {u"Extra Thick Card Stock", u"cardstock-extra-heavyweight"}, {u"heavyWeight4", u"cardstock-extra-heavyweight"},
    {u"heavyWeight4(reverse)", u"cardstock-extra-heavyweight-reloaded"},
    {u"heavyWeight2(reverse)", u"cardstock-reloaded"}, {u"heavyside2", u"cardstock-reloaded"},
    {u"heavyWeightS1", u"cardstock-s1"}, {u"heavyWeightS2", u"cardstock-heavyweight-s1"},
    {u"Glossy Coated Paper", u"cardstock-glossy"}, {u"Glossy Paper", u"cardstock-glossy"},
    {u"heavyglossy", u"cardstock-glossy"},
    {u"coated2(reverse)", u"cardstock-glossy-reloaded"}, {u"heavyglossy2", u"cardstock-glossy-reloaded"},
    {u"lightglossy", u"cardstock-lightweight-glossy"}, {u"Thin Glossy Paper", u"cardstock-lightweight-glossy"},
    {u"coated(reverse)", u"cardstock-lightweight-glossy-reloaded"},
    {u"lightglossy2", u"cardstock-lightweight-glossy-reloaded"},
    {u"coated3", u"cardstock-heavyweight-glossy"}, {u"coated3A", u"cardstock-heavyweight-glossy"},
    {u"extraheavyglossy", u"cardstock-heavyweight-glossy"}, {u"Thick Glossy Paper", u"cardstock-heavyweight-glossy"},
    {u"coated3(reverse)", u"cardstock-heavyweight-glossy-reloaded"},
    {u"extraheavyglossy2", u"cardstock-heavyweight-glossy-reloaded"},
    {u"Postcard", u"cardstock-postcard"}, {u"preprintedHeavyWeight2", u"cardstock-pre-printed"},
    {u"preprintedHeavyWeight2S1", u"cardstock-pre-printed-s1"},
    {u"pre-punchedHeavyWeight1", u"cardstock-lightweight-pre-punched"},
    {u"pre-punchedHeavyWeight2", u"cardstock-pre-punched"},
    {u"pre-punchedHeavyWeight3", u"cardstock-heavyweight-pre-punched"},
    {u"Pre-Cut Tabs", u"pre-cut-tabs"}, {u"precuttabs", u"pre-cut-tabs"}, {u"PreCut Tab", u"pre-cut-tabs"},
    {u"tabHeavyWeight1", u"pre-cut-tabs"}, {u"full cut tab", u"full-cut-tabs"},
    {u"tabHeavyWeight2", u"cardstock-pre-cut-tabs"}, {u"tabHeavyWeight3", u"cardstock-heavyweight-pre-cut-tabs"},
    {u"tabHeavyWeight4", u"cardstock-extra-heavyweight-pre-cut-tabs"},
    {u"Custom Type 1", u"custom1"}, {u"Custom Type 2", u"custom2"}, {u"Custom Type 3", u"custom3"},
    {u"Custom Type 4", u"custom4"}, {u"Custom Type 5", u"custom5"}, {u"Custom Type 6", u"custom6"},
    {u"Custom Type 7", u"custom7"}, {u"Custom 1", u"custom1"}, {u"Custom 2", u"custom2"}, {u"Custom 3", u"custom3"},
    {u"Custom 4", u"custom4"}, {u"Custom 5", u"custom5"}, {u"Custom 6", u"custom6"}, {u"Custom 7", u"custom7"},
    {u"Custom1", u"custom1"}, {u"Custom2", u"custom2"}, {u"Custom3", u"custom3"}, {u"Custom4", u"custom4"},
    {u"Custom5", u"custom5"}, {u"Custom6", u"custom6"}, {u"Custom7", u"custom7"}, {u"customPaper()", u"custom1"},
    {u"customPaper2()", u"custom2"}, {u"customPaper3()", u"custom3"}, {u"customPaper4()", u"custom4"},
    {u"customPaper5()", u"custom5"},
};

// Changes ASCII letters only and does not depend on the locale. Table texts and device texts both
// pass through it, so they are folded alike.
std::u16string SnmpUpper(const std::u16string& krstr) {
  std::u16string str = krstr;
  for (char16_t& c : str)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return str;
}

DM::tagValueEnum SnmpMediaTypeValue(const char16_t* pszKeyword) {
  return ValueId(FeatureId(CXString(u"media-type")), CXString(pszKeyword)).GetValueEnum();
}

// The rows grouped by the first character of their upper-cased text, their
// values looked up once.
class SnmpMediaTypeGroups {
 public:
  SnmpMediaTypeGroups() {
    for (const SnmpMediaTypeRow& kr : kaSnmpMediaTypes) {
      const std::u16string strUpper = SnmpUpper(kr.pszText);
      // The group is chosen by the folded text: "Bond" is stored as "BOND" in group 66, the code
      // of 'B'. Folding after choosing the group would put some rows where Find does not look.
      m_aGroups[Slot(strUpper[0])].push_back({strUpper, SnmpMediaTypeValue(kr.pszKeyword)});
    }
  }
  // Compares whole texts within one group. An empty text is allowed: its element 0 is the
  // terminator, which leads to group 0.
  DM::tagValueEnum Find(const std::u16string& krstrUpper) const {
    for (const auto& kr : m_aGroups[Slot(krstrUpper[0])])
      if (kr.first == krstrUpper) return kr.second;
    return DM::VAL_UNSPECIFIED;
  }

 private:
  // Characters from 128 up share group 0, which keeps the index inside the array. Find compares
  // the whole text, so sharing a group cannot cause a false match.
  static size_t Slot(char16_t c) { return c < 128 ? c : 0; }
  std::vector<std::pair<std::u16string, DM::tagValueEnum>> m_aGroups[128];
};

}  // namespace

// Searches the lower-cased name for known parts, from the most specific to the most general. The
// order carries the result: "Feeder 3 Tray2" also contains "tray2", and the plain rules at the end
// would take it for an ordinary tray.
DM::tagValueEnum DeviceStatusSNMP::ConvertSNMPTrayIdToTrayId(CXString sTrayName) {
  if (sTrayName.IsBlank() != 0) return DM::VAL_UNSPECIFIED;
  std::u16string str(sTrayName.GetLpcwstr());
  for (char16_t& c : str)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  auto has = [&](const char16_t* psz) { return str.find(psz) != std::u16string::npos; };
  auto unhandled = [&] { X_ASSERT(0, u"Unhandled return for Tray ID from SNMP of: %s", str.c_str()); };
  // Finds "tray1" to "tray4", written without a space, and returns the digit, the lowest one if
  // there are several. 0 means none, and the callers then test whether the name mentions a tray at
  // all.
  auto trayNumber = [&]() -> int {
    for (int n = 1; n <= 4; ++n)
      if (has((u"tray" + std::u16string(1, static_cast<char16_t>(u'0' + n))).c_str())) return n;
    return 0;
  };
  // "Finisher A" alone means the same as with tray1. Another tray is reported by the assertion and
  // then goes on to the rules below, so "finisher a tray2" ends as tray-2.
  if (has(u"finisher a")) {
    if (has(u"tray1") || !has(u"tray")) return SnmpTrayValue(u"kvnd-tray1-finisher-a");
    unhandled();
  }
  // "Feeder 3 Tray2" gives kvnd-tray2-feed3 and "Feeder 3" gives feeder-3. A tray that is named
  // but not recognised as 1 to 4 gives unspecified, rather than passing for the whole feeder.
  for (int m = 1; m <= 8; ++m) {
    const std::u16string kstrDigit(1, static_cast<char16_t>(u'0' + m));
    if (!has((u"feeder " + kstrDigit).c_str())) continue;
    if (const int n = trayNumber(); n != 0)
      return SnmpTrayValue(u"kvnd-tray" + std::u16string(1, static_cast<char16_t>(u'0' + n)) + u"-feed" + kstrDigit);
    if (has(u"tray")) {
      unhandled();
      return DM::VAL_UNSPECIFIED;
    }
    return SnmpTrayValue(u"feeder-" + kstrDigit);
  }
  // Same pattern as for the feeders: "Inserter B Tray1" gives kvnd-tray1-insert-b, and "Inserter
  // B" gives kvnd-inserter-b.
  for (const char16_t* pszInserter : {u"a", u"b"}) {
    if (!has((u"inserter " + std::u16string(pszInserter)).c_str())) continue;
    if (const int n = trayNumber(); n != 0)
      return SnmpTrayValue(u"kvnd-tray" + std::u16string(1, static_cast<char16_t>(u'0' + n)) + u"-insert-" + pszInserter);
    if (has(u"tray")) {
      unhandled();
      return DM::VAL_UNSPECIFIED;
    }
    return SnmpTrayValue(u"kvnd-inserter-" + std::u16string(pszInserter));
  }
  if (has(u"envelope feeder")) return SnmpTrayValue(u"6");
  if (has(u"bypass tray") || has(u"mp tray")) return SnmpTrayValue(u"bypass-tray");
  // The first rule found in the name wins, so a longer text has to stand before the shorter one it
  // contains. "Tray 5 (Bypass)" gives bypass-tray only because that rule precedes "tray 5". Both
  // spellings, with and without a space, need rules of their own.
  static const struct {
    const char16_t *pszText, *pszKeyword;
  } kaRules[] = {
      {u"tray 2", u"tray-2"}, {u"tray 3", u"tray-3"}, {u"tray 1 (bypass)", u"bypass-tray"},
      {u"tray 4 (bypass)", u"bypass-tray"}, {u"tray 4", u"tray-4"}, {u"tray 5 (bypass)", u"bypass-tray"},
      {u"tray 5", u"tray-5"}, {u"tray 6", u"tray-6"}, {u"tray 1", u"tray-1"}, {u"tray5 (bypass)", u"bypass-tray"},
      {u"tray2", u"tray-2"}, {u"tray3", u"tray-3"}, {u"tray4", u"tray-4"}, {u"tray5", u"tray-5"}, {u"tray6", u"tray-6"},
      {u"tray1", u"tray-1"}, {u"tray7", u"tray-7"}, {u"tray 7", u"tray-7"}, {u"tray8", u"tray-8"}, {u"tray 8", u"tray-8"},
      {u"tray9", u"tray-9"}, {u"tray 9", u"tray-9"}, {u"feeder1", u"feeder-1"}, {u"feeder2", u"feeder-2"},
      {u"feeder3", u"feeder-3"}, {u"feeder4", u"feeder-4"}, {u"feeder5", u"feeder-5"}, {u"feeder6", u"feeder-6"},
      {u"feeder7", u"feeder-7"}, {u"feeder8", u"feeder-8"}, {u"a1-1", u"kvnd-tray-a1-1"}, {u"a1-2", u"kvnd-tray-a1-2"},
      {u"t1", u"kvnd-tray-t1"}, {u"t2", u"kvnd-tray-t2"}, {u"manual paper", u"manual"},
  };
  for (const auto& kr : kaRules)
    if (has(kr.pszText)) return SnmpTrayValue(kr.pszKeyword);
  return DM::VAL_UNSPECIFIED;
}

// Looks in the fixed table first and turns to the product-dependent texts only when that finds
// nothing. A text unknown to both gives unspecified, and the callers decide what to make of it.
DM::tagValueEnum DeviceStatusSNMP::ConvertSNMPTypeToTrayType(CXString sMediaType) {
  if (sMediaType.IsEmpty()) return DM::VAL_UNSPECIFIED;
  const std::u16string kstrUpper = SnmpUpper(sMediaType.GetLpcwstr());
  // Built on the first call and shared by all objects afterwards; the language guarantees that a
  // local static is constructed once even when several threads arrive together.
  static const SnmpMediaTypeGroups koGroups;
  const DM::tagValueEnum keFound = koGroups.Find(kstrUpper);
  if (keFound != DM::VAL_UNSPECIFIED) return keFound;
  // Asked only when a text needs it. The product's answer is not cached, unlike the keyword values
  // below.
  auto listed = [&](ConfiguredProductCodes::ListEnum e) {
    return ConfiguredProductCodes::IsListed(e, GetProductUniqueId());
  };
  auto family = [&] { return m_oProductData.GetControllerFamily(true); };
  // The product-dependent results, looked up once.
  static std::unordered_map<std::u16string, DM::tagValueEnum> s_mValues;
  // The map is shared by all objects of the class, whose poll threads may run at the same time, so
  // both search and insertion happen under this lock. It holds just keyword and value, nothing
  // about a product, so objects for different products can share it.
  static std::mutex s_oValuesLock;
  auto value = [](const char16_t* psz) {
    std::lock_guard<std::mutex> oLock(s_oValuesLock);
    auto it = s_mValues.find(psz);
    if (it == s_mValues.end()) it = s_mValues.emplace(psz, SnmpMediaTypeValue(psz)).first;
    return it->second;
  };
  // Asks the product data and not m_eControllerFamily, because DeriveControllerFamily has turned
  // Fennick into Pellor there and this test would not succeed.
  if (kstrUpper == u"COATED")
    return value(family() == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK ? u"cardstock-lightweight-glossy" : u"cardstock-glossy");
  if (kstrUpper == u"COATED2")
    return value(listed(ConfiguredProductCodes::SNMP_MEDIA_LIST_A) ? u"cardstock-lightweight-glossy" : u"cardstock-glossy");
  if (kstrUpper == u"HEAVYWEIGHT2")
    return value(listed(ConfiguredProductCodes::SNMP_MEDIA_LIST_A) ? u"cardstock-heavyweight" : u"cardstock");
  // Either condition is enough: a product on list B or one of the Tarvos family reads
  // "heavyweight" as stationery-heavyweight, the rest as cardstock-lightweight. The reverse side
  // below depends on the list alone.
  if (kstrUpper == u"HEAVYWEIGHT")
    return value(listed(ConfiguredProductCodes::SNMP_MEDIA_LIST_B) || family() == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS
                     ? u"stationery-heavyweight"
                     : u"cardstock-lightweight");
  if (kstrUpper == u"HEAVYWEIGHT(REVERSE)")
    return value(listed(ConfiguredProductCodes::SNMP_MEDIA_LIST_B) ? u"stationery-heavyweight-reloaded"
                                                                   : u"cardstock-lightweight-reloaded");
  if (kstrUpper == u"CARDSTOCK")
    return value(listed(ConfiguredProductCodes::SNMP_MEDIA_LIST_C) ? u"cardstock" : u"cardstock-lightweight");
  if (kstrUpper == u"TABS") return value(listed(ConfiguredProductCodes::SNMP_MEDIA_LIST_D) ? u"tab-stock" : u"pre-cut-tabs");
  return DM::VAL_UNSPECIFIED;
}

// Compares the whole text without regard to case; "clear" and "transparent" both end as no-color.
// An empty or unlisted text gives unspecified.
DM::tagValueEnum DeviceStatusSNMP::ConvertSNMPColorToTrayColor(CXString sMediaColor) {
  if (sMediaColor.IsEmpty()) return DM::VAL_UNSPECIFIED;
  static const struct {
    const char16_t *pszText, *pszKeyword;
  } kaColors[] = {
      {u"System-Default", u"system-default"}, {u"white", u"white"}, {u"yellow", u"yellow"}, {u"pink", u"pink"},
      {u"green", u"green"}, {u"goldenrod", u"goldenrod"}, {u"clear", u"no-color"}, {u"transparent", u"no-color"},
      {u"buff", u"buff"}, {u"blue", u"blue"}, {u"red", u"red"}, {u"ivory", u"ivory"}, {u"gray", u"gray"},
      {u"orange", u"orange"}, {u"custom1", u"custom1"}, {u"custom2", u"custom2"}, {u"custom3", u"custom3"},
      {u"custom4", u"custom4"}, {u"custom5", u"custom5"}, {u"custom6", u"custom6"}, {u"custom7", u"custom7"},
      {u"other", u"other"},
  };
  for (const auto& kr : kaColors)
    if (sMediaColor.CompareNoCase(kr.pszText) == 0)
      return ValueId(FeatureId(CXString(u"media-color")), CXString(kr.pszKeyword)).GetValueEnum();
  return DM::VAL_UNSPECIFIED;
}

namespace {

const char16_t kszLdapBase[] = u"1.3.6.1.4.1.253.8.74.6.2.1.9.7.155";
const char16_t kszHrDeviceType[] = u"1.3.6.1.2.1.25.3.2.1.2";
const char16_t kszFaxDeviceType[] = u"1.3.6.1.4.1.253.8.52.2.120";
const char16_t kszJobStorageLevel[] = u"1.3.6.1.4.1.253.8.74.6.2.1.7.22.600.348.1";

// Address and port of "a.b.c.d.port" (or eight address parts and a port);
// true when the address is present and not all zero.
bool SnmpSplitLdapAddress(const CXString& krcsText, CXString& rcsAddress, int& riPort) {
  const std::u16string str(krcsText.GetLpcwstr());
  std::vector<size_t> vDots;
  for (size_t i = 0; i < str.size(); ++i)
    if (str[i] == u'.') vDots.push_back(i);
  rcsAddress.Empty();
  riPort = 0;
  if (vDots.size() < 4) return false;
  const bool kfEight = vDots.size() >= 8;
  const size_t kiSplit = vDots[kfEight ? 7 : 3];
  rcsAddress = CXString(str.substr(0, kiSplit).c_str());
  // Stops at the first character that is no digit. The limit is tested before each step, so the
  // port reaches 999999999 at most and cannot overflow an int.
  for (size_t i = kiSplit + 1; i < str.size() && str[i] >= u'0' && str[i] <= u'9' && riPort < 100000000; ++i)
    riPort = riPort * 10 + (str[i] - u'0');
  // An all-zero address is still handed back with its port; the false result just keeps the caller
  // from marking the server as present.
  return rcsAddress.Compare(kfEight ? u"0.0.0.0.0.0.0.0" : u"0.0.0.0") != 0;
}

}  // namespace

// Resets the record first, then collects everything in a local copy and publishes it in one step.
// A family without this data therefore ends with defaults and false.
bool DeviceStatusSNMP::GetLDAPServerData() {
  {
    // This block releases the lock before the requests start, so that a slow device does not hold
    // up other threads that need it.
    OwnedCriticalResource oLock(m_oCriticalResource);
    InitializeLDAPData();
  }
  if (m_sPort.IsEmpty() || m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS ||
      m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON)
    return false;
  CSNMPTransaction oSnmp(m_hStopEvent);
  PrepareTransaction(oSnmp);
  auto oid = [](const char16_t* pszSuffix) { return CXString::FormatString(u"%s.%s", kszLdapBase, pszSuffix); };
  // The address and name objects go out in one request. The server type is asked for separately
  // and must be known before the attribute names, whose OIDs depend on it.
  CSimpleOIDList oServers;
  const SimpleOID* kpPrimary = oServers.AddOID(oid(u"114.11").GetLpcwstr(), SimpleOID::ANSWER_TEXT);
  const SimpleOID* kpBackup = oServers.AddOID(oid(u"114.21").GetLpcwstr(), SimpleOID::ANSWER_TEXT);
  const SimpleOID* kpPrimaryHost = oServers.AddOID(oid(u"113.11").GetLpcwstr(), SimpleOID::ANSWER_TEXT);
  const SimpleOID* kpBackupHost = oServers.AddOID(oid(u"113.21").GetLpcwstr(), SimpleOID::ANSWER_TEXT);
  const SimpleOID* kpRoot = oServers.AddOID(oid(u"118.1").GetLpcwstr(), SimpleOID::ANSWER_TEXT);
  oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oServers);
  CSimpleOIDList oType;
  const SimpleOID* kpType = oType.AddOID(oid(u"382.11").GetLpcwstr(), SimpleOID::ANSWER_TEXT);
  oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oType);

  // Starts from the reset record, so fields that are not filled below keep their defaults.
  _LDAPServerData oData = m_oLDAPServerData;
  // Collects what is known about the servers: 1 primary address, 2 backup address, 4 primary host
  // name, 8 backup host name. A primary server with address and name and no backup gives 5.
  int iFlag = 0;
  if (SnmpSplitLdapAddress(CXString(kpPrimary->szValue), oData.sPrimaryIP, oData.iPrimaryPort)) iFlag |= 1;
  if (SnmpSplitLdapAddress(CXString(kpBackup->szValue), oData.sBackupIP, oData.iBackupPort)) iFlag |= 2;
  oData.sPrimaryHostName = CXString(kpPrimaryHost->szValue);
  oData.sBackupHostName = CXString(kpBackupHost->szValue);
  if (!oData.sPrimaryHostName.IsEmpty()) iFlag |= 4;
  if (!oData.sBackupHostName.IsEmpty()) iFlag |= 8;
  oData.sDirRoot = CXString(kpRoot->szValue);
  oData.iServerFlag = iFlag;
  const CXString csType(kpType->szValue);
  // An unrecognised type keeps base 100 and type 5. The base says where that type's attribute
  // names start: for "domino" it is 40, so the name is at 384.40, the e-mail at 384.41 and the fax
  // number at 384.51.
  int iBase = 100;
  oData.iServerType = 5;
  static const struct {
    const char16_t* pszText;
    int iType, iBase;
  } kaTypes[] = {{u"ads", 0, 1}, {u"netscape", 1, 20}, {u"domino", 2, 40}, {u"netware", 3, 60}, {u"nds", 3, 60},
                 {u"exchange", 4, 80}};
  for (const auto& kr : kaTypes)
    if (csType.CompareNoCase(kr.pszText) == 0) {
      oData.iServerType = kr.iType;
      iBase = kr.iBase;
      break;
    }

  // Stays 0 when no device entry has the fax type or when the request for its value fails.
  oData.iZEVOzeMem = 0;
  // Looks for the first device whose type is the fax type and puts that device's index into the
  // next OID. The walk ends there, so further entries of the same type are not looked at.
  SnmpWalk::Walk(oSnmp, m_sPort, CXString(kszHrDeviceType), [&](const SimpleOID& kroRow) {
    if (CXString(kroRow.szValue).Compare(kszFaxDeviceType) != 0) return true;
    const long klIndex = SnmpLastArc(kroRow.szOID);
    if (klIndex < 0) return false;
    SimpleOID oMemory;
    oMemory.SetOID(
        CXString::FormatString(u"1.3.6.1.4.1.253.8.53.13.2.1.6.%d.170.1", static_cast<int>(klIndex)).GetLpcwstr(),
        SimpleOID::ANSWER_NUMBER);
    if (oSnmp.ExecuteOneOID(m_sPort.GetLpcwstr(), &oMemory)) oData.iZEVOzeMem = oMemory.iValue;
    return false;
  }, SimpleOID::ANSWER_IDENTIFIER);

  // Adds the attribute at offset k from the base chosen above and returns its list entry, which
  // holds a value only after the list has been sent.
  auto attribute = [&](CSimpleOIDList& roList, int k) {
    return roList.AddOID(CXString::FormatString(u"%s.384.%d", kszLdapBase, iBase + k).GetLpcwstr(), SimpleOID::ANSWER_TEXT);
  };
  CSimpleOIDList oFirst;
  const SimpleOID* kpName = attribute(oFirst, 0);
  const SimpleOID* kpEmail = attribute(oFirst, 1);
  const SimpleOID* kpFax = attribute(oFirst, 11);
  oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oFirst);
  CSimpleOIDList oSecond;
  const struct {
    int k;
    CXString* pcs;
  } kaRest[] = {{10, &oData.sAttribLoginName}, {3, &oData.sAttribPhone},  {4, &oData.sAttribAddress},
                {5, &oData.sAttribOffice},     {6, &oData.sAttribCity},   {7, &oData.sAttribState},
                {8, &oData.sAttribZip},        {9, &oData.sAttribCountry}};
  // Runs parallel to kaRest: entry i here is the answer for field i there. The copying loop below
  // relies on both having the same order.
  std::vector<const SimpleOID*> vpRest;
  for (const auto& kr : kaRest) vpRest.push_back(attribute(oSecond, kr.k));
  oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oSecond);
  // The name, e-mail and fax attributes fall back to the usual LDAP names when the device gives
  // none; the eight others are taken as they come, even if empty.
  auto orDefault = [](const SimpleOID* kp, const char16_t* pszDefault) {
    return kp->szValue[0] == 0 ? CXString(pszDefault) : CXString(kp->szValue);
  };
  oData.sAttribName = orDefault(kpName, u"cn");
  oData.sAttribEmail = orDefault(kpEmail, u"mail");
  oData.sAttribFax = orDefault(kpFax, u"facsimileTelephoneNumber");
  for (size_t i = 0; i < vpRest.size(); ++i) *kaRest[i].pcs = CXString(vpRest[i]->szValue);

  // Copies the record and marks it valid under one lock, so a reader holding the same lock sees
  // either the reset record or the complete one.
  OwnedCriticalResource oLock(m_oCriticalResource);
  m_oLDAPServerData = oData;
  m_fLDAPServerDataValid = true;
  return true;
}

void DeviceStatusSNMP::UpdateSavedJobAbilities() {
  auto value = [](const char16_t* psz) {
    return ValueId(FeatureId(CXString(u"kvnd-saved-job-disk-avail")), CXString(psz)).GetValueEnum();
  };
  // Tarvos devices are not asked; their space counts as ample.
  if (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) {
    m_eSavedJobDiskAvailability = value(u"disk-space-ample");
    return;
  }
  // Cleared before the exits below, so a device that is not asked or does not answer shows
  // unspecified and not the level from an earlier round. Fennick is again tested through the
  // product data, as the member holds Pellor for it.
  m_eSavedJobDiskAvailability = DM::VAL_UNSPECIFIED;
  if (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON ||
      m_oProductData.GetControllerFamily(true) == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK)
    return;
  CSNMPTransaction oSnmp(m_hStopEvent);
  PrepareTransaction(oSnmp);
  SimpleOID oLevel;
  oLevel.SetOID(kszJobStorageLevel, SimpleOID::ANSWER_NUMBER);
  if (!oSnmp.ExecuteOneOID(m_sPort.GetLpcwstr(), &oLevel)) return;
  const unsigned kuLevel = static_cast<unsigned>(oLevel.iValue);
  // Levels 0 and 1 are too low, 2 and 3 give a warning, and 4 and above count as ample.
  m_eSavedJobDiskAvailability =
      value(kuLevel <= 1 ? u"disk-space-too-low" : kuLevel <= 3 ? u"disk-space-warning" : u"disk-space-ample");
}

namespace {

DM::tagValueEnum SnmpTrayStatus(const char16_t* psz) {
  return ValueId(FeatureId(CXString(u"tray-status")), CXString(psz)).GetValueEnum();
}

// Column 8 of the Printer MIB supplies table is the maximum capacity and column 9 the level;
// SupplyOid(9, 3) ends in .9.1.3, the level of supply 3.
CXString SupplyOid(int iColumn, int iSupply) {
  return CXString::FormatString(u"1.3.6.1.2.1.43.11.1.1.%d.1.%d", iColumn, iSupply);
}

}  // namespace

// Runs one polling round. The family must come first, because the steps after it branch on it.
bool DeviceStatusSNMP::Update() {
  DeriveControllerFamily();
  if (IsSilentProduct()) return false;
  // A timeout of 0 just looks at the event and does not wait. Without an event the round cannot be
  // stopped this way.
  auto stopped = [&] { return m_hStopEvent != nullptr && WaitForSingleObject(m_hStopEvent, 0) == WAIT_OBJECT_0; };
  // These start as true so that a round without the status flag still counts as successful.
  bool fAlerts = true, fToner = true, fTrays = true;
  if ((m_ullFlags & 2) != 0) {
    if (stopped()) return false;
    fAlerts = UpdateStatusString();
    // A stop leaves at once and does not touch m_bBidiSuccessStatus, so an interrupted round is
    // not recorded as a result.
    if (stopped()) return false;
    fToner = UpdateTonerLevels();
    if (stopped()) return false;
    fTrays = UpdateTrayStatus();
    if (stopped()) return false;
  }
  UpdateSavedJobAbilities();
  if (stopped()) return false;
  // A failed part does not keep the following ones from running, but one failure is enough to mark
  // the round as failed.
  m_bBidiSuccessStatus = fAlerts && fToner && fTrays;
  return m_bBidiSuccessStatus;
}

// Raises the changed flag only for a real difference, so repeated equal readings cause no update.
// The toner methods call it with the critical resource held; it takes no lock itself.
void DeviceStatusSNMP::StoreLevel(int& riMember, int iLevel) {
  if (riMember == iLevel) return;
  riMember = iLevel;
  m_fStatusChanged = true;
}

bool DeviceStatusSNMP::UpdateTonerLevels() {
  // The second method runs only if the first returns false, which it does for older platforms,
  // failed requests and all-zero colour answers.
  if (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) return Get36TarvosTonerLevels() || GetTarvosTonerLevels();
  return GetTonerLevels();
}

// Finds the supply numbers for the product's toner order, asks for them in one request and stores
// percentages or on/off states. Products without toner information succeed without a request.
bool DeviceStatusSNMP::GetTonerLevels() {
  CXString csOrder;
  m_oProductData.GetInfo(ProductData::PD_TONER_TYPE, csOrder);
  if (csOrder.Compare(u"StatusButNoToner") == 0) return true;
  // Says which supply number holds which colour, 0 meaning that there is none. For ColorKYMC_Order
  // black is 1, yellow 2, magenta 3 and cyan 4. fCapacity tells whether a percentage can be
  // computed or whether the level is just a state.
  static const struct {
    const char16_t* pszOrder;
    int aiBlack[2];
    int iCyan, iMagenta, iYellow;
    bool fCapacity;
  } kaOrders[] = {
      {u"MonoSingleBlack", {1, 0}, 0, 0, 0, true},      {u"SpecialCaseMonoDoubleBlack", {3, 0}, 0, 0, 0, true},
      {u"ColorKKCMY_Order", {1, 2}, 3, 4, 5, true},     {u"Fennick_YMCKK", {30, 31}, 4, 3, 2, true},
      {u"ColorKCMY_Order", {1, 0}, 2, 3, 4, true},      {u"ColorKCxxMxY_Order", {1, 0}, 2, 3, 4, true},
      {u"ColorKYMC_Order", {1, 0}, 4, 3, 2, true},      {u"ColorCMYK _Order", {4, 0}, 1, 2, 3, true},
      {u"ColorOnOff", {1, 0}, 2, 3, 4, false},          {u"MonoOnOff", {1, 0}, 0, 0, 0, false},
  };
  const auto* kpOrder = std::find_if(std::begin(kaOrders), std::end(kaOrders),
                                     [&](const auto& kr) { return csOrder.Compare(kr.pszOrder) == 0; });
  // An order missing from the table fails the toner step, and with it the whole round.
  if (kpOrder == std::end(kaOrders)) return false;
  CSNMPTransaction oSnmp(m_hStopEvent);
  PrepareTransaction(oSnmp);
  CSimpleOIDList oList;
  struct Supply {
    const SimpleOID* kpCapacity = nullptr;
    const SimpleOID* kpLevel = nullptr;
  };
  // For supply 0 both pointers stay null, and without capacity just that pointer does. The code
  // below tests for exactly these cases, so a supply must not be used without them.
  auto add = [&](CSimpleOIDList& roList, int iSupply) {
    Supply o;
    if (iSupply == 0) return o;
    if (kpOrder->fCapacity) o.kpCapacity = roList.AddOID(SupplyOid(8, iSupply).GetLpcwstr(), SimpleOID::ANSWER_NUMBER);
    o.kpLevel = roList.AddOID(SupplyOid(9, iSupply).GetLpcwstr(), SimpleOID::ANSWER_NUMBER);
    return o;
  };
  const Supply koBlack1 = add(oList, kpOrder->aiBlack[0]);
  const Supply koBlack2Listed = add(oList, kpOrder->aiBlack[1]);
  const Supply koCyan = add(oList, kpOrder->iCyan);
  const Supply koMagenta = add(oList, kpOrder->iMagenta);
  const Supply koYellow = add(oList, kpOrder->iYellow);
  if (!oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oList)) return false;
  Supply oBlack2 = koBlack2Listed;
  CSimpleOIDList oSecond;
  // Supply 4 is asked for on its own, so that a failure there does not spoil the first request;
  // the printer is then shown with the level of supply 3 alone.
  if (csOrder.Compare(u"SpecialCaseMonoDoubleBlack") == 0) {
    const Supply ko = add(oSecond, 4);
    if (oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oSecond)) oBlack2 = ko;
  }
  // Taken after the last request, so the lock covers just the calculation and storing.
  OwnedCriticalResource oLock(m_oCriticalResource);
  if (kpOrder->fCapacity) {
    // Two black supplies are shown as one: 300 of 1000 and 500 of 1000 give 800 of 2000, which is
    // 40. A negative level is a code and not an amount, so that supply is left out of both sums.
    int iLevel = koBlack1.kpLevel->iValue < 0 ? 0 : koBlack1.kpLevel->iValue;
    int iCapacity = koBlack1.kpLevel->iValue < 0 ? 0 : koBlack1.kpCapacity->iValue;
    if (oBlack2.kpLevel != nullptr && oBlack2.kpLevel->iValue >= 0) {
      iLevel += oBlack2.kpLevel->iValue;
      iCapacity += oBlack2.kpCapacity->iValue;
    }
    if (iLevel == 0) {
      m_iBlackTonerLevel = 0;
      m_fStatusChanged = true;
    } else if (iCapacity != 0) {
      // The cast applies to the product, so the division is done in whole numbers and drops the
      // rest: level 2 of 3 gives 200 / 3 = 66.
      StoreLevel(m_iBlackTonerLevel, static_cast<int>(iLevel * 100.0) / iCapacity);
    }
  } else {
    const int ki = koBlack1.kpLevel->iValue;
    // For on/off products -3 (some left) and 0 (empty) are the two states that are kept; another
    // value becomes unspecified.
    StoreLevel(m_iBlackTonerLevel, ki == -3 || ki == 0 ? ki : DM::VAL_UNSPECIFIED);
  }
  const struct {
    const Supply& kro;
    int& ri;
  } kaColours[] = {{koCyan, m_iCyanTonerLevel}, {koMagenta, m_iMagentaTonerLevel}, {koYellow, m_iYellowTonerLevel}};
  for (const auto& kr : kaColours) {
    // The toner order has no such colour, so its stored level is left alone.
    if (kr.kro.kpLevel == nullptr) continue;
    const int kiLevel = kr.kro.kpLevel->iValue;
    if (!kpOrder->fCapacity) {
      StoreLevel(kr.ri, kiLevel == -3 || kiLevel == 0 ? kiLevel : DM::VAL_UNSPECIFIED);
      continue;
    }
    const int kiCapacity = kr.kro.kpCapacity->iValue;
    // Guards the division and comes before the special codes, so without a capacity even -2 and -3
    // change nothing.
    if (kiCapacity == 0) continue;
    if (kiLevel == -2)
      StoreLevel(kr.ri, 0);
    else if (kiLevel == -3)
      StoreLevel(kr.ri, -3);  // some left, amount unknown
    else if (kiLevel == -1)
      continue;  // other: the stored level stays
    else
      StoreLevel(kr.ri, static_cast<int>(kiLevel * 100.0) / kiCapacity);
  }
  return true;
}

// Reads levels that are stored as they arrive, with no capacity to divide by. False means that the
// caller should try the supplies table instead.
bool DeviceStatusSNMP::Get36TarvosTonerLevels() {
  if (m_oProductData.GetPlatformVersion() < 3.2) return false;
  CXString csOrder;
  m_oProductData.GetInfo(ProductData::PD_TONER_TYPE, csOrder);
  CSNMPTransaction oSnmp(m_hStopEvent);
  PrepareTransaction(oSnmp);
  CSimpleOIDList oList;
  const SimpleOID* kpBlack = oList.AddOID(u"1.3.6.1.4.1.253.8.53.13.2.1.6.1.251.5210", SimpleOID::ANSWER_NUMBER);
  // Black-only products are asked for a single object; the colour objects are added to the list
  // only after this branch.
  if (csOrder.Compare(u"TarvosBW") == 0) {
    if (!oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oList)) return false;
    OwnedCriticalResource oLock(m_oCriticalResource);
    StoreLevel(m_iBlackTonerLevel, kpBlack->iValue);
    return true;
  }
  const SimpleOID* kpCyan = oList.AddOID(u"1.3.6.1.4.1.253.8.53.13.2.1.6.1.251.5207", SimpleOID::ANSWER_NUMBER);
  const SimpleOID* kpMagenta = oList.AddOID(u"1.3.6.1.4.1.253.8.53.13.2.1.6.1.251.5208", SimpleOID::ANSWER_NUMBER);
  const SimpleOID* kpYellow = oList.AddOID(u"1.3.6.1.4.1.253.8.53.13.2.1.6.1.251.5209", SimpleOID::ANSWER_NUMBER);
  if (!oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oList)) return false;
  // Four zeros together are taken as no real reading and lead to the fallback. The test needs all
  // four, so a single empty toner is still reported.
  if (kpBlack->iValue == 0 && kpCyan->iValue == 0 && kpMagenta->iValue == 0 && kpYellow->iValue == 0) return false;
  OwnedCriticalResource oLock(m_oCriticalResource);
  StoreLevel(m_iBlackTonerLevel, kpBlack->iValue);
  StoreLevel(m_iCyanTonerLevel, kpCyan->iValue);
  StoreLevel(m_iMagentaTonerLevel, kpMagenta->iValue);
  StoreLevel(m_iYellowTonerLevel, kpYellow->iValue);
  return true;
}

// The fallback through the supplies table. Supply 1 is black on a TarvosBW product; otherwise
// supplies 1 to 4 are cyan, magenta, yellow and black.
bool DeviceStatusSNMP::GetTarvosTonerLevels() {
  CXString csOrder;
  m_oProductData.GetInfo(ProductData::PD_TONER_TYPE, csOrder);
  if (csOrder.Compare(u"StatusButNoToner") == 0) return true;
  CSNMPTransaction oSnmp(m_hStopEvent);
  PrepareTransaction(oSnmp);
  CSimpleOIDList oList;
  const bool kfMono = csOrder.Compare(u"TarvosBW") == 0;
  std::vector<std::pair<const SimpleOID*, const SimpleOID*>> v;
  for (int i = 1; i <= (kfMono ? 1 : 4); ++i) {
    const SimpleOID* kpCapacity = oList.AddOID(SupplyOid(8, i).GetLpcwstr(), SimpleOID::ANSWER_NUMBER);
    v.emplace_back(kpCapacity, oList.AddOID(SupplyOid(9, i).GetLpcwstr(), SimpleOID::ANSWER_NUMBER));
  }
  if (!oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oList)) return false;
  OwnedCriticalResource oLock(m_oCriticalResource);
  if (kfMono) {
    // For the single black supply the capacity is what gets tested: -2 (unknown) is stored as 0,
    // and a capacity of 0 leaves the stored level as it is.
    const int kiCapacity = v[0].first->iValue;
    if (kiCapacity == -2)
      StoreLevel(m_iBlackTonerLevel, 0);
    else if (kiCapacity != 0)
      StoreLevel(m_iBlackTonerLevel, static_cast<int>(v[0].second->iValue * 100.0 / kiCapacity));
    return true;
  }
  // The order must match the supply numbers asked for above, since entry i belongs to supply i +
  // 1.
  int* apiLevels[] = {&m_iCyanTonerLevel, &m_iMagentaTonerLevel, &m_iYellowTonerLevel, &m_iBlackTonerLevel};
  for (size_t i = 0; i < 4; ++i) {
    const int kiLevel = v[i].second->iValue, kiCapacity = v[i].first->iValue;
    // The codes are tested before the capacity, so they take effect even when the capacity is 0.
    // Otherwise 500 of 800 is 62.5, stored as 62.
    if (kiLevel == -3)
      StoreLevel(*apiLevels[i], -3);
    else if (kiLevel == -2)
      StoreLevel(*apiLevels[i], 0);
    else if (kiCapacity != 0)
      StoreLevel(*apiLevels[i], static_cast<int>(kiLevel * 100.0 / kiCapacity));
  }
  return true;
}

// Reads all trays into a local list by the family's method and swaps it in if anything differs.
// When no tray row answers, the stored trays stay.
bool DeviceStatusSNMP::UpdateTrayStatus() {
  std::vector<_TrayState> vTrays;
  bool fWalked = false;
  if (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) {
    fWalked = GetTarvosTrayStatus(vTrays);
  } else if (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR || m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON ||
             m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE || m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK ||
             m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_A1 || m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI) {
    // Six families share this reading; the differences between them are tested inside it.
    fWalked = GetPellor4TrayStatus(vTrays);
  } else {
    X_ASSERT(0, u"Need to handle new products family %s in SNMPStatus code", m_sSysObjectId.GetLpcwstr());
    return false;
  }
  if (!fWalked) return false;
  // The trays are compared by position, so the same tray at another place in the list counts as a
  // change. Equal counts are needed before the stored list may be indexed.
  bool fDiffer = vTrays.size() != m_voTrays.size();
  for (size_t i = 0; !fDiffer && i < vTrays.size(); ++i) {
    const _TrayState &a = vTrays[i], &b = m_voTrays[i];
    fDiffer = a.eMediaColor != b.eMediaColor || a.eTrayID != b.eTrayID || a.eMediaSize != b.eMediaSize ||
              a.iDimensionUnit != b.iDimensionUnit || a.eTrayStatus != b.eTrayStatus || a.eMediaType != b.eMediaType ||
              a.sMediaTypeName.Compare(b.sMediaTypeName.GetLpcwstr()) != 0 || a.iLevel != b.iLevel ||
              a.iMediaWeight != b.iMediaWeight || a.iMediaWidth != b.iMediaWidth || a.iMediaLength != b.iMediaLength;
  }
  if (fDiffer) m_fStatusChanged = true;
  if (m_fStatusChanged) {
    OwnedCriticalResource oLock(m_oCriticalResource);
    m_voTrays.swap(vTrays);
  }
  return true;
}

namespace {

// One tray's objects of prtInputTable row k (a single digit, 1 to 9).
struct SnmpTrayRow {
  // The pointers below come from this list, so they are good only as long as it is; a copy of the
  // object would still point into the original.
  CSimpleOIDList oList;
  const SimpleOID *kpLevel, *kpCapacity, *kpName, *kpDescription, *kpType, *kpColor, *kpUnit, *kpWidth, *kpLength,
      *kpWeight;
  // Prepares the request and sends nothing. The values may be read only after the caller has
  // executed oList.
  explicit SnmpTrayRow(int k) {
    auto add = [&](int c, SimpleOID::AnswerKind eKind) {
      return oList.AddOID(CXString::FormatString(u"1.3.6.1.2.1.43.8.2.1.%d.1.%d", c, k).GetLpcwstr(), eKind);
    };
    constexpr auto N = SimpleOID::ANSWER_NUMBER;
    constexpr auto T = SimpleOID::ANSWER_TEXT;
    kpLevel = add(10, N), kpCapacity = add(9, N), kpName = add(13, T), kpDescription = add(18, T), kpType = add(21, T);
    kpColor = add(22, T), kpUnit = add(3, N), kpWidth = add(7, N), kpLength = add(6, N), kpWeight = add(20, N);
  }
};

// Unit 3 is ten-thousandths of an inch and unit 4 micrometres in the Printer MIB; they are stored
// as 1 and 0. Another unit leaves the field at its initial value. Negative sizes are codes and
// pass through unchanged, for the callers to test.
void SnmpTrayDimensions(const SnmpTrayRow& kro, DeviceStatus::_TrayState& ro) {
  if (kro.kpUnit->iValue == 3) ro.iDimensionUnit = 1;
  if (kro.kpUnit->iValue == 4) ro.iDimensionUnit = 0;
  ro.iMediaWidth = kro.kpWidth->iValue;
  ro.iMediaLength = kro.kpLength->iValue;
}

}  // namespace

// Reads up to nine input rows. Each row that answers becomes a tray, even if its name cannot be
// translated.
bool DeviceStatusSNMP::GetTarvosTrayStatus(std::vector<_TrayState>& rvTrays) {
  CSNMPTransaction oSnmp(m_hStopEvent);
  PrepareTransaction(oSnmp);
  bool fAny = false;
  for (int k = 1; k <= 9; ++k) {
    SimpleOID oStatus;
    oStatus.SetOID(CXString::FormatString(u"1.3.6.1.2.1.43.8.2.1.11.1.%d", k).GetLpcwstr(), SimpleOID::ANSWER_NUMBER);
    // The first row without a status is taken as the end of the table. If that is row 1, the
    // method returns false and the old trays remain.
    if (!oSnmp.ExecuteOneOID(m_sPort.GetLpcwstr(), &oStatus)) break;
    fAny = true;
    SnmpTrayRow oRow(k);
    oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oRow.oList);
    _TrayState o;
    const int S = oStatus.iValue, L = oRow.kpLevel->iValue;
    // The status is a sum in the Printer MIB, with 8 for non-critical and 16 for critical alerts.
    // The order of the tests decides: status 17 with level 0 is not-ready, while status 9 with
    // level 0 is empty, because the level is looked at between the two ranges.
    if (S >= 16 && S <= 31) {
      o.eTrayStatus = SnmpTrayStatus(u"not-ready");
    } else if (L == 50) {
      o.eTrayStatus = SnmpTrayStatus(u"low");
      // Level 50 is not taken as a percentage here: it marks the tray as low, with -5 as the
      // stored level. A ready tray gets -3, some left but amount unknown.
      o.iLevel = -5;
    } else if (L == 0) {
      o.eTrayStatus = SnmpTrayStatus(u"empty");
    } else if (S >= 8 && S <= 15) {
      o.eTrayStatus = SnmpTrayStatus(u"not-ready");
    } else {
      o.eTrayStatus = SnmpTrayStatus(u"ready");
      o.iLevel = -3;
    }
    const CXString csName(oRow.kpName->szValue);
    if (!csName.IsEmpty()) o.eTrayID = ConvertSNMPTrayIdToTrayId(csName);
    X_ASSERT_AS(o.eTrayID != DM::VAL_UNSPECIFIED, "Tray.eTrayID != VAL_UNSPECIFIED",
                u"Unhandled Tray Id returned via SNMP, need to add new code to handle: %s",
                csName.GetLpcwstr());
    const CXString csType(oRow.kpType->szValue);
    if (!csType.IsEmpty()) {
      o.sOriginalDeviceTrayType = csType;
      o.eMediaType = ConvertSNMPTypeToTrayType(csType);
      // An unknown media type counts as stationery on this path; the device's own text is still
      // kept beside it.
      if (o.eMediaType == DM::VAL_UNSPECIFIED) o.eMediaType = SnmpMediaTypeValue(u"stationery");
      o.sMediaTypeName = csType.CompareNoCase(u"Unknown") == 0 ? CXString(u"Plain Paper") : csType;
    }
    SnmpTrayDimensions(oRow, o);
    // The size is marked unspecified only when both dimensions carry the same code, -3 or -2.
    if ((o.iMediaWidth == -3 && o.iMediaLength == -3) || (o.iMediaWidth == -2 && o.iMediaLength == -2))
      o.eMediaSize = DM::VAL_UNSPECIFIED;
    rvTrays.push_back(o);
  }
  return fAny;
}

// Similar to the Tarvos reading, but it computes percentages, reads colours and leaves out trays
// it cannot identify.
bool DeviceStatusSNMP::GetPellor4TrayStatus(std::vector<_TrayState>& rvTrays) {
  CSNMPTransaction oSnmp(m_hStopEvent);
  PrepareTransaction(oSnmp);
  const bool kfBypassIsTray5 = ConfiguredProductCodes::IsListed(ConfiguredProductCodes::SNMP_BYPASS_IS_TRAY_5,
                                                                GetProductUniqueId());
  bool fAny = false;
  for (int k = 1; k <= 9; ++k) {
    SimpleOID oStatus;
    oStatus.SetOID(CXString::FormatString(u"1.3.6.1.2.1.43.8.2.1.11.1.%d", k).GetLpcwstr(), SimpleOID::ANSWER_NUMBER);
    if (!oSnmp.ExecuteOneOID(m_sPort.GetLpcwstr(), &oStatus)) break;
    fAny = true;
    SnmpTrayRow oRow(k);
    oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oRow.oList);
    _TrayState o;
    const int S = oStatus.iValue, L = oRow.kpLevel->iValue;
    const unsigned kuLevel = static_cast<unsigned>(L), kuCapacity = static_cast<unsigned>(oRow.kpCapacity->iValue);
    // -3 and -2 are codes and must not enter the division, where they would become huge unsigned
    // numbers. With a capacity, 250 of 500 gives 50, and fractions are dropped.
    if (L == -3 || L == -2)
      o.iLevel = L;
    else if (kuCapacity == 0)
      o.iLevel = kuLevel > 0 ? -3 : 0;  // a level without capacity: some, amount unknown
    else
      o.iLevel = static_cast<int>(static_cast<double>(kuLevel) / kuCapacity * 100.0);
    // The families read the status differently: Quillon takes 2 to 4 as plain codes, Pellor the
    // ranges 16 to 31 and 48 to 63, and Darevi just 16 to 31. The second Pellor range is the first
    // with 32, offline, added. For the remaining families the status does not make a tray
    // not-ready.
    const bool kfNotReady =
        (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON && S >= 2 && S <= 4) ||
        (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR && ((S >= 16 && S <= 31) || (S >= 48 && S <= 63))) ||
        (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI && S >= 16 && S <= 31);
    // Not-ready wins over the level. After that, 60 of 500 sheets is 12 percent and low, while 75
    // of 500 is 15 percent and ready.
    o.eTrayStatus = SnmpTrayStatus(kfNotReady           ? u"not-ready"
                                   : L == 0              ? u"empty"
                                   : o.iLevel >= 1 && o.iLevel <= 14 ? u"low"
                                                         : u"ready");
    const CXString csName(oRow.kpName->szValue), csDescription(oRow.kpDescription->szValue);
    if (!csName.IsEmpty()) o.eTrayID = ConvertSNMPTrayIdToTrayId(csName);
    // The description is a second source, used when the name is empty or means nothing to the
    // conversion.
    if (o.eTrayID == DM::VAL_UNSPECIFIED && !csDescription.IsEmpty()) o.eTrayID = ConvertSNMPTrayIdToTrayId(csDescription);
    // Has to follow both conversions, since either of them may return the bypass tray.
    if (kfBypassIsTray5 && o.eTrayID == SnmpTrayValue(u"bypass-tray")) o.eTrayID = SnmpTrayValue(u"tray-5");
    const CXString csType(oRow.kpType->szValue);
    if (!csType.IsEmpty()) {
      o.sOriginalDeviceTrayType = csType;
      o.eMediaType = ConvertSNMPTypeToTrayType(csType);
      // Just Quillon trays carry the device's own type text as their name, and "Unknown" is not
      // passed on as one.
      if (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON && csType.CompareNoCase(u"Unknown") != 0)
        o.sMediaTypeName = csType;
    }
    const CXString csColor(oRow.kpColor->szValue);
    if (!csColor.IsEmpty()) o.eMediaColor = ConvertSNMPColorToTrayColor(csColor);
    if (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) o.iMediaWeight = oRow.kpWeight->iValue;
    SnmpTrayDimensions(oRow, o);
    // Here one dimension of 0, -2 or -3 is enough to make the size unspecified, unlike the Tarvos
    // reading.
    for (int i : {o.iMediaWidth, o.iMediaLength})
      if (i == 0 || i == -2 || i == -3) o.eMediaSize = DM::VAL_UNSPECIFIED;
    // A tray without an identifier is dropped, but fAny is already set. A device with nothing but
    // unknown trays therefore succeeds with an empty list.
    if (o.eTrayID != DM::VAL_UNSPECIFIED) rvTrays.push_back(o);
  }
  return fAny;
}

// Reads sysLocation, a standard MIB-II object, so it serves other families too despite its name.
// On failure the location read earlier stays.
bool DeviceStatusSNMP::GetTarvosDeviceLocation() {
  CSNMPTransaction oSnmp(m_hStopEvent);
  PrepareTransaction(oSnmp);
  SimpleOID oLocation;
  oLocation.SetOID(u"1.3.6.1.2.1.1.6.0", SimpleOID::ANSWER_TEXT);
  if (!oSnmp.ExecuteOneOID(m_sPort.GetLpcwstr(), &oLocation)) return false;
  m_sDeviceLocation = CXString(oLocation.szValue);
  return true;
}
