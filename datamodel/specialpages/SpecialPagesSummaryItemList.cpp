#include "SpecialPagesSummaryItemList.h"

#include <algorithm>

#include "Covers.h"
#include "ExceptionList.h"
#include "InsertList.h"
#include "SpecialPageSummaryItem.h"
#include "SpecialPagesServices.h"

SpecialPagesSummaryItemList::SpecialPagesSummaryItemList() = default;

SpecialPagesSummaryItemList::~SpecialPagesSummaryItemList() = default;

void SpecialPagesSummaryItemList::PopulateFromSpecialPages(const SpecialPagesServices& kroServices,
                                                           bool fCovers, bool fExceptions, bool fInserts) {
  m_vItems.clear();
  if (fCovers) kroServices.GetOrCreateCovers().AddSummaryItemsToSummaryItemList(*this);
  if (fExceptions) kroServices.GetOrCreateExceptions().AddSummaryItemsToSummaryItemList(*this);
  if (fInserts) kroServices.GetOrCreateInserts().AddSummaryItemsToSummaryItemList(*this);
  std::stable_sort(m_vItems.begin(), m_vItems.end(), &LessPage);
}

void SpecialPagesSummaryItemList::AddSummaryItem(std::unique_ptr<SpecialPageSummaryItem> apoItem) {
  m_vItems.emplace_back(apoItem.release());
}

bool SpecialPagesSummaryItemList::LessPage(ItemPtr shpoA, ItemPtr shpoB) { return shpoA->LessThan(*shpoB); }

const SpecialPageSummaryItem& SpecialPagesSummaryItemList::GetNextItem() const {
  return *m_vItems[m_stCursor++];
}

SpecialPageSummaryItem& SpecialPagesSummaryItemList::GetNextItem() { return *m_vItems[m_stCursor++]; }
