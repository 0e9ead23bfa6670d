#include "SpecialPageSummaryItem.h"

SpecialPageSummaryItem::~SpecialPageSummaryItem() = default;

bool SpecialPageSummaryItem::operator<(const SpecialPageSummaryItem& kroOther) const {
  if (GetStartingPage() != kroOther.GetStartingPage()) return GetStartingPage() < kroOther.GetStartingPage();
  return GetSamePageOrderEnum() < kroOther.GetSamePageOrderEnum();
}
