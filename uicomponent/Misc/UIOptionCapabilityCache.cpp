/*
 * Holds one feature's option capability as a snapshot and answers message questions by scanning
 * its options. The constructor and refresh() replace the snapshot and the other methods read it;
 * while it is null, no option counts as carrying a message. getRestrictionMessage mixes two ages
 * of data: the feature's own state is read anew, the options' answers come from the snapshot, so
 * refresh() has to follow a model change if both are to agree.
 */
#include "UIOptionCapabilityCache.h"

#include "DataModelFeatureServices.h"
#include "InterpretedState.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"

UIOptionCapabilityCache::UIOptionCapabilityCache(const SettingIdentifier& kroFeature, DataModelFeatureServices& roServices)
    : m_oFeature(kroFeature), m_roServices(roServices) {
  refresh();
}

UIOptionCapabilityCache::~UIOptionCapabilityCache() = default;

void UIOptionCapabilityCache::refresh() {
  // A pointer taken earlier from getOptionCapability() must not be used after this, because the
  // capability behind it is replaced.
  m_apoCapability = m_roServices.GetOptionFeature(m_oFeature).GetOptionCapabilities();
}

void UIOptionCapabilityCache::getRestrictionMessage(CXString& rcsText, bool fRestrictionOnly) {
  rcsText = CXString();
  OdqUniquePtr<const OptionCapability> apoFresh = m_roServices.GetOptionFeature(m_oFeature).GetOptionCapabilities();
  if (!apoFresh) return;
  const InterpretedState& kroState = apoFresh->GetInterpretedState();
  // If only an option is restricted, the feature's own restriction text may be empty. Its
  // information text is then passed over, and the combined texts below fill the gap.
  if (kroState.HasCbrBtnMsg() || hasAnyOptionRestrictionMessage())
    rcsText = kroState.GetCbrBtnMsg();
  else if (!fRestrictionOnly)
    rcsText = kroState.GetInfoBtnMsg();
  if (!rcsText.IsEmpty() || !m_apoCapability) return;
  rcsText = m_apoCapability->GetCombinedOptionCbrButtonMsg();
  if (rcsText.IsEmpty() && !fRestrictionOnly) rcsText = m_apoCapability->GetCombinedOptionInfoButtonMsg();
}

bool UIOptionCapabilityCache::hasOptionRestrictionMessage(int iValue) const {
  if (!m_apoCapability) return false;
  for (int i = 0; i < m_apoCapability->GetNumberOfValues(); ++i) {
    const OptionWithState& kro = m_apoCapability->GetOptionWithState(static_cast<unsigned int>(i));
    if (kro.GetValueId().GetValueEnum() == iValue) return kro.GetInterpretedState().HasCbrBtnMsg();
  }
  return false;
}

bool UIOptionCapabilityCache::hasAnyOptionRestrictionMessage() const {
  if (!m_apoCapability) return false;
  for (int i = 0; i < m_apoCapability->GetNumberOfValues(); ++i)
    if (m_apoCapability->GetOptionWithState(static_cast<unsigned int>(i)).GetInterpretedState().HasCbrBtnMsg())
      return true;
  return false;
}

bool UIOptionCapabilityCache::hasInfoMessage(const InterpretedState& kroState) const {
  if (kroState.HasInfoBtnMsg()) return true;
  if (!m_apoCapability) return false;
  for (int i = 0; i < m_apoCapability->GetNumberOfValues(); ++i)
    if (m_apoCapability->GetOptionWithState(static_cast<unsigned int>(i)).GetInterpretedState().HasInfoBtnMsg())
      return true;
  return false;
}
