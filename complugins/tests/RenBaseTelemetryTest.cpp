// The telemetry feature tracking of the rendering base over a small model:
// the pairs each tracker appends for the values of its table, the product and
// controller-family variants, and the factory-default tests against the
// product's capabilities document (Dvcf) and the model's own defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BooleanFeatureRef.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FreshPlatformRoot.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "NarrowText.h"
#include "OptionFeatureRef.h"
#include "PlatformPath.h"
#include "PortionTestIntegrator.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "RenBase.h"
#include "TestIds.h"
#include "TextResourceLoader.h"

namespace renbasetelemetrytest {

namespace DM = DataModelIds;
using ordantest::F;
using ordantest::V;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// A rendering base with nothing of its own, whose product data and PDL bits
// the test chooses (the print-event step sets them in a job).
class TelemetryRenBase : public RenBase {
 public:
  // The base gets a null argument and the two overrides do no work, which is enough because the
  // tests call only the telemetry and factory-default methods.
  TelemetryRenBase() : RenBase(nullptr) {}
  void ProvideDataSources(DataSourceVector&) override {}
  HRESULT ProcessVerticalFeaturesRequiringJobRedirection() override { return E_NOTIMPL; }
  // Stores a bare pointer and takes no ownership. The product must outlive its use here, and
  // replacing it calls for another UseProduct.
  void UseProduct(ProductData* pProductData) { m_pProductData = pProductData; }
};

// Size and type are read below the effective collection, the input tray directly below the media
// collection. The full path matters, because Support declares each of its levels.
const SettingIdentifier kMediaSize(DataModelIds::FEAT_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_SIZE_OPTION);
const SettingIdentifier kMediaType(DataModelIds::FEAT_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_TYPE);
const SettingIdentifier kInputTray(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_INPUT_TRAY);
const SettingIdentifier kFinishings(DataModelIds::FEAT_FINISHINGS);

// Fixture with one small model, a product registered in ProductData's static tables and a
// rendering base that reads both. A test calls Product() first, then sets features, then collects
// pairs; Product() may be called again after ResetProducts() to change family, code or document.
class RenBaseTelemetryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("renbase-telemetry", u"telemetry-user", false));
    // The product tables are static and outlive each test, so they are emptied before the test as
    // well as after it.
    ResetProducts();
    recordedreports::ClearReports();
  }
  void TearDown() override {
    ResetProducts();
    m_oRoot.Leave();
  }
  // Must also be called between two Product() calls in one test, because Product() appends its
  // mapping and does not replace the one before.
  static void ResetProducts() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }

  // A product of the controller family's code letter and the product code,
  // whose capabilities document holds the text (none when null).
  void Product(const char16_t* pszFamily, const char16_t* pszCode, const char* pszDvcf = nullptr) {
    // Builds the mapping text that ProductData reads. Family H, code QAB1 and a document give
    // "CONTROLLERFAMILY=H;FAMPATH=QAB1;Dvcf=caps.xml;"; without a document the text ends after the
    // code.
    const std::u16string strMap = std::u16string(u"CONTROLLERFAMILY=") + pszFamily + u";FAMPATH=" + pszCode +
                                  (pszDvcf != nullptr ? u";Dvcf=caps.xml;" : u";");
    ProductData::m_sTransientPath = CXString(u"C:\\ProductData");
    // The entry is registered as "Ordan Test 1", while the product below is asked for by "Test 1"
    // and by model name only.
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Test 1"),
                                                                        CXString(strMap.c_str()));
    // Assigning the new product destroys the old one, to which m_oRenBase may still point. The
    // UseProduct call at the end has to follow before the rendering base is used again.
    m_apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Test 1"), ProductData::MT_MODEL_NAME_ONLY,
                                                 CXString());
    // Proves that the mapping just registered was found; the family and code of a product that was
    // not found would tell nothing.
    ASSERT_TRUE(m_apoProduct->IsValidated());
    // The document is written only after the product exists, because its path comes from the
    // product. An empty text still names and writes a document; only null means that there is
    // none.
    if (pszDvcf != nullptr) WriteDvcf(pszDvcf);
    m_oRenBase.UseProduct(m_apoProduct.get());
  }
  // May be called again on the same product to replace the document, since the stream truncates
  // the file.
  void WriteDvcf(const char* pszDvcf) {
    CXString csPath;
    ASSERT_TRUE(m_apoProduct->GetPath(ProductData::PD_DVCF, csPath));
    // The product answers with a Windows path, which is turned into a path of the host file system
    // below the test's root.
    const std::filesystem::path kPath(plat::ToHostPath(csPath.GetLpcwstr()));
    ASSERT_FALSE(kPath.empty()) << ordantest::Narrow(csPath.GetLpcwstr());
    std::filesystem::create_directories(kPath.parent_path());
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(kPath) << pszDvcf;
  }
  static std::string Defaults(const std::string& krBody) {
    return "<dvcf><default-settings-attributes>" + krBody + "</default-settings-attributes></dvcf>";
  }

  // Declares every level of the path as supported, each in the context of the levels above it. For
  // a path A, B, C it adds A in the empty context, B inside A, and C inside A and B.
  void Support(const SettingIdentifier& kroPath) {
    SettingIdentifier oContext;
    for (const auto& krPair : kroPath.GetFeatIndexPairs()) {
      m_oIntegrator.GetCapabilitiesIntegrator().AddSupportedFeatureCapability(oContext, FeatureId(krPair.first), true);
      // Pushed only after the capability is added: a level belongs to its parent's context, not to
      // its own.
      oContext.PushFeature(krPair.first, krPair.second);
    }
  }
  void SetOption(const SettingIdentifier& kroPath, int32_t iValue) {
    // The trackers look at supported features, so support is declared before the value is set.
    // Calling this again for the same path just changes the value.
    Support(kroPath);
    m_oModel.GetOptionFeature(kroPath).SetValue(ValueId(V(iValue)), true, false);
  }
  void SetDefaultOption(int32_t iFeature, int32_t iValue) {
    // Goes to the model's own default settings and not to the job's value, so a test can set the
    // two apart.
    m_oIntegrator.GetDefaultSettings().GetOptionFeature(FeatureId(F(iFeature))).SetValue(ValueId(V(iValue)), true,
                                                                                           false);
  }
  void SetFinishings(std::initializer_list<int32_t> kValues) {
    Support(kFinishings);
    // Adds one list item per value to those already there. A test that loops has to empty the list
    // between rows.
    const ListOfValuesRef koList = m_oModel.GetListOfValues(kFinishings);
    for (int32_t i : kValues) koList.CreateOptionFeature().SetValue(ValueId(V(i)), true, false);
  }

  // Runs all trackers and narrows the pairs to plain strings, keeping their order, so that tests
  // can compare them with literals.
  Pairs Collect() {
    Pairs v;
    for (const auto& krPair : m_oRenBase.CollectTelemetryFeatureTrackingData(m_oModel))
      v.emplace_back(ordantest::Narrow(krPair.first.GetLpcwstr()), ordantest::Narrow(krPair.second.GetLpcwstr()));
    return v;
  }
  // The pairs of one tracking index, in list order.
  Pairs CollectIndex(const std::string& krIndex) {
    // Filters the complete result, so pairs of other features cannot disturb a test, while a
    // doubled pair of this index still shows.
    Pairs v;
    for (const auto& krPair : Collect())
      if (krPair.first == krIndex) v.push_back(krPair);
    return v;
  }

  // The order of these members matters. The integrator is built on the model, so the model comes
  // first, and the rendering base comes after the product, so it is destroyed before the product
  // it points to.
  ordantest::FreshPlatformRoot m_oRoot;
  capabilitiestests::CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  std::unique_ptr<ProductData> m_apoProduct;
  TelemetryRenBase m_oRenBase;
};

TEST_F(RenBaseTelemetryTest, AModelWithoutTrackedFeaturesGivesNoPairs) {
  Product(u"H", u"QAB1");
  EXPECT_TRUE(Collect().empty());
}

TEST_F(RenBaseTelemetryTest, JobTypeCodesFollowTheTableAndPersonalSavedPrintItsFamily) {
  // Value 7898 is the one that depends on the family: code 8 for family T, code 2 for H and F. The
  // other job types are checked with family H alone.
  const struct {
    const char16_t* pszFamily;
    int32_t iJobType;
    const char* pszCode;
  } kaCases[] = {
      {u"T", 7898, "8"},  // personal-saved-print on kvnd-tarvos
      {u"H", 7898, "2"},  // counts as saved-print elsewhere
      {u"F", 7898, "2"},
      {u"H", 7890, "1"},   // normal-print
      {u"H", 7891, "3"},   // secure-print
      {u"H", 7894, "14"},  // fax
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iJobType);
    ResetProducts();
    Product(c.pszFamily, u"QAB1");
    SetOption(SettingIdentifier(DataModelIds::FEAT_JOB_TYPE), c.iJobType);
    // Comparing the whole list also proves that the job type is counted once.
    EXPECT_EQ(CollectIndex("1"), (Pairs{{"1", c.pszCode}}));
  }
}

TEST_F(RenBaseTelemetryTest, PrintQualityUnspecifiedStillGivesItsCode) {
  Product(u"H", u"QAB1");
  // Only support is declared and no value is set. For most features here that would mean nothing
  // to report, but print quality has a code of its own for it.
  Support(SettingIdentifier(DataModelIds::FEAT_PRINT_QUALITY_LEVEL));
  EXPECT_EQ(CollectIndex("2"), (Pairs{{"2", "13"}}));
}

TEST_F(RenBaseTelemetryTest, PageLayoutCountsAgainstOneUpOrTheFactoryText) {
  // Without a factory text the reference is "1-up", whatever the model's default.
  Product(u"H", u"QAB1");
  SetOption(SettingIdentifier(DataModelIds::FEAT_PAGE_LAYOUT), DM::VAL_PAGE_LAYOUT_1_UP);
  // The model's default is made to differ from the reference. If it were consulted, the 1-up job
  // would count as changed and the next check would fail.
  SetDefaultOption(DM::FEAT_PAGE_LAYOUT, DM::VAL_PAGE_LAYOUT_2_UP);                        // the model says 2-up
  EXPECT_TRUE(CollectIndex("9").empty());
  SetOption(SettingIdentifier(DataModelIds::FEAT_PAGE_LAYOUT), DM::VAL_PAGE_LAYOUT_2_UP);
  EXPECT_EQ(CollectIndex("9"), (Pairs{{"9", "1"}}));
  // With the factory text "2-up", "1-up" is a change.
  ResetProducts();
  // The text made by Defaults is a temporary, but it lives until the end of this statement, long
  // enough for Product to write it out.
  Product(u"H", u"QAB1", Defaults("<kvnd-page-layout>2-up</kvnd-page-layout>").c_str());
  SetOption(SettingIdentifier(DataModelIds::FEAT_PAGE_LAYOUT), DM::VAL_PAGE_LAYOUT_1_UP);
  EXPECT_EQ(CollectIndex("9"), (Pairs{{"9", "1"}}));
  // The comparison with the factory text counts case.
  WriteDvcf(Defaults("<kvnd-page-layout>1-UP</kvnd-page-layout>").c_str());
  // The job is still 1-up and only the spelling in the document differs, yet the pair is appended.
  // The job-sheets text in a later test is compared without regard to case.
  EXPECT_EQ(CollectIndex("9"), (Pairs{{"9", "1"}}));
  WriteDvcf(Defaults("<kvnd-page-layout>1-up</kvnd-page-layout>").c_str());
  EXPECT_TRUE(CollectIndex("9").empty());
}

TEST_F(RenBaseTelemetryTest, FinishingItemsAppendTheirPairsInListOrder) {
  // Four items in the first row give three pairs, so not each item adds one. In the second row two
  // items of the same kind give the same pair twice, so equal pairs are not merged.
  const struct {
    std::initializer_list<int32_t> kItems;
    Pairs oExpected;
    size_t uiReports;
  } kaCases[] = {
      {{6254, 6270, 6266, 6281}, {{"25", "1"}, {"26", "1"}, {"27", "1"}}, 0},  // 20, 90, 93, 1003
      {{6254, 6255, 6281}, {{"25", "1"}, {"25", "1"}, {"27", "1"}}, 0},        // 20, 21, 1003
  };
  for (const auto& c : kaCases) {
    ResetProducts();
    Product(u"H", u"QAB1");
    SetFinishings(c.kItems);
    Pairs vFinishing;
    // The three finishing indexes are picked in one pass, because calling CollectIndex for each
    // would lose the order between them.
    for (const auto& krPair : Collect())
      if (krPair.first == "25" || krPair.first == "26" || krPair.first == "27") vFinishing.push_back(krPair);
    EXPECT_EQ(vFinishing, c.oExpected);
    // The model lives on into the next row, whose items would otherwise be added behind these.
    ListOfValuesRef oList = m_oModel.GetListOfValues(kFinishings);
    while (oList.GetNumItems() > 0) oList.DeleteItem(0u);
  }
}

TEST_F(RenBaseTelemetryTest, MediaTypesTakeTheirProductAndFamilyVariants) {
  // The same media type can map to several codes: 10656 is 99 in general but 98 for product QSC,
  // 6877 is 21 but 64 for QHS2, and 6860 is 72 in family F but 43 for QHS1 in family H.
  // Unspecified gives 2 on both products tried, the same code as use-ready.
  const struct {
    const char16_t* pszFamily;
    const char16_t* pszCode;
    int32_t iMediaType;
    const char* pszCode2;
  } kaCases[] = {
      {u"H", u"QAB1", 10656, "99"},  // custom-media-type-7
      {u"H", u"QSC", 10656, "98"},   // on the short-code product
      {u"H", u"QSC", 5001, "2"},     // unspecified, both
      {u"H", u"QAB1", 5001, "2"},
      {u"H", u"QHS2", 6877, "64"},  // cardstock-extra-heavyweight on a heavy-stock product
      {u"H", u"QAB1", 6877, "21"},
      {u"F", u"QAB1", 6860, "72"},  // cardstock-heavyweight-glossy on kvnd-fennick
      {u"H", u"QHS1", 6860, "43"},
      {u"H", u"QAB1", 6884, "2"},  // use-ready
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iMediaType);
    ResetProducts();
    Product(c.pszFamily, c.pszCode);
    // The value 5001 is set explicitly here, so the feature has a value that says unspecified.
    SetOption(kMediaType, c.iMediaType);
    EXPECT_EQ(CollectIndex("23"), (Pairs{{"23", c.pszCode2}}));
  }
}

TEST_F(RenBaseTelemetryTest, MediaSizesAndTraysGiveTheirCodesAndFallbacks) {
  Product(u"H", u"QAB1");
  SetOption(kMediaSize, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
  SetOption(kInputTray, DM::VAL_MEDIA_TRAY_1);
  EXPECT_EQ(CollectIndex("22"), (Pairs{{"22", "30"}}));
  EXPECT_EQ(CollectIndex("24"), (Pairs{{"24", "2"}}));
  SetOption(kMediaSize, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  EXPECT_EQ(CollectIndex("22"), (Pairs{{"22", "1"}}));
  // A tray the table does not know: a failed check and code 1.
  SetOption(kInputTray, DM::VAL_MEDIA_20);
  // Cleared after the setup, so that the report counted below comes from collecting the pairs.
  recordedreports::ClearReports();
  EXPECT_EQ(CollectIndex("24"), (Pairs{{"24", "1"}}));
  // At least one report is asked for, not an exact number, so the test does not depend on how
  // often the value is looked up.
  EXPECT_GE(recordedreports::CountReports(u"Unhandled Input Tray value"), 1u);
}

TEST_F(RenBaseTelemetryTest, IntegerAndDimensionDefaultsRoundAsTheFactoryTextSays) {
  // The factory text is rounded to a whole number before the comparison. 2.5 becomes 3, so
  // contrast 3 is at the default and contrast 2 is a change; 2.49999 becomes 2 and contrast 2 is
  // at the default.
  const struct {
    const char* pszFactory;
    int iContrast;
    bool fTracked;
  } kaIntegers[] = {{"2.5", 3, false}, {"2.49999", 2, false}, {"2.5", 2, true}};
  for (const auto& c : kaIntegers) {
    SCOPED_TRACE(c.pszFactory);
    ResetProducts();
    Product(u"H", u"QAB1", Defaults(std::string("<adjust-contrast>") + c.pszFactory + "</adjust-contrast>").c_str());
    Support(SettingIdentifier(DataModelIds::FEAT_ADJUST_CONTRAST));
    m_oModel.GetIntegerFeature(SettingIdentifier(DataModelIds::FEAT_ADJUST_CONTRAST)).SetValue(c.iContrast);
    EXPECT_EQ(CollectIndex("6").size(), c.fTracked ? 1u : 0u);
  }
  // Against a factory shift of 0, a shift of 0.4 mm still counts as unchanged while 0.5 mm is a
  // change, so the border lies at half a millimetre.
  const struct {
    double dShift;
    bool fTracked;
  } kaShifts[] = {{0.4, false}, {0.5, true}};
  for (const auto& c : kaShifts) {
    SCOPED_TRACE(c.dShift);
    ResetProducts();
    Product(u"H", u"QAB1", Defaults("<x-side1-image-shift>0</x-side1-image-shift>").c_str());
    Support(SettingIdentifier(DataModelIds::FEAT_X1_IMAGE_SHIFT));
    m_oModel.GetDimensionFeature(SettingIdentifier(DataModelIds::FEAT_X1_IMAGE_SHIFT)).SetValue(Dimension(c.dShift, Dimension::UNITS_MMS));
    EXPECT_EQ(CollectIndex("8").size(), c.fTracked ? 1u : 0u);
  }
}

TEST_F(RenBaseTelemetryTest, TwoChangedColourAdjustmentsAppendOnePair) {
  Product(u"H", u"QAB1", Defaults("<adjust-contrast>0</adjust-contrast><adjust-lightness>0</adjust-lightness>").c_str());
  // Both values move from the factory's 0 to 10. The two adjustments share index 6, which says
  // that colour was adjusted and not how many settings were.
  for (int32_t i : {121, 120}) {
    Support(SettingIdentifier(F(i)));
    m_oModel.GetIntegerFeature(SettingIdentifier(F(i))).SetValue(10);
  }
  EXPECT_EQ(CollectIndex("6"), (Pairs{{"6", "1"}}));
}

TEST_F(RenBaseTelemetryTest, JobIdentificationAgainstTheJobSheetsFactoryText) {
  // The job-sheets text decides which job identification counts as untouched. With none, in any
  // case, it is the unspecified value; with job-start-sheet it is 10184, and the unspecified value
  // becomes the change. Without a text the unspecified value is reported too.
  const struct {
    const char* pszJobSheets;  // null: no factory text
    int32_t iValue;
    size_t uiPairs;
  } kaCases[] = {
      {nullptr, 5001, 1},               // (15, 6)
      {"none", 5001, 0},                // at the reference
      {"NONE", 5001, 0},                // any case
      {"job-start-sheet", 5001, 1},     // (15, 6)
      {"job-start-sheet", 10184, 0},    // print-id-banner-sheet at its reference
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszJobSheets != nullptr ? c.pszJobSheets : "(none)");
    ResetProducts();
    // Passing Defaults("") and not null gives the product a document that merely lacks the
    // job-sheets element. Both temporaries live until Product returns.
    Product(u"H", u"QAB1",
            c.pszJobSheets != nullptr
                ? Defaults(std::string("<job-sheets>") + c.pszJobSheets + "</job-sheets>").c_str()
                : Defaults("").c_str());
    Support(SettingIdentifier(DataModelIds::FEAT_JOB_IDENTIFICATION));
    // For 5001 the feature is left supported but without a value.
    if (c.iValue != 5001) m_oModel.GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_JOB_IDENTIFICATION)).SetValue(ValueId(V(c.iValue)), true, false);
    const Pairs kv = CollectIndex("15");
    // A fatal check, because the element access below needs the pair to exist.
    ASSERT_EQ(kv.size(), c.uiPairs);
    if (c.uiPairs == 1) {
      EXPECT_EQ(kv[0].second, "6");
    }
  }
}

TEST_F(RenBaseTelemetryTest, AccountingNoneAppendsNeitherSystemNorPrompt) {
  Product(u"H", u"QAB1");
  // The prompt option is set although no accounting system is chosen. It must not be reported
  // then, as a prompt has no meaning without a system.
  SetOption(SettingIdentifier(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                              DataModelIds::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION),
            DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE);
  SetOption(SettingIdentifier(DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION), DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB);
  EXPECT_TRUE(CollectIndex("19").empty());
  EXPECT_TRUE(CollectIndex("20").empty());
  // Only the system changes. The prompt setting from before now appears as well, which proves that
  // the system was what held it back.
  SetOption(SettingIdentifier(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                              DataModelIds::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION),
            DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD);
  EXPECT_EQ(CollectIndex("19"), (Pairs{{"19", "1"}}));
  EXPECT_EQ(CollectIndex("20"), (Pairs{{"20", "2"}}));
}

TEST_F(RenBaseTelemetryTest, TrackingIndexOfAnUnhandledFeatureIsZeroAfterACheck) {
  EXPECT_EQ(ordantest::Narrow(RenBase::TelemetryFeatureTrackingIndex(DataModelIds::FEAT_JOB_TYPE).GetLpcwstr()), "1");
  EXPECT_EQ(ordantest::Narrow(RenBase::TelemetryFeatureTrackingIndex(DataModelIds::FEAT_UI_COLOR_OUTPUT_FILL).GetLpcwstr()), "41");
  recordedreports::ClearReports();
  // Finishings have no single index, since their items are reported under 25, 26 and 27. Asking
  // for one gives "0" and a report instead of a wrong index.
  EXPECT_EQ(ordantest::Narrow(RenBase::TelemetryFeatureTrackingIndex(DataModelIds::FEAT_FINISHINGS).GetLpcwstr()), "0");
  EXPECT_EQ(recordedreports::CountReports(u"Unhandled feature"), 1u);
}

// The factory defaults of the capabilities document.
TEST_F(RenBaseTelemetryTest, FactoryDefaultsFollowTheirPathInTheDocument) {
  // The name job-sheets occurs twice, directly and inside its collection, with different texts. A
  // search by name alone could return the wrong one.
  Product(u"H", u"QAB1",
          Defaults("<job-sheets>none</job-sheets><job-sheets-col><job-sheets>job-start-sheet</job-sheets>"
                   "</job-sheets-col><output-bin></output-bin>")
              .c_str());
  // The last two rows show that an element without text and a missing element both give an empty
  // string, so a caller cannot tell them apart.
  const struct {
    int32_t iFeature;
    const char* pszText;
  } kaCases[] = {
      {706, "none"},             // job-sheets
      {707, "job-start-sheet"},  // job-sheets-col: its member, not the collection
      {139, ""},                 // an element without text
      {36, ""},                  // no element
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iFeature);
    EXPECT_EQ(ordantest::Narrow(m_oRenBase.GetFactoryDefaultValue(F(c.iFeature)).GetLpcwstr()), c.pszText);
  }
  // Read anew on every call.
  WriteDvcf(Defaults("<job-sheets>standard</job-sheets>").c_str());
  // The document was replaced without building a new product, so a cached text would still say
  // none.
  EXPECT_EQ(ordantest::Narrow(m_oRenBase.GetFactoryDefaultValue(DataModelIds::FEAT_JOB_SHEETS).GetLpcwstr()), "standard");
}

TEST_F(RenBaseTelemetryTest, FactoryDefaultsOfAnEmptyOrMissingDocument) {
  // An empty text is not null: the product names a document and the file exists, but it holds no
  // XML to read.
  Product(u"H", u"QAB1", "");
  EXPECT_TRUE(m_oRenBase.GetFactoryDefaultValue(DataModelIds::FEAT_JOB_SHEETS).IsEmpty());
  ResetProducts();
  Product(u"H", u"QAB1");  // no document named
  EXPECT_TRUE(m_oRenBase.GetFactoryDefaultValue(DataModelIds::FEAT_JOB_SHEETS).IsEmpty());
  // The third case is a rendering base that was never given a product. It must answer with an
  // empty text like the two before.
  TelemetryRenBase oNoProduct;
  EXPECT_TRUE(oNoProduct.GetFactoryDefaultValue(DataModelIds::FEAT_JOB_SHEETS).IsEmpty());
}

}  // namespace renbasetelemetrytest
