#include "UIShortcutXYIntegerMolecule.h"

#include <algorithm>
#include <cstdlib>

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "UIBitmapButtonControl.h"
#include "UIBitmapButtonControlData.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIToolTips.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiProgress.h"
#include "UiWindows.h"

namespace DM = DataModelIds;

#ifndef BN_DOUBLECLICKED
#define BN_DOUBLECLICKED 5
#endif

namespace {
enum : int {
  kSxNone = 1,
  kSxTextKind = 12,
  kSxSpinKind = 7,
  kSxButtonKind = 15,
  kSxJustificationParameters = 21185,
  kSxJustificationButtons = 21186,
};
constexpr int kaiSxRotation[] = {90, 60, 45, 30, 0, 330, 315, 300, 270};
constexpr int kaiSxScale[] = {10, 25, 50, 75, 100, 125, 150, 200, 500};

SettingIdentifier SxNone() { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(kSxNone)); }
bool SxIsSetting(const SettingIdentifier& kro) { return static_cast<int>(kro.GetLeafFeatureEnum()) != kSxNone; }
const UIBitmapButtonRecord* SxButton(const UIControlData* kp) {
  const auto* kpData = dynamic_cast<const UIBitmapButtonControlData*>(kp);
  return kpData != nullptr ? &kpData->kind() : nullptr;
}
}  // namespace

UIShortcutXYIntegerMolecule::UIShortcutXYIntegerMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit), m_oX(SxNone()), m_oY(SxNone()), m_oRepeat(SxNone()) {
  UIShortcutXYIntegerMolecule::doConstruction();
}

UIShortcutXYIntegerMolecule::~UIShortcutXYIntegerMolecule() = default;

int UIShortcutXYIntegerMolecule::presetCount() const { return isPosition() ? 5 : isRotation() || isScale() ? 9 : 0; }

void UIShortcutXYIntegerMolecule::doConstruction() {
  if (m_pMoleculeData == nullptr) return;
  const auto& kvControls = m_pMoleculeData->getControls();
  size_t i = 0;
  for (; i < kvControls.size(); ++i) {
    const UIControlData* kp = kvControls[i].get();
    if (i == 0 && kp->getKind() == kSxTextKind) {
      m_pLabelData = kp;
      if (const auto* kpText = dynamic_cast<const UITextControlData*>(kp)) m_csBehaviour = UIDecodeTextField(kpText->kind().text);
    } else if (i >= 1 && i <= kiMaxPresets && kp->getKind() == kSxButtonKind) {
      m_apPresetData[i - 1] = kp;
    }
    if ((i == 9 && (isRotation() || isScale())) || (i == 5 && isPosition())) break;
  }
  const size_t a = i + 1;
  for (size_t j = a; j < kvControls.size(); ++j) {
    const UIControlData* kp = kvControls[j].get();
    const size_t d = j - a;
    if (kp->getKind() == kSxSpinKind && d == 0) m_pXSpinData = kp;
    if (kp->getKind() == kSxSpinKind && d == 3) m_pYSpinData = kp;
    if (kp->getKind() == kSxButtonKind) {
      if (d == 1) m_apArrowData[kRight] = kp;
      if (d == 2) m_apArrowData[kLeft] = kp;
      if (d == 4) m_apArrowData[kDown] = kp;
      if (d == 5) m_apArrowData[kUp] = kp;
    }
  }
  m_size = SIZE{-1, isPosition() ? 28 : 20};
}

template <class F>
void UIShortcutXYIntegerMolecule::forEachButton(F fn) const {
  for (const auto& krapo : m_aapoPresets)
    if (krapo) fn(*krapo);
  for (const auto& krapo : m_aapoArrows)
    if (krapo) fn(*krapo);
}

void UIShortcutXYIntegerMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIShortcutXYIntegerMolecule dump");
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  forEachButton([](const UIBitmapButtonControl& kro) { kro.dump(); });
}

void UIShortcutXYIntegerMolecule::setLocation(POINT ptLocation) {
  const POINT kptBy{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  forEachButton([kptBy](const UIBitmapButtonControl& kro) { const_cast<UIBitmapButtonControl&>(kro).move(kptBy, false); });
}

void UIShortcutXYIntegerMolecule::setShow(bool fShow) {
  forEachButton([fShow](const UIBitmapButtonControl& kro) { const_cast<UIBitmapButtonControl&>(kro).setShow(fShow); });
}

void UIShortcutXYIntegerMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  if (m_pFeatureServices != nullptr) {
    bool f = false;
    m_fPrintWatermark = m_pFeatureServices->GetBooleanFeature(SettingIdentifier(DM::FEAT_PRIV_UI_WM))
                            .GetValue(f, DM::E_UNSUPPORTED_OK) &&
                        f;
  }
  if (m_pServices == nullptr || m_pControlIdGenerator == nullptr) return;
  // Two steps of the generator's running counter (a molecule type of no range).
  m_pControlIdGenerator->getBaseControlId(kSxNone, kSxButtonKind, -1, -1);
  const int kiBase = m_pControlIdGenerator->getBaseControlId(kSxNone, kSxButtonKind, -1, -1);
  const auto fnMake = [&](const UIControlData* kp, int iId, POINT pt, SIZE size) -> std::unique_ptr<UIBitmapButtonControl> {
    const UIBitmapButtonRecord* kpRecord = SxButton(kp);
    if (kpRecord == nullptr) return nullptr;
    auto apo = std::make_unique<UIBitmapButtonControl>(hwndParent, iId, *m_pServices, hFont, kpRecord->enabledBitmap,
                                                       kpRecord->disabledBitmap, pt, size, true);
    if (kpRecord->toolTipText != 0) {
      const CXString kcsTip = UIDecodeTextField(kpRecord->toolTipText);
      if (pToolTips != nullptr) pToolTips->AddToolAndTipMessage(apo->getHwnd(), kcsTip);
      SetWindowTextW(apo->getHwnd(), kcsTip.GetLpcwstr());
    }
    return apo;
  };
  const UIBitmapButtonRecord* kpFirst = SxButton(m_apPresetData[0]);
  const SIZE ksizePreset = kpFirst != nullptr ? SIZE{kpFirst->iBitmapWidth + 4, kpFirst->iBitmapHeight + 4} : SIZE{0, 0};
  int x = m_location.x;
  for (int k = 0; k < presetCount(); ++k) {
    m_aapoPresets[static_cast<size_t>(k)] = fnMake(m_apPresetData[static_cast<size_t>(k)], kiBase + k, POINT{x, m_location.y}, ksizePreset);
    if (m_aapoPresets[static_cast<size_t>(k)]) x += ksizePreset.cx + 2;
  }
  const UIBitmapButtonRecord* kpLeft = SxButton(m_apArrowData[kLeft]);
  const SIZE ksizeArrow = kpLeft != nullptr ? SIZE{kpLeft->iBitmapWidth + 4, kpLeft->iBitmapHeight + 4} : SIZE{0, 0};
  const POINT kptLeft{x + (isPosition() ? 4 : 0), m_location.y + (isPosition() ? 3 : 0)};
  m_aapoArrows[kLeft] = fnMake(m_apArrowData[kLeft], kiBase + 9, kptLeft, ksizeArrow);
  const POINT kptRight{kptLeft.x + ksizeArrow.cx + 1 + (isPosition() ? 15 : 0), kptLeft.y};
  m_aapoArrows[kRight] = fnMake(m_apArrowData[kRight], kiBase + 10, kptRight, ksizeArrow);
  if (isPosition()) {
    if (const UIBitmapButtonRecord* kpUp = SxButton(m_apArrowData[kUp])) {
      const SIZE ksize{kpUp->iBitmapWidth + 4, kpUp->iBitmapHeight + 3};
      const int kxUpDown = kptRight.x - ksize.cx;
      m_aapoArrows[kUp] = fnMake(m_apArrowData[kUp], kiBase + 11, POINT{kxUpDown, kptLeft.y - kpUp->iBitmapHeight - 2}, ksize);
      m_aapoArrows[kDown] = fnMake(m_apArrowData[kDown], kiBase + 12, POINT{kxUpDown, kptLeft.y + 13}, ksize);
    }
  }
  if (m_pXSpinData != nullptr) m_oX = makeSettingIdentifierFromReference(getContext(), m_pXSpinData->record().feature);
  if (m_pYSpinData != nullptr) m_oY = makeSettingIdentifierFromReference(getContext(), m_pYSpinData->record().feature);
  SetShortcutsFromDataModelValue(m_oX);
}

bool UIShortcutXYIntegerMolecule::observesJustificationButtons() {
  const int kiX = static_cast<int>(m_oX.GetLeafFeatureEnum());
  return (kiX == DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL_MILLI && m_fPrintWatermark) ||
         (kiX == DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_HORIZONTAL_MILLI && !m_fPrintWatermark);
}

void UIShortcutXYIntegerMolecule::observe(bool fRegister) {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koAny(DM::SETTINGS_ANY);
  for (const SettingIdentifier* kp : {&m_oX, &m_oY}) {
    if (!SxIsSetting(*kp)) continue;
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, koAny, *kp, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, koAny, *kp, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
  if (!observesJustificationButtons()) return;
  const EventId koEvent(static_cast<DM::EventEnum>(kSxJustificationButtons));
  if (fRegister)
    m_pFeatureServices->RegisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  else
    m_pFeatureServices->UnregisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void UIShortcutXYIntegerMolecule::activate() {
  observe(true);
  int& riLeft = m_aiJustification[0];
  int& riRight = m_aiJustification[1];
  int& riTop = m_aiJustification[2];
  int& riBottom = m_aiJustification[3];
  if (SxIsSetting(m_oX)) {
    updateEnabledState(m_oX);
    getIntegerValue(m_oY, riTop);
    if (riTop > 0) {
      riBottom = 0;
    } else {
      getIntegerValue(m_oY, riBottom);
      riTop = 0;
    }
    SetShortcutsFromDataModelValue(m_oX);
  }
  if (SxIsSetting(m_oY)) {
    updateEnabledState(m_oY);
    getIntegerValue(m_oX, riRight);
    if (riRight > 0) {
      riLeft = 0;
    } else {
      getIntegerValue(m_oX, riLeft);
      riRight = 0;
    }
    SetShortcutsFromDataModelValue(m_oY);
  }
  m_iRepeatInterval = 1000;
  if (m_hwndParent != nullptr) SetTimer(m_hwndParent, kuTimer, 1000, nullptr);
}

void UIShortcutXYIntegerMolecule::deactivate() {
  observe(false);
  if (m_hwndParent != nullptr) KillTimer(m_hwndParent, kuTimer);
}

void UIShortcutXYIntegerMolecule::getIntegerValue(const SettingIdentifier& kroSetting, int& riTarget) {
  if (m_pFeatureServices == nullptr || !SxIsSetting(kroSetting) || !m_pFeatureServices->IsFeatureSupported(kroSetting, true))
    return;
  int i = 0;
  if (m_pFeatureServices->GetIntegerFeature(kroSetting).GetValue(i, DM::E_UNSUPPORTED_OK)) riTarget = i;
}

void UIShortcutXYIntegerMolecule::setIntegerValue(const SettingIdentifier& kroSetting, int iValue) {
  if (m_pFeatureServices == nullptr || !SxIsSetting(kroSetting) || !m_pFeatureServices->IsFeatureSupported(kroSetting, true))
    return;
  m_pFeatureServices->GetIntegerFeature(kroSetting).SetValue(iValue);
}

void UIShortcutXYIntegerMolecule::setJustificationValue(int iIndex, int iValue) {
  // Left, right, top, bottom, by the justification's number less one.
  static constexpr int kaiSlot[] = {-1, 2, 3, 0, 1};
  if (iIndex >= kJustifyTop && iIndex <= kJustifyRight) m_aiJustification[kaiSlot[iIndex]] = iValue;
}

int UIShortcutXYIntegerMolecule::getJustificationValue(int iIndex) const {
  static constexpr int kaiSlot[] = {-1, 2, 3, 0, 1};
  return iIndex >= kJustifyTop && iIndex <= kJustifyRight ? m_aiJustification[kaiSlot[iIndex]] : 0;
}

void UIShortcutXYIntegerMolecule::requestJustification(int iIndex) {
  m_iJustification = iIndex;
  if (m_pFeatureServices == nullptr) return;
  // The preview fills a record of its own kind (left, right, top, bottom,
  // the edge asked for), never this molecule.
  int32_t aiRecord[5] = {m_aiJustification[0], m_aiJustification[1], m_aiJustification[2], m_aiJustification[3], iIndex};
  m_pFeatureServices->ProcessEvent(
      EventWithFeatureNotification(EventId(static_cast<DM::EventEnum>(kSxJustificationParameters)), SxNone(), aiRecord));
  for (int i = 0; i < 4; ++i) m_aiJustification[i] = aiRecord[i];
}

void UIShortcutXYIntegerMolecule::SetShortcutsFromDataModelValue(const SettingIdentifier& kroSetting) {
  int v = 0;
  getIntegerValue(kroSetting, v);
  int iPreset = -1;
  if (isRotation()) {
    const int kiAngle = v == 360 ? 0 : v;
    for (int k = 0; k < 9; ++k)
      if (kaiSxRotation[k] == kiAngle) iPreset = k;
  } else if (isScale()) {
    for (int k = 0; k < 9; ++k)
      if (kaiSxScale[k] == v) iPreset = k;
  } else if (isPosition()) {
    int x = 0, y = 0;
    if (static_cast<int>(kroSetting.GetLeafFeatureEnum()) == static_cast<int>(m_oX.GetLeafFeatureEnum())) {
      x = v;
      getIntegerValue(m_oY, y);
    } else {
      y = v;
      getIntegerValue(m_oX, x);
    }
    const int kiLeft = m_aiJustification[0], kiRight = m_aiJustification[1];
    const int kiTop = m_aiJustification[2], kiBottom = m_aiJustification[3];
    if (x == 0) {
      if (y == 0)
        iPreset = 0;
      else if (std::abs(y - kiTop) <= 2)
        iPreset = 1;
      else if (std::abs(y - kiBottom) <= 2)
        iPreset = 2;
    }
    if (iPreset < 0 && y == 0) {
      if (std::abs(x - kiLeft) <= 2)
        iPreset = 3;
      else if (std::abs(x - kiRight) <= 2)
        iPreset = 4;
    }
  } else {
    X_ASSERT((false), u"Unknown behavior type in UIShortcutXYIntegerMolecule");
    return;
  }
  highlightShortcut(iPreset);
}

void UIShortcutXYIntegerMolecule::highlightShortcut(int iPreset) {
  m_iSelected = iPreset;
  const int kcPresets = presetCount();
  for (int k = 0; k < kcPresets; ++k) {
    const UIBitmapButtonRecord* kp = SxButton(m_apPresetData[static_cast<size_t>(k)]);
    UIBitmapButtonControl* p = m_aapoPresets[static_cast<size_t>(k)].get();
    if (kp == nullptr || p == nullptr) continue;
    // The selected pictures follow the normal ones of every preset.
    const ULONG_PTR kuId = static_cast<ULONG_PTR>(kp->enabledBitmap) + (k == iPreset ? static_cast<ULONG_PTR>(kcPresets) : 0u);
    p->setBitmaps(kuId, kuId + 50);
  }
}

void UIShortcutXYIntegerMolecule::updateEnabledState(const SettingIdentifier& kroSetting) {
  if (m_pFeatureServices == nullptr) return;
  OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(kroSetting);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apo ? apo->GetCapabilities() : nullptr;
  const bool kfDisabled = apoCaps && apoCaps->GetInterpretedState().IsDisabled();
  const bool kfHidden = apoCaps && apoCaps->GetInterpretedState().IsHidden();
  const bool kfEnable = !m_bReadOnly && !kfDisabled;
  forEachButton([kfEnable](const UIBitmapButtonControl& kro) { const_cast<UIBitmapButtonControl&>(kro).setEnable(kfEnable); });
  setShow(!kfHidden);
}

void UIShortcutXYIntegerMolecule::presetClicked(int k) {
  if (isRotation()) {
    setIntegerValue(m_oX, kaiSxRotation[k]);
  } else if (isScale()) {
    setIntegerValue(m_oX, kaiSxScale[k]);
  } else if (isPosition()) {
    switch (k) {
      case 0:
        setIntegerValue(m_oX, 0);
        setIntegerValue(m_oY, 0);
        break;
      case 1:
      case 2: {
        // Taken before the writes: their notifications ask the preview again.
        requestJustification(k == 1 ? kJustifyTop : kJustifyBottom);
        const int kiEdge = getJustificationValue(m_iJustification);
        setIntegerValue(m_oX, 0);
        setIntegerValue(m_oY, kiEdge);
        break;
      }
      default: {
        requestJustification(k == 3 ? kJustifyLeft : kJustifyRight);
        const int kiEdge = getJustificationValue(m_iJustification);
        setIntegerValue(m_oY, 0);
        setIntegerValue(m_oX, kiEdge);
        break;
      }
    }
  }
}

void UIShortcutXYIntegerMolecule::arrowClicked(int iArrow) {
  int x = 0, y = 0;
  getIntegerValue(m_oX, x);
  getIntegerValue(m_oY, y);
  switch (iArrow) {
    case kRight:
      setIntegerValue(m_oX, isRotation() ? (x == 0 ? 359 : x - 1) : x + 1);
      break;
    case kLeft:
      if (isRotation())
        setIntegerValue(m_oX, x == 359 ? 0 : x + 1);
      else if (!isScale() || x > 1)
        setIntegerValue(m_oX, x - 1);
      break;
    case kDown:
      setIntegerValue(m_oY, y - 1);
      break;
    default:
      setIntegerValue(m_oY, y + 1);
      break;
  }
}

bool UIShortcutXYIntegerMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_DRAWITEM && krMessage.lParam != 0) {
    const auto* kp = reinterpret_cast<const DRAWITEMSTRUCT*>(krMessage.lParam);
    for (int i = 0; i < 4; ++i) {
      if (!m_aapoArrows[static_cast<size_t>(i)] || static_cast<int>(kp->CtlID) != m_aapoArrows[static_cast<size_t>(i)]->getId())
        continue;
      m_afPressed[i] = (kp->itemState & ODS_SELECTED) != 0;
      if (m_afPressed[i]) {
        m_oRepeat = i == kDown || i == kUp ? m_oY : m_oX;
        if (i == kRight) m_iRepeatStep = isRotation() ? -1 : 1;
        if (i == kLeft) m_iRepeatStep = isRotation() ? 1 : -1;
        if (i == kDown) m_iRepeatStep = -1;
        if (i == kUp) m_iRepeatStep = 1;
      }
      m_iRepeatInterval = 1000;
    }
  } else if (krMessage.message == WM_COMMAND &&
             (HIWORD(krMessage.wParam) == BN_CLICKED || HIWORD(krMessage.wParam) == BN_DOUBLECLICKED)) {
    const int kiId = static_cast<int>(LOWORD(krMessage.wParam));
    for (int k = 0; k < kiMaxPresets; ++k)
      if (m_aapoPresets[static_cast<size_t>(k)] && m_aapoPresets[static_cast<size_t>(k)]->getId() == kiId) presetClicked(k);
    for (int i = 0; i < 4; ++i)
      if (m_aapoArrows[static_cast<size_t>(i)] && m_aapoArrows[static_cast<size_t>(i)]->getId() == kiId) arrowClicked(i);
  } else if (krMessage.message == WM_TIMER && krMessage.wParam == kuTimer &&
             std::any_of(std::begin(m_afPressed), std::end(m_afPressed), [](bool f) { return f; })) {
    if (m_iRepeatInterval < 1000) {
      int v = 0;
      getIntegerValue(m_oRepeat, v);
      if (isRotation() && v == 0 && m_iRepeatStep < 0)
        setIntegerValue(m_oRepeat, 359);
      else if (isRotation() && v == 359 && m_iRepeatStep > 0)
        setIntegerValue(m_oRepeat, 0);
      else if (!isScale() || m_iRepeatStep > 0 || v > 1)
        setIntegerValue(m_oRepeat, v + m_iRepeatStep);
    }
    if (m_iRepeatInterval > 100) {
      m_iRepeatInterval = std::max(100, m_iRepeatInterval - 300);
      if (m_hwndParent != nullptr) SetTimer(m_hwndParent, kuTimer, static_cast<UINT>(m_iRepeatInterval), nullptr);
    }
  }
  bool fConsumed = false;
  for (const auto& krapo : m_aapoPresets)
    if (!fConsumed && krapo) fConsumed = UIMolecule::handleControlMessage(krMessage, krapo.get());
  for (int i : {kRight, kLeft, kDown, kUp})
    if (!fConsumed && m_aapoArrows[static_cast<size_t>(i)])
      fConsumed = UIMolecule::handleControlMessage(krMessage, m_aapoArrows[static_cast<size_t>(i)].get());
  return fConsumed;
}

void UIShortcutXYIntegerMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroNotification); kpEvent != nullptr) {
    if (static_cast<int>(kpEvent->GetEventId().GetEventEnum()) == kSxJustificationButtons) {
      requestJustification(kJustifyAll);
      SetShortcutsFromDataModelValue(m_oX);
    }
    return;
  }
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    const SettingIdentifier koChanged(kp->GetSettingIdWithContext().GetLeafFeatureEnum());
    const SettingIdentifier& kroOwn =
        static_cast<int>(koChanged.GetLeafFeatureEnum()) == static_cast<int>(m_oY.GetLeafFeatureEnum()) ? m_oY : m_oX;
    if (kp->GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_CURRENT) {
      requestJustification(kJustifyAll);
      SetShortcutsFromDataModelValue(kroOwn);
    } else if (kp->GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_CAPABILITIES &&
               kp->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_STATE_CHANGED) {
      updateEnabledState(kroOwn);
    }
  }
}
