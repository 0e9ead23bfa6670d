/*
 * Lets exception rows be compared, cloned and traced back to their exception through the general
 * row interface. Comparisons first find out by dynamic_cast whether the other row is of the same
 * type, because ranges can be compared only then.
 */
#include "ExceptionSummaryItem.h"

#include "ExceptionItem.h"

ExceptionSummaryItem::ExceptionSummaryItem(const ExceptionItem& kroItem, const PageRange& kroRange)
    : m_kroItem(kroItem), m_oRange(kroRange) {}

ExceptionSummaryItem::ExceptionSummaryItem(const ExceptionSummaryItem& kroOther) = default;

ExceptionSummaryItem::~ExceptionSummaryItem() = default;

bool ExceptionSummaryItem::IsAnInstanceOf(const SpecialPageSummaryItem& kroItem) {
  return dynamic_cast<const ExceptionSummaryItem*>(&kroItem) != nullptr;
}

const SpecialPageItem& ExceptionSummaryItem::GetSpecialPageItem() const { return m_kroItem; }

std::unique_ptr<SpecialPageSummaryItem> ExceptionSummaryItem::CloneItem() const {
  // The clone has its own range but refers to the same exception item.
  return std::make_unique<ExceptionSummaryItem>(*this);
}

bool ExceptionSummaryItem::IsEqual(const SpecialPageSummaryItem& kroOther) const {
  const auto* kpoOther = dynamic_cast<const ExceptionSummaryItem*>(&kroOther);
  return kpoOther != nullptr && m_oRange == kpoOther->m_oRange;
}

bool ExceptionSummaryItem::LessThan(const SpecialPageSummaryItem& kroOther) const {
  const auto* kpoOther = dynamic_cast<const ExceptionSummaryItem*>(&kroOther);
  // A row of another type has no exception range to compare, so the base class ordering decides.
  if (kpoOther == nullptr) return SpecialPageSummaryItem::operator<(kroOther);
  return *this < *kpoOther;
}

CXString ExceptionSummaryItem::GetDumpDisplayString(bool) const {
  return CXString::FormatString(u"ExceptionSummaryItem - Page(s) %s for %s", m_oRange.GetRange().GetLpcwstr(),
                                u"");
}
