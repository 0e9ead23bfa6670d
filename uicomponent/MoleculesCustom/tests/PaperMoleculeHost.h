#pragma once
// A page for the paper molecule tests: the handler tests' model (facts by
// keyword paths), a container that creates the molecules by kind and is
// their data updater, an event processor, and a window whose messages go to
// the molecule under test.
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "ApplicationFeatureServicesDouble.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "ProductStringLoader.h"
#include "UIColumn.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIMolecule.h"
#include "UIMoleculeContainer.h"
#include "UIServices.h"
#include "PropertySheets.h"
#include "UiDialogs.h"
#include "UiMenus.h"
#include "UiPaint.h"
#include "UiWindows.h"

namespace papertest {

using handlertest::NumOptions;
using handlertest::Options;
using handlertest::Path;
using handlertest::Supported;

inline UIMessageHandler*& PaperHostHandler() {
  static thread_local UIMessageHandler* s_p = nullptr;
  return s_p;
}

inline LRESULT PaperHostProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (UIMessageHandler* p = PaperHostHandler(); p != nullptr && (uMsg == WM_COMMAND || uMsg == WM_NOTIFY || uMsg == WM_DRAWITEM || uMsg == WM_MEASUREITEM ||
                                                     uMsg == WM_APP + 1002)) {
    _UIWindowsMessage o;
    o.hwnd = hwnd;
    o.message = uMsg;
    o.wParam = wParam;
    o.lParam = lParam;
    if (p->handleMessage(o)) return o.result;
  }
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

class PaperHost {
 public:
  // pszMapData: the product's map data ("FAMPATH=...;"), or none; eMode:
  // the device settings' model is DM_MODE_DEVICE.
  explicit PaperHost(std::function<void(SourceDataIntegratorInterfaces&)> fnFacts, const char16_t* pszMapData = nullptr,
                     DataModelIds::DataModelModeEnum eMode = DataModelIds::DM_MODE_DOCUMENT)
      : m_oModel(pszMapData, &m_oPageSizes, eMode) {
    m_oModel.Build(std::move(fnFacts));
    m_apoLoader = std::make_unique<ProductStringLoader>(m_oModel.Product());
    m_apoStrings = std::make_unique<UIDataDrivenStringGenerator>(&m_oModel.Model(), m_apoLoader.get(), &m_oModel.Product());
    m_apoEvents = std::make_unique<UIEventProcessor>(nullptr, &m_oModel.Model(), &m_oModel.Product(), m_apoStrings.get());
    m_apoContainer = std::make_unique<UIMoleculeContainer>(&m_oModel.Model(), m_apoStrings.get(), m_apoEvents.get(),
                                                           &m_oServices, m_oModel.Model().GetFeatures(),
                                                           &m_oModel.Product(), 0);
    static const bool s_fRegistered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = PaperHostProc;
      wc.lpszClassName = u"PaperMoleculeHost";
      return RegisterClassExW(&wc) != 0;
    }();
    (void)s_fRegistered;
    m_hwnd = CreateWindowExW(0, u"PaperMoleculeHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr,
                             nullptr, nullptr);
  }
  ~PaperHost() {
    PaperHostHandler() = nullptr;
    m_apoContainer.reset();
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
    if (m_hFont != nullptr) DeleteObject(m_hFont);
    if (m_hBoldFont != nullptr) DeleteObject(m_hBoldFont);
  }
  // Molecules made after this get a normal and a bold font (pictures need
  // them to draw text); before it they get none.
  void UseFonts(LONG lHeight = -11) {
    LOGFONTW lf{};
    lf.lfHeight = lHeight;
    lf.lfWeight = 400;
    const char16_t kszFace[] = u"DejaVu Sans";
    std::copy(std::begin(kszFace), std::end(kszFace), lf.lfFaceName);
    if (m_hFont == nullptr) m_hFont = CreateFontIndirectW(&lf);
    lf.lfWeight = 700;
    if (m_hBoldFont == nullptr) m_hBoldFont = CreateFontIndirectW(&lf);
  }
  PaperHost(const PaperHost&) = delete;
  PaperHost& operator=(const PaperHost&) = delete;

  // Created by kind through the container; laid out, given windows and
  // activated unless asked not to. Null when the container makes none.
  UIMolecule* Make(const UIMoleculeRecord& krRecord, bool fActivate = true, POINT pt = POINT{10, 10}, int iWidth = 200) {
    m_vapoData.push_back(std::make_unique<UIMoleculeData>(&krRecord));
    UIMolecule* p = m_apoContainer->createMolecule(*m_vapoData.back(), m_oColumn, m_apoContainer.get());
    if (p == nullptr) return nullptr;
    p->setLocationAndWidth(pt, iWidth);
    p->initialize(m_hwnd, m_hFont, m_hBoldFont, nullptr);
    PaperHostHandler() = p;
    if (fActivate) p->activate();
    return p;
  }

  // The construction record a container would pass (for molecules made directly).
  _UIMoleculeInitStruct Init(const UIMoleculeData& krData) {
    return _UIMoleculeInitStruct{&krData, &m_apoContainer->getControlIdGenerator(), m_apoEvents.get(), &m_oServices,
                                 m_apoContainer.get(), &m_oModel.Model(), m_apoStrings.get(), &m_oModel.Product(),
                                 m_oModel.Model().GetFeatures(), m_apoContainer.get()};
  }
  handlertest::HandlerModel& M() { return m_oModel; }
  DataModelManager& Model() { return m_oModel.Model(); }
  HWND Window() const { return m_hwnd; }
  UIEventProcessor& Events() { return *m_apoEvents; }
  UIMoleculeContainer& Container() { return *m_apoContainer; }
  portiontests::ApplicationFeatureServicesDouble& Services() { return m_oPageSizes; }

 private:
  // Page sizes from the real dictionaries (the handler tests' double).
  portiontests::ApplicationFeatureServicesDouble m_oPageSizes{nullptr};
  handlertest::HandlerModel m_oModel;
  std::unique_ptr<ProductStringLoader> m_apoLoader;
  std::unique_ptr<UIDataDrivenStringGenerator> m_apoStrings;
  std::unique_ptr<UIEventProcessor> m_apoEvents;
  UIServices m_oServices;
  std::unique_ptr<UIMoleculeContainer> m_apoContainer;
  UIColumn m_oColumn;
  std::vector<std::unique_ptr<UIMoleculeData>> m_vapoData;
  HWND m_hwnd = nullptr;
  HFONT m_hFont = nullptr;
  HFONT m_hBoldFont = nullptr;
};

inline UITextField Literal(const char16_t* psz) { return reinterpret_cast<UITextField>(psz); }

// A paper size menu molecule of no sections over one feature: it launches
// what an entry carries; the flags place its menu.
struct SizeMenuRecord {
  explicit SizeMenuRecord(UIFeatureReference kFeature, bool fOffset = false, bool fSecond = false) {
    oMenu = UIMenuRecord{kFeature, kFeature, nullptr, 0, nullptr, 0};
    oMenu.bOffset = fOffset ? 1 : 0;
    oMenu.bSecondPlacement = fSecond ? 1 : 0;
    oControl = UIControlRecord{11, kFeature, &oMenu};
    oRecord = UIMoleculeRecord{45, 6, 0, 1, 0, 0, 0, &oControl, 1, nullptr, 0, nullptr};
    apoData = std::make_unique<UIMoleculeData>(&oRecord);
  }
  UIMenuRecord oMenu{};
  UIControlRecord oControl{};
  UIMoleculeRecord oRecord{};
  std::unique_ptr<UIMoleculeData> apoData;
};

}  // namespace papertest
