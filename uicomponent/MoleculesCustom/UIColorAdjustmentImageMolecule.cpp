#include "UIColorAdjustmentImageMolecule.h"

#include <cstring>

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "InfoButton.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "RangeCapability.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "UIColorAdjustmentImageControl.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "User.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr int kiCaLightness = DM::FEAT_ADJUST_LIGHTNESS, kiCaContrast = DM::FEAT_ADJUST_CONTRAST, kiCaSaturation = DM::FEAT_ADJUST_SATURATION, kiCaCyanRed = DM::FEAT_ADJUST_CYAN_RED,
              kiCaMagentaGreen = DM::FEAT_ADJUST_MAGENTA_GREEN, kiCaYellowBlue = DM::FEAT_ADJUST_YELLOW_BLUE, kiCaDarkness = DM::FEAT_ADJUST_BW_DARKNESS_VALUE,
              kiCaShowPreview = DM::FEAT_KVND_COLOR_MIMIC_SHOW_PREVIEW,
              kiCaCorrectionSet = DM::FEAT_COLOR_ADJUSTMENT_SET,
              kiCaOutputCorrection = DM::FEAT_KVND_COLOR_OUTPUT_CORRECTION,
              kiCaList = DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL,
              kiCaString = DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_STRING,
              kiCaPrinterName = DM::FEAT_KVND_PRINTER_NAME, kiCaAnchor = DM::FEAT_KVND_ANCHOR_POINT;
constexpr int kiCaCustomCorrection = DM::VAL_KVND_CUSTOM_COLOR_CORRECTION;
constexpr int kiCaAutomatic = DM::VAL_AUTOMATIC_6019;
constexpr int kiCaGreyscale = DM::VAL_MONOCHROME_GRAYSCALE_5971;
constexpr int kiCaPreviewKind = 68;
constexpr int kiCaPreviewControl = 29;
constexpr int kiCaEventPrevious = 21036, kiCaEventNext = 21035;
constexpr int kiCaJobType = DM::FEAT_KVND_JOB_TYPE;
const int kaiCaAdjustments[] = {kiCaLightness, kiCaContrast, kiCaSaturation, kiCaCyanRed, kiCaMagentaGreen, kiCaYellowBlue};

DM::tagFeatureEnum CaF(int i) { return static_cast<DM::tagFeatureEnum>(i); }
SettingIdentifier CaAt(int i) { return SettingIdentifier(CaF(i)); }

bool CaRgbClass(int i) {
  switch (i) {
    case DM::VAL_SRGB: case DM::VAL_VIVID_RGB: case DM::VAL_LCD_RGB: case DM::VAL_NONE_6017: case DM::VAL_MONOCHROME_GRAYSCALE_6018: case DM::VAL_VIVID_COLOR: case DM::VAL_LCD_DISPLAY: return true;
    default: return false;
  }
}
bool CaCmykClass(int i) {
  switch (i) {
    case DM::VAL_SWOP_6061: case DM::VAL_COMMERCIAL: case DM::VAL_SNAP: case DM::VAL_EUROSCALE_6075: case DM::VAL_JAPAN_COLOR_6076: case DM::VAL_ISO_COATED: case DM::VAL_ISO_UNCOATED_6078: case DM::VAL_SWOP_COATED_CMYK: case DM::VAL_COMMERCIAL_CMYK: return true;
    default: return false;
  }
}

}  // namespace

const long UIColorAdjustmentImageMolecule::s_alMimicTable[kiMimicCount] = {
    1511, 1512, 1513, 1518, 1514, 1515, 1526, 1521, 1507, 1508, 1522, 1523, 1524, 1504, 1525};
int UIColorAdjustmentImageMolecule::s_iSharedMimicIndex = 0;
int UIColorAdjustmentImageMolecule::s_iLastCorrection = DM::VAL_UNSPECIFIED;

UIColorAdjustmentImageMolecule::UIColorAdjustmentImageMolecule(const _UIMoleculeInitStruct& krInit)
    // Until the image control names its feature, the preview's setting is one
    // of no feature: the capability kinds' end number in the feature's place.
    : UIAdjustmentPreviewMolecule(krInit,
                                  SettingIdentifier(static_cast<DM::tagFeatureEnum>(DM::CAPTYPE_NO_MORE_ENUMS))) {
  UIColorAdjustmentImageMolecule::doConstruction();
  if (m_pImageControlData != nullptr)
    m_oPreviewFeature = makeSettingIdentifierFromReference(getContext(), m_pImageControlData->getFeature());
}

UIColorAdjustmentImageMolecule::~UIColorAdjustmentImageMolecule() = default;

void UIColorAdjustmentImageMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIColorAdjustmentImageMolecule dump");
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"  Controls");
  if (m_pPreview != nullptr) m_pPreview->dump();
}

CXString UIColorAdjustmentImageMolecule::printerKey() {
  CXString cs;
  if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(CaAt(kiCaPrinterName), true)) {
    const ValueId koName = m_pFeatureServices->GetOptionFeature(CaAt(kiCaPrinterName)).GetValue();
    cs = koName.GetDisplayString();
  }
  return OrdanUtilities::ConvertPrinterNameToRegistryKey(cs, nullptr);
}

void UIColorAdjustmentImageMolecule::doConstruction() {
  m_pImageControlData = nullptr;
  if (m_pMoleculeData != nullptr) {
    for (const auto& krap : m_pMoleculeData->getControls())
      if (krap->getKind() == kiCaPreviewControl) m_pImageControlData = krap.get();
  }
  readControlSizes();
  X_ASSERT((m_pImageControlData));
  m_size = m_sizeStaticImage;
  User oUser(CXString(u"PrinterDriver"));
  LONG l = oUser.GetUserDataLongFromRegistry(printerKey(), CXString(u"MimicIndex"), s_iSharedMimicIndex, false);
  if (l < 0 || l >= kiMimicCount) l = 0;
  s_iSharedMimicIndex = static_cast<int>(l);
  m_iMimicIndex = s_iSharedMimicIndex;
}

SettingIdentifier UIColorAdjustmentImageMolecule::inContext(int iFeature) {
  SettingIdentifier o = getContext().GetFeatureIdWithContextRef();
  o.PushFeature(CaF(iFeature));
  return o;
}

void UIColorAdjustmentImageMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_pToolTips = pToolTips;
  if (m_pImageControlData == nullptr || m_pFeatureServices == nullptr) return;
  const int kiBase = m_pControlIdGenerator != nullptr
                         ? m_pControlIdGenerator->getBaseControlId(static_cast<int>(m_oPreviewFeature.GetLeafFeatureEnum()),
                                                                   kiCaPreviewKind, -1, -1)
                         : 1000;
  int iScale = 1;
  int iLower = 0;
  for (int i : {kiCaDarkness, kiCaLightness, kiCaCyanRed}) {
    if (!m_pFeatureServices->IsFeatureSupported(CaAt(i), true)) continue;
    OdqUniquePtr<RangeCapability> apo = m_pFeatureServices->GetIntegerFeature(CaAt(i)).GetRangeCapabilities();
    if (!apo) continue;
    int iUpper = 1;
    apo->GetRangeValues(iLower, iUpper);
    iScale = i == kiCaDarkness ? iUpper * 10 : iUpper;
    break;
  }
  const POINT kpt{m_location.x + 6, m_location.y + 6};
  m_pPreview = new UIColorAdjustmentImageControl(hwndParent, kiBase, *m_pServices, hFont, kpt, m_sizePreview,
                                                 s_alMimicTable[m_iMimicIndex], iScale);
  // Made after the preview, so the preview stays in front of it.
  createStaticImage(hwndParent, hFont, kiBase + 1);
  finishControls(hwndParent, pToolTips);
}




void UIColorAdjustmentImageMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koAny(DM::SETTINGS_ANY), koCurrent(DM::SETTINGS_CURRENT);
  m_pFeatureServices->RegisterObserver(*this, koAny, m_oPreviewFeature, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (int i : {kiCaDarkness, kiCaLightness, kiCaContrast, kiCaSaturation, kiCaCyanRed, kiCaMagentaGreen, kiCaYellowBlue,
                kiCaShowPreview})
    m_pFeatureServices->RegisterObserver(*this, koAny, inContext(i), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->RegisterObserver(*this, koCurrent, CaAt(kiCaCorrectionSet), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->RegisterObserver(*this, koCurrent, SettingIdentifier(CaF(kiCaList), CaF(kiCaString)),
                                       DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->RegisterObserver(*this, koCurrent, CaAt(kiCaList), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  // Imported settings are upgraded through the job type: the preview is drawn again then.
  m_pFeatureServices->RegisterUpgradeObserver(*this, koCurrent, CaAt(kiCaJobType), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  for (int i : {kiCaEventPrevious, kiCaEventNext})
    m_pFeatureServices->RegisterObserver(*this, EventId(static_cast<DM::EventEnum>(i)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  if (m_pPreview != nullptr) {
    m_iMimicIndex = s_iSharedMimicIndex;
    m_pPreview->setMimicId(s_alMimicTable[m_iMimicIndex], false);
    refreshPreview();
  }
  updateEnabledState();
}

void UIColorAdjustmentImageMolecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koAny(DM::SETTINGS_ANY), koCurrent(DM::SETTINGS_CURRENT);
  m_pFeatureServices->UnregisterObserver(*this, koAny, m_oPreviewFeature, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (int i : {kiCaDarkness, kiCaLightness, kiCaContrast, kiCaSaturation, kiCaCyanRed, kiCaMagentaGreen, kiCaYellowBlue,
                kiCaShowPreview})
    m_pFeatureServices->UnregisterObserver(*this, koAny, inContext(i), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->UnregisterObserver(*this, koCurrent, CaAt(kiCaCorrectionSet), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->UnregisterObserver(*this, koCurrent, SettingIdentifier(CaF(kiCaList), CaF(kiCaString)),
                                         DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->UnregisterObserver(*this, koCurrent, CaAt(kiCaList), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->UnregisterUpgradeObserver(*this, koCurrent, CaAt(kiCaJobType), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  for (int i : {kiCaEventPrevious, kiCaEventNext})
    m_pFeatureServices->UnregisterObserver(*this, EventId(static_cast<DM::EventEnum>(i)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void UIColorAdjustmentImageMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (m_pFeatureServices == nullptr) return;
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    const int kiEvent = static_cast<int>(kpoEvent->GetEventId().GetEventEnum());
    if (kiEvent == kiCaEventPrevious) stepMimic(false);
    if (kiEvent == kiCaEventNext) stepMimic(true);
    return;
  }
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  bool fReload = false;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    const DM::FeatureChangeEnum keChange = kpo->GetFeatureChangeId().GetFeatureChangeEnum();
    if (keInstance == DM::SETTINGS_CAPABILITIES && keChange == DM::FEAT_CHANGE_STATE_CHANGED) {
      updateEnabledState();
      continue;
    }
    if (keInstance != DM::SETTINGS_CURRENT) continue;
    const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (kiLeaf == kiCaLightness || kiLeaf == kiCaContrast || kiLeaf == kiCaSaturation || kiLeaf == kiCaCyanRed ||
        kiLeaf == kiCaMagentaGreen || kiLeaf == kiCaYellowBlue || kiLeaf == kiCaDarkness) {
      applyAdjustment(kiLeaf);
    } else if (kiLeaf == static_cast<int>(m_oPreviewFeature.GetLeafFeatureEnum())) {
      handleCorrectionChange();
    } else if (kiLeaf == kiCaShowPreview) {
      refreshPreview();
    } else if (kiLeaf == kiCaList || kiLeaf == kiCaString) {
      fReload = true;
    } else if (kiLeaf == kiCaCorrectionSet && isPreviewShown()) {
      const int kiSet = static_cast<int>(m_pFeatureServices->GetOptionFeature(CaAt(kiCaCorrectionSet)).GetValue().GetValueEnum());
      if (kiSet == kiCaCustomCorrection) {
        fReload = true;
      } else if (m_pPreview != nullptr) {
        m_pPreview->setAdjustmentList(nullptr, 0, true);
      }
      if (m_pPreview != nullptr) m_pPreview->setAdjustmentType(getColorCorrection(), true);
    }
    if (keChange == DM::FEAT_CHANGE_FEATURE_IMPORTED) refreshPreview();
  }
  if (fReload) loadNaturalLanguageAdjustments(true);
}

bool UIColorAdjustmentImageMolecule::isPreviewShown() {
  const SettingIdentifier koShow = inContext(kiCaShowPreview);
  if (!m_pFeatureServices->IsFeatureSupported(koShow, true)) return true;
  bool f = true;
  try {
    if (!m_pFeatureServices->GetBooleanFeature(koShow).GetValue(f, DM::E_UNSUPPORTED_OK)) return true;
  } catch (...) {
    return true;
  }
  return f;
}

int UIColorAdjustmentImageMolecule::getAdjustmentValue(int iFeature) {
  const SettingIdentifier ko = inContext(iFeature);
  if (!m_pFeatureServices->IsFeatureSupported(ko, true)) return 0;
  int i = 0;
  if (!m_pFeatureServices->GetIntegerFeature(ko).GetValue(i, DM::E_UNSUPPORTED_OK)) return 0;
  return i;
}

void UIColorAdjustmentImageMolecule::applyAdjustment(int iFeature) {
  if (m_pPreview == nullptr || !isPreviewShown()) return;
  const double kdValue = getAdjustmentValue(iFeature);
  const double kdScale = m_pPreview->getScale();
  switch (iFeature) {
    case kiCaLightness: m_pPreview->m_fLightness = static_cast<float>(kdValue / kdScale); break;
    case kiCaContrast: m_pPreview->m_fContrast = static_cast<float>(kdValue / kdScale); break;
    case kiCaSaturation: m_pPreview->m_fSaturation = static_cast<float>(kdValue / kdScale); break;
    case kiCaCyanRed: m_pPreview->m_fCyanRed = static_cast<float>(-kdValue / kdScale); break;
    case kiCaMagentaGreen: m_pPreview->m_fMagentaGreen = static_cast<float>(-kdValue / kdScale); break;
    case kiCaYellowBlue: m_pPreview->m_fYellowBlue = static_cast<float>(-kdValue / kdScale); break;
    case kiCaDarkness: m_pPreview->m_fLightness = static_cast<float>(kdValue * 10 / kdScale); break;
    default: return;
  }
  m_pPreview->applyAdjustments();
}

int UIColorAdjustmentImageMolecule::getColorCorrection() {
  if (m_pFeatureServices->IsFeatureSupported(CaAt(kiCaCorrectionSet), true)) {
    int i = static_cast<int>(m_pFeatureServices->GetOptionFeature(CaAt(kiCaCorrectionSet)).GetValue().GetValueEnum());
    if (i == kiCaCustomCorrection)
      i = static_cast<int>(m_pFeatureServices->GetOptionFeature(CaAt(kiCaOutputCorrection)).GetValue().GetValueEnum());
    return i;
  }
  if (!m_pFeatureServices->IsFeatureSupported(m_oPreviewFeature, true)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(m_pFeatureServices->GetOptionFeature(m_oPreviewFeature).GetValue().GetValueEnum());
}

void UIColorAdjustmentImageMolecule::refreshPreview() {
  if (m_pPreview == nullptr) return;
  if (isPreviewShown()) {
    loadNaturalLanguageAdjustments(false);
    UIColorAdjustments o{};
    o.iLightness = m_pFeatureServices->IsFeatureSupported(inContext(kiCaDarkness), true)
                       ? getAdjustmentValue(kiCaDarkness) * 10
                       : getAdjustmentValue(kiCaLightness);
    o.iSaturation = getAdjustmentValue(kiCaSaturation);
    o.iContrast = getAdjustmentValue(kiCaContrast);
    o.iCyanRed = getAdjustmentValue(kiCaCyanRed);
    o.iMagentaGreen = getAdjustmentValue(kiCaMagentaGreen);
    o.iYellowBlue = getAdjustmentValue(kiCaYellowBlue);
    o.iCorrection = getColorCorrection();
    // A monochrome job whose page override keeps the printer default previews in grey.
    const SettingIdentifier koJobEffect(CaF(DM::FEAT_KVND_UI_COLOR_EFFECTS));
    const SettingIdentifier koPageEffect(CaF(DM::FEAT_KVND_UI_PAGE_OVERRIDES_TEMP_COL), CaF(DM::FEAT_KVND_UI_COLOR_EFFECTS));
    OdqUniquePtr<FeatureRef> apoJob = m_pFeatureServices->IsFeatureSupported(koJobEffect, true)
                                          ? m_pFeatureServices->GetFeature(koJobEffect)
                                          : nullptr;
    if (apoJob && apoJob->IsSpecified() && m_pFeatureServices->IsFeatureSupported(koPageEffect, true) &&
        m_pFeatureServices->GetOptionFeature(koJobEffect).GetValue().GetValueEnum() == DataModelIds::VAL_KVND_MONOCHROME &&
        m_pFeatureServices->GetOptionFeature(koPageEffect).GetValue().GetValueEnum() == DataModelIds::VAL_KVND_PRINTER_DEFAULT)
      o.iCorrection = kiCaGreyscale;
    m_pPreview->setAllAdjustments(o);
  } else {
    m_pPreview->setAdjustmentList(nullptr, 0, false);
    m_pPreview->setAllAdjustments(UIColorAdjustments{kiCaAutomatic, 0, 0, 0, 0, 0, 0});
  }
}

void UIColorAdjustmentImageMolecule::loadNaturalLanguageAdjustments(bool fRedraw) {
  if (m_pPreview == nullptr || !isPreviewShown()) return;
  OdqUniquePtr<FeatureRef> apoList =
      m_pFeatureServices->IsFeatureSupported(CaAt(kiCaList), true) ? m_pFeatureServices->GetFeature(CaAt(kiCaList)) : nullptr;
  if (!apoList || !apoList->IsSpecified()) {
    m_pPreview->setAdjustmentList(nullptr, 0, fRedraw);
    return;
  }
  const ListOfValuesRef koList = m_pFeatureServices->GetListOfValues(SettingIdentifier(CaF(kiCaList), CaF(kiCaString)));
  const unsigned int kuiCount = koList.GetNumItems();
  char** pp = new char*[kuiCount + 1];
  for (unsigned int ui = 0; ui < kuiCount; ++ui) {
    CXString cs;
    koList.GetStringFeature(ui).GetValue(cs, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    // The vocabulary is plain ASCII: other characters cannot match and become '?'.
    const int kiLength = cs.GetLength();
    pp[ui] = new char[static_cast<size_t>(kiLength) + 1];
    const LPCWSTR kpsz = cs;
    for (int i = 0; i < kiLength; ++i) pp[ui][i] = kpsz[i] < 128 ? static_cast<char>(kpsz[i]) : '?';
    pp[ui][kiLength] = '\0';
  }
  pp[kuiCount] = nullptr;
  m_pPreview->setAdjustmentList(pp, static_cast<int>(kuiCount), fRedraw);
}

void UIColorAdjustmentImageMolecule::handleCorrectionChange() {
  if (!isPreviewShown()) return;
  const int kiNew = static_cast<int>(m_pFeatureServices->GetOptionFeature(m_oPreviewFeature).GetValue().GetValueEnum());
  if ((CaRgbClass(kiNew) && CaCmykClass(s_iLastCorrection)) || (CaCmykClass(kiNew) && CaRgbClass(s_iLastCorrection))) {
    for (int i : kaiCaAdjustments) {
      const SettingIdentifier ko = inContext(i);
      if (m_pFeatureServices->IsFeatureSupported(ko, true)) m_pFeatureServices->GetIntegerFeature(ko).SetValue(0);
    }
  }
  s_iLastCorrection = kiNew;
  if (m_pPreview != nullptr) m_pPreview->setAdjustmentType(getColorCorrection(), true);
}

void UIColorAdjustmentImageMolecule::stepMimic(bool fNext) {
  if (m_iMimicIndex == s_iSharedMimicIndex) {
    const CXString kcsKey = printerKey();
    int i = m_iMimicIndex + (fNext ? 1 : -1);
    if (i > kiMimicCount - 1) i = 0;
    if (i < 0) i = kiMimicCount - 1;
    s_iSharedMimicIndex = i;
    User oUser(CXString(u"PrinterDriver"));
    oUser.StoreUserDataLongInRegistry(kcsKey, CXString(u"MimicIndex"), false, i, false);
  }
  m_iMimicIndex = s_iSharedMimicIndex;
  if (m_pPreview != nullptr) m_pPreview->setMimicId(s_alMimicTable[m_iMimicIndex], true);
}

void UIColorAdjustmentImageMolecule::updateEnabledState() {
  if (m_pFeatureServices == nullptr) return;
  OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(CaAt(kiCaAnchor));
  OdqUniquePtr<CapabilitiesNode> apoCaps = apo ? apo->GetCapabilities() : nullptr;
  const bool kfDisabled = apoCaps && apoCaps->GetInterpretedState().IsDisabled();
  const bool kfHidden = apoCaps && apoCaps->GetInterpretedState().IsHidden();
  if (m_pPreview != nullptr) m_pPreview->setEnable(!kfDisabled);
  setShow(!kfHidden);
}
