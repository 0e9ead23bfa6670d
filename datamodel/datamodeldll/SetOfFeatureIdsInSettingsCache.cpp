/*
 * Answers which features a list setting holds, building the set from the settings on the first
 * request and from the map afterwards. The editing methods reach the stored set through
 * GetOrAddEntry and change it in place. Nothing here watches the settings, so an entry follows
 * later changes to them only when a caller edits or removes it.
 */
#include "SetOfFeatureIdsInSettingsCache.h"

#include "FeatureId.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "SettingId.h"
#include "Settings.h"

namespace {

// The wrapper does not own the identifier, so it may serve for a look-up but must never be stored
// as a key: it would dangle once the caller's object is gone.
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
  // The entry outlives this call, so its key owns a copy.
  const OdqSharedPtr<SettingIdentifier> shpoKey(new SettingIdentifier(kroSettingIdWithContext));
  AddCacheEntry(shpoKey, SharedFeatureIdSet());
  // Looked up again to reach the stored set instead of the temporary passed in.
  return *CheckCacheEntry(shpoKey);
}

SharedFeatureIdSet SetOfFeatureIdsInSettingsCache::GetOrAddEmptySet(const SettingIdentifier& kroSettingIdWithContext,
                                                                    const SharedFeatureIdSet::FeatureIdSet& kroFeatures) {
  SharedFeatureIdSet& roCached = GetOrAddEntry(kroSettingIdWithContext);
  // A union, not a replacement: a cached {A, B} given {B, C} becomes {A, B, C}.
  roCached.GetSetRef().insert(kroFeatures.begin(), kroFeatures.end());
  return roCached;
}

SharedFeatureIdSet SetOfFeatureIdsInSettingsCache::RemoveFeatureFromSet(const SettingIdentifier& kroSettingIdWithContext,
                                                                        const FeatureId& kroFeature) {
  SharedFeatureIdSet& roCached = GetOrAddEntry(kroSettingIdWithContext);
  SharedFeatureIdSet::FeatureIdSet& roSet = roCached.GetSetRef();
  // A feature that is not in the set changes nothing, but an entry created by the miss above
  // stays.
  const auto it = roSet.find(kroFeature.GetFeatureEnum());
  if (it != roSet.end()) roSet.erase(it);
  return roCached;
}

void SetOfFeatureIdsInSettingsCache::RemoveEntry(const SettingIdentifier& kroSettingIdWithContext) {
  // An unknown identifier is ignored; after a removal the next GetSetOfFeatureIds builds the set
  // afresh.
  GetMap().erase(Wrap(kroSettingIdWithContext));
}

// Despite the name, a hit shares its set with the cache; only the set returned on a miss is
// detached from it.
SharedFeatureIdSet SetOfFeatureIdsInSettingsCache::GetDataCopy(const SettingIdentifier& kroSettingIdWithContext) {
  if (SharedFeatureIdSet* poCached = CheckCacheEntry(Wrap(kroSettingIdWithContext))) return *poCached;
  return SharedFeatureIdSet();
}

SharedFeatureIdSet SetOfFeatureIdsInSettingsCache::CreateSetOfFeatureIdsFromSettings(
    const Settings& kroSettings, const SettingIdentifier& kroSettingIdWithContext, const ListOfValues* kpoList) {
  SharedFeatureIdSet oSet;
  if (kpoList == nullptr) {
    if (!kroSettingIdWithContext.IsLeafListOfValuesParentSetting()) {
      const SettingId& kroLeaf = kroSettingIdWithContext.GetSetting();
      // The condition is already known to be false here, so this reports the bad syntax.
      X_ASSERT((kroSettingIdWithContext.IsLeafListOfValuesParentSetting()),
               u"The syntax (%s) for this SettingId (%s) is invalid. It must be AVTE_LISTOFVALUES.",
               AttributeValue::GetDebugDisplayString(kroLeaf.GetSyntax()).GetLpcwstr(),
               kroLeaf.GetDumpDisplayString(true).GetLpcwstr());
      return oSet;
    }
    OdqUniquePtr<ListOfValuesItemId> apItem;
    Settings& roSettings = const_cast<Settings&>(kroSettings);
    ListValue* poFound = roSettings.FindOrCreateParentLists(&roSettings.GetRootList(), kroSettingIdWithContext, apItem,
                                                            true, false, nullptr, nullptr);
    // No such list in the settings gives an empty set without a report.
    if (poFound == nullptr) return oSet;
    // The type is tested first because static_cast checks nothing at run time.
    const ListOfValues* kpoListOfValuesOfFeatures =
        poFound->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES ? static_cast<ListOfValues*>(poFound)
                                                                               : nullptr;
    if (kpoListOfValuesOfFeatures == nullptr) {
      X_ASSERT((0 != kpoListOfValuesOfFeatures), u"Somehow the ParentList for this SettingId (%s) is NOT a ListOfValues. It's %s.",
               kroSettingIdWithContext.GetSetting().GetDumpDisplayString(true).GetLpcwstr(),
               poFound->GetTypeDebugDisplayString().GetLpcwstr());
      return oSet;
    }
    kpoList = kpoListOfValuesOfFeatures;
  }
  Settings::PopulateSetOfFeatureIdFromListOfValues(kroSettingIdWithContext, *kpoList, oSet.GetSetRef());
  return oSet;
}

SharedFeatureIdSet SetOfFeatureIdsInSettingsCache::GetSetOfFeatureIds(const Settings& kroSettings,
                                                                      const SettingIdentifier& kroSettingIdWithContext,
                                                                      const ListOfValues* kpoList) {
  // A hit ignores kroSettings and kpoList, so a set started by GetOrAddEmptySet is returned as it
  // stands.
  if (SharedFeatureIdSet* poHit = CheckCacheEntry(Wrap(kroSettingIdWithContext))) return *poHit;
  const SharedFeatureIdSet oBuilt = CreateSetOfFeatureIdsFromSettings(kroSettings, kroSettingIdWithContext, kpoList);
  // An empty result is cached too, and so hides a list that appears later until the entry is
  // removed.
  AddCacheEntry(OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(kroSettingIdWithContext)), oBuilt);
  return oBuilt;
}
