// The installed finishing profiles the finisher-profile handler keeps in
// step with the finishing templates the device supports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DFAFinisherProfileHandler.h"
#include "DataModelVocabulary.h"
#include "ExceptionClasses.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "TestIds.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using recordedreports::CountReports;
using recordedreports::Str;

// Run-time values enter the dictionaries of the thread that makes them: each
// test builds this rig on a thread of its own, leaving the test thread's
// vocabulary fresh.
struct ProfilesRig {
  // The templates and the profiles supported, as the device's capabilities make them.
  void SupportTemplatesAndProfiles() {
    // The finishings collection is made supported in the job first, then the finishing template
    // inside that collection, so the parent is there before its member.
    capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(),
                               {DM::FEAT_FINISHINGS_COL, DM::FEAT_INSTALLABLE_FINISHING_PROFILES});
    capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_FINISHINGS_COL),
                               {DM::FEAT_FINISHING_TEMPLATE});
  }
  // The handler is registered with the model, then given the integrator, then shown the current
  // settings. The tests use it after all three steps, and whatever is supported before this call
  // is already in place when the handler starts.
  void StartUp() {
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  // Looks the keyword up in the finishing template's own dictionary, not in that of the profiles.
  // The same keyword under the two features is therefore two different values, and the tests
  // compare keywords rather than value ids.
  static ValueId Template(const char16_t* pszKeyword) {
    return ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_FINISHING_TEMPLATE), CXString(pszKeyword));
  }
  // The capability is written first and the observers are told afterwards, so the handler reads
  // the new list when its notification arrives. A capability written without the notification
  // would not yet have reached it.
  void OfferTemplates(const std::vector<ValueId>& krvTemplates) {
    m_oModel.m_oCapabilities.AddOptionsCapability(m_oTemplate, krvTemplates, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // Returns the keywords in list order and does not sort them, so a comparison with an expected
  // vector also checks the order of the profiles.
  std::vector<std::u16string> ProfileKeywords() {
    ListOfValuesRef oList =
        m_oModel.GetListOfValues(SettingIdentifier(DM::FEAT_INSTALLABLE_FINISHING_PROFILES));
    std::vector<std::u16string> v;
    for (unsigned int i = 0; i < oList.GetNumItems(); ++i)
      v.push_back(Str(oList.GetOptionFeature(i).GetValue().GetAsQtsyString()));
    return v;
  }
  // Replaces the whole profile list in the model and then notifies. The handler runs on this
  // change too, so a test calls this before the template offers it wants to observe.
  void SetProfiles(const std::vector<ValueId>& krvValues) {
    ListOfValuesRef oList =
        m_oModel.GetListOfValues(SettingIdentifier(DM::FEAT_INSTALLABLE_FINISHING_PROFILES));
    // Without this the loop below would append to the values left by the previous case.
    oList.DeleteAllItems();
    // The index passed is the current length, one past the last item, so each pass appends: for
    // two values the first is written at index 0 and the second at index 1.
    for (const ValueId& kroValue : krvValues)
      oList.GetOptionFeature(oList.GetNumItems()).SetValue(kroValue, true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }

  // The model is declared first because the integrator is built from it. Members are destroyed in
  // reverse order, so the handler registered on the model goes before the model does.
  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  DFAFinisherProfileHandler m_oHandler;
  const SettingIdentifier m_oTemplate{DM::FEAT_FINISHINGS_COL, DM::FEAT_FINISHING_TEMPLATE};
};

// Nothing is supported at the start, so the profile feature found in the job at the end can come
// only from the handler: the test adds just the finishings collection and the template.
TEST(DFAFinisherProfileHandlerTest, SupportedTemplatesMakeTheProfilesASupportedUserDefinableList) {
  recordedreports::OnNewThread([] {
    ProfilesRig r;
    r.StartUp();
    // Baseline: starting the handler on an empty model must not add the profiles by itself.
    EXPECT_TRUE(portiontests::SupportedFeatures(r.m_oModel, SettingIdentifier()).empty());
    // Both levels of the path are added before the single notification, so the handler sees a
    // template whose parent collection is supported as well.
    r.m_oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(),
                                                             FeatureId(DM::FEAT_FINISHINGS_COL), true);
    r.m_oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_FINISHINGS_COL),
                                                             FeatureId(DM::FEAT_FINISHING_TEMPLATE), true);
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    const std::vector<int32_t> vRoot = portiontests::SupportedFeatures(r.m_oModel, SettingIdentifier());
    // The job also supports the finishings collection by now, so the profile feature is counted
    // instead of comparing the whole list. A count of 1 rules out both a missing and a doubled
    // entry.
    EXPECT_EQ(std::count(vRoot.begin(), vRoot.end(),
                         static_cast<int32_t>(DM::FEAT_INSTALLABLE_FINISHING_PROFILES)),
              1);
    EXPECT_EQ(portiontests::CapabilityList(r.m_oModel, SettingIdentifier(), DM::CAPTYPE_USER_DEFINABLE),
              std::vector<int32_t>{DM::FEAT_INSTALLABLE_FINISHING_PROFILES});
  });
}

// All cases share one rig and one set of template values. What separates them is the connection
// state, and each case first puts the old profile back.
TEST(DFAFinisherProfileHandlerTest, AConnectedDevicesTemplatesBecomeTheProfilesInTheirOrder) {
  recordedreports::OnNewThread([] {
    ProfilesRig r;
    r.SupportTemplatesAndProfiles();
    r.StartUp();
    const std::vector<ValueId> vTemplates{r.Template(u"dfa-booklet"), r.Template(u"dfa-stack"),
                                          r.Template(u"dfa-trim")};
    // The first case shows that an offer without a connection changes nothing. The other two show
    // that both connected states lead to the same result.
    struct Case {
      const char* pszWhat;
      DM::tagValueEnum eConnection;
      std::vector<std::u16string> vExpected;
    } kaCases[] = {
        {"not connected: unchanged", DM::VAL_UNSPECIFIED, {u"old-profile"}},
        {"connected", DM::VAL_DEVICE_CONNECTION_CONNECTED, {u"dfa-booklet", u"dfa-stack", u"dfa-trim"}},
        {"connected with data",
         DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA,
         {u"dfa-booklet", u"dfa-stack", u"dfa-trim"}},
    };
    for (const Case& c : kaCases) {
      SCOPED_TRACE(c.pszWhat);
      // A known starting list is needed: "old-profile" must survive the case that is not connected
      // and must be gone in the connected ones.
      r.SetProfiles({ValueId::GetValueIdForStringValue(
          FeatureId(DM::FEAT_INSTALLABLE_FINISHING_PROFILES), CXString(u"old-profile"))});
      // The connection is set before the templates are offered, because the handler's reaction to
      // the offer depends on it. No notification is sent here; the offers below send theirs.
      r.m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_DEVICE_CONNECTION))
          .SetValue(ValueId(c.eConnection), true, false);
      // The templates are the same in each case, so they are taken away first. Otherwise the
      // second offer would repeat the list left by the previous case and would be no change.
      r.OfferTemplates({});
      r.OfferTemplates(vTemplates);
      EXPECT_EQ(r.ProfileKeywords(), c.vExpected);
    }
  });
}

// Looks at the supported values of the profiles, not at the setting's list. One old value stays
// supported when new templates arrive, while two old values are both withdrawn.
TEST(DFAFinisherProfileHandlerTest, OnlyAListOfTwoOrMoreHasItsOldValuesWithdrawn) {
  recordedreports::OnNewThread([] {
    ProfilesRig r;
    r.SupportTemplatesAndProfiles();
    r.StartUp();
    r.m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_DEVICE_CONNECTION))
        .SetValue(ValueId(DM::VAL_DEVICE_CONNECTION_CONNECTED), true, false);
    const SettingIdentifier koProfiles(DM::FEAT_INSTALLABLE_FINISHING_PROFILES);
    // The two sizes lie on either side of the limit: 1 is the longest list left alone and 2 the
    // shortest one cleared.
    for (size_t cOld : {1u, 2u}) {
      SCOPED_TRACE(cOld);
      std::vector<ValueId> vOld;
      // Builds distinct keywords from the index: "old-a" for 0 and "old-b" for 1.
      for (size_t i = 0; i < cOld; ++i)
        vOld.push_back(ValueId::GetValueIdForStringValue(
            FeatureId(DM::FEAT_INSTALLABLE_FINISHING_PROFILES),
            CXString((u"old-" + std::u16string(1, u'a' + static_cast<char16_t>(i))).c_str())));
      // The old values go into the capability as well as into the setting's list, since the
      // capability is what the check reads after the offer.
      r.m_oModel.m_oCapabilities.AddOptionsCapability(koProfiles, vOld, false);
      r.SetProfiles(vOld);
      r.OfferTemplates({});
      r.OfferTemplates({r.Template(u"dfa-new")});
      std::vector<ValueId> vSupported;
      r.m_oModel.m_oCapabilities.GetSupportedValues(koProfiles, vSupported);
      // With one old value the expected size is 1, and with two it is 0. The new keyword "dfa-new"
      // is not counted among the supported values in either case.
      EXPECT_EQ(vSupported.size(), cOld >= 2 ? 0u : cOld);
    }
  });
}

// In a fresh process, with every run-time value number taken: a template
// whose keyword the profiles lack needs a new profile value, which is
// refused; that profile is left out and reported, the others keep their order.
void RefusedProfileValueIsLeftOutAndExit() {
  // Reports are counted further down, so those made before this scenario must not be included.
  recordedreports::ClearReports();
  ProfilesRig r;
  r.SupportTemplatesAndProfiles();
  r.StartUp();
  r.m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_DEVICE_CONNECTION))
      .SetValue(ValueId(DM::VAL_DEVICE_CONNECTION_CONNECTED), true, false);
  // These values have to be made before the numbers run out; afterwards a new keyword could no
  // longer be given one.
  const ValueId oBooklet = r.Template(u"dfa-booklet");
  const ValueId oStack = r.Template(u"dfa-stack");
  // A template value the profiles do not share: one of another feature.
  const ValueId oForeign =
      ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_COLOR), CXString(u"dfa-foreign"));
  const FeatureId oSpender = FeatureId(DM::FEAT_MEDIA_COLOR);
  // The bound only keeps the loop finite. The normal end is the exception raised when a further
  // value is refused.
  for (int i = 0; i < DM::BEGIN_PRIVATE_VALUE_ENUM_OFFSET + 1; ++i) {
    try {
      // The keywords differ, "spent-0", "spent-1" and so on, because a repeated keyword would not
      // be a new value.
      ValueId::CreateNewValue(oSpender, CXString::FormatString(u"spent-%d", i), DM::VAL_UNSPECIFIED);
    } catch (const ExceptionIndexOutOfBounds&) {
      break;
    }
  }
  // Each failed check sets its own bit, so the exit code tells which ones failed: 5, for example,
  // means a wrong profile list (1) and a foreign profile value that exists (4).
  int iFailed = 0;
  try {
    // The foreign template stands between the two others, so the check also shows that the handler
    // carries on after the refusal and does not stop at it.
    r.OfferTemplates({oBooklet, oForeign, oStack});
  } catch (...) {
    // The refusal must not escape from the notification. 64 lies outside the range 0 to 7 that the
    // bits below can produce, so it can't be mistaken for a failed check.
    std::exit(64);
  }
  if (r.ProfileKeywords() != std::vector<std::u16string>{u"dfa-booklet", u"dfa-stack"}) iFailed |= 1;
  if (CountReports(u"dfa-foreign") == 0) iFailed |= 2;
  // Asks whether the value exists instead of fetching it, since fetching by keyword is the very
  // step that makes a new value.
  if (ValueId::DoesValueIdExist(FeatureId(DM::FEAT_INSTALLABLE_FINISHING_PROFILES),
                                CXString(u"dfa-foreign")))
    iFailed |= 4;
  // The exit code is the only result that reaches the parent process. std::exit does not run the
  // destructors of local objects, so the rig is not taken down here.
  std::exit(iFailed);
}

TEST(DFAFinisherProfileHandlerDeathTest, ARefusedProfileValueLeavesThatProfileOutReported) {
  // In this style the child process runs the test binary anew instead of continuing from a fork,
  // which gives it a vocabulary no other test has added to. It must be set before the death test
  // below starts.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RefusedProfileValueIsLeftOutAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
