#pragma once
// A view of one list-of-features setting of a capabilities-kind store. It
// reads the list where it lies, or, once built, answers from feature sets:
// set 0 shares the store's cached set of the list, and users may add more.
// It borrows the store and the list and must not outlive them.
#include <memory>
#include <vector>

#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SharedFeatureIdIndexedSets.h"

class FeatureId;
class ListOfValues;
class Settings;
class SettingIdentifier;

class HUBMODEL_API ListOfFeaturesSettingsReference {
 public:
  ListOfFeaturesSettingsReference(const Settings& kroSettings, const SettingIdentifier& kroSettingIdWithContext);
  ListOfFeaturesSettingsReference(const Settings& kroSettings, const SettingIdentifier& kroSettingIdWithContext,
                                  ListOfValues* poList, bool fInUnspecified);
  ListOfFeaturesSettingsReference(const ListOfFeaturesSettingsReference& kroOther);
  ListOfFeaturesSettingsReference& operator=(const ListOfFeaturesSettingsReference& kroOther);
  ~ListOfFeaturesSettingsReference();

  bool IsEmpty() const;
  uint64_t GetSize() const;
  const SharedFeatureIdIndexedSets& GetAsSharedFeatureIdIndexedSets() const;
  bool IsFeatureIdInList(const FeatureId& kroFeature) const;
  bool IsFeatureIdInList(OdqSharedPtr<const FeatureId>& rshpoFeature) const;
  // From the sets when built (a feature in two sets twice), else the list.
  void GetVectorOfFeatures(std::vector<FeatureId>& rvFeatures) const;
  // At or past the number of sets the set is placed there; below, its
  // features join the set at that index.
  void AddFeaturesAtSpecificIndex(SharedFeatureIdSet& roSet, unsigned int uiIndex);
  bool HasAtLeastOneFeatureInCommon(const ListOfFeaturesSettingsReference& kroOther) const;
  const ListOfValues& GetListOfValuesRef() const { return *m_poListOfValuesRoot; }
  void Dump() const {}

 private:
  friend class Settings;
  SharedFeatureIdIndexedSets& GetAsNonConstSharedFeatureIdIndexedSets() const;
  // Removes the list's first item of that feature; the sets are then rebuilt on demand.
  bool RemoveFeatureIdFromList(const FeatureId& kroFeature);
  void AssertIsValid() const;

  const Settings* m_kpoSettings;
  std::unique_ptr<SettingIdentifier> m_apoSettingIdWithContext;
  OdqSharedPtr<ListOfValues> m_shpoEmptyList;
  ListOfValues* m_poListOfValuesRoot;
  bool m_fInUnspecified;
  mutable bool m_fSetsAreBuilt;
  mutable SharedFeatureIdIndexedSets m_oIndexedSets;
};
