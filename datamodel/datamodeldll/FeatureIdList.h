#pragma once
// A short ordered list of distinct features, held by value: the features that
// share one feature's values, or the features a value belongs to. Adding a
// feature already present is reported and leaves the list as it was.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "DataModelIds.h"
#include "FeatureId.h"
#include "HubmodelExport.h"

class HUBMODEL_API FeatureIdList {
 public:
  FeatureIdList() = default;
  explicit FeatureIdList(const FeatureId& kroFeatureId) { m_vfeatFeatures.push_back(kroFeatureId); }
  explicit FeatureIdList(DataModelIds::tagFeatureEnum eFeature) { m_vfeatFeatures.emplace_back(eFeature); }
  // The features in the order given; a repeated one is reported and kept once.
  FeatureIdList(std::initializer_list<DataModelIds::tagFeatureEnum> kaFeatures);
  FeatureIdList(const FeatureIdList&) = default;
  FeatureIdList(FeatureIdList&&) = default;
  FeatureIdList& operator=(const FeatureIdList&) = default;
  FeatureIdList& operator=(FeatureIdList&&) = default;
  ~FeatureIdList() = default;

  uint32_t GetNumberOfFeatures() const { return static_cast<uint32_t>(m_vfeatFeatures.size()); }
  // A copy of the feature there; past the end it is reported and the answer
  // is the wildcard feature.
  FeatureId GetFeature(unsigned int uiWhichOne) const;
  bool IsFeatureInList(const FeatureId& kroFeatureId) const;
  void AddFeature(const FeatureId& kroFeatureId);
  void AddFeature(DataModelIds::tagFeatureEnum eFeature) { AddFeature(FeatureId(eFeature)); }
  // Room for cFeatures features, so that a list filled at once is allocated once.
  void Reserve(uint32_t cFeatures) { m_vfeatFeatures.reserve(cFeatures); }
  bool operator==(const FeatureIdList& kroOther) const;
  void Dump() const {}

 private:
  std::vector<FeatureId> m_vfeatFeatures;
};
