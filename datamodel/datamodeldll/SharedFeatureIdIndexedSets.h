#pragma once
// An indexable sequence of shared feature sets: set 0 holds the features of
// one list of features, further sets what its users add. Copies share the
// sequence; an object made without one gets its own on first need, and from
// then on no longer shares with copies made before. No index is read past
// the end of the sequence.
#include <cstdint>
#include <vector>

#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SharedFeatureIdSet.h"

class HUBMODEL_API SharedFeatureIdIndexedSets {
 public:
  SharedFeatureIdIndexedSets();
  explicit SharedFeatureIdIndexedSets(const SharedFeatureIdSet& kroSet);
  SharedFeatureIdIndexedSets(const SharedFeatureIdIndexedSets& kroOther);
  SharedFeatureIdIndexedSets& operator=(const SharedFeatureIdIndexedSets& kroOther);
  ~SharedFeatureIdIndexedSets();

  bool AreAllEmpty() const;
  uint32_t GetNumSharedFeatureIdSets() const;
  uint64_t GetTotalSize() const;
  bool IsFeatureIdInAnySet(const FeatureId& kroFeatureId) const;
  bool IsFeatureIdInAnySet(const OdqSharedPtr<const FeatureId>& kshpoFeatureId) const;
  // This object's union intersected with the other's; lower indexes win.
  const SharedFeatureIdSet GetIntersection(const SharedFeatureIdIndexedSets& kroOther) const;
  static SharedFeatureIdIndexedSets CreateDeepCopy(const SharedFeatureIdIndexedSets& kroSource);
  // A set past the end is reported and set 0 is answered (appended first
  // when there is none).
  SharedFeatureIdSet& GetSharedFeatureIdSetRef(unsigned int uiWhichSet);
  const SharedFeatureIdSet& GetSharedFeatureIdSetRef(unsigned int uiWhichSet) const;
  // Shares the set at that index, appending empty sets up to it.
  void SetSharedFeatureIdSet(SharedFeatureIdSet& roSet, unsigned int uiWhichSet);
  void Dump() const {}

 private:
  using SetVector = std::vector<SharedFeatureIdSet>;
  explicit SharedFeatureIdIndexedSets(const OdqSharedPtr<SharedFeatureIdSet::FeatureIdSet>& kshpoSet);
  explicit SharedFeatureIdIndexedSets(SharedFeatureIdSet::FeatureIdSet oSet);
  bool IsVectorMemberInitialized() const { return m_shpvoSharedFeatureIdSets.get() != nullptr; }
  SetVector& GetOrCreateVectorOfSharedFeatureIdSet() const;
  SharedFeatureIdSet::FeatureIdSet GetUnion() const;

  mutable OdqSharedPtr<SetVector> m_shpvoSharedFeatureIdSets;

  friend class ListOfFeaturesSettingsReference;
  friend class Settings;
};
