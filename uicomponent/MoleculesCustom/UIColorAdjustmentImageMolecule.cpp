/*
 * Keeps a sample picture in step with the colour settings of the model. doConstruction finds the
 * picture's control data and the stored sample index, initialize creates the windows and works out
 * the scale, and activate registers for changes and sends the full state. From then on
 * ProcessNotification routes each change to the method that updates that part of the preview. The
 * sample index and the last correction are static, so previews alive at the same time influence
 * each other. deactivate has to mirror activate registration by registration.
 */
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

constexpr int kiCaPreviewKind = 68;
constexpr int kiCaPreviewControl = 29;
constexpr int kiCaEventPrevious = 21036, kiCaEventNext = 21035;
// These are the settings handleCorrectionChange puts back to 0. The black-and-white darkness value
// is not among them and survives a change of class.
const int kaiCaAdjustments[] = {DM::FEAT_ADJUST_LIGHTNESS,     DM::FEAT_ADJUST_CONTRAST,
                                DM::FEAT_ADJUST_SATURATION,    DM::FEAT_ADJUST_CYAN_RED,
                                DM::FEAT_ADJUST_MAGENTA_GREEN, DM::FEAT_ADJUST_YELLOW_BLUE};

SettingIdentifier CaAt(int i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }

// A correction listed neither here nor in CaCmykClass has no class, and a change to or from it
// leaves the sliders alone. A new correction has to join one of the lists to take part in the
// reset.
bool CaRgbClass(int i) {
  switch (i) {
    case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB: case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB: case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_LCD_RGB: case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE: case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE: case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_COLOR: case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_LCD_DISPLAY: return true;
    default: return false;
  }
}
// Shares no enumerator with CaRgbClass. One found in both would look like a class change even when
// the correction stays the same, and the sliders would be zeroed on each notification.
bool CaCmykClass(int i) {
  switch (i) {
    case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP: case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_COMMERCIAL: case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SNAP: case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_EUROSCALE: case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_JAPAN_COLOR: case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ISO_COATED: case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ISO_UNCOATED_6078: case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP_COATED_CMYK: case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_COMMERCIAL_CMYK: return true;
    default: return false;
  }
}

}  // namespace

// Sample ids by position. The user's store holds the position and not the id, so reordering the
// entries changes which picture a stored index brings back: index 3 means 1518 here.
const long UIColorAdjustmentImageMolecule::s_alMimicTable[kiMimicCount] = {
    1511, 1512, 1513, 1518, 1514, 1515, 1526, 1521, 1507, 1508, 1522, 1523, 1524, 1504, 1525};
int UIColorAdjustmentImageMolecule::s_iSharedMimicIndex = 0;
// Starts in neither class, so the first change handled in the process is recorded without zeroing
// anything.
int UIColorAdjustmentImageMolecule::s_iLastCorrection = DM::VAL_UNSPECIFIED;

UIColorAdjustmentImageMolecule::UIColorAdjustmentImageMolecule(const _UIMoleculeInitStruct& krInit)
    // Until the image control names its feature, the preview's setting is one
    // of no feature: the capability kinds' end number in the feature's place.
    : UIAdjustmentPreviewMolecule(krInit,
                                  SettingIdentifier(static_cast<DM::tagFeatureEnum>(DM::CAPTYPE_NO_MORE_ENUMS))) {
  // Has to run before the test that follows, because it sets m_pImageControlData. Without that
  // data the placeholder feature stays, and initialize later makes no windows.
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

// doConstruction reads and stepMimic writes under this key, so both must get it from here or a
// stored choice is not found again. If the printer name is not supported, an empty string is
// converted.
CXString UIColorAdjustmentImageMolecule::printerKey() {
  CXString cs;
  if (m_pFeatureServices != nullptr &&
      m_pFeatureServices->IsFeatureSupported(CaAt(DM::FEAT_KVND_PRINTER_NAME), true)) {
    const ValueId koName = m_pFeatureServices->GetOptionFeature(CaAt(DM::FEAT_KVND_PRINTER_NAME)).GetValue();
    cs = koName.GetDisplayString();
  }
  return OrdanUtilities::ConvertPrinterNameToRegistryKey(cs, nullptr);
}

// The control data pointer is borrowed from m_pMoleculeData's control list and must not be deleted
// here. If several controls have the wanted kind, the last one is used.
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
  // An index outside 0 to 14 would read past the table, so 15 and -1 both become 0. The checked
  // value also replaces the shared index, so building a preview can change it for the existing
  // ones.
  if (l < 0 || l >= kiMimicCount) l = 0;
  s_iSharedMimicIndex = static_cast<int>(l);
  m_iMimicIndex = s_iSharedMimicIndex;
}

// Adds the feature as a new leaf to a copy of the context's path; the context itself stays
// unchanged. CaAt, in contrast, names a feature without context.
SettingIdentifier UIColorAdjustmentImageMolecule::inContext(int iFeature) {
  SettingIdentifier o = getContext().GetFeatureIdWithContextRef();
  o.PushFeature(static_cast<DM::tagFeatureEnum>(iFeature));
  return o;
}

// Returns without creating the windows if the control data or the services are missing, which is
// why the other methods test m_pPreview. Two consecutive ids are used: kiBase for the preview and
// the next one for the static image.
void UIColorAdjustmentImageMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_pToolTips = pToolTips;
  if (m_pImageControlData == nullptr || m_pFeatureServices == nullptr) return;
  const int kiBase = m_pControlIdGenerator != nullptr
                         ? m_pControlIdGenerator->getBaseControlId(static_cast<int>(m_oPreviewFeature.GetLeafFeatureEnum()),
                                                                   kiCaPreviewKind, -1, -1)
                         : 1000;
  int iScale = 1;
  int iLower = 0;
  // The scale is the slider value that counts as 1.0 in the preview. The first supported feature
  // with a range supplies it, in this order. Darkness has coarser steps: an upper limit of 5 gives
  // a scale of 50, and applyAdjustment multiplies the value by ten as well, so darkness 3 becomes
  // 30 / 50 = 0.6. A lightness limit of 100 is taken unchanged. With no range at all the scale
  // stays 1.
  for (int i : {DM::FEAT_ADJUST_BW_DARKNESS_VALUE, DM::FEAT_ADJUST_LIGHTNESS, DM::FEAT_ADJUST_CYAN_RED}) {
    if (!m_pFeatureServices->IsFeatureSupported(CaAt(i), true)) continue;
    OdqUniquePtr<RangeCapability> apo = m_pFeatureServices->GetIntegerFeature(CaAt(i)).GetRangeCapabilities();
    if (!apo) continue;
    int iUpper = 1;
    apo->GetRangeValues(iLower, iUpper);
    iScale = i == DM::FEAT_ADJUST_BW_DARKNESS_VALUE ? iUpper * 10 : iUpper;
    break;
  }
  const POINT kpt{m_location.x + 6, m_location.y + 6};
  m_pPreview = new UIColorAdjustmentImageControl(hwndParent, kiBase, *m_pServices, hFont, kpt, m_sizePreview,
                                                 s_alMimicTable[m_iMimicIndex], iScale);
  // Made after the preview, so the preview stays in front of it.
  createStaticImage(hwndParent, hFont, kiBase + 1);
  finishControls(hwndParent, pToolTips);
}




// The sliders, the preview feature and the show switch are observed for SETTINGS_ANY, because
// ProcessNotification also reacts to state changes reported for SETTINGS_CAPABILITIES. Each
// registration needs its twin in deactivate with the same instance, identifier and priority.
void UIColorAdjustmentImageMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koAny(DM::SETTINGS_ANY), koCurrent(DM::SETTINGS_CURRENT);
  m_pFeatureServices->RegisterObserver(*this, koAny, m_oPreviewFeature, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (int i : {DM::FEAT_ADJUST_BW_DARKNESS_VALUE, DM::FEAT_ADJUST_LIGHTNESS, DM::FEAT_ADJUST_CONTRAST,
                DM::FEAT_ADJUST_SATURATION, DM::FEAT_ADJUST_CYAN_RED, DM::FEAT_ADJUST_MAGENTA_GREEN,
                DM::FEAT_ADJUST_YELLOW_BLUE, DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW})
    m_pFeatureServices->RegisterObserver(*this, koAny, inContext(i), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->RegisterObserver(*this, koCurrent, CaAt(DM::FEAT_DISPLAY_COLOR_CORRECTION),
                                       DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->RegisterObserver(*this, koCurrent,
                                       SettingIdentifier(DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL,
                                                         DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_STRING),
                                       DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->RegisterObserver(*this, koCurrent, CaAt(DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL),
                                       DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  // Imported settings are upgraded through the job type: the preview is drawn again then.
  m_pFeatureServices->RegisterUpgradeObserver(*this, koCurrent, CaAt(DM::FEAT_JOB_TYPE),
                                              DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  for (int i : {kiCaEventPrevious, kiCaEventNext})
    m_pFeatureServices->RegisterObserver(*this, EventId(static_cast<DM::EventEnum>(i)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  if (m_pPreview != nullptr) {
    // Another preview may have stepped the samples while this one was inactive. Taking over the
    // shared index restores the equality by which stepMimic recognises the first receiver of an
    // event.
    m_iMimicIndex = s_iSharedMimicIndex;
    m_pPreview->setMimicId(s_alMimicTable[m_iMimicIndex], false);
    refreshPreview();
  }
  updateEnabledState();
}

// Builds the identifiers anew from m_oPreviewFeature and the molecule's context, so neither may
// change between activate and this call, or the observers registered earlier would not be matched.
void UIColorAdjustmentImageMolecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koAny(DM::SETTINGS_ANY), koCurrent(DM::SETTINGS_CURRENT);
  m_pFeatureServices->UnregisterObserver(*this, koAny, m_oPreviewFeature, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (int i : {DM::FEAT_ADJUST_BW_DARKNESS_VALUE, DM::FEAT_ADJUST_LIGHTNESS, DM::FEAT_ADJUST_CONTRAST,
                DM::FEAT_ADJUST_SATURATION, DM::FEAT_ADJUST_CYAN_RED, DM::FEAT_ADJUST_MAGENTA_GREEN,
                DM::FEAT_ADJUST_YELLOW_BLUE, DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW})
    m_pFeatureServices->UnregisterObserver(*this, koAny, inContext(i), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->UnregisterObserver(*this, koCurrent, CaAt(DM::FEAT_DISPLAY_COLOR_CORRECTION),
                                         DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->UnregisterObserver(*this, koCurrent,
                                         SettingIdentifier(DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL,
                                                           DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_STRING),
                                         DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->UnregisterObserver(*this, koCurrent, CaAt(DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL),
                                         DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->UnregisterUpgradeObserver(*this, koCurrent, CaAt(DM::FEAT_JOB_TYPE),
                                                DM::OBSERVER_PRIORITY_FEATURE_SYNC);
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
  // GetNext moves the iterator on and is called first in the body, so the continue statements
  // cannot stall the loop.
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
    if (kiLeaf == DM::FEAT_ADJUST_LIGHTNESS || kiLeaf == DM::FEAT_ADJUST_CONTRAST ||
        kiLeaf == DM::FEAT_ADJUST_SATURATION || kiLeaf == DM::FEAT_ADJUST_CYAN_RED ||
        kiLeaf == DM::FEAT_ADJUST_MAGENTA_GREEN || kiLeaf == DM::FEAT_ADJUST_YELLOW_BLUE ||
        kiLeaf == DM::FEAT_ADJUST_BW_DARKNESS_VALUE) {
      applyAdjustment(kiLeaf);
    } else if (kiLeaf == static_cast<int>(m_oPreviewFeature.GetLeafFeatureEnum())) {
      // Tested before FEAT_DISPLAY_COLOR_CORRECTION: if that is itself the preview feature, the
      // change takes this path, with its check for a class change, and not the later branch.
      handleCorrectionChange();
    } else if (kiLeaf == DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW) {
      refreshPreview();
    } else if (kiLeaf == DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL ||
               kiLeaf == DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_STRING) {
      // Put off until after the loop, so a bundle that names the collection and several of its
      // strings builds the list once.
      fReload = true;
    } else if (kiLeaf == DM::FEAT_DISPLAY_COLOR_CORRECTION && isPreviewShown()) {
      const int kiSet =
          static_cast<int>(m_pFeatureServices->GetOptionFeature(CaAt(DM::FEAT_DISPLAY_COLOR_CORRECTION))
                               .GetValue()
                               .GetValueEnum());
      // Switching to custom correction loads the sentences after the loop, while another value
      // empties the list at once. The type is set right away in both cases, so for custom it
      // reaches the preview before the sentences.
      if (kiSet == DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION) {
        fReload = true;
      } else if (m_pPreview != nullptr) {
        m_pPreview->setAdjustmentList(nullptr, 0, true);
      }
      if (m_pPreview != nullptr) m_pPreview->setAdjustmentType(getColorCorrection(), true);
    }
    // Runs in addition to the branch taken above. A leaf without a branch, such as the job type,
    // gets its refresh here when the change is marked as imported.
    if (keChange == DM::FEAT_CHANGE_FEATURE_IMPORTED) refreshPreview();
  }
  if (fReload) loadNaturalLanguageAdjustments(true);
}

// Shown is the default: an unsupported switch, one without a value and one whose read throws all
// give true. m_pFeatureServices is not tested here, so callers must make sure that it is set.
bool UIColorAdjustmentImageMolecule::isPreviewShown() {
  const SettingIdentifier koShow = inContext(DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW);
  if (!m_pFeatureServices->IsFeatureSupported(koShow, true)) return true;
  bool f = true;
  try {
    if (!m_pFeatureServices->GetBooleanFeature(koShow).GetValue(f, DM::E_UNSUPPORTED_OK)) return true;
  } catch (...) {
    return true;
  }
  return f;
}

// Gives 0 for a slider that is unsupported or has no value, so refreshPreview can ask for each
// slider without testing it first.
int UIColorAdjustmentImageMolecule::getAdjustmentValue(int iFeature) {
  const SettingIdentifier ko = inContext(iFeature);
  if (!m_pFeatureServices->IsFeatureSupported(ko, true)) return 0;
  int i = 0;
  if (!m_pFeatureServices->GetIntegerFeature(ko).GetValue(i, DM::E_UNSUPPORTED_OK)) return 0;
  return i;
}

// Divides the model's value by the scale, in doubles so that 20 / 100 gives 0.2 and not 0. It
// writes one field of the preview and relies on the others being set already.
void UIColorAdjustmentImageMolecule::applyAdjustment(int iFeature) {
  if (m_pPreview == nullptr || !isPreviewShown()) return;
  const double kdValue = getAdjustmentValue(iFeature);
  const double kdScale = m_pPreview->getScale();
  switch (iFeature) {
    case DM::FEAT_ADJUST_LIGHTNESS:
      m_pPreview->m_fLightness = static_cast<float>(kdValue / kdScale);
      break;
    case DM::FEAT_ADJUST_CONTRAST:
      m_pPreview->m_fContrast = static_cast<float>(kdValue / kdScale);
      break;
    case DM::FEAT_ADJUST_SATURATION:
      m_pPreview->m_fSaturation = static_cast<float>(kdValue / kdScale);
      break;
    case DM::FEAT_ADJUST_CYAN_RED:
      // The three colour balances change their sign: at a scale of 100 a value of 20 becomes -0.2.
      // Lightness, contrast and saturation keep theirs.
      m_pPreview->m_fCyanRed = static_cast<float>(-kdValue / kdScale);
      break;
    case DM::FEAT_ADJUST_MAGENTA_GREEN:
      m_pPreview->m_fMagentaGreen = static_cast<float>(-kdValue / kdScale);
      break;
    case DM::FEAT_ADJUST_YELLOW_BLUE:
      m_pPreview->m_fYellowBlue = static_cast<float>(-kdValue / kdScale);
      break;
    case DM::FEAT_ADJUST_BW_DARKNESS_VALUE:
      // Darkness uses the lightness field. The factor ten must match the one in initialize's scale
      // and the one in refreshPreview.
      m_pPreview->m_fLightness = static_cast<float>(kdValue * 10 / kdScale);
      break;
    default: return;
  }
  m_pPreview->applyAdjustments();
}

// The displayed correction comes before the preview feature. If it is set to custom, the output
// correction's value is returned in its place. VAL_UNSPECIFIED is the result when neither the
// display feature nor the preview feature is supported.
int UIColorAdjustmentImageMolecule::getColorCorrection() {
  if (m_pFeatureServices->IsFeatureSupported(CaAt(DM::FEAT_DISPLAY_COLOR_CORRECTION), true)) {
    int i = static_cast<int>(
        m_pFeatureServices->GetOptionFeature(CaAt(DM::FEAT_DISPLAY_COLOR_CORRECTION)).GetValue().GetValueEnum());
    if (i == DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION)
      i = static_cast<int>(m_pFeatureServices->GetOptionFeature(CaAt(DM::FEAT_COLOR_OUTPUT_CORRECTION))
                               .GetValue()
                               .GetValueEnum());
    return i;
  }
  if (!m_pFeatureServices->IsFeatureSupported(m_oPreviewFeature, true)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(m_pFeatureServices->GetOptionFeature(m_oPreviewFeature).GetValue().GetValueEnum());
}

// Sends the whole state, where applyAdjustment sends one slider. The values go out as the model
// holds them, without the division and the change of sign made there; darkness 3 is passed as
// lightness 30.
void UIColorAdjustmentImageMolecule::refreshPreview() {
  if (m_pPreview == nullptr) return;
  if (isPreviewShown()) {
    loadNaturalLanguageAdjustments(false);
    UIColorAdjustments o{};
    o.iLightness = m_pFeatureServices->IsFeatureSupported(inContext(DM::FEAT_ADJUST_BW_DARKNESS_VALUE), true)
                       ? getAdjustmentValue(DM::FEAT_ADJUST_BW_DARKNESS_VALUE) * 10
                       : getAdjustmentValue(DM::FEAT_ADJUST_LIGHTNESS);
    o.iSaturation = getAdjustmentValue(DM::FEAT_ADJUST_SATURATION);
    o.iContrast = getAdjustmentValue(DM::FEAT_ADJUST_CONTRAST);
    o.iCyanRed = getAdjustmentValue(DM::FEAT_ADJUST_CYAN_RED);
    o.iMagentaGreen = getAdjustmentValue(DM::FEAT_ADJUST_MAGENTA_GREEN);
    o.iYellowBlue = getAdjustmentValue(DM::FEAT_ADJUST_YELLOW_BLUE);
    o.iCorrection = getColorCorrection();
    // A monochrome job whose page override keeps the printer default previews in grey.
    const SettingIdentifier koJobEffect(DM::FEAT_UI_COLOR_EFFECTS);
    const SettingIdentifier koPageEffect(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL,
                                         DM::FEAT_UI_COLOR_EFFECTS);
    OdqUniquePtr<FeatureRef> apoJob = m_pFeatureServices->IsFeatureSupported(koJobEffect, true)
                                          ? m_pFeatureServices->GetFeature(koJobEffect)
                                          : nullptr;
    // The support tests stand before the reads they guard, and an unset job effect does not count.
    // If all conditions hold, grey replaces the correction chosen above.
    if (apoJob && apoJob->IsSpecified() && m_pFeatureServices->IsFeatureSupported(koPageEffect, true) &&
        m_pFeatureServices->GetOptionFeature(koJobEffect).GetValue().GetValueEnum() == DataModelIds::VAL_UI_COLOR_EFFECTS_MONOCHROME &&
        m_pFeatureServices->GetOptionFeature(koPageEffect).GetValue().GetValueEnum() == DataModelIds::VAL_UI_COLOR_EFFECTS_PRINTER_DEFAULT)
      o.iCorrection = DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE;
    m_pPreview->setAllAdjustments(o);
  } else {
    m_pPreview->setAdjustmentList(nullptr, 0, false);
    // A preview that is switched off does not keep its last look: it gets automatic correction, no
    // sentences and 0 for the six adjustments.
    m_pPreview->setAllAdjustments(UIColorAdjustments{DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC, 0, 0, 0, 0, 0, 0});
  }
}

// An unsupported or unspecified list removes the earlier sentences from the preview. Otherwise the
// array and its strings are made with new[] and are still allocated when this method returns.
void UIColorAdjustmentImageMolecule::loadNaturalLanguageAdjustments(bool fRedraw) {
  if (m_pPreview == nullptr || !isPreviewShown()) return;
  OdqUniquePtr<FeatureRef> apoList =
      m_pFeatureServices->IsFeatureSupported(CaAt(DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL), true)
          ? m_pFeatureServices->GetFeature(CaAt(DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL))
          : nullptr;
  if (!apoList || !apoList->IsSpecified()) {
    m_pPreview->setAdjustmentList(nullptr, 0, fRedraw);
    return;
  }
  const ListOfValuesRef koList = m_pFeatureServices->GetListOfValues(SettingIdentifier(
      DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL, DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_STRING));
  const unsigned int kuiCount = koList.GetNumItems();
  // The extra slot is for the closing null: two sentences fill pp[0] and pp[1], pp[2] is nullptr,
  // and the count passed on is 2. An item without a value still takes its slot.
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

// Compares with the last correction seen by any preview of the process. When ISO coated follows
// sRGB, the first preview told of it zeroes the sliders and records the new value; the next one
// finds both equal and changes nothing. While the preview is hidden nothing is recorded, so a
// later change is compared with the value seen before.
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

// Several previews may receive the same button event, yet the shared index must move by one. The
// first receiver still equals the shared index, so it moves and stores it; the others now differ
// and just take over the result. With two previews at 14, next gives 15, which wraps to 0, and the
// second preview sees 14 against 0 and takes 0. Previous at 0 wraps to 14.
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

// The state is that of FEAT_ANCHOR_POINT, not of the sliders. Missing capabilities count as
// enabled and visible. Disabling acts on the preview control, hiding on the whole molecule.
void UIColorAdjustmentImageMolecule::updateEnabledState() {
  if (m_pFeatureServices == nullptr) return;
  OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(CaAt(DM::FEAT_ANCHOR_POINT));
  OdqUniquePtr<CapabilitiesNode> apoCaps = apo ? apo->GetCapabilities() : nullptr;
  const bool kfDisabled = apoCaps && apoCaps->GetInterpretedState().IsDisabled();
  const bool kfHidden = apoCaps && apoCaps->GetInterpretedState().IsHidden();
  if (m_pPreview != nullptr) m_pPreview->setEnable(!kfDisabled);
  setShow(!kfHidden);
}
