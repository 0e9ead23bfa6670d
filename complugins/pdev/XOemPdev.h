#pragma once
// The common part of a job's PDEV object: job-data items keyed by 32-bit ids
// (each a shared byte buffer, ascending id order) filled from the document
// events and the client job data, the job state of the rendering plug-in and
// the PDL-encryption state. Used by one rendering thread at a time; no lock.
//
// Items 1 and 22 go together: storing item 1 (the job's settings) leaves an
// empty item 22 (the rendering side's copy derived from it).
#include <map>
#include <memory>
#include <optional>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "OdqSharedPtr.h"
#include "PlatformTypes.h"
#include "TextResourceLoader.h"

class AttributeBytesIndexedList;
class AttributeBytesReader;
class PDLEncryption;
class ProductData;

class XOemPdev {
 public:
  static constexpr LONG kJobSettingsItem = 1;
  static constexpr LONG kDerivedSettingsItem = 22;

  XOemPdev();
  virtual ~XOemPdev();
  XOemPdev(const XOemPdev&) = delete;
  XOemPdev& operator=(const XOemPdev&) = delete;

  // The item as text, one trailing NUL dropped; absent: empty text, false.
  virtual bool GetStringItem(LONG lId, CXString& rcsValue) const;
  // The item's first 4 bytes, little-endian; absent: 0, false. An item of
  // fewer bytes is reported and answered as absent.
  virtual bool GetLongItem(LONG lId, LONG& rlValue) const;
  // A copy of the item's bytes; absent: the buffer cleared, false.
  virtual bool GetItem(LONG lId, ByteBuffer& rbufValue) const;
  // A share of the item's bytes, none when absent: what GetItem copies, for a
  // reader that keeps them across calls that may set the item again. Stored
  // bytes are never changed in place (SetItem stores a new copy), so the
  // share keeps the bytes as they were when it was taken.
  std::optional<OdqSharedPtr<ByteBuffer>> ShareItem(LONG lId) const;
  // Whether GetItem finds the item, without its bytes (the write path asks
  // at every block).
  bool HasItem(LONG lId) const;
  virtual void SetLongItem(LONG lId, LONG lValue);
  // Stored as UTF-16LE units and one NUL.
  virtual void SetStringItem(LONG lId, const CXString& krcsValue);
  // Inserts or replaces the item with a shared copy of the bytes.
  virtual void SetItem(LONG lId, const ByteBuffer& krbufValue);
  virtual void ClearItems();
  // The list last parsed from item 22, kept so that the document's later
  // records copy it instead of parsing the same bytes on every page: null
  // unless krbufItem holds the bytes it was parsed from.
  const AttributeBytesIndexedList* ParsedDerivedSettings(const ByteBuffer& krbufItem) const;
  void KeepParsedDerivedSettings(const ByteBuffer& krbufItem, const AttributeBytesIndexedList& kroList);
  // The PostScript plug-in's PDEV reset (defined there): the item store and
  // the telemetry properties change places with the other PDEV's.
  void ExchangeJobItems(XOemPdev& roOther);
  virtual void Dump() const;

  // The PDL-encryption state, made on the first call and kept for the
  // object's life.
  PDLEncryption* PDLEncryption_InitializeState();

  // ---- built into the PostScript plug-in only (XOemPdevEscapes.cpp) ----
  // The private job-data escapes (JobDataEscape.h): 1 for success, E_FAIL
  // for a refused request (nothing stored), E_NOTIMPL for another code. An
  // item record must hold its declared bytes, a page count its 4 bytes.
  ULONG HandleOemEscape(ULONG ulEscape, ULONG cjIn, const void* pvIn, ULONG cjOut, void* pvOut);
  // The print event of a finished document, when the printer's device
  // settings share diagnostic data and item 59 is absent; the properties
  // the job ticket left, else collected here.
  void SendTelemetry(HANDLE hPrinter, ProductData* poProductData);
  // Items 8 (booklet mode) and 32 (smart 2-up) as numbers; 0 when absent.
  LONG GetItem8AsLong() const;
  LONG GetItem32AsLong() const;
  // The driver and port attributes of the printer into the text map.
  void CollectTelemetryAttributes(HANDLE hPrinter, ProductData* poProductData, AttributeBytesReader& rDeviceSettings);

  // The 180-degree rotation rules' memory of a job (PostScript plug-in).
  struct RotationMemory {
    DataModelIds::tagValueEnum eFirstPageFeed = DataModelIds::VAL_UNSPECIFIED;
    DataModelIds::tagValueEnum eBindingEdge = DataModelIds::VAL_UNSPECIFIED;
    DataModelIds::tagValueEnum eLastFeed = DataModelIds::VAL_UNSPECIFIED;
    ULONG ulLastEvaluatedPage = 0;
    LONG lLastWidth = 0;
    LONG lLastLength = 0;
    DataModelIds::tagValueEnum eCurrentMediaType = DataModelIds::VAL_UNSPECIFIED;
    DataModelIds::tagValueEnum ePreviousTray = DataModelIds::VAL_UNSPECIFIED;
    DataModelIds::tagValueEnum ePreviousMediaType = DataModelIds::VAL_UNSPECIFIED;
  };
  // The sheets of an N-up duplex job, filled per page by the start-page
  // hook; the paper-size memory is HasSheetPaperSizeChanged's.
  struct SheetTracking {
    ULONG ulPagesStarted = 0;
    DataModelIds::tagValueEnum eSides = DataModelIds::VAL_UNSPECIFIED;
    DataModelIds::tagValueEnum ePageLayout = DataModelIds::VAL_UNSPECIFIED;
    bool fBooklet = false;
    DataModelIds::tagValueEnum eHonorOutputSize = DataModelIds::VAL_UNSPECIFIED;
    DataModelIds::tagValueEnum eFitForceToPage = DataModelIds::VAL_UNSPECIFIED;
    DataModelIds::tagValueEnum eOutputSize = DataModelIds::VAL_UNSPECIFIED;
    DataModelIds::tagValueEnum eJobType = DataModelIds::VAL_UNSPECIFIED;
    LONG lScalingPercentage = 100;
    bool fLastCustom = false;
    SHORT sLastPaperSize = 0;
    SHORT sLastPaperLength = 0;
    SHORT sLastPaperWidth = 0;
    LONG lPreviousPagePaperSize = -1;
    bool fPaperSizeChangedSincePreviousPage = false;
  };
  // Whether the paper changed at the first page of a sheet side (N-up
  // duplex jobs without scaling or booklet); keeps the record's memory.
  static bool HasSheetPaperSizeChanged(SheetTracking& roRecord, SHORT sPaperSize, DWORD dwFields,
                                       SHORT sPaperLength, SHORT sPaperWidth);

  RotationMemory m_oRotation;
  SheetTracking m_oSheetTracking;

  // Job state of the rendering plug-in; its meaning is the plug-in's.
  // The tray and the media type the current page was given, which the job
  // ticket names too.
  DataModelIds::tagValueEnum m_eCurrentInputTray;
  DataModelIds::tagValueEnum m_eCurrentMediaType;
  DataModelIds::tagValueEnum m_eControllerFamily;
  DataModelIds::tagValueEnum m_eRotationState;
  bool m_fRotationStateBackSide;
  LONG m_lCollationCopies;
  // The plug-in makes the job's collated copies (m_lCollationCopies) itself;
  // the workflow's redirected-job pass writes them.
  bool m_fDriverCollation;
  DataModelIds::tagValueEnum m_eCollationSides;
  DataModelIds::tagValueEnum m_eCollationPageLayout;
  LONG m_lCollationScalingPercentage;
  DataModelIds::tagValueEnum m_eCollationPaperSize;
  DataModelIds::tagValueEnum m_eCollationMediaType;
  HANDLE m_hPreviousPaperRecord;
  LONG m_lPreviousPaperIndex;
  LONG m_lBlankRunCount;
  LONG m_lJobPageCount;
  ULONGLONG m_ullOptions;
  bool m_fDocumentEncryptionDecided;
  bool m_fDocumentEncryptionEnabled;
  CXString m_sJobPassword;
  CXString m_sJobName;
  std::map<CXString, CXString, CXStringCodeUnitLess> m_mapTelemetryStrings;
  std::map<CXString, double, CXStringCodeUnitLess> m_mapTelemetryNumbers;

 private:
  std::unique_ptr<PDLEncryption> m_apoPDLEncryptionState;
  std::map<LONG, OdqSharedPtr<ByteBuffer>> m_mapItems;
  ByteBuffer m_bufParsedDerivedSettings;
  std::shared_ptr<const AttributeBytesIndexedList> m_apoParsedDerivedSettings;
};
