#pragma once
// An inclusive range of page numbers (from <= to), its text form ('7',
// '3-9'), overlap and combination. Every change of both ends goes through
// SetRange, which refuses an inverted pair with ExceptionFromGreaterThanToRange
// and leaves the range as it was.
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"

class HUBMODEL_API PageRange {
 public:
  // (0, 0).
  PageRange();
  // Throws for an inverted pair.
  PageRange(uint32_t uiFrom, uint32_t uiTo) : m_uiFrom(uiFrom), m_uiTo(uiTo) { SetRange(uiFrom, uiTo); }
  PageRange(const PageRange& kroOther) = default;
  PageRange& operator=(const PageRange& kroOther) = default;

  void SetRange(uint32_t uiFrom, uint32_t uiTo) {
    if (uiTo < uiFrom) ThrowInverted(uiFrom, uiTo);
    m_uiFrom = uiFrom;
    m_uiTo = uiTo;
  }
  void SetFrom(uint32_t uiFrom);
  void SetTo(uint32_t uiTo);
  uint32_t GetFrom() const { return m_uiFrom; }
  uint32_t GetTo() const { return m_uiTo; }
  void GetRange(uint32_t& ruiFrom, uint32_t& ruiTo) const;
  // '7' for a single page, else '3-9'.
  CXString GetRange() const;

  // At least one page in common; ranges that only adjoin do not overlap.
  bool Overlaps(const PageRange& kroOther) const;
  // From the smaller from to the larger to, whether or not they overlap.
  PageRange Combine(const PageRange& kroOther) const;

  // By from, then by to. (Inline: the ranges of an exception are kept in this order.)
  bool operator<(const PageRange& kroOther) const {
    return m_uiFrom != kroOther.m_uiFrom ? m_uiFrom < kroOther.m_uiFrom : m_uiTo < kroOther.m_uiTo;
  }
  bool operator==(const PageRange& kroOther) const {
    return m_uiFrom == kroOther.m_uiFrom && m_uiTo == kroOther.m_uiTo;
  }

 private:
  [[noreturn]] static void ThrowInverted(uint32_t uiFrom, uint32_t uiTo);

  uint32_t m_uiFrom;
  uint32_t m_uiTo;
};
