#include "PsAnnotation.h"

#include <cmath>

#include "BookletLayoutInfo.h"
#include "DataModelIds.h"
#include "JobStrings.h"
#include "OrdanUtilities.h"

namespace {

// Pages per sheet of an N-up layout, 0 for any other.
DWORD AnnotationPagesPerSheet(LONG lLayout) {
  switch (lLayout) {
    case DataModelIds::VAL_PAGE_LAYOUT_2_UP: return 2;
    case DataModelIds::VAL_PAGE_LAYOUT_4_UP: return 4;
    case DataModelIds::VAL_PAGE_LAYOUT_6_UP: return 6;
    case DataModelIds::VAL_PAGE_LAYOUT_9_UP: return 9;
    case DataModelIds::VAL_PAGE_LAYOUT_16_UP: return 16;
    default: return 0;
  }
}

int AnnotationInchesToPoints(LONG lDeviceUnits, LONG lDotsPerInch) {
  return static_cast<int>(std::lround(static_cast<double>(lDeviceUnits) * 72.0 / static_cast<double>(lDotsPerInch)));
}

}  // namespace

int PsAnnotation::MillimetresToPoints(double dMillimetres) {
  return static_cast<int>(std::lround(dMillimetres * 72.0 / 25.4));
}

bool PsAnnotation::IsWantedOnPage(const PsAnnotationPage& krPage) {
  // Only the two page choices print on pages; the banner sheet and no
  // choice print nothing here.
  if (krPage.lJobIdentification != DataModelIds::VAL_JOB_IDENTIFICATION_PRINT_ID_FIRST_PAGE &&
      krPage.lJobIdentification != DataModelIds::VAL_JOB_IDENTIFICATION_PRINT_ID_ALL_PAGES)
    return false;
  const bool kfFirstPage = krPage.lJobIdentification == DataModelIds::VAL_JOB_IDENTIFICATION_PRINT_ID_FIRST_PAGE;
  const DWORD kdwPage = krPage.dwPage;
  const ULONGLONG kullTotal = static_cast<ULONGLONG>(krPage.dwTotalPages) + krPage.dwPagesPrinted;
  const DWORD kdwPerSheet = AnnotationPagesPerSheet(krPage.lPageLayout);
  if (kdwPerSheet != 0) {
    if (!krPage.fSpoolerContext) return kfFirstPage ? kdwPage <= kdwPerSheet : true;
    if (kullTotal == 1) return true;
    if (kfFirstPage) return kdwPage == kdwPerSheet;
    return krPage.dwTotalPages == 1 || (kdwPage != 0 && kdwPage % kdwPerSheet == 0);
  }
  if (krPage.lPageLayout == DataModelIds::VAL_PAGE_LAYOUT_1_UP || krPage.lPageLayout == DataModelIds::VAL_UNSPECIFIED) {
    if (krPage.fBooklet && krPage.fSpoolerContext) {
      if (kullTotal > 0x7FFFFFFFull || kdwPage > 0x7FFFFFFFu) return false;
      BookletLayoutInfo oBooklet(static_cast<INT>(kullTotal), false);
      bool fFirstSheet = false;
      if (!oBooklet.CanPrintAnnotation(static_cast<INT>(kdwPage), &fFirstSheet)) return false;
      return !(kfFirstPage && !fFirstSheet);
    }
    return kfFirstPage ? kdwPage == 1 : true;
  }
  return true;
}

ByteBuffer PsAnnotation::BuildFragment(const PsAnnotationLayout& krLayout, const CXString& krcsText) {
  ByteBuffer oFragment;
  const LONG* kpl = krLayout.alMeasures;
  // A record without a resolution places no box (and divides by nothing).
  if (kpl[3] <= 0 || kpl[4] <= 0) return oFragment;
  const int kiBoxWidth = AnnotationInchesToPoints(kpl[0], kpl[3]);
  const int kiBoxHeight = AnnotationInchesToPoints(kpl[1], kpl[4]);
  const int kiDescent = AnnotationInchesToPoints(kpl[2], kpl[4]);

  const bool kfMarginsNone = krLayout.lMargins == DataModelIds::VAL_MARGINS_NONE;
  double dInset = 1.0;
  if (!krLayout.fPortrait && krLayout.lPrintSettings == DataModelIds::VAL_PRINT_SETTINGS_ALL_COLOR_ADJUSTMENTS)
    dInset = 4.0;
  else if (kfMarginsNone)
    dInset = 2.0;
  const int kiInset = MillimetresToPoints(dInset);
  const int kiLeft = kfMarginsNone ? 0 : krLayout.iLeftMargin;
  const int kiTop = kfMarginsNone ? 0 : krLayout.iTopMargin;
  const int kiWidth = krLayout.iPageWidth;
  const int kiHeight = krLayout.iPageHeight;

  const bool kfOneUp =
      krLayout.lPageLayout == DataModelIds::VAL_PAGE_LAYOUT_1_UP || krLayout.lPageLayout == DataModelIds::VAL_UNSPECIFIED;
  const bool kfTurn = !krLayout.fPortrait && (kfOneUp || krLayout.fBooklet);
  const CXString kcsTurn(kfTurn ? u"180 rotate" : u"");
  const int kiTranslateX = kfTurn ? kiWidth - kiLeft : kiLeft;
  const int kiTranslateY = kfTurn ? kiTop : kiHeight - kiTop;
  CXString csFlip;
  if (krLayout.fFlip)
    csFlip = OrdanUtilities::formatString(u"%d %d translate -1 -1 scale %d %d translate", kiWidth / 2, kiHeight / 2,
                                          -(kiWidth / 2), -(kiHeight / 2));

  const CXString kcsFragment = OrdanUtilities::formatString(
      u"gsave\n\t initgraphics\n\t /ordan$FennickNupUndone where {pop ordan$FennickNupUndone} {false} ifelse {} "
      u"{%s} ifelse\n\t %d %d translate\n\t %s\n\t 255 255 255 setrgbcolor\n\t %d %d %d %d rectfill\n\t 0 0 0 "
      u"setrgbcolor\n\t /Helvetica findfont\n\t 9 scalefont\n\t setfont\n\t %d %d moveto\n\t(%s)show\n\tgrestore\n",
      csFlip.GetLpcwstr(), kiTranslateX, kiTranslateY, kcsTurn.GetLpcwstr(), kiInset, -kiInset, kiBoxWidth,
      -kiBoxHeight, kiInset, -((kiBoxHeight - kiDescent) + kiInset),
      JobStrings::ForPostScriptString(krcsText).GetLpcwstr());
  oFragment.appendAscii(kcsFragment);
  return oFragment;
}
