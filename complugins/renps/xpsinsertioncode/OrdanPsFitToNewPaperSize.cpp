/*
 * Writes one PostScript line that calls OdqRvkFtpInit with the media size in points, a scale and
 * an anchor code. The handler leaves at once unless the PDEV records the procset as sent.
 * Otherwise it reads size, scale, orientation and anchor from the job's settings, and a value that
 * it can't find keeps a start value instead of stopping the call. XPSInsertionCode adds whether
 * the output size is unlisted. The text is then converted to ANSI bytes and handed to
 * DrvWriteSpoolBuf, so its place in the output is fixed by the moment of this call.
 */
#include "OrdanPsFitToNewPaperSize.h"

#include <cstring>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "CXString.h"
#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "LayoutFeatureManager.h"
#include "MsDevmodeValueMapper.h"
#include "Number.h"
#include "OrdanAssert.h"
#include "PrintOemPS.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"

namespace ordanpsfittonewpapersize {

// Anchor codes on a telephone keypad of the portrait page, and turned.
struct AnchorRow {
  LONG lValue;
  int iPortrait;
  int iLandscape;
};

// The landscape column is the keypad given a quarter turn: key 2 (top) becomes 4, 3 becomes 1, and
// 5 stays in the middle. A new row must keep to that turn.
constexpr AnchorRow kaAnchors[] = {
    {DataModelIds::VAL_ANCHOR_POINT_TOP, 2, 4},
    {DataModelIds::VAL_ANCHOR_POINT_TOP_RIGHT, 3, 1},
    {DataModelIds::VAL_ANCHOR_POINT_LEFT, 4, 8},
    {DataModelIds::VAL_ANCHOR_POINT_CENTER, 5, 5},
    {DataModelIds::VAL_ANCHOR_POINT_RIGHT, 6, 2},
    {DataModelIds::VAL_ANCHOR_POINT_BOTTOM_LEFT, 7, 9},
    {DataModelIds::VAL_ANCHOR_POINT_BOTTOM, 8, 6},
    {DataModelIds::VAL_ANCHOR_POINT_BOTTOM_RIGHT, 9, 3},
};

}  // namespace ordanpsfittonewpapersize

void OrdanPsFitToNewPaperSize::Handle_PSINJECT_BEGINSETUP(IPrintOemDriverPS* pWriter, struct _DEVOBJ* pdevobj,
                                                          XOemPdevPs* pPdev, MsDevmodeValueMapper* pDevmode) {
  using namespace ordanpsfittonewpapersize;
  LONG lProcsetSent = 0;
  // The null test has to stand before GetLongItem. An item that is absent or holds anything but 1
  // ends the handler with nothing written.
  if (pPdev == nullptr || !pPdev->GetLongItem(18, lProcsetSent) || lProcsetSent != 1) return;
  if (pWriter == nullptr || pDevmode == nullptr) return;
  XDevmode& roJob = pDevmode->GetXDevmode();

  const LONG eFitForceMode = roJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_FIT_FORCE_TO_PAGE));

  // -1 is sent for both sides when no media size is found.
  int iWidth = -1, iLength = -1;
  AttributeBytesIndexedList oEffective, oMedia;
  bool fSize = false;
  Dimension oWidth, oLength;
  // Each step needs the collection the one before it filled, so a missing level ends the chain and
  // fSize stays false.
  if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), oEffective) &&
      oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia))
    oMedia.GetPaperSizeValues(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE), oWidth, oLength, &fSize);
  if (fSize) {
    iWidth = oWidth.GetValue(Dimension::UNITS_POINTS).GetIntValue(0.499999);
    iLength = oLength.GetValue(Dimension::UNITS_POINTS).GetIntValue(0.499999);
  } else if (eFitForceMode != DataModelIds::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE) {
    // This branch is entered only when the asserted condition is false, so reaching it always
    // reports. If the assertion returns, the call is still written, with -1 for width and length.
    X_ASSERT_AS(eFitForceMode == DataModelIds::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE,
                "eFitForceMode == VAL_MANUAL_SCALE",
                u"OrdanPsFitToNewPaperSize::Handle_PSINJECT_BEGINSETUP(): "
                u"FEAT_EFFECTIVE_COL/FEAT_MEDIA_COL/FEAT_MEDIA_SIZE "
                u"is unspecified, but FEAT_FIT_FORCE != VAL_MANUAL_SCALE. This should never occur.");
  }

  // Three outcomes: manual scaling sends the stored factor, "no scale" sends 100, and every other
  // mode, or a manual one without a factor, leaves -1.
  int iScale = -1;
  if (eFitForceMode == DataModelIds::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE) {
    bool fFound = false;
    const LONG lScale = roJob.GetAttributeBytesIndexedListRef().GetIntegerValue(
        AttributeBytesFeatureId(DataModelIds::FEAT_SCALING_FIT_TO), &fFound);
    if (fFound)
      iScale = static_cast<int>(lScale);
    else
      X_UNREACHABLE(
          u"OrdanPsFitToNewPaperSize::Handle_PSINJECT_BEGINSETUP(): FEAT_FIT_FORCE == VAL_MANUAL_SCALE, but "
          u"the scaling factor, FEAT_SCALING_FIT_TO is unspecified.  This should never occur.");
  } else if (eFitForceMode == DataModelIds::VAL_FIT_FORCE_TO_PAGE_NO_SCALE) {
    iScale = 100;
  }

  const bool fPortrait =
      LayoutFeatureManager::GetAdjustedOrientation(roJob, *pDevmode) == DataModelIds::VAL_MS_ORIENTATION_PORTRAIT;
  const LONG lAnchor =
      roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ANCHOR_POINT));
  // Start value for an anchor without a row in the table, such as top left: key 1 upright, which
  // the same quarter turn makes 7.
  int iAnchor = fPortrait ? 1 : 7;
  for (const AnchorRow& krRow : kaAnchors)
    if (krRow.lValue == lAnchor) iAnchor = fPortrait ? krRow.iPortrait : krRow.iLandscape;

  bool fHonor = false, fOutputUnlisted = true, fPageUnlisted = true;
  XPSInsertionCode::PaperRecord oOutput, oPage;
  CXString csOutputName, csPageName, csNote;
  // Built without a workflow object, so GetProductData returns null in this instance. Of the
  // values the call below fills, only fOutputUnlisted goes into the output.
  XPSInsertionCode oCode(nullptr);
  oCode.GetCurrentPageSizeInfo(pdevobj != nullptr ? pdevobj->hPrinter : nullptr, roJob, fHonor, oOutput, oPage,
                               fOutputUnlisted, fPageUnlisted, csOutputName, csPageName, csNote);

  CXString csCall;
  // Format turns "%%" into one "%", so the first line is a PostScript comment. "where" leaves a
  // dictionary that "pop" removes; if OdqRvkFtpInit is not defined, the braces are skipped. A
  // listed 612 by 792 point page at 100 with anchor 5 gives "612 792 0 0 0 0 0 false false false
  // 100 5 OdqRvkFtpInit".
  csCall.Format(u"%%ODQFitToPageInit\r\n/OdqRvkFtpInit where {pop %d %d %d %d %d %d %d %s %s %s %d %d OdqRvkFtpInit} "
                u"if\r\n",
                iWidth, iLength, fOutputUnlisted ? 1 : 0, 0, 0, 0, 0, CXString(u"false"), CXString(u"false"),
                CXString(u"false"), iScale, iAnchor);
  // A bounded call: at most 255 characters.
  if (csCall.GetLength() > 255) csCall = csCall.Left(255);
  std::vector<char> vBytes = csCall.GetAsMultiByte(0);
  // Counts up to the terminating zero, which must not reach the spool data.
  const DWORD dwLength = static_cast<DWORD>(std::strlen(vBytes.data()));
  DWORD dwWritten = 0;
  if (dwLength > 0) pWriter->DrvWriteSpoolBuf(pdevobj, vBytes.data(), dwLength, &dwWritten);
}
