/*
 * Holds borrowed item pointers in a vector and walks them with a separate cursor position. Changes
 * that replace, shorten or empty the vector also adjust the cursor, so a walk can go on after a
 * deselection but starts again after an assignment or a clear.
 */
#include "SelectedNamedPaperItems.h"

#include <algorithm>

SelectedNamedPaperItems::SelectedNamedPaperItems(const SelectedNamedPaperItems& kroOther)
    : m_vpoSelected(kroOther.m_vpoSelected) {}

SelectedNamedPaperItems& SelectedNamedPaperItems::operator=(const SelectedNamedPaperItems& kroOther) {
  if (this == &kroOther) return *this;
  m_vpoSelected = kroOther.m_vpoSelected;
  m_uiCursor = 0;
  return *this;
}

SelectedNamedPaperItems::~SelectedNamedPaperItems() = default;

bool SelectedNamedPaperItems::IsSelected(const NamedPaperItem* kpoItem) const {
  return std::find(m_vpoSelected.begin(), m_vpoSelected.end(), kpoItem) != m_vpoSelected.end();
}

void SelectedNamedPaperItems::AddSelectedItem(NamedPaperItem* poItem) { m_vpoSelected.push_back(poItem); }

void SelectedNamedPaperItems::DeselectItem(const NamedPaperItem* kpoItem) {
  if (kpoItem == nullptr) return;
  const auto it = std::find(m_vpoSelected.begin(), m_vpoSelected.end(), kpoItem);
  if (it == m_vpoSelected.end()) return;
  // The position is taken first because erase invalidates the iterator. With a, b, c, d and the
  // cursor at 2, removing b (position 1) moves the cursor to 1, still on c.
  const size_t uiPosition = static_cast<size_t>(it - m_vpoSelected.begin());
  m_vpoSelected.erase(it);
  // The entries behind the removed one move up one place; so does a cursor on them.
  if (m_uiCursor > uiPosition) --m_uiCursor;
}

void SelectedNamedPaperItems::Empty() {
  m_vpoSelected.clear();
  m_uiCursor = 0;
}
