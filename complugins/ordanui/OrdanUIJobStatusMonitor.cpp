// The start of the job-status monitor for a job that passed its checks.
#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "PlatformLogon.h"
#include "UiDesktop.h"
#include "CXString.h"
#include "DeviceSettingsManager.h"
#include "OrdanDebugMsg.h"
#include "OrdanUI.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "PrintJob.h"
#include "Printer.h"
#include "ProductData.h"
#include "Spooler.h"
#include "User.h"
#include "WorkflowBase.h"
#include "XDevmode.h"
#include "XProcess.h"

namespace {

// A double quote would shift every later field of the line.
CXString MonitorField(const CXString& krcs) {
  // The argument is const, so the change is made on a copy. One character replaces one character,
  // which keeps the length: A "B" becomes A 'B', and an empty text stays empty.
  std::u16string str(krcs.GetLpcwstr(), krcs.GetLength());
  for (char16_t& rch : str)
    if (rch == u'"') rch = u'\'';
  return CXString(str.c_str(), int(str.size()));
}

}  // namespace

// Fills one of two layouts, chosen by whether the key is empty. With a key the order is printer,
// key, document, host; without one the document moves up to second place and an empty quoted field
// stands third, so the host is fourth in both. The path goes in as given, without the quote
// filter.
CXString OrdanUI::BuildJobStatusMonitorCommandLine(const CXString& krcsPath, const CXString& krcsPrinter,
                                                   const CXString& krcsKey, const CXString& krcsDocument,
                                                   const CXString& krcsHost, const CXString& krcsWindow) {
  const CXString kcsPrinter = MonitorField(krcsPrinter), kcsKey = MonitorField(krcsKey),
                 kcsDocument = MonitorField(krcsDocument), kcsHost = MonitorField(krcsHost),
                 kcsWindow = MonitorField(krcsWindow);
  if (kcsKey.IsEmpty())
    return OrdanUtilities::SafeFormatString(u"%s \"%s\" \"%s\" \"\" \"%s\" %s\"", krcsPath.GetLpcwstr(),
                                            kcsPrinter.GetLpcwstr(), kcsDocument.GetLpcwstr(), kcsHost.GetLpcwstr(),
                                            kcsWindow.GetLpcwstr());
  return OrdanUtilities::SafeFormatString(u"%s \"%s\" \"%s\" \"%s\" \"%s\"%s\"", krcsPath.GetLpcwstr(),
                                          kcsPrinter.GetLpcwstr(), kcsKey.GetLpcwstr(), kcsDocument.GetLpcwstr(),
                                          kcsHost.GetLpcwstr(), kcsWindow.GetLpcwstr());
}

// Works in two halves: first it gathers facts from the job, the device, the user and the product
// into one verdict, kfLaunch, then it builds the line and starts the monitor. Each refusal is a
// plain return, so the caller is not told whether a monitor was started.
void OrdanUI::LaunchJobStatusMonitorIfAllowed(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter,
                                              HDC hdc, DWORD dwJobId, DEVMODEW* pJobDevmode) {
  Printer oPrinter(hPrinter);
  DeviceSettingsManager oDevice(oPrinter);
  XDevmode oJob;
  // The job's own settings count only if there is a DEVMODE and it could be read. Otherwise
  // JobOption answers 0 for each feature and the job's items are not searched.
  const bool kfJobSettings = pJobDevmode != nullptr && oJob.Initialize(pJobDevmode);
  auto JobOption = [&](int32_t iFeature) {
    return kfJobSettings ? oJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(iFeature), LONG(0)) : 0;
  };
  CXString csHost;
  bool fHostFromJob = false;
  const ByteBuffer* kpbufHostKind = kfJobSettings ? oJob.FindItem(15) : nullptr;
  // Three outcomes: without item 15 the printer is asked for its address; with a value other than
  // 4 the host comes from item 14; with 4, or fewer than four bytes, csHost stays empty and the
  // launch is refused below. The bytes are read lowest first, so 04 00 00 00 is 4.
  if (kpbufHostKind == nullptr) {
    oPrinter.GetCurrentPrinterIPOrHost(hPrinter, csHost, &oDevice.GetAttributeBytesIndexedListRef());
  } else if (kpbufHostKind->size() >= 4 &&
             (DWORD((*kpbufHostKind)[0]) | DWORD((*kpbufHostKind)[1]) << 8 | DWORD((*kpbufHostKind)[2]) << 16 |
              DWORD((*kpbufHostKind)[3]) << 24) != 4) {
    if (const ByteBuffer* kpbufHost = oJob.FindItem(14)) {
      csHost = kpbufHost->getAsStringValue();
      fHostFromJob = true;
    }
  }
  const CXString kcsOutputFile = ReadJobDataText(hPrinter, hdc, 3);
  User oUser;
  bool fNotify = oUser.GetUserDataBooleanFromRegistry(CXString(u"Trackwell"), CXString(u"NotifyOnCompletedJobs"),
                                                      true, false);
  // The second registry value is read only when the first is false, as either one is enough.
  if (!fNotify)
    fNotify = oUser.GetUserDataBooleanFromRegistry(CXString(u"Trackwell"), CXString(u"NotifyOnOtherJobs"), true,
                                                   false);
  ByteBuffer bufSideJob;
  // A nonzero bit anywhere in the first four bytes makes this a side job: 00 00 01 00 does, 00 00
  // 00 00 does not. A missing or shorter item counts as no side job.
  const bool kfSideJob = ReadJobDataItem(hPrinter, hdc, 11, bufSideJob) && bufSideJob.size() >= 4 &&
                         (bufSideJob[0] | bufSideJob[1] | bufSideJob[2] | bufSideJob[3]) != 0;
  const CXString kcsPort = ReadJobDataText(hPrinter, hdc, 101);
  // Product data is asked for only from an initialised workflow. Without it the family is 0 and
  // the model-independent test is false.
  ProductData* poProduct = roWorkflow.IsWorkflowInitialized() ? roWorkflow.GetProductDataObj() : nullptr;
  const LONG klFamily = poProduct != nullptr ? LONG(poProduct->GetControllerFamily(false)) : 0;
  const bool kfModelIndependent =
      poProduct != nullptr && poProduct->GetPrinterProductUniqueId().Compare(u"UPD0") == 0;
  bool fNotification = oDevice.GetOptionValueFromAttributeBytes(
                           AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NOTIFICATION), LONG(0)) !=
                       DataModelIds::VAL_JOB_NOTIFICATION_OFF;
  // The device setting can only rule the notification out; the job must also enable one of the two
  // kinds. This is separate from fNotify, the user's own choice, and the launch needs both.
  if (fNotification)
    fNotification = JobOption(DataModelIds::FEAT_NOTIFY_FOR_COMPLETED_JOBS) ==
                        DataModelIds::VAL_NOTIFY_FOR_COMPLETED_JOBS_ENABLE ||
                    JobOption(DataModelIds::FEAT_NOTIFY_FOR_OTHER_JOBS) ==
                        DataModelIds::VAL_NOTIFY_FOR_OTHER_JOBS_ENABLE;
  const LONG klJobType = JobOption(DataModelIds::FEAT_JOB_TYPE);
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"Checking to see if we can launch Trackwell");
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"Printer Port = %s, File Name = %s",
              csHost.IsEmpty() ? u"NULL" : csHost.GetLpcwstr(),
              kcsOutputFile.IsEmpty() ? u"NULL" : kcsOutputFile.GetLpcwstr());
  bool fLdapFound = false;
  // The call fills fLdapFound, so it must stand before the test of that flag. Swapped, the flag
  // would still be false and kfLdap could not become true.
  const bool kfLdap = oDevice.GetBooleanValueFromAttributeBytes(
                          AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_LDAP_PRINT), &fLdapFound) &&
                      fLdapFound;
  // Every term must hold. Two controller families are refused whatever the job type, while a proof
  // job is refused on one family only. An output file, a side job or a cancelled job each stops
  // the launch, as does a port called NUL in any letter case.
  const bool kfLaunch =
      fNotification &&
      oDevice.GetOptionValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_COMMUNICATION), LONG(0)) !=
          DataModelIds::VAL_DEVICE_BIDI_COMMUNICATION_OFF &&
      klJobType != DataModelIds::VAL_JOB_TYPE_SECURE_PRINT && klJobType != DataModelIds::VAL_JOB_TYPE_DELAYED_PRINT &&
      klJobType != DataModelIds::VAL_JOB_TYPE_PERSONAL_PRINT && klJobType != DataModelIds::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT &&
      klJobType != DataModelIds::VAL_JOB_TYPE_SAVED_PRINT && klFamily != DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI &&
      !(klJobType == DataModelIds::VAL_JOB_TYPE_PROOF_PRINT && klFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) &&
      klFamily != DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON && klJobType != DataModelIds::VAL_JOB_TYPE_FAX &&
      !csHost.IsEmpty() && kcsOutputFile.IsEmpty() && fNotify &&
      !OrdanUtilities::MayBeANonInteractiveProcess() && !kfSideJob && !kfModelIndependent &&
      !m_fJobCancelled && kcsPort.CompareNoCase(u"NUL") != 0 && !kfLdap;
  if (!kfLaunch) return;

  WCHAR achUser[257] = {};
  DWORD cchUser = 257;
  // A failed lookup does not stop the launch; the key is then made with an empty user name.
  if (!GetUserNameW(achUser, &cchUser)) achUser[0] = 0;
  CXString csUser(achUser);
  const CXString kcsKey = PrintJob().GetGlinterPrintJobIDkey(hPrinter, dwJobId, csUser);
  const CXString kcsPath = PrintDriver().GetDriverFiles(hPrinter, PrintDriver::FT_JOB_STATUS_MONITOR, CXString());
  DWORD cbNeeded = 0;
  // The first call has no buffer and serves only to learn the size. The job can change or finish
  // before the second call, so that one is checked too, and a failure ends the launch quietly.
  GetJobW(hPrinter, dwJobId, 1, nullptr, 0, &cbNeeded);
  if (cbNeeded == 0) return;
  ByteBuffer bufJob(cbNeeded, 0);
  if (!GetJobW(hPrinter, dwJobId, 1, bufJob.data(), cbNeeded, &cbNeeded)) return;
  // The strings of the structure lie in bufJob itself, so the buffer must stay alive and unchanged
  // while kpJob is used.
  const auto* kpJob = reinterpret_cast<const JOB_INFO_1W*>(bufJob.data());
  const CXString kcsDocument(kpJob->pDocument != nullptr ? kpJob->pDocument : u"");
  // The platform keeps no active window per thread: the foreground one.
  HWND hWnd = GetForegroundWindow();
  // The handle travels as a decimal number: 0x000A0B2C becomes 658220. Window handles carry 32
  // significant bits, so the cast to int loses nothing.
  const CXString kcsWindow = OrdanUtilities::SafeFormatString(u"%d", int(reinterpret_cast<INT_PTR>(hWnd)));
  // Only a host named by the job is passed on. One found through the printer has served its
  // purpose in the launch test and is replaced by an empty field.
  const CXString kcsLine = BuildJobStatusMonitorCommandLine(kcsPath, CXString(oPrinter.GetPrinterName()), kcsKey,
                                                            kcsDocument, fHostFromJob ? csHost : CXString(),
                                                            kcsWindow);
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"Launching Trackwell (%s)", kcsLine.GetLpcwstr());
  // The monitor starts from its own path with an argument vector; no shell
  // ever reads the line.
  XProcess().SpawnProcess(kcsLine, 0, nullptr);
}
