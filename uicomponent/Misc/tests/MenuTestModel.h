#pragma once
// A model and page for the pop-up menu tests: highlight-map-color with eight
// values (user-defined values too), sides, the booklet Boolean (which greys
// green and hides sides), the colour-by-words modifier, the finishing
// features the menu rules touch (trim selection under finishings-col /
// trimming-col, pad print status, the trimming and pad dialog flags, the trim
// menu choice, no finishing) and the saved settings; a window whose
// messages go to the handlers placed on it; and the records of menu items
// and sections built in code.
#include <cstdint>
#include <memory>
#include <vector>

#include "../../../constraintengine/Condition.h"
#include "../../../constraintengine/ConstrainableFeature.h"
#include "../../../uicomponent/GuiDll/tests/PanelkitTestModel.h"
#include "BooleanFeatureRef.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DisableCondition.h"
#include "FeatureInfo.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "IConstraintsIntegratorMkII.h"
#include "IDataUpdater.h"
#include "OptionFeatureRef.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEventProcessor.h"
#include "UIMenuItemData.h"
#include "UIMessageHandler.h"
#include "UIMolecule.h"
#include "UIServices.h"
#include "UiDialogs.h"
#include "UiMenus.h"
#include "UiPaint.h"
#include "UiPopupMenus.h"
#include "UiWindows.h"
#include "ValSet.h"

namespace menutest {

using paneltest::F;
using paneltest::V;
namespace DM = DataModelIds;

constexpr int32_t kColor = 102, kFirstColor = 5800, kGreen = 5801;  // eight values from 5800
constexpr int32_t kSides = 46, kOneSided = 5420, kLongEdge = 5421;
constexpr int32_t kBooklet = 216, kModifier = 2257, kLight = 10488, kMedium = 10489, kAutomation = 2315;
constexpr int32_t kFinishingsCol = 209, kTrimmingCol = 1103, kTrim = 1100, kTrimTopBottom = 11181;
constexpr int32_t kPadStatus = 2321, kPadEnabled = 10573, kPadDisabled = 10572;
constexpr int32_t kTrimDialog = 1120, kPadDialog = 1123, kTrimChoice = 2443, kNoFinishing = 408;
constexpr int32_t kSavedSettings = 220, kSavedFirst = 7280;  // 7280 .. 7283
constexpr int32_t kColorFill = 1172, kFillOn = 11320, kFillOff = 11321;
constexpr int32_t kFitToNewSize = 980;  // page sizes: letter (not in the device's range) only

inline UITextField TextField(const char16_t* psz) { return static_cast<UITextField>(reinterpret_cast<uintptr_t>(psz)); }

inline UIMenuItemRecord Item(int32_t iKind, int32_t iFeature, uint64_t value, const char16_t* pszText,
                             int32_t iAction = 0, int32_t iParameter = 0) {
  UIMenuItemRecord o{};
  o.iKind = iKind;
  o.feature = static_cast<UIFeatureReference>(iFeature);
  o.value = value;
  o.text = TextField(pszText);
  o.iActionCode = iAction;
  o.iActionParameter = iParameter;
  return o;
}

class MenuSource : public DataSource {
 public:
  explicit MenuSource(bool fAutomation) : m_fAutomation(fAutomation) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    std::vector<ValueId> vColors;
    for (int i = 0; i < 8; ++i) vColors.push_back(ValueId(V(kFirstColor + i)));
    roCaps.AddOptionsCapability(SettingIdentifier(F(kColor)), vColors, true);
    roCaps.AddFeatureSupportingUserDefinedValuesCapability(SettingIdentifier(), FeatureId(F(kColor)), true);
    roCaps.AddOptionsCapability(SettingIdentifier(F(kSides)), {ValueId(V(kOneSided)), ValueId(V(kLongEdge))}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(F(kModifier)), {ValueId(V(kLight)), ValueId(V(kMedium))}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(F(kPadStatus)), {ValueId(V(kPadDisabled)), ValueId(V(kPadEnabled))},
                                true);
    roCaps.AddOptionsCapability(SettingIdentifier(F(kColorFill)), {ValueId(V(kFillOn)), ValueId(V(kFillOff))}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(F(kFitToNewSize)), {ValueId(DM::VAL_NA_LETTER_6430)}, true);
    ro.GetDefaultSettings().GetOptionFeature(FeatureId(F(kFitToNewSize))).SetValue(ValueId(DM::VAL_NA_LETTER_6430), true, false);
    std::vector<ValueId> vSaved;
    for (int i = 0; i < 4; ++i) vSaved.push_back(ValueId(V(kSavedFirst + i)));
    roCaps.AddOptionsCapability(SettingIdentifier(F(kSavedSettings)), vSaved, true);
    FeatureIdList oFinishings;
    oFinishings.AddFeature(F(kTrimmingCol));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(F(kFinishingsCol)), oFinishings, true);
    FeatureIdList oTrimming;
    oTrimming.AddFeature(F(kTrim));
    SettingIdentifier oTrimmingCol(F(kFinishingsCol));
    oTrimmingCol.PushFeature(F(kTrimmingCol));
    roCaps.AddListOfFeaturesSupportedCapability(oTrimmingCol, oTrimming, true);
    SettingIdentifier oTrim(oTrimmingCol);
    oTrim.PushFeature(F(kTrim));
    roCaps.AddOptionsCapability(oTrim, {ValueId(V(kTrimTopBottom))}, true);
    ro.GetDefaultSettings().GetBooleanFeature(FeatureId(F(kBooklet))).SetValue(false);
    if (m_fAutomation) ro.GetDefaultSettings().GetBooleanFeature(FeatureId(F(kAutomation))).SetValue(true);
    IConstraintsIntegratorMkII& roRules = ro.GetConstraintsIntegrator();
    const Condition koBooklet(ConstrainableFeature(F(kBooklet)), DM::EQUAL_TO, true);
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
        koBooklet, Condition(ConstrainableFeature(F(kColor)), DM::NOT_EQUAL_TO, V(kGreen)), ConstraintMkIIOptions())));
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
        koBooklet, Condition(DisableCondition(ConstrainableFeature(F(kSides)), DM::IN_SET, ValSet())),
        ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_HIDE))));
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  bool m_fAutomation;
};

// The page window: messages go to the handlers in order.
class MenuPage {
 public:
  MenuPage() {
    static const bool s_fRegistered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = &MenuPage::Proc;
      wc.lpszClassName = u"MenuTestPage";
      return RegisterClassExW(&wc) != 0;
    }();
    (void)s_fRegistered;
    m_hwnd = CreateWindowExW(0, u"MenuTestPage", u"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr, nullptr,
                             nullptr);
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    LOGFONTW lf{};
    lf.lfHeight = -11;
    lf.lfWeight = 400;
    const char16_t kszFace[] = u"DejaVu Sans";
    std::copy(std::begin(kszFace), std::end(kszFace), lf.lfFaceName);
    m_hFont = CreateFontIndirectW(&lf);
    lf.lfWeight = 700;
    m_hBoldFont = CreateFontIndirectW(&lf);
  }
  ~MenuPage() {
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hwnd);
    DeleteObject(m_hFont);
    DeleteObject(m_hBoldFont);
  }
  HWND hwnd() const { return m_hwnd; }
  HFONT font() const { return m_hFont; }
  HFONT boldFont() const { return m_hBoldFont; }
  void add(UIMessageHandler* p) { m_vpHandlers.push_back(p); }
  std::vector<UINT> m_vMenuSelects;  // the flags of every WM_MENUSELECT

 private:
  static LRESULT Proc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto* p = reinterpret_cast<MenuPage*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (p != nullptr && uMsg == WM_MENUSELECT) p->m_vMenuSelects.push_back(HIWORD(wParam));
    if (p != nullptr && (uMsg == WM_COMMAND || uMsg == WM_DRAWITEM || uMsg == WM_MEASUREITEM || uMsg == WM_MENUSELECT)) {
      _UIWindowsMessage oMessage;
      oMessage.hwnd = hwnd;
      oMessage.message = uMsg;
      oMessage.wParam = wParam;
      oMessage.lParam = lParam;
      for (UIMessageHandler* ph : std::vector<UIMessageHandler*>(p->m_vpHandlers))
        if (ph->handleMessage(oMessage)) return oMessage.result;
    }
    return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  }
  HWND m_hwnd = nullptr;
  HFONT m_hFont = nullptr;
  HFONT m_hBoldFont = nullptr;
  std::vector<UIMessageHandler*> m_vpHandlers;
};

// Writes as a container does and counts the writes.
class CountingUpdater : public IDataUpdater {
 public:
  using IDataUpdater::IDataUpdater;
  void userChangedDataModel() override {
    ++m_iSignals;
    IDataUpdater::userChangedDataModel();
  }
  int m_iSignals = 0;
};

class MenuFixture {
 public:
  explicit MenuFixture(bool fAutomation = false)
      : m_oFixture(paneltest::kAppDefaults, features(fAutomation)), m_oSource(fAutomation) {
    m_oFixture.Build({&m_oSource});
  }
  static std::vector<int32_t> features(bool fAutomation) {
    std::vector<int32_t> v{kColor,         kSides,      kBooklet,   kModifier,  kPadStatus,  kSavedSettings,
                           kFinishingsCol, kTrimDialog, kPadDialog, kTrimChoice, kNoFinishing, kColorFill, kFitToNewSize};
    if (fAutomation) v.push_back(kAutomation);
    return v;
  }
  DataModelManager& model() { return m_oFixture.Model(); }
  ListOfFeaturesRef root() { return model().GetFeatures(); }
  _UIMoleculeInitStruct init(const UIMoleculeData& kro) {
    return _UIMoleculeInitStruct{&kro,     &m_oIds,   &m_oEvents, &m_oServices, &m_oUpdater, &model(), &m_oStrings,
                                 &m_oFixture.Product(), model().GetFeatures(), nullptr};
  }
  int value(const SettingIdentifier& kro) { return model().GetOptionFeature(kro).GetValue().GetValueEnum(); }
  void set(const SettingIdentifier& kro, int32_t iValue) {
    model().GetOptionFeature(kro).SetValue(ValueId(V(iValue)), true, false);
  }
  void setBoolean(int32_t iFeature, bool f) { model().GetBooleanFeature(SettingIdentifier(F(iFeature))).SetValue(f); }
  SettingIdentifier trim() {
    SettingIdentifier o(F(kFinishingsCol));
    o.PushFeature(F(kTrimmingCol));
    o.PushFeature(F(kTrim));
    return o;
  }
  MenuPage& page() { return m_oPage; }
  CountingUpdater& updater() { return m_oUpdater; }
  UIControlIdGenerator& ids() { return m_oIds; }
  UIDataDrivenStringGenerator& strings() { return m_oStrings; }
  UIServices& services() { return m_oServices; }
  ProductData& product() { return m_oFixture.Product(); }
  const paneltest::EventCounter& modelEvents() const { return m_oFixture.Events(); }

 private:
  paneltest::UiModelFixture m_oFixture;
  MenuSource m_oSource;
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
  UIEventProcessor m_oEvents{nullptr, &m_oFixture.Model(), &m_oFixture.Product(), nullptr};
  CountingUpdater m_oUpdater{&m_oFixture.Model()};
  UIDataDrivenStringGenerator m_oStrings{&m_oFixture.Model(), &m_oFixture.Loader(), &m_oFixture.Product()};
  MenuPage m_oPage;
};

// A menu's entries as letters: "-" separator, "P" popup, "H" header, "G"
// a grey entry, "C" a checked one, "E" any other.
inline std::string Layout(HMENU hMenu) {
  std::string s;
  for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
    const UINT kuFlags = GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
    if ((kuFlags & MF_SEPARATOR) != 0)
      s += '-';
    else if ((kuFlags & MF_POPUP) != 0)
      s += 'P';
    else if (GetMenuItemID(hMenu, i) == 100000u)
      s += 'H';
    else if ((kuFlags & MF_GRAYED) != 0)
      s += 'G';
    else if ((kuFlags & MF_CHECKED) != 0)
      s += 'C';
    else
      s += 'E';
  }
  return s;
}

}  // namespace menutest
