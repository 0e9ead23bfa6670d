#pragma once
// A flat snapshot of the papers of the current named-paper list for summary
// displays. It lends the items: its pointers hold only while the list that
// owns them is not changed.
#include <vector>

#include "HubmodelExport.h"

class NamedPaperItem;
class NamedPaperServices;

class HUBMODEL_API NamedPaperSummaryItemList {
 public:
  typedef std::vector<const NamedPaperItem*> ItemSequence;

  NamedPaperSummaryItemList();
  ~NamedPaperSummaryItemList();

  ItemSequence& GetItemList() { return m_vkpoItems; }
  const ItemSequence& GetItemList() const { return m_vkpoItems; }
  void Dump(bool) const {}
  // The items of the services' active list, the stock files read first when
  // they have not been.
  void PopulateFromNamedPaperServices(NamedPaperServices& roServices);

 private:
  ItemSequence m_vkpoItems;
};
