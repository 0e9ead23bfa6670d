#pragma once
// The job identification annotation of a PostScript page: which pages of a
// job carry it, and the PostScript fragment that prints it (a white box in
// the top left corner of the printable area with the text in 9-point
// Helvetica, turned and flipped with the page where the layout asks it).
#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelVocabulary.h"
#include "PlatformTypes.h"

struct PsAnnotationPage {
  LONG lJobIdentification = DataModelIds::VAL_UNSPECIFIED;  // "kvnd-job-identification"
  LONG lPageLayout = DataModelIds::VAL_UNSPECIFIED;         // "kvnd-page-layout"
  bool fBooklet = false;
  bool fSpoolerContext = false;
  DWORD dwPage = 0;          // pages started in the job, the current one included
  DWORD dwTotalPages = 0;    // the job information's TotalPages
  DWORD dwPagesPrinted = 0;  // and PagesPrinted
};

struct PsAnnotationLayout {
  bool fPortrait = true;
  LONG lPrintSettings = DataModelIds::VAL_UNSPECIFIED;  // "print-settings"
  LONG lMargins = DataModelIds::VAL_UNSPECIFIED;        // "kvnd-margins"
  LONG lPageLayout = DataModelIds::VAL_UNSPECIFIED;
  bool fBooklet = false;
  // The page and its printable-area margins, in points.
  int iPageWidth = 0;
  int iPageHeight = 0;
  int iLeftMargin = 0;
  int iTopMargin = 0;
  // The driver turns the page by 180 degrees itself.
  bool fFlip = false;
  // The measurement record: text width, height and font descent in device
  // units, horizontal and vertical resolution.
  LONG alMeasures[5] = {};
};

class PsAnnotation {
 public:
  static bool IsWantedOnPage(const PsAnnotationPage& krPage);
  // The fragment in the system's ANSI code page, without a terminating zero;
  // empty when the measurements cannot place a box (no resolution).
  static ByteBuffer BuildFragment(const PsAnnotationLayout& krLayout, const CXString& krcsText);
  static int MillimetresToPoints(double dMillimetres);
};
