#pragma once
// A flat snapshot of the papers of the current named-paper list for summary
// displays. It lends the items: its pointers hold only while the list that
// owns them is not changed. This portion holds the snapshot; filling it from
// the named-paper services comes with their import and list work.
#include <vector>

#include "HubmodelExport.h"

class NamedPaperItem;

class HUBMODEL_API NamedPaperSummaryItemList {
 public:
  typedef std::vector<const NamedPaperItem*> ItemSequence;

  NamedPaperSummaryItemList();
  ~NamedPaperSummaryItemList();

  ItemSequence& GetItemList() { return m_vkpoItems; }
  const ItemSequence& GetItemList() const { return m_vkpoItems; }
  void Dump(bool) const {}

 private:
  ItemSequence m_vkpoItems;
};
