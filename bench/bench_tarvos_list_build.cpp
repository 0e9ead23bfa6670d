// The whole insertion list of a Tarvos job of about 40 items (a secure
// print, stapled and punched, with covers, separators and the colour set-up),
// built as the plug-in builds it per job (initialisation, the generator, the
// list's bookkeeping); against formatting the same fragments with snprintf
// into std::strings: each item's text, taken from one build, is written into
// the feature bracket with its feature name and a number, as the generator's
// formatting does, and kept in a vector. The generator alone, after one
// initialisation, shows what the per-job reading of the printer's settings
// adds. The printer has its text library unpacked, as an installed
// printer does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesReader.h"
#include "AttributeBytesValueId.h"
#include "BenchMain.h"
#include "BenchPlatformRoot.h"
#include "CapabilityWordPrinter.h"
#include "CoreDriverDevmode.h"
#include "DataModelIds.h"
#include "MsDevmodeUsingReverseEngineering.h"
#include "MsDevmodeValueMapper.h"
#include "OrdanUtilities.h"
#include "PdlInsertion.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "ProductWorkflow.h"
#include "SettingsListReader.h"
#include "SimpleFile.h"
#include "Spooler.h"
#include "TextResourceLoader.h"
#include "WorkflowBase.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"

namespace {

using TarvosBenchWorkflow = productworkflow::ProductWorkflow;

// Gives fixed answers for the settings that would otherwise come from the Windows devmode:
// two-sided on the long edge, collated, in colour, two copies. The job is thus the same in every
// run, whatever the devmode holds.
class TarvosBenchDevmode : public MsDevmodeValueMapper {
 public:
  TarvosBenchDevmode(MsDevmodeBase& roStrategy, XDevmode& roDevmode)
      : MsDevmodeValueMapper(roStrategy, roDevmode, nullptr) {}
  LONG GetMsOptionFeatureCurrentValue(DataModelIds::tagFeatureEnum e) override {
    switch (e) {
      case DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED: return DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE;
      case DataModelIds::FEAT_MS_COLLATION: return DataModelIds::VAL_MS_COLLATION_COLLATED;
      case DataModelIds::FEAT_MS_COLOR_MODE: return DataModelIds::VAL_MS_COLOR_MODE_COLOR;
      default: return DataModelIds::VAL_UNSPECIFIED;
    }
  }
  // Copies are 2; any other integer feature reads as 0, not as unspecified, unlike the option
  // features above.
  LONG GetMsIntegerFeatureCurrentValue(DataModelIds::tagFeatureEnum e) override {
    return e == DataModelIds::FEAT_MS_COPIES ? 2 : 0;
  }
};

using TarvosBenchJob = ordantest::SettingsListReader;

// Holds everything a build needs, set up once in the constructor. The objects refer to each other
// by pointer or reference, so the order in which the constructor makes them matters, and none may
// be replaced while another still uses it.
struct TarvosJob {
  TarvosJob() : oRoot("tarvos-list") {
    // oRoot was already built by the initialiser list, so the printer is added under the
    // benchmark's own platform root.
    hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
    // The text library, as installing the printer leaves it: the driver's
    // language package in its folder, named by the driver data, unpacked.
    std::filesystem::create_directories(oRoot.Folder() + "/drive_c/D");
    // copy_file doesn't create missing folders, so the directory has to be made first. The package
    // must be in place before the unpacking below.
    std::filesystem::copy_file(plat::ToHostPath(OrdanUtilities::getModulePath().GetLpcwstr()) + "/textpack.cab",
                               oRoot.Folder() + "/drive_c/D/textpack.cab");
    const std::u16string kstrResDll(u"O");
    // The size is in bytes and includes the terminating zero: for this one-letter name it is (1 +
    // 1) * 2 = 4.
    SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"xResDll", REG_SZ,
                      reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstrResDll.c_str())),
                      DWORD((kstrResDll.size() + 1) * sizeof(char16_t)));
    TextResourceLoader::UnpackLanguagesCabFile(hPrinter);
    // The outcome is only recorded here. A constructor has no benchmark state to report to, so the
    // benchmarks look at this flag and skip themselves with an error.
    fTextLibrary = SimpleFile::DoesFileExist(TextResourceLoader::GenerateTextDllFilePath(hPrinter));
    ProductData::m_sTransientPath = CXString(u"C:\\BenchTarvos");
    // The mapping is static and has to be filled before the ProductData below is created by its
    // model name.
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
        CXString(u"Ordan Ps Bench"),
        CXString(u"CONTROLLERFAMILY=T;FAMPATH=QT02;COLORCAPABLE=Color;PLATFORMVERSION=3.8;"));
    apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Ps Bench"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    apoWorkflow = std::make_unique<TarvosBenchWorkflow>(apoProduct.get());
    // DEVMODE sizes are in tenths of a millimetre, so this is 210 x 297 mm, A4. The two dmFields
    // bits mark the sizes as set; without them a reader of the devmode is entitled to ignore the
    // values.
    oDm.Get()->dmPaperWidth = 2100;
    oDm.Get()->dmPaperLength = 2970;
    oDm.Get()->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    // The job devmode and the strategy are both made from oDm's pointer, so the paper size is
    // entered first.
    apoJobDevmode = std::make_unique<XDevmode>(oDm.Get());
    apoStrategy = std::make_unique<MsDevmodeUsingReverseEngineering>(hPrinter, oDm.Get(), 0);
    // Takes both objects by reference, so they must exist by now and stay alive as long as it
    // does.
    apoDevmode = std::make_unique<TarvosBenchDevmode>(*apoStrategy, *apoJobDevmode);
    oPdev.SetStringItem(7, CXString(u"Microsoft Word - quarterly report (final)"));
    oPdev.SetStringItem(30, CXString(u"4711"));
    // From here on the job's settings are written into oJob's list, one feature at a time. They
    // decide which items the generator produces, so changing one can change the item count and
    // make timings incomparable with earlier ones.
    Option(DataModelIds::FEAT_JOB_TYPE, DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
    Option(DataModelIds::FEAT_PRINT_QUALITY_LEVEL, DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL);  // print quality
    Option(DataModelIds::FEAT_MARGINS, DataModelIds::VAL_MARGINS_NONE);   // no margins
    Option(DataModelIds::FEAT_OUTPUT_BIN, DataModelIds::VAL_OUTPUT_BIN_STACKER);
    Options(DataModelIds::FEAT_FINISHINGS,
            {DataModelIds::VAL_FIN_1_STAPLE_TL, DataModelIds::VAL_FIN_HOLEPUNCH_3HOLE});                        // staple, three holes
    Option(DataModelIds::FEAT_COVER_OPTIONS, DataModelIds::VAL_COVER_OPTIONS_BOTH_SAME);  // both covers
    Option(DataModelIds::FEAT_MEDIA_MISMATCH_SIZE_POLICY,
           DataModelIds::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_SIZE_FIT_TO_PAGE);  // fit on a size mismatch
    Option(DataModelIds::FEAT_MEDIA_MISMATCH_PROPERTY_POLICY, DataModelIds::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_IGNORE);
    Options(DataModelIds::FEAT_JOB_OFFSET, {DataModelIds::VAL_JOB_OFFSET_SET});
    Option(DataModelIds::FEAT_IMAGE_SMOOTHING, DataModelIds::VAL_IMAGE_SMOOTHING_ENABLED);  // image smoothing
    Option(DataModelIds::FEAT_PRINT_OPTIMIZATION_MIXED_COLOR_BW,
           DataModelIds::VAL_PRINT_OPTIMIZATION_MIXED_COLOR_BW_ECO_FRIENDLY);                                  // colour-mode switching
    Option(DataModelIds::FEAT_HALFTONE_TEXT, DataModelIds::VAL_HALFTONE_GRAPHICS_IGNORE_PDL);  // printer halftones
    Option(DataModelIds::FEAT_TRAPPING, DataModelIds::VAL_TRAPPING_BLACK_ONLY);       // black trapping
    Option(DataModelIds::FEAT_RGB_MONOCHROME_GRAYLINE_MAPPING,
           DataModelIds::VAL_RGB_MONOCHROME_GRAYLINE_MAPPING_AUTOMATIC);  // gray line
    Option(DataModelIds::FEAT_SPOT_COLOR_MAPPING,
           DataModelIds::VAL_SPOT_COLOR_MAPPING_USE_LOCAL_PRINTER_VALUES);  // spot colours
    // The remainder gives small amounts that vary with the feature number without a table of
    // values: a feature numbered 100 would get 2, and none gets more than 6.
    for (LONG lFeature : {DataModelIds::FEAT_ADJUST_LIGHTNESS, DataModelIds::FEAT_ADJUST_CONTRAST,
                          DataModelIds::FEAT_ADJUST_SATURATION, DataModelIds::FEAT_ADJUST_CYAN_RED,
                          DataModelIds::FEAT_ADJUST_MAGENTA_GREEN, DataModelIds::FEAT_ADJUST_YELLOW_BLUE})
      oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesIntegerValue(lFeature % 7));
    for (LONG lFeature :
         {DataModelIds::FEAT_UNDEFINED_SOURCE_RGB_TEXT, DataModelIds::FEAT_UNDEFINED_SOURCE_RGB_IMAGES,
          DataModelIds::FEAT_UNDEFINED_SOURCE_CMYK_TEXT, DataModelIds::FEAT_UNDEFINED_SOURCE_CMYK_IMAGES,
          DataModelIds::FEAT_UNDEFINED_SPOT_COLOR_TEXT, DataModelIds::FEAT_UNDEFINED_SPOT_COLOR_IMAGES})
      Option(lFeature, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE);
    // Two per-object adjustment sets.
    AttributeBytesRawList oSets;
    // Builds the nested value from the inside out. Each set is a list of four features, two of
    // which, the object type and the source space, are themselves lists with a single item
    // numbered 0. Set 0 is for images, set 1 for text and graphics; both use RGB and contrast 10.
    for (DWORD dw = 0; dw < 2; ++dw) {
      // Declared inside the loop so that each set starts from empty lists; otherwise the second
      // set would also carry the first one's entries.
      AttributeBytesRawList oKind, oSource, oSet;
      oKind.AddAttributeBytes(AttributeBytes(
          AttributeBytesListOfValuesItemId(0),
          AttributeBytesOptionValue(AttributeBytesValueId(dw == 0 ? DataModelIds::VAL_CUSTOM_OBJECT_TYPE_IMAGES
                                                                  : DataModelIds::VAL_CUSTOM_OBJECT_TYPE_TEXT_AND_GRAPHICS))));
      oSource.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(0), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_CUSTOM_SOURCE_SPACE_RGB))));
      oSet.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_CUSTOM_OBJECT_TYPE), AttributeBytesListValue(1, oKind)));
      oSet.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_CUSTOM_SPOT_EMULATION), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_CUSTOM_SPOT_EMULATION_NO))));
      oSet.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_CUSTOM_SOURCE_SPACE), AttributeBytesListValue(1, oSource)));
      oSet.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CONTRAST), AttributeBytesIntegerValue(10)));
      // The loop counter serves as the item's number, which keeps the two sets apart as items 0
      // and 1.
      oSets.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(dw), AttributeBytesListValue(1, oSet)));
    }
    // Only now, with both sets in it, is the outer list stored in the job, under a single feature.
    oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL), AttributeBytesListValue(1, oSets));
  }
  // Stores a feature that has one chosen value. Features that can hold several go through Options,
  // which wraps them in a list.
  void Option(LONG lFeature, LONG lValue) {
    oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesOptionValue(AttributeBytesValueId(lValue)));
  }
  // Numbers the values from 0 in the order given: the finishings above become item 0, the staple,
  // and item 1, the three holes.
  void Options(LONG lFeature, const std::vector<LONG>& krv) {
    AttributeBytesRawList oValues;
    for (size_t i = 0; i < krv.size(); ++i)
      oValues.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(static_cast<DWORD>(i)),
                                               AttributeBytesOptionValue(AttributeBytesValueId(krv[i]))));
    oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesListValue(1, oValues));
  }
  // One complete job's work. The insertion code object is made anew on each call, so its
  // initialisation is paid every time; BM_TarvosGeneratorAlone keeps one object to leave that part
  // out. Filling happens between StartUpdate and UpdateDone, and Initialize must come before the
  // generator, which works on the same object.
  void Build(XPdlInsertionData& roList) {
    roList.StartUpdate();
    XPSInsertionCode oCode(apoWorkflow.get());
    oCode.Initialize(hPrinter, &oPdev, oJob, apoDevmode.get(), roList, CXString(u"alice"), nullptr, false);
    oCode.GeneratePdlInsertions(hPrinter, &oPdev, oJob, apoDevmode.get(), roList);
    roList.UpdateDone();
  }
  // First member, so it is built before all the others and would be destroyed after them.
  bench::PlatformRootForRun oRoot;
  HANDLE hPrinter = nullptr;
  bool fTextLibrary = false;
  // Held by pointer because these objects can only be made in the constructor's body, once the
  // printer and the product mapping exist.
  std::unique_ptr<ProductData> apoProduct;
  std::unique_ptr<TarvosBenchWorkflow> apoWorkflow;
  CoreDriverDevmode oDm{CoreDriverKind::PostScript, 0};
  std::unique_ptr<XDevmode> apoJobDevmode;
  std::unique_ptr<MsDevmodeBase> apoStrategy;
  std::unique_ptr<TarvosBenchDevmode> apoDevmode;
  TarvosBenchJob oJob;
  XOemPdevPs oPdev;
};

// Set up on the first call and then shared by the benchmarks, which call it before their timed
// loops, so the set-up isn't measured. The object is never deleted, so its destructor doesn't run
// at exit.
TarvosJob& Job() {
  static TarvosJob* s_poJob = new TarvosJob;
  return *s_poJob;
}

void BM_TarvosListBuild(benchmark::State& state) {
  TarvosJob& roJob = Job();
  // A build without the text library would be timing a different job from the one described, so
  // the case reports an error and returns before its loop starts.
  if (!roJob.fTextLibrary) {
    state.SkipWithError("the printer's text library was not unpacked");
    return;
  }
  size_t uItems = 0;
  for (auto _ : state) {
    // A new list for each round, so every build starts empty. It is destroyed at the end of the
    // round, inside the timed part.
    XPdlInsertionData oList;
    roJob.Build(oList);
    uItems = oList.m_lstItems.size();
    // front() needs at least one item, so this line counts on the job producing a list that isn't
    // empty.
    benchmark::DoNotOptimize(oList.m_lstItems.front().bbData.getDword());
  }
  state.counters["items"] = static_cast<double>(uItems);
}
BENCHMARK(BM_TarvosListBuild)->Unit(benchmark::kMicrosecond);

// The generator alone, over one initialised insertion code object.
void BM_TarvosGeneratorAlone(benchmark::State& state) {
  TarvosJob& roJob = Job();
  if (!roJob.fTextLibrary) {
    state.SkipWithError("the printer's text library was not unpacked");
    return;
  }
  // Serves the initialisation only; the rounds below fill lists of their own. Declared before
  // oCode, it also outlives it.
  XPdlInsertionData oFirst;
  XPSInsertionCode oCode(roJob.apoWorkflow.get());
  oCode.Initialize(roJob.hPrinter, &roJob.oPdev, roJob.oJob, roJob.apoDevmode.get(), oFirst, CXString(u"alice"), nullptr,
                   false);
  // All rounds reuse the one initialised object, so what is timed is the generator with the list's
  // creation, update calls and destruction. The difference from BM_TarvosListBuild is roughly the
  // cost of the initialisation.
  for (auto _ : state) {
    XPdlInsertionData oList;
    oList.StartUpdate();
    oCode.GeneratePdlInsertions(roJob.hPrinter, &roJob.oPdev, roJob.oJob, roJob.apoDevmode.get(), oList);
    oList.UpdateDone();
    benchmark::DoNotOptimize(oList.m_lstItems.size());
  }
}
BENCHMARK(BM_TarvosGeneratorAlone)->Unit(benchmark::kMicrosecond);

void BM_TarvosFragmentsWithSnprintf(benchmark::State& state) {
  std::vector<std::string> vTexts;
  {
    // The texts are copied out with their stated lengths, so the list can go at the end of this
    // block, before the timing starts.
    XPdlInsertionData oList;
    Job().Build(oList);
    for (const PdlInsertion& kr : oList.m_lstItems)
      vTexts.emplace_back(reinterpret_cast<const char*>(kr.bbData.getLpbyte()), kr.bbData.getDword());
  }
  for (auto _ : state) {
    std::vector<std::string> vOut;
    // Room for all fragments at once, so that growing the vector doesn't count against snprintf.
    vOut.reserve(vTexts.size());
    int i = 0;
    for (const std::string& krText : vTexts) {
      // Each doubled percent sign prints as one, so four give the two that open a PostScript
      // comment. With i = 3 the line reads "%%BeginFeature: *Feature 3".
      static const char kszFormat[] = "\nfeaturebegin{\n%%%%BeginFeature: *%s %d\n\t%s\n%%%%EndFeature\n}featurecleanup\n";
      // With no buffer and size 0, snprintf writes nothing and returns the length it would need,
      // without the terminating zero. The string can then be made to fit exactly.
      const int iLength = std::snprintf(nullptr, 0, kszFormat, "Feature", i, krText.c_str());
      std::string str(static_cast<size_t>(iLength), '\0');
      // The size passed is one more than the string's, since snprintf counts the terminating zero;
      // it lands on the string's own terminator. With a size of only str.size() the last character
      // would be cut off.
      std::snprintf(str.data(), str.size() + 1, kszFormat, "Feature", i, krText.c_str());
      // Moves the string into the vector, so a long fragment's buffer isn't copied a second time.
      vOut.push_back(std::move(str));
      ++i;
    }
    benchmark::DoNotOptimize(vOut.data());
  }
  // Should match the item count shown by BM_TarvosListBuild, as the texts come from one build of
  // the same job.
  state.counters["items"] = static_cast<double>(vTexts.size());
}
BENCHMARK(BM_TarvosFragmentsWithSnprintf)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
