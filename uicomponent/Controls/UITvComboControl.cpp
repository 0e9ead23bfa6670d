/*
 * Presents one data-model setting as a drop-down item in the platform's option tree and writes the
 * user's choice back. initializeOptItem builds the parallel arrays of parameters, actions and
 * action parameters, and the item's Sel indexes all three. A user's choice goes through
 * processSelectionChange, which may ask or open a dialog before the value is kept; changes in the
 * model come back through activateFromModel and ProcessNotification, which move Sel and the
 * disabled flags. Each parameter's lParam holds the model value, the link between list and model
 * in both directions. The capability cache is refreshed before states are read again, and
 * OPTIF_CHANGED marks the item for redrawing.
 */
#include "UITvComboControl.h"

#include "CapabilitiesNode.h"
#include "CommonPropertySheetUi.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "IDataUpdater.h"
#include "InterpretedState.h"
#include "ListOfFeaturesRef.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "TextResourceLoader.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UINeedsToExistOrObserveRequestProcessor.h"
#include "UIOptionCapabilityCache.h"
#include "UIOptionEntry.h"
#include "UIOptionFeatureInitializer.h"
#include "UITvAccountingCheck.h"
#include "UiDesktop.h"
#include "UiWindows.h"
#include "ValueId.h"

#include <string>

namespace {

namespace DM = DataModelIds;
// Building the list, marking it again on activation and counting it in isToBeShown all pass this
// same kind to the initializer, so the three agree on which entries are present.
constexpr int kiTvComboMoleculeKind = 5;

// A further value of the capability in the list: its display string, or,
// where it has none of its own (the dictionary gives its keyword, as for the
// installable units a device reports: "4-trays", "installed"), the library's
// text for the keyword, so that each language words it; a keyword the
// library has no text for reads in words ("4 trays", "Installed").
CXString FurtherValueText(DM::tagValueEnum eValue) {
  const ValueId koValue(eValue);
  const CXString& krcsText = koValue.GetDisplayString();
  // A display string that differs from the keyword is already worded and goes out as it is. An
  // empty one leaves here too, so the text below has at least one character.
  if (!CXString::CXStringEqualsCXString(krcsText, koValue.GetValueName()) || krcsText.IsEmpty()) return krcsText;
  std::u16string str(krcsText.GetLpcwstr());
  static const struct {
    const char16_t* pszKeyword;
    UINT uText;
  } kaKeywordTexts[] = {{u"installed", 2780},
                        {u"not-installed", 5271},
                        {u"manually-installed", 5272},
                        {u"trays-installed", 5273},
                        {u"1-tray", 5274}};
  // Whole keywords are compared before the pattern below. "1-tray" has to be in this table,
  // because the pattern accepts the ending "-trays" only.
  for (const auto& kr : kaKeywordTexts)
    if (str == kr.pszKeyword) return TextResourceLoader::LoadStringW(kr.uText);
  // "N-trays": a count of trays, at most three digits.
  const size_t knDash = str.find(u'-');
  // Without a dash, find gives npos, which fails the limit of 3 before substr could throw on it.
  // For "4-trays" the dash is at 1, the rest is "-trays" and the first non-digit is also at 1, so
  // the text matches; "a4-trays" fails because its first non-digit is at 0.
  if (knDash > 0 && knDash <= 3 && str.substr(knDash) == u"-trays" && str.find_first_not_of(u"0123456789") == knDash) {
    // Digits are taken from the left: "12-trays" gives 1, then 1 * 10 + 2 = 12. Three digits end
    // at 999, so the sum cannot overflow.
    int iTrays = 0;
    for (size_t i = 0; i < knDash; ++i) iTrays = iTrays * 10 + (str[i] - u'0');
    return CXString::FormatString(TextResourceLoader::LoadStringW(5275).GetLpcwstr(), iTrays);
  }
  // Last resort for a keyword with no text: "rear-tray" becomes "rear tray" and then "Rear tray".
  // Only a first letter from a to z is raised; a digit stays.
  for (char16_t& rch : str)
    if (rch == u'-') rch = u' ';
  if (str[0] >= u'a' && str[0] <= u'z') str[0] = static_cast<char16_t>(str[0] - u'a' + u'A');
  return CXString(str.c_str());
}

// The extended push button calls the control of the current item.
LONG TvComboExtPush(_CPSUICBPARAM* pParam) {
  // UserData is the control's own address, stored by initializeOptItem. An item without it has no
  // control to call, and 0 reports that nothing changed.
  if (pParam == nullptr || pParam->pCurItem == nullptr || pParam->pCurItem->UserData == 0) return 0;
  return reinterpret_cast<UITvComboControl*>(pParam->pCurItem->UserData)->processExtendedPush(pParam);
}

// Entries owned for one call of the initializer.
struct TvComboEntries {
  // Each entry has its own allocation, so the raw pointers held in lEntries and returned by add
  // stay valid while this vector grows.
  std::vector<std::unique_ptr<UIOptionEntry>> vOwned;
  UIOptionEntryList lEntries;
  UIOptionEntry* add(const CXString& krcsText, int iValue, bool fEnabled) {
    vOwned.push_back(std::make_unique<UIOptionEntry>());
    vOwned.back()->text = krcsText;
    vOwned.back()->valueEnum = iValue;
    vOwned.back()->enabled = fEnabled;
    lEntries.push_back(vOwned.back().get());
    return vOwned.back().get();
  }
  ~TvComboEntries() {
    // The initializer may append entries of its own: they are freed here.
    for (UIOptionEntry* p : lEntries) {
      // Entries made by add are released by vOwned after this body has run; deleting them here as
      // well would free them twice. Only pointers not found in vOwned are deleted.
      bool fOwned = false;
      for (const auto& kr : vOwned) fOwned = fOwned || kr.get() == p;
      if (!fOwned) delete p;
    }
  }
};

}  // namespace

UITvComboControl::UITvComboControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor,
                                   IDataUpdater* pDataUpdater, DataModelFeatureServices* pFeatureServices,
                                   UIDataDrivenStringGenerator* pStringGenerator)
    : UITvControl(krData, pEventProcessor, pDataUpdater, pFeatureServices, pStringGenerator) {
  // The wildcard stands for no option feature: no capability to keep.
  if (pFeatureServices != nullptr && !isWildcard()) {
    // Both helpers stay null for a wildcard or when there are no feature services, which is why
    // the methods below test them before use.
    m_pOptionFeatureHelper = std::make_unique<UIOptionCapabilityCache>(m_oSetting, *pFeatureServices);
    m_apoRequestProcessor = std::make_unique<UINeedsToExistOrObserveRequestProcessor>(pFeatureServices);
  }
}

UITvComboControl::~UITvComboControl() = default;

const UITvComboRecord* UITvComboControl::comboRecord() const {
  // The cast is unchecked, so the data must describe a combo item. The result can be null, and
  // callers then treat each of the record's switches as off.
  return static_cast<const UITvComboRecord*>(m_krData.getKindRecord());
}

int UITvComboControl::modelValue() const {
  ValueId oValue;
  // A wildcard, absent services and a failed read all give VAL_UNSPECIFIED, so callers need no
  // separate error path. That value finds an entry only if the list has one with the same number.
  if (isWildcard() || m_pFeatureServices == nullptr ||
      !m_pFeatureServices->GetOptionFeature(m_oSetting).GetValue(oValue, DM::E_UNSUPPORTED_OK))
    return DM::VAL_UNSPECIFIED;
  return static_cast<int>(oValue.GetValueEnum());
}

void UITvComboControl::initializeOptItem(_OPTITEM* pItem) {
  UITvControl::initializeOptItem(pItem);
  const UITvComboRecord* kpRecord = comboRecord();
  const bool kfCapabilityValues = kpRecord != nullptr && kpRecord->bCapabilityValues != 0;
  const bool kfShowAll = kpRecord != nullptr && kpRecord->bShowAll != 0;
  // 1-2: the definition's options marked by the capability.
  TvComboEntries oEntries;
  for (int32_t i = 0; i < m_krData.getOptionCount(); ++i)
    oEntries.add(optionText(m_krData.getOption(i)), m_krData.getOption(i).iValue, false);
  // Up to this count, position n in the list belongs to getOption(n). Entries beyond it were
  // appended by the initializer and have no option record, which the loop below relies on to tell
  // the two apart.
  const int kiListed = m_krData.getOptionCount();
  std::vector<UIOptionEntry*> vInOrder;
  if (m_pOptionFeatureHelper != nullptr && m_pOptionFeatureHelper->getOptionCapability() != nullptr &&
      m_pFeatureServices != nullptr)
    UIOptionFeatureInitializer::initializeOptions(oEntries.lEntries, m_oSetting, *m_pFeatureServices,
                                                  *m_pOptionFeatureHelper->getOptionCapability(), kiTvComboMoleculeKind,
                                                  kfCapabilityValues);
  vInOrder.assign(oEntries.lEntries.begin(), oEntries.lEntries.end());
  // 3-4: one parameter per present entry (every entry with show-all).
  m_iOptionCount = 0;
  for (const UIOptionEntry* kp : vInOrder)
    if (kp->visible || kfShowAll) ++m_iOptionCount;
  // At least one slot is allocated even when nothing is to be shown. m_iOptionCount still says 0
  // then, and it is the count, not the array size, that bounds later index checks.
  m_apoParams = std::make_unique<OPTPARAM[]>(static_cast<size_t>(std::max(m_iOptionCount, 1)));
  m_apoActions = std::make_unique<int32_t[]>(static_cast<size_t>(std::max(m_iOptionCount, 1)));
  m_apoActionParameters = std::make_unique<int32_t[]>(static_cast<size_t>(std::max(m_iOptionCount, 1)));
  m_vDisplayStrings.clear();
  int iNext = 0;
  for (size_t n = 0; n < vInOrder.size(); ++n) {
    const UIOptionEntry& krEntry = *vInOrder[n];
    // n runs over all entries, iNext over the shown ones only. If the second of three entries is
    // hidden, the third has n = 2 but iNext = 1, and 1 is the index the platform will report in
    // Sel; the action arrays must therefore be filled by iNext.
    if (!krEntry.visible && !kfShowAll) continue;
    OPTPARAM& rParam = m_apoParams[iNext];
    rParam = OPTPARAM{};
    rParam.cbSize = sizeof(OPTPARAM);
    if (static_cast<int>(n) < kiListed) {
      const UITvOptionRecord& krOption = m_krData.getOption(static_cast<int32_t>(n));
      m_vDisplayStrings.push_back(std::make_unique<CXString>(krEntry.text));
      // Going through uint32_t stops a negative icon number from being sign-extended where
      // ULONG_PTR has 64 bits: -1 becomes 0xFFFFFFFF and not a value with all 64 bits set.
      rParam.IconID = static_cast<ULONG_PTR>(static_cast<uint32_t>(krOption.iIcon));
      rParam.lParam = krOption.iValue;
      m_apoActions[iNext] = krOption.iAction;
      m_apoActionParameters[iNext] = krOption.iActionParameter;
    } else {
      // The text is worked out from the value here, and the entry's own text is not used. Action 0
      // makes a choice of this entry a plain write to the model.
      m_vDisplayStrings.push_back(
          std::make_unique<CXString>(FurtherValueText(static_cast<DM::tagValueEnum>(krEntry.valueEnum))));
      rParam.lParam = krEntry.valueEnum;
      m_apoActions[iNext] = 0;
      m_apoActionParameters[iNext] = 0;
    }
    // The platform gets a borrowed pointer, so m_vDisplayStrings must live as long as the
    // parameters. Its strings are allocated one by one and do not move when the vector grows.
    rParam.pData = const_cast<LPWSTR>(m_vDisplayStrings.back()->GetLpcwstr());
    rParam.Flags = krEntry.enabled ? 0 : OPTPF_DISABLED;
    ++iNext;
  }
  // 5.
  m_apoType = std::make_unique<OPTTYPE>();
  fillOptType(*m_apoType, TVOT_COMBOBOX, m_iOptionCount, m_apoParams.get());
  // 6.
  m_csName = requestedName();
  // 7.
  m_fPushButtonShown = kpRecord != nullptr && kpRecord->bPushButton != 0;
  // The title is kept in a member because the push button's structure only points to its
  // characters.
  m_csComboPushTitle = m_fPushButtonShown ? UIDecodeTextField(kpRecord->pushButtonTitle) : CXString();
  if (m_fPushButtonShown && getLeafFeature() == DM::FEAT_JOB_IDENTIFICATION) {
    // For job identification the button depends on the device: it stays only if the capability
    // supports the custom banner sheet. With no capability it is dropped.
    const OptionCapability* kpCaps =
        m_pOptionFeatureHelper != nullptr ? m_pOptionFeatureHelper->getOptionCapability() : nullptr;
    m_fPushButtonShown = kpCaps != nullptr && kpCaps->ValueIsSupported(ValueId(DM::VAL_JOB_IDENTIFICATION_CUSTOM_BANNER_SHEET));
  }
  if (m_pFeatureServices == nullptr ||
      !m_pFeatureServices->IsFeatureSupported(SettingIdentifier(DM::FEAT_BYPASS_TRAY_MEDIA_TYPE), true))
    m_fPushButtonShown = false;
  // 8.
  fillOptItem(pItem, m_csName, m_apoType.get());
  // TvComboExtPush casts this back to the control, so the control has to outlive the platform's
  // use of the item.
  pItem->UserData = reinterpret_cast<ULONG_PTR>(this);
  // 0 is the fallback: if the model's value is not in the list, the first entry is selected.
  pItem->Sel = GetValueFromDataModel(0);
  if (m_fPushButtonShown) {
    m_apoComboPush = std::make_unique<EXTPUSH>();
    *m_apoComboPush = EXTPUSH{};
    m_apoComboPush->cbSize = sizeof(EXTPUSH);
    // Without this flag the platform adds an ellipsis to the title.
    m_apoComboPush->Flags = EPF_NO_DOT_DOT_DOT;
    m_apoComboPush->pTitle = const_cast<LPWSTR>(m_csComboPushTitle.GetLpcwstr());
    m_apoComboPush->pfnCallBack = &TvComboExtPush;
    pItem->pExtChkBox = m_apoComboPush.get();
    // Tells the platform that the item's extension is a push button and not a check box.
    pItem->Flags |= OPTIF_EXT_IS_EXTPUSH;
    // Has to follow the setting of Sel, since the button's state is read from the selected entry's
    // action.
    applyPushButtonState();
  }
}

int UITvComboControl::getOptionIndexByData(LPARAM lData) const {
  // With duplicate values the first entry wins. Callers must expect -1, which is the normal answer
  // for a model value that the list does not show.
  for (int i = 0; i < m_iOptionCount; ++i)
    if (m_apoParams[i].lParam == lData) return i;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Requested data %ld not associated with any option; returning -1",
              static_cast<long>(lData));
  return -1;
}

LONG_PTR UITvComboControl::GetValueFromDataModel(LONG_PTR lIndex) {
  const UITvComboRecord* kpRecord = comboRecord();
  const bool kfCapabilityValues = kpRecord != nullptr && kpRecord->bCapabilityValues != 0;
  const int kiValue = modelValue();
  // lIndex is both the present selection and the fallback. With values 3, 7, 9 and 7 in the model,
  // index 1 is returned here at once, while index 0 goes on to the search and gives 1. Lists that
  // take the capability's values always go the longer way, so for them an unspecified feature
  // gives 0 even if the entry matched.
  if (lIndex >= 0 && lIndex < m_iOptionCount && m_apoParams[lIndex].lParam == kiValue && !kfCapabilityValues) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Old value == new value, so no action taken");
    return lIndex;
  }
  if (isWildcard()) return 0;
  const OdqUniquePtr<FeatureRef> kapoFeature =
      m_pFeatureServices != nullptr ? m_pFeatureServices->GetFeature(m_oSetting) : nullptr;
  if (!kapoFeature || !kapoFeature->IsSpecified()) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Feature %d is not specified, selection set to 0", getLeafFeature());
    return 0;
  }
  const int kiIndex = getOptionIndexByData(kiValue);
  // A value outside the list leaves the caller's selection as it was.
  if (kiIndex < 0) return lIndex;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Feature %d is specified, value is %d and selection set to %d",
              getLeafFeature(), kiValue, kiIndex);
  return kiIndex;
}

LONG UITvComboControl::applyPushButtonState() {
  if (!m_fPushButtonShown || m_pOptItem == nullptr) return 0;
  const LONG_PTR klSel = m_pOptItem->Sel;
  // The button is usable just when the selected entry has an action. A selection outside the list
  // counts as having none, and the range test keeps the array from being read there.
  const bool kfEnable = klSel >= 0 && klSel < m_iOptionCount && m_apoActions[klSel] != 0;
  const DWORD kdwBefore = m_pOptItem->Flags;
  if (kfEnable)
    m_pOptItem->Flags &= ~OPTIF_EXT_DISABLED;
  else
    m_pOptItem->Flags |= OPTIF_EXT_DISABLED;
  // Nothing is marked when the flag already had the right value. The return value tells
  // activateFromModel whether the item needs redrawing.
  if (kdwBefore == m_pOptItem->Flags) return 0;
  m_pOptItem->Flags |= OPTIF_CHANGED;
  return 1;
}

void UITvComboControl::enablePushButton() {
  if (!m_fPushButtonShown || m_pOptItem == nullptr) return;
  // Enables without looking at the selected entry's action. processSelectionChange calls it once a
  // dialog has been accepted.
  m_pOptItem->Flags &= ~OPTIF_EXT_DISABLED;
  m_pOptItem->Flags |= OPTIF_CHANGED;
}

LONG UITvComboControl::activate() {
  if (isWildcard()) return 0;
  // deactivate unregisters under the same name, so the two literals must be changed together.
  registerSetting(u"UITvComboControl");
  return activateFromModel(false);
}

LONG UITvComboControl::activateFromModel(bool fRefreshRate) {
  if (m_pOptItem == nullptr) return 0;
  LONG lResult = 0;
  // 3.
  const int kiIndex = getOptionIndexByData(modelValue());
  if (kiIndex >= 0 && kiIndex != m_pOptItem->Sel) {
    m_pOptItem->Sel = kiIndex;
    m_pOptItem->Flags |= OPTIF_CHANGED;
    lResult = 1;
  }
  // 4.
  if (applyPushButtonState() != 0) lResult = std::max<LONG>(lResult, 1);
  // 5-6: the options' states afresh.
  X_ASSERT((m_pOptionFeatureHelper != 0), u"(m_pOptionFeatureHelper != 0)");
  if (m_pOptionFeatureHelper != nullptr && m_pFeatureServices != nullptr) {
    m_pOptionFeatureHelper->refresh();
    if (m_pOptionFeatureHelper->getOptionCapability() != nullptr) {
      const UITvComboRecord* kpRecord = comboRecord();
      const bool kfShowAll = !fRefreshRate && kpRecord != nullptr && kpRecord->bShowAll != 0;
      // The capability is applied to scratch entries copied from the shown parameters, so the list
      // keeps its length and order. Entries the initializer appends are not in vMine and are
      // ignored.
      TvComboEntries oEntries;
      std::vector<UIOptionEntry*> vMine;
      for (int i = 0; i < m_iOptionCount; ++i)
        vMine.push_back(oEntries.add(CXString(m_apoParams[i].pData), static_cast<int>(m_apoParams[i].lParam), fRefreshRate));
      UIOptionFeatureInitializer::initializeOptions(oEntries.lEntries, m_oSetting, *m_pFeatureServices,
                                                    *m_pOptionFeatureHelper->getOptionCapability(),
                                                    kiTvComboMoleculeKind,
                                                    kpRecord != nullptr && kpRecord->bCapabilityValues != 0);
      for (int i = 0; i < m_iOptionCount; ++i) {
        const UIOptionEntry& kr = *vMine[static_cast<size_t>(i)];
        // An entry the capability no longer presents keeps its old flag, unless the record shows
        // all. A call with fRefreshRate set leaves show-all out of account.
        if (!kr.visible && !kfShowAll) continue;
        const bool kfDisabled = (m_apoParams[i].Flags & OPTPF_DISABLED) != 0;
        // One side says enabled, the other disabled, so unequal means they already agree: enabled
        // true with disabled false needs no change. Only equal values call for a flip.
        if (kr.enabled != kfDisabled) continue;
        if (kr.enabled)
          m_apoParams[i].Flags &= static_cast<BYTE>(~OPTPF_DISABLED);
        else
          m_apoParams[i].Flags |= OPTPF_DISABLED;
        m_pOptItem->Flags |= OPTIF_CHANGED;
        lResult = 2;
      }
    }
  }
  // 7.
  return std::max(lResult, updateState());
}

LONG UITvComboControl::deactivate() {
  unregisterSetting(u"UITvComboControl");
  return 0;
}

LONG UITvComboControl::updateState() {
  if (isWildcard() || m_pOptItem == nullptr) return 0;
  X_ASSERT((m_pOptionFeatureHelper != 0), u"(m_pOptionFeatureHelper != 0)");
  if (m_pOptionFeatureHelper == nullptr) return 0;
  m_pOptionFeatureHelper->refresh();
  const OptionCapability* kpCaps = m_pOptionFeatureHelper->getOptionCapability();
  if (kpCaps == nullptr) return 0;
  // Being read-only disables the item unless the feature is state-only; a disabled interpreted
  // state does so in either case. A read-only, state-only feature whose state is not disabled
  // therefore stays enabled.
  const bool kfEnabled = !((kpCaps->IsReadOnly() && !kpCaps->IsStateOnlyFeature()) ||
                           kpCaps->GetInterpretedState().IsDisabled());
  // m_fEnabled remembers the last state applied, so a repeated notification does not touch the
  // item again.
  if (kfEnabled == m_fEnabled) return 0;
  setItemDisabled(!kfEnabled);
  applyPushButtonState();
  m_fEnabled = kfEnabled;
  return 1;
}

void UITvComboControl::updateOptionState() {
  X_ASSERT((m_pOptionFeatureHelper != 0), u"(m_pOptionFeatureHelper != 0)");
  if (m_pOptionFeatureHelper == nullptr || m_pOptItem == nullptr) return;
  m_pOptionFeatureHelper->refresh();
  const OptionCapability* kpCaps = m_pOptionFeatureHelper->getOptionCapability();
  if (kpCaps != nullptr)
    for (int i = 0; i < kpCaps->GetNumberOfValues(); ++i) {
      const OptionWithState& kro = kpCaps->GetOptionWithState(static_cast<unsigned int>(i));
      const int kiIndex = getOptionIndexByData(static_cast<LPARAM>(kro.GetValueId().GetValueEnum()));
      // This walks the capability's values, so those not in the list are skipped, and list entries
      // the capability does not name keep their flags. updateOptionStateAfterCapabilityChange
      // treats the latter differently.
      if (kiIndex < 0) continue;
      const bool kfDisabled = kro.GetInterpretedState().IsDisabled();
      if (kfDisabled == ((m_apoParams[kiIndex].Flags & OPTPF_DISABLED) != 0)) continue;
      if (kfDisabled)
        m_apoParams[kiIndex].Flags |= OPTPF_DISABLED;
      else
        m_apoParams[kiIndex].Flags &= static_cast<BYTE>(~OPTPF_DISABLED);
      m_pOptItem->Flags |= OPTIF_CHANGED;
    }
  applyPushButtonState();
}

void UITvComboControl::updateOptionStateAfterCapabilityChange() {
  X_ASSERT((m_pOptionFeatureHelper != 0), u"(m_pOptionFeatureHelper != 0)");
  if (m_pOptionFeatureHelper == nullptr || m_pOptItem == nullptr) return;
  for (int i = 0; i < m_iOptionCount; ++i) {
    m_pOptionFeatureHelper->refresh();
    const OptionCapability* kpCaps = m_pOptionFeatureHelper->getOptionCapability();
    // Here the walk is over the list, and an entry counts as disabled until the capability names
    // its value. A value that has dropped out is thus greyed, and so is the whole list when there
    // is no capability.
    bool fDisabled = true;
    if (kpCaps != nullptr)
      for (int j = 0; j < kpCaps->GetNumberOfValues(); ++j) {
        const OptionWithState& kro = kpCaps->GetOptionWithState(static_cast<unsigned int>(j));
        if (static_cast<LPARAM>(kro.GetValueId().GetValueEnum()) != m_apoParams[i].lParam) continue;
        fDisabled = kro.GetInterpretedState().IsDisabled();
        break;
      }
    if (fDisabled)
      m_apoParams[i].Flags |= OPTPF_DISABLED;
    else
      m_apoParams[i].Flags &= static_cast<BYTE>(~OPTPF_DISABLED);
    m_pOptItem->Flags |= OPTIF_CHANGED;
    applyPushButtonState();
  }
}

void UITvComboControl::updateUnspecifiedState() {
  X_ASSERT((m_pOptionFeatureHelper != 0), u"(m_pOptionFeatureHelper != 0)");
  if (m_pOptionFeatureHelper == nullptr || m_pOptItem == nullptr || m_iOptionCount == 0) return;
  m_pOptionFeatureHelper->refresh();
  const OptionCapability* kpCaps = m_pOptionFeatureHelper->getOptionCapability();
  if (kpCaps == nullptr) return;
  // The state is put on entry 0 whatever its lParam is, matching GetValueFromDataModel, which
  // selects 0 for an unspecified feature. Changing the order of the options changes which entry
  // this affects.
  if (kpCaps->GetUnspecifiedInterpretedState().IsDisabled())
    m_apoParams[0].Flags |= OPTPF_DISABLED;
  else
    m_apoParams[0].Flags &= static_cast<BYTE>(~OPTPF_DISABLED);
  m_pOptItem->Flags |= OPTIF_CHANGED;
}

bool UITvComboControl::isToBeShown() {
  if (isWildcard()) return true;
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(m_oSetting, true)) return false;
  const UITvComboRecord* kpRecord = comboRecord();
  // A request in the record decides alone; the number of entries is not looked at then.
  if (kpRecord != nullptr && kpRecord->iExistenceRequest != 0 && m_apoRequestProcessor != nullptr)
    return m_apoRequestProcessor->processRequest(m_oSetting, kpRecord->iExistenceRequest);
  if (m_pOptionFeatureHelper == nullptr || m_pOptionFeatureHelper->getOptionCapability() == nullptr) return false;
  // The count is made on scratch entries, so the answer does not depend on initializeOptItem
  // having run.
  TvComboEntries oEntries;
  for (int32_t i = 0; i < m_krData.getOptionCount(); ++i)
    oEntries.add(optionText(m_krData.getOption(i)), m_krData.getOption(i).iValue, false);
  UIOptionFeatureInitializer::initializeOptions(oEntries.lEntries, m_oSetting, *m_pFeatureServices,
                                                *m_pOptionFeatureHelper->getOptionCapability(), kiTvComboMoleculeKind,
                                                kpRecord != nullptr && kpRecord->bCapabilityValues != 0);
  const bool kfShowAll = kpRecord != nullptr && kpRecord->bShowAll != 0;
  int iCount = 0;
  for (const UIOptionEntry* kp : oEntries.lEntries)
    if (kp->visible || kfShowAll) ++iCount;
  // A list with a single entry offers no choice and is hidden. With show-all, hidden entries count
  // too: three options of which one is visible give 3, and the item is shown.
  return iCount > 1;
}

void UITvComboControl::setValue(int iValue) {
  if (m_pDataUpdater != nullptr) m_pDataUpdater->updateOptionValue(m_oSetting, static_cast<DM::tagValueEnum>(iValue));
}

void UITvComboControl::revertTo(int iValue) {
  if (m_pOptItem == nullptr) return;
  // Only the item's selection is put back. A caller that has already written to the model must
  // also restore the value there.
  const int kiIndex = getOptionIndexByData(iValue);
  if (kiIndex < 0) return;
  m_pOptItem->Sel = kiIndex;
  m_pOptItem->Flags |= OPTIF_CHANGED;
}

LONG UITvComboControl::processSelectionChange(_OPTITEM* pCurrentItem, HWND hwnd) {
  if (isWildcard() || !isOwnItem(pCurrentItem) || m_pOptItem == nullptr || m_pFeatureServices == nullptr) return 0;
  const LONG_PTR klSel = m_pOptItem->Sel;
  if (klSel < 0 || klSel >= m_iOptionCount) return 0;
  const int kiNew = static_cast<int>(m_apoParams[klSel].lParam);
  // The platform has already moved Sel while the model still holds the earlier value. It is read
  // before anything is written, because revertTo needs it if the user declines.
  const int kiOld = modelValue();
  if (kiNew == kiOld) return 0;
  const int32_t kiAction = m_apoActions[klSel];
  const int32_t kiParameter = m_apoActionParameters[klSel];
  switch (kiAction) {
    case 27:
    case 37:
    case 30:
      // The value is written only after the dialog is accepted, so a refusal needs just the
      // selection put back. With parameter 0 there is no dialog and the value is written directly.
      if (kiParameter != 0 && m_pEventProcessor != nullptr) {
        const bool kfAccepted =
            kiAction == 27   ? m_pEventProcessor->displayDialog(kiParameter, m_pFeatureServices->GetFeatures(), hwnd)
            : kiAction == 37 ? m_pEventProcessor->displayPropertySheet(kiParameter, m_pFeatureServices->GetFeatures(),
                                                                       hwnd, nullptr)
                             : m_pEventProcessor->calculateAndDisplayDialog(kiParameter,
                                                                            m_pFeatureServices->GetFeatures(), hwnd);
        if (!kfAccepted) {
          revertTo(kiOld);
          return 0;
        }
        enablePushButton();
      }
      setValue(kiNew);
      break;
    case 51: {
      const CXString kcsText = TextResourceLoader::LoadStringW(4171);
      const CXString kcsCaption = TextResourceLoader::LoadStringW(4479);
      // Any answer but Yes, closing the box included, puts the old selection back with the model
      // untouched.
      const int kiAnswer =
          MessageBoxW(hwnd, kcsText.GetLpcwstr(), kcsCaption.GetLpcwstr(),
                      MB_YESNO | MB_ICONQUESTION | (TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u));
      if (kiAnswer != IDYES) {
        revertTo(kiOld);
        return 0;
      }
      setValue(kiNew);
      break;
    }
    case 0:
      // The new entry has no action, so this disables a push button left enabled by the entry
      // before.
      applyPushButtonState();
      setValue(kiNew);
      break;
    case 76:
      // Unlike the dialog actions above, the value is written first, so the features handed to the
      // dialog are fetched after the change. Failure therefore has to undo both the model and the
      // selection, which is also the path taken without an event processor.
      setValue(kiNew);
      if (m_pEventProcessor != nullptr &&
          m_pEventProcessor->calculateAndDisplayDialog(kiParameter, m_pFeatureServices->GetFeatures(), hwnd))
        break;
      {
        ValueId oToggle;
        const SettingIdentifier koToggle(DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED);
        // The warning needs three things together: the toggle is supported, its value can be read
        // as off, and accounting codes are missing. It appears before the old value is restored.
        if (m_pFeatureServices->IsFeatureSupported(koToggle, true) &&
            m_pFeatureServices->GetOptionFeature(koToggle).GetValue(oToggle, DM::E_UNSUPPORTED_OK) &&
            static_cast<int>(oToggle.GetValueEnum()) == DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF &&
            UITvAccountingCodesMissing(*m_pFeatureServices))
          UITvShowAccountingWarning();
      }
      setValue(kiOld);
      revertTo(kiOld);
      break;
    default:
      // Other actions have no step of their own here and simply store the value.
      setValue(kiNew);
      break;
  }
  return 0;
}

LONG UITvComboControl::processExtendedPush(_CPSUICBPARAM* pParam) {
  if (pParam == nullptr || pParam->Reason != CPSUICB_REASON_EXTPUSH || !isOwnItem(pParam->pCurItem) ||
      m_pOptItem == nullptr || m_pEventProcessor == nullptr || m_pFeatureServices == nullptr)
    return 0;
  const LONG_PTR klSel = m_pOptItem->Sel;
  // Parameter 0 means the selected entry has no dialog to open.
  if (klSel < 0 || klSel >= m_iOptionCount || m_apoActionParameters[klSel] == 0) return 0;
  const int32_t kiParameter = m_apoActionParameters[klSel];
  // Opens the selected entry's dialog again, using the same action numbers as
  // processSelectionChange. The selection is not changing, so the dialog's answer is ignored and
  // this method writes no value.
  switch (m_apoActions[klSel]) {
    case 27:
      m_pEventProcessor->displayDialog(kiParameter, m_pFeatureServices->GetFeatures(), pParam->hDlg);
      break;
    case 37:
      m_pEventProcessor->displayPropertySheet(kiParameter, m_pFeatureServices->GetFeatures(), pParam->hDlg, nullptr);
      break;
    case 30:
      m_pEventProcessor->calculateAndDisplayDialog(kiParameter, m_pFeatureServices->GetFeatures(), pParam->hDlg);
      break;
    default:
      break;
  }
  return 0;
}

void UITvComboControl::ProcessNotification(const INotification& kroNotification, unsigned int) {
  UITvChanges oChanges;
  if (!readBundle(kroNotification, oChanges) || m_pOptItem == nullptr) return;
  // One bundle can carry several changes, so each is tested by itself and not as alternatives.
  if (oChanges.fList) updateOptionStateAfterCapabilityChange();
  if (oChanges.fValue) {
    // The present selection is passed as the fallback, so a value missing from the list does not
    // move it.
    const LONG_PTR klSel = GetValueFromDataModel(m_pOptItem->Sel);
    if (klSel != m_pOptItem->Sel) {
      m_pOptItem->Sel = klSel;
      // Comes after the new Sel is stored, because the button follows the entry now selected.
      applyPushButtonState();
      m_pOptItem->Flags |= OPTIF_CHANGED;
    }
  }
  if (oChanges.fState) updateState();
  if (oChanges.fOptions) updateOptionState();
  if (oChanges.fUnspecified) updateUnspecifiedState();
}

void UITvComboControl::dump() const { X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITvComboControl dump"); }
