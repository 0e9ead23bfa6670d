// Cancelling a job and finding a completed job again, for the job-status
// monitor, on its thread.
#include <exception>
#include <string>

#include "CSNMPTransaction.h"
#include "JobStatus.h"
#include "OwnedCriticalResource.h"
#include "PlatformThreads.h"
#include "SimpleOID.h"
#include "TextResourceLoader.h"
#include "User.h"
#include "XHttp.h"

namespace DM = DataModelIds;

namespace {

const char16_t kszCancelJobTemplate[] =
    u"cancel-job?attributes-charset=utf-8&attributes-natural-language=%s&printer-uri=%s&job-id=%s"
    u"&job-originating-user-domain=%s&job-originating-user-name=%s";
const char16_t kszCancelJobNamePointer[] = u"1.3.6.1.4.1.253.8.59.6.1.1.5";
const char16_t kszOperationCommand[] = u"1.3.6.1.4.1.253.8.76.3.2.1.1";
const char16_t kszOperationResult[] = u"1.3.6.1.4.1.253.8.76.3.2.1.2";
// jmJobIDJobIndex of the Job Monitoring MIB (RFC 2707).
const char16_t kszJobMonitoringJobIndex[] = u"1.3.6.1.4.1.2699.1.1.1.2.1.1.3";
constexpr int kiCancelCommand = 1414;

CXString JcEncoded(const CXString& krcs) {
  std::u16string str(krcs.GetLpcwstr());
  XHttp::UnderscoreEncodeStringForUseAsUrlParameter(str);
  return CXString(str.c_str());
}

void JcPrepare(CSNMPTransaction& ro, const CXString& krcsCommunity) {
  if (krcsCommunity.IsEmpty()) return;
  std::string str;
  for (const WCHAR* p = krcsCommunity.GetLpcwstr(); *p != 0; ++p) str.push_back(static_cast<char>(*p & 0xFF));
  ro.initialize(str.c_str(), str.c_str());
}

int JcDots(const std::u16string& krstr) {
  int n = 0;
  for (char16_t c : krstr) n += c == u'.' ? 1 : 0;
  return n;
}

}  // namespace

int JobStatus::TerminateJob(int iJob) {
  if (IsQlnkProduct()) {
    // The download and model threads replace the answer and the URI under the lock.
    bool fAnswered = false;
    CXString csPrinterUri;
    {
      OwnedCriticalResource oLock(m_oCriticalResource);
      fAnswered = !m_oQlnkJobsAnswer.empty();
      csPrinterUri = m_sPrinterUri;
    }
    if (fAnswered) return TerminateJob_Qlnk(csPrinterUri, CXString::FormatString(u"%d", iJob));
  }
  const DM::tagValueEnum keFamily = ControllerFamily();
  switch (keFamily) {
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE:   // kvnd-discovery
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK:  // kvnd-ferrow
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_A1:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI:
      break;
    default:
      return 0;
  }
  CXString csKey;
  {
    // The job numbers are those the model shows: the list it last took.
    OwnedCriticalResource oLock(m_oCriticalResource);
    if (iJob < 0 || static_cast<size_t>(iJob) >= m_vsModelActiveJobKeys.size()) return 0;
    csKey = m_vsModelActiveJobKeys[static_cast<size_t>(iJob)];
  }
  return TerminateJob_SNMP(csKey);
}

int JobStatus::TerminateJob_Qlnk(const CXString& krcsPrinterUri, const CXString& krcsJobId) {
  try {
    TextResourceLoader::Initialize(m_hPrinter, false);
    const CXString csLanguage = TextResourceLoader::GetCurrentLanguage();
    XHttp oHttp(m_hStopEvent, nullptr);
    User oUser(CXString(u"PrinterDriver"));
    CXString csUser, csDomain;
    if (!User::GetCurrentUserName(csUser)) csUser.Empty();
    if (!User::GetCurrentUsersDomain(csDomain)) csDomain.Empty();
    const CXString csPath = CXString::FormatString(
        kszCancelJobTemplate, JcEncoded(csLanguage).GetLpcwstr(), JcEncoded(krcsPrinterUri).GetLpcwstr(),
        JcEncoded(krcsJobId).GetLpcwstr(), JcEncoded(csDomain).GetLpcwstr(), JcEncoded(csUser).GetLpcwstr());
    ByteBuffer bufAnswer;
    const HTTP_REQ_STATUS keStatus =
        oHttp.DownloadHttpContent(m_sPort.GetLpcwstr(), csPath.GetLpcwstr(), bufAnswer, true, nullptr, nullptr);
    if (keStatus == HTTP_REQ_REFUSED_OR_STOPPED) {
      m_bStopLooping = true;
      return 0;
    }
    if (keStatus == HTTP_REQ_FAILED) return -100;
    if (keStatus != HTTP_REQ_SUCCESS || bufAnswer.empty()) return 0;
    const CXString csAnswer = bufAnswer.getAsStringValueFromAnsiBuffer();
    if (csAnswer.Find(u"<status-code syntax=\"enum\">0x0000</status-code>") >= 0 ||
        csAnswer.Find(u"<status-code syntax=\"enum\">0</status-code>") >= 0)
      return 0;
    return -1;
  } catch (const std::exception&) {
    return -1;
  }
}

int JobStatus::TerminateJob_SNMP(const CXString& krcsDeviceJobKey) {
  CSNMPTransaction oReader(nullptr), oWriter(nullptr);
  JcPrepare(oReader, m_sReadCommunityName);
  JcPrepare(oWriter, m_sWriteCommunityName);
  std::u16string strSuffix;
  const std::u16string kstrKey(krcsDeviceJobKey.GetLpcwstr());
  if (ControllerFamily() == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK) {
    strSuffix = u".101.8." + kstrKey;
  } else {
    SimpleOID oRow;
    oRow.SetOID(kszCancelJobNamePointer);
    if (!oReader.ExecuteGetNextOID(m_sPort.GetLpcwstr(), nullptr, &oRow)) return -1;
    const std::u16string kstrRow(oRow.szOID), kstrColumn(kszCancelJobNamePointer);
    const size_t kiColumn = kstrRow.find(kstrColumn);
    if (kiColumn == std::u16string::npos) return -1;
    size_t iIndex = kiColumn + kstrColumn.size();
    if (iIndex < kstrRow.size() && kstrRow[iIndex] == u'.') ++iIndex;
    const std::u16string kstrIndex = kstrRow.substr(iIndex, 256);
    // The middle starts at the '.' that ends the second component and ends
    // before the first ".58" component after it.
    std::u16string strMiddle;
    const size_t kiFirstDot = kstrIndex.find(u'.');
    if (kiFirstDot != std::u16string::npos) {
      size_t iMiddle = kiFirstDot + 1;
      while (iMiddle < kstrIndex.size() && kstrIndex[iMiddle] != u'.') ++iMiddle;
      for (size_t i = iMiddle; i < kstrIndex.size(); ++i) {
        if (kstrIndex.compare(i, 3, u".58") == 0 && (i + 3 == kstrIndex.size() || kstrIndex[i + 3] == u'.')) {
          strMiddle = kstrIndex.substr(iMiddle, i - iMiddle);
          break;
        }
      }
    }
    const int kiCount = JcDots(strMiddle) + JcDots(kstrKey) + 2;
    strSuffix = u".1." + std::u16string(CXString::FormatString(u"%d", kiCount).GetLpcwstr()) + strMiddle + u".58." +
                kstrKey;
  }
  SimpleOID oCommand;
  oCommand.SetOID((std::u16string(kszOperationCommand) + strSuffix).c_str());
  oCommand.iType = 2;
  oCommand.iValue = kiCancelCommand;
  oCommand.iLength = 4;
  if (!oWriter.ExecuteSetOneOID(m_sPort.GetLpcwstr(), &oCommand)) return -100;
  Sleep(m_dwCancelSettleMs);
  SimpleOID oResult;
  oResult.SetOID((std::u16string(kszOperationResult) + strSuffix).c_str());
  return oReader.ExecuteOneOID(m_sPort.GetLpcwstr(), &oResult);
}

bool JobStatus::FindTarvosCompletedJob(_CompletedJob& roJob) {
  const double kdVersion = m_oProductData.GetPlatformVersion();
  bool fListEmpty = true;
  {
    OwnedCriticalResource oLock(m_oCriticalResource);
    if (kdVersion >= 3.7) {
      for (const _CompletedJob& kro : m_lCompletedJobs) {
        if (kro.ClientJobId.CompareNoCase(roJob.ClientJobId.GetLpcwstr()) != 0) continue;
        roJob = kro;
        return true;
      }
    }
    fListEmpty = m_lCompletedJobs.empty();
  }
  if (!fListEmpty || kdVersion > 3.7) return false;
  std::u16string strOid = std::u16string(kszJobMonitoringJobIndex) + u".48";
  for (const WCHAR* p = roJob.ClientJobId.GetLpcwstr(); *p != 0; ++p)
    strOid += CXString::FormatString(u".%d", static_cast<int>(*p)).GetLpcwstr();
  CSNMPTransaction oReader(nullptr);
  JcPrepare(oReader, m_sReadCommunityName);
  SimpleOID oRecord;
  oRecord.SetOID(strOid.c_str());
  if (!oReader.ExecuteOneOID(m_sPort.GetLpcwstr(), &oRecord)) return false;
  roJob.JobStateReason = DM::VAL_JOB_STATE_9;
  return true;
}
