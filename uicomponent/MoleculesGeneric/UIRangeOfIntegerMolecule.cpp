/*
 * Edits a low and a high integer bound that together form one range feature, with optional labels
 * and a check box that says whether the range has a value. The definition's controls set up the
 * feature ids, then the windows are created, and activation registers for changes and fills the
 * windows from the model. User input goes first to helper features for the box and the two bounds;
 * the range feature itself is written when the data is committed. Changes to the range flow back
 * into the helpers and the windows. Two flags make the notification handler ignore changes that
 * arrive while this code is itself refreshing or committing.
 */
#include "UIRangeOfIntegerMolecule.h"

#include "InfoButton.h"

#include <cstdlib>

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "IDataUpdater.h"
#include "IntegerFeatureRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "RangeCapability.h"
#include "RangeFeatureRef.h"
#include "RangeOfInteger.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"
#include "UICheckBoxControl.h"
#include "UIControlIdGenerator.h"
#include "UIEditControl.h"
#include "UIEntryControlData.h"
#include "UIEntryMoleculeSupport.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UiRangeControls.h"

namespace {

namespace DM = DataModelIds;

constexpr unsigned int kRangeFeaturePriority = 26018;  // OBSERVER_PRIORITY_FEATURE_DEFAULT
constexpr int kRangeMoleculeType = 29;

}  // namespace

// The ids start as FEAT_ANY and keep that value when the definition has no matching control. For
// the check feature, later code reads FEAT_ANY as "no check box": the range then counts as
// switched on and validation passes.
UIRangeOfIntegerMolecule::UIRangeOfIntegerMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit),
      m_featureId(DM::FEAT_ANY),
      m_checkFeatureId(DM::FEAT_ANY),
      m_lowFeatureId(DM::FEAT_ANY),
      m_highFeatureId(DM::FEAT_ANY) {
  // Qualified because a virtual call in a constructor does not reach a derived override; the call
  // names the version that runs.
  UIRangeOfIntegerMolecule::doConstruction();
}

// The info button is held by a raw pointer and needs this explicit delete; the other controls are
// held by unique_ptr and free themselves.
UIRangeOfIntegerMolecule::~UIRangeOfIntegerMolecule() { deleteInfoButton(); }

// Gives the number of characters needed to type any value between the bounds: the digits of the
// larger magnitude, plus one for a minus sign if either bound is negative. For -5 to 120 the
// magnitude is 120, so 3 digits plus 1 gives 4; for 0 to 0 the result is 1.
int UIRangeOfIntegerMolecule::textLimitFor(int iLow, int iHigh) {
  // Widened to long long before taking the absolute value, since the magnitude of the smallest int
  // does not fit in an int.
  long long ll = std::max(std::llabs(static_cast<long long>(iLow)), std::llabs(static_cast<long long>(iHigh)));
  int iDigits = 1;
  while (ll >= 10) {
    ll /= 10;
    ++iDigits;
  }
  return iDigits + (iLow < 0 || iHigh < 0 ? 1 : 0);
}

// Assigns roles by the order of the controls in the definition, so reordering them there changes
// their meaning. The first text is the low label, the second the high label, and any later one the
// trailing label, where the last wins. The first edit is the low bound and the second the high
// bound; further edits are ignored.
void UIRangeOfIntegerMolecule::doConstruction() {
  if (m_pMoleculeData == nullptr) return;
  const ListOfFeaturesRef koContext = getContext();
  for (const auto& krap : m_pMoleculeData->getControls()) {
    const UIControlData* p = krap.get();
    if (const auto* pText = dynamic_cast<const UITextControlData*>(p)) {
      if (m_pLabelControlData == nullptr)
        m_pLabelControlData = pText;
      else if (m_pHighLabelControlData == nullptr)
        m_pHighLabelControlData = pText;
      else
        m_pTrailingLabelControlData = pText;
    } else if (const auto* pEdit = dynamic_cast<const UIEditControlData*>(p)) {
      if (m_pLowEditControlData == nullptr) {
        m_pLowEditControlData = pEdit;
        m_lowFeatureId = makeSettingIdentifierFromReference(koContext, pEdit->getFeature());
      } else if (m_pHighEditControlData == nullptr) {
        m_pHighEditControlData = pEdit;
        m_highFeatureId = makeSettingIdentifierFromReference(koContext, pEdit->getFeature());
      }
    } else if (const auto* pCheck = dynamic_cast<const UICheckControlData*>(p)) {
      m_pCheckBoxControlData = pCheck;
      m_checkFeatureId = makeSettingIdentifierFromReference(koContext, pCheck->getFeature());
    } else if (p->getKind() == 25) {
      m_pRangeOfIntegerControlData = p;
      m_featureId = makeSettingIdentifierFromReference(koContext, p->getFeature());
    }
  }
  X_ASSERT((m_pRangeOfIntegerControlData));
  X_ASSERT((m_pLowEditControlData));
  X_ASSERT((m_pHighEditControlData));
  int iHeight = m_pLowEditControlData != nullptr ? m_pLowEditControlData->getHeight() : 11;
  // One test covers the label row, because a high label is assigned only after a first label
  // exists. With an edit height of 11, labels and a check box, the total is 11 + 9 + 15 = 35,
  // which matches the row steps used in initialize.
  if (m_pLabelControlData != nullptr) iHeight += 9;
  if (m_pCheckBoxControlData != nullptr) iHeight += 15;
  m_size = SIZE{-1, iHeight};
}

void UIRangeOfIntegerMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIRangeOfIntegerMolecule dump");
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Feature ID = %ld", static_cast<int>(m_featureId.GetLeafFeatureEnum()));
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pLowEditControl) m_pLowEditControl->dump();
  if (m_pLabel) m_pLabel->dump();
  if (m_pHighEditControl) m_pHighEditControl->dump();
  if (m_pHighLabel) m_pHighLabel->dump();
  if (m_pCheckBox) m_pCheckBox->dump();
  if (m_pTrailingLabel) m_pTrailingLabel->dump();
}

// Controls are moved by the difference from the old location, so the offset must be taken before
// m_location is overwritten.
void UIRangeOfIntegerMolecule::setLocation(POINT ptLocation) {
  const POINT ptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  UIControl* apControls[] = {m_pLowEditControl.get(), m_pLabel.get(), m_pHighEditControl.get(),
                             m_pHighLabel.get(),      m_pCheckBox.get(), m_pTrailingLabel.get(), m_pInfoButton};
  for (UIControl* p : apControls)
    if (p != nullptr) p->move(ptOffset, false);
}

// Creates the windows from top to bottom. The ids are fixed offsets from the base: low edit 0,
// high edit 1, low label 2, high label 3, trailing label 4, check box 5. With labels and a check
// box on top at y 0, the labels land at 15 and the edits at 24; with the box below, they land at 0
// and 9 and the box at 25.
void UIRangeOfIntegerMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  if (m_pServices == nullptr || m_pFeatureServices == nullptr) return;
  if (pToolTips != nullptr) m_pToolTips = pToolTips;
  const int kiBase =
      m_pControlIdGenerator != nullptr
          ? m_pControlIdGenerator->getBaseControlId(m_featureId.GetLeafFeatureEnum(), kRangeMoleculeType, -1, -1)
          : 1000;
  const int kiLeaf = m_featureId.GetLeafFeatureEnum();
  const int x0 = m_location.x, y0 = m_location.y;
  int x = x0, y = y0;
  // A placement of 6 or more puts the check box above the rest, so its row is reserved here,
  // before any other control is positioned.
  if (m_pCheckBoxControlData != nullptr && m_pCheckBoxControlData->getPlacement() >= 6) y += 15;
  int iLow = 0, iHigh = 0;
  OdqUniquePtr<const RangeCapability> apoRange = m_pFeatureServices->GetRangeFeature(m_featureId).GetRangeCapabilities();
  X_ASSERT_AS((apoRange && apoRange->GetNumberOfValues() >= 1), "(apRange->GetNumberOfValues() >= 1)",
              u"(apRange->GetNumberOfValues() >= 1)");
  // Without a usable capability both bounds stay 0, which gives the edits a limit of one character
  // and a range of 0 to 0.
  if (apoRange && apoRange->GetNumberOfValues() >= 1) {
    const RangeOfInteger koRange = apoRange->GetLargestAndSmallestRangeValues();
    iLow = koRange.GetLowerBound();
    iHigh = koRange.GetUpperBound();
  }
  const int kiLimit = textLimitFor(iLow, iHigh);
  // A missing definition creates nothing and leaves the pointer empty, which is why the other
  // methods test each control before using it.
  const auto kMakeLabel = [&](std::unique_ptr<UITextControl>& rap, const UITextControlData* p, int iId, POINT pt,
                              SIZE size) {
    if (p == nullptr) return;
    const UITextRecord& kr = p->kind();
    rap = std::make_unique<UITextControl>(hwndParent, iId, *m_pServices, hFont, hBoldFont, pt, size, true, kr.iStyle);
    rap->boldText(kr.bBold != 0);
    UIEntryMoleculeSupport::setWindowText(
        rap->getHwnd(),
        UIEntryMoleculeSupport::definitionText(m_pStringGenerator, getContext(), kr.text, kr.iStringRequest, kiLeaf));
  };
  kMakeLabel(m_pLabel, m_pLabelControlData, kiBase + 2, POINT{x, y}, SIZE{40, 8});
  kMakeLabel(m_pHighLabel, m_pHighLabelControlData, kiBase + 3, POINT{x + 45, y}, SIZE{40, 8});
  // Tests the labels actually created; with neither present, the edits move up into the label row.
  if (m_pLabel || m_pHighLabel) y += 9;
  // Both edits share one character limit and one range, taken from the capability of the range
  // feature rather than from the helper features.
  const auto kMakeEdit = [&](std::unique_ptr<UIEditControl>& rap, const UIEditControlData* p, int iId, POINT pt) {
    if (p == nullptr) return;
    rap = std::make_unique<UIEditControl>(hwndParent, iId, *m_pServices, hFont, pt, SIZE{40, 11},
                                          p->getStyle() | ES_AUTOHSCROLL, p->getOptions(), static_cast<UINT>(kiLimit),
                                          p->getCharacters(), true);
    rap->setRange(iLow, iHigh);
    UIEntryMoleculeSupport::addToolTip(pToolTips, rap->getHwnd(), p->getToolTipId());
  };
  kMakeEdit(m_pLowEditControl, m_pLowEditControlData, kiBase, POINT{x, y});
  kMakeEdit(m_pHighEditControl, m_pHighEditControlData, kiBase + 1, POINT{x + 45, y});
  kMakeLabel(m_pTrailingLabel, m_pTrailingLabelControlData, kiBase + 4, POINT{x + 90, y}, SIZE{120, 8});
  if (m_pCheckBoxControlData != nullptr) {
    // y is now the row of the edits, so a box placed below starts 16 further down, while a box on
    // top uses the untouched y0.
    const POINT kpt = m_pCheckBoxControlData->getPlacement() >= 6 ? POINT{x, y0} : POINT{x, y + 16};
    m_pCheckBox = std::make_unique<UICheckBoxControl>(hwndParent, kiBase + 5, *m_pServices, hFont, kpt,
                                                      SIZE{m_width, 10}, hBoldFont, true, false);
    const UICheckRecord& kr = m_pCheckBoxControlData->kind();
    const CXString kcsCheck =
        UIEntryMoleculeSupport::definitionText(m_pStringGenerator, getContext(), kr.text, kr.iStringRequest, kiLeaf);
    UIEntryMoleculeSupport::setWindowText(m_pCheckBox->getHwnd(), kcsCheck);
    UIEntryMoleculeSupport::addCheckBoxTip(pToolTips, *m_pServices, *m_pCheckBox, m_pCheckBoxControlData->getToolTipId(),
                                           kcsCheck, kr.bBold != 0 ? hBoldFont : hFont);
  }
}

// Leaves out the check box on purpose of use: it must stay clickable while the bounds are
// disabled, or the user could not switch the range on again.
void UIRangeOfIntegerMolecule::enableControls(bool fEnable) {
  UIControl* apControls[] = {m_pLowEditControl.get(), m_pHighEditControl.get(), m_pLabel.get(), m_pHighLabel.get(),
                             m_pTrailingLabel.get()};
  for (UIControl* p : apControls)
    if (p != nullptr) p->setEnable(fEnable);
}

// Copies the range into the helper features and then into the windows. A range without a value
// clears the check mark and disables the edits and labels.
void UIRangeOfIntegerMolecule::updateFromDataModel() {
  if (m_pFeatureServices == nullptr) return;
  int iLow = 0, iHigh = 0;
  const bool kfHasValue = m_pFeatureServices->GetRangeFeature(m_featureId).GetValue(iLow, iHigh, DM::E_UNSUPPORTED_OK);
  // The writes below change features this molecule observes. Without the flag, a notification
  // arriving during them would reach updateDataModel, which would write the old contents of the
  // edits back over the new values.
  m_fRefreshing = true;
  if (m_checkFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_pFeatureServices->GetBooleanFeature(m_checkFeatureId).SetValue(kfHasValue);
  m_pFeatureServices->GetIntegerFeature(m_lowFeatureId).SetValue(iLow);
  m_pFeatureServices->GetIntegerFeature(m_highFeatureId).SetValue(iHigh);
  m_fRefreshing = false;
  // BM_SETCHECK sends no BN_CLICKED, so setting the mark here does not come back as a user click.
  if (m_pCheckBox) SendMessageW(m_pCheckBox->getHwnd(), BM_SETCHECK, kfHasValue ? BST_CHECKED : BST_UNCHECKED, 0);
  if (m_pLowEditControl) m_pLowEditControl->setEditInt(iLow, true);
  if (m_pHighEditControl) m_pHighEditControl->setEditInt(iHigh, true);
  enableControls(kfHasValue);
}

// Copies the windows into the helper features and leaves the range feature alone. The bounds are
// written even when the box is clear; without a check box, the edits end up enabled.
void UIRangeOfIntegerMolecule::updateDataModel() {
  if (m_pDataUpdater == nullptr) return;
  bool fEnabled = true;
  if (m_checkFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY && m_pCheckBox) {
    const bool kfChecked = SendMessageW(m_pCheckBox->getHwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED;
    m_pDataUpdater->updateBooleanValue(m_checkFeatureId, kfChecked);
    fEnabled = kfChecked;
  }
  int iError = 0;
  if (m_pLowEditControl)
    m_pDataUpdater->updateIntegerValue(m_lowFeatureId, m_pLowEditControl->getNumericValue(false, iError));
  if (m_pHighEditControl)
    m_pDataUpdater->updateIntegerValue(m_highFeatureId, m_pHighEditControl->getNumericValue(false, iError));
  enableControls(fEnabled);
}

// Brings the helpers up to date first, then writes the range from the same two edits. Does nothing
// unless both edits exist.
void UIRangeOfIntegerMolecule::commitData() {
  if (m_pDataUpdater == nullptr || !m_pLowEditControl || !m_pHighEditControl) return;
  // Keeps notifications that arrive during these writes from refreshing the windows halfway
  // through the commit.
  m_fCommitting = true;
  updateDataModel();
  int iError = 0;
  // Written as typed: a low bound above the high one is not reordered.
  m_pDataUpdater->updateRangeValue(m_featureId, m_pLowEditControl->getNumericValue(false, iError),
                                   m_pHighEditControl->getNumericValue(false, iError));
  // Comes after the range write so that the check box has the last word: with the box clear, the
  // range is marked as not specified although bounds were just written.
  if (m_pCheckBox && m_pFeatureServices != nullptr)
    m_pFeatureServices->GetRangeFeature(m_featureId)
        .SetIsSpecified(SendMessageW(m_pCheckBox->getHwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED, false);
  m_fCommitting = false;
}

// Fails in one case: the check feature is on, at least one edit is empty, and the range feature is
// not disabled. For example, "5" and an empty high edit fail while the range is on, but pass once
// it is off. The on state is read from the model, not from the window.
bool UIRangeOfIntegerMolecule::validateData() {
  if (m_pFeatureServices == nullptr || m_checkFeatureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return true;
  bool fOn = false;
  if (!m_pFeatureServices->GetBooleanFeature(m_checkFeatureId).GetValue(fOn, DM::E_UNSUPPORTED_OK) || !fOn) return true;
  const bool kfEmpty = (m_pLowEditControl && m_pLowEditControl->getText().IsEmpty()) ||
                       (m_pHighEditControl && m_pHighEditControl->getText().IsEmpty());
  if (!kfEmpty) return true;
  return UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId).fDisabled;
}

// Applies the read-only flag and the model's disabled and hidden facts. Unlike enableControls it
// includes the check box, and it knows nothing of whether the range has a value, so
// updateFromDataModel has to run after it to settle the edits.
void UIRangeOfIntegerMolecule::updateState() {
  const UIFeatureFacts koFacts = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId);
  const bool kfEnabled = !m_bReadOnly && !koFacts.fDisabled;
  UIControl* apControls[] = {m_pLabel.get(),           m_pCheckBox.get(),  m_pLowEditControl.get(),
                             m_pHighEditControl.get(), m_pHighLabel.get(), m_pTrailingLabel.get()};
  for (UIControl* p : apControls)
    if (p != nullptr) p->setEnable(kfEnabled);
  updateInfoButtonFromModel(m_featureId, m_pLabel.get());
  setShow(!koFacts.fHidden);
}

void UIRangeOfIntegerMolecule::setShow(bool fShow) {
  m_bShown = fShow;
  UIControl* apControls[] = {m_pCheckBox.get(),  m_pLowEditControl.get(), m_pLabel.get(), m_pHighEditControl.get(),
                             m_pHighLabel.get(), m_pTrailingLabel.get(), m_pInfoButton};
  for (UIControl* p : apControls)
    if (p != nullptr) p->setShow(fShow);
}

// Both edits see every message first. Leaving an edit or clicking the box then stores the windows
// in the helper features and ends the handling; typing alone stores nothing here.
bool UIRangeOfIntegerMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (m_pLowEditControl) m_pLowEditControl->handleMessage(krMessage);
  if (m_pHighEditControl) m_pHighEditControl->handleMessage(krMessage);
  if (krMessage.message == WM_COMMAND) {
    const int kiId = LOWORD(krMessage.wParam), kiCode = HIWORD(krMessage.wParam);
    const bool kfEdit = (m_pLowEditControl && kiId == m_pLowEditControl->getId()) ||
                        (m_pHighEditControl && kiId == m_pHighEditControl->getId());
    if ((kfEdit && kiCode == EN_KILLFOCUS) || (m_pCheckBox && kiId == m_pCheckBox->getId() && kiCode == BN_CLICKED)) {
      updateDataModel();
      return true;
    }
  }
  // Both results are taken before they are combined, so a message handled by the low edit still
  // reaches the high one.
  const bool kfLow = handleControlMessage(krMessage, m_pLowEditControl.get());
  const bool kfHigh = handleControlMessage(krMessage, m_pHighEditControl.get());
  return kfLow || kfHigh;
}

// The range is observed for any settings instance, because both its current value and its
// capabilities matter; the helpers are observed for current values.
void UIRangeOfIntegerMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId, kRangeFeaturePriority);
  for (const SettingIdentifier* p : {&m_checkFeatureId, &m_lowFeatureId, &m_highFeatureId})
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), *p, kRangeFeaturePriority);
  // The order matters: updateState enables by the model's state alone, and updateFromDataModel
  // then disables the edits if the range has no value. Swapped, the edits of an unset range could
  // stay enabled.
  updateState();
  updateFromDataModel();
}

// Mirrors activate: the same instances, features and priority must be passed, so a change to one
// method needs the same change in the other.
void UIRangeOfIntegerMolecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId,
                                         kRangeFeaturePriority);
  for (const SettingIdentifier* p : {&m_checkFeatureId, &m_lowFeatureId, &m_highFeatureId})
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), *p, kRangeFeaturePriority);
}

// A current value change of the range refreshes state and windows; one of another observed feature
// stores the windows in the helpers again. A capability state change updates the enabled and shown
// state without touching values. Changes in other instances are skipped.
void UIRangeOfIntegerMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (m_fCommitting || m_fRefreshing) return;
  const auto* pBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (pBundle == nullptr) return;
  for (NotificationBundleIterator it = pBundle->GetIterator(); it.MoreNotifications();) {
    const auto* pChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (pChange == nullptr) continue;
    const DM::SettingsEnum keInstance = pChange->GetSettingsInstanceId().GetSettingsEnum();
    if (keInstance == DM::SETTINGS_CURRENT) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification");
      if (pChange->GetSettingIdWithContext().GetLeafFeatureEnum() == m_featureId.GetLeafFeatureEnum()) {
        updateState();
        updateFromDataModel();
      } else {
        updateDataModel();
      }
    } else if (keInstance == DM::SETTINGS_CAPABILITIES &&
               pChange->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_STATE_CHANGED) {
      updateState();
    }
  }
}

// Asks for support of the range feature alone; without feature services the answer is 0.
int UIRangeOfIntegerMolecule::needsToExist() {
  return m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(m_featureId, true) ? 1 : 0;
}

// Includes the helpers as well as the range, since input in this molecule writes to them too.
void UIRangeOfIntegerMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  for (const SettingIdentifier* p : {&m_featureId, &m_lowFeatureId, &m_highFeatureId, &m_checkFeatureId})
    roFeatures.InsertSetting(*p);
}
