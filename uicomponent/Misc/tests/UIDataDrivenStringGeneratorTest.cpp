// The computed texts of the control descriptors' string requests, the
// range and unspecified wordings, the ellipsis and token rules, and the
// finisher-specific bin names.
#include <gtest/gtest.h>

#include "BooleanFeatureRef.h"
#include "Dimension.h"
#include "FeatureIdList.h"
#include "ListOfValuesRef.h"
#include "PlatformVersion.h"
#include "RangeOfInteger.h"
#include "StringFeatureRef.h"
#include "StringGeneratorTestModel.h"
#include "UIMenuItemData.h"

namespace DM = DataModelIds;

namespace {

using namespace stringgentest;
using recordedreports::CountReports;

// Requests 3 to 250 here have no computed text, so the caller's text must come back unchanged,
// even when it is empty. Request 7 is different: it answers with the model name and drops the text
// it was given.
TEST(UIDataDrivenStringGeneratorTest, UnlistedRequestsGiveTheTextAndTheModelNameReplacesOnlyExactFamilyKeywords) {
  GeneratorModel o;
  o.Build([](SourceDataIntegratorInterfaces&) {});
  // The two loops pair seven numbers with two texts, giving 14 checks. Zero, a negative and a
  // large number are included, so a lookup by request number must cope with values outside its
  // table.
  for (int iRequest : {3, 107, 0, 13, 59, -4, 250})
    for (const char16_t* psz : {u"Own text", u""}) {
      SCOPED_TRACE(iRequest);
      EXPECT_EQ(o.Request(iRequest, CXString(psz)), std::u16string(psz));
    }
  // Family drivers carry a keyword for a model name.
  const struct {
    // The match covers the whole name and is case-sensitive: the lower-case family keyword turns
    // into text 904, while the same keyword in capitals is shown as it stands.
    const char16_t* pszModel;
    std::u16string strExpected;
  } kaCases[] = {{u"kvnd-hyl-family_d", T(904)},
                 {u"kvnd-hyl-fallback-vtkq", T(1274)},
                 {u"KVND-HYL-FAMILY_D", u"KVND-HYL-FAMILY_D"},
                 {u"Ordan C75", u"Ordan C75"}};
  for (const auto& k : kaCases) {
    // The mapping table belongs to the class, not to an object, and this test does not remove its
    // entries. Each pass appends one more under "Transient", and it must be there before the
    // ProductData below is made for the same model name.
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(k.pszModel), CXString(u"FAMPATH=X0X0;"));
    ProductData oProduct(nullptr, CXString(k.pszModel), ProductData::MT_MODEL_NAME_ONLY, CXString());
    const UIDataDrivenStringGenerator koGenerator(&o.Model(), nullptr, &oProduct);
    // The text passed in is "x", and no expected value contains it, so a result of "x" would mean
    // that request 7 had fallen through to the unlisted case.
    EXPECT_EQ(S(koGenerator.generateString(o.Root(), CXString(u"x"), 7, 1)), k.strExpected);
  }
}

TEST(UIDataDrivenStringGeneratorTest, NumberRangesFillTheirFormats) {
  GeneratorModel o;
  o.Build([](SourceDataIntegratorInterfaces& ro) {
    Supported(ro, u"", {u"forms-col", u"adjust-bw-darkness-value", u"pad-printing", u"copies"});
    Supported(ro, u"forms-col", {u"form-cycle-start"});
    Supported(ro, u"pad-printing", {u"kvnd-priv-ui-number-of-pads", u"number-of-sheets-per-pad"});
    // The capability starts at 1, but the expected text says 2-10: only the upper bound of this
    // range reaches the text.
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"forms-col/form-cycle-start"), 1, 10);
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"adjust-bw-darkness-value"), -5, 105);
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"pad-printing/number-of-sheets-per-pad"), 2, 100);
  });
  // The lower figure of the form cycle is always 2.
  EXPECT_EQ(o.Request(22), T(3542) + u" (2-10)");
  // The slider's scale keeps 27 blanks on each side of the 0.
  const std::u16string kstrBlanks(27, u' ');
  // With 27 blanks on either side, the whole string is 2 + 27 + 1 + 27 + 3 = 60 characters long,
  // so a change in either bound's width also changes the length.
  EXPECT_EQ(o.Request(76), u"-5" + kstrBlanks + u"0" + kstrBlanks + u"105");
  CXString csExpected;
  // The expectation is built from the same text resource that the generator should use. The check
  // therefore pins the resource number and the figures 2 and 100, but not the wording, which may
  // change freely.
  csExpected.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(4194)), 2, 100);
  EXPECT_EQ(o.Request(56), S(csExpected));
  csExpected.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(1705)), 1);
  EXPECT_EQ(o.Request(54), S(csExpected));
}

// The result depends on two sources: the fax features in the model and the clock setting of the
// locale. Both must be in place before request 17 is made.
TEST(UIDataDrivenStringGeneratorTest, TheFaxSendTimeFollowsTheLocaleClock) {
  const struct {
    const char16_t* pszSend;
    // Hour "0" together with pm means noon, not midnight: it gives 12:05 PM on a 12-hour clock and
    // 12:05 on a 24-hour clock.
    const char16_t* pszHour;
    // The minute is stored without padding, and the text has to add it: "5" is shown as 05.
    const char16_t* pszMinute;
    const char16_t* pszHalf;
    bool f24;
    const char16_t* pszTime;  // none: text 3363
  } kaCases[] = {
      {u"kvnd-priv-ui-fax-send-at", u"0", u"5", u"kvnd-priv-ui-pm", false, u"12:05 PM"},
      {u"kvnd-priv-ui-fax-send-at", u"0", u"5", u"kvnd-priv-ui-pm", true, u"12:05"},
      {u"kvnd-priv-ui-fax-send-at", u"9", u"30", u"kvnd-priv-ui-am", false, u"9:30 AM"},
      {u"kvnd-priv-ui-fax-send-now", u"9", u"30", u"kvnd-priv-ui-am", false, nullptr},
  };
  for (const auto& k : kaCases) {
    // The null pointer of the send-now row must be swapped for a word here, before a string is
    // built from it.
    SCOPED_TRACE(recordedreports::Narrow(CXString(k.pszTime != nullptr ? k.pszTime : u"now")));
    GeneratorModel o;
    o.Build([](SourceDataIntegratorInterfaces& ro) {
      Supported(ro, u"", {u"fax-out-col"});
      Supported(ro, u"fax-out-col",
                {u"kvnd-priv-ui-fax-send", u"kvnd-priv-ui-delay-hour", u"kvnd-priv-ui-delay-minute", u"kvnd-priv-ui-delay-am-pm"});
      Options(ro, u"fax-out-col/kvnd-priv-ui-fax-send", {u"kvnd-priv-ui-fax-send-now", u"kvnd-priv-ui-fax-send-at"});
      Options(ro, u"fax-out-col/kvnd-priv-ui-delay-am-pm", {u"kvnd-priv-ui-am", u"kvnd-priv-ui-pm"});
    });
    o.M().SetOption(u"fax-out-col/kvnd-priv-ui-fax-send", k.pszSend);
    o.M().SetOption(u"fax-out-col/kvnd-priv-ui-delay-am-pm", k.pszHalf);
    o.Model().GetStringFeature(Path(u"fax-out-col/kvnd-priv-ui-delay-hour")).SetValue(CXString(k.pszHour));
    o.Model().GetStringFeature(Path(u"fax-out-col/kvnd-priv-ui-delay-minute")).SetValue(CXString(k.pszMinute));
    // LOCALE_ITIME holds "1" for a 24-hour clock and "0" for a 12-hour clock. It is overridden
    // before the request, because the first two rows differ in nothing else.
    plat::SetLocaleInfoForTesting(LOCALE_ITIME, k.f24 ? u"1" : u"0");
    // This stays the expectation for send-now, although that row also sets 9, 30 and am: a delay
    // left in the model must not show unless send-at is chosen.
    std::u16string strExpected = T(3363);
    if (k.pszTime != nullptr) {
      CXString cs;
      cs.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(4137)), k.pszTime);
      strExpected = S(cs);
    }
    EXPECT_EQ(o.Request(17), strExpected);
    // The override is not tied to the model, so it has to be undone by hand. The check above is an
    // EXPECT, which does not leave the test on failure, so this line is still reached.
    plat::ResetLocaleInfoForTesting();
  }
}

TEST(UIDataDrivenStringGeneratorTest, LengthRangesAreShownInTheUnitTheirUnitFeatureHolds) {
  const struct {
    const char16_t* pszTrimUnits;      // kvnd-ui-booklet-trim-units
    const char16_t* pszDialogUnits;    // kvnd-ui-trimming-dialog-units
    const char16_t* pszBindUnits;      // kvnd-trim-size-custom-units
    // The bare form is what request 57 gives and follows the booklet trim units; the bracketed
    // form is what request 84 gives and follows the custom trim size units. The first two rows set
    // these two units in opposite ways, which shows that neither request reads the other's unit.
    std::u16string strBare, strBracketed;
    // True where the booklet or the dialog unit of the row is inches. The custom size unit does
    // not count: in the second row it is inches, yet the figures are in millimetres.
    bool fTrimInches;
  } kaCases[] = {
      {u"drv-units-inches", u"drv-units-millimeters", u"drv-units-millimeters", u"3.50 - 12.00\"",
       u"(88.9 - 304.8 %M)", true},
      {u"drv-units-millimeters", u"drv-units-millimeters", u"drv-units-inches", u"88.9 - 304.8 %M",
       u"(3.50 - 12.00\")", false},
      {u"drv-units-millimeters", u"drv-units-inches", u"drv-units-inches", u"88.9 - 304.8 %M",
       u"(3.50 - 12.00\")", true},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(k.strBare.c_str())));
    GeneratorModel o;
    o.Build([](SourceDataIntegratorInterfaces& ro) {
      Supported(ro, u"", {u"finishings-col", u"kvnd-ui-booklet-trim-units", u"kvnd-ui-trimming-dialog-units",
                          u"kvnd-ui-trimming-pad-dialog-units", u"kvnd-trim-size-custom-units"});
      Supported(ro, u"finishings-col", {u"booklet-making", u"perfect-binding", u"trimming-col"});
      Supported(ro, u"finishings-col/booklet-making", {u"booklet-trim-width"});
      Supported(ro, u"finishings-col/perfect-binding", {u"perfect-bind-finished-size-col"});
      Supported(ro, u"finishings-col/perfect-binding/perfect-bind-finished-size-col", {u"perfect-bind-trim-width"});
      Supported(ro, u"finishings-col/trimming-col", {u"trim-final-height"});
      for (const char16_t* psz : {u"kvnd-ui-booklet-trim-units", u"kvnd-ui-trimming-dialog-units",
                                  u"kvnd-ui-trimming-pad-dialog-units", u"kvnd-trim-size-custom-units"})
        Options(ro, psz, {u"drv-units-millimeters", u"drv-units-inches"});
      // The bounds are given in inches and converted for display: 3.5 x 25.4 = 88.9 and 12 x 25.4
      // = 304.8. Inches are shown with two decimals, millimetres with one.
      const Dimension koLow(3.5, Dimension::UNITS_INCHES), koHigh(12.0, Dimension::UNITS_INCHES);
      for (const char16_t* psz : {u"finishings-col/booklet-making/booklet-trim-width",
                                  u"finishings-col/perfect-binding/perfect-bind-finished-size-col/perfect-bind-trim-width",
                                  u"finishings-col/trimming-col/trim-final-height"})
        ro.GetCapabilitiesIntegrator().AddDimensionRangeCapability(Path(psz), koLow, koHigh);
    });
    // Three of the four unit features are set from the row. The pad dialog's unit stays as Options
    // left it, so the millimetre result of the second row relies on it not being inches.
    o.M().SetOption(u"kvnd-ui-booklet-trim-units", k.pszTrimUnits);
    o.M().SetOption(u"kvnd-ui-trimming-dialog-units", k.pszDialogUnits);
    o.M().SetOption(u"kvnd-trim-size-custom-units", k.pszBindUnits);
    // The rows write %M where the millimetre text 2493 belongs. The string is taken by value, so
    // the row itself is not altered.
    const auto fnMm = [](std::u16string str) {
      const size_t kn = str.find(u"%M");
      // The inch strings have no %M and pass through unchanged; calling replace at npos would
      // throw.
      if (kn != std::u16string::npos) str.replace(kn, 2, T(2493));
      return str;
    };
    EXPECT_EQ(o.Request(57), fnMm(k.strBare));
    EXPECT_EQ(o.Request(84), fnMm(k.strBracketed));
    // 68 is in inches as soon as one of its three unit features is.
    const char16_t* kpszLow = k.fTrimInches ? u"3.50" : u"88.9";
    const char16_t* kpszHigh = k.fTrimInches ? u"12.00" : u"304.8";
    CXString cs;
    // Text 4712 takes three figures, the upper bound twice, so all three arguments must be passed
    // in this order.
    cs.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(4712)), kpszLow, kpszHigh, kpszHigh);
    EXPECT_EQ(o.Request(68), S(cs));
  }
}

// The rows follow the order of the rules: job type none gives text 2443, an unspecified tray with
// a normal job gives 659, and when neither holds the text is empty and one failure is reported.
TEST(UIDataDrivenStringGeneratorTest, TheJobRestrictionTextTakesTheFirstRuleThatAppliesAndReportsWhenNoneDoes) {
  const struct {
    const char16_t* pszJobType;  // none: not supported
    // Only null or not null matters here. Any string makes the pass set the tray to
    // VAL_UNSPECIFIED; the characters themselves are not read.
    const char16_t* pszTray;
    ULONGLONG ullExpected;  // 0: ""
  } kaCases[] = {{u"none", nullptr, 2443}, {u"normal-print", u"unspecified", 659}, {u"normal-print", nullptr, 0}};
  for (const auto& k : kaCases) {
    // Clearing comes before the model is built, so a failure reported during the build would count
    // too and upset the rows that expect none.
    recordedreports::ClearReports();
    GeneratorModel o;
    o.Build([&](SourceDataIntegratorInterfaces& ro) {
      Supported(ro, u"", {u"kvnd-job-type", u"kvnd-priv-ui-tray"});
      Options(ro, u"kvnd-job-type", {u"normal-print", u"none"});
      NumOptions(ro, u"kvnd-priv-ui-tray", {DM::VAL_PRIV_UI_TRAY_1, DM::VAL_PRIV_UI_TRAY_2},
                 DM::VAL_PRIV_UI_TRAY_1);
    });
    o.M().SetOption(u"kvnd-job-type", k.pszJobType);
    if (k.pszTray != nullptr) o.M().SetOptionNum(u"kvnd-priv-ui-tray", DM::VAL_UNSPECIFIED);
    EXPECT_EQ(o.Request(33), k.ullExpected != 0 ? T(k.ullExpected) : u"");
    EXPECT_EQ(CountReports(u"X_UNREACHABLE...() Failure!"), k.ullExpected == 0 ? 1u : 0u);
  }
}

TEST(UIDataDrivenStringGeneratorTest, PageRangesAndGuttersShowTheirBoundsAndAnEmptyRangeListIsReported) {
  GeneratorModel o;
  TestGenerator& ro = o.Build([](SourceDataIntegratorInterfaces& r) {
    Supported(r, u"", {u"page-ranges", u"kvnd-booklet-gutter-dimension-x", u"kvnd-booklet-gutter-creep-x"});
    r.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"page-ranges"), 1, 9999);
    // Points: 0 to 36 (the range's bounds are thousandths of a millimetre).
    r.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"kvnd-booklet-gutter-dimension-x"), 0, 12700);
    // 12700 thousandths of a millimetre are 12.7 mm, or half an inch, which is 36 points. Both
    // gutter features get the same bounds, so their texts differ only in the decimals: 0 - 36 and
    // 0.0 - 36.0.
    r.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"kvnd-booklet-gutter-creep-x"), 0, 12700);
  });
  // Cleared after the build, so the counts below cover only the calls to the generator.
  recordedreports::ClearReports();
  // The bounds go in as finished strings, so the caller has to spell out the digit grouping, as in
  // "9,999" for 9999.
  const auto fnPages = [](const char16_t* pszLow, const char16_t* pszHigh) {
    CXString cs;
    cs.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(2253)), pszLow, pszHigh);
    return S(cs);
  };
  EXPECT_EQ(S(ro.generateRangeString(o.Root(), DM::FEAT_PAGE_RANGES)), fnPages(u"1", u"9,999"));
  EXPECT_EQ(S(ro.generateRangeString(o.Root(), DM::FEAT_BOOKLET_GUTTER_DIMENSION_X)),
            u"0 - 36 " + T(3163));
  EXPECT_EQ(S(ro.generateRangeString(o.Root(), DM::FEAT_BOOKLET_GUTTER_CREEP_X)),
            u"0.0 - 36.0 " + T(3163));
  // This must stand before the copies call below, which reports on purpose.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  // Request 6 with feature number 313 gives the same text as the direct call for the creep
  // feature, so both ways must stay in step.
  EXPECT_EQ(o.Request(6, CXString(), 313), u"0.0 - 36.0 " + T(3163));
  // A feature without a range wording gives an empty string and exactly one report that names it,
  // rather than a guessed text.
  EXPECT_EQ(S(ro.generateRangeString(o.Root(), DM::FEAT_COPIES)), u"");
  EXPECT_EQ(CountReports(u"Unhandled feature copies in UIDataDrivenStringGenerator::generateRangeString"), 1u);
  // A capability without ranges: nothing is read past the empty list.
  recordedreports::ClearReports();
  // The argument is a null pointer: both bounds fall back to 0, the format is still filled, and
  // the failed condition is reported once.
  EXPECT_EQ(S(TestGenerator::generatePageRangeString(nullptr)), fnPages(u"0", u"0"));
  EXPECT_EQ(CountReports(u"(apRange->GetNumberOfValues() >= 1)"), 1u);
}

// On the front cover the multi-edit flag wins for both families tried, 8431 and 8433, with text
// 1907. Without it, 8431 gives 4244 with or without a menu item, while 8433 with the tray item
// gives the item's own code, 100.
TEST(UIDataDrivenStringGeneratorTest, TheUnspecifiedWordingFollowsTheListTheFamilyAndTheMultiEditFlag) {
  const struct {
    int iFamily;
    bool fMulti;
    const char16_t* pszContext;  // "" the root
    bool fTrayItem;
    ULONGLONG ullText;
  } kaCases[] = {
      {8432, false, u"", false, 2685},           {8431, false, u"", false, 1860},
      {8432, false, u"separator-sheets", false, 2685}, {8431, true, u"cover-front", false, 1907},
      {8431, false, u"cover-front", false, 4244}, {8433, false, u"cover-front", true, 100},
      {8431, false, u"cover-front", true, 4244},  {8433, true, u"cover-front", false, 1907},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.ullText);
    GeneratorModel o;
    TestGenerator& ro = o.Build([](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"kvnd-printer-controller-family", u"kvnd-priv-ui-special-pages-is-multi-edit", u"cover-front",
                         u"separator-sheets"});
      NumOptions(r, u"kvnd-printer-controller-family",
                 {DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON, DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK}, DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR);
      // Of the lists used as context, only the front cover holds a tray. The separator sheets have
      // none and give 2685, the same as the root does for family 8432.
      Supported(r, u"cover-front", {u"kvnd-priv-ui-tray"});
    });
    o.M().SetOptionNum(u"kvnd-printer-controller-family", k.iFamily);
    o.Model().GetBooleanFeature(Path(u"kvnd-priv-ui-special-pages-is-multi-edit")).SetValue(k.fMulti);
    // An empty context string selects the root without a path lookup. The first character is read
    // directly, so a row must use "" and not null.
    const ListOfFeaturesRef koContext =
        *k.pszContext == 0 ? o.Root() : o.Model().GetListOfFeatures(Path(k.pszContext));
    // The tray menu item: code 100 over the tray feature.
    const UIDynamicMenuItemData koItem(100, 10406, CXString(u"Tray"),
                                       SettingIdentifier(Feat(u"kvnd-priv-ui-tray")));
    EXPECT_EQ(S(ro.generateUnspecifiedString(koContext, false, k.fTrayItem ? &koItem : nullptr)), T(k.ullText));
  }
}

TEST(UIDataDrivenStringGeneratorTest, EllipsesFollowTheMediaTypeAndTokensFillOnlyTheApplicationName) {
  // The two passes differ only in whether media-order-count is supported, which decides the
  // ellipsis for pre-cut tabs. Ordered stock gets it in both passes, and the unlisted value 7000
  // in neither.
  for (bool fTabs : {false, true}) {
    GeneratorModel o;
    TestGenerator& ro = o.Build([&](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"media-col", u"kvnd-application-name"});
      if (fTabs) Supported(r, u"media-col", {u"media-order-count"});
    });
    const CXString kcsText(u"Tabs");
    EXPECT_EQ(S(ro.addEllipsesIfNecessary(o.Root(), kcsText, DM::VAL_MEDIA_TYPE_ORDERED_STOCK)),
              u"Tabs" + T(2575));
    EXPECT_EQ(S(ro.addEllipsesIfNecessary(o.Root(), kcsText, DM::VAL_MEDIA_TYPE_PRE_CUT_TABS)),
              fTabs ? u"Tabs" + T(2575) : u"Tabs");
    EXPECT_EQ(S(ro.addEllipsesIfNecessary(o.Root(), kcsText, static_cast<DataModelIds::tagValueEnum>(7000))), u"Tabs");
    o.Model().GetStringFeature(Path(u"kvnd-application-name")).SetValue(CXString(u"Writer"));
    // Marks are paired from left to right, and an unknown name keeps its marks. In "50% of
    // %APPNAME%" the first pair encloses " of ", which leaves APPNAME with only a closing mark, so
    // the text stays as it is.
    const struct {
      const char16_t* pszIn;
      const char16_t* pszOut;
    } kaTokens[] = {{u"No token", u"No token"},
                    {u"Only % one", u"Only % one"},
                    {u"%APPNAME% and %APPNAME%", u"Writer and Writer"},
                    {u"%APPNAME% keeps %OTHER%", u"Writer keeps %OTHER%"},
                    {u"50% of %APPNAME%", u"50% of %APPNAME%"}};
    for (const auto& k : kaTokens) EXPECT_EQ(S(ro.replaceTokens(u'%', CXString(k.pszIn))), std::u16string(k.pszOut));
  }
}

// A bin's name depends on the product, the output unit, the inserter and the bin together. Bin
// 6386 of FC02 is text 224 without the inserter and 2428 with it; bin 6419 is 4410 on FC03 but
// 4431 on FC01.
TEST(UIDataDrivenStringGeneratorTest, OutputBinsAreNamedAfterTheFinishersOfTheThreeFamilies) {
  const struct {
    const char16_t* pszProduct;
    int iUnit;
    bool fInserter;
    int iValue;
    ULONGLONG ullText;  // 0: none
  } kaCases[] = {
      {u"FA01", 7949, false, 6413, 674},  {u"FA08", 7950, false, 6413, 2686}, {u"FA03", 7798, false, 6403, 0},
      {u"FA03", 7798, false, 6381, 674},  {u"FA03", 7949, false, 8260, 0},    {u"FB02", 7953, false, 6419, 1834},
      {u"FB02", 7798, false, 6419, 0},    {u"FC01", 7826, false, 6386, 0},    {u"FC02", 7825, false, 6386, 224},
      {u"FC02", 7825, true, 6386, 2428},  {u"FC03", 7952, true, 6381, 2907},  {u"FC03", 7952, true, 6421, 4435},
      {u"FC03", 7952, true, 6419, 4410},  {u"FC01", 7960, true, 6423, 4430},  {u"FC01", 7960, true, 6419, 4431},
      {u"X0X0", 7949, false, 6413, 0},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(k.pszProduct)) + " " + std::to_string(k.iValue));
    GeneratorModel o((u"FAMPATH=" + std::u16string(k.pszProduct) + u";").c_str());
    TestGenerator& ro = o.Build([&](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"installable-options-actual-col"});
      Supported(r, u"installable-options-actual-col",
                {u"installable-output-delivery-unit-actual", u"installable-inserter-unit-actual"});
      NumOptions(r, u"installable-options-actual-col/installable-output-delivery-unit-actual", {k.iUnit}, k.iUnit);
      NumOptions(r, u"installable-options-actual-col/installable-inserter-unit-actual",
                 {DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_NOT_INSTALLED, DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_INSTALLED},
                 k.fInserter ? DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_INSTALLED : DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_NOT_INSTALLED);
    });
    // The product alone decides this answer. FA03 with bin 6403 still says true, although the call
    // below finds no name, so callers also need the found flag.
    EXPECT_EQ(ro.requiresFinisherSpecificString(), std::u16string(k.pszProduct) != u"X0X0");
    // It starts as true so that a row without a name passes only if the generator writes false
    // itself.
    bool fFound = true;
    const CXString kcs = ro.generateFinisherSpecificString(static_cast<DataModelIds::tagValueEnum>(k.iValue), fFound);
    EXPECT_EQ(fFound, k.ullText != 0);
    EXPECT_EQ(S(kcs), k.ullText != 0 ? T(k.ullText) : u"");
  }
  // Outside the families the post-fuser inserter alone has a name.
  GeneratorModel o;
  TestGenerator& ro = o.Build([](SourceDataIntegratorInterfaces&) {});
  bool fFound = false;
  // Here the flag starts as false, so the generator has to set it to true. The returned name is
  // checked per product further down.
  ro.generateFinisherSpecificString(DM::VAL_MEDIA_POST_FUSER_INSERTER, fFound);
  EXPECT_TRUE(fFound);
  // The name is the product's own: its inserter, its tray or the generic name.
  const struct {
    const char16_t* pszProduct;
    ULONGLONG ullText;
  } kaInserterNames[] = {{u"PF01", 381}, {u"PF04", 2331}, {u"PF05", 4625}, {u"X0X0", 3064}};
  for (const auto& k : kaInserterNames) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(k.pszProduct)));
    GeneratorModel oProduct((u"FAMPATH=" + std::u16string(k.pszProduct) + u";").c_str());
    TestGenerator& roProduct = oProduct.Build([](SourceDataIntegratorInterfaces&) {});
    bool fNamed = false;
    EXPECT_EQ(S(roProduct.generateFinisherSpecificString(DM::VAL_MEDIA_POST_FUSER_INSERTER, fNamed)), T(k.ullText));
    EXPECT_TRUE(fNamed);
    // The flag is turned against the expected result before each call, because a value left over
    // from the call above would otherwise hide a missing write. The wrap cover inserter has no
    // name for any of the four products.
    fNamed = true;
    EXPECT_EQ(S(roProduct.generateFinisherSpecificString(DM::VAL_MEDIA_WRAP_COVER_INSERTER, fNamed)), u"");
    EXPECT_FALSE(fNamed);
  }
  // A passcode shows as one asterisk per character, never itself.
  EXPECT_EQ(S(UIDataDrivenStringGenerator::generateMultiPasscodeString(CXString(u"Passcode:"), CXString(u"4711"))),
            u"Passcode: ****");
  // An empty passcode gives no asterisks, but the label and the blank after it remain.
  EXPECT_EQ(S(UIDataDrivenStringGenerator::generateMultiPasscodeString(CXString(u"Passcode:"), CXString())), u"Passcode: ");
}

}  // namespace
