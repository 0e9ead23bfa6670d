#include "RangeOfDimension.h"

#include <utility>

#include "OrdanAssert.h"
#include "OrdanUtilities.h"

namespace {
// Equal to the nearest thousandth of a millimetre, whatever the units.
bool Same(const Dimension& a, const Dimension& b) {
  return Dimension::IsEquivalent(a, b, Dimension::UNITS_THOUSANDTHS_OF_MMS, 0, 0.499999);
}
bool SameOrLess(const Dimension& a, const Dimension& b) { return Same(a, b) || a < b; }
bool SameOrGreater(const Dimension& a, const Dimension& b) { return Same(a, b) || a > b; }
}  // namespace

RangeOfDimension::RangeOfDimension() = default;

RangeOfDimension::RangeOfDimension(const Dimension& kroFirst, const Dimension& kroSecond)
    : m_oLowerBound(kroFirst), m_oUpperBound(kroSecond) {
  MakeValid();
}

RangeOfDimension::RangeOfDimension(const RangeOfDimension& kroOther) = default;

RangeOfDimension& RangeOfDimension::operator=(const RangeOfDimension& kroOther) {
  if (this != &kroOther) {
    m_oLowerBound = kroOther.m_oLowerBound;
    m_oUpperBound = kroOther.m_oUpperBound;
  }
  return *this;
}

RangeOfDimension::~RangeOfDimension() = default;

void RangeOfDimension::SetValue(const Dimension& kroFirst, const Dimension& kroSecond) {
  m_oLowerBound = kroFirst;
  m_oUpperBound = kroSecond;
  MakeValid();
}

bool RangeOfDimension::IsInRange(const Dimension& kroValue) const {
  return SameOrGreater(kroValue, m_oLowerBound) && SameOrLess(kroValue, m_oUpperBound);
}

DataModelIds::RangeCompareEnum RangeOfDimension::Compare(const RangeOfDimension& kroOther) const {
  if (*this == kroOther) return DataModelIds::RANGE_COMPARE_EQUAL;
  if (m_oUpperBound < kroOther.m_oLowerBound || m_oLowerBound > kroOther.m_oUpperBound)
    return DataModelIds::RANGE_COMPARE_NO_OVERLAP;
  if (SameOrLess(m_oLowerBound, kroOther.m_oLowerBound))
    return SameOrGreater(m_oUpperBound, kroOther.m_oUpperBound) ? DataModelIds::RANGE_COMPARE_COVERS
                                                                : DataModelIds::RANGE_COMPARE_BELOW;
  return SameOrLess(m_oUpperBound, kroOther.m_oUpperBound) ? DataModelIds::RANGE_COMPARE_INSIDE
                                                           : DataModelIds::RANGE_COMPARE_ABOVE;
}

RangeOfDimension RangeOfDimension::Intersect(const RangeOfDimension& kroOther) const {
  if (Compare(kroOther) == DataModelIds::RANGE_COMPARE_NO_OVERLAP) {
    X_VERIFY_AS(
        (Compare(kroOther) != DataModelIds::RANGE_COMPARE_NO_OVERLAP),
        "Compare(oRange) != DataModelIds::RANGE_COMPARE_NO_OVERLAP",
        u"Caller attempted to create an intersection between two RangeOfDimension values that have no "
        u"overlap. "
        u"A call to Compare should have been performed before the call to Intersect to ensure overlap.");
    return RangeOfDimension();
  }
  const Dimension& lower = m_oLowerBound < kroOther.m_oLowerBound ? kroOther.m_oLowerBound : m_oLowerBound;
  const Dimension& upper = m_oUpperBound > kroOther.m_oUpperBound ? kroOther.m_oUpperBound : m_oUpperBound;
  RangeOfDimension oResult(lower, upper);
  oResult.MakeValid();
  return oResult;
}

bool RangeOfDimension::operator==(const RangeOfDimension& kroOther) const {
  return Same(m_oLowerBound, kroOther.m_oLowerBound) && Same(m_oUpperBound, kroOther.m_oUpperBound);
}

bool RangeOfDimension::operator<(const RangeOfDimension& kroOther) const {
  if (Same(m_oLowerBound, kroOther.m_oLowerBound)) return m_oUpperBound < kroOther.m_oUpperBound;
  return m_oLowerBound < kroOther.m_oLowerBound;
}

CXString RangeOfDimension::GetDumpDisplayString(bool /*fDetailed*/) const {
  return OrdanUtilities::formatString(u"(%s, %s)", m_oLowerBound.GetDumpDisplayString(false).GetLpcwstr(),
                                      m_oUpperBound.GetDumpDisplayString(false).GetLpcwstr());
}

void RangeOfDimension::Dump(bool /*fDetailed*/) const {}

void RangeOfDimension::MakeValid() {
  if (m_oUpperBound < m_oLowerBound) std::swap(m_oLowerBound, m_oUpperBound);
}
