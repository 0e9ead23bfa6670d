// The resolution handler: the printer's resolutions offered as options, the
// job-level support and requirement of the option feature, and values
// carried between the two features in the current settings and the defaults.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DataModelVocabulary.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "Resolution.h"
#include "ResolutionFeatureRef.h"
#include "ResolutionHandler.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using recordedreports::CountReports;
using recordedreports::Str;

// The unit number becomes the last part of an option's keyword: Resolution(600, 600, kDpi) is
// expected as "600 x 600 x 3". The keywords are spelled out in the tests, so a changed number here
// has to be followed there.
constexpr int kDpi = 3;
constexpr int kDpcm = 4;

// Counts the deliveries, so that a write's echo would show.
class CountingResolutionHandler : public ResolutionHandler {
 public:
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override {
    // Counted before the base class sees the notification, so a delivery shows up even when the
    // handler does nothing with it.
    ++m_cDeliveries;
    ResolutionHandler::ProcessNotification(kroNotification, uiPriority);
  }
  // Start-up and offering resolutions also deliver, so a test sets this to zero right before the
  // write it measures.
  int m_cDeliveries = 0;
};

// Run-time values enter the dictionaries of the thread that makes them: each
// test builds this rig on a thread of its own.
struct ResolutionRig {
  // The model's start-up, with "printer-resolution" supported at job level.
  void StartUp(bool fSupportPrimary = true) {
    // The handler is registered and holds the integrator before any support is written, so the
    // support of the resolution reaches it as a change and not as a state it finds.
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    if (fSupportPrimary) {
      // A default-constructed SettingIdentifier is the job level, the parent under which the
      // resolution feature is listed.
      capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_PRINTER_RESOLUTION});
      m_oModel.m_oFeatureChanges.NotifyObservers();
    }
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  void StartUpOffering300And600() {
    StartUp();
    // Leaves two options in this order, "300 x 300 x 3" and "600 x 600 x 3", which the tests then
    // name through Keyword().
    OfferResolutions({Resolution(300, 300, kDpi), Resolution(600, 600, kDpi)});
  }
  void OfferResolutions(const std::vector<Resolution>& krvResolutions) {
    // The list given takes the place of the one before it: offering {600} and then {300, 600}
    // leaves two options, and offering an empty list leaves none. The handler acts on it during
    // NotifyObservers, so the options can be read once this method returns.
    m_oModel.m_oCapabilities.AddResolutionsCapability(m_oPrimary, krvResolutions, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  std::vector<ValueId> Options() {
    std::vector<ValueId> v;
    // Read from the model's capabilities and not from the handler, so the tests see what the
    // handler has written for others to use.
    m_oModel.m_oCapabilities.GetSupportedValues(m_oOption, v);
    return v;
  }
  std::vector<std::u16string> OptionKeywords() {
    std::vector<std::u16string> v;
    for (const ValueId& kro : Options()) v.push_back(Str(kro.GetValueName()));
    return v;
  }
  std::vector<std::u16string> OptionDisplayStrings() {
    std::vector<std::u16string> v;
    // Display strings leave the unit out: 300 x 300 in either unit shows as "300 x 300". Only the
    // keywords tell such options apart.
    for (const ValueId& kro : Options()) v.push_back(Str(kro.GetDisplayString()));
    return v;
  }
  std::vector<Resolution> Resolutions() {
    std::vector<Resolution> v;
    // The opposite direction of Options(): after a change of the option list this shows which
    // resolutions the handler kept.
    m_oModel.m_oCapabilities.GetResolutions(m_oPrimary, v, true);
    return v;
  }
  Resolution CurrentResolution(bool* pfSpecified = nullptr) {
    Resolution o;
    const bool kf = m_oModel.GetResolutionFeature(m_oPrimary).GetValue(o, DM::E_UNSUPPORTED_OK);
    // The resolution alone does not say whether the feature is specified, so a caller who needs to
    // know passes a pointer; null skips it.
    if (pfSpecified != nullptr) *pfSpecified = kf;
    return o;
  }
  ValueId Keyword(const char16_t* psz) {
    // Used for keywords whose resolution was already offered on this thread. The one foreign
    // keyword, "stranger", goes through GetValueIdForStringValue instead.
    return ValueId(FeatureId(DM::FEAT_PRINTER_RESOLUTION_OPTION), CXString(psz));
  }

  // Member order matters: the integrator is built on the model, and since members are destroyed in
  // reverse, the handler goes before the model it registered with.
  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  CountingResolutionHandler m_oHandler;
  const SettingIdentifier m_oPrimary{DM::FEAT_PRINTER_RESOLUTION};
  const SettingIdentifier m_oOption{DM::FEAT_PRINTER_RESOLUTION_OPTION};
};

// Keyword and display string take the numbers in constructor order, with the unit last in the
// keyword: Resolution(1200, 600, kDpi) gives "1200 x 600 x 3", shown as "1200 x 600". The second
// case would fail if the handler sorted the list or merged resolutions that differ only in unit.
TEST(ResolutionHandlerTest, SupportedResolutionsBecomeOptionsInTheirOrder) {
  struct Case {
    const char* pszWhat;
    std::vector<Resolution> vResolutions;
    std::vector<std::u16string> vKeywords;
    std::vector<std::u16string> vShown;
  } kaCases[] = {
      {"dots per inch",
       {Resolution(300, 300, kDpi), Resolution(600, 600, kDpi)},
       {u"300 x 300 x 3", u"600 x 600 x 3"},
       {u"300 x 300", u"600 x 600"}},
      {"order kept, dots per centimetre apart from dots per inch",
       {Resolution(600, 600, kDpi), Resolution(300, 300, kDpcm), Resolution(300, 300, kDpi)},
       {u"600 x 600 x 3", u"300 x 300 x 4", u"300 x 300 x 3"},
       {u"600 x 600", u"300 x 300", u"300 x 300"}},
      {"cross-feed first", {Resolution(1200, 600, kDpi)}, {u"1200 x 600 x 3"}, {u"1200 x 600"}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // A thread for each case keeps the option values made by one case out of the dictionary used
    // by the next.
    recordedreports::OnNewThread([&c] {
      recordedreports::ClearReports();
      ResolutionRig r;
      r.StartUp();
      r.OfferResolutions(c.vResolutions);
      EXPECT_EQ(r.OptionKeywords(), c.vKeywords);
      EXPECT_EQ(r.OptionDisplayStrings(), c.vShown);
      EXPECT_EQ(CountReports(u"Failure!"), 0u);
    });
  }
}

TEST(ResolutionHandlerTest, OneResolutionHasOneOptionValueInEveryModelOfAThread) {
  recordedreports::OnNewThread([] {
    ResolutionRig r;
    r.StartUp();
    r.OfferResolutions({Resolution(600, 600, kDpi)});
    const std::vector<ValueId> kvFirst = r.Options();
    r.OfferResolutions({Resolution(300, 300, kDpi), Resolution(600, 600, kDpi)});
    // Stops the test here if the list is short, since the next line reads index 1.
    ASSERT_EQ(r.Options().size(), 2u);
    // The 600 option is now second because the order of the resolutions is kept, yet it must equal
    // the value made for the first offer.
    EXPECT_EQ(r.Options()[1], kvFirst[0]) << "met twice, made once";

    // The second rig has its own model and handler but runs on the same thread while the first is
    // still alive. Equal values can therefore not come from the first handler's own memory.
    ResolutionRig oSecond;
    oSecond.StartUp();
    oSecond.OfferResolutions({Resolution(600, 600, kDpi)});
    EXPECT_EQ(oSecond.Options(), kvFirst) << "the keyword is found in the thread's dictionary";
  });
}

TEST(ResolutionHandlerTest, EmptyListsEmptyTheOtherFeaturesList) {
  recordedreports::OnNewThread([] {
    ResolutionRig r;
    r.StartUpOffering300And600();
    ASSERT_EQ(r.Options().size(), 2u);

    // The options decide the resolutions the other way round.
    r.m_oModel.m_oCapabilities.AddOptionsCapability(r.m_oOption, {r.Keyword(u"600 x 600 x 3")}, false);
    // The list written above names only the 600 option, so the handler has to drop 300 from the
    // resolutions on this notification.
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(r.Resolutions(), std::vector<Resolution>{Resolution(600, 600, kDpi)});

    // With no resolutions left there is nothing to turn into options, and the old option must not
    // linger.
    r.OfferResolutions({});
    EXPECT_TRUE(r.Options().empty());

    // Puts one resolution and its option back, so that the empty list expected further down is the
    // handler's doing and not a leftover of the step before.
    r.OfferResolutions({Resolution(300, 300, kDpi)});
    ASSERT_EQ(r.Options().size(), 1u);
    // An option no resolution stands behind is reported and left out.
    recordedreports::ClearReports();
    // A proper value of the option feature, but one that was not made from a resolution, so the
    // handler has nothing to translate it to.
    const ValueId koStranger = ValueId::GetValueIdForStringValue(
        FeatureId(DM::FEAT_PRINTER_RESOLUTION_OPTION), CXString(u"stranger"));
    r.m_oModel.m_oCapabilities.AddOptionsCapability(r.m_oOption, {koStranger}, false);
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    // The stranger was the only option, so leaving it out empties the resolution list instead of
    // keeping the earlier 300.
    EXPECT_TRUE(r.Resolutions().empty());
    EXPECT_EQ(CountReports(u"There's no corresponding Resolution for it in the map"), 1u);
  });
}

TEST(ResolutionHandlerTest, AValueSetOnOneFeatureIsCarriedToTheOtherWithoutEcho) {
  recordedreports::OnNewThread([] {
    ResolutionRig r;
    r.StartUpOffering300And600();
    recordedreports::ClearReports();

    r.m_oHandler.m_cDeliveries = 0;
    // The handler gets this change, writes the option in turn, and must not be called again for
    // its own write. An echo would raise the count to 2.
    r.m_oModel.GetResolutionFeature(r.m_oPrimary).SetValue(Resolution(600, 600, kDpi));
    EXPECT_EQ(r.m_oModel.GetOptionFeature(r.m_oOption).GetValue(), r.Keyword(u"600 x 600 x 3"));
    EXPECT_EQ(r.m_oHandler.m_cDeliveries, 1) << "the option's change is not delivered back";

    r.m_oHandler.m_cDeliveries = 0;
    // The same in the other direction: the option's change is the one delivery, and the resolution
    // the handler writes for it is not a second.
    r.m_oModel.GetOptionFeature(r.m_oOption).SetValue(r.Keyword(u"300 x 300 x 3"), true, false);
    EXPECT_EQ(r.CurrentResolution(), Resolution(300, 300, kDpi));
    EXPECT_EQ(r.m_oHandler.m_cDeliveries, 1);

    // A resolution not offered yet gets its option on the way.
    r.m_oModel.GetResolutionFeature(r.m_oPrimary).SetValue(Resolution(1200, 1200, kDpi));
    // 1200 x 1200 was not in the offered list, so the handler has to make the option value while
    // it carries the setting over. The value is compared by its name.
    EXPECT_EQ(Str(r.m_oModel.GetOptionFeature(r.m_oOption).GetValue().GetValueName()), u"1200 x 1200 x 3");
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  });
}

TEST(ResolutionHandlerTest, WhenBothChangeInOneBundleTheResolutionWins) {
  recordedreports::OnNewThread([] {
    ResolutionRig r;
    r.StartUpOffering300And600();
    // The mass set holds both writes back until EndMassSet, so the handler meets two changes that
    // contradict each other, 300 on the option and 600 on the resolution.
    r.m_oModel.BeginMassSet();
    r.m_oModel.GetOptionFeature(r.m_oOption).SetValue(r.Keyword(u"300 x 300 x 3"), true, false);
    r.m_oModel.GetResolutionFeature(r.m_oPrimary).SetValue(Resolution(600, 600, kDpi));
    r.m_oModel.EndMassSet();
    // The resolution's 600 overwrites the option's 300; were both changes carried across, the two
    // features would swap values and still disagree.
    EXPECT_EQ(r.m_oModel.GetOptionFeature(r.m_oOption).GetValue(), r.Keyword(u"600 x 600 x 3"));
    EXPECT_EQ(r.CurrentResolution(), Resolution(600, 600, kDpi));
  });
}

// The two directions are not alike. An unspecified resolution makes the option unspecified, while
// an unspecified option takes over whatever mark the resolution has, which the test also expects
// to be unspecified at the end.
TEST(ResolutionHandlerTest, UnspecifiedFollowsTheRulesOfEachDirection) {
  recordedreports::OnNewThread([] {
    ResolutionRig r;
    r.StartUpOffering300And600();
    // The references are fetched once and read again after each write, so they must show what the
    // handler has changed in the model since.
    OptionFeatureRef oOption = r.m_oModel.GetOptionFeature(r.m_oOption);
    ResolutionFeatureRef oPrimary = r.m_oModel.GetResolutionFeature(r.m_oPrimary);

    oPrimary.SetValue(Resolution(600, 600, kDpi));
    // Without a specified option at this point, the check after the next write would pass even if
    // the handler did nothing.
    ASSERT_TRUE(oOption.IsSpecified());
    oPrimary.SetIsSpecified(false, false);
    EXPECT_FALSE(oOption.IsSpecified()) << "an unspecified resolution leaves the option unspecified";

    // Makes both features specified again, so the second half starts from the same state as the
    // first.
    oPrimary.SetValue(Resolution(600, 600, kDpi));
    oOption.SetIsSpecified(false, false);
    EXPECT_FALSE(oPrimary.IsSpecified()) << "an unspecified option takes the resolution's specified mark";
  });
}

TEST(ResolutionHandlerTest, TheDefaultsAreKeptInStepAsTheCurrentSettingsAre) {
  recordedreports::OnNewThread([] {
    ResolutionRig r;
    r.StartUpOffering300And600();
    // The defaults are reached through the integrator, and each write to them is followed by an
    // explicit NotifyObservers before the other feature is read.
    const ListOfFeaturesRef oDefaults = r.m_oIntegrator.GetDefaultSettings();
    oDefaults.GetResolutionFeatureFromContext(r.m_oPrimary).SetValue(Resolution(300, 300, kDpi));
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(oDefaults.GetOptionFeatureFromContext(r.m_oOption).GetDefaultValue(), r.Keyword(u"300 x 300 x 3"));

    // Both features hold 300 here, so a resolution of 600 afterwards can only have been carried
    // over from the option.
    oDefaults.GetOptionFeatureFromContext(r.m_oOption).SetValue(r.Keyword(u"600 x 600 x 3"), true, false);
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    Resolution o;
    oDefaults.GetResolutionFeatureFromContext(r.m_oPrimary).GetDefaultValue(o, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(o, Resolution(600, 600, kDpi));
  });
}

TEST(ResolutionHandlerTest, TheOptionFeatureFollowsJobLevelSupportAndRequirement) {
  recordedreports::OnNewThread([] {
    ResolutionRig r;
    // Started without the resolution, so that its support arrives later as a change, next to a
    // feature the handler has no part in.
    r.StartUp(false);
    const SettingIdentifier koJob;
    capabilitiestests::Support(r.m_oModel.Capabilities(), koJob,
                               {DM::FEAT_PRINTER_RESOLUTION, DM::FEAT_COPIES});
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    // The option was not in the list written above; the handler added it because the resolution is
    // supported. Copies must come through untouched.
    EXPECT_EQ(portiontests::SupportedFeatures(r.m_oModel, koJob),
              (std::vector<int32_t>{DM::FEAT_COPIES, DM::FEAT_PRINTER_RESOLUTION,
                                    DM::FEAT_PRINTER_RESOLUTION_OPTION}));

    // The required list works like the supported one: naming the resolution makes the handler add
    // the option.
    capabilitiestests::ListFor(r.m_oModel.Capabilities(), koJob, DM::CAPTYPE_REQUIRED_FEATURES,
                               {DM::FEAT_PRINTER_RESOLUTION});
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(portiontests::CapabilityList(r.m_oModel, koJob, DM::CAPTYPE_REQUIRED_FEATURES),
              (std::vector<int32_t>{DM::FEAT_PRINTER_RESOLUTION, DM::FEAT_PRINTER_RESOLUTION_OPTION}));

    // Once taken off the required list, the option stays required (reported).
    recordedreports::ClearReports();
    // The new list names the option without the resolution. The handler reports that the
    // resolution is gone but does not take the option off, so one entry remains.
    capabilitiestests::ListFor(r.m_oModel.Capabilities(), koJob, DM::CAPTYPE_REQUIRED_FEATURES,
                               {DM::FEAT_PRINTER_RESOLUTION_OPTION});
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(CountReports(u"but now that feature has been removed from the required list"), 1u);
    EXPECT_EQ(CountReports(u"requires a RemoveRequiredFeatureCapability() method"), 1u);
    EXPECT_EQ(portiontests::CapabilityList(r.m_oModel, koJob, DM::CAPTYPE_REQUIRED_FEATURES),
              (std::vector<int32_t>{DM::FEAT_PRINTER_RESOLUTION_OPTION}));

    // The option supported without the resolution loses its support.
    recordedreports::ClearReports();
    // Unlike the required list, the supported list is corrected: the option is still in it when
    // the handler looks, which gives the failed condition counted below, and afterwards only
    // copies is left.
    capabilitiestests::Support(r.m_oModel.Capabilities(), koJob,
                               {DM::FEAT_COPIES, DM::FEAT_PRINTER_RESOLUTION_OPTION});
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(portiontests::SupportedFeatures(r.m_oModel, koJob), std::vector<int32_t>{DM::FEAT_COPIES});
    EXPECT_EQ(CountReports(u"but now that feature has been removed! We don't expect features to go away"), 1u);
    EXPECT_EQ(CountReports(u"This isn't expected. Tell Selvo about this, please."), 1u);
    EXPECT_EQ(CountReports(u"Failed Condition:\t(!roCapabilitiesIntegrator.IsSupported( m_koSecondaryFeature ))\r\n"),
              1u);
  });
}

TEST(ResolutionHandlerTest, ABundleOfNothingOfInterestIsReportedAndProcessesNothing) {
  recordedreports::OnNewThread([] {
    ResolutionRig r;
    r.StartUp();
    recordedreports::ClearReports();
    // An observation the handler does not make, as a mistaken registration would deliver.
    const SettingIdentifier koCopies(DM::FEAT_COPIES);
    // Registers the handler directly for the copies capability, so a bundle reaches it that holds
    // neither the resolution nor the option.
    r.m_oModel.RegisterObserver(r.m_oHandler, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), koCopies,
                                FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    // Any change to this capability would do; the range 1 to 99 plays no part in the result.
    r.m_oModel.m_oCapabilities.AddIntegerRangeCapability(koCopies, 1, 99);
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(CountReports(u"Not expecting this method to be called without being told"), 1u);
    EXPECT_TRUE(r.Options().empty());
    // An event is no bundle: ignored without a word.
    r.m_oHandler.ProcessNotification(EventNotification(EventId(DM::EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)), 0);
    // Reports were last cleared before the bundle, so the count of 1 is the bundle's own and the
    // event has added nothing.
    EXPECT_EQ(CountReports(u"(fProcessingRequired)"), 1u);
  });
}

// A step that reports a missing model reference stops there: nothing is
// written and nothing of it is left for later.
TEST(ResolutionHandlerTest, AStepWithoutItsModelReferenceIsReportedAndStops) {
  struct Case {
    const char* pszWhat;
    // The two flags pick which call of the normal start-up is left out. IntegrateSourceData
    // provides the integrator interfaces and UpdateCurrentSettings the feature services, and each
    // case expects the report that names the missing one.
    bool fIntegrate;
    bool fFeatureServices;
    const char16_t* pszReport;
  } kaCases[] = {
      {"no integrator interfaces", false, true, u"0 != m_pSourceDataIntegratorInterfaces"},
      {"no feature services", true, false, u"0 != m_pFeatureServices"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    recordedreports::OnNewThread([&c] {
      recordedreports::ClearReports();
      ResolutionRig r;
      // Repeats the start-up by hand, because StartUp() always makes both calls. Both
      // registrations stay, so the changes still reach the handler and fail only at the missing
      // reference.
      r.m_oHandler.RegisterForIntegrateSourceDataChanges(r.m_oModel);
      if (c.fIntegrate) r.m_oHandler.IntegrateSourceData(r.m_oIntegrator);
      r.m_oHandler.RegisterForCurrentSettingsChanges(r.m_oModel);
      if (c.fFeatureServices) r.m_oHandler.UpdateCurrentSettings(r.m_oModel);
      capabilitiestests::Support(r.m_oModel.Capabilities(), SettingIdentifier(),
                                 {DM::FEAT_PRINTER_RESOLUTION});
      r.m_oModel.m_oFeatureChanges.NotifyObservers();
      r.m_oModel.GetResolutionFeature(r.m_oPrimary).SetValue(Resolution(600, 600, kDpi));
      // At least one report and not exactly one, since both the support change and the value
      // change below the registrations may run into the missing reference.
      EXPECT_GE(CountReports(c.pszReport), 1u);
      EXPECT_FALSE(r.m_oModel.GetOptionFeature(r.m_oOption).IsSpecified());

      // Once the reference is there, only the new change is carried over:
      // a stale resolution change would win over the option's.
      r.m_oHandler.IntegrateSourceData(r.m_oIntegrator);
      r.m_oHandler.UpdateCurrentSettings(r.m_oModel);
      r.OfferResolutions({Resolution(300, 300, kDpi), Resolution(600, 600, kDpi)});
      // The resolution was set to 600 while the reference was missing. If the handler still
      // remembered that change, it would win as in a shared bundle and turn this 300 into 600.
      r.m_oModel.GetOptionFeature(r.m_oOption).SetValue(r.Keyword(u"300 x 300 x 3"), true, false);
      EXPECT_EQ(r.m_oModel.GetOptionFeature(r.m_oOption).GetValue(), r.Keyword(u"300 x 300 x 3"));
      EXPECT_EQ(r.CurrentResolution(), Resolution(300, 300, kDpi));
    });
  }
}

// With every run-time value number taken, a resolution gets no option: it is
// left out and reported, and the others are still offered. In a fresh
// process, since the counter is process-wide.
void OfferWithSpentValueNumbersAndExit() {
  ResolutionRig r;
  r.StartUp();
  // Resolutions the value table does not hold, so that each needs a new number.
  r.OfferResolutions({Resolution(300, 300, kDpcm)});
  const FeatureId koSpender(DM::FEAT_MEDIA_COLOR);
  try {
    // The loop has no end condition: it runs until CreateNewValue throws. Each name is new
    // ("spent-0", "spent-1" and so on), so each pass uses up a number, and they belong to another
    // feature so the option's keywords stay untouched.
    for (int i = 0;; ++i) ValueId::CreateNewValue(koSpender, CXString::FormatString(u"spent-%d", i), DM::VAL_UNSPECIFIED);
  } catch (const OrdanException&) {
  }
  recordedreports::ClearReports();
  // 300 in dots per centimetre already has its value and 600 in dots per inch needs no new number,
  // so both are offered. Only 700 needs one and is left out, which must not stop the 600 after it.
  r.OfferResolutions({Resolution(300, 300, kDpcm), Resolution(700, 700, kDpcm), Resolution(600, 600, kDpi)});
  // Each failed check sets its own bit, so the exit code says which ones failed: 5, for example,
  // means the offered options (1) and the kept option (4).
  int iFailed = 0;
  if (r.OptionKeywords() != std::vector<std::u16string>{u"300 x 300 x 4", u"600 x 600 x 3"}) iFailed |= 1;
  if (CountReports(u"the resolution is left out") != 1) iFailed |= 2;
  // The value direction keeps the option as it was.
  r.m_oModel.GetResolutionFeature(r.m_oPrimary).SetValue(Resolution(300, 300, kDpcm));
  // 800 needs a new number and cannot get one, so the option must still say "300 x 300 x 4" from
  // the write before.
  r.m_oModel.GetResolutionFeature(r.m_oPrimary).SetValue(Resolution(800, 800, kDpcm));
  if (Str(r.m_oModel.GetOptionFeature(r.m_oOption).GetValue().GetValueName()) != u"300 x 300 x 4") iFailed |= 4;
  // The reports have not been cleared in between: one for 700 in the offer and one for 800 here.
  if (CountReports(u"the resolution is left out") != 2) iFailed |= 8;
  std::exit(iFailed);
}

TEST(ResolutionHandlerDeathTest, AResolutionWithoutAValueNumberIsLeftOutAndReported) {
  // In this style the child process runs the test binary anew instead of carrying on from a fork,
  // so it starts with an unused counter, and the numbers it spends are not missing in the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OfferWithSpentValueNumbersAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
