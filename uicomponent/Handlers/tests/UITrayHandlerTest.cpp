/*
 * Runs a UITrayHandler on a small hand-built model and checks the settings it writes, the
 * tray-in-use warning it raises and the trays it offers. TrayFacts declares the features and
 * TrayModel builds the model from them and starts the handler on it. Many tests first write a
 * state through Quietly, then pass one named change through Deliver or raise the tray-in-use event
 * on the model, so the outcome belongs to that one step. TrayInUseLaunching adds the launcher and
 * event processor that the dialog test needs. The tables hold raw tag numbers: 10406 to 10408 are
 * the interface trays that go with input trays 7153 to 7155, and 5001 means unspecified.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "CXString.h"
#include "DialogRobot.h"
#include "DisableSettingsNotifications.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "HandlerTestModel.h"
#include "ListOfValuesRef.h"
#include "PlatformProcess.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIData.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDialogProcedure.h"
#include "UIEventProcessor.h"
#include "UIMessageManager.h"
#include "UIPopupLauncher.h"
#include "UIServices.h"
#include "UITrayHandler.h"
#include "UiWindows.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// The job, both covers and the separators hold trays; the job's tray feed
// and the effective media type exist; the covers' trays can be required.
void TrayFacts(SourceDataIntegratorInterfaces& ro, bool fCoverTrayRequired) {
  Supported(ro, u"", {u"media-col", u"kvnd-priv-ui-tray", u"cover-front", u"cover-back", u"kvnd-separator-col",
                      u"kvnd-effective-col", u"kvnd-priv-ui-temp-string"});
  // Only the job has a tray feed. The covers and separators get an input tray and an interface
  // tray, which is why the tests below read and write the feed on the job's path alone.
  Supported(ro, u"media-col", {u"input-tray", u"tray-feed"});
  for (const char16_t* p : {u"cover-front", u"cover-back", u"kvnd-separator-col"}) {
    const std::u16string ks(p);
    Supported(ro, ks, {u"media-col", u"kvnd-priv-ui-tray"});
    Supported(ro, ks + u"/media-col", {u"input-tray"});
    NumOptions(ro, ks + u"/media-col/input-tray",
               {DM::VAL_MEDIA_AUTOMATIC, DM::VAL_MEDIA_TRAY_1, DM::VAL_MEDIA_TRAY_2, DM::VAL_MEDIA_TRAY_3,
                DM::VAL_MEDIA_TRAY_5, DM::VAL_MEDIA_BYPASS_TRAY},
               DM::VAL_MEDIA_AUTOMATIC);
    // Shorter than the job's list further down: here tray 3 is the only one with a manual-feed
    // choice, while the job has one for trays 1, 2, 3 and 5.
    NumOptions(
        ro, ks + u"/kvnd-priv-ui-tray",
        {DM::VAL_PRIV_UI_TRAY_1, DM::VAL_PRIV_UI_TRAY_2, DM::VAL_PRIV_UI_TRAY_3,
         DM::VAL_PRIV_UI_TRAY_5, DM::VAL_PRIV_UI_TRAY_3_MANUAL_FEED, DM::VAL_PRIV_UI_TRAY_BYPASS},
        0);
    // The separators are left out, so the flag changes the two covers and nothing else. The
    // requirement is put on the cover's media-col and names input-tray inside it.
    if (fCoverTrayRequired && ks != u"kvnd-separator-col") {
      FeatureIdList oRequired;
      oRequired.AddFeature(Feat(u"input-tray"));
      ro.GetCapabilitiesIntegrator().AddListOfFeaturesRequiredCapability(Path(ks + u"/media-col"), oRequired, true);
    }
  }
  // Comes on top of the media-col and interface tray given to the separators in the loop; the
  // separator test needs this choice and those trays together.
  Supported(ro, u"kvnd-separator-col", {u"kvnd-glinter-separator"});
  Options(ro, u"kvnd-separator-col/kvnd-glinter-separator", {u"separator-end-of-job"});
  Supported(ro, u"kvnd-effective-col", {u"media-col"});
  Supported(ro, u"kvnd-effective-col/media-col", {u"media-type"});
  Options(ro, u"kvnd-effective-col/media-col/media-type", {u"stationery"});
  // The default media type starts as not specified. The first test relies on this to see which
  // tray choice makes the handler mark it as specified.
  ro.GetDefaultSettings().GetOptionFeatureFromContext(Path(u"kvnd-effective-col/media-col/media-type")).SetIsSpecified(false, false);
  NumOptions(ro, u"media-col/input-tray",
             {DM::VAL_MEDIA_AUTOMATIC, DM::VAL_MEDIA_TRAY_1, DM::VAL_MEDIA_TRAY_2, DM::VAL_MEDIA_TRAY_3,
              DM::VAL_MEDIA_TRAY_5, DM::VAL_MEDIA_BYPASS_TRAY},
             DM::VAL_MEDIA_AUTOMATIC);
  NumOptions(ro, u"media-col/tray-feed", {DM::VAL_TRAY_FEED_STACK, DM::VAL_TRAY_FEED_MANUAL, DM::VAL_TRAY_FEED_MANUAL_CHECK}, 0);
  NumOptions(ro, u"kvnd-priv-ui-tray",
             {DM::VAL_PRIV_UI_TRAY_1, DM::VAL_PRIV_UI_TRAY_2, DM::VAL_PRIV_UI_TRAY_3,
              DM::VAL_PRIV_UI_TRAY_5, DM::VAL_PRIV_UI_TRAY_1_MANUAL_FEED,
              DM::VAL_PRIV_UI_TRAY_2_MANUAL_FEED, DM::VAL_PRIV_UI_TRAY_3_MANUAL_FEED,
              DM::VAL_PRIV_UI_TRAY_5_MANUAL_FEED, DM::VAL_PRIV_UI_TRAY_BYPASS},
             0);
}

// A model with the first tray handler started for the job, the covers and
// the separators, as the UI data source starts it.
class TrayModel {
 public:
  explicit TrayModel(const char16_t* pszMapData = u"CONTROLLERFAMILY=W;", bool fCoverTrayRequired = false)
      : m_oModel(pszMapData) {
    // The model has to be built first: the handler is then given its product data and interfaces,
    // and the contexts passed to initializeForContext are looked up in the built model.
    m_oModel.Build([fCoverTrayRequired](SourceDataIntegratorInterfaces& ro) { TrayFacts(ro, fCoverTrayRequired); });
    m_apoHandler = std::make_unique<UITrayHandler>(&m_oModel.Product());
    m_apoHandler->setSourceDataIntegratorInterfaces(&m_oModel.Interfaces());
    DataModelManager& ro = m_oModel.Model();
    m_apoHandler->initializeForContext(ro.GetFeatures(), &ro);
    // The handler is started once per holder of trays. The call above covers the job through the
    // root features, and these three cover the lists that have an interface tray of their own.
    for (const char16_t* p : {u"cover-front", u"cover-back", u"kvnd-separator-col"})
      m_apoHandler->initializeForContext(ro.GetListOfFeatures(Path(p)), &ro);
  }
  HandlerModel& M() { return m_oModel; }
  UITrayHandler& Handler() { return *m_apoHandler; }
  // Settings written with the handler deaf; then the handler is handed the
  // bundle of the given changes alone.
  void Quietly(const std::function<void()>& kfn) {
    // The guard lives until the method returns, so the whole of kfn runs under it. A test can
    // therefore write an interface tray and an input tray that disagree without the handler
    // bringing them into line at once.
    OdqUniquePtr<DisableSettingsNotifications> apo = m_oModel.Model().GetDisableSettingsNotificationsAutoPtr(DM::SETTINGS_CURRENT);
    kfn();
  }
  void Deliver(std::initializer_list<const char16_t*> il) {
    // Taken again here because the handler writes settings while it answers. Without the guard
    // those writes could come back to it as further changes, and the test would no longer see the
    // effect of the named paths alone.
    OdqUniquePtr<DisableSettingsNotifications> apo = m_oModel.Model().GetDisableSettingsNotificationsAutoPtr(DM::SETTINGS_CURRENT);
    m_apoHandler->ProcessNotification(CurrentChanges(il), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }

 private:
  // Declared before the handler and so destroyed after it, since the handler was given pointers to
  // this model's product data and interfaces.
  HandlerModel m_oModel;
  std::unique_ptr<UITrayHandler> m_apoHandler;
};

}  // namespace

// Here the handler is listening while the setting is written, unlike in the tests that use
// Quietly. One write of the interface tray has to set both the input tray and the feed: 10417
// gives tray 7155 with feed 9605 (manual), 10407 gives tray 7154 with feed 9606 (stack), and 5001
// gives 7165 (automatic) with no feed.
TEST(UITrayHandler, TheJobsInterfaceTraySetsItsInputTrayAndFeed) {
  const struct {
    const char16_t* pszMapData;
    int iUITray;
    int iInputTray, iFeed;
    // Becomes true only when the tray is cleared with the W map data. The last row repeats the
    // same choice with T and expects the media type to stay unspecified.
    bool fMediaTypeSpecified;
  } kaCases[] = {
      {u"CONTROLLERFAMILY=W;", 10417, 7155, 9605, false},  // tray 3 by hand
      {u"CONTROLLERFAMILY=W;", 10407, 7154, 9606, false},  // tray 2 stacked
      {u"CONTROLLERFAMILY=W;", 5001, 7165, 5001, true},    // none: automatic
      {u"CONTROLLERFAMILY=T;", 5001, 7165, 5001, false},   // the same on Tarvos
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iUITray);
    TrayModel o(k.pszMapData);
    ASSERT_TRUE(o.M().Entered());
    // Unspecified needs a tray chosen before.
    if (k.iUITray == 5001) o.M().SetOptionNum(u"kvnd-priv-ui-tray", DM::VAL_PRIV_UI_TRAY_1);
    // In the 5001 rows this is the second write. Tray 1 was chosen just before, so going to
    // unspecified is a real change that the handler gets to see.
    o.M().SetOptionNum(u"kvnd-priv-ui-tray", k.iUITray);
    EXPECT_EQ(o.M().Option(u"media-col/input-tray"), k.iInputTray);
    EXPECT_TRUE(o.M().Specified(u"media-col"));
    EXPECT_EQ(o.M().Option(u"media-col/tray-feed"), k.iFeed);
    EXPECT_EQ(o.M().Specified(u"kvnd-effective-col/media-col/media-type"), k.fMediaTypeSpecified);
    // The echo of the handler's own writes leaves the choice as it is, and
    // the feed change the write caused was skipped once.
    EXPECT_EQ(o.M().Option(u"kvnd-priv-ui-tray"), k.iUITray);
    EXPECT_FALSE(o.Handler().ignoresNextTrayFeedChange());
  }
}

// The reverse direction: the input tray or the feed changes and the interface tray has to follow.
// In the first row the job is on 10416 with manual feed 9605 and the input tray becomes 7157; the
// handler picks 10419, the manual-feed choice for that tray, and only then sets the feed to 9606.
TEST(UITrayHandler, TheInterfaceTrayFollowsTheInputTrayAndTheFeed) {
  const struct {
    const char16_t* pszHolder;  // "" the job
    int iUITrayBefore, iFeedBefore;
    const char16_t* pszChanged;
    int iInputTray, iFeed;        // written before the change arrives (0: none)
    int iUITrayAfter, iFeedAfter;  // 0: not asked
  } kaCases[] = {
      // A tray on manual feed stays on manual feed; the feed goes to stack.
      {u"", 10416, 9605, u"media-col/input-tray", 7157, 0, 10419, 9606},
      {u"", 10407, 9606, u"media-col/input-tray", 7155, 0, 10408, 9606},
      // No interface tray for automatic: cleared on the job, kept on the separators.
      {u"", 10407, 9606, u"media-col/input-tray", 7165, 0, 5001, 9606},
      {u"kvnd-separator-col", 10407, 0, u"kvnd-separator-col/media-col/input-tray", 7165, 0, 10407, 0},
      {u"cover-front", 10406, 0, u"cover-front/media-col/input-tray", 7155, 0, 10408, 0},
      // The feed turns a tray to its manual-feed choice and back.
      {u"", 10408, 9606, u"media-col/tray-feed", 7155, 9605, 10417, 0},
      {u"", 10417, 9605, u"media-col/tray-feed", 7155, 9606, 10408, 0},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(std::string(recordedreports::Narrow(k.pszChanged)) + " " + std::to_string(k.iInputTray));
    TrayModel o;
    const std::u16string ksHolder(k.pszHolder);
    // The job's settings sit at the root, so its paths take no prefix; the other holders put their
    // name and a slash in front, as in cover-front/media-col/input-tray.
    const std::u16string ksPrefix = ksHolder.empty() ? u"" : ksHolder + u"/";
    // Both the old state and the new value are written here, in that order. The handler learns of
    // the new value only from the Deliver call that follows, and only under the path named in the
    // row.
    o.Quietly([&] {
      o.M().SetOptionNum(ksPrefix + u"kvnd-priv-ui-tray", k.iUITrayBefore);
      if (k.iFeedBefore != 0) o.M().SetOptionNum(u"media-col/tray-feed", k.iFeedBefore);
      o.M().SetOptionNum(ksPrefix + u"media-col/input-tray", k.iInputTray);
      // Used by the two feed rows. Their input tray 7155 already fits the interface tray, so the
      // feed is the one thing that differs: 9605 turns 10408 into 10417 and 9606 turns it back.
      if (k.iFeed != 0) o.M().SetOptionNum(u"media-col/tray-feed", k.iFeed);
    });
    o.Deliver({k.pszChanged});
    EXPECT_EQ(o.M().Option(ksPrefix + u"kvnd-priv-ui-tray"), k.iUITrayAfter);
    if (k.iFeedAfter != 0) {
      EXPECT_EQ(o.M().Option(u"media-col/tray-feed"), k.iFeedAfter);
    }
  }
}

// The interface tray is cleared while the input tray still holds 7154. Normally the input tray is
// cleared with it and reads 5001, but a cover whose media-col requires an input tray cannot go
// without one, so 7154 stays.
TEST(UITrayHandler, ACoverWhoseTrayIsRequiredKeepsItWhenTheChoiceHasNoTray) {
  for (bool fRequired : {false, true}) {
    SCOPED_TRACE(fRequired);
    TrayModel o(u"CONTROLLERFAMILY=W;", fRequired);
    o.Quietly([&] {
      o.M().SetOptionNum(u"cover-front/media-col/input-tray", DM::VAL_MEDIA_TRAY_2);
      o.M().SetOptionNum(u"cover-front/kvnd-priv-ui-tray", DM::VAL_UNSPECIFIED);
    });
    o.Deliver({u"cover-front/kvnd-priv-ui-tray"});
    EXPECT_EQ(o.M().Option(u"cover-front/media-col/input-tray"), fRequired ? 7154 : 5001);
  }
}

TEST(UITrayHandler, ASeparatorChoiceTakesThePreferredTrayAfterTheBundle) {
  TrayModel o;
  // The job's input tray offers tray 1: that is the preferred tray.
  EXPECT_EQ(static_cast<int>(o.Handler().getPreferredUITray()), 10406);
  // The separator is switched on while its interface tray is unspecified. The bundle delivered
  // next names the separator choice and no tray, so both trays checked at the end are the
  // handler's work: the preferred tray 10406 and its input tray 7153.
  o.Quietly([&] {
    o.M().SetOption(u"kvnd-separator-col/kvnd-glinter-separator", u"separator-end-of-job");
    o.M().SetOptionNum(u"kvnd-separator-col/kvnd-priv-ui-tray", DM::VAL_UNSPECIFIED);
  });
  o.Deliver({u"kvnd-separator-col/kvnd-glinter-separator"});
  EXPECT_EQ(o.M().Option(u"kvnd-separator-col/kvnd-priv-ui-tray"), 10406);
  EXPECT_EQ(o.M().Option(u"kvnd-separator-col/media-col/input-tray"), 7153);
}

// The event names the setting that was just changed, and the warning is worded from that side.
// Text 2923 goes with the job and 2934 with either cover, so the two swap places between the
// second and third rows. Equal trays on the two covers are no conflict, and neither is 10417
// against 10408, although both stand for input tray 7155.
TEST(UITrayHandler, ATrayChosenForTwoPartsOfTheJobWarnsWithBothNames) {
  const struct {
    int iJob, iFront, iBack;
    const char16_t* pszChanged;  // the setting the event names
    bool fWarns;
    ULONGLONG ullOther, ullChanged;
  } kaCases[] = {
      {10407, 10406, 10406, u"cover-back/kvnd-priv-ui-tray", false, 0, 0},  // covers share freely
      {10406, 10406, 10407, u"kvnd-priv-ui-tray", true, 2934, 2923},        // the job on the front cover's tray
      {10406, 10408, 10406, u"cover-back/kvnd-priv-ui-tray", true, 2923, 2934},
      {10417, 10408, 5001, u"kvnd-priv-ui-tray", false, 0, 0},  // manual feed is another choice
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszChanged));
    // Each row runs twice on a fresh model, with and without a string generator, so a message from
    // one pass cannot be taken for the result of the other.
    for (bool fGenerator : {true, false}) {
      TrayModel o;
      UIDataDrivenStringGenerator oStrings(&o.M().Model(), nullptr, &o.M().Product());
      if (fGenerator) o.Handler().setStringGenerator(&oStrings);
      o.Quietly([&] {
        o.M().SetOptionNum(u"kvnd-priv-ui-tray", k.iJob);
        o.M().SetOptionNum(u"cover-front/kvnd-priv-ui-tray", k.iFront);
        o.M().SetOptionNum(u"cover-back/kvnd-priv-ui-tray", k.iBack);
      });
      // Raised on the model and not handed to the handler directly, so the test also covers the
      // way the event travels to the handler.
      o.M().Model().ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_CHECK_TRAY_IN_USE),
                                                              Path(k.pszChanged), nullptr));
      CXString csStored;
      o.M().Model().GetStringFeature(Path(u"kvnd-priv-ui-temp-string")).GetValue(csStored, DM::E_UNSUPPORTED_OK);
      // The second handler, without a string generator, never warns.
      if (!k.fWarns || !fGenerator) {
        // No conflict or no generator has to leave the temporary string untouched. An empty string
        // thus means that there is nothing to warn about.
        EXPECT_TRUE(csStored.IsEmpty());
        continue;
      }
      // The job's tray can stand for the shared one because in the rows that warn it equals the
      // tray of the cover in conflict, 10406 in both.
      const CXString csTray = oStrings.GetInputTrayDisplayString(k.iJob, true);
      EXPECT_FALSE(csTray.IsEmpty());
      CXString csExpected;
      // The argument order is part of what is checked: the tray, the part that already uses it,
      // the tray again, then the part that was just changed.
      csExpected.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(2453)), static_cast<LPCWSTR>(csTray),
                        static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(k.ullOther)), static_cast<LPCWSTR>(csTray),
                        static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(k.ullChanged)));
      EXPECT_EQ(std::u16string(csStored.GetLpcwstr()), std::u16string(csExpected.GetLpcwstr()));
      // The message has to be in two places, the model's temporary string feature and the handler
      // itself. The dialog test further down reads the handler's copy.
      EXPECT_EQ(std::u16string(o.Handler().getLastTrayInUseMessage().GetLpcwstr()), std::u16string(csExpected.GetLpcwstr()));
    }
  }
}

// The table is one flat list in which the blocks follow each other: 25 + 23 + 24 + 23 = 95
// entries, so they start at 0, 25, 48 and 72. Adding or removing an alias means changing the total
// as well as the count of its block, or the later blocks are checked at the wrong place.
TEST(UITrayHandler, EachHolderTiesItsInterfaceTraysToInputTraysInFourBlocks) {
  const std::vector<UITrayHandler::TrayAlias> kv = UITrayHandler::trayAliases();
  ASSERT_EQ(kv.size(), 95u);
  const struct {
    int iHolder;
    size_t nCount;
    int iFirstInput, iLastUI;
  } kaBlocks[] = {{1, 25, 7165, 11323}, {420, 23, 5001, 10427}, {994, 24, 5001, 10593}, {208, 23, 5001, 10427}};
  size_t n = 0;
  for (const auto& k : kaBlocks) {
    SCOPED_TRACE(k.iHolder);
    EXPECT_EQ(kv[n].iHolder, k.iHolder);
    // A block opens with the entry for no interface tray. Under holder 1 that entry goes with
    // input tray 7165, under the other three with 5001. This fits the results above, where
    // clearing the job's tray gives automatic and clearing a cover's gives unspecified.
    EXPECT_EQ(kv[n].iInputTray, k.iFirstInput);
    EXPECT_EQ(kv[n].iUITray, 5001);
    EXPECT_EQ(kv[n + k.nCount - 1].iUITray, k.iLastUI);
    for (size_t i = n; i < n + k.nCount; ++i) {
      EXPECT_EQ(kv[i].iHolder, k.iHolder);
      // Every alias ties an interface tray to the input tray it stands for.
      if (kv[i].iUITray != 5001) {
        // Checks the table against the lookup function, so the two cannot drift apart. Entries
        // with 5001 are skipped because their input tray depends on the holder, which the lookup
        // is not told.
        EXPECT_EQ(static_cast<int>(UITrayHandler::getInputTrayForUITray(static_cast<DM::tagValueEnum>(kv[i].iUITray))),
                  kv[i].iInputTray);
      }
    }
    n += k.nCount;
  }
}

// Offers come from one of two sources. While the device connection has no data they follow the
// model's input trays; once it is connected with data they follow the entries of input-trays-col.
TEST(UITrayHandler, TheDevicesTraysBeforeTheFuserAreOffered) {
  HandlerModel o(u"CONTROLLERFAMILY=W;");
  DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) {
    TrayFacts(r, false);
    Supported(r, u"", {u"kvnd-device-connection", u"input-trays-col"});
    Supported(r, u"input-trays-col", {u"tray-name", u"tray-fuser-position"});
    NumOptions(r, u"kvnd-device-connection",
               {DM::VAL_DEVICE_CONNECTION_NONE, DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA},
               DM::VAL_DEVICE_CONNECTION_NONE);
    NumOptions(r, u"input-trays-col/tray-name",
               {DM::VAL_MEDIA_TRAY_1, DM::VAL_MEDIA_TRAY_2, DM::VAL_MEDIA_TRAY_3, DM::VAL_MEDIA_TOP}, 0);
    NumOptions(r, u"input-trays-col/tray-fuser-position", {DM::VAL_TRAY_FUSER_POSITION_POST_FUSER, DM::VAL_TRAY_FUSER_POSITION_PRE_FUSER}, 0);
  });
  UITrayHandler oHandler(&o.Product());
  oHandler.setSourceDataIntegratorInterfaces(&o.Interfaces());
  oHandler.initializeForContext(ro.GetFeatures(), &ro);
  const struct {
    // The two trays with 0 get no position at all. Of these 7155 is still offered in the end, so a
    // missing position does not count as being after the fuser; only 7154, with 9849, is dropped.
    int iName, iFuser;  // 0: none of its own
  } kaTrays[] = {{7153, 9850}, {7154, 9849}, {7147, 0}, {7155, 0}};
  ListOfValuesRef oTrays = ro.GetListOfValues(Path(u"input-trays-col"));
  for (const auto& k : kaTrays) {
    // Adds one entry to the device's list per row. The order matters, because the offered trays
    // are compared as a sequence and have to come out in the order in which the device lists them.
    ListOfFeaturesRef oTray = oTrays.CreateListOfFeatures();
    oTray.GetOptionFeature(Feat(u"tray-name")).SetValue(ValueId(static_cast<DM::tagValueEnum>(k.iName)), true, false);
    if (k.iFuser != 0)
      oTray.GetOptionFeature(Feat(u"tray-fuser-position")).SetValue(ValueId(static_cast<DM::tagValueEnum>(k.iFuser)), true, false);
  }
  // Without the device's data the model's input trays are offered.
  oHandler.updateUITrayCapabilities(false);
  // The job's input tray has six values and automatic has no interface tray, which leaves five.
  // The manual-feed choices are not counted as offers of their own.
  EXPECT_EQ(oHandler.getOfferedUITrays().size(), 5u);  // trays 1-3 and 5, and the bypass
  o.SetOptionNum(u"kvnd-device-connection", DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA);
  // The list is worked out again after the connection has changed. The four device trays give
  // three offers: 7153 becomes tray 1, 7154 is left out, 7147 keeps its place as unspecified and
  // 7155 becomes tray 3.
  oHandler.updateUITrayCapabilities(false);
  // The tray after the fuser is left out; top has no interface tray.
  EXPECT_EQ(oHandler.getOfferedUITrays(),
            (std::vector<DM::tagValueEnum>{DM::VAL_PRIV_UI_TRAY_1, DM::VAL_UNSPECIFIED,
                                           DM::VAL_PRIV_UI_TRAY_3}));
}

namespace trayinusetest {

// The interface's launcher and event processor over the definitions, as the
// UI manager hands them to the first tray handler.
class TrayInUseLaunching {
 public:
  TrayInUseLaunching(DataModelManager& roModel, ProductData& roProduct)
      : m_oData(UIMODE_DOCUMENT_PROPERTIES, 8434, WORKFLOW_DEFAULT, CXString(), Application::APP_DEFAULTS_CONTEXT),
        m_oStrings(&roModel, nullptr, &roProduct),
        m_oLauncher(&m_oMessages,
                    reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
                    &roModel, &m_oStrings, &roProduct, &m_oData, nullptr, &m_oServices, nullptr,
                    UIMODE_DOCUMENT_PROPERTIES),
        m_oEvents(&m_oLauncher, &roModel, &roProduct, &m_oStrings) {
    // Launcher and event processor need each other. The processor takes the launcher in its
    // constructor, so the launcher can be told of the processor only now that both exist.
    m_oLauncher.setEventProcessor(&m_oEvents);
  }
  UIDataDrivenStringGenerator& Strings() { return m_oStrings; }
  UIEventProcessor& Events() { return m_oEvents; }

 private:
  // The order of these members is their order of construction. The launcher is given the addresses
  // of the four members above it and the event processor that of the launcher, so moving one up
  // would pass on something not yet built.
  UIData m_oData;
  UIServices m_oServices;
  UIMessageManager m_oMessages;
  UIDataDrivenStringGenerator m_oStrings;
  UIPopupLauncher m_oLauncher;
  UIEventProcessor m_oEvents;
};

}  // namespace trayinusetest

// The check can be raised by the event itself or by button actions 57 and 58, and the outcome has
// to be the same. The dialog needs both a conflict and an attached event processor: the 10407 row
// lacks the first and the last row the second.
TEST(UITrayHandler, TheTrayInUseDialogShowsTheWarningAndClosesWithOk) {
  const struct {
    int iJob, iFront;
    bool fEvents;  // the event processor is attached (the first instance)
    bool fShown;
    int iAction;  // the event processor's button action raising the check; 0: the model's event itself
  } kaCases[] = {
      {10406, 10406, true, true, 0},    // the job on the front cover's tray
      {10406, 10406, true, true, 57},   // both buttons that raise the check
      {10406, 10406, true, true, 58},
      {10407, 10406, true, false, 57},  // no conflict: no dialog
      {10406, 10406, false, false, 0},  // the second instance never shows it
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(::testing::Message() << k.iJob << " " << k.fEvents << " " << k.iAction);
    TrayModel o;
    trayinusetest::TrayInUseLaunching oLaunch(o.M().Model(), o.M().Product());
    o.Handler().setStringGenerator(&oLaunch.Strings());
    if (k.fEvents) o.Handler().setEventProcessor(&oLaunch.Events());
    // The back cover gets tray 3, which no row uses for the job, so the front cover alone decides
    // whether there is a conflict.
    o.Quietly([&] {
      o.M().SetOptionNum(u"kvnd-priv-ui-tray", k.iJob);
      o.M().SetOptionNum(u"cover-front/kvnd-priv-ui-tray", k.iFront);
      o.M().SetOptionNum(u"cover-back/kvnd-priv-ui-tray", DM::VAL_PRIV_UI_TRAY_3);
    });
    plat::DialogRobot robot;
    int cShown = 0;
    std::u16string strCaption;
    std::vector<std::u16string> vTexts;
    bool fClosedWithOk = false;
    // Has to be set before the event is raised: the callback runs while the dialog is open and has
    // to close it, or the call that raised the event would not return.
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      ++cShown;
      strCaption = robot.Text(hDlg);
      // Collects the texts of the dialog's direct children while they still exist; after the
      // dialog has closed there is nothing left to read.
      for (HWND h = GetWindow(hDlg, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) vTexts.push_back(robot.Text(h));
      // OK is the dialog's own command (the definitions hold no button).
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      // SendMessageW returns only after the command has been handled, so the dialog must already
      // be hidden here. If it is not, EndDialog closes it so that the test fails instead of
      // hanging.
      fClosedWithOk = !IsWindowVisible(hDlg);
      if (!fClosedWithOk) EndDialog(hDlg, -1);
    });
    if (k.iAction == 0)
      o.M().Model().ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_CHECK_TRAY_IN_USE),
                                                              Path(u"kvnd-priv-ui-tray"), nullptr));
    else
      oLaunch.Events().notifyDataModel(static_cast<ButtonAction>(k.iAction), Path(u"kvnd-priv-ui-tray"), nullptr,
                                       nullptr);
    EXPECT_EQ(cShown, k.fShown ? 1 : 0);
    if (!k.fShown) continue;
    EXPECT_EQ(strCaption, u"Tray in Use");
    EXPECT_TRUE(fClosedWithOk);
    const std::u16string kstrMessage(o.Handler().getLastTrayInUseMessage().GetLpcwstr());
    EXPECT_FALSE(kstrMessage.empty());
    bool fText = false;
    // The message may be in any of the child windows, so the test depends neither on a control's
    // id nor on its position.
    for (const std::u16string& kr : vTexts) fText = fText || kr == kstrMessage;
    EXPECT_TRUE(fText);
  }
}

// A conflict on the manual-feed choice 10417 is reported with the name of 10408, the plain choice
// for the same input tray. 10424 and 10410 are named as they are.
TEST(UITrayHandler, TheWarningNamesATrayFedByHandOrABypassByItsPlainTray) {
  const struct {
    int iTray;   // the job's and the front cover's interface tray
    int iNamed;  // the tray whose display name the warning carries
  } kaCases[] = {{10417, 10408}, {10424, 10424}, {10410, 10410}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iTray);
    TrayModel o;
    UIDataDrivenStringGenerator oStrings(&o.M().Model(), nullptr, &o.M().Product());
    o.Handler().setStringGenerator(&oStrings);
    o.Quietly([&] {
      o.M().SetOptionNum(u"kvnd-priv-ui-tray", k.iTray);
      o.M().SetOptionNum(u"cover-front/kvnd-priv-ui-tray", k.iTray);
      // Tray 2 is not used by any of the rows, so the back cover stays out of the conflict.
      o.M().SetOptionNum(u"cover-back/kvnd-priv-ui-tray", DM::VAL_PRIV_UI_TRAY_2);
    });
    o.M().Model().ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_CHECK_TRAY_IN_USE),
                                                            Path(u"cover-front/kvnd-priv-ui-tray"), nullptr));
    const CXString csTray = oStrings.GetInputTrayDisplayString(k.iNamed, true);
    ASSERT_FALSE(csTray.IsEmpty());
    CXString csExpected;
    // The front cover is the changed part here, so the job's text 2923 comes first and the cover's
    // 2934 last.
    csExpected.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(2453)), static_cast<LPCWSTR>(csTray),
                      static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(2923)), static_cast<LPCWSTR>(csTray),
                      static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(2934)));
    EXPECT_EQ(std::u16string(o.Handler().getLastTrayInUseMessage().GetLpcwstr()), std::u16string(csExpected.GetLpcwstr()));
  }
}
