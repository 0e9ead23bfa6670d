// Capabilities missing in a context are found in its reference contexts:
// read through before the model is populated, copied down after; an
// inherited required list is copied with only what the destination supports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapabilitiesHelper.h"
#include "CapabilitiesTestModel.h"
#include "ListOfFeaturesCapabilitiesHelper.h"
#include "ListOfFeaturesSettingsReference.h"
#include "RangeValuesCapabilitiesHelper.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

// Records every identifier read on behalf of another helper.
class CountingHelper : public CapabilitiesHelper {
 public:
  explicit CountingHelper(CapabilitiesHelper& roHelper) : m_roHelper(roHelper) {}
  DM::CapabilityTypeEnum GetCapabilityType() const override { return m_roHelper.GetCapabilityType(); }
  Settings::SettingsStateEnum GetCapabilities(const Settings& kroCapabilities,
                                              const SettingIdentifier& kroCapabilityIdWithContext) override {
    // The path is recorded before the call is forwarded, so a read that finds nothing still leaves
    // an entry. vReads therefore lists the places searched, in search order.
    vReads.push_back(FeaturePath(kroCapabilityIdWithContext));
    return m_roHelper.GetCapabilities(kroCapabilities, kroCapabilityIdWithContext);
  }
  void CopyParentCapabilities(Settings& roCapabilities, const SettingIdentifier& kroFoundAt,
                              const SettingIdentifier& kroRequested, const SettingIdentifier& kroQuery) override {
    // Copies are forwarded without a record. vReads stays a list of reads only, and a copy shows
    // through fCopied and the stored value instead.
    m_roHelper.CopyParentCapabilities(roCapabilities, kroFoundAt, kroRequested, kroQuery);
  }
  std::vector<std::string> vReads;

 private:
  // Held by reference and not owned: the wrapped helper has to live longer than this one.
  CapabilitiesHelper& m_roHelper;
};

class InheritedCapabilitiesTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // The job supports three features, the cover only the media type. Copies is thus supported by
    // the job but not by the cover, which the tests use for an unsupported query and for filtering
    // the inherited list.
    Support(Caps(), SettingIdentifier(), {DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_TYPE, DM::FEAT_COPIES});
    Support(Caps(), SettingIdentifier(DM::FEAT_COVER_FRONT), {DM::FEAT_MEDIA_TYPE});
  }
  Settings& Caps() { return m_oModel.Capabilities(); }
  CapabilitiesManager& Manager() { return m_oModel.m_oCapabilities; }

  CapabilitiesTestModel m_oModel;
};

TEST_F(InheritedCapabilitiesTest, ACapabilityOfTheSecondReferenceContextIsReadThroughThenCopiedOncePopulated) {
  const SettingIdentifier koQuery(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_TYPE);
  const SettingIdentifier koRequested = Cap(koQuery, DM::CAPTYPE_INT_RANGE);
  // Only the job level holds it; the cover's first reference context is its "-context" feature.
  Caps().SetRangeValues(Cap(SettingIdentifier(DM::FEAT_MEDIA_TYPE), DM::CAPTYPE_INT_RANGE), 2, 8);
  struct Case {
    const char* kpszName;
    bool fPopulated;
    std::vector<std::string> vReads;
    bool fTaken;
    bool fCopied;
    bool fWritten;
  };
  // The paths run from the specific to the general: 197>175 is the query itself, 497>175 its first
  // reference context, and 175 the job level that holds 2 to 8. Once a copy exists, the first read
  // succeeds and the search ends there.
  const Case cases[] = {
      {"before population", false, {"197>175", "497>175", "175"}, true, false, false},
      {"after population", true, {"197>175", "497>175", "175"}, true, true, true},
      {"copied before", true, {"197>175"}, false, false, true},
  };
  // The order of the cases matters because they share one model. The first must write nothing, or
  // the second would stop after one read; the third relies on the copy made by the second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    Manager().SetDataModelPopulated(c.fPopulated);
    // The bounds start at zero in each case, so 2 and 8 can only come from the search of that
    // case.
    int iLower = 0;
    int iUpper = 0;
    RangeValuesCapabilitiesHelper oRange(iLower, iUpper);
    CountingHelper oHelper(oRange);
    bool fTaken = false;
    bool fCopied = false;
    EXPECT_EQ(Manager().GetCapabilitiesAndCopyFromParentIfNecessary(koQuery, oHelper, koRequested, fTaken, fCopied,
                                                                    false),
              Settings::SSET_SPECIFIED);
    EXPECT_EQ(oHelper.vReads, c.vReads);
    EXPECT_EQ(iLower, 2);
    EXPECT_EQ(iUpper, 8);
    EXPECT_EQ(fTaken, c.fTaken);
    EXPECT_EQ(fCopied, c.fCopied);
    int iStoredLower = 0;
    int iStoredUpper = 0;
    // This read goes straight to the requested identifier with no search of other contexts, so it
    // tells a stored copy from a value that was only read through.
    EXPECT_EQ(Caps().GetRangeValues(koRequested, iStoredLower, iStoredUpper) == Settings::SSET_SPECIFIED, c.fWritten);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(InheritedCapabilitiesTest, UnsupportedFeaturesAndTheJobsOwnListAreNotSearched) {
  // An unsupported feature: nothing read.
  int iLower = 0;
  int iUpper = 0;
  RangeValuesCapabilitiesHelper oRange(iLower, iUpper);
  CountingHelper oHelper(oRange);
  // Both flags start as true, so finding them false shows that the call resets them even when it
  // reads nothing.
  bool fTaken = true;
  bool fCopied = true;
  const SettingIdentifier koUnsupported(DM::FEAT_COVER_FRONT, DM::FEAT_COPIES);
  EXPECT_EQ(Manager().GetCapabilitiesAndCopyFromParentIfNecessary(
                koUnsupported, oHelper, Cap(koUnsupported, DM::CAPTYPE_INT_RANGE), fTaken, fCopied, false),
            Settings::SSET_NONEXISTENT);
  EXPECT_TRUE(oHelper.vReads.empty());
  EXPECT_FALSE(fTaken);
  EXPECT_FALSE(fCopied);

  // A missing job-level supported list is read once and looked for nowhere else.
  CapabilitiesTestModel oEmpty;
  // Population is switched on so that copying would be allowed; the missing result then comes from
  // the absent list alone.
  oEmpty.m_oCapabilities.SetDataModelPopulated(true);
  ListOfFeaturesSettingsReference oList(oEmpty.Capabilities(), Cap(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES));
  ListOfFeaturesCapabilitiesHelper oFeatures(oEmpty.m_oCapabilities, DM::CAPTYPE_SUPPORTED_FEATURES, oList);
  CountingHelper oListHelper(oFeatures);
  EXPECT_EQ(oEmpty.m_oCapabilities.GetCapabilitiesAndCopyFromParentIfNecessary(
                SettingIdentifier(), oListHelper, Cap(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES), fTaken,
                fCopied, false),
            Settings::SSET_NONEXISTENT);
  EXPECT_EQ(oListHelper.vReads, std::vector<std::string>{"2"});
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(InheritedCapabilitiesTest, AnInheritedRequiredListKeepsOnlyWhatTheContextSupports) {
  ListFor(Caps(), SettingIdentifier(), DM::CAPTYPE_REQUIRED_FEATURES, {DM::FEAT_MEDIA_TYPE, DM::FEAT_COPIES});
  const SettingIdentifier koCoverRequired(SettingIdentifier(DM::FEAT_COVER_FRONT), DM::FEAT_JOB,
                                          DM::CAPTYPE_REQUIRED_FEATURES);
  // Before population the answer comes from the job's list, and the checks below confirm that
  // asking stored nothing under the cover.
  EXPECT_TRUE(Manager().IsRequired(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_TYPE), true));
  // Starts as specified, so the state checked below must have been set by the call.
  Settings::SettingsStateEnum eState = Settings::SSET_SPECIFIED;
  Caps().GetListOfFeatureValues(koCoverRequired, eState);
  EXPECT_EQ(eState, Settings::SSET_NONEXISTENT);

  Manager().SetDataModelPopulated(true);
  // With the model populated, this request makes the copy. The job requires media type and copies,
  // the cover supports only media type, so one feature remains.
  const ListOfFeaturesSettingsReference oRequired =
      Manager().GetRequiredFeaturesCapability(SettingIdentifier(DM::FEAT_COVER_FRONT));
  // The stored list is read separately from the returned reference, because both have to show the
  // filtered content.
  std::vector<FeatureId> vStored;
  Caps().GetListOfFeatureValues(koCoverRequired, eState).GetVectorOfFeatures(vStored);
  EXPECT_EQ(eState, Settings::SSET_SPECIFIED);
  ASSERT_EQ(vStored.size(), 1u);
  EXPECT_EQ(vStored[0].GetFeatureEnum(), DM::FEAT_MEDIA_TYPE);
  EXPECT_TRUE(oRequired.IsFeatureIdInList(FeatureId(DM::FEAT_MEDIA_TYPE)));
  EXPECT_FALSE(oRequired.IsFeatureIdInList(FeatureId(DM::FEAT_COPIES)));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace
