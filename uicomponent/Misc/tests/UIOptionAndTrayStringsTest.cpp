// The texts of option, feature-observer and menu-item descriptors, the tray
// names after the device's trays and the fold-type names.
#include <gtest/gtest.h>

#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "StringGeneratorTestModel.h"
#include "UIFeatureObserverData.h"
#include "UIMenuItemData.h"
#include "UINaturalLanguageListMolecule.h"
#include "UIPickOneControlData.h"

namespace {

using namespace stringgentest;
using recordedreports::CountReports;
namespace DM = DataModelIds;

// A menu item with a value and a string request.
class RequestMenuItem : public UIMenuItemBaseData {
 public:
  RequestMenuItem(int iValue, int iRequest) : m_iValue(iValue), m_iRequest(iRequest) {}
  int getValue() const override { return m_iValue; }
  int getStringRequestId() const override { return m_iRequest; }

 private:
  int m_iValue, m_iRequest;
};

void DeliveryUnit(SourceDataIntegratorInterfaces& ro, int iUnit) {
  Supported(ro, u"", {u"installable-options-actual-col"});
  Supported(ro, u"installable-options-actual-col", {u"installable-output-delivery-unit-actual"});
  NumOptions(ro, u"installable-options-actual-col/installable-output-delivery-unit-actual", {iUnit}, iUnit);
}

TEST(UIOptionAndTrayStringsTest, DescriptorsOfEachKindGetTheirRequestsText) {
  GeneratorModel o;
  TestGenerator& ro = o.Build([](SourceDataIntegratorInterfaces&) {});
  recordedreports::ClearReports();
  const ListOfFeaturesRef koRoot = o.Root();
  const std::u16string kstrDisplay = S(ValueId(DM::VAL_MEDIA_TRAY_1).GetDisplayString());
  // No data, no entry for the value, an entry with request 0 and no text.
  EXPECT_EQ(
      S(ro.generateString(koRoot, static_cast<const UIFeatureObserverData*>(nullptr), DM::VAL_MEDIA_TRAY_1)),
      u"");
  const UIFeatureObserverData koData({{7154, 0, 0}, {7153, 0, 0}, {7155, 0, 103}});
  EXPECT_EQ(S(ro.generateString(koRoot, &koData, DM::VAL_MEDIA_TRAY_8)),
            S(ValueId(DM::VAL_MEDIA_TRAY_8).GetDisplayString()));
  EXPECT_EQ(S(ro.generateString(koRoot, &koData, DM::VAL_MEDIA_TRAY_1)), kstrDisplay);
  // The option's own text, even empty.
  EXPECT_EQ(S(ro.generateOptionString(koRoot, DM::VAL_MEDIA_TRAY_1, 0, 0)), u"");
  EXPECT_EQ(S(ro.generateOptionString(koRoot, DM::VAL_MEDIA_TRAY_1, 4085, 0)), T(4085));
  EXPECT_EQ(CountReports(u"Unknown string request enum"), 0u);
  // A request one overload does not handle is reported and gives "".
  EXPECT_EQ(S(ro.generateString(koRoot, &koData, DM::VAL_MEDIA_TRAY_3)), u"");
  EXPECT_EQ(CountReports(u"Unknown string request enum"), 1u);
  const RequestMenuItem koMore(7153, 103);
  EXPECT_EQ(S(ro.generateString(koRoot, &koMore)), T(4891) + u"...");
  // The expiration values.
  const struct {
    int iValue;
    ULONGLONG ullText;
    int iArgument;  // -1: none
  } kaExpirations[] = {{10964, 4543, -1}, {10966, 4548, 10}, {10971, 4127, -1}, {10980, 4550, 10}, {10994, 4550, 24}};
  for (const auto& k : kaExpirations) {
    SCOPED_TRACE(k.iValue);
    CXString cs = TextResourceLoader::LoadStringW(k.ullText);
    if (k.iArgument >= 0) cs.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(k.ullText)), k.iArgument);
    EXPECT_EQ(S(ro.generateOptionString(koRoot, k.iValue, 0, 92)), S(cs));
  }
  recordedreports::ClearReports();
  EXPECT_EQ(S(ro.generateOptionString(koRoot, DM::VAL_DEVICE_LDAP_PRINT_PASSWORD_PROMPT_LDAP_PRINT_PROMPT_EVERY, 0, 92)), u"");
  EXPECT_EQ(CountReports(u"Unknown expiration request enum"), 1u);
}

TEST(UIOptionAndTrayStringsTest, TheBookletMakerAndFinisherTrayRulesFollowTheProductLists) {
  const struct {
    const char16_t* pszProduct;
    int iUnit;
    ULONGLONG ullShort, ullLong, ull107;  // 0: the own text
  } kaCases[] = {
      {u"X0X0", 11264, 3822, 0, 644},
      {u"P2B3", 11264, 3822, 3822, 644},
      {u"P1B0", 8895, 3822, 0, 644},
      {u"P2B1", 8895, 0, 3822, 644},
      {u"P5F0", 11339, 0, 3822, 4797},
      {u"X0X0", 11339, 0, 0, 644},
      {u"X0X0", 8890, 3822, 3822, 644},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(k.pszProduct)) + " " + std::to_string(k.iUnit));
    GeneratorModel o((u"FAMPATH=" + std::u16string(k.pszProduct) + u";").c_str());
    TestGenerator& ro = o.Build([&](SourceDataIntegratorInterfaces& r) { DeliveryUnit(r, k.iUnit); });
    const UIFeatureObserverData koData({{8040, reinterpret_cast<UITextField>(u"Own"), 59}});
    EXPECT_EQ(S(ro.generateString(o.Root(), &koData, DM::VAL_UI_FINSHING_FOLD_1000)),
              k.ullShort != 0 ? T(k.ullShort) : u"Own");
    EXPECT_EQ(
        S(ro.generateOptionString(o.Root(), DM::VAL_UI_FINSHING_FOLD_1000, reinterpret_cast<UITextField>(u"Own"), 59)),
        k.ullLong != 0 ? T(k.ullLong) : u"Own");
    EXPECT_EQ(S(ro.generateOptionString(o.Root(), DM::VAL_UI_FINSHING_FOLD_1000, 0, 107)), T(k.ull107));
  }
}

TEST(UIOptionAndTrayStringsTest, TraysAreNamedAfterTheDeviceTrayTheyStandFor) {
  GeneratorModel o;
  TestGenerator& ro = o.Build([](SourceDataIntegratorInterfaces& r) {
    Supported(r, u"", {u"media-col", u"kvnd-priv-ui-tray", u"input-trays-col"});
    Supported(r, u"media-col", {u"input-tray"});
    Supported(r, u"input-trays-col", {u"tray-name", u"tray-feed-allowable"});
    NumOptions(r, u"media-col/input-tray", {DM::VAL_MEDIA_TRAY_1, DM::VAL_MEDIA_TRAY_2}, DM::VAL_MEDIA_TRAY_1);
    NumOptions(r, u"kvnd-priv-ui-tray", {DM::VAL_PRIV_UI_TRAY_1, DM::VAL_PRIV_UI_TRAY_2},
               DM::VAL_PRIV_UI_TRAY_1);
    NumOptions(r, u"input-trays-col/tray-name", {DM::VAL_MEDIA_TRAY_1, DM::VAL_MEDIA_TRAY_2}, 0);
    NumOptions(r, u"input-trays-col/tray-feed-allowable", {DM::VAL_TRAY_FEED_MANUAL, DM::VAL_TRAY_FEED_MANUAL_CHECK}, 0);
  });
  recordedreports::ClearReports();
  // Private trays the device does not offer, mapped or not.
  EXPECT_EQ(S(ro.GetInputTrayDisplayString(10415, true)), T(3480));
  EXPECT_EQ(S(ro.GetInputTrayDisplayString(10406, true)), T(4085));
  EXPECT_EQ(S(ro.GetInputTrayDisplayString(10406, false)),
            S(ProductStringLoader(o.M().Product()).GetStringForValue(DM::VAL_PRIV_UI_TRAY_1)));
  EXPECT_EQ(S(ro.GetInputTrayDisplayString(7151, false)), T(1130));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  // The look-up of a tray that stands for none.
  EXPECT_EQ(static_cast<int>(ro.LookupTray(DM::VAL_MEDIA_BYPASS_TRAY)), 5001);
  EXPECT_EQ(CountReports(u"Unhandled tray"), 1u);
  EXPECT_EQ(CountReports(u"in UIDataDrivenStringGenerator::lookupTray"), 1u);
  EXPECT_TRUE(TestGenerator::IsManualFeedPrivateTray(DM::VAL_PRIV_UI_TRAY_MANUAL_FEED));
  EXPECT_FALSE(TestGenerator::IsManualFeedPrivateTray(DM::VAL_PRIV_UI_TRAY_BYPASS));
  // The device's tray 1 allows a manual feed.
  const ListOfFeaturesRef koTray = o.Model().GetListOfValues(Path(u"input-trays-col")).CreateListOfFeatures();
  koTray.GetOptionFeature(Feat(u"tray-name")).SetValue(ValueId(DM::VAL_MEDIA_TRAY_1), true, false);
  koTray.GetListOfValues(Feat(u"tray-feed-allowable"))
      .CreateOptionFeature()
      .SetValue(ValueId(DM::VAL_TRAY_FEED_MANUAL_CHECK), true, false);
  EXPECT_EQ(S(ro.GetInputTrayDisplayString(7153, false)), T(3480));
  // Request 26 names the current value of the feature asked.
  EXPECT_EQ(o.Request(26, CXString(), 2087), T(3480));
}

TEST(UIOptionAndTrayStringsTest, FoldNamesFollowTheFoldTypesOffered) {
  const struct {
    std::vector<int> viFolds;  // empty: no fold feature
    bool fBooklet;
    ULONGLONG ullC, ullZ, ullBi;
  } kaCases[] = {
      {{8040}, false, 3204, 2225, 3563},
      {{8040, 8044, 8041, 8045}, false, 4135, 2624, 3563},
      {{8068, 8041}, true, 3204, 2225, 1824},
      {{}, true, 0, 0, 3563},
  };
  for (const auto& k : kaCases) {
    GeneratorModel o;
    o.Build([&](SourceDataIntegratorInterfaces& r) {
      if (!k.viFolds.empty()) {
        Supported(r, u"", {u"kvnd-ui-finshing-fold"});
        NumOptions(r, u"kvnd-ui-finshing-fold", k.viFolds, 0);
      }
      if (k.fBooklet) {
        Supported(r, u"", {u"kvnd-ui-finshing-booklet"});
        NumOptions(r, u"kvnd-ui-finshing-booklet", {DM::VAL_UI_FINSHING_BOOKLET_LAYOUT}, 0);
      }
    });
    recordedreports::ClearReports();
    const auto fnOr = [](ULONGLONG ull) { return ull != 0 ? T(ull) : u""; };
    EXPECT_EQ(S(UIDataDrivenStringGenerator::GetCFoldDisplayString(o.Model())), fnOr(k.ullC));
    EXPECT_EQ(S(UIDataDrivenStringGenerator::GetZFoldDisplayString(o.Model())), fnOr(k.ullZ));
    EXPECT_EQ(S(UIDataDrivenStringGenerator::GetBiFoldMultipleDisplayString(o.Model())), fnOr(k.ullBi));
    EXPECT_EQ(CountReports(u"as feature is not supported"), k.viFolds.empty() ? 2u : 0u);
  }
}

}  // namespace

namespace {

TEST(UIOptionAndTrayStringsTest, ADefinitionsOptionUsesItsStringRequestWhenItHasOne) {
  GeneratorModel o;
  TestGenerator& ro = o.Build([](SourceDataIntegratorInterfaces& r) {
    Supported(r, u"", {u"kvnd-ui-finshing-booklet"});
    NumOptions(r, u"kvnd-ui-finshing-booklet", {DM::VAL_UI_FINSHING_BOOKLET_LAYOUT}, 0);
  });
  const UIOptionDataRecord koPlain{7153, 0, 0, 0, 0, 0, 0};
  const UIOptionDataRecord koRequest{7153, 0, 0, 0, 0, 0, 0, 70};
  // Without a request: the value's display string (the product's first).
  const CXString kcsProduct = ProductStringLoader(o.M().Product()).GetStringForValue(DM::VAL_MEDIA_TRAY_1);
  EXPECT_EQ(S(ro.generateString(o.Root(), UIOptionData(&koPlain))),
            kcsProduct.IsEmpty() ? S(ValueId(DM::VAL_MEDIA_TRAY_1).GetDisplayString()) : S(kcsProduct));
  EXPECT_EQ(S(ro.generateString(o.Root(), UIOptionData(&koRequest))), T(4166));
}

}  // namespace

namespace {

TEST(UIOptionAndTrayStringsTest, AColourMenuItemNamesTheChosenColourWithItsModifier) {
  GeneratorModel o;
  TestGenerator& ro = o.Build([](SourceDataIntegratorInterfaces& r) {
    Supported(r, u"", {u"kvnd-priv-nl-colors"});
    NumOptions(r, u"kvnd-priv-nl-colors",
               {DM::VAL_PRIV_NL_COLORS_COLORS, DM::VAL_PRIV_NL_COLORS_PINK, DM::VAL_PRIV_NL_COLORS_BLACK}, 0);
  });
  const RequestMenuItem koLight(10488, 75), koNone(5001, 75);
  // Without a colour: text 3136.
  EXPECT_EQ(S(ro.generateString(o.Root(), &koLight)), T(3136));
  o.M().SetOptionNum(u"kvnd-priv-nl-colors", DM::VAL_PRIV_NL_COLORS_PINK);
  EXPECT_EQ(
      S(ro.generateString(o.Root(), &koLight)),
      S(UINaturalLanguageListMolecule::getColorPhrase(DM::VAL_PRIV_NL_COLORS_PINK, DM::VAL_PRIV_NL_MODIFIER_LIGHT)));
  EXPECT_EQ(S(ro.generateString(o.Root(), &koNone)),
            S(UINaturalLanguageListMolecule::getColorPhrase(DM::VAL_PRIV_NL_COLORS_PINK, DM::VAL_UNSPECIFIED)));
  EXPECT_NE(S(ro.generateString(o.Root(), &koLight)), S(ro.generateString(o.Root(), &koNone)));
}

}  // namespace

namespace {

// The colour option of the definition (request 23): the colour word, or the
// enhanced-quality word on a Tarvos controller that prints no colour.
TEST(UIOptionAndTrayStringsTest, TheColourOptionIsWordedAfterTheControllerAndItsColourSupport) {
  const struct {
    int iFamily;
    int iColor;  // -1: "color-supported" not offered
    ULONGLONG ullText;
  } kCases[] = {{8434, 0, 4227}, {8430, 1, 4227}, {8430, 0, 789}, {8430, -1, 4227}};
  const UIOptionDataRecord koColour{5970, reinterpret_cast<UITextField>(u"Colour"), 0, 0, 0, 0, 0, 23};
  for (const auto& k : kCases) {
    SCOPED_TRACE(::testing::Message() << k.iFamily << " " << k.iColor);
    GeneratorModel o;
    TestGenerator& ro = o.Build([&](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"kvnd-printer-controller-family"});
      if (k.iColor >= 0) Supported(r, u"", {u"color-supported"});
      NumOptions(r, u"kvnd-printer-controller-family", {DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE},
                 DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS);
    });
    o.M().SetOptionNum(u"kvnd-printer-controller-family", k.iFamily);
    if (k.iColor >= 0) o.Model().GetBooleanFeature(Path(u"color-supported")).SetValue(k.iColor != 0);
    recordedreports::ClearReports();
    EXPECT_EQ(S(ro.generateString(o.Root(), UIOptionData(&koColour))), T(k.ullText));
    EXPECT_EQ(CountReports(u"Unknown string request enum"), 0u);
  }
}

}  // namespace
