#pragma once
// The PDEV of the PostScript rendering plug-in: the common job-data items and
// the state that the insertion code reads and writes across the pages of a
// job: the page number, the page-size state of the last list build, the
// collated-copies override, the media and tray of this page and the previous
// one, and the job's insertion list. One rendering thread at a time.
#include "DataModelIds.h"
#include "XOemPdev.h"
#include "XPdlInsertionData.h"

class WatermarkVerticalFeature;
class ZevOzeVerticalFeature;

class XOemPdevPs : public XOemPdev {
 public:
  XOemPdevPs() = default;

  DWORD m_dwCurrentPage = 1;
  // Page size at the last list build.
  bool m_fCustomPaperSize = false;
  LONG m_lPaperSize = 0;
  LONG m_lPaperLength = 0;
  LONG m_lPaperWidth = 0;
  // The plug-in produces the collated copies itself: the printer is asked
  // for one copy and the count is kept here.
  bool m_fCollatedCopiesOverride = false;
  LONG m_lCollatedCopyCount = 1;
  DataModelIds::tagValueEnum m_ePreviousPageMediaType = static_cast<DataModelIds::tagValueEnum>(5001);
  DataModelIds::tagValueEnum m_ePageMediaType = static_cast<DataModelIds::tagValueEnum>(5001);
  DataModelIds::tagValueEnum m_ePageInputTray = static_cast<DataModelIds::tagValueEnum>(5001);
  bool m_fResetDC = false;
  XPdlInsertionData m_oPdlInsertionData;
  // Not owned; null when the job has none.
  WatermarkVerticalFeature* m_pWatermarkFeature = nullptr;
  ZevOzeVerticalFeature* m_pZevOzeFeature = nullptr;
};
