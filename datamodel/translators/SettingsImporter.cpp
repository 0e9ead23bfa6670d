#include "SettingsImporter.h"

#include "Attribute.h"
#include "AttributeFilter.h"
#include "AttributeValue.h"
#include "ListValue.h"
#include "ListValueIterator.h"
#include "Settings.h"

namespace {

bool IsListSyntax(AttributeValue::AttributeValueEnum eSyntax) {
  return eSyntax == AttributeValue::AVTE_LISTOFVALUES || eSyntax == AttributeValue::AVTE_LISTOFATTRIBUTES;
}

}  // namespace

SettingsImporter::SettingsImporter(OdqUniquePtr<AttributeFilter> apoFilter, Settings& roSettings)
    : SettingsImporter(std::move(apoFilter), roSettings, SettingIdentifier(), false, roSettings.GetRootList()) {}

SettingsImporter::SettingsImporter(OdqUniquePtr<AttributeFilter> apoFilter, Settings& roSettings,
                                   const SettingIdentifier& kroStartingList, bool,
                                   ListValue& roDestinationList)
    : m_apoFilter(std::move(apoFilter)),
      m_roSettings(roSettings),
      m_oStartingList(kroStartingList),
      m_roDestinationList(roDestinationList) {}

SettingsImporter::~SettingsImporter() = default;

void SettingsImporter::ImportSettings(const Settings& kroSource) { ImportSettings(kroSource.GetRootList(), false); }

void SettingsImporter::ImportSettings(const ListValue& kroListToImport, bool fApplyOnlySpecifiedSettings) {
  ImportAttributeList(m_oStartingList, m_roDestinationList, kroListToImport, fApplyOnlySpecifiedSettings);
}

void SettingsImporter::ImportAttributeList(const SettingIdentifier& kroList, ListValue& roDestination,
                                           const ListValue& kroSource, bool fApplyOnlySpecifiedSettings) {
  const bool fFiltering = m_apoFilter && !m_apoFilter->IsNoFiltering();
  const bool fOnlySpecified =
      fApplyOnlySpecifiedSettings ||
      (fFiltering && m_apoFilter->m_eUnspecifiedAttributePolicy == AttributeFilter::E_ALLOW_ONLY_SPECIFIED);
  if (roDestination.IsSpecified() != kroSource.IsSpecified() && !(fOnlySpecified && !kroSource.IsSpecified()))
    roDestination.SetIsSpecified(kroSource.IsSpecified());
  for (OdqUniquePtr<ListValueIterator> apIt = kroSource.GetIterator(); kroSource.IsValid(*apIt);
       kroSource.Increment(*apIt)) {
    const Attribute& kroMember = kroSource.GetAttribute(*apIt);
    const AttributeValue& kroValue = kroMember.GetAttributeValue();
    if (fOnlySpecified && !kroValue.IsSpecified()) continue;
    const SettingIdentifier oMember =
        m_roSettings.GetUpdatedContextForAttribute(kroList, kroMember.GetAttributeId(), false);
    if (fFiltering && !m_apoFilter->MayParticipateInImport(oMember, kroValue.IsList())) continue;
    const bool fIsListOfValues = kroValue.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES;
    // A list of plain items replaces the target's items.
    if (fIsListOfValues && !IsListSyntax(oMember.GetSyntax())) {
      m_roSettings.SetValue(oMember, kroValue.Clone());
      continue;
    }
    m_roSettings.SetValueHelperUnderFilter(oMember, kroValue.Clone(), !fIsListOfValues, fApplyOnlySpecifiedSettings,
                                           m_apoFilter.get());
  }
}
