#pragma once
// A page for one entry molecule at a time: the UI test model with the
// features, ranges and defaults a test gives, a container (the molecules'
// data updater and factory), an event processor, and a parent window whose
// messages go to the molecule, as a page's do. The robot types, clicks and
// moves the focus on it; the model's events are counted.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../GuiDll/tests/PanelkitTestModel.h"
#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelManager.h"
#include "DisableCondition.h"
#include "FeatureInfo.h"
#include "ValueId.h"
#include "IConstraintsIntegratorMkII.h"
#include "IntegerFeatureRef.h"
#include "ProductData.h"
#include "StringFeatureRef.h"
#include "UIColumn.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIMolecule.h"
#include "UIMoleculeContainer.h"
#include "UIServices.h"
#include "UIToolTips.h"
#include "GdiFonts.h"
#include "Gdi.h"
#include "UiRangeControls.h"
#include "UiWindows.h"
#include "ValSet.h"

namespace entrytest {

namespace DM = DataModelIds;
using paneltest::F;
using paneltest::V;
constexpr int32_t kUnitsInText = UIDataDrivenStringGenerator::STRING_REQUEST_UNITS_IN_TEXT;

// The features, capabilities and defaults of one test.
class EntrySource : public DataSource {
 public:
  explicit EntrySource(std::function<void(SourceDataIntegratorInterfaces&)> fn) : m_fn(std::move(fn)) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    if (m_fn) m_fn(ro);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  std::function<void(SourceDataIntegratorInterfaces&)> m_fn;
};

inline void Support(SourceDataIntegratorInterfaces& ro, std::initializer_list<int32_t> il) {
  FeatureIdList o;
  for (int32_t i : il) o.AddFeature(F(i));
  ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), o, true);
}

// The constraint acts on the feature (disabling, hiding or clearing it by
// the behaviour) while the settings mode is explorer-app-defaults.
inline void Constrain(SourceDataIntegratorInterfaces& ro, int32_t iFeature, DM::DisableBehaviorEnum eBehaviour) {
  ro.GetConstraintsIntegrator().AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
          Condition(ConstrainableFeature(F(DM::FEAT_SETTINGS_MODE)), DM::EQUAL_TO,
                    V(DM::VAL_SETTINGS_MODE_EXPLORER_APP_DEFAULTS_CONTEXT)),
          Condition(DisableCondition(ConstrainableFeature(F(iFeature)), DM::IN_SET, ValSet())),
          ConstraintMkIIOptions(eBehaviour))));
}

inline void DisableInExplorerMode(SourceDataIntegratorInterfaces& ro, int32_t iFeature) {
  Constrain(ro, iFeature, DM::DBE_DISABLE_CONTROLS);
}

// The window messages of the page go to the molecule being tested.
inline UIMessageHandler*& HostHandler() {
  static thread_local UIMessageHandler* s_p = nullptr;
  return s_p;
}

inline LRESULT HostProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (UIMessageHandler* p = HostHandler()) {
    _UIWindowsMessage o;
    o.hwnd = hwnd;
    o.message = uMsg;
    o.wParam = wParam;
    o.lParam = lParam;
    if (uMsg == WM_COMMAND || uMsg == WM_NOTIFY || uMsg == WM_VSCROLL || uMsg == WM_HSCROLL) {
      if (p->handleMessage(o)) return o.result;
    }
  }
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

inline HWND MakeHostWindow() {
  static const bool s_fRegistered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = u"EntryMoleculeHost";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)s_fRegistered;
  return CreateWindowExW(0, u"EntryMoleculeHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                         nullptr, nullptr);
}

class EntryHost {
 public:
  // With fDialogs the molecules' dialogs really open (Dialogs() answers them).
  explicit EntryHost(std::function<void(SourceDataIntegratorInterfaces&)> fn, ProductData* pProduct = nullptr,
                     bool fDialogs = false)
      : m_oSource(std::move(fn)) {
    m_pModel = &m_oFixture.Build({&m_oSource});
    m_pProduct = pProduct != nullptr ? pProduct : &m_oFixture.Product();
    m_apoStrings = std::make_unique<UIDataDrivenStringGenerator>(m_pModel, &m_oFixture.Loader(), m_pProduct);
    m_apoEvents = std::make_unique<UIEventProcessor>(nullptr, m_pModel, m_pProduct, m_apoStrings.get());
    if (fDialogs) m_apoDialogs = std::make_unique<handlertest::DialogLauncher>(*m_pModel, *m_pProduct);
    m_apoContainer = std::make_unique<UIMoleculeContainer>(
        m_pModel, m_apoStrings.get(), m_apoDialogs ? m_apoDialogs->Events() : m_apoEvents.get(), &m_oServices,
        m_pModel->GetFeatures(), m_pProduct, 0);
    m_hwnd = MakeHostWindow();
  }
  ~EntryHost() {
    HostHandler() = nullptr;
    m_apoContainer.reset();
    m_apoToolTips.reset();
    if (m_hFont != nullptr) DeleteObject(m_hFont);
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
  }

  // Creates, lays out (at the location, with the width), initialises and
  // activates the molecule; null when the factory makes none.
  UIMolecule* Make(const UIMoleculeRecord& krRecord, POINT pt = POINT{10, 20}, int iWidth = 150,
                   bool fActivate = true) {
    // The molecule keeps its record: a copy lives as long as the host, so a
    // record built in the call's own expression may be passed.
    m_vapoRecords.push_back(std::make_unique<UIMoleculeRecord>(krRecord));
    m_vapoData.push_back(std::make_unique<UIMoleculeData>(m_vapoRecords.back().get()));
    UIMolecule* p = m_apoContainer->createMolecule(*m_vapoData.back(), m_oColumn, m_apoContainer.get());
    if (p == nullptr) return nullptr;
    p->setLocationAndWidth(pt, iWidth);
    p->initialize(m_hwnd, m_hFont, m_hFont, m_apoToolTips.get());
    HostHandler() = p;
    if (fActivate) p->activate();
    return p;
  }

  DataModelManager& Model() { return *m_pModel; }
  HWND Window() const { return m_hwnd; }
  const paneltest::EventCounter& Events() const { return m_oFixture.Events(); }
  UIEventProcessor& EventProcessor() { return m_apoDialogs ? *m_apoDialogs->Events() : *m_apoEvents; }
  handlertest::DialogLauncher& Dialogs() { return *m_apoDialogs; }
  // Molecules made from now on get the page's tooltip window and a font (text is measured).
  UIToolTips& UseToolTips() {
    if (!m_apoToolTips) {
      m_apoToolTips = std::make_unique<UIToolTips>(m_hwnd);
      LOGFONTW lf{};
      lf.lfHeight = -11;
      m_hFont = CreateFontIndirectW(&lf);
    }
    return *m_apoToolTips;
  }
  UIMoleculeContainer& Container() { return *m_apoContainer; }

  void SetSettingsMode(int32_t iValue) {
    m_pModel->GetOptionFeature(S(DM::FEAT_SETTINGS_MODE)).SetValue(ValueId(V(iValue)), true, false);
  }
  // The setting as the molecules name it: resolved in the root list.
  SettingIdentifier S(int32_t i) const { return makeSettingIdentifier(m_pModel->GetFeatures(), i); }
  bool Integer(int32_t iFeature, int& ri) {
    return m_pModel->GetIntegerFeature(S(iFeature)).GetValue(ri, DM::E_UNSUPPORTED_OK);
  }
  bool String(int32_t iFeature, CXString& rcs) {
    return m_pModel->GetStringFeature(S(iFeature)).GetValue(rcs, DM::E_UNSUPPORTED_OK);
  }

 private:
  paneltest::UiModelFixture m_oFixture;
  EntrySource m_oSource;
  DataModelManager* m_pModel = nullptr;
  ProductData* m_pProduct = nullptr;
  UIServices m_oServices;
  std::unique_ptr<UIDataDrivenStringGenerator> m_apoStrings;
  std::unique_ptr<UIEventProcessor> m_apoEvents;
  std::unique_ptr<handlertest::DialogLauncher> m_apoDialogs;
  std::unique_ptr<UIMoleculeContainer> m_apoContainer;
  UIColumn m_oColumn;
  std::vector<std::unique_ptr<UIMoleculeRecord>> m_vapoRecords;
  std::vector<std::unique_ptr<UIMoleculeData>> m_vapoData;
  HWND m_hwnd = nullptr;
  std::unique_ptr<UIToolTips> m_apoToolTips;
  HFONT m_hFont = nullptr;
};

// Record builders: one control record of a kind.
inline UIControlRecord Control(int32_t iKind, int32_t iFeature, const void* pKind) {
  return UIControlRecord{iKind, static_cast<UIFeatureReference>(iFeature), pKind};
}

inline UIMoleculeRecord Molecule(int32_t iKind, const UIControlRecord* pControls, int32_t iCount,
                                 uint8_t bExistence = 1) {
  return UIMoleculeRecord{iKind, 0, 0, bExistence, 0, 0, 0, pControls, iCount, nullptr, 0, nullptr};
}

inline std::u16string Digits(int i) {
  const std::string str = std::to_string(i);
  return std::u16string(str.begin(), str.end());
}

inline UITextField Literal(const char16_t* psz) { return reinterpret_cast<UITextField>(psz); }

}  // namespace entrytest
