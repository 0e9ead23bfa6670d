#include "DataModelIds.h"
#include "SettingsContext.h"

#include "AttributeValue.h"
#include "AttributeValueFactory.h"
#include "DefaultSettings.h"
#include "IDefaultValuesProvider.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "SettingId.h"
#include "SettingIdentifier.h"

SettingsContext::SettingsContext(const SettingsInstanceId& kroInstance, FeatureChangeObserverManager& roFeatureChangeManager,
                                 EventObserverManager& roEventManager, UpgradeServices* poUpgradeServices, bool fReadOnly,
                                 bool fInactive, IAttributeFilterCreator* poAttributeFilterCreator,
                                 IListOfFeaturesNotifier* poListOfFeaturesNotifier,
                                 IDefaultValuesProvider* poDefaultValuesProvider, const FeaturePolicies* kpoFeaturePolicies,
                                 bool fTrackListsPreparedForImport, DataModelIds::IncludeOrExcludeContextsEnum eContextFilter,
                                 IDefaultSettings::DefaultSettingsType eDefaultSettingsType)
    : SettingsNotificationManager(kroInstance, roFeatureChangeManager, roEventManager),
      m_oSettingsInstanceId(kroInstance),
      m_fCreateMissingParentLists(true),
      m_poUpgradeServices(poUpgradeServices),
      m_fReadOnly(fReadOnly),
      m_fInactive(fInactive),
      m_poAttributeFilterCreator(poAttributeFilterCreator),
      m_poListOfFeaturesNotifier(poListOfFeaturesNotifier),
      m_poDefaultValuesProvider(poDefaultValuesProvider),
      m_kpoFeaturePolicies(kpoFeaturePolicies),
      m_fTrackListsPreparedForImport(fTrackListsPreparedForImport),
      m_eContextFilter(eContextFilter),
      m_eDefaultSettingsType(eDefaultSettingsType),
      m_poSupportedFeatureNotificationManager(nullptr) {}

SettingsContext::SettingsContext(const SettingsContext& kroOther)
    : SettingsNotificationManager(kroOther),
      m_oSettingsInstanceId(kroOther.m_oSettingsInstanceId),
      m_fCreateMissingParentLists(kroOther.m_fCreateMissingParentLists),
      m_poUpgradeServices(kroOther.m_poUpgradeServices),
      m_fReadOnly(false),
      m_fInactive(false),
      m_poAttributeFilterCreator(kroOther.m_poAttributeFilterCreator),
      m_poListOfFeaturesNotifier(kroOther.m_poListOfFeaturesNotifier),
      m_poDefaultValuesProvider(kroOther.m_poDefaultValuesProvider),
      m_kpoFeaturePolicies(kroOther.m_kpoFeaturePolicies),
      m_fTrackListsPreparedForImport(kroOther.m_fTrackListsPreparedForImport),
      m_eContextFilter(kroOther.m_eContextFilter),
      m_eDefaultSettingsType(kroOther.m_eDefaultSettingsType),
      m_poSupportedFeatureNotificationManager(kroOther.m_poSupportedFeatureNotificationManager) {}

SettingsContext::~SettingsContext() = default;

CXString SettingsContext::GetSettingsInstanceDebugString() const {
  CXString csName = SettingsInstanceId::GetDebugDisplayString(m_oSettingsInstanceId.GetSettingsEnum());
  if (m_oSettingsInstanceId.GetSettingsEnum() == DataModelIds::SETTINGS_DEFAULT) {
    csName += u" (";
    csName += DefaultSettings::GetDebugDisplayString(m_eDefaultSettingsType);
    csName += u")";
  }
  return csName;
}

OdqUniquePtr<AttributeValue> SettingsContext::GetSettingsDefaultAttributeValue(
    const SettingIdentifier& kroSettingIdWithContext, const SettingId& kroLeaf,
    const OdqUniquePtr<ListOfValuesItemId>& krapItem, bool fRejectUnspecifiedList) const {
  if (m_poDefaultValuesProvider != nullptr) {
    const bool fIsFeature = kroSettingIdWithContext.IsFeatureIdentifier();
    X_VERIFY((kroSettingIdWithContext.IsFeatureIdentifier()),
             u"Only expecting to encounter FeatureIdWithContext when we have a DefaultValueProvider object. Instead we "
             u"encountered %s",
             kroSettingIdWithContext.GetDumpDisplayString().GetLpcwstr());
    if (fIsFeature) {
      OdqUniquePtr<AttributeValue> apDefault = m_poDefaultValuesProvider->GetFeatureDefaultAttributeValue(
          kroSettingIdWithContext, DataModelIds::E_UNSUPPORTED_OK);
      if (apDefault && !(fRejectUnspecifiedList && apDefault->IsList() && !apDefault->IsSpecified())) return apDefault;
    }
  }
  const AttributeValue::AttributeValueEnum eSyntax =
      (kroLeaf.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES && !krapItem) ? AttributeValue::AVTE_LISTOFVALUES
                                                                                    : kroLeaf.GetSyntax();
  OdqUniquePtr<AttributeValue> apValue = AttributeValueFactory().CreateAttributeValue(eSyntax);
  if (!apValue->IsList()) apValue->SetIsSpecified(false);
  return apValue;
}
