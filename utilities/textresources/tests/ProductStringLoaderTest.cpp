#include "ProductStringLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../../../datamodel/DataModelIds.h"
#include "ProductData.h"
#include "TextResourceLoader.h"
#include "PlatformPath.h"
#include "TextResourceTestSupport.h"

using namespace texttest;
using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

namespace {

// A text library in which every id used below reads "#<id>", and a sample
// package of models, one per controller family that the wording depends on.
class ProductStringLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::pair<uint32_t, std::string>> rows;
    for (uint32_t id : {36u, 206u, 281u, 1188u, 1260u, 1320u, 1502u, 1701u, 1874u, 2091u, 2264u, 2621u, 2780u,
                        2829u, 3006u, 3066u, 3256u, 3351u, 3358u, 3733u, 3799u, 3841u, 3968u, 4045u, 4155u,
                        4085u, 4197u, 2745u, 4211u, 2642u, 2372u, 3002u, 789u, 1576u, 396u, 4106u}) {
      rows.emplace_back(id, "#" + std::to_string(id));
    }
    rows.emplace_back(4491, "Feeder %d (Tray %d)");
    m_oFolder.Write("texts.dll", Table(rows));
    ASSERT_TRUE(TextResourceLoader::Initialize(m_oFolder.Path("texts.dll"), true));

    m_oFolder.Write("V5.0/models.map",
                    "Model: Tarvos\nCONTROLLERFAMILY: T\nFAMPATH: TB01\n"
                    "Model: Pellor\nCONTROLLERFAMILY: P\nFAMPATH: TD01\n"
                    "Model: Quillon\nCONTROLLERFAMILY: Q\nFAMPATH: 7120\nQlnk_SUPPORT: code9\n"
                    "Model: Quillon Halftone\nCONTROLLERFAMILY: Q\nFAMPATH: QH02\nVTKQ_SUPPORT: 1\n"
                    "Model: Fennick\nCONTROLLERFAMILY: F\nFAMPATH: TJ03\n"
                    "Model: Old Platform\nCONTROLLERFAMILY: H\nPLATFORMVERSION: 1.2\nFAMPATH: MX01\n"
                    "Model: New Platform\nCONTROLLERFAMILY: H\nPLATFORMVERSION: 1.3\nFAMPATH: MT01\nQlnk_SUPPORT: yes\n"
                    "Model: Darevi\nCONTROLLERFAMILY: D\nFAMPATH: TD02\n");
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath = m_oFolder.Path();
    ProductData oScanner;
    oScanner.Initialize(nullptr, CXString(), ProductData::MT_NONE, CXString());
    oScanner.UpdateRegistryMappings(CXString(), true);
  }
  void TearDown() override {
    // The text library goes with the folder: later tests must not read it.
    TextResourceLoader::ForgetThreadsForTesting();
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }

  std::u16string ValueText(const char16_t* pszModel, int32_t iValue) {
    ProductData oProduct(nullptr, CXString(pszModel), ProductData::MT_MODEL_NAME_ONLY, CXString());
    EXPECT_TRUE(oProduct.IsValidated()) << Narrow(CXString(pszModel));
    ProductStringLoader oLoader(oProduct);
    return Str(oLoader.GetStringForValue(tagValueEnum(iValue)));
  }

  TempFolder m_oFolder;
};

}  // namespace

TEST_F(ProductStringLoaderTest, ModelWordingOfValues) {
  // Model, value number, expected text ("#id" of the chosen string).
  const std::vector<std::tuple<const char16_t*, int32_t, std::u16string>> vecCases = {
      {u"Tarvos", 8411, u"#4045"},        // pure-black
      {u"Tarvos", 8412, u"#2621"},        // rich-black
      {u"Tarvos", 6386, u"#3006"},        // output bin stacker, the family's own wording
      {u"Tarvos", 7153, u"#4155"},        // media tray-1
      {u"Pellor", 7153, u"#4085"},
      {u"Pellor", 6822, u"#2642"},        // cardstock, media-type wording
      {u"Pellor", 6878, u"#3002"},        // cardstock-heavyweight on list D
      {u"Darevi", 6822, u"#4106"},        // no media-type wording on this family
      {u"Old Platform", 6382, u"#3733"},  // center bin, platform 1.2
      {u"New Platform", 6382, u"#3968"},  // platform 1.3: the main table
      {u"New Platform", 6879, u"#36"},    // pre-cut-tabs-textured
      {u"New Platform", 6881, u"#1701"},  // ordered-textured
      {u"Old Platform", 8412, u"#3358"},
      {u"Old Platform", 6015, u"#206"},   // vivid-rgb
      {u"Quillon", 5470, u"#789"},        // enhanced on the model number
      {u"Quillon", 5471, u"#1320"},
      {u"Quillon", 8641, u"#2091"},       // dfa-finisher
      {u"Quillon Halftone", 5686, u"#396"},
      {u"Tarvos", 5686, u"#1502"},
      {u"Fennick", 6381, u"#281"},        // top bin
      {u"Fennick", 5472, u"#3256"},       // photographic
      {u"Fennick", 7158, u"#2745"},       // tray-6 on list J
      {u"Fennick", 6012, u"#1576"},       // srgb
      {u"Pellor", 6012, u"#1576"},
      {u"Darevi", 6012, u"#3841"},
      {u"Darevi", 5001, u"#1260"},        // unspecified
      {u"Quillon", 7899, u"#2829"},       // proof-print
  };
  for (const auto& c : vecCases) {
    CheckReports oReports;
    EXPECT_EQ(ValueText(std::get<0>(c), std::get<1>(c)), std::get<2>(c))
        << Narrow(CXString(std::get<0>(c))) << " " << std::get<1>(c);
    EXPECT_EQ(oReports.Count(), 0) << std::get<1>(c);
  }
}

TEST_F(ProductStringLoaderTest, FeederTraysAreFormattedWithFeederThenTray) {
  EXPECT_EQ(ValueText(u"Pellor", DataModelIds::VAL_MEDIA_TRAY3_FEED2),
            u"Feeder 2 (Tray 3)");  // kvnd-tray3-feed2
  EXPECT_EQ(ValueText(u"Tarvos", DataModelIds::VAL_MEDIA_TRAY4_FEED8),
            u"Feeder 8 (Tray 4)");  // kvnd-tray4-feed8
}

TEST_F(ProductStringLoaderTest, FeederTrayTextOfTheEnglishLibrary) {
  ASSERT_TRUE(TextResourceLoader::Initialize(
      CXString(plat::ToWindowsPath(BuiltBinFolder() + "/Ordan/Language Data/V5.0/en-us/textpack.dll").c_str()), true));
  EXPECT_EQ(ValueText(u"Pellor", DataModelIds::VAL_MEDIA_TRAY2_FEED3),
            u"Feeder 3 (Tray 2)");  // kvnd-tray2-feed3
}

// The paper a device reports in its trays reads as the library words it, on
// a family with its own media wording and on one with the common wording.
TEST_F(ProductStringLoaderTest, TheEnglishLibraryWordsTheCommonPaperTypes) {
  ASSERT_TRUE(TextResourceLoader::Initialize(
      CXString(plat::ToWindowsPath(BuiltBinFolder() + "/Ordan/Language Data/V5.0/en-us/textpack.dll").c_str()), true));
  const std::vector<std::tuple<const char16_t*, int32_t, std::u16string>> vecCases = {
      {u"Tarvos", 6800, u"Plain Paper"},     // stationery
      {u"Tarvos", 6839, u"Recycled Paper"},  // stationery-recycled
      {u"Tarvos", 6805, u"Labels"},
      {u"Tarvos", 6801, u"Transparency"},
      {u"Tarvos", 6806, u"Envelope"},
      {u"Tarvos", 6807, u"Heavyweight"},     // stationery-heavyweight, the family's own wording
      {u"Pellor", 6800, u"Plain Paper"},
      {u"Pellor", 6807, u"Heavyweight Paper"},
  };
  for (const auto& c : vecCases) {
    CheckReports oReports;
    EXPECT_EQ(ValueText(std::get<0>(c), std::get<1>(c)), std::get<2>(c))
        << Narrow(CXString(std::get<0>(c))) << " " << std::get<1>(c);
    EXPECT_EQ(oReports.Count(), 0) << std::get<1>(c);
  }
}

// The paper trays a device reports are named as an application's paper
// source list shows them, never by their keywords: every numbered tray and
// the automatic choice, on the family with its own tray 1 and on another.
TEST_F(ProductStringLoaderTest, TheEnglishLibraryNamesEveryPaperTrayAndTheAutomaticChoice) {
  ASSERT_TRUE(TextResourceLoader::Initialize(
      CXString(plat::ToWindowsPath(BuiltBinFolder() + "/Ordan/Language Data/V5.0/en-us/textpack.dll").c_str()), true));
  const std::vector<std::tuple<const char16_t*, int32_t, std::u16string>> vecCases = {
      {u"Tarvos", 7153, u"Tray 1 (Bypass)"}, {u"Pellor", 7153, u"Tray 1"}, {u"Tarvos", 7154, u"Tray 2"},
      {u"Pellor", 7155, u"Tray 3"},          {u"Tarvos", 7156, u"Tray 4"}, {u"Pellor", 7157, u"Tray 5"},
      {u"Tarvos", 7160, u"Tray 8"},          {u"Pellor", 7161, u"Tray 9"}, {u"Tarvos", 7165, u"Automatically Select"},
      {u"Pellor", 7165, u"Automatically Select"},
  };
  for (const auto& c : vecCases) {
    CheckReports oReports;
    EXPECT_EQ(ValueText(std::get<0>(c), std::get<1>(c)), std::get<2>(c))
        << Narrow(CXString(std::get<0>(c))) << " " << std::get<1>(c);
    EXPECT_EQ(oReports.Count(), 0) << std::get<1>(c);
  }
}

// The sides and black and white are named as the sheets' lists show them,
// never by their keywords: the reason beside a setting the administrator
// holds names its value so.
TEST_F(ProductStringLoaderTest, TheEnglishLibraryNamesTheSidesAndBlackAndWhiteAsTheSheetsDo) {
  ASSERT_TRUE(TextResourceLoader::Initialize(
      CXString(plat::ToWindowsPath(BuiltBinFolder() + "/Ordan/Language Data/V5.0/en-us/textpack.dll").c_str()), true));
  const std::vector<std::tuple<const char16_t*, int32_t, std::u16string>> vecCases = {
      {u"Tarvos", DataModelIds::VAL_SIDES_ONE_SIDED, u"One-Sided"},
      {u"Pellor", DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE, u"Two-Sided, Flip on Long Edge"},
      {u"Tarvos", DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE, u"Two-Sided, Flip on Short Edge"},
      {u"Pellor", DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, u"Black and white"},
      {u"Tarvos", DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, u"Black and white"},
  };
  for (const auto& c : vecCases) {
    CheckReports oReports;
    EXPECT_EQ(ValueText(std::get<0>(c), std::get<1>(c)), std::get<2>(c))
        << Narrow(CXString(std::get<0>(c))) << " " << std::get<1>(c);
    EXPECT_EQ(oReports.Count(), 0) << std::get<1>(c);
  }
}

// Any value the sheets' lists name alike, and the product has no text of,
// is named as the lists name it, in the user's language (one a list names by
// a text of its own beside another's text, by that text): a restricted or
// enforced one's words never give its keyword.
TEST_F(ProductStringLoaderTest, TheLibrariesNameEveryValueAsTheSheetsListsDo) {
  const struct {
    const char* pszLanguage;
    int32_t iValue;
    const char16_t* pszText;
  } kaCases[] = {
      {"en-us", 5011, u"Landscape"},      // orientation: landscape
      {"en-us", 7891, u"Secure print"},   // job type: secure print
      {"en-us", 8052, u"One staple"},     // a staple
      {"de", 5011, u"Querformat"},
      {"de", 7891, u"Gesch\u00fctzter Druck"},
      {"de", 8052, u"Eine Heftklammer"},
      {"de", DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE, u"Beidseitig, an kurzer Kante wenden"},
      // colour type: one list says "RGB", another names it by its text
      {"en-us", 10448, u"Red, green, blue"},
      {"de", 10448, u"Rot, Gr\u00fcn, Blau"},
      {"de", 10449, u"Farbton, S\u00e4ttigung, Hellwert"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszLanguage) + " " + std::to_string(c.iValue));
    const std::string kstrLibrary =
        BuiltBinFolder() + "/Ordan/Language Data/V5.0/" + c.pszLanguage + "/textpack.dll";
    ASSERT_TRUE(TextResourceLoader::Initialize(CXString(plat::ToWindowsPath(kstrLibrary).c_str()), true));
    for (const char16_t* pszProduct : {u"Tarvos", u"Pellor"}) {
      CheckReports oReports;
      EXPECT_EQ(ValueText(pszProduct, c.iValue), std::u16string(c.pszText)) << Narrow(CXString(pszProduct));
      EXPECT_EQ(oReports.Count(), 0);
    }
  }
}

TEST_F(ProductStringLoaderTest, BlackMappingWithoutAStringIsReportedTwice) {
  CheckReports oReports;
  EXPECT_EQ(ValueText(u"Pellor", DataModelIds::VAL_NEUTRAL_GRAY_PURE_BLK), u"");
  EXPECT_EQ(oReports.Count(), 2);
  EXPECT_TRUE(oReports.Has(u"((eValue != VAL_NEUTRAL_GRAY_PURE_BLK) && (eValue != VAL_NEUTRAL_GRAY_COMPOSITE))"));
  EXPECT_TRUE(oReports.Has(u"(eValue >= VAL_FIRST_DYNAMIC_ENUM_VALUE)"));
}

TEST_F(ProductStringLoaderTest, UnhandledCustomAndDynamicValues) {
  CheckReports oReports;
  EXPECT_EQ(ValueText(u"Pellor", DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_1), u"");
  EXPECT_EQ(ValueText(u"Pellor", DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_150),
            u"");  // custom-media-type-150
  EXPECT_EQ(ValueText(u"Pellor", 11342), u"");
  EXPECT_EQ(oReports.Count(), 0);
  EXPECT_EQ(ValueText(u"Pellor", 5002), u"");
  EXPECT_EQ(oReports.Count(), 1);
  EXPECT_TRUE(oReports.Contains(u"Unhandled value 5002 in ProductStringLoader::GetStringForValue"));
}

TEST_F(ProductStringLoaderTest, OverridesComeFirstAndTheFirstTextStays) {
  ProductData oProduct(nullptr, CXString(u"Tarvos"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  ProductStringLoader oLoader(oProduct);
  for (int32_t iValue : {8411, 10700, 11400, 9450}) {
    oLoader.SetStringForValue(tagValueEnum(iValue), CXString(u"first"));
    oLoader.SetStringForValue(tagValueEnum(iValue), CXString(u"second"));
    EXPECT_EQ(Str(oLoader.GetStringForValue(tagValueEnum(iValue))), u"first") << iValue;
  }

  ProductStringLoader oCopy(oLoader);
  EXPECT_EQ(Str(oCopy.GetStringForValue(tagValueEnum(10700))), u"first");
  ProductStringLoader oMoved(std::move(oLoader));
  EXPECT_EQ(Str(oMoved.GetStringForValue(tagValueEnum(10700))), u"first");
  EXPECT_EQ(Str(oLoader.GetStringForValue(tagValueEnum(8411))), u"#4045");  // NOLINT: moved-from is empty
}

TEST_F(ProductStringLoaderTest, FeaturesAndMissingStrings) {
  ProductData oProduct(nullptr, CXString(u"Tarvos"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  ProductStringLoader oLoader(oProduct);
  EXPECT_EQ(Str(oLoader.GetStringForFeature(tagFeatureEnum(36))), u"#3066");
  EXPECT_EQ(Str(oLoader.GetStringForFeature(tagFeatureEnum(263))), u"#1874");

  CheckReports oReports;
  EXPECT_EQ(Str(oLoader.GetStringForFeature(tagFeatureEnum(1))), u"");
  EXPECT_EQ(oReports.Count(), 1);
  EXPECT_TRUE(oReports.Has(u"(false)"));
  // The family's wording chooses 1578, which this library lacks.
  EXPECT_EQ(Str(oLoader.GetStringForValue(tagValueEnum(6807))), u"");
  EXPECT_TRUE(oReports.Has(u"csReturn.IsEmpty() == false"));
  EXPECT_TRUE(oReports.Contains(u"LoadString (1578) failed to return a string."));
}

TEST_F(ProductStringLoaderTest, ProductDataPointerOnlyOnceInitialised) {
  ProductData oEmpty;
  ProductStringLoader oLoader(oEmpty);
  EXPECT_EQ(oLoader.GetProductDataPointer(), nullptr);
  oEmpty.Initialize(nullptr, CXString(u"Tarvos"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  EXPECT_EQ(oLoader.GetProductDataPointer(), &oEmpty);
}
