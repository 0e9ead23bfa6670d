/*
 * Pairs a copied page range with a reference to the exception it belongs to, so an exception with
 * three ranges is shown as three rows. The page queries are answered from the range alone; the
 * exception is needed to trace a row back for editing.
 */
#pragma once
// The summary row of one page range of one exception.
#include <memory>

#include "PageRange.h"
#include "SpecialPageSummaryItem.h"

class ExceptionItem;

class HUBMODEL_API ExceptionSummaryItem : public SpecialPageSummaryItem {
 public:
  ExceptionSummaryItem(const ExceptionItem& kroItem, const PageRange& kroRange);
  ExceptionSummaryItem(const ExceptionSummaryItem& kroOther);
  ~ExceptionSummaryItem() override;

  const PageRange& GetPageRange() const { return m_oRange; }
  const ExceptionItem& GetExceptionItem() const { return m_kroItem; }
  static bool IsAnInstanceOf(const SpecialPageSummaryItem& kroItem);

  uint32_t GetStartingPage() const override { return m_oRange.GetFrom(); }
  OrderEnum GetSamePageOrderEnum() const override { return ORDER_EXCEPTION; }
  const SpecialPageItem& GetSpecialPageItem() const override;
  // '7' or '3-9'.
  CXString GetPagesControlString() const override { return m_oRange.GetRange(); }
  std::unique_ptr<SpecialPageSummaryItem> CloneItem() const override;
  // Equal ranges, whatever their exceptions.
  bool IsEqual(const SpecialPageSummaryItem& kroOther) const override;
  // Exception ranges: by from, then by to.
  bool LessThan(const SpecialPageSummaryItem& kroOther) const override;
  CXString GetDumpDisplayString(bool fVerbose) const override;
  void Dump(bool) const override {}

  // LessThan ends here once both rows are known to be exception rows.
  bool operator<(const ExceptionSummaryItem& kroOther) const { return m_oRange < kroOther.m_oRange; }

 private:
  // Not owned: the item must outlive the row and its clones. As a reference, it also rules out
  // assigning one row to another.
  const ExceptionItem& m_kroItem;
  PageRange m_oRange;
};
