#include "RangeCapability.h"

#include <climits>

#include "CapabilitiesManager.h"
#include "Dimension.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"

namespace {

Dimension ThousandthsOfMms(int iValue) { return Dimension(Number(iValue), Dimension::UNITS_THOUSANDTHS_OF_MMS); }

}  // namespace

RangeCapability::RangeCapability(const SettingIdentifier& kroFeatureIdWithContext,
                                 const FeaturePolicies& kroFeaturePolicies,
                                 CapabilitiesManager& roCapabilities,
                                 IStateInfoManager* poStateInfoManager)
    : CapabilitiesNode(kroFeatureIdWithContext, kroFeaturePolicies, roCapabilities, poStateInfoManager) {
  const SettingIdentifier& krsid = GetFeatureIdWithContextRef();
  roCapabilities.GetListOfRanges(krsid, m_voRanges, false);
  if (m_voRanges.empty()) {
    int32_t iLower = INT_MIN;
    int32_t iUpper = INT_MAX;
    roCapabilities.GetIntegerRange(krsid, iLower, iUpper);
    m_voRanges.emplace_back(iLower, iUpper);  // the range puts reversed bounds in order
  }
}

RangeCapability::~RangeCapability() = default;

const RangeOfInteger& RangeCapability::GetRangeValueByIndex(unsigned int uiIndex) const {
  if (uiIndex >= m_voRanges.size())
    X_THROW(ExceptionIndexOutOfBounds,
            u"The supplied index, %ld, is invalid given the number of capabilities there are (%ld) for %s!",
            static_cast<LONG>(uiIndex), static_cast<LONG>(m_voRanges.size()),
            GetFeatureIdWithContextRef().GetDumpDisplayString());
  return m_voRanges[uiIndex];
}

void RangeCapability::GetRangeValues(int& riLowerBound, int& riUpperBound) const {
  X_ASSERT((1 == m_voRanges.size()),
           u"This method is intended to be used when there is only 1 range associated with this capability. There "
           u"are %ld range values associated with this capability for %s. The first range will be returned.",
           static_cast<LONG>(m_voRanges.size()), GetFeatureIdWithContextRef().GetDumpDisplayString());
  const RangeOfInteger& kroFirst = GetRangeValueByIndex(0);
  riLowerBound = kroFirst.GetLowerBound();
  riUpperBound = kroFirst.GetUpperBound();
}

RangeOfInteger RangeCapability::GetLargestAndSmallestRangeValues() const {
  // Without ranges the search bounds stay crossed and come out as the whole range.
  int iSmallest = INT_MAX;
  int iLargest = INT_MIN;
  for (const RangeOfInteger& kroRange : m_voRanges) {
    if (kroRange.GetLowerBound() < iSmallest) iSmallest = kroRange.GetLowerBound();
    if (kroRange.GetUpperBound() > iLargest) iLargest = kroRange.GetUpperBound();
  }
  return RangeOfInteger(iSmallest, iLargest);
}

void RangeCapability::GetDimensionRangeValues(Dimension& roLowerBound, Dimension& roUpperBound) const {
  X_ASSERT((1 == m_voRanges.size()),
           u"This method is intended to be used when there is only 1 range associated with this capability. There "
           u"are %ld range values associated with this capability for %s. The first range will be returned.",
           static_cast<LONG>(m_voRanges.size()), GetFeatureIdWithContextRef().GetDumpDisplayString());
  GetDimensionRangeValuesByIndex(roLowerBound, roUpperBound, 0);
}

void RangeCapability::GetDimensionRangeValuesByIndex(Dimension& roLowerBound, Dimension& roUpperBound,
                                                     unsigned int uiIndex) const {
  const RangeOfInteger& kroRange = GetRangeValueByIndex(uiIndex);
  roLowerBound = ThousandthsOfMms(kroRange.GetLowerBound());
  roUpperBound = ThousandthsOfMms(kroRange.GetUpperBound());
}
