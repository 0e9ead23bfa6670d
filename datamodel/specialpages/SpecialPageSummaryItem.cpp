/*
 * Supplies the fallback behaviour of summary rows: empty texts and the page order.
 */
#include "SpecialPageSummaryItem.h"

#include "OrdanAssert.h"

SpecialPageSummaryItem::~SpecialPageSummaryItem() = default;

CXString SpecialPageSummaryItem::GetPagesControlString() const { return CXString(); }

CXString SpecialPageSummaryItem::GetDumpDisplayString(bool) const { return CXString(); }

bool SpecialPageSummaryItem::operator<(const SpecialPageSummaryItem& kroOther) const {
  // The kind counts only on equal pages: an insert at 3 precedes a back cover at 3 but follows a
  // row at 2.
  if (GetStartingPage() != kroOther.GetStartingPage()) return GetStartingPage() < kroOther.GetStartingPage();
  return GetSamePageOrderEnum() < kroOther.GetSamePageOrderEnum();
}

bool SpecialPageSummaryItem::operator==(const SpecialPageSummaryItem&) const {
  X_ASSERT((false), u"Apparently the == operator is needed!");
  return false;
}
