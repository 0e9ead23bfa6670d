#include "JobStatus.h"

#include <exception>
#include <string>

#include "BasicExecutionContext.h"
#include "CSNMPTransaction.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "DateTimeFeatureRef.h"
#include "ExecutionContextLifetime.h"
#include "FeatureId.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "Number.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "Printer.h"
#include "SettingIdentifier.h"
#include "SimpleOID.h"
#include "SourceDataIntegratorInterfaces.h"
#include "Spooler.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TransactionRef.h"
#include "User.h"
#include "UtcTime.h"
#include "ValueId.h"
#include "XHttp.h"

namespace DM = DataModelIds;

namespace {

const char16_t kszGetJobsTemplate[] =
    u"get-jobs?attributes-charset=utf-8&attributes-natural-language=%s&which-jobs=all&job-originating-user-name=%s"
    u"&job-originating-user-domain=%s&my-jobs=false&limit=50&requested-attributes=date-time-at-creation,"
    u"date-time-at-completed,job-copies,job-id,job-id-from-client,job-name,job-originating-user-name,job-state,"
    u"job-state-reasons,job-uri,job-state-message,job-message-from-operator";
const char16_t kszJobK52Accounting[] = u"1.3.6.1.4.1.253.8.83.1.1.2.1.7.1";

FeatureId JsFeature(const char16_t* psz) { return FeatureId(CXString(psz)); }

CXString JsEncoded(const CXString& krcs) {
  std::u16string str(krcs.GetLpcwstr());
  XHttp::UnderscoreEncodeStringForUseAsUrlParameter(str);
  return CXString(str.c_str());
}

// The text without its first creation-time element.
CXString JsWithoutCreationTime(const ByteBuffer& krbuf) {
  CXString cs = krbuf.getAsStringValueFromAnsiBuffer();
  const int iOpen = cs.Find(u"<date-time-at-creation syntax");
  if (iOpen < 0) return cs;
  const int iClose = cs.Find(u"</date-time-at-creation>", iOpen);
  if (iClose >= 0) cs.Delete(iOpen, iClose + 24 - iOpen);
  return cs;
}

bool JsSameActive(const JobStatus::_ActiveJob& a, const JobStatus::_ActiveJob& b) {
  return a.ClientJobId.Compare(b.ClientJobId.GetLpcwstr()) == 0 && a.JobName.Compare(b.JobName.GetLpcwstr()) == 0 &&
         a.JobOwner.Compare(b.JobOwner.GetLpcwstr()) == 0 && a.JobStateReason == b.JobStateReason &&
         a.Copies == b.Copies && a.JobSubmitTime.Compare(b.JobSubmitTime.GetLpcwstr()) == 0 &&
         a.DeviceJobId.Compare(b.DeviceJobId.GetLpcwstr()) == 0;
}
bool JsSameCompleted(const JobStatus::_CompletedJob& a, const JobStatus::_CompletedJob& b) {
  return a.ClientJobId.Compare(b.ClientJobId.GetLpcwstr()) == 0 && a.JobName.Compare(b.JobName.GetLpcwstr()) == 0 &&
         a.JobOwner.Compare(b.JobOwner.GetLpcwstr()) == 0 && a.JobStateReason == b.JobStateReason &&
         a.JobCompleteTime.Compare(b.JobCompleteTime.GetLpcwstr()) == 0;
}

bool JsIsSnmpJobFamily(DM::tagValueEnum eFamily, bool fWithDarevi) {
  switch (eFamily) {
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE:   // kvnd-discovery
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK:  // kvnd-ferrow
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_A1:
      return true;
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI:
      return fWithDarevi;
    default:
      return false;
  }
}

}  // namespace

JobStatus::_ActiveJob::_ActiveJob() : JobStateReason(DM::VAL_UNSPECIFIED), Copies(1) {}

JobStatus::_CompletedJob::_CompletedJob() : JobStateReason(DM::VAL_UNSPECIFIED) {}

JobStatus::JobStatus(CXString sReadCommunityName, CXString sWriteCommunityName)
    : ThreadedBidi(DM::EVENT_UPDATE_JOB_STATUS_DATA, DATA_MODEL_REQUIRED, CXString(u"XJobStatus"), 1, 600),
      m_sNaturalLanguage(u"en-us"),
      m_sReadCommunityName(sReadCommunityName),
      m_sWriteCommunityName(sWriteCommunityName),
      m_bJobDataChanged(true),
      m_pSourceObserverInterfaces(nullptr),
      m_pSourceDataIntegratorInterfaces(nullptr),
      m_dwCancelSettleMs(2000) {}

JobStatus::~JobStatus() { ShutDownThreads(); }

bool JobStatus::IsQlnkProduct() { return m_oProductData.GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank() == 0; }

DM::tagValueEnum JobStatus::ControllerFamily() { return m_oProductData.GetControllerFamily(true); }

bool JobStatus::DoesPrinterTrackJobs(ProductData& roProductData) {
  if (roProductData.GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank() == 0) return true;
  const DM::tagValueEnum keFamily = roProductData.GetControllerFamily(true);
  if (keFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) return roProductData.GetPlatformVersion() >= 3.0;
  if (!JsIsSnmpJobFamily(keFamily, false)) return false;
  // The printer's product code where there is a printer, as every download object reads it.
  const HANDLE khPrinter = roProductData.GetAssociatedPrinterHandle();
  const CXString kcsProduct = khPrinter == nullptr || khPrinter == INVALID_HANDLE_VALUE
                                  ? roProductData.GetPrinterProductUniqueId()
                                  : Printer(khPrinter).GetPrinterProductUniqueIdFromIniFile();
  return !ConfiguredProductCodes::IsListed(ConfiguredProductCodes::JOB_LIST_NOT_KEPT, kcsProduct);
}

bool JobStatus::DoesPrinterTrackJobs() {
  if (m_hPrinter == nullptr) return false;
  return DoesPrinterTrackJobs(m_oProductData);
}

bool JobStatus::ProceedWithBidi() {
  m_bCacheIsStale = false;
  if (m_hPrinter == nullptr) return false;
  return DoesPrinterTrackJobs(m_oProductData);
}

bool JobStatus::DoesK52DeviceSupportJobAccounting() {
  CSNMPTransaction oSnmp(nullptr);
  if (!m_sReadCommunityName.IsEmpty()) {
    const std::vector<char> vName = m_sReadCommunityName.GetAsMultiByte(0);
    oSnmp.initialize(vName.data(), vName.data());
  }
  CSimpleOIDList oList;
  oList.AddOID(kszJobK52Accounting, SimpleOID::ANSWER_NUMBER);
  return oSnmp.ExecuteMultOID(m_sPort.GetLpcwstr(), &oList) && oList[0].iValue == 3;
}

// --- the download ---

HANDLE JobStatus::RunDownloadThread() {
  TextResourceLoader::Initialize(m_hPrinter, false);
  m_sNaturalLanguage = TextResourceLoader::GetCurrentLanguage();
  return StartThread(&JobStatus::RunJobStatusDownload);
}

DWORD JobStatus::RunJobStatusDownload(LPVOID pvJobStatus) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_THREAD_JOB_STATUS_DOWNLOAD, CXString(__FILE__), CXString(u"RunJobStatusDownload"), DWORD(__LINE__), false,
      CXString()));
  // The framework starts the thread with its own part of the object.
  JobStatus* pJobStatusObj =
      pvJobStatus == nullptr ? nullptr : static_cast<JobStatus*>(static_cast<ThreadedBidi*>(pvJobStatus));
  X_ASSERT(pJobStatusObj, u"Invalid JobStatus object passed to RunJobStatusDownload");
  if (pJobStatusObj == nullptr) return 0;
  pJobStatusObj->m_oThreadTokenManager.SetThreadToken();
  try {
    pJobStatusObj->DownloadJobs();
  } catch (const std::exception&) {
    // The cycle is dropped; the lists and the change flag stay.
  }
  return 0;
}

void JobStatus::DownloadJobs() {
  std::list<_ActiveJob> lActive;
  std::list<_CompletedJob> lCompleted;
  if (IsQlnkProduct()) {
    GetQlnkJobStatus();
    return;
  }
  bool fTake = false;
  const DM::tagValueEnum keFamily = ControllerFamily();
  if (keFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) {
    if (m_oProductData.GetPlatformVersion() < 3.7) return;
    fTake = GetTarvosJobStatus(lActive, lCompleted);
  } else if (keFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK) {
    fTake = GetFennickJobStatus(lActive, lCompleted);
  } else if (JsIsSnmpJobFamily(keFamily, true)) {
    fTake = GetPellorJobStatus(lActive, lCompleted);
  } else {
    m_bJobDataChanged = false;
    return;
  }
  if (!fTake) return;
  bool fDiffers = lActive.size() != m_lActiveJobs.size() || lCompleted.size() != m_lCompletedJobs.size();
  for (auto itOld = m_lActiveJobs.begin(), itNew = lActive.begin(); !fDiffers && itOld != m_lActiveJobs.end();
       ++itOld, ++itNew)
    fDiffers = !JsSameActive(*itOld, *itNew);
  for (auto itOld = m_lCompletedJobs.begin(), itNew = lCompleted.begin();
       !fDiffers && itOld != m_lCompletedJobs.end(); ++itOld, ++itNew)
    fDiffers = !JsSameCompleted(*itOld, *itNew);
  if (fDiffers) m_bJobDataChanged = true;
  if (m_bJobDataChanged) {
    OwnedCriticalResource oLock(m_oCriticalResource);
    m_lActiveJobs.swap(lActive);
    m_lCompletedJobs.swap(lCompleted);
  }
}

bool JobStatus::GetQlnkJobStatus() {
  // A handle that answers no size is no printer. (The platform answers the
  // probe at level 4, its smallest; level 1 it does not know.)
  DWORD cbNeeded = 0;
  if (!GetPrinterW(m_hPrinter, 4, nullptr, 0, &cbNeeded) && cbNeeded == 0) return false;
  try {
    XHttp oHttp(m_hStopEvent, 10000, nullptr);
    User oUser(CXString(u"PrinterDriver"));
    CXString csDomain;
    if (!User::GetCurrentUsersDomain(csDomain)) csDomain.Empty();
    m_sNaturalLanguage = JsEncoded(m_sNaturalLanguage);
    const CXString csUser = JsEncoded(CXString());
    csDomain = JsEncoded(csDomain);
    csDomain = OrdanUtilities::EncodeURI(csDomain);
    const CXString csPath = CXString::FormatString(kszGetJobsTemplate, m_sNaturalLanguage.GetLpcwstr(),
                                                   csUser.GetLpcwstr(), csDomain.GetLpcwstr());
    ByteBuffer bufAnswer;
    const HTTP_REQ_STATUS keStatus =
        oHttp.DownloadHttpContent(m_sPort.GetLpcwstr(), csPath.GetLpcwstr(), bufAnswer, true, nullptr, nullptr);
    m_bStopLooping = false;
    if (keStatus == HTTP_REQ_REFUSED_OR_STOPPED) {
      m_bStopLooping = true;
      return false;
    }
    if (keStatus != HTTP_REQ_SUCCESS || bufAnswer.empty()) return false;
    if (bufAnswer.getAsStringValueFromAnsiBuffer().Find(u"<GetPrintJobsResponse") < 0) return false;
    if (bufAnswer.size() != m_oQlnkJobsAnswer.size() ||
        JsWithoutCreationTime(bufAnswer).Compare(JsWithoutCreationTime(m_oQlnkJobsAnswer).GetLpcwstr()) != 0) {
      m_bJobDataChanged = true;
      // A cancel on the monitor's thread asks whether there is an answer.
      OwnedCriticalResource oLock(m_oCriticalResource);
      m_oQlnkJobsAnswer = bufAnswer;
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// --- the model ---

bool JobStatus::UpdateDataModelWithBidiInfo() {
  if (!m_bJobDataChanged) return true;
  OwnedCriticalResource oLock(m_oCriticalResource);
  if (IsQlnkProduct() && !m_oQlnkJobsAnswer.empty()) {
    // Until the model has handed over its integrator there is nothing to
    // import into: the answer waits, still marked as new.
    SourceDataIntegratorInterfaces* pIntegrator = m_pSourceDataIntegratorInterfaces;
    if (pIntegrator == nullptr) return true;
    pIntegrator->ImportKmsfDocument(m_oQlnkJobsAnswer, false, std::vector<CXString>(), ValueId(DM::VAL_UNSPECIFIED),
                                    AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                    AttributeTranslator::E_ACTION_REPLACE);
    if (FeatureServices* pServices = m_pFeatureServices.load()) {
      auto& roServices = static_cast<DataModelFeatureServices&>(*pServices);
      const SettingIdentifier koUri(JsFeature(u"printer-uri"));
      if (roServices.IsFeatureSupported(koUri, true)) {
        ValueId oUri(DM::VAL_UNSPECIFIED);
        if (roServices.GetOptionFeature(koUri).GetValue(oUri, DM::E_ASSERT_IF_UNSUPPORTED))
          m_sPrinterUri = oUri.GetValueEnum() == DM::VAL_UNSPECIFIED ? CXString() : oUri.GetValueName();
      }
    }
    m_bJobDataChanged = false;
    return true;
  }
  if (m_pFeatureServices.load() == nullptr) return true;
  WriteDeviceJobs();
  m_bJobDataChanged = false;
  return true;
}

void JobStatus::WriteDeviceJobs() {
  auto& roServices = static_cast<DataModelFeatureServices&>(*m_pFeatureServices.load());
  const OdqUniquePtr<TransactionRef> kapoTransaction = roServices.GetOpenTransactionRef();
  roServices.BeginMassSet();
  std::vector<CXString> vsKeys;
  try {
    ListOfValuesRef oJobs = roServices.GetListOfValues(SettingIdentifier(JsFeature(u"job-object-attributes")));
    while (oJobs.GetNumItems() > 0) oJobs.DeleteItem(0u);
    int iJobId = 0;
    for (const _ActiveJob& kro : m_lActiveJobs) {
      const _ActiveJob* pActive = &kro;
      ListOfFeaturesRef oItem = oJobs.CreateListOfFeatures();
      oItem.GetStringFeature(JsFeature(u"job-name")).SetValue(pActive->JobName);
      oItem.GetStringFeature(JsFeature(u"job-originating-user-name")).SetValue(pActive->JobOwner);
      oItem.GetIntegerFeature(JsFeature(u"job-copies")).SetValue(pActive->Copies);
      oItem.GetIntegerFeature(JsFeature(u"job-id")).SetValue(iJobId++);
      oItem.GetOptionFeature(JsFeature(u"job-state")).SetValue(ValueId(ListedJobState(pActive->JobStateReason, false)),
                                                             true, false);
      oItem.GetStringFeature(JsFeature(u"job-id-from-client")).SetValue(pActive->ClientJobId);
      X_ASSERT(!pActive->JobSubmitTime.IsBlank(),
               u"Blank Time returned from SNMP in Get Active Jobs Request?  If this is a fennick controller product, "
               u"it's a known device issue.  If not, please let Tavrin know...");
      if (!pActive->JobSubmitTime.IsBlank()) {
        UtcTime oTime;
        if (oTime.SetWithIso8601String(pActive->JobSubmitTime, false))
          oItem.GetDateTimeFeature(JsFeature(u"date-time-at-creation")).SetValue(oTime);
      }
      vsKeys.push_back(pActive->DeviceJobId);
    }
    for (const _CompletedJob& kro : m_lCompletedJobs) {
      const _CompletedJob* pComplete = &kro;
      ListOfFeaturesRef oItem = oJobs.CreateListOfFeatures();
      oItem.GetIntegerFeature(JsFeature(u"job-id")).SetValue(Number(pComplete->ClientJobId, false).GetIntValue(0.499999));
      oItem.GetStringFeature(JsFeature(u"job-name")).SetValue(pComplete->JobName);
      oItem.GetStringFeature(JsFeature(u"job-originating-user-name")).SetValue(pComplete->JobOwner);
      oItem.GetOptionFeature(JsFeature(u"job-state"))
          .SetValue(ValueId(ListedJobState(pComplete->JobStateReason, true)), true, false);
      oItem.GetStringFeature(JsFeature(u"job-id-from-client")).SetValue(pComplete->ClientJobId);
      X_ASSERT(!pComplete->JobCompleteTime.IsBlank(),
               u"Blank Time returned from SNMP in Get Completed Jobs Request?  If this is a fennick controller "
               u"product, it's a known device issue.  If not, please let Tavrin know...");
      if (!pComplete->JobCompleteTime.IsBlank()) {
        UtcTime oTime;
        if (oTime.SetWithIso8601String(pComplete->JobCompleteTime, false))
          oItem.GetDateTimeFeature(JsFeature(u"date-time-at-completed")).SetValue(oTime);
      }
    }
  } catch (...) {
    roServices.EndMassSet();
    kapoTransaction->Close(false);
    throw;
  }
  roServices.EndMassSet();
  kapoTransaction->Close(true);
  // Cancels resolve their job numbers against what the model now shows.
  m_vsModelActiveJobKeys.swap(vsKeys);
}

bool JobStatus::UpdateDataModelWithCachedBidiInfo() { return false; }
bool JobStatus::ProvideCacheDataBytes(ByteBuffer&) { return false; }
bool JobStatus::UnpackCachedDataBytes(ByteBuffer&) { return false; }

void JobStatus::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_pSourceObserverInterfaces = &roObserverInterfaces;
}

void JobStatus::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void JobStatus::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  UpdateDataModel(m_pSourceObserverInterfaces, &roFeatureServices, m_pCapabilitiesIntegrator);
}

void JobStatus::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  ThreadedBidi::RegisterForCurrentSettingsChanges(roObserverInterfaces);
}

DM::tagValueEnum JobStatus::GetQlnkJobStatus(const DM::tagValueEnum& kreReason) {
  switch (static_cast<int>(kreReason)) {
    case DM::VAL_JOB_STATE_REASONS_PRINTER_STOPPED:              // printer-stopped
    case DM::VAL_JOB_STATE_REASONS_RESTARTABLE:              // job-restartable
    case DM::VAL_JOB_STATE_REASONS_SUSPENDED:                // job-suspended
    case DM::VAL_JOB_STATE_REASONS_SUSPENDED_BY_USER:        // job-suspended-by-user
    case DM::VAL_JOB_STATE_REASONS_PROOF_PRINT_WAIT:             // proof-print-wait
    case DM::VAL_JOB_STATE_REASONS_PASSWORD_WAIT:            // job-password-wait
    case DM::VAL_JOB_STATE_REASONS_RESOURCES_ARE_NOT_READY:      // resources-are-not-ready
    case DM::VAL_JOB_STATE_REASONS_SUSPENDED_BY_SYSTEM:      // job-suspended-by-system
    case DM::VAL_JOB_STATE_REASONS_HOLD_UNTIL_SPECIFIED:     // job-hold-until-specified
    case DM::VAL_JOB_STATE_REASONS_RESOURCES_ARE_NOT_SUPPORTED:  // resources-are-not-supported
    case DM::VAL_JOB_STATE_REASONS_SERVICE_OFF_LINE:             // service-off-line
    case DM::VAL_JOB_STATE_REASONS_SAVE_ERROR:               // job-save-error
    case DM::VAL_JOB_STATE_REASONS_HELD_ON_CREATE:           // job-held-on-create
      return DM::VAL_JOB_STATE_4;
    case DM::VAL_JOB_STATE_REASONS_INCOMING:           // job-incoming
    case DM::VAL_JOB_STATE_REASONS_INTERPRETING:       // job-interpreting
    case DM::VAL_JOB_STATE_REASONS_QUEUED_FOR_MARKER:  // job-queued-for-marker
    case DM::VAL_JOB_STATE_REASONS_PRINTING:           // job-printing
      return DM::VAL_JOB_STATE_5;
    case DM::VAL_JOB_STATE_REASONS_CANCELED_AT_DEVICE:    // job-canceled-at-device
    case DM::VAL_JOB_STATE_REASONS_CANCELED_BY_USER:      // job-canceled-by-user
    case DM::VAL_JOB_STATE_REASONS_CANCELED_BY_OPERATOR:  // job-canceled-by-operator
      return DM::VAL_JOB_STATE_7;
    case DM::VAL_JOB_STATE_REASONS_ABORTED_BY_SYSTEM_WITH_RESTRICTIONS:  // aborted-by-system-with-restrictions
    case DM::VAL_JOB_STATE_REASONS_ABORTED_BY_SYSTEM:                    // aborted-by-system
    case DM::VAL_JOB_STATE_REASONS_CONTEXT_BASED_RESTRICTIONS_VIOLATED:  // context-based-restrictions-violated
      return DM::VAL_JOB_STATE_8;
    case DM::VAL_JOB_STATE_REASONS_COMPLETED_WITH_RESTRICTIONS:  // job-completed-with-restrictions
    case DM::VAL_JOB_STATE_REASONS_COMPLETED_SUCCESSFULLY:       // job-completed-successfully
    case DM::VAL_JOB_STATE_REASONS_COMPLETED_WITH_ERRORS:        // job-completed-with-errors
    case DM::VAL_JOB_STATE_REASONS_COMPLETED_WITH_WARNINGS:      // job-completed-with-warnings
      return DM::VAL_JOB_STATE_9;
    // The SNMP routes store the state itself.
    case DM::VAL_JOB_STATE_3:
    case DM::VAL_JOB_STATE_4:
    case DM::VAL_JOB_STATE_5:
    case DM::VAL_JOB_STATE_6:
    case DM::VAL_JOB_STATE_7:
    case DM::VAL_JOB_STATE_8:
    case DM::VAL_JOB_STATE_9:
      return kreReason;
    // Anything else is no job state: the feature cannot hold it.
    default:
      return DM::VAL_UNSPECIFIED;
  }
}

DM::tagValueEnum JobStatus::ListedJobState(const DM::tagValueEnum& kreReason, bool fCompleted) {
  const DM::tagValueEnum keState = GetQlnkJobStatus(kreReason);
  if (keState != DM::VAL_UNSPECIFIED) return keState;
  return fCompleted ? DM::VAL_JOB_STATE_9 : DM::VAL_JOB_STATE_3;
}
