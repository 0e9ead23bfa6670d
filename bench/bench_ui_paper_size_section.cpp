// A paper-size group of 400 US sizes: the builder orders the candidate
// entries by their menu order and appends each to a pop-up menu through its
// sink (UIPaperSizeMenuBuilder::addPaperSizeGroup with a section), against
// std::stable_sort of the same sizes by the same order plus 400 AppendMenuW.
// Both sides make their 400 entries each round. Goal: at most 3x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DataModelManager.h"
#include "DataSource.h"
#include "FreshPlatformRoot.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIPaperSizeMenu.h"
#include "UiMenus.h"

namespace {

// Shared by both sides, so that they sort and append the same number of entries.
constexpr int kSizes = 400;

// Contributes nothing to the model; it gives PopulateFromSourceData one source to visit.
class EmptySource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces&) override {}
  void UpdateCurrentSettings(FeatureServices&) override {}
};

struct SizeFacts {
  std::u16string strText;
  int iValue, iWidth, iLength;
};

// Sizes in a scrambled order, some of equal dimensions, letter, legal and ledger among them.
std::vector<SizeFacts> Sizes() {
  std::vector<SizeFacts> v;
  for (int i = 0; i < kSizes; ++i) {
    // 211 and 400 have no common factor, so k takes each value from 0 to 399 exactly once: i = 1
    // gives 211, and i = 2 gives 422 % 400 = 22.
    const int k = (i * 211) % kSizes;
    std::u16string str = u"Size ";
    // Always three digits, so k = 22 becomes "Size 022" and text order agrees with number order.
    for (int d : {k / 100, (k / 10) % 10, k % 10}) str.push_back(static_cast<char16_t>(u'0' + d));
    // Three positions get the values that the order treats specially; the others get 10000 + i, so
    // no value occurs twice.
    const int kiValue = i == 7 ? 6430 : i == 19 ? 6432 : i == 200 ? 6431 : 10000 + i;
    // Neighbours share a width and differ in length: k = 22 gives 105500 by 201000, k = 23 gives
    // 105500 by 202000. That makes the order go past the width comparison.
    v.push_back(SizeFacts{str, kiValue, 100000 + (k / 2) * 500, 200000 + (k % 7) * 1000});
  }
  return v;
}

// Borrows the menu handle; the benchmark loop creates and destroys the menu. Ids are increased
// before use, so the first entry gets 1001, as in the baseline.
class MenuSink : public IPaperSizeMenuSink {
 public:
  explicit MenuSink(HMENU h) : m_h(h) {}
  void appendSeparator() override { AppendMenuW(m_h, MF_SEPARATOR, 0, nullptr); }
  void appendValue(const UIPaperSizeMenuEntry& kr) override {
    AppendMenuW(m_h, MF_STRING | kr.uState, static_cast<UINT_PTR>(++m_uId), static_cast<LPCWSTR>(kr.csText));
  }
  void openMore() override {}
  void appendSectionAction(int, unsigned) override {}
  void appendFixedAction(const UIPaperSizeFixedAction&, unsigned) override {}

 private:
  HMENU m_h;
  UINT m_uId = 1000;
};

// The baseline's order: the same rules as the US entries'.
bool BaselineAfter(const SizeFacts& a, const SizeFacts& b) {
  // The fixed values are tried in rank order, so the first one found in either size decides.
  // Testing a first returns false when both have the same value, which a strict ordering needs.
  for (int iFixed :
       {DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LEGAL, DataModelIds::VAL_MEDIA_SIZE_OPTION_LEDGER}) {
    if (a.iValue == iFixed) return false;
    if (b.iValue == iFixed) return true;
  }
  // True means a goes after b, so a width of 105500 comes after 100000 and narrower sizes go
  // first. Length breaks ties of width, and text breaks ties of both.
  if (a.iWidth != b.iWidth) return a.iWidth > b.iWidth;
  if (a.iLength != b.iLength) return a.iLength > b.iLength;
  return a.strText < b.strText;
}

}  // namespace

static void BM_PaperSizeSectionGroup(benchmark::State& state) {
  ordantest::FreshPlatformRoot oRoot;
  if (!oRoot.Enter("bench-ui-paper-sizes", u"bencher", false)) {
    state.SkipWithError("no platform root");
    return;
  }
  {
    ProductData oProduct;
    ProductStringLoader oLoader(oProduct);
    EmptySource oSource;
    DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr, false, false);
    std::vector<DataSource*> vpoSources{&oSource};
    oModel.PopulateFromSourceData(vpoSources, false);
    const std::vector<SizeFacts> kvSizes = Sizes();
    UIPaperSizeSection oSection;
    // 800, twice the number of entries, so the group stays well below the section's limit.
    oSection.iLimit = kSizes * 2;
    const SettingIdentifier koSetting(DataModelIds::FEAT_MEDIA_SIZE_OPTION);
    for (auto _ : state) {
      // The menu, sink and builder are new in each round, so the menu starts empty and the ids
      // restart at 1001.
      HMENU h = CreatePopupMenu();
      MenuSink oSink(h);
      UIPaperSizeMenuBuilder oBuilder(&oModel, nullptr, oModel.GetFeatures(), oSink, 0);
      PaperSizeMenuEntryList v;
      v.reserve(kSizes);
      for (const SizeFacts& kr : kvSizes) {
        // The constructor takes the text and value but no dimensions, so width and length are set
        // before the entry moves into the list.
        auto ap = std::make_unique<PaperSizeMenuUSData>(nullptr, CXString(kr.strText.c_str()), kr.iValue, true, false);
        ap->m_iWidth = kr.iWidth;
        ap->m_iLength = kr.iLength;
        v.push_back(std::move(ap));
      }
      benchmark::DoNotOptimize(oBuilder.addPaperSizeGroup(&oSection, v, koSetting, false, false, false, false, false));
      DestroyMenu(h);
    }
  }
  oRoot.Leave();
}
// A fixed count, the same as the baseline's: 300 rounds of 400 entries, 120,000 on each side.
BENCHMARK(BM_PaperSizeSectionGroup)->Iterations(300);

static void BM_StableSortAndAppendMenu(benchmark::State& state) {
  const std::vector<SizeFacts> kvSizes = Sizes();
  for (auto _ : state) {
    HMENU h = CreatePopupMenu();
    // A fresh copy in each round; sorting one vector in place would hand every later round an
    // already sorted input.
    std::vector<SizeFacts> v(kvSizes);
    // The arguments are swapped because BaselineAfter answers "a after b" while std::stable_sort
    // asks "a before b".
    std::stable_sort(v.begin(), v.end(), [](const SizeFacts& a, const SizeFacts& b) { return BaselineAfter(b, a); });
    UINT uId = 1000;
    for (const SizeFacts& kr : v) AppendMenuW(h, MF_STRING, ++uId, kr.strText.c_str());
    DestroyMenu(h);
  }
}
BENCHMARK(BM_StableSortAndAppendMenu)->Iterations(300);

BENCHMARK_MAIN();
