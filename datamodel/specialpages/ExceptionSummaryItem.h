#pragma once
// The summary row of one page range of an exception page entry.
#include "SpecialPageSummaryItem.h"

class HUBMODEL_API ExceptionSummaryItem : public SpecialPageSummaryItem {
 public:
  // The range as the settings hold it: from may lie after to.
  struct PageRange {
    uint32_t uiFrom;
    uint32_t uiTo;
  };

  ExceptionSummaryItem(const SpecialPageItem& kroItem, const PageRange& kroRange);
  ~ExceptionSummaryItem() override;

  const PageRange& GetPageRange() const { return m_oRange; }

  uint32_t GetStartingPage() const override { return m_oRange.uiFrom; }
  OrderEnum GetSamePageOrderEnum() const override { return ORDER_EXCEPTION; }
  const SpecialPageItem& GetSpecialPageItem() const override { return m_kroItem; }
  // Exception ranges: by from, then by to.
  bool LessThan(const SpecialPageSummaryItem& kroOther) const override;

 private:
  const SpecialPageItem& m_kroItem;
  PageRange m_oRange;
};
