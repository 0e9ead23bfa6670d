#include "RequiredFeatureHandler.h"

#include <memory>
#include <utility>
#include <vector>

#include "Attribute.h"
#include "AttributeValue.h"
#include "BasicExecutionContext.h"
#include "CapabilitiesManager.h"
#include "DataModelObserverInterfaces.h"
#include "DeferSettingsNotifications.h"
#include "ExecutionContextLifetime.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ListValue.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanAssert.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SettingsInstanceId.h"

namespace {
// A capabilities tree that requires a context inside itself would otherwise
// be entered without end.
constexpr unsigned int kMaxRequiredDepth = 16;
}  // namespace

RequiredFeatureHandler::RequiredFeatureHandler(DataModelObserverInterfaces& roObserverInterfaces,
                                               CapabilitiesManager& roCapabilities,
                                               Settings& roCurrentSettings)
    : m_roObserverInterfaces(roObserverInterfaces),
      m_roCapabilities(roCapabilities),
      m_roCurrentSettings(roCurrentSettings),
      m_fRegisteredForChanges(false) {}

RequiredFeatureHandler::~RequiredFeatureHandler() = default;

void RequiredFeatureHandler::Dump(bool) const {}

void RequiredFeatureHandler::StartEnforcingRequiredFeatures() {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_START_ENFORCING_REQUIRED_FEATURES, CXString(__FILE__),
      CXString(u"RequiredFeatureHandler::StartEnforcingRequiredFeatures"), static_cast<DWORD>(__LINE__),
      false, CXString(u"RequiredFeatureHandler::StartEnforcingRequiredFeatures")));
  RegisterForChangeNotifications();
}

void RequiredFeatureHandler::RegisterForChangeNotifications() {
  X_ASSERT((!m_fRegisteredForChanges), u"Already registered, but registering again. Check logic.");
  m_roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
      SettingIdentifier(FeatureId(DataModelIds::FEAT_ANY)),
      FeatureChangeId(DataModelIds::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED),
      DataModelIds::OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT);
  m_fRegisteredForChanges = true;
}

void RequiredFeatureHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  X_ASSERT((m_fRegisteredForChanges),
           u"Received a notification even though we think we're not registered. Check logic.");
  const NotificationBundle* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  // The enforcement's changes go out together, after the walk.
  DeferSettingsNotifications oDefer;
  oDefer.Defer(m_roCurrentSettings.GetSettingsContext());
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const FeatureChangeNotification* pNotification =
        dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    X_VERIFY(pNotification);
    if (pNotification == nullptr) continue;
    const SettingIdentifier& kroSetting = pNotification->GetSettingIdWithContext();
    const FeatureId oLeaf(kroSetting.GetLeafFeatureEnum());
    const AttributeValue::AttributeValueEnum eSyntax =
        kroSetting.IsLeafAListOfValuesItemId() ? oLeaf.GetSyntax() : oLeaf.GetUniqueSyntax();
    if (eSyntax != AttributeValue::AVTE_LISTOFATTRIBUTES || !m_roCurrentSettings.IsSpecified(kroSetting))
      continue;
    ListValue* poList = &m_roCurrentSettings.GetRootList();
    if (!kroSetting.IsFeatJob()) {
      bool fInUnspecifiedList = false;
      AttributeValue* poValue =
          m_roCurrentSettings.GetAttributeValuePtr(poList, kroSetting, fInUnspecifiedList);
      if (poValue == nullptr || poValue->GetAttributeValueType() != AttributeValue::AVTE_LISTOFATTRIBUTES)
        continue;
      poList = &poValue->GetListValue();
    }
    RequiredFeaturesSettingsValidation(m_roCurrentSettings, m_roCapabilities, kroSetting, kroSetting, true,
                                       *poList);
  }
}

void RequiredFeatureHandler::RequiredFeaturesSettingsValidation(
    Settings& roSettings, CapabilitiesManager& roCapabilities, const SettingIdentifier& kroListIdWithContext,
    const SettingIdentifier& kroListIdWithoutQtsyContext, bool fApply, ListValue& roList) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_REQUIRED_FEATURES_ENFORCEMENT, CXString(__FILE__),
      CXString(u"RequiredFeatureHandler::RequiredFeaturesSettingsValidation"), static_cast<DWORD>(__LINE__),
      false, kroListIdWithContext.GetDumpDisplayString()));
  DeferSettingsNotifications oDefer;
  oDefer.Defer(roSettings.GetSettingsContext());
  EnforceInList(roSettings, roCapabilities, kroListIdWithContext, kroListIdWithoutQtsyContext, fApply, roList,
                0);
}

void RequiredFeatureHandler::EnforceInList(Settings& roSettings, CapabilitiesManager& roCapabilities,
                                           const SettingIdentifier& kroListIdWithContext,
                                           const SettingIdentifier& kroListIdWithoutQtsyContext, bool fApply,
                                           ListValue& roList, unsigned int uiDepth) {
  if (uiDepth >= kMaxRequiredDepth) {
    X_UNREACHABLE(u"Required features nest deeper than %u levels at %s; the rest is not enforced.",
                  kMaxRequiredDepth, kroListIdWithContext.GetDumpDisplayString());
    return;
  }
  const auto kshpvRequired = roCapabilities.GetRequiredFeaturesForThisParentOnly(kroListIdWithoutQtsyContext);
  if (!kshpvRequired) return;
  for (const OdqSharedPtr<const FeatureId>& krshpoFeature : *kshpvRequired) {
    if (roCapabilities.IsStatusFeature(*krshpoFeature)) continue;
    const SettingIdentifier oChild =
        roSettings.GetUpdatedContextForAttribute(kroListIdWithContext, *krshpoFeature, false);
    const SettingIdentifier oChildWithoutQtsy =
        roSettings.GetUpdatedContextForAttribute(kroListIdWithoutQtsyContext, *krshpoFeature, true);
    const Attribute* kpoMember = roList.FindAttribute(*krshpoFeature);
    if ((kpoMember == nullptr || !kpoMember->GetAttributeValue().IsSpecified()) && fApply) {
      OdqUniquePtr<AttributeValue> apoDefault =
          roSettings.GetSettingsContext().GetSettingsDefaultAttributeValue(
              oChildWithoutQtsy, *krshpoFeature, OdqUniquePtr<ListOfValuesItemId>(), false);
      if (apoDefault) {
        apoDefault->SetIsSpecified(true);
        roSettings.SetValue(oChild, std::move(apoDefault));
      }
    }
    Attribute* poMember = roList.FindAttribute(*krshpoFeature);
    if (poMember != nullptr &&
        poMember->GetAttributeValue().GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES &&
        poMember->GetAttributeValue().IsSpecified())
      EnforceInList(roSettings, roCapabilities, oChild, oChildWithoutQtsy, fApply,
                    poMember->GetAttributeValue().GetListValue(), uiDepth + 1);
  }
}
