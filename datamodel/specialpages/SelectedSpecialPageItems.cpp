/*
 * Collects cloned rows in a vector and answers questions about the selection as a whole. The
 * walking cursor is separate from the rows and is not part of what a copy takes over.
 */
#include "SelectedSpecialPageItems.h"

#include <typeinfo>

SelectedSpecialPageItems::SelectedSpecialPageItems() = default;

SelectedSpecialPageItems::SelectedSpecialPageItems(const SelectedSpecialPageItems& kroOther)
    : m_vItems(kroOther.m_vItems), m_stCursor(0) {}

SelectedSpecialPageItems& SelectedSpecialPageItems::operator=(const SelectedSpecialPageItems& kroOther) {
  if (this != &kroOther) {
    m_vItems = kroOther.m_vItems;
    m_stCursor = 0;
  }
  return *this;
}

SelectedSpecialPageItems::~SelectedSpecialPageItems() = default;

void SelectedSpecialPageItems::AddSelectedItem(const SpecialPageSummaryItem& kroItem) {
  // The clone's ownership is released into the shared pointer built in place, so the caller's row
  // may go away afterwards.
  m_vItems.emplace_back(kroItem.CloneItem().release());
}

void SelectedSpecialPageItems::Empty() {
  m_vItems.clear();
  m_stCursor = 0;
}

// Compares dynamic types, so a derived class counts as a different type from its base. An empty
// selection and a single row both give true.
bool SelectedSpecialPageItems::AreItemsOfOneType() const {
  if (m_vItems.size() < 2) return true;
  const SpecialPageSummaryItem& kroFirst = *m_vItems.front();
  const std::type_info& kroFirstType = typeid(kroFirst);
  for (const ItemPtr& kshpo : m_vItems) {
    const SpecialPageSummaryItem& kroItem = *kshpo;
    if (typeid(kroItem) != kroFirstType) return false;
  }
  return true;
}

CXString SelectedSpecialPageItems::GetPagesControlString() const {
  CXString csResult;
  CXString csPrevious;
  for (const ItemPtr& kshpo : m_vItems) {
    // The separator depends on the previous text, not the present one: "3", "" and "5" give "3,
    // 5".
    if (!csPrevious.IsEmpty()) csResult += u", ";
    csPrevious = kshpo->GetPagesControlString();
    csResult += csPrevious;
  }
  return csResult;
}
