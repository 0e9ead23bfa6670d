// The CBR services: the restrictions document imported into their own
// settings instance, what it hands the data source, whether restrictions
// are configured, and the rounding of the device clock delta.
#include <gtest/gtest.h>

#include <string>

#include "../../../constraintengine/tests/RecordingConstraintsIntegrator.h"
#include "../../Handlers/tests/PortionTestIntegrator.h"
#include "AttributeFilterCreator.h"
#include "ByteBuffer.h"
#include "CbrDataSource.h"
#include "CbrServices.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UtcTime.h"

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using recordedreports::Str;

class CbrServicesTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }

  // The services' own members, for the checks that need them.
  const UtcTime& DeviceCreationTime() const { return *m_oServices.m_apoDeviceCreationTime; }
  LONG Rounded(LONG lDelta) { return m_oServices.GetRoundedDeviceTimeDelta(lDelta); }
  void Import(const std::string& krsBody) {
    const std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GetPrintContextBasedRestrictionsResponse qtsy-version=\"2.06\" "
        "version=\"2.0\">" +
        krsBody + "</GetPrintContextBasedRestrictionsResponse>";
    ByteBuffer oBuffer;
    oBuffer.assign(s.begin(), s.end());
    m_oServices.ImportCbrXmlData(oBuffer);
  }
  std::u16string CurrentWebLink(bool& rfSpecified) {
    StringFeatureRef oRef = m_oModel.GetStringFeature(SettingIdentifier(static_cast<DM::tagFeatureEnum>(915)));
    CXString csValue;
    oRef.GetValue(csValue, DM::E_UNSUPPORTED_OK);
    rfSpecified = oRef.IsSpecified();
    return Str(csValue);
  }

  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  RecordingConstraintsIntegrator m_oConstraints;
  AttributeFilterCreator m_oCreator{m_oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE};
  ProductData m_oProduct;
  ProductStringLoader m_oLoader{m_oProduct};
  CbrDataSource m_oSource;
  CbrServices m_oServices{m_oSource,      m_oIntegrator,
                          m_oConstraints, m_oModel.m_oEvents,
                          m_oCreator,     m_oModel.m_oCapabilities,
                          m_oModel,       m_oModel.m_oUpgradeServices,
                          m_oLoader};
};

namespace {

TEST_F(CbrServicesTest, TheDeviceClockDeltaRoundsToHoursOnlyWithinThreeAndAHalfMinutes) {
  struct Case {
    LONG lDelta;
    LONG lExpected;
  } kaCases[] = {{-3700, -3600}, {3599, 3600}, {3391, 3600}, {3390, 3390}, {3809, 3600}, {3810, 3810},
                 {100, 0},       {7200, 7200}, {-209, 0},    {0, 0},       {210, 210},   {209, 0}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.lDelta);
    EXPECT_EQ(Rounded(c.lDelta), c.lExpected);
  }
}

TEST_F(CbrServicesTest, RestrictionsAreConfiguredOnceTheImportedListHoldsOne) {
  EXPECT_FALSE(m_oServices.IsCBRConfigured());
  struct Case {
    const char* pszWhat;
    std::string sBody;
    bool fConfigured;
  } kaCases[] = {
      {"an empty list", "<context-based-restrictions syntax=\"1setOf\"/>", false},
      {"one restriction",
       "<context-based-restrictions syntax=\"1setOf\"><value syntax=\"collection\"/></context-based-restrictions>",
       true},
      {"the list emptied again", "<context-based-restrictions syntax=\"1setOf\"/>", false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    Import(c.sBody);
    EXPECT_EQ(m_oServices.IsCBRConfigured(), c.fConfigured);
  }
  EXPECT_TRUE(m_oConstraints.vshpoAdded.empty());
}

TEST_F(CbrServicesTest, TheWebLinkRestrictionsGoToTheDataSource) {
  m_oSource.IntegrateSourceData(m_oIntegrator);
  m_oSource.UpdateCurrentSettings(m_oModel);
  struct Case {
    const char* pszWhat;
    std::string sBody;
    const char16_t* pszExpected;
    bool fSpecified;
  } kaCases[] = {
      {"a link", "<web-link-user-restrictions syntax=\"uri\">http://printer/a</web-link-user-restrictions>",
       u"http://printer/a", true},
      {"an empty link is handed over unspecified",
       "<web-link-user-restrictions syntax=\"uri\"></web-link-user-restrictions>", u"", false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    Import(c.sBody);
    bool fSpecified = false;
    EXPECT_EQ(CurrentWebLink(fSpecified), std::u16string(c.pszExpected));
    EXPECT_EQ(fSpecified, c.fSpecified);
  }

}

TEST_F(CbrServicesTest, ADocumentThatCannotBeReadChangesNothing) {
  m_oSource.IntegrateSourceData(m_oIntegrator);
  m_oSource.UpdateCurrentSettings(m_oModel);
  const std::string ksLink = "<web-link-user-restrictions syntax=\"uri\">http://printer/a</web-link-user-restrictions>";
  Import(ksLink +
         "<context-based-restrictions syntax=\"1setOf\"><value syntax=\"collection\"/></context-based-restrictions>");
  ASSERT_TRUE(m_oServices.IsCBRConfigured());
  const UtcTime koCreated = DeviceCreationTime();
  std::string sDeep;
  for (int i = 0; i < 300; ++i) sDeep += "<a syntax=\"collection\">";
  const std::string ksRoot = "<GetPrintContextBasedRestrictionsResponse qtsy-version=\"2.06\" version=\"2.0\">";
  struct Case {
    const char* pszWhat;
    std::string sDocument;
  } kaCases[] = {
      // Read up to the break, this one would have emptied the list and the link.
      {"cut short after an empty list",
       ksRoot + "<date-time-at-creation syntax=\"dateTime\">2001-01-01T00:00:00Z</date-time-at-creation>"
                "<web-link-user-restrictions syntax=\"uri\"></web-link-user-restrictions>"
                "<context-based-restrictions syntax=\"1setOf\"/><unclosed>"},
      {"nested beyond the parser's depth", ksRoot + sDeep},
      {"no root element", "<?xml version=\"1.0\"?>"},
      {"empty", ""},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    recordedreports::ClearReports();
    ByteBuffer oBroken;
    oBroken.assign(c.sDocument.begin(), c.sDocument.end());
    EXPECT_NO_THROW(m_oServices.ImportCbrXmlData(oBroken));
    EXPECT_EQ(recordedreports::CountReports(
                  u"Error importing CBR data due to XML Parsing error.  This should be investigated."),
              1u);
    EXPECT_TRUE(m_oServices.IsCBRConfigured());
    bool fSpecified = false;
    EXPECT_EQ(CurrentWebLink(fSpecified), u"http://printer/a");
    EXPECT_TRUE(fSpecified);
    EXPECT_TRUE(DeviceCreationTime() == koCreated);
  }
}

TEST_F(CbrServicesTest, AGeneratorIsEqualOnlyToItself) {
  CbrServices oOther{m_oSource,      m_oIntegrator,
                     m_oConstraints, m_oModel.m_oEvents,
                     m_oCreator,     m_oModel.m_oCapabilities,
                     m_oModel,       m_oModel.m_oUpgradeServices,
                     m_oLoader};
  EXPECT_TRUE(m_oServices.IsEqual(m_oServices));
  EXPECT_FALSE(m_oServices.IsEqual(oOther));
  EXPECT_NE(m_oServices.LessThan(oOther), oOther.LessThan(m_oServices));
  EXPECT_FALSE(m_oServices.LessThan(m_oServices));
}

}  // namespace
