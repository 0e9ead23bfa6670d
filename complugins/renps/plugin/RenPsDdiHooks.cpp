#include "RenPsDdiHooks.h"
#include <algorithm>

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <memory>
#include <string>

#include "Application.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "ClientJobDataVerticalFeature.h"
#include "DataModelIds.h"
#include "DebugOutput.h"
#include "DebugOutputFormatted.h"
#include "DeviceSettingsManager.h"
#include "DriverCallScope.h"
#include "LayoutFeatureManager.h"
#include "MsFeatureManager.h"
#include "ProductData.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"
#include "PDLEncryption.h"
#include "PrintJob.h"
#include "Printer.h"
#include "Spooler.h"
#include "RenPsSettingsQuery.h"
#include "RenderingHelper.h"
#include "WatermarkVerticalFeature.h"
#include "ZevOzeVerticalFeature.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"

namespace {

constexpr LONG kHookItemRedirected = 5;
constexpr LONG kHookItemJobName = 7;
constexpr LONG kHookItemBooklet = 8;
constexpr LONG kHookItemEndOfJobByte = 9;
constexpr LONG kHookItemJobId = 16;
constexpr LONG kHookItemJobPageCount = 17;
constexpr LONG kHookItemLastMarkedPage = 48;
constexpr WORD kwHookPrivateItemApplicationName = 2;
constexpr WORD kwHookPrivateItemUserName = 4;

void ShowHookException(const std::exception* kpoException, int iLine, const char16_t* pszHook) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__), iLine,
                                          CXString(pszHook), nullptr, nullptr, CXString(), CXString());
}

// The job's DEVOBJ and PDEV of a hook's surface; the missing one is reported
// with the hook's name.
bool HookContext(SURFOBJ* pso, const char* pszDevobjText, const char16_t* pszHook, PDEVOBJ& rpdevobj,
                 XOemPdevPs*& rpPdev) {
  rpdevobj = pso == nullptr ? nullptr : static_cast<PDEVOBJ>(pso->dhpdev);
  rpPdev = rpdevobj == nullptr ? nullptr : static_cast<XOemPdevPs*>(rpdevobj->pdevOEM);
  if (rpdevobj == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, pszDevobjText, true, u"%s", CXString(pszHook));
    return false;
  }
  if (rpPdev == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "pdevobj->pdevOEM", true, u"%s", CXString(pszHook));
    return false;
  }
  return true;
}

template <class F>
F CoreFunction(XOemPdevPs* pPdev, XOemPdevPs::CoreFunction eFunction) {
  return reinterpret_cast<F>(pPdev->m_apfnCoreFunctions[eFunction]);
}

// The core driver's own function for a hook, called with the hook's
// arguments; FALSE without a device or without the function.
template <class F, class... Args>
BOOL CallCore(XOemPdevPs* pPdev, XOemPdevPs::CoreFunction eFunction, Args... args) {
  if (pPdev == nullptr) return FALSE;
  const F kpfn = CoreFunction<F>(pPdev, eFunction);
  return kpfn == nullptr ? FALSE : kpfn(args...);
}

// Any drawing call marks the page.
void MarkPage(SURFOBJ* pso, const char* pszDevobjText, const char16_t* pszHook, XOemPdevPs*& rpPdev) {
  PDEVOBJ pdevobj = nullptr;
  if (HookContext(pso, pszDevobjText, pszHook, pdevobj, rpPdev)) rpPdev->m_lBlankRunCount = 0;
}

// An image transfer: marks the page and lets the JPEG filter bracket the
// core driver's output; the transfers the core driver makes inside it are
// not bracketed again.
class JpegImageBracket {
 public:
  JpegImageBracket(SURFOBJ* psoDest, SURFOBJ* psoSrc, const char* pszDevobjText, const char16_t* pszHook)
      : m_psoSrc(psoSrc) {
    if (!HookContext(psoDest, pszDevobjText, pszHook, m_pdevobj, m_pPdev)) return;
    try {
      m_pPdev->m_oJpeg.ProcessGraphicsCall(m_pdevobj, psoSrc, true);
    } catch (...) {
      ShowHookException(nullptr, __LINE__, pszHook);
    }
    m_pPdev->m_lBlankRunCount = 0;
    m_pPdev->m_oJpeg.AddRef();
  }
  JpegImageBracket(const JpegImageBracket&) = delete;
  JpegImageBracket& operator=(const JpegImageBracket&) = delete;
  ~JpegImageBracket() {
    if (m_pPdev == nullptr) return;
    m_pPdev->m_oJpeg.DecRef();
    try {
      m_pPdev->m_oJpeg.ProcessGraphicsCall(m_pdevobj, m_psoSrc, false);
    } catch (...) {
      ShowHookException(nullptr, __LINE__, u"JpegImageBracket");
    }
  }
  XOemPdevPs* Pdev() const { return m_pPdev; }

 private:
  SURFOBJ* m_psoSrc;
  PDEVOBJ m_pdevobj = nullptr;
  XOemPdevPs* m_pPdev = nullptr;
};

void WriteJobBytes(PDEVOBJ pdevobj, XOemPdevPs* pPdev, const void* kpvBytes, DWORD cb) {
  if (pPdev->m_pOemDriverPS == nullptr) return;
  DWORD dwWritten = 0;
  pPdev->m_pOemDriverPS->DrvWriteSpoolBuf(pdevobj, const_cast<void*>(kpvBytes), cb, &dwWritten);
}

bool HasItem(XOemPdevPs* pPdev, LONG lId) {
  ByteBuffer oItem;
  return pPdev->GetItem(lId, oItem);
}

// ---- drawing hooks ----

BOOL OEMCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, _CLIPOBJ* pco, _XLATEOBJ* pxlo, RECTL* prclDest,
                 POINTL* pptlSrc) {
  const JpegImageBracket koBracket(psoDest, psoSrc, "psoDest->dhpdev", u"OEMCopyBits");
  XOemPdevPs* pPdev = koBracket.Pdev();
  return CallCore<PFN_DrvCopyBits>(pPdev, XOemPdevPs::CORE_COPYBITS, psoDest, psoSrc, pco, pxlo, prclDest, pptlSrc);
}

BOOL OEMBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, _CLIPOBJ* pco, _XLATEOBJ* pxlo, RECTL* prclTrg,
               POINTL* pptlSrc, POINTL* pptlMask, _BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) {
  XOemPdevPs* pPdev = nullptr;
  MarkPage(psoTrg, "psoTrg->dhpdev", u"OEMBitBlt", pPdev);
  return CallCore<PFN_DrvBitBlt>(pPdev, XOemPdevPs::CORE_BITBLT, psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc,
                                 pptlMask, pbo, pptlBrush, rop4);
}

BOOL OEMStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, _CLIPOBJ* pco, _XLATEOBJ* pxlo,
                   _COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                   ULONG iMode) {
  const JpegImageBracket koBracket(psoDest, psoSrc, "psoDest->dhpdev", u"OEMStretchBlt");
  XOemPdevPs* pPdev = koBracket.Pdev();
  return CallCore<PFN_DrvStretchBlt>(pPdev, XOemPdevPs::CORE_STRETCHBLT, psoDest, psoSrc, psoMask, pco, pxlo, pca,
                                     pptlHTOrg, prclDest, prclSrc, pptlMask, iMode);
}

BOOL OEMTextOut(SURFOBJ* pso, _STROBJ* pstro, _FONTOBJ* pfo, _CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                _BRUSHOBJ* pboFore, _BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) {
  XOemPdevPs* pPdev = nullptr;
  MarkPage(pso, "pso->dhpdev", u"OEMTextOut", pPdev);
  return CallCore<PFN_DrvTextOut>(pPdev, XOemPdevPs::CORE_TEXTOUT, pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore,
                                  pboOpaque, pptlOrg, mix);
}

BOOL OEMStrokePath(SURFOBJ* pso, _PATHOBJ* ppo, _CLIPOBJ* pco, _XFORMOBJ* pxo, _BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                   _LINEATTRS* plineattrs, MIX mix) {
  XOemPdevPs* pPdev = nullptr;
  MarkPage(pso, "pso->dhpdev", u"OEMStrokePath", pPdev);
  return CallCore<PFN_DrvStrokePath>(pPdev, XOemPdevPs::CORE_STROKEPATH, pso, ppo, pco, pxo, pbo, pptlBrushOrg,
                                     plineattrs, mix);
}

BOOL OEMFillPath(SURFOBJ* pso, _PATHOBJ* ppo, _CLIPOBJ* pco, _BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                 FLONG flOptions) {
  XOemPdevPs* pPdev = nullptr;
  MarkPage(pso, "pso->dhpdev", u"OEMFillPath", pPdev);
  return CallCore<PFN_DrvFillPath>(pPdev, XOemPdevPs::CORE_FILLPATH, pso, ppo, pco, pbo, pptlBrushOrg, mix, flOptions);
}

BOOL OEMStrokeAndFillPath(SURFOBJ* pso, _PATHOBJ* ppo, _CLIPOBJ* pco, _XFORMOBJ* pxo, _BRUSHOBJ* pboStroke,
                          _LINEATTRS* plineattrs, _BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                          FLONG flOptions) {
  XOemPdevPs* pPdev = nullptr;
  MarkPage(pso, "pso->dhpdev", u"OEMStrokeAndFillPath", pPdev);
  return CallCore<PFN_DrvStrokeAndFillPath>(pPdev, XOemPdevPs::CORE_STROKEANDFILLPATH, pso, ppo, pco, pxo, pboStroke,
                                            plineattrs, pboFill, pptlBrushOrg, mixFill, flOptions);
}

BOOL OEMStretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, _CLIPOBJ* pco, _XLATEOBJ* pxlo,
                      _COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                      ULONG iMode, _BRUSHOBJ* pbo, ROP4 rop4) {
  const JpegImageBracket koBracket(psoDest, psoSrc, "psoDest->dhpdev", u"OEMStretchBltROP");
  XOemPdevPs* pPdev = koBracket.Pdev();
  return CallCore<PFN_DrvStretchBltROP>(pPdev, XOemPdevPs::CORE_STRETCHBLTROP, psoDest, psoSrc, psoMask, pco, pxlo, pca,
                                        pptlHTOrg, prclDest, prclSrc, pptlMask, iMode, pbo, rop4);
}

BOOL OEMPlgBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, SURFOBJ* psoMsk, _CLIPOBJ* pco, _XLATEOBJ* pxlo,
               _COLORADJUSTMENT* pca, POINTL* pptlBrushOrg, _POINTFIX* pptfx, RECTL* prcl, POINTL* pptl,
               ULONG iMode) {
  XOemPdevPs* pPdev = nullptr;
  MarkPage(psoDst, "psoDst->dhpdev", u"OEMPlgBlt", pPdev);
  return CallCore<PFN_DrvPlgBlt>(pPdev, XOemPdevPs::CORE_PLGBLT, psoDst, psoSrc, psoMsk, pco, pxlo, pca, pptlBrushOrg,
                                 pptfx, prcl, pptl, iMode);
}

BOOL OEMTransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, _CLIPOBJ* pco, _XLATEOBJ* pxlo, RECTL* prclDst,
                       RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved) {
  XOemPdevPs* pPdev = nullptr;
  MarkPage(psoDst, "psoDst->dhpdev", u"OEMTransparentBlt", pPdev);
  return CallCore<PFN_DrvTransparentBlt>(pPdev, XOemPdevPs::CORE_TRANSPARENTBLT, psoDst, psoSrc, pco, pxlo, prclDst,
                                         prclSrc, iTransColor, ulReserved);
}

BOOL OEMAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, _CLIPOBJ* pco, _XLATEOBJ* pxlo, RECTL* prclDest,
                   RECTL* prclSrc, _BLENDOBJ* pBlendObj) {
  XOemPdevPs* pPdev = nullptr;
  MarkPage(psoDest, "psoDest->dhpdev", u"OEMAlphaBlend", pPdev);
  return CallCore<PFN_DrvAlphaBlend>(pPdev, XOemPdevPs::CORE_ALPHABLEND, psoDest, psoSrc, pco, pxlo, prclDest, prclSrc,
                                     pBlendObj);
}

BOOL OEMGradientFill(SURFOBJ* psoDest, _CLIPOBJ* pco, _XLATEOBJ* pxlo, _TRIVERTEX* pVertex, ULONG nVertex,
                     void* pMesh, ULONG nMesh, RECTL* prclExtents, POINTL* pptlDitherOrg, ULONG ulMode) {
  XOemPdevPs* pPdev = nullptr;
  MarkPage(psoDest, "psoDest->dhpdev", u"OEMGradientFill", pPdev);
  return CallCore<PFN_DrvGradientFill>(pPdev, XOemPdevPs::CORE_GRADIENTFILL, psoDest, pco, pxlo, pVertex, nVertex,
                                       pMesh, nMesh, prclExtents, pptlDitherOrg, ulMode);
}

BOOL OEMQueryDeviceSupport(SURFOBJ* pso, _XLATEOBJ* pxlo, _XFORMOBJ* pxo, ULONG iType, ULONG cjIn, void* pvIn,
                           ULONG cjOut, void* pvOut) {
  PDEVOBJ pdevobj = nullptr;
  XOemPdevPs* pPdev = nullptr;
  if (!HookContext(pso, "pso->dhpdev", u"OEMQueryDeviceSupport", pdevobj, pPdev)) return FALSE;
  auto pfn = CoreFunction<PFN_DrvQueryDeviceSupport>(pPdev, XOemPdevPs::CORE_QUERYDEVICESUPPORT);
  return pfn == nullptr ? FALSE : pfn(pso, pxlo, pxo, iType, cjIn, pvIn, cjOut, pvOut);
}

// ---- document and page hooks ----

// A device that hides job names gets the masked name (the user's name and
// an index) as the spooler job's document name too.
void RenPsMaskJobName(XDevmode& roXDevmode, HANDLE hPrinter, DWORD dwJobId, const CXString& krcsJobName) {
  CXString csUser;
  roXDevmode.GetStringItem(kwHookPrivateItemUserName, csUser);
  if (csUser.IsEmpty() || krcsJobName.Find(csUser.GetLpcwstr()) < 0) return;
  Printer oPrinter(hPrinter);
  DeviceSettingsManager oSettings(oPrinter);
  bool fFound = false;
  const bool kfHide = oSettings.GetBooleanValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_HIDE_JOB_NAME), &fFound);
  if (!fFound || !kfHide) return;
  PrintJob oJob(hPrinter, dwJobId, 1);
  auto* pInfo = reinterpret_cast<JOB_INFO_1W*>(oJob.GetJobInfoPtr());
  if (pInfo == nullptr) return;
  JOB_INFO_1W oInfo = *pInfo;
  oInfo.pDocument = const_cast<LPWSTR>(krcsJobName.GetLpcwstr());
  oInfo.Position = 0;  // the job keeps its place
  if (!SetJobW(hPrinter, dwJobId, 1, reinterpret_cast<LPBYTE>(&oInfo), 0))
    ORDAN_CHECK_FAIL_(Assert, "SetJob", true, u"SetJob() API call is failed in RenderingHelper::MaskJobName()");
}

BOOL OEMStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId) {
  PDEVOBJ pdevobj = nullptr;
  XOemPdevPs* pPdev = nullptr;
  if (!HookContext(pso, "pso->dhpdev", u"OEMStartDoc", pdevobj, pPdev)) return FALSE;
  pPdev->m_lBlankRunCount = 0;
  try {
    pPdev->m_oJpeg.PrepareForDocument();
  } catch (...) {
    ShowHookException(nullptr, __LINE__, u"OEMStartDoc");
  }
  if (dwJobId == 0) {
    pPdev->m_fNoJobId = true;
  } else {
    try {
      pPdev->SetLongItem(kHookItemJobId, static_cast<LONG>(dwJobId));
      XDevmode oXDevmode(pdevobj->pPublicDM);
      const CXString kcsJobName = RenderingHelper::GetJobName(
          oXDevmode, pdevobj->hPrinter, pwszDocName == nullptr ? CXString() : CXString(pwszDocName));
      OutputDebugFormatted(u"Storing the document name: %s", kcsJobName);
      RenPsMaskJobName(oXDevmode, pdevobj->hPrinter, dwJobId, kcsJobName);
      pPdev->SetStringItem(kHookItemJobName, kcsJobName);
    } catch (const std::exception& e) {
      ShowHookException(&e, __LINE__, u"OEMStartDoc");
    } catch (...) {
      ShowHookException(nullptr, __LINE__, u"OEMStartDoc");
    }
  }
  auto pfn = CoreFunction<PFN_DrvStartDoc>(pPdev, XOemPdevPs::CORE_STARTDOC);
  return pfn == nullptr ? FALSE : pfn(pso, pwszDocName, dwJobId);
}

// The layout decisions of a page start: booklet and smart 2-up items, a
// stale insertion list, and the sheet record of N-up duplex jobs.
void RenPsStartPageLayout(PDEVOBJ pdevobj, XOemPdevPs* pPdev) {
  std::unique_ptr<XDevmode> apoXdm(XDevmode::XDevmodeWithCachingInPdev(pdevobj, pPdev));
  LayoutFeatureManager().Handle_STARTPAGE(*pPdev, *apoXdm, pdevobj->hPrinter);
  XOemPdev::SheetTracking& roSheet = pPdev->m_oSheetTracking;
  const auto option = [&](LONG lFeature) {
    return static_cast<DataModelIds::tagValueEnum>(
        apoXdm->GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(lFeature), DataModelIds::VAL_UNSPECIFIED));
  };
  // sides, kvnd-page-layout, kvnd-booklet, kvnd-honor-output-size,
  // kvnd-fit-force-to-page, kvnd-job-type, kvnd-scaling-fit-to.
  roSheet.eSides = option(DataModelIds::FEAT_SIDES);
  roSheet.ePageLayout = option(DataModelIds::FEAT_PAGE_LAYOUT);
  roSheet.fBooklet = apoXdm->GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET));
  roSheet.eHonorOutputSize = option(DataModelIds::FEAT_HONOR_OUTPUT_SIZE);
  roSheet.eFitForceToPage = option(DataModelIds::FEAT_FIT_FORCE_TO_PAGE);
  roSheet.eJobType = option(DataModelIds::FEAT_JOB_TYPE);
  bool fFound = false;
  const LONG klScaling = apoXdm->GetIntegerValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SCALING_FIT_TO), &fFound);
  roSheet.lScalingPercentage = fFound ? klScaling : 100;
  const DEVMODEW& kroDm = *pdevobj->pPublicDM;
  if (XOemPdev::HasSheetPaperSizeChanged(roSheet, kroDm.dmPaperSize, kroDm.dmFields, kroDm.dmPaperLength,
                                         kroDm.dmPaperWidth))
    OutputDebugStringW(u"OEMStartPage: the paper changed at the start of a sheet side.");
  roSheet.ulPagesStarted = static_cast<ULONG>(pPdev->m_lJobPageCount);
  pPdev->m_oRotation.eCurrentMediaType = pPdev->m_eCurrentMediaType;
}

// The first page's driver-collation decision, for products that need or
// allow the driver to make collated copies: a job of several collated copies
// is redirected and asked of the device as one copy; the copies are made
// from the spool file at the end of the job.
void RenPsDecideDriverCollation(PDEVOBJ pdevobj, XOemPdevPs* pPdev, XDevmode& roXdm, MsFeatureManager& roFeatures) {
  ProductData* pProduct = pPdev->m_pProductData;
  if (pProduct == nullptr) return;
  const bool kfRequired = pProduct->IsModelRequireDriverCollation();
  if (!kfRequired && !pProduct->IsDriverCollationSupported()) return;
  const auto option = [&](LONG lFeature) {
    return static_cast<DataModelIds::tagValueEnum>(
        roXdm.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(lFeature), DataModelIds::VAL_UNSPECIFIED));
  };
  PsDriverCollationState& roState = pPdev->m_oDriverCollation;
  const bool kfBooklet =
      roXdm.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET));
  CXString csApplication;
  roXdm.GetStringItem(kwHookPrivateItemApplicationName, csApplication);
  const bool kfAcrobat = Application::IsApplicationFromAdobeAcrobatFamily(csApplication);
  const DataModelIds::tagValueEnum keSheetCollate = option(DataModelIds::FEAT_SHEET_COLLATE);
  roState.eOutputOption =
      static_cast<DataModelIds::tagValueEnum>(roFeatures.GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_PS_OUTPUT_FORMAT));
  roState.eHardDrive = DataModelIds::VAL_UNSPECIFIED;
  if (pProduct->GetControllerFamily(true) == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI) {
    roState.fCollationCandidate = true;
    roState.eSheetCollate = DataModelIds::VAL_UNSPECIFIED;
  } else {
    roState.eSheetCollate = keSheetCollate;
    roState.fCollationCandidate = keSheetCollate == DataModelIds::VAL_UNSPECIFIED || (kfRequired && !kfBooklet && kfAcrobat);
  }
  if (!roState.fCollationCandidate) return;
  // Decided before the core's page start writes the stream's header, where
  // the job's model is made: the unbound features answer the public fields,
  // which that model takes over item 1.
  roState.lCopies = roFeatures.GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_COPIES);
  roState.ePlatformCollate =
      static_cast<DataModelIds::tagValueEnum>(roFeatures.GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_COLLATION));
  roState.fDriverCollationActive =
      roState.lCopies > 1 && roState.ePlatformCollate == DataModelIds::VAL_MS_COLLATION_COLLATED;
  if (!roState.fDriverCollationActive) return;
  roState.eSides =
      static_cast<DataModelIds::tagValueEnum>(roFeatures.GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED));
  roState.ePageLayout = option(DataModelIds::FEAT_PAGE_LAYOUT);
  roState.fBooklet = kfBooklet;
  AttributeBytesIndexedList oEffective, oMedia;
  bool fFound = false;
  if (roXdm.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL),
                                            oEffective) &&
      oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia))
    roState.eMediaSizeOption = static_cast<DataModelIds::tagValueEnum>(
        oMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE_OPTION), &fFound));
  roState.eJobType = option(DataModelIds::FEAT_JOB_TYPE);
  roState.eHonorOutputSize = option(DataModelIds::FEAT_HONOR_OUTPUT_SIZE);
  roState.eFitForceToPage = option(DataModelIds::FEAT_FIT_FORCE_TO_PAGE);
  fFound = false;
  const LONG klScaling = roXdm.GetIntegerValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_SCALING_FIT_TO), &fFound);
  roState.lScaling = fFound ? klScaling : 100;
  // The device prints one copy; the plug-in makes the others.
  roFeatures.SetMsIntegerFeatureValue(DataModelIds::FEAT_MS_COPIES, 1);
  if (pdevobj->pPublicDM != nullptr) pdevobj->pPublicDM->dmCopies = 1;
  pPdev->m_fDriverCollation = true;
  pPdev->m_lCollationCopies = roState.lCopies;
  pPdev->SetLongItem(kHookItemRedirected, 1);
}

void RenPsReadMediaRunKey(PDEVOBJ pdevobj, XOemPdevPs* pPdev, DataModelIds::tagValueEnum& reTray,
                          DataModelIds::tagValueEnum& reMediaType, DataModelIds::tagValueEnum& reMediaColor);

// Every page of a driver-collated job: a new tray, media type, media colour
// or paper starts a new media run.
void RenPsTrackCollationMediaRun(PDEVOBJ pdevobj, XOemPdevPs* pPdev) {
  PsDriverCollationState& roState = pPdev->m_oDriverCollation;
  bool fPaperChanged = false;
  if (pPdev->m_fNoJobId) {
    const DEVMODEW& kroDm = *pdevobj->pPublicDM;
    fPaperChanged = roState.fRunPaperKnown &&
                    (kroDm.dmPaperSize != roState.sRunPaperSize || kroDm.dmFields != roState.dwRunPaperFields ||
                     kroDm.dmPaperLength != roState.sRunPaperLength || kroDm.dmPaperWidth != roState.sRunPaperWidth);
    roState.fRunPaperKnown = true;
    roState.sRunPaperSize = kroDm.dmPaperSize;
    roState.dwRunPaperFields = kroDm.dmFields;
    roState.sRunPaperLength = kroDm.dmPaperLength;
    roState.sRunPaperWidth = kroDm.dmPaperWidth;
  }
  // Settings that cannot be read keep the run's key; the page still counts.
  DataModelIds::tagValueEnum eTray = roState.eRunTray, eMediaType = roState.eRunMediaType,
                             eMediaColor = roState.eRunMediaColor;
  try {
    RenPsReadMediaRunKey(pdevobj, pPdev, eTray, eMediaType, eMediaColor);
  } catch (const std::exception& e) {
    OutputDebugFormatted(u"OEMStartPage: the media run's key is unread: %hs", e.what());
  }
  if (fPaperChanged || eTray != roState.eRunTray || eMediaType != roState.eRunMediaType ||
      eMediaColor != roState.eRunMediaColor) {
    roState.eRunTray = eTray;
    roState.eRunMediaType = eMediaType;
    roState.eRunMediaColor = eMediaColor;
    roState.dwPagesInMediaRun = 0;
  }
  ++roState.dwCollatedPages;
  ++roState.dwPagesInMediaRun;
}

void RenPsReadMediaRunKey(PDEVOBJ pdevobj, XOemPdevPs* pPdev, DataModelIds::tagValueEnum& reTray,
                          DataModelIds::tagValueEnum& reMediaType, DataModelIds::tagValueEnum& reMediaColor) {
  std::unique_ptr<XDevmode> apoXdm(XDevmode::XDevmodeWithCachingInPdev(pdevobj, pPdev));
  const auto value = [](const AttributeBytesIndexedList& kro, LONG lFeature) {
    bool fFound = false;
    const LONG kl = kro.GetOptionValue(AttributeBytesFeatureId(lFeature), &fFound);
    return static_cast<DataModelIds::tagValueEnum>(fFound ? kl : DataModelIds::VAL_UNSPECIFIED);
  };
  AttributeBytesIndexedList oEffective, oEffectiveMedia, oMedia;
  if (apoXdm->GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL),
                                              oEffective))
    oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oEffectiveMedia);
  apoXdm->GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia);
  reMediaType = value(oEffectiveMedia, DataModelIds::FEAT_MEDIA_TYPE);
  reMediaColor = value(oMedia, DataModelIds::FEAT_MEDIA_COLOR);
  DataModelIds::tagValueEnum eTray = DataModelIds::VAL_UNSPECIFIED;
  if (apoXdm->GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE)) ==
      DataModelIds::VAL_JOB_TYPE_FAX) {
    eTray = value(oMedia, DataModelIds::FEAT_INPUT_TRAY);
  } else {
    std::unique_ptr<MsFeatureManager> apoFeatures = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        pdevobj->hPrinter, *apoXdm, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, pPdev->m_pCoreHelper, nullptr);
    if (apoFeatures)
      eTray = apoFeatures->GetValuEnumFromMsInputBinId(static_cast<unsigned>(
          apoFeatures->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE)));
  }
  reTray = eTray;
}

// Whether the page to come is turned by 180 degrees: the rule asks with the
// page counter one ahead for the duration of the call.
bool RenPsAnswerRotate180(PDEVOBJ pdevobj, XOemPdevPs* pPdev) {
  if (pdevobj->pPublicDM == nullptr || pPdev->m_pProductData == nullptr) return false;
  std::unique_ptr<XDevmode> apoXdm(XDevmode::XDevmodeWithCachingInPdev(pdevobj, pPdev));
  std::unique_ptr<MsFeatureManager> apoDevmode = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
      pdevobj->hPrinter, *apoXdm, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, pPdev->m_pCoreHelper, nullptr);
  ProductData& roProduct = *pPdev->m_pProductData;
  struct PageAhead {
    XOemPdevPs* p;
    explicit PageAhead(XOemPdevPs* pPdev) : p(pPdev) { ++p->m_lJobPageCount; }
    ~PageAhead() { --p->m_lJobPageCount; }
  } oAhead(pPdev);
  if (roProduct.IsVTKQSupported())
    return LayoutFeatureManager::IsInternalRotate180NeededForBrumetDevices(roProduct, *apoXdm, *apoDevmode, *pPdev,
                                                                           pdevobj->hPrinter);
  return LayoutFeatureManager::IsInternalRotate180Needed(roProduct, *apoXdm, *apoDevmode, *pPdev, pdevobj->hPrinter,
                                                         true);
}

BOOL OEMStartPage(SURFOBJ* pso) {
  DriverCallScope oDriverCall;  // the asks of this call read the driver name once
  PDEVOBJ pdevobj = nullptr;
  XOemPdevPs* pPdev = nullptr;
  if (!HookContext(pso, "pso->dhpdev", u"OEMStartPage", pdevobj, pPdev)) return FALSE;
  try {
    ++pPdev->m_lBlankRunCount;
    ++pPdev->m_lJobPageCount;
    if (pPdev->m_lJobPageCount == 1 && pPdev->m_fWalkup) RenPsRedirectWalkupJob(*pPdev);
    ProductData* pProduct = pPdev->m_pProductData;
    if (pPdev->m_lJobPageCount == 1 && pdevobj->pPublicDM != nullptr && pProduct != nullptr &&
        (pProduct->IsModelRequireDriverCollation() || pProduct->IsDriverCollationSupported())) {
      try {
        std::unique_ptr<XDevmode> apoXdm(XDevmode::XDevmodeWithCachingInPdev(pdevobj, pPdev));
        std::unique_ptr<MsFeatureManager> apoFeatures = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
            pdevobj->hPrinter, *apoXdm, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, pPdev->m_pCoreHelper, nullptr);
        if (apoFeatures) RenPsDecideDriverCollation(pdevobj, pPdev, *apoXdm, *apoFeatures);
      } catch (const std::exception& e) {
        // Settings that cannot be read leave the device to make the copies.
        OutputDebugFormatted(u"OEMStartPage: no driver-collation decision: %hs", e.what());
      }
    }
    if (pPdev->m_oDriverCollation.fDriverCollationActive && pdevobj->pPublicDM != nullptr)
      RenPsTrackCollationMediaRun(pdevobj, pPdev);
    pPdev->SetLongItem(kHookItemJobPageCount, pPdev->m_lJobPageCount);
    LONG lJobId = 0;
    if (pPdev->m_lJobPageCount == 1 && pPdev->GetLongItem(kHookItemJobId, lJobId) && lJobId != 0)
      ClientJobDataVerticalFeature::CopyParametersToOemPdevAtStartPage(
          pdevobj->hPrinter, *pPdev, static_cast<DWORD>(lJobId), static_cast<DWORD>(pPdev->m_lJobPageCount));
    if (pdevobj->pPublicDM == nullptr)
      OutputDebugStringW(u"OEMStartPage: NULL Devmode pointer from DEVMODE_PDEV_ID - Expected for latter pages of "
                         u"EPS jobs, an error for any other!");
    else
      try {
        RenPsStartPageLayout(pdevobj, pPdev);
      } catch (const std::exception& e) {
        // The page goes on with the layout items of the previous page.
        OutputDebugFormatted(u"OEMStartPage: no layout decisions for this page: %hs", e.what());
      }
    // The previous page's data goes on; this page is buffered from here.
    if (pPdev->m_oJpeg.IsEnabled()) pPdev->m_oJpeg.ProcessAndSendBufferedPageData(pdevobj, false);
    pPdev->m_oJpeg.ResetGraphicsCallRef();
    pPdev->m_oJpeg.SetBuffering(true);
  } catch (const std::exception& e) {
    ShowHookException(&e, __LINE__, u"OEMStartPage");
    pPdev->m_fNoJobId = false;
    return FALSE;
  } catch (...) {
    ShowHookException(nullptr, __LINE__, u"OEMStartPage");
    pPdev->m_fNoJobId = false;
    return FALSE;
  }
  auto pfn = CoreFunction<PFN_DrvStartPage>(pPdev, XOemPdevPs::CORE_STARTPAGE);
  const BOOL kfResult = pfn == nullptr ? FALSE : pfn(pso);
  pPdev->m_fNoJobId = false;
  return kfResult;
}

BOOL OEMSendPage(SURFOBJ* pso) {
  PDEVOBJ pdevobj = nullptr;
  XOemPdevPs* pPdev = nullptr;
  if (!HookContext(pso, "pso->dhpdev", u"OEMSendPage", pdevobj, pPdev)) return FALSE;
  try {
    pPdev->SetLongItem(kHookItemLastMarkedPage, pPdev->m_lJobPageCount - pPdev->m_lBlankRunCount);
    // A watermark drawn over the page goes before the page is shown.
    if (pPdev->m_pWatermarkFeature != nullptr) pPdev->m_pWatermarkFeature->DoWatermark(pdevobj, pPdev, false);
    HRESULT hrAnnotation = S_OK;
    ProcessAnnotation(pdevobj, &hrAnnotation, pPdev);
  } catch (const std::exception& e) {
    ShowHookException(&e, __LINE__, u"OEMSendPage");
  } catch (...) {
    ShowHookException(nullptr, __LINE__, u"OEMSendPage");
  }
  auto pfn = CoreFunction<PFN_DrvSendPage>(pPdev, XOemPdevPs::CORE_SENDPAGE);
  const BOOL kfResult = pfn == nullptr ? FALSE : pfn(pso);
  try {
    if (pPdev->m_oJpeg.IsEnabled()) pPdev->m_oJpeg.ProcessAndSendBufferedPageData(pdevobj, false);
  } catch (...) {
    ShowHookException(nullptr, __LINE__, u"OEMSendPage");
  }
  return kfResult;
}

BOOL OEMEndDoc(SURFOBJ* pso, FLONG fl) {
  PDEVOBJ pdevobj = nullptr;
  XOemPdevPs* pPdev = nullptr;
  if (!HookContext(pso, "pso->dhpdev", u"OEMEndDoc", pdevobj, pPdev)) return FALSE;
  BOOL fResult = TRUE;
  // Memory that ran out on the way fails the document as memory, for the
  // job to say once (no box of its own): a job without its end would
  // otherwise be delivered as whole.
  bool fOutOfMemory = false;
  const BYTE kbEndOfJob = 0x04;
  try {
    if (pPdev->m_fNoJobId && HasItem(pPdev, kHookItemRedirected) && pPdev->m_fEmfDisabled &&
        !HasItem(pPdev, kHookItemEndOfJobByte)) {
      pPdev->SetLongItem(kHookItemEndOfJobByte, 1);
      WriteJobBytes(pdevobj, pPdev, &kbEndOfJob, 1);
    }
  } catch (const std::exception& e) {
    if (OrdanException::IsWantOfMemory(&e))
      fOutOfMemory = true;
    else
      ShowHookException(&e, __LINE__, u"OEMEndDoc");
  } catch (...) {
    ShowHookException(nullptr, __LINE__, u"OEMEndDoc");
  }
  try {
    XDevmode oXDevmode(pdevobj->pPublicDM);
    CXString csApplication;
    oXDevmode.GetStringItem(kwHookPrivateItemApplicationName, csApplication);
    if (pPdev->m_fNoJobId && csApplication.CompareNoCase(u"excel.exe") == 0) {
      const LONG klLayout = oXDevmode.GetOptionValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT));
      if ((klLayout != DataModelIds::VAL_PAGE_LAYOUT_1_UP && klLayout != DataModelIds::VAL_UNSPECIFIED) ||
          !pPdev->m_fEmfDisabled) {
        static const char kszFinalPage[] =
            "finalpage\rPscript_WinNT_Incr dup /terminate get exec\rehsave restore\r";
        WriteJobBytes(pdevobj, pPdev, kszFinalPage, sizeof(kszFinalPage) - 1);
      }
      LONG lBooklet = 0;
      const bool kfBooklet = pPdev->GetLongItem(kHookItemBooklet, lBooklet) && lBooklet != 0;
      if (!kfBooklet || !pPdev->m_fEmfDisabled) {
        static const char kszPjlEoj[] = "\x1B%-12345X@PJL EOJ\r\x1B%-12345X";
        WriteJobBytes(pdevobj, pPdev, kszPjlEoj, sizeof(kszPjlEoj) - 1);
      }
    }
    auto pfn = CoreFunction<PFN_DrvEndDoc>(pPdev, XOemPdevPs::CORE_ENDDOC);
    fResult = pfn == nullptr ? FALSE : pfn(pso, fl);
    // The filter's last page data, then the end-of-job byte after it.
    if (pPdev->m_oJpeg.IsEnabled()) pPdev->m_oJpeg.ProcessAndSendBufferedPageData(pdevobj, true);
    pPdev->m_oJpeg.EndDocument();
    if (HasItem(pPdev, kHookItemRedirected) && !HasItem(pPdev, kHookItemEndOfJobByte)) {
      pPdev->SetLongItem(kHookItemEndOfJobByte, 1);
      WriteJobBytes(pdevobj, pPdev, &kbEndOfJob, 1);
    }
  } catch (const std::exception& e) {
    if (OrdanException::IsWantOfMemory(&e))
      fOutOfMemory = true;
    else
      ShowHookException(&e, __LINE__, u"OEMEndDoc");
  } catch (...) {
    ShowHookException(nullptr, __LINE__, u"OEMEndDoc");
  }
  if ((fl & ED_ABORTDOC) == 0) pPdev->SendTelemetry(pdevobj->hPrinter, pPdev->m_pProductData);
  // The job's items go; the job's DEVMODE stays. Memory that runs out here
  // fails the document, which then goes undelivered, and loses the DEVMODE.
  try {
    ByteBuffer oDevmode;
    const bool kfHasDevmode = pPdev->GetItem(XOemPdev::kJobSettingsItem, oDevmode);
    pPdev->ClearItems();
    if (kfHasDevmode) pPdev->SetItem(XOemPdev::kJobSettingsItem, oDevmode);
  } catch (const std::bad_alloc&) {
    pPdev->ClearItems();
    fOutOfMemory = true;
  }
  pPdev->m_oPdlInsertionData.ResetForNewDocument();
  // The next document's stream starts in its PJL header again.
  pPdev->PDLEncryption_InitializeState()->ResetForNextJob();
  pPdev->m_lBlankRunCount = 0;
  pPdev->m_lJobPageCount = 0;
  pPdev->m_fNoJobId = false;
  if (fOutOfMemory) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  return fResult;
}

bool IsPassThroughEscape(ULONG ulEscape) {
  switch (ulEscape) {
    case PASSTHROUGH:
    case GETTECHNOLOGY:
    case EPSPRINTING:
    case POSTSCRIPT_DATA:
    case POSTSCRIPT_IGNORE:
    case OPENCHANNEL:
    case DOWNLOADHEADER:
    case CLOSECHANNEL:
    case POSTSCRIPT_PASSTHROUGH:
    case ENCAPSULATED_POSTSCRIPT:
    case POSTSCRIPT_IDENTIFY:
    case POSTSCRIPT_INJECTION:
    case GET_PS_FEATURESETTING:
    case SPCLPASSTHROUGH2:
      return true;
    default:
      return false;
  }
}

// A "*PageSize <keyword>" an application injects: the keyword's size among
// the Adobe names of the page-size dictionary, standard sizes first, then
// envelopes; a keyword of neither records nothing.
void RecordInjectedPageSizeKeyword(XOemPdevPs* pPdev, WORD wPage, const std::string& krsText) {
  const size_t kpos = krsText.find("*PageSize");
  if (kpos == std::string::npos) return;
  char szKeyword[41] = {};
  if (std::sscanf(krsText.c_str() + kpos + 9, "%40s", szKeyword) != 1) {
    ORDAN_CHECK_FAIL_(Assert, "ddihook::OEMEscape(): Error parsing the PageSize info from the POSTSCRIPT_INJECTION data",
                      true);
    return;
  }
  const CXString kcsKeyword(szKeyword);
  PageSizeDictionary oDictionary(nullptr, true);
  for (const DataModelIds::PageSizeTypeEnum keGroup :
       {static_cast<DataModelIds::PageSizeTypeEnum>(25001), static_cast<DataModelIds::PageSizeTypeEnum>(25002)}) {
    for (const PageSizeDictionaryEntry* kpEntry : oDictionary.GetPageSizeEntryRefs(keGroup)) {
      if (kpEntry == nullptr || kpEntry->GetAdobeNameString().Compare(kcsKeyword.GetLpcwstr()) != 0) continue;
      OutputDebugFormatted(u"PageSize keyword=%s, width='%s', length='%s'", kcsKeyword,
                           kpEntry->GetWidth().GetStringValue(Dimension::UNITS_POINTS, 2, 0.5, false, true),
                           kpEntry->GetLength().GetStringValue(Dimension::UNITS_POINTS, 2, 0.5, false, true));
      pPdev->m_oPdlInsertionData.StorePSInjectionPageSize(wPage, kpEntry->GetWidth(), kpEntry->GetLength());
      return;
    }
  }
}

// A custom page size an application injects at set-up time ("*CustomPageSize
// True <width> <length>", points), recorded for its page. The text is the
// data the header announces, and never more than the escape's input holds.
void RecordInjectedCustomPageSize(XOemPdevPs* pPdev, ULONG cjIn, const void* pvIn) {
  if (pvIn == nullptr || cjIn <= sizeof(PSINJECTDATA)) return;
  PSINJECTDATA oHeader{};
  std::memcpy(&oHeader, pvIn, sizeof(oHeader));
  if (oHeader.InjectionPoint != PSINJECT_BEGINSETUP && oHeader.InjectionPoint != PSINJECT_ENDSETUP &&
      oHeader.InjectionPoint != PSINJECT_BEGINPAGESETUP && oHeader.InjectionPoint != PSINJECT_ENDPAGESETUP)
    return;
  const size_t kcbText = std::min<size_t>(oHeader.DataBytes, cjIn - sizeof(PSINJECTDATA));
  const std::string ksText(static_cast<const char*>(pvIn) + sizeof(PSINJECTDATA), kcbText);
  const std::string ksZeroCut = ksText.substr(0, ksText.find('\0'));
  const size_t kpos = ksZeroCut.find("*CustomPageSize");
  if (kpos == std::string::npos) {
    RecordInjectedPageSizeKeyword(pPdev, oHeader.PageNumber, ksZeroCut);
    return;
  }
  const size_t kposTrue = ksZeroCut.find("True", kpos);
  if (kposTrue == std::string::npos) return;
  float fWidth = 0;
  float fLength = 0;
  const int kiRead = std::sscanf(ksZeroCut.c_str() + kposTrue + 4, "%f %f", &fWidth, &fLength);
  // A line cut short (by the announced count or the application) names no
  // page: a side of 0 would become the page's paper.
  if (kiRead != 2) {
    ORDAN_CHECK_FAIL_(Assert, "ddihook::OEMEscape(): Error parsing the CustomPageSize info from the "
                              "POSTSCRIPT_INJECTION data", true);
    return;
  }
  pPdev->m_oPdlInsertionData.StorePSInjectionPageSize(oHeader.PageNumber, Dimension(fWidth, Dimension::UNITS_POINTS),
                                                      Dimension(fLength, Dimension::UNITS_POINTS));
}

ULONG OEMEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, void* pvIn, ULONG cjOut, void* pvOut) {
  PDEVOBJ pdevobj = nullptr;
  XOemPdevPs* pPdev = nullptr;
  if (!HookContext(pso, "pso->dhpdev", u"OEMEscape", pdevobj, pPdev)) return 0;
  if (iEsc == QUERYESCSUPPORT && pPdev->m_fPassThroughDisabled && pvIn != nullptr && cjIn >= sizeof(DWORD)) {
    DWORD dwQueried = 0;
    std::memcpy(&dwQueried, pvIn, sizeof(dwQueried));
    if (IsPassThroughEscape(dwQueried)) {
      OutputDebugFormatted(
          u"*L: PostScript Passthrough DISABLED (iEsc=%u) (Note: Embedded EPS "
          u"file not supported with passthrough disabled.)",
          dwQueried);
      return 0;
    }
  }
  try {
    if (iEsc == POSTSCRIPT_INJECTION) RecordInjectedCustomPageSize(pPdev, cjIn, pvIn);
    // The driver's private codes go to the PDEV's handlers first; a code
    // they do not handle goes on to the core driver.
    if (iEsc >= kulRenPsEscapeHandlerChainFirst && !(iEsc >= kulRenPsEscapeOutputKind && iEsc <= kulRenPsEscapeRotate180)) {
      ULONG ulAnswer = pPdev->HandleOemEscape(iEsc, cjIn, pvIn, cjOut, pvOut);
      if (ulAnswer == static_cast<ULONG>(E_NOTIMPL) && pdevobj->pPublicDM != nullptr) {
        std::unique_ptr<XDevmode> apoXdm(XDevmode::XDevmodeWithCachingInPdev(pdevobj, pPdev));
        ulAnswer = OemEscapeSettingsQuery(*apoXdm, pso, iEsc, cjIn, pvIn, cjOut, pvOut);
      }
      if (ulAnswer == static_cast<ULONG>(E_NOTIMPL) && pPdev->m_pWatermarkFeature != nullptr)
        ulAnswer = pPdev->m_pWatermarkFeature->EscapeHandler(pso, pdevobj, pPdev, iEsc, cjIn, pvIn, cjOut, pvOut);
      if (ulAnswer == static_cast<ULONG>(E_NOTIMPL) && pPdev->m_pZevOzeFeature != nullptr)
        ulAnswer = static_cast<ULONG>(
            pPdev->m_pZevOzeFeature->EscapeHandler(pso, pdevobj, pPdev, iEsc, cjIn, pvIn, cjOut, pvOut));
      if (ulAnswer != static_cast<ULONG>(E_NOTIMPL)) return ulAnswer;
    }
    switch (iEsc) {
      case kulRenPsEscapeOutputKind:
        if (pvOut != nullptr && cjOut >= 1) {
          *static_cast<BYTE*>(pvOut) = 2;
          return 1;
        }
        break;
      case kulRenPsEscapeKind:
        return 2;
      case kulRenPsEscapeEmfDisabled:
        return pPdev->m_fEmfDisabled ? 1 : 0;
      case kulRenPsEscapeRotate180:
        return RenPsAnswerRotate180(pdevobj, pPdev) ? 1 : 0;
      default:
        break;
    }
  } catch (const std::exception& e) {
    ShowHookException(&e, __LINE__, u"OEMEscape");
  } catch (...) {
    ShowHookException(nullptr, __LINE__, u"OEMEscape");
  }
  auto pfn = CoreFunction<PFN_DrvEscape>(pPdev, XOemPdevPs::CORE_ESCAPE);
  return pfn == nullptr ? 0 : pfn(pso, iEsc, cjIn, pvIn, cjOut, pvOut);
}

PFN AsPfn(auto pfnHook) { return reinterpret_cast<PFN>(pfnHook); }

DRVFN gaRenPsHooks[] = {
    {INDEX_DrvCopyBits, AsPfn(&OEMCopyBits)},
    {INDEX_DrvBitBlt, AsPfn(&OEMBitBlt)},
    {INDEX_DrvStretchBlt, AsPfn(&OEMStretchBlt)},
    {INDEX_DrvTextOut, AsPfn(&OEMTextOut)},
    {INDEX_DrvStrokePath, AsPfn(&OEMStrokePath)},
    {INDEX_DrvFillPath, AsPfn(&OEMFillPath)},
    {INDEX_DrvStrokeAndFillPath, AsPfn(&OEMStrokeAndFillPath)},
    {INDEX_DrvStartPage, AsPfn(&OEMStartPage)},
    {INDEX_DrvSendPage, AsPfn(&OEMSendPage)},
    {INDEX_DrvEscape, AsPfn(&OEMEscape)},
    {INDEX_DrvStartDoc, AsPfn(&OEMStartDoc)},
    {INDEX_DrvEndDoc, AsPfn(&OEMEndDoc)},
    {INDEX_DrvStretchBltROP, AsPfn(&OEMStretchBltROP)},
    {INDEX_DrvPlgBlt, AsPfn(&OEMPlgBlt)},
    {INDEX_DrvTransparentBlt, AsPfn(&OEMTransparentBlt)},
    {INDEX_DrvAlphaBlend, AsPfn(&OEMAlphaBlend)},
    {INDEX_DrvGradientFill, AsPfn(&OEMGradientFill)},
    {INDEX_DrvQueryDeviceSupport, AsPfn(&OEMQueryDeviceSupport)},
};

}  // namespace

DRVFN* RenPsHookTable() { return gaRenPsHooks; }
ULONG RenPsHookCount() { return static_cast<ULONG>(sizeof(gaRenPsHooks) / sizeof(gaRenPsHooks[0])); }
