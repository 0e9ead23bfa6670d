#pragma once
// The summary rows the user selected, in the order they were added, each a
// copy of its row (so a selection outlives the summary it came from, not
// the special page lists), with a cursor to walk them. Copies of a
// selection share the row copies and start their walk at the beginning.
#include <cstdint>
#include <vector>

#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SpecialPageSummaryItem.h"

class HUBMODEL_API SelectedSpecialPageItems {
 public:
  typedef OdqSharedPtr<SpecialPageSummaryItem, SpecialPageSummaryItemCompare> ItemPtr;

  SelectedSpecialPageItems();
  SelectedSpecialPageItems(const SelectedSpecialPageItems& kroOther);
  SelectedSpecialPageItems& operator=(const SelectedSpecialPageItems& kroOther);
  ~SelectedSpecialPageItems();

  // Appends a copy of the row; the same row added twice is selected twice.
  void AddSelectedItem(const SpecialPageSummaryItem& kroItem);
  void Empty();
  bool AreAnySelected() const { return !m_vItems.empty(); }
  uint32_t GetNumberSelected() const { return static_cast<uint32_t>(m_vItems.size()); }
  // All rows of one class (a front and a back cover are of one type).
  bool AreItemsOfOneType() const;
  // The rows' page texts joined by ", " after every non-empty text.
  CXString GetPagesControlString() const;
  // Ask AreAnySelected first.
  const SpecialPageSummaryItem& GetFirstSelectedItem() const { return *m_vItems.front(); }

  void ResetIndex() const { m_stCursor = 0; }
  bool HasMoreSelectedItems() const { return m_stCursor < m_vItems.size(); }
  // Ask HasMoreSelectedItems first.
  const SpecialPageSummaryItem& GetNextSelectedItem() const { return *m_vItems[m_stCursor++]; }
  void Dump(bool) const {}

 private:
  std::vector<ItemPtr> m_vItems;
  mutable size_t m_stCursor = 0;
};
