// The restriction anchors the CBR data source declares and sets, the
// web-link user restrictions it keeps in the current settings, and the
// value naming the printing application.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../Handlers/tests/PortionTestIntegrator.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "BooleanFeatureRef.h"
#include "CbrDataSource.h"
#include "OptionFeatureRef.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using recordedreports::Str;

// The restriction anchors as read from one settings root, so that the defaults and the current
// settings can go through the same checks. The flags start false, so a true must come from the
// settings.
struct Anchors {
  ValueId oOperations;
  bool fUser = false;
  bool fTime = false;
};

Anchors ReadAnchors(const ListOfFeaturesRef& kroRoot) {
  Anchors oAnchors;
  oAnchors.oOperations = kroRoot.GetOptionFeature(FeatureId(DM::FEAT_OPERATIONS)).GetValue();
  // The two flags are read with E_UNSUPPORTED_OK, whereas the operations value is read without
  // such an allowance.
  kroRoot.GetBooleanFeature(FeatureId(DM::FEAT_CBR_USER_RESTRICTED))
      .GetValue(oAnchors.fUser, DM::E_UNSUPPORTED_OK);
  kroRoot.GetBooleanFeature(FeatureId(DM::FEAT_CBR_TIME_RESTRICTED))
      .GetValue(oAnchors.fTime, DM::E_UNSUPPORTED_OK);
  return oAnchors;
}

// Holds a model, an integrator bound to it and the source under test. The integrator takes
// m_oModel by reference, so the model has to be declared before it.
class CbrDataSourceTest : public ::testing::Test {
 protected:
  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  CbrDataSource m_oSource;

  // The full start sequence: integration first, then registration for changes of the current
  // settings and their first update. Tests that need a half-started source call the steps
  // themselves.
  void StartUp() {
    m_oSource.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oSource.IntegrateSourceData(m_oIntegrator);
    m_oSource.RegisterForCurrentSettingsChanges(m_oModel);
    m_oSource.UpdateCurrentSettings(m_oModel);
  }
  // Fetches the feature afresh on each call, so every check looks the setting up in the model
  // again.
  StringFeatureRef WebLink() {
    return m_oModel.GetStringFeature(SettingIdentifier(DM::FEAT_WEB_LINK_USER_RESTRICTIONS));
  }
};

TEST_F(CbrDataSourceTest, StartUpDeclaresTheAnchorsAndSetsThemInDefaultsAndCurrentSettings) {
  StartUp();
  // The lists are compared whole and in order, so an extra, missing or reordered feature fails the
  // test. The required list is the supported one without 619.
  EXPECT_EQ(portiontests::CapabilityList(m_oModel, SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES),
            (std::vector<int32_t>{619, 625, 626}));
  EXPECT_EQ(portiontests::CapabilityList(m_oModel, SettingIdentifier(), DM::CAPTYPE_REQUIRED_FEATURES),
            (std::vector<int32_t>{625, 626}));
  std::vector<ValueId> vOperations;
  // A fatal check, because the size and element checks below rely on the vector having been
  // filled.
  ASSERT_TRUE(
      m_oModel.m_oCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_OPERATIONS), vOperations));
  ASSERT_EQ(vOperations.size(), 1u);
  EXPECT_EQ(vOperations[0].GetValueEnum(), DM::VAL_OPERATIONS_2);

  // The same three anchors must be present in both roots; setting them in the defaults alone would
  // fail the second pass.
  for (const ListOfFeaturesRef& kroRoot : {m_oIntegrator.GetDefaultSettings(), m_oModel.GetFeatures()}) {
    const Anchors koAnchors = ReadAnchors(kroRoot);
    EXPECT_EQ(koAnchors.oOperations.GetValueEnum(), DM::VAL_OPERATIONS_2);
    EXPECT_TRUE(koAnchors.fUser);
    EXPECT_TRUE(koAnchors.fTime);
  }
}

TEST_F(CbrDataSourceTest, WebLinkRestrictionsReachTheCurrentSettingsOnceTheyAreKnown) {
  // Before the current settings are known only the copy changes.
  m_oSource.SetWebLinkUserRestrictions(CXString(u"early"), true);
  CXString csValue;
  WebLink().GetValue(csValue, DM::E_UNSUPPORTED_OK);
  EXPECT_TRUE(csValue.IsEmpty());
  // Only these two steps are run, without the registrations of StartUp, so no change observer is
  // involved in what follows.
  m_oSource.IntegrateSourceData(m_oIntegrator);
  m_oSource.UpdateCurrentSettings(m_oModel);
  WebLink().GetValue(csValue, DM::E_UNSUPPORTED_OK);
  EXPECT_TRUE(csValue.IsEmpty()) << "updating the current settings does not write the stored copy";

  // The order matters: the first case leaves a non-empty link, so the second shows that an empty,
  // unspecified value replaces it and also clears the specified state.
  struct Case {
    const char16_t* pszValue;
    bool fSpecified;
  } kaCases[] = {{u"http://printer/restrictions", true}, {u"", false}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(c.pszValue));
    m_oSource.SetWebLinkUserRestrictions(CXString(c.pszValue), c.fSpecified);
    WebLink().GetValue(csValue, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(Str(csValue), std::u16string(c.pszValue));
    EXPECT_EQ(WebLink().IsSpecified(), c.fSpecified);
  }
}

// Overwrites the setting behind the source's back, then changes one anchor at a time to see which
// change brings the stored link back.
TEST_F(CbrDataSourceTest, AChangeOfTheUserAnchorWritesTheStoredRestrictionsBack) {
  StartUp();
  m_oSource.SetWebLinkUserRestrictions(CXString(u"http://printer/users"), true);
  WebLink().SetValue(CXString(u"overwritten"));
  // Delivers the overwrite's own change first. The later check for "overwritten" therefore also
  // shows that this notification did not restore the link.
  m_oModel.m_oFeatureChanges.NotifyObservers();

  // Another setting changing does not write.
  m_oModel.GetBooleanFeature(SettingIdentifier(DM::FEAT_CBR_TIME_RESTRICTED)).SetValue(false);
  m_oModel.m_oFeatureChanges.NotifyObservers();
  CXString csValue;
  WebLink().GetValue(csValue, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(Str(csValue), u"overwritten");

  // StartUp left this anchor true, so setting false is a real change, and the copy kept by
  // SetWebLinkUserRestrictions must return.
  m_oModel.GetBooleanFeature(SettingIdentifier(DM::FEAT_CBR_USER_RESTRICTED)).SetValue(false);
  m_oModel.m_oFeatureChanges.NotifyObservers();
  WebLink().GetValue(csValue, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(Str(csValue), u"http://printer/users");
}

TEST_F(CbrDataSourceTest, TheSourceExportsNothing) {
  StartUp();
  AttributeBytesNameSpacesId oNameSpaces;
  AttributeBytesRawList oRawList;
  // Taken before the export, so the comparison afterwards shows that the call left the id as it
  // was.
  const LONG klNameSpace = oNameSpaces.GetNameSpaceId();
  // Calls the export through the base class interface.
  DataSource& roSource = m_oSource;
  EXPECT_FALSE(roSource.ExportSettings(oNameSpaces, oRawList));
  EXPECT_EQ(oNameSpaces.GetNameSpaceId(), klNameSpace);
  EXPECT_TRUE(oRawList.IsEmpty());
}

// The run-time value enters the dictionaries of the thread that makes it:
// this runs on a thread of its own, leaving the test thread's vocabulary fresh.
TEST(CbrDataSourceApplicationTest, TheApplicationIsUnknownBeforeIntegrationAndOneRunTimeValueAfter) {
  // Model, integrator and source are all built inside the lambda, so they belong to the new thread
  // from the start.
  recordedreports::OnNewThread([] {
    CapabilitiesTestModel oModel;
    portiontests::PortionTestIntegrator oIntegrator(oModel);
    CbrDataSource oSource;
    // Cleared after construction, so that the single report counted below comes from the query
    // itself.
    recordedreports::ClearReports();
    // Before integration the source has no integrator to use: it reports the null pointer and
    // answers with the unknown application.
    EXPECT_EQ(oSource.GetCurrentApplication().GetValueEnum(), DM::VAL_APPLICATIONS_UNKNOWN_APPLICATION);
    EXPECT_EQ(recordedreports::CountReports(u"The SourceDataIntegratorInterfaces member pointer is NULL."), 1u);
    oSource.IntegrateSourceData(oIntegrator);
    // The exact value is made at run time and cannot be written here, so the test checks that it
    // is neither unknown nor unspecified.
    const ValueId koFirst = oSource.GetCurrentApplication();
    EXPECT_NE(koFirst.GetValueEnum(), DM::VAL_APPLICATIONS_UNKNOWN_APPLICATION);
    EXPECT_NE(koFirst.GetValueEnum(), DM::VAL_UNSPECIFIED);
    // A second query must give the same value and not make another one.
    EXPECT_EQ(oSource.GetCurrentApplication().GetValueEnum(), koFirst.GetValueEnum());
  });
}

}  // namespace
