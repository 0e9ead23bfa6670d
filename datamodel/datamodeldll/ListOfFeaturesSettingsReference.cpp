#include "ListOfFeaturesSettingsReference.h"

#include "Attribute.h"
#include "FeatureId.h"
#include "ListOfValues.h"
#include "ListOfValuesIterator.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "Settings.h"

ListOfFeaturesSettingsReference::ListOfFeaturesSettingsReference(const Settings& kroSettings,
                                                                 const SettingIdentifier& kroSettingIdWithContext)
    : ListOfFeaturesSettingsReference(kroSettings, kroSettingIdWithContext, nullptr, false) {}

ListOfFeaturesSettingsReference::ListOfFeaturesSettingsReference(const Settings& kroSettings,
                                                                 const SettingIdentifier& kroSettingIdWithContext,
                                                                 ListOfValues* poList, bool fInUnspecified)
    : m_kpoSettings(&kroSettings),
      m_apoSettingIdWithContext(new SettingIdentifier(kroSettingIdWithContext)),
      m_shpoEmptyList(new ListOfValues()),
      m_poListOfValuesRoot(poList != nullptr ? poList : m_shpoEmptyList.get()),
      m_fInUnspecified(fInUnspecified),
      m_fSetsAreBuilt(false) {
  AssertIsValid();
}

ListOfFeaturesSettingsReference::ListOfFeaturesSettingsReference(const ListOfFeaturesSettingsReference& kroOther)
    : m_kpoSettings(kroOther.m_kpoSettings),
      m_apoSettingIdWithContext(kroOther.m_apoSettingIdWithContext
                                    ? new SettingIdentifier(*kroOther.m_apoSettingIdWithContext)
                                    : nullptr),
      m_shpoEmptyList(kroOther.m_shpoEmptyList),
      m_poListOfValuesRoot(kroOther.m_poListOfValuesRoot),
      m_fInUnspecified(kroOther.m_fInUnspecified),
      m_fSetsAreBuilt(kroOther.m_fSetsAreBuilt),
      m_oIndexedSets(kroOther.m_oIndexedSets) {
  AssertIsValid();
}

ListOfFeaturesSettingsReference& ListOfFeaturesSettingsReference::operator=(const ListOfFeaturesSettingsReference& kroOther) {
  if (this == &kroOther) return *this;
  m_kpoSettings = kroOther.m_kpoSettings;
  m_apoSettingIdWithContext.reset(kroOther.m_apoSettingIdWithContext
                                       ? new SettingIdentifier(*kroOther.m_apoSettingIdWithContext)
                                       : nullptr);
  m_shpoEmptyList = kroOther.m_shpoEmptyList;
  m_poListOfValuesRoot = kroOther.m_poListOfValuesRoot;
  m_fInUnspecified = kroOther.m_fInUnspecified;
  m_fSetsAreBuilt = kroOther.m_fSetsAreBuilt;
  m_oIndexedSets = kroOther.m_oIndexedSets;
  AssertIsValid();
  return *this;
}

ListOfFeaturesSettingsReference::~ListOfFeaturesSettingsReference() = default;

void ListOfFeaturesSettingsReference::AssertIsValid() const {
  X_ASSERT((0 != m_kpoSettings),
           u"This class should always be constructed with a valid Settings object, but this member is NULL! Talk to "
           u"Selvo if you see this assertion.");
  X_ASSERT((0 != m_apoSettingIdWithContext.get()),
           u"This class should always be constructed with a valid SettingIdWithContext object, but this member is NULL! "
           u"Talk to Selvo if you see this assertion.");
  X_ASSERT((0 != m_shpoEmptyList.get()),
           u"This class should always have a valid empty list object, but this member is NULL! Talk to Selvo if you see "
           u"this assertion.");
  X_ASSERT((0 != m_poListOfValuesRoot),
           u"This class should always have a valid list object to point to, but this member is NULL! Talk to Selvo if "
           u"you see this assertion.");
  if (m_kpoSettings == nullptr) return;
  X_ASSERT(((0 != m_kpoSettings) && ((DataModelIds::SETTINGS_CAPABILITIES == m_kpoSettings->GetSettingsContext().GetSettingsInstanceId().GetSettingsEnum()) ||
                                     (DataModelIds::SETTINGS_CBRS == m_kpoSettings->GetSettingsContext().GetSettingsInstanceId().GetSettingsEnum()) ||
                                     (DataModelIds::SETTINGS_TEMP == m_kpoSettings->GetSettingsContext().GetSettingsInstanceId().GetSettingsEnum()))),
           u"This class is expected to always reference the Settings object in CapabilitiesManager, but it's being used "
           u"with %s! Talk to Selvo if you see this assertion.",
           m_kpoSettings->GetSettingsContext().GetSettingsInstanceDebugString().GetLpcwstr());
}

bool ListOfFeaturesSettingsReference::IsEmpty() const {
  return m_fSetsAreBuilt ? m_oIndexedSets.AreAllEmpty() : m_poListOfValuesRoot->IsEmpty();
}

uint64_t ListOfFeaturesSettingsReference::GetSize() const {
  return m_fSetsAreBuilt ? m_oIndexedSets.GetTotalSize() : m_poListOfValuesRoot->GetSize();
}

SharedFeatureIdIndexedSets& ListOfFeaturesSettingsReference::GetAsNonConstSharedFeatureIdIndexedSets() const {
  if (m_fSetsAreBuilt) return m_oIndexedSets;
  Settings& roSettings = const_cast<Settings&>(*m_kpoSettings);
  const SharedFeatureIdSet oCached =
      roSettings.GetFeatureListCaches().GetSetOfFeatureIds(*m_kpoSettings, *m_apoSettingIdWithContext, m_poListOfValuesRoot);
  m_oIndexedSets = SharedFeatureIdIndexedSets(oCached);
  m_fSetsAreBuilt = true;
  return m_oIndexedSets;
}

const SharedFeatureIdIndexedSets& ListOfFeaturesSettingsReference::GetAsSharedFeatureIdIndexedSets() const {
  return GetAsNonConstSharedFeatureIdIndexedSets();
}

bool ListOfFeaturesSettingsReference::IsFeatureIdInList(const FeatureId& kroFeature) const {
  return GetAsSharedFeatureIdIndexedSets().IsFeatureIdInAnySet(kroFeature);
}

bool ListOfFeaturesSettingsReference::IsFeatureIdInList(OdqSharedPtr<const FeatureId>& rshpoFeature) const {
  return GetAsSharedFeatureIdIndexedSets().IsFeatureIdInAnySet(rshpoFeature);
}

void ListOfFeaturesSettingsReference::GetVectorOfFeatures(std::vector<FeatureId>& rvFeatures) const {
  rvFeatures.clear();
  if (m_fSetsAreBuilt) {
    for (unsigned int i = 0; i < m_oIndexedSets.GetNumSharedFeatureIdSets(); ++i)
      for (const OdqSharedPtr<const FeatureId>& krshp : m_oIndexedSets.GetSharedFeatureIdSetRef(i).GetSetRef())
        rvFeatures.push_back(*krshp);
    return;
  }
  rvFeatures.reserve(m_poListOfValuesRoot->GetSize());
  for (unsigned int i = 0; i < m_poListOfValuesRoot->GetSize(); ++i) {
    const AttributeValue& kroValue = m_poListOfValuesRoot->GetAttributeByIndex(i).GetAttributeValue();
    X_ASSERT((AttributeValue::AVTE_OPTION == kroValue.GetAttributeValueType()),
             u"Somehow a member of this list is the wrong type (%s)! We were expecting AVTE_OPTION.",
             kroValue.GetTypeDebugDisplayString().GetLpcwstr());
    if (AttributeValue::AVTE_OPTION != kroValue.GetAttributeValueType()) continue;
    rvFeatures.push_back(static_cast<const OptionValue&>(kroValue).GetFeatureIdValue());
  }
}

void ListOfFeaturesSettingsReference::AddFeaturesAtSpecificIndex(SharedFeatureIdSet& roSet, unsigned int uiIndex) {
  SharedFeatureIdIndexedSets& roSets = GetAsNonConstSharedFeatureIdIndexedSets();
  if (uiIndex >= roSets.GetNumSharedFeatureIdSets()) {
    roSets.SetSharedFeatureIdSet(roSet, uiIndex);
    return;
  }
  SharedFeatureIdSet& roTarget = roSets.GetSharedFeatureIdSetRef(uiIndex);
  roTarget.GetSetRef().insert(roSet.GetSetRef().begin(), roSet.GetSetRef().end());
}

bool ListOfFeaturesSettingsReference::HasAtLeastOneFeatureInCommon(const ListOfFeaturesSettingsReference& kroOther) const {
  return !GetAsSharedFeatureIdIndexedSets().GetIntersection(kroOther.GetAsSharedFeatureIdIndexedSets()).IsEmpty();
}

bool ListOfFeaturesSettingsReference::RemoveFeatureIdFromList(const FeatureId& kroFeature) {
  ListOfValuesIterator oIterator(0);
  for (; m_poListOfValuesRoot->IsValidListOfValues(oIterator); ++oIterator.m_uiPosition) {
    const Attribute& kroItem = m_poListOfValuesRoot->GetListOfValuesAttribute(oIterator);
    if (static_cast<const OptionValue&>(kroItem.GetAttributeValue()).GetFeatureIdValue().GetFeatureEnum() !=
        kroFeature.GetFeatureEnum())
      continue;
    m_poListOfValuesRoot->DeleteAttributeAtIterator(oIterator);
    m_fSetsAreBuilt = false;
    m_oIndexedSets = SharedFeatureIdIndexedSets();
    return true;
  }
  return false;
}
