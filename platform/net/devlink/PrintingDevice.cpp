/*
 * Asks a device over SNMP what it is and what it can print, with an HTTP request as the second
 * source for the model name. The GetIdentification that takes an address writes the answers
 * straight into its own object; the one without runs it on a temporary record and merges the
 * result, so that known fields survive. The colour and duplex questions each open their own
 * transaction to the record's IP address and answer false when that is empty or the device fails
 * to reply.
 */
#include "PrintingDevice.h"

#include <vector>

#include "CIPAddress.h"
#include "CSNMPTransaction.h"
#include "SimpleOID.h"
#include "XHttp.h"

namespace {

const char16_t kszSysObjectIdOid[] = u"1.3.6.1.2.1.1.2.0";
const char16_t kszDeviceDescrOid[] = u"1.3.6.1.2.1.25.3.2.1.3.1";
const char16_t kszMakerArc[] = u"1.3.6.1.4.1.253";
const char16_t kszMakeAndModelPath[] =
    u"get-printer-attributes?attributes-charset=utf-8&requested-attributes=printer-make-and-model";

// Keeps the low byte of each character; null gives an empty text, which callers treat as no
// community given.
std::string Narrow(LPCWSTR psz) {
  std::string str;
  if (psz != nullptr)
    for (const WCHAR* p = psz; *p != 0; ++p) str.push_back(static_cast<char>(*p & 0xFF));
  return str;
}

// The text of the first element of that name ("<name" then up to '>'),
// bytes as units; empty when absent.
std::u16string ElementText(const std::vector<BYTE>& krvBody, const std::string& krstrName) {
  const std::string strBody(krvBody.begin(), krvBody.end());
  const std::string strOpen = "<" + krstrName;
  size_t iOpen = strBody.find(strOpen);
  while (iOpen != std::string::npos) {
    const char c = iOpen + strOpen.size() < strBody.size() ? strBody[iOpen + strOpen.size()] : '\0';
    if (c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
    iOpen = strBody.find(strOpen, iOpen + 1);
  }
  if (iOpen == std::string::npos) return {};
  const size_t iStart = strBody.find('>', iOpen);
  if (iStart == std::string::npos) return {};
  // An element without its closing tag counts as absent, so a body that was cut off yields no
  // partial name.
  const size_t iEnd = strBody.find("</" + krstrName + ">", iStart);
  if (iEnd == std::string::npos) return {};
  std::u16string str;
  for (size_t i = iStart + 1; i < iEnd; ++i) str.push_back(static_cast<unsigned char>(strBody[i]));
  return str;
}

// Ends in a dot because the IPv4 address itself is appended as the row's index.
const char16_t kszNetMaskOid[] = u"1.3.6.1.2.1.4.20.1.3.";
const char16_t kszProcessColorantsOid[] = u"1.3.6.1.2.1.43.10.2.1.6.1.1";
const char16_t kszMediaPathTypePrefix[] = u"1.3.6.1.2.1.43.13.4.1.9.1";

// Four decimal parts of at most three digits, each at most 255.
bool IsDottedIpv4(const std::u16string& krstr) {
  // iParts counts dots, so a full address ends with 3 and digits after the last one. "1..2.3"
  // fails at the second dot and "1.2.3." at the end. The digit and value limits stop the loop long
  // before iValue could overflow.
  int iParts = 0, iDigits = 0, iValue = 0;
  for (char16_t c : krstr) {
    if (c == u'.') {
      if (iDigits == 0) return false;
      ++iParts, iDigits = 0, iValue = 0;
    } else if (c >= u'0' && c <= u'9') {
      iValue = iValue * 10 + (c - u'0');
      if (++iDigits > 3 || iValue > 255) return false;
    } else {
      return false;
    }
  }
  return iParts == 3 && iDigits > 0;
}

// An empty or null community leaves the transaction as it was constructed.
void PrepareTransaction(CSNMPTransaction& roSnmp, LPCWSTR pszCommunityName) {
  const std::string strCommunity = Narrow(pszCommunityName);
  if (!strCommunity.empty()) roSnmp.initialize(strCommunity.c_str(), strCommunity.c_str());
}

}  // namespace

PrintingDevice::PrintingDevice() = default;

PrintingDevice::~PrintingDevice() = default;

// Apart from the report, which is cleared, the fields keep their former values when nothing is
// answered. A device that answers over HTTP alone gives true with no new system object, so callers
// must not take true to mean that one is present.
bool PrintingDevice::GetIdentification(LPCWSTR pszAddress, bool, bool, bool fMayUseQlnk, LPCWSTR pszCommunityName) {
  if (pszAddress == nullptr || *pszAddress == 0) return false;
  CSNMPTransaction oSnmp(m_hStopEvent);
  oSnmp.WatchAsking(m_pAsking);
  const std::string strCommunity = Narrow(pszCommunityName);
  if (!strCommunity.empty()) oSnmp.initialize(strCommunity.c_str(), strCommunity.c_str());
  // The order of the AddOID calls fixes the indexes read below: 0 system object, 1 model, 2 mask.
  // The mask entry exists only when strMaskOid is not empty, so oList[2] is read under that same
  // test.
  CSimpleOIDList oList;
  // Only an OBJECT IDENTIFIER is a system object: a text answer would reach
  // pack matching and the model as if it were one.
  oList.AddOID(kszSysObjectIdOid, SimpleOID::ANSWER_IDENTIFIER);
  oList.AddOID(kszDeviceDescrOid, SimpleOID::ANSWER_TEXT);
  // The mask row of the address itself, for IPv4 addresses only.
  const std::u16string strMaskOid = IsDottedIpv4(pszAddress) ? kszNetMaskOid + std::u16string(pszAddress) : u"";
  if (!strMaskOid.empty()) oList.AddOID(strMaskOid.c_str());
  bool fAnswered = false;
  m_strReport.clear();
  // An empty system object counts as no answer, even if the other values arrived.
  if (oSnmp.ExecuteMultOID(pszAddress, &oList) && oList[0].szValue[0] != 0) {
    fAnswered = true;
    m_strSysObjectId = oList[0].szValue;
    m_strModelName = oList[1].szValue;
    // The mask was asked for without an expected type, so its text is checked before it is stored.
    if (!strMaskOid.empty() && IsDottedIpv4(oList[2].szValue)) m_strSubnetMask = oList[2].szValue;
  }
  // Taken over on success too, since one value can be refused while the others are good.
  if (!oSnmp.LastReport().empty()) m_strReport = oSnmp.LastReport();
  if (fMayUseQlnk && (!fAnswered || m_strModelName.empty())) {
    XHttp oHttp(m_hStopEvent, 5000, nullptr);
    std::vector<BYTE> vBody;
    if (oHttp.DownloadHttpContent(pszAddress, kszMakeAndModelPath, vBody, true, nullptr, nullptr) ==
        HTTP_REQ_SUCCESS) {
      const std::u16string strModel = ElementText(vBody, "printer-make-and-model");
      // An empty element leaves fAnswered alone: a device that SNMP already identified stays
      // answered, just without a model.
      if (!strModel.empty()) {
        m_strModelName = strModel;
        fAnswered = true;
      }
    }
  }
  // The record holds the answering device's address: a numeric text is its
  // own, a name's is resolved (bounded); unresolved, it stays empty.
  if (fAnswered && m_strIPAddress.empty()) CIPAddress::ConvertDNSToIPAddress(pszAddress, m_strIPAddress);
  return fAnswered;
}

bool PrintingDevice::IsOrdanDevice(LPCWSTR pszSysObjectId) {
  if (pszSysObjectId == nullptr) return false;
  // A leading dot is dropped, then the arc must match up to a whole number: the arc followed by
  // ".8" passes, while one ending in 2531 instead of 253 does not. The bare arc passes as well.
  std::u16string str = pszSysObjectId;
  if (!str.empty() && str.front() == u'.') str.erase(0, 1);
  const std::u16string strArc = kszMakerArc;
  return str == strArc || (str.size() > strArc.size() && str.compare(0, strArc.size(), strArc) == 0 &&
                           str[strArc.size()] == u'.');
}

bool PrintingDevice::GetIdentification(bool fUnused1, bool fUnused2, bool fMayUseQlnk, LPCWSTR pszCommunityName) {
  // The other overload overwrites fields directly, so it runs on a separate record. The address it
  // may resolve stays there and is not copied back.
  PrintingDevice oAnswer;
  oAnswer.SetStopEvent(m_hStopEvent);
  oAnswer.WatchAsking(m_pAsking);
  const bool kfAnswered =
      oAnswer.GetIdentification(m_strIPAddress.c_str(), fUnused1, fUnused2, fMayUseQlnk, pszCommunityName);
  // Copied before the answer is tested, so that a failed call still leaves its reason with the
  // caller and an older report is replaced.
  m_strReport = oAnswer.m_strReport;
  if (!kfAnswered) return false;
  if (m_strModelName.empty()) m_strModelName = oAnswer.m_strModelName;
  if (m_strSysObjectId.empty()) m_strSysObjectId = oAnswer.m_strSysObjectId;
  if (!oAnswer.m_strSubnetMask.empty()) m_strSubnetMask = oAnswer.m_strSubnetMask;
  return true;
}

// False also covers a failed request or a value of another type, so it does not prove a monochrome
// device. The transaction is not given the record's stop event.
bool PrintingDevice::SupportsColorPrinting(LPCWSTR pszCommunityName) const {
  if (m_strIPAddress.empty()) return false;
  CSNMPTransaction oSnmp;
  PrepareTransaction(oSnmp, pszCommunityName);
  SimpleOID oRecord;
  oRecord.SetOID(kszProcessColorantsOid, SimpleOID::ANSWER_NUMBER);
  return oSnmp.ExecuteOneOID(m_strIPAddress.c_str(), &oRecord) && oRecord.iType == 2 && oRecord.iValue > 1;
}

bool PrintingDevice::CanDuplex(LPCWSTR pszCommunityName) const {
  if (m_strIPAddress.empty()) return false;
  CSNMPTransaction oSnmp;
  PrepareTransaction(oSnmp, pszCommunityName);
  // The added dot keeps a neighbouring branch out: "1.9.10" starts with "1.9.1" but not with
  // "1.9.1.".
  const std::u16string strPrefix = std::u16string(kszMediaPathTypePrefix) + u".";
  SimpleOID oRecord;
  oRecord.SetOID(kszMediaPathTypePrefix, SimpleOID::ANSWER_NUMBER);
  // A printer has a handful of media paths; the bound keeps a device that
  // answers in circles from holding the caller.
  for (int i = 0; i < 64; ++i) {
    // The record is both question and answer: it starts at the column itself and afterwards holds
    // the OID that was reached, from which the next pass goes on.
    if (!oSnmp.ExecuteGetNextOID(m_strIPAddress.c_str(), nullptr, &oRecord)) return false;
    // The answered OID may carry a leading dot, which the prefix lacks; left in, it would end the
    // walk at the first row.
    const std::u16string strOid = oRecord.szOID[0] == u'.' ? oRecord.szOID + 1 : oRecord.szOID;
    // An OID outside the column means that its rows are used up and none of them was duplex.
    if (strOid.compare(0, strPrefix.size(), strPrefix) != 0) return false;
    // 4 longEdgeBindingDuplex, 5 shortEdgeBindingDuplex.
    if (oRecord.iType == 2 && (oRecord.iValue == 4 || oRecord.iValue == 5)) return true;
  }
  return false;
}
