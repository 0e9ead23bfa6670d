/*
 * Builds the advanced page's controls by kind and keeps each one's OPTITEM in step with one model
 * setting. initializeOptItem fills the item with pointers into the control's own members, so a
 * control has to outlive the use of its item. activate registers the observer, and from then on a
 * notification bundle is sorted into UITvChanges and the affected parts are reread from the model.
 * In the other direction, processSelectionChange hands the user's input to the data updater. Both
 * directions rely on m_pOptItem, which stays null until initializeOptItem has run, and deactivate
 * ends the observation.
 */
#include "UITvControl.h"

#include <algorithm>

#include "CapabilitiesNode.h"
#include "CommonPropertySheetUi.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "IDataUpdater.h"
#include "InterpretedState.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UITvButtonControl.h"
#include "UITvComboControl.h"
#include "UITvListControls.h"
#include "UITvRefreshRateComboControl.h"
#include "UITvSpinControl.h"
#include "ValueId.h"

namespace {

// Registration and unregistration both pass this value, so the two calls describe the same
// observer entry.
constexpr unsigned int kuiTvFeaturePriority = 26018;  // OBSERVER_PRIORITY_FEATURE_DEFAULT

LONG TvNoExtPush(_CPSUICBPARAM*) { return 0; }

}  // namespace

// The definition is kept by reference and the services as plain pointers, so all of them must
// outlive the control. Without feature services the setting stays a default identifier, and the
// methods that reach the model test that pointer first.
UITvControl::UITvControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor, IDataUpdater* pDataUpdater,
                         DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator)
    : m_krData(krData),
      m_oSetting(pFeatureServices != nullptr
                     ? makeSettingIdentifierFromReference(pFeatureServices->GetFeatures(), krData.getFeature())
                     : SettingIdentifier()),
      m_pDataUpdater(pDataUpdater),
      m_pFeatureServices(pFeatureServices),
      m_pStringGenerator(pStringGenerator),
      m_pEventProcessor(pEventProcessor) {}

// Defined here because the header only forward-declares _EXTPUSH, and the unique_ptr needs the
// complete type to delete it. Ending the observation is left to deactivate.
UITvControl::~UITvControl() = default;

void UITvControl::ProcessNotification(const INotification&, unsigned int) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Notification Received by UITvControl");
  dump();
}

// The item is borrowed, not owned. Overrides call this before filling the item, because later
// helpers such as attachEmptyExtPush and readValue return at once while the pointer is null.
void UITvControl::initializeOptItem(_OPTITEM* pItem) { m_pOptItem = pItem; }

void UITvControl::collectObservedSettings(SetOfSettingIds& roSettings, std::set<int32_t>&, std::set<int32_t>&) {
  if (!isWildcard()) roSettings.InsertSetting(m_oSetting);
}

bool UITvControl::isWildcard() const { return getLeafFeature() == DataModelIds::FEAT_ANY; }

// SETTINGS_ANY brings in changes of both the current value and the capabilities through one
// registration; readBundle tells them apart by instance.
void UITvControl::registerSetting(const char16_t* kpszClass) {
  if (m_pFeatureServices == nullptr || isWildcard()) return;
  m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_oSetting,
                                       kuiTvFeaturePriority);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"%s RegisterObserver", kpszClass);
}

// The guard and the arguments mirror registerSetting, so a wildcard or service-less control, which
// never registered, does not unregister either.
void UITvControl::unregisterSetting(const char16_t* kpszClass) {
  if (m_pFeatureServices == nullptr || isWildcard()) return;
  m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_oSetting,
                                         kuiTvFeaturePriority);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"%s UnregisterObserver", kpszClass);
}

// OPTIF_CHANGED is set along with the state so that the property-sheet UI knows the item needs
// refreshing. m_fEnabled is not touched here; updateItemState records it after the call.
void UITvControl::setItemDisabled(bool fDisabled) {
  if (m_pOptItem == nullptr) return;
  if (fDisabled)
    m_pOptItem->Flags |= OPTIF_DISABLED;
  else
    m_pOptItem->Flags &= ~OPTIF_DISABLED;
  m_pOptItem->Flags |= OPTIF_CHANGED;
}

// Compares the capability with the cached m_fEnabled, so the item is marked only on a real change.
// The cache starts as true, which matches an item fresh from fillOptItem, where OPTIF_DISABLED is
// clear. Example: a read-only capability that is not state-only gives false, so the first call
// disables the item and returns 1, and the next returns 0.
LONG UITvControl::updateItemState() {
  if (isWildcard() || m_pFeatureServices == nullptr || m_pOptItem == nullptr) return 0;
  const OdqUniquePtr<FeatureRef> kapoFeature = m_pFeatureServices->GetFeature(m_oSetting);
  const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapoFeature ? kapoFeature->GetCapabilities() : nullptr;
  // With no feature or no capability the item keeps its last state.
  if (!kapoCaps) return 0;
  // A disabled interpreted state wins over everything; being state-only lifts only the read-only
  // condition.
  const bool kfEnabled = (!kapoCaps->IsReadOnly() || kapoCaps->IsStateOnlyFeature()) &&
                         !kapoCaps->GetInterpretedState().IsDisabled();
  if (kfEnabled == m_fEnabled) return 0;
  setItemDisabled(!kfEnabled);
  m_fEnabled = kfEnabled;
  return 1;
}

// Flags are only ever set, never cleared, so callers pass a fresh UITvChanges. A true result means
// that the notification was a bundle, not that it held anything relevant. Several notifications of
// one kind collapse into one flag, and the caller then rereads once.
bool UITvControl::readBundle(const INotification& kroNotification, UITvChanges& roChanges, bool fAssert) const {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (fAssert) X_ASSERT_AS((kpBundle != 0), "( pNotificationBundle != 0 )", u"( pNotificationBundle != 0 )");
  if (kpBundle == nullptr) return false;
  const int32_t kiLeaf = getLeafFeature();
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    // A bundle may carry other kinds of notification; those are skipped. The feature is not
    // compared here: the registration on m_oSetting does the selecting, and the number logged is
    // the control's own leaf.
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Examining notification on feature %d", kiLeaf);
    const DataModelIds::SettingsEnum keInstance = kp->GetSettingsInstanceId().GetSettingsEnum();
    // For the current instance the change id does not matter, so this is settled before the
    // switch. Below, the same FEAT_CHANGE_VALUE_CHANGED on the capabilities means that the list of
    // offered values changed.
    if (keInstance == DataModelIds::SETTINGS_CURRENT) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification on feature %d", kiLeaf);
      roChanges.fValue = true;
      continue;
    }
    if (keInstance != DataModelIds::SETTINGS_CAPABILITIES) continue;
    switch (kp->GetFeatureChangeId().GetFeatureChangeEnum()) {
      case DataModelIds::FEAT_CHANGE_STATE_CHANGED:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a feature state change notification on feature %d",
                    kiLeaf);
        roChanges.fState = true;
        break;
      case DataModelIds::FEAT_CHANGE_VALUE_CHANGED:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a list change notification on feature %d", kiLeaf);
        roChanges.fList = true;
        break;
      case DataModelIds::FEAT_CHANGE_OPTIONS_STATE_CHANGED:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing an option state change notification on feature %d",
                    kiLeaf);
        roChanges.fOptions = true;
        break;
      case DataModelIds::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED:
        X_DEBUG_MSG(DebugMessageCategories::guidll,
                    u"Processing an unspecified state change notification on feature %d", kiLeaf);
        roChanges.fUnspecified = true;
        break;
      default:
        break;
    }
  }
  return true;
}

// Has to run after fillOptItem, which resets the whole item and would drop the push button, its
// flags and UserData.
void UITvControl::attachEmptyExtPush(const CXString& krcsTitle) {
  if (m_pOptItem == nullptr) return;
  // The title is copied into a member first because pTitle points into that string's buffer; a
  // pointer into the argument could dangle once the caller's temporary is gone.
  m_csPushTitle = krcsTitle;
  m_apoExtPush = std::make_unique<EXTPUSH>();
  *m_apoExtPush = EXTPUSH{};
  m_apoExtPush->cbSize = sizeof(EXTPUSH);
  m_apoExtPush->Flags = EPF_NO_DOT_DOT_DOT;
  m_apoExtPush->pTitle = const_cast<LPWSTR>(m_csPushTitle.GetLpcwstr());
  m_apoExtPush->pfnCallBack = &TvNoExtPush;
  // The platform keeps the check box and push button pointers in one union; OPTIF_EXT_IS_EXTPUSH
  // makes it read this one as an EXTPUSH.
  m_pOptItem->pExtChkBox = m_apoExtPush.get();
  m_pOptItem->Flags |= OPTIF_CALLBACK | OPTIF_EXT_IS_EXTPUSH;
  m_pOptItem->UserData = reinterpret_cast<ULONG_PTR>(this);
}
// In the base class these steps do nothing, and 0 reports that nothing changed.
LONG UITvControl::activate() { return 0; }
LONG UITvControl::deactivate() { return 0; }
LONG UITvControl::processSelectionChange(_OPTITEM*, HWND) { return 0; }
LONG UITvControl::processItemFocus(_CPSUICBPARAM*) { return 0; }

// An item without a setting of its own, such as a plain header, is shown unconditionally. Any
// other needs the services to confirm support, so without them it stays hidden.
bool UITvControl::isToBeShown() {
  if (getLeafFeature() == DataModelIds::FEAT_ANY) return true;
  return m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(m_oSetting, true);
}

void UITvControl::dump() const { X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITvControl dump"); }
void UITvNodeControl::dump() const { X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITvNodeControl dump"); }

int32_t UITvControl::getKind() const { return m_krData.getKind(); }
int UITvControl::getLevel() const { return m_krData.getLevel(); }

// Maps a leaf of 0 to FEAT_ANY, so a single comparison with FEAT_ANY covers both an absent setting
// and an explicit wildcard.
int32_t UITvControl::getLeafFeature() const {
  const int32_t kiLeaf = static_cast<int32_t>(m_oSetting.GetLeafFeatureEnum());
  return kiLeaf == 0 ? static_cast<int32_t>(DataModelIds::FEAT_ANY) : kiLeaf;
}

CXString UITvControl::definitionName() const { return UIDecodeTextField(m_krData.getName()); }

CXString UITvControl::requestedName() const {
  if (m_krData.getStringRequest() != 0 && m_pStringGenerator != nullptr && m_pFeatureServices != nullptr)
    return m_pStringGenerator->generateString(m_pFeatureServices->GetFeatures(), CXString(),
                                              m_krData.getStringRequest(), getLeafFeature());
  return definitionName();
}

// The parameter array is only pointed to and must live as long as the type record. The control id
// is narrowed to a WORD, and isOwnItem applies the same cast before comparing.
void UITvControl::fillOptType(_OPTTYPE& roType, int iType, int iCount, _OPTPARAM* pParams) const {
  roType = OPTTYPE{};
  roType.cbSize = sizeof(OPTTYPE);
  roType.Type = static_cast<BYTE>(iType);
  roType.Count = static_cast<WORD>(iCount);
  roType.BegCtrlID = static_cast<WORD>(getLeafFeature());
  roType.pOptParam = pParams;
}

// Overwrites the entire item, so Sel, UserData and extra flags must be set afterwards. pName
// points into krcsName; callers therefore pass a member string, not a temporary.
void UITvControl::fillOptItem(_OPTITEM* pItem, const CXString& krcsName, _OPTTYPE* pType) const {
  *pItem = OPTITEM{};
  pItem->cbSize = sizeof(OPTITEM);
  pItem->Level = static_cast<BYTE>(getLevel());
  pItem->Flags = OPTIF_CALLBACK;
  pItem->pName = const_cast<LPWSTR>(krcsName.GetLpcwstr());
  pItem->pOptType = pType;
  pItem->HelpIndex = static_cast<DWORD>(m_krData.getHelpIndex());
}

CXString UITvControl::optionText(const UITvOptionRecord& krOption) {
  if (krOption.name != 0) return UIDecodeTextField(krOption.name);
  return ValueId(static_cast<DataModelIds::tagValueEnum>(krOption.iValue)).GetDisplayString();
}

// Two items may stand for one setting (copies' up-down box and its quick
// choices): the feature alone would let both take the other's change.
bool UITvControl::isOwnItem(const _OPTITEM* kpItem) const {
  // The pointer comparison separates two items that share a feature. An item without a type
  // record, such as a header, is never accepted, since there is no control id to check.
  if (kpItem == nullptr || kpItem != m_pOptItem || kpItem->pOptType == nullptr) return false;
  return static_cast<const OPTTYPE*>(kpItem->pOptType)->BegCtrlID == static_cast<WORD>(getLeafFeature());
}

UITvNodeControl::~UITvNodeControl() = default;

void UITvNodeControl::initializeOptItem(_OPTITEM* pItem) {
  UITvControl::initializeOptItem(pItem);
  m_csName = definitionName();
  const auto* kpNode = static_cast<const UITvNodeRecord*>(m_krData.getKindRecord());
  fillOptItem(pItem, m_csName, nullptr);
  if (getLevel() != 0) pItem->Flags |= OPTIF_COLLAPSE;
  // With no type record there is nothing to select, and Sel carries the icon instead.
  pItem->Sel = kpNode != nullptr ? kpNode->iIcon : 0;
}

UITvEditControl::UITvEditControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor,
                                 IDataUpdater* pDataUpdater, DataModelFeatureServices* pFeatureServices,
                                 UIDataDrivenStringGenerator* pStringGenerator)
    : UITvControl(krData, pEventProcessor, pDataUpdater, pFeatureServices, pStringGenerator), m_iMaxLength(0) {
  // The cast holds because the factory creates this class only for kind 4. The upper bound keeps
  // length plus terminator within 0x7FFF: a record length of 100000 becomes 32766 and the buffer
  // gets 32767 characters, while -5 becomes 0 and the buffer gets one.
  const auto* kpEdit = static_cast<const UITvEditRecord*>(krData.getKindRecord());
  // A negative or missing length leaves room for the terminator only.
  if (kpEdit != nullptr) m_iMaxLength = std::max<int32_t>(0, std::min<int32_t>(kpEdit->iMaxLength, 0x7FFE));
}

UITvEditControl::~UITvEditControl() = default;

void UITvEditControl::initializeOptItem(_OPTITEM* pItem) {
  UITvControl::initializeOptItem(pItem);
  // Sized once, before Sel takes its address. Resizing it later could move the storage and leave
  // the platform writing through a stale pointer.
  m_vBuffer.assign(static_cast<size_t>(m_iMaxLength) + 1, u'\0');
  m_apoParams = std::make_unique<OPTPARAM[]>(2);
  m_apoParams[0] = OPTPARAM{};
  m_apoParams[0].cbSize = sizeof(OPTPARAM);
  m_apoParams[1] = OPTPARAM{};
  m_apoParams[1].cbSize = sizeof(OPTPARAM);
  // For an edit box the second parameter's IconID holds the text capacity including the
  // terminator, so a maximum length of 20 is passed as 21.
  m_apoParams[1].IconID = static_cast<ULONG_PTR>(m_iMaxLength) + 1;
  m_apoType = std::make_unique<OPTTYPE>();
  fillOptType(*m_apoType, TVOT_EDITBOX, 2, m_apoParams.get());
  m_csName = definitionName();
  fillOptItem(pItem, m_csName, m_apoType.get());
  pItem->UserData = reinterpret_cast<ULONG_PTR>(this);
  pItem->Sel = reinterpret_cast<LONG_PTR>(m_vBuffer.data());
  const auto* kpEdit = static_cast<const UITvEditRecord*>(m_krData.getKindRecord());
  if (kpEdit != nullptr && kpEdit->bPushButton != 0) attachEmptyExtPush(UIDecodeTextField(kpEdit->pushButtonTitle));
  // Comes last because it needs both the stored item and the sized buffer; it puts the model's
  // text in place before the item is first shown.
  readValue();
}

// Only the value and the state matter to a text box; changes to lists, options or the unspecified
// state are read but ignored.
void UITvEditControl::ProcessNotification(const INotification& kroNotification, unsigned int) {
  UITvChanges oChanges;
  if (!readBundle(kroNotification, oChanges)) return;
  if (oChanges.fValue) readValue();
  if (oChanges.fState) updateItemState();
}

LONG UITvEditControl::deactivate() {
  unregisterSetting(u"UITvEditControl");
  return 0;
}

void UITvEditControl::dump() const { X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITvEditControl dump"); }

// The model's text into the buffer, cut to the maximum length: the buffer
// keeps its size, whatever the model holds.
void UITvEditControl::readValue() {
  if (m_pOptItem == nullptr || m_vBuffer.empty() || getLeafFeature() == DataModelIds::FEAT_ANY ||
      m_pFeatureServices == nullptr)
    return;
  CXString csValue;
  m_pFeatureServices->GetStringFeature(m_oSetting).GetValue(csValue, DataModelIds::E_UNSUPPORTED_OK);
  // One place is reserved for the terminator. With a maximum length of 4 the buffer holds 5
  // characters, so a model text of ABCDEF gives 4 and is shown as ABCD.
  const size_t kcch = std::min(static_cast<size_t>(std::max(csValue.GetLength(), 0)), m_vBuffer.size() - 1);
  const LPCWSTR kpsz = csValue.GetLpcwstr();
  // The terminator test is needed besides the prefix test: if the buffer holds ABC and the model
  // AB, the first two characters match, but position 2 holds C, so the text is still rewritten.
  // Equal text returns without marking the item.
  if (std::char_traits<char16_t>::compare(kpsz, m_vBuffer.data(), kcch) == 0 && m_vBuffer[kcch] == u'\0') return;
  std::copy(kpsz, kpsz + kcch, m_vBuffer.begin());
  m_vBuffer[kcch] = u'\0';
  m_pOptItem->Flags |= OPTIF_CHANGED;
}

// Registers before reading, so a change that arrives after the read is still notified.
LONG UITvEditControl::activate() {
  if (getLeafFeature() == DataModelIds::FEAT_ANY || m_pOptItem == nullptr) return 0;
  registerSetting(u"UITvEditControl");
  updateItemState();  // the edit box answers only for its text
  const DWORD kdwBefore = m_pOptItem->Flags;
  // readValue reports a change only through OPTIF_CHANGED. The flag is cleared to see whether this
  // read sets it, then any earlier mark, for instance from updateItemState, is put back. The
  // result thus covers the text alone, while the item keeps both marks.
  m_pOptItem->Flags &= ~OPTIF_CHANGED;
  readValue();
  const bool kfChanged = (m_pOptItem->Flags & OPTIF_CHANGED) != 0;
  m_pOptItem->Flags |= kdwBefore & OPTIF_CHANGED;
  return kfChanged ? 1 : 0;
}

LONG UITvEditControl::processSelectionChange(_OPTITEM* pCurrentItem, HWND) {
  if (getLeafFeature() == DataModelIds::FEAT_ANY || !isOwnItem(pCurrentItem) || m_pDataUpdater == nullptr ||
      m_vBuffer.empty())
    return 0;
  m_vBuffer.back() = u'\0';  // whatever the platform wrote, the text ends in the buffer
  CXString csModel;
  const bool kfRead = m_pFeatureServices != nullptr &&
                      m_pFeatureServices->GetStringFeature(m_oSetting).GetValue(csModel, DataModelIds::E_UNSUPPORTED_OK);
  const CXString kcsBuffer(m_vBuffer.data());
  // Text equal to the model's is not written back, which spares a needless update. If the model
  // could not be read there is nothing to compare with, and the text is sent.
  if (kfRead && csModel.Compare(kcsBuffer.GetLpcwstr()) == 0) return 0;
  m_pDataUpdater->updateStringValue(m_oSetting, kcsBuffer, true);
  return 0;
}

// The control returned is only constructed: the caller still has to call initializeOptItem and
// then activate. The pointers passed in stay owned by the caller.
std::unique_ptr<UITvControl> UICreateTvControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor,
                                               IDataUpdater* pDataUpdater, DataModelFeatureServices* pFeatureServices,
                                               UIDataDrivenStringGenerator* pStringGenerator) {
  switch (krData.getKind()) {
    case 1:
      return std::make_unique<UITvNodeControl>(krData, pEventProcessor, pDataUpdater, pFeatureServices,
                                               pStringGenerator);
    case 2:
      return std::make_unique<UITvComboControl>(krData, pEventProcessor, pDataUpdater, pFeatureServices,
                                                pStringGenerator);
    case 3:
      return std::make_unique<UITvSpinControl>(krData, pEventProcessor, pDataUpdater, pFeatureServices,
                                               pStringGenerator);
    case 4:
      return std::make_unique<UITvEditControl>(krData, pEventProcessor, pDataUpdater, pFeatureServices,
                                               pStringGenerator);
    case 5:
      return std::make_unique<UITvButtonControl>(krData, pEventProcessor, pDataUpdater, pFeatureServices,
                                                 pStringGenerator);
    case 6:
      return std::make_unique<UITvBooleanComboControl>(krData, pEventProcessor, pDataUpdater, pFeatureServices,
                                                       pStringGenerator);
    case 7:
      return std::make_unique<UITvPointsSpinControl>(krData, pEventProcessor, pDataUpdater, pFeatureServices,
                                                     pStringGenerator);
    case 8:
      return std::make_unique<UITvPointsComboControl>(krData, pEventProcessor, pDataUpdater, pFeatureServices,
                                                      pStringGenerator);
    case 9:
      return std::make_unique<UITvRefreshRateComboControl>(krData, pEventProcessor, pDataUpdater, pFeatureServices,
                                                           pStringGenerator);
    // An unknown kind yields null, so callers must test the result before using it.
    default:
      return nullptr;
  }
}
