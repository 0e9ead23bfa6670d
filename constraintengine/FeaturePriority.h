#pragma once
// The rank of a feature: a sequence of numbers compared lexicographically, a
// smaller number at the first difference ranking above, a proper prefix
// ranking above the longer sequence. A default-constructed (empty) priority
// may be stored but not compared: both operators report and answer false.
#include <utility>
#include <vector>

#include "HubmodelExport.h"
#include "PlatformTypes.h"

class HUBMODEL_API FeaturePriority {
 public:
  FeaturePriority() = default;
  FeaturePriority(std::initializer_list<DWORD> kolNumbers) : m_vPriority(kolNumbers) {}
  explicit FeaturePriority(std::vector<DWORD>&& rrvNumbers) : m_vPriority(std::move(rrvNumbers)) {}
  FeaturePriority(const FeaturePriority&) = default;
  FeaturePriority& operator=(const FeaturePriority&) = default;

  bool IsInitialized() const { return !m_vPriority.empty(); }
  // Ranks above.
  bool operator>(const FeaturePriority& kroRightHandSide) const;
  // Ranks below.
  bool operator<(const FeaturePriority& kroRightHandSide) const;
  // 0 or 1 into position 0, 2 or 3 into 1, 4 or 5 into 2; nothing on an
  // empty priority; anything else is reported and changes nothing.
  void SetFeatureChangePriority(DWORD uiChangePriority);
  const std::vector<DWORD>& GetNumbers() const { return m_vPriority; }

 private:
  std::vector<DWORD> m_vPriority;
};
