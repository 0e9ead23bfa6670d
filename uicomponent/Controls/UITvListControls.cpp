/*
 * Drives two drop-down items of a property sheet whose selection mirrors one setting in the data
 * model. initializeOptItem has to run first, because selection, lookup and activation all index
 * into the option arrays it builds. activate registers the setting and brings the item up to date,
 * notifications refresh it later, and a user's choice goes back through the data updater. Texts,
 * parameters and type structure are members because the sheet's structures hold raw pointers into
 * them.
 */
#include "UITvListControls.h"

#include "BooleanCapability.h"
#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "CommonPropertySheetUi.h"
#include "DataModelFeatureServices.h"
#include "FeatureRef.h"
#include "IDataUpdater.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "ListOfFeaturesRef.h"
#include "OrdanDebugMsg.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"

namespace {

constexpr int32_t kiTvListActionDialog = 27;
constexpr int32_t kiTvListActionSheet = 37;

// pData borrows the buffer of the text, so the string has to outlive the parameter and must not be
// reassigned while the item is in use.
void FillTvListParam(OPTPARAM& rParam, const CXString& krcsText, const UITvOptionRecord& krOption) {
  rParam = OPTPARAM{};
  rParam.cbSize = sizeof(OPTPARAM);
  rParam.pData = const_cast<LPWSTR>(krcsText.GetLpcwstr());
  // The step through uint32_t prevents sign extension: on a 64-bit build an icon of -1 becomes
  // 0xFFFFFFFF and not a value with all 64 bits set.
  rParam.IconID = static_cast<ULONG_PTR>(static_cast<uint32_t>(krOption.iIcon));
  rParam.lParam = krOption.iValue;
}

}  // namespace

UITvPointsComboControl::UITvPointsComboControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor,
                                               IDataUpdater* pDataUpdater, DataModelFeatureServices* pFeatureServices,
                                               UIDataDrivenStringGenerator* pStringGenerator)
    : UITvControl(krData, pEventProcessor, pDataUpdater, pFeatureServices, pStringGenerator) {}

UITvPointsComboControl::~UITvPointsComboControl() = default;

void UITvPointsComboControl::initializeOptItem(_OPTITEM* pItem) {
  UITvControl::initializeOptItem(pItem);
  m_iCount = m_krData.getOptionCount();
  // With no options one blank entry is still allocated, while the count given to the type stays 0.
  m_apoParams = std::make_unique<OPTPARAM[]>(static_cast<size_t>(std::max(m_iCount, 1)));
  m_vTexts.clear();
  // Each parameter takes a pointer into a string of this vector during the loop. Without the
  // reserve a later push_back could reallocate, move the strings and leave earlier pointers
  // dangling.
  m_vTexts.reserve(static_cast<size_t>(m_iCount));
  for (int32_t i = 0; i < m_iCount; ++i) {
    m_vTexts.push_back(optionText(m_krData.getOption(i)));
    FillTvListParam(m_apoParams[i], m_vTexts.back(), m_krData.getOption(i));
  }
  m_apoType = std::make_unique<OPTTYPE>();
  fillOptType(*m_apoType, TVOT_COMBOBOX, m_iCount, m_apoParams.get());
  m_csName = definitionName();
  fillOptItem(pItem, m_csName, m_apoType.get());
  // This comes last because the lookup searches the parameters filled above.
  pItem->Sel = GetValueFromDataModel(0);
}

// Yields 0 for a wildcard or without feature services, so a caller that must tell a real 0 from no
// value passes pfSpecified. Others may pass null.
int UITvPointsComboControl::modelValue(bool* pfSpecified) {
  int iValue = 0;
  bool fSpecified = false;
  if (!isWildcard() && m_pFeatureServices != nullptr)
    fSpecified = m_pFeatureServices->GetIntegerFeature(m_oSetting).GetValue(iValue, DataModelIds::E_UNSUPPORTED_OK);
  if (pfSpecified != nullptr) *pfSpecified = fSpecified;
  return iValue;
}

// Searches in order, so the first of several entries with the same value wins. With the values 10,
// 20, 20 a request for 20 gives 1, and a request for 15 gives -1.
int UITvPointsComboControl::getOptionIndexByData(LPARAM lData) const {
  for (int i = 0; i < m_iCount; ++i)
    if (m_apoParams[i].lParam == lData) return i;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Requested data %ld not associated with any option; returning -1",
              static_cast<long>(lData));
  return -1;
}

// Maps the model's integer to an index. With entries 10, 20, 30 and a model value of 20, selection
// 1 is kept by the early exit and selection 0 is looked up and becomes 1. A specified 25 gives -1.
// A wildcard or an unspecified setting that gets past the early exit gives 0.
LONG_PTR UITvPointsComboControl::GetValueFromDataModel(LONG_PTR lSelection) {
  bool fSpecified = false;
  const int kiValue = modelValue(&fSpecified);
  const auto* kpRecord = static_cast<const UITvPointsComboRecord*>(m_krData.getKindRecord());
  // This flag turns off the early exit. It matters when entries share a value: with 5, 5 and
  // selection 1 the exit keeps 1, while the lookup moves it to 0.
  const bool kfAlways = kpRecord != nullptr && kpRecord->bAlwaysLookUp != 0;
  if (lSelection >= 0 && lSelection < m_iCount && m_apoParams[lSelection].lParam == kiValue && !kfAlways) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Old value == new value, so no action taken");
    return lSelection;
  }
  if (isWildcard()) return 0;
  if (!fSpecified) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Feature %d is not specified, selection set to 0", getLeafFeature());
    return 0;
  }
  const int kiIndex = getOptionIndexByData(kiValue);
  if (kiIndex < 0) return -1;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Feature %d is specified, value is %d and selection set to %d",
              getLeafFeature(), kiValue, kiIndex);
  return kiIndex;
}

// Returns the strongest change found: 0 for none, 1 for a moved selection, 2 for an option enabled
// again, or the result of updateItemState if that is larger.
LONG UITvPointsComboControl::activate() {
  if (isWildcard() || m_pOptItem == nullptr) return 0;
  registerSetting(u"UITvPointsComboControl");
  LONG lResult = 0;
  bool fSpecified = false;
  // An unspecified setting whose value matches no entry keeps the present selection here, whereas
  // GetValueFromDataModel answers 0 for it.
  const int kiIndex = getOptionIndexByData(modelValue(&fSpecified));
  // A value no entry carries selects none, as a notification of it does.
  const LONG_PTR klIndex = kiIndex >= 0 ? kiIndex : fSpecified ? -1 : m_pOptItem->Sel;
  if (klIndex != m_pOptItem->Sel) {
    m_pOptItem->Sel = klIndex;
    m_pOptItem->Flags |= OPTIF_CHANGED;
    lResult = 1;
  }
  for (int i = 0; i < m_iCount; ++i)
    if ((m_apoParams[i].Flags & OPTPF_DISABLED) != 0) {
      // The complement is computed as an int, so the cast brings it back to the width of the flag
      // byte.
      m_apoParams[i].Flags &= static_cast<BYTE>(~OPTPF_DISABLED);
      m_pOptItem->Flags |= OPTIF_CHANGED;
      lResult = 2;
    }
  return std::max(lResult, updateItemState());
}

// Takes back the registration made in activate, so both must use the same name.
LONG UITvPointsComboControl::deactivate() {
  unregisterSetting(u"UITvPointsComboControl");
  return 0;
}

// Sel is an index, while the model wants the value behind it: with entries 10, 20, 30 a selection
// of 2 writes 30. A selection of -1 stands for no entry and writes nothing.
LONG UITvPointsComboControl::processSelectionChange(_OPTITEM* pCurrentItem, HWND) {
  if (isWildcard() || !isOwnItem(pCurrentItem) || m_pOptItem == nullptr || m_pDataUpdater == nullptr) return 0;
  const LONG_PTR klSel = m_pOptItem->Sel;
  if (klSel < 0 || klSel >= m_iCount) return 0;
  m_pDataUpdater->updateIntegerValue(m_oSetting, static_cast<int>(m_apoParams[klSel].lParam));
  return 0;
}

// The item is marked changed for every bundle that readBundle accepts, even when the selection
// stays where it was.
void UITvPointsComboControl::ProcessNotification(const INotification& kroNotification, unsigned int) {
  UITvChanges oChanges;
  if (!readBundle(kroNotification, oChanges) || m_pOptItem == nullptr) return;
  if (oChanges.fValue) m_pOptItem->Sel = GetValueFromDataModel(m_pOptItem->Sel);
  if (oChanges.fState) updateItemState();
  m_pOptItem->Flags |= OPTIF_CHANGED;
}

void UITvPointsComboControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITvPointsComboControl dump");
}

UITvBooleanComboControl::UITvBooleanComboControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor,
                                                 IDataUpdater* pDataUpdater, DataModelFeatureServices* pFeatureServices,
                                                 UIDataDrivenStringGenerator* pStringGenerator)
    : UITvControl(krData, pEventProcessor, pDataUpdater, pFeatureServices, pStringGenerator) {}

UITvBooleanComboControl::~UITvBooleanComboControl() = default;

// Unlike the integer list this one has a fixed size of two. Actions and their parameters are
// copied into arrays with the same index as the options, so that a selection leads straight to its
// action.
void UITvBooleanComboControl::initializeOptItem(_OPTITEM* pItem) {
  UITvControl::initializeOptItem(pItem);
  m_apoParams = std::make_unique<OPTPARAM[]>(kiOptionCount);
  // A definition with fewer than two options leaves the rest empty.
  const UITvOptionRecord koEmpty{0, 0, 0, 0, 0};
  for (int i = 0; i < kiOptionCount; ++i) {
    const UITvOptionRecord& krOption = i < m_krData.getOptionCount() ? m_krData.getOption(i) : koEmpty;
    m_acsTexts[i] = i < m_krData.getOptionCount() ? optionText(krOption) : CXString();
    FillTvListParam(m_apoParams[i], m_acsTexts[i], krOption);
    m_aiActions[i] = krOption.iAction;
    m_aiActionParameters[i] = krOption.iActionParameter;
  }
  m_apoType = std::make_unique<OPTTYPE>();
  fillOptType(*m_apoType, TVOT_COMBOBOX, kiOptionCount, m_apoParams.get());
  m_csName = requestedName();
  fillOptItem(pItem, m_csName, m_apoType.get());
  pItem->Sel = GetValueFromDataModel(0);
  const auto* kpRecord = static_cast<const UITvBooleanRecord*>(m_krData.getKindRecord());
  m_fPushButton = kpRecord != nullptr && kpRecord->bPushButton != 0;
  if (m_fPushButton) attachEmptyExtPush(UIDecodeTextField(kpRecord->pushButtonTitle));
}

// A wildcard or absent feature services read as false, which callers cannot tell from a stored
// false.
bool UITvBooleanComboControl::modelValue() {
  bool fValue = false;
  if (!isWildcard() && m_pFeatureServices != nullptr)
    m_pFeatureServices->GetBooleanFeature(m_oSetting).GetValue(fValue, DataModelIds::E_UNSUPPORTED_OK);
  return fValue;
}

// Any nonzero lParam counts as true here and the first match wins. With 0 and 1, true gives index
// 1; with 0 and 0, true gives -1.
int UITvBooleanComboControl::indexOf(bool fValue) const {
  for (int i = 0; i < kiOptionCount; ++i)
    if ((m_apoParams[i].lParam != 0) == fValue) return i;
  return -1;
}

// When no entry stands for the model's value the passed selection is kept, where the integer list
// would answer -1.
LONG_PTR UITvBooleanComboControl::GetValueFromDataModel(LONG_PTR lSelection) {
  const bool kfValue = modelValue();
  if (isWildcard() || (lSelection >= 0 && lSelection < kiOptionCount && (m_apoParams[lSelection].lParam != 0) == kfValue)) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Old value == new value, so no action taken");
    return lSelection;
  }
  const int kiIndex = indexOf(kfValue);
  return kiIndex >= 0 ? kiIndex : lSelection;
}

// The extended button is usable while the selected option has an action. Since this reads Sel,
// callers have to set the selection first.
void UITvBooleanComboControl::updatePushButtonState() {
  if (!m_fPushButton || m_pOptItem == nullptr) return;
  const LONG_PTR klSel = m_pOptItem->Sel;
  const bool kfEnable = klSel >= 0 && klSel < kiOptionCount && m_aiActions[klSel] != 0;
  const DWORD kdwBefore = m_pOptItem->Flags;
  if (kfEnable)
    m_pOptItem->Flags &= ~OPTIF_EXT_DISABLED;
  else
    m_pOptItem->Flags |= OPTIF_EXT_DISABLED;
  // Comparing with the earlier flags avoids a redraw request when the button was already in the
  // right state.
  if (kdwBefore != m_pOptItem->Flags) m_pOptItem->Flags |= OPTIF_CHANGED;
}

// Its own rule: enabled while not both read-only and state-only, and the
// Boolean is specified.
LONG UITvBooleanComboControl::updateBooleanState() {
  if (isWildcard() || m_pFeatureServices == nullptr || m_pOptItem == nullptr) return 0;
  const OdqUniquePtr<FeatureRef> kapoFeature = m_pFeatureServices->GetFeature(m_oSetting);
  const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapoFeature ? kapoFeature->GetCapabilities() : nullptr;
  if (!kapoCaps) return 0;
  // Either capability alone does not disable the item: a read-only feature that is not state-only
  // stays enabled as long as it is specified.
  const bool kfEnabled = !(kapoCaps->IsReadOnly() && kapoCaps->IsStateOnlyFeature()) && kapoFeature->IsSpecified();
  // m_fEnabled remembers the state last applied, so repeated notifications with the same outcome
  // change nothing and return 0.
  if (kfEnabled == m_fEnabled) return 0;
  setItemDisabled(!kfEnabled);
  m_fEnabled = kfEnabled;
  updatePushButtonState();
  return 1;
}

LONG UITvBooleanComboControl::activate() {
  if (isWildcard() || m_pOptItem == nullptr) return 0;
  registerSetting(u"UITvBooleanComboControl");
  LONG lResult = 0;
  const int kiIndex = indexOf(modelValue());
  if (kiIndex >= 0 && kiIndex != m_pOptItem->Sel) {
    m_pOptItem->Sel = kiIndex;
    m_pOptItem->Flags |= OPTIF_CHANGED;
    lResult = 1;
  }
  // Runs after the selection has been settled, and also when it did not move, so the button is
  // right from the first activation on.
  updatePushButtonState();
  return std::max(lResult, updateBooleanState());
}

LONG UITvBooleanComboControl::deactivate() {
  unregisterSetting(u"UITvBooleanComboControl");
  return 0;
}

// Puts the selection back after a dialog or sheet was declined. This works because the updater has
// not been called at that point, so the model still holds the old value.
void UITvBooleanComboControl::revert() {
  const int kiIndex = indexOf(modelValue());
  if (kiIndex < 0 || m_pOptItem == nullptr) return;
  m_pOptItem->Sel = kiIndex;
  m_pOptItem->Flags |= OPTIF_CHANGED;
}

// Opens whatever the chosen option asks for before anything is written, so that declining it
// leaves the model untouched.
LONG UITvBooleanComboControl::processSelectionChange(_OPTITEM* pCurrentItem, HWND hwnd) {
  if (isWildcard() || !isOwnItem(pCurrentItem) || m_pOptItem == nullptr) return 0;
  const LONG_PTR klSel = m_pOptItem->Sel;
  if (klSel < 0 || klSel >= kiOptionCount) return 0;
  const bool kfNew = m_apoParams[klSel].lParam == 1;
  if (kfNew == modelValue()) return 0;
  const int32_t kiAction = m_aiActions[klSel];
  const int32_t kiParameter = m_aiActionParameters[klSel];
  // An action whose parameter is 0 opens nothing, and the choice goes straight on to the write
  // below.
  if (kiAction == kiTvListActionDialog && kiParameter != 0 && m_pEventProcessor != nullptr) {
    if (!m_pEventProcessor->displayDialog(kiParameter, m_pFeatureServices->GetFeatures(), hwnd)) {
      revert();
      return 0;
    }
    if (m_fPushButton) {
      m_pOptItem->Flags &= ~OPTIF_EXT_DISABLED;
      m_pOptItem->Flags |= OPTIF_CHANGED;
    }
  } else if (kiAction == kiTvListActionSheet && kiParameter != 0 && m_pEventProcessor != nullptr) {
    if (!m_pEventProcessor->displayPropertySheet(kiParameter, m_pFeatureServices->GetFeatures(), hwnd, nullptr)) {
      revert();
      return 0;
    }
    m_pOptItem->Flags &= ~OPTIF_EXT_DISABLED;
    m_pOptItem->Flags |= OPTIF_CHANGED;
  } else if (kiAction == 0 && m_fPushButton) {
    // The chosen option has no action, so this disables the button.
    updatePushButtonState();
  }
  if (m_pDataUpdater != nullptr) m_pDataUpdater->updateBooleanValue(m_oSetting, kfNew);
  return 0;
}

void UITvBooleanComboControl::ProcessNotification(const INotification& kroNotification, unsigned int) {
  UITvChanges oChanges;
  if (!readBundle(kroNotification, oChanges) || m_pOptItem == nullptr) return;
  if (oChanges.fValue) {
    const LONG_PTR klSel = GetValueFromDataModel(m_pOptItem->Sel);
    // Here the item is marked changed only if the selection really moves, in contrast to the
    // integer list.
    if (klSel != m_pOptItem->Sel) {
      m_pOptItem->Sel = klSel;
      updatePushButtonState();
      m_pOptItem->Flags |= OPTIF_CHANGED;
    }
  }
  if (oChanges.fState) updateBooleanState();
  if (oChanges.fUnspecified && m_pFeatureServices != nullptr) {
    // Only the first entry is affected, and missing capabilities disable it as well.
    const OdqUniquePtr<BooleanCapability> kapoCaps = m_pFeatureServices->GetBooleanFeature(m_oSetting).GetBooleanCapabilities();
    // The reverse of the option list's rule, as the list has always done.
    if (kapoCaps && kapoCaps->GetUnspecifiedInterpretedState().IsDisabled())
      m_apoParams[0].Flags &= static_cast<BYTE>(~OPTPF_DISABLED);
    else
      m_apoParams[0].Flags |= OPTPF_DISABLED;
    m_pOptItem->Flags |= OPTIF_CHANGED;
  }
}

void UITvBooleanComboControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITvBooleanComboControl dump");
}
