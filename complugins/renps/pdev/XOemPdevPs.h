#pragma once
// The PDEV of the PostScript rendering plug-in: the common job-data items and
// the state that the insertion code reads and writes across the pages of a
// job: the page number, the page-size state of the last list build, the
// collated-copies override, the media and tray of this page and the previous
// one, and the job's insertion list. One rendering thread at a time.
#include <memory>
#include <string>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "FormsInfoRec.h"
#include "PSJpeg.h"
#include "PrintOemPS.h"
#include "XOemPdev.h"
#include "XPdlInsertionData.h"

class IPrintCoreHelper;
struct RenPsCommandSettings;
class ProductData;
class WatermarkVerticalFeature;
class ZevOzeVerticalFeature;

// The job's driver-collation bookkeeping (collation done by the driver
// instead of the device).
struct PsDriverCollationState {
  bool fWalkupCollation = false;
  bool fCollationCandidate = false;
  bool fDriverCollationActive = false;
  LONG lCopies = 1;
  DataModelIds::tagValueEnum eSides = DataModelIds::VAL_SIDES_ONE_SIDED;
  DataModelIds::tagValueEnum ePageLayout = DataModelIds::VAL_PAGE_LAYOUT_1_UP;
  bool fBooklet = false;
  DataModelIds::tagValueEnum eSheetCollate = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum eHardDrive = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum eOutputOption = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum ePlatformCollate = DataModelIds::VAL_UNSPECIFIED;
  DWORD dwCollatedPages = 0;
  DWORD dwPagesInMediaRun = 0;
  // Kept when driver collation starts: the effective media's size option,
  // job type, honour output size, fit force to page and scaling.
  DataModelIds::tagValueEnum eMediaSizeOption = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum eJobType = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum eHonorOutputSize = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum eFitForceToPage = DataModelIds::VAL_UNSPECIFIED;
  LONG lScaling = 100;
  // The media run key: tray, media type and media colour of the page.
  DataModelIds::tagValueEnum eRunTray = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum eRunMediaType = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum eRunMediaColor = DataModelIds::VAL_UNSPECIFIED;
  // The paper of the last page (public DEVMODE values), for documents
  // started without a job id.
  bool fRunPaperKnown = false;
  SHORT sRunPaperSize = 0;
  DWORD dwRunPaperFields = 0;
  SHORT sRunPaperLength = 0;
  SHORT sRunPaperWidth = 0;
};

// What the insertion code reads of the printer and its driver for a job, which
// stays as it is while the job renders: the driver's name and text language
// for the header comments, the paper database and the device's secure-print-
// only setting. The list is built again for every page set-up and DEVMODE
// change; these are read by the first build. Kept for the printer handle
// they were read through and the registry state before they were read: a
// build through another handle, or after any change reached the registry,
// reads again.
struct PsInsertionJobReads {
  HANDLE hPrinter = nullptr;
  std::string strRegistryState;
  bool fDriverHeader = false;
  CXString csDriverName;
  CXString csDriverLanguage;
  // The database's answer, also when the printer's caches are not made yet.
  bool fPaperDatabase = false;
  HRESULT hrPaperDatabase = E_FAIL;
  std::vector<_tag_FormsInfoRec> vPaperDatabase;
  // Read once, readable or not.
  bool fSecurePrintOnly = false;
  bool fSecurePrintOnlyReadable = false;
  bool fSecurePrintOnlyFound = false;
  LONG lSecurePrintOnly = 0;
};

class XOemPdevPs : public XOemPdev {
 public:
  // The hooked DDI functions, in the order of the plug-in's hook table.
  enum CoreFunction : unsigned {
    CORE_COPYBITS,
    CORE_BITBLT,
    CORE_STRETCHBLT,
    CORE_TEXTOUT,
    CORE_STROKEPATH,
    CORE_FILLPATH,
    CORE_STROKEANDFILLPATH,
    CORE_STARTPAGE,
    CORE_SENDPAGE,
    CORE_ESCAPE,
    CORE_STARTDOC,
    CORE_ENDDOC,
    CORE_STRETCHBLTROP,
    CORE_PLGBLT,
    CORE_TRANSPARENTBLT,
    CORE_ALPHABLEND,
    CORE_GRADIENTFILL,
    CORE_QUERYDEVICESUPPORT,
    CORE_FUNCTION_COUNT
  };

  XOemPdevPs() = default;

  // Not owned.
  ProductData* m_pProductData = nullptr;
  IPrintCoreHelper* m_pCoreHelper = nullptr;
  IPrintOemDriverPS* m_pOemDriverPS = nullptr;
  // The core driver's own functions; null for one it did not list.
  PFN m_apfnCoreFunctions[CORE_FUNCTION_COUNT] = {};
  bool m_fPassThroughDisabled = false;
  bool m_fWalkup = false;
  bool m_fEmfDisabled = false;
  // From a document start with job id 0 to the next page or document end.
  bool m_fNoJobId = false;
  PsDriverCollationState m_oDriverCollation;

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
  DataModelIds::tagValueEnum m_ePreviousPageMediaType = DataModelIds::VAL_UNSPECIFIED;
  bool m_fResetDC = false;
  // The job's printer handle once the command hook found it to be one of
  // this driver's: it stays open, and the driver it names, for the PDEV's life.
  HANDLE m_hOwnPrinterChecked = nullptr;
  // The platform settings the plug-in's command points share while the
  // job's DEVMODE stays as it is (the plug-in's own).
  std::shared_ptr<RenPsCommandSettings> m_spCommandSettings;
  XPdlInsertionData m_oPdlInsertionData;
  PsInsertionJobReads m_oInsertionJobReads;
  // The job's image re-encoding; its buffer file lives from the document
  // start to its end.
  PSJpeg m_oJpeg;
  // The watermark's rendering end, made with the PDEV at its enabling and
  // deleted with it (RenPs::DisablePDEV).
  WatermarkVerticalFeature* m_pWatermarkFeature = nullptr;
  // The LAN fax feature's rendering end, made and deleted with the PDEV as
  // the watermark's is.
  ZevOzeVerticalFeature* m_pZevOzeFeature = nullptr;
};
