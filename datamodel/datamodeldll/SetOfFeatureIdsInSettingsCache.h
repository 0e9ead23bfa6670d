#pragma once
// The feature sets of a store's list-of-features settings, by identifier, so
// that membership tests go through a feature-number set instead of the list.
// Entries are never evicted. Sets handed out share the cached set object, so
// in-place changes show in the cache; copies of the cache share every entry's
// key and set with the source.
#include <memory>

#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SharedFeatureIdSet.h"

class CXString;
class FeatureId;
class ListOfValues;
class Settings;
class SettingIdentifier;

class HUBMODEL_API SetOfFeatureIdsInSettingsCache {
 public:
  // The name is not kept.
  explicit SetOfFeatureIdsInSettingsCache(const CXString& krcsName);
  SetOfFeatureIdsInSettingsCache(const SetOfFeatureIdsInSettingsCache& kroOther);
  SetOfFeatureIdsInSettingsCache& operator=(const SetOfFeatureIdsInSettingsCache& kroOther);
  ~SetOfFeatureIdsInSettingsCache();

  // The features of the list (found in the store when kpoList is null); an
  // identifier of no list of values is reported. No cache is touched.
  static SharedFeatureIdSet CreateSetOfFeatureIdsFromSettings(const Settings& kroSettings,
                                                              const SettingIdentifier& kroSettingIdWithContext,
                                                              const ListOfValues* kpoList);
  // The cached set, built from the list and cached on a miss.
  SharedFeatureIdSet GetSetOfFeatureIds(const Settings& kroSettings, const SettingIdentifier& kroSettingIdWithContext,
                                        const ListOfValues* kpoList);
  // The cached set (an empty one cached on a miss) with the features added.
  SharedFeatureIdSet GetOrAddEmptySet(const SettingIdentifier& kroSettingIdWithContext,
                                      const SharedFeatureIdSet::FeatureIdSet& krsetFeatures);
  // The cached set (an empty one cached on a miss) without the feature.
  SharedFeatureIdSet RemoveFeatureFromSet(const SettingIdentifier& kroSettingIdWithContext, const FeatureId& kroFeature);
  void RemoveEntry(const SettingIdentifier& kroSettingIdWithContext);
  // The cached set, or a new empty one that is not cached.
  SharedFeatureIdSet GetDataCopy(const SettingIdentifier& kroSettingIdWithContext) const;
  // Replaces the set of a key already present.
  void AddCacheEntry(OdqSharedPtr<SettingIdentifier>&& rrshpsidKey, const SharedFeatureIdSet& kroSet);
  size_t GetNumberOfEntries() const;

 private:
  struct Entries;
  std::unique_ptr<Entries> m_apEntries;
};
