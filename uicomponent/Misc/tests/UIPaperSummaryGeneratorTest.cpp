#include <gtest/gtest.h>

#include <string>

#include "BooleanFeatureRef.h"
#include "SummaryTestModel.h"
#include "UIPaperSummaryGenerator.h"

namespace {

using namespace summarytest;

constexpr int32_t kPsFamily = 285, kPsQuillon = 8432, kPsMorvel = 8434, kPsCatalog = 2465, kPsKeyName = 573;
constexpr int32_t kPsByName = 572, kPsTray = 2087, kPsTray2 = 10407, kPsTicket = 58, kPsMedia = 162;
constexpr int32_t kPsMediaCol = 210, kPsEffective = 477, kPsColor = 174, kPsWeight = 179, kPsWeightOption = 483;
constexpr int32_t kPsSize = 168, kPsType = 175, kPsOrderCount = 176, kPsCovers = 272, kPsInsertSheet = 200;
constexpr int32_t kPsStock = 9001, kPsPlain = 6800, kPsTabs = 6803, kPsWhite = 6751;

struct PsPrinter {
  bool fCatalog = true;
  bool fInsertSheets = false;
  bool fOrderCount = false;
};

SumFacts PsFacts(const PsPrinter& kro) {
  std::vector<int32_t> vTop{kPsKeyName, kPsByName, kPsTray, kPsTicket, kPsMedia, kPsMediaCol, kPsEffective, kPsCovers};
  if (kro.fCatalog) vTop.push_back(kPsCatalog);
  if (kro.fInsertSheets) vTop.push_back(kPsInsertSheet);
  std::vector<int32_t> vMedia{kPsColor, kPsWeight, kPsWeightOption};
  if (kro.fOrderCount) vMedia.push_back(kPsOrderCount);
  return SumFacts{{{{}, vTop},
                   {{kPsMediaCol}, vMedia},
                   {{kPsEffective}, {kPsMediaCol}},
                   {{kPsEffective, kPsMediaCol}, {kPsSize, kPsType}}},
                  {{{kPsFamily}, {kPsMorvel, kPsQuillon}},
                   {{kPsKeyName}, {kPsStock, 9002, 8260}},
                   {{kPsTray}, {10406, kPsTray2}},
                   {{kPsTicket}, {5500, 5501}},
                   {{kPsMedia}, {kPsStock, 9002, 8260}},
                   {{kPsMediaCol, kPsColor}, {kPsWhite, 11299}},
                   {{kPsMediaCol, kPsWeightOption}, {8510, 8511}},
                   {{kPsEffective, kPsMediaCol, kPsSize}, {DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 6432}},
                   {{kPsEffective, kPsMediaCol, kPsType}, {kPsPlain, kPsTabs}},
                   {{kPsCovers}, {7760, 7761}}}};
}

SumControl PsControl() {
  return SumControl({{kPsKeyName, u"Stock"},
                  {kPsTray, u"Tray"},
                  {kPsSize, u"Size"},
                  {kPsColor, u"Color"},
                  {kPsType, u"Type"},
                  {kPsWeightOption, u"Weight"},
                  {kPsOrderCount, u"Count"}},
                 0);
}

// A job on plain letter paper, white, by the stock the catalog names.
void PsJob(SumHost& ro, int32_t iKey, bool fByName) {
  ro.Option({kPsKeyName}, iKey);
  ro.Model().GetBooleanFeature(SumAt({kPsByName})).SetValue(fByName);
  ro.Option({kPsTray}, DataModelIds::VAL_UNSPECIFIED);
  ro.Option({kPsTicket}, DataModelIds::VAL_SEND_ORDAN_JOB_TICKET_ON);
  ro.Option({kPsMedia}, DataModelIds::VAL_UNSPECIFIED);
  ro.Option({kPsMediaCol, kPsColor}, kPsWhite);
  ro.Option({kPsMediaCol, kPsWeightOption}, DataModelIds::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_MEDIUM);
  ro.Option({kPsEffective, kPsMediaCol, kPsSize}, DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  ro.Option({kPsEffective, kPsMediaCol, kPsType}, kPsPlain);
  ro.Option({kPsCovers}, DataModelIds::VAL_COVER_OPTIONS_NONE);
}

std::u16string PsSize(SumHost& ro) {
  return SumStr(UISummaryGenerator::pageSizeName(&ro.Model(), ValueId(V(DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER))));
}

TEST(UIPaperSummaryGeneratorTest, TheViewFollowsTheFamilyTheCatalogAndTheStockChoice) {
  struct Case {
    const char* pszName;
    bool fCatalog;
    int32_t iFamily, iKey;
    bool fByName;
    bool fAttributeView;
  };
  const Case kaCases[] = {
      {"catalog stock", true, kPsMorvel, kPsStock, false, true},
      {"catalog stock by name", true, kPsMorvel, kPsStock, true, false},
      {"catalog inserter", true, kPsMorvel, 8260, false, false},
      {"no catalog", false, kPsMorvel, kPsStock, false, false},
      {"quillon without catalog", false, kPsQuillon, DataModelIds::VAL_UNSPECIFIED, false, true},
  };
  for (const Case& krc : kaCases) {
    SCOPED_TRACE(krc.pszName);
    PsPrinter oPrinter;
    oPrinter.fCatalog = krc.fCatalog;
    SumHost oHost(PsFacts(oPrinter));
    oHost.Option({kPsFamily}, krc.iFamily);
    PsJob(oHost, krc.iKey, krc.fByName);
    const SumControl koControl = PsControl();
    UIPaperSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), nullptr);
    const std::u16string kstrAttributes = u"Size: " + PsSize(oHost) + u"\r\nColor: " + SumDisplay(kPsWhite) +
                                          u"\r\nType: " + SumDisplay(kPsPlain) + u"\r\nWeight: " +
                                          SumDisplay(DataModelIds::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_MEDIUM);
    const std::u16string kstrStock = krc.iKey == DataModelIds::VAL_UNSPECIFIED ? u"" : u"Stock: " + SumDisplay(krc.iKey) + u"\r\n";
    const std::u16string kstrLoose = u"-" + PsSize(oHost) + u"\r\n-" + SumDisplay(kPsWhite) + u"\r\n-" + SumDisplay(kPsPlain) +
                                     u"\r\n";
    EXPECT_EQ(SumStr(oGenerator.generateSummary()), krc.fAttributeView ? kstrStock + kstrAttributes : kstrLoose)
        << "the weight line ends the attribute view without a line end";
  }
}

TEST(UIPaperSummaryGeneratorTest, WithoutTheJobTicketOnlyStockTrayAndSizeAreShown) {
  SumHost oHost(PsFacts(PsPrinter{}));
  PsJob(oHost, kPsStock, false);
  oHost.Option({kPsTicket}, DataModelIds::VAL_SEND_ORDAN_JOB_TICKET_OFF);
  oHost.Option({kPsTray}, kPsTray2);
  const SumControl koControl = PsControl();
  UIPaperSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), nullptr);
  EXPECT_EQ(SumStr(oGenerator.generateSummary()),
            u"Stock: " + SumDisplay(kPsStock) + u"\r\n-" + SumDisplay(kPsTray2) + u"\r\nSize: " + PsSize(oHost) + u"\r\n");
}

TEST(UIPaperSummaryGeneratorTest, LoosePaperWithATrayShowsTrayThenSizeAndCoversOnlyWithoutInsertSheets) {
  for (bool fInsertSheets : {false, true}) {
    SCOPED_TRACE(fInsertSheets);
    PsPrinter oPrinter;
    oPrinter.fCatalog = false;
    oPrinter.fInsertSheets = fInsertSheets;
    SumHost oHost(PsFacts(oPrinter));
    PsJob(oHost, DataModelIds::VAL_UNSPECIFIED, false);
    oHost.Option({kPsTray}, kPsTray2);
    oHost.Option({kPsCovers}, DataModelIds::VAL_COVER_OPTIONS_FRONT_ONLY);
    const SumControl koControl = PsControl();
    UIPaperSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), nullptr);
    EXPECT_EQ(SumStr(oGenerator.generateSummary()), u"-" + SumDisplay(kPsTray2) + u"\r\n-" + PsSize(oHost) + u"\r\n" +
                                                     (fInsertSheets ? u"" : u"-" + SumText(2934)));
  }
}

// A job on the printer's default tray (the paper menu's "Printer Default")
// leaves the interface tray holding a tray but not specified: the summary
// names no tray then, in either view, as for a job without one.
TEST(UIPaperSummaryGeneratorTest, ATrayThatIsNotSpecifiedIsNoLine) {
  for (const int32_t kiKey : {int32_t(DataModelIds::VAL_UNSPECIFIED), kPsStock}) {
    SCOPED_TRACE(kiKey);
    SumHost oHost(PsFacts(PsPrinter{}));
    PsJob(oHost, kiKey, false);
    const SumControl koControl = PsControl();
    const std::u16string kstrNoTray =
        SumStr(UIPaperSummaryGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), nullptr)
                   .generateSummary());
    oHost.Option({kPsTray}, kPsTray2);
    oHost.Model().GetFeature(SumAt({kPsTray}))->SetIsSpecified(false, false);
    const std::u16string kstr =
        SumStr(UIPaperSummaryGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), nullptr)
                   .generateSummary());
    EXPECT_EQ(kstr, kstrNoTray);
    EXPECT_EQ(kstr.find(SumDisplay(kPsTray2)), std::u16string::npos);
  }
}

TEST(UIPaperSummaryGeneratorTest, TheSpecialPagePaperWithNothingToSayIsTheUnspecifiedWording) {
  SumHost oHost(PsFacts(PsPrinter{}));
  PsJob(oHost, kPsStock, false);
  oHost.Option({kPsTicket}, DataModelIds::VAL_SEND_ORDAN_JOB_TICKET_OFF);
  oHost.Option({kPsEffective, kPsMediaCol, kPsSize}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kPsKeyName}, DataModelIds::VAL_MEDIA_B_TRANSLUCENT);
  const SumControl koControl({{kPsKeyName, u"Stock"}, {kPsSize, u"Size"}}, 3);
  UISPPaperSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), nullptr, 3);
  oGenerator.setShowUnspecified(false);
  EXPECT_EQ(SumStr(oGenerator.generateSummary()),
            u"Stock: " + SumDisplay(DataModelIds::VAL_MEDIA_B_TRANSLUCENT) + u"\r\n");
  oHost.Option({kPsKeyName}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Model().GetBooleanFeature(SumAt({kPsByName})).SetValue(false);
  // Loose paper, nothing set: the wording of an unspecified setting.
  oHost.Option({kPsEffective, kPsMediaCol, kPsType}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kPsMediaCol, kPsColor}, DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(SumStr(oGenerator.generateSummary()),
            SumStr(oHost.Strings()->generateUnspecifiedString(oHost.Top(), false, nullptr)));
}

TEST(UIPaperSummaryGeneratorTest, ATabStockTypeShowsItsOrderCountAndAnUnsetCountEmptyBrackets) {
  PsPrinter oPrinter;
  oPrinter.fOrderCount = true;
  SumHost oHost(PsFacts(oPrinter));
  PsJob(oHost, kPsStock, false);
  oHost.Option({kPsEffective, kPsMediaCol, kPsType}, kPsTabs);
  const SumControl koControl = PsControl();
  UIPaperSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), nullptr);
  SettingIdentifier oType = SumAt({kPsEffective, kPsMediaCol, kPsType});
  CXString cs;
  oGenerator.addPaperType(cs, oType, CXString());
  EXPECT_EQ(SumStr(cs), u"Type: " + SumDisplay(kPsTabs) + u" ()\r\n");
  oHost.Integer({kPsMediaCol, kPsOrderCount}, 7);
  cs = CXString();
  oGenerator.addPaperType(cs, oType, CXString());
  EXPECT_EQ(SumStr(cs), u"Type: " + SumDisplay(kPsTabs) + u" (7)\r\n");
}

TEST(UIPaperSummaryGeneratorTest, LoosePaperByMediaIsTheInserterNameAndACatalogPrinterMakesItThePostFuserInserter) {
  for (bool fCatalog : {false, true}) {
    SCOPED_TRACE(fCatalog);
    PsPrinter oPrinter;
    oPrinter.fCatalog = fCatalog;
    SumHost oHost(PsFacts(oPrinter));
    PsJob(oHost, DataModelIds::VAL_UNSPECIFIED, false);
    oHost.Option({kPsMedia}, kPsStock);
    const SumControl koControl = PsControl();
    UIPaperSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), nullptr);
    bool fFound = false;
    const int32_t kiAfter = fCatalog ? 8260 : kPsStock;
    const std::u16string kstrName =
        SumStr(oHost.Strings()->generateFinisherSpecificString(static_cast<DataModelIds::tagValueEnum>(kiAfter), fFound));
    EXPECT_EQ(SumStr(oGenerator.generateSummary()), u"-" + kstrName);
    // The catalog printer's summary names the post-fuser inserter.
    if (fCatalog) {
      EXPECT_EQ(kstrName, SumText(3064));
    }
    ValueId oMedia;
    oHost.Model().GetOptionFeature(SumAt({kPsMedia})).GetValue(oMedia, DataModelIds::E_UNSUPPORTED_OK);
    EXPECT_EQ(static_cast<int32_t>(oMedia.GetValueEnum()), kiAfter);
  }
}

TEST(UIPaperSummaryGeneratorTest, TheNamedPaperGeneratorGivesTheGenericSummary) {
  SumHost oHost(PsFacts(PsPrinter{}));
  PsJob(oHost, kPsStock, false);
  const SumControl koControl = PsControl();
  UINamedPaperSummaryGenerator oNamed(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Model().GetFeatures(), 1);
  oNamed.setShowUnspecified(false);
  UISummaryGenerator oGeneric(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Model().GetFeatures(), 1);
  EXPECT_EQ(SumStr(oNamed.generateSummary()), SumStr(oGeneric.generateSummary()));
  EXPECT_NE(SumStr(oNamed.generateSummary()), u"");
}

}  // namespace
