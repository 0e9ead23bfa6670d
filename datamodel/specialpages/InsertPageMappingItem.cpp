/*
 * Holds the values of one page entry and supplies the comparison, ordering and dump text used
 * wherever entries are shared. An entry never looks up its own position or index: other code sets
 * them through the setters, and the comparisons read whatever is stored at that moment.
 */
#include "InsertPageMappingItem.h"

#include "InsertItem.h"

InsertPageMappingItem::InsertPageMappingItem(InsertItem& roItem, uint32_t uiAfterPage, uint32_t uiQuantity,
                                             uint32_t uiSettingsIndex, int32_t iOrder)
    : m_roItem(roItem),
      m_uiAfterPage(uiAfterPage),
      m_uiQuantity(uiQuantity),
      m_uiSettingsIndex(uiSettingsIndex),
      m_iOrder(iOrder) {}

// Entries of two different inserts can be equal: after page 4, quantity 2, position 0 matches in
// both. Compare addresses to find one particular entry.
bool InsertPageMappingItem::operator==(const InsertPageMappingItem& kroOther) const {
  return m_uiAfterPage == kroOther.m_uiAfterPage && m_uiQuantity == kroOther.m_uiQuantity &&
         m_iOrder == kroOther.m_iOrder;
}

// With equal pages an unplaced entry, position -1, sorts ahead of position 0.
bool InsertPageMappingItem::operator<(const InsertPageMappingItem& kroOther) const {
  if (m_uiAfterPage != kroOther.m_uiAfterPage) return m_uiAfterPage < kroOther.m_uiAfterPage;
  return m_iOrder < kroOther.m_iOrder;
}

CXString InsertPageMappingItem::GetDumpDisplayString(bool) const {
  return CXString::FormatString(
      u"After page %ld, Order = %d, Settings Index = %d, Quantity = %d, for InsertItem with index %d",
      static_cast<LONG>(m_uiAfterPage), m_iOrder, static_cast<int>(m_uiSettingsIndex),
      static_cast<int>(m_uiQuantity), static_cast<int>(m_roItem.GetIndexInSettings()));
}
