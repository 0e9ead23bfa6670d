/*
 * Answers state queries by normalising the setting, looking up its feature information at the host
 * and reading the state from it. Without a host or a matching feature information, the queries
 * fall back to a default state instead of failing. Aliases are a separate store that the queries
 * do not read.
 */
#include "StateInfoManagerMkII.h"

#include "FeatureInfo.h"
#include "IConstraintEngineMkIIHost.h"
#include "InterpretedState.h"
#include "OptionBaseFeatureInfo.h"

namespace {

// Each call builds a new object, so changing one returned default cannot affect another.
OdqSharedPtr<InterpretedState> DefaultState() {
  return OdqSharedPtr<InterpretedState>(new InterpretedState(false, CXString(), CXString()));
}

// The feature in its context: a leaf item 0 stands for the list's template.
SettingIdentifier WithoutLeafItemZero(const SettingIdentifier& kroSetting) {
  if (!kroSetting.IsLeafAListOfValuesItemIdWithValueOfZero()) return kroSetting;
  const auto& krvPairs = kroSetting.GetFeatIndexPairs();
  SettingIdentifier oResult;
  for (size_t i = 0; i < krvPairs.size(); ++i) {
    const auto& krPair = krvPairs[i];
    // Only the last pair loses its item; items further up still identify the context. The pairs
    // (a, 2), (b, 0) become a with item 2 followed by b without an item.
    const bool fKeepItem = i + 1 < krvPairs.size() && krPair.second != SettingIdentifier::kNoItemIndex;
    // The first pair starts the path and has no parent, whereas later pairs extend the result
    // built so far.
    if (i == 0)
      oResult = fKeepItem ? SettingIdentifier(krPair.first, static_cast<unsigned int>(krPair.second))
                          : SettingIdentifier(krPair.first);
    else
      oResult = fKeepItem ? SettingIdentifier(oResult, krPair.first, static_cast<unsigned int>(krPair.second))
                          : SettingIdentifier(oResult, krPair.first);
  }
  return oResult;
}

}  // namespace

// Orders by first setting, then value number, then second setting. Two records that tie on all
// three count as the same one in the set, so a new member that should tell records apart must be
// added here too.
bool StateInfoManagerMkII::AliasRecord::operator<(const AliasRecord& kroOther) const {
  if (oSetting < kroOther.oSetting) return true;
  if (kroOther.oSetting < oSetting) return false;
  if (oValue.GetValueEnum() != kroOther.oValue.GetValueEnum()) return oValue.GetValueEnum() < kroOther.oValue.GetValueEnum();
  return oSetting2 < kroOther.oSetting2;
}

StateInfoManagerMkII::StateInfoManagerMkII(IConstraintEngineMkIIHost* poHost) : m_poHost(poHost) {}
StateInfoManagerMkII::~StateInfoManagerMkII() = default;

OdqSharedPtr<FeatureInfo> StateInfoManagerMkII::FindFeatureInfo(const SettingIdentifier& kroSetting) const {
  // A manager without a host treats every setting as unconstrained.
  if (m_poHost == nullptr) return OdqSharedPtr<FeatureInfo>();
  return m_poHost->GetFeatureInfo(WithoutLeafItemZero(kroSetting), false);
}

OdqSharedPtr<InterpretedState> StateInfoManagerMkII::GetInterpretedState(const SettingIdentifier& kroSetting) {
  const OdqSharedPtr<FeatureInfo> shpoInfo = FindFeatureInfo(kroSetting);
  return shpoInfo ? shpoInfo->GetFeatureState() : DefaultState();
}

OdqSharedPtr<InterpretedState> StateInfoManagerMkII::GetUnspecifiedInterpretedState(const SettingIdentifier& kroSetting) {
  const OdqSharedPtr<FeatureInfo> shpoInfo = FindFeatureInfo(kroSetting);
  return shpoInfo ? shpoInfo->GetUnspecifiedInterpretedState() : DefaultState();
}

void StateInfoManagerMkII::GetOptionInterpretedStates(const SettingIdentifier& kroSetting,
                                                      const std::vector<ValueId>& krvValues, VecStateType& rvoStates,
                                                      bool fFlag, CXString& rcsInfoText, CXString& rcsCbrText) {
  const OdqSharedPtr<FeatureInfo> shpoInfo = FindFeatureInfo(kroSetting);
  if (!shpoInfo) {
    // One default per requested value keeps the appended states in step with the order of the
    // values. Both text references stay untouched on this path.
    for (size_t i = 0; i < krvValues.size(); ++i) rvoStates.push_back(DefaultState());
    return;
  }
  // Only option features have per-value states.
  auto* poOption = dynamic_cast<OptionBaseFeatureInfo*>(shpoInfo.get());
  if (poOption == nullptr) return;
  std::vector<InterpretedState> vStates;
  // The combined messages go back to the caller (an option capability keeps them).
  poOption->GetInterpretedStatesOfValues(krvValues, vStates, fFlag, rcsInfoText, rcsCbrText);
  // States are appended, so entries already in the caller's vector remain.
  for (const InterpretedState& kroState : vStates) rvoStates.push_back(OdqSharedPtr<InterpretedState>(new InterpretedState(kroState)));
}

void StateInfoManagerMkII::AddOptionConstrAlias(const SettingIdentifier& kroSetting, const ValueId& kroValue,
                                                const SettingIdentifier& kroSetting2, const ValueId& kroValue2) {
  // The second value serves only as the key and is not stored in the record. The first alias for a
  // number creates its set, and registering the same alias again changes nothing.
  m_mapAliases[kroValue2.GetValueEnum()].insert(AliasRecord{kroSetting, kroValue, kroSetting2});
}
