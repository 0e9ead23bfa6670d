#include "RangeOfInteger.h"

#include <utility>

#include "OrdanUtilities.h"

RangeOfInteger::RangeOfInteger() : m_iLowerBound(0), m_iUpperBound(0) {}

RangeOfInteger::RangeOfInteger(int iFirst, int iSecond) : m_iLowerBound(iFirst), m_iUpperBound(iSecond) {
  MakeValid();
}

RangeOfInteger::RangeOfInteger(const RangeOfInteger& kroOther) = default;

RangeOfInteger& RangeOfInteger::operator=(const RangeOfInteger& kroOther) {
  if (this != &kroOther) {
    m_iLowerBound = kroOther.m_iLowerBound;
    m_iUpperBound = kroOther.m_iUpperBound;
  }
  return *this;
}

void RangeOfInteger::SetValue(int iFirst, int iSecond) {
  m_iLowerBound = iFirst;
  m_iUpperBound = iSecond;
  MakeValid();
}

bool RangeOfInteger::IsInRange(int iValue) const { return m_iLowerBound <= iValue && iValue <= m_iUpperBound; }

DataModelIds::RangeCompareEnum RangeOfInteger::Compare(const RangeOfInteger& kroOther) const {
  if (*this == kroOther) return DataModelIds::RANGE_COMPARE_EQUAL;
  if (m_iLowerBound <= kroOther.m_iLowerBound)
    return m_iUpperBound >= kroOther.m_iUpperBound ? DataModelIds::RANGE_COMPARE_COVERS
                                                   : DataModelIds::RANGE_COMPARE_BELOW;
  return m_iUpperBound <= kroOther.m_iUpperBound ? DataModelIds::RANGE_COMPARE_INSIDE
                                                 : DataModelIds::RANGE_COMPARE_ABOVE;
}

bool RangeOfInteger::operator==(const RangeOfInteger& kroOther) const {
  return m_iLowerBound == kroOther.m_iLowerBound && m_iUpperBound == kroOther.m_iUpperBound;
}

bool RangeOfInteger::operator<(const RangeOfInteger& kroOther) const {
  if (m_iLowerBound != kroOther.m_iLowerBound) return m_iLowerBound < kroOther.m_iLowerBound;
  return m_iUpperBound < kroOther.m_iUpperBound;
}

CXString RangeOfInteger::GetDumpDisplayString(bool /*fDetailed*/) const {
  return OrdanUtilities::formatString(u"(%ld, %ld)", m_iLowerBound, m_iUpperBound);
}

void RangeOfInteger::Dump(bool /*fDetailed*/) const {}

void RangeOfInteger::MakeValid() {
  if (m_iUpperBound < m_iLowerBound) std::swap(m_iLowerBound, m_iUpperBound);
}
