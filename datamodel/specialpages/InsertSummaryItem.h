#pragma once
// The summary row of one page entry of an insert: the page after which it
// stands, the number of sheets and its position among the inserts after
// that page. It shares the entry and reaches the insert through it.
#include <memory>

#include "InsertPageMappingItem.h"
#include "OdqSharedPtr.h"
#include "SpecialPageSummaryItem.h"

class InsertItem;

class HUBMODEL_API InsertSummaryItem : public SpecialPageSummaryItem {
 public:
  explicit InsertSummaryItem(OdqSharedPtr<InsertPageMappingItem> shpoEntry);
  InsertSummaryItem(const InsertSummaryItem& kroOther);
  ~InsertSummaryItem() override;

  const OdqSharedPtr<InsertPageMappingItem>& GetInsertPageMappingItem() const { return m_shpoEntry; }
  uint32_t GetAfterPage() const { return m_shpoEntry->GetAfterPage(); }
  uint32_t GetQuantity() const { return m_shpoEntry->GetQuantity(); }
  int32_t GetOrder() const { return m_shpoEntry->GetOrder(); }
  InsertItem& GetInsertItem() const { return m_shpoEntry->GetInsertItem(); }
  static bool IsAnInstanceOf(const SpecialPageSummaryItem& kroItem);

  uint32_t GetStartingPage() const override { return GetAfterPage(); }
  OrderEnum GetSamePageOrderEnum() const override { return ORDER_INSERT; }
  const SpecialPageItem& GetSpecialPageItem() const override;
  // The after page; empty for page 0.
  CXString GetPagesControlString() const override;
  std::unique_ptr<SpecialPageSummaryItem> CloneItem() const override;
  // Equal after page, quantity and position.
  bool IsEqual(const SpecialPageSummaryItem& kroOther) const override;
  // Inserts: by after page, then by position.
  bool LessThan(const SpecialPageSummaryItem& kroOther) const override;
  CXString GetDumpDisplayString(bool fVerbose) const override;
  void Dump(bool) const override {}

  bool operator==(const InsertSummaryItem& kroOther) const { return *m_shpoEntry == *kroOther.m_shpoEntry; }
  bool operator<(const InsertSummaryItem& kroOther) const { return *m_shpoEntry < *kroOther.m_shpoEntry; }

 private:
  OdqSharedPtr<InsertPageMappingItem> m_shpoEntry;
};
