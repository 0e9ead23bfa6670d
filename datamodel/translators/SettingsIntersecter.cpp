#include "SettingsIntersecter.h"

#include <utility>
#include <vector>

#include "Attribute.h"
#include "AttributeFilter.h"
#include "AttributeValue.h"
#include "ListValue.h"
#include "ListValueIterator.h"
#include "Settings.h"

SettingsIntersecter::SettingsIntersecter(OdqUniquePtr<AttributeFilter> apoFilter,
                                         const FeaturePolicies&, Settings& roSettings,
                                         const SettingIdentifier& kroStartingList, bool,
                                         ListValue& roDestinationList)
    : m_apoFilter(std::move(apoFilter)),
      m_roSettings(roSettings),
      m_oStartingList(kroStartingList),
      m_roDestinationList(roDestinationList) {}

SettingsIntersecter::~SettingsIntersecter() = default;

void SettingsIntersecter::IntersectSettings(const ListValue* kpoOtherList) {
  IntersectAttributeList(m_oStartingList, m_roDestinationList, kpoOtherList);
}

void SettingsIntersecter::IntersectAttributeList(const SettingIdentifier& kroList, const ListValue& kroDestination,
                                                 const ListValue* kpoOther) {
  // The members are named first: making one unspecified changes no list.
  std::vector<std::pair<SettingIdentifier, const Attribute*>> vMembers;
  for (OdqUniquePtr<ListValueIterator> apIt = kroDestination.GetIterator(); kroDestination.IsValid(*apIt);
       kroDestination.Increment(*apIt)) {
    const Attribute& kroMember = kroDestination.GetAttribute(*apIt);
    vMembers.emplace_back(m_roSettings.GetUpdatedContextForAttribute(kroList, kroMember.GetAttributeId(), false),
                          &kroMember);
  }
  const bool fFiltering = m_apoFilter && !m_apoFilter->IsNoFiltering();
  const bool fUnspecified = false;
  for (const auto& kr : vMembers) {
    const AttributeValue& kroValue = kr.second->GetAttributeValue();
    if (!kroValue.IsSpecified()) continue;
    if (fFiltering && !m_apoFilter->MayParticipateInImport(kr.first, kroValue.IsList())) continue;
    const Attribute* kpoOtherMember = kpoOther != nullptr ? kpoOther->FindAttribute(kr.second->GetAttributeId()) : nullptr;
    const AttributeValue* kpoOtherValue = kpoOtherMember != nullptr ? &kpoOtherMember->GetAttributeValue() : nullptr;
    if (kroValue.IsList() && kpoOtherValue != nullptr && kpoOtherValue->IsList() && kpoOtherValue->IsSpecified()) {
      IntersectAttributeList(kr.first, kroValue.GetListValue(), &kpoOtherValue->GetListValue());
      continue;
    }
    if (kpoOtherValue == nullptr || !kpoOtherValue->IsSpecified() || !kroValue.IsEqual(*kpoOtherValue))
      m_roSettings.SetValueHelper(kr.first, OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
  }
}
