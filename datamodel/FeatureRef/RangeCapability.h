#pragma once
// What an integer or integer-range setting may hold: the ordered ranges of
// the setting's list-of-ranges capability or, without one, the single range
// of its integer-range capability (the whole 32-bit range when it has
// neither). A snapshot: filled once at construction, never refreshed. The
// node always holds at least one range.
#include <vector>

#include "CapabilitiesNode.h"
#include "HubmodelExport.h"
#include "RangeOfInteger.h"

class Dimension;

class HUBMODEL_API RangeCapability : public CapabilitiesNode {
 public:
  RangeCapability(const SettingIdentifier& kroFeatureIdWithContext, const FeaturePolicies& kroFeaturePolicies,
                  CapabilitiesManager& roCapabilities, IStateInfoManager* poStateInfoManager);
  ~RangeCapability() override;

  CapabilityEnum GetCapabilityType() const override { return CAPABILITY_RANGE; }
  void Dump() const override {}

  unsigned int GetNumberOfValues() const { return static_cast<unsigned int>(m_voRanges.size()); }
  // ExceptionIndexOutOfBounds at or past the end.
  const RangeOfInteger& GetRangeValueByIndex(unsigned int uiIndex) const;
  // For a setting of one range; with several the failure is reported and the
  // first range is answered.
  void GetRangeValues(int& riLowerBound, int& riUpperBound) const;
  // The smallest lower bound to the largest upper bound over all ranges.
  RangeOfInteger GetLargestAndSmallestRangeValues() const;
  // The bounds as lengths in thousandths of a millimetre.
  void GetDimensionRangeValues(Dimension& roLowerBound, Dimension& roUpperBound) const;
  void GetDimensionRangeValuesByIndex(Dimension& roLowerBound, Dimension& roUpperBound, unsigned int uiIndex) const;

 private:
  std::vector<RangeOfInteger> m_voRanges;
};
