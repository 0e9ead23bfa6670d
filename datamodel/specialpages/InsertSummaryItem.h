#pragma once
// The summary row of one insert at one page: the page after which it
// stands, the number of sheets and its position among the inserts after
// that page.
#include "SpecialPageSummaryItem.h"

class HUBMODEL_API InsertSummaryItem : public SpecialPageSummaryItem {
 public:
  InsertSummaryItem(const SpecialPageItem& kroItem, uint32_t uiAfterPage, int32_t iQuantity, int32_t iOrder);
  ~InsertSummaryItem() override;

  uint32_t GetAfterPage() const { return m_uiAfterPage; }
  int32_t GetQuantity() const { return m_iQuantity; }
  int32_t GetOrder() const { return m_iOrder; }

  uint32_t GetStartingPage() const override { return m_uiAfterPage; }
  OrderEnum GetSamePageOrderEnum() const override { return ORDER_INSERT; }
  const SpecialPageItem& GetSpecialPageItem() const override { return m_kroItem; }
  // Inserts: by after page, then by position.
  bool LessThan(const SpecialPageSummaryItem& kroOther) const override;
  std::unique_ptr<SpecialPageSummaryItem> CloneItem() const override {
    return std::make_unique<InsertSummaryItem>(*this);
  }
  bool IsEqual(const SpecialPageSummaryItem&) const override { return false; }
  void Dump(bool) const override {}

 private:
  const SpecialPageItem& m_kroItem;
  uint32_t m_uiAfterPage;
  int32_t m_iQuantity;
  int32_t m_iOrder;
};
