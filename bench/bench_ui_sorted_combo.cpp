// Filling a combo box sorted by text from a 500-value option feature
// (tray-name): UIComboListBaseMolecule::addOptions, which makes the display
// strings, sorts them, asks the capability which are offered and enabled
// and adds the entries with their records; against std::stable_sort of the
// 500 texts plus 500 CB_ADDSTRING calls. Goal: at most 2x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DataModelManager.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "GdiFonts.h"
#include "ICapabilitiesIntegrator.h"
#include "IComboListControl.h"
#include "IDataUpdater.h"
#include "ListOfFeaturesRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TestWindowClass.h"
#include "UIComboBoxMolecule.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIServices.h"
#include "UiDialogs.h"
#include "ValueId.h"

namespace {

// The capability, the option records and the texts all use this count, and the fill check compares
// the box with it.
constexpr int kValues = 500;

// Gives consecutive value numbers from VAL_MEDIA_1. The option records use the same arithmetic, so
// each record names a value that the source offers.
DataModelIds::tagValueEnum Tray(int i) {
  return static_cast<DataModelIds::tagValueEnum>(DataModelIds::VAL_MEDIA_1 + i);
}

class TraySource : public DataSource {
 public:
  // Two capabilities are needed: the first, under the empty setting, makes the tray-name feature
  // supported; the second, under that feature, lists its 500 values.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    FeatureIdList oJob;
    oJob.AddFeature(FeatureId(DataModelIds::FEAT_TRAY_NAME));
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    std::vector<ValueId> v;
    for (int i = 0; i < kValues; ++i) v.emplace_back(Tray(i));
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(
        SettingIdentifier(DataModelIds::FEAT_TRAY_NAME), v, true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

class BenchUpdater : public IDataUpdater {
 public:
  using IDataUpdater::IDataUpdater;
};

// The texts in a scrambled order: "Tray 000" to "Tray 499".
std::vector<std::u16string> Texts() {
  std::vector<std::u16string> v;
  for (int i = 0; i < kValues; ++i) {
    // 211 and 500 have no common factor, so each number from 0 to 499 comes up once. For example,
    // i = 3 gives 633 % 500 = 133, hence "Tray 133".
    const int k = (i * 211) % kValues;
    std::u16string str = u"Tray ";
    // Leading zeros are kept, so sorting by text gives the same order as sorting by number.
    for (int d : {k / 100, (k / 10) % 10, k % 10}) str.push_back(static_cast<char16_t>(u'0' + d));
    v.push_back(str);
  }
  return v;
}

HWND BenchComboParent() {
  ordantest::RegisterDefaultWindowClass(u"BenchComboPage", nullptr);
  // Created without WS_VISIBLE, so the window stays hidden and painting on screen does not enter
  // the timing.
  return CreateWindowExW(0, u"BenchComboPage", u"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
}

// Exposes the fill.
class FillingCombo : public UIComboBoxMolecule {
 public:
  using UIComboBoxMolecule::UIComboBoxMolecule;
  // Clearing comes first, since otherwise each round would add another 500 entries to the box.
  // m_pListControl must already exist, so call this after initialize.
  void refill() {
    m_pListControl->clearOptions();
    addOptions();
  }
};

}  // namespace

static void BM_SortedComboAddOptions(benchmark::State& state) {
  ordantest::FreshPlatformRoot oRoot;
  if (!oRoot.Enter("bench-ui-combo", u"bencher", false)) {
    state.SkipWithError("no platform root");
    return;
  }
  {
    ProductData oProduct;
    ProductStringLoader oLoader(oProduct);
    TraySource oSource;
    DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr, false, false);
    std::vector<DataSource*> vpoSources{&oSource};
    oModel.PopulateFromSourceData(vpoSources, false);
    // Must outlive vOptions and stay unchanged, because the option records keep raw pointers into
    // these strings.
    const std::vector<std::u16string> kvTexts = Texts();
    std::vector<UIOptionDataRecord> vOptions;
    // Record i pairs value VAL_MEDIA_1 + i with text i, so the records come in value order while
    // their texts are scrambled and leave the sort real work.
    for (int i = 0; i < kValues; ++i)
      vOptions.push_back(UIOptionDataRecord{
          DataModelIds::VAL_MEDIA_1 + i,
          reinterpret_cast<UITextField>(kvTexts[static_cast<size_t>(i)].c_str()), 0, 0, 0, 0, 0});
    // The records form a chain of raw pointers, from molecule to control to combo to the options'
    // buffer. vOptions must therefore be complete before this line and not grow afterwards.
    const UIComboRecord oCombo{vOptions.data(), kValues, 0, 0, 1, 0};
    const UIControlRecord oControl{1, static_cast<UIFeatureReference>(DataModelIds::FEAT_TRAY_NAME), &oCombo};
    const UIMoleculeRecord oRecord{5, 6, 0, 1, 0, 0, 0, &oControl, 1, nullptr, 0, nullptr};
    UIMoleculeData oData(&oRecord);
    UIControlIdGenerator oIds;
    UIServices oServices;
    UIEventProcessor oEvents(nullptr, &oModel, &oProduct, nullptr);
    BenchUpdater oUpdater(&oModel);
    UIDataDrivenStringGenerator oStrings(&oModel, &oLoader, &oProduct);
    // The init struct passes the addresses of the locals above. They are declared before the
    // molecule, so they are destroyed after it.
    FillingCombo oMolecule(_UIMoleculeInitStruct{&oData, &oIds, &oEvents, &oServices, &oUpdater, &oModel, &oStrings,
                                                 &oProduct, oModel.GetFeatures(), nullptr});
    HWND hwnd = BenchComboParent();
    oMolecule.setLocationAndWidth(POINT{5, 5}, 200);
    oMolecule.initialize(hwnd, nullptr, nullptr, nullptr);
    // The first fill must have produced all 500 entries. A smaller count would mean that some
    // options were not offered, and the timed refills would do less work than the baseline.
    if (oMolecule.getComboListControl() == nullptr || oMolecule.getComboListControl()->getCount() != kValues) {
      state.SkipWithError("the combo box did not fill");
      return;
    }
    for (auto _ : state) oMolecule.refill();
    DestroyWindow(hwnd);
  }
  oRoot.Leave();
}
// 2000 rounds of 500 entries, a million on each side, with the baseline fixed at the same count.
BENCHMARK(BM_SortedComboAddOptions)->Iterations(2000);

static void BM_StableSortAndAddStrings(benchmark::State& state) {
  const std::vector<std::u16string> kvTexts = Texts();
  HWND hwnd = BenchComboParent();
  HWND hCombo = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | CBS_DROPDOWNLIST | 0x0200u, 0, 0, 200, 200,
                                hwnd, nullptr, nullptr, nullptr);
  for (auto _ : state) {
    // The strings are built anew in each round, since the molecule's fill makes its display
    // strings each time too. This also gives the sort its scrambled input again.
    std::vector<CXString> v;
    v.reserve(kvTexts.size());
    for (const std::u16string& kr : kvTexts) v.emplace_back(kr.c_str());
    std::stable_sort(v.begin(), v.end(), [](const CXString& a, const CXString& b) { return a.Compare(b) < 0; });
    // Empties the box before adding, as refill does, so that it holds 500 entries after each round
    // instead of growing.
    SendMessageW(hCombo, CB_RESETCONTENT, 0, 0);
    for (const CXString& kr : v) SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(kr)));
  }
  // Destroying the parent also destroys the combo box, which is its child window.
  DestroyWindow(hwnd);
}
BENCHMARK(BM_StableSortAndAddStrings)->Iterations(2000);
BENCHMARK_MAIN();
