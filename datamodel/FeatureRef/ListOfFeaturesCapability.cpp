/*
 * Copies a collection's supported members at construction and sorts them into three job-ticket
 * sets. The copy is filled first because the sorting walks it, and the sets share its member
 * objects. Every later query is answered from these four fields without asking the manager again.
 */
#include "ListOfFeaturesCapability.h"

#include "CapabilitiesManager.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"

ListOfFeaturesCapability::ListOfFeaturesCapability(const SettingIdentifier& kroFeatureIdWithContext,
                                                   const FeaturePolicies& kroFeaturePolicies,
                                                   CapabilitiesManager& roCapabilities,
                                                   IStateInfoManager* poStateInfoManager)
    : CapabilitiesNode(kroFeatureIdWithContext, kroFeaturePolicies, roCapabilities, poStateInfoManager) {
  const SettingIdentifier& krsid = GetFeatureIdWithContextRef();
  const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoSupported = roCapabilities.GetSupportedFeatures(krsid, true);
  // A null answer leaves the copy empty: the count is then 0 and the loop below has nothing to
  // visit.
  if (kshpoSupported) m_oSupportedFeatures = SharedFeatureIdIndexedSets::CreateDeepCopy(*kshpoSupported);
  if (!roCapabilities.IsSupported(SettingIdentifier(DataModelIds::FEAT_PRINT_Jtkf), true, true)) return;

  // A context parent gets the member pushed below it; for any other feature the member takes the
  // place of the leaf, so the policies are asked at the same level.
  const bool kfPushMember = krsid.GetFeatureIdByRef().IsContextParentFeature();
  // The manager itself answers as the policies here, not the kroFeaturePolicies argument.
  const FeaturePolicies& kroJtkfPolicies = roCapabilities;
  const uint32_t kuiSets = m_oSupportedFeatures.GetNumSharedFeatureIdSets();
  for (uint32_t uiSet = 0; uiSet < kuiSets; ++uiSet) {
    for (const OdqSharedPtr<const FeatureId>& kshpoMember :
         m_oSupportedFeatures.GetSharedFeatureIdSetRef(uiSet).GetSetRef()) {
      SettingIdentifier oMember(krsid);
      if (kfPushMember)
        oMember.PushFeature(*kshpoMember);
      else
        oMember.SetFeatureId(*kshpoMember);
      // Three independent questions: one member may land in all three sets, in some or in none.
      if (kroJtkfPolicies.IsLoadedFromJtkf(oMember)) m_oLoadedFromJtkf.GetSetRef().insert(kshpoMember);
      if (kroJtkfPolicies.IsSavedInJtkf(oMember)) m_oSavedInJtkf.GetSetRef().insert(kshpoMember);
      if (kroJtkfPolicies.IsPrintedInJtkf(oMember)) m_oPrintedInJtkf.GetSetRef().insert(kshpoMember);
    }
  }
}

ListOfFeaturesCapability::~ListOfFeaturesCapability() = default;

bool ListOfFeaturesCapability::IsSupported(const FeatureId& kroFeatureId) const {
  return m_oSupportedFeatures.IsFeatureIdInAnySet(kroFeatureId);
}

unsigned int ListOfFeaturesCapability::GetNumberOfFeatures() const {
  return static_cast<unsigned int>(m_oSupportedFeatures.GetTotalSize());
}

const FeatureId& ListOfFeaturesCapability::GetFeatureId(unsigned int uiIndex) const {
  // With sets of 3 and 2 members, index 4 passes the first set with 1 left and gives the second
  // member of the second set. Index 5 has 2 left there, runs out of sets and throws.
  uint64_t ui64Rest = uiIndex;
  const uint32_t kuiSets = m_oSupportedFeatures.GetNumSharedFeatureIdSets();
  for (uint32_t uiSet = 0; uiSet < kuiSets; ++uiSet) {
    const SharedFeatureIdSet& kroSet = m_oSupportedFeatures.GetSharedFeatureIdSetRef(uiSet);
    if (ui64Rest < kroSet.GetSize()) {
      auto it = kroSet.GetSetRef().begin();
      std::advance(it, static_cast<std::ptrdiff_t>(ui64Rest));
      return **it;
    }
    ui64Rest -= kroSet.GetSize();
  }
  X_THROW(ExceptionIndexOutOfBounds,
          u"The supplied index, %ld, is invalid given the number of supported features there are (%ld)!",
          static_cast<LONG>(uiIndex), static_cast<LONG>(GetNumberOfFeatures()));
}

bool ListOfFeaturesCapability::IsLoadedFromJtkf(const FeatureId& kroFeatureId) const {
  return m_oLoadedFromJtkf.IsFeatureIdInSet(kroFeatureId);
}

bool ListOfFeaturesCapability::IsSavedInJtkf(const FeatureId& kroFeatureId) const {
  return m_oSavedInJtkf.IsFeatureIdInSet(kroFeatureId);
}

bool ListOfFeaturesCapability::IsPrintedInJtkf(const FeatureId& kroFeatureId) const {
  return m_oPrintedInJtkf.IsFeatureIdInSet(kroFeatureId);
}
