// The tray overlay of a printer mimic whose section holds 500 mapping lines,
// the last of which matches: UIPrinterMimic::getTrayOverlay, which turns the
// file into text and parses it, against a hand-written std::u16string_view
// splitter over the same text making the same feature reads (dictionary
// look-up, option value, its keyword). Goal: at most 2x.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ByteBuffer.h"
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
#include "UIPrinterMimic.h"
#include "ValueId.h"

namespace {

// Generates a mimic file, sets two features in a small model so that only the file's last tray
// line fits, and times two parsers on it. RunOnModel prepares the model and the bytes, then calls
// the query it was given: UIPrinterMimic in one case, HandWritten in the other. Both start from
// the raw bytes, so turning them into text is part of each measurement. A query must find the last
// line once before its loop is timed.
constexpr int kLines = 500;

// Gives the model the two features that the mimic's conditions name. Only sides gets a list of
// options and a default here; the orientation receives its value later, in RunOnModel.
class SidesSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    FeatureIdList oJob;
    oJob.AddFeature(FeatureId(CXString(u"sides")));
    oJob.AddFeature(FeatureId(CXString(u"kvnd-ms-orientation")));
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    const FeatureId koSides(CXString(u"sides"));
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(
        SettingIdentifier(koSides), {ValueId(koSides, CXString(u"one-sided")), ValueId(koSides, CXString(u"two-sided-long-edge"))},
        true);
    ro.GetDefaultSettings().GetOptionFeature(koSides).SetValue(ValueId(koSides, CXString(u"one-sided")), true, false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// The first 499 tray lines ask for landscape and two-sided, the last for portrait and one-sided. A
// parser therefore has to go through the whole section before it can answer. The sections before
// and after it make the parser find both the start and the end.
std::string MimicText() {
  std::string s = "% bench\n[BASE_MIMIC]\nBase.png\n\n[TRAY_OVERLAY]\n";
  for (int i = 0; i < kLines - 1; ++i)
    s += "Tray" + std::to_string(i) + ".png; kvnd-ms-orientation=ms-landscape; sides=two-sided-long-edge\n";
  s += "Last.png; kvnd-ms-orientation=ms-portrait; sides=one-sided\n\n[OUTPUT_OVERLAY]\nOut.png\n";
  return s;
}

ByteBuffer Bytes(const std::string& krs) {
  ByteBuffer o;
  for (char c : krs) o.push_back(static_cast<BYTE>(c));
  return o;
}

using View = std::u16string_view;

// Narrows the view without copying, so the result is valid only as long as the text behind it. A
// carriage return is dropped at the end only, which covers lines that end in CR LF.
View Trimmed(View v) {
  while (!v.empty() && (v.back() == u' ' || v.back() == u'\r')) v.remove_suffix(1);
  while (!v.empty() && v.front() == u' ') v.remove_prefix(1);
  return v;
}

// The same reads by hand: the section's lines split on views.
CXString HandWritten(DataModelFeatureServices& ro, const ByteBuffer& krFile) {
  // Every view below points into this string, so it has to live until the function returns.
  const CXString kcsText(reinterpret_cast<const char*>(krFile.data()), static_cast<int>(krFile.size()));
  View v(kcsText.GetLpcwstr(), static_cast<size_t>(kcsText.GetLength()));
  bool fIn = false;
  while (!v.empty()) {
    const size_t kn = v.find(u'\n');
    const View kvLine = Trimmed(v.substr(0, kn));
    // Without a further newline, the line is all that is left and v becomes empty, which ends the
    // loop. For "a\nb" the passes see "a" and then "b".
    v = kn == View::npos ? View() : v.substr(kn + 1);
    if (!fIn) {
      fIn = kvLine == u"[TRAY_OVERLAY]";
      continue;
    }
    if (kvLine.empty() || kvLine[0] == u'%') continue;
    // The next section header ends the search, so lines of later sections are never taken for tray
    // lines.
    if (kvLine[0] == u'[') break;
    const size_t knName = kvLine.find(u';');
    // A line starts out as matching and each failed condition clears the flag, so a line with no
    // conditions at all matches.
    bool fMatch = true;
    View vRest = knName == View::npos ? View() : kvLine.substr(knName + 1);
    // The loop does not stop at the first mismatch. Each generated line has two conditions, so one
    // pass over the 500 lines makes 1000 dictionary look-ups.
    while (!vRest.empty()) {
      const size_t knEnd = vRest.find(u';');
      const View kvCondition = Trimmed(vRest.substr(0, knEnd));
      vRest = knEnd == View::npos ? View() : vRest.substr(knEnd + 1);
      const size_t knEqual = kvCondition.find(u'=');
      const View kvKey = Trimmed(kvCondition.substr(0, knEqual));
      FeatureId oFeature(DataModelIds::FEAT_ANY);
      if (!FeatureId::FindFeatureId(CXString(kvKey.data(), static_cast<int>(kvKey.size())), oFeature)) {
        // A name the dictionary does not know makes the line fail, and its remaining conditions
        // are still read.
        fMatch = false;
        continue;
      }
      // Kept in a named object because the view compared on the next line points into its
      // characters.
      const CXString kcsValue = ro.GetFeatures().GetOptionFeature(oFeature).GetValue().GetAsQtsyString();
      if (View(kcsValue.GetLpcwstr(), static_cast<size_t>(kcsValue.GetLength())) != Trimmed(kvCondition.substr(knEqual + 1)))
        fMatch = false;
    }
    if (fMatch) {
      // The part before the first semicolon is the file name, and it is copied into a CXString
      // because the text it points into ends with this function.
      const View kvName = Trimmed(kvLine.substr(0, knName));
      return CXString(kvName.data(), static_cast<int>(kvName.size()));
    }
  }
  return CXString();
}

// The query is called with the model's feature services and the file's bytes, and has to return
// something with CXString's Compare.
template <class Query>
void RunOnModel(benchmark::State& state, Query query) {
  ordantest::FreshPlatformRoot oRoot;
  if (!oRoot.Enter("bench-printer-mimic", u"bencher", false)) {
    state.SkipWithError("no platform root");
    return;
  }
  {
    ProductData oProduct;
    ProductStringLoader oLoader(oProduct);
    SidesSource oSource;
    DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr, false, false);
    std::vector<DataSource*> vpoSources{&oSource};
    oModel.PopulateFromSourceData(vpoSources, false);
    auto& ro = static_cast<DataModelFeatureServices&>(oModel.GetFeatureServices());
    const ByteBuffer koFile = Bytes(MimicText());
    // These two values are the ones the last tray line asks for, and each of the other lines
    // contradicts both.
    ro.GetOptionFeature(SettingIdentifier(FeatureId(CXString(u"sides")))).SetValue(ValueId(FeatureId(CXString(u"sides")), CXString(u"one-sided")), true, false);
    ro.GetOptionFeature(SettingIdentifier(FeatureId(CXString(u"kvnd-ms-orientation"))))
        .SetValue(ValueId(FeatureId(CXString(u"kvnd-ms-orientation")), CXString(u"ms-portrait")), true, false);
    // One untimed call checks the answer, so a parser that stops early or finds nothing is
    // reported as an error instead of as a fast time.
    if (query(ro, koFile).Compare(u"Last.png") != 0) {
      state.SkipWithError("the last line did not match");
      return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(query(ro, koFile));
  }
  oRoot.Leave();
}

}  // namespace

static void BM_MimicTrayOverlay(benchmark::State& state) {
  RunOnModel(state, [](DataModelFeatureServices& ro, const ByteBuffer& krFile) {
    // The mimic is constructed inside the query, so every iteration starts from the bytes and
    // cannot reuse text parsed by an earlier one.
    UIPrinterMimic oMimic(krFile);
    return oMimic.getTrayOverlay(ro);
  });
}
BENCHMARK(BM_MimicTrayOverlay)->Iterations(300);

static void BM_HandWrittenViewSplitter(benchmark::State& state) {
  RunOnModel(state, [](DataModelFeatureServices& ro, const ByteBuffer& krFile) { return HandWritten(ro, krFile); });
}
BENCHMARK(BM_HandWrittenViewSplitter)->Iterations(300);

BENCHMARK_MAIN();
