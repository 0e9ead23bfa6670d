/*
 * Asks a printer over HTTP for its status attributes in one request, keeps the raw XML answer and
 * reads the LDAP record out of it. Update compares the new answer with the kept one and replaces
 * it only on a difference, which also raises m_fStatusChanged. GetLDAPServerData sends a smaller
 * LDAP request when the record is not valid yet. Both pass their document to the same parser while
 * holding the critical resource, since it resets and refills the shared record in place. Failed
 * requests and standard exceptions end as a false result.
 */
#include "DeviceStatusQlnk.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>

#include "MicrosoftXmlParser.h"
#include "OwnedCriticalResource.h"
#include "QlnkRequest.h"
#include "TextResourceLoader.h"
#include "XHttp.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace {

// Has no closing bracket, so that attributes may follow the element name.
const char16_t kszStatusAnswerMark[] = u"<GetPrinterElementsResponse";

CXString QlnkStatusLanguage(HMODULE) {
  if (TextResourceLoader::GetCurrentLanguage().IsEmpty()) TextResourceLoader::InitializeByUsingFirstAvailableThreadData();
  return TextResourceLoader::GetCurrentLanguage();
}

// The text without its first creation-time element (start tag through end
// tag; nothing when either is missing).
CXString QlnkWithoutCreationTime(const ByteBuffer& krbuf) {
  CXString cs = krbuf.getAsStringValueFromAnsiBuffer();
  const int iOpen = cs.Find(u"<date-time-at-creation syntax");
  if (iOpen < 0) return cs;
  const int iClose = cs.Find(u"</date-time-at-creation>", iOpen);
  // 24 is the length of the end tag. With the start at 100 and the end tag at 160, 84 characters
  // go.
  if (iClose >= 0) cs.Delete(iOpen, iClose + 24 - iOpen);
  return cs;
}

// Rounds halves away from zero, so "389.5" gives 390. Text without a leading number gives 0, and
// so do NaN and values outside the int range, which the negated test catches together. A non-ASCII
// character becomes '?' and ends the number there.
int QlnkRoundedNumber(const CXString& krcs) {
  const std::u16string str(krcs.GetLpcwstr());
  std::string strNarrow;
  for (char16_t c : str) strNarrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  const double d = std::strtod(strNarrow.c_str(), nullptr);
  if (!(d > -2147483648.0 && d < 2147483647.0)) return 0;
  return static_cast<int>(std::lround(d));
}

}  // namespace

// Contains ldap-col, so a status answer can fill the LDAP record without a second request.
const char16_t DeviceStatusQlnk::kszStatusAttributes[] =
    u"input-trays-col,colorant-housing-col,alert-status-col,printer-location,ldap-col,installable-options-actual-col";
const char16_t DeviceStatusQlnk::kszLdapAttributes[] = u"ldap-col";

DeviceStatusQlnk::DeviceStatusQlnk(HMODULE hResourceModule, unsigned long long ullFlags, bool fQuickAnswer)
    : DeviceStatus(ullFlags), m_sLanguage(QlnkStatusLanguage(hResourceModule)), m_fQuickAnswer(fQuickAnswer) {
  InitializeLDAPData();
}

// The threads must end here, while this class's overrides still exist; in the base destructor a
// virtual call would no longer reach them.
DeviceStatusQlnk::~DeviceStatusQlnk() { ShutDownThreads(); }

bool DeviceStatusQlnk::Update() {
  // Cleared first, so that each early return leaves the round marked as failed.
  m_bBidiSuccessStatus = false;
  try {
    const CXString csPath = QlnkRequest::BuildGetPrinterAttributesPath(m_sLanguage, CXString(kszStatusAttributes));
    ByteBuffer bufAnswer;
    int iStatus = HTTP_REQ_FAILED;
    if (!QlnkRequest::Send(m_hStopEvent, m_fQuickAnswer, m_sPort, csPath, bufAnswer, &iStatus)) {
      // A refused or stopped request ends the polling loop; other failures cost just this round.
      if (iStatus == HTTP_REQ_REFUSED_OR_STOPPED) m_bStopLooping = true;
      return false;
    }
    if (bufAnswer.getAsStringValueFromAnsiBuffer().Find(kszStatusAnswerMark) < 0) return false;
    OwnedCriticalResource oLock(m_oCriticalResource);
    // The sizes are compared first, which spares the text work when they differ.
    if (bufAnswer.size() != m_oQlnkAnswer.size() ||
        QlnkWithoutCreationTime(bufAnswer).Compare(QlnkWithoutCreationTime(m_oQlnkAnswer).GetLpcwstr()) != 0) {
      m_fStatusChanged = true;
      m_oQlnkAnswer = bufAnswer;
    }
    // The flag may still be set from an earlier round; the record is then refilled from the kept
    // answer even if nothing changed now.
    if (m_fStatusChanged) UpdateLDAPServerDataWithQlnkDataXML(m_oQlnkAnswer);
  } catch (const std::exception&) {
    return false;
  }
  m_bBidiSuccessStatus = true;
  return true;
}

// A valid record is returned without a request, so a download happens only while the record is
// missing.
bool DeviceStatusQlnk::GetLDAPServerData() {
  if (m_sPort.IsEmpty()) return false;
  if (m_fLDAPServerDataValid) return true;
  try {
    const CXString csPath = QlnkRequest::BuildGetPrinterAttributesPath(m_sLanguage, CXString(kszLdapAttributes));
    XHttp oHttp(m_hStopEvent, nullptr);
    ByteBuffer bufAnswer;
    if (oHttp.DownloadHttpContent(m_sPort.GetLpcwstr(), csPath.GetLpcwstr(), bufAnswer, true, nullptr, nullptr) !=
            HTTP_REQ_SUCCESS ||
        bufAnswer.empty())
      return false;
    // The loop thread's cache writer reads the record under the same lock.
    OwnedCriticalResource oLock(m_oCriticalResource);
    return UpdateLDAPServerDataWithQlnkDataXML(bufAnswer);
  } catch (const std::exception&) {
    return false;
  }
}

bool DeviceStatusQlnk::UpdateLDAPServerDataWithQlnkDataXML(ByteBuffer bufDocument) {
  // Reset before the checks, so a rejected document leaves defaults and not old values.
  InitializeLDAPData();
  if (bufDocument.getAsStringValueFromAnsiBuffer().Find(kszStatusAnswerMark) < 0) return false;
  MicrosoftXmlParser oParser(CXString(u"Don't know"), false);
  oParser.parse(bufDocument.getLpbyte(), bufDocument.getDword());
  std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
  std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
  if (!apoRoot->isValid()) return false;
  std::unique_ptr<XmlDomNode> apoRootNode = apoRoot->getNode();
  _LDAPServerData& r = m_oLDAPServerData;
  const struct {
    const char16_t* pszElement;
    CXString* pcsText;
    int* piNumber;
  } kaElements[] = {
      {u"ldap-backup-host", &r.sBackupHostName, nullptr}, {u"ldap-backup-ipv4", &r.sBackupIP, nullptr},
      {u"ldap-backup-port", nullptr, &r.iBackupPort},     {u"ldap-email-address", &r.sAttribEmail, nullptr},
      {u"ldap-fax-number", &r.sAttribFax, nullptr},       {u"ldap-lookup-name", &r.sAttribName, nullptr},
      {u"ldap-primary-host", &r.sPrimaryHostName, nullptr}, {u"ldap-primary-ipv4", &r.sPrimaryIP, nullptr},
      {u"ldap-primary-port", nullptr, &r.iPrimaryPort},   {u"ldap-search-root", &r.sDirRoot, nullptr},
  };
  // Each row points at either a text or a number field of the record; an element that is not found
  // leaves its field as it was reset.
  for (const auto& kr : kaElements) {
    std::unique_ptr<XmlDomNode> apo = apoRootNode->FindNamedChildElementNodeRecursive(CXString(kr.pszElement), 0);
    if (!apo || !apo->isValid()) continue;
    const CXString csText = apo->GetTextValue();
    if (kr.pcsText != nullptr) *kr.pcsText = csText;
    if (kr.piNumber != nullptr) *kr.piNumber = QlnkRoundedNumber(csText);
  }
  m_fLDAPServerDataValid = true;
  return true;
}
