#include "UICustomColorSliderMolecule.h"

#include <cstdlib>

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "IDataUpdater.h"
#include "IntegerFeatureRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "SettingsInstanceId.h"
#include "UIEventIds.h"
#include "UIImageControl.h"
#include "UIServices.h"
#include "UISliderControl.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UIToolTips.h"
#include "UiWindows.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
constexpr int kiCsMarkerImage = 10700, kiCsMarkerTip = 3295;

HINSTANCE CsPanelkitModule() {
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&CsPanelkitModule)));
}
}  // namespace

UICustomColorSliderMolecule::UICustomColorSliderMolecule(const _UIMoleculeInitStruct& krInit) : UISliderMolecule(krInit) {}

UICustomColorSliderMolecule::~UICustomColorSliderMolecule() = default;

int UICustomColorSliderMolecule::markerX(int iInitial, int iMinimum, int iMaximum, int iTrackX, int iTrackWidth) {
  // A track of no width has no scale: the mark stands at its start.
  if (iTrackWidth <= 0) return iTrackX - 1;
  const double kdUnitsPerStep = (std::abs(static_cast<double>(iMaximum) - iMinimum) + 1.0) / iTrackWidth;
  return static_cast<int>(iInitial / kdUnitsPerStep) + iTrackWidth / 2 + iTrackX - 1;
}

SettingIdentifier UICustomColorSliderMolecule::moreAdjustments() {
  SettingIdentifier o = getContext().GetFeatureIdWithContextRef();
  o.PushFeature(DM::FEAT_PRIV_MORE_COLOR_ADJUSTMENTS);
  return o;
}

bool UICustomColorSliderMolecule::moreAdjustmentsOff() {
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(moreAdjustments(), true)) return false;
  return m_pFeatureServices->GetOptionFeature(moreAdjustments()).GetValue().GetValueEnum() == DM::VAL_UNSPECIFIED;
}

int UICustomColorSliderMolecule::currentValue() {
  int i = 0;
  if (m_pFeatureServices != nullptr && m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_pFeatureServices->GetIntegerFeature(m_featureId).GetValue(i, DM::E_UNSUPPORTED_OK);
  return i;
}

void UICustomColorSliderMolecule::writeValue(int iValue) {
  if (m_pFeatureServices == nullptr || m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  // Only a different value is written.
  if (currentValue() == iValue) return;
  if (m_pDataUpdater != nullptr)
    m_pDataUpdater->updateIntegerValue(m_featureId, iValue);
  else
    m_pFeatureServices->GetIntegerFeature(m_featureId).SetValue(iValue);
}

void UICustomColorSliderMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  UISliderMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
  m_iInitialValue = m_iSavedValue = currentValue();
  m_apoMarker.reset();
  UISliderControl* pTrack = getSliderControl();
  if (m_pSliderControlData == nullptr || pTrack == nullptr || m_pServices == nullptr) return;
  int iMaximum = 0, iMinimum = 0;
  getRange(iMaximum, iMinimum);
  const POINT kpt = pTrack->getLocationInDialogUnits();
  const SIZE ksize = pTrack->getDimensionInDialogUnits();
  m_apoMarker = std::make_unique<UIImageControl>(
      hwndParent, pTrack->getId() + 8, *m_pServices, hFont,
      POINT{markerX(m_iInitialValue, iMinimum, iMaximum, kpt.x, ksize.cx), kpt.y}, SIZE{2, 7}, true, false, false);
  m_apoMarker->setImage(CsPanelkitModule(), IMAGE_TYPE_GIF, MAKEINTRESOURCEW(kiCsMarkerImage));
  const CXString kcsTip = CXString::FormatString(TextResourceLoader::LoadStringW(kiCsMarkerTip), m_iInitialValue);
  if (pToolTips != nullptr && !kcsTip.IsEmpty()) pToolTips->AddToolAndTipMessage(m_apoMarker->getHwnd(), kcsTip);
}

void UICustomColorSliderMolecule::activate() {
  UISliderMolecule::activate();
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), moreAdjustments(),
                                       DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->RegisterObserver(*this, EventId(DM::EVENT_DRIVER_UI_DEFAULT), DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED);
  if (moreAdjustmentsOff()) applyInitialValue();
}

void UICustomColorSliderMolecule::deactivate() {
  UISliderMolecule::deactivate();
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), moreAdjustments(),
                                         DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->UnregisterObserver(*this, EventId(DM::EVENT_DRIVER_UI_DEFAULT), DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED);
}

void UICustomColorSliderMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  UISliderMolecule::ProcessNotification(kroNotification, uiPriority);
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    if (kpoEvent->GetEventId().GetEventEnum() == DM::EVENT_DRIVER_UI_DEFAULT) m_bDefaults = 1;
    return;
  }
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    bool fRepaint = false;
    if (keInstance == DM::SETTINGS_CURRENT) {
      const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
      if (kiLeaf == DM::FEAT_PRIV_MORE_COLOR_ADJUSTMENTS) {
        if (moreAdjustmentsOff()) {
          if (m_bDefaults == 0) {
            saveCurrentValue();
          } else {
            m_bDefaults = 0;
          }
          applyInitialValue();
        } else {
          applySavedValue();
        }
        fRepaint = true;
      } else if (kiLeaf == static_cast<int>(m_featureId.GetLeafFeatureEnum())) {
        if (moreAdjustmentsOff()) {
          applyInitialValue();
        } else if (m_bDefaults == 0) {
          saveCurrentValue();
        } else {
          m_bDefaults = 0;
        }
        fRepaint = true;
      }
    } else if (keInstance == DM::SETTINGS_CAPABILITIES &&
               kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_STATE_CHANGED) {
      fRepaint = true;
    }
    if (fRepaint && m_pSliderControl != nullptr) {
      EnableWindow(m_pSliderControl->getHwnd(), TRUE);
      InvalidateRect(m_pSliderControl->getHwnd(), nullptr, TRUE);
    }
  }
}

void UICustomColorSliderMolecule::applySavedValue() { writeValue(m_iSavedValue); }
void UICustomColorSliderMolecule::applyInitialValue() { writeValue(m_iInitialValue); }
void UICustomColorSliderMolecule::saveCurrentValue() { m_iSavedValue = currentValue(); }
