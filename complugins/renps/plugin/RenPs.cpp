/*
 * Implements the PostScript rendering plug-in object that the core printer driver calls through
 * IPrintOemPS2. The core driver publishes its interfaces, takes the hook table, and then has
 * EnablePDEV build one XOemPdevPs per device context from the DEVMODE, the workflow and the
 * product data. That PDEV carries the state of the job: ResetPDEV moves it to a successor,
 * WritePrinter consults it for each block, and DisablePDEV destroys it. The object itself keeps
 * what outlives a PDEV: the interface pointers, the workflow wrapper, the first-write marks and
 * the cached application services. Most entry points catch exceptions and report them, so that
 * none crosses into the core driver.
 */
#include "RenPs.h"

#include <exception>
#include <memory>
#include <utility>
#include <new>

#include "Application.h"
#include "ApplicationFeatureServices.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "DataModelIds.h"
#include "DebugOutput.h"
#include "DebugOutputFormatted.h"
#include "DriverCallScope.h"
#include "LastError.h"
#include "LayoutFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "PDLEncryption.h"
#include "PlatformThreads.h"
#include "PrintCoreHelper.h"
#include "PrintTicketProvider.h"
#include "PrintDriver.h"
#include "DeviceSettingsManager.h"
#include "MsFeatureManager.h"
#include "Printer.h"
#include "ProductData.h"
#include "RenPsDdiHooks.h"
#include "RenPsModule.h"
#include "TextResourceLoader.h"
#include "WatermarkVerticalFeature.h"
#include "ZevOzeVerticalFeature.h"
#include "WorkflowBase.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"

// Counts living RenPs objects: the constructor adds one and the destructor takes one away. It is
// atomic because objects may come and go on different threads.
std::atomic<LONG> glRenPsObjectCount{0};
std::atomic<LONG> glRenPsServerLocks{0};

namespace {

constexpr DWORD kdwWorkflowTypeWalkup = 2;
constexpr ULONGLONG kullRenPsPdevOptions = 0x200;
// Keys of private items inside the DEVMODE, read through XDevmode. They are a separate number
// space from the kRenPsItem keys below, which address items of the PDEV: 16 is the job id there,
// but the model name among the DEVMODE items that ResetPDEV carries over.
constexpr WORD kwPrivateItemApplicationName = 2;
constexpr WORD kwPrivateItemPhotoWizard = 25;
// Keys of long values kept in the PDEV's item list. HandleWritePrinterForPs reads the side job,
// booklet, N-up and job id items and sets the redirected one.
constexpr LONG kRenPsItemWatermarkSideJob = 11;
constexpr LONG kRenPsItemRedirected = 5;
constexpr LONG kRenPsItemBooklet = 8;
constexpr LONG kRenPsItemEcoNup = 32;
constexpr LONG kRenPsItemJobId = 16;

// The %s takes the details that Printer::TestPrinterHandle fills in. Both users return E_FAIL
// right after the assertion, as the text promises.
const char16_t kszInvalidHandleAssertion[] =
    u"The printer handle failed a sanity-check spooler API test. The driver cannot handle this callback without a "
    u"valid handle and will skip it and return E_FAIL. \n\nIf you just switched to a different driver in Properties, "
    u"pressed Apply, and the old driver was called again, the OS should not have called the previous driver anyway, "
    u"and this will be fine.\n\n%s\n\nNew assertion added 29-SEP-09.";

// Shared by the catch blocks of this class. A null kpoException stands for something thrown that
// is not a std::exception, so there is no message text to pass on.
void ShowRenPsException(const std::exception* kpoException, int iLine, const char16_t* pszMethod) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__), iLine,
                                          CXString(pszMethod), nullptr, nullptr, CXString(), CXString());
}

// The DEVMODE with its private part, as the core driver laid it out.
ByteBuffer RenPsDevmodeBytes(const DEVMODEW* kpDevmode) {
  ByteBuffer oBytes;
  if (kpDevmode == nullptr) return oBytes;
  // The private part follows the public one directly, so both sizes together give the length:
  // dmSize 220 with dmDriverExtra 1000 copies 1220 bytes. The sizes are taken from the structure
  // itself, so the memory behind the pointer must really be that long. A null DEVMODE gives an
  // empty buffer.
  const DWORD kcb = static_cast<DWORD>(kpDevmode->dmSize) + kpDevmode->dmDriverExtra;
  oBytes.appendLpbyte(reinterpret_cast<const BYTE*>(kpDevmode), kcb);
  return oBytes;
}

}  // namespace

// The reference count starts at 1, so the creator already owns a reference and must give it back
// with Release.
RenPs::RenPs()
    : RenBase(nullptr),
      m_cRef(1),
      m_pOemDriverPS(nullptr),
      m_poApplicationFeatureServices(nullptr),
      m_hServicesPrinter(nullptr),
      m_pServicesDevmode(nullptr),
      m_fFirstWriteDone(false),
      m_fJobTicketPath(true) {
  ++glRenPsObjectCount;
}

RenPs::~RenPs() {
  --glRenPsObjectCount;
  // DisableDriver sets this pointer to null after its own Release, so the reference is given back
  // here only if that call did not come first.
  if (m_pOemDriverPS != nullptr) m_pOemDriverPS->Release();
  m_pOemDriverPS = nullptr;
  delete m_poApplicationFeatureServices;
  m_poApplicationFeatureServices = nullptr;
}

// All three accepted interfaces get the same pointer, since IPrintOemPS2 derives from IPrintOemPS
// and that from IUnknown. This also keeps the COM rule that asking for IUnknown gives the same
// address each time.
HRESULT RenPs::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualGUID(riid, IID_IUnknown)) {
    OutputDebugStringW(u"QueryInterface for IUnknown.");
  } else if (IsEqualGUID(riid, IID_IPrintOemPS2)) {
    OutputDebugStringW(u"QueryInterface for IPrintOemPs2.");
  } else if (IsEqualGUID(riid, IID_IPrintOemPS)) {
    OutputDebugStringW(u"QueryInterface for IPrintOemPs.");
  } else {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  *ppv = static_cast<IPrintOemPS2*>(this);
  // The returned pointer carries its own reference, which the caller has to release.
  AddRef();
  return S_OK;
}

ULONG RenPs::AddRef() { return static_cast<ULONG>(++m_cRef); }

ULONG RenPs::Release() {
  if (m_cRef.load() == 0) ORDAN_CHECK_FAIL_(Assert, "0 != m_cRef", true);
  // The new count is kept in a local because the members are gone after delete this, while the
  // return value is still needed.
  const LONG c = --m_cRef;
  if (c == 0) {
    try {
      // The tracker has to forget the object while it still exists; after the delete it would hold
      // a dangling pointer.
      GetRenPsTracker().StopTrackingThisObject(this);
      delete this;
    } catch (const std::exception& e) {
      ShowRenPsException(&e, __LINE__, u"RenPs::Release");
    } catch (...) {
      ShowRenPsException(nullptr, __LINE__, u"RenPs::Release");
    }
  }
  return static_cast<ULONG>(c);
}

// Follows the usual size-then-data protocol: *pcbNeeded is filled in before the buffer is looked
// at, so a caller can ask with a null buffer, learn that 4 bytes are needed and call again. An
// unknown mode or a null pcbNeeded is refused before anything is written.
HRESULT RenPs::GetInfo(DWORD dwMode, void* pBuffer, DWORD cbSize, DWORD* pcbNeeded) {
  if (pcbNeeded == nullptr ||
      (dwMode != OEMGI_GETSIGNATURE && dwMode != OEMGI_GETVERSION && dwMode != OEMGI_GETPUBLISHERINFO &&
       dwMode != OEMGI_GETREQUESTEDHELPERINTERFACES)) {
    OutputDebugStringW(
        u"RenPs::GetInfo() exit pcbNeeded is NULL, and/or dwMode is unrecognized. ERROR_INVALID_PARAMETER");
    SetLastError(ERROR_INVALID_PARAMETER);
    return E_FAIL;
  }
  // This mode is answered with a size only: the buffer is not touched, however large it is, and
  // the call fails.
  if (dwMode == OEMGI_GETPUBLISHERINFO) {
    *pcbNeeded = 8;
    return E_FAIL;
  }
  *pcbNeeded = sizeof(DWORD);
  // With a null buffer or, say, cbSize 2, the caller gets 4 in *pcbNeeded,
  // ERROR_INSUFFICIENT_BUFFER as last error and E_FAIL. A larger buffer is fine; only its first
  // DWORD is written.
  if (pBuffer == nullptr || cbSize < sizeof(DWORD)) {
    OutputDebugStringW(u"RenPs::GetInfo() exit insufficient buffer!");
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return E_FAIL;
  }
  DWORD dwAnswer = 0;
  switch (dwMode) {
    case OEMGI_GETSIGNATURE:
      dwAnswer = kdwRenPsSignature;
      break;
    case OEMGI_GETVERSION:
      dwAnswer = kdwRenPsVersion;
      break;
    // The checks at the top leave only OEMGI_GETREQUESTEDHELPERINTERFACES for this branch. The
    // answer names the core helper as the interface wanted, which PublishDriverInterface then
    // accepts.
    default:
      dwAnswer = OEMPUBLISH_IPRINTCOREHELPER;
      break;
  }
  *static_cast<DWORD*>(pBuffer) = dwAnswer;
  OutputDebugFormatted(u"Returning S_OK, (*pBuffer is %#x).", dwAnswer);
  return S_OK;
}

HRESULT RenPs::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  try {
    // Without parameters or a valid printer handle nothing is done and the caller still gets S_OK,
    // so success here does not prove that the DEVMODE was handled.
    if (pOemDMParam == nullptr || !Printer::IsValidHandle(pOemDMParam->hPrinter)) {
      X_UNREACHABLE(u"pOemDMParam->hPrinter is unexpectedly 0x%p, which is invalid. Look back through the call stack "
                    u"to determine where the bad handle originated. Aborting call but returning S_OK.",
                    pOemDMParam == nullptr ? nullptr : pOemDMParam->hPrinter);
      return S_OK;
    }
    TextResourceLoader::Initialize(pOemDMParam->hPrinter, false);
    // Size and default requests share one handler; any other mode goes to the second one. The
    // handler's result is returned unchanged, and E_FAIL is added only when an exception was
    // thrown.
    const HRESULT hr = dwMode == OEMDM_SIZE || dwMode == OEMDM_DEFAULT
                           ? XDevmode::handleSizeOrDefaultOEMDevMode(dwMode, pOemDMParam)
                           : XDevmode::handleOEMDevMode(dwMode, pOemDMParam);
    OutputDebugFormatted(u"DevMode Return - dwMode = %d, hr = %p", dwMode,
                         reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<ULONG>(hr))));
    return hr;
  } catch (const std::bad_alloc& e) {
    ShowRenPsException(&e, __LINE__, u"RenPs::DevMode");
  } catch (const std::exception& e) {
    ShowRenPsException(&e, __LINE__, u"RenPs::DevMode");
  } catch (...) {
    ShowRenPsException(nullptr, __LINE__, u"RenPs::DevMode");
  }
  return E_FAIL;
}

HRESULT RenPs::EnableDriver(DWORD /*DriverVersion*/, DWORD /*cbSize*/, PDRVENABLEDATA pded) {
  try {
    if (pded != nullptr) {
      pded->iDriverVersion = PRINTER_OEMINTF_VERSION;
      // Count and table must describe the same array. EnablePDEV walks this table by index to fill
      // m_apfnCoreFunctions, so its order also fixes which slot belongs to which core function.
      pded->c = RenPsHookCount();
      pded->pdrvfn = RenPsHookTable();
    }
  } catch (const std::exception& e) {
    ShowRenPsException(&e, __LINE__, u"RenPs::EnableDriver");
  } catch (...) {
    ShowRenPsException(nullptr, __LINE__, u"RenPs::EnableDriver");
  }
  return S_OK;
}

// Gives back the references that PublishDriverInterface obtained. Setting the pointers to null
// keeps the destructor from releasing a second time and lets a later publish fill them again.
HRESULT RenPs::DisableDriver() {
  try {
    if (m_pOemDriverPS != nullptr) m_pOemDriverPS->Release();
    m_pOemDriverPS = nullptr;
    if (m_pCoreHelper != nullptr) m_pCoreHelper->Release();
    m_pCoreHelper = nullptr;
    return S_OK;
  } catch (const std::exception& e) {
    ShowRenPsException(&e, __LINE__, u"RenPs::DisableDriver");
  } catch (...) {
    ShowRenPsException(nullptr, __LINE__, u"RenPs::DisableDriver");
  }
  return E_FAIL;
}

// Takes at most one interface per call, the driver interface before the core helper. A first
// object offering both fills only m_pOemDriverPS; the helper needs another call. Each successful
// QueryInterface adds a reference that this object then owns.
HRESULT RenPs::PublishDriverInterface(IUnknown* pIUnknown) {
  if (pIUnknown == nullptr) return E_FAIL;
  if (m_pOemDriverPS == nullptr) {
    void* pv = nullptr;
    if (SUCCEEDED(pIUnknown->QueryInterface(IID_IPrintOemDriverPS, &pv)) && pv != nullptr) {
      m_pOemDriverPS = static_cast<IPrintOemDriverPS*>(pv);
      OutputDebugStringW(u"IPrintOemDriverPS has been published. Returning S_OK");
      return S_OK;
    }
    m_pOemDriverPS = nullptr;
  }
  // Once a helper is held nothing more is wanted, so E_FAIL tells the core driver that this
  // pointer was not taken. Without this test a second helper would overwrite the first and lose
  // its reference.
  if (m_pCoreHelper != nullptr) return E_FAIL;
  void* pv = nullptr;
  if (SUCCEEDED(pIUnknown->QueryInterface(IID_IPrintCoreHelper, &pv)) && pv != nullptr) {
    m_pCoreHelper = static_cast<IPrintCoreHelper*>(pv);
    OutputDebugStringW(u"IPrintCoreHelper has been published. Returning S_OK");
    return S_OK;
  }
  m_pCoreHelper = nullptr;
  return E_FAIL;
}

// The EMF decision of a new PDEV (GCAPS_DONTJOURNAL set: the job is rendered
// at once, not spooled as EMF and played back).
void RenPsDecideEmfSpooling(XDevmode& roXDevmode, MsFeatureManager* poFeatures, ProductData* poProduct,
                            const CXString& krcsApplication, bool fAcrobat, DEVINFO& roDevInfo) {
  // Both conditions must hold: the calling application uses the wizard's DLL, and the private item
  // exists with 1 as its first byte. A missing or empty item counts as no, and the empty test has
  // to come before the index.
  const bool kfPhotoWizard = [&] {
    if (!Application::IsCallingApplicationUsingPhotoWizDll()) return false;
    const ByteBuffer* kpItem = roXDevmode.FindItem(kwPrivateItemPhotoWizard);
    return kpItem != nullptr && !kpItem->empty() && (*kpItem)[0] == 1;
  }();
  const LONG klLayout = roXDevmode.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT));
  // No model holds this job while its PDEV is made (its own is made at the
  // start of the stream; after a ResetDC the one there is the earlier
  // DEVMODE's), and the one made then takes the public copies over item 1's:
  // they are the job's copies here.
  const DEVMODEW* kpPublic = roXDevmode.GetPPublicDevmode();
  // Several copies need the pages arranged by the plug-in when a layout or booklet is in play. For
  // example, 3 copies at 2-up set the flag unless the product requires driver collation; without
  // product data they set it too. An unspecified layout also differs from 1-up and counts the same
  // way. One copy, or a photo wizard job, skips both tests.
  if (kpPublic != nullptr && kpPublic->dmCopies > 1 && !kfPhotoWizard) {
    if (klLayout != DataModelIds::VAL_PAGE_LAYOUT_1_UP &&
        (poProduct == nullptr || !poProduct->IsModelRequireDriverCollation()))
      roDevInfo.flGraphicsCaps |= GCAPS_DONTJOURNAL;
    bool fFound = false;
    if (roXDevmode.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET),
                                                     &fFound) &&
        fFound)
      roDevInfo.flGraphicsCaps |= GCAPS_DONTJOURNAL;
  }
  // The flag's own bit is masked out, so only other capability bits count. If GCAPS_DONTJOURNAL is
  // the sole bit set, the expression is 0 and the printing features setting is not consulted.
  if ((roDevInfo.flGraphicsCaps & ~static_cast<FLONG>(GCAPS_DONTJOURNAL)) != 0 && poFeatures != nullptr &&
      !kfPhotoWizard && poFeatures->IsMsFeatureAvailable(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES) &&
      poFeatures->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES) ==
          DataModelIds::VAL_MS_ADV_PRINTING_FEAT_OFF)
    roDevInfo.flGraphicsCaps |= GCAPS_DONTJOURNAL;
  // The order of the steps matters here. This sets the flag whatever the tests above decided,
  // while the last test below may clear it again, including a flag that was already set in
  // roDevInfo when the function was called.
  if (fAcrobat) roDevInfo.flGraphicsCaps |= GCAPS_DONTJOURNAL;
  // An office application's collated N-up copies on a product that
  // collates in the driver keep EMF spooling.
  if (poProduct != nullptr && poProduct->IsDriverCollationSupported() && poFeatures != nullptr &&
      Application::IsApplicationFromApchaeOfficeFamily(krcsApplication) &&
      poFeatures->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_COPIES) > 1 &&
      klLayout != DataModelIds::VAL_PAGE_LAYOUT_1_UP && klLayout != DataModelIds::VAL_UNSPECIFIED &&
      poFeatures->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_COLLATION) ==
          DataModelIds::VAL_MS_COLLATION_COLLATED)
    roDevInfo.flGraphicsCaps &= ~static_cast<FLONG>(GCAPS_DONTJOURNAL);
}

// Builds the PDEV in a fixed order: handle check, workflow and product data, core functions,
// DEVMODE settings, collation, features, and last the EMF decision that depends on the earlier
// ones. Until the tracker takes the PDEV, this method owns it and must delete it on failure;
// afterwards DisablePDEV does.
HRESULT RenPs::EnablePDEV(PDEVOBJ pdevobj, LPWSTR pPrinterName, ULONG cPatterns, HANDLE* phsurfPatterns,
                          ULONG cjGdiInfo, GDIINFO* pGdiInfo, ULONG cjDevInfo, DEVINFO* pDevInfo,
                          DRVENABLEDATA* pded, void** pDevOem) {
  DriverCallScope oDriverCall;  // the asks of this call read the driver name once
  XOemPdevPs* poPdev = nullptr;
  try {
    if (pdevobj == nullptr || pDevOem == nullptr) return E_FAIL;
    CXString csDetails;
    if (!Printer::TestPrinterHandle(pdevobj->hPrinter, csDetails)) {
      ORDAN_CHECK_FAIL_(Assert, "Printer::TestPrinterHandle", true, kszInvalidHandleAssertion, csDetails);
      return E_FAIL;
    }
    // Allocated only after the argument and handle checks, so their early returns have nothing to
    // free.
    poPdev = new XOemPdevPs();
    XDevmode oXDevmode(pdevobj->pPublicDM);

    m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(pdevobj->hPrinter);
    X_ASSERT(m_oWorkflowWrapper.IsWorkflowInitialized(), u"Unable to get a workflow object in RenPs::EnablePDEV()...");
    // Without a workflow the call goes on with null product data. The steps that need the product
    // are then skipped, each by its own null test, and the job does not count as walk-up.
    const bool kfWorkflowBound = m_oWorkflowWrapper.IsWorkflowInitialized();

    poPdev->m_pProductData = kfWorkflowBound ? m_oWorkflowWrapper.GetProductDataObj() : nullptr;
    poPdev->m_pCoreHelper = m_pCoreHelper;
    if (poPdev->m_pProductData != nullptr) poPdev->m_eControllerFamily = poPdev->m_pProductData->GetControllerFamily(true);
    X_ASSERT_AS((poPdev->m_eControllerFamily != DataModelIds::VAL_UNSPECIFIED),
                "(apoXOemPdevPs->m_eControllerFamily != DataModelIds::VAL_UNSPECIFIED)",
                u"RenPS::EnablePDEV - The controller family is unspecified!");

    // The core driver's own functions, by the hook table's indexes.
    const DRVFN* kpHooks = RenPsHookTable();
    // Matches by iFunc and not by position, because the core driver's table may have another order
    // and length. If hook 0 is found at pdrvfn[7], slot 0 gets the pfn of entry 7. A function that
    // the core driver does not list leaves its slot null, so users of a slot must test it.
    for (unsigned i = 0; i < XOemPdevPs::CORE_FUNCTION_COUNT; ++i) {
      poPdev->m_apfnCoreFunctions[i] = nullptr;
      if (pded == nullptr || pded->pdrvfn == nullptr) continue;
      for (ULONG j = 0; j < pded->c; ++j)
        if (pded->pdrvfn[j].iFunc == kpHooks[i].iFunc) {
          poPdev->m_apfnCoreFunctions[i] = pded->pdrvfn[j].pfn;
          break;
        }
    }

    X_ASSERT(pdevobj->pPublicDM);
    // Keeps a copy of the bytes, not the pointer. ResetPDEV reads this item back to find the
    // private items that belong to the job.
    poPdev->SetItem(XOemPdev::kJobSettingsItem, RenPsDevmodeBytes(pdevobj->pPublicDM));

    // Pass-through, only for settings the private part holds.
    bool fAcrobat = false;
    CXString csApplication;
    if (!oXDevmode.GetAttributeBytesIndexedListRef().IsEmpty()) {
      poPdev->m_fPassThroughDisabled =
          oXDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
              DataModelIds::FEAT_PS_PASS_THROUGH)) == DataModelIds::VAL_PS_PASS_THROUGH_DISABLED;
      oXDevmode.GetStringItem(kwPrivateItemApplicationName, csApplication);
      fAcrobat = Application::IsApplicationFromAdobeAcrobatFamily(csApplication);
      // For such an application an N-up layout needs pass-through off: 2-up without booklet turns
      // it off, while 1-up, an unspecified layout or a booklet keeps what the DEVMODE's own
      // setting gave above.
      if (fAcrobat && poPdev->m_eControllerFamily != DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) {
        const LONG klLayout = oXDevmode.GetOptionValueFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT));
        const bool kfBooklet = oXDevmode.GetBooleanValueFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET));
        if (klLayout != DataModelIds::VAL_PAGE_LAYOUT_1_UP && klLayout != DataModelIds::VAL_UNSPECIFIED && !kfBooklet)
          poPdev->m_fPassThroughDisabled = true;
      }
    }

    poPdev->m_oJpeg.ProcessEnablePDEV(pdevobj->hPrinter, oXDevmode, this, poPdev, fAcrobat);

    // The job's platform settings; a DEVMODE they cannot be read from
    // leaves the decisions that need them out.
    std::unique_ptr<MsFeatureManager> apoFeatures;
    // The inner try keeps a std::exception from failing the whole call. apoFeatures then stays
    // null, and the later uses test it or pass it on as null.
    try {
      apoFeatures = MsFeatureManager::CreateMsFeatureManagerFromDevmode(pdevobj->hPrinter, oXDevmode, 3, m_pCoreHelper,
                                                                        nullptr);
    } catch (const std::exception& e) {
      OutputDebugFormatted(u"RenPs::EnablePDEV: no platform settings: %hs", e.what());
    }
    poPdev->m_fWalkup = kfWorkflowBound && m_oWorkflowWrapper.GetWorkFlowType() == kdwWorkflowTypeWalkup;
    ProductData* poProduct = poPdev->m_pProductData;
    // Walk-up is decided first and shuts out the collation branch, so such a job keeps the default
    // collation state of its PDEV.
    if (poPdev->m_fWalkup) {
      if (pDevInfo != nullptr) pDevInfo->flGraphicsCaps |= GCAPS_DONTJOURNAL;
      poPdev->m_fPassThroughDisabled = true;
    } else if (poProduct != nullptr && poProduct->IsDriverCollationSupported()) {
      // A device without a hard drive, or one that does not say, may leave
      // the collation to the driver: such a job is rendered here, not as EMF.
      PsDriverCollationState& roState = poPdev->m_oDriverCollation;
      roState.fWalkupCollation = true;
      Printer oPrinter(pdevobj->hPrinter);
      DeviceSettingsManager oSettings(oPrinter);
      AttributeBytesIndexedList oInstalled;
      bool fFound = false;
      // Set before the lookup, so that a missing collection or a missing option leaves the drive
      // unspecified. The candidate test below treats that case differently from a drive known to
      // be absent.
      roState.eHardDrive = DataModelIds::VAL_UNSPECIFIED;
      if (oSettings.GetCollectionFromAttributeBytes(
              AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), oInstalled)) {
        const LONG klDrive = oInstalled.GetOptionValue(
            AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_HARD_DRIVE_ACTUAL), &fFound);
        if (fFound) roState.eHardDrive = static_cast<DataModelIds::tagValueEnum>(klDrive);
      }
      roState.eSheetCollate =
          static_cast<DataModelIds::tagValueEnum>(oXDevmode.GetOptionValueFromAttributeBytes(
              AttributeBytesFeatureId(DataModelIds::FEAT_SHEET_COLLATE), DataModelIds::VAL_UNSPECIFIED));
      roState.eOutputOption = static_cast<DataModelIds::tagValueEnum>(
          apoFeatures ? apoFeatures->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_PS_OUTPUT_FORMAT)
                      : DataModelIds::VAL_UNSPECIFIED);
      // An unspecified sheet collation is required in every case. With an unspecified drive that
      // is enough, whatever the output format. With a drive known to be absent, EPS and archive
      // output are ruled out. An installed drive makes the job no candidate.
      roState.fCollationCandidate = roState.eSheetCollate == DataModelIds::VAL_UNSPECIFIED &&
                                    (roState.eHardDrive == DataModelIds::VAL_UNSPECIFIED ||
                                     (roState.eHardDrive == DataModelIds::VAL_INSTALLABLE_HARD_DRIVE_ACTUAL_NOT_INSTALLED &&
                                      roState.eOutputOption != DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_EPS &&
                                      roState.eOutputOption != DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_ARCHIVE));
      if (roState.fCollationCandidate) {
        // Both switches belong together: the pages have to be rendered through the plug-in at
        // once, and the application's own PostScript must not bypass it, or the driver could not
        // collate them.
        if (pDevInfo != nullptr) pDevInfo->flGraphicsCaps |= GCAPS_DONTJOURNAL;
        poPdev->m_fPassThroughDisabled = true;
      }
    }

    if (kfWorkflowBound && m_oWorkflowWrapper.GetWorkflowPtr() != nullptr)
      m_oWorkflowWrapper.GetWorkflowPtr()->HandleEnablePDEV(pdevobj, &oXDevmode, poPdev, pPrinterName, cPatterns,
                                                            phsurfPatterns, cjGdiInfo, pGdiInfo, cjDevInfo, pDevInfo,
                                                            pded);
    TextResourceLoader::Initialize(pdevobj->hPrinter, false);
    poPdev->m_pOemDriverPS = m_pOemDriverPS;
    // The PDEV holds both features as raw pointers. They are deleted explicitly in DisablePDEV, or
    // at the end of this method when the call fails, so a new feature needs a delete in both
    // places.
    poPdev->m_pWatermarkFeature = new WatermarkVerticalFeature();
    const ULONGLONG kullCapability = CallDriverCapability(pdevobj->hPrinter, 0x807C0);
    poPdev->m_pWatermarkFeature->EnablePDEVHandler(pdevobj, &oXDevmode, pDevInfo, m_pOemDriverPS, kullCapability);
    poPdev->m_pZevOzeFeature = new ZevOzeVerticalFeature();
    poPdev->m_pZevOzeFeature->EnablePDEVHandler(pdevobj, &oXDevmode, m_pOemDriverPS, kullCapability,
                                                poPdev->m_eControllerFamily, pDevInfo);

    // EMF spooling: off where the plug-in must see the job's pages itself.
    if (pDevInfo != nullptr) RenPsDecideEmfSpooling(oXDevmode, apoFeatures.get(), poProduct, csApplication, fAcrobat, *pDevInfo);
    // Read back only now, after the collation step, the workflow, the feature handlers and the EMF
    // decision have all had access to the flags. Reading it earlier could miss a change. Without a
    // DEVINFO it is false.
    poPdev->m_fEmfDisabled = pDevInfo != nullptr && (pDevInfo->flGraphicsCaps & GCAPS_DONTJOURNAL) != 0;
    if (poPdev->m_fEmfDisabled) {
      const CXString kcsLine(u">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>");
      OutputDebugStringW(kcsLine.GetLpcwstr());
      OutputDebugStringW(u">>>>>>> EMF Disabled in OEMEnablePdev() >>>>>>>");
      OutputDebugStringW(kcsLine.GetLpcwstr());
    }
    // A device without fonts of its own gets every TrueType font downloaded.
    if (poPdev->m_pProductData != nullptr && !poPdev->m_pProductData->SupportsDeviceFonts()) {
      // GDI learns from cFonts how many device fonts there are, so 0 makes it offer none.
      if (pDevInfo != nullptr) pDevInfo->cFonts = 0;
      if (apoFeatures) {
        apoFeatures->SetMsOptionFeatureValue(DataModelIds::FEAT_MS_TRUE_TYPE_OPTION,
                                             DataModelIds::VAL_MS_TRUE_TYPE_OPT_DOWNLOAD);
        apoFeatures->SetMsOptionFeatureValue(DataModelIds::FEAT_MS_PS_TRUE_TYPE_DOWNLOAD_OPTION,
                                             DataModelIds::VAL_MS_PS_TRUE_TYPE_DL_OPTION_NATIVE);
      }
    }

    poPdev->m_ullOptions = kullRenPsPdevOptions;
    // Being tracked is the mark of success for the cleanup below. Steps that can fail belong
    // before this line, since a tracked PDEV is no longer deleted there.
    GetRenPsPdevTracker().StartTrackingThisObject(poPdev);
    *pDevOem = poPdev;
    return S_OK;
  } catch (const std::bad_alloc& e) {
    ShowRenPsException(&e, __LINE__, u"RenPs::EnablePDEV");
  } catch (const std::exception& e) {
    ShowRenPsException(&e, __LINE__, u"RenPs::EnablePDEV");
  } catch (...) {
    ShowRenPsException(nullptr, __LINE__, u"RenPs::EnablePDEV");
  }
  // A failed call leaves no PDEV behind.
  if (poPdev != nullptr && !GetRenPsPdevTracker().IsTracked(poPdev)) {
    delete poPdev->m_pWatermarkFeature;
    delete poPdev->m_pZevOzeFeature;
    delete poPdev;
  }
  return E_FAIL;
}

HRESULT RenPs::DisablePDEV(PDEVOBJ pdevobj) {
  // An absent PDEV is no error. As pdevOEM is cleared on the way out, a repeated call ends here
  // and deletes nothing twice.
  if (pdevobj == nullptr || pdevobj->pdevOEM == nullptr) return S_OK;
  auto* poPdev = static_cast<XOemPdevPs*>(pdevobj->pdevOEM);
  try {
    delete poPdev->m_pWatermarkFeature;
    // Set to null at once because the PDEV lives on for a few steps and must not point to a
    // deleted feature, above all if one of those steps throws.
    poPdev->m_pWatermarkFeature = nullptr;
    if (poPdev->m_pZevOzeFeature != nullptr) poPdev->m_pZevOzeFeature->ReleaseFaxData();
    delete poPdev->m_pZevOzeFeature;
    poPdev->m_pZevOzeFeature = nullptr;
    GetRenPsPdevTracker().StopTrackingThisObject(poPdev);
    // Cleared before the delete, so that the fallback below, which tests this pointer, cannot
    // delete the same PDEV again if its destructor throws.
    pdevobj->pdevOEM = nullptr;
    delete poPdev;
    return S_OK;
  } catch (const std::exception& e) {
    ShowRenPsException(&e, __LINE__, u"RenPs::DisablePDEV");
  } catch (...) {
    ShowRenPsException(nullptr, __LINE__, u"RenPs::DisablePDEV");
  }
  // Reached after an exception. A pointer still set means that the normal path stopped before the
  // PDEV was deleted, so that is finished here, though the call still reports E_FAIL.
  if (pdevobj->pdevOEM != nullptr) {
    GetRenPsPdevTracker().StopTrackingThisObject(poPdev);
    pdevobj->pdevOEM = nullptr;
    delete poPdev;
  }
  return E_FAIL;
}

// Both PDEVs exist during this call: the new one comes complete from EnablePDEV, and the old one
// is yet to be disabled. State that describes the job and not the DEVMODE is moved across here;
// whatever is left behind goes with the old PDEV. The answer is S_OK even when an exception was
// reported.
HRESULT RenPs::ResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) {
  try {
    if (pdevobjOld == nullptr || pdevobjNew == nullptr || pdevobjOld->pdevOEM == nullptr ||
        pdevobjNew->pdevOEM == nullptr)
      return S_OK;
    auto* poOld = static_cast<XOemPdevPs*>(pdevobjOld->pdevOEM);
    auto* poNew = static_cast<XOemPdevPs*>(pdevobjNew->pdevOEM);
    if (poOld != poNew) {
      // The job's items (its id, name, redirection) and queued insertions go
      // on in the new PDEV, whose list is rebuilt for the new DEVMODE.
      poNew->ExchangeJobItems(*poOld);
      // The job's first block stays written.
      if (m_pvFirstWritePdev == poOld) m_pvFirstWritePdev = poNew;
      // The queued items change sides by swap, so the old PDEV is left with the new one's list and
      // nothing is copied. The state is then overwritten with LISTSTALE, because positions worked
      // out under the old DEVMODE no longer hold.
      XPdlInsertionData& roNewList = poNew->m_oPdlInsertionData;
      XPdlInsertionData& roOldList = poOld->m_oPdlInsertionData;
      roNewList.m_lstItems.swap(roOldList.m_lstItems);
      std::swap(roNewList.m_eState, roOldList.m_eState);
      std::swap(roNewList.m_fInitialized, roOldList.m_fInitialized);
      roNewList.m_eState = XPdlInsertionData::LISTSTALE;
      // The counters go on across the reset: a job that had counted 4 pages continues from 4 and
      // does not start over.
      poNew->m_lBlankRunCount = poOld->m_lBlankRunCount;
      poNew->m_lJobPageCount = poOld->m_lJobPageCount;
      // The decision travels with its result and the password, so that one document is not
      // encrypted in one part and plain in another.
      poNew->m_fDocumentEncryptionDecided = poOld->m_fDocumentEncryptionDecided;
      poNew->m_fDocumentEncryptionEnabled = poOld->m_fDocumentEncryptionEnabled;
      poNew->m_sJobPassword = poOld->m_sJobPassword;
      poNew->PDLEncryption_InitializeState()->TakeOverFrom(*poOld->PDLEncryption_InitializeState());
      // Replaces the collation state that EnablePDEV worked out for the new DEVMODE; the state the
      // job began with stays in force.
      poNew->m_oDriverCollation = poOld->m_oDriverCollation;
      poNew->m_oJpeg.TakeDocumentStateFrom(poOld->m_oJpeg);
      if (poOld->m_pZevOzeFeature != nullptr && poNew->m_pZevOzeFeature != nullptr)
        poNew->m_pZevOzeFeature->TakeOverFaxDataFrom(*poOld->m_pZevOzeFeature);
    }
    // Comes after the JPEG state was taken over, so page data still buffered from before the reset
    // is sent through the new PDEV.
    if (poNew->m_oJpeg.IsEnabled()) poNew->m_oJpeg.ProcessAndSendBufferedPageData(pdevobjNew, false);
    X_ASSERT(pdevobjNew->pPublicDM);
    // The job's own private items (14, 15, 16 the model name, 18) stay with
    // the job across the new DEVMODE.
    ByteBuffer bbOld;
    // Must run before the job settings item is replaced below, as it reads the earlier bytes. The
    // buffer has to hold a whole DEVMODEW before its fields are used, and then the sizes it states
    // must fit as well: 220 plus 1000 needs 1220 bytes, and a buffer of 1200 is skipped.
    if (pdevobjNew->pPublicDM != nullptr && poNew->GetItem(XOemPdev::kJobSettingsItem, bbOld) &&
        bbOld.getDword() >= sizeof(DEVMODEW)) {
      auto* pOldDm = reinterpret_cast<DEVMODEW*>(bbOld.getLpbyte());
      if (static_cast<DWORD>(pOldDm->dmSize) + pOldDm->dmDriverExtra <= bbOld.getDword()) {
        XDevmode oOld(pOldDm);
        XDevmode oNewDm(pdevobjNew->pPublicDM);
        // An item that the earlier DEVMODE lacks is passed over, so the new one keeps its own. The
        // binary is written out again after each item that was stored.
        for (const WORD kwItem : {WORD(14), WORD(15), WORD(16), WORD(18)}) {
          const ByteBuffer* kpItem = oOld.FindItem(kwItem);
          if (kpItem != nullptr && oNewDm.StoreItem(kwItem, *kpItem)) oNewDm.GenerateBinary(oNewDm.GetPOemDm());
        }
      }
    }
    // Stored last, so that the kept bytes include the private items just carried over and the next
    // reset finds them.
    poNew->SetItem(XOemPdev::kJobSettingsItem, RenPsDevmodeBytes(pdevobjNew->pPublicDM));
  } catch (const std::exception& e) {
    ShowRenPsException(&e, __LINE__, u"RenPs::ResetPDEV");
  } catch (...) {
    ShowRenPsException(nullptr, __LINE__, u"RenPs::ResetPDEV");
  }
  return S_OK;
}

// A result of 0 or more from the JPEG filter means that it kept the block, and nothing goes to the
// printer yet. A negative one sends the block on its normal way. The presence of item 9 in the
// PDEV marks the end of the job for the steps that follow.
HRESULT RenPs::WritePrinter(PDEVOBJ pdevobj, void* pBuf, DWORD cbBuffer, DWORD* pcbWritten) {
  bool fEndOfJobByteWritten = false;
  if (pdevobj != nullptr && pdevobj->pdevOEM != nullptr) {
    auto* poPdev = static_cast<XOemPdevPs*>(pdevobj->pdevOEM);
    // The JPEG filter keeps the page's blocks while it buffers.
    if (poPdev->m_oJpeg.WriteToBufferFile(pBuf, cbBuffer, pcbWritten) >= 0) return S_OK;
    fEndOfJobByteWritten = poPdev->HasItem(9);
  }
  return HandleWritePrinterForPs(pdevobj, pBuf, cbBuffer, pcbWritten, fEndOfJobByteWritten);
}

HRESULT RenPs::HandleWritePrinterForPs(PDEVOBJ pdevobj, void* pBuf, DWORD cbBuffer, DWORD* pcbWritten,
                                       bool fEndOfJobByteWritten) {
  // The flag is the job's: a block of another PDEV, or of another job of the
  // same PDEV, is that job's first (a side job printed through this object
  // before the job's first block, a later document of the device context).
  const void* kpvPdev = pdevobj != nullptr ? pdevobj->pdevOEM : nullptr;
  LONG lJobId = 0;
  if (kpvPdev != nullptr) static_cast<const XOemPdevPs*>(kpvPdev)->GetLongItem(kRenPsItemJobId, lJobId);
  // An empty block does not use up the first write. For example, the first block of job 7 enters
  // here, its later blocks on the same PDEV do not, and a block of job 8 enters again even if no
  // end of job was seen. PDEV and job id are noted before the work so that they describe this
  // block's job.
  if (cbBuffer != 0 && (!m_fFirstWriteDone || m_pvFirstWritePdev != kpvPdev || m_lFirstWriteJobId != lJobId)) {
    m_pvFirstWritePdev = kpvPdev;
    m_lFirstWriteJobId = lJobId;
    if (pdevobj != nullptr && pdevobj->pdevOEM != nullptr) {
      auto* poPdev = static_cast<XOemPdevPs*>(pdevobj->pdevOEM);
      LONG lSideJob = 0;
      poPdev->GetLongItem(kRenPsItemWatermarkSideJob, lSideJob);
      if (lSideJob != 0) {
        OutputDebugStringW(u"Skipping post-processing because this is a Watermark side job, not the main job.");
      } else {
        LONG lBooklet = 0;
        LONG lEcoNup = 0;
        poPdev->GetLongItem(kRenPsItemBooklet, lBooklet);
        poPdev->GetLongItem(kRenPsItemEcoNup, lEcoNup);
        // Either setting is enough to mark the job as redirected. This happens before
        // HandleWritePrinter runs, so the mark is in place for the job's very first block.
        if (lBooklet != 0 || lEcoNup != 0) poPdev->SetLongItem(kRenPsItemRedirected, 1);
      }
    }
    m_fFirstWriteDone = true;
  }
  const HRESULT khr = HandleWritePrinter(pdevobj, pBuf, cbBuffer, pcbWritten, fEndOfJobByteWritten);
  // The next job's first block is a first block again.
  if (fEndOfJobByteWritten) m_fFirstWriteDone = false;
  return khr;
}

HRESULT RenPs::GetPDEVAdjustment(PDEVOBJ pdevobj, DWORD dwAdjustType, void* pBuf, DWORD cbBuffer,
                                 BOOL* pbAdjustmentDone) {
  try {
    if (pdevobj == nullptr) return E_FAIL;
    CXString csDetails;
    if (!Printer::TestPrinterHandle(pdevobj->hPrinter, csDetails)) {
      ORDAN_CHECK_FAIL_(Assert, "Printer::TestPrinterHandle", true, kszInvalidHandleAssertion, csDetails);
      return E_FAIL;
    }
    // Other adjustment types are refused before any object is made; E_FAIL here says that the
    // plug-in does not adjust them.
    if (dwAdjustType != PDEV_ADJUST_PAPER_MARGIN_TYPE && dwAdjustType != PDEV_USE_TRUE_COLOR_TYPE) return E_FAIL;
    auto* poPdev = static_cast<XOemPdevPs*>(pdevobj->pdevOEM);
    if (pdevobj->pPublicDM == nullptr || poPdev == nullptr) return E_FAIL;
    // The returned object belongs to this call and is freed by the unique_ptr on every way out,
    // exceptions included.
    std::unique_ptr<XDevmode> apoXdm(XDevmode::XDevmodeWithCachingInPdev(pdevobj, poPdev));
    if (dwAdjustType == PDEV_USE_TRUE_COLOR_TYPE)
      return LayoutFeatureManager::Handle_PSCRIPT_GetPDEVAdjustment_PDEV_USE_TRUE_COLOR_TYPE(
          *apoXdm, poPdev, pBuf, cbBuffer, pbAdjustmentDone);
    // Only the paper margin case gets this far. The true colour answer needs no workflow and was
    // returned above, so a missing workflow fails margin requests alone.
    m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(pdevobj->hPrinter);
    if (!m_oWorkflowWrapper.IsWorkflowInitialized()) {
      X_ASSERT(m_oWorkflowWrapper.IsWorkflowInitialized(),
               u"Unable to get a workflow object in RenPs::GetPDEVAdjustment()...");
      return E_FAIL;
    }
    return LayoutFeatureManager::Handle_GetPDEVAdjustment_PAPER_MARGIN(
        m_oWorkflowWrapper.GetWorkflowPtr(), *apoXdm, poPdev, pBuf, cbBuffer, pbAdjustmentDone);
  } catch (const std::bad_alloc& e) {
    ShowRenPsException(&e, __LINE__, u"RenPs::GetPDEVAdjustment");
  } catch (const std::exception& e) {
    ShowRenPsException(&e, __LINE__, u"RenPs::GetPDEVAdjustment");
  } catch (...) {
    ShowRenPsException(nullptr, __LINE__, u"RenPs::GetPDEVAdjustment");
  }
  return E_FAIL;
}

// Adds nothing to the vector, so the caller's list of data sources stays as it was.
void RenPs::ProvideDataSources(DataSourceVector& /*rvDataSources*/) {}

// Only logs and reports success; no step for a redirected job is taken here.
HRESULT RenPs::ProcessVerticalFeaturesRequiringJobRedirection() {
  OutputDebugStringW(u"PostScript plug-in has opportunity to handle redirected print job");
  return S_OK;
}

// The cache counts as valid only for the thread that made it and for the same printer handle and
// DEVMODE address. The DEVMODE is compared by pointer and not by content, so settings changed in
// place still match.
bool RenPs::HoldsApplicationFeatureServices(HANDLE hPrinter, const DEVMODEW* kpPublicDevmode) const {
  return m_poApplicationFeatureServices != nullptr && GetCurrentThreadId() == m_dwCreatorThreadId &&
         kpPublicDevmode == m_pServicesDevmode && hPrinter == m_hServicesPrinter;
}

// Returns services that stay owned by this object. A later call from another thread, or with
// another printer or DEVMODE, deletes them and builds new ones, so callers must not keep the
// pointer or delete it.
ApplicationFeatureServices* RenPs::GetApplicationFeatureServices(HANDLE hPrinter, DEVMODEW* pPublicDevmode) {
  m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(hPrinter);
  ProductData* pProductData = nullptr;
  ProductStringLoader* poProductStringLoader = nullptr;
  // With no workflow both pointers stay null, and the services are still built from the DEVMODE
  // and the printer handle.
  if (m_oWorkflowWrapper.IsWorkflowInitialized() && m_oWorkflowWrapper.GetWorkflowPtr() != nullptr) {
    pProductData = m_oWorkflowWrapper.GetWorkflowPtr()->GetProductDataObj();
    poProductStringLoader = m_oWorkflowWrapper.GetWorkflowPtr()->GetProductStringLoader();
  }
  X_ASSERT(poProductStringLoader != 0);
  if (HoldsApplicationFeatureServices(hPrinter, pPublicDevmode)) return m_poApplicationFeatureServices;
  m_dwCreatorThreadId = GetCurrentThreadId();
  // The services keep no setters for their printer and DEVMODE: a change
  // makes them anew over the current ones.
  auto* poServices = new ApplicationFeatureServices(pProductData, poProductStringLoader, pPublicDevmode, hPrinter,
                                                    nullptr);
  // The old services go only after the new ones exist, so a constructor that throws leaves the
  // member pointing at a live object and not at freed memory.
  delete m_poApplicationFeatureServices;
  m_poApplicationFeatureServices = poServices;
  // Together with the thread id, these two form the key that HoldsApplicationFeatureServices
  // compares next time.
  m_hServicesPrinter = hPrinter;
  m_pServicesDevmode = pPublicDevmode;
  return m_poApplicationFeatureServices;
}
