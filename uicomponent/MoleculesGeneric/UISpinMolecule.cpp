/*
 * Edits one integer feature through an up-down control and its buddy edit, with a label, a units
 * label and a check box around them where the definition has them. The constructor reads the
 * definition and works out the feature and the height, initialize creates the windows at
 * m_location, and activate starts observing the feature and loads it. User input goes from the
 * edit through validateEditValue into the up-down position and from there, by updateDataModel, to
 * the model; when typing commits, the edit is read directly. Model changes come back through
 * ProcessNotification to updateFromDataModel. A leaf of FEAT_ANY stands for no feature, and the
 * load, store and observer methods then return at once.
 */
#include "UISpinMolecule.h"

#include "InfoButton.h"

#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "IDataUpdater.h"
#include "IntegerFeatureRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanDebugMsg.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"
#include "UICheckBoxControl.h"
#include "UIControlIdGenerator.h"
#include "UIEditControl.h"
#include "UIEntryControlData.h"
#include "UIEntryMoleculeSupport.h"
#include "UIEventProcessor.h"
#include "UINeedsToExistOrObserveRequestProcessor.h"
#include "UIServices.h"
#include "UISpinControl.h"
#include "UITextControl.h"
#include "UiRangeControls.h"
#include "UiWindows.h"

namespace {

namespace DM = DataModelIds;

constexpr unsigned int kSpinFeaturePriority = 26018;  // OBSERVER_PRIORITY_FEATURE_DEFAULT
constexpr DM::EventEnum kSpinEventValidate = static_cast<DM::EventEnum>(21024);  // EVENT_DRIVER_UI_VALIDATE
constexpr int kSpinMoleculeType = 12;
// The 12 used for a row in doConstruction and initialize is this height of 11 plus a gap of 1, so
// a change here must be made there too.
constexpr int kSpinWidth = 10, kSpinRowHeight = 11;
constexpr DWORD kSpinCentred = 0x1;  // SS_CENTER
// The out-of-range dialogs by the edit's error code 1 to 6.
constexpr int kSpinRangeDialogs[] = {231, 244, 245, 246, 317, 318};

}  // namespace

UISpinMolecule::UISpinMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit), m_featureId(DM::FEAT_ANY) {
  // The call is qualified because virtual dispatch does not reach a derived class from a
  // constructor; an override in a subclass has to be run by that subclass.
  UISpinMolecule::doConstruction();
  m_pNeedsToExistProcessor = std::make_unique<UINeedsToExistOrObserveRequestProcessor>(m_pFeatureServices);
}

UISpinMolecule::~UISpinMolecule() { deleteInfoButton(); }

// Error 3 picks index 2, dialog 245. Codes outside 1 to 6 give 0, which validateEditValue takes as
// no dialog to show.
int UISpinMolecule::dialogForError(int iError) {
  return iError >= 1 && iError <= 6 ? kSpinRangeDialogs[iError - 1] : 0;
}

// Sorts the definition's controls into the typed pointers and computes the height. The pointers
// are borrowed from m_pMoleculeData, which must outlive them. No window exists yet.
void UISpinMolecule::doConstruction() {
  if (m_pMoleculeData == nullptr) return;
  bool fFirst = true;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    const UIControlData* p = krap.get();
    // A text is the label when it is the very first control of the definition, else it is the
    // units label. With spin, edit, text the text is therefore the units; with several later texts
    // the last one wins.
    if (const auto* pText = dynamic_cast<const UITextControlData*>(p)) {
      (fFirst ? m_pLabelControlData : m_pUnitsLabelControlData) = pText;
    } else if (const auto* pSpin = dynamic_cast<const UISpinControlData*>(p)) {
      m_pSpinControlData = pSpin;
      m_featureId = makeSettingIdentifierFromReference(getContext(), pSpin->getFeature());
    } else if (const auto* pEdit = dynamic_cast<const UIEditControlData*>(p)) {
      m_pEditControlData = pEdit;
    } else if (const auto* pCheck = dynamic_cast<const UICheckControlData*>(p)) {
      m_pCheckBoxControlData = pCheck;
    } else if (p->getKind() == 18) {
      m_fHasImage = true;
    }
    // Cleared after any control, not just after a text, so the first position alone decides.
    fFirst = false;
  }
  // The label's height plus its gap of 1 plus the entry row of 11: a label 8 high gives 20, and
  // without a label the row alone is 11.
  int iHeight = m_pLabelControlData != nullptr ? m_pLabelControlData->kind().iHeight + 12 : kSpinRowHeight;
  // Bit 0 of parameter 4 puts the units beside the entry, where they cost no height. Otherwise
  // they take a row of their own below it. initialize tests the same bit and the two must agree.
  if (m_pUnitsLabelControlData != nullptr && m_pSpinControlData != nullptr && (m_pSpinControlData->getSpinParameter4() & 1) == 0)
    iHeight += m_pUnitsLabelControlData->kind().iHeight + 1;
  // This has to follow the loop, since the required test needs m_featureId from the spin
  // definition. Dropping the pointer here is enough to keep initialize from creating the box, and
  // code that finds no m_pCheckBox then treats the feature as one without it.
  if (m_pCheckBoxControlData != nullptr) {
    // A required feature never gets the box.
    if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY &&
        UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId).fRequired)
      m_pCheckBoxControlData = nullptr;
    else if (m_pCheckBoxControlData->getPlacement() > 2)
      iHeight += 10;
  }
  m_size = SIZE{-1, std::max(iHeight, m_iImageHeight)};
}

void UISpinMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UISpinMolecule dump");
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pLabel) m_pLabel->dump();
  if (m_pSpinControl) m_pSpinControl->dump();
  if (m_pEditControl) m_pEditControl->dump();
  if (m_pUnitsLabel) m_pUnitsLabel->dump();
  if (m_pCheckBox) m_pCheckBox->dump();
}

// The controls are shifted by the difference to the old location, not placed anew: from (10,20) to
// (15,50) each moves by (5,30). Before initialize there is nothing to move, and the stored
// location is where the controls will be created.
void UISpinMolecule::setLocation(POINT ptLocation) {
  const POINT ptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  UIControl* apControls[] = {m_pSpinControl.get(), m_pEditControl.get(), m_pLabel.get(), m_pUnitsLabel.get(),
                             m_pCheckBox.get(), m_pInfoButton};
  for (UIControl* p : apControls)
    if (p != nullptr) p->move(ptOffset, false);
}

void UISpinMolecule::getRange(int& riMaximum, int& riMinimum) {
  // integerRange takes the minimum first while this method takes the maximum first; both are int
  // references, so a swap would compile unnoticed. When the feature gives no range the
  // definition's two parameters serve, and without a definition the range is 0 to 0.
  if (UIEntryMoleculeSupport::integerRange(m_pFeatureServices, m_featureId, riMinimum, riMaximum)) return;
  riMinimum = m_pSpinControlData != nullptr ? m_pSpinControlData->getSpinParameter1() : 0;
  riMaximum = m_pSpinControlData != nullptr ? m_pSpinControlData->getSpinParameter2() : 0;
}

// Creates the windows from top to bottom with y as the cursor. The ids are the base for the
// up-down, +1 label, +3 edit, +4 units and +5 check box; handleMessage tells the senders of
// WM_COMMAND apart by them. It must run before activate, which fills the controls.
void UISpinMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  if (m_pServices == nullptr) return;
  if (pToolTips != nullptr) m_pToolTips = pToolTips;
  m_hWndParent = hwndParent;
  const int kiBase =
      m_pControlIdGenerator != nullptr
          ? m_pControlIdGenerator->getBaseControlId(m_featureId.GetLeafFeatureEnum(), kSpinMoleculeType, -1, -1)
          : 1000;
  const int kiLeaf = m_featureId.GetLeafFeatureEnum();
  const int x0 = m_location.x, y0 = m_location.y, W = m_width;
  int x = x0, y = y0;
  // From placement 6 on the box heads the molecule, so everything else starts 11 lower; the box
  // itself is later put back at x0, y0.
  if (m_pCheckBoxControlData != nullptr && m_pCheckBoxControlData->getPlacement() >= 6) y += 11;
  const auto kText = [&](const UITextControlData& kr) {
    return UIEntryMoleculeSupport::definitionText(m_pStringGenerator, getContext(), kr.kind().text,
                                                  kr.kind().iStringRequest, kiLeaf);
  };
  if (m_pLabelControlData != nullptr) {
    const UITextRecord& kr = m_pLabelControlData->kind();
    m_pLabel = std::make_unique<UITextControl>(hwndParent, kiBase + 1, *m_pServices, hFont, hBoldFont, POINT{x, y},
                                               SIZE{W, kr.iHeight}, true, kr.iStyle);
    m_pLabel->boldText(kr.bBold != 0);
    UIEntryMoleculeSupport::setWindowText(m_pLabel->getHwnd(), kText(*m_pLabelControlData));
    y += kr.iHeight + 1;
  }
  // xr and yr keep the right end and the top of the entry row for a units label or box placed
  // beside it, as y moves on below. Without a spin definition they stay at the cursor.
  int xr = x, yr = y, w = 0;
  if (m_pSpinControlData != nullptr) {
    int iMaximum = 0, iMinimum = 0;
    getRange(iMaximum, iMinimum);
    m_pSpinControl = std::make_unique<UISpinControl>(hwndParent, kiBase, *m_pServices, hFont, POINT{x, y},
                                                     SIZE{kSpinWidth, kSpinRowHeight}, true, iMinimum, iMaximum,
                                                     static_cast<DWORD>(m_pSpinControlData->getSpinParameter3()), true);
    UIEntryMoleculeSupport::addToolTip(pToolTips, m_pSpinControl->getHwnd(), m_pSpinControlData->getToolTipId());
    if (m_pEditControlData != nullptr) {
      // A width of -1 takes the whole molecule width. Otherwise the up-down's width is added, as
      // an up-down aligned to its buddy takes its room out of the edit: a defined width of 30
      // creates an edit of 40.
      w = m_pEditControlData->getWidth() == -1 ? W : m_pEditControlData->getWidth() + kSpinWidth;
      m_pEditControl = std::make_unique<UIEditControl>(
          hwndParent, kiBase + 3, *m_pServices, hFont, POINT{x, y}, SIZE{w, kSpinRowHeight},
          m_pEditControlData->getStyle() | ES_AUTOHSCROLL, m_pEditControlData->getOptions(),
          static_cast<UINT>(m_pEditControlData->getTextLimit()), m_pEditControlData->getCharacters(), true);
      UIEntryMoleculeSupport::addToolTip(pToolTips, m_pEditControl->getHwnd(), m_pEditControlData->getToolTipId());
      // Both windows must exist before they can be made buddies.
      SendMessageW(m_pSpinControl->getHwnd(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_pEditControl->getHwnd()), 0);
      int iLow = 0, iHigh = 0;
      // The bounds are read back from the up-down, so the edit checks typed values against the
      // very range the arrows keep to.
      SendMessageW(m_pSpinControl->getHwnd(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&iLow),
                   reinterpret_cast<LPARAM>(&iHigh));
      m_pEditControl->setRange(iLow, iHigh);
      m_fCommitWhileTyping = (m_pEditControlData->getOptions() & 0x100000) != 0;
    }
    yr = y;
    xr = x + kSpinWidth + w;
    y += 12;
  }
  if (m_pUnitsLabelControlData != nullptr) {
    const UITextRecord& kr = m_pUnitsLabelControlData->kind();
    POINT pt{x, y};
    // Beside the entry the units share its row, so y is not moved on and a box below follows
    // directly.
    if (m_pSpinControlData != nullptr && (m_pSpinControlData->getSpinParameter4() & 1) != 0) {
      pt = POINT{xr - 5, yr};
    } else {
      if ((static_cast<DWORD>(kr.iStyle) & kSpinCentred) != 0) {
        // Puts the middle of the label, which is W wide, over the middle of the entry, which is s
        // wide. With W = 100 and w = 40, s is 50 and the label starts 25 left of x: it spans -25
        // to 75, and its middle, 25, is that of the entry.
        const int s = m_pSpinControlData == nullptr ? 0 : (m_pEditControl ? w + kSpinWidth : kSpinWidth);
        pt.x = x - (W - s) / 2;
      }
      y += kr.iHeight + 1;
    }
    m_pUnitsLabel = std::make_unique<UITextControl>(hwndParent, kiBase + 4, *m_pServices, hFont, hBoldFont, pt,
                                                    SIZE{W, kr.iHeight}, true, kr.iStyle);
    m_pUnitsLabel->boldText(kr.bBold != 0);
    UIEntryMoleculeSupport::setWindowText(m_pUnitsLabel->getHwnd(), kText(*m_pUnitsLabelControlData));
  }
  if (m_pCheckBoxControlData != nullptr) {
    const int kiPlacement = m_pCheckBoxControlData->getPlacement();
    POINT pt{x, y};
    int iWidth = W;
    // Beside the entry the box gets what is left of the row: with W = 100 and an entry that ends
    // 50 right of x, it starts at 51 and is 49 wide.
    if (kiPlacement == 1) {
      pt = POINT{xr + 1, yr};
      iWidth = W - (xr + 1 - x);
    } else if (kiPlacement >= 6) {
      pt = POINT{x0, y0};
    }
    m_pCheckBox = std::make_unique<UICheckBoxControl>(hwndParent, kiBase + 5, *m_pServices, hFont, pt,
                                                      SIZE{iWidth, 10}, hBoldFont, true, false);
    const UICheckRecord& kr = m_pCheckBoxControlData->kind();
    const CXString kcsCheck =
        UIEntryMoleculeSupport::definitionText(m_pStringGenerator, getContext(), kr.text, kr.iStringRequest, kiLeaf);
    UIEntryMoleculeSupport::setWindowText(m_pCheckBox->getHwnd(), kcsCheck);
    UIEntryMoleculeSupport::addCheckBoxTip(pToolTips, *m_pServices, *m_pCheckBox, m_pCheckBoxControlData->getToolTipId(),
                                           kcsCheck, kr.bBold != 0 ? hBoldFont : hFont);
  }
  // Read once here and kept; updateState and updateFromDataModel combine it with the facts that
  // can change later.
  if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_bReadOnly = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId).fReadOnly;
}

int UISpinMolecule::upDownPosition() const {
  return m_pSpinControl ? static_cast<int>(SendMessageW(m_pSpinControl->getHwnd(), UDM_GETPOS32, 0, 0)) : 0;
}

// Windows brings a position outside the range to the nearest bound, so the position read back may
// differ from iValue.
void UISpinMolecule::setUpDownPosition(int iValue) {
  if (m_pSpinControl) SendMessageW(m_pSpinControl->getHwnd(), UDM_SETPOS32, 0, iValue);
}

bool UISpinMolecule::isSpecified() {
  return UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId).fSpecified;
}

void UISpinMolecule::updateFromDataModel() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  // Comes first because it sets m_fShowCleared, which decides below whether the edit is blanked or
  // gets the number.
  updateState();
  IntegerFeatureRef oInteger = m_pFeatureServices->GetIntegerFeature(m_featureId);
  int iValue = 0;
  const bool kfHasValue = oInteger.GetValue(iValue, DM::E_UNSUPPORTED_OK);
  const int kiLeaf = m_featureId.GetLeafFeatureEnum();
  // For these two features an unspecified value is shown as the default instead of a blank, though
  // the box is still checked and the entry disabled below.
  if ((kiLeaf == DM::FEAT_TRAP_WIDTH_FAST || kiLeaf == DM::FEAT_TRAP_WIDTH_SLOW) && !kfHasValue &&
      m_pCheckBox) {
    m_fShowCleared = false;
    oInteger.GetDefaultValue(iValue, DM::E_UNSUPPORTED_OK);
  }
  setUpDownPosition(iValue);
  if (m_pEditControl) {
    if (m_fShowCleared)
      UIEntryMoleculeSupport::setWindowText(m_pEditControl->getHwnd(), CXString());
    else
      m_pEditControl->setEditInt(iValue, false);
  }
  // BM_SETCHECK raises no BN_CLICKED, so this refresh does not come back as a user's change of the
  // feature.
  if (m_pCheckBox) SendMessageW(m_pCheckBox->getHwnd(), BM_SETCHECK, kfHasValue ? BST_UNCHECKED : BST_CHECKED, 0);
  const UIFeatureFacts koFacts = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId);
  // Skipped for a read-only or disabled feature, since it would enable again what updateState has
  // just disabled.
  if (!m_bReadOnly && !koFacts.fDisabled) enableControls(kfHasValue);
}

void UISpinMolecule::updateState() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  const UIFeatureFacts koFacts = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId);
  const bool kfEnabled = !m_bReadOnly && !koFacts.fDisabled;
  // An unspecified feature is blanked when there is a box to tell why; without a box just the
  // cleared fact blanks it.
  m_fShowCleared = koFacts.fCleared || (m_pCheckBox && !koFacts.fSpecified);
  if (m_pLabel) {
    m_pLabel->setEnable(kfEnabled);
    updateInfoButtonFromModel(m_featureId, m_pLabel.get());
  }
  UIControl* apControls[] = {m_pUnitsLabel.get(), m_pEditControl.get(), m_pSpinControl.get(), m_pCheckBox.get()};
  for (UIControl* p : apControls)
    if (p != nullptr) p->setEnable(kfEnabled);
  // Second step of the enabling: the loop above set all controls, box included, and this greys
  // label, units and entry of an unspecified feature. The box stays usable, so the user can
  // specify the feature again.
  if (kfEnabled)
    enableControls(koFacts.fSpecified);
  else if (m_pEditControl && m_fShowCleared)
    UIEntryMoleculeSupport::setWindowText(m_pEditControl->getHwnd(), CXString());
  // m_fVisible holds what setShow last asked for. Without it, a notification for a molecule hidden
  // by its owner would show the controls again.
  showControls(!koFacts.fHidden && m_fVisible);
}

// Leaves out the check box on purpose: it is the way back from unspecified and must not be greyed
// with the rest.
void UISpinMolecule::enableControls(bool fEnable) {
  UIControl* apControls[] = {m_pLabel.get(), m_pUnitsLabel.get(), m_pEditControl.get(), m_pSpinControl.get()};
  for (UIControl* p : apControls)
    if (p != nullptr) p->setEnable(fEnable);
}

void UISpinMolecule::showControls(bool fShow) {
  UIControl* apControls[] = {m_pLabel.get(), m_pSpinControl.get(), m_pEditControl.get(), m_pUnitsLabel.get(),
                             m_pCheckBox.get(), m_pInfoButton};
  for (UIControl* p : apControls)
    if (p != nullptr) p->setShow(fShow);
}

void UISpinMolecule::setShow(bool fShow) {
  m_fVisible = fShow;
  m_bShown = fShow;
  showControls(fShow);
}

void UISpinMolecule::showRangeDialog(int iDialog) {
  // Recorded before the event processor is tested, so getLastRangeDialog answers even when no
  // dialog can be shown.
  m_iLastRangeDialog = iDialog;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Value out of range: dialog %d", iDialog);
  if (m_pEventProcessor != nullptr) m_pEventProcessor->displayDialog(iDialog, getContext(), m_hWndParent);
}

// Returns the value to use even after an error, so callers pass it on without a test of their own.
// Without an edit the up-down position is the value.
int UISpinMolecule::validateEditValue() {
  if (!m_pEditControl) return upDownPosition();
  int iError = 0;
  const int kiValue = m_pEditControl->getNumericValue(true, iError);
  if (iError != 0) {
    const int kiDialog = dialogForError(iError);
    if (kiDialog != 0) showRangeDialog(kiDialog);
    // If the edit still has the focus, this raises its EN_KILLFOCUS, and handleMessage can enter
    // this method again before it returns.
    if (m_pSpinControl) SetFocus(m_pSpinControl->getHwnd());
  }
  return kiValue;
}

void UISpinMolecule::updateDataModel() {
  if (m_pDataUpdater == nullptr || m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting value of feature %d to %d",
              static_cast<int>(m_featureId.GetLeafFeatureEnum()), upDownPosition());
  int iValue = 0;
  if (m_fCommitWhileTyping) {
    // While typing commits, an unspecified feature is left alone; the check box has to specify it
    // first.
    if (!isSpecified()) return;
    int iError = 0;
    iValue = m_pEditControl ? m_pEditControl->getNumericValue(false, iError) : upDownPosition();
  } else {
    // The up-down is the source here, not the edit, so a caller with a typed value must first hand
    // it to setUpDownPosition, as the EN_KILLFOCUS branch does.
    iValue = upDownPosition();
  }
  m_pDataUpdater->updateIntegerValue(m_featureId, iValue);
  // Written after the value, so the box has the last word: a checked box leaves the feature
  // unspecified whatever the value write did to it.
  if (m_pCheckBox && m_pFeatureServices != nullptr)
    m_pFeatureServices->GetIntegerFeature(m_featureId)
        .SetIsSpecified(SendMessageW(m_pCheckBox->getHwnd(), BM_GETCHECK, 0, 0) != BST_CHECKED, false);
}

void UISpinMolecule::commitData() {
  if (!m_pEditControl || m_pFeatureServices == nullptr || m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  const int kiValue = validateEditValue();
  setUpDownPosition(kiValue);
  // The position is read back instead of using kiValue, as the up-down may have brought it into
  // its range.
  const int kiPosition = upDownPosition();
  int iStored = 0;
  if (m_pFeatureServices->GetIntegerFeature(m_featureId).GetValue(iStored, DM::E_UNSUPPORTED_OK) &&
      kiPosition != iStored) {
    // Stops observing before the write, so the change does not come back here as a refresh. It is
    // not registered again; activate must be called for the molecule to follow the model once
    // more. A value equal to the stored one, or a feature with no value, skips all this.
    deactivate();
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting value of feature %d to %d",
                static_cast<int>(m_featureId.GetLeafFeatureEnum()), kiPosition);
    if (m_pDataUpdater != nullptr) m_pDataUpdater->updateIntegerValue(m_featureId, kiPosition);
  }
}

bool UISpinMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (m_pEditControl) m_pEditControl->handleMessage(krMessage);
  const HWND khSpin = m_pSpinControl ? m_pSpinControl->getHwnd() : nullptr;
  if (krMessage.message == WM_NOTIFY && khSpin != nullptr && krMessage.lParam != 0) {
    const auto* pHeader = reinterpret_cast<const NMHDR*>(krMessage.lParam);
    // UDN_DELTAPOS arrives before the up-down moves: iPos is the old position and iDelta the step
    // it is about to take.
    if (pHeader->hwndFrom == khSpin && static_cast<int>(pHeader->code) == UDN_DELTAPOS) {
      const auto* pUpDown = reinterpret_cast<const NMUPDOWN*>(krMessage.lParam);
      int iPos = pUpDown->iPos;
      // A number typed but not yet taken over counts as the starting point. With position 5 and 8
      // typed, an up step of 1 shows 9, not 6.
      if (m_pEditControl) {
        const int kiValue = validateEditValue();
        if (kiValue != iPos) {
          setUpDownPosition(kiValue);
          iPos = kiValue;
        }
      }
      int iLow = 0, iHigh = 0;
      SendMessageW(khSpin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&iLow), reinterpret_cast<LPARAM>(&iHigh));
      // Added in 64 bits because a position near the limit of int would overflow. With a range of
      // 1 to 99, a step from 99 gives 100 and is shown as 99.
      const long long kllNext = static_cast<long long>(iPos) + pUpDown->iDelta;
      const int kiShown = kllNext < iLow ? iLow : kllNext > iHigh ? iHigh : static_cast<int>(kllNext);
      if (m_pEditControl) m_pEditControl->setEditInt(kiShown, true);
      // updateDataModel reads the edit in this mode, so the new number must already be in it; the
      // up-down has not moved yet.
      if (m_fCommitWhileTyping) {
        SetFocus(nullptr);
        updateDataModel();
        if (m_pEditControl) SetFocus(m_pEditControl->getHwnd());
        if (m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(kSpinEventValidate, nullptr);
      }
      // Zero lets the up-down carry out its step; any other result would cancel it.
      krMessage.result = 0;
      return true;
    }
  }
  // The up-down sends WM_VSCROLL once its position has changed, so updateDataModel can read the
  // new one from it.
  if (krMessage.message == WM_VSCROLL && khSpin != nullptr && reinterpret_cast<HWND>(krMessage.lParam) == khSpin) {
    updateDataModel();
    return true;
  }
  if (krMessage.message == WM_COMMAND) {
    const int kiId = LOWORD(krMessage.wParam);
    const int kiCode = HIWORD(krMessage.wParam);
    if (m_pEditControl && kiId == m_pEditControl->getId()) {
      if (kiCode == EN_KILLFOCUS && m_pSpinControl) {
        const int kiValue = validateEditValue();
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit control lost focus.  Setting spin to %ld", kiValue);
        setUpDownPosition(kiValue);
        updateDataModel();
        return true;
      }
      // Claimed just when typing commits; otherwise the message goes on to handleControlMessage
      // and the value waits for EN_KILLFOCUS.
      if (kiCode == EN_UPDATE && m_fCommitWhileTyping) {
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit control got an UPDATE message");
        updateDataModel();
        if (m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(kSpinEventValidate, nullptr);
        return true;
      }
    } else if (m_pCheckBox && kiId == m_pCheckBox->getId() && kiCode == BN_CLICKED) {
      // A checked box makes the feature unspecified; clearing it specifies it
      // again. Either is the user's change of the job: the sheet's Apply and
      // summaries hear of it as of a value typed.
      if (m_pFeatureServices != nullptr && m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY) {
        m_pFeatureServices->GetIntegerFeature(m_featureId)
            .SetIsSpecified(SendMessageW(m_pCheckBox->getHwnd(), BM_GETCHECK, 0, 0) != BST_CHECKED, false);
        if (m_pDataUpdater != nullptr) m_pDataUpdater->notifyDataChanged();
      }
      return true;
    }
  }
  return handleControlMessage(krMessage, m_pEditControl.get());
}

// The observer reports later changes and not the present value, so the controls are loaded right
// after.
void UISpinMolecule::activate() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId, kSpinFeaturePriority);
  updateFromDataModel();
}

// The arguments must stay the same as in activate, or the registration is not found.
void UISpinMolecule::deactivate() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId,
                                         kSpinFeaturePriority);
}

void UISpinMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  forEachFeatureChange(kroNotification, [this](bool) { updateFromDataModel(); });
}

// Without a feature the answer is 2, an unsupported one gives 0. For the flags 5 and 6 the request
// processor decides; any other flag gives 1 for a supported feature.
int UISpinMolecule::needsToExist() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return 2;
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(m_featureId, true)) return 0;
  const int kiFlag = m_pMoleculeData != nullptr ? m_pMoleculeData->record().bExistence : 1;
  if (kiFlag == 5 || kiFlag == 6) return m_pNeedsToExistProcessor->processRequest(m_featureId, kiFlag) ? 1 : 0;
  return 1;
}

void UISpinMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY) roFeatures.InsertSetting(m_featureId);
}
