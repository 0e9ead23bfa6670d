// Recomputing the value set of a media-size range condition, as the handler
// does each time the supported sizes of the condition's option change, over
// 300 supported sizes (the named sizes of the page-size table and custom
// sizes up to 300), against the loop a developer would write over the same
// 300 sides with the same tolerance: each bound inclusive within half a
// millimetre (a length above the bound, or equal to it at whole
// millimetres), either orientation, the values inside pushed to a vector.
//
//   RangeSet/Recompute     MediaSizeRangeConditionHandler::GetSupportedMediaSizesInRange
//                          (supported values from the capabilities, page sizes
//                          from the application feature services, the set
//                          filled)
//   HandWritten/Loop       the same test written out over an array of (value,
//                          width, length) Dimensions, with Dimension's
//                          comparisons and IsEquivalent as the tolerance says
//   HandWritten/IntegerLoop  the floor: the same sides as whole thousandths of
//                          a millimetre compared as integers
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../datamodel/Handlers/tests/ApplicationFeatureServicesDouble.h"
#include "../datamodel/Handlers/tests/PortionTestIntegrator.h"
#include "../datamodel/Handlers/tests/SupportedPaths.h"
#include "BenchPlatformRoot.h"
#include "MediaSizeRangeConditionHandler.h"
#include "PageSizeDictionary.h"
#include "ValSet.h"

namespace {

namespace DM = DataModelIds;

constexpr size_t kSizes = 300;

Dimension Mm(double d) { return Dimension(d, Dimension::UNITS_MMS); }

// Page sizes answered from the full dictionary as a plug-in answers them,
// without the test double's call log.
class PlugInServices : public portiontests::ApplicationFeatureServicesDouble {
 public:
  PlugInServices() : ApplicationFeatureServicesDouble(nullptr) {}
  PageSize GetPageSize(const ValueId& kroPageSize) override {
    if (m_pDictionary == nullptr) m_pDictionary = GetPageSizeDictionary(true);
    return PageSize(*m_pDictionary, m_pDictionary->GetPageSizeEntryRef(kroPageSize));
  }
  using ApplicationFeatureServicesDouble::GetPageSize;

 private:
  PageSizeDictionary* m_pDictionary = nullptr;
};

struct Side {
  ValueId oValue;
  Dimension oWidth, oLength;
  int iWidth, iLength;
};

// The range: 200 to 300 mm by 250 to 400 mm.
const Dimension kMinProcess = Mm(200), kMaxProcess = Mm(300), kMinCross = Mm(250), kMaxCross = Mm(400);
constexpr int kMinP = 200000, kMaxP = 300000, kMinC = 250000, kMaxC = 400000;

struct Model {
  Model() {
    const SettingIdentifier koOption(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
    mediasizetests::SupportPath(oModel, koOption);
    PageSizeDictionary& roDictionary = *oServices.GetPageSizeDictionary(true);
    std::vector<ValueId> vOffered;
    for (int32_t iType = DM::PAGE_SIZE_TYPE_ODQ_STANDARD; iType <= DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES; ++iType)
      for (const PageSizeDictionaryEntry* kp :
           roDictionary.GetPageSizeEntryRefs(static_cast<DM::PageSizeTypeEnum>(iType)))
        if (vOffered.size() < kSizes) vOffered.push_back(kp->GetValueId());
    for (int i = 0; vOffered.size() < kSizes; ++i) {
      const std::string s = "bench size " + std::to_string(i);
      const std::u16string sName(s.begin(), s.end());
      vOffered.push_back(oServices
                             .AddCustomPageSize(Mm(150 + (i % 200)), Mm(220 + (i * 7) % 250),
                                                CXString(sName.c_str(), static_cast<int>(sName.size())), 0,
                                                DM::PAGE_SIZE_TYPE_ODQ_CUSTOM, false)
                             .GetValueId());
    }
    oModel.m_oCapabilities.AddOptionsCapability(koOption, vOffered, false);
    oHandler.IntegrateSourceData(oIntegrator);
    for (const ValueId& kro : vOffered) {
      const PageSizeDictionaryEntry& kroEntry = roDictionary.GetPageSizeEntryRef(kro);
      vSides.push_back({kro, kroEntry.GetWidth(), kroEntry.GetLength(),
                        kroEntry.GetWidth().GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999),
                        kroEntry.GetLength().GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999)});
    }
  }

  bench::PlatformRootForRun oRoot{"sizes"};
  capabilitiestests::CapabilitiesTestModel oModel;
  portiontests::PortionTestIntegrator oIntegrator{oModel};
  PlugInServices oServices;
  MediaSizeRangeConditionHandler oHandler{&oServices};
  std::vector<Side> vSides;
};

Model& TheModel() {
  static Model s_oModel;
  return s_oModel;
}

void RangeSetRecompute(benchmark::State& state) {
  Model& r = TheModel();
  const SettingIdentifier koOption(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  ValSet oValues;
  for (auto _ : state) {
    r.oHandler.GetSupportedMediaSizesInRange(koOption, oValues, kMinProcess, kMaxProcess, kMinCross, kMaxCross);
    benchmark::DoNotOptimize(oValues);
  }
  state.counters["inside"] = oValues.GetSize();
}
BENCHMARK(RangeSetRecompute)->Name("RangeSet/Recompute");

bool AtLeast(const Dimension& a, const Dimension& b) {
  return a > b || Dimension::IsEquivalent(a, b, Dimension::UNITS_MMS, 0, 0.499999);
}
bool AtMost(const Dimension& a, const Dimension& b) {
  return a < b || Dimension::IsEquivalent(a, b, Dimension::UNITS_MMS, 0, 0.499999);
}
bool Fits(const Dimension& w, const Dimension& l, const Dimension& kroMinW, const Dimension& kroMaxW,
          const Dimension& kroMinL, const Dimension& kroMaxL) {
  return AtLeast(w, kroMinW) && AtMost(w, kroMaxW) && AtLeast(l, kroMinL) && AtMost(l, kroMaxL);
}

void HandWrittenLoop(benchmark::State& state) {
  Model& r = TheModel();
  std::vector<ValueId> vInside;
  for (auto _ : state) {
    vInside.clear();
    for (const Side& s : r.vSides)
      if (Fits(s.oWidth, s.oLength, kMinProcess, kMaxProcess, kMinCross, kMaxCross) ||
          Fits(s.oWidth, s.oLength, kMinCross, kMaxCross, kMinProcess, kMaxProcess))
        vInside.push_back(s.oValue);
    benchmark::DoNotOptimize(vInside);
  }
  state.counters["inside"] = static_cast<double>(vInside.size());
}
BENCHMARK(HandWrittenLoop)->Name("HandWritten/Loop");

// At least or at most the bound, or the same at whole millimetres (halves
// away from zero).
int WholeMm(int iThousandths) {
  return iThousandths >= 0 ? (iThousandths + 500) / 1000 : -((-iThousandths + 500) / 1000);
}
bool AtLeast(int a, int b) { return a >= b || WholeMm(a) == WholeMm(b); }
bool AtMost(int a, int b) { return a <= b || WholeMm(a) == WholeMm(b); }
bool Fits(int w, int l, int iMinW, int iMaxW, int iMinL, int iMaxL) {
  return AtLeast(w, iMinW) && AtMost(w, iMaxW) && AtLeast(l, iMinL) && AtMost(l, iMaxL);
}

void HandWrittenIntegerLoop(benchmark::State& state) {
  Model& r = TheModel();
  std::vector<ValueId> vInside;
  for (auto _ : state) {
    vInside.clear();
    for (const Side& s : r.vSides)
      if (Fits(s.iWidth, s.iLength, kMinP, kMaxP, kMinC, kMaxC) ||
          Fits(s.iWidth, s.iLength, kMinC, kMaxC, kMinP, kMaxP))
        vInside.push_back(s.oValue);
    benchmark::DoNotOptimize(vInside);
  }
  state.counters["inside"] = static_cast<double>(vInside.size());
}
BENCHMARK(HandWrittenIntegerLoop)->Name("HandWritten/IntegerLoop");

}  // namespace

BENCHMARK_MAIN();
