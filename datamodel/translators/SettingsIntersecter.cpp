#include "SettingsIntersecter.h"

#include <utility>
#include <vector>

#include "Attribute.h"
#include "AttributeFilter.h"
#include "AttributeValue.h"
#include "ListValue.h"
#include "ListValueIterator.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "OrdanAssert.h"
#include "Settings.h"

SettingsIntersecter::SettingsIntersecter(OdqUniquePtr<AttributeFilter> apoFilter,
                                         const FeaturePolicies& kroFeaturePolicies, Settings& roSettings,
                                         const SettingIdentifier& kroStartingList, bool,
                                         ListValue& roDestinationList)
    : m_apoFilter(std::move(apoFilter)),
      m_kroFeaturePolicies(kroFeaturePolicies),
      m_roSettings(roSettings),
      m_oStartingList(kroStartingList),
      m_roDestinationList(roDestinationList) {}

SettingsIntersecter::~SettingsIntersecter() = default;

void SettingsIntersecter::IntersectSettings(const ListValue* kpoOtherList) {
  IntersectAttributeList(m_oStartingList, m_roDestinationList, kpoOtherList);
}

bool SettingsIntersecter::IntersectAttributeList(const SettingIdentifier& kroList, const ListValue& kroDestination,
                                                 const ListValue* kpoOther) {
  // The members are named first: making one unspecified changes no list.
  std::vector<std::pair<SettingIdentifier, const Attribute*>> vMembers;
  for (OdqUniquePtr<ListValueIterator> apIt = kroDestination.GetIterator(); kroDestination.IsValid(*apIt);
       kroDestination.Increment(*apIt)) {
    const Attribute& kroMember = kroDestination.GetAttribute(*apIt);
    vMembers.emplace_back(m_roSettings.GetUpdatedContextForAttribute(kroList, kroMember.GetAttributeId(), false),
                          &kroMember);
  }
  bool fDiffers = false;
  for (const auto& kr : vMembers) fDiffers |= IntersectAttributeInstance(kroList, kr.first, *kr.second, kpoOther);
  return fDiffers;
}

bool SettingsIntersecter::IntersectAttributeInstance(const SettingIdentifier& kroParent,
                                                     const SettingIdentifier& kroMember, const Attribute& kroAttribute,
                                                     const ListValue* kpoOther) {
  const AttributeValue& kroValue = kroAttribute.GetAttributeValue();
  const bool fSpecified = kroValue.IsSpecified();
  const bool fIsList = kroValue.IsList();
  if (!fIsList && !fSpecified) return false;
  const bool fFiltering = m_apoFilter && !m_apoFilter->IsNoFiltering();
  if (fFiltering && !m_apoFilter->MayParticipateInImport(kroMember, fIsList)) return false;
  const Attribute* kpoOtherMember = kpoOther != nullptr ? kpoOther->FindAttribute(kroAttribute.GetAttributeId()) : nullptr;
  const AttributeValue* kpoOtherValue = kpoOtherMember != nullptr ? &kpoOtherMember->GetAttributeValue() : nullptr;
  if (!fIsList) {
    if (kpoOtherValue != nullptr && kroValue.IsEqual(*kpoOtherValue)) return false;
  } else if (kpoOtherValue != nullptr && kpoOtherValue->IsList()) {
    const bool fChildDiffers =
        IntersectAttributeList(kroMember, kroValue.GetListValue(), &kpoOtherValue->GetListValue());
    if (!fChildDiffers && !(fSpecified && !kpoOtherValue->IsSpecified())) return false;
  }
  X_ASSERT((kroMember.IsFeatureIdentifier()));
  // A difference that cannot be settled here climbs to the enclosing list:
  // an item of a list of values, a list other than a managed context parent,
  // and a required feature below the top level stay as they are.
  const bool fItem = kroAttribute.GetAttributeId().GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM;
  const bool fFixedList =
      fIsList && !(kroMember.IsFeatureIdentifier() && !kroMember.IsFeatJob() &&
                   FeatureId(kroMember.GetLeafFeatureEnum()).GetParentTypeEnum() == DataModelIds::E_MANAGED_CONTEXT_PARENT);
  const bool fRequiredBelowTop =
      kroMember.IsFeatureIdentifier() && m_kroFeaturePolicies.IsRequired(kroMember, false) && !kroParent.IsFeatJob();
  if (fItem || fFixedList || fRequiredBelowTop) return true;
  const bool fUnspecified = false;
  m_roSettings.SetValueHelper(kroMember, OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
  return false;
}
