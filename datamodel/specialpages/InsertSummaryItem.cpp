#include "InsertSummaryItem.h"

InsertSummaryItem::InsertSummaryItem(const SpecialPageItem& kroItem, uint32_t uiAfterPage, int32_t iQuantity,
                                     int32_t iOrder)
    : m_kroItem(kroItem), m_uiAfterPage(uiAfterPage), m_iQuantity(iQuantity), m_iOrder(iOrder) {}

InsertSummaryItem::~InsertSummaryItem() = default;

bool InsertSummaryItem::LessThan(const SpecialPageSummaryItem& kroOther) const {
  const auto* kpoOther = dynamic_cast<const InsertSummaryItem*>(&kroOther);
  if (kpoOther == nullptr) return *this < kroOther;
  if (m_uiAfterPage != kpoOther->m_uiAfterPage) return m_uiAfterPage < kpoOther->m_uiAfterPage;
  return m_iOrder < kpoOther->m_iOrder;
}
