// The start of a document and of its job, the cancelling of a job, and the
// end and abort of a document.
#include <exception>
#include <memory>
#include <string>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "BasicSetUpChoices.h"
#include "ByteBuffer.h"
#include "DllManagerThread.h"
#include "DlgplugLifetime.h"
#include "DriverCallScope.h"
#include "DriverLoadedContext.h"
#include "FeatureId.h"
#include "OperatingSystem.h"
#include "ProcmonDiagnosticCounter.h"
#include "ProductData.h"
#include "RegistryKey.h"
#include "CXString.h"
#include "ClientJobDataReaderWriter.h"
#include "ClientJobDataVerticalFeature.h"
#include "CoreDriverDocumentEvents.h"
#include "DeviceSettingsManager.h"
#include "JobDataEscape.h"
#include "MSDeviceCapabilities.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUI.h"
#include "OrdanUtilities.h"
#include "Application.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "Spooler.h"
#include "SpoolerQueries.h"
#include "User.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "PrintWarningVerticalFeature.h"
#include "WatermarkVerticalFeature.h"
#include "WorkflowBase.h"
#include "ZevOzeVerticalFeature.h"
#include "XDevmode.h"
#include "AdvSecurePrintVerticalFeature.h"
#include "ApplicationFeatureServices.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "CACVerticalFeature.h"
#include "JobAccountingVerticalFeature.h"
#include "LDAPPrintVerticalFeature.h"
#include "LayoutFeatureManager.h"
#include "MsFeatureManager.h"
#include "OrdanException.h"
#include "OrdanUIPrompts.h"
#include "PasscodeManager.h"
#include "PrintTimeJobData.h"
#include "TextResourceLoader.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "UserPreferenceVerticalFeature.h"
#include "ValueId.h"

namespace {

// The capability bits asked of the driver before job data is touched. The answer goes into each
// VirtualizedPDevJobDataMgr made here, and IsVirtualPdevLanguage tests the same answer, so both
// judge a printer by one mask.
constexpr ULONGLONG kullDocStartPdlMask = 0x807C0;
constexpr WORD kwPrivateItemDefaultSource = 11;
constexpr WORD kwPrivateItemUserName = 4;
constexpr DWORD kdwWideWorkflow = 2;
constexpr UINT kuMessageBoxTopmost = 0x00040000u;
// "Secure Print Settings": why a printer's basic set-up refuses a secure job.
constexpr ULONGLONG kullSecurePrintTitle = 1169, kullBasicSetUpSecureText = 5777;

// Whether the job asks for a choice the printer's set-up cannot carry and
// refuses (a secure print on the universal driver's basic set-up: printed
// openly it would not be secure).
bool AsksWhatTheSetUpRefuses(ProductData& roProduct, XDevmode& roJob) {
  // The refusal concerns one product on one controller family; for another printer the job is not
  // looked at. Both tests must hold before the table of choices is walked.
  if (roProduct.GetPrinterProductUniqueId().Compare(basicsetup::kszProductId) != 0 ||
      roProduct.GetControllerFamily(false) != DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS)
    return false;
  for (const basicsetup::Choice& kr : basicsetup::kaChoices) {
    // An entry without sheet text has no feature and value to compare with, so it is passed over
    // even when it is marked as refused.
    if (!kr.fRefused || kr.pszSheets == nullptr) continue;
    const std::u16string kstrSheets = kr.pszSheets;
    const size_t kEquals = kstrSheets.find(u'=');
    // A usable entry is a single pair joined by an equals sign. Text without the sign, or with a
    // blank in it, is skipped rather than half parsed, so a refused choice written that way is not
    // noticed here.
    if (kEquals == std::u16string::npos || kstrSheets.find(u' ') != std::u16string::npos) continue;
    // The text is cut at the sign: for "Abc=Xy" kEquals is 3, the feature is the three characters
    // before it and the value starts at index 4. The value is resolved within its feature, so the
    // feature has to be built first.
    const FeatureId koFeature(CXString(kstrSheets.substr(0, kEquals).c_str()));
    const ValueId koValue(koFeature, CXString(kstrSheets.substr(kEquals + 1).c_str()));
    // A job that does not carry the feature reads as 0, the default passed in. The first refused
    // choice the job asks for settles the answer.
    if (roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(koFeature.GetFeatureEnum()), LONG(0)) ==
        LONG(koValue.GetValueEnum()))
      return true;
  }
  return false;
}

// Advanced printing as the job's platform settings have it: off when the
// core driver has no such feature (it needs metafile spooling) or no
// feature manager was made for the job.
bool IsAdvancedPrintingOn(MsFeatureManager* poManager) {
  // The availability test comes before the read of the value. A null manager is an ordinary case:
  // STARTDOCPOST makes one from the job's DEVMODE and has none to make it from when that DEVMODE
  // was rejected.
  if (poManager == nullptr || !poManager->IsMsFeatureAvailable(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES)) return false;
  try {
    return poManager->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES) ==
           DataModelIds::VAL_MS_ADV_PRINTING_FEAT_ON;
  } catch (const OrdanException& kroException) {
    // A value that cannot be read counts as off. The exception ends here, so the document's start
    // goes on without advanced printing.
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"Advanced printing cannot be read: %s",
                kroException.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

// The families whose saved jobs are named at print time.
bool IsSavedJobFamily(LONG lFamily) {
  return DWORD(lFamily) == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON ||
         DWORD(lFamily) == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE ||
         DWORD(lFamily) == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK || DWORD(lFamily) == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_A1 ||
         DWORD(lFamily) == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI;
}

// Whether the first save-info entry of the job names a mailbox and a name.
void SaveInfoPresence(const XDevmode& kroJob, bool& rfMailbox, bool& rfSaveName) {
  // Both answers are cleared first, because the early return below leaves them as they are. A job
  // without a disposition, without save info or without a first entry therefore reports neither a
  // mailbox nor a name.
  rfMailbox = rfSaveName = false;
  AttributeBytesIndexedList oDisposition, oSaveInfo, oFirst;
  if (!kroJob.GetAttributeBytesIndexedListRef().GetCollection(
          AttributeBytesFeatureId(DataModelIds::FEAT_JOB_SAVE_DISPOSITION), oDisposition) ||
      !oDisposition.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_INFO), oSaveInfo) ||
      !oSaveInfo.GetCollection(AttributeBytesListOfValuesItemId(0), oFirst))
    return;
  // Presence alone counts: the attribute's content is not looked at, so a name that is there but
  // blank would still keep STARTDOCPOST from asking for one.
  rfMailbox = oFirst.GetAttributeBytesPtr(
                  AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_LOCATION_MAILBOX_NUMBER)) != nullptr;
  rfSaveName = oFirst.GetAttributeBytesPtr(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_NAME)) != nullptr;
}

// Job data is filed under the device context, or under the printer handle when the caller has no
// context and passes INVALID_HANDLE_VALUE. Writers and readers must both go through this function,
// or an item is stored under one key and looked for under another.
HANDLE JobDataKey(HANDLE hPrinter, HDC hdc) {
  return hdc == reinterpret_cast<HDC>(INVALID_HANDLE_VALUE) ? hPrinter : static_cast<HANDLE>(hdc);
}

// True when at least one of the virtual device languages is among the capabilities the driver
// reports. It decides whether the job name is handled at STARTDOCPOST, whether the XPS data is
// written and how a job is cancelled.
bool IsVirtualPdevLanguage(HANDLE hPrinter) {
  return (CallDriverCapability(hPrinter, kullDocStartPdlMask) &
          VirtualizedPDevJobDataMgr::kullVirtualPDevLanguages) != 0;
}

// A setting the device does not have means that the name is shown: the value counts only together
// with fFound.
bool HideJobNameRequested(HANDLE hPrinter) {
  Printer oPrinter(hPrinter);
  DeviceSettingsManager oSettings(oPrinter);
  bool fFound = false;
  const bool kfHide = oSettings.GetBooleanValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_HIDE_JOB_NAME), &fFound);
  return fFound && kfHide;
}

// Texts travel with their terminating zero.
ByteBuffer JobDataText(const CXString& krcsText) {
  // The two zero bytes are one UTF-16 terminator. A text of two characters thus takes six bytes,
  // and an empty text still takes two, which keeps it apart from an item that is not there at all.
  ByteBuffer buf(krcsText);
  buf.push_back(0);
  buf.push_back(0);
  return buf;
}

// Stands in for a null string where text is formatted into a debug message or made into a
// CXString.
LPCWSTR OrNothing(LPCWSTR psz) { return psz != nullptr ? psz : u""; }

// A product with a LAN fax entry has its fax feature from the document's
// start on, model or no model: without it the start marker is never written
// and the fax data never reach the job.
void PrepareLanFaxFeatureForDocumentEvent(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter) {
  // The product data is asked for once the workflow is initialized; before that, and for a product
  // without a LAN fax entry, nothing is created and the callers find no fax feature.
  ProductData* poProduct = roWorkflow.IsWorkflowInitialized() ? roWorkflow.GetProductDataObj() : nullptr;
  if (poProduct == nullptr) return;
  CXString csLanFax;
  if (!poProduct->GetInfo(ProductData::PD_LAN_FAX, csLanFax) || csLanFax.IsEmpty()) return;
  if (ZevOzeVerticalFeature* poLanFax = roWorkflow.CreateZevOzeVerticalFeatureIfNone())
    poLanFax->Initialize(hPrinter, poProduct, true, false);
}

// False when the print-warning feature asks to cancel the job.
bool CheckViewerSettings(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc, DEVMODEW* pJobDm) {
  // Without product data or without the warning feature there is nothing to ask, and the job goes
  // on.
  ProductData* poProduct = roWorkflow.IsWorkflowInitialized() ? roWorkflow.GetProductDataObj() : nullptr;
  PrintWarningVerticalFeature* poWarning = roWorkflow.GetPrintWarningVerticalFeature();
  if (poProduct == nullptr || poWarning == nullptr) return true;
  // The feature works on its own copy of the product data and on this event's printer handle, so
  // both are refreshed before the check is called.
  poWarning->m_hPrinter = hPrinter;
  *poWarning->m_apoProductData = *poProduct;
  // The check takes a reference to the job's settings, so a job without a usable DEVMODE gets an
  // empty XDevmode instead of a null one.
  std::unique_ptr<XDevmode> apoJobPrivate = pJobDm != nullptr ? std::make_unique<XDevmode>(pJobDm) : std::make_unique<XDevmode>();
  return poWarning->CheckForAcrobatReaderSettingsIssue(JobDataKey(hPrinter, hdc), nullptr, *apoJobPrivate,
                                                       !OrdanUtilities::MayBeANonInteractiveProcess());
}

}  // namespace

// Stores one text item in the job data. The manager is built for each call from the same key,
// printer and capability answer that ReadJobDataItem uses, which is what lets a later event read
// the item back.
void OrdanUI::StoreJobDataText(HANDLE hPrinter, HDC hdc, LONG lItemId, const CXString& krcsText) {
  VirtualizedPDevJobDataMgr oJobData(JobDataKey(hPrinter, hdc), hPrinter, 0,
                                     CallDriverCapability(hPrinter, kullDocStartPdlMask));
  oJobData.StorePDevItemViaVirtualizedPDev(lItemId, JobDataText(krcsText));
}

void OrdanUI::StoreJobDataLong(HANDLE hPrinter, HDC hdc, LONG lItemId, LONG lValue) {
  VirtualizedPDevJobDataMgr oJobData(JobDataKey(hPrinter, hdc), hPrinter, 0,
                                     CallDriverCapability(hPrinter, kullDocStartPdlMask));
  oJobData.StorePDevItemViaVirtualizedPDev(lItemId, lValue);
}

// Reads one job data item as raw bytes, either through the escape or from the virtual device's
// property bag, as the manager decides. The buffer is cleared first, so a failed read does not
// leave an earlier item's bytes behind.
bool OrdanUI::ReadJobDataItem(HANDLE hPrinter, HDC hdc, LONG lItemId, ByteBuffer& rbufValue) {
  rbufValue.clear();
  VirtualizedPDevJobDataMgr oJobData(JobDataKey(hPrinter, hdc), hPrinter, 0,
                                     CallDriverCapability(hPrinter, kullDocStartPdlMask));
  if (oJobData.IsUsingEscape()) return GetJobDataEscape(hdc, DWORD(lItemId), rbufValue);
  if (VirtualPDevPropertyBagEntry* poEntry = oJobData.GetVirtualPDevPropertyBagEntry(lItemId))
    rbufValue.assign(poEntry->vbValue.begin(), poEntry->vbValue.end());
  // On the property bag path a missing entry and an entry of no bytes look the same to the caller:
  // both return false.
  return !rbufValue.empty();
}

CXString OrdanUI::ReadJobDataText(HANDLE hPrinter, HDC hdc, LONG lItemId) {
  ByteBuffer buf;
  if (!ReadJobDataItem(hPrinter, hdc, lItemId, buf)) return CXString();
  // The buffer's bytes are taken as 16-bit units, and an odd last byte is dropped: 7 bytes give 3
  // units. For a stored "AB" of 6 bytes cch is 3 and the scan stops at 2. The scan is bounded by
  // cch, so an item without a terminator is read up to its end and no further.
  size_t cch = buf.size() / 2;
  const auto* kpsz = reinterpret_cast<const char16_t*>(buf.data());
  // The terminating zero, and anything after it, is no part of the text.
  size_t cchText = 0;
  while (cchText < cch && kpsz[cchText] != 0) ++cchText;
  return CXString(kpsz, int(cchText));
}

// Runs before the spooler knows the job, so there is no job id yet. It readies the features, lets
// the workflow see the event and leaves behind in the job data what later stages read. Its result
// is success whatever the features find; jobs are refused at STARTDOCPOST.
LONG OrdanUI::DrvDocumentEvent_STARTDOCPRE(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                           ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut) {
  OrdanUtilities::IncrementProcmonDiagnosticCounter(hPrinter, ProcmonDiagnosticCounterIds::PDC_STARTDOC, 1000);
  BindAndPrepareForDocumentEvent(roWorkflow, hPrinter);
  // The flag belongs to this object and outlives a document. Left set from a cancelled job, it
  // would make the next document's STARTDOCPOST skip its secure print and stored job handling.
  m_fJobCancelled = false;
  // The input of this event is a pointer to the DOCINFOW pointer, hence the double indirection.
  DOCINFOW* pDocInfo = pvIn != nullptr ? *static_cast<DOCINFOW**>(pvIn) : nullptr;
  // The name is removed in the caller's own DOCINFOW, before the debug message and the hand-over
  // to the workflow, so neither of them gets to see it.
  if (pDocInfo != nullptr && HideJobNameRequested(hPrinter)) pDocInfo->lpszDocName = nullptr;
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"----------- Start of Document, %s -----------",
              OrNothing(pDocInfo != nullptr ? pDocInfo->lpszDocName : nullptr));
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"_STARTDOCPRE Called from '%s', DataType=%s, Output=%s, hDC=%p",
              GetDriverLoadedContext().IsSpoolerContext() ? u"Spooler" : u"App",
              OrNothing(pDocInfo != nullptr ? pDocInfo->lpszDatatype : nullptr),
              OrNothing(pDocInfo != nullptr ? pDocInfo->lpszOutput : nullptr), static_cast<void*>(hdc));

  if (OperatingSystem::IsIcaCitrixSession()) CleanUpPerUserDataForNewCitrixSession();

  ByteBuffer bufDevmode;
  // Item 1 is the job's DEVMODE. The result of the read is not tested here, because
  // PrepareJobDevmode turns a buffer that is empty or too short into a null pointer.
  ReadJobDataItem(hPrinter, hdc, 1, bufDevmode);
  DEVMODEW* pJobDm = PrepareJobDevmode(bufDevmode);
  // The watermark feature exists from the document's start on: without a
  // model build nothing else makes it, and STARTDOCPOST would skip the mark.
  WatermarkVerticalFeature* poWatermark = roWorkflow.CreateWatermarkVerticalFeatureIfNone();
  // Advanced printing is passed as on for now, since no feature manager has been made from the job
  // yet. STARTDOCPOST initializes the feature again with the value it reads from the job's
  // settings.
  if (hPrinter != nullptr && hPrinter != INVALID_HANDLE_VALUE) poWatermark->Initialize(hPrinter, true);
  PrepareLanFaxFeatureForDocumentEvent(roWorkflow, hPrinter);
  HandDocumentEventToWorkflow(roWorkflow, DOCUMENTEVENT_STARTDOC, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut, pJobDm);
  // The handlers are static and work from the printer and the device context, so the feature
  // object serves only as the sign that the feature takes part. They run after the workflow has
  // had the event.
  if (roWorkflow.GetWatermarkVerticalFeature() != nullptr)
    WatermarkVerticalFeature::DrvDocumentEventHandler_STARTDOCPRE(hPrinter, static_cast<HANDLE>(hdc));
  if (roWorkflow.GetZevOzeVerticalFeature() != nullptr)
    ZevOzeVerticalFeature::DrvDocumentEventHandler_STARTDOCPRE(hPrinter, static_cast<HANDLE>(hdc));

  // The output name is kept as item 3 when the spooler helper takes it for printing to a file;
  // another output name leaves the item unwritten.
  if (pDocInfo != nullptr && pDocInfo->lpszOutput != nullptr &&
      Spooler().IsPrintToFile(hPrinter, CXString(pDocInfo->lpszOutput)))
    StoreJobDataText(hPrinter, hdc, 3, CXString(pDocInfo->lpszOutput));
  // From the first document on, the library stays loaded as while printing.
  if (!GetDllManagerThread().IsDisabled()) GetDllManagerThread().SetPrinting();
  return DOCUMENTEVENT_SUCCESS;
}

// Clears orphaned per-printer data once per terminal session. The last session cleaned is
// remembered in the user's registry: with 3 stored, a document in session 3 returns at once, and
// one in session 4 cleans up and stores 4.
void OrdanUI::CleanUpPerUserDataForNewCitrixSession() {
  // The value -1 stands for nothing stored, whether the key cannot be opened or the value is
  // missing, and so leads to a clean-up. The inner block ends the life of both keys before the
  // clean-up works on the registry.
  LONG lStored = -1;
  {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    RegistryKey oKey(Hkey_Current_User_Printer_Driver_V5);
    if (RegistryKey::OpenRegistryKey(oKey, oRoot, CXString(), 0x20019))
      lStored = oKey.GetLongValue(CXString(u"GC_TS_Session"), -1);
    else
      X_DEBUG_MSG(DebugMessageCategories::devmode,
                  u"StartDocPre: Failed reading last terminal server session ID that has been GC'ed from HKCU.");
  }
  const LONG klSession = OperatingSystem::GetTerminalServicesSessionId();
  if (klSession == lStored) return;
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"!!!! Citrix session detected - Running reg GC for HKCU - SessionID=%u",
              unsigned(klSession));
  // The session is recorded after the clean-up. If the clean-up throws, the number is not written
  // and the next document tries again; if only the write fails, the clean-up has been done and
  // will be repeated.
  ProductData::GarbageCollectOrphanedPerPrinterRegKeysAndFilesForCitrix();
  try {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oRoot, CXString(), 0x20006, false);
    oKey.SetLongValue(CXString(u"GC_TS_Session"), klSession);
  } catch (const std::exception&) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"StartDocPre: Failed writing last terminal server session ID that has been GC'ed to HKCU.");
  }
}

// Gives a DEVMODE view of the bytes read from the job data, or null when they cannot hold one.
// Nothing is copied: the pointer leads into rbufDevmode, so the caller must keep that buffer alive
// and must not resize it while the pointer is in use.
DEVMODEW* OrdanUI::PrepareJobDevmode(ByteBuffer& rbufDevmode) {
  if (rbufDevmode.size() < sizeof(DEVMODEW)) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Initialize(): pPublicDevmode is NULL.");
    return nullptr;
  }
  // The buffer has been shown to hold a full public DEVMODE, so its size fields can be read. A
  // DEVMODE with a public part of 220 bytes and 1000 extra needs a buffer of at least 1220 bytes.
  auto* pDm = reinterpret_cast<DEVMODEW*>(rbufDevmode.data());
  // A DEVMODE claiming more than the item holds is not followed.
  if (pDm->dmSize < sizeof(DEVMODEW) || size_t(pDm->dmSize) + pDm->dmDriverExtra > rbufDevmode.size()) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Initialize(): pPublicDevmode is NULL.");
    return nullptr;
  }
  // Both names are fixed arrays that need not arrive terminated. Ending them here keeps later
  // string reads inside the structure.
  pDm->dmDeviceName[CCHDEVICENAME - 1] = 0;
  pDm->dmFormName[CCHFORMNAME - 1] = 0;
  XDevmode oXDm(pDm);
  // The paper source kept among the private items wins over the public field. It is stored low
  // byte first: the bytes 15 and 1 give 15 + 256 = 271. An item shorter than two bytes leaves the
  // public field alone.
  if (const ByteBuffer* kpbufSource = oXDm.FindItem(kwPrivateItemDefaultSource)) {
    if (kpbufSource->size() >= 2) pDm->dmDefaultSource = SHORT((*kpbufSource)[0] | ((*kpbufSource)[1] << 8));
  }
  return pDm;
}

// The job exists now and has an id, so this is where it is checked, completed and possibly
// cancelled. Refusals come first, then the features add their data, then the user's identity and
// the passcode are stored. A cancelled job still returns success, since the cancelling is done on
// the job itself; the failure result is kept for a watermark that cannot be made.
LONG OrdanUI::DrvDocumentEvent_STARTDOCPOST(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter,
                                            HDC hdc, ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut) {
  BindAndPrepareForDocumentEvent(roWorkflow, hPrinter);
  roWorkflow.CreateWatermarkVerticalFeatureIfNone();
  // Taken once, after binding. Product data and workflow pointer are both read under this flag,
  // and without them the event ends early with the job's identification alone.
  const bool kfBound = roWorkflow.IsWorkflowInitialized();
  ProductData* poProduct = kfBound ? roWorkflow.GetProductDataObj() : nullptr;
  // LAN fax is on for a product with a LAN fax entry and under the wide
  // workflow; a feature a model build made takes part as well.
  bool fLanFax = false;
  if (poProduct != nullptr) {
    CXString csLanFax;
    if ((poProduct->GetInfo(ProductData::PD_LAN_FAX, csLanFax) && !csLanFax.IsEmpty()) ||
        roWorkflow.GetWorkFlowType() == kdwWideWorkflow)
      roWorkflow.CreateZevOzeVerticalFeatureIfNone();
  }
  if (ZevOzeVerticalFeature* poLanFax = roWorkflow.GetZevOzeVerticalFeature()) {
    // The last argument is true here, while the preparation shared by STARTDOCPRE and ENDDOCPOST
    // passes false. A feature already made at STARTDOCPRE is initialized again, and poProduct may
    // be null when the workflow is not bound.
    poLanFax->Initialize(hPrinter, poProduct, true, true);
    fLanFax = true;
  }
  // Zero stands for no job id. The job name is then left alone, because there is no spooler job to
  // ask for it.
  const DWORD kdwJobId = pvIn != nullptr ? *static_cast<const DWORD*>(pvIn) : 0;
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"_STARTDOCPOST Called from '%s' for JobId=%u, hDC=%p",
              GetDriverLoadedContext().IsSpoolerContext() ? u"Spooler" : u"App", unsigned(kdwJobId),
              static_cast<void*>(hdc));
  ByteBuffer bufDevmode;
  ReadJobDataItem(hPrinter, hdc, 1, bufDevmode);
  if (IsVirtualPdevLanguage(hPrinter) && kdwJobId != 0) MaskJobName(hPrinter, hdc, kdwJobId);
  DEVMODEW* pJobDm = PrepareJobDevmode(bufDevmode);
  // An XDevmode exists in either case, so the reads below need no null test and fall back to their
  // defaults. It wraps the memory of bufDevmode, which therefore has to outlive it.
  std::unique_ptr<XDevmode> apoJob = pJobDm != nullptr ? std::make_unique<XDevmode>(pJobDm) : std::make_unique<XDevmode>();

  ClientJobDataReaderWriter oClientData(hPrinter, kdwJobId);
  // Writes a value to the job data and to the client job data under the same number. The old
  // parameter is removed first, so a repeated item replaces its predecessor instead of standing
  // beside it. The client side is finished by CommitAdditions.
  auto StoreBoth = [&](LONG lItem, const CXString& krcsValue) {
    StoreJobDataText(hPrinter, hdc, lItem, krcsValue);
    oClientData.RemoveFromParameterList(int(lItem));
    oClientData.AddToParameterList(int(lItem), krcsValue);
  };
  CXString csAppName, csAppVersion;
  Application::GetApplicationNameAndVersionForJtkf(csAppName, csAppVersion);
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"Storing the application name (%s) and version (%s) in ClientJobData",
              csAppName.GetLpcwstr(), csAppVersion.GetLpcwstr());
  // The trimmed copy only serves the test: a name of nothing but blanks stores neither name nor
  // version, while a real name is stored as it was received.
  CXString csTrimmed = csAppName;
  csTrimmed.TrimRight();
  if (!csTrimmed.IsEmpty()) {
    StoreBoth(33, csAppName);
    StoreBoth(34, csAppVersion);
  }
  // The printing user travels in the job's private DEVMODE.
  CXString csUser;
  // The item goes into the XDevmode first and is then written out to the private part. This has to
  // come before HandleStartDocPost, which is given the bytes of bufDevmode.
  if (User::GetCurrentUserName(csUser) && pJobDm != nullptr) {
    apoJob->StoreItem(kwPrivateItemUserName, ByteBuffer(csUser));
    if (apoJob->GetPOemDm() != nullptr)
      apoJob->GenerateBinary(apoJob->GetPOemDm());
    else
      X_DEBUG_MSG(DebugMessageCategories::devmode, u"DEVMODE pointer is NULL in call to XDevmode.GenerateBinary");
  }
  CXString csUserDomain;
  if (User::GetCurrentUsersDomain(csUserDomain)) StoreBoth(31, csUserDomain);
  oClientData.CommitAdditions();

  HandDocumentEventToWorkflow(roWorkflow, DOCUMENTEVENT_STARTDOCPOST, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut,
                              pJobDm);
  // Without a workflow or product data there is nothing to check the job against. It goes on
  // printing, and its identification is still processed.
  WorkflowBase* poWorkflow = kfBound ? roWorkflow.GetWorkflowPtr() : nullptr;
  if (poWorkflow == nullptr || poProduct == nullptr) {
    ProcessJobIdentificationData(hPrinter, hdc, roWorkflow, kdwJobId, nullptr);
    return DOCUMENTEVENT_SUCCESS;
  }

  Printer oPrinter(hPrinter);
  DeviceSettingsManager oDevice(oPrinter);
  // Made from the job's own DEVMODE and before the features are brought up, because
  // IsAdvancedPrintingOn reads this manager and the layout and watermark features depend on the
  // answer.
  if (pJobDm != nullptr)
    roWorkflow.CreateMsFeatureManagerFromDevmode(hPrinter, pJobDm, 5, m_pCoreHelper, nullptr, false, true);
  const bool kfInteractive = !OrdanUtilities::MayBeANonInteractiveProcess();
  const HANDLE khJob = static_cast<HANDLE>(hdc);
  // The common end of a refused job: cancel it, let a fax feature drop its part, and record the
  // identification. The job is reported as cancelled and not as an error, so the caller sees
  // success.
  auto EndRefusedJob = [&]() {
    CancelPrintJob(hPrinter, hdc, kdwJobId);
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"ZevOze: Job CANCELLED by user.");
    if (fLanFax)
      if (ZevOzeVerticalFeature* poLanFax = roWorkflow.GetZevOzeVerticalFeature()) poLanFax->AbortJob(pJobDm, m_pCoreHelper);
    ProcessJobIdentificationData(hPrinter, hdc, roWorkflow, kdwJobId, nullptr);
    return DOCUMENTEVENT_SUCCESS;
  };
  // A job the printer's set-up cannot carry is refused first, before any
  // prompt asks the user for what it would not carry.
  if (AsksWhatTheSetUpRefuses(*poProduct, *apoJob)) {
    // A process that may have nobody in front of it shows no message, which would wait for an
    // answer; the job is refused there all the same.
    if (kfInteractive) {
      MessageBeep(MB_ICONWARNING);
      UINT uStyle = MB_ICONWARNING | MB_SETFOREGROUND | kuMessageBoxTopmost;
      if (TextResourceLoader::IsRightToLeftLanguage()) uStyle |= MB_RTLREADING;
      const CXString kcsCaption = TextResourceLoader::LoadStringW(kullSecurePrintTitle);
      const CXString kcsText = TextResourceLoader::LoadStringW(kullBasicSetUpSecureText);
      MessageBoxW(nullptr, kcsText.GetLpcwstr(), kcsCaption.GetLpcwstr(), uStyle);
    }
    return EndRefusedJob();
  }
  // Any result other than 0 refuses the job. Whether the check may turn to the user is passed in
  // as kfInteractive.
  if (poWorkflow->CheckJobAtPrintTime(kfInteractive, true) != 0) return EndRefusedJob();

  // The fax state handed to the workflow: 0 for a job that is not a fax, 1 for a fax with
  // recipients, 2 for a fax that has none so far.
  int iFaxState = 0;
  bool fHasRecipients = false;
  ZevOzeVerticalFeature* poLanFax = fLanFax ? roWorkflow.GetZevOzeVerticalFeature() : nullptr;
  if (poLanFax != nullptr && poLanFax->VerifyFaxJobAndRecipients(khJob, pJobDm, fHasRecipients))
    iFaxState = fHasRecipients ? 1 : 2;

  // The job features, brought up for this job.
  const bool kfAdvanced = IsAdvancedPrintingOn(roWorkflow.PeekMsFeatureManager());
  if (LayoutFeatureManager* poLayout = roWorkflow.GetLayoutFeatureManager())
    poLayout->PrepareForStartDoc(hPrinter, kfAdvanced, *poProduct);
  const LONG klFamily = poProduct->GetControllerFamily(false);
  roWorkflow.CreateUserPreferenceVerticalFeature(klFamily);
  ApplicationFeatureServices* poServices =
      roWorkflow.GetApplicationFeatureServices(hPrinter, pJobDm, roWorkflow.GetMSDeviceCapabilities());
  roWorkflow.SetApplicationFeatureServicesBase(poServices);
  if (WatermarkVerticalFeature* poWatermark = roWorkflow.GetWatermarkVerticalFeature())
    poWatermark->Initialize(hPrinter, kfAdvanced);
  // The secure print, directory, card and accounting features are bound to this printer and
  // product before any of their handlers runs below. The card feature takes a copy of the product
  // data.
  AdvSecurePrintVerticalFeature* poSecurePrint = roWorkflow.GetAdvSecurePrintVerticalFeature();
  poSecurePrint->Initialize(hPrinter, *poProduct, &roWorkflow);
  LDAPPrintVerticalFeature* poLdap = roWorkflow.GetLDAPPrintVerticalFeature();
  poLdap->Initialize(hPrinter, *poProduct, &roWorkflow);
  CACVerticalFeature* poCard = roWorkflow.GetCACVerticalFeature();
  poCard->m_hPrinter = hPrinter;
  *poCard->m_apoProductData = *poProduct;
  JobAccountingVerticalFeature* poAccounting = roWorkflow.GetJobAccountingVerticalFeature();
  poAccounting->Initialize(hPrinter, poProduct, poWorkflow);

  HRESULT hrStatus = S_OK;
  // When this check fails the workflow's handler is not called at all; the status goes straight to
  // the common refusal below.
  if (printtimejob::ReadBoolean(oDevice, DataModelIds::FEAT_DEVICE_LDAP_PRINT) &&
      !poLdap->Handle_STARTDOCPOST(khJob, kdwJobId, kfInteractive))
    hrStatus = E_FAIL;
  if (hrStatus == S_OK) {
    hrStatus = HRESULT(poWorkflow->HandleStartDocPost(hPrinter, hdc, cbIn, pvIn, bufDevmode.data(),
                                                      DWORD(bufDevmode.size()), iFaxState, kfInteractive));
    // Asked again because the first answer was taken before the workflow handled the job. A fax
    // that started in state 2 passes if recipients are there by now and is refused or explained
    // otherwise.
    if (hrStatus == S_OK && iFaxState != 0) hrStatus = CheckFaxRecipientsAgain(poLanFax, khJob, pJobDm, *apoJob,
                                                                               kfInteractive);
  }
  if (hrStatus != S_OK) return EndRefusedJob();

  // A refusal here does not return. The fax, watermark and XPS steps are skipped, the identity
  // items are still stored, and the flag set by CancelPrintJob keeps the passcode part from
  // running.
  if (!poAccounting->Handle_STARTDOCPOST(khJob, *apoJob, kdwJobId, kfInteractive)) {
    // The refused job still records who printed it.
    CancelPrintJob(hPrinter, hdc, kdwJobId);
  } else {
    if (poLanFax != nullptr) poLanFax->DrvDocumentEventHandler_STARTDOCPOST(poServices, hPrinter, khJob, m_pCoreHelper);
    if (WatermarkVerticalFeature* poWatermark = roWorkflow.GetWatermarkVerticalFeature();
        poWatermark != nullptr && poWatermark->DrvDocumentEventHandler_STARTDOCPOST(hPrinter, khJob, m_pCoreHelper) != 0) {
      // The watermark it asked for cannot be made: the job ends undelivered
      // and the document's start fails with the reason.
      const DWORD kdwWhy = GetLastError();
      EndRefusedJob();
      // Ending the job makes further system calls that can change the last error, so the reason is
      // saved before them and put back for whoever sees the failure.
      SetLastError(kdwWhy);
      return DOCUMENTEVENT_FAILURE;
    }
    // XPS and PDF rendering sides read watermark and fax data from the job data.
    if (pJobDm != nullptr && IsVirtualPdevLanguage(hPrinter)) {
      // This writer has its own additions and its own commit, separate from the application and
      // identity items.
      ClientJobDataVerticalFeature oXpsData(hPrinter, kdwJobId, khJob);
      SetWatermarkAndZevOzeDataForXpsDrivers(oXpsData, roWorkflow, *apoJob, oPrinter.GetPrinterName());
      oXpsData.CommitAdditions();
    }
  }

  const LONG klController = poProduct->GetControllerFamily(false);
  X_ASSERT_AS(klController != DataModelIds::VAL_UNSPECIFIED, "eControllerFamily != VAL_UNSPECIFIED",
           u"ERROR: eControllerFamily = VAL_UNSPECIFIED at DrvDocumentEvent_STARTDOCPOST!");

  // The viewer check: a user who chose to fix the viewer's settings first
  // cancels the job.
  if (!CheckViewerSettings(roWorkflow, hPrinter, hdc, pJobDm)) {
    CancelPrintJob(hPrinter, hdc, kdwJobId);
    return DOCUMENTEVENT_SUCCESS;
  }

  AttributeBytesIndexedList oInstalled;
  oDevice.GetCollectionFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), oInstalled);
  ClientJobDataReaderWriter oIdentity(hPrinter, kdwJobId);
  // The same pairing as StoreBoth, for a second client data writer. Its additions are committed
  // near the end, so the returns for a cancelled job in between leave without that commit.
  auto StoreIdentity = [&](LONG lItem, const CXString& krcsValue) {
    StoreJobDataText(hPrinter, hdc, lItem, krcsValue);
    oIdentity.RemoveFromParameterList(int(lItem));
    oIdentity.AddToParameterList(int(lItem), krcsValue);
  };
  bool fAccessFound = false;
  const bool kfAccess = apoJob->GetBooleanValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_ACCESS_AND_VERIFICATION), &fAccessFound);
  // The card is asked for when the job wants access verification or when the installed
  // authentication module is a card module. Either is enough.
  const bool kfCardModule = oInstalled.GetOptionValue(AttributeBytesFeatureId(
                                DataModelIds::FEAT_INSTALLABLE_AUTHENTICATION_MODULE_ACTUAL)) ==
                            DataModelIds::VAL_INSTALLABLE_AUTHENTICATION_MODULE_ACTUAL_COMMON_ACCESS_CARD_PIV;
  const bool kfHoldUserId =
      oInstalled.GetOptionValue(AttributeBytesFeatureId(
          DataModelIds::FEAT_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL)) == DataModelIds::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID;
  const bool kfSecurePrintOnly =
      printtimejob::ReadOption(oDevice, DataModelIds::FEAT_DEVICE_SECURE_PRINT_ONLY) ==
      DataModelIds::VAL_DEVICE_SECURE_PRINT_ONLY_ENABLED;
  const LONG klJobType = apoJob->GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), LONG(0));
  CXString csCardUser, csCardDomain;
  if ((fAccessFound && kfAccess) || kfCardModule) {
    if (!(poCard->Handle_STARTDOCPOST(khJob, kfInteractive) &&
          ReadUserNameAndDomainNameFromSmartCard(csCardUser, csCardDomain))) {
      // Without a readable card, a secure job on a device that holds jobs by user id is cancelled,
      // as there is no id to hold it under. Other jobs go on with placeholder names.
      if (kfHoldUserId && (kfSecurePrintOnly || klJobType == DataModelIds::VAL_JOB_TYPE_SECURE_PRINT)) {
        CancelPrintJob(hPrinter, hdc, kdwJobId);
        return DOCUMENTEVENT_SUCCESS;
      }
      csCardUser = u"Unknown User";
      csCardDomain = u"Unknown";
    }
  }
  // Stored even when no card was asked for; the item is then an empty text.
  StoreIdentity(45, csCardUser);
  const CXString kcsComputer = User::GetFullComputerName();
  X_ASSERT(!kcsComputer.IsEmpty(), u"Failed to get computer name.");
  StoreIdentity(46, kcsComputer);
  CXString csDomain = csCardDomain;
  if (!(fAccessFound && kfCardModule)) {
    // The computer's fully qualified domain is tried first and the user's domain is the fallback
    // when that fails or comes back empty.
    csDomain.Empty();
    if (!User::GetFullyQualifyDomainName(csDomain) || csDomain.IsEmpty()) User::GetCurrentUsersDomain(csDomain);
    X_ASSERT_AS(!csDomain.IsEmpty() || Application::IsCallingApplicationUniveralPrintAPP(), "!csDomainName.IsEmpty()",
                u"Failed to get domain name.");
  }
  StoreIdentity(47, csDomain);

  // Secure print and stored jobs.
  if (!m_fJobCancelled) {
    CXString csPasscode;
    {
      // The block ends the manager's life before the secure print handler can run; the passcode is
      // read again afterwards through a new one.
      PasscodeManager oPasscodes(nullptr, &roWorkflow, hPrinter);
      oPasscodes.GetPasscode(csPasscode, DataModelIds::FEAT_JOB_PASSWORD,
                             static_cast<DataModelIds::tagValueEnum>(klController));
    }
    bool fNormalFound = false, fSecureFound = false;
    // The two settings have opposite defaults: normal printing is allowed when the device does not
    // mention it, secure printing only when the device says so.
    const bool kfNormalAllowed =
        printtimejob::ReadBoolean(oDevice, DataModelIds::FEAT_DEVICE_CONFIGURE_JOB_TYPE_NORMAL,
                                  &fNormalFound) ||
        !fNormalFound;
    const bool kfSecureAllowed = printtimejob::ReadBoolean(
        oDevice, DataModelIds::FEAT_DEVICE_CONFIGURE_JOB_TYPE_SECURE_PRINT, &fSecureFound);
    // Two ways lead to secure print. A normal job is turned into one when normal is set to off and
    // secure to on. A job that is secure, or a device that takes nothing else, needs it unless the
    // device holds jobs by user id.
    const bool kfNeedsSecurePrint =
        (klJobType == DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT && !kfNormalAllowed && fSecureFound &&
         kfSecureAllowed) ||
        (!kfHoldUserId && (kfSecurePrintOnly || klJobType == DataModelIds::VAL_JOB_TYPE_SECURE_PRINT));
    if (kfNeedsSecurePrint) {
      const CXString kcsOverride = apoJob->GetStringValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE));
      // The prompt is left out when the job brings a passcode or an override, except on a device
      // with advanced secure print, which runs the handler regardless.
      if ((csPasscode.IsEmpty() && kcsOverride.IsEmpty()) ||
          printtimejob::ReadBoolean(oDevice, DataModelIds::FEAT_DEVICE_ADVANCED_SECURE_PRINT)) {
        if (!poSecurePrint->Handle_STARTDOCPOST(khJob, kdwJobId, kfInteractive, 0)) {
          CancelPrintJob(hPrinter, hdc, kdwJobId);
          return DOCUMENTEVENT_SUCCESS;
        }
        // What was read before the handler ran is dropped, so that item 30 gets the passcode as it
        // stands after the handler.
        csPasscode.Empty();
        CXString csPrinterName;
        oPrinter.GetPrinterName(csPrinterName);
        PasscodeManager oAgain(nullptr, &roWorkflow, hPrinter);
        oAgain.GetPasscode(csPasscode, DataModelIds::FEAT_JOB_PASSWORD,
                           static_cast<DataModelIds::tagValueEnum>(klController));
      }
      StoreIdentity(30, csPasscode);
    } else if (!apoJob->GetBooleanValueFromAttributeBytes(
                   AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_JOB_POPUP_LAUNCHED))) {
      bool fMailbox = false, fSaveName = false;
      SaveInfoPresence(*apoJob, fMailbox, fSaveName);
      // The kind tells the handler what to ask for: 0 is the secure print above, 1 a save job with
      // neither mailbox nor name, 2 a saved print without a name. At -1 nothing is asked.
      int iKind = -1;
      if (klController == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK && klJobType == DataModelIds::VAL_JOB_TYPE_SAVE &&
          !fMailbox && !fSaveName)
        iKind = 1;
      else if (!fSaveName &&
               (klJobType == DataModelIds::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT ||
                klJobType == DataModelIds::VAL_JOB_TYPE_SAVED_PRINT) &&
               IsSavedJobFamily(klController))
        iKind = 2;
      if (iKind >= 0 && !poSecurePrint->Handle_STARTDOCPOST(khJob, kdwJobId, kfInteractive, iKind)) {
        CancelPrintJob(hPrinter, hdc, kdwJobId);
        return DOCUMENTEVENT_SUCCESS;
      }
    }
  }
  // The identity items are committed before the status monitor is launched and the identification
  // is processed.
  oIdentity.CommitAdditions();
  LaunchJobStatusMonitorIfAllowed(roWorkflow, hPrinter, hdc, kdwJobId, pJobDm);
  ProcessJobIdentificationData(hPrinter, hdc, roWorkflow, kdwJobId, nullptr);
  return DOCUMENTEVENT_SUCCESS;
}

HRESULT OrdanUI::CheckFaxRecipientsAgain(ZevOzeVerticalFeature* poLanFax, HANDLE hDc, DEVMODEW* pJobDm,
                                         XDevmode& roJob, bool fInteractive) {
  // Recipients found, no fax job or no fax feature all let the job go on.
  bool fHasRecipients = false;
  if (poLanFax == nullptr || !poLanFax->VerifyFaxJobAndRecipients(hDc, pJobDm, fHasRecipients) || fHasRecipients)
    return S_OK;
  // A fax job without recipients cannot go on: in a service it is refused
  // silently, else the user hears and reads why.
  if (!fInteractive) return E_FAIL;
  // With a user present, the refusal is limited to jobs whose type is fax; another job type goes
  // on even though the fax feature found no recipients.
  if (roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                                             LONG(0)) != DataModelIds::VAL_JOB_TYPE_FAX)
    return S_OK;
  MessageBeep(MB_ICONWARNING);
  UINT uStyle = MB_ICONWARNING | MB_SETFOREGROUND | kuMessageBoxTopmost;
  if (TextResourceLoader::IsRightToLeftLanguage()) uStyle |= MB_RTLREADING;
  const CXString kcsCaption = TextResourceLoader::LoadStringW(3505);
  const CXString kcsText = TextResourceLoader::LoadStringW(3858);
  MessageBoxW(nullptr, kcsText.GetLpcwstr(), kcsCaption.GetLpcwstr(), uStyle);
  return E_FAIL;
}

void OrdanUI::MaskJobName(HANDLE hPrinter, HDC hdc, DWORD dwJobId) {
  DWORD cbNeeded = 0;
  // The first call only asks for the size and is expected to fail. If it reports none, the job
  // cannot be read and item 7 is not stored.
  GetJobW(hPrinter, dwJobId, 1, nullptr, 0, &cbNeeded);
  if (cbNeeded == 0) return;
  ByteBuffer bufJob(cbNeeded, 0);
  if (!GetJobW(hPrinter, dwJobId, 1, bufJob.data(), cbNeeded, &cbNeeded)) return;
  auto* pJob = reinterpret_cast<JOB_INFO_1W*>(bufJob.data());
  const CXString kcsDocument(OrNothing(pJob->pDocument));
  // The masked form of the name belongs to the job identification, which
  // this module does not build yet: the document name stands for it.
  const CXString kcsJobName = kcsDocument;
  if (HideJobNameRequested(hPrinter)) {
    // The job record points into this string while SetJobW runs, so the string must live until
    // that call is done.
    std::u16string strName(kcsJobName.GetLpcwstr(), kcsJobName.GetLength());
    pJob->pDocument = strName.data();
    // Position 0 tells the spooler to leave the job's place in the queue as it is.
    pJob->Position = 0;
    if (!SetJobW(hPrinter, dwJobId, 1, bufJob.data(), 0))
      X_ASSERT(0, u"SetJob() API call is failed in OrdanUI::MaskJobName()");
  }
  StoreJobDataText(hPrinter, hdc, 7, kcsJobName.IsEmpty() ? kcsDocument : kcsJobName);
}

// Marks the job as cancelled and stops it in the way its data type needs. A job spooled as EMF or
// for a virtual device language is deleted from the queue; for the rest the output is redirected
// through job data. The flag is set first, so it holds even when the job cannot be read.
void OrdanUI::CancelPrintJob(HANDLE hPrinter, HDC hdc, DWORD dwJobId) {
  m_fJobCancelled = true;
  DWORD cbNeeded = 0;
  GetJobW(hPrinter, dwJobId, 1, nullptr, 0, &cbNeeded);
  // At least one byte is allocated, but the record is looked at only when kfJob says it was
  // filled.
  ByteBuffer bufJob(cbNeeded != 0 ? cbNeeded : 1, 0);
  const bool kfJob = cbNeeded != 0 && GetJobW(hPrinter, dwJobId, 1, bufJob.data(), cbNeeded, &cbNeeded);
  const auto* kpJob = reinterpret_cast<const JOB_INFO_1W*>(bufJob.data());
  if (kfJob && kpJob->pDatatype != nullptr && CXString(kpJob->pDatatype).CompareNoCase(u"EMF") == 0) {
    SetJobW(hPrinter, dwJobId, 0, nullptr, JOB_CONTROL_DELETE);
    StoreJobDataLong(hPrinter, hdc, 4, 1);
  } else if (IsVirtualPdevLanguage(hPrinter)) {
    SetJobW(hPrinter, dwJobId, 0, nullptr, JOB_CONTROL_DELETE);
  } else {
    StoreJobDataLong(hPrinter, hdc, 5, 1);
    StoreJobDataText(hPrinter, hdc, 6, CXString(u"NUL"));
    // Its output goes nowhere, and no write of it counts as delivered: the
    // job ends cancelled, never as printed over the port's older output.
    StoreJobDataLong(hPrinter, hdc, 4, 1);
  }
  // Stored on each of the three paths, so this item marks a cancelled job whatever its data type.
  StoreJobDataLong(hPrinter, hdc, 59, 1);
}

LONG OrdanUI::DrvDocumentEvent_ENDDOCPRE(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                         ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut) {
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"_ENDDOCPRE Called from '%s', hDC=%p",
              GetDriverLoadedContext().IsSpoolerContext() ? u"Spooler" : u"App", static_cast<void*>(hdc));
  BindAndPrepareForDocumentEvent(roWorkflow, hPrinter);
  // The end events pass no DEVMODE. The workflow gets the event before the watermark handler, in
  // the same order as at STARTDOCPRE.
  HandDocumentEventToWorkflow(roWorkflow, DOCUMENTEVENT_ENDDOC, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut, nullptr);
  if (roWorkflow.GetWatermarkVerticalFeature() != nullptr)
    WatermarkVerticalFeature::DrvDocumentEventHandler_ENDDOCPRE(hPrinter, static_cast<HANDLE>(hdc));
  return DOCUMENTEVENT_SUCCESS;
}

LONG OrdanUI::DrvDocumentEvent_ENDDOCPOST(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                          ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut) {
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"_ENDDOCPOST Called from '%s', hDC=%p",
              GetDriverLoadedContext().IsSpoolerContext() ? u"Spooler" : u"App", static_cast<void*>(hdc));
  BindAndPrepareForDocumentEvent(roWorkflow, hPrinter);
  // The fax feature may not exist in this workflow object, so it is prepared again. Its handler
  // then runs before the workflow gets the event, the reverse of the order at the document's
  // start.
  PrepareLanFaxFeatureForDocumentEvent(roWorkflow, hPrinter);
  if (roWorkflow.GetZevOzeVerticalFeature() != nullptr)
    ZevOzeVerticalFeature::DrvDocumentEventHandler_ENDDOCPOST(hPrinter, static_cast<HANDLE>(hdc));
  HandDocumentEventToWorkflow(roWorkflow, DOCUMENTEVENT_ENDDOCPOST, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut, nullptr);
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"----------- End of Document -----------\n");
  OrdanUtilities::IncrementProcmonDiagnosticCounter(hPrinter, ProcmonDiagnosticCounterIds::PDC_ENDDOC, 1000);
  return DOCUMENTEVENT_SUCCESS;
}

// An abort is only traced. Nothing is bound, handed to the workflow or cleaned up here, and the
// cancel flag stays as it is until the next STARTDOCPRE clears it.
LONG OrdanUI::DrvDocumentEvent_ABORTDOC(WorkflowObjectWithReusableDataModel&, HANDLE, HDC hdc, ULONG, void*, ULONG,
                                        void*) {
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"_ABORTDOC Called from '%s', hDC=%p",
              GetDriverLoadedContext().IsSpoolerContext() ? u"Spooler" : u"App", static_cast<void*>(hdc));
  return DOCUMENTEVENT_SUCCESS;
}
