/*
 * Runs UIGreenFeaturesHandler against a small data model and checks the private eco features it
 * adds, their state flags and its answers to later changes. GreenFacts supplies the real features
 * and one constraint; a HandlerModel is built from them, with the handler passed to Build when it
 * is to take part. The tests then change capabilities, options or flags on the model and read the
 * derived features back by path. Only the last test calls the handler directly, with a handler
 * that Build never received.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "BooleanFeatureRef.h"
#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DisableCondition.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureInfo.h"
#include "HandlerTestModel.h"
#include "IConstraintsIntegratorMkII.h"
#include "IObserver.h"
#include "UIGreenFeaturesHandler.h"
#include "ValSet.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// Tallies event notifications by event number. Other kinds of notification fail the cast and are
// ignored, so the counter can be registered for any event and still be asked about a single one.
class GreenEventCounter : public IObserver {
 public:
  void ProcessNotification(const INotification& kro, unsigned int) override {
    if (const auto* p = dynamic_cast<const EventNotification*>(&kro)) ++m_map[p->GetEventId().GetEventEnum()];
  }
  int Count(int i) const {
    const auto it = m_map.find(i);
    // Looks the number up without inserting it, so an event that never arrived counts as 0 and the
    // method can stay const.
    return it == m_map.end() ? 0 : it->second;
  }

 private:
  std::map<int, int> m_map;
};

// The job's eco-related features; job-sheets with or without none. The job
// type proof-print disables sides.
void GreenFacts(SourceDataIntegratorInterfaces& ro, bool fSheetsNone) {
  Supported(ro, u"", {u"job-sheets", u"sides", u"kvnd-page-layout", u"kvnd-adv-smart-2-up", u"kvnd-job-type", u"toner-saver",
                      u"kvnd-job-identification"});
  // The feature job-sheets is supported either way and only its option list differs, so a test can
  // tell that the option none, not the feature, brings in the banner choice.
  if (fSheetsNone)
    Options(ro, u"job-sheets", {u"standard", u"none"});
  else
    Options(ro, u"job-sheets", {u"standard"});
  Options(ro, u"sides", {u"one-sided", u"two-sided-long-edge"});
  Options(ro, u"kvnd-page-layout", {u"1-up", u"2-up"});
  Options(ro, u"kvnd-adv-smart-2-up", {u"adv-smart-2-up-enabled", u"adv-smart-2-up-disabled"});
  Options(ro, u"kvnd-job-type", {u"normal-print", u"proof-print"});
  Options(ro, u"kvnd-job-identification", {u"print-id-first-page", u"print-id-all-pages"});
  ro.GetConstraintsIntegrator().AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
          Condition(ConstrainableFeature(DM::FEAT_JOB_TYPE), DM::EQUAL_TO, DM::VAL_JOB_TYPE_PROOF_PRINT),
          Condition(DisableCondition(ConstrainableFeature(DM::FEAT_SIDES), DM::IN_SET, ValSet())),
          ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS))));
}

bool Flag(DataModelManager& ro, const char16_t* psz) {
  // Starts as false, so the flag reads as off if GetValue leaves it untouched.
  bool f = false;
  ro.GetBooleanFeature(Path(psz)).GetValue(f, DM::E_UNSUPPORTED_OK);
  return f;
}

}  // namespace

TEST(UIGreenFeaturesHandler, JobSheetsWithNoneAddBannerOffAndItsState) {
  for (bool fNone : {false, true}) {
    SCOPED_TRACE(fNone);
    HandlerModel o;
    UIGreenFeaturesHandler oHandler;
    o.Build([fNone](SourceDataIntegratorInterfaces& ro) { GreenFacts(ro, fNone); }, {&oHandler});
    EXPECT_EQ(o.Supports(u"kvnd-priv-ui-green-banner-off"), fNone);
    EXPECT_EQ(o.Supports(u"kvnd-priv-ui-green-banner-off-state"), fNone);
    EXPECT_TRUE(o.Supports(u"kvnd-priv-ui-green-set-duplex"));
    // The value is looked at only where the feature exists; in the run without none there is no
    // banner choice to hold one.
    if (fNone) {
      EXPECT_EQ(o.Option(u"kvnd-priv-ui-green-banner-off"), 10568);
    }
    // These two do not hang on the job-sheets options and must have the same values in both runs.
    EXPECT_EQ(o.Option(u"kvnd-priv-ui-green-print-job-id"), 10606);
    EXPECT_EQ(o.Option(u"kvnd-priv-ui-green-set-smart-proof-print"), 10570);
  }
}

TEST(UIGreenFeaturesHandler, TheRealFeaturesCapabilitiesRemoveTheirEcoChoices) {
  // A pszChange with a space in it is a label for an option list that gets shorter; one without is
  // the path of a feature to remove altogether.
  const struct {
    const char16_t* pszChange;  // what the capabilities lose
    const char16_t* pszGone;    // the eco choice removed, null: none
  } kaCases[] = {
      {u"sides two-sided", u"kvnd-priv-ui-green-set-duplex"},
      {u"kvnd-job-type", u"kvnd-priv-ui-green-set-smart-proof-print"},
      {u"toner-saver", u"kvnd-priv-ui-green-set-draft-mode"},
      {u"kvnd-job-identification all-pages", u"kvnd-priv-ui-annot-all-pages"},
  };
  for (const auto& k : kaCases) {
    // The trace shows the length of the text, which differs for each row: 11 is toner-saver, 13
    // the job type, 15 sides and 33 the job identification.
    SCOPED_TRACE(std::u16string(k.pszChange).size());
    HandlerModel o;
    UIGreenFeaturesHandler oHandler;
    DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { GreenFacts(r, true); }, {&oHandler});
    // Must hold first, or the check after the change would pass for a choice that was never there.
    ASSERT_TRUE(o.Supports(k.pszGone));
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    const std::u16string ks(k.pszChange);
    // Sides itself stays supported with one-sided as its option, so the loss of two-sided printing
    // alone has to take the duplex choice away.
    if (ks == u"sides two-sided") roCaps.AddOptionsCapability(Path(u"sides"), {Val(u"sides", u"one-sided")}, false);
    else if (ks == u"kvnd-job-identification all-pages")
      roCaps.AddOptionsCapability(Path(u"kvnd-job-identification"), {Val(u"kvnd-job-identification", u"print-id-first-page")},
                                  false);
    else roCaps.RemoveFeatureCapability(Path(k.pszChange));
    // Nothing is rebuilt in between: the choice has to go in response to the capability change
    // itself.
    EXPECT_FALSE(o.Supports(k.pszGone));
    // The control: no row touches the page layout or the advanced smart 2-up, so this choice has
    // to survive them all.
    EXPECT_TRUE(o.Supports(u"kvnd-priv-ui-green-set-smart-2-up"));
  }
}

TEST(UIGreenFeaturesHandler, DisabledSidesShowInTheirStateFlag) {
  HandlerModel o;
  UIGreenFeaturesHandler oHandler;
  DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { GreenFacts(r, true); }, {&oHandler});
  EXPECT_FALSE(Flag(ro, u"kvnd-priv-ui-green-set-duplex-state"));
  // Meets the condition of the constraint in GreenFacts, which disables sides. The flag is true
  // while sides is disabled, and going back to normal-print must clear it again.
  o.SetOption(u"kvnd-job-type", u"proof-print");
  EXPECT_TRUE(Flag(ro, u"kvnd-priv-ui-green-set-duplex-state"));
  o.SetOption(u"kvnd-job-type", u"normal-print");
  EXPECT_FALSE(Flag(ro, u"kvnd-priv-ui-green-set-duplex-state"));
}

TEST(UIGreenFeaturesHandler, SmartTwoUpOffOnTwoUpTurnsTheAdvancedOneOffAndRefreshesOnce) {
  // The advanced option changes only in the first row, from enabled (9795) to disabled (9796).
  // With 1-up it keeps 9795, and in the third row it is disabled already and stays 9796.
  const struct {
    const char16_t* pszLayout;
    const char16_t* pszAdvanced;
    int iAdvancedAfter;
  } kaCases[] = {{u"2-up", u"adv-smart-2-up-enabled", 9796}, {u"1-up", u"adv-smart-2-up-enabled", 9795},
                 {u"2-up", u"adv-smart-2-up-disabled", 9796}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(std::u16string(k.pszLayout).size() + std::u16string(k.pszAdvanced).size());
    HandlerModel o;
    UIGreenFeaturesHandler oHandler;
    DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { GreenFacts(r, true); }, {&oHandler});
    o.SetOption(u"kvnd-page-layout", k.pszLayout);
    o.SetOption(u"kvnd-adv-smart-2-up", k.pszAdvanced);
    // Switched on first, so that setting it to false below is a real change.
    ro.GetBooleanFeature(Path(u"kvnd-priv-ui-green-set-smart-2-up")).SetValue(true);
    // Registered only after the preparation, so a refresh raised by the settings above is not
    // counted. The one expected belongs to switching the choice off, also in the rows where the
    // advanced option keeps its value.
    GreenEventCounter oEvents;
    ro.RegisterObserver(oEvents, EventId(DM::EVENT_ANY), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    ro.GetBooleanFeature(Path(u"kvnd-priv-ui-green-set-smart-2-up")).SetValue(false);
    EXPECT_EQ(o.Option(u"kvnd-adv-smart-2-up"), k.iAdvancedAfter);
    EXPECT_EQ(oEvents.Count(DM::EVENT_DRIVER_UI_REFRESH_TREE_VIEW), 1);
    // The counter is a local of this round, so it is withdrawn before it goes out of scope.
    ro.UnregisterObserver(oEvents, EventId(DM::EVENT_ANY), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
}

// The handler knows the model's feature services but not its integration
// interfaces: what it hears of leaves the model alone.
TEST(UIGreenFeaturesHandler, NotificationsBeforeTheInterfacesAreStoredAreNotActedOn) {
  HandlerModel o;
  DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { GreenFacts(r, true); });
  UIGreenFeaturesHandler oHandler;
  oHandler.UpdateCurrentSettings(ro);
  ExpectModelLeftAlone(ro, [&] {
    // The two calls cover an edit of an eco choice and a capability change of a real feature, both
    // of which a fully connected handler acts on in the tests above.
    oHandler.ProcessNotification(CurrentChanges({u"kvnd-priv-ui-green-set-smart-2-up"}), 0);
    oHandler.ProcessNotification(CurrentChanges({u"sides"}, DM::SETTINGS_CAPABILITIES, DM::FEAT_CHANGE_STATE_CHANGED), 0);
  });
}
