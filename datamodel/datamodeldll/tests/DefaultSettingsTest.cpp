// The default settings of a model: the four instances and their contexts,
// switching the active defaults, post-processing after population, filling
// the overridden defaults from the current settings or a stored list,
// copying defaults, and the default of a setting looked up across the kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../observermanager/tests/NotificationTestSupport.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "DefaultsTestModel.h"
#include "IntegerFeatureRef.h"
#include "IntegerValue.h"
#include "ListOfFeaturesRef.h"
#include "RecordedReports.h"
#include "SupportedFeatureNotificationManager.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace {

using namespace defaultstests;

// Fixture for the tests below. The model is declared before the reference because members are
// initialised in declaration order and the reference binds to the defaults inside that model.
// gtest builds a new fixture for each test, so a switch of the active kind in one test does not
// reach the next.
class DefaultSettingsTest : public RecordingTest {
 protected:
  DefaultsModel m_oModel;
  DefaultSettings& m_oDefaults{m_oModel.m_oDefaults};
};

TEST_F(DefaultSettingsTest, EachKindIsItsOwnInstanceOverTheModelsServices) {
  struct Case {
    Kind eKind;
    int32_t iInstance;
    bool fDefaultValues;
    bool fInactive;
  };
  // Standard and overridden defaults share the instance SETTINGS_DEFAULT, so the instance id alone
  // can't tell them apart; m_eDefaultSettingsType does. These two are also the kinds that carry a
  // default values provider, and the overridden ones start out inactive.
  const Case cases[] = {
      {Kind::DEFAULT_SETTINGS_STANDARD, DM::SETTINGS_DEFAULT, true, false},
      {Kind::DEFAULT_SETTINGS_OVERRIDDEN, DM::SETTINGS_DEFAULT, true, true},
      {Kind::DEFAULT_SETTINGS_SUPPLEMENTAL, DM::SETTINGS_SUPPLEMENTAL_DEFAULT, false, false},
      {Kind::DEFAULT_SETTINGS_PRINTER, DM::SETTINGS_PRINTER_DEFAULT, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eKind);
    const SettingsContext& kro = m_oDefaults.GetSettings(c.eKind).GetSettingsContext();
    EXPECT_EQ(kro.GetSettingsInstanceId().GetSettingsEnum(), c.iInstance);
    EXPECT_EQ(kro.m_eDefaultSettingsType, c.eKind);
    // The cast turns the model's address into the interface pointer that the context holds, so
    // both sides compare as the same base type, and it gives the conditional a common type with
    // nullptr.
    EXPECT_EQ(kro.m_poDefaultValuesProvider,
              c.fDefaultValues ? static_cast<IDefaultValuesProvider*>(&m_oModel) : nullptr);
    EXPECT_EQ(kro.IsInactive(), c.fInactive);
    EXPECT_FALSE(kro.IsReadOnly());
    EXPECT_EQ(kro.m_poAttributeFilterCreator, static_cast<IAttributeFilterCreator*>(&m_oModel));
    EXPECT_EQ(kro.m_poUpgradeServices, &m_oModel.m_oUpgradeServices);
    EXPECT_EQ(kro.m_kpoFeaturePolicies, &m_oModel.m_oCapabilities);
    EXPECT_EQ(kro.m_eContextFilter, DM::IOECONTEXT_INCLUSIVE);
    EXPECT_TRUE(kro.m_fTrackListsPreparedForImport);
    EXPECT_EQ(kro.m_poSupportedFeatureNotificationManager, nullptr);
  }
  // For the shared instance the debug string adds the kind in brackets, since the instance name
  // would fit the standard defaults as well.
  EXPECT_EQ(Str(m_oDefaults.GetSettings(Kind::DEFAULT_SETTINGS_OVERRIDDEN)
                    .GetSettingsContext()
                    .GetSettingsInstanceDebugString()),
            u"SETTINGS_DEFAULT (DEFAULT_SETTINGS_OVERRIDDEN)");
  // The overridden defaults are not to be used before their activation.
  ClearReports();
  // Asking inactive defaults is answered with false and one report. The reports are cleared just
  // before, so the count belongs to this call alone.
  EXPECT_FALSE(m_oDefaults.GetSettings(Kind::DEFAULT_SETTINGS_OVERRIDDEN)
                   .IsSpecified(SettingIdentifier(DM::FEAT_COPIES)));
  EXPECT_EQ(CountReports(u"Failure!"), 1u);
}

TEST_F(DefaultSettingsTest, EachKindNamesItsSettingsAndActiveNamesTheStandardDefaultsAtFirst) {
  struct Case {
    int32_t iKind;
    Kind eExpected;
    size_t uiReports;
  };
  // Kind 0 is the active kind and resolves to the standard defaults until a switch. Numbers
  // outside 0 to 4, here 5 and -1, also end at the standard defaults, but with a report for each
  // lookup.
  const Case cases[] = {
      {0, Kind::DEFAULT_SETTINGS_STANDARD, 0},     {1, Kind::DEFAULT_SETTINGS_STANDARD, 0},
      {2, Kind::DEFAULT_SETTINGS_OVERRIDDEN, 0},   {3, Kind::DEFAULT_SETTINGS_SUPPLEMENTAL, 0},
      {4, Kind::DEFAULT_SETTINGS_PRINTER, 0},      {5, Kind::DEFAULT_SETTINGS_STANDARD, 1},
      {-1, Kind::DEFAULT_SETTINGS_STANDARD, 1},
  };
  EXPECT_EQ(m_oDefaults.GetCurrentDefaultSettings(), Kind::DEFAULT_SETTINGS_STANDARD);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iKind);
    ClearReports();
    // The lookup is made a second time through a const reference and must reach the very same
    // object, not an equal copy.
    const DefaultSettings& kro = m_oDefaults;
    EXPECT_EQ(m_oDefaults.GetSettings(static_cast<Kind>(c.iKind)).GetSettingsContext().m_eDefaultSettingsType,
              c.eExpected);
    EXPECT_EQ(&kro.GetSettings(static_cast<Kind>(c.iKind)), &m_oDefaults.GetSettings(c.eExpected));
    // Each case looks up c.iKind twice, once on the non-const and once on the const object, hence
    // the factor 2. The third lookup uses the valid expected kind and adds no report: for 5 the
    // count is 2, for 3 it is 0.
    EXPECT_EQ(CountReports(u"Unrecognized DefaultSettingsType"), 2 * c.uiReports);
  }
}

TEST_F(DefaultSettingsTest, DebugNames) {
  const std::pair<int32_t, const char16_t*> cases[] = {
      {0, u"DEFAULT_SETTINGS_ACTIVE"},       {1, u"DEFAULT_SETTINGS_STANDARD"}, {2, u"DEFAULT_SETTINGS_OVERRIDDEN"},
      {3, u"DEFAULT_SETTINGS_SUPPLEMENTAL"}, {4, u"DEFAULT_SETTINGS_PRINTER"},  {5, u"UNKNOWN!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    ClearReports();
    EXPECT_EQ(Str(DefaultSettings::GetDebugDisplayString(static_cast<DefaultSettings::DefaultSettingsType>(c.first))),
              c.second);
    // The report gives the refused number in decimal and in hex; the names of the valid kinds must
    // come without it.
    EXPECT_EQ(CountReports(u"Unrecognized DefaultSettingsType of 5 (0x5). You may need to update"),
              c.first == 5 ? 1u : 0u);
  }
  // The current name is that of the kind really in use, so it never reads DEFAULT_SETTINGS_ACTIVE
  // here although that name exists.
  EXPECT_EQ(Str(m_oDefaults.GetCurrentDebugDisplayString()), u"DEFAULT_SETTINGS_STANDARD");
}

// A number read from a damaged state block (7, -1) is refused like the
// supplemental and printer defaults, and the active kind stays one of the two.
TEST_F(DefaultSettingsTest, OnlyTheOtherOfStandardAndOverriddenIsSwitchedTo) {
  struct Case {
    int32_t iKind;
    bool fSwitched;
    const char16_t* kpszReport;
  };
  // The rows run in order on one model and build on each other. Kind 1 is not a switch because it
  // is active from the start, kind 2 switches the first time and not the second, and the last 7
  // shows that a bad number also leaves the overridden defaults active. Asking for the kind
  // already active returns false without a report, unlike a refused kind.
  const Case cases[] = {
      {0, false,
       u"It doesn't make sense to call this method with DEFAULT_SETTINGS_ACTIVE! The whole idea is to be specific "
       u"about WHICH Default Settings are active. Ignoring this call."},
      {3, false,
       u"Caller requested DEFAULT_SETTINGS_SUPPLEMENTAL. It doesn't make sense to call this method with "
       u"DEFAULT_SETTINGS_SUPPLEMENTAL or DEFAULT_SETTINGS_PRINTER! Ignoring this call."},
      {4, false, u"Caller requested DEFAULT_SETTINGS_PRINTER. It doesn't make sense"},
      {7, false, u"Caller requested 7. It doesn't make sense"},
      {-1, false, u"Caller requested -1. It doesn't make sense"},
      {1, false, nullptr},
      {2, true, nullptr},
      {2, false, nullptr},
      {7, false, u"Caller requested 7. It doesn't make sense"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iKind);
    // Taken before the call, because a refused request must leave this kind in place, whichever of
    // the two it is at that row.
    const Kind eBefore = m_oDefaults.GetCurrentDefaultSettings();
    ClearReports();
    EXPECT_EQ(m_oDefaults.SwitchTheActiveDefaults(static_cast<Kind>(c.iKind)), c.fSwitched);
    // The total is checked apart from the text, so a second, different failure would not pass
    // unnoticed. The text in the table may be just a part of the message.
    EXPECT_EQ(CountReports(u"Failure!"), c.kpszReport ? 1u : 0u);
    if (c.kpszReport) {
      EXPECT_EQ(CountReports(c.kpszReport), 1u);
    }
    EXPECT_EQ(m_oDefaults.GetCurrentDefaultSettings(), c.fSwitched ? static_cast<Kind>(c.iKind) : eBefore);
  }
  // The newly active defaults are usable; the standard ones are left to the post-processing.
  ClearReports();
  EXPECT_EQ(&m_oDefaults.GetSettings(Kind::DEFAULT_SETTINGS_ACTIVE), &m_oModel.Of(Kind::DEFAULT_SETTINGS_OVERRIDDEN));
  EXPECT_FALSE(m_oModel.Of(Kind::DEFAULT_SETTINGS_OVERRIDDEN).GetSettingsContext().IsInactive());
  // SwitchTheActiveDefaults on its own doesn't make the defaults it leaves read-only. That comes
  // with PostProcessActiveDefaultsChange or with SetActiveDefaults on a populated model.
  EXPECT_FALSE(m_oModel.Of(Kind::DEFAULT_SETTINGS_STANDARD).GetSettingsContext().IsReadOnly());
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(DefaultSettingsTest, TheSupportedFeatureManagerFollowsTheActiveDefaults) {
  for (const bool fManaged : {true, false}) {
    SCOPED_TRACE(fManaged);
    // A new model for each round, since the switch below succeeds only while the standard defaults
    // are active. The manager is declared after the model it is given, so it is destroyed first.
    DefaultsModel oModel;
    SupportedFeatureNotificationManager oManager(oModel);
    SupportedFeatureNotificationManager* const kpoExpected = fManaged ? &oManager : nullptr;
    // As start-up leaves the active defaults.
    oModel.Of(Kind::DEFAULT_SETTINGS_STANDARD).GetSettingsContext().m_poSupportedFeatureNotificationManager =
        kpoExpected;
    ASSERT_TRUE(oModel.m_oDefaults.SwitchTheActiveDefaults(Kind::DEFAULT_SETTINGS_OVERRIDDEN));
    // The newly active defaults take over the pointer found in the previously active ones, a null
    // one included. It is copied and not moved: the standard defaults keep theirs, and the
    // supplemental defaults are not touched.
    EXPECT_EQ(oModel.Of(Kind::DEFAULT_SETTINGS_OVERRIDDEN).GetSettingsContext().m_poSupportedFeatureNotificationManager,
              kpoExpected);
    EXPECT_EQ(oModel.Of(Kind::DEFAULT_SETTINGS_STANDARD).GetSettingsContext().m_poSupportedFeatureNotificationManager,
              kpoExpected);
    EXPECT_EQ(oModel.Of(Kind::DEFAULT_SETTINGS_SUPPLEMENTAL).GetSettingsContext().m_poSupportedFeatureNotificationManager,
              nullptr);
  }
}

TEST_F(DefaultSettingsTest, AfterPopulationTheInactiveDefaultsAreReadOnlyAndPartialOverridesAreCompletedOnce) {
  Settings& roStandard = m_oModel.Of(Kind::DEFAULT_SETTINGS_STANDARD);
  Settings& roOverridden = m_oModel.Of(Kind::DEFAULT_SETTINGS_OVERRIDDEN);
  // The overridden defaults get copies but no FEAT_LIMIT, so there is one gap to complete. The
  // participation set below names the features they were filled for; completion then asks for the
  // features outside it.
  Put(roStandard, DM::FEAT_COPIES, 1);
  Put(roStandard, DM::FEAT_LIMIT, 2);
  Put(roOverridden, DM::FEAT_COPIES, 5);
  m_oDefaults.SetOverriddenDefaultsParticipation(DM::FPE_DEFAULT_SETTINGS_FEATURES);

  // Before population a switch changes the active kind and nothing else.
  m_oDefaults.SetActiveDefaults(Kind::DEFAULT_SETTINGS_OVERRIDDEN, false);
  EXPECT_FALSE(roStandard.GetSettingsContext().IsReadOnly());
  // IntOf gives -1 where nothing is stored, so the gap is still open: no completion ran, even
  // though the overridden defaults are active now.
  EXPECT_EQ(IntOf(roOverridden, DM::FEAT_LIMIT), -1);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // Setting the flag runs no post-processing by itself; it lets later changes of the active kind
  // do so. The standard defaults are still writable after it.
  m_oDefaults.SetModelPopulated(true);
  // The kind already active: no post-processing.
  m_oDefaults.SetActiveDefaults(Kind::DEFAULT_SETTINGS_OVERRIDDEN, false);
  EXPECT_FALSE(roStandard.GetSettingsContext().IsReadOnly());
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  // One change of the active defaults and the state expected after it. iJobCopies is the value of
  // FEAT_LIMIT in the overridden defaults.
  struct Step {
    const char* pszName;
    int32_t iKind;
    bool fImported;
    bool fStandardReadOnly, fOverriddenReadOnly;
    int iJobCopies;
    size_t uiReports;
  };
  // The steps depend on their order, because the first one completes the overridden defaults and
  // the later ones must not do it again. Read-only always falls on the one of the two that is not
  // active. The middle step passes false for the import flag on a real switch, which costs one
  // report; the others pass true.
  const Step steps[] = {
      // The overridden defaults take what they were not filled with.
      {"first post-processing", 0, true, true, false, 2, 0},
      {"back to the standard defaults", Kind::DEFAULT_SETTINGS_STANDARD, false, false, true, 2, 1},
      {"overridden again: completed before", Kind::DEFAULT_SETTINGS_OVERRIDDEN, true, true, false, 2, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.pszName);
    ClearReports();
    // Kind 0 marks the step that calls the post-processing directly, with the overridden defaults
    // already active from before population.
    if (s.iKind == 0)
      m_oDefaults.PostProcessActiveDefaultsChange(true);
    else
      m_oDefaults.SetActiveDefaults(static_cast<Kind>(s.iKind), s.fImported);
    // Done while the standard defaults are active and writable. It makes a repeated completion
    // visible: the last step would then find 3 in the overridden defaults instead of the 2 taken
    // in the first step.
    if (s.iKind == Kind::DEFAULT_SETTINGS_STANDARD)
      roStandard.SetValue(SettingIdentifier(DM::FEAT_LIMIT),
                          OdqUniquePtr<AttributeValue>(new IntegerValue(3)));
    EXPECT_EQ(roStandard.GetSettingsContext().IsReadOnly(), s.fStandardReadOnly);
    EXPECT_EQ(roOverridden.GetSettingsContext().IsReadOnly(), s.fOverriddenReadOnly);
    EXPECT_EQ(IntOf(roOverridden, DM::FEAT_COPIES), 5);
    EXPECT_EQ(IntOf(roOverridden, DM::FEAT_LIMIT), s.iJobCopies);
    EXPECT_EQ(CountReports(u"Failure!"), s.uiReports);
    if (s.uiReports != 0) {
      EXPECT_EQ(CountReports(u"Active Defaults were switched without requiring an import operation."), 1u);
    }
  }
  EXPECT_TRUE(m_oDefaults.AreOverriddenDefaultsCompleted());
  const std::vector<Asked> kvExpected{{DM::FPE_DEFAULT_SETTINGS_FEATURES, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_EXCLUSIVE}};
  // The model records the attribute filters it is asked for. One exclusive request over the whole
  // test means a single completion, which the values alone would not prove.
  EXPECT_EQ(m_oModel.vAsked, kvExpected);
}

// The current values of the participating features, the standard values of
// the rest (completed once), and the standard defaults read-only.
TEST_F(DefaultSettingsTest, TheCurrentSettingsBecomeTheActiveDefaults) {
  struct Case {
    DM::FeaturesParticipatingInFormatEnum eParticipation;
    int iJobCopies;  // in the overridden defaults after the first activation
    bool fCompleted;
  };
  // With the default-settings features FEAT_LIMIT does not take part, so its current value 6 is
  // passed over and completion brings the standard 2. With all features it takes part and gets 6;
  // nothing is left to complete, and the completed flag stays false.
  const Case cases[] = {{DM::FPE_DEFAULT_SETTINGS_FEATURES, 2, true}, {DM::FPE_ALL_FEATURES, 6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eParticipation);
    DefaultsModel oModel;
    DefaultSettings& roDefaults = oModel.m_oDefaults;
    Settings& roStandard = oModel.Of(Kind::DEFAULT_SETTINGS_STANDARD);
    Settings& roOverridden = oModel.Of(Kind::DEFAULT_SETTINGS_OVERRIDDEN);
    Put(roStandard, DM::FEAT_COPIES, 1);
    Put(roStandard, DM::FEAT_LIMIT, 2);
    PutCurrent(oModel, DM::FEAT_COPIES, 5);
    PutCurrent(oModel, DM::FEAT_LIMIT, 6);
    roDefaults.SetModelPopulated(true);
    ClearReports();

    roDefaults.MakeCurrentSettingsTheActiveDefaults(c.eParticipation);
    EXPECT_EQ(roDefaults.GetCurrentDefaultSettings(), Kind::DEFAULT_SETTINGS_OVERRIDDEN);
    EXPECT_EQ(IntOf(roOverridden, DM::FEAT_COPIES), 5);
    EXPECT_EQ(IntOf(roOverridden, DM::FEAT_LIMIT), c.iJobCopies);
    EXPECT_TRUE(roStandard.GetSettingsContext().IsReadOnly());
    EXPECT_FALSE(roOverridden.GetSettingsContext().IsReadOnly());
    EXPECT_EQ(roDefaults.AreOverriddenDefaultsCompleted(), c.fCompleted);
    // The inclusive request picks the participating features for the copy from the current
    // settings, and the exclusive one picks the rest for the completion. The vectors are compared
    // in order, so the copy has to come first. With all features the second request is not made.
    std::vector<Asked> vExpected{{c.eParticipation, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE}};
    if (c.fCompleted) vExpected.push_back({c.eParticipation, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_EXCLUSIVE});
    EXPECT_EQ(oModel.vAsked, vExpected);

    // Active already: nothing happens.
    roDefaults.MakeCurrentSettingsTheActiveDefaults(c.eParticipation);
    EXPECT_EQ(oModel.vAsked, vExpected);

    // A second activation takes the current values again but completes nothing.
    roDefaults.SetActiveDefaults(Kind::DEFAULT_SETTINGS_STANDARD, true);
    // A changed standard value that must not arrive: in the first case FEAT_LIMIT stays 2 from the
    // earlier completion, in the second it is 6 again from the current settings.
    Put(roStandard, DM::FEAT_LIMIT, 3);
    PutCurrent(oModel, DM::FEAT_COPIES, 7);
    roDefaults.MakeCurrentSettingsTheActiveDefaults(c.eParticipation);
    EXPECT_EQ(IntOf(roOverridden, DM::FEAT_COPIES), 7);
    EXPECT_EQ(IntOf(roOverridden, DM::FEAT_LIMIT), c.iJobCopies);
    // One more inclusive request and no exclusive one, which makes three requests in the first
    // case and two in the second.
    vExpected.push_back({c.eParticipation, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE});
    EXPECT_EQ(oModel.vAsked, vExpected);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

TEST_F(DefaultSettingsTest, AStoredListFillsTheParticipatingOverriddenDefaultsOnlyWhenItActivatesThem) {
  Settings& roStandard = m_oModel.Of(Kind::DEFAULT_SETTINGS_STANDARD);
  Settings& roOverridden = m_oModel.Of(Kind::DEFAULT_SETTINGS_OVERRIDDEN);
  Put(roStandard, DM::FEAT_COPIES, 1);
  Put(roStandard, DM::FEAT_LIMIT, 2);
  m_oDefaults.SetModelPopulated(true);
  // The list a saved-settings store keeps: copies 5 and job copies 6.
  const auto List = [&](int iCopies, int iJobCopies) {
    // A separate model supplies the values, so the current settings of m_oModel stay empty and
    // can't be mistaken for the source of the import. It is gone once the lambda returns, so the
    // exported list must not depend on it.
    DefaultsModel oSource;
    PutCurrent(oSource, DM::FEAT_COPIES, iCopies);
    PutCurrent(oSource, DM::FEAT_LIMIT, iJobCopies);
    return AttributeBytesListTranslator(
               oSource.m_oCreator.CreateAttributeFilter(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                                        DM::IOEFE_INCLUSIVE),
               oSource.Current())
        .ExportSettings();
  };
  ClearReports();
  // The list holds both features, but the participation passed here decides what is taken from it:
  // copies become 5, while the 6 for FEAT_LIMIT is ignored.
  m_oDefaults.ImportOverriddenDefaults(DM::FPE_DEFAULT_SETTINGS_FEATURES, List(5, 6));
  EXPECT_EQ(m_oDefaults.GetCurrentDefaultSettings(), Kind::DEFAULT_SETTINGS_OVERRIDDEN);
  EXPECT_EQ(IntOf(roOverridden, DM::FEAT_COPIES), 5);
  // Not a default-settings feature: completed from the standard defaults.
  EXPECT_EQ(IntOf(roOverridden, DM::FEAT_LIMIT), 2);
  EXPECT_TRUE(roStandard.GetSettingsContext().IsReadOnly());
  // The same pair of requests as when the current settings are taken over: inclusive for the
  // import, then exclusive for the completion.
  const std::vector<Asked> kvExpected{
      {DM::FPE_DEFAULT_SETTINGS_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE},
      {DM::FPE_DEFAULT_SETTINGS_FEATURES, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_EXCLUSIVE}};
  EXPECT_EQ(m_oModel.vAsked, kvExpected);

  // Active already: the list is not imported.
  m_oDefaults.ImportOverriddenDefaults(DM::FPE_DEFAULT_SETTINGS_FEATURES, List(9, 9));
  // Values of 9 would show up here if the list were read again; the unchanged request log shows
  // that not even a filter was created for it.
  EXPECT_EQ(IntOf(roOverridden, DM::FEAT_COPIES), 5);
  EXPECT_EQ(m_oModel.vAsked, kvExpected);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// A plain read of a default reports that GetDefaultValue is meant; the
// report names the instance the reference reads.
TEST_F(DefaultSettingsTest, EachKindIsWalkedFromItsJobLevel) {
  const std::pair<Kind, const char16_t*> kaCases[] = {
      {Kind::DEFAULT_SETTINGS_STANDARD, u"called with SETTINGS_DEFAULT (DEFAULT_SETTINGS_STANDARD)"},
      {Kind::DEFAULT_SETTINGS_SUPPLEMENTAL, u"called with SETTINGS_SUPPLEMENTAL_DEFAULT"},
      {Kind::DEFAULT_SETTINGS_PRINTER, u"called with SETTINGS_PRINTER_DEFAULT"},
  };
  // The values follow from the kind numbers 1, 3 and 4, giving 10, 30 and 40, so a value read from
  // the wrong instance is recognised at once.
  for (const auto& kr : kaCases) Put(m_oModel.Of(kr.first), DM::FEAT_COPIES, 10 * kr.first);
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.first);
    ClearReports();
    const ListOfFeaturesRef koJob = m_oDefaults.GetDefaultSettingsOfType(kr.first);
    int iValue = -1;
    // The read succeeds and delivers the value in spite of the report. Starting iValue at -1 makes
    // sure the number was written by this call.
    EXPECT_TRUE(koJob.GetIntegerFeature(FeatureId(DM::FEAT_COPIES)).GetValue(iValue, DM::E_UNSUPPORTED_OK));
    EXPECT_EQ(iValue, 10 * kr.first);
    EXPECT_EQ(CountReports(u"Failure!"), 1u);
    EXPECT_EQ(CountReports(kr.second), 1u);
  }
}

// Into the active, the standard and the supplemental defaults, never the
// printer defaults; a "-context" feature's defaults go along.
TEST_F(DefaultSettingsTest, ADefaultIsCopiedWhereTheSourceIsSpecified) {
  const SettingIdentifier koSource(DM::FEAT_COPIES), koTarget(DM::FEAT_PROOF_PRINT_COPIES);
  struct Case {
    const char* pszName;
    bool fOverriddenActive;
    std::vector<std::pair<Kind, int>> vSource;  // 0 unspecified
    std::vector<std::pair<Kind, int>> vTarget;  // -1 nothing
  };
  // Each kind copies its own source value, not the active one: with the overridden defaults
  // active, 6 goes to the overridden and 3 to the standard defaults. The value 5 in the printer
  // defaults has no effect on their target, and neither does a source stored as unspecified.
  const Case cases[] = {
      {"standard, supplemental and printer", false,
       {{Kind::DEFAULT_SETTINGS_STANDARD, 3}, {Kind::DEFAULT_SETTINGS_SUPPLEMENTAL, 4}, {Kind::DEFAULT_SETTINGS_PRINTER, 5}},
       {{Kind::DEFAULT_SETTINGS_STANDARD, 3}, {Kind::DEFAULT_SETTINGS_SUPPLEMENTAL, 4}, {Kind::DEFAULT_SETTINGS_PRINTER, -1}}},
      {"inactive overridden defaults are left alone", false, {{Kind::DEFAULT_SETTINGS_OVERRIDDEN, 6}},
       {{Kind::DEFAULT_SETTINGS_OVERRIDDEN, -1}}},
      {"active overridden defaults and the standard ones", true,
       {{Kind::DEFAULT_SETTINGS_OVERRIDDEN, 6}, {Kind::DEFAULT_SETTINGS_STANDARD, 3}},
       {{Kind::DEFAULT_SETTINGS_OVERRIDDEN, 6}, {Kind::DEFAULT_SETTINGS_STANDARD, 3}}},
      {"an unspecified source copies nothing", false, {{Kind::DEFAULT_SETTINGS_STANDARD, 0}},
       {{Kind::DEFAULT_SETTINGS_STANDARD, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    DefaultsModel oModel;
    if (c.fOverriddenActive) oModel.m_oDefaults.SwitchTheActiveDefaults(Kind::DEFAULT_SETTINGS_OVERRIDDEN);
    for (const auto& kr : c.vSource) Put(oModel.Of(kr.first), koSource, kr.second);
    // A change held back before the copy goes out with it.
    std::vector<notificationtests::Delivery> vLog;
    notificationtests::RecordingObserver oObserver(vLog, "defaults");
    // The observer watches a feature that is neither source nor target, in the printer defaults,
    // which the copy does not write. A delivery can therefore come only from the change made
    // before the copy.
    oModel.RegisterObserver(oObserver, SettingsInstanceId(DM::SETTINGS_PRINTER_DEFAULT),
                            SettingIdentifier(DM::FEAT_LIMIT), kStaged);
    Put(oModel.Of(Kind::DEFAULT_SETTINGS_PRINTER), DM::FEAT_LIMIT, 1);
    // The staged change has to be still waiting here, otherwise the delivery counted after the
    // copy would prove nothing.
    ASSERT_TRUE(vLog.empty());
    ClearReports();

    oModel.m_oDefaults.CopyDefaultValue(koSource, koTarget);
    for (const auto& kr : c.vTarget) {
      SCOPED_TRACE(kr.first);
      EXPECT_EQ(IntOf(oModel.Of(kr.first), koTarget), kr.second);
    }
    // An ASSERT, because the next line indexes the log and must not run on an empty one.
    ASSERT_EQ(vLog.size(), 1u);
    EXPECT_EQ(vLog[0].vFeatures, std::vector<int32_t>{DM::FEAT_LIMIT});
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
    // The observer is local to this round and is destroyed before the model, so it is taken off
    // with the same arguments while both still exist.
    oModel.UnregisterObserver(oObserver, SettingsInstanceId(DM::SETTINGS_PRINTER_DEFAULT),
                              SettingIdentifier(DM::FEAT_LIMIT), kStaged);
  }

  // The cover's "-context" defaults go to the other cover's.
  Settings& roStandard = m_oModel.Of(Kind::DEFAULT_SETTINGS_STANDARD);
  Put(roStandard, SettingIdentifier(DM::FEAT_COVER_FRONT_CONTEXT, DM::FEAT_COPIES), 8);
  // The call names the plain covers, yet the value 8 stored under the front cover's context must
  // arrive under the back cover's context. The check for -1 makes sure it is not also stored under
  // the plain back cover.
  m_oDefaults.CopyDefaultValue(SettingIdentifier(DM::FEAT_COVER_FRONT),
                               SettingIdentifier(DM::FEAT_COVER_BACK));
  EXPECT_EQ(IntOf(roStandard, SettingIdentifier(DM::FEAT_COVER_BACK_CONTEXT, DM::FEAT_COPIES)), 8);
  EXPECT_EQ(IntOf(roStandard, SettingIdentifier(DM::FEAT_COVER_BACK, DM::FEAT_COPIES)), -1);
}

TEST_F(DefaultSettingsTest, ADefaultIsLookedUpAcrossTheKindsAndFallBacksComeBackUnspecified) {
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  // How one setting is filled in the four kinds, and the value, the specified state and the source
  // kind that the lookup must give.
  struct Case {
    const char* pszName;
    bool fOverriddenActive;
    int iOverridden;  // -1 none, 0 unspecified, else the value
    int iStandard, iSupplemental, iPrinter;
    int iExpected;  // -1 none
    bool fSpecified;
    int32_t iSource;
  };
  // The search goes from the active defaults to the standard, the supplemental and the printer
  // defaults. In the first row the 7 is ignored because the overridden defaults are inactive. An
  // unspecified standard value still ends the search. If the overridden value is unspecified, the
  // standard 2 is returned but marked unspecified; if there is no overridden value, the same 2
  // stays specified. Values from the supplemental and printer defaults come back unspecified.
  const Case cases[] = {
      {"the active standard value", false, 7, 2, 3, 4, 2, true, 1},
      {"an unspecified active value beats the rest", false, -1, 0, 3, 4, 0, false, 1},
      {"the overridden value", true, 7, 2, 3, 4, 7, true, 2},
      {"unspecified overridden: the standard value, unspecified", true, 0, 2, 3, 4, 2, false, 1},
      {"no overridden value: the standard one as it is", true, -1, 2, 3, 4, 2, true, 1},
      {"only the supplemental defaults", false, -1, -1, 3, 4, 3, false, 3},
      {"only the printer defaults", false, -1, -1, -1, 4, 4, false, 4},
      {"nowhere", true, -1, -1, -1, -1, -1, false, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    DefaultsModel oModel;
    const std::pair<Kind, int> kaFill[] = {{Kind::DEFAULT_SETTINGS_OVERRIDDEN, c.iOverridden},
                                           {Kind::DEFAULT_SETTINGS_STANDARD, c.iStandard},
                                           {Kind::DEFAULT_SETTINGS_SUPPLEMENTAL, c.iSupplemental},
                                           {Kind::DEFAULT_SETTINGS_PRINTER, c.iPrinter}};
    // A -1 stores nothing at all, while 0 stores an unspecified value; the lookup treats the two
    // differently.
    for (const auto& kr : kaFill)
      if (kr.second >= 0) Put(oModel.Of(kr.first), koCopies, kr.second);
    // A plain switch does not complete the overridden defaults, so the gap in the rows without an
    // overridden value stays open for the lookup.
    if (c.fOverriddenActive) oModel.m_oDefaults.SwitchTheActiveDefaults(Kind::DEFAULT_SETTINGS_OVERRIDDEN);
    ClearReports();
    for (const bool fWalk : {false, true}) {
      SCOPED_TRACE(fWalk ? "with the reference contexts" : "at the setting");
      // No kind has the number 77, so it shows that the source is left as it was when no default
      // is found.
      auto eSource = static_cast<Kind>(77);
      OdqUniquePtr<SettingIdentifier> apoFoundAt;
      const OdqUniquePtr<AttributeValue> apo =
          fWalk ? oModel.m_oDefaults.GetFeatureDefaultAttributeValue(koCopies, eSource, apoFoundAt)
                : oModel.m_oDefaults.GetDefaultValueAndSource(koCopies, eSource);
      EXPECT_EQ(eSource, c.iSource);
      // Stops the test on a mismatch. For an expected 0 a value object must still come back, as
      // unspecified is not the same as none.
      ASSERT_EQ(static_cast<bool>(apo), c.iExpected >= 0);
      if (apo) {
        EXPECT_EQ(apo->IsSpecified(), c.fSpecified);
        // The number is compared only where one was put in; for an expected 0 the unspecified
        // state is the whole result.
        if (c.iExpected > 0) {
          EXPECT_EQ(static_cast<const IntegerValue&>(*apo).GetValue(), c.iExpected);
        }
      }
      // The walking lookup also tells where it found the default, and leaves the pointer null if
      // it found none. In the direct lookup it is not passed and stays null. Here the place is the
      // setting itself.
      EXPECT_EQ(static_cast<bool>(apoFoundAt), fWalk && apo);
      if (fWalk && apoFoundAt) {
        EXPECT_TRUE(*apoFoundAt == koCopies);
      }
    }
    // Covers both lookups of the row: falling back to another kind, or finding nothing, is a
    // normal result and must not be reported as a failure.
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

}  // namespace
