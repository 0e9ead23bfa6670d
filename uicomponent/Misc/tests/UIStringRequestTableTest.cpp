// The request table of the string generator over one model, and the option
// rules that follow the product, the controller family and the settings.
#include <gtest/gtest.h>

#include <functional>

#include "BooleanFeatureRef.h"
#include "CurrentBuildDriverVersion.h"
#include "DimensionFeatureRef.h"
#include "FeatureIdList.h"
#include "IntegerFeatureRef.h"
#include "MediaHandler.h"
#include "PageSize.h"
#include "PageSizeDictionaryEntry.h"
#include "StringFeatureRef.h"
#include "StringGeneratorTestModel.h"
#include "UIFeatureObserverData.h"
#include "UIMenuItemData.h"

namespace {

using namespace stringgentest;
namespace DM = DataModelIds;

// Loads a text and leaves the formatting to the caller's function, since the arguments differ from
// row to row: a string in some, two integers in others. The expected value thus follows the loaded
// translation and is not tied to its wording.
std::u16string Formatted(ULONGLONG ull, std::function<void(CXString&, const CXString&)> fn) {
  CXString cs;
  fn(cs, TextResourceLoader::LoadStringW(ull));
  return S(cs);
}

// Declares what the request test needs. The four values that select a branch are parameters, so
// two models that differ in nothing else can take different branches of the same requests.
void RequestFacts(SourceDataIntegratorInterfaces& ro, int iPdl, int iBranding, int iFamily, int iJobType) {
  Supported(ro, u"", {u"kvnd-login-name", u"kvnd-media-size-custom-name", u"kvnd-priv-ui-new-name", u"kvnd-priv-ui-temp-string",
                      u"kvnd-driver-pdl", u"pad-printing", u"copies", u"adjust-lightness", u"web-link-support-branding",
                      u"kvnd-printer-controller-family", u"kvnd-priv-ui-al-job-type", u"kvnd-application-name"});
  Supported(ro, u"pad-printing", {u"kvnd-priv-ui-number-of-pads"});
  // The bounds reappear in the expected texts: request 55 is formatted with 1 and 40, and request
  // 71 ends with 999, the upper bound of the copies.
  ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"pad-printing/kvnd-priv-ui-number-of-pads"), 1, 40);
  ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"copies"), 1, 999);
  ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"adjust-lightness"), -100, 100);
  // The list holds the options on offer and the last argument is the one the model starts with.
  // The same holds for the calls below.
  NumOptions(ro, u"kvnd-driver-pdl", {DM::VAL_DRIVER_PDL_PCLXL, DM::VAL_DRIVER_PDL_PS}, iPdl);
  NumOptions(ro, u"web-link-support-branding", {DM::VAL_WEB_LINK_SUPPORT_BRANDING_GLINTER_SMART, DM::VAL_WEB_LINK_SUPPORT_BRANDING_SMART_TALLORIN}, iBranding);
  NumOptions(ro, u"kvnd-printer-controller-family",
             {DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE,
              DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK},
             iFamily);
  NumOptions(ro, u"kvnd-priv-ui-al-job-type",
             {DM::VAL_PRIV_UI_AL_JOB_TYPE_COMPLEX_JOB, DM::VAL_PRIV_UI_AL_JOB_TYPE_REPEATED_JOB},
             iJobType);
}

// The values are set after the generator is built, so a generator that stored them at construction
// would fail most of the rows with names in them. The second half repeats some requests over a
// model with other settings to reach their other branches.
TEST(UIStringRequestTableTest, RequestsReadTheModelAtTheMomentOfTheCall) {
  GeneratorModel o(u"FAMPATH=S1P0;CONTROLLERFAMILY=W;");
  o.Build(
      [](SourceDataIntegratorInterfaces& ro) { RequestFacts(ro, 7363, 9831, DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK, 11334); });
  // Each string returns in one row: "jane" in request 19, "Card" in 20, "Mine" in 21, "Temp" in 25
  // and "Writer" in 104.
  for (const auto& k : {std::pair{u"kvnd-login-name", u"jane"}, std::pair{u"kvnd-media-size-custom-name", u"Card"},
                        std::pair{u"kvnd-priv-ui-new-name", u"Mine"}, std::pair{u"kvnd-priv-ui-temp-string", u"Temp"},
                        std::pair{u"kvnd-application-name", u"Writer"}})
    o.Model().GetStringFeature(Path(k.first)).SetValue(CXString(k.second));
  // Three pads are the first number in the text of request 71.
  o.Model().GetIntegerFeature(Path(u"pad-printing/kvnd-priv-ui-number-of-pads")).SetValue(3);
  const struct {
    // The feature number matters only to some requests, and rows that don't depend on it pass 1.
    // Request 100 does depend on it: in the second model 652, 1098 and 120 give three different
    // texts.
    int iRequest, iFeature;
    std::u16string strExpected;
  } kaCases[] = {
      {10, 1, Formatted(1821, [](CXString& r, const CXString& f) { r.Format(f, gkszCurrentBuildDriverVersionText); })},
      {11, 1, Formatted(4825, [](CXString& r, const CXString& f) { r.Format(f, u"2000"); })},
      {19, 1, T(4317) + u" jane"},
      {20, 1, Formatted(4185, [](CXString& r, const CXString& f) { r.Format(f, u"Card"); })},
      {21, 1, Formatted(467, [](CXString& r, const CXString& f) { r.Format(f, u"Mine"); })},
      {25, 1, u"Temp"},
      {29, 1, T(2295)},
      {55, 1, Formatted(4252, [](CXString& r, const CXString& f) { r.Format(f, 1, 40); })},
      {58, 1, T(1073)},
      {66, 1, T(1557)},
      {71, 1, Formatted(325, [](CXString& r, const CXString& f) { r.Format(f, 3, 999); })},
      // A model without the passcode's rules: 0 to 12 digits.
      {72, 638, Formatted(1229, [](CXString& r, const CXString& f) { r.Format(f, 0, 12); })},
      {73, 1, T(4562)},
      {74, 1, T(4563)},
      {81, 1, T(1995)},
      {93, 120, u"Own " + T(4579)},
      {100, 652, T(4844)},
      {104, 1, u"Settings of Writer"},
      {105, 1, T(4886) + u":"},
      {106, 1, T(4935)},
  };
  // Every request is handed the text "Own", but among the literals above only that of request 93
  // contains it, followed by a space and text 4579. The other requests replace the text they are
  // given.
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iRequest);
    EXPECT_EQ(o.Request(k.iRequest, CXString(u"Own"), k.iFeature), k.strExpected);
  }
  // The copyright line's year is the text "2000", whatever the translation's wording.
  EXPECT_NE(o.Request(11, CXString(u"Own"), 1).find(u"2000"), std::u16string::npos);
  // The other branches of the same rules.
  GeneratorModel oOther;
  // Same features, other driver language, branding, family and job type. Request 29 changes from
  // text 2295 to 1988, 81 from 1995 to 2829, and 100 for feature 652 from 4844 to 3258.
  oOther.Build(
      [](SourceDataIntegratorInterfaces& ro) { RequestFacts(ro, 7360, 9830, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, 11335); });
  const struct {
    int iRequest, iFeature;
    ULONGLONG ullText;
  } kaOthers[] = {{29, 1, 1988}, {73, 1, 3537}, {74, 1, 4010}, {81, 1, 2829},
                  {100, 652, 3258}, {100, 1098, 4907}, {100, 120, 4706}, {106, 1, 4934}};
  for (const auto& k : kaOthers) {
    SCOPED_TRACE(k.iRequest);
    EXPECT_EQ(oOther.Request(k.iRequest, CXString(u"Own"), k.iFeature), T(k.ullText));
  }
}

// Facts for the option rules. The family is a parameter because many rules branch on it; the rest
// of the state is the same for every row, so a change here reaches the whole table.
void OptionFacts(SourceDataIntegratorInterfaces& ro, int iFamily, bool fTonerSaver) {
  Supported(ro, u"", {u"kvnd-printer-controller-family", u"kvnd-driver-pdl", u"kvnd-booklet", u"color-supported",
                      u"kvnd-staple-position", u"kvnd-image-assist-threshold", u"installable-options-actual-col"});
  // The feature is left undeclared when the flag is false, which differs from declaring it and
  // turning it off: the toner-saving label depends on whether the model supports it.
  if (fTonerSaver) Supported(ro, u"", {u"toner-saver"});
  Supported(ro, u"installable-options-actual-col",
            {u"installable-hold-for-authentication-actual", u"installable-high-capacity-feeder-actual"});
  NumOptions(ro, u"kvnd-printer-controller-family",
             {DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE}, iFamily);
  NumOptions(ro, u"kvnd-driver-pdl", {DM::VAL_DRIVER_PDL_PCLXL, DM::VAL_DRIVER_PDL_PS}, DM::VAL_DRIVER_PDL_PCLXL);
  NumOptions(ro, u"kvnd-staple-position",
             {DM::VAL_STAPLE_POSITION_FRONT, DM::VAL_STAPLE_POSITION_REAR}, 0);
  NumOptions(ro, u"kvnd-image-assist-threshold",
             {DM::VAL_IMAGE_ASSIST_THRESHOLD_DISABLED, DM::VAL_IMAGE_ASSIST_THRESHOLD_25,
              DM::VAL_IMAGE_ASSIST_THRESHOLD_100, DM::VAL_IMAGE_ASSIST_THRESHOLD_255},
             DM::VAL_IMAGE_ASSIST_THRESHOLD_25);
  NumOptions(ro, u"installable-options-actual-col/installable-hold-for-authentication-actual",
             {DM::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_PIN, DM::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID}, DM::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID);
  NumOptions(ro, u"installable-options-actual-col/installable-high-capacity-feeder-actual",
             {DM::VAL_INSTALLABLE_HIGH_CAPACITY_FEEDER_ACTUAL_NOT_INSTALLED, DM::VAL_INSTALLABLE_HIGH_CAPACITY_FEEDER_ACTUAL_HCF, DM::VAL_INSTALLABLE_HIGH_CAPACITY_FEEDER_ACTUAL_HCF_OVERSIZED}, DM::VAL_INSTALLABLE_HIGH_CAPACITY_FEEDER_ACTUAL_NOT_INSTALLED);
  // Colour is off and booklet is on from the start, written to the default settings while the
  // model is still being built.
  ro.GetDefaultSettings().GetBooleanFeature(Feat(u"color-supported")).SetValue(false);
  ro.GetDefaultSettings().GetBooleanFeature(Feat(u"kvnd-booklet")).SetValue(true);
}

// Shows that a rule can depend on product, family or both. Request 30 is empty for family 8431.
// For 8433 it is text 1199 on P7S2 and 3968 on P8C4, and on X0X0 the option keeps its own text.
TEST(UIStringRequestTableTest, OptionRulesFollowTheFamilyTheProductAndTheSettings) {
  // A text field can carry a pointer to a literal string. The literal has static storage, so the
  // pointer stays valid for every row.
  const UITextField kOwn = reinterpret_cast<UITextField>(u"Own");
  const struct {
    const char16_t* pszProduct;
    int iFamily;
    int iOverload;  // 0 observer entry, 1 option
    // The value is 0 where the rule doesn't look at it. Request 102 does: on P6T0 the value 11310
    // gives text 4911 and 11329 gives 4930.
    int iRequest, iValue;
    std::u16string strExpected;  // "%T" + id: the text
    // A nonzero id takes precedence over strExpected. With 0 the literal counts, so an empty one
    // states that the option must have no text at all, and "Own" that its text passes through
    // unchanged.
    ULONGLONG ullText;
  } kaCases[] = {
      {u"X0X0", 8430, 1, 23, 0, u"", 789},   {u"X0X0", 8431, 1, 23, 0, u"", 4227}, {u"X0X0", 8431, 1, 30, 0, u"", 0},
      {u"P7S2", 8433, 1, 30, 0, u"", 1199},  {u"P8C4", 8433, 1, 30, 0, u"", 3968}, {u"X0X0", 8433, 1, 30, 0, u"Own", 0},
      {u"X0X0", 8433, 1, 34, 0, u"Own", 0},  {u"X0X0", 8431, 1, 35, 0, u"", 0},    {u"PCF2", 8431, 1, 36, 0, u"", 453},
      {u"X0X0", 8431, 1, 36, 0, u"Own", 0},  {u"PDL0", 8431, 1, 38, 0, u"", 3413}, {u"X0X0", 8433, 1, 41, 0, u"", 0},
      {u"X0X0", 8431, 0, 42, 0, u"", 1621},  {u"X0X0", 8431, 1, 44, 0, u"", 2398}, {u"X0X0", 8431, 1, 45, 0, u"", 3680},
      {u"X0X0", 8431, 1, 18, 0, u"", 3451},  {u"X0X0", 8431, 1, 70, 0, u"", 3632}, {u"X0X0", 8431, 1, 78, 0, u"", 1169},
      {u"X0X0", 8431, 1, 79, 0, u"", 1266},  {u"X0X0", 8431, 1, 80, 0, u"", 746},  {u"P6T0", 8431, 0, 101, 0, u"", 4844},
      {u"X0X0", 8431, 0, 101, 0, u"", 3187}, {u"P6T0", 8431, 0, 102, 11310, u"", 4911},
      {u"P6T0", 8431, 0, 102, 11329, u"", 4930}, {u"X0X0", 8431, 0, 102, 11310, u"", 0},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(k.pszProduct)) + " " + std::to_string(k.iRequest));
    // The product is part of the string the model is constructed from, so each row needs a model
    // of its own.
    GeneratorModel o((u"FAMPATH=" + std::u16string(k.pszProduct) + u";CONTROLLERFAMILY=W;").c_str());
    TestGenerator& ro = o.Build([&](SourceDataIntegratorInterfaces& r) { OptionFacts(r, k.iFamily, false); });
    const std::u16string kstrExpected = k.ullText != 0 ? T(k.ullText) : k.strExpected;
    if (k.iOverload == 1) {
      EXPECT_EQ(S(ro.generateOptionString(o.Root(), k.iValue, kOwn, k.iRequest)), kstrExpected);
    } else {
      // The observer form doesn't receive the request number directly. It has to find the entry
      // for the value first and take the text and the request from it, so the list holds one entry
      // with the value of the row.
      const UIFeatureObserverData koData({{k.iValue, kOwn, k.iRequest}});
      EXPECT_EQ(S(ro.generateString(o.Root(), &koData, static_cast<DM::tagValueEnum>(k.iValue))), kstrExpected);
    }
  }
  // The toner-saving label.
  for (const auto& k : {std::tuple{true, 8430, 1337}, std::tuple{false, 8431, 1337}, std::tuple{false, 8433, 4022}}) {
    GeneratorModel o;
    TestGenerator& ro = o.Build([&](SourceDataIntegratorInterfaces& r) { OptionFacts(r, std::get<1>(k), std::get<0>(k)); });
    EXPECT_EQ(S(ro.GetDraftModeOrTonerSaverString()), T(std::get<2>(k)));
    // Request 62 has to give the same label as the direct call, so the two ways to this text can't
    // drift apart.
    EXPECT_EQ(o.Request(62), T(std::get<2>(k)));
  }
}

}  // namespace

namespace {

// The given unit is both the only option and the selected one, so the model has exactly this
// output unit. The family is fixed, which leaves unit and product as the things that vary between
// rows.
void FinisherFacts(SourceDataIntegratorInterfaces& ro, int iUnit) {
  Supported(ro, u"", {u"installable-options-actual-col", u"kvnd-ui-finshing-fold", u"kvnd-priv-ui-zevoze-old-phonebook-location",
                      u"kvnd-priv-ui-zevoze-moved-phonebook-location", u"kvnd-priv-ui-zevoze-new-phonebook-location",
                      u"kvnd-printer-controller-family"});
  Supported(ro, u"installable-options-actual-col", {u"installable-output-delivery-unit-actual"});
  NumOptions(ro, u"installable-options-actual-col/installable-output-delivery-unit-actual", {iUnit}, iUnit);
  NumOptions(ro, u"kvnd-ui-finshing-fold", {DM::VAL_UI_FINSHING_FOLD_1000, DM::VAL_UI_FINSHING_FOLD_1005, DM::VAL_UI_FINSHING_FOLD_1001}, 0);
  NumOptions(ro, u"kvnd-printer-controller-family", {DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON},
             DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON);
}

// Looks at rules that combine the output unit with the product. With unit 7798, request 31 gives
// 2037 on P9L2, 1199 on PAS1 and the option's own text on X0X0. Unit 7866 gives 1199 for request
// 31 but 3968 for request 32.
TEST(UIStringRequestTableTest, FinisherOutputFoldAndPhoneBookRulesOfTheOptions) {
  const UITextField kOwn = reinterpret_cast<UITextField>(u"Own");
  // This own text is itself a format: request 15 puts the phone book location in place of the %s.
  const UITextField kFormat = reinterpret_cast<UITextField>(u"Book at %s");
  const struct {
    const char16_t* pszProduct;
    int iUnit, iRequest, iValue;
    UITextField text;
    ULONGLONG ullText;  // 0: the own text
    // Has to be set in each row whose id is 0, because a std::u16string is then built from it and
    // that must not be done from a null pointer. In the other rows it is not read.
    const char16_t* pszOwn;
  } kaCases[] = {
      {u"P9L2", 7798, 31, 0, kOwn, 2037, nullptr},       {u"PAS1", 7798, 31, 0, kOwn, 1199, nullptr},
      {u"X0X0", 8888, 31, 0, kOwn, 3968, nullptr},       {u"X0X0", 8897, 31, 0, kOwn, 0, u"Own"},
      {u"PBG0", 8897, 31, 0, kOwn, 3968, nullptr},       {u"X0X0", 7866, 31, 0, kOwn, 1199, nullptr},
      {u"X0X0", 7798, 31, 0, kOwn, 0, u"Own"},           {u"X0X0", 7866, 32, 0, kOwn, 3968, nullptr},
      {u"X0X0", 7798, 32, 0, kOwn, 3158, nullptr},       {u"X0X0", 8890, 59, 8039, kOwn, 2748, nullptr},
      {u"P5F0", 11341, 108, 0, kOwn, 4798, nullptr},     {u"X0X0", 11341, 108, 0, kOwn, 2315, nullptr},
      {u"X0X0", 7798, 50, 0, kOwn, 4135, nullptr},       {u"X0X0", 7798, 49, 0, kOwn, 2225, nullptr},
      {u"X0X0", 7798, 15, 0, kFormat, 0, u"Book at C:\\Moved"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(k.pszProduct)) + " " + std::to_string(k.iRequest));
    GeneratorModel o((u"FAMPATH=" + std::u16string(k.pszProduct) + u";CONTROLLERFAMILY=W;").c_str());
    TestGenerator& ro = o.Build([&](SourceDataIntegratorInterfaces& r) { FinisherFacts(r, k.iUnit); });
    // Only the moved location gets a value. The old and the new one are supported but stay unset,
    // so the path in the result of request 15 can come from this feature alone.
    o.Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-moved-phonebook-location")).SetValue(CXString(u"C:\\Moved"));
    EXPECT_EQ(S(ro.generateOptionString(o.Root(), k.iValue, k.text, k.iRequest)),
              k.ullText != 0 ? T(k.ullText) : std::u16string(k.pszOwn));
  }
  // The menu items' fold texts follow the family alone.
  GeneratorModel o;
  TestGenerator& ro = o.Build([](SourceDataIntegratorInterfaces& r) { FinisherFacts(r, 7798); });
  // A menu item reduced to its request id. The base class supplies everything else, so the text
  // can follow only from the id and the model.
  class FoldItem : public UIMenuItemBaseData {
   public:
    explicit FoldItem(int i) : m_i(i) {}
    int getStringRequestId() const override { return m_i; }

   private:
    int m_i;
  };
  // The same ids as in two option rows above, but with other texts: as menu items 49 and 50 give
  // 1098 and 2110, as options 2225 and 4135. The two overloads must keep their rules apart.
  const FoldItem koZ(49), koC(50);
  EXPECT_EQ(S(ro.generateString(o.Root(), &koZ)), T(1098));
  EXPECT_EQ(S(ro.generateString(o.Root(), &koC)), T(2110));
}

}  // namespace

namespace {

// Request 8 returns the printer name as it stands and request 9 places it in text 1501. Request 28
// turns the custom width and length into a size name and places that in text 545.
TEST(UIStringRequestTableTest, ThePrinterNameAndTheCustomSizeName) {
  GeneratorModel o;
  o.Build([](SourceDataIntegratorInterfaces& ro) {
    Supported(ro, u"", {u"kvnd-printer-name", u"kvnd-media-size-custom-width", u"kvnd-media-size-custom-length",
                        u"kvnd-media-size-custom-units"});
    // The printer name is an option feature with no listed options, so a name can be set only
    // because user-defined values are allowed for it.
    ro.GetCapabilitiesIntegrator().AddFeatureSupportingUserDefinedValuesCapability(SettingIdentifier(), Feat(u"kvnd-printer-name"),
                                                                                   true);
    // Inches are selected here, the dimensions below are given in inches, and the expected size is
    // asked for in inches. All three have to be changed together.
    Options(ro, u"kvnd-media-size-custom-units", {u"drv-units-millimeters", u"drv-units-inches"}, u"drv-units-inches");
  });
  o.Model().GetOptionFeature(Path(u"kvnd-printer-name")).SetValue(CXString(u"Office Printer"), true);
  EXPECT_EQ(o.Request(8), u"Office Printer");
  CXString cs;
  cs.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(1501)), u"Office Printer");
  EXPECT_EQ(o.Request(9), S(cs));
  const Dimension koWidth(8.5, Dimension::UNITS_INCHES), koLength(11.0, Dimension::UNITS_INCHES);
  o.Model().GetDimensionFeature(Path(u"kvnd-media-size-custom-width")).SetValue(koWidth);
  o.Model().GetDimensionFeature(Path(u"kvnd-media-size-custom-length")).SetValue(koLength);
  // The expected size comes from the dictionary's own function, so the test doesn't depend on how
  // the name is written. What it checks is that the request passes on the width, the length and
  // the unit of the model.
  const CXString kcsSize =
      PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(koWidth, koLength, Val(u"kvnd-media-size-custom-units", u"drv-units-inches"), true);
  // With an empty size name the comparison below could succeed without any size in the text, so
  // the test stops here in that case.
  ASSERT_FALSE(kcsSize.IsEmpty());
  cs.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(545)), static_cast<LPCWSTR>(kcsSize));
  EXPECT_EQ(o.Request(28), S(cs));
}

}  // namespace

namespace {

// Request 27 uses text 545 as the custom size does, but the name comes from the media handler's
// page size for the effective option and not from a width and a length.
TEST(UIStringRequestTableTest, TheEffectivePageSizeIsNamedByTheMediaHandler) {
  GeneratorModel o;
  o.Build([](SourceDataIntegratorInterfaces& ro) {
    // The option lies three levels deep, and each level is declared under its parent, down to the
    // size option itself.
    Supported(ro, u"", {u"kvnd-effective-col"});
    Supported(ro, u"kvnd-effective-col", {u"media-col"});
    Supported(ro, u"kvnd-effective-col/media-col", {u"kvnd-media-size-option"});
    // The selected size is the second of the two, so a request that merely took the first option
    // would be noticed.
    NumOptions(ro, u"kvnd-effective-col/media-col/kvnd-media-size-option",
               {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL}, DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL);
  });
  // The name as the model's media handler gives it for the effective size.
  const CXString kcsName =
      o.M().Interfaces().GetMediaHandler().GetPageSize(ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL)).GetDisplayString();
  CXString cs;
  cs.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(545)), static_cast<LPCWSTR>(kcsName));
  EXPECT_EQ(o.Request(27), S(cs));
}

}  // namespace
