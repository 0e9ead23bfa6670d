/*
 * Exercises the colour handler from start-up to its dialogs: which private features it adds, how
 * colour components are converted, how custom colour numbers and highlight options follow each
 * other, and when rendering intents and colour balance still count. ColorFacts supplies the device
 * side and small readers fetch values back. Two data sources write during start-up, where their
 * place before or after the handler in Build's list matters. The dialog tests set a custom number,
 * clear its specified mark, let DialogLauncher answer each dialog from a callback, and compare the
 * highlight option's text before and after.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BooleanFeatureRef.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "HandlerDialogLauncher.h"
#include "HandlerTestModel.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "ListOfFeaturesRef.h"
#include "UIColorHandler.h"
#include "UIExceptionsAndInsertsDataSource.h"
#include "UiPopupMenus.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// The custom highlight colour and the colour features around it; without
// the collection the device has no custom highlight colour.
void ColorFacts(SourceDataIntegratorInterfaces& ro, bool fCustom) {
  Supported(ro, u"", {u"highlight-map-color", u"highlight-colorant", u"adjust-cyan-red", u"kvnd-priv-ui-zid-color-options-prn-def",
                      u"rendering-intent-text", u"rendering-intent-graphics", u"rendering-intent-images"});
  if (fCustom) {
    Supported(ro, u"", {u"highlight-map-color-custom-col"});
    Supported(ro, u"highlight-map-color-custom-col", {u"color-srgb-col", u"color-hsv-col"});
    Supported(ro, u"highlight-map-color-custom-col/color-srgb-col", {u"color-srgb-red", u"color-srgb-green", u"color-srgb-blue"});
    Supported(ro, u"highlight-map-color-custom-col/color-hsv-col", {u"color-hsv-hue", u"color-hsv-saturation", u"color-hsv-value"});
  }
  Options(ro, u"highlight-map-color", {u"red", u"blue"});
  Options(ro, u"highlight-colorant", {u"red", u"blue"});
  for (const char16_t* p : {u"rendering-intent-text", u"rendering-intent-graphics", u"rendering-intent-images"})
    Options(ro, p, {u"perceptual", u"saturation"});
  // The default of 0 lies in the middle of the range. The start-up test relies on it, as only a
  // balance other than 0 may clear the flag set to true below.
  ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"adjust-cyan-red"), -100, 100);
  ro.GetDefaultSettings().GetIntegerFeature(Feat(u"adjust-cyan-red")).SetValue(0);
  ro.GetDefaultSettings().GetBooleanFeature(Feat(u"kvnd-priv-ui-zid-color-options-prn-def")).SetValue(true);
}

int OcInt(DataModelManager& ro, const char16_t* psz) {
  // Where GetValue puts nothing into i, the result is -1. No test here expects that number, so a
  // feature that could not be read shows up as a failure.
  int i = -1;
  ro.GetIntegerFeature(Path(psz)).GetValue(i, DM::E_UNSUPPORTED_OK);
  return i;
}
bool OcFlag(DataModelManager& ro, const char16_t* psz) {
  // Starts at false, so an expectation of true can only be met by a value that was really read.
  bool f = false;
  ro.GetBooleanFeature(Path(psz)).GetValue(f, DM::E_UNSUPPORTED_OK);
  return f;
}
std::u16string OcOptionText(DataModelManager& ro, const char16_t* psz) {
  return std::u16string(static_cast<LPCWSTR>(ro.GetOptionFeature(Path(psz)).GetValue().GetDisplayString()));
}

// Writes the colour balance while the model starts, after the handler.
class OcStartupWriter : public DataSource {
 public:
  // The starting 0 equals the default from ColorFacts, so the write then leaves the balance as it
  // was.
  int m_iBalance = 0;
  void IntegrateSourceData(SourceDataIntegratorInterfaces&) override {}
  void UpdateCurrentSettings(FeatureServices& ro) override {
    // The cast to a reference throws std::bad_cast if the services are of another type, so a wrong
    // set-up cannot pass silently.
    dynamic_cast<DataModelFeatureServices&>(ro).GetIntegerFeature(Path(u"adjust-cyan-red")).SetValue(m_iBalance);
  }
};

// The device's components lie two collections deep. They use wider scales than the private
// interface features: red runs to 65535 instead of 255, and hue counts hundredths of a degree.
constexpr const char16_t* kpszOcRed = u"highlight-map-color-custom-col/color-srgb-col/color-srgb-red";
constexpr const char16_t* kpszOcHue = u"highlight-map-color-custom-col/color-hsv-col/color-hsv-hue";

}  // namespace

TEST(UIColorHandler, PrivateHighlightFeaturesOnlyWithTheCustomColourCollection) {
  for (bool fCustom : {false, true}) {
    SCOPED_TRACE(fCustom);
    HandlerModel o;
    UIColorHandler oHandler(o.Product());
    DataModelManager& ro = o.Build([fCustom](SourceDataIntegratorInterfaces& r) { ColorFacts(r, fCustom); }, {&oHandler});
    for (const char16_t* p : {u"kvnd-priv-ui-custom-highlight-color-red", u"kvnd-priv-ui-custom-highlight-color-val",
                              u"kvnd-priv-ui-custom-mapping-color", u"kvnd-priv-ui-custom-printing-color"})
      EXPECT_EQ(o.Supports(p), fCustom);
    if (!fCustom) continue;
    // 12 is the number the handler gives the mapping colour at first; no fact sets it. Another
    // test relies on it for the text ordan-custom-color-12.
    EXPECT_EQ(OcInt(ro, u"kvnd-priv-ui-custom-mapping-color"), 12);
    // A later support change declares nothing again: the user's value stays.
    ro.GetIntegerFeature(Path(u"kvnd-priv-ui-custom-mapping-color")).SetValue(40);
    // Declares the collection a second time. If the handler then set its private features up anew,
    // the 40 written above would fall back to 12.
    Supported(o.Interfaces(), u"", {u"highlight-map-color-custom-col"});
    EXPECT_EQ(OcInt(ro, u"kvnd-priv-ui-custom-mapping-color"), 40);
  }
}

TEST(UIColorHandler, ComponentsConvertBetweenTheScales) {
  const struct {
    const char16_t* pszSet;
    int iValue;
    const char16_t* pszRead;
    int iExpected;
  } kaCases[] = {
      {kpszOcRed, 65535, u"kvnd-priv-ui-custom-highlight-color-red", 255},
      {u"kvnd-priv-ui-custom-highlight-color-red", 255, kpszOcRed, 65535},
      {kpszOcHue, 35999, u"kvnd-priv-ui-custom-highlight-color-hue", 359},
      {u"kvnd-priv-ui-custom-highlight-color-hue", 360, kpszOcHue, 36000},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iValue);
    // Each row gets its own model, so a value left by one direction cannot satisfy the check of
    // the other.
    HandlerModel o;
    UIColorHandler oHandler(o.Product());
    DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { ColorFacts(r, true); }, {&oHandler});
    ro.GetIntegerFeature(Path(k.pszSet)).SetValue(k.iValue);
    EXPECT_EQ(OcInt(ro, k.pszRead), k.iExpected);
  }
}

TEST(UIColorHandler, CustomColourNumbersAndOptionKeywordsFollowEachOther) {
  {
    HandlerModel o;
    UIColorHandler oHandler(o.Product());
    DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { ColorFacts(r, true); }, {&oHandler});
    // The numbers reach the options when a dialog closes.
    ro.GetIntegerFeature(Path(u"kvnd-priv-ui-custom-printing-color")).SetValue(12);
    int iAfter = 1;
    ro.ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_UPDATE_ORDAN_CUSTOM_COLOR),
                                                 Path(u"kvnd-priv-ui-custom-printing-color"), &iAfter));
    EXPECT_EQ(OcOptionText(ro, u"highlight-colorant"), std::u16string(u"ordan-custom-color-12"));
  }
  const struct {
    const char16_t* pszKeyword;
    int iNumber;  // of the mapping colour afterwards
  } kaCases[] = {{u"my-7", 7}, {u"my-0", 30}, {u"plain", 30}, {u"-5", 30}, {u"my-99999999999", 30}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(std::u16string(k.pszKeyword).size());
    HandlerModel o;
    UIColorHandler oHandler(o.Product());
    DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { ColorFacts(r, true); }, {&oHandler});
    // 30 is neither the initial 12 nor a number in any keyword, so finding it afterwards means
    // that the keyword was ignored.
    ro.GetIntegerFeature(Path(u"kvnd-priv-ui-custom-mapping-color")).SetValue(30);
    // The keywords are not among the declared options red and blue; they enter the option as text.
    ro.GetOptionFeature(Path(u"highlight-map-color")).SetValue(CXString(k.pszKeyword), true);
    EXPECT_EQ(OcInt(ro, u"kvnd-priv-ui-custom-mapping-color"), k.iNumber);
  }
}

TEST(UIColorHandler, ANonZeroColourBalanceAtStartUpClearsThePrinterDefaultsFlag) {
  const struct {
    int iBalance;
    bool fFlag;
  } kaCases[] = {{0, true}, {5, false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iBalance);
    HandlerModel o;
    UIColorHandler oHandler(o.Product());
    OcStartupWriter oWriter;
    oWriter.m_iBalance = k.iBalance;
    // The writer comes after the handler in the list, so the handler is already in place when the
    // balance is written during start-up.
    DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { ColorFacts(r, true); }, {&oHandler, &oWriter});
    EXPECT_EQ(OcFlag(ro, u"kvnd-priv-ui-zid-color-options-prn-def"), k.fFlag);
    // After start-up the balance is no longer followed.
    ro.GetBooleanFeature(Path(u"kvnd-priv-ui-zid-color-options-prn-def")).SetValue(true);
    ro.GetIntegerFeature(Path(u"adjust-cyan-red")).SetValue(9);
    EXPECT_TRUE(OcFlag(ro, u"kvnd-priv-ui-zid-color-options-prn-def"));
  }
}

TEST(UIColorHandler, TheCustomColourEventMarksOrRewrites) {
  HandlerModel o;
  UIColorHandler oHandler(o.Product());
  DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { ColorFacts(r, true); }, {&oHandler});
  // A freshly built number counts as specified or not by the handler's choice; clearing the mark
  // first makes its return below the work of the event alone.
  ro.GetIntegerFeature(Path(u"kvnd-priv-ui-custom-mapping-color")).SetIsSpecified(false, false);
  ASSERT_FALSE(o.Specified(u"kvnd-priv-ui-custom-mapping-color"));
  // The integer sent with the event tells the two moments apart. With 0, before the dialog, the
  // number is only marked as specified. With 1, after it, the highlight option is rewritten from
  // the number, still 12 here because this test never changes it.
  int iBefore = 0;
  ro.ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_UPDATE_ORDAN_CUSTOM_COLOR),
                                               Path(u"kvnd-priv-ui-custom-mapping-color"), &iBefore));
  EXPECT_TRUE(o.Specified(u"kvnd-priv-ui-custom-mapping-color"));
  EXPECT_NE(OcOptionText(ro, u"highlight-map-color"), std::u16string(u"ordan-custom-color-12"));
  int iAfter = 1;
  ro.ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_UPDATE_ORDAN_CUSTOM_COLOR),
                                               Path(u"kvnd-priv-ui-custom-mapping-color"), &iAfter));
  EXPECT_EQ(OcOptionText(ro, u"highlight-map-color"), std::u16string(u"ordan-custom-color-12"));
}

// The handler knows the model's integration interfaces but not yet its
// feature services: what it hears of leaves the model alone.
TEST(UIColorHandler, NotificationsBeforeTheFeatureServicesAreNotActedOn) {
  HandlerModel o;
  DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { ColorFacts(r, true); });
  UIColorHandler oHandler(o.Product());
  oHandler.IntegrateSourceData(o.Interfaces());
  // Three kinds of notification are tried: changed current settings, a changed capability state
  // and the custom colour event. Each takes its own way into the handler, so each needs the check
  // for the services.
  ExpectModelLeftAlone(ro, [&] {
    oHandler.ProcessNotification(CurrentChanges({u"kvnd-priv-ui-custom-highlight-color-red", u"highlight-map-color",
                                                 u"adjust-cyan-red", u"rendering-intent-text", u"color-srgb-col"}),
                                 0);
    oHandler.ProcessNotification(CurrentChanges({u"color-srgb-red"}, DM::SETTINGS_CAPABILITIES, DM::FEAT_CHANGE_STATE_CHANGED),
                                 0);
    int i = 1;
    oHandler.ProcessNotification(EventWithFeatureNotification(EventId(DM::EVENT_UPDATE_ORDAN_CUSTOM_COLOR),
                                                              Path(u"kvnd-priv-ui-custom-mapping-color"), &i),
                                 0);
  });
}

namespace {

// Page overrides whose rendering intents agree except where a test says.
void OcOverrideFacts(SourceDataIntegratorInterfaces& ro) {
  ColorFacts(ro, false);
  Supported(ro, u"", {u"color-destination-profile-front", u"page-overrides"});
  Supported(ro, u"page-overrides", {u"rendering-intent-text", u"rendering-intent-graphics", u"rendering-intent-images"});
  for (const char16_t* p : {u"page-overrides/rendering-intent-text", u"page-overrides/rendering-intent-graphics",
                            u"page-overrides/rendering-intent-images"})
    Options(ro, p, {u"perceptual", u"saturation"});
}

// Writes four page overrides before the handler's start-up pass; the one
// at m_uiOdd gets a text intent of its own.
class OcOverrideWriter : public DataSource {
 public:
  // Zero-based index. With four items, 3 is the last one, so the handler has to go through the
  // whole list to find it.
  unsigned int m_uiOdd = 3;
  void IntegrateSourceData(SourceDataIntegratorInterfaces&) override {}
  void UpdateCurrentSettings(FeatureServices& ro) override {
    auto& roServices = dynamic_cast<DataModelFeatureServices&>(ro);
    ListOfValuesRef oList = roServices.GetListOfValues(Path(u"page-overrides"));
    oList.DeleteAllItems();  // the defaults' own item
    // Items 0 to 2 get perceptual for all three intents. Item 3 gets saturation for text and
    // perceptual for the other two, which is the single difference the handler should notice.
    for (unsigned int ui = 0; ui < 4; ++ui) {
      ListOfFeaturesRef oItem = oList.CreateListOfFeatures();
      for (const char16_t* p : {u"rendering-intent-text", u"rendering-intent-graphics", u"rendering-intent-images"})
        oItem.GetOptionFeature(Feat(p)).SetValue(Val(p, ui == m_uiOdd && std::u16string(p) == u"rendering-intent-text" ? u"saturation" : u"perceptual"), true, false);
    }
  }
};

// Does the same as OcFlag but takes a string object; a value that was not read comes back as
// false.
bool OcSame(DataModelManager& ro, const std::u16string& ks) {
  bool f = false;
  ro.GetBooleanFeature(Path(ks)).GetValue(f, DM::E_UNSUPPORTED_OK);
  return f;
}

}  // namespace

TEST(UIColorHandler, OnlyThePageOverrideWhoseIntentsDifferLosesSameRenderingAtStartUp) {
  HandlerModel o;
  UIColorHandler oHandler(o.Product());
  OcOverrideWriter oWriter;
  // Here the writer stands before the handler, the reverse of the colour balance test. The handler
  // looks at the page overrides in its own start-up pass, so the four items must already be there.
  DataModelManager& ro = o.Build(OcOverrideFacts, {&oWriter, &oHandler});
  ASSERT_TRUE(o.Supports(u"kvnd-priv-ui-output-color-same-rendering"));
  // Without exactly four items, the index 3 used below would name a different item or none.
  ASSERT_EQ(ro.GetListOfValues(Path(u"page-overrides")).GetNumItems(), 4u);
  EXPECT_TRUE(OcSame(ro, u"kvnd-priv-ui-output-color-same-rendering"));
  const struct {
    const char16_t* pszItem;
    bool fSame;
  } kaItems[] = {{u"page-overrides[0]/kvnd-priv-ui-output-color-same-rendering", true},
                 {u"page-overrides[2]/kvnd-priv-ui-output-color-same-rendering", true},
                 {u"page-overrides[3]/kvnd-priv-ui-output-color-same-rendering", false}};
  for (const auto& k : kaItems) {
    SCOPED_TRACE(k.fSame);
    EXPECT_EQ(OcSame(ro, k.pszItem), k.fSame);
  }
  // Once start-up has ended the intents are no longer followed.
  o.SetOption(u"rendering-intent-text", u"saturation");
  // Item 0 now has graphics at saturation beside text at perceptual, a difference that would have
  // cleared its flag during start-up. The flag staying true shows that the pass is not repeated.
  o.SetOption(u"page-overrides[0]/rendering-intent-graphics", u"saturation");
  EXPECT_TRUE(OcSame(ro, u"kvnd-priv-ui-output-color-same-rendering"));
  EXPECT_TRUE(OcSame(ro, u"page-overrides[0]/kvnd-priv-ui-output-color-same-rendering"));
}

// The two custom colour dialogs: opening one marks its custom colour number
// specified, OK makes the highlight option that colour, Cancel leaves it.
TEST(UIColorHandler, TheCustomColourDialogsRunThroughTheLauncher) {
  const struct {
    int iDialog;
    bool fOk;
    const char16_t* pszNumber;
    const char16_t* pszOption;
    std::u16string strCaption;
  } kaCases[] = {{2174, true, u"kvnd-priv-ui-custom-mapping-color", u"highlight-map-color", u"Custom Mapping Color"},
                 {2174, false, u"kvnd-priv-ui-custom-mapping-color", u"highlight-map-color", u"Custom Mapping Color"},
                 {2175, true, u"kvnd-priv-ui-custom-printing-color", u"highlight-colorant", u"Custom Printing Color"},
                 {2175, false, u"kvnd-priv-ui-custom-printing-color", u"highlight-colorant", u"Custom Printing Color"}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.iDialog << " " << k.fOk);
    HandlerModel o;
    UIColorHandler oHandler(o.Product());
    DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { ColorFacts(r, true); }, {&oHandler});
    ASSERT_TRUE(o.Supports(k.pszNumber));
    ro.GetIntegerFeature(Path(k.pszNumber)).SetValue(15);
    // SetValue comes first and the mark is cleared after it. The number keeps its 15, while the
    // specified state seen in the open dialog must then come from opening it.
    ro.GetIntegerFeature(Path(k.pszNumber)).SetIsSpecified(false, false);
    // The text is taken before the dialog runs, because Cancel has to leave exactly this value.
    const std::u16string kstrBefore = OcOptionText(ro, k.pszOption);
    DialogLauncher oLauncher(ro, o.Product());
    bool fSpecifiedWhileOpen = false;
    // The callback runs while the dialog is on screen, the only moment at which the mark set by
    // opening can be told from what closing does. The last argument then closes the dialog with OK
    // or Cancel.
    oLauncher.AnswerWith([&](HWND, plat::DialogRobot&) { fSpecifiedWhileOpen = o.Specified(k.pszNumber); }, k.fOk);
    // The launch returns only when the dialog has been closed, so the captured flag can be read
    // straight afterwards.
    const bool kfOk = oLauncher.Events()->getPopupLauncher()->doLaunchDialog(
        k.iDialog, ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)), nullptr, nullptr);
    EXPECT_EQ(kfOk, k.fOk);
    EXPECT_EQ(oLauncher.m_cShown, 1);
    EXPECT_EQ(oLauncher.m_strCaption, k.strCaption);
    EXPECT_TRUE(fSpecifiedWhileOpen);
    EXPECT_EQ(OcOptionText(ro, k.pszOption), k.fOk ? std::u16string(u"ordan-custom-color-15") : kstrBefore);
  }
}

// The custom colour dialogs' own OK and Cancel buttons close them as the
// dialog's OK and Cancel do: only OK makes the highlight colour the custom one.
TEST(UIColorHandler, TheCustomColourDialogsOwnButtonsConfirmOrCancel) {
  const struct {
    int iDialog;
    const char16_t* pszButton;
    const char16_t* pszNumber;
    const char16_t* pszOption;
  } kaCases[] = {{2174, u"OK", u"kvnd-priv-ui-custom-mapping-color", u"highlight-map-color"},
                 {2174, u"Cancel", u"kvnd-priv-ui-custom-mapping-color", u"highlight-map-color"},
                 {2175, u"OK", u"kvnd-priv-ui-custom-printing-color", u"highlight-colorant"},
                 {2175, u"Cancel", u"kvnd-priv-ui-custom-printing-color", u"highlight-colorant"}};
  for (const auto& k : kaCases) {
    // Compares the text and not the pointers, since equal literals need not share one address.
    const bool kfOk = std::u16string(k.pszButton) == u"OK";
    SCOPED_TRACE(testing::Message() << k.iDialog << " " << kfOk);
    HandlerModel o;
    UIColorHandler oHandler(o.Product());
    DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { ColorFacts(r, true); }, {&oHandler});
    ro.GetIntegerFeature(Path(k.pszNumber)).SetValue(15);
    ro.GetIntegerFeature(Path(k.pszNumber)).SetIsSpecified(false, false);
    const std::u16string kstrBefore = OcOptionText(ro, k.pszOption);
    DialogLauncher oLauncher(ro, o.Product());
    // The button closes the dialog; the launcher's own answer (the other
    // one) never comes.
    oLauncher.Answer({k.pszButton}, !kfOk);
    EXPECT_EQ(oLauncher.Events()->getPopupLauncher()->doLaunchDialog(
                  k.iDialog, ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)), nullptr, nullptr),
              kfOk);
    // Separates a button missing from the dialog from one that is there but does the wrong thing.
    EXPECT_TRUE(oLauncher.m_fAllFound);
    EXPECT_EQ(OcOptionText(ro, k.pszOption), kfOk ? std::u16string(u"ordan-custom-color-15") : kstrBefore);
  }
}

// The colour page opens each custom colour dialog by its button; OK there
// makes the highlight option that colour, as the dialog alone does.
TEST(UIColorHandler, TheColourPageButtonsOpenTheCustomColourDialogs) {
  const struct {
    const char16_t* pszButton;
    const char16_t* pszNumber;
    const char16_t* pszOption;
    std::u16string strCaption;
  } kaCases[] = {
      {u"Custom Mapping Color...", u"kvnd-priv-ui-custom-mapping-color", u"highlight-map-color", u"Custom Mapping Color"},
      {u"Custom Printing Color...", u"kvnd-priv-ui-custom-printing-color", u"highlight-colorant", u"Custom Printing Color"}};
  for (const auto& k : kaCases) {
    // Comparing pointers works here because k refers to the rows of kaCases themselves, so the
    // first row meets its own pointer.
    SCOPED_TRACE(k.pszButton == kaCases[0].pszButton ? "mapping" : "printing");
    HandlerModel o;
    UIColorHandler oHandler(o.Product());
    DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { ColorFacts(r, true); }, {&oHandler});
    ro.GetIntegerFeature(Path(k.pszNumber)).SetValue(15);
    ro.GetIntegerFeature(Path(k.pszNumber)).SetIsSpecified(false, false);
    DialogLauncher oLauncher(ro, o.Product());
    bool fFound = false;
    bool fSpecifiedWhileOpen = false;
    oLauncher.AnswerWith(
        [&](HWND hDlg, plat::DialogRobot& roRobot) {
          // The callback runs once for each dialog shown. The first is the colour page, where the
          // button is pressed; that press opens the second, and there the specified mark is read.
          // Both are closed with OK.
          if (oLauncher.m_cShown == 1) {
            const int kiButton = DialogLauncher::FindControl(hDlg, k.pszButton);
            // A control can exist in the dialog and still be hidden, so visibility is checked
            // before the click.
            fFound = kiButton != 0 && IsWindowVisible(GetDlgItem(hDlg, kiButton));
            if (fFound) roRobot.Click(hDlg, kiButton);
          } else {
            fSpecifiedWhileOpen = o.Specified(k.pszNumber);
          }
        },
        true);
    EXPECT_TRUE(oLauncher.Events()->getPopupLauncher()->doLaunchDialog(
        371, ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)), nullptr, nullptr));
    EXPECT_TRUE(fFound);
    // Asserted, not just expected, because the next checks index both captions.
    ASSERT_EQ(oLauncher.m_vCaptions.size(), 2u);
    EXPECT_EQ(oLauncher.m_vCaptions[0], u"Color Options");
    EXPECT_EQ(oLauncher.m_vCaptions[1], k.strCaption);
    EXPECT_TRUE(fSpecifiedWhileOpen);
    EXPECT_EQ(OcOptionText(ro, k.pszOption), u"ordan-custom-color-15");
  }
}

// Cancel in the custom colour dialog leaves the settings as they were when
// the page then closes with OK; Cancel on the page takes back what OK in the
// custom colour dialog did. Only both confirmed change the colour.
TEST(UIColorHandler, CancelFromTheColourPageOrItsCustomColourDialogLeavesTheSettings) {
  const struct {
    bool fCustomOk;
    bool fPageOk;
  } kaCases[] = {{false, true}, {true, false}, {false, false}, {true, true}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << "custom " << k.fCustomOk << " page " << k.fPageOk);
    HandlerModel o;
    UIColorHandler oHandler(o.Product());
    DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { ColorFacts(r, true); }, {&oHandler});
    ro.GetIntegerFeature(Path(u"kvnd-priv-ui-custom-mapping-color")).SetValue(15);
    ro.GetIntegerFeature(Path(u"kvnd-priv-ui-custom-mapping-color")).SetIsSpecified(false, false);
    const std::u16string kstrBefore = OcOptionText(ro, u"highlight-map-color");
    ASSERT_NE(kstrBefore, u"ordan-custom-color-15");
    DialogLauncher oLauncher(ro, o.Product());
    bool fFound = false;
    oLauncher.AnswerEach([&](HWND hDlg, plat::DialogRobot& roRobot) {
      // Clicking the page's button brings this callback up again for the custom dialog, with the
      // counter past 1. The answer returned there closes the custom dialog, the one returned at
      // the end closes the page, so each can differ.
      if (oLauncher.m_cShown != 1) return k.fCustomOk;
      const int kiButton = DialogLauncher::FindControl(hDlg, u"Custom Mapping Color...");
      fFound = kiButton != 0 && roRobot.Click(hDlg, kiButton);
      return k.fPageOk;
    });
    EXPECT_EQ(oLauncher.Events()->getPopupLauncher()->doLaunchDialog(
                  371, ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)), nullptr, nullptr),
              k.fPageOk);
    EXPECT_TRUE(fFound);
    ASSERT_EQ(oLauncher.m_vCaptions.size(), 2u);
    EXPECT_EQ(oLauncher.m_vCaptions[1], u"Custom Mapping Color");
    // Of the four combinations only the one with both confirmed counts. With true and false, the
    // custom dialog has already rewritten the option, and cancelling the page has to undo it.
    const bool kfChanged = k.fCustomOk && k.fPageOk;
    EXPECT_EQ(OcOptionText(ro, u"highlight-map-color"), kfChanged ? std::u16string(u"ordan-custom-color-15") : kstrBefore);
    // Opening the custom dialog marks the number as specified, so a cancel has to take back that
    // mark as well as the option. The 15 stays in every case, as it was written before any dialog
    // opened.
    EXPECT_EQ(o.Specified(u"kvnd-priv-ui-custom-mapping-color"), kfChanged);
    EXPECT_EQ(OcInt(ro, u"kvnd-priv-ui-custom-mapping-color"), 15);
  }
}

// The colour page in the page-override scope: opened over the interface's
// temporary page-override collection, its button opens the custom colour
// dialog in that scope, so OK makes that collection's highlight colour the
// custom one and the job's stays; Cancel leaves both.
TEST(UIColorHandler, TheColourPageOfAPageOverrideSetsThePageOverridesCustomColour) {
  const struct {
    const char16_t* pszButton;
    const char16_t* pszNumber;
    const char16_t* pszOption;
    bool fOk;
  } kaCases[] = {
      {u"Custom Mapping Color...", u"kvnd-priv-ui-custom-mapping-color", u"highlight-map-color", true},
      {u"Custom Mapping Color...", u"kvnd-priv-ui-custom-mapping-color", u"highlight-map-color", false},
      {u"Custom Printing Color...", u"kvnd-priv-ui-custom-printing-color", u"highlight-colorant", true},
      {u"Custom Printing Color...", u"kvnd-priv-ui-custom-printing-color", u"highlight-colorant", false}};
  for (const auto& k : kaCases) {
    // The eleventh character tells the options apart: index 10 is m in highlight-map-color and c
    // in highlight-colorant.
    SCOPED_TRACE(testing::Message() << (k.pszOption[10] == u'm' ? "mapping " : "printing ") << k.fOk);
    HandlerModel o;
    UIColorHandler oHandler(o.Product());
    // A second data source joins the handler here, since the temporary page-override collection is
    // part of what this test needs from the model.
    UIExceptionsAndInsertsDataSource oPages(o.Product());
    DataModelManager& ro = o.Build(
        [](SourceDataIntegratorInterfaces& r) {
          ColorFacts(r, true);
          Supported(r, u"", {u"page-overrides"});
          Supported(r, u"page-overrides", {u"highlight-map-color", u"highlight-colorant", u"highlight-map-color-custom-col"});
          Options(r, u"page-overrides/highlight-map-color", {u"red", u"blue"});
          Options(r, u"page-overrides/highlight-colorant", {u"red", u"blue"});
        },
        {&oHandler, &oPages});
    ro.GetListOfValues(Path(u"page-overrides")).CreateListOfFeatures();
    const std::u16string kstrScope = u"kvnd-ui-page-overrides-temp-col/";
    const std::u16string kstrNumber = kstrScope + k.pszNumber, kstrOption = kstrScope + k.pszOption;
    ASSERT_TRUE(o.Supports(kstrOption));
    ASSERT_TRUE(o.Supports(kstrNumber));
    // Only the number in the collection is set to 21. An option text ending in 21 therefore proves
    // that the dialog worked on this scope and did not read the job's number.
    ro.GetIntegerFeature(Path(kstrNumber)).SetValue(21);
    ro.GetIntegerFeature(Path(kstrNumber)).SetIsSpecified(false, false);
    // Both levels are recorded, because each row has to show what happened to the page's option
    // and that the job's did not move.
    const std::u16string kstrJob = OcOptionText(ro, k.pszOption);
    const std::u16string kstrPage = OcOptionText(ro, kstrOption.c_str());
    DialogLauncher oLauncher(ro, o.Product());
    bool fFound = false, fSpecifiedWhileOpen = false;
    oLauncher.AnswerEach([&](HWND hDlg, plat::DialogRobot& roRobot) {
      if (oLauncher.m_cShown != 1) {
        fSpecifiedWhileOpen = o.Specified(kstrNumber);
        // The custom dialog is confirmed in every row, and k.fOk closes only the page. The rows
        // with false therefore check that cancelling the page takes back a confirmed custom colour
        // in the collection.
        return true;
      }
      const int kiButton = DialogLauncher::FindControl(hDlg, k.pszButton);
      fFound = kiButton != 0 && IsWindowVisible(GetDlgItem(hDlg, kiButton)) && roRobot.Click(hDlg, kiButton);
      return k.fOk;
    });
    // The page is launched over the temporary collection instead of the job's features. That
    // argument alone moves the whole run, including the nested dialog, to the other scope.
    oLauncher.Events()->getPopupLauncher()->doLaunchDialog(
        371, ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL)), nullptr,
        nullptr);
    EXPECT_TRUE(fFound);
    EXPECT_TRUE(fSpecifiedWhileOpen);
    EXPECT_EQ(OcOptionText(ro, kstrOption.c_str()), k.fOk ? std::u16string(u"ordan-custom-color-21") : kstrPage);
    EXPECT_EQ(OcOptionText(ro, k.pszOption), kstrJob);
  }
}

// The highlight colour menu's user-defined entry opens the custom mapping
// colour dialog: OK there (and in the menu's dialog) makes the highlight
// colour the custom one; Cancel there leaves it.
TEST(UIColorHandler, TheColourMenusCustomEntryOpensTheCustomColourDialog) {
  for (const bool kfOk : {true, false}) {
    SCOPED_TRACE(kfOk);
    HandlerModel o;
    UIColorHandler oHandler(o.Product());
    DataModelManager& ro = o.Build(
        [](SourceDataIntegratorInterfaces& r) {
          ColorFacts(r, true);
          Supported(r, u"", {u"sides"});
          Options(r, u"sides", {u"one-sided", u"two-sided-long-edge"});
          // States that highlight-map-color accepts values of the user's own besides red and blue.
          r.GetCapabilitiesIntegrator().AddFeatureSupportingUserDefinedValuesCapability(
              SettingIdentifier(), Feat(u"highlight-map-color"), true);
        },
        {&oHandler});
    ro.GetIntegerFeature(Path(u"kvnd-priv-ui-custom-mapping-color")).SetValue(15);
    ro.GetIntegerFeature(Path(u"kvnd-priv-ui-custom-mapping-color")).SetIsSpecified(false, false);
    const std::u16string kstrBefore = OcOptionText(ro, u"highlight-map-color");
    DialogLauncher oLauncher(ro, o.Product());
    // Zero means that the menu was never asked for an answer, which the check after the launch
    // would report.
    UINT uCustom = 0;
    oLauncher.AnswerEach([&](HWND hDlg, plat::DialogRobot&) {
      if (oLauncher.m_cShown != 1) return kfOk;
      // The entries are drawn by the menu itself (no strings); the
      // user-defined entry comes last.
      plat::QueueMenuAnswer([&](HMENU h) { return uCustom = GetMenuItemID(h, GetMenuItemCount(h) - 1); });
      // The menu opens on the launch event of its feature, in the dialog's scope.
      ro.ProcessEvent(EventWithFeatureNotification(
          EventId(static_cast<DM::EventEnum>(21026)),
          makeSettingIdentifier(ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)), 46), hDlg));
      // The menu's own dialog is confirmed in both rounds, so kfOk, which answers the custom
      // dialog, alone decides the outcome.
      return true;
    });
    EXPECT_TRUE(oLauncher.Events()->getPopupLauncher()->doLaunchDialog(
        920, ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)), nullptr, nullptr));
    EXPECT_NE(uCustom, 0u);
    ASSERT_EQ(oLauncher.m_vCaptions.size(), 2u);
    EXPECT_EQ(oLauncher.m_vCaptions[0], u"Highlight Color");
    EXPECT_EQ(oLauncher.m_vCaptions[1], u"Custom Mapping Color");
    EXPECT_EQ(OcOptionText(ro, u"highlight-map-color"), kfOk ? std::u16string(u"ordan-custom-color-15") : kstrBefore);
  }
}

// Without the custom colour features the colour page has neither button.
TEST(UIColorHandler, TheColourPageHasNoCustomColourButtonsWithoutTheFeatures) {
  HandlerModel o;
  UIColorHandler oHandler(o.Product());
  DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { ColorFacts(r, false); }, {&oHandler});
  // A precondition of the test: with the number still supported, a missing button would say
  // nothing about missing features.
  ASSERT_FALSE(o.Supports(u"kvnd-priv-ui-custom-mapping-color"));
  DialogLauncher oLauncher(ro, o.Product());
  int cButtons = 0;
  oLauncher.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot&) {
        for (const char16_t* psz : {u"Custom Mapping Color...", u"Custom Printing Color..."}) {
          const int kiButton = DialogLauncher::FindControl(hDlg, psz);
          // A control that exists but is hidden does not count, as the user would not see it.
          if (kiButton != 0 && IsWindowVisible(GetDlgItem(hDlg, kiButton))) ++cButtons;
        }
      },
      false);
  oLauncher.Events()->getPopupLauncher()->doLaunchDialog(371, ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)), nullptr,
                                                         nullptr);
  EXPECT_EQ(cButtons, 0);
  // Rules out a second dialog behind the page; a launch that shows nothing also meets this limit.
  EXPECT_LE(oLauncher.m_cShown, 1);
}

TEST(UIColorHandler, TheCustomColourDialogIsSavedAsAPicture) {
  HandlerModel o;
  UIColorHandler oHandler(o.Product());
  DataModelManager& ro = o.Build(
      [](SourceDataIntegratorInterfaces& r) {
        ColorFacts(r, true);
        Supported(r, u"", {u"kvnd-priv-ui-color-type"});
        NumOptions(r, u"kvnd-priv-ui-color-type",
                   {DM::VAL_PRIV_UI_COLOR_TYPE_SRGB, DM::VAL_PRIV_UI_COLOR_TYPE_HSV},
                   DM::VAL_PRIV_UI_COLOR_TYPE_SRGB);
      },
      {&oHandler});
  DialogLauncher oLauncher(ro, o.Product());
  // The process id keeps test processes that run at the same time from writing to the same file.
  const std::string kstrPng = ::testing::TempDir() + "custom_color_2174_" + std::to_string(getpid()) + ".png";
  bool fSaved = false;
  // The picture has to be taken inside the callback, while the dialog still exists. Closing with
  // Cancel is enough, as no setting is checked here.
  oLauncher.AnswerWith([&](HWND hDlg, plat::DialogRobot& roRobot) { fSaved = roRobot.SaveAsPng(hDlg, kstrPng); }, false);
  oLauncher.Events()->getPopupLauncher()->doLaunchDialog(2174, ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)), nullptr,
                                                         nullptr);
  ASSERT_TRUE(fSaved);
  FILE* pf = std::fopen(kstrPng.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  unsigned char ab[8] = {};
  // Reading all eight bytes matters: ab starts as zeros, and the whole PNG signature is eight
  // bytes long.
  EXPECT_EQ(std::fread(ab, 1, 8, pf), 8u);
  std::fclose(pf);
  // Setting this environment variable keeps the picture for viewing. Removing the file before the
  // last checks does no harm, since the bytes are already in ab.
  if (std::getenv("CUSTOM_COLOR_KEEP_PNG") == nullptr) std::remove(kstrPng.c_str());
  // A PNG file begins with a byte outside ASCII, followed by the letters PNG, so the letters are
  // looked for from index 1.
  EXPECT_EQ(ab[1], 'P');
  EXPECT_EQ(ab[2], 'N');
  EXPECT_EQ(ab[3], 'G');
}
