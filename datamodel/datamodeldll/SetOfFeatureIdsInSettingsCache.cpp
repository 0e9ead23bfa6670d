#include "SetOfFeatureIdsInSettingsCache.h"

#include "FeatureId.h"

namespace {

OdqSharedPtr<SettingIdentifier> Wrap(const SettingIdentifier& kroSettingIdWithContext) {
  return OdqSharedPtr<SettingIdentifier>(const_cast<SettingIdentifier*>(&kroSettingIdWithContext), false);
}

}  // namespace

SetOfFeatureIdsInSettingsCache::SetOfFeatureIdsInSettingsCache(const CXString& krcsName)
    : SettingIdentifierFeatureSetCache(krcsName) {}

SetOfFeatureIdsInSettingsCache::SetOfFeatureIdsInSettingsCache(const SetOfFeatureIdsInSettingsCache& kroOther) = default;

SetOfFeatureIdsInSettingsCache& SetOfFeatureIdsInSettingsCache::operator=(
    const SetOfFeatureIdsInSettingsCache& kroOther) = default;

SetOfFeatureIdsInSettingsCache::~SetOfFeatureIdsInSettingsCache() = default;

SharedFeatureIdSet& SetOfFeatureIdsInSettingsCache::GetOrAddEntry(const SettingIdentifier& kroSettingIdWithContext) {
  if (SharedFeatureIdSet* poCached = CheckCacheEntry(Wrap(kroSettingIdWithContext))) return *poCached;
  const OdqSharedPtr<SettingIdentifier> shpoKey(new SettingIdentifier(kroSettingIdWithContext));
  AddCacheEntry(shpoKey, SharedFeatureIdSet());
  return *CheckCacheEntry(shpoKey);
}

SharedFeatureIdSet SetOfFeatureIdsInSettingsCache::GetOrAddEmptySet(const SettingIdentifier& kroSettingIdWithContext,
                                                                    const SharedFeatureIdSet::FeatureIdSet& kroFeatures) {
  SharedFeatureIdSet& roCached = GetOrAddEntry(kroSettingIdWithContext);
  roCached.GetSetRef().insert(kroFeatures.begin(), kroFeatures.end());
  return roCached;
}

SharedFeatureIdSet SetOfFeatureIdsInSettingsCache::RemoveFeatureFromSet(const SettingIdentifier& kroSettingIdWithContext,
                                                                        const FeatureId& kroFeature) {
  SharedFeatureIdSet& roCached = GetOrAddEntry(kroSettingIdWithContext);
  SharedFeatureIdSet::FeatureIdSet& roSet = roCached.GetSetRef();
  const auto it = roSet.find(kroFeature.GetFeatureEnum());
  if (it != roSet.end()) roSet.erase(it);
  return roCached;
}

void SetOfFeatureIdsInSettingsCache::RemoveEntry(const SettingIdentifier& kroSettingIdWithContext) {
  GetMap().erase(Wrap(kroSettingIdWithContext));
}

SharedFeatureIdSet SetOfFeatureIdsInSettingsCache::GetDataCopy(const SettingIdentifier& kroSettingIdWithContext) {
  if (SharedFeatureIdSet* poCached = CheckCacheEntry(Wrap(kroSettingIdWithContext))) return *poCached;
  return SharedFeatureIdSet();
}
