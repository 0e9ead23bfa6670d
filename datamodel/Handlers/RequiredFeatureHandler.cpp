#include "RequiredFeatureHandler.h"

#include <memory>
#include <utility>
#include <vector>

#include "Attribute.h"
#include "AttributeValue.h"
#include "BasicExecutionContext.h"
#include "CapabilitiesManager.h"
#include "DeferSettingsNotifications.h"
#include "ExecutionContextLifetime.h"
#include "FeatureId.h"
#include "ListValue.h"
#include "OrdanAssert.h"
#include "Settings.h"
#include "SettingsContext.h"

namespace {
// A capabilities tree that requires a context inside itself would otherwise
// be entered without end.
constexpr unsigned int kMaxRequiredDepth = 16;
}  // namespace

void RequiredFeatureHandler::RequiredFeaturesSettingsValidation(Settings& roSettings,
                                                                CapabilitiesManager& roCapabilities,
                                                                const SettingIdentifier& kroListIdWithContext,
                                                                const SettingIdentifier& kroListIdWithoutQtsyContext,
                                                                bool fApply, ListValue& roList) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_REQUIRED_FEATURES_ENFORCEMENT, CXString(__FILE__),
      CXString(u"RequiredFeatureHandler::RequiredFeaturesSettingsValidation"), static_cast<DWORD>(__LINE__), false,
      kroListIdWithContext.GetDumpDisplayString()));
  DeferSettingsNotifications oDefer;
  oDefer.Defer(roSettings.GetSettingsContext());
  EnforceInList(roSettings, roCapabilities, kroListIdWithContext, kroListIdWithoutQtsyContext, fApply, roList, 0);
}

void RequiredFeatureHandler::EnforceInList(Settings& roSettings, CapabilitiesManager& roCapabilities,
                                           const SettingIdentifier& kroListIdWithContext,
                                           const SettingIdentifier& kroListIdWithoutQtsyContext, bool fApply,
                                           ListValue& roList, unsigned int uiDepth) {
  if (uiDepth >= kMaxRequiredDepth) {
    X_UNREACHABLE(u"Required features nest deeper than %u levels at %s; the rest is not enforced.", kMaxRequiredDepth,
                  kroListIdWithContext.GetDumpDisplayString());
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
      OdqUniquePtr<AttributeValue> apoDefault = roSettings.GetSettingsContext().GetSettingsDefaultAttributeValue(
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
