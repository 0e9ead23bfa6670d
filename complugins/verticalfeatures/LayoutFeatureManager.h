#pragma once
// The layout job features (pages per sheet, booklet, scaling, copies): which
// side of the platform does N-up and booklets for a job, the job's paper size
// and feed edge, its PostScript orientation and the PostScript margins of a
// paper. As a data source it refuses to be integrated until it was prepared
// for it (InitializeForDataSource).
//
// The margins data file of a model is outside input: an INI file whose
// section "PostScript" holds lines "11x22=33 44 55 66" (paper width and
// length, then the left, top, right and bottom margins, thousandths of a
// millimetre, integer or decimal). A line with fewer than six numbers, a token
// that is no number or a value outside 32 bits is reported and skipped; a
// section longer than the read buffer is read up to its last whole line.
#include <vector>

#include "DataModelIds.h"
#include "DataSource.h"
#include "Dimension.h"
#include "PlatformTypes.h"

class ApplicationFeatureServices;
class AttributeBytesReader;
class CXString;
class DataModelFeatureServices;
class MSDeviceCapabilities;
class MsFeatureManager;
class ProductData;
class XDevmode;
class XOemPdev;
struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;
struct _RECTL;
typedef struct _RECTL RECTL;

class MsDevmodeValueMapper;
class IPrintOemDriverPS;
class XOemPdev;
class XOemPdevPs;
class WorkflowBase;
struct _POINTL;
typedef struct _POINTL POINTL;
struct _DEVOBJ;
typedef struct _DEVOBJ* PDEVOBJ;

class LayoutFeatureManager : public DataSource {
 public:
  // One entry of section "PostScript", thousandths of a millimetre.
  struct PostScriptMarginsEntry {
    LONG lPaperWidth;
    LONG lPaperLength;
    LONG lLeft;
    LONG lTop;
    LONG lRight;
    LONG lBottom;
  };

  // Members zeroed, page layout 1-up, copies 1.
  LayoutFeatureManager();
  ~LayoutFeatureManager() override;
  LayoutFeatureManager(const LayoutFeatureManager&) = delete;
  LayoutFeatureManager& operator=(const LayoutFeatureManager&) = delete;

  // Reads the driver's page-description and base-driver bits and the job's
  // layout settings and decides who imposes N-up and booklets. A DEVMODE
  // without settings is reported ("Ordan Dm is EMPTY") and gives defaults.
  // Advanced printing is also needed when the model wants the driver to
  // collate (the printer's product data).
  void Initialize(HANDLE hPrinter, XDevmode& roXDevmode);
  // Prepares the manager to be added to a model; fForcePostScript takes the
  // PostScript constraints without asking the driver.
  void InitializeForDataSource(HANDLE hPrinter, bool fForcePostScript,
                               ApplicationFeatureServices* pApplicationFeatureServices);
  // The job's start: the driver's bits read again (as InitializeForDataSource
  // and Initialize read them, the services kept), and advanced printing as the
  // platform's settings have it, or needed when the model wants the driver
  // to collate and the PostScript driver imposes no booklet.
  void PrepareForStartDoc(HANDLE hPrinter, bool fAdvancedPrinting, ProductData& roProductData);

  // Before the core driver makes a DC: collation and copies of the
  // feature manager's DEVMODE, then (not for XPS or PDF) the core driver's
  // N-up, booklet and advanced-printing features. The DC, device
  // capabilities and core helper are not used.
  void Handle_CREATEDCPRE_RESETDCPRE(HANDLE hPrinter, HANDLE hDc, DEVMODEW* pDmRawIn, MsFeatureManager& roManager,
                                     MSDeviceCapabilities* poDeviceCapabilities, void* pCoreHelper);
  // The job's layout for the spooler (an ATTRIBUTE_INFO_1 to _4 the core
  // driver filled): pages per side, borders, page order and who makes the
  // copies. E_FAIL for no record or level 0; a level above 4 is reported
  // and answered as 4.
  HRESULT Handle_QueryJobAttributes(HANDLE hPrinter, DWORD dwLevel, BYTE* pAttributeInfo, XDevmode& roXDevmode,
                                    MSDeviceCapabilities* poDeviceCapabilities, void* pCoreHelper);
  // ODQ_DC_DEVICECOLLATE of the printer (PRINTER_INFO_5's name and port) is 1.
  static bool DoesDeviceCollate(HANDLE hPrinter);

  // Before InitializeForDataSource: reported, nothing done.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  // Keeps the services.
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // The job's paper in tenths of a millimetre, rounded: the effective media
  // size of the job settings when the job is no fax job, honours the output
  // size or scales to fit, and that size is present; else the DEVMODE's.
  static void GetJobPaperSize(const AttributeBytesReader& kroJob, MsFeatureManager& roDevmode, LONG& rlWidth,
                              LONG& rlLength);
  // The same decision for a private DEVMODE.
  static void GetJobMediaSize(const AttributeBytesReader& kroPrivateDevmode,
                              MsFeatureManager& roMsFeatureManager, LONG& rlWidth, LONG& rlHeight);
  // Whether sheets of this size (tenths of a millimetre) are fed short edge
  // first: always on a short-edge-only product; never for the envelope sizes
  // of the families that feed them long edge first (within 1 mm); otherwise
  // when the size lies outside the device's long-edge-feed extents. A job's
  // device capabilities already bound to the printer answer the extents from
  // the records they hold; without them the printer's store is read afresh.
  static bool IsShortEdgeFeedForJob(ProductData& roProductData, const AttributeBytesReader& kroPrivateDevmode,
                                    LONG lWidth, LONG lHeight, HANDLE hPrinter,
                                    MSDeviceCapabilities* poJobCapabilities = nullptr);
  // Whether the job needs the fit-to-page procedure set: a job other than a
  // fax scaled to fit, or honouring an output size that the effective media
  // names, or scaled by hand to other than 100 %; only on a PostScript
  // driver, one page per side (or none asked for), without the plug-in's own
  // booklet (PDEV item 8 zero).
  static bool IsPostScriptFitToPageNeeded(HANDLE hPrinter, const AttributeBytesReader& kroJob, const XOemPdev* pPdev);
  // ms-portrait for DEVMODE orientation 1, else ms-landscape; the other one
  // under 2-up, 6-up or booklet.
  static DataModelIds::tagValueEnum GetPostScriptOrientation(const DEVMODEW& kroPublicDevmode,
                                                             DataModelFeatureServices& roFeatureServices);
  // The same from an orientation already taken (ms-portrait or ms-landscape).
  static DataModelIds::tagValueEnum GetPostScriptOrientation(DataModelIds::tagValueEnum eOrientation,
                                                             DataModelFeatureServices& roFeatureServices);
  // The devmode orientation with the swap rule of the job's layout
  // (kvnd-page-layout, kvnd-booklet) applied.
  static DataModelIds::tagValueEnum GetAdjustedOrientation(const AttributeBytesReader& kroJob,
                                                           MsDevmodeValueMapper& roDevmode);
  // The swap rule alone.
  static DataModelIds::tagValueEnum AdjustOrientationForLayout(DataModelIds::tagValueEnum eOrientation,
                                                               DataModelIds::tagValueEnum ePageLayout,
                                                               bool fBooklet);

  // The entries of section "PostScript" in file order; empty without a path
  // or without the section.
  static std::vector<PostScriptMarginsEntry> ReadPostScriptMargins(const CXString& krcsFilePath);
  // The margins (left, top, right, bottom) of the paper whose width and
  // length are the rectangle's right and bottom (thousandths of a
  // millimetre), in the unit, rounded: the first entry of the model's margins
  // file whose size matches in whole millimetres; for 176 x 250 mm the one
  // with the largest margin sum for paper size 34, else the smallest (ties
  // keep the earlier); without a match the device's custom-size margins.
  static void GetPostScriptMarginsForPaperSize(ProductData& roProductData, HANDLE hPrinter, LONG lPaperSize,
                                               const RECTL& krcPaper, RECTL& rrcMargins,
                                               Dimension::UnitsEnum eUnit);
  // In thousandths of a millimetre.
  static void GetPostScriptMarginsForPaperSize(ProductData& roProductData, HANDLE hPrinter, LONG lPaperSize,
                                               const RECTL& krcPaper, RECTL& rrcMargins);
  // The paper less those margins (thousandths of a millimetre): the part of
  // the page the printer can mark. The two rectangles may be one object.
  static void GetImageableArea(ProductData& roProductData, HANDLE hPrinter, LONG lPaperSize, const RECTL& krcPaper,
                               RECTL& rrcArea);
  // The printer's device settings kvnd-dev-custom-size-margin-left, -top,
  // -right and -bottom (hundredths of a point) in the unit, rounded; 0 where
  // the device reports none.
  static void GetDeviceCustomSizeMargins(HANDLE hPrinter, RECTL& rrcMargins, Dimension::UnitsEnum eUnit);
  // The entry the lookup takes for a paper (thousandths of a millimetre);
  // null without a match.
  static const PostScriptMarginsEntry* FindPostScriptMarginsEntry(
      const std::vector<PostScriptMarginsEntry>& krvEntries, LONG lPaperSize, LONG lPaperWidth,
      LONG lPaperLength);

  // ---- built into the PostScript plug-in only (LayoutFeatureManager*PsPlugin.cpp) ----
  // Whether the page image is turned by 180 degrees inside the driver. Never
  // for a fax job, a side job (item 11) or PostScript EPS/archive output;
  // else the family's rule, then subsequent rotation (forced on). The flag
  // is the escape hook's: it asks about the page to come.
  static bool IsInternalRotate180Needed(ProductData& roProduct, const AttributeBytesReader& kroJob,
                                        MsFeatureManager& roDevmode, XOemPdev& roPdev, HANDLE hPrinter,
                                        bool fNextPage);
  // The whole rule of the common-print-ticket products; subsequent rotation
  // inverts here.
  static bool IsInternalRotate180NeededForBrumetDevices(ProductData& roProduct, const AttributeBytesReader& kroJob,
                                                        MsFeatureManager& roDevmode, XOemPdev& roPdev,
                                                        HANDLE hPrinter);
  static bool IsInternalRotate180NeededForPellor(ProductData& roProduct, const AttributeBytesReader& kroJob,
                                                 MsFeatureManager& roDevmode, XOemPdev& roPdev, HANDLE hPrinter,
                                                 bool fNextPage);
  static bool IsInternalRotate180NeededForTarvosOrFennick(ProductData& roProduct,
                                                          const AttributeBytesReader& kroJob,
                                                          MsFeatureManager& roDevmode, XOemPdev& roPdev,
                                                          HANDLE hPrinter);
  static bool IsInternalRotate180NeededForProduction(ProductData& roProduct, const AttributeBytesReader& kroJob,
                                                     MsFeatureManager& roDevmode, XOemPdev& roPdev,
                                                     HANDLE hPrinter);
  static bool IsNupOrBookletRotate180Needed(ProductData& roProduct, const AttributeBytesReader& kroJob,
                                            MsFeatureManager& roDevmode);
  // Sizes in tenths of a millimetre, portrait.
  static bool IsShortEdgeFeedNeeded(ProductData& roProduct, LONG lWidth, LONG lLength, HANDLE hPrinter);
  // One of the seven envelope sizes within 1 mm.
  static bool IsEnvelopeSize(LONG lWidth, LONG lLength);
  // The per-page rule of intelligent rotation; keeps the rotation state.
  static bool IsIntelligentRotate180NeededForPage(bool fShortEdgeFeed, const AttributeBytesReader& kroJob,
                                                  MsFeatureManager& roDevmode, XOemPdev& roPdev);

  // One entry of a Unidrv section, thousandths of a millimetre.
  struct UnidrvPrintableAreaEntry {
    LONG lPaperWidth;
    LONG lPaperLength;
    LONG lPortraitOriginX;
    LONG lPortraitOriginY;
    LONG lPortraitWidth;
    LONG lPortraitHeight;
    LONG lLandscapeOriginX;
    LONG lLandscapeOriginY;
    LONG lLandscapeHeight;
    LONG lLandscapeWidth;
  };
  // Section "PCL5", "PCL6" or "OTHER": the first ten numbers of each line
  // (the landscape origin stands y before x in the file); fewer are reported
  // ("iCount==10") and skipped.
  static std::vector<UnidrvPrintableAreaEntry> ReadUnidrvPrintableArea(const CXString& krcsSection,
                                                                       const CXString& krcsFilePath);
  // The imageable area and origin in device pixels from the model's data
  // file, else the default margins.
  static bool GetUnidrvPaperSizeData(ProductData& roProduct, HANDLE hPrinter, ULONGLONG ullPdl,
                                     const DEVMODEW& kroDevmode, POINTL& rptArea, POINTL& rptOrigin,
                                     bool* pfFound = nullptr);
  static bool GetDefaultUnidrvMargins(ProductData& roProduct, const DEVMODEW& kroDevmode, ULONGLONG ullPdl,
                                      POINTL& rptArea, POINTL& rptOrigin);
  static HRESULT Handle_GetPDEVAdjustment_PAPER_MARGIN(WorkflowBase* poWorkflow, XDevmode& roXDevmode,
                                                       XOemPdev* poPdev, void* pvRect, DWORD cbSize,
                                                       BOOL* pbAdjustmentDone);
  static HRESULT Handle_PSCRIPT_GetPDEVAdjustment_PDEV_USE_TRUE_COLOR_TYPE(XDevmode& roXDevmode, XOemPdev* poPdev,
                                                                         void* pvParam, DWORD cbSize,
                                                                         BOOL* pbAdjustmentDone);
  static HRESULT Handle_GetPDEVAdjustment_PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA_TYPE(
      ProductData* poProduct, XDevmode& roXDevmode, XOemPdev* poPdev, POINTL* pParam, BOOL* pbAdjustmentDone,
      bool* pfFound);

  // Page start: booklet mode (item 8), Fennick smart 2-up (item 32), and a
  // stale insertion list when item 49 or 52 is set.
  void Handle_STARTPAGE(XOemPdevPs& roPdev, XDevmode& roXDevmode, HANDLE hPrinter);
  // End of setup of an N-up PostScript job: the border or margin patch.
  void Handle_PSINJECT_ENDSETUP(XDevmode& roXDevmode, XOemPdevPs* poPdev, PDEVOBJ pdevobj,
                                IPrintOemDriverPS* pOemHelp, ProductData& roProduct, HANDLE hPrinter);
  bool IsPostScriptFitToPageNeeded(HANDLE hPrinter, XDevmode& roXDevmode, XOemPdev& roPdev);
  bool IsFitToOutputSize() const { return m_fFitToOutputSize; }
  bool IsScaling() const { return m_fScaling; }

  // ---- the state Initialize and InitializeForDataSource leave ----
  ULONGLONG GetPdlTypeWord() const { return m_ullPdlType; }
  ULONGLONG GetBaseDriverType() const { return m_ullBaseDriverType; }
  bool IsInboxMode() const { return m_fInboxMode; }
  bool IsEmfBooklet() const { return m_fEmfBooklet; }
  DataModelIds::tagValueEnum GetPageLayout() const { return m_ePageLayout; }
  bool IsDriverBooklet() const { return m_fDriverBooklet; }
  bool IsAdvancedPrintingNeeded() const { return m_fAdvancedPrintingNeeded; }
  DataModelIds::tagValueEnum GetMargins() const { return m_eMargins; }
  DataModelIds::tagValueEnum GetCopiesSelection() const { return m_eCopiesSelection; }
  LONG GetCopies() const { return m_lCopies; }
  bool IsInitializedForDataSource() const { return m_fInitializedForDataSource; }
  bool HasPostScriptConstraints() const { return m_fPostScriptConstraints; }

 private:
  // Initialize without the product data: for the page and setup handlers,
  // which read no advanced-printing decision, so a page start makes no
  // product look-up. Returns the job's booklet setting.
  bool ReadLayoutSettings(HANDLE hPrinter, XDevmode& roXDevmode);
  // To the nearest whole number, halves away from zero, held to 32 bits.
  static LONG RoundToLong(double dValue);
  static LONG ToUnit(double dValue, Dimension::UnitsEnum eFrom, Dimension::UnitsEnum eTo);

  FeatureServices* m_poFeatureServices;
  ApplicationFeatureServices* m_poApplicationFeatureServices;
  ULONGLONG m_ullPdlType;
  ULONGLONG m_ullBaseDriverType;
  bool m_fInboxMode;
  bool m_fEmfBooklet;
  DataModelIds::tagValueEnum m_ePageLayout;
  bool m_fDriverBooklet;
  bool m_fAdvancedPrintingNeeded;
  DataModelIds::tagValueEnum m_eMargins;
  DataModelIds::tagValueEnum m_eCopiesSelection;
  LONG m_lCopies;
  bool m_fInitializedForDataSource;
  bool m_fPostScriptConstraints;
  bool m_fFitToOutputSize = false;
  bool m_fScaling = false;
};
