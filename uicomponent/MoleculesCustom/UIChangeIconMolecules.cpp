#include "UIChangeIconMolecules.h"

#include <map>

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "IntegerFeatureRef.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIEventIds.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIOneTouchChangeIconControl.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiWindows.h"

namespace DM = DataModelIds;

namespace changeicon {

namespace DM = DataModelIds;

constexpr int kDefaultIcon = 12139;
constexpr UINT kFocusMessage = 0x0402, kPressMessage = 0x0403;
constexpr int kChangeIconParameter = 1025;
constexpr unsigned int kEventPriority = 26023;

HINSTANCE Module() {
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&Module)));
}

// Icon to picture, built once.
const std::map<int64_t, int64_t>& Pictures() {
  static const std::map<int64_t, int64_t> s_m = [] {
    std::map<int64_t, int64_t> m;
    for (int i = 0; i < 30; ++i) m[12139 + i] = 12169 + i;
    for (int i = 0; i < 7; ++i) m[12129 + i] = 12199 + i;
    m[12137] = 12206;
    m[12138] = 12207;
    return m;
  }();
  return s_m;
}

int Integer(DataModelFeatureServices* p, DM::tagFeatureEnum eFeature, int iDefault) {
  const SettingIdentifier ko(eFeature);
  int i = iDefault;
  if (p == nullptr || !p->IsFeatureSupported(ko, true) || !p->GetIntegerFeature(ko).GetValue(i, DM::E_UNSUPPORTED_OK))
    return iDefault;
  return i;
}

void SetInteger(DataModelFeatureServices* p, DM::tagFeatureEnum eFeature, int iValue) {
  const SettingIdentifier ko(eFeature);
  if (p != nullptr && p->IsFeatureSupported(ko, true)) p->GetIntegerFeature(ko).SetValue(iValue);
}

}  // namespace changeicon

// ---- the chooser ----

UIChangeIconListMolecule::UIChangeIconListMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {
  UIChangeIconListMolecule::doConstruction();
}

UIChangeIconListMolecule::~UIChangeIconListMolecule() = default;

void UIChangeIconListMolecule::doConstruction() { m_size = SIZE{0, 313}; }

void UIChangeIconListMolecule::dump() const {
  dumpFrame("UIChangeIconListMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, {});
}

void UIChangeIconListMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips*) {
  m_hwndParent = hwndParent;
  if (m_fCreated) return;
  m_vEntries.clear();
  m_apoControl.reset();
  const int kiBase = m_pControlIdGenerator != nullptr ? m_pControlIdGenerator->getBaseControlId(2, 107, -1, -1) : 20;
  for (int i = 0; i < kiIconCount; ++i)
    m_vEntries.push_back(OneTouchInfo{CXString(), CXString(), static_cast<ULONGLONG>(kiFirstIcon + i), kiBase + i});
  if (m_pServices != nullptr) {
    m_apoControl = std::make_unique<UIChangeIconControl>(hwndParent, hFont, hBoldFont, m_vEntries, *m_pServices);
    m_apoControl->CustomPaint();
  }
  m_fCreated = true;
}

bool UIChangeIconListMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  using namespace changeicon;
  if (krMessage.message == kFocusMessage) {
    SetInteger(m_pFeatureServices, DM::FEAT_PRIV_UI_SELECT_SAVEAS_ONETOUCH_CHANGE_ICON_IMAGE,
               static_cast<int>(LOWORD(krMessage.wParam)));
  } else if (krMessage.message == kPressMessage) {
    if (m_pFeatureServices != nullptr) {
      int32_t iParameter = kChangeIconParameter;
      m_pFeatureServices->ProcessEvent(EventWithFeatureNotification(
          EventId(DM::EVENT_ONETOUCH_CHANGE_ICON_IMAGE),
          SettingIdentifier(DM::FEAT_PRIV_UI_SELECT_SAVEAS_ONETOUCH_CHANGE_ICON_IMAGE), &iParameter));
    }
    if (m_hwndParent != nullptr) EndDialog(m_hwndParent, IDOK);
  }
  return false;
}

// ---- the preset's picture ----

UISaveAsOneTouchChangeIconImageMolecule::UISaveAsOneTouchChangeIconImageMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit) {
  UISaveAsOneTouchChangeIconImageMolecule::doConstruction();
}

UISaveAsOneTouchChangeIconImageMolecule::~UISaveAsOneTouchChangeIconImageMolecule() = default;

void UISaveAsOneTouchChangeIconImageMolecule::doConstruction() {
  if (m_pMoleculeData == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != 33) continue;
    m_pImageData = krap.get();
    if (const auto* kp = dynamic_cast<const UIImageControlData*>(krap.get()); kp != nullptr && kp->hasKind())
      m_size = SIZE{kp->kind().iWidth, kp->kind().iHeight};
  }
}

void UISaveAsOneTouchChangeIconImageMolecule::dump() const {
  dumpFrame("UISaveAsOneTouchChangeIconImageMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, {});
  if (m_apoImage) m_apoImage->dump();
}

void UISaveAsOneTouchChangeIconImageMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips*) {
  const int kiBase = m_pControlIdGenerator != nullptr ? m_pControlIdGenerator->getBaseControlId(2, 108, -1, -1) : 21;
  if (m_pMoleculeData == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != 33 || m_pServices == nullptr) {
      reportUnknownControl(u"UISaveAsOneTouchChangeIconImageMolecule");
      continue;
    }
    m_apoImage = std::make_unique<UIImageControl>(hwndParent, kiBase, *m_pServices, hFont, m_location, m_size, true, false,
                                                  !TextResourceLoader::IsRightToLeftLanguage());
  }
}

bool UISaveAsOneTouchChangeIconImageMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  return handleControlMessage(krMessage, m_apoImage.get());
}

void UISaveAsOneTouchChangeIconImageMolecule::setLocation(POINT ptLocation) {
  const POINT kptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  UIMolecule::setLocation(ptLocation);
  if (m_apoImage) m_apoImage->move(kptOffset, false);
}

void UISaveAsOneTouchChangeIconImageMolecule::setShow(bool fShow) {
  UIMolecule::setShow(fShow);
  if (m_apoImage) ShowWindow(m_apoImage->getHwnd(), fShow ? SW_SHOW : SW_HIDE);
}

void UISaveAsOneTouchChangeIconImageMolecule::activate() {
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->RegisterObserver(*this, EventId(DataModelIds::EVENT_ONETOUCH_CHANGE_ICON_IMAGE),
                                         changeicon::kEventPriority);
  showCurrentPicture();
}

void UISaveAsOneTouchChangeIconImageMolecule::deactivate() {
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, EventId(DataModelIds::EVENT_ONETOUCH_CHANGE_ICON_IMAGE),
                                           changeicon::kEventPriority);
}

void UISaveAsOneTouchChangeIconImageMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  using namespace changeicon;
  const auto* kp = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kp == nullptr || kp->GetEventId().GetEventEnum() != DataModelIds::EVENT_ONETOUCH_CHANGE_ICON_IMAGE) return;
  SetInteger(m_pFeatureServices, DM::FEAT_PRIV_UI_SELECT_SAVEAS_ONETOUCH_CHANGE_ICON,
             Integer(m_pFeatureServices, DM::FEAT_PRIV_UI_SELECT_SAVEAS_ONETOUCH_CHANGE_ICON_IMAGE,
                     kDefaultIcon));
  showCurrentPicture();
}

int UISaveAsOneTouchChangeIconImageMolecule::pictureOfIcon(int iIcon) {
  const auto& krm = changeicon::Pictures();
  const auto kit = krm.find(iIcon);
  return kit == krm.end() ? 0 : static_cast<int>(kit->second);
}

void UISaveAsOneTouchChangeIconImageMolecule::showCurrentPicture() {
  using namespace changeicon;
  const int kiPicture = pictureOfIcon(
      Integer(m_pFeatureServices, DM::FEAT_PRIV_UI_SELECT_SAVEAS_ONETOUCH_CHANGE_ICON, kDefaultIcon));
  if (kiPicture == 0) return;
  m_iShownPicture = kiPicture;
  if (m_apoImage) {
    m_apoImage->setImage(Module(), IMAGE_TYPE_102, MAKEINTRESOURCEW(kiPicture));
    InvalidateRect(m_apoImage->getHwnd(), nullptr, TRUE);
  }
}
