#pragma once
// The papers the user has selected in a paper list, in the order selected,
// with a cursor for walking them. The selection lends the items: its
// pointers hold only while the list that owns them is not changed.
#include <cstddef>
#include <vector>

#include "HubmodelExport.h"

class NamedPaperItem;

class HUBMODEL_API SelectedNamedPaperItems {
 public:
  SelectedNamedPaperItems() = default;
  // The pointers are copied; the cursor is at the start.
  SelectedNamedPaperItems(const SelectedNamedPaperItems& kroOther);
  SelectedNamedPaperItems& operator=(const SelectedNamedPaperItems& kroOther);
  ~SelectedNamedPaperItems();

  bool AreAnySelected() const { return !m_vpoSelected.empty(); }
  unsigned long GetNumberSelected() const { return m_vpoSelected.size(); }
  // By identity, not by name.
  bool IsSelected(const NamedPaperItem* kpoItem) const;
  // Appended, also when already selected.
  void AddSelectedItem(NamedPaperItem* poItem);
  // The first occurrence leaves the selection; the cursor keeps standing on
  // the entry it stood on (behind a just-returned item: the one after it).
  void DeselectItem(const NamedPaperItem* kpoItem);
  void Empty();

  // The cursor is shared by every walk, read-only ones included.
  void ResetIndex() const { m_uiCursor = 0; }
  bool HasMoreSelectedItems() const { return m_uiCursor < m_vpoSelected.size(); }
  // Only while HasMoreSelectedItems.
  NamedPaperItem& GetNextSelectedItem() { return *m_vpoSelected[m_uiCursor++]; }
  const NamedPaperItem& GetNextSelectedItem() const { return *m_vpoSelected[m_uiCursor++]; }
  // Only while AreAnySelected.
  NamedPaperItem& GetFirstSelectedItem() { return *m_vpoSelected.front(); }
  const NamedPaperItem& GetFirstSelectedItem() const { return *m_vpoSelected.front(); }

  void Dump(bool) const {}

 private:
  std::vector<NamedPaperItem*> m_vpoSelected;
  mutable size_t m_uiCursor = 0;
};
