// The PostScript injection dispatcher: at each injection point the job's
// insertion list is (re)built when due, the items due at the point and page
// are written, then the point's own action runs. Everything goes out through
// the core driver's DrvWriteSpoolBuf.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <list>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "LayoutFeatureManager.h"
#include "DriverCallScope.h"
#include "WatermarkVerticalFeature.h"
#include "ZevOzeVerticalFeature.h"
#include "ApplicationFeatureServices.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesRawList.h"
#include "DebugOutput.h"
#include "DebugOutputFormatted.h"
#include "LastError.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanPsFitToNewPaperSize.h"
#include "OrdanThrowSite.h"
#include "PdlInsertion.h"
#include "PersistentAttributes.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "PlatformProcess.h"
#include "RenPs.h"
#include "ResourceLoader.h"
#include "UserMessage.h"
#include "WorkflowBase.h"
#include "WorkflowDll.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"
#include "WorkflowObjectWithReusableDataModel.h"

namespace {

constexpr LONG kRenPsCmdItemDiscarded = 4;
// Set by the UI when the user cancelled its passcode prompt, which said then
// that the job is not sent.
constexpr LONG kRenPsCmdItemCancelSaid = 67;
constexpr LONG kRenPsCmdItemRedirected = 5;
constexpr LONG kRenPsCmdItemEndOfJobByte = 9;
constexpr LONG kRenPsCmdItemWatermarkSideJob = 11;
constexpr LONG kRenPsCmdItemFitToPage = 18;
constexpr LONG kRenPsCmdAccessKind = 3;
constexpr ULONGLONG kullRenPsCmdCapabilityRequest = 0x1800;

const char kszRenPsMixedSizeNup[] =
    "\r\n%%OdqMixedSizeNup\r\n/finalpage where{begin\r\ncurrentdict /finalpage_orig known not {/finalpage_orig "
    "/finalpage load def} if\r\nfinalpage_orig\r\n/finalpage {/finalpage /finalpage_orig load def} def\r\nend } "
    "if\r\n";
constexpr WORD kRenPsFitToPageProcset = 107;
void RenPsFitToPageAnchor() {}
const char kszRenPsFitToPageCall[] = "%%ODQFitToPage\r\n/OdqRvkFtpPage where {pop OdqRvkFtpPage} if\r\n";
const BYTE kbRenPsEndOfJob = 0x04;
const BYTE kabRenPsSeparatorEoj[] = {'\r', '\n', 0x1B, '%', '-', '1', '2', '3', '4', '5', 'X', '@', 'P', 'J', 'L', ' ',
                                     'E', 'O', 'J', '\r', '\n'};
static_assert(sizeof(kabRenPsSeparatorEoj) == 21);

bool IsPageLevelFeature(int32_t iFeature) {
  switch (iFeature) {
    case DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE:
    case DataModelIds::FEAT_SIDES:        // sides
    case DataModelIds::FEAT_MEDIA_COLOR:  // media-color
    case DataModelIds::FEAT_MEDIA_TYPE:   // media-type
    case DataModelIds::FEAT_INPUT_TRAY:   // input-tray
      return true;
    default:
      return false;
  }
}

bool IsKnownPoint(DWORD dwIndex) {
  return (dwIndex >= PSINJECT_BEGINSTREAM && dwIndex <= PSINJECT_DOCUMENTPROCESSCOLORSATEND) ||
         (dwIndex >= PSINJECT_PAGENUMBER && dwIndex <= PSINJECT_ENDPAGECOMMENTS) || dwIndex == PSINJECT_VMSAVE ||
         dwIndex == PSINJECT_VMRESTORE;
}

void ShowRenPsCommandException(const std::exception* kpoException, int iLine) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__), iLine,
                                          CXString(u"RenPs::Command"), nullptr, nullptr, CXString(), CXString());
}

}  // namespace

// The platform settings every command point of every page asks for, made
// once while the working DEVMODE stays as it is: taken again only over the
// same bytes at the same address, for the same printer and services, so
// that they answer as settings made anew would. A DEVMODE that changes (a
// new document, a reset between pages, settings applied) makes them anew.
struct RenPsCommandSettings {
  ByteBuffer bbWorking;   // the points' working DEVMODE: one address while its size stays
  ByteBuffer bbMadeFrom;  // its bytes when the settings were made
  ByteBuffer bbWrittenByModel;  // the DEVMODE the job's model wrote at the start of the stream
  // Whether bbMadeFrom held the document attributes' result as it stood at
  // its change numbered so (a later change makes the settings anew).
  uint64_t ullAppliedToChange = 0;
  bool fMadeFromApplied = false;
  HANDLE hPrinter = nullptr;
  ApplicationFeatureServices* poServices = nullptr;
  const DEVMODEW* kpDevmode = nullptr;
  std::unique_ptr<XDevmode> apoXDevmode;
  std::unique_ptr<MsFeatureManager> apoFeatures;  // over *apoXDevmode: goes first
};

namespace {

// The working DEVMODE: the PDEV's copy, public and private parts together.
const DEVMODEW* WorkingDevmode(const ByteBuffer& krbuf) {
  if (krbuf.getDword() < sizeof(DEVMODEW)) return nullptr;
  const auto* kpDm = reinterpret_cast<const DEVMODEW*>(krbuf.getLpbyte());
  if (static_cast<DWORD>(kpDm->dmSize) + kpDm->dmDriverExtra > krbuf.getDword()) return nullptr;
  return kpDm;
}
// Numbers of changes unique in the process, over every object: none is 0.
uint64_t NextAppliedToChange() {
  static std::atomic<uint64_t> s_ullLast{0};
  return ++s_ullLast;
}

DEVMODEW* WorkingDevmode(ByteBuffer& rbuf) {
  return const_cast<DEVMODEW*>(WorkingDevmode(static_cast<const ByteBuffer&>(rbuf)));
}

}  // namespace

HRESULT RenPs::WriteToSpool(PDEVOBJ pdevobj, const void* kpvBytes, DWORD cb) {
  if (cb == 0) return S_OK;
  if (m_pOemDriverPS == nullptr) return E_FAIL;
  DWORD dwWritten = 0;
  return m_pOemDriverPS->DrvWriteSpoolBuf(pdevobj, const_cast<void*>(kpvBytes), cb, &dwWritten);
}

HRESULT RenPs::Command(PDEVOBJ pdevobj, DWORD dwIndex, void* pData, DWORD cbSize, DWORD* pdwResult) {
  DriverCallScope oDriverCall;  // the asks of this call read the driver name once
  DWORD dwLocalResult = 0;
  DWORD& rdwResult = pdwResult != nullptr ? *pdwResult : dwLocalResult;
  try {
    // 1. Out result, and the job's DEVMODE to work on.
    rdwResult = ERROR_NOT_SUPPORTED;
    if (pdevobj == nullptr || pdevobj->pdevOEM == nullptr) return S_OK;
    auto* poPdev = static_cast<XOemPdevPs*>(pdevobj->pdevOEM);
    // The job's settings as stored, shared, not copied at every point: a
    // copy is made only where it is written (the start of the stream) or
    // replaced (the workflow's DEVMODE).
    const std::optional<OdqSharedPtr<ByteBuffer>> koJobSettings = poPdev->ShareItem(XOemPdev::kJobSettingsItem);
    ByteBuffer bbWorking;
    const ByteBuffer* kpbbWorking = koJobSettings ? koJobSettings->get() : &bbWorking;
    const HANDLE khPrinter = pdevobj->hPrinter;
    CXString csHandleDetails;
    // Asked once per PDEV: every injection point of every page comes here.
    const bool kfValidPrinter =
        khPrinter != nullptr &&
        (poPdev->m_hOwnPrinterChecked == khPrinter || Printer::TestPrinterHandle(khPrinter, csHandleDetails));
    if (kfValidPrinter) poPdev->m_hOwnPrinterChecked = khPrinter;

    // 2. The job's full model, once, at the start of the stream.
    bool fDatamodelSucceeded = false;
    ByteBuffer bbWrittenByModel;
    if (dwIndex == PSINJECT_BEGINSTREAM) {
      ForceRenderPrintJobsOnClientComputersOn(khPrinter);
      Printer::SetflagToRestrictPrinterDriverDataOnRendering(true);
      m_bbPersistentDocAttributes.clear();
      m_bbDocAttributesAppliedFrom.clear();
      m_bbDocAttributesAppliedTo.clear();
      m_ullDocAttributesAppliedToChange = NextAppliedToChange();
      bbWorking = *kpbbWorking;
      kpbbWorking = &bbWorking;
      DEVMODEW* pWorking = WorkingDevmode(bbWorking);
      fDatamodelSucceeded = pWorking != nullptr && kfValidPrinter &&
                    InstantiateDataModelAndValidatePrintTimeDevmode(khPrinter, pWorking, m_pCoreHelper);
      if (fDatamodelSucceeded) {
        poPdev->SetItem(XOemPdev::kJobSettingsItem, bbWorking);
        bbWrittenByModel = bbWorking;
      } else {
        X_ASSERT(fDatamodelSucceeded, u"Failed to instantiate a full DataModel to merge and convert Devmode at rendering time.");
      }
      Printer::SetflagToRestrictPrinterDriverDataOnRendering(false);
    }

    // 3. Nothing can be done without the job's printer.
    if (!kfValidPrinter) {
      X_UNREACHABLE(u"pdevobj->hPrinter is unexpectedly 0x%p, which is invalid. Look back through the call stack to "
                    u"determine where the bad handle originated. Aborting call but returning S_OK with *pdwReturn = "
                    u"ERROR_NOT_SUPPORTED.",
                    khPrinter);
      return S_OK;
    }

    // 4. The workflow plug-in object has the first word.
    const bool kfWorkflowBound = m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(khPrinter) &&
                                 m_oWorkflowWrapper.GetWorkflowPtr() != nullptr;
    WorkflowBase* poWorkflow = kfWorkflowBound ? m_oWorkflowWrapper.GetWorkflowPtr() : nullptr;
    // A printer of a workflow whose workflow cannot be bound by the start of
    // the stream has no product data for its job: refused as the ticket pass
    // refuses one, where it left bare without its envelope and said nothing.
    if (!kfWorkflowBound && dwIndex == PSINJECT_BEGINSTREAM && PrinterNamesWorkflowDll(khPrinter)) {
      LONG lSideJob = 0;
      poPdev->GetLongItem(kRenPsCmdItemWatermarkSideJob, lSideJob);
      if (lSideJob == 0) {
        RefuseJobWithoutProductData();
        poPdev->SetLongItem(kRenPsCmdItemDiscarded, 1);
        UserMessage(JobRefusalTitleId(), JobRefusalTextId(), MB_OK, UserMessage::MSE_ERROR).Display();
      }
    }
    if (poWorkflow != nullptr) {
      const HRESULT khrWorkflow =
          poWorkflow->HandlePsCommand(pdevobj, dwIndex, pData, cbSize, poPdev, m_pOemDriverPS, &rdwResult);
      if (khrWorkflow != E_NOTIMPL) return khrWorkflow;
      m_oWorkflowWrapper.SetDataSourceProviderPtr(this);
      ByteBuffer bbReplacement;
      if (poWorkflow->GetDevmodeForPdev(poPdev, bbReplacement) == S_OK && WorkingDevmode(bbReplacement) != nullptr) {
        bbWorking = std::move(bbReplacement);
        kpbbWorking = &bbWorking;
      }
    }
    if (!poPdev->m_spCommandSettings) poPdev->m_spCommandSettings = std::make_shared<RenPsCommandSettings>();
    RenPsCommandSettings& roShared = *poPdev->m_spCommandSettings;
    if (dwIndex == PSINJECT_BEGINSTREAM) {
      roShared.apoFeatures.reset();
      roShared.apoXDevmode.reset();
      roShared.bbWrittenByModel = std::move(bbWrittenByModel);
    }
    // Nothing wrote into the DEVMODE since the settings were made over it.
    const bool kfUntouched = roShared.apoFeatures != nullptr && roShared.bbWorking == roShared.bbMadeFrom;
    // 5. The job's settings, with the document attributes of its start. The
    // same working DEVMODE as last time takes last time's result in place
    // (the services below hold its address).
    const ByteBuffer& krbbSource = *kpbbWorking;
    const bool kfValidSource = WorkingDevmode(krbbSource) != nullptr;
    const bool kfApplyDocAttributes = !fDatamodelSucceeded && !m_bbPersistentDocAttributes.empty() && kfValidSource;
    const bool kfAppliedBefore = kfApplyDocAttributes && !m_bbDocAttributesAppliedFrom.empty() &&
                                 m_bbDocAttributesAppliedTo.size() == krbbSource.size() &&
                                 m_bbDocAttributesAppliedFrom == krbbSource;
    const ByteBuffer& krbbResult = kfAppliedBefore ? m_bbDocAttributesAppliedTo : krbbSource;
    // The working copy holds this point's result already where nothing wrote
    // into it since it held those bytes, at the address the services were
    // made over (made anew, they would read the bytes before the attributes):
    // copying them in again would change no byte.
    const bool kfHoldsResult =
        kfUntouched && krbbSource.size() == roShared.bbWorking.size() &&
        (kfAppliedBefore ? roShared.fMadeFromApplied &&
                               roShared.ullAppliedToChange == m_ullDocAttributesAppliedToChange
                         : roShared.bbMadeFrom == krbbResult) &&
        (!kfValidSource ||
         HoldsApplicationFeatureServices(khPrinter, reinterpret_cast<DEVMODEW*>(roShared.bbWorking.getLpbyte())));
    if (!kfHoldsResult) roShared.bbWorking = krbbSource;
    ByteBuffer& rbbWorking = roShared.bbWorking;
    DEVMODEW* pWorking = kfValidSource ? reinterpret_cast<DEVMODEW*>(rbbWorking.getLpbyte()) : nullptr;
    ApplicationFeatureServices* poServices =
        pWorking != nullptr ? GetApplicationFeatureServices(khPrinter, pWorking) : nullptr;
    if (poWorkflow != nullptr) poWorkflow->m_pApplicationFeatureServices = poServices;
    if (kfAppliedBefore && !kfHoldsResult)
      std::copy(m_bbDocAttributesAppliedTo.begin(), m_bbDocAttributesAppliedTo.end(), rbbWorking.begin());
    // The settings made last are taken when nothing they were made over
    // changed and this point changes nothing before they are asked; the
    // DEVMODE's object is bound afresh, as a new one would be.
    const bool kfSharedSettings = pWorking != nullptr && kfUntouched &&
                                  roShared.hPrinter == khPrinter && roShared.poServices == poServices &&
                                  roShared.kpDevmode == pWorking && !(kfApplyDocAttributes && !kfAppliedBefore) &&
                                  !fDatamodelSucceeded && (kfHoldsResult || roShared.bbMadeFrom == rbbWorking);
    if (kfSharedSettings) {
      roShared.apoXDevmode->Initialize(pWorking);
    } else {
      roShared.apoFeatures.reset();
      roShared.apoXDevmode.reset();
      roShared.apoXDevmode = std::make_unique<XDevmode>(pWorking);
    }
    XDevmode& oXDevmode = *roShared.apoXDevmode;
    if (fDatamodelSucceeded) {
      AttributeBytesRawList oRawList;
      oRawList.ImportFromIndexedList(oXDevmode.GetAttributeBytesIndexedListRef());
      AttributeBytesNameSpaces oNameSpaces;
      oNameSpaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(), std::move(oRawList));
      m_bbPersistentDocAttributes = PersistentAttributes(oNameSpaces).GetPersistentAttributesState();
    } else if (kfApplyDocAttributes && !kfAppliedBefore) {
      ByteBuffer bbFrom(rbbWorking);
      m_bbDocAttributesAppliedFrom.clear();
      m_bbDocAttributesAppliedTo.clear();
      m_ullDocAttributesAppliedToChange = NextAppliedToChange();
      if (oXDevmode.StoreItem(DEVMODE_KEY_DATAMODEL_DATA, m_bbPersistentDocAttributes) &&
          oXDevmode.GenerateBinary(oXDevmode.GetPOemDm())) {
        m_bbDocAttributesAppliedFrom = std::move(bbFrom);
        m_bbDocAttributesAppliedTo = rbbWorking;
        m_ullDocAttributesAppliedToChange = NextAppliedToChange();
      }
    }

    // 6. EPS and archive jobs take no device commands.
    if (pWorking != nullptr && !kfSharedSettings) {
      roShared.apoFeatures = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
          khPrinter, oXDevmode, kRenPsCmdAccessKind, m_pCoreHelper, poServices);
      // Over the DEVMODE the job's model wrote, every part reads the model's
      // settings (item 1). Another DEVMODE (a reset's, the application's)
      // has not been through the model: its public fields, which the
      // application set last, still answer.
      if (roShared.apoFeatures && !roShared.bbWrittenByModel.empty() && rbbWorking == roShared.bbWrittenByModel)
        roShared.apoFeatures->AnswerFromJobSettings(&oXDevmode);
      roShared.bbMadeFrom = rbbWorking;
      roShared.fMadeFromApplied = !m_bbDocAttributesAppliedTo.empty() && rbbWorking == m_bbDocAttributesAppliedTo;
      roShared.ullAppliedToChange = m_ullDocAttributesAppliedToChange;
      roShared.hPrinter = khPrinter;
      roShared.poServices = poServices;
      roShared.kpDevmode = pWorking;
    }
    MsFeatureManager* const kpoFeatures = pWorking != nullptr ? roShared.apoFeatures.get() : nullptr;
    bool fDeviceCommands = kpoFeatures != nullptr;
    if (fDeviceCommands) {
      const LONG klFormat = kpoFeatures->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_PS_OUTPUT_FORMAT);
      if (klFormat == DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_EPS || klFormat == DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_ARCHIVE) {
        OutputDebugStringW(u"RenPs::Command(): Omitting all device commands for EPS or PS Archive format job.");
        fDeviceCommands = false;
      }
    }
    XPdlInsertionData& roList = poPdev->m_oPdlInsertionData;
    const DWORD kdwPage = poPdev->m_lJobPageCount > 0 ? static_cast<DWORD>(poPdev->m_lJobPageCount) : 1;

    // 7. The insertion list, built or rebuilt when due.
    if (fDeviceCommands && (roList.m_eState != XPdlInsertionData::LISTBUILT || roList.HasPSInjectionPageSize(kdwPage)))
      BuildInsertionList(khPrinter, poPdev, oXDevmode, *kpoFeatures, poWorkflow, poServices);

    // 8. After a build at the start of the stream: the 5002 items, then the job ticket.
    if (poWorkflow != nullptr && dwIndex == PSINJECT_BEGINSTREAM) {
      if (fDeviceCommands) WriteDueItems(pdevobj, poPdev, PDLINSERT_AFTERLISTUPDATE, kdwPage, nullptr, rdwResult);
      LONG lSideJob = 0;
      poPdev->GetLongItem(kRenPsCmdItemWatermarkSideJob, lSideJob);
      if (lSideJob == 0 && poPdev->m_pZevOzeFeature != nullptr)
        poPdev->m_pZevOzeFeature->Initialize(khPrinter, poPdev->m_pProductData, false, false);
      if (lSideJob == 0 && fDeviceCommands && pWorking != nullptr) {
        ByteBuffer bbTicket;
        PrintDriver oDriver;
        const ULONGLONG kullCapability = CallDriverCapability(oDriver, khPrinter, kullRenPsCmdCapabilityRequest);
        if (GenerateJtkf(khPrinter, pWorking, *poPdev, oXDevmode, bbTicket, poPdev->m_ullOptions, kullCapability,
                         poPdev->m_pProductData, poServices, poPdev->m_pZevOzeFeature)) {
          // Older Tarvos and Fennick devices end the platform's separator
          // page's PJL job before the ticket starts its own.
          ProductData* poProduct = poPdev->m_pProductData;
          if (poProduct != nullptr) {
            const DataModelIds::tagValueEnum keFamily = poProduct->GetControllerFamily(true);
            const double kdVtkq = std::strtod(poProduct->GetInfo(CXString(u"VTKQ_SUPPORT")).GetAsMultiByte(0).data(),
                                              nullptr);
            Printer oPrinter(khPrinter);
            if (kdVtkq < 1.0 &&
                (keFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS || keFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK) &&
                oPrinter.IsMSSeparatorPageSelected())
              WriteToSpool(pdevobj, kabRenPsSeparatorEoj, sizeof(kabRenPsSeparatorEoj));
          }
          WriteToSpool(pdevobj, bbTicket.getLpbyte(), bbTicket.getDword());
        } else if (WasJobRefused()) {
          // A refused job must not print at all, not even without its
          // ticket: every later write fails, so the core driver aborts the
          // document instead of delivering it, and the user hears why.
          poPdev->SetLongItem(kRenPsCmdItemDiscarded, 1);
          // A user who cancelled the prompt was told once, there.
          if (!poPdev->HasItem(kRenPsCmdItemCancelSaid))
            UserMessage(JobRefusalTitleId(), JobRefusalTextId(), MB_OK, UserMessage::MSE_ERROR).Display();
        }
      }
      m_apWorkflowWrapperWithRenderingDataModel.reset();
    }

    // 9. The items due at this point and page.
    if (fDeviceCommands) {
      if (dwIndex == PSINJECT_BEGINSETUP)
        OrdanPsFitToNewPaperSize::Handle_PSINJECT_BEGINSETUP(m_pOemDriverPS, pdevobj, poPdev, kpoFeatures);
      WriteDueItems(pdevobj, poPdev, dwIndex, kdwPage, kpoFeatures, rdwResult);
    }

    // 10. The point's own action.
    HRESULT hr = S_OK;
    switch (dwIndex) {
      case PSINJECT_BEGINSTREAM: {
        ProductData* poProduct = poPdev->m_pProductData;
        ByteBuffer bbCommand;
        if (poProduct != nullptr &&
            poProduct->GetPDLCommand(CXString(u"BeginStream"), CXString(), ProductData::PDL_TYPE_PS, bbCommand,
                                     nullptr, CXString(), false))
          WriteToSpool(pdevobj, bbCommand.getLpbyte(), bbCommand.getDword());
        break;
      }
      case PSINJECT_ENDSETUP:
        if (poPdev->m_pWatermarkFeature != nullptr) poPdev->m_pWatermarkFeature->OnEndSetup(pdevobj);
        if (fDeviceCommands && poPdev->m_pProductData != nullptr && pWorking != nullptr)
          LayoutFeatureManager().Handle_PSINJECT_ENDSETUP(oXDevmode, poPdev, pdevobj, m_pOemDriverPS,
                                                          *poPdev->m_pProductData, khPrinter);
        rdwResult = ERROR_SUCCESS;
        break;
      case PSINJECT_TRAILER:
        // The watermark's closing part ends the document inside its
        // PostScript, before the trailer the core driver writes.
        if (poPdev->m_pWatermarkFeature != nullptr) poPdev->m_pWatermarkFeature->OnEndDocument(pdevobj);
        break;
      case PSINJECT_BEGINPROLOG:
        if (fDeviceCommands) hr = BeginProlog(pdevobj, poPdev, oXDevmode);
        rdwResult = ERROR_SUCCESS;
        break;
      case PSINJECT_BEGINSETUP:
      case PSINJECT_SHOWPAGE:
        rdwResult = ERROR_SUCCESS;
        break;
      case PSINJECT_ENDSTREAM: {
        // With the JPEG filter on, the byte waits for the filter's last page
        // data at the end of the document.
        ByteBuffer bbItem;
        if (!poPdev->m_oJpeg.IsEnabled() && poPdev->GetItem(kRenPsCmdItemRedirected, bbItem) &&
            !poPdev->GetItem(kRenPsCmdItemEndOfJobByte, bbItem)) {
          poPdev->SetLongItem(kRenPsCmdItemEndOfJobByte, 1);
          WriteToSpool(pdevobj, &kbRenPsEndOfJob, 1);
        }
        break;
      }
      case PSINJECT_BEGINPAGESETUP:
        if (pWorking != nullptr) {
          XPSInsertionCode oCode(poWorkflow);
          oCode.ReportPageDiagnostics(khPrinter, poPdev, oXDevmode, kpoFeatures, poServices);
          const ByteBuffer kbbFill = oCode.GetPageBackgroundFill(oXDevmode);
          WriteToSpool(pdevobj, kbbFill.getLpbyte(), kbbFill.getDword());
        }
        break;
      case PSINJECT_ENDPAGESETUP: {
        if (poPdev->m_pWatermarkFeature != nullptr) poPdev->m_pWatermarkFeature->OnEndPageSetup(pdevobj, poPdev);
        LONG lFitToPage = 0;
        if (fDeviceCommands && poPdev->GetLongItem(kRenPsCmdItemFitToPage, lFitToPage) && lFitToPage == 1)
          WriteToSpool(pdevobj, kszRenPsFitToPageCall, static_cast<DWORD>(std::strlen(kszRenPsFitToPageCall)));
        rdwResult = ERROR_SUCCESS;
        break;
      }
      default:
        if (!IsKnownPoint(dwIndex)) {
          OutputDebugFormatted(u"Undefined PSCommand %d!", static_cast<int>(dwIndex));
          rdwResult = ERROR_NOT_SUPPORTED;
          hr = E_NOTIMPL;
        }
        break;
    }
    return hr;
  } catch (const std::bad_alloc& e) {
    ShowRenPsCommandException(&e, __LINE__);
  } catch (const std::exception& e) {
    ShowRenPsCommandException(&e, __LINE__);
  } catch (...) {
    ShowRenPsCommandException(nullptr, __LINE__);
  }
  // What the point owed the job (its ticket, a page's items) is missing: the
  // job must not print without it, so every later write fails and the core
  // driver aborts the document.
  if (pdevobj != nullptr && pdevobj->pdevOEM != nullptr)
    static_cast<XOemPdevPs*>(pdevobj->pdevOEM)->SetLongItem(kRenPsCmdItemDiscarded, 1);
  return E_FAIL;
}

HRESULT RenPs::BeginProlog(PDEVOBJ pdevobj, XOemPdevPs* poPdev, XDevmode& roWorking) {
  HRESULT hr = S_OK;
  if (poPdev->m_pZevOzeFeature != nullptr) {
    OutputDebugStringW(u"ZevOzeVerticalFeature::CommandHandler_PSINJECT_BEGINPROLOG");
    // Only a cover sheet that failed to reach the stream fails the call; a
    // job without one goes on as any job.
    const bool kfHadCoverSheet = poPdev->m_pZevOzeFeature->HasCoverSheetToWrite();
    const HRESULT khrFax =
        poPdev->m_pZevOzeFeature->CommandHandler_PSINJECT_BEGINPROLOG(pdevobj, poPdev, poPdev->m_pProductData);
    if (kfHadCoverSheet) hr = khrFax;
  }
  LONG lSideJob = 0;
  poPdev->GetLongItem(kRenPsCmdItemWatermarkSideJob, lSideJob);
  if (lSideJob != 0) return hr;
  // The job's settings as the PDEV caches them; the working copy without a
  // public DEVMODE.
  std::unique_ptr<XDevmode> apoXdm(
      pdevobj->pPublicDM != nullptr ? XDevmode::XDevmodeWithCachingInPdev(pdevobj, poPdev) : nullptr);
  if (!LayoutFeatureManager().IsPostScriptFitToPageNeeded(pdevobj->hPrinter, apoXdm ? *apoXdm : roWorking, *poPdev))
    return hr;
  ByteBuffer bbProcset;
  const ResourceLoader koModule(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&RenPsFitToPageAnchor)));
  if (SUCCEEDED(koModule.LoadCustomResource(kRenPsFitToPageProcset, u"PSPROC", bbProcset, false))) {
    const BYTE* kpb = bbProcset.getLpbyte();
    const DWORD kcb = static_cast<DWORD>(std::find(kpb, kpb + bbProcset.getDword(), BYTE(0)) - kpb);
    WriteToSpool(pdevobj, kpb, kcb);
  } else {
    OutputDebugStringW(u"The fit-to-page procset could not be loaded.");
  }
  // The page calls test for the procedure, so the job stays valid without it.
  poPdev->SetLongItem(kRenPsCmdItemFitToPage, 1);
  return hr;
}

void RenPs::BuildInsertionList(HANDLE hPrinter, XOemPdevPs* poPdev, XDevmode& roXDevmode, MsFeatureManager& roFeatures,
                               WorkflowBase* poWorkflow, ApplicationFeatureServices* poServices) {
  XPdlInsertionData& roList = poPdev->m_oPdlInsertionData;
  const DWORD kdwPage = poPdev->m_lJobPageCount > 0 ? static_cast<DWORD>(poPdev->m_lJobPageCount) : 1;
  roList.UpdateDevmodePaperSizeFromPSInjection(&roFeatures, kdwPage,
                                               roXDevmode.GetPPublicDevmode() != nullptr &&
                                                   roXDevmode.GetPPublicDevmode()->dmPaperSize > 9999);
  XPSInsertionCode oCode(poWorkflow);
  if (roXDevmode.GetAttributeBytesIndexedListRef().IsEmpty()) {
    OutputDebugStringW(u"PS command callback - skipping device command generation-Devmode has no AttributeBytes data.");
    return;
  }
  OutputDebugFormatted(u"~~~Starting PDL insertion command list update. (m_fInitialized=%u)",
                       roList.m_fInitialized ? 1u : 0u);
  // Settings that cannot be read (a damaged collection throws when it is
  // first parsed) must not leave the list in the middle of an update: the
  // build's items are taken back, the failure is reported and the update is
  // completed with the list as it was.
  const std::list<PdlInsertion> klstBefore = roList.m_lstItems;
  const bool kfChangedBefore = roList.m_fCommandsChanged;
  roList.StartUpdate();
  roList.m_fCommandsChanged = false;
  try {
    if (poPdev->m_oDriverCollation.fDriverCollationActive)
      roFeatures.SetMsIntegerFeatureValue(DataModelIds::FEAT_MS_COPIES, 1);
    bool fUpn = false;
    const CXString kcsUser = GetJobUserName(hPrinter, *poPdev, roXDevmode, fUpn);
    oCode.Initialize(hPrinter, poPdev, roXDevmode, &roFeatures, roList, kcsUser, poServices, fUpn);
    m_fJobTicketPath = oCode.m_fProductivityPackInstalled;
    ProductData* poProduct = oCode.GetProductData();
    const bool kfPjlFirst = oCode.UsesPjlStreamMarks();
    const auto addFaxAttributes = [&] {
      if (poPdev->m_pZevOzeFeature != nullptr)
        poPdev->m_pZevOzeFeature->AddJobAttributes(poPdev, roXDevmode, roList, poProduct);
    };
    if (poProduct != nullptr && poProduct->IsVTKQSupported() && m_fJobTicketPath) {
      addFaxAttributes();
      oCode.GeneratePdlInsertions(hPrinter, poPdev, roXDevmode, &roFeatures, roList);
    } else if (oCode.m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR ||
               oCode.m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE ||
               oCode.IsUniversalDriverProduct()) {
      oCode.AddPjlJobFraming(hPrinter, poPdev, roXDevmode, &roFeatures, roList);
      oCode.AddStreamStartMark(roList, kfPjlFirst);
      if (kfPjlFirst) oCode.AddPjlJobHeader(hPrinter, poPdev, roXDevmode, &roFeatures, roList);
      addFaxAttributes();
      oCode.GeneratePdlInsertions(hPrinter, poPdev, roXDevmode, &roFeatures, roList);
      oCode.AddStreamEndMark(roList, kfPjlFirst);
    } else {
      oCode.GeneratePdlInsertions(hPrinter, poPdev, roXDevmode, &roFeatures, roList);
      addFaxAttributes();
    }
  } catch (const std::exception& kroException) {
    roList.m_lstItems = klstBefore;
    roList.m_fCommandsChanged = kfChangedBefore;
    OrdanException::DisplayExceptionMessage(false, false, &kroException, OrdanThrowSite::GetSiteFileName(__FILE__),
                                            __LINE__, CXString(u"RenPs::BuildInsertionList"), nullptr, nullptr,
                                            CXString(), CXString());
  }
  roList.UpdateDone();
}

void RenPs::WriteDueItems(PDEVOBJ pdevobj, XOemPdevPs* poPdev, DWORD dwPoint, DWORD dwPage,
                          MsFeatureManager* poFeatures, DWORD& rdwResult) {
  XPdlInsertionData& roList = poPdev->m_oPdlInsertionData;
  if (dwPoint == PDLINSERT_AFTERLISTUPDATE)
    OutputDebugFormatted(u"~~~Emitting PDL for insertion Point=%u", dwPoint);
  bool fMixedSizeRuleFired = false;
  const bool kfChangedAtPageSetup =
      dwPoint == PSINJECT_BEGINPAGESETUP && roList.HavePageLevelAttributesChangedAtPageSetup();
  PdlInsertion oItem;
  while (roList.GetNextItemToEmit(dwPoint, oItem, dwPage)) {
    if (dwPoint != PDLINSERT_AFTERLISTUPDATE) OutputDebugStringW(u"Time to emit some PDL");
    OutputDebugFormatted(u"~~~~~~Emitting PDL: Feature=%d, eMode=%u", oItem.iFeatUniqueId,
                         static_cast<DWORD>(oItem.eMode));
    if (poFeatures != nullptr && IsPageLevelFeature(oItem.iFeatUniqueId)) {
      const bool kfLaterPageSetup = oItem.dwInsertionPoint == PDLINSERT_ANYSETUP && dwPage != 1;
      const bool kfChangedHere = kfChangedAtPageSetup && !fMixedSizeRuleFired;
      if (kfLaterPageSetup || kfChangedHere) {
        fMixedSizeRuleFired = true;
        if (poFeatures->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_NUP) !=
            DataModelIds::VAL_PAGE_LAYOUT_1_UP)
          WriteToSpool(pdevobj, kszRenPsMixedSizeNup, static_cast<DWORD>(std::strlen(kszRenPsMixedSizeNup)));
      }
    }
    if (oItem.bbData.getDword() != 0) {
      WriteToSpool(pdevobj, oItem.bbData.getLpbyte(), oItem.bbData.getDword());
      rdwResult = ERROR_SUCCESS;
    }
  }
}
