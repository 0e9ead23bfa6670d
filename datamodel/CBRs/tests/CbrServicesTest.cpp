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
#include "CbrInstance.h"
#include "CbrList.h"
#include "CbrServices.h"
#include "ComplexCondition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIOptions.h"
#include "SimpleCondition.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UtcTime.h"

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using recordedreports::Str;

namespace cbrservicestest {

// Also keeps the message generators it is given.
class GeneratorRecordingIntegrator : public RecordingConstraintsIntegrator {
 public:
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>& kshpoGenerator) override {
    vshpoGenerators.push_back(kshpoGenerator);
  }
  std::vector<OdqSharedPtr<IConstraintMsgGenerator>> vshpoGenerators;
};

// "feature op" of each simple condition, complex members first to last.
void Leaves(const IConditionMkII& kro, std::vector<std::string>& rv) {
  if (kro.GetDerivedClassEnum() == IConditionMkII::COMPLEX_CONDITION) {
    for (const OdqSharedPtr<IConditionMkII>& kshpo : static_cast<const ComplexCondition&>(kro).GetConditions())
      Leaves(*kshpo, rv);
    return;
  }
  const SimpleCondition& kroSimple = static_cast<const SimpleCondition&>(kro);
  rv.push_back(std::to_string(kroSimple.GetConstrainableFeature().GetFeatureId().GetFeatureEnum()) +
               (kroSimple.GetComparisonEnum() == DataModelIds::EQUAL_TO ? " ==" : " !="));
}
std::string Describe(const IConditionMkII& kro) {
  std::vector<std::string> v;
  Leaves(kro, v);
  std::string s;
  for (const std::string& ks : v) s += (s.empty() ? "" : ", ") + ks;
  return s;
}

std::string Body(const std::string& krsCbrs) {
  return "<context-based-restrictions syntax=\"1setOf\">" + krsCbrs + "</context-based-restrictions>";
}
std::string Cbr(const std::string& krsContext, const std::string& krsRestricted) {
  return "<value syntax=\"collection\"><context syntax=\"collection\">" + krsContext +
         "</context><restricted syntax=\"collection\">" + krsRestricted + "</restricted></value>";
}
std::string User(const char* kpszUser) {
  return std::string("<user-name syntax=\"name\">") + kpszUser + "</user-name>";
}
std::string Applications(const char* kpszList, const char* kpszApplication) {
  return std::string("<") + kpszList + " syntax=\"1setOf\"><value syntax=\"name\">" + kpszApplication +
         "</value></" + kpszList + ">";
}
std::string Supported(const char* kpszCapability, const char* kpszValue) {
  return std::string("<") + kpszCapability + " syntax=\"1setOf\"><value syntax=\"keyword\">" + kpszValue +
         "</value></" + kpszCapability + ">";
}
const std::string kOneSided = Supported("sides-supported", "one-sided");

}  // namespace cbrservicestest

using namespace cbrservicestest;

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
  void Import(const std::string& krsBody) { m_oServices.ImportCbrXmlData(Document(krsBody)); }
  static ByteBuffer Document(const std::string& krsBody) {
    const std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GetPrintContextBasedRestrictionsResponse qtsy-version=\"2.06\" "
        "version=\"2.0\">" +
        krsBody + "</GetPrintContextBasedRestrictionsResponse>";
    ByteBuffer oBuffer;
    oBuffer.assign(s.begin(), s.end());
    return oBuffer;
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
  const CbrList& List() const { return *m_oServices.GetCbrList(); }
  static const CbrList& ListOf(const CbrServices& kro) { return *kro.GetCbrList(); }
  std::unique_ptr<CbrServices> Copy() const { return std::unique_ptr<CbrServices>(new CbrServices(m_oServices)); }
  static void Assign(CbrServices& ro, const CbrServices& kro) { ro = kro; }
  GeneratorRecordingIntegrator m_oConstraints;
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

TEST_F(CbrServicesTest, ActiveInstancesBecomeConstraintsThatCarryThem) {
  struct Case {
    const char* pszWhat;
    std::string sCbrs;
    std::vector<std::string> vsIfs;  // of each constraint, in order
    std::vector<std::string> vsThens;
  } kaCases[] = {
      {"a user and one restriction", Cbr(User("bob"), kOneSided), {"625 =="}, {"46 !="}},
      {"an inactive instance adds nothing", Cbr(Applications("applications", "explorer"), kOneSided),
       {}, {}},
      {"two restrictions: all but the last join the IF part",
       Cbr(User("bob"), kOneSided + Supported("job-hold-until-supported", "personal-release")), {"625 ==, 36 =="},
       {"46 !="}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    m_oConstraints.vshpoAdded.clear();
    Import(Body(c.sCbrs));
    ASSERT_EQ(List().size(), 1u);
    ASSERT_EQ(m_oConstraints.vshpoAdded.size(), c.vsIfs.size());
    for (size_t i = 0; i < c.vsIfs.size(); ++i) {
      const ConstraintMkIIDefinition& kro = *m_oConstraints.vshpoAdded[i];
      EXPECT_EQ(Describe(kro.GetTriggerCondition()), c.vsIfs[i]);
      EXPECT_EQ(Describe(kro.GetTargetCondition()), c.vsThens[i]);
      const ConstraintMkIIOptions& kroOptions = *kro.GetConstraintOptions();
      EXPECT_EQ(kroOptions.GetConstraintType(), DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION);
      EXPECT_EQ(kroOptions.GetAllowOrPreventCapabilityRemovalEnum(), DM::CRE_PREVENT_CAPABILITY_REMOVAL);
      EXPECT_EQ(kroOptions.GetConstraintMsgRequest().get(), &List().GetCbrInstance(0));
    }
  }
}

TEST_F(CbrServicesTest, TheFirstImportRegistersTheGeneratorAndALaterOneAddsItsConstraints) {
  Import(Body(Cbr(Applications("applications", "explorer"), kOneSided)));
  EXPECT_TRUE(m_oServices.IsCBRConfigured());
  EXPECT_TRUE(m_oConstraints.vshpoAdded.empty());
  ASSERT_EQ(m_oConstraints.vshpoGenerators.size(), 1u);
  EXPECT_EQ(m_oConstraints.vshpoGenerators[0].get(), static_cast<IConstraintMsgGenerator*>(&m_oServices));
  Import(Body(Cbr(User("bob"), kOneSided)));
  Import(Body(Cbr(User("ann"), kOneSided)));
  EXPECT_EQ(m_oConstraints.vshpoAdded.size(), 2u);
  EXPECT_EQ(m_oConstraints.vshpoGenerators.size(), 1u);
}

TEST_F(CbrServicesTest, RequestsOfAnEarlierImportStillPointAtTheirInstances) {
  Import(Body(Cbr(User("bob"), kOneSided)));
  Import(Body(Cbr(User("ann"), Supported("sides-supported", "two-sided-long-edge"))));
  ASSERT_EQ(m_oConstraints.vshpoAdded.size(), 2u);
  for (const OdqSharedPtr<ConstraintMkIIDefinition>& kshpo : m_oConstraints.vshpoAdded) {
    const IConstraintMsgGenerator::VecRequestType kvRequests{kshpo->GetConstraintOptions()->GetConstraintMsgRequest()};
    const CbrInstance& kroInstance = static_cast<const CbrInstance&>(*kvRequests[0]);
    EXPECT_TRUE(kroInstance.IsActive());
    EXPECT_FALSE(m_oServices.GenerateMessage(kvRequests).IsEmpty());
  }
}

TEST_F(CbrServicesTest, ACopyHasItsOwnSettingsAndSharesTheInstances) {
  Import(Body(Cbr(User("bob"), kOneSided)));
  std::unique_ptr<CbrServices> apoCopy = Copy();
  EXPECT_TRUE(apoCopy->IsCBRConfigured());
  ASSERT_EQ(ListOf(*apoCopy).size(), 1u);
  EXPECT_EQ(&ListOf(*apoCopy).GetCbrInstance(0), &List().GetCbrInstance(0));
  EXPECT_NE(&apoCopy->GetCbrSettings(), &m_oServices.GetCbrSettings());
  Import(Body(""));
  EXPECT_FALSE(m_oServices.IsCBRConfigured());
  EXPECT_TRUE(apoCopy->IsCBRConfigured());
  // Assigned, the copy takes the empty settings and list; its next import
  // makes constraint services of its own and registers it as generator.
  Assign(*apoCopy, m_oServices);
  EXPECT_FALSE(apoCopy->IsCBRConfigured());
  EXPECT_EQ(ListOf(*apoCopy).size(), 0u);
  m_oConstraints.vshpoGenerators.clear();
  apoCopy->ImportCbrXmlData(Document(Body(Cbr(User("ann"), kOneSided))));
  ASSERT_EQ(m_oConstraints.vshpoGenerators.size(), 1u);
  EXPECT_EQ(m_oConstraints.vshpoGenerators[0].get(), static_cast<IConstraintMsgGenerator*>(apoCopy.get()));
}

}  // namespace
