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
    for (int i = 0; i < 8; ++i) vColors.push_back(ValueId(V(DM::VAL_HIGHLIGHT_MAP_COLOR_RED + i)));
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR), vColors, true);
    roCaps.AddFeatureSupportingUserDefinedValuesCapability(SettingIdentifier(),
                                                           FeatureId(DM::FEAT_HIGHLIGHT_MAP_COLOR), true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_SIDES),
                                {ValueId(DM::VAL_SIDES_ONE_SIDED), ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)},
                                true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_PRIV_NL_MODIFIER),
                                {ValueId(DM::VAL_PRIV_NL_MODIFIER_LIGHT), ValueId(DM::VAL_PRIV_NL_MODIFIER_MEDIUM)}, true);
    roCaps.AddOptionsCapability(
        SettingIdentifier(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS),
        {ValueId(DM::VAL_PRIV_UI_PAD_PRINT_STATUS_DISABLED), ValueId(DM::VAL_PRIV_UI_PAD_PRINT_STATUS_ENABLED)},
        true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_UI_COLOR_OUTPUT_FILL),
                                {ValueId(DM::VAL_UI_COLOR_OUTPUT_FILL_ON), ValueId(DM::VAL_UI_COLOR_OUTPUT_FILL_OFF)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_FIT_TO_NEW_SIZE),
                                {ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)}, true);
    ro.GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_FIT_TO_NEW_SIZE))
        .SetValue(ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER), true, false);
    std::vector<ValueId> vSaved;
    for (int i = 0; i < 4; ++i) vSaved.push_back(ValueId(V(DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS + i)));
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_SAVED_SETTINGS), vSaved, true);
    FeatureIdList oFinishings;
    oFinishings.AddFeature(DM::FEAT_TRIMMING_COL);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_FINISHINGS_COL), oFinishings,
                                                true);
    FeatureIdList oTrimming;
    oTrimming.AddFeature(DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM);
    SettingIdentifier oTrimmingCol(DM::FEAT_FINISHINGS_COL);
    oTrimmingCol.PushFeature(DM::FEAT_TRIMMING_COL);
    roCaps.AddListOfFeaturesSupportedCapability(oTrimmingCol, oTrimming, true);
    SettingIdentifier oTrim(oTrimmingCol);
    oTrim.PushFeature(DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM);
    roCaps.AddOptionsCapability(oTrim, {ValueId(DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM)}, true);
    ro.GetDefaultSettings().GetBooleanFeature(FeatureId(DM::FEAT_BOOKLET)).SetValue(false);
    if (m_fAutomation)
      ro.GetDefaultSettings()
          .GetBooleanFeature(FeatureId(DM::FEAT_PRIV_UI_AUTOMATION_MODE))
          .SetValue(true);
    IConstraintsIntegratorMkII& roRules = ro.GetConstraintsIntegrator();
    const Condition koBooklet(ConstrainableFeature(DM::FEAT_BOOKLET), DM::EQUAL_TO, true);
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
        koBooklet,
        Condition(ConstrainableFeature(DM::FEAT_HIGHLIGHT_MAP_COLOR), DM::NOT_EQUAL_TO, DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN),
        ConstraintMkIIOptions())));
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
        koBooklet, Condition(DisableCondition(ConstrainableFeature(DM::FEAT_SIDES), DM::IN_SET, ValSet())),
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
      : m_oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT, features(fAutomation)), m_oSource(fAutomation) {
    m_oFixture.Build({&m_oSource});
  }
  static std::vector<int32_t> features(bool fAutomation) {
    std::vector<int32_t> v{DM::FEAT_HIGHLIGHT_MAP_COLOR,
                           DM::FEAT_SIDES,
                           DM::FEAT_BOOKLET,
                           DM::FEAT_PRIV_NL_MODIFIER,
                           DM::FEAT_PRIV_UI_PAD_PRINT_STATUS,
                           DM::FEAT_SAVED_SETTINGS,
                           DM::FEAT_FINISHINGS_COL,
                           DM::FEAT_FINISHING_TRIMMING_DIALOG,
                           DM::FEAT_FINISHING_PAD_DIALOG,
                           DM::FEAT_PRIV_UI_FINISHINGS_TRIMMING_MENU_SELECTION,
                           DM::FEAT_UI_FINSHING_NONE,
                           DM::FEAT_UI_COLOR_OUTPUT_FILL,
                           DM::FEAT_FIT_TO_NEW_SIZE};
    if (fAutomation) v.push_back(DM::FEAT_PRIV_UI_AUTOMATION_MODE);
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
    SettingIdentifier o(DM::FEAT_FINISHINGS_COL);
    o.PushFeature(DM::FEAT_TRIMMING_COL);
    o.PushFeature(DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM);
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
