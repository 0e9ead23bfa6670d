// The CBR services: the restrictions document imported into their own
// settings instance, what it hands the data source, whether restrictions
// are configured, the rounding of the device clock delta, and the messages
// and the user-interface report that explain the restrictions.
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
#include "CbrServicesRig.h"
#include "CbrTestDocuments.h"
#include "ComplexCondition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIOptions.h"
#include "OrdanUtilities.h"
#include "SimpleCondition.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "Settings.h"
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
  // Overrides the base recorder's method without calling it, so registrations end up in
  // vshpoGenerators alone. Tests that expect a registration count its entries.
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>& kshpoGenerator) override {
    vshpoGenerators.push_back(kshpoGenerator);
  }
  std::vector<OdqSharedPtr<IConstraintMsgGenerator>> vshpoGenerators;
};

// "feature op" of each simple condition, complex members first to last.
void Leaves(const IConditionMkII& kro, std::vector<std::string>& rv) {
  // The enum decides which static_cast is valid. Whatever is not COMPLEX_CONDITION is taken to be
  // a SimpleCondition, so a further condition class would need its own branch here.
  if (kro.GetDerivedClassEnum() == IConditionMkII::COMPLEX_CONDITION) {
    // Recursion goes depth first, so members of a nested complex condition appear at the place
    // where their parent stands.
    for (const OdqSharedPtr<IConditionMkII>& kshpo : static_cast<const ComplexCondition&>(kro).GetConditions())
      Leaves(*kshpo, rv);
    // A complex condition adds no text of its own, and returning here keeps it from reaching the
    // cast to SimpleCondition below.
    return;
  }
  const SimpleCondition& kroSimple = static_cast<const SimpleCondition&>(kro);
  // Only EQUAL_TO is told apart: a condition with another comparison is written as " !=". Feature
  // 625 compared for equality gives "625 ==".
  rv.push_back(std::to_string(kroSimple.GetConstrainableFeature().GetFeatureId().GetFeatureEnum()) +
               (kroSimple.GetComparisonEnum() == DataModelIds::EQUAL_TO ? " ==" : " !="));
}
// Joins the leaves with ", ", so two equalities on 625 and 36 read "625 ==, 36 ==". The text shows
// neither nesting nor how the members are combined, so conditions that differ just in that look
// the same.
std::string Describe(const IConditionMkII& kro) {
  std::vector<std::string> v;
  Leaves(kro, v);
  std::string s;
  for (const std::string& ks : v) s += (s.empty() ? "" : ", ") + ks;
  return s;
}

// A CBR of the user restricting the sides to the value.
std::string UserSides(const char* kpszUser, const char* kpszSides) {
  namespace cbr = cbrtestdocuments;
  // The value given is the refused one, so an active instance forbids it: the constraint test sees
  // it as a "!=" condition in the THEN part.
  return cbr::Cbr(cbr::Context(cbr::User(kpszUser)), cbr::Restricted(cbr::Keywords("sides-supported", {kpszSides})));
}
// Copies exactly the string's bytes with no terminator added. An empty string gives an empty
// buffer, which the tests use as a document that cannot be read.
ByteBuffer Bytes(const std::string& krs) {
  ByteBuffer o;
  o.assign(krs.begin(), krs.end());
  return o;
}

}  // namespace cbrservicestest

using namespace cbrservicestest;

// The bases are built left to right and destroyed in reverse, so report recording is in place
// before the rig's services exist and outlasts them. The rig takes the generator-recording
// integrator so that tests can read vshpoGenerators through m_oConstraints.
class CbrServicesTest : public recordedreports::RecordingTest,
                        protected cbrtestdocuments::CbrServicesRig<GeneratorRecordingIntegrator> {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // Expected texts in the tests are mostly English, so each test starts by loading English
    // again, even after one that loaded German. A fatal failure in SetUp keeps the test body from
    // running against missing texts.
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }

  // The services' own members, for the checks that need them.
  const UtcTime& DeviceCreationTime() const { return *m_oServices.m_apoDeviceCreationTime; }
  // The delta is in seconds: three and a half minutes are the 210 in the cases of the rounding
  // test.
  LONG Rounded(LONG lDelta) { return m_oServices.GetRoundedDeviceTimeDelta(lDelta); }
  void Import(const std::string& krsBody) { m_oServices.ImportCbrXmlData(Document(krsBody)); }
  // Takes whatever stands directly under the root element, so a test can supply a web link as well
  // as a list. Inside the fixture this name hides cbrtestdocuments::Document, which is handed CBRs
  // and must therefore be written qualified.
  static ByteBuffer Document(const std::string& krsBody) {
    const std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GetPrintContextBasedRestrictionsResponse qtsy-version=\"2.06\" "
        "version=\"2.0\">" +
        krsBody + "</GetPrintContextBasedRestrictionsResponse>";
    ByteBuffer oBuffer;
    oBuffer.assign(s.begin(), s.end());
    return oBuffer;
  }
  // Imports the CBRs and reads them as the current list, as an import does.
  CbrList ImportAsCurrentList(const std::string& krsCbrs, DM::tagValueEnum eApplication) {
    const std::string s = cbrtestdocuments::Document(krsCbrs);
    ByteBuffer oBuffer;
    oBuffer.assign(s.begin(), s.end());
    m_oServices.ImportCbrXmlData(oBuffer);
    CbrList oList(m_oIntegrator);
    int32_t iDelta = 0;
    // Has to follow the import, as it reads the settings that the import has just filled.
    oList.PopulateFromSettings(SettingIdentifier(), *m_oServices.m_apoCbrSettings, &iDelta, ValueId(eApplication),
                               cbrtestdocuments::Noon());
    UseAsCurrentList(oList);
    // Drops what the import and the reading reported, so that later counts cover just the step
    // under test.
    recordedreports::ClearReports();
    // The caller gets a list object separate from the one handed to the services, and can still
    // use it after another import has replaced the current list.
    return oList;
  }
  // As an import replaces it: a list whose instances carry constraints is kept.
  void UseAsCurrentList(const CbrList& kroList) { m_oServices.ReplaceCbrList(std::make_unique<CbrList>(kroList)); }
  void ImportCbrs(const std::string& krsCbrs) { m_oServices.ImportCbrXmlData(Bytes(cbrtestdocuments::Document(krsCbrs))); }
  // The reference is into the list the services hold now. Ask again after an import that replaces
  // the list instead of keeping the old reference.
  const CbrList& CurrentList() { return *m_oServices.m_apoCbrList; }
  // The message for instances of the current list.
  std::u16string Message(std::initializer_list<unsigned int> ilInstances) {
    // Requests hold non-const pointers, hence the const_cast. The false leaves ownership with the
    // list, which must stay in place until the message has been generated.
    IConstraintMsgGenerator::VecRequestType vRequests;
    for (unsigned int ui : ilInstances)
      vRequests.emplace_back(const_cast<CbrInstance*>(&CurrentList().GetCbrInstance(ui)), false);
    return Str(m_oServices.GenerateMessage(vRequests));
  }
  CbrServices::CbrReportType Report() {
    // Starts with an entry that no report contains. If the services appended to the vector instead
    // of replacing its content, the tests that expect an empty report or a single line would fail.
    CbrServices::CbrReportType vReport{{CXString(u"stale"), CXString(u"entry")}};
    m_oServices.GetCbrReportForUi(vReport);
    return vReport;
  }
  // Takes the services as a parameter so that a test can describe a list through services built on
  // a different string loader than the rig's.
  static std::u16string ValuesOf(const CbrServices& kroServices, const CbrList& kroList) {
    return Str(kroServices.GetRestrictedValuesDescription(kroList));
  }
  // Describes the whole current list, inactive contexts included, whereas a message is made for
  // particular instances. The section test relies on that difference.
  std::u16string Times() { return Str(m_oServices.GetDateTimeContextDescription(CurrentList())); }
  std::u16string Applications() { return Str(m_oServices.GetApplicationContextDescription(CurrentList())); }
  // Asks the loader for the name, so the expectation follows the loaded texts and not a spelling
  // fixed in the test.
  std::u16string FeatureName(int32_t iFeature) {
    return Str(m_oLoader.GetStringForFeature(static_cast<DM::tagFeatureEnum>(iFeature)));
  }

  // The flag is needed because an empty string alone does not tell a link that is specified as
  // empty from one that is unspecified. Callers first run IntegrateSourceData and
  // UpdateCurrentSettings, which connect the data source to the model read here.
  std::u16string CurrentWebLink(bool& rfSpecified) {
    StringFeatureRef oRef = m_oModel.GetStringFeature(SettingIdentifier(DM::FEAT_WEB_LINK_USER_RESTRICTIONS));
    CXString csValue;
    oRef.GetValue(csValue, DM::E_UNSUPPORTED_OK);
    rfSpecified = oRef.IsSpecified();
    return Str(csValue);
  }

  const CbrList& List() const { return *m_oServices.GetCbrList(); }
  static const CbrList& ListOf(const CbrServices& kro) { return *kro.GetCbrList(); }
  // Uses new and not make_unique so that the copy constructor is called from within the fixture;
  // make_unique would call it from library code, which has no access granted to the fixture.
  std::unique_ptr<CbrServices> Copy() const { return std::unique_ptr<CbrServices>(new CbrServices(m_oServices)); }
  static void Assign(CbrServices& ro, const CbrServices& kro) { ro = kro; }
};

namespace {

// The limit itself is excluded. 3391 lies 209 seconds from 3600 and becomes 3600, while 3390 lies
// 210 away and stays; above the hour, 3809 rounds and 3810 stays. The nearest hour may be zero, so
// 209 gives 0 but 210 is kept.
TEST_F(CbrServicesTest, TheDeviceClockDeltaRoundsToHoursOnlyWithinThreeAndAHalfMinutes) {
  struct Case {
    LONG lDelta;
    // Negative deltas follow the same rule towards the nearest hour: -3700 is 100 seconds past
    // -3600 and becomes -3600, and -209 becomes 0.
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
  // The cases run in order on the same services. The last one means something only because the
  // restriction of the case before it is still there to be removed.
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
  // The one restriction is an empty collection: enough to count as configured, yet no constraint
  // comes of it.
  EXPECT_TRUE(m_oConstraints.vshpoAdded.empty());
}

TEST_F(CbrServicesTest, TheWebLinkRestrictionsGoToTheDataSource) {
  // The source's data must be integrated and the model brought up to date before the first import,
  // or the link would have no feature in the model to arrive in.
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
  // The second case starts with the first link still set, so reading back an empty, unspecified
  // value shows that the import cleared it.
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
  // A good document comes first, so that there is a link, a restriction and a creation time to
  // lose.
  Import(ksLink +
         "<context-based-restrictions syntax=\"1setOf\"><value syntax=\"collection\"/></context-based-restrictions>");
  ASSERT_TRUE(m_oServices.IsCBRConfigured());
  // A copy, not a reference: DeviceCreationTime returns the services' own object, and comparing
  // that with itself would hide a change.
  const UtcTime koCreated = DeviceCreationTime();
  std::string sDeep;
  // The 300 elements are opened but not closed, so the nesting keeps growing until the parser
  // gives up.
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
    // Cleared for each case, so the count of one below belongs to this document and not to an
    // earlier one.
    recordedreports::ClearReports();
    ByteBuffer oBroken;
    oBroken.assign(c.sDocument.begin(), c.sDocument.end());
    EXPECT_NO_THROW(m_oServices.ImportCbrXmlData(oBroken));
    EXPECT_EQ(recordedreports::CountReports(
                  u"Error importing CBR data due to XML Parsing error.  This should be investigated."),
              1u);
    // The state is checked after every broken document, not just at the end, so a failure names
    // the document that caused it.
    EXPECT_TRUE(m_oServices.IsCBRConfigured());
    bool fSpecified = false;
    EXPECT_EQ(CurrentWebLink(fSpecified), u"http://printer/a");
    EXPECT_TRUE(fSpecified);
    EXPECT_TRUE(DeviceCreationTime() == koCreated);
  }
}

// A broken document after one that made constraints: its own CBRs, read
// before the break, must neither replace the list nor add constraints.
TEST_F(CbrServicesTest, ADocumentThatCannotBeReadKeepsTheListAndItsConstraints) {
  ImportCbrs(UserSides("bob", "one-sided"));
  ASSERT_EQ(List().size(), 1u);
  ASSERT_EQ(m_oConstraints.vshpoAdded.size(), 1u);
  // Keeps addresses and not contents, because a list rebuilt with equal contents would still be a
  // replacement and must be noticed.
  const CbrList* kpoList = &List();
  const CbrInstance* kpoInstance = &List().GetCbrInstance(0);
  // Holds two CBRs where the current list holds one, so a replacement would also show in the size.
  const std::string ksWhole = cbrtestdocuments::Document(UserSides("bob", "two-sided-long-edge") +
                                                         UserSides("bob", "one-sided"));
  // Cutting 20 bytes leaves nearly the whole document before the break, cutting at half leaves
  // part of it, and the empty string leaves nothing to read.
  const std::string kaBroken[] = {ksWhole.substr(0, ksWhole.size() - 20), ksWhole.substr(0, ksWhole.size() / 2), ""};
  for (const std::string& krs : kaBroken) {
    SCOPED_TRACE(krs.size());
    m_oServices.ImportCbrXmlData(Bytes(krs));
    EXPECT_EQ(&List(), kpoList);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(&List().GetCbrInstance(0), kpoInstance);
    EXPECT_EQ(m_oConstraints.vshpoAdded.size(), 1u);
    EXPECT_TRUE(m_oServices.IsCBRConfigured());
  }
  // The same document whole is read and replaces them.
  m_oServices.ImportCbrXmlData(Bytes(ksWhole));
  EXPECT_EQ(List().size(), 2u);
  // The recorder keeps what it was given: one constraint from the first import plus two from this
  // one. The broken documents in between added none.
  EXPECT_EQ(m_oConstraints.vshpoAdded.size(), 3u);
}

TEST_F(CbrServicesTest, AGeneratorIsEqualOnlyToItself) {
  // Built from the very same collaborators as m_oServices, so that only the identity of the object
  // can make the two differ.
  CbrServices oOther{m_oSource,      m_oIntegrator,
                     m_oConstraints, m_oModel.m_oEvents,
                     m_oCreator,     m_oModel.m_oCapabilities,
                     m_oModel,       m_oModel.m_oUpgradeServices,
                     m_oLoader};
  EXPECT_TRUE(m_oServices.IsEqual(m_oServices));
  EXPECT_FALSE(m_oServices.IsEqual(oOther));
  // Exactly one of the two directions must hold. Which one is left open, so the test does not
  // depend on where the objects lie in memory.
  EXPECT_NE(m_oServices.LessThan(oOther), oOther.LessThan(m_oServices));
  EXPECT_FALSE(m_oServices.LessThan(m_oServices));
}

TEST_F(CbrServicesTest, ActiveInstancesBecomeConstraintsThatCarryThem) {
  struct Case {
    const char* pszWhat;
    std::string sCbrs;
    // Runs parallel to vsThens. In the last case sides-supported is written first, yet its feature
    // 46 is the THEN part and 36 joins the user's 625 in the IF part, so the order in the document
    // does not decide which restriction comes last.
    std::vector<std::string> vsIfs;  // of each constraint, in order
    std::vector<std::string> vsThens;
  } kaCases[] = {
      {"a user and one restriction", UserSides("bob", "one-sided"), {"625 =="}, {"46 !="}},
      {"an inactive instance adds nothing",
       cbrtestdocuments::Cbr(cbrtestdocuments::Context(cbrtestdocuments::Applications({"printui"})),
                             cbrtestdocuments::Sides()),
       {},
       {}},
      {"two restrictions: all but the last join the IF part",
       cbrtestdocuments::Cbr(
           cbrtestdocuments::Context(cbrtestdocuments::User("bob")),
           cbrtestdocuments::Restricted(cbrtestdocuments::Keywords("sides-supported", {"one-sided"}) +
                                        cbrtestdocuments::Keywords("job-hold-until-supported", {"personal-release"}))), {"625 ==, 36 =="},
       {"46 !="}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // The recorder collects across imports, so without this the counts and indexes below would
    // include constraints of earlier cases.
    m_oConstraints.vshpoAdded.clear();
    ImportCbrs(c.sCbrs);
    ASSERT_EQ(List().size(), 1u);
    // Must stop the test on a mismatch, since the loop indexes vshpoAdded by the expected count.
    // For the inactive instance both are zero and the loop does not run.
    ASSERT_EQ(m_oConstraints.vshpoAdded.size(), c.vsIfs.size());
    for (size_t i = 0; i < c.vsIfs.size(); ++i) {
      const ConstraintMkIIDefinition& kro = *m_oConstraints.vshpoAdded[i];
      EXPECT_EQ(Describe(kro.GetTriggerCondition()), c.vsIfs[i]);
      EXPECT_EQ(Describe(kro.GetTargetCondition()), c.vsThens[i]);
      const ConstraintMkIIOptions& kroOptions = *kro.GetConstraintOptions();
      EXPECT_EQ(kroOptions.GetConstraintType(), DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION);
      EXPECT_EQ(kroOptions.GetAllowOrPreventCapabilityRemovalEnum(), DM::CRE_PREVENT_CAPABILITY_REMOVAL);
      // The request attached to the constraint is the list's instance itself, not a copy. This is
      // how a violated constraint leads back to the restriction its message has to explain.
      EXPECT_EQ(kroOptions.GetConstraintMsgRequest().get(), &List().GetCbrInstance(0));
    }
  }
}

TEST_F(CbrServicesTest, TheFirstImportRegistersTheGeneratorAndALaterOneAddsItsConstraints) {
  // Printui is not the application running the test, so the instance is inactive: the list counts
  // as configured and the generator is registered, although there is no constraint yet.
  ImportCbrs(cbrtestdocuments::Cbr(cbrtestdocuments::Context(cbrtestdocuments::Applications({"printui"})), cbrtestdocuments::Sides()));
  EXPECT_TRUE(m_oServices.IsCBRConfigured());
  EXPECT_TRUE(m_oConstraints.vshpoAdded.empty());
  ASSERT_EQ(m_oConstraints.vshpoGenerators.size(), 1u);
  // The cast to the interface makes both sides pointers to the same base, so the comparison is of
  // one object's identity.
  EXPECT_EQ(m_oConstraints.vshpoGenerators[0].get(), static_cast<IConstraintMsgGenerator*>(&m_oServices));
  ImportCbrs(UserSides("bob", "one-sided"));
  ImportCbrs(UserSides("ann", "one-sided"));
  // The first import added none and the two later ones one each. The generator count below stays
  // at one, so later imports do not register it again.
  EXPECT_EQ(m_oConstraints.vshpoAdded.size(), 2u);
  EXPECT_EQ(m_oConstraints.vshpoGenerators.size(), 1u);
}

TEST_F(CbrServicesTest, RequestsOfAnEarlierImportStillPointAtTheirInstances) {
  ImportCbrs(UserSides("bob", "one-sided"));
  // Replaces the current list, so from here on the first instance is reached through its
  // constraint's request and no longer through the list.
  ImportCbrs(UserSides("ann", "two-sided-long-edge"));
  ASSERT_EQ(m_oConstraints.vshpoAdded.size(), 2u);
  for (const OdqSharedPtr<ConstraintMkIIDefinition>& kshpo : m_oConstraints.vshpoAdded) {
    const IConstraintMsgGenerator::VecRequestType kvRequests{kshpo->GetConstraintOptions()->GetConstraintMsgRequest()};
    // The downcast is valid because the recorded constraints come from these two imports, whose
    // requests are CbrInstance objects.
    const CbrInstance& kroInstance = static_cast<const CbrInstance&>(*kvRequests[0]);
    EXPECT_TRUE(kroInstance.IsActive());
    EXPECT_FALSE(m_oServices.GenerateMessage(kvRequests).IsEmpty());
  }
}

TEST_F(CbrServicesTest, ACopyHasItsOwnSettingsAndSharesTheInstances) {
  ImportCbrs(UserSides("bob", "one-sided"));
  std::unique_ptr<CbrServices> apoCopy = Copy();
  EXPECT_TRUE(apoCopy->IsCBRConfigured());
  ASSERT_EQ(ListOf(*apoCopy).size(), 1u);
  // Equal addresses show that copying the services copies the list but not its instances, while
  // the settings compared next are separate objects.
  EXPECT_EQ(&ListOf(*apoCopy).GetCbrInstance(0), &List().GetCbrInstance(0));
  EXPECT_NE(&apoCopy->GetCbrSettings(), &m_oServices.GetCbrSettings());
  // Imports a document without CBRs into the original alone; the copy must go on being configured.
  ImportCbrs("");
  EXPECT_FALSE(m_oServices.IsCBRConfigured());
  EXPECT_TRUE(apoCopy->IsCBRConfigured());
  // Assigned, the copy takes the empty settings and list; its next import
  // makes constraint services of its own and registers it as generator.
  Assign(*apoCopy, m_oServices);
  EXPECT_FALSE(apoCopy->IsCBRConfigured());
  EXPECT_EQ(ListOf(*apoCopy).size(), 0u);
  // Forgets the original's registration, so the single entry expected after the next import can
  // only be the copy's.
  m_oConstraints.vshpoGenerators.clear();
  apoCopy->ImportCbrXmlData(Bytes(cbrtestdocuments::Document(UserSides("ann", "one-sided"))));
  ASSERT_EQ(m_oConstraints.vshpoGenerators.size(), 1u);
  EXPECT_EQ(m_oConstraints.vshpoGenerators[0].get(), static_cast<IConstraintMsgGenerator*>(apoCopy.get()));
}

namespace cbr = cbrtestdocuments;

TEST_F(CbrServicesTest, AnEmptyListGivesAnEmptyReport) { EXPECT_TRUE(Report().empty()); }

TEST_F(CbrServicesTest, SavedJobContextsShowTheirOwnTexts) {
  const std::string ksSaveOnly = cbr::Keywords("save-disposition-supported", {"save-only"});
  const CbrList koPublic = ImportAsCurrentList(
      cbr::Cbr(cbr::Context(cbr::User("a")),
               cbr::Restricted(ksSaveOnly + cbr::Keywords("save-context-supported", {"public"}))),
      DM::VAL_APPLICATIONS_EXPLORER);
  const CbrList koPrivate = ImportAsCurrentList(
      cbr::Cbr(cbr::Context(cbr::User("a")),
               cbr::Restricted(ksSaveOnly + cbr::Keywords("save-context-supported", {"private"}))),
      DM::VAL_APPLICATIONS_EXPLORER);
  // One context each, so that no saved-job rule replaces them.
  CbrList oBoth(koPublic);
  // The two contexts were imported one at a time and are joined here, giving one list with an
  // instance of each.
  oBoth.AddCbrInstance(koPrivate.GetCbrInstance(0));
  UseAsCurrentList(oBoth);
  const std::u16string ksExpected = Str(m_oLoader.LoadStringW(2959)) + u" " + Str(m_oLoader.LoadStringW(4173)) + u", " +
                                    Str(m_oLoader.LoadStringW(564));
  // Pins the text put together from the loader's strings, so that a wrong or empty resource could
  // not pass by matching itself.
  EXPECT_EQ(ksExpected, u"Restricted values: Public, Private");
  const CbrServices::CbrReportType kvReport = Report();
  // Two instances with the same target feature are merged into one line that lists both values.
  ASSERT_EQ(kvReport.size(), 1u);
  EXPECT_EQ(Str(kvReport[0].first), FeatureName(DM::FEAT_SAVE_CONTEXT));
  EXPECT_EQ(Str(kvReport[0].second), ksExpected);
}

TEST_F(CbrServicesTest, ValuesWithEqualTextsShowOnce) {
  // The CBR names two-sided-long-edge first, yet One comes before Two in the expected text, so the
  // output does not follow the document's order. An empty text falls back to the keyword
  // one-sided.
  struct Case {
    const char16_t* pszOneSided;
    const char16_t* pszTwoSided;
    const char16_t* pszExpected;
  } kaCases[] = {{u"Same", u"Same", u"Restricted values: Same"},
                 {u"One", u"Two", u"Restricted values: One, Two"},
                 {u"", u"Two", u"Restricted values: one-sided, Two"}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(c.pszExpected));
    // A loader for each case keeps the texts set here out of the rig's loader, through which the
    // list is still imported. Only the description goes through the services built on this one.
    ProductStringLoader oLoader(m_oProduct);
    oLoader.SetStringForValue(DM::VAL_SIDES_ONE_SIDED, CXString(c.pszOneSided));
    oLoader.SetStringForValue(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, CXString(c.pszTwoSided));
    CbrServices oServices{m_oSource,      m_oIntegrator,
                          m_oConstraints, m_oModel.m_oEvents,
                          m_oCreator,     m_oModel.m_oCapabilities,
                          m_oModel,       m_oModel.m_oUpgradeServices,
                          oLoader};
    const CbrList koList = ImportAsCurrentList(
        cbr::Cbr(cbr::Context(cbr::User("a")),
                 cbr::Restricted(cbr::Keywords("sides-supported", {"two-sided-long-edge", "one-sided"}))),
        DM::VAL_APPLICATIONS_EXPLORER);
    EXPECT_EQ(ValuesOf(oServices, koList), std::u16string(c.pszExpected));
  }
}

// A value the product has no text for is named by the model: a message
// always says what is refused.
TEST_F(CbrServicesTest, AValueWithoutAProductTextIsNamedByTheModel) {
  ProductStringLoader oLoader(m_oProduct);
  oLoader.SetStringForValue(DM::VAL_SIDES_ONE_SIDED, CXString(u""));
  CbrServices oServices{m_oSource,      m_oIntegrator,
                        m_oConstraints, m_oModel.m_oEvents,
                        m_oCreator,     m_oModel.m_oCapabilities,
                        m_oModel,       m_oModel.m_oUpgradeServices,
                        oLoader};
  const CbrList koList =
      ImportAsCurrentList(cbr::Cbr(cbr::Context(cbr::User("a")),
                                   cbr::Restricted(cbr::Keywords("sides-supported", {"one-sided"}))),
                          DM::VAL_APPLICATIONS_EXPLORER);
  EXPECT_EQ(ValuesOf(oServices, koList), u"Restricted values: one-sided");
}

// A restricted colour mode is named as the sheets name its option, in the
// user's language, where the message gave its keyword.
TEST_F(CbrServicesTest, ARestrictedColourModeIsNamedAsTheSheetsNameItInTheUsersLanguage) {
  const struct {
    const char16_t* pszLanguage;
    const char* pszValue;
    const char16_t* pszExpected;
  } kaCases[] = {{u"en-us", "color", u"Restricted values: Color"},
                 {u"en-us", "monochrome-grayscale", u"Restricted values: Black and white"},
                 {u"de", "color", u"Eingeschr\u00e4nkte Werte: Farbe"},
                 {u"de", "monochrome-grayscale", u"Eingeschr\u00e4nkte Werte: Schwarzwei\u00df"}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszValue);
    CXString csPath;
    csPath.Format(u"%sOrdan\\Language Data\\V5.0\\%s\\textpack.dll", OrdanUtilities::getModulePath().GetLpcwstr(),
                  c.pszLanguage);
    // The language has to be loaded before the description is asked for, since both the heading
    // and the value's name come from it.
    ASSERT_TRUE(TextResourceLoader::Initialize(csPath, true));
    const CbrList koList = ImportAsCurrentList(
        cbr::Cbr(cbr::Context(cbr::User("a")), cbr::Restricted(cbr::Keywords("color-effects-type-supported", {c.pszValue}))),
        DM::VAL_APPLICATIONS_EXPLORER);
    EXPECT_EQ(ValuesOf(m_oServices, koList), std::u16string(c.pszExpected));
  }
}

TEST_F(CbrServicesTest, MessagesAndReportLinesSeparateTheirSections) {
  // Sets the value's text explicitly, so that the expected sections do not depend on what the
  // product calls it.
  m_oLoader.SetStringForValue(DM::VAL_SIDES_ONE_SIDED, CXString(u"One-sided"));
  // The times are seconds since midnight: 32400 is 9 * 3600 and 61200 is 17 * 3600, shown as
  // 9AM-5PM. The weekday and hours have to cover cbrtestdocuments::Noon(), or the first instance
  // would be inactive.
  const std::string ksNow = cbr::Context(cbr::Applications({"explorer"}) + cbr::DaysTimes({"wednesday"}, 32400, 61200));
  // Midnight to one o'clock with no day named, shown as "Every day/12AM-1AM". Noon lies outside
  // it, so this context is inactive.
  const std::string ksAnotherTime = cbr::Context(cbr::Times(0, 3600));
  const std::u16string ksValues = u"Restricted values: One-sided";
  const std::u16string ksApplications = u"Restricted applications: explorer";
  // Message and report are expected separately because the report also covers contexts whose time
  // does not apply now, and because the two break their sections differently.
  struct Case {
    const char* pszWhat;
    std::string sCbrs;
    std::u16string sTimes;
    std::u16string sMessage;
    std::u16string sReport;
  } kaCases[] = {
      {"restricted now, printing from a restricted application", cbr::Cbr(ksNow, cbr::Sides()),
       u"Restricted times: Wednesday/9AM-5PM",
       ksValues + u"\r\nRestricted times: Wednesday/9AM-5PM\r\n" + ksApplications,
       ksValues + u"\r\nRestricted times: Wednesday/9AM-5PM\r\r\n" + ksApplications},
      {"the time of an inactive context of the same restriction is not the message's",
       cbr::Cbr(cbr::Context(cbr::Applications({"explorer"})), cbr::Sides()) + cbr::Cbr(ksAnotherTime, cbr::Sides()),
       u"Restricted times: Every day/12AM-1AM", ksValues + u"\r\n" + ksApplications,
       ksValues + u"\r\nRestricted times: Every day/12AM-1AM\r\r\n" + ksApplications},
      {"another context of the same restriction widens the message",
       cbr::Cbr(cbr::Context(cbr::Applications({"explorer"})), cbr::Sides()) +
           cbr::Cbr(cbr::Context(cbr::Applications({"printui"})), cbr::Sides()),
       u"", ksValues + u"\r\nRestricted applications: explorer, printui",
       ksValues + u"\r\nRestricted applications: explorer, printui"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    ImportAsCurrentList(c.sCbrs, DM::VAL_APPLICATIONS_EXPLORER);
    ASSERT_TRUE(CurrentList().GetCbrInstance(0).IsActive());
    EXPECT_EQ(Times(), c.sTimes);
    // Only the first instance is requested, yet in the last case the message names printui too.
    // The generator therefore looks through the list for other contexts of the same restriction.
    EXPECT_EQ(Message({0}), c.sMessage);
    const CbrServices::CbrReportType kvReport = Report();
    ASSERT_EQ(kvReport.size(), 1u);
    EXPECT_EQ(Str(kvReport[0].first), FeatureName(DM::FEAT_SIDES));
    EXPECT_EQ(Str(kvReport[0].second), c.sReport);
  }
}

TEST_F(CbrServicesTest, AnApplicationBothRestrictedAndExceptedIsNoException) {
  // Restricted applications are taken out of the excepted ones. With explorer restricted and
  // explorer and printui excepted, printui remains; with explorer alone excepted, nothing remains
  // and the section is left out.
  struct Case {
    const char* pszWhat;
    std::string sCbrs;
    const char16_t* pszExpected;
  } kaCases[] = {
      {"restricted applications", cbr::Cbr(cbr::Context(cbr::Applications({"printui", "explorer"})), cbr::Sides()),
       u"Restricted applications: explorer, printui"},
      {"the restricted one leaves the exceptions",
       cbr::Cbr(cbr::Context(cbr::Applications({"explorer"})), cbr::Sides()) +
           cbr::Cbr(cbr::Context(cbr::AllBut({"explorer", "printui"})), cbr::Sides()),
       u"Except for applications: printui"},
      {"nothing else excepted: no section",
       cbr::Cbr(cbr::Context(cbr::Applications({"explorer"})), cbr::Sides()) +
           cbr::Cbr(cbr::Context(cbr::AllBut({"explorer"})), cbr::Sides()),
       u""},
      {"no applications", cbr::Cbr(cbr::Context(cbr::User("a")), cbr::Sides()), u""},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    ImportAsCurrentList(c.sCbrs, DM::VAL_APPLICATIONS_EXPLORER);
    EXPECT_EQ(Applications(), std::u16string(c.pszExpected));
  }
}

// A request of another message type.
class OtherRequest : public IConstraintMsgRequest {
 public:
  // The 7 is a message type other than CBR_MESSAGE, which is 0, and it reappears in the report the
  // test looks for.
  OtherRequest() : IConstraintMsgRequest(7) {}
  // Identity is enough here, for equality as for the order below, as the request carries no data
  // to compare.
  bool IsEqual(const IConstraintMsgRequest& kroOther) const override { return this == &kroOther; }
  bool LessThan(const IConstraintMsgRequest& kroOther) const override { return this < &kroOther; }
};

TEST_F(CbrServicesTest, AMessageSkipsOtherRequestsAndReportsADifferentTarget) {
  m_oLoader.SetStringForValue(DM::VAL_SIDES_ONE_SIDED, CXString(u"One-sided"));
  ImportAsCurrentList(
      cbr::Cbr(cbr::Context(cbr::User("a")), cbr::Sides()) +
          cbr::Cbr(cbr::Context(cbr::User("a")),
                   cbr::Restricted(cbr::Keywords("job-creation-attributes-supported", {"proof-print"}))),
      DM::VAL_APPLICATIONS_EXPLORER);
  ASSERT_EQ(CurrentList().size(), 2u);
  // Declared before vRequests, so it outlives the pointers to it. It lies on the stack, which is
  // why its pointer is made with false and must not own it.
  OtherRequest oOther;
  IConstraintMsgGenerator::VecRequestType vRequests;
  // Goes in ahead of the real request, to show that skipping it does not end the message: the text
  // is the one for the sides restriction alone.
  vRequests.emplace_back(&oOther, false);
  vRequests.emplace_back(const_cast<CbrInstance*>(&CurrentList().GetCbrInstance(0)), false);
  EXPECT_EQ(Str(m_oServices.GenerateMessage(vRequests)), u"Restricted values: One-sided");
  EXPECT_EQ(recordedreports::CountReports(u"other than CBR_MESSAGE (0). This one is 7."), 1u);

  recordedreports::ClearReports();
  // The order matters: the first instance sets the target feature, sides, and the second, with its
  // different target, is the one reported. Its value is still added to the message.
  const std::u16string ksBoth = Message({0, 1});
  EXPECT_EQ(recordedreports::CountReports(u"doesn't match the target feature for the first item"), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
  // second value's name is left open, since the test sets no text for it.
  EXPECT_EQ(ksBoth.rfind(u"Restricted values: One-sided, ", 0), 0u) << recordedreports::Narrow(ksBoth.c_str());
}

}  // namespace
