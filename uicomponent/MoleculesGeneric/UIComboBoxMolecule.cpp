/*
 * Runs a drop-down combo box that shows one option feature and writes the user's choice back to
 * the data model. Construction scans the molecule's control data for the label, button, picture
 * and combo, and settles the feature id that the base class's option filling relies on.
 * Notifications then arrive in handleControlCommand, which keeps two flags, m_bSelEndOk and
 * m_bUserClicked, to tell a mouse choice from a keyboard change. ShowDialogforComboBox reads and
 * clears them, moves off disabled entries and hands the value to the base class.
 */
#include "UIComboBoxMolecule.h"
#include "UIImageControlData.h"
#include "UIMoleculePicture.h"

#include "IDataUpdater.h"
#include "InfoButton.h"
#include "OptionCapability.h"
#include "OrdanDebugMsg.h"
#include "UIComboBoxControl.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEventProcessor.h"
#include "UIOptionCapabilityCache.h"
#include "UIOptionDataStruct.h"
#include "UIOptionEntry.h"
#include "UIOptionFeatureInitializer.h"
#include "UIServices.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"

namespace {
constexpr int kiEventValidate = 21024;  // EVENT_DRIVER_UI_VALIDATE

// A static list lets getOptionDataList return a reference even when there is no combo control
// data.
const UIOptionDataList& EmptyComboOptions() {
  static const UIOptionDataList s_v;
  return s_v;
}
}  // namespace

UIComboBoxMolecule::UIComboBoxMolecule(const _UIMoleculeInitStruct& krInit) : UIComboListBaseMolecule(krInit) {
  UIComboBoxMolecule::doConstruction();
}

UIComboBoxMolecule::~UIComboBoxMolecule() {
  delete m_pInfoButton;
  // The base destructor deletes this pointer too, so it must be null by then.
  m_pInfoButton = nullptr;
  delete m_pComboBoxControl;
  // Only an alias of the control just deleted, so it is cleared and not deleted again.
  m_pListControl = nullptr;
}

void UIComboBoxMolecule::doConstruction() {
  m_bHasLabel = false;
  m_bHasOptionButton = false;
  int iImageHeight = 0;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    switch (krap->getKind()) {
      case 12:
        m_bHasLabel = true;
        break;
      case 15:
        m_bHasOptionButton = true;
        break;
      case 18:
        m_bHasImage = true;
        if (const UIImageControlData* kp = UIMoleculePicture::imageData(krap.get())) iImageHeight = kp->kind().iHeight;
        break;
      case 1:
        m_pComboControlData = static_cast<const UIComboControlData*>(krap.get());
        m_featureId = makeSettingIdentifierFromReference(getContext(), krap->getFeature());
        createOptionFeatureHelper();
        break;
      default:
        break;
    }
  }
  // Has to wait for the end of the loop: the button may be listed before the combo, and the test
  // needs the feature id and option helper that the combo case sets.
  if (m_bHasOptionButton) m_bHasOptionButton = hasOptionWithAction();
  // With a label the height is at least 21, the 12 without one plus the 9 that createControl
  // leaves above the box. A picture 30 high gives 30, one 16 high still gives 21.
  m_size = SIZE{0, std::max(iImageHeight, m_bHasLabel ? 21 : 12)};
}

bool UIComboBoxMolecule::hasOptionWithAction() {
  if (m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY || needsToExist() == 0) return false;
  if (m_pOptionFeatureHelper == nullptr || m_pOptionFeatureHelper->getOptionCapability() == nullptr) return false;
  // Runs the definition through the same initializer as addOptions, so the button depends on the
  // options that really show. Entries are allocated singly because the last loop deletes each one,
  // the initializer's additions included.
  UIOptionEntryList lEntries;
  for (const UIOptionData* kp : getOptionDataList()) {
    auto* po = new UIOptionEntry;
    po->text = m_pStringGenerator != nullptr ? m_pStringGenerator->generateString(getContext(), *kp) : CXString();
    po->valueEnum = kp->getValueEnum();
    po->optionFlags = kp->getOptionFlags();
    lEntries.push_back(po);
  }
  UIOptionFeatureInitializer::initializeOptions(lEntries, m_featureId, *m_pFeatureServices,
                                                *m_pOptionFeatureHelper->getOptionCapability(), 5,
                                                includesUnlistedOptions());
  bool fAction = false;
  for (UIOptionEntry* po : lEntries) {
    const UIOptionData* kp = po->visible ? findOptionData(po->valueEnum) : nullptr;
    if (kp != nullptr && kp->getAction() != 0) fAction = true;
    delete po;
  }
  return fAction;
}

void UIComboBoxMolecule::createControl(HWND hwndParent, HFONT hFont, const UIControlData&, int iControlId) {
  const POINT kpt{m_location.x, m_location.y + (m_bHasLabel ? 9 : 0)};
  const SIZE ksize{m_width - (m_bHasOptionButton ? 15 : 0), 144};
  m_pComboBoxControl = new UIComboBoxControl(hwndParent, iControlId, *m_pServices, hFont, kpt, ksize);
  // The base class reaches the control through this pointer, and addOptions does nothing while it
  // is null.
  m_pListControl = m_pComboBoxControl;
  addOptions();
}

bool UIComboBoxMolecule::handleControlCommand(const _UIWindowsMessage& krMessage, int iControlId, int iCode) {
  if (m_pComboBoxControl == nullptr || iControlId != m_pComboBoxControl->getId()) return false;
  switch (iCode) {
    case CBN_SELCHANGE:
      ShowDialogforComboBox(krMessage);
      break;
    case CBN_CLOSEUP:
      // CBN_SELENDOK came first, so the list closed on a choice, and the CBN_SELCHANGE that
      // follows reads the flag as a click. A keyboard change in the closed box sends no
      // CBN_CLOSEUP, so the flag stays false.
      if (m_bSelEndOk) {
        m_bUserClicked = true;
      } else {
        // Closed without a choice: a selection left on a disabled entry goes back to the last good
        // one.
        const int kiRaw = m_pComboBoxControl->getCurrentSelection(true);
        if (kiRaw >= 0 && m_pComboBoxControl->isOptionDisabled(kiRaw) && m_lastValidSelection != -1)
          m_pComboBoxControl->setCurrentSelection(m_lastValidSelection);
      }
      break;
    case CBN_SELENDOK:
      m_bSelEndOk = true;
      break;
    case CBN_SELENDCANCEL:
      m_bSelEndOk = m_bUserClicked = false;
      break;
    default:
      break;
  }
  return true;
}

bool UIComboBoxMolecule::ShowDialogforComboBox(const _UIWindowsMessage& krMessage) {
  int iIndex = m_pComboBoxControl->getCurrentSelection(true);
  const auto kValueAt = [this](int i) {
    const auto* kp = static_cast<_UIOptionDataStruct*>(m_pComboBoxControl->getOptionData(i));
    return kp != nullptr ? kp->valueEnum : static_cast<int>(DataModelIds::VAL_UNSPECIFIED);
  };
  int iValue = kValueAt(iIndex);
  if (iIndex >= 0 && m_pComboBoxControl->isOptionDisabled(iIndex)) {
    // A clicked disabled entry is refused and the model's value selected again; only a keyboard
    // move goes on to look for a neighbour.
    if (m_bUserClicked) {
      setCurrentSelection();
      m_bSelEndOk = m_bUserClicked = false;
      return false;
    }
    const int kiCount = m_pComboBoxControl->getCount();
    const int kiStep = m_pComboBoxControl->getDirection() ? 1 : -1;
    bool fFound = false;
    // Going down from disabled entry 1 with 2 also disabled, the steps try 2, then 3, and stop
    // there if it is enabled. The search does not wrap round at either end.
    for (int n = 0; n < kiCount; ++n) {
      iIndex += kiStep;
      if (iIndex < 0 || iIndex >= kiCount) break;
      if (!m_pComboBoxControl->isOptionDisabled(iIndex)) {
        fFound = true;
        break;
      }
    }
    if (!fFound) {
      setCurrentSelection();
      return false;
    }
    // The box must move before setSelectionInDataModel, whose action step reads the option from
    // the control's selection.
    m_pComboBoxControl->setCurrentSelection(iIndex);
    iValue = kValueAt(iIndex);
  }
  if (m_bUserClicked)
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"User clicked on option %ld with value %ld", static_cast<long>(iIndex),
                static_cast<long>(iValue));
  else
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Option changed to %ld with value %ld", static_cast<long>(iIndex),
                static_cast<long>(iValue));
  setSelectionInDataModel(krMessage.hwnd, iValue, m_bUserClicked);
  if (m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_JOB_XMLCONFIG_ACCOUNT_ID) {
    if (m_pDataUpdater != nullptr)
      m_pDataUpdater->updateOptionValueByKeyword(m_featureId, m_pComboBoxControl->getOptionText(iIndex));
    if (m_pEventProcessor != nullptr)
      m_pEventProcessor->notifyDataModel(static_cast<DataModelIds::EventEnum>(kiEventValidate), nullptr);
  }
  // Cleared so that the next keyboard change is not taken for a click.
  m_bSelEndOk = m_bUserClicked = false;
  return true;
}

void UIComboBoxMolecule::setSelectedIndex(int iIndex) {
  if (m_pComboBoxControl != nullptr && iIndex >= 0 && iIndex < m_pComboBoxControl->getCount())
    m_pComboBoxControl->setCurrentSelection(iIndex);
}

int UIComboBoxMolecule::getSelectionChangeCode() { return CBN_SELCHANGE; }

int UIComboBoxMolecule::getSelectedControlId(HWND) {
  return m_pComboBoxControl != nullptr ? m_pComboBoxControl->getId() : -1;
}

bool UIComboBoxMolecule::removeWhenHidden() {
  return m_pComboControlData != nullptr && m_pComboControlData->kind().bRemoveWhenHidden != 0;
}

const UIOptionDataList& UIComboBoxMolecule::getOptionDataList() {
  return m_pComboControlData != nullptr ? m_pComboControlData->getOptionData() : EmptyComboOptions();
}

// Counts the capability's values, not the listed ones: 1 gives true, 2 gives false, and no
// capability gives false.
bool UIComboBoxMolecule::hasTooFewOptions() {
  if (m_pComboControlData == nullptr || m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY ||
      m_pComboControlData->kind().bHideWhenFewerThanTwo == 0)
    return false;
  X_ASSERT((m_pOptionFeatureHelper != 0), u"(m_pOptionFeatureHelper != 0)");
  const OptionCapability* kp =
      m_pOptionFeatureHelper != nullptr ? m_pOptionFeatureHelper->getOptionCapability() : nullptr;
  return kp != nullptr && kp->GetNumberOfValues() < 2;
}

int UIComboBoxMolecule::getSortOrder() {
  return m_pComboControlData != nullptr ? m_pComboControlData->kind().iSortOrder : 0;
}

const UIOptionData* UIComboBoxMolecule::findOptionData(int iValueEnum) {
  for (const UIOptionData* kp : getOptionDataList())
    if (kp->getValueEnum() == iValueEnum) return kp;
  return nullptr;
}

bool UIComboBoxMolecule::includesUnlistedOptions() {
  return m_pComboControlData != nullptr && m_pComboControlData->kind().bIncludeUnlisted != 0;
}
