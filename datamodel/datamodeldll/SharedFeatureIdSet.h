#pragma once
// A set of features ordered by feature number, whose storage is shared
// between copies: a change made through one holder shows in every copy, and
// CreateDeepCopy gives storage of its own. The elements are FeatureIds that
// other owners hold as well (as a rule the option values of a list of
// features); nothing changes a FeatureId through a set. Holders sharing one
// set belong to one thread.
#include <cstdint>
#include <set>
#include <vector>

#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class FeatureId;

class HUBMODEL_API SharedFeatureIdSet {
 public:
  // Orders elements by feature number; also looks numbers up directly.
  struct FeatureNumberLess {
    using is_transparent = void;
    bool operator()(const OdqSharedPtr<const FeatureId>& krA, const OdqSharedPtr<const FeatureId>& krB) const;
    bool operator()(const OdqSharedPtr<const FeatureId>& krA, DataModelIds::tagFeatureEnum eB) const;
    bool operator()(DataModelIds::tagFeatureEnum eA, const OdqSharedPtr<const FeatureId>& krB) const;
  };
  using FeatureIdSet = std::set<OdqSharedPtr<const FeatureId>, FeatureNumberLess>;

  SharedFeatureIdSet();
  SharedFeatureIdSet(const SharedFeatureIdSet& kroOther);
  SharedFeatureIdSet& operator=(const SharedFeatureIdSet& kroOther);
  ~SharedFeatureIdSet();

  bool IsEmpty() const { return m_shpoFeatureIdSet->empty(); }
  uint64_t GetSize() const { return m_shpoFeatureIdSet->size(); }
  bool IsFeatureIdInSet(const FeatureId& kroFeatureId) const;
  bool IsFeatureIdInSet(const OdqSharedPtr<const FeatureId>& kshpoFeatureId) const;
  // Appends the members' numbers, ascending.
  void AppendFeatureNumbers(std::vector<int32_t>& rveNumbers) const;
  // The features in both, as this set's elements, in storage of its own.
  const SharedFeatureIdSet GetIntersection(const SharedFeatureIdSet& kroOther) const;
  static SharedFeatureIdSet CreateDeepCopy(const SharedFeatureIdSet& kroSource);
  bool operator==(const SharedFeatureIdSet& kroOther) const;
  // Lexicographic over the ascending feature numbers: {} < {5}, {3,7} < {3,7,8} < {3,9}.
  bool operator<(const SharedFeatureIdSet& kroOther) const;
  // True when both share one storage.
  bool SharesStorageWith(const SharedFeatureIdSet& kroOther) const {
    return m_shpoFeatureIdSet.get() == kroOther.m_shpoFeatureIdSet.get();
  }
  void Dump() const {}

 private:
  explicit SharedFeatureIdSet(FeatureIdSet oSet);
  explicit SharedFeatureIdSet(const OdqSharedPtr<FeatureIdSet>& kshpoSet);
  FeatureIdSet& GetSetRef() { return *m_shpoFeatureIdSet; }
  const FeatureIdSet& GetSetRef() const { return *m_shpoFeatureIdSet; }

  OdqSharedPtr<FeatureIdSet> m_shpoFeatureIdSet;

  // The code that fills or edits sets in place.
  friend class CapabilitiesTransformer;
  friend class SharedFeatureIdIndexedSets;
  friend class SharedFeatureIdSetAccess;
  friend class PrintJtkfDataSource;
  friend class ListOfFeaturesCapability;
  friend class ListOfFeaturesSettingsReference;
  friend class SetOfFeatureIdsInSettingsCache;
  friend class StatusFeatureManager;
  friend class Settings;
  friend class ListOfFeaturesCapabilitiesHelper;
  friend class CapabilitiesManager;
  friend class SupportedFeatureNotificationManager;
  friend class AttributeTransformer;
  friend class AttributeTranslator;
};
