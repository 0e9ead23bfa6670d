#pragma once
// One row of the special-pages summary: a special page where it falls in
// the printed job. Rows of different kinds order by starting page, then by
// kind (at one page the front cover, an exception range, an insert, the back
// cover); rows of one kind by their own order. A row refers to its special
// page item, which must outlive it: rows are valid until the list that holds
// the item is rebuilt.
#include <cstdint>
#include <memory>

#include "CXString.h"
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
  // The text of the row's pages in the pages field; empty here.
  virtual CXString GetPagesControlString() const;
  // A new row of the same class referring to the same item.
  virtual std::unique_ptr<SpecialPageSummaryItem> CloneItem() const = 0;
  // False for a row of another class.
  virtual bool IsEqual(const SpecialPageSummaryItem& kroOther) const = 0;
  // The row class's own order with a row of its class, else the page order.
  virtual bool LessThan(const SpecialPageSummaryItem& kroOther) const = 0;
  virtual CXString GetDumpDisplayString(bool fVerbose) const;
  virtual void Dump(bool fVerbose) const = 0;

 protected:
  SpecialPageSummaryItem() = default;
  SpecialPageSummaryItem(const SpecialPageSummaryItem&) = default;
  SpecialPageSummaryItem& operator=(const SpecialPageSummaryItem&) = default;
  // The page order of rows: starting page, then kind.
  bool operator<(const SpecialPageSummaryItem& kroOther) const;
  // Rows have no base equality: reported, false.
  bool operator==(const SpecialPageSummaryItem& kroOther) const;
};

// The comparison of the shared pointers that hold rows: the rows' own
// IsEqual and LessThan.
struct HUBMODEL_API SpecialPageSummaryItemCompare {
  static bool Equals(const SpecialPageSummaryItem& kroA, const SpecialPageSummaryItem& kroB) {
    return kroA.IsEqual(kroB);
  }
  static bool LessThan(const SpecialPageSummaryItem& kroA, const SpecialPageSummaryItem& kroB) {
    return kroA.LessThan(kroB);
  }
  // A holder of nothing comes first.
  bool operator()(const SpecialPageSummaryItem* kpoA, const SpecialPageSummaryItem* kpoB) const {
    if (kpoA == nullptr || kpoB == nullptr) return kpoA == nullptr && kpoB != nullptr;
    return kpoA->LessThan(*kpoB);
  }
};
