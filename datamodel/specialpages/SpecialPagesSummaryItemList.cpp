#include "SpecialPagesSummaryItemList.h"

#include <algorithm>

#include "SpecialPageSummaryItem.h"
#include "SpecialPagesServices.h"

SpecialPagesSummaryItemList::SpecialPagesSummaryItemList() = default;

SpecialPagesSummaryItemList::~SpecialPagesSummaryItemList() = default;

void SpecialPagesSummaryItemList::PopulateFromSpecialPages(const SpecialPagesServices& kroServices, bool,
                                                           bool fExceptions, bool fInserts) {
  m_vItems.clear();
  if (fExceptions) kroServices.AddExceptionSummaryItems(*this);
  if (fInserts) kroServices.AddInsertSummaryItems(*this);
  std::stable_sort(m_vItems.begin(), m_vItems.end(), &LessPage);
}

void SpecialPagesSummaryItemList::AddSummaryItem(std::unique_ptr<SpecialPageSummaryItem> apoItem) {
  m_vItems.emplace_back(std::move(apoItem));
}

bool SpecialPagesSummaryItemList::LessPage(const std::shared_ptr<SpecialPageSummaryItem>& kshpoA,
                                           const std::shared_ptr<SpecialPageSummaryItem>& kshpoB) {
  return kshpoA->LessThan(*kshpoB);
}

const SpecialPageSummaryItem& SpecialPagesSummaryItemList::GetNextItem() const {
  return *m_vItems[m_stCursor++];
}
