#pragma once
// One row of the special-pages summary: a special page where it falls in
// the printed job. Rows of different kinds order by starting page, then by
// kind (at one page an exception range before an insert); rows of one kind
// by their own order. A row refers to its special page item, which must
// outlive it.
#include <cstdint>

#include "HubmodelExport.h"

class SpecialPageItem;

class HUBMODEL_API SpecialPageSummaryItem {
 public:
  // Both the tie-break at one page and the kind of a row.
  enum OrderEnum : int32_t {
    ORDER_FRONT_COVER = 1,
    ORDER_EXCEPTION = 2,
    ORDER_INSERT = 3,
    ORDER_BACK_COVER = 4,
  };

  virtual ~SpecialPageSummaryItem();

  virtual uint32_t GetStartingPage() const = 0;
  virtual OrderEnum GetSamePageOrderEnum() const = 0;
  virtual const SpecialPageItem& GetSpecialPageItem() const = 0;
  // The row class's own order with a row of its class, else the page order.
  virtual bool LessThan(const SpecialPageSummaryItem& kroOther) const = 0;

 protected:
  SpecialPageSummaryItem() = default;
  // The page order of rows: starting page, then kind.
  bool operator<(const SpecialPageSummaryItem& kroOther) const;
};
