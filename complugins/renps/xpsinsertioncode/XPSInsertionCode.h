#pragma once
// The insertion code of the PostScript plug-in: one object per build of a
// job's insertion list (or per page set-up) that reads the job's settings and
// turns them into PJL and PostScript fragments, each queued into the PDEV's
// XPdlInsertionData under its feature, injection point and emission mode.
// No generator fails a job: a missing setting gives its default, a coding
// error is reported and the work goes on. Job strings reach the output only
// through JobStrings. It owns nothing but its strings.
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "Dimension.h"
#include "PlatformTypes.h"

class ApplicationFeatureServicesBase;
class AttributeBytesReader;
class MsDevmodeValueMapper;
class PdlInsertion;
class ProductData;
class WorkflowBase;
class XOemPdevPs;
class XPdlInsertionData;
struct PsInsertionJobReads;

class XPSInsertionCode {
 public:
  // The platform's injection points the insertion code names.
  enum : DWORD {
    PSINJECT_BEGINSTREAM = 1,
    PSINJECT_PSADOBE = 2,
    PSINJECT_DOCNEEDEDRES = 5,
    PSINJECT_ORIENTATION = 8,
    PSINJECT_COMMENTS = 11,
    PSINJECT_BEGINPROLOG = 14,
    PSINJECT_ENDPROLOG = 15,
    PSINJECT_BEGINSETUP = 16,
    PSINJECT_ENDSETUP = 17,
    PSINJECT_ENDSTREAM = 20,
    PSINJECT_BEGINPAGESETUP = 101,
  };

  // A paper record: an entry of the printer's paper database or one built
  // from dimensions (paper id 256, value unspecified, type 25007).
  struct PaperRecord {
    WORD wMsId = 256;
    WORD wFormId = 256;
    LONG lWidth = 0;   // tenths of a millimetre
    LONG lLength = 0;  // tenths of a millimetre
    DataModelIds::tagValueEnum ePaperSize = DataModelIds::VAL_UNSPECIFIED;
    DataModelIds::PageSizeTypeEnum eType = DataModelIds::PAGE_SIZE_TYPE_TRANSIENT;
  };

  // One row of a feature table: value, PPD feature keyword, option keyword, code.
  struct FeatureCommandRow {
    LONG lValue;
    LPCWSTR pszFeature;
    LPCWSTR pszOption;
    LPCWSTR pszCode;
  };

  explicit XPSInsertionCode(WorkflowBase* poWorkflowObject);

  void Initialize(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob, MsDevmodeValueMapper* pDevmode,
                  XPdlInsertionData& roList, const CXString& krcsJobUserName,
                  ApplicationFeatureServicesBase* pApplicationFeatureServices, bool fUseUpnName);
  // The dispatcher: the printer's generator, then the page-size state into the PDEV.
  bool GeneratePdlInsertions(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                             MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList);
  // The generator of the printer's controller family; may throw.
  void RunFamilyGenerator(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                          MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList);

  // False (the item untouched) when the text converts to nothing.
  bool FillPdlInsertion(PdlInsertion& roItem, int32_t iFeature, const CXString& krcsText, DWORD dwPoint, int32_t eMode,
                        DWORD dwCodePage);
  // Fill and queue in one step; false when nothing was queued.
  bool QueueText(XPdlInsertionData& roList, int32_t iFeature, const CXString& krcsText, DWORD dwPoint, int32_t eMode,
                 DWORD dwCodePage);
  static CXString FormatPpdFeature(const CXString& krcsFeature, const CXString& krcsOption, const CXString& krcsCode);
  static CXString FormatNonPpdFeature(const CXString& krcsKey, const CXString& krcsValue, const CXString& krcsCode);
  bool GetFinishingsPdlCommand(LONG lFinishing, const CXString& krcsExtra, ByteBuffer& rbufOut);
  void QueueFeatureCommand(HANDLE hPrinter, bool fPreferProductCommand, int iWrapperKind, AttributeBytesReader& roJob,
                           MsDevmodeValueMapper* pDevmode, DataModelIds::tagFeatureEnum eFeature,
                           const FeatureCommandRow* pTable, int iTableSize, XPdlInsertionData& roList, DWORD dwPoint);
  // Each UTF-16 unit in lower-case hexadecimal, an even number of digits.
  static CXString HexEncodeText(const CXString& krcsText);

  // ---- PJL job framing and markers ----
  bool AddPjlJobFraming(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob, MsDevmodeValueMapper* pDevmode,
                        XPdlInsertionData& roList);
  bool AddStreamStartMark(XPdlInsertionData& roList, bool fPjl);
  bool AddStreamEndMark(XPdlInsertionData& roList, bool fPjl);
  bool AddPjlJobHeader(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob, MsDevmodeValueMapper* pDevmode,
                       XPdlInsertionData& roList);
  bool GetJobPasscode(XOemPdevPs* pPdev, AttributeBytesReader& roJob, CXString& rcsPasscode);

  // ---- header comments, marker blocks, per-page extras ----
  void AddDriverHeaderComments(HANDLE hPrinter, XPdlInsertionData& roList, MsDevmodeValueMapper* pDevmode);
  void PrepareGuidMarkers(HANDLE hPrinter, AttributeBytesReader& roJob);
  bool ReportPageDiagnostics(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                             MsDevmodeValueMapper* pDevmode, ApplicationFeatureServicesBase* pApplicationFeatureServices);
  ByteBuffer GetPageBackgroundFill(AttributeBytesReader& roJob);

  // ---- page size, tray, media, rotation, copies ----
  void GetTrayAndMediaTypeFromTraySelection(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                            MsDevmodeValueMapper* pDevmode);
  // The extents (tenths of a millimetre) of a DEVMODE's paper: its own
  // length and width when it has both, else those of its standard paper id
  // in the page-size dictionary; false when neither gives a size.
  static bool GetDevmodePaperExtents(const struct _devicemodeW* pPublic, LONG& rlWidth, LONG& rlLength);
  void GetCurrentPageSizeInfo(HANDLE hPrinter, AttributeBytesReader& roJob, bool& rfHonorOutputSize,
                              PaperRecord& roOutputRecord, PaperRecord& roPageRecord, bool& rfOutputUnlisted,
                              bool& rfPageUnlisted, CXString& rcsOutputName, CXString& rcsPageName, CXString& rcsNote);
  // The PostScript names of the output size and the page from the dictionary
  // of every size (the user's saved sizes among them); a name it does not
  // find is left as it was.
  void NameSizesFromDictionary(LONG lOutputValue, const PaperRecord& kroPageRecord, CXString& rcsOutputName,
                               CXString& rcsPageName);
  // The paper database's entries for the output size and the DEVMODE's paper
  // (listed types only); a record found clears its unlisted flag.
  static void MatchPaperRecords(const std::vector<struct _tag_FormsInfoRec>& krvRecords, LONG lOutputValue,
                                const struct _devicemodeW* pPublic, PaperRecord& roOutputRecord, bool& rfOutputUnlisted,
                                PaperRecord& roPageRecord, bool& rfPageUnlisted);
  void GetPageSizeForOutput(HANDLE hPrinter, MsDevmodeValueMapper* pDevmode, PaperRecord& roRecord, bool& rfUnlisted,
                            bool& rfIsEnvelopeType, CXString& rcsName, CXString& rcsNote);
  void Add180DegreeRotation(AttributeBytesReader& roJob, PdlInsertion& roItem, XPdlInsertionData& roList,
                            const Dimension& kroWidth, const Dimension& kroLength, bool fRotate);
  LONG GetPrinterCopies(XOemPdevPs* pPdev, MsDevmodeValueMapper* pDevmode);
  LONG GetJobCopies(XOemPdevPs* pPdev, MsDevmodeValueMapper* pDevmode);
  DataModelIds::tagValueEnum GetJobCollation(XOemPdevPs* pPdev, MsDevmodeValueMapper* pDevmode);

  // ---- generators ----
  bool GeneratePSStringsForFallbackMode(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                        MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList);
  // Products with the VTKQ common print ticket: one page-level request,
  // retried value by value when the printer refuses it.
  bool GeneratePSStringsForBrumetDevices(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                         MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList);
  // The Tarvos family: the job's set-up as separate items over the job
  // patch procset; no PJL.
  bool GeneratePSStringsForGlinters(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                    MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList);

  // The Corvane, Tidrel and J8 families: job attributes as comment lines,
  // colour set-up, and one combined page-device request with a value-by-value
  // retry.
  bool GeneratePSStringsForCorvane(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                   MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList);
  // The Pindle family: a PJL header and trailer around its PostScript set-up.
  bool GeneratePSStringsForPindle(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                  MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList);

  // The Fennick family: its PJL header in one of two dialects, then its
  // PostScript set-up.
  bool GeneratePJLCommandsForFennickController(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                               MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList);
  bool GeneratePSStringsForFennickController(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                             MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList);

  // The Pellor family: job attributes as comment lines (or PJL comments),
  // device settings as page-device fragments; after the PJL framing.
  bool GeneratePSStringsForPellor(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                  MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList);

  // The Quillon family: the print server reads the job ticket; only duplex,
  // copies, the page size and the turn go out here.
  bool GeneratePSStringsForQuillon(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                   MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList);
  // Its page-size request: a size outside the paper database as a custom
  // page size, else by name with the size's note (sizes in whole points).
  static CXString FormatQuillonPageSize(bool fUnlisted, const CXString& krcsWidth, const CXString& krcsLength,
                                        const CXString& krcsName, const CXString& krcsNote);

  // ---- pieces the family generators share ----
  // The option keywords of the Corvane media tables; the fall-back text
  // ("Unspecified", "System-Default") for a value without a row.
  static CXString GetCorvaneMediaColorOption(LONG lValue);
  static CXString GetCorvaneMediaTypeOption(LONG lValue);
  // The duplex row of the sides value (one-sided for any other value).
  static void GetDuplexRow(LONG lSides, CXString& rcsOption, CXString& rcsCode);
  // The collation request ("Collate" true or false; proofs and booklets
  // collated), and its dictionary entry when asked for.
  CXString GetCollationBlockSetup(XOemPdevPs* pPdev, AttributeBytesReader& roJob, MsDevmodeValueMapper* pDevmode,
                                  CXString* pcsEntry);
  static CXString FormatNumCopies(LONG lCopies);
  // One copy asked of the PostScript, whatever the core driver asked before:
  // the job ticket carries the count and the printer makes it from there.
  static CXString FormatTicketCopies();
  // The third marker block, every N-up sheet or every sheet side.
  void QueueThirdMarker(XPdlInsertionData& roList, LONG lSides);
  // The layout rule of the 180-degree turn for this job: the common-print-
  // ticket products' own rule, or the family's rule of the plug-in's layout
  // code. No when the product or the platform feature manager is missing, or
  // when the settings cannot be read.
  bool IsRotate180Needed(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                         MsDevmodeValueMapper* pDevmode, bool fBrumetRule);
  // The family's 180-degree turn decision and its items.
  void AddFamilyRotation(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob, PdlInsertion& roItem,
                         XPdlInsertionData& roList, const Dimension& kroWidth, const Dimension& kroLength);
  // The printer's separator page; false when the printer cannot be read.
  static bool IsSeparatorPageSelected(HANDLE hPrinter);
  // A device set to secure print only makes the job a secure one; unreadable
  // device settings leave the job type as the job says.
  void ApplyDeviceSecurePrintOnly(HANDLE hPrinter);
  // The saved job's disposition, location and name comment lines, then the
  // secure type and passcode lines for a private save with a passcode.
  CXString FormatSavedJobLines(AttributeBytesReader& roJob, const CXString& krcsPasscodeLine) const;

  // ---- shared colour and media generators ----
  // The source kinds of the colour management operation.
  enum ColorSourceKind : int { RgbSource = 0, CmykSource = 1, SpotSource = 2, CieSource = 3, GraySource = 4 };
  // eFeature kvnd-job (2) reads the whole job, any other feature its collection.
  void GeneratePSStringsForColorAdjustments(AttributeBytesReader& roJob, XPdlInsertionData& roList,
                                            DataModelIds::tagFeatureEnum eFeature);
  void GeneratePSStringsForColorManagement(AttributeBytesReader& roJob, XPdlInsertionData& roList,
                                           DataModelIds::tagFeatureEnum eFeature, int iKind, bool fDefaults);
  // True when an item was filled and handed to the list.
  bool GeneratePSStringForMediaType(PdlInsertion& roItem, XPdlInsertionData& roList,
                                    DataModelIds::tagValueEnum eMediaType);

  // Whether the product takes the PJL comment header and the PJL markers.
  bool UsesPjlStreamMarks() const;
  bool IsUniversalDriverProduct() const;
  ProductData* GetProductData() const;

  DWORD m_dwCodePage = 0;
  DataModelIds::tagValueEnum m_eJobType;
  DataModelIds::tagValueEnum m_eControllerFamily = static_cast<DataModelIds::tagValueEnum>(0);
  bool m_fPjlCommentHeader = false;
  bool m_fUsesSamsungApi = false;
  CXString m_sProductUniqueId;
  CXString m_sJobUserName;
  CXString m_sSaveName;
  CXString m_sJobName;
  LONG m_iLightness = 0;
  LONG m_iContrast = 0;
  LONG m_iSaturation = 0;
  LONG m_iCyanRed = 0;
  LONG m_iMagentaGreen = 0;
  LONG m_iYellowBlue = 0;
  DataModelIds::tagValueEnum m_eInputTray;
  DataModelIds::tagValueEnum m_eMediaColor;
  DataModelIds::tagValueEnum m_eMediaType;
  bool m_fMediaFromTrayTable = false;
  DataModelIds::tagValueEnum m_eColorMode;
  DataModelIds::tagValueEnum m_eColorEffects;
  DataModelIds::tagValueEnum m_eColorAdjustmentSet;
  bool m_fColorCapable = false;
  bool m_fCustomColorCorrection = false;
  bool m_fUseUpnName = false;
  CXString m_sGuidMarker1;
  CXString m_sGuidMarker2;
  CXString m_sGuidMarker3;
  bool m_fProductivityPackInstalled = true;
  WorkflowBase* m_poWorkflowObject;
  ApplicationFeatureServicesBase* m_poApplicationFeatureServices = nullptr;
  // The feature manager Initialize was given (the family rotation asks it).
  MsDevmodeValueMapper* m_pInitializeDevmode = nullptr;
  // The job's PDEV of the build (Initialize, the generator); null for a
  // look-up outside a job.
  XOemPdevPs* m_pJobPdev = nullptr;

 private:
  // The job's reads of the printer kept in its PDEV; null without a PDEV or
  // when the registry state cannot be told. Emptied when the printer handle
  // is another than they were read through, or the registry changed since:
  // checked once a build, before the build's reads.
  PsInsertionJobReads* JobReads(HANDLE hPrinter);
  // The device's secure-print-only value; false when the device settings
  // cannot be read.
  bool ReadDeviceSecurePrintOnly(HANDLE hPrinter, LONG& rlValue, bool& rfFound);
  bool m_fJobReadsChecked = false;
};

// Text helpers the family generators share.
namespace xpsinsertiontext {
template <class... A>
CXString Formatted(const char16_t* pszFormat, const A&... a) {
  CXString cs;
  cs.Format(pszFormat, a...);
  return cs;
}
inline CXString Ppd(const CXString& krcsFeature, const CXString& krcsOption, const CXString& krcsCode) {
  return XPSInsertionCode::FormatPpdFeature(krcsFeature, krcsOption, krcsCode);
}
}  // namespace xpsinsertiontext
