#pragma once
// Reads the page numbers a user types into the exception-pages and insert
// dialogs ("1-3, 5, 8-") as a list of PageRange, in the order written and
// neither sorted nor merged. Each number is checked against the bounds the
// dialog allows (the maximum first, then the minimum); an open range "n-"
// ends at the maximum and is accepted only when the parser allows it. Any
// fault throws ExceptionPagesFormat, ExceptionPageNumberTooLarge,
// ExceptionPageNumberTooSmall or (from PageRange, for "3-1")
// ExceptionFromGreaterThanToRange, and leaves the caller's vector as it was.
#include <cstdint>
#include <vector>

#include "CXString.h"
#include "PageRange.h"
#include "PanelkitExport.h"

class PANELKIT_API UIPagesParser {
 public:
  UIPagesParser(const CXString& krcsText, uint32_t uiMinimum, uint32_t uiMaximum, bool fOpenRangesAllowed);

  // Replaces the contents of rvRanges with the ranges of the text.
  void parsePages(std::vector<PageRange>& rvRanges);

  // Appends the pending number or pair ("5", or "3" and "9") to rvRanges and
  // empties both texts; nothing when the from text is empty.
  void processCurrentNumbers(CXString& rcsFrom, CXString& rcsTo, std::vector<PageRange>& rvRanges);

 private:
  // Checks one range against the bounds (the maximum first) and appends it.
  void appendRange(uint32_t uiFrom, uint32_t uiTo, std::vector<PageRange>& rvRanges) const;

  CXString m_csText;
  uint32_t m_uiMinimum;
  uint32_t m_uiMaximum;
  bool m_fOpenRangesAllowed;
};
