#include <gtest/gtest.h>

#include <string>

#include "SummaryTestModel.h"
#include "UISummaryGenerator.h"

namespace {

using namespace summarytest;

constexpr int32_t kSides = 46, kOneSided = 5420, kTwoLong = 5421, kUnspecified = 5001;
constexpr int32_t kCopies = 43, kJobName = 78, kBooklet = 216, kMediaCol = 210, kMediaType = 175;
constexpr int32_t kOrderCount = 176, kTabs = 6803, kPlain = 6800;
constexpr int32_t kSimpleStaple = 314, kStaple2002 = 8066, kStaplePosition = 661, kSizeOption = 168;
constexpr int32_t kNotSupported = 1038;

struct BaseFixture {
  Host oHost;
  BaseFixture()
      : oHost(SummaryFacts{{{{}, {kSides, kCopies, kJobName, kBooklet, kMediaCol, kSimpleStaple, kStaplePosition}},
                     {{kMediaCol}, {kMediaType, kOrderCount, kSizeOption}}},
                    {{{kSides}, {kOneSided, kTwoLong}},
                     {{kMediaCol, kMediaType}, {kTabs, kPlain}},
                     {{kSimpleStaple}, {kStaple2002}},
                     {{kStaplePosition}, {9501}}}}) {}
};

TEST(UISummaryGeneratorTest, ALabelEndingInAColonTakesOneSpaceAnyOtherAColonAndASpace) {
  BaseFixture o;
  o.oHost.Option({kSides}, kTwoLong);
  struct Case {
    const char16_t* pszLabel;
    std::u16string strFeatureAndValue;  // addFeatureAndValue: label with fallback
    std::u16string strGeneric;          // the generic summary: label without fallback
  };
  const std::u16string kstrValue = Display(kTwoLong);
  const Case kaCases[] = {
      {u"Sides:", u"Sides: " + kstrValue + u"\r\n", u"Sides: " + kstrValue + u"\r\n"},
      {u"Sides", u"Sides: " + kstrValue + u"\r\n", u"Sides: " + kstrValue + u"\r\n"},
      {u"", u"sides: " + kstrValue + u"\r\n", u": " + kstrValue + u"\r\n"},
      {nullptr, u"sides: " + kstrValue + u"\r\n", u": " + kstrValue + u"\r\n"},
  };
  for (const Case& krc : kaCases) {
    SCOPED_TRACE(krc.pszLabel != nullptr ? Str(CXString(krc.pszLabel)).size() : 99);
    Control oControl({{kSides, krc.pszLabel}});
    UISummaryGenerator oGenerator(oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
    CXString cs(u"before\r\n");
    oGenerator.addFeatureAndValue(cs, At({kSides}), CXString());
    EXPECT_EQ(Str(cs), u"before\r\n" + krc.strFeatureAndValue) << "appended, never replaced";
    EXPECT_EQ(Str(oGenerator.generateSummary()), krc.strGeneric);
  }
  EXPECT_EQ(Str(UISummaryGenerator::labelSeparator(CXString(u"A:"))), u" ");
  EXPECT_EQ(Str(UISummaryGenerator::labelSeparator(CXString(u":A"))), u": ");
}

TEST(UISummaryGeneratorTest, WithoutShowUnspecifiedAnUnspecifiedOptionAddsNothingButTheGenericSummaryWritesIt) {
  BaseFixture o;
  o.oHost.Option({kSides}, kUnspecified);
  o.oHost.Option({kMediaCol, kSizeOption}, kUnspecified);
  Control oControl({{kSides, u"Sides"}, {kSizeOption, u"Size"}});
  for (bool fShow : {true, false}) {
    SCOPED_TRACE(fShow);
    UISummaryGenerator oGenerator(oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
    oGenerator.setShowUnspecified(fShow);
    const std::u16string kstrUnspecified = Display(kUnspecified);
    const std::u16string kstrWord = Text(2685);
    struct Form {
      const char* pszName;
      std::function<void(CXString&)> fn;
      std::u16string strShown;
    };
    const Form kaForms[] = {
        {"addFeatureAndValue", [&](CXString& r) { oGenerator.addFeatureAndValue(r, At({kSides}), CXString(u"> ")); },
         u"> Sides: " + kstrUnspecified + u"\r\n"},
        {"addFinishingFeature", [&](CXString& r) { oGenerator.addFinishingFeature(r, At({kSides}), CXString(u"> ")); },
         u"> " + kstrUnspecified + u"\r\n"},
        {"addPageSizeValue",
         [&](CXString& r) { oGenerator.addPageSizeValue(r, At({kMediaCol, kSizeOption}), true, CXString()); },
         u"Size: " + kstrWord + u"\r\n"},
        {"addPageSizeValue without label",
         [&](CXString& r) { oGenerator.addPageSizeValue(r, At({kMediaCol, kSizeOption}), false, CXString()); },
         kstrWord + u"\r\n"},
        {"addPageSizeFeatureAndValue",
         [&](CXString& r) { oGenerator.addPageSizeFeatureAndValue(r, At({kMediaCol, kSizeOption}), CXString()); },
         u"Size: " + kstrWord + u"\r\n"},
        {"addFeatureAndValueText",
         [&](CXString& r) { oGenerator.addFeatureAndValueText(r, At({kSides}), CXString()); }, u"Sides: " + kstrWord},
    };
    for (const Form& krf : kaForms) {
      SCOPED_TRACE(krf.pszName);
      CXString cs;
      krf.fn(cs);
      EXPECT_EQ(Str(cs), fShow ? krf.strShown : u"");
    }
    EXPECT_EQ(Str(oGenerator.generateSummary()),
              u"Sides: " + kstrUnspecified + u"\r\nSize: " + kstrUnspecified + u"\r\n");
  }
}

TEST(UISummaryGeneratorTest, AnIntegerWithoutValueShowsTheUnspecifiedWordOnlyWhileAskedTo) {
  BaseFixture o;
  Control oControl({{kCopies, u"Copies"}});
  for (bool fShow : {true, false}) {
    UISummaryGenerator oGenerator(oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
    oGenerator.setShowUnspecified(fShow);
    CXString cs;
    oGenerator.addIntegerFeatureAndValue(cs, At({kCopies}));
    EXPECT_EQ(Str(cs), fShow ? u"Copies: " + Text(2685) + u"\r\n" : u"");
  }
  o.oHost.Integer({kCopies}, 12);
  UISummaryGenerator oGenerator(oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
  oGenerator.setShowUnspecified(false);
  CXString cs;
  oGenerator.addIntegerFeatureAndValue(cs, At({kCopies}));
  oGenerator.addIntegerValue(cs, At({kCopies}));
  EXPECT_EQ(Str(cs), u"Copies: 12\r\n12");
}

TEST(UISummaryGeneratorTest, ATabStockLosesItsEllipsisAndGainsTheOrderCount) {
  static const UISummaryValueTextRecord s_aTexts[] = {{kTabs, reinterpret_cast<UITextField>(u"Tabs...(precut)..."), 0}};
  constexpr int32_t kEffective = 477;
  for (bool fCount : {true, false}) {
    SCOPED_TRACE(fCount);
    // The type under the effective media; the count three levels up, in the
    // top media-col.
    Host oHost(SummaryFacts{{{{}, {kEffective, kMediaCol}},
                      {{kEffective}, {kMediaCol}},
                      {{kEffective, kMediaCol}, {kMediaType}},
                      {{kMediaCol}, fCount ? SumPath{kOrderCount} : SumPath{kMediaType}}},
                     {{{kEffective, kMediaCol, kMediaType}, {kTabs, kPlain}}}});
    oHost.Option({kEffective, kMediaCol, kMediaType}, kTabs);
    if (fCount) oHost.Integer({kMediaCol, kOrderCount}, 5);
    Control oControl({{kMediaType, u"Type"}, {kOrderCount, u"Count"}});
    auto& rItem = const_cast<UISummaryItemRecord&>(oControl.Data()->kind().pItems[0]);
    rItem.pValueTexts = s_aTexts;
    rItem.iValueTextCount = 1;
    UISummaryGenerator oGenerator(oControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 1);
    CXString cs;
    oGenerator.addFeatureValue(cs, At({kEffective, kMediaCol, kMediaType}), false, CXString(u"- "));
    EXPECT_EQ(Str(cs), fCount ? u"- Tabs(precut) (5)\r\n" : u"- Tabs(precut)\r\n");
  }
}

TEST(UISummaryGeneratorTest, TheSimpleStaple2002NamesTheStaplePositionState) {
  BaseFixture o;
  o.oHost.Option({kSimpleStaple}, kStaple2002);
  o.oHost.Option({kStaplePosition}, kUnspecified);
  Control oControl({{kSimpleStaple, u"Staple"}});
  UISummaryGenerator oGenerator(oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
  CXString cs(u"first\r\n");
  oGenerator.addFeatureValue(cs, At({kSimpleStaple}), false, CXString(u"  "));
  EXPECT_EQ(Str(cs), u"first\r\n  " + Text(1006) + u"\r\n");
  o.oHost.Option({kStaplePosition}, 9501);
  cs = CXString();
  oGenerator.addFeatureValue(cs, At({kSimpleStaple}), false, CXString());
  EXPECT_EQ(Str(cs), Text(487) + u"\r\n");
  EXPECT_NE(Text(487), Text(1006));
}

TEST(UISummaryGeneratorTest, UnsupportedItemsGiveAnEmptySummaryAndAMissingItemIsReportedAndSkipped) {
  BaseFixture o;
  Control oNone({{kNotSupported, u"X"}, {1039, u"Y"}});
  UISummaryGenerator oEmpty(oNone.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
  EXPECT_EQ(Str(oEmpty.generateSummary()), u"");

  recordedreports::ClearReports();
  o.oHost.Option({kSides}, kOneSided);
  o.oHost.String({kJobName}, u"Report");
  Control oControl({{kJobName, u"Name"}});
  UISummaryGenerator oGenerator(oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
  CXString cs;
  oGenerator.addFeatureAndValue(cs, At({kSides}), CXString());
  oGenerator.addFeatureValue(cs, At({kSides}), true, CXString());
  oGenerator.addStringValue(cs, At({kJobName}));
  EXPECT_EQ(Str(cs), u"Report\r\n") << "the rest is built";
  EXPECT_EQ(recordedreports::CountReports(u"SummaryGenerator unable to find feature data for requested feature"), 2u);
  EXPECT_GE(recordedreports::CountReports(u"UISummaryGenerator::addFeatureValue"), 1u);
}

TEST(UISummaryGeneratorTest, ABooleanThatIsOnWritesItsLabel) {
  BaseFixture o;
  Control oControl({{kBooklet, u"Booklet"}});
  UISummaryGenerator oGenerator(oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
  EXPECT_EQ(Str(oGenerator.generateSummary()), u"");
  o.oHost.Model().GetBooleanFeature(At({kBooklet})).SetValue(true);
  EXPECT_EQ(Str(oGenerator.generateSummary()), u"Booklet\r\n");
}

}  // namespace
