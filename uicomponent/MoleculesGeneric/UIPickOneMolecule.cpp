/*
 * Answers the questions common to molecules that pick one value: whether the molecule exists, what
 * state its feature is in, what its current value is and which dialogs its options can open. The
 * constructor leaves the feature at FEAT_ANY, so a derived class must set m_featureId and, for an
 * option feature, call createOptionFeatureHelper before these answers mean anything. State and
 * message queries go to that helper first and fall back on the feature services or on UIMolecule
 * without it. m_fOptionFeature, 1 unless a derived class clears it, marks the feature as an option
 * feature.
 */
#include "UIPickOneMolecule.h"

#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "FeatureRef.h"
#include "InterpretedState.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "UIOptionCapabilityCache.h"
#include "ValueId.h"

UIPickOneMolecule::UIPickOneMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit), m_featureId(DataModelIds::FEAT_ANY) {}

UIPickOneMolecule::~UIPickOneMolecule() { delete m_pOptionFeatureHelper; }

void UIPickOneMolecule::dump() const { UIMolecule::dump(); }

void UIPickOneMolecule::createOptionFeatureHelper() {
  // The old cache goes first, so calling this again after m_featureId changes neither leaks nor
  // keeps a cache of the former feature. With no services or with FEAT_ANY the pointer stays null,
  // which the other methods test for.
  delete m_pOptionFeatureHelper;
  m_pOptionFeatureHelper = nullptr;
  if (m_pFeatureServices == nullptr || m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY) return;
  m_pOptionFeatureHelper = new UIOptionCapabilityCache(m_featureId, *m_pFeatureServices);
}

int UIPickOneMolecule::needsToExist() {
  X_ASSERT_AS(m_featureId.GetLeafFeatureEnum() != DataModelIds::FEAT_ANY,
              "m_featureId.GetLeafFeatureEnum() != FEAT_ANY",
              u"m_featureId.GetLeafFeatureEnum() != FEAT_ANY");
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(m_featureId, true)) return 0;
  if (removeWhenHidden() && GetFeatureState().IsHidden()) return 0;
  return hasTooFewOptions() ? 0 : 1;
}

InterpretedState UIPickOneMolecule::GetFeatureState() {
  // An option feature takes its state from the helper's capability. A Boolean feature, or an
  // option feature without a capability, is asked of the services instead; if that yields nothing,
  // the result is a state built from false and two empty strings.
  if (m_fOptionFeature == 1) {
    X_ASSERT((m_pOptionFeatureHelper != 0), u"(m_pOptionFeatureHelper != 0)");
    if (m_pOptionFeatureHelper != nullptr && m_pOptionFeatureHelper->getOptionCapability() != nullptr)
      return m_pOptionFeatureHelper->getOptionCapability()->GetInterpretedState();
  }
  if (m_pFeatureServices == nullptr) return InterpretedState(false, CXString(), CXString());
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
  return apoCaps ? apoCaps->GetInterpretedState() : InterpretedState(false, CXString(), CXString());
}

bool UIPickOneMolecule::optionIsRestricted(int iValueEnum) {
  if (m_fOptionFeature != 1) return false;
  X_ASSERT((m_pOptionFeatureHelper != 0), u"(m_pOptionFeatureHelper != 0)");
  return m_pOptionFeatureHelper != nullptr && m_pOptionFeatureHelper->hasOptionRestrictionMessage(iValueEnum);
}

bool UIPickOneMolecule::hasInfoButtonMessage(const InterpretedState& kroState) {
  if (m_pOptionFeatureHelper == nullptr) return UIMolecule::hasInfoButtonMessage(kroState);
  return m_pOptionFeatureHelper->hasInfoMessage(kroState);
}

bool UIPickOneMolecule::hasRestrictionMessage(const InterpretedState& kroState) {
  if (m_pOptionFeatureHelper == nullptr) return UIMolecule::hasRestrictionMessage(kroState);
  // The feature counts as restricted as soon as one of its options is, even if its own state
  // carries no message.
  return kroState.HasCbrBtnMsg() || m_pOptionFeatureHelper->hasAnyOptionRestrictionMessage();
}

CXString UIPickOneMolecule::getInfoButtonMessage(InfoButton* pButton) {
  if (m_pOptionFeatureHelper == nullptr) return UIMolecule::getInfoButtonMessage(pButton);
  CXString cs;
  m_pOptionFeatureHelper->getRestrictionMessage(cs, false);
  return cs;
}

SettingIdentifier UIPickOneMolecule::getFeatureId() { return m_featureId; }

int UIPickOneMolecule::getCurrentValueEnum() {
  if (m_fOptionFeature != 1 || m_pFeatureServices == nullptr ||
      m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY)
    return DataModelIds::VAL_UNSPECIFIED;
  ValueId oValue(DataModelIds::VAL_UNSPECIFIED);
  m_pFeatureServices->GetOptionFeature(m_featureId).GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK);
  return oValue.GetValueEnum();
}

bool UIPickOneMolecule::removeWhenHidden() { return false; }
bool UIPickOneMolecule::hasTooFewOptions() { return false; }

void UIPickOneMolecule::collectReachableTargets(SetOfSettingIds& roFeatures, std::set<int>& rsiDialogs,
                                                std::set<int>& rsiSheets) {
  // This one-argument overload is the one UIMolecule declares; the using declaration in the class
  // keeps the three-argument version from hiding it.
  collectReachableTargets(roFeatures);
  collectOptionTargets(rsiDialogs, rsiSheets);
  collectPictureTargets(rsiDialogs, rsiSheets);
}

void UIPickOneMolecule::collectOptionTargets(std::set<int>& rsiDialogs, std::set<int>& rsiSheets) {
  if (m_fOptionFeature != 1 || m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY) return;
  const OptionCapability* kpCaps =
      m_pOptionFeatureHelper != nullptr ? m_pOptionFeatureHelper->getOptionCapability() : nullptr;
  if (kpCaps == nullptr) return;
  for (const UIOptionData* kp : getOptionDataList()) {
    const int kiValue = kp->getValueEnum();
    // The lower bound lets VAL_UNSPECIFIED itself, 5001, through, and the upper one keeps event
    // numbers from being cast to a value. A supported option with action 37 and parameter 12 then
    // adds 12 to rsiSheets; with action 27 it would go to rsiDialogs.
    if (kiValue < DataModelIds::VAL_UNSPECIFIED || kiValue >= DataModelIds::BEGIN_EVENT_ENUMS) continue;
    if (!kpCaps->ValueIsSupported(ValueId(static_cast<DataModelIds::tagValueEnum>(kiValue)))) continue;
    const int kiAction = kp->getAction();
    // 29: the dialog shown until the user turns it off, reachable all the same.
    if (kiAction == 27 || kiAction == 28 || kiAction == 29) rsiDialogs.insert(kp->getActionParameter());
    else if (kp->getAction() == 37) rsiSheets.insert(kp->getActionParameter());
  }
}
