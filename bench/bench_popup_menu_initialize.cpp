// UIPopupMenu::initialize of a 200-value menu: a header section of 200
// values of tray-name that shows 20 and moves the rest into a More submenu,
// then a plain section of one action behind a separator; against
// CreatePopupMenu and AppendMenuW of 200 plain text entries. Goal: at most 3x.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

#include "BenchTrayNameSource.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIMenuItemData.h"
#include "UIPopupMenu.h"
#include "UiMenus.h"
#include "ValueId.h"

namespace {

// Builds a data model under a temporary platform root and times two ways of filling a menu inside
// it. WithMenuModel owns the root, the product data and the model, and hands the model and a
// string generator to the body, which runs the timed loop. MenuRecords supplies the entry texts to
// both cases, so they show the same strings. The records hold raw addresses into their own
// containers, so a MenuRecords must outlive the section objects and the menu built over it.
constexpr int kMenuValues = 200;

// The list is made once, on first use, and then shared by the data source and the menu records, so
// every value in the menu is one the model was given.
const std::vector<int32_t>& MenuValues() {
  static const std::vector<int32_t> s_v = bench::DictionaryValuesFrom5400(static_cast<size_t>(kMenuValues));
  return s_v;
}

// The texts and records of the menu's two sections.
struct MenuRecords {
  // A deque, because push_back leaves its existing elements where they are. The records keep
  // c_str() addresses, and a growing vector could move a short string together with its inline
  // characters.
  std::deque<std::u16string> dTexts;
  std::vector<UIMenuItemRecord> vValues;
  std::vector<UIMenuItemRecord> vActions;
  std::vector<UIMenuSectionRecord> vSections;
  MenuRecords() {
    for (int32_t i : MenuValues()) {
      dTexts.push_back(u"Tray " + std::u16string(std::to_string(i).begin(), std::to_string(i).end()));
      UIMenuItemRecord o{};
      o.iKind = 0;
      o.feature = static_cast<UIFeatureReference>(DataModelIds::FEAT_TRAY_NAME);
      o.value = static_cast<uint64_t>(i);
      o.text = static_cast<UITextField>(reinterpret_cast<uintptr_t>(dTexts.back().c_str()));
      vValues.push_back(o);
    }
    UIMenuItemRecord oAction{};
    oAction.iKind = 1;
    oAction.feature = 1;
    oAction.iActionCode = 27;
    oAction.iActionParameter = 188;
    oAction.iExtraNumber1 = 1;
    oAction.text = static_cast<UITextField>(reinterpret_cast<uintptr_t>(u"Settings..."));
    vActions.push_back(oAction);
    // The section keeps only a pointer and a count, so vValues has to be complete here: a later
    // push_back could reallocate it and leave the header pointing at freed records.
    UIMenuSectionRecord oHeader{vValues.data(), static_cast<int32_t>(vValues.size())};
    oHeader.iKind = 1;
    oHeader.title = static_cast<UITextField>(reinterpret_cast<uintptr_t>(u"Trays"));
    oHeader.iMaxVisible = 20;
    oHeader.bMore = 1;
    vSections.push_back(oHeader);
    vSections.push_back(UIMenuSectionRecord{vActions.data(), 1});
  }
};

// Runs body once on a populated model, with the timed loop inside body, so building the model
// never counts towards the result. If the root cannot be entered, the benchmark is skipped and
// body is not called.
template <class Body>
void WithMenuModel(benchmark::State& state, Body body) {
  ordantest::FreshPlatformRoot oRoot;
  if (!oRoot.Enter("bench-popup-menu", u"bencher", false)) {
    state.SkipWithError("no platform root");
    return;
  }
  // The interface's text library, as every sheet has it (the More entry's text).
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  {
    // This inner block makes the model, the loader and the product data go out of scope before
    // oRoot.Leave() is called.
    ProductData oProduct;
    ProductStringLoader oLoader(oProduct);
    bench::TrayNameSource oSource(MenuValues(), 100);
    DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr, false, false);
    std::vector<DataSource*> vpoSources{&oSource};
    oModel.PopulateFromSourceData(vpoSources, false);
    // A shorter value list would give a smaller menu, and with it a time that cannot be compared
    // with the goal.
    if (MenuValues().size() != static_cast<size_t>(kMenuValues)) {
      state.SkipWithError("not enough values");
      return;
    }
    UIDataDrivenStringGenerator oStrings(&oModel, &oLoader, &oProduct);
    body(oModel, oStrings);
  }
  oRoot.Leave();
}

}  // namespace

static void BM_PopupMenuInitialize(benchmark::State& state) {
  WithMenuModel(state, [&](DataModelManager& roModel, UIDataDrivenStringGenerator& roStrings) {
    MenuRecords oRecords;
    // Both sections point into oRecords, which is declared first and so is destroyed after them
    // and after the menu.
    UIMenuSectionData oHeader(&oRecords.vSections[0]);
    UIMenuSectionData oActions(&oRecords.vSections[1]);
    UIControlIdGenerator oIds;
    UIPopupMenu oMenu(nullptr, {&oHeader, &oActions}, nullptr, nullptr, POINT{0, 0}, &oIds, &roModel, &roStrings,
                      roModel.GetFeatures(), 0);
    oMenu.initialize();
    // The count covers the top level only: 1 + 20 + 1 + 1 + 1 = 24. The other 180 values sit in
    // the submenu and are not counted.
    if (GetMenuItemCount(oMenu.getMenuHandle()) != 24) {  // header, 20 values, More, separator, action
      state.SkipWithError("the menu did not build as meant");
      return;
    }
    for (auto _ : state) {
      // The same menu object is initialized again each time, so its constructor stays outside the
      // measurement.
      oMenu.initialize();
      benchmark::DoNotOptimize(oMenu.getMenuHandle());
    }
  });
}
BENCHMARK(BM_PopupMenuInitialize)->Iterations(300);

static void BM_AppendMenuPlainEntries(benchmark::State& state) {
  // The model is not used here, but running under the same set-up keeps the surroundings of both
  // cases alike. Of the records, only the texts are read.
  WithMenuModel(state, [&](DataModelManager&, UIDataDrivenStringGenerator&) {
    MenuRecords oRecords;
    for (auto _ : state) {
      HMENU h = CreatePopupMenu();
      for (int i = 0; i < kMenuValues; ++i)
        AppendMenuW(h, MF_STRING, static_cast<UINT_PTR>(2001 + i), oRecords.dTexts[static_cast<size_t>(i)].c_str());
      benchmark::DoNotOptimize(h);
      // Destroying the menu inside the loop keeps handles from piling up over the iterations, and
      // its cost is part of this reference time.
      DestroyMenu(h);
    }
  });
}
BENCHMARK(BM_AppendMenuPlainEntries)->Iterations(300);
BENCHMARK_MAIN();
