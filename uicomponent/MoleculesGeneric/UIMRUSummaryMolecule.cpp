/*
 * Links a target feature to the model's list of recently used entries, which is itself an option
 * feature. While active, a changed choice in that list arrives as a value change and
 * applyMRUSelection copies its display text into the target. The OK and Apply events run the other
 * way: they are answered with an event that asks the model to update the list. The observers for
 * those events are registered at construction and stay through deactivate, while activate and
 * deactivate add and remove the rest as a matching pair. State changes of the target or its
 * companion refresh the summary.
 */
#include "UIMRUSummaryMolecule.h"

#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "IDataUpdater.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "UIEntryControlData.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

constexpr unsigned int kMruEventPriority = 26023;    // OBSERVER_PRIORITY_EVENT_DEFAULT
constexpr unsigned int kMruFeaturePriority = 26018;  // OBSERVER_PRIORITY_FEATURE_DEFAULT
constexpr DM::EventEnum kMruEventUnspecify = static_cast<DM::EventEnum>(21071);  // EVENT_DRIVER_UI_UNSPECIFY
constexpr DM::EventEnum kMruEventPopupOk = static_cast<DM::EventEnum>(21118);
constexpr DM::EventEnum kMruEventUpdateMru = static_cast<DM::EventEnum>(21069);  // EVENT_DRIVER_UI_UPDATE_MRU

}  // namespace

UIMRUSummaryMolecule::UIMRUSummaryMolecule(const _UIMoleculeInitStruct& krInit)
    : UISummaryMolecule(krInit), m_targetFeatureId(DM::FEAT_ANY), m_companionFeatureId(DM::FEAT_ANY) {
  continueConstruction();
}

UIMRUSummaryMolecule::~UIMRUSummaryMolecule() = default;

// Takes the first MRU definition among the controls and ignores later ones. Without one it stops
// early: the target and companion stay FEAT_ANY and no event observer is registered.
void UIMRUSummaryMolecule::continueConstruction() {
  if (m_pMoleculeData != nullptr)
    for (const auto& krap : m_pMoleculeData->getControls())
      if (const auto* p = dynamic_cast<const UIMRUControlData*>(krap.get())) {
        m_pMRUControlData = p;
        break;
      }
  X_ASSERT((m_pMRUControlData));
  if (m_pMRUControlData == nullptr) return;
  const ListOfFeaturesRef koContext = getContext();
  m_targetFeatureId = makeSettingIdentifierFromReference(koContext, m_pMRUControlData->kind().target);
  m_companionFeatureId = makeSettingIdentifierFromReference(koContext, m_pMRUControlData->kind().companion);
  m_mruFeature = m_pMRUControlData->kind().iMRUFeature;
  // For the molecule's whole life: deactivate leaves these.
  if (m_pFeatureServices != nullptr)
    for (DM::EventEnum e : {DM::EVENT_DRIVER_UI_MAIN_OK, DM::EVENT_DRIVER_UI_MAIN_APPLY, kMruEventPopupOk})
      m_pFeatureServices->RegisterObserver(*this, EventId(e), kMruEventPriority);
}

// Built anew on each call from the root feature list. If there are no feature services, the bare
// feature number stands in without any context.
SettingIdentifier UIMRUSummaryMolecule::mruFeatureId() const {
  // At the root of the model, not under the molecule's context.
  return m_pFeatureServices != nullptr ? makeSettingIdentifier(m_pFeatureServices->GetFeatures(), m_mruFeature)
                                       : SettingIdentifier(static_cast<DM::tagFeatureEnum>(m_mruFeature));
}

void UIMRUSummaryMolecule::dump() const { UISummaryMolecule::dump(); }

// Claims control kind 26 as known although nothing is created for it: that definition only carries
// data, which continueConstruction has already read.
bool UIMRUSummaryMolecule::initializeOtherControl(const UIControlData* pDefinition, int, HWND, HFONT, HFONT,
                                                  UIToolTips*) {
  return pDefinition != nullptr && pDefinition->getKind() == 26;
}

// The observers are registered before the base class activates. Each registration here needs its
// twin in deactivate with the same ids, change type and priority, so change both together.
void UIMRUSummaryMolecule::activate() {
  if (m_pFeatureServices != nullptr) {
    m_pFeatureServices->RegisterObserver(*this, EventId(kMruEventUnspecify), kMruEventPriority);
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), m_targetFeatureId,
                                         FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kMruFeaturePriority);
    // FEAT_ANY marks a molecule without a companion, so there is nothing to observe.
    if (m_companionFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
      m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), m_companionFeatureId,
                                           FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kMruFeaturePriority);
    // This observer watches the current settings, not the capabilities, because a chosen entry
    // shows up as a new value of the MRU feature. It leads to applyMRUSelection.
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                         mruFeatureId(),
                                         FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), kMruFeaturePriority);
  }
  UISummaryMolecule::activate();
}

void UIMRUSummaryMolecule::deactivate() {
  if (m_pFeatureServices != nullptr) {
    m_pFeatureServices->UnregisterObserver(*this, EventId(kMruEventUnspecify), kMruEventPriority);
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), m_targetFeatureId,
                                           FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kMruFeaturePriority);
    if (m_companionFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
      m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                                             m_companionFeatureId, FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED),
                                             kMruFeaturePriority);
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                           mruFeatureId(),
                                           FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), kMruFeaturePriority);
  }
  UISummaryMolecule::deactivate();
}

// Copies the chosen entry into the target as text. The MRU value is read first, then the companion
// is marked as specified, and last the target is written by the route its type needs: a string
// takes the text directly, while an option looks its value up by that text. Targets of other types
// are left unchanged.
void UIMRUSummaryMolecule::applyMRUSelection() {
  if (m_pFeatureServices == nullptr || m_pDataUpdater == nullptr) return;
  const SettingIdentifier koMru = mruFeatureId();
  ValueId oValue;
  // An unspecified value means no entry is chosen. This also stops the change that the unspecify
  // event makes to the MRU feature from being written into the target as text.
  if (!m_pFeatureServices->GetOptionFeature(koMru).GetValue(oValue, DM::E_UNSUPPORTED_OK) ||
      oValue.GetValueEnum() == DM::VAL_UNSPECIFIED)
    return;
  if (m_companionFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    if (OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(m_companionFeatureId))
      apo->SetIsSpecified(true, false);
  const CXString kcsText = oValue.GetDisplayString();
  OdqUniquePtr<FeatureRef> apoTarget = m_pFeatureServices->GetFeature(m_targetFeatureId);
  const int kiType = apoTarget ? apoTarget->GetFeatureRefType() : 0;
  if (kiType == FEATURE_REF_STRING_FEATURE)
    m_pDataUpdater->updateStringValue(m_targetFeatureId, kcsText, true);
  else if (kiType == FEATURE_REF_OPTION_FEATURE)
    m_pDataUpdater->setOptionValueByText(m_targetFeatureId, kcsText);
}

// Handles events with a feature, plain events and change bundles in that order. The first two
// return here, so just the bundles travel on to the base class.
void UIMRUSummaryMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  if (m_pFeatureServices == nullptr) return;
  if (const auto* pWithFeature = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification)) {
    if (pWithFeature->GetEventId().GetEventEnum() == kMruEventUnspecify &&
        pWithFeature->GetFeatureEnum() == m_targetFeatureId.GetLeafFeatureEnum()) {
      // With a companion, the companion alone is marked unspecified and the target is not touched;
      // without one, the target itself is. The MRU feature is reset in both cases, so that no old
      // entry remains chosen.
      const SettingIdentifier& kroCleared =
          m_companionFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY ? m_companionFeatureId : m_targetFeatureId;
      if (OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(kroCleared)) apo->SetIsSpecified(false, false);
      m_pFeatureServices->GetOptionFeature(mruFeatureId())
          .SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
    }
    return;
  }
  if (const auto* pEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    const DM::EventEnum keEvent = pEvent->GetEventId().GetEventEnum();
    // The update event names the target feature, so the receiver can tell which list is meant. The
    // request is sent whether or not the molecule is active, since these events are registered for
    // its whole life.
    if (keEvent == DM::EVENT_DRIVER_UI_MAIN_OK || keEvent == DM::EVENT_DRIVER_UI_MAIN_APPLY ||
        keEvent == kMruEventPopupOk)
      m_pFeatureServices->ProcessEvent(EventWithFeatureNotification(EventId(kMruEventUpdateMru), m_targetFeatureId,
                                                                    nullptr));
    // The summary's own events (copy, refresh) do nothing here.
    return;
  }
  const auto* pBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (pBundle == nullptr) return;
  // A bundle can mix value and state changes, so each entry is sorted by its settings instance,
  // and several matching entries repeat the work.
  for (NotificationBundleIterator it = pBundle->GetIterator(); it.MoreNotifications();) {
    const auto* pChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (pChange == nullptr) continue;
    const DM::SettingsEnum keInstance = pChange->GetSettingsInstanceId().GetSettingsEnum();
    if (keInstance == DM::SETTINGS_CURRENT) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification");
          // The leaf feature is compared because other current-value changes may share the bundle,
          // and those must not trigger a write to the target.
          if (pChange->GetSettingIdWithContext().GetLeafFeatureEnum() == m_mruFeature) applyMRUSelection();
    } else if (keInstance == DM::SETTINGS_CAPABILITIES &&
               pChange->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_STATE_CHANGED) {
      updateSummary();
    }
  }
  UISummaryMolecule::ProcessNotification(kroNotification, uiPriority);
}
