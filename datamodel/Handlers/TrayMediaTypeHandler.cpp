/*
 * Links tray changes to the effective media type and supplies tray-type conditions with the trays
 * they match. Notifications are told apart by comparing their setting with the two identifiers
 * that were used to register. A change of the effective media type ends in a recomputation of the
 * registered sets, a tray change in two writes to the current features. Conditions and handler
 * share the same ValSet objects, so a recomputation reaches the conditions without registering
 * them again. The interfaces arrive through separate calls after construction, so the methods that
 * use them check for null first.
 */
#include "TrayMediaTypeHandler.h"

#include <tuple>
#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "ConditionOptions.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "MediaSyncVocabulary.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TrayTypeCondition.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// Built once, on first use. Registering, comparing and unregistering go through this function, so
// the three cannot drift apart.
const SettingIdentifier& TrayHandlerEffectiveMediaType() {
  static const SettingIdentifier koSetting(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                           DM::FEAT_MEDIA_TYPE);
  return koSetting;
}

const SettingIdentifier& TrayHandlerJobInputTray() {
  static const SettingIdentifier koSetting(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY);
  return koSetting;
}

// Whether the set of a tray-type condition holds VAL_UNSPECIFIED, so that
// an unspecified tray meets the condition exactly when its treatment says.
bool TraySetHoldsUnspecified(DM::tagComparisonEnum eComparison,
                             ConditionOptions::TreatmentOfUnspecifiedEnum eTreatment) {
  // For an equal condition the set lists the trays that meet it, so adding unspecified lets an
  // unspecified tray pass. For a not-equal condition it lists the trays that fail, so adding
  // unspecified keeps such a tray out. Other comparisons leave it out of the set.
  if (eComparison == DM::EQUAL_TO) return eTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED;
  if (eComparison == DM::NOT_EQUAL_TO) return eTreatment == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED;
  return false;
}

// These are the properties that ComputeTraysOfCondition works from. A further property that
// influences the set must be added here too, or conditions with different trays would share one
// set. The tray setting is compared by value, not by pointer, and make_tuple copies it, so the key
// does not depend on the shared pointer it was read through.
auto TrayConditionKey(const TrayTypeCondition& kro) {
  return std::make_tuple(*kro.GeInputTrayOptionFeature(), kro.GetTrayType(), kro.GetComparisonEnum(),
                         kro.GetConditionOptions().GetInterpretedTreatmentOfUnspecified());
}

}  // namespace

TrayMediaTypeHandler::TrayMediaTypeHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

TrayMediaTypeHandler::~TrayMediaTypeHandler() = default;

bool TrayMediaTypeHandler::ConditionKeyLess::operator()(
    const OdqSharedPtr<IConditionMkII>& krshpoLeft, const OdqSharedPtr<IConditionMkII>& krshpoRight) const {
  // The casts are unchecked and rely on RegisterTrayTypeCondition, the one place that fills the
  // map, accepting nothing but a TrayTypeCondition.
  return TrayConditionKey(static_cast<const TrayTypeCondition&>(*krshpoLeft)) <
         TrayConditionKey(static_cast<const TrayTypeCondition&>(*krshpoRight));
}

void TrayMediaTypeHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), TrayHandlerEffectiveMediaType(),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_DELAYED);
}

void TrayMediaTypeHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void TrayMediaTypeHandler::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT), TrayHandlerJobInputTray(),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_DELAYED);
}

void TrayMediaTypeHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void TrayMediaTypeHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  FeatureChangeNotification::ForEachInBundle(
      kroNotification, [this](const FeatureChangeNotification& kroChange) {
        const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
        if (HasEffectiveMediaTypeChanged(kroSetting)) {
          UpdateTraysCapabilitiesWithMediaTypes();
        } else if (HasInputTrayChanged(kroSetting)) {
          UpdateEffectiveMediaTypeToReflectTrayChange();
          if (m_pFeatureServices != nullptr) {
            // Reached after any change of the job's tray, even one that left the media type alone
            // because the tray is not a media-type tray. The arguments repeat those of the two
            // registrations. From then on the sets are recomputed only when
            // UpdateTraysCapabilitiesWithMediaTypes is called directly.
            m_pFeatureServices->UnregisterObserver(
                *this, SettingsInstanceId(DM::SETTINGS_CURRENT), TrayHandlerJobInputTray(),
                FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_DELAYED);
            m_pFeatureServices->UnregisterObserver(
                *this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), TrayHandlerEffectiveMediaType(),
                FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_DELAYED);
          }
        }
        return true;
      });
}

bool TrayMediaTypeHandler::HasEffectiveMediaTypeChanged(const SettingIdentifier& kroSetting) {
  return kroSetting == TrayHandlerEffectiveMediaType();
}

bool TrayMediaTypeHandler::HasInputTrayChanged(const SettingIdentifier& kroSetting) {
  return kroSetting == TrayHandlerJobInputTray();
}

void TrayMediaTypeHandler::UpdateTraysCapabilitiesWithMediaTypes() {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  // The order matters: the recomputation reads the supported trays, so the plug-in has to update
  // them first. Sets of conditions on other tray settings are left as they are.
  m_pApplicationFeatureServicesBase->UpdateTraysWithMediaTypes();
  UpdateRegisteredTrayTypeConditions(TrayHandlerJobInputTray());
}

void TrayMediaTypeHandler::UpdateEffectiveMediaTypeToReflectTrayChange() {
  // The pointer cast gives null both before UpdateCurrentSettings has run and for services of
  // another type, so one test covers the two cases.
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poServices == nullptr) return;
  const ValueId koTray =
      poServices->GetFeatures().GetOptionFeatureFromContext(TrayHandlerJobInputTray()).GetValue();
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  // An ordinary tray says nothing about the paper, and "use-ready" is left out even if the plug-in
  // counts it as a media-type tray. In both cases the media type and its state stay untouched.
  if (!m_pApplicationFeatureServicesBase->IsTrayMediaType(koTray) ||
      koTray.GetValueEnum() == DM::VAL_MEDIA_USE_READY)
    return;
  const ValueId koMediaType(GetTrayMediaType(koTray));
  poServices->GetFeatures()
      .GetOptionFeatureFromContext(TrayHandlerEffectiveMediaType())
      .SetValue(koMediaType, true, false);
  poServices->GetFeatures()
      .GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_MEDIA_TYPE_STATE))
      .SetValue(ValueId(DM::VAL_MEDIA_TYPE_STATE_SET_BY_APPLICATION), true, false);
}

DM::tagValueEnum TrayMediaTypeHandler::GetTrayMediaType(const ValueId& kroTray) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return DM::VAL_UNSPECIFIED;
  return m_pApplicationFeatureServicesBase->GetTrayMediaType(kroTray);
}

void TrayMediaTypeHandler::RegisterTrayTypeCondition(TrayTypeCondition& roCondition) {
  // Looked up through a lent pointer; only a new key copies the condition.
  auto it = m_mapConditionValSets.find(OdqSharedPtr<IConditionMkII>(&roCondition, false));
  // The set is computed before the entry is added, and the key is a clone, so the map does not
  // depend on the lifetime of the caller's condition. For example, two conditions with equal keys
  // cause one computation, and the second is simply given the first one's set.
  if (it == m_mapConditionValSets.end()) {
    OdqSharedPtr<ValSet> shpoTrays(new ValSet());
    ComputeTraysOfCondition(*roCondition.GeInputTrayOptionFeature(), roCondition, *shpoTrays);
    it = m_mapConditionValSets.emplace(roCondition.Clone(), shpoTrays).first;
  }
  roCondition.SetValSet(it->second);
}

void TrayMediaTypeHandler::UpdateRegisteredTrayTypeConditions(
    const SettingIdentifier& kroChangedTraySetting) {
  // Only the mapped sets change here. The keys must stay as they are, because the map is ordered
  // by their properties.
  for (auto& [krshpoCondition, rshpoTrays] : m_mapConditionValSets) {
    const auto& kroCondition = static_cast<const TrayTypeCondition&>(*krshpoCondition);
    const OdqSharedPtr<SettingIdentifier> kshpoTraySetting = kroCondition.GeInputTrayOptionFeature();
    if (*kshpoTraySetting != kroChangedTraySetting) continue;
    // The set is refilled, not replaced: registered conditions hold this very object and would go
    // on using the old one after a replacement.
    ComputeTraysOfCondition(*kshpoTraySetting, kroCondition, *rshpoTrays);
  }
}

void TrayMediaTypeHandler::ComputeTraysOfCondition(const SettingIdentifier& kroTraySetting,
                                                   const TrayTypeCondition& kroCondition, ValSet& roTrays) {
  // This call empties the set first, so unspecified can only be added after it.
  GetTraysOfTypes(kroTraySetting, roTrays, kroCondition.GetTrayType());
  if (TraySetHoldsUnspecified(kroCondition.GetComparisonEnum(),
                              kroCondition.GetConditionOptions().GetInterpretedTreatmentOfUnspecified()))
    roTrays.Add(ValueId(DM::VAL_UNSPECIFIED));
}

void TrayMediaTypeHandler::GetTraysOfTypes(const SettingIdentifier& kroTraySetting, ValSet& roTrays,
                                           int32_t iTrayType) {
  // Clearing comes before the early return, so that missing services give an empty set and not the
  // trays of an earlier computation.
  roTrays.Clear();
  // Conditions may register before the model has integrated (a reader
  // without a model): no trays are known then.
  if (m_pCapabilitiesIntegrator == nullptr || m_pApplicationFeatureServicesBase == nullptr) return;
  std::vector<ValueId> vTrays;
  m_pCapabilitiesIntegrator->GetSupportedValues(kroTraySetting, vTrays);
  for (const ValueId& kroTray : vTrays) {
    // Whether unspecified belongs in the set is decided by ComputeTraysOfCondition from the
    // comparison and treatment, not by the list of supported values.
    if (kroTray.GetValueEnum() == DM::VAL_UNSPECIFIED) continue;
    const bool kfMediaTypeTray = m_pApplicationFeatureServicesBase->IsTrayMediaType(kroTray);
    // With supported values unspecified, A (a media-type tray) and B (an ordinary one),
    // TRAY_TYPE_MEDIA_TYPE gives A, TRAY_TYPE_TRAY gives B, and any other number gives nothing.
    if ((iTrayType == TrayTypeCondition::TRAY_TYPE_MEDIA_TYPE && kfMediaTypeTray) ||
        (iTrayType == TrayTypeCondition::TRAY_TYPE_TRAY && !kfMediaTypeTray))
      roTrays.Add(kroTray);
  }
}
