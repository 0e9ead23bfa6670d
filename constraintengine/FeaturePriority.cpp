#include "FeaturePriority.h"

#include <algorithm>

#include "OrdanAssert.h"

namespace {

const char16_t kszNotComparable[] =
    u"One of the FeaturePriorities being compared was constructed with the default FeaturePriority constructor, which "
    u"is not valid for comparison.\n\nThe offending FeaturePriority likely should have been assigned from a real "
    u"FeaturePriority obtained directly or indirectly from a FeatureInfo.";

}  // namespace

bool FeaturePriority::operator>(const FeaturePriority& kroRightHandSide) const {
  X_VERIFY(IsInitialized() && kroRightHandSide.IsInitialized(), kszNotComparable);
  if (!IsInitialized() || !kroRightHandSide.IsInitialized()) return false;
  return std::lexicographical_compare(m_vPriority.begin(), m_vPriority.end(), kroRightHandSide.m_vPriority.begin(),
                                      kroRightHandSide.m_vPriority.end());
}

bool FeaturePriority::operator<(const FeaturePriority& kroRightHandSide) const {
  X_VERIFY(IsInitialized() && kroRightHandSide.IsInitialized(), kszNotComparable);
  if (!IsInitialized() || !kroRightHandSide.IsInitialized()) return false;
  return std::lexicographical_compare(kroRightHandSide.m_vPriority.begin(), kroRightHandSide.m_vPriority.end(),
                                      m_vPriority.begin(), m_vPriority.end());
}

void FeaturePriority::SetFeatureChangePriority(DWORD uiChangePriority) {
  if (uiChangePriority > 5) {
    X_UNREACHABLE();
    return;
  }
  if (m_vPriority.empty()) return;
  const size_t cPosition = uiChangePriority / 2;
  if (cPosition < m_vPriority.size()) m_vPriority[cPosition] = uiChangePriority;
}
