#pragma once
// How the logical pages of a booklet job fall onto its folded sheets: the
// four pages each sheet carries and the one page of each sheet that may carry
// a once-per-sheet annotation. Page numbers are worked out on first need.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

struct BookletSheet {
  BookletSheet* pNext;
  BookletSheet* pPrev;
  INT nPage[4];  // 0: a blank page
};

class TOOLBASE_API BookletLayoutInfo {
 public:
  BookletLayoutInfo(INT nLogicalPages, bool fReverseOrder);
  BookletLayoutInfo(const BookletLayoutInfo& other);
  BookletLayoutInfo& operator=(const BookletLayoutInfo& other);
  virtual ~BookletLayoutInfo();

  // True when the page is the annotation page of a sheet; *pfFirstSheet
  // (when given) then says whether that sheet is the first of the list.
  bool CanPrintAnnotation(INT nLogicalPage, bool* pfFirstSheet);

  INT GetSheetCount() const { return m_nSheets; }
  INT GetLogicalPageCount() const { return m_nLogicalPages; }

 private:
  bool GenerateBookletLayoutInfo();
  void RetreiveLayoutForLogPageNo(INT nLogicalPage, INT& rnSheet, INT* pnPages);
  void PopulateLastLogPageInfo();
  void CopyFrom(const BookletLayoutInfo& other);
  void FreeAll();

  BookletSheet* m_pFirstSheet;
  BookletSheet* m_pLastSheet;
  INT m_nSheets;
  INT m_nLogicalPages;
  bool m_fReverseOrder;
  bool m_fLayoutGenerated;
  INT* m_pAnnotationPages;

  friend class BookletLayoutInfoTestAccess;
};
