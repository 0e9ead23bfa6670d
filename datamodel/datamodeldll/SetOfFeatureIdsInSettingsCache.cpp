#include "SetOfFeatureIdsInSettingsCache.h"

#include "CXString.h"
#include "FeatureId.h"
#include "GenericCache.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "SettingId.h"
#include "SettingIdentifier.h"
#include "Settings.h"

typedef GenericCache<OdqSharedPtr<SettingIdentifier>, SharedFeatureIdSet> FeatureListCacheType;

struct SetOfFeatureIdsInSettingsCache::Entries {
  Entries() : oCache(CXString(u""), false, 0, 0, 4, -1, -3) {}
  FeatureListCacheType oCache;
};

namespace {

// Looks an identifier up without copying it.
OdqSharedPtr<SettingIdentifier> Wrap(const SettingIdentifier& kroSettingIdWithContext) {
  return OdqSharedPtr<SettingIdentifier>(const_cast<SettingIdentifier*>(&kroSettingIdWithContext), false);
}

}  // namespace

SetOfFeatureIdsInSettingsCache::SetOfFeatureIdsInSettingsCache(const CXString&) : m_apEntries(new Entries()) {}

SetOfFeatureIdsInSettingsCache::SetOfFeatureIdsInSettingsCache(const SetOfFeatureIdsInSettingsCache& kroOther)
    : m_apEntries(new Entries(*kroOther.m_apEntries)) {}

SetOfFeatureIdsInSettingsCache& SetOfFeatureIdsInSettingsCache::operator=(const SetOfFeatureIdsInSettingsCache& kroOther) {
  if (this != &kroOther) *m_apEntries = *kroOther.m_apEntries;
  return *this;
}

SetOfFeatureIdsInSettingsCache::~SetOfFeatureIdsInSettingsCache() = default;

SharedFeatureIdSet SetOfFeatureIdsInSettingsCache::CreateSetOfFeatureIdsFromSettings(
    const Settings& kroSettings, const SettingIdentifier& kroSettingIdWithContext, const ListOfValues* kpoList) {
  SharedFeatureIdSet oSet;
  if (kpoList == nullptr) {
    if (!kroSettingIdWithContext.IsLeafListOfValuesParentSetting()) {
      const SettingId& kroLeaf = kroSettingIdWithContext.GetSetting();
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
    if (poFound == nullptr) return oSet;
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
  if (SharedFeatureIdSet* poHit = m_apEntries->oCache.CheckCacheEntry(Wrap(kroSettingIdWithContext))) return *poHit;
  const SharedFeatureIdSet oBuilt = CreateSetOfFeatureIdsFromSettings(kroSettings, kroSettingIdWithContext, kpoList);
  AddCacheEntry(OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(kroSettingIdWithContext)), oBuilt);
  return oBuilt;
}

SharedFeatureIdSet SetOfFeatureIdsInSettingsCache::GetOrAddEmptySet(const SettingIdentifier& kroSettingIdWithContext,
                                                                    const SharedFeatureIdSet::FeatureIdSet& krsetFeatures) {
  SharedFeatureIdSet oSet;
  if (SharedFeatureIdSet* poHit = m_apEntries->oCache.CheckCacheEntry(Wrap(kroSettingIdWithContext)))
    oSet = *poHit;
  else
    AddCacheEntry(OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(kroSettingIdWithContext)), oSet);
  oSet.GetSetRef().insert(krsetFeatures.begin(), krsetFeatures.end());
  return oSet;
}

SharedFeatureIdSet SetOfFeatureIdsInSettingsCache::RemoveFeatureFromSet(const SettingIdentifier& kroSettingIdWithContext,
                                                                        const FeatureId& kroFeature) {
  SharedFeatureIdSet oSet;
  if (SharedFeatureIdSet* poHit = m_apEntries->oCache.CheckCacheEntry(Wrap(kroSettingIdWithContext)))
    oSet = *poHit;
  else
    AddCacheEntry(OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(kroSettingIdWithContext)), oSet);
  SharedFeatureIdSet::FeatureIdSet& rset = oSet.GetSetRef();
  auto it = rset.find(kroFeature.GetFeatureEnum());
  if (it != rset.end()) rset.erase(it);
  return oSet;
}

void SetOfFeatureIdsInSettingsCache::RemoveEntry(const SettingIdentifier& kroSettingIdWithContext) {
  FeatureListCacheType::CacheMapType& rmap = m_apEntries->oCache.GetMap();
  auto it = rmap.find(Wrap(kroSettingIdWithContext));
  if (it != rmap.end()) rmap.erase(it);
}

SharedFeatureIdSet SetOfFeatureIdsInSettingsCache::GetDataCopy(const SettingIdentifier& kroSettingIdWithContext) const {
  const FeatureListCacheType::CacheMapType& kromap = m_apEntries->oCache.GetMap();
  auto it = kromap.find(Wrap(kroSettingIdWithContext));
  return it != kromap.end() ? it->second.first : SharedFeatureIdSet();
}

void SetOfFeatureIdsInSettingsCache::AddCacheEntry(OdqSharedPtr<SettingIdentifier>&& rrshpsidKey,
                                                   const SharedFeatureIdSet& kroSet) {
  m_apEntries->oCache.AddCacheEntry(rrshpsidKey, kroSet);
  rrshpsidKey = OdqSharedPtr<SettingIdentifier>();
}

size_t SetOfFeatureIdsInSettingsCache::GetNumberOfEntries() const { return m_apEntries->oCache.GetEntryCount(); }
