// The device routes of the job lists: the Tarvos web pages and the maker's
// SNMP job table (Pellor-like and Fennick devices).
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "CSNMPTransaction.h"
#include "WideString.h"
#include "FeatureId.h"
#include "JobStatus.h"
#include "MicrosoftXmlParser.h"
#include "OrdanAssert.h"
#include "SimpleOID.h"
#include "SnmpWalk.h"
#include "UtcTime.h"
#include "ValueId.h"
#include "XDateTime.h"
#include "XHttp.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace DM = DataModelIds;

namespace {

const char16_t kszCompletedPage[] = u"device.xml?completedjobstatus=1&joblimit=20";
const char16_t kszActivePage[] = u"device.xml?activejobstatus=1";

const char16_t kszJobNamePointer[] = u"1.3.6.1.4.1.253.8.59.6.1.1.5";
const char16_t kszJobOwnerPointer[] = u"1.3.6.1.4.1.253.8.59.6.1.1.6";
const char16_t kszJobColumn4[] = u"1.3.6.1.4.1.253.8.59.6.1.1.4";
const char16_t kszJobState[] = u"1.3.6.1.4.1.253.8.59.6.1.1.9";
const char16_t kszJobStateBits[] = u"1.3.6.1.4.1.253.8.59.6.1.1.10";
const char16_t kszCompletionTime[] = u"1.3.6.1.4.1.253.8.59.16.1.1.7";
const char16_t kszSubmissionTime[] = u"1.3.6.1.4.1.253.8.59.10.1.1.10";
const char16_t kszCopies[] = u"1.3.6.1.4.1.253.8.59.10.1.1.4";
const char16_t kszTextTable[] = u"1.3.6.1.4.1.253.8.51.5.1.1.4";
const char16_t kszDeviceType[] = u"1.3.6.1.2.1.25.3.2.1.2";
const char16_t kszCompletedJobsDevice[] = u"1.3.6.1.4.1.253.8.52.2.55";
// The completed-jobs partition of Fennick devices.
constexpr int kiFennickCompletedPartition = 151;

CXString JdsFormat(const char16_t* pszPattern, const CXString& krcsColumn, int iP1, int iP2, const CXString& krcsTail) {
  return CXString::FormatString(pszPattern, krcsColumn.GetLpcwstr(), iP1, iP2, krcsTail.GetLpcwstr());
}

// Seconds since 1970 (as _wtoi reads them) in local time; empty for no text.
CXString JdsLocalTime(const CXString& krcsSeconds) {
  const LONG64 kt64 = plat::_wtoi(krcsSeconds.GetLpcwstr());
  struct tm tmLocal = {};
  if (!UtcTime::ThreadSafe_localtime(kt64, tmLocal)) return CXString();
  return XDateTime(tmLocal).FormatTime(u"%Y-%m-%dT%H:%M:%S");
}

// The device's reason keyword as a value of "job-state-reasons". The
// dictionary makes no value for a keyword it lacks: a device cannot grow it.
// An unknown one is unspecified, which the model shows as the state nearest
// to the list the job stands in.
DM::tagValueEnum JdsReason(const CXString& krcsKeyword) {
  ValueId oReason(DM::VAL_UNSPECIFIED);
  if (ValueId::FindValueId(FeatureId(CXString(u"job-state-reasons")), krcsKeyword, oReason)) return oReason.GetValueEnum();
  X_ASSERT(0, u"Invalid Enum Value for Job State Reasons, need to add support potentially: %s",
           krcsKeyword.GetLpcwstr());
  return DM::VAL_UNSPECIFIED;
}

// The text of a direct child element; false when there is none.
bool JdsChildText(XmlDomNode& roJob, const char16_t* pszName, CXString& rcsText) {
  std::unique_ptr<XmlDomNode> apo = roJob.FindNamedChildElementNode(CXString(pszName));
  if (!apo || !apo->isValid()) return false;
  rcsText = apo->GetTextValue();
  return true;
}

// P1, P2 and the tail of a job-table row below its column.
struct JdsRowIndex {
  int iP1 = 0;
  int iP2 = 0;
  CXString csTail;
};
bool JdsReadRowIndex(const WCHAR* kpszOid, const CXString& krcsColumn, size_t cchTailLimit, JdsRowIndex& ro) {
  const std::u16string str(kpszOid);
  const size_t kiAt = str.find(krcsColumn.GetLpcwstr());
  if (kiAt == std::u16string::npos) return false;
  size_t i = kiAt + static_cast<size_t>(krcsColumn.GetLength());
  if (i < str.size() && str[i] == u'.') ++i;
  ro.iP1 = plat::_wtoi(str.c_str() + i);
  const size_t kiSecond = str.find(u'.', i);
  if (kiSecond == std::u16string::npos) return true;
  ro.iP2 = plat::_wtoi(str.c_str() + kiSecond + 1);
  const size_t kiTail = str.find(u'.', kiSecond + 1);
  if (kiTail != std::u16string::npos) ro.csTail = CXString(str.substr(kiTail + 1, cchTailLimit).c_str());
  return true;
}

void JdsPrepare(CSNMPTransaction& ro, const CXString& krcsCommunity) {
  if (krcsCommunity.IsEmpty()) return;
  std::string str;
  for (const WCHAR* p = krcsCommunity.GetLpcwstr(); *p != 0; ++p) str.push_back(static_cast<char>(*p & 0xFF));
  ro.initialize(str.c_str(), str.c_str());
}

// The records of one job row: the name and the second pointer from the
// first request, the rest from the second.
struct JdsRow {
  CXString csName;
  CXString csOwner;
  DM::tagValueEnum eState = DM::VAL_UNSPECIFIED;
  CXString csTime;
  int iCopies = 0;
};
JdsRow JdsReadRow(CSNMPTransaction& roSnmp, const CXString& krcsAddress, const SimpleOID& kroWalked,
                  const JdsRowIndex& kro, const CXString& krcsRowTail, bool fCompleted) {
  const char16_t kszRowPattern[] = u"%s.%d.%d.%s";
  JdsRow oRow;
  CSimpleOIDList oFirst;
  oFirst.AddOID(CXString::FormatString(u"%s.%d.%d.3", kszTextTable, kro.iP1, kroWalked.iValue).GetLpcwstr(),
                SimpleOID::ANSWER_TEXT);
  oFirst.AddOID(JdsFormat(kszRowPattern, CXString(kszJobOwnerPointer), kro.iP1, kro.iP2, krcsRowTail).GetLpcwstr(),
                SimpleOID::ANSWER_NUMBER);
  oFirst.AddOID(JdsFormat(kszRowPattern, CXString(kszJobColumn4), kro.iP1, kro.iP2, krcsRowTail).GetLpcwstr());
  roSnmp.ExecuteMultOID(krcsAddress.GetLpcwstr(), &oFirst);
  oRow.csName = CXString(oFirst[0].szValue);
  const int kiV6 = oFirst[1].iValue;
  CSimpleOIDList oSecond;
  oSecond.AddOID(CXString::FormatString(u"%s.%d.%d.3", kszTextTable, kro.iP1, kiV6).GetLpcwstr(), SimpleOID::ANSWER_TEXT);
  const char16_t* const kapszCompleted[] = {kszJobState, kszCompletionTime, kszJobStateBits};
  const char16_t* const kapszActive[] = {kszJobState, kszSubmissionTime, kszCopies};
  // The state, the time (DateAndTime octets) and a number.
  const SimpleOID::AnswerKind kaeKinds[] = {SimpleOID::ANSWER_NUMBER, SimpleOID::ANSWER_TEXT, SimpleOID::ANSWER_NUMBER};
  int iColumn = 0;
  for (const char16_t* pszColumn : fCompleted ? kapszCompleted : kapszActive)
    oSecond.AddOID(JdsFormat(kszRowPattern, CXString(pszColumn), kro.iP1, kro.iP2, krcsRowTail).GetLpcwstr(),
                   kaeKinds[iColumn++]);
  roSnmp.ExecuteMultOID(krcsAddress.GetLpcwstr(), &oSecond);
  oRow.csOwner = CXString(oSecond[0].szValue);
  oRow.csTime = JobStatus::ConvertSnmpDateAndTime(oSecond[2]);
  if (fCompleted) {
    oRow.eState = JobStatus::ConvertSnmpJobState(oSecond[1].iValue, true, oSecond[3].iValue);
  } else {
    oRow.eState = JobStatus::ConvertSnmpJobState(oSecond[1].iValue, false, 0);
    oRow.iCopies = oSecond[3].iValue;
  }
  return oRow;
}

void JdsAppend(const JdsRow& kro, bool fCompleted, const CXString& krcsKey, std::list<JobStatus::_ActiveJob>& rlActive,
               std::list<JobStatus::_CompletedJob>& rlCompleted) {
  if (fCompleted) {
    JobStatus::_CompletedJob o;
    o.JobName = kro.csName;
    o.JobOwner = kro.csOwner;
    o.JobStateReason = kro.eState;
    o.JobCompleteTime = kro.csTime;
    rlCompleted.push_back(o);
  } else {
    JobStatus::_ActiveJob o;
    o.JobName = kro.csName;
    o.JobOwner = kro.csOwner;
    o.JobStateReason = kro.eState;
    o.Copies = kro.iCopies;
    o.JobSubmitTime = kro.csTime;
    o.DeviceJobId = krcsKey;
    rlActive.push_back(o);
  }
}

}  // namespace

DM::tagValueEnum JobStatus::ConvertSnmpJobState(int iDeviceState, bool fCompleted, int iStateBits) {
  if (fCompleted && (iStateBits & 0x380) != 0) return DM::VAL_JOB_STATE_7;
  switch (iDeviceState) {
    case 3:
    case 7:
      return DM::VAL_JOB_STATE_5;
    case 6:
      return DM::VAL_JOB_STATE_3;
    case 8:
    case 11:
    case 12:
      return DM::VAL_JOB_STATE_4;
    case 13:
      return DM::VAL_JOB_STATE_6;
    case 17:
      return DM::VAL_JOB_STATE_9;
    case 99:
      return DM::VAL_JOB_STATE_7;
    default:
      return DM::VAL_UNSPECIFIED;
  }
}

CXString JobStatus::ConvertSnmpDateAndTime(const SimpleOID& kroAnswer) {
  if (kroAnswer.iLength < 7) return CXString();
  int aiOctet[7] = {};
  for (int i = 0; i < 7; ++i) aiOctet[i] = kroAnswer.szValue[i] & 0xFF;
  struct tm tmTime = {};
  tmTime.tm_year = aiOctet[0] * 256 + aiOctet[1] - 1900;
  tmTime.tm_mon = aiOctet[2] - 1;
  tmTime.tm_mday = aiOctet[3];
  tmTime.tm_hour = aiOctet[4];
  tmTime.tm_min = aiOctet[5];
  tmTime.tm_sec = aiOctet[6];
  return XDateTime(tmTime).FormatTime(u"%Y-%m-%dT%H:%M:%S");
}

bool JobStatus::ReadTarvosJobPage(const ByteBuffer& krbufPage, bool fActive, std::list<_ActiveJob>& rlActive,
                                  std::list<_CompletedJob>& rlCompleted) {
  const char16_t* kpszList = fActive ? u"activeJobs" : u"completedJobs";
  if (krbufPage.getAsStringValueFromAnsiBuffer().Find((std::u16string(u"<") + kpszList + u">").c_str()) < 0)
    return false;
  MicrosoftXmlParser oParser(CXString(u"Don't know"), false);
  oParser.parse(krbufPage.getLpbyte(), krbufPage.getDword());
  std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
  std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
  if (!apoRoot->isValid()) return true;
  std::unique_ptr<XmlDomNode> apoRootNode = apoRoot->getNode();
  std::unique_ptr<XmlDomNode> apoList = apoRootNode->FindNamedChildElementNodeRecursive(CXString(kpszList), 0);
  if (!apoList || !apoList->isValid()) return true;
  for (std::unique_ptr<XmlDomNode> apoJob = apoList->getFirstChild(); apoJob && apoJob->isValid();
       XmlDomNode::StepToNextSibling(apoJob)) {
    if (!apoJob->isElementNode() || !CXString::CXStringEqualsWideString(apoJob->getNodeName(), u"job")) continue;
    CXString csText;
    if (fActive) {
      _ActiveJob o;
      JdsChildText(*apoJob, u"clientjobID", o.ClientJobId);
      JdsChildText(*apoJob, u"jobName", o.JobName);
      JdsChildText(*apoJob, u"jobOwner", o.JobOwner);
      if (JdsChildText(*apoJob, u"activeReason", csText)) o.JobStateReason = JdsReason(csText);
      if (JdsChildText(*apoJob, u"submissionTime", csText)) o.JobSubmitTime = JdsLocalTime(csText);
      if (JdsChildText(*apoJob, u"copies", csText)) o.Copies = plat::_wtoi(csText.GetLpcwstr());
      JdsChildText(*apoJob, u"jobID", o.DeviceJobId);
      rlActive.push_back(o);
    } else {
      _CompletedJob o;
      JdsChildText(*apoJob, u"clientjobID", o.ClientJobId);
      JdsChildText(*apoJob, u"jobName", o.JobName);
      JdsChildText(*apoJob, u"jobOwner", o.JobOwner);
      if (JdsChildText(*apoJob, u"completionReason", csText)) o.JobStateReason = JdsReason(csText);
      if (JdsChildText(*apoJob, u"completionTime", csText)) o.JobCompleteTime = JdsLocalTime(csText);
      rlCompleted.push_back(o);
    }
  }
  return true;
}

bool JobStatus::GetTarvosJobStatus(std::list<_ActiveJob>& rlActive, std::list<_CompletedJob>& rlCompleted) {
  try {
    XHttp oHttp(m_hStopEvent, 5000, nullptr);
    ByteBuffer bufCompleted;
    HTTP_REQ_STATUS eStatus =
        oHttp.DownloadHttpContent(m_sPort.GetLpcwstr(), kszCompletedPage, bufCompleted, true, nullptr, nullptr);
    m_bStopLooping = false;
    if (eStatus == HTTP_REQ_REFUSED_OR_STOPPED) {
      m_bStopLooping = true;
      return false;
    }
    // A page the device could not give leaves its list empty: the cycle counts.
    if (eStatus == HTTP_REQ_SUCCESS && !bufCompleted.empty() &&
        !ReadTarvosJobPage(bufCompleted, false, rlActive, rlCompleted))
      return false;
    ByteBuffer bufActive;
    eStatus = oHttp.DownloadHttpContent(m_sPort.GetLpcwstr(), kszActivePage, bufActive, true, nullptr, nullptr);
    if (eStatus == HTTP_REQ_REFUSED_OR_STOPPED) {
      m_bStopLooping = true;
      return false;
    }
    if (eStatus != HTTP_REQ_SUCCESS || bufActive.empty()) return true;
    return ReadTarvosJobPage(bufActive, true, rlActive, rlCompleted);
  } catch (const std::exception&) {
    return false;
  }
}

bool JobStatus::GetPellorJobStatus(std::list<_ActiveJob>& rlActive, std::list<_CompletedJob>& rlCompleted) {
  CSNMPTransaction oSnmp(nullptr);
  JdsPrepare(oSnmp, m_sReadCommunityName);
  // The completed jobs live in the partition of the device entry of that type.
  CXString csPartitionEntry;
  SnmpWalk::Walk(
      oSnmp, m_sPort, CXString(kszDeviceType),
      [&](const SimpleOID& kro) {
        if (CXString(kro.szValue).Compare(kszCompletedJobsDevice) != 0) return true;
        csPartitionEntry = CXString(kro.szOID);
        return false;
      },
      SimpleOID::ANSWER_IDENTIFIER);
  if (csPartitionEntry.IsEmpty()) return false;
  const std::u16string strEntry(csPartitionEntry.GetLpcwstr());
  const size_t kiLastDot = strEntry.rfind(u'.');
  if (kiLastDot == std::u16string::npos || kiLastDot == 0) return false;
  const int kiCompletedPartition = plat::_wtoi(strEntry.c_str() + kiLastDot + 1);
  if (kiCompletedPartition == -1) return false;

  const CXString kcsColumn(kszJobNamePointer);
  bool fFirstRow = true;
  std::u16string strMiddle;
  SnmpWalk::Walk(oSnmp, m_sPort, kcsColumn, [&](const SimpleOID& kroWalked) {
    JdsRowIndex oIndex;
    if (!JdsReadRowIndex(kroWalked.szOID, kcsColumn, 200, oIndex)) return false;
    const std::u16string strTail(oIndex.csTail.GetLpcwstr());
    if (fFirstRow) {
      // The middle: the tail up to its last ".58" component.
      fFirstRow = false;
      for (size_t i = strTail.size() >= 3 ? strTail.size() - 3 : std::u16string::npos; i != std::u16string::npos && i > 0;
           --i) {
        if (strTail.compare(i, 3, u".58") == 0 && (i + 3 == strTail.size() || strTail[i + 3] == u'.')) {
          strMiddle = strTail.substr(0, i);
          break;
        }
      }
    }
    // The key follows the middle and ".58."; a row without them is keyed,
    // and asked, by its whole tail.
    CXString csKey, csRowTail;
    if (!strMiddle.empty() && strTail.compare(0, strMiddle.size() + 4, strMiddle + u".58.") == 0) {
      csKey = CXString(strTail.substr(strMiddle.size() + 4, 40).c_str());
      csRowTail = CXString::FormatString(u"%s.58.%s", strMiddle.c_str(), csKey.GetLpcwstr());
    } else {
      csKey = CXString(strTail.substr(0, 40).c_str());
      csRowTail = csKey;
    }
    const bool kfCompleted = oIndex.iP1 == kiCompletedPartition;
    const JdsRow koRow = JdsReadRow(oSnmp, m_sPort, kroWalked, oIndex, csRowTail, kfCompleted);
    if (!koRow.csName.IsEmpty() || !koRow.csOwner.IsEmpty() || koRow.eState != DM::VAL_UNSPECIFIED)
      JdsAppend(koRow, kfCompleted, csKey, rlActive, rlCompleted);
    return true;
  }, SimpleOID::ANSWER_NUMBER);
  return true;
}

bool JobStatus::GetFennickJobStatus(std::list<_ActiveJob>& rlActive, std::list<_CompletedJob>& rlCompleted) {
  CSNMPTransaction oSnmp(nullptr);
  JdsPrepare(oSnmp, m_sReadCommunityName);
  const CXString kcsColumn(kszJobNamePointer);
  SnmpWalk::Walk(oSnmp, m_sPort, kcsColumn, [&](const SimpleOID& kroWalked) {
    JdsRowIndex oIndex;
    if (!JdsReadRowIndex(kroWalked.szOID, kcsColumn, 240, oIndex)) return false;
    const bool kfCompleted = oIndex.iP1 == kiFennickCompletedPartition;
    const JdsRow koRow = JdsReadRow(oSnmp, m_sPort, kroWalked, oIndex, oIndex.csTail, kfCompleted);
    JdsAppend(koRow, kfCompleted, oIndex.csTail, rlActive, rlCompleted);
    return true;
  }, SimpleOID::ANSWER_NUMBER);
  return true;
}
