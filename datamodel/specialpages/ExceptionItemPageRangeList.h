#pragma once
// The page ranges of one exception: sorted, and no two ranges share or
// adjoin a page as long as the list changes only through its operations.
// A range added absorbs every range it overlaps or adjoins; a range removed
// splits the ranges it cuts. A cursor walks the list (one walk at a time);
// a new or copied list, and any change, leaves it at the end.
// Adding and removing cost a look-up plus the ranges they touch.
#include <cstdint>
#include <set>
#include <vector>

#include "CXString.h"
#include "HubmodelExport.h"
#include "PageRange.h"

class RangeOfInteger;

class HUBMODEL_API ExceptionItemPageRangeList {
 public:
  ExceptionItemPageRangeList();
  // Each added in turn, so the result is merged and sorted.
  explicit ExceptionItemPageRangeList(const std::vector<PageRange>& krvRanges);
  ExceptionItemPageRangeList(const ExceptionItemPageRangeList& kroOther);
  ExceptionItemPageRangeList& operator=(const ExceptionItemPageRangeList& kroOther);

  void AddPageRange(const PageRange& kroRange);
  void AddPageRanges(const std::vector<PageRange>& krvRanges);
  // ExceptionFromGreaterThanToRange for a range whose bounds do not make a
  // page range; the ranges before it stay added.
  void AddPageRanges(const std::vector<RangeOfInteger>& krvRanges);
  // True when the range shared a page with the list.
  bool RemovePageRange(const PageRange& kroRange);
  // True when at least one removal removed something.
  bool RemovePages(const std::vector<PageRange>& krvRanges);

  size_t GetNumberOfPageRanges() const { return m_setRanges.size(); }
  bool IsEmpty() const { return m_setRanges.empty(); }
  // The ranges in order.
  std::vector<PageRange> GetPageRanges() const;

  void ResetIterator() const { m_itCursor = m_setRanges.begin(); }
  bool HasMorePageRanges() const { return m_itCursor != m_setRanges.end(); }
  // Ask HasMorePageRanges first.
  PageRange GetNextPageRange() const { return *m_itCursor++; }

  // "{ [1-3], [5],  }".
  CXString GetDumpDisplayString(bool fVerbose) const;

 private:
  // The two ranges share a page or no page lies between them.
  static bool OverlapForAdd(const PageRange& kroExisting, const PageRange& kroNew);
  static bool HaveValuesInCommon(const PageRange& kroExisting, const PageRange& kroRemoved);

  typedef std::set<PageRange> RangeSet;
  RangeSet m_setRanges;
  mutable RangeSet::const_iterator m_itCursor;
};
