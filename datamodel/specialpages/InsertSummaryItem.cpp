/*
 * Presents one shared page entry as a row that can be sorted, compared and copied alongside rows
 * of other kinds. Every figure is read through the entry on demand, so a new position set on the
 * entry shows at once in the row and in its copies. Comparisons with a base-class row first find
 * out whether the other row is an insert too.
 */
#include "InsertSummaryItem.h"

#include "InsertItem.h"

InsertSummaryItem::InsertSummaryItem(OdqSharedPtr<InsertPageMappingItem> shpoEntry)
    : m_shpoEntry(std::move(shpoEntry)) {}

// Shares the entry with the source row; the entry itself is not duplicated.
InsertSummaryItem::InsertSummaryItem(const InsertSummaryItem& kroOther) = default;

InsertSummaryItem::~InsertSummaryItem() = default;

bool InsertSummaryItem::IsAnInstanceOf(const SpecialPageSummaryItem& kroItem) {
  return dynamic_cast<const InsertSummaryItem*>(&kroItem) != nullptr;
}

const SpecialPageItem& InsertSummaryItem::GetSpecialPageItem() const { return m_shpoEntry->GetInsertItem(); }

CXString InsertSummaryItem::GetPagesControlString() const {
  if (GetAfterPage() == 0) return CXString();
  return CXString::FormatString(u"%lu", GetAfterPage());
}

std::unique_ptr<SpecialPageSummaryItem> InsertSummaryItem::CloneItem() const {
  return std::make_unique<InsertSummaryItem>(*this);
}

bool InsertSummaryItem::IsEqual(const SpecialPageSummaryItem& kroOther) const {
  const auto* kpoOther = dynamic_cast<const InsertSummaryItem*>(&kroOther);
  return kpoOther != nullptr && *this == *kpoOther;
}

// A row of another kind has no entry to compare with, so the base class ordering decides there.
bool InsertSummaryItem::LessThan(const SpecialPageSummaryItem& kroOther) const {
  const auto* kpoOther = dynamic_cast<const InsertSummaryItem*>(&kroOther);
  if (kpoOther == nullptr) return SpecialPageSummaryItem::operator<(kroOther);
  // Calls the inline operator< for two insert rows, which compares the entries, not the pointers
  // to them.
  return *this < *kpoOther;
}

CXString InsertSummaryItem::GetDumpDisplayString(bool fVerbose) const {
  return CXString::FormatString(u"InsertItem - %s for %s",
                                m_shpoEntry->GetDumpDisplayString(fVerbose).GetLpcwstr(),
                                GetPagesControlString().GetLpcwstr());
}
