#pragma once
// A map from the identifier of a list-of-features setting to the set of the
// features in it. The generic cache with its limit off: nothing is evicted,
// an entry stays until it is removed. Sets handed out share the cached set,
// so editing one edits the entry; copies of the cache share keys and sets.
// Look-ups wrap the caller's identifier without copying it; only a new entry
// copies its identifier.
#include <map>
#include <utility>

#include "GenericCache.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SettingIdentifier.h"
#include "SharedFeatureIdSet.h"

class FeatureId;
class ListOfValues;
class Settings;

struct HUBMODEL_API SettingIdentifierPtrLess {
  bool operator()(const OdqSharedPtr<SettingIdentifier>& krA, const OdqSharedPtr<SettingIdentifier>& krB) const {
    return *krA < *krB;
  }
};

typedef GenericCache<OdqSharedPtr<SettingIdentifier>, SharedFeatureIdSet,
                     std::map<OdqSharedPtr<SettingIdentifier>, std::pair<SharedFeatureIdSet, CacheEntryStatsType>,
                              SettingIdentifierPtrLess>>
    SettingIdentifierFeatureSetCache;

class HUBMODEL_API SetOfFeatureIdsInSettingsCache : public SettingIdentifierFeatureSetCache {
 public:
  // The name is for the cache's statistics only.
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
  // The cached set (an empty one is cached on a miss) after the features are
  // inserted into it.
  SharedFeatureIdSet GetOrAddEmptySet(const SettingIdentifier& kroSettingIdWithContext,
                                      const SharedFeatureIdSet::FeatureIdSet& kroFeatures);
  // The cached set (an empty one is cached on a miss) after the feature is erased.
  SharedFeatureIdSet RemoveFeatureFromSet(const SettingIdentifier& kroSettingIdWithContext, const FeatureId& kroFeature);
  void RemoveEntry(const SettingIdentifier& kroSettingIdWithContext);
  // The cached set, or an empty set that is not cached.
  SharedFeatureIdSet GetDataCopy(const SettingIdentifier& kroSettingIdWithContext);
  size_t GetNumberOfEntries() const { return GetEntryCount(); }

 private:
  SharedFeatureIdSet& GetOrAddEntry(const SettingIdentifier& kroSettingIdWithContext);
};
