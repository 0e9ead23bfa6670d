/*
 * Holds what is known of one feature and derives the rest from its identifier. Whether that has a
 * list-of-values parent is settled in the constructor and decides the unique syntax, while the
 * name for defaults is put together on demand from the unique name.
 */
#include "FeatureDictionaryEntry.h"

#include "FeatureId.h"
#include "OrdanAssert.h"

// The policy values stand in PolicyIndex order, because the getters index the array by it;
// swapping two would compile and mix up the policies. HasListOfValuesParent can be called in the
// initialisers since the base is constructed first. The display string starts as the leaf name, so
// a list item made from a row shows "value" until SetDisplayString changes it.
FeatureDictionaryEntry::FeatureDictionaryEntry(
    const NestedAttributeId& kroId, AttributeValue::AttributeValueEnum eSyntax, DataModelIds::DataModelModeEnum eMode,
    DataModelIds::CapabilitySourceEnum eCapabilitySource, DataModelIds::QtsyDefinedFlagEnum eQtsyDefined,
    DataModelIds::RequiredPolicyEnum eRequired, DataModelIds::ImmutablePolicyEnum eImmutable,
    DataModelIds::StatusFlagEnum eStatus, DataModelIds::JtkfParticipationEnum eJtkf,
    DataModelIds::CodeDrivenFlagEnum eCodeDriven, DataModelIds::DevmodeParticipationEnum eDevmode,
    DataModelIds::SavedSettingsParticipationEnum eSavedSettings,
    DataModelIds::DefaultSettingsParticipationEnum eDefaultSettings,
    DataModelIds::DriverDefaultsParticipationEnum eDriverDefaults, DataModelIds::StockListParticipateEnum eStockList,
    DataModelIds::CapabilitiesValidationPolicyEnum eValidation, DataModelIds::StateOnlyFlagEnum eStateOnly,
    DataModelIds::ParentTypeEnum eParentType, DataModelIds::XxxDefaultFlagEnum eXxxDefault,
    const FeatureIdList& kroSameValues, const QtsySyntax& kroQtsySyntax, const CXString& krcsName)
    : NestedAttributeId(kroId),
      m_eSyntax(eSyntax),
      m_aePolicies{eMode,       eCapabilitySource, eQtsyDefined,    eRequired,  eImmutable,   eStatus,
                   eJtkf,       eCodeDriven,       eDevmode,        eSavedSettings, eDefaultSettings,
                   eDriverDefaults, eStockList,    eValidation,     eStateOnly, eParentType,  eXxxDefault},
      m_oQtsySyntax(kroQtsySyntax),
      m_oSameValues(kroSameValues),
      m_csLeafName(krcsName),
      m_csDisplayString(krcsName),
      m_fListOfValuesParent(HasListOfValuesParent()),
      m_eUniqueSyntax(HasListOfValuesParent() ? AttributeValue::AVTE_LISTOFVALUES : eSyntax) {}

FeatureDictionaryEntry::~FeatureDictionaryEntry() = default;

const FeatureId& FeatureDictionaryEntry::GetFeatureIdRef() const {
  // The cast is unchecked and requires the unique attribute to be a FeatureId, which is what
  // SetListOfValuesParentFromEnum gives a list item as parent.
  return static_cast<const FeatureId&>(GetUniqueAttributeId());
}

DataModelIds::tagFeatureEnum FeatureDictionaryEntry::GetFeatureEnum() const { return GetFeatureIdRef().GetFeatureEnum(); }

const CXString& FeatureDictionaryEntry::GetUniqueFeatureNameForDefaults() const {
  if (GetXxxDefaultFlagEnum() == DataModelIds::E_DOES_NOT_HAVE_XXX_DEFAULT) return GetUniqueFeatureName();
  X_ASSERT((DataModelIds::E_HAS_XXX_DEFAULT == GetXxxDefaultFlagEnum()),
           u"No expecting this name enum value (%ld, 0x%lx) for %s. Perhaps this method needs to be updated.",
           static_cast<LONG>(GetXxxDefaultFlagEnum()), static_cast<LONG>(GetXxxDefaultFlagEnum()),
           GetUniqueFeatureName().GetLpcwstr());
  // Empty means not made yet: a unique name "media" gives "media-default". The write takes no lock
  // and relies on the entry staying with one thread.
  if (m_csNameForDefaults.IsEmpty()) m_csNameForDefaults = GetUniqueFeatureName() + u"-default";
  return m_csNameForDefaults;
}
