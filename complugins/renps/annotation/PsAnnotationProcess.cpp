// The page's job identification annotation at the end of the page: the
// page choice from the job's settings and its spooler record, the text and
// its measurements from the job's client job data, the geometry of the page,
// then the fragment through the core driver's spool-buffer write.
#include <cstring>
#include <memory>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "AttributeBytesIndexedList.h"
#include "ClientJobDataReaderWriter.h"
#include "DebugOutput.h"
#include "Dimension.h"
#include "Forms.h"
#include "DriverLoadedContext.h"
#include "LayoutFeatureManager.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "PrintJob.h"
#include "PrintOemPS.h"
#include "ProductData.h"
#include "PsAnnotation.h"
#include "RenPsDdiHooks.h"
#include "Spooler.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"

namespace psannotationprocess {

// GetLongItem is asked for this item to learn the spooler job id; a missing item or a zero id
// leaves the page without an annotation.
constexpr LONG klJobIdItem = 16;
// Keys in the client job data's parameter list: the first gives the text as a string, the second
// the measurement record as raw bytes. Both must be stored for the job, or no annotation is
// written.
constexpr int kiTextParameter = 42;
constexpr int kiMeasuresParameter = 43;

// The division is done in floating point, so the tenths are not lost: 2159 goes on as 215.9 mm,
// where an integer division would give 215.
int TenthsToPoints(LONG lTenths) { return PsAnnotation::MillimetresToPoints(static_cast<double>(lTenths) / 10.0); }

}  // namespace psannotationprocess

// Settles the page choice first, then the text and the geometry, and writes the fragment last.
// Each return gives true, whether or not anything was written. phrWrite is set only when the write
// was tried, so a caller that reads it has to give it a start value.
bool ProcessAnnotation(PDEVOBJ pdevobj, HRESULT* phrWrite, XOemPdevPs* pPdev) {
  using namespace psannotationprocess;
  if (pdevobj == nullptr || pPdev == nullptr || pdevobj->pPublicDM == nullptr) return true;
  XDevmode oXDevmode(pdevobj->pPublicDM);
  PsAnnotationPage oPage;
  oPage.lJobIdentification = oXDevmode.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_JOB_IDENTIFICATION), DataModelIds::VAL_UNSPECIFIED);
  if (oPage.lJobIdentification != DataModelIds::VAL_JOB_IDENTIFICATION_PRINT_ID_FIRST_PAGE &&
      oPage.lJobIdentification != DataModelIds::VAL_JOB_IDENTIFICATION_PRINT_ID_ALL_PAGES)
    return true;
  LONG lJobId = 0;
  if (!pPdev->GetLongItem(klJobIdItem, lJobId) || lJobId == 0) return true;
  // Level 2 has to match the JOB_INFO_2W cast on the next line, as another level lays the record
  // out differently. oJob stays in scope for as long as kpInfo is used.
  PrintJob oJob(pdevobj->hPrinter, static_cast<DWORD>(lJobId), 2);
  const auto* kpInfo = reinterpret_cast<const JOB_INFO_2W*>(oJob.GetJobInfoPtr());
  if (kpInfo == nullptr) return true;
  oPage.lPageLayout = oXDevmode.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT), DataModelIds::VAL_UNSPECIFIED);
  oPage.fBooklet =
      oXDevmode.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET));
  oPage.fSpoolerContext = DriverLoadedContext().IsSpoolerContext();
  // The counter is signed; a zero or negative value becomes page 0 rather than a huge unsigned
  // page number.
  oPage.dwPage = pPdev->m_lJobPageCount > 0 ? static_cast<DWORD>(pPdev->m_lJobPageCount) : 0;
  oPage.dwTotalPages = kpInfo->TotalPages;
  oPage.dwPagesPrinted = kpInfo->PagesPrinted;
  if (!PsAnnotation::IsWantedOnPage(oPage)) return true;

  ClientJobDataReaderWriter oClientData(pdevobj->hPrinter, static_cast<DWORD>(lJobId));
  CXString csText;
  ByteBuffer bufMeasures;
  if (!oClientData.GetStringFromParameterList(kiTextParameter, csText) ||
      !oClientData.GetByteBufferFromParameterList(kiMeasuresParameter, bufMeasures)) {
    OutputDebugStringW(u"Annotation data not found in Job Info, not able to process further");
    return true;
  }
  // A 10-byte record fills the first two measures and leaves the other three at 0. The resolutions
  // are the last two, and without them BuildFragment gives an empty fragment.
  PsAnnotationLayout oLayout;
  // Only whole integers of the record count; a short record reads as zeros.
  for (size_t i = 0; i < 5 && 4 * i + 4 <= bufMeasures.size(); ++i)
    std::memcpy(&oLayout.alMeasures[i], bufMeasures.data() + 4 * i, 4);

  std::unique_ptr<XDevmode> apoXdm(XDevmode::XDevmodeWithCachingInPdev(pdevobj, pPdev));
  // The result may be null, and each later use allows for that: the orientation then counts as
  // portrait, the platform paper size stays 0 and the page is not flipped.
  std::unique_ptr<MsFeatureManager> apoFeatures = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
      pdevobj->hPrinter, *apoXdm, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, pPdev->m_pCoreHelper, nullptr);
  oLayout.fPortrait = apoFeatures == nullptr ||
                      apoFeatures->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_ORIENTATION) ==
                          DataModelIds::VAL_MS_ORIENTATION_PORTRAIT;
  oLayout.lPrintSettings = oXDevmode.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_SETTINGS), DataModelIds::VAL_UNSPECIFIED);
  oLayout.lMargins = oXDevmode.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS), DataModelIds::VAL_UNSPECIFIED);
  oLayout.lPageLayout = oPage.lPageLayout;
  oLayout.fBooklet = oPage.fBooklet;
  // The page: the output media when honoured, else the platform paper.
  bool fMediaSize = false;
  Dimension oWidth, oLength;
  // Each level has to be found in turn: the effective collection, the media collection inside it,
  // then the media size. If one is missing, fMediaSize stays false and the platform paper size is
  // used.
  if (oXDevmode.GetOptionValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_HONOR_OUTPUT_SIZE),
          DataModelIds::VAL_UNSPECIFIED) == DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE) {
    AttributeBytesIndexedList oEffective, oMedia;
    if (oXDevmode.GetCollectionFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), oEffective) &&
        oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia))
      oMedia.GetPaperSizeValues(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE), oWidth, oLength,
                                &fMediaSize);
  }
  LONG lWidthTenths = 0, lLengthTenths = 0;
  if (fMediaSize) {
    lWidthTenths = oWidth.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(0.499999);
    lLengthTenths = oLength.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(0.499999);
  } else if (apoFeatures != nullptr) {
    lWidthTenths = apoFeatures->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_WIDTH);
    lLengthTenths = apoFeatures->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_LENGTH);
  }
  oLayout.iPageWidth = TenthsToPoints(lWidthTenths);
  oLayout.iPageHeight = TenthsToPoints(lLengthTenths);
  ProductData* pProduct = pPdev->m_pProductData;
  if (oLayout.lMargins != DataModelIds::VAL_MARGINS_NONE && pProduct != nullptr) {
    // The rectangle is in thousandths of a millimetre, so the tenths are multiplied by 100: an A4
    // width of 2100 becomes 210000. The margins come back in points, like the page size. With
    // margins set to none, or without product data, both stay 0.
    const RECTL krcPaper{0, 0, lWidthTenths * 100, lLengthTenths * 100};
    RECTL rcMargins{};
    LayoutFeatureManager::GetPostScriptMarginsForPaperSize(*pProduct, pdevobj->hPrinter,
                                                           pdevobj->pPublicDM->dmPaperSize, krcPaper, rcMargins,
                                                           Dimension::UNITS_POINTS);
    oLayout.iLeftMargin = static_cast<int>(rcMargins.left);
    oLayout.iTopMargin = static_cast<int>(rcMargins.top);
  }
  if (pProduct != nullptr && apoFeatures != nullptr) {
    // If the rotation test throws, the annotation is still written, for an unflipped page.
    try {
      oLayout.fFlip = pProduct->IsVTKQSupported()
                          ? LayoutFeatureManager::IsInternalRotate180NeededForBrumetDevices(
                                *pProduct, *apoXdm, *apoFeatures, *pPdev, pdevobj->hPrinter)
                          : LayoutFeatureManager::IsInternalRotate180Needed(*pProduct, *apoXdm, *apoFeatures, *pPdev,
                                                                            pdevobj->hPrinter, false);
    } catch (const std::exception&) {
      oLayout.fFlip = false;
    }
  }
  const ByteBuffer kbufFragment = PsAnnotation::BuildFragment(oLayout, csText);
  if (kbufFragment.empty() || pPdev->m_pOemDriverPS == nullptr) return true;
  DWORD dwWritten = 0;
  // The fragment has no terminating zero, so its length goes along with it.
  const HRESULT hResult = pPdev->m_pOemDriverPS->DrvWriteSpoolBuf(
      pdevobj, const_cast<BYTE*>(kbufFragment.data()), static_cast<DWORD>(kbufFragment.size()), &dwWritten);
  // Set before the check below, so the caller has the result of the write whatever that check does
  // on a failure.
  if (phrWrite != nullptr) *phrWrite = hResult;
  if (hResult != S_OK)
    ORDAN_CHECK_FAIL_(Assert, "hResult == ((HRESULT)0L)", true, u"DrvWriteSpoolBuf failed while writing annotation into job stream");
  return true;
}
