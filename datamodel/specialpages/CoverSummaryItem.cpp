/*
 * Presents one cover as a row of the special pages summary. Start page and same-page order both
 * follow from IsFront, so the rows of the two covers land at opposite ends, while comparisons
 * between cover rows go to the cover items behind them.
 */
#include "CoverSummaryItem.h"

#include "CoverItem.h"

// Keeps a reference, not a copy: the CoverItem must outlive this row and its clones, and later
// changes to it show through.
CoverSummaryItem::CoverSummaryItem(const CoverItem& kroItem) : m_kroItem(kroItem) {}

CoverSummaryItem::CoverSummaryItem(const CoverSummaryItem& kroOther) = default;

CoverSummaryItem::~CoverSummaryItem() = default;

bool CoverSummaryItem::IsAnInstanceOf(const SpecialPageSummaryItem& kroItem) {
  return dynamic_cast<const CoverSummaryItem*>(&kroItem) != nullptr;
}

uint32_t CoverSummaryItem::GetStartingPage() const { return m_kroItem.IsFront() ? 0u : 0xFFFFFFFFu; }

SpecialPageSummaryItem::OrderEnum CoverSummaryItem::GetSamePageOrderEnum() const {
  return m_kroItem.IsFront() ? ORDER_FRONT_COVER : ORDER_BACK_COVER;
}

const SpecialPageItem& CoverSummaryItem::GetSpecialPageItem() const { return m_kroItem; }

std::unique_ptr<SpecialPageSummaryItem> CoverSummaryItem::CloneItem() const {
  return std::make_unique<CoverSummaryItem>(*this);
}

bool CoverSummaryItem::operator==(const CoverSummaryItem& kroOther) const {
  return m_kroItem == kroOther.m_kroItem;
}

bool CoverSummaryItem::operator<(const CoverSummaryItem& kroOther) const {
  return m_kroItem.GetWhichCover() < kroOther.m_kroItem.GetWhichCover();
}

bool CoverSummaryItem::IsEqual(const SpecialPageSummaryItem& kroOther) const {
  const auto* kpoOther = dynamic_cast<const CoverSummaryItem*>(&kroOther);
  return kpoOther != nullptr && *this == *kpoOther;
}

bool CoverSummaryItem::LessThan(const SpecialPageSummaryItem& kroOther) const {
  const auto* kpoOther = dynamic_cast<const CoverSummaryItem*>(&kroOther);
  // A row of another kind has no cover to compare, so the base class order decides.
  if (kpoOther == nullptr) return SpecialPageSummaryItem::operator<(kroOther);
  return *this < *kpoOther;
}

CXString CoverSummaryItem::GetDumpDisplayString(bool) const {
  return CXString::FormatString(u"CoverItem - '%s' for %s",
                                CoverItem::GetDumpDisplayString(m_kroItem.GetWhichCover()).GetLpcwstr(), u"");
}
