#include "NamedPaperSummaryItemList.h"

#include "NamedPaperItemList.h"
#include "NamedPaperServices.h"

NamedPaperSummaryItemList::NamedPaperSummaryItemList() = default;

NamedPaperSummaryItemList::~NamedPaperSummaryItemList() = default;

void NamedPaperSummaryItemList::PopulateFromNamedPaperServices(NamedPaperServices& roServices) {
  m_vkpoItems.clear();
  roServices.ValidateNamedPapersImported();
  NamedPaperItemList& roList = roServices.GetOrCreateNamedPaperItemList();
  roList.ResetIndex();
  while (const NamedPaperItem* kpoItem = roList.GetNextItemPtr()) m_vkpoItems.push_back(kpoItem);
}
