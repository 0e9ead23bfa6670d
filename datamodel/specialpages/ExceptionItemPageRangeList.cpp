#include "ExceptionItemPageRangeList.h"

#include <algorithm>
#include <iterator>

#include "RangeOfInteger.h"

ExceptionItemPageRangeList::ExceptionItemPageRangeList() : m_itCursor(m_setRanges.end()) {}

ExceptionItemPageRangeList::ExceptionItemPageRangeList(const std::vector<PageRange>& krvRanges)
    : m_itCursor(m_setRanges.end()) {
  AddPageRanges(krvRanges);
}

ExceptionItemPageRangeList::ExceptionItemPageRangeList(const ExceptionItemPageRangeList& kroOther)
    : m_setRanges(kroOther.m_setRanges), m_itCursor(m_setRanges.end()) {}

ExceptionItemPageRangeList& ExceptionItemPageRangeList::operator=(
    const ExceptionItemPageRangeList& kroOther) {
  if (this != &kroOther) {
    m_setRanges = kroOther.m_setRanges;
    m_itCursor = m_setRanges.end();
  }
  return *this;
}

// Widened so that page 0 and the last page number need no special case.
bool ExceptionItemPageRangeList::OverlapForAdd(const PageRange& kroExisting, const PageRange& kroNew) {
  if (kroNew.GetFrom() >= kroExisting.GetFrom()) return uint64_t{kroExisting.GetTo()} + 1 >= kroNew.GetFrom();
  return uint64_t{kroNew.GetTo()} + 1 >= kroExisting.GetFrom();
}

bool ExceptionItemPageRangeList::HaveValuesInCommon(const PageRange& kroExisting,
                                                    const PageRange& kroRemoved) {
  if (kroRemoved.GetFrom() >= kroExisting.GetFrom()) return kroExisting.GetTo() >= kroRemoved.GetFrom();
  return kroRemoved.GetTo() >= kroExisting.GetFrom();
}

void ExceptionItemPageRangeList::AddPageRange(const PageRange& kroRange) {
  // The ranges are disjoint and sorted, so the ones the new range touches
  // stand together: at most one starts before it.
  RangeSet::iterator itFirst = m_setRanges.lower_bound(PageRange(kroRange.GetFrom(), kroRange.GetFrom()));
  if (itFirst != m_setRanges.begin() && OverlapForAdd(*std::prev(itFirst), kroRange)) --itFirst;
  uint32_t uiFrom = kroRange.GetFrom();
  uint32_t uiTo = kroRange.GetTo();
  RangeSet::iterator itLast = itFirst;
  for (; itLast != m_setRanges.end() && OverlapForAdd(*itLast, kroRange); ++itLast) {
    // A range inside an existing one changes nothing.
    if (itLast->GetFrom() <= kroRange.GetFrom() && itLast->GetTo() >= kroRange.GetTo()) return;
    uiFrom = std::min(uiFrom, itLast->GetFrom());
    uiTo = std::max(uiTo, itLast->GetTo());
  }
  m_setRanges.emplace_hint(m_setRanges.erase(itFirst, itLast), uiFrom, uiTo);
  m_itCursor = m_setRanges.end();
}

void ExceptionItemPageRangeList::AddPageRanges(const std::vector<PageRange>& krvRanges) {
  for (const PageRange& kroRange : krvRanges) AddPageRange(kroRange);
}

void ExceptionItemPageRangeList::AddPageRanges(const std::vector<RangeOfInteger>& krvRanges) {
  for (const RangeOfInteger& kroRange : krvRanges)
    AddPageRange(PageRange(static_cast<uint32_t>(kroRange.GetLowerBound()),
                           static_cast<uint32_t>(kroRange.GetUpperBound())));
}

bool ExceptionItemPageRangeList::RemovePageRange(const PageRange& kroRange) {
  RangeSet::iterator itFirst = m_setRanges.lower_bound(PageRange(kroRange.GetFrom(), kroRange.GetFrom()));
  if (itFirst != m_setRanges.begin() && HaveValuesInCommon(*std::prev(itFirst), kroRange)) --itFirst;
  std::vector<PageRange> vParts;
  RangeSet::iterator itLast = itFirst;
  for (; itLast != m_setRanges.end() && HaveValuesInCommon(*itLast, kroRange); ++itLast) {
    if (itLast->GetFrom() < kroRange.GetFrom())
      vParts.emplace_back(itLast->GetFrom(), kroRange.GetFrom() - 1);
    if (kroRange.GetTo() < itLast->GetTo()) vParts.emplace_back(kroRange.GetTo() + 1, itLast->GetTo());
  }
  if (itFirst == itLast) return false;
  m_setRanges.erase(itFirst, itLast);
  m_setRanges.insert(vParts.begin(), vParts.end());
  m_itCursor = m_setRanges.end();
  return true;
}

bool ExceptionItemPageRangeList::RemovePages(const std::vector<PageRange>& krvRanges) {
  bool fRemoved = false;
  for (const PageRange& kroRange : krvRanges) fRemoved = RemovePageRange(kroRange) || fRemoved;
  return fRemoved;
}

std::vector<PageRange> ExceptionItemPageRangeList::GetPageRanges() const {
  return std::vector<PageRange>(m_setRanges.begin(), m_setRanges.end());
}

CXString ExceptionItemPageRangeList::GetDumpDisplayString(bool) const {
  CXString cs(u"{ ");
  for (const PageRange& kroRange : m_setRanges) cs += CXString(u"[") + kroRange.GetRange() + u"], ";
  cs += u" }";
  return cs;
}
