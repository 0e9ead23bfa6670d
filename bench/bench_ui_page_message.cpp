// A page message through the framework's road: CPSUIDialogProcedure, the
// tab manager, the tab and its 30 molecules, the last of which takes it;
// against a loop over 32 std::function handlers, the last of which takes
// it. Goal: the framework at most 3x the loop.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "DataModelManager.h"
#include "FreshPlatformRoot.h"
#include "ListOfFeaturesRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "TestWindowClass.h"
#include "PropertySheets.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIDialogProcedure.h"
#include "UIMessageHandler.h"
#include "UIMessageManager.h"
#include "UIMolecule.h"
#include "UIServices.h"
#include "UITab.h"
#include "UITabManager.h"
#include "UITextMolecule.h"

namespace {

// Sizes the record vector and also picks which createCustomMolecule call makes the taker. With
// fewer records than this number no TakingMolecule would exist and the trial message below would
// fail.
constexpr int kMolecules = 30;
constexpr UINT kMessage = WM_COMMAND;

// The last molecule of the page: it takes the message.
class TakingMolecule : public UITextMolecule {
 public:
  using UITextMolecule::UITextMolecule;
  // The reference is const, yet result can be written through it, and that is how the answer
  // travels back. The 1 stored here is the value the trial call compares with.
  bool handleMessage(const _UIWindowsMessage& kr) override {
    kr.result = 1;
    return true;
  }
};

class BenchTab : public UITab {
 public:
  BenchTab(UIServices* pServices, ListOfFeaturesRef oPath)
      : UITab(nullptr, nullptr, nullptr, pServices, std::move(oPath), nullptr, false) {}
  // Calls 1 to 29 return null and call 30 returns the taker. Later calls return null again,
  // because the count has moved past kMolecules.
  UIMolecule* createCustomMolecule(const _UIMoleculeInitStruct& krInit) override {
    return ++m_iMade == kMolecules ? new TakingMolecule(krInit) : nullptr;
  }

 private:
  // Counts for the whole life of the tab and is not reset, so each run needs a fresh BenchTab.
  int m_iMade = 0;
};

// The text field carries the literal's address cast to UITextField. A literal has static storage,
// so the address stays valid for the whole run.
const UITextRecord kText = {0, 0, 8, 0, reinterpret_cast<UITextField>(u"Label"), 0, 0};
const UIControlRecord kControl = {12, 1, &kText};

}  // namespace

static void BM_PageMessageThroughTheFramework(benchmark::State& state) {
  ordantest::FreshPlatformRoot oRoot;
  if (!oRoot.Enter("bench-ui", u"bencher", false)) {
    state.SkipWithError("no platform root");
    return;
  }
  {
    // These objects live in an inner block so that they are destroyed before oRoot.Leave() runs at
    // the end.
    ProductData oProduct;
    ProductStringLoader oLoader(oProduct);
    DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr, false, false);
    // The source list stays empty: the model is here to supply the feature list the tab is built
    // with.
    std::vector<DataSource*> vpoSources;
    oModel.PopulateFromSourceData(vpoSources, false);
    // Thirty copies of one record, all pointing at the same kControl.
    std::vector<UIMoleculeRecord> vMolecules(kMolecules,
                                             UIMoleculeRecord{16, 0, 0, 1, 0, 0, 0, &kControl, 1, nullptr, 0, nullptr});
    // From here on the records are linked by raw pointers: the container points at the column, and
    // the column at the vector's buffer. The vector must not grow or go away while the page data
    // is in use.
    const UIColumnRecord oColumn{vMolecules.data(), kMolecules};
    const UIContainerRecord oContainer{24, 0, u"", 374, 238, 5, 5, 0, &oColumn, 1, nullptr, 0, nullptr, 0, nullptr, 0};
    UIContainerData oData(&oContainer);
    UIServices oServices;
    UIMessageManager oManager;
    UITabManager oTabManager(&oServices, &oManager, nullptr, nullptr, nullptr, nullptr, nullptr,
                             UIMODE_DOCUMENT_PROPERTIES, 3);
    auto apoTab = std::make_unique<BenchTab>(&oServices, oModel.GetFeatures());
    if (!apoTab->initialize(oData)) {
      state.SkipWithError("the page has no molecules");
      return;
    }
    apoTab->setMessageManager(&oManager);
    oManager.addPrimaryHandler(&oTabManager);
    // The page: a plain window, whose user-data slot the page procedure keeps.
    ordantest::RegisterDefaultWindowClass(u"BenchPage", nullptr);
    HWND hwnd = CreateWindowExW(0, u"BenchPage", u"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
    PROPSHEETPAGEW oPage{};
    // A property page receives its PROPSHEETPAGE through the lParam of WM_INITDIALOG, so the
    // page's own lParam is what brings the tab's cell to the page procedure.
    oPage.lParam = reinterpret_cast<LPARAM>(apoTab->getMessageManagerCell());
    // Taken before the move below, which leaves apoTab null; the window check still needs the tab.
    BenchTab* pTab = apoTab.get();
    oTabManager.addTab(std::move(apoTab));
    // The page's WM_INITDIALOG gives the tab its window and the page procedure its manager.
    CPSUIDialogProcedure(hwnd, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&oPage));
    // Without this check a page that is not connected could return early and the loop would time a
    // shorter path.
    if (pTab->getWindow() != hwnd) {
      state.SkipWithError("the page did not initialise");
      return;
    }
    // One untimed trial. It must give 1, the value TakingMolecule stores, before the same call is
    // worth timing.
    if (CPSUIDialogProcedure(hwnd, kMessage, 1, 0) != 1) {
      state.SkipWithError("the last molecule did not take the message");
      return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(CPSUIDialogProcedure(hwnd, kMessage, 1, 0));
    // Locals are destroyed in reverse order, so oTabManager goes before oManager. Removing the
    // handler first keeps oManager from holding the address of a destroyed object.
    oManager.removeLastPrimaryHandler();
    DestroyWindow(hwnd);
  }
  oRoot.Leave();
}
BENCHMARK(BM_PageMessageThroughTheFramework);

static void BM_LoopOverFunctionHandlers(benchmark::State& state) {
  std::vector<std::function<bool(UINT, WPARAM, LPARAM, LONG_PTR&)>> vHandlers;
  // 31 handlers that refuse, plus the taker added below, make 32.
  for (int i = 0; i < 31; ++i) vHandlers.emplace_back([](UINT, WPARAM, LPARAM, LONG_PTR&) { return false; });
  vHandlers.emplace_back([](UINT, WPARAM, LPARAM, LONG_PTR& r) {
    r = 1;
    return true;
  });
  for (auto _ : state) {
    LONG_PTR lResult = 0;
    // Taken by reference, so no std::function is copied. The loop stops at the first true, and
    // with the taker last each round makes all 32 calls.
    for (auto& fn : vHandlers)
      if (fn(kMessage, 1, 0, lResult)) break;
    benchmark::DoNotOptimize(lResult);
  }
}
BENCHMARK(BM_LoopOverFunctionHandlers);
BENCHMARK_MAIN();
