/*
 * Drives a colour editor with two interchangeable groups of spins and one swatch. doConstruction
 * sorts the child molecules into the groups, and initialize adds the swatch. While the molecule is
 * active, a value change of the colour type or of a component leads to updateSwatch, which shows
 * the matching group, reads its components from the model and repaints the swatch. The spins are
 * not read directly, so the model is the one source of the colour.
 */
#include "UICustomColorMolecule.h"

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "IntegerFeatureRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "UIColorControl.h"
#include "UIControlIdGenerator.h"
#include "UISpinMolecule.h"
#include "UITextMolecule.h"
#include "UiPaint.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
// The colour type decides which group shows, and the six components feed the swatch. activate and
// deactivate both walk this list, which keeps registrations and removals paired.
const int kaiCcObserved[] = {DM::FEAT_PRIV_UI_COLOR_TYPE,
                             DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_RED,
                             DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_GREEN,
                             DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_BLUE,
                             DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_HUE,
                             DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_SAT,
                             DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_VAL};
}  // namespace

UICustomColorMolecule::UICustomColorMolecule(const _UIMoleculeInitStruct& krInit) : UICompositeMolecule(krInit) {
  UICustomColorMolecule::doConstruction();
}

// Only the swatch is deleted here. The spins and texts are borrowed from m_vMolecules.
UICustomColorMolecule::~UICustomColorMolecule() {
  delete m_pSwatch;
  m_pSwatch = nullptr;
}

void UICustomColorMolecule::doConstruction() {
  int iSpins = 0, iTexts = 0;
  for (const auto& krap : m_vMolecules) {
    // The order of the children carries meaning: updateSwatch treats the first three spins and
    // texts as the RGB group and the next three as the HSV group. The limit of 6 keeps further
    // children from running past the arrays.
    if (auto* p = dynamic_cast<UISpinMolecule*>(krap.get()); p != nullptr && iSpins < 6) m_apSpins[iSpins++] = p;
    if (auto* p = dynamic_cast<UITextMolecule*>(krap.get()); p != nullptr && iTexts < 6) m_apTexts[iTexts++] = p;
  }
  m_size = SIZE{0, 60};
}

SettingIdentifier UICustomColorMolecule::inContext(int iFeature) {
  // Works on its own copy, so pushing the feature does not lengthen the molecule's context.
  SettingIdentifier o = getContext().GetFeatureIdWithContextRef();
  o.PushFeature(static_cast<DM::tagFeatureEnum>(iFeature));
  return o;
}

int UICustomColorMolecule::componentValue(int iFeature) {
  // The result stays 0 without feature services or when the component is unsupported, so a missing
  // component counts as none of that colour.
  int i = 0;
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  if (p != nullptr && p->IsFeatureSupported(inContext(iFeature), true))
    p->GetIntegerFeature(inContext(iFeature)).GetValue(i, DM::E_UNSUPPORTED_OK);
  return i;
}

void UICustomColorMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  UICompositeMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
  UIControlIdGenerator* p = UIMolecule::m_pControlIdGenerator;
  const int kiId = p != nullptr ? p->getBaseControlId(511, 64, -1, -1) : 5110;
  // The place is worked out from m_location as it stands now, so the location has to be set before
  // this call. setLocation later moves the swatch along.
  m_pSwatch = new UIColorControl(hwndParent, kiId, *UIMolecule::m_pServices, hFont,
                                 POINT{m_location.x + 70, m_location.y + 5}, SIZE{33, 30});
}

void UICustomColorMolecule::activate() {
  UICompositeMolecule::activate();
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  if (p == nullptr) return;
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  for (int i : kaiCcObserved) p->RegisterObserver(*this, koCurrent, inContext(i), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  // Brings group and swatch in line with the present values, since notifications report only later
  // changes.
  updateSwatch();
}

void UICustomColorMolecule::deactivate() {
  UICompositeMolecule::deactivate();
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  if (p == nullptr) return;
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  for (int i : kaiCcObserved) p->UnregisterObserver(*this, koCurrent, inContext(i), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

int UICustomColorMolecule::needsToExist() {
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  return p != nullptr && p->IsFeatureSupported(inContext(DM::FEAT_PRIV_UI_COLOR_TYPE), true) ? 1 : 0;
}

void UICustomColorMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr || kpo->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT ||
        kpo->GetFeatureChangeId().GetFeatureChangeEnum() != DM::FEAT_CHANGE_VALUE_CHANGED)
      continue;
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification");
    // Several matching entries in a bundle repeat the update. That is harmless, because each run
    // reads the model afresh and ends with the same picture.
    updateSwatch();
  }
}

COLORREF UICustomColorMolecule::colorFromRgb(int iRed, int iGreen, int iBlue) {
  // The masks keep a component from spilling into its neighbour, at the price of wrapping: 300
  // becomes 44. Red 255, green 128 and blue 0 give 0x0080FF.
  return static_cast<COLORREF>((iRed & 0xff) | (iGreen & 0xff) << 8 | (iBlue & 0xff) << 16);
}

COLORREF UICustomColorMolecule::colorFromHsv(int iHue, int iSaturation, int iValue) {
  const float kfS = iSaturation / 100.f;
  const float kfV = iValue / 100.f;
  float r, g, b;
  // Without saturation the hue plays no part and the result is grey: a value of 50 gives 127 for
  // all three components.
  if (kfS == 0.f) {
    r = g = b = kfV;
  } else {
    // Scales the circle to six sectors of 60 degrees. Without folding 360 to 0, full red would
    // land in the default case with a fraction of 0 and come out as magenta.
    const float kfH = (iHue == 360 ? 0 : iHue) / 360.f * 6.f;
    const int kiSector = static_cast<int>(kfH);
    const float kfF = kfH - kiSector;
    // Within a sector p is the lowest level, q falls from kfV to p and t rises from p to kfV. Hue
    // 90 at full saturation and value gives 1.5, so sector 1 with fraction 0.5: red 0.5, green 1,
    // blue 0, which becomes (127, 255, 0).
    const float p = (1 - kfS) * kfV, q = (1 - kfF * kfS) * kfV, t = (1 - (1 - kfF) * kfS) * kfV;
    switch (kiSector) {
      case 0: r = kfV, g = t, b = p; break;
      case 1: r = q, g = kfV, b = p; break;
      case 2: r = p, g = kfV, b = t; break;
      case 3: r = p, g = q, b = kfV; break;
      case 4: r = t, g = p, b = kfV; break;
      default: r = kfV, g = p, b = q; break;
    }
  }
  // The casts cut off the fraction, so 127.5 becomes 127.
  return colorFromRgb(static_cast<int>(r * 255), static_cast<int>(g * 255), static_cast<int>(b * 255));
}

void UICustomColorMolecule::updateSwatch() {
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  if (p == nullptr) return;
  // Stays false if the colour type is unsupported, which selects the HSV group.
  bool fRgb = false;
  if (p->IsFeatureSupported(inContext(DM::FEAT_PRIV_UI_COLOR_TYPE), true))
    fRgb = static_cast<int>(
               p->GetOptionFeature(inContext(DM::FEAT_PRIV_UI_COLOR_TYPE)).GetValue().GetValueEnum()) ==
           DM::VAL_PRIV_UI_COLOR_TYPE_SRGB;
  for (int i = 0; i < 6; ++i) {
    // True for entries 0 to 2 in RGB mode and for 3 to 5 otherwise, so exactly one group is shown.
    const bool kfShow = (i < 3) == fRgb;
    if (m_apSpins[i] != nullptr) m_apSpins[i]->setShow(kfShow);
    if (m_apTexts[i] != nullptr) m_apTexts[i]->setShow(kfShow);
  }
  const COLORREF kcr = fRgb ? colorFromRgb(componentValue(DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_RED),
                                           componentValue(DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_GREEN),
                                           componentValue(DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_BLUE))
                            : colorFromHsv(componentValue(DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_HUE),
                                           componentValue(DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_SAT),
                                           componentValue(DM::FEAT_PRIV_UI_CUSTOM_HIGHLIGHT_COLOR_VAL));
  if (m_pSwatch != nullptr) {
    // The colour is stored before the window is invalidated, because the repaint that follows has
    // to find the new one.
    m_pSwatch->m_crColor = kcr;
    InvalidateRect(m_pSwatch->getHwnd(), nullptr, TRUE);
  }
}

void UICustomColorMolecule::setLocationAndWidth(POINT ptLocation, int iWidth) {
  m_location = ptLocation;
  m_width = iWidth;
  for (int r = 0; r < 3; ++r) {
    // Entries r and r + 3 share a row and lie on top of each other, which works because
    // updateSwatch shows only one of them. From (10, 20) the third row puts its text at (10, 54)
    // and its spin at (27, 52). iWidth is stored but does not change these widths.
    for (int g : {r, r + 3}) {
      if (m_apTexts[g] != nullptr) m_apTexts[g]->setLocationAndWidth(POINT{ptLocation.x, ptLocation.y + 2 + 16 * r}, 12);
      if (m_apSpins[g] != nullptr) m_apSpins[g]->setLocationAndWidth(POINT{ptLocation.x + 17, ptLocation.y + 16 * r}, 15);
    }
  }
}

void UICustomColorMolecule::setLocation(POINT ptLocation) {
  // The offset must be taken before m_location is overwritten, or it would be zero. Moving from
  // (10, 20) to (30, 25) shifts each child and the swatch by (20, 5), the hidden group included,
  // so a later switch of mode finds it in place.
  const POINT kptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  for (const auto& krap : m_vMolecules) {
    const POINT kpt = krap->getLocation();
    krap->setLocation(POINT{kpt.x + kptOffset.x, kpt.y + kptOffset.y});
  }
  if (m_pSwatch != nullptr) m_pSwatch->move(kptOffset, false);
}

bool UICustomColorMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  // The first child that takes the message ends the search, so the order in m_vMolecules decides.
  // The swatch is not asked.
  for (const auto& krap : m_vMolecules)
    if (krap->handleMessage(krMessage)) return true;
  return false;
}

void UICustomColorMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UICustomColorMolecule dump");
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"  Molecules");
  for (const auto& krap : m_vMolecules) krap->dump();
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"  Controls");
  if (m_pSwatch != nullptr) m_pSwatch->dump();
}
