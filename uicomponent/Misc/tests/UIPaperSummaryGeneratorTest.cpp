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
constexpr int32_t kPsStock = 9001, kPsLetter = 6430, kPsPlain = 6800, kPsTabs = 6803, kPsWhite = 6751;

struct PsPrinter {
  bool fCatalog = true;
  bool fInsertSheets = false;
  bool fOrderCount = false;
};

SummaryFacts PsFacts(const PsPrinter& kro) {
  std::vector<int32_t> vTop{kPsKeyName, kPsByName, kPsTray, kPsTicket, kPsMedia, kPsMediaCol, kPsEffective, kPsCovers};
  if (kro.fCatalog) vTop.push_back(kPsCatalog);
  if (kro.fInsertSheets) vTop.push_back(kPsInsertSheet);
  std::vector<int32_t> vMedia{kPsColor, kPsWeight, kPsWeightOption};
  if (kro.fOrderCount) vMedia.push_back(kPsOrderCount);
  return SummaryFacts{{{{}, vTop}, {{kPsMediaCol}, vMedia}, {{kPsEffective}, {kPsMediaCol}},
                {{kPsEffective, kPsMediaCol}, {kPsSize, kPsType}}},
               {{{kPsFamily}, {kPsMorvel, kPsQuillon}},
                {{kPsKeyName}, {kPsStock, 9002, 8260}},
                {{kPsTray}, {10406, kPsTray2}},
                {{kPsTicket}, {5500, 5501}},
                {{kPsMedia}, {kPsStock, 9002}},
                {{kPsMediaCol, kPsColor}, {kPsWhite, 11299}},
                {{kPsMediaCol, kPsWeightOption}, {8510, 8511}},
                {{kPsEffective, kPsMediaCol, kPsSize}, {kPsLetter, 6432}},
                {{kPsEffective, kPsMediaCol, kPsType}, {kPsPlain, kPsTabs}},
                {{kPsCovers}, {7760, 7761}}}};
}

Control PsControl() {
  return Control({{kPsKeyName, u"Stock"},
                  {kPsTray, u"Tray"},
                  {kPsSize, u"Size"},
                  {kPsColor, u"Color"},
                  {kPsType, u"Type"},
                  {kPsWeightOption, u"Weight"},
                  {kPsOrderCount, u"Count"}},
                 0);
}

// A job on plain letter paper, white, by the stock the catalog names.
void PsJob(Host& ro, int32_t iKey, bool fByName) {
  ro.Option({kPsKeyName}, iKey);
  ro.Model().GetBooleanFeature(At({kPsByName})).SetValue(fByName);
  ro.Option({kPsTray}, DataModelIds::VAL_UNSPECIFIED);
  ro.Option({kPsTicket}, 5500);
  ro.Option({kPsMedia}, DataModelIds::VAL_UNSPECIFIED);
  ro.Option({kPsMediaCol, kPsColor}, kPsWhite);
  ro.Option({kPsMediaCol, kPsWeightOption}, 8511);
  ro.Option({kPsEffective, kPsMediaCol, kPsSize}, kPsLetter);
  ro.Option({kPsEffective, kPsMediaCol, kPsType}, kPsPlain);
  ro.Option({kPsCovers}, 7760);
}

std::u16string PsSize(Host& ro) { return Str(UISummaryGenerator::pageSizeName(&ro.Model(), ValueId(V(kPsLetter)))); }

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
    Host oHost(PsFacts(oPrinter));
    oHost.Option({kPsFamily}, krc.iFamily);
    PsJob(oHost, krc.iKey, krc.fByName);
    const Control koControl = PsControl();
    UIPaperSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), nullptr);
    const std::u16string kstrAttributes = u"Size: " + PsSize(oHost) + u"\r\nColor: " + Display(kPsWhite) +
                                          u"\r\nType: " + Display(kPsPlain) + u"\r\nWeight: " + Display(8511);
    const std::u16string kstrStock = krc.iKey == DataModelIds::VAL_UNSPECIFIED ? u"" : u"Stock: " + Display(krc.iKey) + u"\r\n";
    const std::u16string kstrLoose = u"-" + PsSize(oHost) + u"\r\n-" + Display(kPsWhite) + u"\r\n-" + Display(kPsPlain) +
                                     u"\r\n";
    EXPECT_EQ(Str(oGenerator.generateSummary()), krc.fAttributeView ? kstrStock + kstrAttributes : kstrLoose)
        << "the weight line ends the attribute view without a line end";
  }
}

TEST(UIPaperSummaryGeneratorTest, WithoutTheJobTicketOnlyStockTrayAndSizeAreShown) {
  Host oHost(PsFacts(PsPrinter{}));
  PsJob(oHost, kPsStock, false);
  oHost.Option({kPsTicket}, 5501);
  oHost.Option({kPsTray}, kPsTray2);
  const Control koControl = PsControl();
  UIPaperSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), nullptr);
  EXPECT_EQ(Str(oGenerator.generateSummary()),
            u"Stock: " + Display(kPsStock) + u"\r\n-" + Display(kPsTray2) + u"\r\nSize: " + PsSize(oHost) + u"\r\n");
}

TEST(UIPaperSummaryGeneratorTest, LoosePaperWithATrayShowsTrayThenSizeAndCoversOnlyWithoutInsertSheets) {
  for (bool fInsertSheets : {false, true}) {
    SCOPED_TRACE(fInsertSheets);
    PsPrinter oPrinter;
    oPrinter.fCatalog = false;
    oPrinter.fInsertSheets = fInsertSheets;
    Host oHost(PsFacts(oPrinter));
    PsJob(oHost, DataModelIds::VAL_UNSPECIFIED, false);
    oHost.Option({kPsTray}, kPsTray2);
    oHost.Option({kPsCovers}, 7761);
    const Control koControl = PsControl();
    UIPaperSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), nullptr);
    EXPECT_EQ(Str(oGenerator.generateSummary()), u"-" + Display(kPsTray2) + u"\r\n-" + PsSize(oHost) + u"\r\n" +
                                                     (fInsertSheets ? u"" : u"-" + Text(2934)));
  }
}

TEST(UIPaperSummaryGeneratorTest, TheSpecialPagePaperWithNothingToSayIsTheUnspecifiedWording) {
  Host oHost(PsFacts(PsPrinter{}));
  PsJob(oHost, kPsStock, false);
  oHost.Option({kPsTicket}, 5501);
  oHost.Option({kPsEffective, kPsMediaCol, kPsSize}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kPsKeyName}, 9002);
  const Control koControl({{kPsKeyName, u"Stock"}, {kPsSize, u"Size"}}, 3);
  UISPPaperSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), nullptr, 3);
  oGenerator.setShowUnspecified(false);
  EXPECT_EQ(Str(oGenerator.generateSummary()), u"Stock: " + Display(9002) + u"\r\n");
  oHost.Option({kPsKeyName}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Model().GetBooleanFeature(At({kPsByName})).SetValue(false);
  // Loose paper, nothing set: the wording of an unspecified setting.
  oHost.Option({kPsEffective, kPsMediaCol, kPsType}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kPsMediaCol, kPsColor}, DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(Str(oGenerator.generateSummary()),
            Str(oHost.Strings()->generateUnspecifiedString(oHost.Top(), false, nullptr)));
}

TEST(UIPaperSummaryGeneratorTest, ATabStockTypeShowsItsOrderCountAndAnUnsetCountEmptyBrackets) {
  PsPrinter oPrinter;
  oPrinter.fOrderCount = true;
  Host oHost(PsFacts(oPrinter));
  PsJob(oHost, kPsStock, false);
  oHost.Option({kPsEffective, kPsMediaCol, kPsType}, kPsTabs);
  const Control koControl = PsControl();
  UIPaperSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), nullptr);
  SettingIdentifier oType = At({kPsEffective, kPsMediaCol, kPsType});
  CXString cs;
  oGenerator.addPaperType(cs, oType, CXString());
  EXPECT_EQ(Str(cs), u"Type: " + Display(kPsTabs) + u" ()\r\n");
  oHost.Integer({kPsMediaCol, kPsOrderCount}, 7);
  cs = CXString();
  oGenerator.addPaperType(cs, oType, CXString());
  EXPECT_EQ(Str(cs), u"Type: " + Display(kPsTabs) + u" (7)\r\n");
}

}  // namespace
