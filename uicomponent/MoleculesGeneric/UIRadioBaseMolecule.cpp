/*
 * Shows the values of one feature as a group of radio buttons and keeps the buttons and the data
 * model in step. A shared base serves three layouts: plain buttons with an optional picture,
 * buttons with pictures beside the rows, and push-like buttons side by side. doConstruction turns
 * the options into entries and computes the height, initialize creates the controls and uses up
 * the entries, and activate starts observing the feature. A click writes to the model through
 * setSelectionInDataModel, and a notification brings a change in the model back to the buttons.
 */
#include "UIRadioBaseMolecule.h"
#include "DataModelIds.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIImageRequester.h"
#include "UIImageUtility.h"
#include "UIMoleculePicture.h"
#include "PlatformResources.h"

#include <algorithm>

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "DialogConversion.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "IDataUpdater.h"
#include "InfoButton.h"
#include "InterpretedState.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "SetOfSettingIds.h"
#include "TransactionRef.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEventProcessor.h"
#include "UIOptionCapabilityCache.h"
#include "UIOptionFeatureInitializer.h"
#include "UIRadioButtonControl.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UIToolTips.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"
#include "ValueId.h"

namespace {
namespace DM = DataModelIds;
constexpr unsigned int kuiRadioPriority = 26018;

// The Boolean's value, its default when it has none.
bool RadioBooleanValue(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  bool f = false;
  ro.GetBooleanFeature(kro).GetValue(f, DM::E_UNSUPPORTED_OK);
  return f;
}
constexpr int kiEventUiValidate = 21024;

const UIOptionDataList& EmptyRadioOptions() {
  static const UIOptionDataList s_v;
  return s_v;
}

int RadioHeight(int iLabel, int iCount, int iButton, int iGap) {
  // Gaps lie only between buttons, so there is one fewer of them than of buttons. A label of 10,
  // three buttons of 9 and a gap of 2 give 10 + 27 + 4 = 41; with no button only the label's
  // height is left.
  return iLabel + (iCount >= 1 ? iCount * iButton + (iCount - 1) * iGap : 0);
}

}  // namespace

UIRadioBaseMolecule::UIRadioBaseMolecule(const _UIMoleculeInitStruct& krInit) : UIPickOneMolecule(krInit) {}

UIRadioBaseMolecule::~UIRadioBaseMolecule() {
  delete m_pInfoButton;
  m_pInfoButton = nullptr;
  delete m_pLabel;
  for (UIRadioButtonControl* p : m_vRadioButtons) delete p;
  // Entries are still here only if createControls never ran, since it deletes them and clears the
  // list.
  for (UIOptionEntry* p : m_optionEntries) delete p;
}

void UIRadioBaseMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIRadioBaseMolecule dump");
  if (m_pLabel != nullptr) X_DEBUG_MSG(DebugMessageCategories::guidll, u"Name =       %s", static_cast<LPCWSTR>(m_pLabel->getText()));
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Feature ID = %ld", static_cast<long>(m_featureId.GetLeafFeatureEnum()));
  UIPickOneMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pLabel != nullptr) m_pLabel->dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Radio Buttons:");
  for (UIRadioButtonControl* p : m_vRadioButtons) p->dump();
}

void UIRadioBaseMolecule::buildOptionEntries() {
  for (const UIOptionData* kp : getOptionDataList()) {
    auto* po = new UIOptionEntry;
    po->text = m_pStringGenerator != nullptr ? m_pStringGenerator->generateString(getContext(), *kp)
                                             : UIDecodeTextField(kp->getText());
    po->valueEnum = kp->getValueEnum();
    po->optionFlags = kp->getOptionFlags();
    // A Boolean's entries are visible from the start. Those of an option feature start hidden, and
    // it is left to initializeOptions, called below with the capability, to change that; without a
    // capability none of them gets a button.
    po->visible = m_fOptionFeature == 0;
    m_optionEntries.push_back(po);
  }
  if (m_fOptionFeature == 1 && m_pOptionFeatureHelper != nullptr &&
      m_pOptionFeatureHelper->getOptionCapability() != nullptr && m_pFeatureServices != nullptr)
    UIOptionFeatureInitializer::initializeOptions(m_optionEntries, m_featureId, *m_pFeatureServices,
                                                  *m_pOptionFeatureHelper->getOptionCapability(), 8, false);
}

void UIRadioBaseMolecule::initializeCommon(HWND hwndParent, HFONT hFont, HFONT hBoldFont, int iMoleculeType,
                                           int iRadioKind) {
  m_hWndParent = hwndParent;
  // The molecule's ids start here: the label gets the base id, the buttons start at base + 2, and
  // the id between them is left for the picture of UIRadioButtonMolecule. A base of 3000 gives
  // label 3000, picture 3001 and first button 3002.
  const int kiBase = m_pControlIdGenerator->getBaseControlId(m_featureId.GetLeafFeatureEnum(), iMoleculeType, -1, -1);
  for (const auto& krap : m_pMoleculeData->getControls()) {
    // iRadioKind has to be the kind the derived class read in its doConstruction (3, 4 or 5), as
    // createControls relies on the control data and the entries set up there.
    if (krap->getKind() == iRadioKind) {
      createControls(hwndParent, hFont, kiBase + 2);
    } else if (krap->getKind() == 12) {
      m_pLabelControlData = krap.get();
      const auto& krText = static_cast<const UITextControlData&>(*krap);
      auto* po = new UITextControl(hwndParent, kiBase, *m_pServices, hFont, hBoldFont, m_location, SIZE{m_width, 8},
                                   true, 0);
      po->boldText(krText.kind().bBold != 0);
      m_pLabel = po;
      SetDlgItemTextW(hwndParent, kiBase, UIDecodeTextField(krText.kind().text));
    }
  }
  X_ASSERT_AS((m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY), "(m_featureId.GetLeafFeatureEnum() != FEAT_ANY)");
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
  // A state-only feature is left out here, so its buttons are not held back by m_bReadOnly. The
  // flag is read once; updateState, updateOptionStates and updateUnspecifiedState rely on it
  // later.
  m_bReadOnly = apoCaps && apoCaps->IsReadOnly() && !apoCaps->IsStateOnlyFeature();
}

void UIRadioBaseMolecule::setLocation(POINT pt) {
  const POINT kDelta{pt.x - m_location.x, pt.y - m_location.y};
  m_location = pt;
  if (m_pLabel != nullptr) m_pLabel->move(kDelta);
  if (m_pInfoButton != nullptr) m_pInfoButton->move(kDelta, false);
  for (UIRadioButtonControl* p : m_vRadioButtons) p->move(kDelta, false);
}

bool UIRadioBaseMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_COMMAND) {
    const int kiId = LOWORD(krMessage.wParam);
    // The range test can stand for a button because createControls hands out the ids in one run. A
    // derived class with other controls inside the range has to filter them out first, as
    // UIRadioImageMolecule does.
    if (kiId >= m_firstControlId && kiId <= m_lastControlId && HIWORD(krMessage.wParam) == BN_CLICKED &&
        !m_vRadioButtons.empty()) {
      setSelectionInDataModel(krMessage.hwnd, kiId);
      return true;
    }
  }
  return handleControlMessage(krMessage, nullptr);
}

void UIRadioBaseMolecule::checkValue(int iValue) {
  for (UIRadioButtonControl* p : m_vRadioButtons) p->setChecked(p->getValue() == iValue);
}

void UIRadioBaseMolecule::checkBoolean(bool fValue) {
  // A Boolean group goes by position, not by the buttons' values: the first button stands for
  // false and the second for true.
  for (size_t i = 0; i < m_vRadioButtons.size(); ++i) m_vRadioButtons[i]->setChecked((i == 0 && !fValue) || (i == 1 && fValue));
}

void UIRadioBaseMolecule::setSelectionInDataModel(HWND hwndDialog, int iControlId) {
  int iValue = DM::VAL_UNSPECIFIED, iPosition = 0, iCount = 0;
  // Checks the clicked button and unchecks the others in one pass, noting its value for an option
  // feature and its position, counted from 1, for a Boolean. If no button has the id, the value
  // stays VAL_UNSPECIFIED and the position 0.
  for (UIRadioButtonControl* p : m_vRadioButtons) {
    ++iCount;
    const bool kfThis = p->getId() == iControlId;
    p->setChecked(kfThis);
    if (kfThis) {
      iValue = p->getValue();
      iPosition = iCount;
    }
  }
  // The transaction is taken before the write and closed only after the option's action has run,
  // so the update, the validate event and a dialog opened by the action all come before Close.
  OdqUniquePtr<TransactionRef> apoTransaction =
      m_pFeatureServices != nullptr ? m_pFeatureServices->GetOpenTransactionRef() : nullptr;
  if (m_fOptionFeature == 1) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting Feature %d to Value %d",
                static_cast<int>(m_featureId.GetLeafFeatureEnum()), iValue);
    if (m_pDataUpdater != nullptr) m_pDataUpdater->updateOptionValue(m_featureId, static_cast<DM::tagValueEnum>(iValue));
    if (m_fValidateOnChange == 1 && m_pEventProcessor != nullptr)
      m_pEventProcessor->notifyDataModel(static_cast<DM::EventEnum>(kiEventUiValidate), nullptr);
    updateOptionImage(iValue);
  } else if (iPosition == 1 || iPosition == 2) {
    // Position 2 is true and position 1 false, matching checkBoolean. Position 0, when no button
    // was found, writes nothing.
    setSelectionInDataModel(iPosition == 2);
  }
  processOptionAction(hwndDialog, iValue);
  if (apoTransaction) apoTransaction->Close(true);
}

void UIRadioBaseMolecule::setSelectionInDataModel(bool fValue) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting Feature %d to Value %d",
              static_cast<int>(m_featureId.GetLeafFeatureEnum()), fValue ? 1 : 0);
  if (m_pDataUpdater != nullptr) m_pDataUpdater->updateBooleanValue(m_featureId, fValue);
  if (m_fValidateOnChange == 1 && m_pEventProcessor != nullptr)
    m_pEventProcessor->notifyDataModel(static_cast<DM::EventEnum>(kiEventUiValidate), nullptr);
}

void UIRadioBaseMolecule::launchOptionDialog(int iAction, int iParameter, HWND hwnd) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Option action %d with %d", iAction, iParameter);
  if (m_pEventProcessor == nullptr) return;
  switch (iAction) {
    case 27:
      m_pEventProcessor->displayDialog(iParameter, getContext(), hwnd);
      break;
    case 29:
      m_pEventProcessor->displayConditionalDialog(iParameter, getContext(), hwnd);
      break;
    case 37:
      m_pEventProcessor->displayPropertySheet(iParameter, getContext(), hwnd, nullptr);
      break;
    case 74:
      m_pEventProcessor->displayBookletCreationDialog(getContext(), hwnd);
      break;
    default:
      break;
  }
}

void UIRadioBaseMolecule::processOptionAction(HWND hwndDialog, int iValueEnum) {
  const UIOptionData* kp = nullptr;
  for (const UIOptionData* k : getOptionDataList())
    if (k->getValueEnum() == iValueEnum) {
      kp = k;
      break;
    }
  if (kp == nullptr) return;
  switch (kp->getAction()) {
    case 0:
      break;
    case 27:
    case 29:
    case 37:
    case 74:
      launchOptionDialog(kp->getAction(), kp->getActionParameter(), hwndDialog);
      break;
    default:
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Unhandled action %d in UIRadioButtonMolecule::processOptionAction",
                  kp->getAction());
      break;
  }
}

void UIRadioBaseMolecule::activate() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId, kuiRadioPriority);
  if (m_fOptionFeature == 1) {
    X_ASSERT((m_pOptionFeatureHelper != 0), u"(m_pOptionFeatureHelper != 0)");
    // The capability is refreshed before the states are applied further down, because
    // updateOptionStates takes the options' states from this cache and does not ask the services
    // for them.
    if (m_pOptionFeatureHelper != nullptr) m_pOptionFeatureHelper->refresh();
    const int kiValue = getCurrentValueEnum();
    checkValue(kiValue);
    updateOptionImage(kiValue);
  } else {
    checkBoolean(RadioBooleanValue(*m_pFeatureServices, m_featureId));
  }
  if (updateState()) updateOptionStates();
  updateUnspecifiedState();
}

void UIRadioBaseMolecule::deactivate() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId, kuiRadioPriority);
}

bool UIRadioBaseMolecule::updateState() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return false;
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
  const InterpretedState koState =
      apoCaps ? apoCaps->GetInterpretedState() : InterpretedState(false, CXString(), CXString());
  // All three must allow it: the read-only flag, the feature's state and the hold of a controlling
  // molecule. UIPickOneRadioMolecule sets m_bForcedDisabled and then calls this method, which is
  // how an alternative that is not chosen greys out its child.
  const bool kfEnabled = !m_bReadOnly && !koState.IsDisabled() && !m_bForcedDisabled;
  enableControls(kfEnabled);
  // The info button is updated against the label's control, so a group without a label gets none
  // from here.
  if (m_pLabel != nullptr) updateInfoButton(m_featureId, koState, m_pLabel->getControlPtr());
  return kfEnabled;
}

void UIRadioBaseMolecule::enableControls(bool fEnable) {
  if (m_pLabel != nullptr) m_pLabel->setEnable(fEnable);
  if (fEnable) {
    // Enabling does not switch on the whole group: the buttons follow the states of their own
    // options, so a disabled option in an enabled feature stays grey.
    updateOptionStates();
    updateUnspecifiedState();
  } else {
    for (UIRadioButtonControl* p : m_vRadioButtons) p->setEnable(false);
  }
}

void UIRadioBaseMolecule::updateOptionStates() {
  // Leaves early in the cases where updateState keeps the whole group disabled; otherwise one
  // enabled option would bring its button back to life inside a disabled group. A Boolean has no
  // option states to apply, so it leaves as well.
  if (m_bReadOnly || m_bForcedDisabled || m_fOptionFeature != 1 || GetFeatureState().IsDisabled()) return;
  const OptionCapability* kp =
      m_pOptionFeatureHelper != nullptr ? m_pOptionFeatureHelper->getOptionCapability() : nullptr;
  if (kp == nullptr) return;
  for (int i = 0; i < kp->GetNumberOfValues(); ++i) {
    const OptionWithState& kro = kp->GetOptionWithState(static_cast<unsigned int>(i));
    // Buttons are matched by value and not by index, since hidden entries have no button and the
    // two lists can differ in length. A button whose value the capability does not list keeps its
    // state.
    for (UIRadioButtonControl* p : m_vRadioButtons)
      if (p->getValue() == kro.GetValueId().GetValueEnum()) {
        p->setEnable(!kro.GetInterpretedState().IsDisabled());
        break;
      }
  }
}

void UIRadioBaseMolecule::updateUnspecifiedState() {
  if (m_bReadOnly || m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
  if (!apoCaps) return;
  const bool kfEnable = !apoCaps->GetUnspecifiedInterpretedState().IsDisabled();
  for (UIRadioButtonControl* p : m_vRadioButtons)
    if (p->getValue() == DM::VAL_UNSPECIFIED) {
      p->setEnable(kfEnable);
      break;
    }
}

void UIRadioBaseMolecule::handleValueChangeNotification() {
  if (m_fOptionFeature == 1) {
    // What is shown is read back from the windows and compared with the model, so the echo of the
    // user's own click changes nothing. If the button for 5003 is checked and the model says 5005,
    // the group is checked again by value and the picture updated. With no button checked, iShown
    // stays -1.
    int iShown = -1;
    for (UIRadioButtonControl* p : m_vRadioButtons)
      if (IsDlgButtonChecked(m_hWndParent, p->getId()) == BST_CHECKED) {
        iShown = p->getValue();
        break;
      }
    const int kiCurrent = getCurrentValueEnum();
    if (iShown != kiCurrent) {
      checkValue(kiCurrent);
      updateOptionImage(kiCurrent);
    } else {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Old value == new value, so no action taken");
    }
    return;
  }
  int iFirstChecked = -1;
  for (size_t i = 0; i < m_vRadioButtons.size(); ++i)
    if (IsDlgButtonChecked(m_hWndParent, m_vRadioButtons[i]->getId()) == BST_CHECKED) {
      iFirstChecked = static_cast<int>(i);
      break;
    }
  const bool kfModel = m_pFeatureServices != nullptr && RadioBooleanValue(*m_pFeatureServices, m_featureId);
  // Position 0 means false and a higher one true. With the first button checked and the model at
  // true, 0 > 0 is false and differs from the model, so the group is set again; with nothing
  // checked it is set whatever the model says.
  if (iFirstChecked < 0 || (iFirstChecked > 0) != kfModel)
    checkBoolean(kfModel);
  else
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Old value == new value, so no action taken");
}

void UIRadioBaseMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    const DM::SettingsEnum keInstance = kp->GetSettingsInstanceId().GetSettingsEnum();
    if (keInstance == DM::SETTINGS_CURRENT) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification");
      handleValueChangeNotification();
    } else if (keInstance == DM::SETTINGS_CAPABILITIES) {
      // The cache must be refreshed before the handlers run, as updateOptionStates reads the
      // options from it; with old data the notification would leave the buttons as they were.
      if (m_pOptionFeatureHelper != nullptr) m_pOptionFeatureHelper->refresh();
      switch (kp->GetFeatureChangeId().GetFeatureChangeEnum()) {
        case DM::FEAT_CHANGE_STATE_CHANGED:
          X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a feature state change notification");
          updateState();
          break;
        case DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED:
          X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing an option state change notification");
          updateOptionStates();
          break;
        case DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED:
          X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing an unspecified state change notification");
          updateUnspecifiedState();
          break;
        default:
          break;
      }
    }
  }
}

void UIRadioBaseMolecule::setFocus() {
  HWND h = m_hWndParent != nullptr ? GetDlgItem(m_hWndParent, m_firstControlId) : nullptr;
  if (h != nullptr) SetFocus(h);
}

void UIRadioBaseMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY) roFeatures.InsertSetting(m_featureId);
}

void UIRadioBaseMolecule::setSelectedIndex(int iIndex) {
  if (iIndex < 0 || static_cast<size_t>(iIndex) >= m_vRadioButtons.size()) return;
  // This changes the button alone and writes nothing to the model. UIPickOneRadioMolecule uses it
  // to preselect an entry in a child whose options do not include the current value.
  m_vRadioButtons[static_cast<size_t>(iIndex)]->setChecked(true);
}

int UIRadioBaseMolecule::getSelectionChangeCode() { return BN_CLICKED; }

int UIRadioBaseMolecule::getSelectedControlId(HWND hwndDialog) {
  for (UIRadioButtonControl* p : m_vRadioButtons)
    if (IsDlgButtonChecked(hwndDialog, p->getId()) == BST_CHECKED) return p->getId();
  return -1;
}

const UIOptionDataList& UIRadioBaseMolecule::getOptionDataList() {
  return m_pRadioControlData != nullptr ? m_pRadioControlData->getOptionData() : EmptyRadioOptions();
}

void UIRadioBaseMolecule::updateOptionImage(int) {}

bool UIRadioBaseMolecule::validateData() {
  // Without validation on change the group is accepted as it is. With it, acceptance takes a
  // feature that is not disabled and a checked button.
  if (m_fValidateOnChange == 0) return true;
  bool fDisabled = false;
  if (m_pOptionFeatureHelper != nullptr && m_pOptionFeatureHelper->getOptionCapability() != nullptr) {
    fDisabled = m_pOptionFeatureHelper->getOptionCapability()->GetInterpretedState().IsDisabled();
  } else if (m_pFeatureServices != nullptr) {
    OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
    OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
    fDisabled = apoCaps && apoCaps->GetInterpretedState().IsDisabled();
  }
  if (fDisabled) return false;
  for (UIRadioButtonControl* p : m_vRadioButtons)
    if (p->isChecked()) return true;
  return false;
}

// Radio buttons -------------------------------------------------------------

UIRadioButtonMolecule::UIRadioButtonMolecule(const _UIMoleculeInitStruct& krInit) : UIRadioBaseMolecule(krInit) {
  UIRadioButtonMolecule::doConstruction();
}

void UIRadioButtonMolecule::collectPictureTargets(std::set<int>& rsiDialogs, std::set<int>& rsiSheets) {
  UIMoleculePicture::collectTargets(getMoleculeData(), rsiDialogs, rsiSheets);
}

UIRadioButtonMolecule::~UIRadioButtonMolecule() { delete m_pImageControl; }

void UIRadioButtonMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIRadioButtonMolecule dump");
  UIRadioBaseMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pImageControl != nullptr) m_pImageControl->dump();
}

void UIRadioButtonMolecule::setLocation(POINT pt) {
  const POINT kDelta{pt.x - m_location.x, pt.y - m_location.y};
  UIRadioBaseMolecule::setLocation(pt);
  if (m_pImageControl != nullptr) m_pImageControl->move(kDelta, false);
}

void UIRadioButtonMolecule::enableControls(bool fEnable) {
  UIRadioBaseMolecule::enableControls(fEnable);
  UIMoleculePicture::enable(m_pImageControl, fEnable);
}

bool UIRadioButtonMolecule::hasImage() { return m_bHasImage; }

void UIRadioButtonMolecule::doConstruction() {
  int iCount = 0, iImageHeight = 0;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() == 12) m_fHasLabel = 1;
    if (krap->getKind() == 18) {
      m_bHasImage = true;
      m_pImageControlData = krap.get();
      if (const UIImageControlData* kp = UIMoleculePicture::imageData(krap.get())) iImageHeight = kp->kind().iHeight;
    }
    if (krap->getKind() != 3) continue;
    m_pRadioControlData = static_cast<const UIRadioControlData*>(krap.get());
    m_featureId = makeSettingIdentifierFromReference(getContext(), krap->getFeature());
    // m_fOptionFeature turns 0 only for a supported Boolean. This has to be settled before the
    // helper, the existence test and the entries below, as each of them depends on the flag.
    if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY && m_pFeatureServices != nullptr &&
        m_pFeatureServices->IsFeatureSupported(m_featureId, true)) {
      OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
      if (apoFeature && apoFeature->GetFeatureRefType() == FEATURE_REF_BOOLEAN_FEATURE) m_fOptionFeature = 0;
    }
    if (m_fOptionFeature == 1) createOptionFeatureHelper();
    // When called from the constructor, this reaches the needsToExist of this class, even in a
    // derived object. It reads the control data, the feature and the helper set just above, so it
    // cannot move up. On 0 no entries are built and m_size is not set here.
    if (needsToExist() == 0) return;
    buildOptionEntries();
    // Hidden options take up no row, so only visible entries count; a Boolean has two rows, one
    // for false and one for true.
    iCount = m_fOptionFeature == 1
                 ? static_cast<int>(std::count_if(m_optionEntries.begin(), m_optionEntries.end(),
                                                  [](const UIOptionEntry* k) { return k->visible; }))
                 : 2;
  }
  const int kiButton = m_pRadioControlData != nullptr ? m_pRadioControlData->kind().iButtonHeight : 0;
  const int kiGap = m_pRadioControlData != nullptr ? m_pRadioControlData->kind().iGap : 0;
  // The taller of the two decides. A label of 10, two buttons of 10 and a gap of 2 make 32, and a
  // picture of 40 raises the height to 40.
  m_size = SIZE{0, std::max(RadioHeight(m_fHasLabel != 0 ? 10 : 0, iCount, kiButton, kiGap), iImageHeight)};
}

int UIRadioButtonMolecule::needsToExist() {
  // Without a feature the answer is 2 and not 0, so a caller can tell this case from an
  // unsupported feature. Unlike the base version, this one does not look at whether the feature is
  // hidden.
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return 2;
  return m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(m_featureId, true) &&
                 !hasTooFewOptions()
             ? 1
             : 0;
}

bool UIRadioButtonMolecule::hasTooFewOptions() {
  if (m_pRadioControlData == nullptr || m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY ||
      m_pRadioControlData->kind().bHideWhenFewerThanTwo == 0 || m_fOptionFeature != 1)
    return false;
  X_ASSERT((m_pOptionFeatureHelper != 0), u"(m_pOptionFeatureHelper != 0)");
  const OptionCapability* kp =
      m_pOptionFeatureHelper != nullptr ? m_pOptionFeatureHelper->getOptionCapability() : nullptr;
  // What counts is the number of values the capability reports, not the options in the control
  // data. With one value this is true and needsToExist gives 0; with no capability it is false and
  // the molecule is kept.
  return kp != nullptr && kp->GetNumberOfValues() < 2;
}

void UIRadioButtonMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  // A null argument keeps the tool tips already known. This comes first because createControls,
  // reached through initializeCommon, uses m_pToolTips.
  m_pToolTips = pToolTips != nullptr ? pToolTips : m_pToolTips;
  initializeCommon(hwndParent, hFont, hBoldFont, 8, 3);
  if (m_pImageControlData != nullptr && m_pServices != nullptr) {
    // No picture until the value picks one.
    const int kiBase = m_firstControlId - 2;
    delete m_pImageControl;
    m_pImageControl = UIMoleculePicture::create(m_pImageControlData, kiBase + 1, hwndParent, *m_pServices, hFont,
                                                m_location, true, false, m_pToolTips, false);
  }
  if (m_fOptionFeature == 1) updateOptionImage(getCurrentValueEnum());
}

void UIRadioButtonMolecule::createControls(HWND hwndParent, HFONT hFont, int iFirstControlId) {
  m_firstControlId = iFirstControlId;
  POINT pt{m_location.x + 3, m_location.y + (m_fHasLabel != 0 ? 10 : 0)};
  int iWidth = m_width - 3;
  const UIRadioRecord& krRadio = m_pRadioControlData->kind();
  int iId = iFirstControlId;
  const LONG klCircle = m_pServices->getDialogConversion()->dialogUnitsToPixels(SIZE{10, 8}).cx;
  for (UIOptionEntry* po : m_optionEntries) {
    if (po->visible) {
      // Only the first button created carries WS_GROUP and WS_TABSTOP: the Tab key can enter the
      // group there, and the arrow keys move among the buttons after it. Testing m_vRadioButtons
      // and not the entry's index keeps this right when the first entry is hidden.
      const DWORD kdwStyle = (m_vRadioButtons.empty() ? WS_GROUP | WS_TABSTOP : 0u) | krRadio.dwExtraStyle;
      if (po->valueEnum == DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION) iWidth = 9;
      auto* p = new UIRadioButtonControl(hwndParent, iId, *m_pServices, hFont, pt, SIZE{iWidth, krRadio.iButtonHeight},
                                         false, po->valueEnum, kdwStyle);
      m_vRadioButtons.push_back(p);
      p->setCaption(po->text);
      p->setEnable(po->enabled);
      p->setChecked(po->selected);
      if (m_pToolTips != nullptr)
        m_pToolTips->AddToolTipAndTruncatedLabel(3, p->getHwnd(), 0, SIZE{p->getDimensionInPixels().cx - klCircle, 0},
                                                 po->text, hFont);
      pt.y += krRadio.iButtonHeight + krRadio.iGap;
    }
    // Hidden entries use up an id too, so an id depends only on the entry's place. With three
    // entries from 3002 and the second hidden, the buttons are 3002 and 3004, and m_lastControlId
    // is 3004.
    ++iId;
    delete po;
  }
  // The entries were deleted in the loop; without this the destructor would delete them again.
  m_optionEntries.clear();
  m_lastControlId = iId - 1;
}

bool UIRadioButtonMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  const UIImageControlData* kpImage = UIMoleculePicture::imageData(m_pImageControlData);
  if (kpImage != nullptr && kpImage->kind().bCycle != 0 &&
      UIMoleculePicture::isClick(krMessage.message, krMessage.wParam, m_pImageControl)) {
    cycleSelection(krMessage.hwnd);
    return true;
  }
  return UIRadioBaseMolecule::handleMessage(krMessage);
}

void UIRadioButtonMolecule::cycleSelection(HWND hwndDialog) {
  int c = getSelectedControlId(hwndDialog);
  // With nothing checked the walk starts from the last id, so that its first step wraps round to
  // the first.
  if (c == -1) c = m_lastControlId;
  const int kiStart = c;
  // Tries each id once, the starting one last. With ids 3002 to 3004, 3003 checked and 3004
  // disabled, the walk passes over 3004, wraps round and selects 3002. Ids of hidden entries match
  // no button in the inner loop and are passed over in the same way.
  for (int n = 0; n < m_lastControlId - m_firstControlId + 1; ++n) {
    c = c == m_lastControlId ? m_firstControlId : c + 1;
    for (UIRadioButtonControl* p : m_vRadioButtons)
      if (p->getId() == c && IsWindowEnabled(p->getHwnd())) {
        SetFocus(p->getHwnd());
        setSelectionInDataModel(hwndDialog, c);
        return;
      }
  }
  // None enabled: the walk is back where it began.
  c = kiStart;
  for (UIRadioButtonControl* p : m_vRadioButtons)
    if (p->getId() == c) SetFocus(p->getHwnd());
  setSelectionInDataModel(hwndDialog, c);
}

void UIRadioButtonMolecule::updateOptionImage(int iValueEnum) {
  const UIImageControlData* kpImage = UIMoleculePicture::imageData(m_pImageControlData);
  // The base class calls this on a click and on activation whether or not there is a picture, so a
  // group without one has to get through here with nothing done.
  if (m_pImageControl == nullptr || kpImage == nullptr || m_pRadioControlData == nullptr) return;
  for (const UIOptionData* kp : m_pRadioControlData->getOptionData())
    if (kp->getValueEnum() == iValueEnum) {
      UIMoleculePicture::show(*m_pImageControl, kpImage->kind(), static_cast<long long>(kp->getImage()));
      return;
    }
  // No option with the value: the picture stays.
}

bool UIRadioButtonMolecule::updateState() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return false;
  const bool kfEnabled = UIRadioBaseMolecule::updateState();
  // The buttons again by the state; a controlling molecule's hold stays.
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices != nullptr ? m_pFeatureServices->GetFeature(m_featureId) : nullptr;
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
  const bool kfButtons = !m_bReadOnly && !(apoCaps && apoCaps->GetInterpretedState().IsDisabled()) && !m_bForcedDisabled;
  // The base pass can disable a whole group but does not switch a Boolean's buttons back on,
  // because updateOptionStates leaves early for them. So the buttons are all set here, and
  // updateOptionStates must follow to turn off those whose option is disabled.
  for (UIRadioButtonControl* p : m_vRadioButtons) p->setEnable(kfButtons);
  updateOptionStates();
  return kfEnabled;
}

void UIRadioButtonMolecule::refreshFromModel() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  updateState();
  if (m_fOptionFeature != 1) {
    // A Boolean group re-checks its buttons from the model's value.
    handleValueChangeNotification();
    return;
  }
  // The picture follows a value set elsewhere too, not only a click.
  const int kiValue = getCurrentValueEnum();
  // handleValueChangeNotification would leave the picture alone when the checked button already
  // matches, so here the buttons and the picture are set without comparing.
  checkValue(kiValue);
  updateOptionImage(kiValue);
}

void UIRadioButtonMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    const DM::SettingsEnum keInstance = kp->GetSettingsInstanceId().GetSettingsEnum();
    const DM::FeatureChangeEnum keChange = kp->GetFeatureChangeId().GetFeatureChangeEnum();
    if (keInstance == DM::SETTINGS_CURRENT) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification");
      refreshFromModel();
    } else if (keInstance == DM::SETTINGS_CAPABILITIES &&
               (keChange == DM::FEAT_CHANGE_STATE_CHANGED || keChange == DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED)) {
      // The option states are read afresh, so that a button follows its option.
      if (m_pOptionFeatureHelper != nullptr) m_pOptionFeatureHelper->refresh();
      refreshFromModel();
    }
  }
}

void UIRadioButtonMolecule::setShow(bool fShow) {
  m_bVisible = fShow;
  m_bShown = fShow;
  if (m_pLabel != nullptr) m_pLabel->setShow(fShow);
  if (m_pImageControl != nullptr) m_pImageControl->setShow(fShow);
  for (UIRadioButtonControl* p : m_vRadioButtons) p->setShow(fShow);
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(fShow);
}

// Radio buttons with pictures -------------------------------------------------

UIRadioImageMolecule::UIRadioImageMolecule(const _UIMoleculeInitStruct& krInit) : UIRadioBaseMolecule(krInit) {
  UIRadioImageMolecule::doConstruction();
}

UIRadioImageMolecule::~UIRadioImageMolecule() {
  for (UIImageControl* p : m_vImageControls) delete p;
}

void UIRadioImageMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIRadioImageMolecule dump");
  UIRadioBaseMolecule::dump();
}

bool UIRadioImageMolecule::hasImage() { return true; }

void UIRadioImageMolecule::doConstruction() {
  int iCount = 0;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() == 12) m_fHasLabel = 1;
    if (krap->getKind() == 18) m_vImageControlData.push_back(krap.get());
    if (krap->getKind() != 5) continue;
    m_pRadioControlData = static_cast<const UIRadioControlData*>(krap.get());
    m_featureId = makeSettingIdentifierFromReference(getContext(), krap->getFeature());
    createOptionFeatureHelper();
    buildOptionEntries();
    iCount = static_cast<int>(std::count_if(m_optionEntries.begin(), m_optionEntries.end(),
                                            [](const UIOptionEntry* k) { return k->visible; }));
  }
  const int kiButton = m_pRadioControlData != nullptr ? m_pRadioControlData->kind().iButtonHeight : 0;
  const int kiGap = m_pRadioControlData != nullptr ? m_pRadioControlData->kind().iGap : 0;
  // The extra 1 matches the step between rows in createControls; the two have to change together,
  // or the height no longer fits the rows. Three buttons of 20 with a gap of 3 and no label give
  // 60 + 2 * 4 = 68.
  m_size = SIZE{0, RadioHeight(m_fHasLabel != 0 ? 10 : 0, iCount, kiButton, kiGap + 1)};
}

void UIRadioImageMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_pToolTips = pToolTips != nullptr ? pToolTips : m_pToolTips;
  initializeCommon(hwndParent, hFont, hBoldFont, 10, 5);
}

void UIRadioImageMolecule::createControls(HWND hwndParent, HFONT hFont, int iFirstControlId) {
  m_firstControlId = iFirstControlId;
  const UIRadioRecord& krRadio = m_pRadioControlData->kind();
  // With this set, a click also sends the validate event, and validateData asks for a checked
  // button.
  m_fValidateOnChange = krRadio.bValidateOnChange != 0 ? 1 : 0;
  POINT pt{m_location.x + 3, m_location.y + (m_fHasLabel != 0 ? 10 : 0)};
  const int kiFirstRow = pt.y;
  int iId = iFirstControlId;
  std::vector<std::pair<int, bool>> vEntries;  // value, visible
  for (UIOptionEntry* po : m_optionEntries) {
    // The entry is deleted at the end of this pass, so its value and visibility are copied for the
    // second pass, which creates the pictures.
    vEntries.emplace_back(po->valueEnum, po->visible);
    if (po->visible) {
      const DWORD kdwStyle = (m_vRadioButtons.empty() ? WS_GROUP | WS_TABSTOP : 0u) | krRadio.dwExtraStyle;
      auto* p = new UIRadioButtonControl(hwndParent, iId, *m_pServices, hFont, pt, SIZE{m_width, krRadio.iButtonHeight},
                                         false, po->valueEnum, kdwStyle);
      m_vRadioButtons.push_back(p);
      p->setCaption(po->text);
      p->setEnable(po->enabled);
      p->setChecked(po->selected);
      pt.y += krRadio.iButtonHeight + krRadio.iGap + 1;
    }
    ++iId;
    delete po;
  }
  m_optionEntries.clear();
  // The pictures of each row, with the ids after the entries'; a hidden
  // row gets none but uses its ids.
  int iRow = kiFirstRow;
  for (const auto& [kiValue, kfVisible] : vEntries) {
    for (const UIControlData* kpData : m_vImageControlData) {
      const UIImageControlData* kpImage = UIMoleculePicture::imageData(kpData);
      // The id is taken before the tests below, so a picture's id does not depend on which rows
      // are visible. With first id 3002, three entries and one picture each, the entries have 3002
      // to 3004 and the pictures 3005 to 3007.
      const int kiImageId = iId++;
      if (!kfVisible || kpImage == nullptr || m_pServices == nullptr) continue;
      const UIImageRecord& kr = kpImage->kind();
      // The picture ends 4 units left of the molecule's edge. With m_location.x 100 and a width of
      // 24 it starts at 72; for request kind 3 an iExtraOffset of 6 moves it on to 66.
      auto* p = new UIImageControl(hwndParent, kiImageId, *m_pServices, hFont,
                                   POINT{m_location.x - kr.iWidth - 4 - (kr.iRequestKind == 3 ? kr.iExtraOffset : 0), iRow},
                                   SIZE{kr.iWidth, kr.iHeight}, true, true, kr.bKeepUnmirrored != 0);
      m_vImageControls.push_back(p);
      // The picture has one of three sources. Kind 3 takes the first resource of the record, the
      // same one in each row; kind 34 asks the image requester for the option's picture and shows
      // nothing on 0; other kinds load the resource number given by the option itself.
      if (kr.iRequestKind == 3) {
        if (kr.iImageType > 99 && kr.iImageCount > 0 && kr.pImages != nullptr)
          p->setImageFromRes(UIMoleculePicture::module(), static_cast<ImageType>(kr.iImageType),
                             MAKEINTRESOURCEW(static_cast<ULONG_PTR>(kr.pImages[0])));
      } else if (kr.iRequestKind == 34) {
        const LONGLONG kll = UIImageRequester().getOptionImage(m_pFeatureServices, m_pProductData,
                                                                m_featureId.GetLeafFeatureEnum(), kiValue, true);
        if (kll != 0) UIMoleculePicture::show(*p, kr, kll);
      } else {
        for (const UIOptionData* kpOption : m_pRadioControlData->getOptionData())
          if (kpOption->getValueEnum() == kiValue) {
            p->setImage(UIMoleculePicture::module(), static_cast<ImageType>(103),
                        MAKEINTRESOURCEW(static_cast<ULONG_PTR>(kpOption->getImage())));
            break;
          }
      }
    }
    // Advances by the same step as the buttons, and only for rows that have one, so the pictures
    // stay level with them.
    if (kfVisible) iRow += krRadio.iButtonHeight + krRadio.iGap + 1;
  }
  m_lastControlId = iId - 1;
}

bool UIRadioImageMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_COMMAND && HIWORD(krMessage.wParam) == 0) {
    const int kiId = LOWORD(krMessage.wParam);
    // The picture ids lie between m_firstControlId and m_lastControlId. Without this test the base
    // class would take a picture for a button: it would find none with that id, uncheck the group
    // and write VAL_UNSPECIFIED.
    for (const UIImageControl* kp : m_vImageControls)
      if (kp->getId() == kiId) return true;  // a picture is no button
  }
  return UIRadioBaseMolecule::handleMessage(krMessage);
}

void UIRadioImageMolecule::enableControls(bool fEnable) {
  UIRadioBaseMolecule::enableControls(fEnable);
  for (UIImageControl* p : m_vImageControls) UIMoleculePicture::enable(p, fEnable);
}

void UIRadioImageMolecule::setShow(bool fShow) {
  m_bVisible = fShow;
  m_bShown = fShow;
  for (UIRadioButtonControl* p : m_vRadioButtons) p->setShow(fShow);
  for (UIImageControl* p : m_vImageControls) p->setShow(fShow);
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(fShow);
}

int UIRadioImageMolecule::getCurrentValueOrUnspecified() { return getCurrentValueEnum(); }

// Push-like radio buttons ---------------------------------------------------

UIRadioPushButtonMolecule::UIRadioPushButtonMolecule(const _UIMoleculeInitStruct& krInit) : UIRadioBaseMolecule(krInit) {
  UIRadioPushButtonMolecule::doConstruction();
}

UIRadioPushButtonMolecule::~UIRadioPushButtonMolecule() = default;

void UIRadioPushButtonMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIRadioPushButtonMolecule dump");
  UIRadioBaseMolecule::dump();
}

void UIRadioPushButtonMolecule::doConstruction() {
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() == 12) m_fHasLabel = 1;
    if (krap->getKind() != 4) continue;
    m_pRadioControlData = static_cast<const UIRadioControlData*>(krap.get());
    m_featureId = makeSettingIdentifierFromReference(getContext(), krap->getFeature());
    // Entries are built only if the page layout feature is supported in this context. The test is
    // on that feature and not on m_featureId, which has been set by then and stays set when the
    // rest is skipped.
    SettingIdentifier oLayout(getContext().GetFeatureIdWithContextRef());
    oLayout.PushFeature(static_cast<DM::tagFeatureEnum>(DM::FEAT_PAGE_LAYOUT));
    if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(oLayout, true)) continue;
    createOptionFeatureHelper();
    buildOptionEntries();
    m_optionCount = static_cast<int>(m_optionEntries.size());
    m_visibleOptionCount = static_cast<int>(std::count_if(m_optionEntries.begin(), m_optionEntries.end(),
                                                          [](const UIOptionEntry* k) { return k->visible; }));
  }
  // The buttons share one row of 13 units, so their number does not matter here, and a label adds
  // 9. That gives 22 with both, 13 for buttons alone and 9 for a label alone.
  m_size = SIZE{0, m_visibleOptionCount > 0 ? (m_fHasLabel != 0 ? 22 : 13) : (m_fHasLabel != 0 ? 9 : 0)};
}

void UIRadioPushButtonMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_pToolTips = pToolTips != nullptr ? pToolTips : m_pToolTips;
  initializeCommon(hwndParent, hFont, hBoldFont, 9, 4);
  updateOptionImage(getCurrentValueOrUnspecified());
}

void UIRadioPushButtonMolecule::createControls(HWND hwndParent, HFONT hFont, int iFirstControlId) {
  m_firstControlId = iFirstControlId;
  POINT pt{m_location.x, m_location.y + (m_fHasLabel != 0 ? 9 : 0)};
  int iWidth = m_pRadioControlData != nullptr ? m_pRadioControlData->kind().iPushWidth : 0;
  // A push width of -1 asks for equal shares of the molecule's width. The options are all counted,
  // not just the visible ones: 120 units and four options give 30 each, even with one hidden. The
  // tests keep the division from meeting a zero.
  if (iWidth == -1) iWidth = m_visibleOptionCount != 0 && m_optionCount != 0 ? m_width / m_optionCount : 0;
  int iId = iFirstControlId;
  for (UIOptionEntry* po : m_optionEntries) {
    if (po->visible) {
      // BS_PUSHLIKE draws a radio button as a push button while it keeps its radio behaviour. As
      // in the other layouts, the first one created opens the group and takes the Tab key.
      const DWORD kdwStyle = m_vRadioButtons.empty() ? WS_GROUP | WS_TABSTOP | BS_PUSHLIKE : BS_PUSHLIKE;
      auto* p = new UIRadioButtonControl(hwndParent, iId, *m_pServices, hFont, pt, SIZE{iWidth, 13}, false, po->valueEnum,
                                         kdwStyle);
      m_vRadioButtons.push_back(p);
      p->setCaption(po->text);
      p->setEnable(po->enabled);
      p->setChecked(po->selected);
    }
    // Hidden options move the position on as well, so they leave a gap and the others keep their
    // places: with 30 units each and the second hidden, the third still starts 60 from the left
    // edge.
    pt.x += iWidth;
    ++iId;
    delete po;
  }
  m_optionEntries.clear();
  m_lastControlId = iId - 1;
}

int UIRadioPushButtonMolecule::getCurrentValueOrUnspecified() { return getCurrentValueEnum(); }
