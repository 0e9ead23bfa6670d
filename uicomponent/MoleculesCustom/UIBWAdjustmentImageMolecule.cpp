#include "UIBWAdjustmentImageMolecule.h"

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "InfoButton.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "RangeCapability.h"
#include "SettingsInstanceId.h"
#include "UIColorAdjustmentImageControl.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIEventIds.h"
#include "UIImageControl.h"
#include "User.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr int kiBwWildcard = 1;
SettingIdentifier BwAt(int i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }

}  // namespace

const long UIBWAdjustmentImageMolecule::s_alMimicTable[kiMimicCount] = {1512, 1526, 1521, 1507, 1508,
                                                                        1522, 1523, 1524, 1504};
int UIBWAdjustmentImageMolecule::s_iSharedMimicIndex = 0;

UIBWAdjustmentImageMolecule::UIBWAdjustmentImageMolecule(const _UIMoleculeInitStruct& krInit)
    : UIAdjustmentPreviewMolecule(krInit, SettingIdentifier(DM::FEAT_ANY)) {
  UIBWAdjustmentImageMolecule::doConstruction();
}

UIBWAdjustmentImageMolecule::~UIBWAdjustmentImageMolecule() = default;

void UIBWAdjustmentImageMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIBWAdjustmentImageMolecule dump");
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"  Controls");
  if (m_pPreview != nullptr) m_pPreview->dump();
}

CXString UIBWAdjustmentImageMolecule::printerKey() {
  CXString cs;
  if (m_pFeatureServices != nullptr &&
      m_pFeatureServices->IsFeatureSupported(BwAt(DM::FEAT_KVND_PRINTER_NAME), true))
    cs = m_pFeatureServices->GetOptionFeature(BwAt(DM::FEAT_KVND_PRINTER_NAME)).GetValue().GetDisplayString();
  return OrdanUtilities::ConvertPrinterNameToRegistryKey(cs, nullptr);
}

SettingIdentifier UIBWAdjustmentImageMolecule::inContext(int iFeature) {
  SettingIdentifier o = getContext().GetFeatureIdWithContextRef();
  o.PushFeature(static_cast<DM::tagFeatureEnum>(iFeature));
  return o;
}

void UIBWAdjustmentImageMolecule::doConstruction() {
  m_pImageControlData = nullptr;
  if (m_pMoleculeData != nullptr) {
    for (const auto& krap : m_pMoleculeData->getControls())
      if (krap->getKind() == 29) m_pImageControlData = krap.get();
  }
  readControlSizes();
  X_ASSERT((m_pImageControlData));
  if (m_pImageControlData != nullptr)
    m_oPreviewFeature = makeSettingIdentifierFromReference(getContext(), m_pImageControlData->getFeature());
  m_size = m_sizeStaticImage;
  User oUser(CXString(u"PrinterDriver"));
  LONG l = oUser.GetUserDataLongFromRegistry(printerKey(), CXString(u"MonoMimicIndex"), s_iSharedMimicIndex, false);
  if (l < 0 || l >= kiMimicCount) l = 0;
  s_iSharedMimicIndex = static_cast<int>(l);
  m_iMimicIndex = s_iSharedMimicIndex;
}

void UIBWAdjustmentImageMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_pToolTips = pToolTips;
  if (m_pImageControlData == nullptr || m_pFeatureServices == nullptr) return;
  const int kiBase = m_pControlIdGenerator != nullptr ? m_pControlIdGenerator->getBaseControlId(52, 69, -1, -1) : 1000;
  int iScale = 1;
  m_iLightnessFeature = kiBwWildcard;
  for (int i : {DM::FEAT_ADJUST_LIGHTNESS, DM::FEAT_ADJUST_BW_DARKNESS_VALUE}) {
    if (!m_pFeatureServices->IsFeatureSupported(BwAt(i), true)) continue;
    OdqUniquePtr<RangeCapability> apo = m_pFeatureServices->GetIntegerFeature(BwAt(i)).GetRangeCapabilities();
    int iLower = 0, iUpper = 1;
    if (apo) apo->GetRangeValues(iLower, iUpper);
    iScale = i == DM::FEAT_ADJUST_BW_DARKNESS_VALUE ? iUpper * 10 : iUpper;
    m_iLightnessFeature = i;
    break;
  }
  const POINT kpt{m_location.x + 6, m_location.y + 6};
  m_pPreview = new UIColorAdjustmentImageControl(hwndParent, kiBase, *m_pServices, hFont, kpt, m_sizePreview,
                                                 s_alMimicTable[m_iMimicIndex], iScale);
  // Made after the preview, so the preview stays in front of it.
  createStaticImage(hwndParent, hFont, kiBase + 1);
  finishControls(hwndParent, pToolTips);
  m_pPreview->setAdjustmentType(DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE, false);
  m_pPreview->applyAdjustments();
}




void UIBWAdjustmentImageMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koAny(DM::SETTINGS_ANY);
  if (m_iLightnessFeature != kiBwWildcard)
    m_pFeatureServices->RegisterObserver(*this, koAny, inContext(m_iLightnessFeature), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (int i : {DM::FEAT_ADJUST_CONTRAST, DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW})
    m_pFeatureServices->RegisterObserver(*this, koAny, inContext(i), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (DM::EventEnum e : {DM::EVENT_DRIVER_UI_PREVIOUS, DM::EVENT_DRIVER_UI_NEXT})
    m_pFeatureServices->RegisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  if (m_pPreview != nullptr) {
    m_iMimicIndex = s_iSharedMimicIndex;
    m_pPreview->setMimicId(s_alMimicTable[m_iMimicIndex], false);
    refreshPreview();
  }
  updateEnabledState();
}

void UIBWAdjustmentImageMolecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koAny(DM::SETTINGS_ANY);
  if (m_iLightnessFeature != kiBwWildcard)
    m_pFeatureServices->UnregisterObserver(*this, koAny, inContext(m_iLightnessFeature), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (int i : {DM::FEAT_ADJUST_CONTRAST, DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW})
    m_pFeatureServices->UnregisterObserver(*this, koAny, inContext(i), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (DM::EventEnum e : {DM::EVENT_DRIVER_UI_PREVIOUS, DM::EVENT_DRIVER_UI_NEXT})
    m_pFeatureServices->UnregisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void UIBWAdjustmentImageMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (m_pFeatureServices == nullptr) return;
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    const DM::EventEnum ke = kpoEvent->GetEventId().GetEventEnum();
    if (ke == DM::EVENT_DRIVER_UI_PREVIOUS) stepMimic(false);
    if (ke == DM::EVENT_DRIVER_UI_NEXT) stepMimic(true);
    return;
  }
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    if (keInstance == DM::SETTINGS_CAPABILITIES &&
        kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_STATE_CHANGED) {
      updateEnabledState();
      continue;
    }
    if (keInstance != DM::SETTINGS_CURRENT) continue;
    const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (kiLeaf == m_iLightnessFeature || kiLeaf == DM::FEAT_ADJUST_CONTRAST)
      applyAdjustment(kiLeaf, true);
    else if (kiLeaf == DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW)
      refreshPreview();
  }
}

bool UIBWAdjustmentImageMolecule::isPreviewShown() {
  const SettingIdentifier koShow = inContext(DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW);
  if (!m_pFeatureServices->IsFeatureSupported(koShow, true)) return true;
  bool f = true;
  if (!m_pFeatureServices->GetBooleanFeature(koShow).GetValue(f, DM::E_UNSUPPORTED_OK)) return true;
  return f;
}

void UIBWAdjustmentImageMolecule::applyAdjustment(int iFeature, bool fRedraw) {
  if (m_pPreview == nullptr || !isPreviewShown()) return;
  int i = 0;
  if (m_pFeatureServices->IsFeatureSupported(inContext(iFeature), true))
    m_pFeatureServices->GetIntegerFeature(inContext(iFeature)).GetValue(i, DM::E_UNSUPPORTED_OK);
  const double kdScale = m_pPreview->getScale();
  if (iFeature == DM::FEAT_ADJUST_LIGHTNESS)
    m_pPreview->m_fLightness = static_cast<float>(i / kdScale);
  else if (iFeature == DM::FEAT_ADJUST_CONTRAST)
    m_pPreview->m_fContrast = static_cast<float>(i / kdScale);
  else if (iFeature == DM::FEAT_ADJUST_BW_DARKNESS_VALUE)
    m_pPreview->m_fLightness = static_cast<float>(i * 10 / kdScale);
  else
    return;
  if (fRedraw) m_pPreview->applyAdjustments();
}

void UIBWAdjustmentImageMolecule::refreshPreview() {
  if (m_pPreview == nullptr) return;
  if (isPreviewShown()) {
    if (m_pFeatureServices->IsFeatureSupported(inContext(DM::FEAT_ADJUST_CONTRAST), true))
      applyAdjustment(DM::FEAT_ADJUST_CONTRAST, false);
    if (m_iLightnessFeature != kiBwWildcard) applyAdjustment(m_iLightnessFeature, true);
  } else {
    m_pPreview->m_fContrast = 0;
    m_pPreview->m_fLightness = 0;
    m_pPreview->applyAdjustments();
  }
}

void UIBWAdjustmentImageMolecule::updateEnabledState() {
  if (m_pFeatureServices == nullptr) return;
  OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(BwAt(DM::FEAT_ANCHOR_POINT));
  OdqUniquePtr<CapabilitiesNode> apoCaps = apo ? apo->GetCapabilities() : nullptr;
  const bool kfDisabled = apoCaps && apoCaps->GetInterpretedState().IsDisabled();
  const bool kfHidden = apoCaps && apoCaps->GetInterpretedState().IsHidden();
  if (m_pPreview != nullptr) m_pPreview->setEnable(!kfDisabled);
  if (m_pStaticImage != nullptr) m_pStaticImage->setEnable(!kfDisabled);
  setShow(!kfHidden);
}

void UIBWAdjustmentImageMolecule::stepMimic(bool fNext) {
  if (m_iMimicIndex == s_iSharedMimicIndex) {
    const CXString kcsKey = printerKey();
    int i = m_iMimicIndex + (fNext ? 1 : -1);
    if (i > kiMimicCount - 1) i = 0;
    if (i < 0) i = kiMimicCount - 1;
    s_iSharedMimicIndex = i;
    User oUser(CXString(u"PrinterDriver"));
    oUser.StoreUserDataLongInRegistry(kcsKey, CXString(u"MonoMimicIndex"), false, i, false);
  }
  m_iMimicIndex = s_iSharedMimicIndex;
  if (m_pPreview != nullptr) m_pPreview->setMimicId(s_alMimicTable[m_iMimicIndex], true);
}
