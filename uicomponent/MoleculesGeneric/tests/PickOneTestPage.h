#pragma once
// A page for the pick-one molecule tests: a model with sides (required, three
// values), highlight-map-color (not required, user-defined values), the booklet
// Boolean and a job name, constraints that disable options or hide a feature
// while the booklet is on, and a window whose commands, notifications and
// owner drawing go to the molecules placed on it.
#include <functional>
#include <memory>
#include <vector>

#include "../../../constraintengine/Condition.h"
#include "../../../constraintengine/ConstrainableFeature.h"
#include "../../../uicomponent/GuiDll/tests/PanelkitTestModel.h"
#include "../../../uicomponent/Handlers/tests/HandlerDialogLauncher.h"
#include "BooleanFeatureRef.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DisableCondition.h"
#include "FeatureInfo.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "PropertySheets.h"
#include "UiPaint.h"
#include "IConstraintsIntegratorMkII.h"
#include "IDataUpdater.h"
#include "OptionFeatureRef.h"
#include "StringFeatureRef.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEventProcessor.h"
#include "UIMessageHandler.h"
#include "UIMolecule.h"
#include "UIServices.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "ValSet.h"

namespace pickonetest {

using paneltest::F;
using paneltest::V;
namespace DM = DataModelIds;

// The features of the page and their rules.
class PickOneSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_SIDES),
                                {ValueId(DM::VAL_SIDES_ONE_SIDED), ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE),
                                 ValueId(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE)},
                                true);
    roCaps.AddRequiredFeatureCapability(SettingIdentifier(), FeatureId(DM::FEAT_SIDES), true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR),
                                {ValueId(DM::VAL_HIGHLIGHT_MAP_COLOR_RED), ValueId(DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN),
                                 ValueId(DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE), ValueId(DM::VAL_HIGHLIGHT_MAP_COLOR_CYAN)},
                                true);
    roCaps.AddFeatureSupportingUserDefinedValuesCapability(SettingIdentifier(),
                                                           FeatureId(DM::FEAT_HIGHLIGHT_MAP_COLOR), true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_IMPOSITION_TEMPLATE), {ValueId(DM::VAL_IMPOSITION_TEMPLATE_NONE)},
                                true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_PAGE_LAYOUT),
                                {ValueId(DM::VAL_PAGE_LAYOUT_1_UP), ValueId(DM::VAL_PAGE_LAYOUT_2_UP)}, true);
    roCaps.AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_COPIES), 0, 999);
    roCaps.AddOptionsCapability(
        SettingIdentifier(DM::FEAT_JOB_XMLCONFIG_ACCOUNT_ID),
        {ValueId(DM::VAL_JOB_XMLCONFIG_ACCOUNT_ID_GENERAL_ACCOUNT_XML_DUMMY), ValueId(DM::VAL_JOB_XMLCONFIG_ACCOUNT_ID_GROUP_ACCOUNT_XML_DUMMY)}, true);
    FeatureIdList oInstalled;
    oInstalled.AddFeature(DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL),
                                                oInstalled, true);
    SettingIdentifier oSystem(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL);
    oSystem.PushFeature(DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION);
    roCaps.AddOptionsCapability(oSystem, {ValueId(DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE), ValueId(DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED),
                                {ValueId(DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_ON), ValueId(DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF)}, true);
    ro.GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_SIDES))
        .SetValue(ValueId(DM::VAL_SIDES_ONE_SIDED), true, false);
    ro.GetDefaultSettings().GetBooleanFeature(FeatureId(DM::FEAT_BOOKLET)).SetValue(false);
    IConstraintsIntegratorMkII& roRules = ro.GetConstraintsIntegrator();
    const Condition koBooklet(ConstrainableFeature(DM::FEAT_BOOKLET), DM::EQUAL_TO, true);
    // Booklet: short-edge and green cannot be chosen;
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
        koBooklet,
        Condition(ConstrainableFeature(DM::FEAT_SIDES), DM::NOT_EQUAL_TO, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE),
        ConstraintMkIIOptions())));
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
        koBooklet,
        Condition(ConstrainableFeature(DM::FEAT_HIGHLIGHT_MAP_COLOR), DM::NOT_EQUAL_TO, DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN),
        ConstraintMkIIOptions())));
    // Booklet hides page layout ...
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
        koBooklet,
        Condition(DisableCondition(ConstrainableFeature(DM::FEAT_PAGE_LAYOUT), DM::IN_SET, ValSet())),
        ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_HIDE))));
    // ... and imposition disabled and cleared.
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
        koBooklet,
        Condition(DisableCondition(ConstrainableFeature(DM::FEAT_IMPOSITION_TEMPLATE), DM::IN_SET, ValSet())),
        ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_CLEAR))));
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// Writes as a container does (the default behaviour) and counts the writes.
class CountingUpdater final : public IDataUpdater {
 public:
  using IDataUpdater::IDataUpdater;
  void userChangedDataModel() override {
    ++m_iSignals;
    IDataUpdater::userChangedDataModel();
  }
  int m_iSignals = 0;
};

// The page window: messages go to the molecules in order.
class TestPage {
 public:
  TestPage() {
    static const bool s_fRegistered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = &TestPage::Proc;
      wc.lpszClassName = u"PickOneTestPage";
      return RegisterClassExW(&wc) != 0;
    }();
    (void)s_fRegistered;
    m_hwnd = CreateWindowExW(0, u"PickOneTestPage", u"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr,
                             nullptr, nullptr);
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    LOGFONTW lf{};
    lf.lfHeight = -11;
    lf.lfWeight = 400;
    const char16_t kszFace[] = u"Microsoft Sans Serif";
    std::copy(std::begin(kszFace), std::end(kszFace), lf.lfFaceName);
    m_hFont = CreateFontIndirectW(&lf);
  }
  ~TestPage() {
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hwnd);
    DeleteObject(m_hFont);
  }
  HWND hwnd() const { return m_hwnd; }
  HFONT font() const { return m_hFont; }
  void add(UIMessageHandler* p) { m_vpHandlers.push_back(p); }
  void clear() { m_vpHandlers.clear(); }

 private:
  static LRESULT Proc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto* p = reinterpret_cast<TestPage*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (p != nullptr && (uMsg == WM_COMMAND || uMsg == WM_NOTIFY || uMsg == WM_DRAWITEM)) {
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
  std::vector<UIMessageHandler*> m_vpHandlers;
};

// Model, services and page; molecules are made with init().
class PickOneFixture {
 public:
  PickOneFixture() : PickOneFixture({}, nullptr) {}
  // With further features and a source of their own.
  PickOneFixture(std::vector<int32_t> viMore, DataSource* pMore)
      : m_oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT, Features(std::move(viMore))) {
    if (pMore != nullptr) m_oFixture.Build({&m_oSource, pMore});
    else m_oFixture.Build({&m_oSource});
  }
  DataModelManager& model() { return m_oFixture.Model(); }
  _UIMoleculeInitStruct init(const UIMoleculeData& kro) {
    return _UIMoleculeInitStruct{&kro,     &m_oIds,   &m_oEvents, &m_oServices, &m_oUpdater, &model(), &m_oStrings,
                                 &m_oFixture.Product(), model().GetFeatures(), nullptr};
  }
  // Layout, windows and activation, as a page does.
  void show(UIMolecule& ro, int iWidth = 200) {
    ro.setLocationAndWidth(POINT{10, 10}, iWidth);
    ro.initialize(m_oPage.hwnd(), m_oPage.font(), m_oPage.font(), nullptr);
    m_oPage.add(&ro);
    ro.activate();
  }
  // As init(), with an event processor whose dialogs really open on the
  // robot (dialogs() answers them).
  _UIMoleculeInitStruct initWithDialogs(const UIMoleculeData& kro) {
    _UIMoleculeInitStruct o = init(kro);
    o.pEventProcessor = dialogs().Events();
    return o;
  }
  handlertest::DialogLauncher& dialogs() {
    if (!m_apoDialogs) m_apoDialogs = std::make_unique<handlertest::DialogLauncher>(model(), m_oFixture.Product());
    return *m_apoDialogs;
  }
  int value(int32_t iFeature) {
    return model().GetOptionFeature(SettingIdentifier(F(iFeature))).GetValue().GetValueEnum();
  }
  void set(int32_t iFeature, int32_t iValue) {
    model().GetOptionFeature(SettingIdentifier(F(iFeature))).SetValue(ValueId(V(iValue)), true, false);
  }
  void booklet(bool f) { model().GetBooleanFeature(SettingIdentifier(DM::FEAT_BOOKLET)).SetValue(f); }
  TestPage& page() { return m_oPage; }
  // The model's events of the kind so far.
  int eventCount(int32_t iEvent) const { return m_oFixture.Events().Count(iEvent); }
  static std::vector<int32_t> Features(std::vector<int32_t> v) {
    v.insert(v.begin(),
             {DM::FEAT_SIDES, DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::FEAT_BOOKLET,
              DM::FEAT_IMPOSITION_TEMPLATE, DM::FEAT_PAGE_LAYOUT, static_cast<int32_t>(DM::FEAT_COPIES),
              DM::FEAT_JOB_XMLCONFIG_ACCOUNT_ID, DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
              DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED});
    return v;
  }
  CountingUpdater& updater() { return m_oUpdater; }
  UIControlIdGenerator& ids() { return m_oIds; }
  UIEventProcessor& events() { return m_oEvents; }

 private:
  paneltest::UiModelFixture m_oFixture;
  PickOneSource m_oSource;
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
  UIEventProcessor m_oEvents{nullptr, &m_oFixture.Model(), &m_oFixture.Product(), nullptr};
  CountingUpdater m_oUpdater{&m_oFixture.Model()};
  UIDataDrivenStringGenerator m_oStrings{&m_oFixture.Model(), &m_oFixture.Loader(), &m_oFixture.Product()};
  TestPage m_oPage;
  std::unique_ptr<handlertest::DialogLauncher> m_apoDialogs;
};

}  // namespace pickonetest
