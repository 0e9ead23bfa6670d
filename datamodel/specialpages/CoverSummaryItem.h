#pragma once
// The summary row of one cover: the front cover before every page (page 0,
// order 1), the back cover after every page (page 4294967295, order 4).
// Its pages text is empty.
#include <memory>

#include "SpecialPageSummaryItem.h"

class CoverItem;

class HUBMODEL_API CoverSummaryItem : public SpecialPageSummaryItem {
 public:
  explicit CoverSummaryItem(const CoverItem& kroItem);
  CoverSummaryItem(const CoverSummaryItem& kroOther);
  ~CoverSummaryItem() override;

  const CoverItem& GetCoverItem() const { return m_kroItem; }
  static bool IsAnInstanceOf(const SpecialPageSummaryItem& kroItem);

  uint32_t GetStartingPage() const override;
  OrderEnum GetSamePageOrderEnum() const override;
  const SpecialPageItem& GetSpecialPageItem() const override;
  std::unique_ptr<SpecialPageSummaryItem> CloneItem() const override;
  bool IsEqual(const SpecialPageSummaryItem& kroOther) const override;
  bool LessThan(const SpecialPageSummaryItem& kroOther) const override;
  CXString GetDumpDisplayString(bool fVerbose) const override;
  void Dump(bool) const override {}

  bool operator==(const CoverSummaryItem& kroOther) const;
  bool operator<(const CoverSummaryItem& kroOther) const;

 private:
  const CoverItem& m_kroItem;
};
