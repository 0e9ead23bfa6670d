#include "ExceptionSummaryItem.h"

ExceptionSummaryItem::ExceptionSummaryItem(const SpecialPageItem& kroItem, const PageRange& kroRange)
    : m_kroItem(kroItem), m_oRange(kroRange) {}

ExceptionSummaryItem::~ExceptionSummaryItem() = default;

bool ExceptionSummaryItem::LessThan(const SpecialPageSummaryItem& kroOther) const {
  const auto* kpoOther = dynamic_cast<const ExceptionSummaryItem*>(&kroOther);
  if (kpoOther == nullptr) return *this < kroOther;
  if (m_oRange.uiFrom != kpoOther->m_oRange.uiFrom) return m_oRange.uiFrom < kpoOther->m_oRange.uiFrom;
  return m_oRange.uiTo < kpoOther->m_oRange.uiTo;
}
