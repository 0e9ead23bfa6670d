// The watermark at print time: the document markers of the job's shared
// data, the job's watermark settings and the macro drawkit makes for the
// rendering plug-in.
#include <memory>
#include <string>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "ByteBuffer.h"
#include "Devmode.h"
#include "DriverCallScope.h"
#include "FeatureId.h"
#include "ValueId.h"
#include "DriverLoadedContext.h"
#include "Gdi.h"
#include "LayoutFeatureManager.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "PclHalftone.h"
#include "PdlWatermarkMacro.h"
#include "PrintDriver.h"
#include "PrintJob.h"
#include "Printer.h"
#include "RenderingHelper.h"
#include "Spooler.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "WatermarkVerticalFeature.h"
#include "WorkflowObject.h"
#include "XDevmode.h"

namespace DM = DataModelIds;

namespace {

constexpr ULONGLONG kullWpPdlMask = 0x807C0;
constexpr ULONGLONG kullWpPs = 0x200, kullWpPcl5 = 0x80, kullWpPclXl = 0x40;
constexpr LONG klWpStarted = 0x474B5321;
constexpr LONG klWpEnded = static_cast<LONG>(0xB8B4ACDEu);
constexpr DWORD kdwWpMacroEscape = 0xF4357504;
constexpr LONG klWpItemDevmode = 1, klWpItemSideJob = 11, klWpItemDocState = 12, klWpItemJobId = 16;

HANDLE WpKey(HANDLE hPrinter, HANDLE hDc) { return hDc == INVALID_HANDLE_VALUE ? hPrinter : hDc; }

// A 32-bit little-endian item; false when it is missing or not 4 bytes.
bool WpLongItem(VirtualizedPDevJobDataMgr& roJobData, LONG lItemId, LONG& rlValue) {
  ByteBuffer buf;
  if (!roJobData.GetPDevItemViaVirtualizedPDev(lItemId, buf) || buf.size() != 4) return false;
  rlValue = static_cast<LONG>(static_cast<DWORD>(buf[0]) | (static_cast<DWORD>(buf[1]) << 8) |
                              (static_cast<DWORD>(buf[2]) << 16) | (static_cast<DWORD>(buf[3]) << 24));
  return true;
}

std::unique_ptr<VirtualizedPDevJobDataMgr> WpJobData(HANDLE hPrinter, HANDLE hDc) {
  const HANDLE hKey = WpKey(hPrinter, hDc);
  ULONGLONG ullCapability = 0;
  if (hKey != nullptr) {
    try {
      ullCapability = CallDriverCapability(hPrinter, kullWpPdlMask);
    } catch (const std::exception&) {
      ullCapability = 0;
    }
  }
  return std::make_unique<VirtualizedPDevJobDataMgr>(hKey, hPrinter, 0, ullCapability);
}

DM::tagValueEnum WpSwap(DM::tagValueEnum e) {
  return static_cast<LONG>(e) == DM::VAL_MS_ORIENTATION_PORTRAIT ? DM::VAL_MS_ORIENTATION_LANDSCAPE : DM::VAL_MS_ORIENTATION_PORTRAIT;
}

bool WpSameNoCase(const CXString& krcs, const char16_t* psz) { return krcs.CompareNoCase(psz) == 0; }

}  // namespace

int WatermarkVerticalFeature::DrvDocumentEventHandler_STARTDOCPRE(HANDLE hPrinter, HANDLE hDc) {
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"WatermarkVerticalFeature::DocumentEventHandler: DOCUMENTEVENT_STARTDOCPRE");
  WpJobData(hPrinter, hDc)->StorePDevItemViaVirtualizedPDev(klWpItemDocState, klWpStarted);
  return 0;
}

int WatermarkVerticalFeature::DrvDocumentEventHandler_ENDDOCPRE(HANDLE hPrinter, HANDLE hDc) {
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"WatermarkVerticalFeature::DocumentEventHandler: DOCUMENTEVENT_ENDDOCPRE");
  WpJobData(hPrinter, hDc)->StorePDevItemViaVirtualizedPDev(klWpItemDocState, klWpEnded);
  return 0;
}

int WatermarkVerticalFeature::DrvDocumentEventHandler_STARTDOCPOST(HANDLE hPrinter, HANDLE hDc, void* pCoreHelper) {
  X_DEBUG_MSG(DebugMessageCategories::tracemsg,
              u"WatermarkVerticalFeature::DocumentEventHandler: DOCUMENTEVENT_STARTDOCPOST");
  if (DriverLoadedContext().IsSpoolerContext()) return 0;
  ByteBuffer bufDevmode;
  WpJobData(hPrinter, hDc)->GetPDevItemViaVirtualizedPDev(klWpItemDevmode, bufDevmode);
  Initialize(hPrinter, m_fRestriction);
  // The item's bytes are the DEVMODE; a short item is no DEVMODE.
  DEVMODEW* pDevmode = bufDevmode.size() >= sizeof(DEVMODEW) ? reinterpret_cast<DEVMODEW*>(bufDevmode.data()) : nullptr;
  if (pDevmode != nullptr && size_t(pDevmode->dmSize) + pDevmode->dmDriverExtra > bufDevmode.size()) pDevmode = nullptr;
  // A watermark the job asks for that cannot be made (its file on a full
  // disk) fails the job: it never prints without it.
  return FAILED(CreateWatermark(hPrinter, hDc, pDevmode, pCoreHelper)) ? -1 : 0;
}

DWORD WatermarkVerticalFeature::GetWatermarkOptionBits(const OptionInputs& kro) const {
  DWORD dw = 0;
  const LONG klDraw = m_eDrawMode;
  if (klDraw == DM::VAL_WATERMARK_DRAWMODE_BLENDED) dw |= 0x2;
  if (klDraw != DM::VAL_WATERMARK_DRAWMODE_FOREGROUND && klDraw != DM::VAL_WATERMARK_DRAWMODE_BLENDED) dw |= 0x10;
  if (m_eFirstPageOnly == DM::VAL_WATERMARK_FIRSTPAGE_WM_FIRST_PAGE_ONLY_ON) dw |= 0x20;
  const bool kfPs = (m_ullPdlType & kullWpPs) != 0;
  if (kfPs) dw |= 0x4;
  if (!kfPs && (m_ullPdlType & kullWpPcl5) != 0 && m_eGraphicsMode == DM::VAL_MS_UNI_GRAPHICS_MODE_RASTER) dw |= 0x8;
  if (m_fDriverBooklet) dw |= 0x80;
  if (m_fDriverBooklet && m_fRightHandFold) dw |= 0x10000;
  const LONG klLayout = m_ePageLayout;
  if (klLayout != DM::VAL_PAGE_LAYOUT_1_UP && klLayout != DM::VAL_UNSPECIFIED) dw |= 0x40;
  if (klLayout == DM::VAL_PAGE_LAYOUT_2_UP || klLayout == DM::VAL_PAGE_LAYOUT_6_UP) dw |= 0x1000000;
  if (kfPs && kro.fMirrored) dw |= 0x8000000;
  if (kro.fSubsequentRotation) dw |= 0x2000000;
  if (kro.fIntelligentRotation) dw |= 0x4000000;
  if (m_eOrientation == DM::VAL_MS_ORIENTATION_LANDSCAPE)
    dw |= 0x1000;
  else if (m_eOrientation == DM::VAL_MS_ORIENTATION_ROTATED_LANDSCAPE)
    dw |= 0x2000;
  else
    dw |= 0x800;
  if (kro.fRaw) dw |= 0x100;
  if (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) dw |= 0x8000;
  if (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR) dw |= 0x200000;
  if ((dw & 0x4) != 0 && (dw & 0x40) != 0) {
    if (WpSameNoCase(m_csApplicationName, u"IEXPLORE.EXE") || WpSameNoCase(m_csApplicationName, u"IEUSER.EXE"))
      dw |= 0x20000;
    if (WpSameNoCase(m_csApplicationName, u"FIREFOX.EXE")) dw |= 0x400000;
  }
  const bool kfRotate =
      ((!kfPs || (dw & 0x8000000) != 0) && (dw & 0x1000) != 0 && (dw & 0x2000000) != 0) ||
      (m_eOrientation != kro.eEffectiveOrientation && (dw & 0x1000000) != 0 && (dw & 0x1000) != 0) ||
      ((dw & 0x40) != 0 && (dw & 0x1000) != 0 && (dw & 0x1000000) == 0 && m_eOrientation == kro.eEffectiveOrientation);
  if (kfRotate) dw |= 0x40000;
  if (klLayout == DM::VAL_PAGE_LAYOUT_16_UP) dw |= 0x100000;
  return dw;
}

bool WatermarkVerticalFeature::ReadWatermarkSettingsFromDevmode(HANDLE hPrinter, DEVMODEW* pDevmode,
                                                                void* pCoreHelper) {
  if (pDevmode == nullptr) return false;
  XDevmode oXDevmode(pDevmode);
  m_csApplicationName.Empty();
  if (oXDevmode.IsAttributeBytesListEmpty()) return false;
  bool fFound = false;
  const CXString kcsKeyword = oXDevmode.GetNewValueIdFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_WATERMARK), &fFound);
  if (!fFound) {
    m_iWatermarkNumber = 0;
    return false;
  }
  // The keyword is the number in decimal; anything else is no watermark.
  m_iWatermarkNumber = 0;
  const std::u16string ksKeyword(kcsKeyword.GetLpcwstr());
  for (size_t i = 0; i < ksKeyword.size() && i < 9; ++i) {
    if (ksKeyword[i] < u'0' || ksKeyword[i] > u'9') {
      m_iWatermarkNumber = 0;
      break;
    }
    m_iWatermarkNumber = m_iWatermarkNumber * 10 + (ksKeyword[i] - u'0');
  }
  if (m_iWatermarkNumber == 0) return false;
  if (oXDevmode.InitializeMapOnFirstUse()) {
    if (const ByteBuffer* kpSource = oXDevmode.FindItem(11); kpSource != nullptr && kpSource->size() >= 2)
      pDevmode->dmDefaultSource = static_cast<short>((*kpSource)[0] | ((*kpSource)[1] << 8));
    oXDevmode.GetStringItem(2, m_csApplicationName);
  }
  m_eControllerFamily = static_cast<DM::tagValueEnum>(
      oXDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PRINTER_CONTROLLER_FAMILY), DM::VAL_UNSPECIFIED));
  m_eDrawMode = static_cast<DM::tagValueEnum>(oXDevmode.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_WATERMARK_DRAWMODE), DM::VAL_WATERMARK_DRAWMODE_BLENDED));
  m_eFirstPageOnly = static_cast<DM::tagValueEnum>(oXDevmode.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_WATERMARK_FIRSTPAGE),
      DataModelIds::VAL_WATERMARK_FIRSTPAGE_WM_FIRST_PAGE_ONLY_OFF));
  m_fRightHandFold = oXDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
                         DataModelIds::FEAT_BOOKLET_IMAGE_ORDER)) == DM::VAL_BOOKLET_IMAGE_ORDER_RIGHT_HAND_FOLD;
  for (int i = 0; i < 2 && m_ullPdlType == 0; ++i) m_ullPdlType = CallDriverCapability(hPrinter, kullWpPdlMask);
  std::unique_ptr<MsFeatureManager> apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
      hPrinter, oXDevmode, 5, static_cast<IPrintCoreHelper*>(pCoreHelper), nullptr);
  if ((m_ullPdlType & kullWpPcl5) != 0) {
    if (apoManager) m_eGraphicsMode = static_cast<DM::tagValueEnum>(apoManager->GetMsOptionFeatureCurrentValue(DM::FEAT_MS_UNI_GRAPHICS_MODE));
    m_fDriverBooklet = false;
    m_ePageLayout = DM::VAL_PAGE_LAYOUT_1_UP;
  } else {
    LayoutFeatureManager oLayout;
    oLayout.Initialize(hPrinter, oXDevmode);
    m_fDriverBooklet = oLayout.IsDriverBooklet();
    m_ePageLayout = static_cast<DM::tagValueEnum>(
        oXDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT), DM::VAL_UNSPECIFIED));
  }
  // The job's orientation is its settings': the document event's helper
  // knows no driver features and answers portrait. A booklet's mark is made
  // for its page, which the booklet maker places on the pagelet.
  if (!apoManager) return false;
  apoManager->AnswerFromJobSettings(&oXDevmode);
  m_eOrientation = static_cast<DM::tagValueEnum>(apoManager->GetMsOptionFeatureCurrentValue(DM::FEAT_MS_ORIENTATION));
  return true;
}

HRESULT WatermarkVerticalFeature::CreateWatermark(HANDLE hPrinter, HANDLE hDc, DEVMODEW* pDevmode, void* pCoreHelper) {
  X_ASSERT(hPrinter != 0);
  X_ASSERT_AS(hDc != 0, "hDC != 0");
  X_ASSERT(pDevmode != 0);
  if (hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE || hDc == nullptr || pDevmode == nullptr) return S_OK;
  if (pDevmode->dmSize >= 220) {
    pDevmode->dmDeviceName[31] = 0;
    pDevmode->dmFormName[31] = 0;
  }
  HRESULT hr = S_OK;
  try {
    XDevmode oXDevmode(pDevmode);
    OptionInputs oInputs;
    std::unique_ptr<VirtualizedPDevJobDataMgr> apoJobData = WpJobData(hPrinter, hDc);
    LONG lState = 0;
    if (!WpLongItem(*apoJobData, klWpItemDocState, lState) || lState != klWpStarted) {
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"Skipping Watermarks because STARTDOC hasn't been called, or this is the XPS driver and they are "
                  u"implemented as a filter.");
      return S_OK;
    }
    LONG lSideJob = 0;
    if (WpLongItem(*apoJobData, klWpItemSideJob, lSideJob) && lSideJob != 0) {
      X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Skipping Watermarks because this is a watermark side job, not the main job.");
      return S_OK;
    }
    m_ullPdlType = CallDriverCapability(hPrinter, kullWpPdlMask);
    if ((m_ullPdlType & (kullWpPs | kullWpPcl5 | kullWpPclXl)) == 0) {
      X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Skipping Watermarks because the PDL type is unsupported!");
      return S_OK;
    }
    const bool kfOrientationRead = ReadWatermarkSettingsFromDevmode(hPrinter, pDevmode, pCoreHelper);
    if (m_iWatermarkNumber <= 0) {
      X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Skipping Watermarks because the watermark ID is invalid!");
      return S_OK;
    }
    // Made only for a mark to draw. Its orientation is asked all the same:
    // one that does not map makes no mark; it stands where the settings
    // read gave none.
    std::unique_ptr<MsFeatureManager> apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        hPrinter, oXDevmode, 5, static_cast<IPrintCoreHelper*>(pCoreHelper), nullptr);
    if (apoManager) {
      const auto keOrientation =
          static_cast<DM::tagValueEnum>(apoManager->GetMsOptionFeatureCurrentValue(DM::FEAT_MS_ORIENTATION));
      if (!kfOrientationRead) m_eOrientation = keOrientation;
    }
    oInputs.eEffectiveOrientation = m_eOrientation;
    const LONG klLayout = oXDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT));
    if (klLayout == DM::VAL_PAGE_LAYOUT_2_UP || klLayout == DM::VAL_PAGE_LAYOUT_6_UP ||
        oXDevmode.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET)))
      oInputs.eEffectiveOrientation = WpSwap(m_eOrientation);
    if (apoManager && (m_ullPdlType & kullWpPs) != 0)
      oInputs.fMirrored = apoManager->GetMsOptionFeatureCurrentValue(DM::FEAT_MS_PS_MIRRORED_IMAGE) ==
                          DM::VAL_MS_PS_MIRRORED_IMAGE_ON;
    oInputs.fSubsequentRotation = oXDevmode.GetOptionValueFromAttributeBytes(
                                      AttributeBytesFeatureId(DataModelIds::FEAT_SUBSEQUENT_ROTATION)) ==
                                  DM::VAL_SUBSEQUENT_ROTATION_ENABLE;
    oInputs.fIntelligentRotation =
        oXDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
            DataModelIds::FEAT_INTELLIGENT_ROTATION)) == DM::VAL_INTELLIGENT_ROTATION_ENABLE;
    LONG lJobId = 0;
    if (WpLongItem(*apoJobData, klWpItemJobId, lJobId)) {
      PrintJob oJob(hPrinter, static_cast<DWORD>(lJobId), 1);
      const auto* kpInfo = reinterpret_cast<const JOB_INFO_1W*>(oJob.GetJobInfoPtr());
      oInputs.fRaw = kpInfo != nullptr && kpInfo->pDatatype != nullptr && CXString(kpInfo->pDatatype).CompareNoCase(u"raw") == 0;
    }
    DWORD dwOptions = GetWatermarkOptionBits(oInputs);
    CXString csPrinterName;
    if (!Printer(hPrinter).GetPrinterName(csPrinterName)) return E_FAIL;
    WorkflowObject oWorkflow(hPrinter);
    XDevmode oSecond(pDevmode);
    const bool kfAttributes = !oSecond.IsAttributeBytesListEmpty();
    LONG lJobType = DM::VAL_UNSPECIFIED;
    if (kfAttributes) {
      lJobType = oSecond.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE));
      if (oSecond.GetOptionValueFromAttributeBytes(
              AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS)) == DM::VAL_MARGINS_STANDARD)
        dwOptions |= 0x80000;
      if (oSecond.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
              DataModelIds::FEAT_HONOR_OUTPUT_SIZE)) == DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE)
        dwOptions |= 0x800000;
    }
    ByteBuffer bufHalftone, bufTrc;
    SIZE sizeHalftone{0, 0};
    ProductData* poProduct = oWorkflow.IsWorkflowInitialized() ? oWorkflow.GetProductDataObj() : nullptr;
    if ((m_ullPdlType & kullWpPcl5) != 0 && poProduct != nullptr && apoManager &&
        (RenderingHelper::AsksForMonochrome(*apoManager) || lJobType == DM::VAL_JOB_TYPE_FAX))
      PclHalftone().GetPclHalftone(bufHalftone, hPrinter, *poProduct, oXDevmode, *apoManager, sizeHalftone, bufTrc);
    if (poProduct == nullptr) return E_FAIL;
    PDLMACRO* pMacro = Gen5xGenerateWmPDL(static_cast<HDC>(hDc), pDevmode, csPrinterName.GetLpcwstr(),
                                          GetWatermarkINIPath().GetLpcwstr(), m_iWatermarkNumber, 100, dwOptions,
                                          static_cast<int>(m_ullPdlType & 0xFFFFFFFFu), sizeHalftone, bufHalftone,
                                          bufTrc, *poProduct, kfAttributes ? 1 : 0);
    if (pMacro == nullptr) {
      // Why it could not be made, for the job's one line: the disk it is
      // drawn on, or memory.
      const DWORD kdwWhy = GetLastError();
      SetLastError(kdwWhy == ERROR_DISK_FULL || kdwWhy == ERROR_HANDLE_DISK_FULL || kdwWhy == ERROR_NOT_ENOUGH_MEMORY
                       ? kdwWhy
                       : DWORD(ERROR_CAN_NOT_COMPLETE));
      return E_FAIL;
    }
    char chOut = 0;
    ExtEscape(static_cast<HDC>(hDc), static_cast<int>(kdwWpMacroEscape), static_cast<int>(pMacro->dwSize),
              reinterpret_cast<LPCSTR>(pMacro), 1, &chOut);
    Gen5xGenerateWmPDLCleanup(pMacro);
    hr = S_OK;
  } catch (const std::exception& kroException) {
    OrdanException::DisplayExceptionMessage(false, false, &kroException, OrdanThrowSite::GetSiteFileName(__FILE__),
                                            __LINE__, CXString(u"WatermarkVerticalFeature::CreateWatermark"), nullptr,
                                            nullptr, CXString(), CXString());
  }
  return hr;
}
