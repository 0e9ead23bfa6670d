/*
 * Keeps a page range valid by sending changes of a single end through the same check as a change
 * of both. Overlap and combination can then rely on from <= to.
 */
#include "PageRange.h"

#include <algorithm>

#include "ExceptionClasses.h"
#include "OrdanAssert.h"

PageRange::PageRange() : m_uiFrom(0), m_uiTo(0) {}

void PageRange::ThrowInverted(uint32_t uiFrom, uint32_t uiTo) {
  X_THROW(ExceptionFromGreaterThanToRange, u"PageRange::SetRange(): From (%lu) > To (%lu)!", uiFrom, uiTo);
}

// Checked against the present end: moving 3-9 to 12-15 by SetFrom(12) first throws, whereas
// SetTo(15) first, or SetRange, works.
void PageRange::SetFrom(uint32_t uiFrom) { SetRange(uiFrom, m_uiTo); }

void PageRange::SetTo(uint32_t uiTo) { SetRange(m_uiFrom, uiTo); }

void PageRange::GetRange(uint32_t& ruiFrom, uint32_t& ruiTo) const {
  ruiFrom = m_uiFrom;
  ruiTo = m_uiTo;
}

CXString PageRange::GetRange() const {
  if (m_uiFrom == m_uiTo) return CXString::FormatString(u"%lu", m_uiFrom);
  return CXString::FormatString(u"%lu-%lu", m_uiFrom, m_uiTo);
}

// 3-5 and 5-8 overlap because 5 >= 5 and 3 <= 8; 3-5 and 6-8 do not because 5 < 6.
bool PageRange::Overlaps(const PageRange& kroOther) const {
  return m_uiTo >= kroOther.m_uiFrom && m_uiFrom <= kroOther.m_uiTo;
}

PageRange PageRange::Combine(const PageRange& kroOther) const {
  return PageRange(std::min(m_uiFrom, kroOther.m_uiFrom), std::max(m_uiTo, kroOther.m_uiTo));
}
