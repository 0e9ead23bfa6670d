#include "SingleSettingsImportState.h"

#include "Attribute.h"
#include "AttributeFilter.h"
#include "AttributeTranslator.h"
#include "Settings.h"

namespace {
OdqSharedPtr<SetOfSettingIds> NewSet() { return OdqSharedPtr<SetOfSettingIds>(new SetOfSettingIds()); }
}  // namespace

SingleSettingsImportState::SingleSettingsImportState(AttributeTranslator* poTranslator,
                                                     OdqUniquePtr<AttributeFilter> apoFilter,
                                                     Settings& roSettings, ListValue& roDestinationRootList,
                                                     ListValue& roDestinationList)
    : SingleSettingsImportState(poTranslator, std::move(apoFilter), roSettings, roDestinationRootList,
                                SettingIdentifier(DataModelIds::CAPTYPE_NO_MORE_ENUMS), false,
                                roDestinationList) {}

SingleSettingsImportState::SingleSettingsImportState(AttributeTranslator* poTranslator,
                                                     OdqUniquePtr<AttributeFilter> apoFilter,
                                                     Settings& roSettings, ListValue& roDestinationRootList,
                                                     const SettingIdentifier& kroStartingIdentifier,
                                                     bool fParentsUnspecified, ListValue& roDestinationList)
    : m_apoFilter(std::move(apoFilter)),
      m_poTranslator(poTranslator),
      m_shpoChangedSettings(NewSet()),
      m_shpoImportedFeatures(NewSet()),
      m_shpoNewlySpecifiedParents(NewSet()),
      m_shpoSupportedChanged(NewSet()),
      m_shpoRequiredChanged(NewSet()),
      m_shpoUserDefinableChanged(NewSet()),
      m_shpoUnspecifiedByPreparation(NewSet()),
      m_oOriginalFeatureListCache(CXString(u"Original Feature List Cache")),
      m_oNewFeaturesCache(CXString(u"New Features Cache")),
      m_poTimeZoneOffsetAttribute(nullptr),
      m_fReportFilteredFeatures(true),
      m_roSettings(roSettings),
      m_roDestinationRootList(roDestinationRootList),
      m_apoStartingIdentifier(new SettingIdentifier(kroStartingIdentifier)),
      m_fParentsUnspecified(fParentsUnspecified),
      m_roDestinationList(roDestinationList) {
  if (m_poTranslator != nullptr)
    m_poTranslator->SetupBeforeTranslatorImport(m_roSettings.GetSettingsContext(), *m_apoFilter);
}

SingleSettingsImportState::~SingleSettingsImportState() {
  if (m_poTranslator != nullptr)
    m_poTranslator->CleanUpAfterTranslatorImport(m_roSettings.GetSettingsContext(), *m_apoFilter);
  // Members go in reverse order, so the filter (declared first) goes last.
}
