/*
 * Makes sure that a collection that becomes specified in the current settings also holds the
 * members its capabilities require. Once enforcement has been started, each notification bundle is
 * filtered down to specified collections, and the path of each is translated into the form the
 * capabilities use. The walk then fills in the missing members and descends into required
 * collections, following the settings path and the capabilities path side by side. It works on the
 * settings and capabilities handed to it, so it does not depend on the registration.
 */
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
#include "ListOfAttributes.h"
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
constexpr unsigned int kMaxRequiredFeatureDepth = 16;

// A collection as the capabilities know it: a context collection of the job
// ticket stands for the feature it is the context of.
SettingIdentifier RequiredFeaturesCapabilitiesParent(const SettingIdentifier& kroSetting) {
  // The path is rebuilt feature by feature: only context features are exchanged, and the order and
  // item indexes are kept.
  SettingIdentifier oParent;
  for (const auto& krPair : kroSetting.GetFeatIndexPairs()) {
    const FeatureId oFeature(krPair.first);
    OdqUniquePtr<FeatureId> apoContextOf;
    // A context feature for which no counterpart is found keeps its own feature in the path.
    if (oFeature.IsQtsyContextFeature())
      apoContextOf = oFeature.TryToGetParentFeatureCorrespondingToThisContextFeature();
    const DataModelIds::tagFeatureEnum keFeature =
        apoContextOf ? apoContextOf->GetFeatureEnum() : krPair.first;
    // The marker for "no index" must not reach the unsigned cast, where it would pass for an item
    // number.
    if (krPair.second == SettingIdentifier::kNoItemIndex)
      oParent.PushFeature(keFeature);
    else
      oParent.PushFeature(keFeature, static_cast<unsigned int>(krPair.second));
  }
  return oParent;
}
}  // namespace

// Keeps references only, so all three objects must outlive the handler. Nothing is observed until
// StartEnforcingRequiredFeatures is called.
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

// To be called once per handler; the flag lets the checks here and in ProcessNotification report a
// call out of order.
void RequiredFeatureHandler::RegisterForChangeNotifications() {
  X_ASSERT((!m_fRegisteredForChanges), u"Already registered, but registering again. Check logic.");
  // Watches every feature, since a collection of any kind may have required members;
  // ProcessNotification sorts out those that are not collections.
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
  // A notification that does not arrive in a bundle is ignored.
  if (kpoBundle == nullptr) return;
  // The enforcement's changes go out together, after the walk.
  DeferSettingsNotifications oDefer;
  oDefer.Defer(m_roCurrentSettings.GetSettingsContext());
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const FeatureChangeNotification* pNotification =
        dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    X_VERIFY(pNotification);
    // An entry of another kind is reported and passed over, and the rest of the bundle is still
    // handled.
    if (pNotification == nullptr) continue;
    const SettingIdentifier& kroSetting = pNotification->GetSettingIdWithContext();
    const FeatureId oLeaf(kroSetting.GetLeafFeatureEnum());
    // An item of a list is judged by the syntax of the entries, anything else by the syntax of the
    // feature as a whole. One entry of a list of collections therefore passes the test below,
    // while the list itself does not.
    const AttributeValue::AttributeValueEnum eSyntax =
        kroSetting.IsLeafAListOfValuesItemId() ? oLeaf.GetSyntax() : oLeaf.GetUniqueSyntax();
    // Being specified is asked of the settings at this moment, so a collection that is no longer
    // specified gets no members.
    if (eSyntax != AttributeValue::AVTE_LISTOFATTRIBUTES || !m_roCurrentSettings.IsSpecified(kroSetting))
      continue;
    RequiredFeaturesSettingsValidation(m_roCurrentSettings, m_roCapabilities, kroSetting,
                                       RequiredFeaturesCapabilitiesParent(kroSetting), true, nullptr);
  }
}

// A source collection, where given, tells which members are already provided and need no filling
// in. With fApply false no setting is written.
void RequiredFeatureHandler::RequiredFeaturesSettingsValidation(
    Settings& roSettings, CapabilitiesManager& roCapabilities, const SettingIdentifier& kroSettingsParent,
    const SettingIdentifier& kroCapabilitiesParent, bool fApply,
    const ListOfAttributes* kpoSourceCollection) {
  EnforceInParent(roSettings, roCapabilities, kroSettingsParent, kroCapabilitiesParent, fApply,
                  kpoSourceCollection, 0);
}

// One level of the walk. Two parents are carried because the same collection can have a context
// feature in the settings path and the ordinary feature in the capabilities path.
void RequiredFeatureHandler::EnforceInParent(Settings& roSettings, CapabilitiesManager& roCapabilities,
                                             const SettingIdentifier& kroSettingsParent,
                                             const SettingIdentifier& kroCapabilitiesParent, bool fApply,
                                             const ListOfAttributes* kpoSourceCollection,
                                             unsigned int uiDepth) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_REQUIRED_FEATURES_ENFORCEMENT, CXString(__FILE__),
      CXString(u"RequiredFeatureHandler::RequiredFeaturesSettingsValidation"), static_cast<DWORD>(__LINE__),
      false, kroSettingsParent.GetDumpDisplayString()));
  // The first call has depth 0, so depths 0 to 15 are enforced and a call at depth 16 is reported
  // and ends. Members already set further up remain.
  if (uiDepth >= kMaxRequiredFeatureDepth) {
    X_UNREACHABLE(u"Required features nest deeper than %u levels at %s; the rest is not enforced.",
                  kMaxRequiredFeatureDepth, kroSettingsParent.GetDumpDisplayString());
    return;
  }
  // Deferred at each level too, so that a walk entered without ProcessNotification also holds its
  // notifications back.
  DeferSettingsNotifications oDefer;
  oDefer.Defer(roSettings.GetSettingsContext());
  // Covers the direct members of this parent only; deeper requirements come from the recursion. A
  // null list means nothing is required.
  const auto kshpvRequired = roCapabilities.GetRequiredFeaturesForThisParentOnly(kroCapabilitiesParent);
  if (!kshpvRequired) return;
  for (const OdqSharedPtr<const FeatureId>& krshpoFeature : *kshpvRequired) {
    const FeatureId& kroFeature = *krshpoFeature;
    // Status features are passed over even when the capabilities list them as required.
    if (kroFeature.GetStatusFlagEnum() == DataModelIds::E_IS_STATUS) continue;
    const AttributeValue::AttributeValueEnum keUnique = kroFeature.GetUniqueSyntax();
    const AttributeValue::AttributeValueEnum keSyntax = kroFeature.GetSyntax();
    // A list whose entries are not collections.
    const bool kfPlainList =
        keUnique == AttributeValue::AVTE_LISTOFVALUES && keSyntax != AttributeValue::AVTE_LISTOFATTRIBUTES;
    const Attribute* kpoInSource =
        kpoSourceCollection != nullptr ? kpoSourceCollection->FindAttribute(kroFeature) : nullptr;
    // A member the source specifies is left alone, and its own contents are not descended into. A
    // plain list needs the closer look below, because it can be specified and still be empty.
    if (kpoInSource != nullptr && kpoInSource->GetAttributeValue().IsSpecified()) {
      if (!kfPlainList) continue;
      const AttributeValue& kroValueOfInterest = kpoInSource->GetAttributeValue();
      // The list is read further down, so a value of another type is reported and skipped before
      // that.
      if (kroValueOfInterest.GetAttributeValueType() != AttributeValue::AVTE_LISTOFVALUES) {
        X_ASSERT((AttributeValue::AVTE_LISTOFVALUES == kroValueOfInterest.GetAttributeValueType()),
                 u"We've already established that the unique syntax for this feature is AVTE_LISTOFVALUES, "
                 u"but the "
                 u"AttributeValue (%s) is something else! %s",
                 kroValueOfInterest.GetDumpDisplayString(true).GetLpcwstr(),
                 kroSettingsParent.GetDumpDisplayString().GetLpcwstr());
        continue;
      }
      // One entry is enough to meet the requirement; a list with 0 entries counts as missing and
      // goes on to be filled.
      if (kroValueOfInterest.GetListValue().GetSize() > 0) continue;
    }
    if (!fApply) continue;
    SettingIdentifier oMember =
        roSettings.GetUpdatedContextForAttribute(kroSettingsParent, kroFeature, false);
    // A plain list is met through its first entry, so the write goes to item 0 and not to the list
    // as a whole.
    if (kfPlainList) oMember.PushListOfValuesItemId(0);
    // An existing member becomes specified; a missing one takes its default.
    const bool kfSpecified = true;
    roSettings.SetValueHelper(oMember, OdqUniquePtr<AttributeValue>(), &kfSpecified, false, false, nullptr);
    // Only a single collection is entered; a list of collections is not. The source described this
    // level alone, so none is passed on and the required members below are all enforced.
    if (keUnique != AttributeValue::AVTE_LISTOFVALUES && keSyntax == AttributeValue::AVTE_LISTOFATTRIBUTES)
      EnforceInParent(roSettings, roCapabilities, oMember,
                      roSettings.GetUpdatedContextForAttribute(kroCapabilitiesParent, kroFeature, true), true,
                      nullptr, uiDepth + 1);
  }
}
