#pragma once
// The turning questions of a job. Without a ticket (static): whether an N-up
// layout or a booklet turns the sheet by 90 degrees, and the model values of
// an N-up count and of a Print Schema orientation. For an XPS filter, per
// page in page order: whether a page is turned by 180 degrees so that all
// sheets of a mixed job come out alike (intelligent rotation) or because the
// user asked for sizes and orientations to be turned (subsequent rotation).
// Sizes are tenths of a millimetre (a ticket's microns divided by 100,
// truncated); orientations are ms-portrait (5010) and ms-landscape (5011).
//
// An object is built on a job's filter print ticket, which must outlive it;
// it keeps between pages the first page's orientation, the resolved binding
// edge and whether the page in hand is a sheet's back. A value no rule knows
// is reported as a failed check and gets the fallback stated below; the
// answers go on with what they have. Only the ticket's getters may throw,
// as theirs do.
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "FiltkitExport.h"
#include "FormsInfoRec.h"
#include "PlatformTypes.h"
#include "PrintSchemaSettings.h"

class XpsFilterPrintTicket;

class FILTKIT_API MediaUtilities {
 public:
  // Reads the job's rotation settings from the ticket (InitializeRotationData).
  explicit MediaUtilities(XpsFilterPrintTicket* pPrintTicket);
  MediaUtilities(const MediaUtilities& kroOther);
  MediaUtilities& operator=(const MediaUtilities& kroOther);
  virtual ~MediaUtilities();

  // The forms list is loaded only for a sizes-to-rotate value other than
  // SEF-paper-only.
  void InitializeRotationData();
  void Set1stpageOrientation(PrintSchema::PageOrientation::EOrientationOption eOrientation);
  bool GetProcessing2ndSideFlag() const;
  void SetProcessing2ndSideFlag(bool bProcessing2ndSide);

  bool IsEnvelopeSize(SIZE size);
  // Whether the size can only be fed short edge first, by the printer's
  // extents (asked as the user); an envelope of the maker's controller
  // families never is.
  bool IsSefOnlyPaperSize(SIZE size, HANDLE hUserToken);
  bool IsSefOnlyPaperSizeHelper(SIZE size, LONG lMinWidth, LONG lMaxWidth, LONG lMinLength, LONG lMaxLength);

  // The ticket's own orientation, feed and sizes; the first page sets the
  // reference orientation.
  bool IsInternalRotate180NeededForNormalJob(UINT uPageNumber, HANDLE hUserToken);
  bool IsInternalRotate180Needed(UINT uPageNumber, HANDLE hUserToken, DataModelIds::tagValueEnum eDuplex,
                                 DataModelIds::tagValueEnum eReferenceOrientation,
                                 DataModelIds::tagValueEnum eOrientation,
                                 DataModelIds::tagValueEnum eReferenceFeedOrientation,
                                 DataModelIds::tagValueEnum eFeedOrientation,
                                 PrintSchema::PageMediaSize::PageMediaSizeData PageMediaSize,
                                 PrintSchema::PageMediaSize::PageMediaSizeData PreviousPageMediaSize);
  // The turning table alone.
  bool Is180RotationNeeded(DataModelIds::tagValueEnum eBindingEdge, DataModelIds::tagValueEnum eDuplex,
                           DataModelIds::tagValueEnum eOrientation, DataModelIds::tagValueEnum eReferenceOrientation,
                           DataModelIds::tagValueEnum eReferenceFeedOrientation,
                           DataModelIds::tagValueEnum eFeedOrientation, bool b2ndSide);

  // The other orientation when eBooklet is VAL_MS_INTERNAL_BOOKLET_ON or the N-up layout
  // turns the sheet; eOrientation unchanged otherwise.
  static DataModelIds::tagValueEnum GetEffectiveOrientation(DataModelIds::tagValueEnum eOrientation,
                                                            DataModelIds::tagValueEnum eNUp,
                                                            DataModelIds::tagValueEnum eBooklet, LONG lWidth,
                                                            LONG lHeight);
  // True for 2-up, and for 6-up when half the width exceeds a third of the
  // height; false for unspecified, 1-, 4-, 9- and 16-up and (after a report)
  // any other value.
  static bool DoesNupNeedInternalRotate90(DataModelIds::tagValueEnum eNUp, LONG lWidth, LONG lHeight);
  // 1, 2, 4, 6, 9, 16 pages per sheet; any other count is reported and 1-up.
  static DataModelIds::tagValueEnum GetValueEnumFromNUpCount(int iPagesPerSheet);
  // "Portrait" and "Landscape" exactly; anything else is reported and portrait.
  static DataModelIds::tagValueEnum GetValueEnumFromPageOrientation(LPCWSTR pszOrientation);

 protected:
  // Subsequent rotation applied to the answer so far: set for every size
  // or SEF-only sizes, inverted for the one named size (looked up by the
  // forms size).
  bool ApplySubsequentRotation(bool bAnswer, bool bOrientationMatches, SIZE size, HANDLE hUserToken,
                               const PrintSchema::PageMediaSize::PageMediaSizeData& krFormsSize);
  // The page size in tenths of a millimetre, the output size's when in force.
  SIZE EffectivePageSize(const PrintSchema::PageMediaSize::PageMediaSizeData& krPageMediaSize) const;

  DataModelIds::tagValueEnum m_eFirstPageFeedOrientation = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum m_eRefMediaType = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum m_eRefMediaColor = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum m_eRefInputTray = DataModelIds::VAL_UNSPECIFIED;
  PrintSchema::OutputPaperSize::OutputPaperSizeData m_OutputPaperSize;
  PrintSchema::PageMediaSize::PageMediaSizeData m_PageMediaSize;
  PrintSchema::PageOrientation::EOrientationOption m_eOrientation = PrintSchema::PageOrientation::Portrait;
  DataModelIds::tagValueEnum m_eControllerFamily = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum m_eIntelligentRotation = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum m_eSubsequentRotation = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum m_eRotateOrientation = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum m_eSizesToRotate = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum m_eFeedOrientation = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum m_eFirstPageOrientation = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum m_eBindingEdge = DataModelIds::VAL_UNSPECIFIED;
  bool m_bProcessing2ndSide = false;
  SIZE m_SizeToRotate{0, 0};
  std::vector<_tag_FormsInfoRec> m_vFormsInfo;
  UINT m_uPageNumber = 1;
  CXString m_strPrinterName;
  XpsFilterPrintTicket* m_pPrintTicket;
};
