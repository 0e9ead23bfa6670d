// The CBR list of an imported restrictions document: which instances apply
// to the printing application and the time, which are dropped, the
// saved-job rule, and the grouping of the user-interface report.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "../../../constraintengine/tests/RecordingConstraintsIntegrator.h"
#include "../../Handlers/tests/PortionTestIntegrator.h"
#include "AttributeFilterCreator.h"
#include "ByteBuffer.h"
#include "CbrContext.h"
#include "CbrDataSource.h"
#include "CbrInstance.h"
#include "CbrList.h"
#include "CbrRestriction.h"
#include "CbrRestrictionList.h"
#include "CbrServices.h"
#include "CbrServicesRig.h"
#include "CbrTestDocuments.h"
#include "ExceptionClasses.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "Settings.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace cbrlisttest {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;

using namespace cbrtestdocuments;

// One restriction reduced to plain numbers, the feature and its restricted values, so that whole
// lists can be compared with EXPECT_EQ.
struct Restriction {
  int32_t iFeature;
  std::vector<int32_t> viValues;
  bool operator==(const Restriction&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Restriction. Without it a failed comparison would print raw bytes.
void PrintTo(const Restriction& kro, std::ostream* pos) {
  *pos << "{" << kro.iFeature << " [";
  for (int32_t i : kro.viValues) *pos << i << " ";
  *pos << "]}";
}

// Keeps the order of the restrictions and of their values, so comparisons against the result are
// order-sensitive.
std::vector<Restriction> RestrictionsOf(const CbrInstance& kroInstance) {
  std::vector<Restriction> v;
  for (const OdqSharedPtr<CbrRestriction>& kshpo : kroInstance.GetCbrRestrictionList()->GetCbrRestrictions()) {
    Restriction o{kshpo->GetFeatureId().GetFeatureEnum(), {}};
    for (const ValueId& kro : *kshpo->GetRestrictedValues()) o.viValues.push_back(kro.GetValueEnum());
    v.push_back(o);
  }
  return v;
}

class CbrListTest : public recordedreports::RecordingTest,
                    protected cbrtestdocuments::CbrServicesRig<> {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // A fatal failure here keeps the test body from running, so no test goes on without its
    // display texts.
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }

  // Imports the CBRs and reads them into a list for the application.
  CbrList Populate(const std::vector<std::string>& krvCbrs, DM::tagValueEnum eApplication) {
    std::string sCbrs;
    for (const std::string& krs : krvCbrs) sCbrs += krs;
    // The CBRs are joined in the given order inside one document, and the tests rely on that order
    // when they index the list.
    const std::string s = Document(sCbrs);
    ByteBuffer oBuffer;
    oBuffer.assign(s.begin(), s.end());
    m_oServices.ImportCbrXmlData(oBuffer);
    // Drops whatever the import reported, so the counts in the tests cover only the reading of the
    // list.
    recordedreports::ClearReports();
    CbrList oList(m_oIntegrator);
    int32_t iDelta = 0;
    // The settings are exposed as const while the list reads them through a non-const reference,
    // hence the cast. The clock delta passed is 0, the value at which JobCreationTimes leaves its
    // windows unmoved. The time is fixed at noon, so the results do not depend on when the test
    // runs.
    oList.PopulateFromSettings(SettingIdentifier(), const_cast<Settings&>(m_oServices.GetCbrSettings()), &iDelta,
                               ValueId(eApplication), Noon());
    return oList;
  }

};

// Separates two outcomes: an instance that does not match the application or the time stays in the
// list as inactive, while one without any context is left out. Window bounds are seconds since
// midnight, so 43000 to 44000 is 11:56:40 to 12:13:20 and contains noon at 43200, while 0 to 3600
// ends at one o'clock. With both application lists present, an application in neither still gets
// an active instance, although the "only A, printing from B" case shows that missing the first
// list alone makes it inactive.
TEST_F(CbrListTest, AnInstanceAppliesToItsApplicationsAndTimesAndOneWithoutContextIsDropped) {
  struct Case {
    const char* pszWhat;
    std::string sContext;
    DM::tagValueEnum eApplication;
    size_t cInstances;
    bool fActive;
    bool fTimeRestrictedNow;
    const char16_t* pszReport;
  } kaCases[] = {
      {"all but A, printing from A", Context(AllBut({"explorer"})), DM::VAL_APPLICATIONS_EXPLORER, 1, false, false,
       nullptr},
      {"all but A, printing from B", Context(AllBut({"explorer"})), DM::VAL_APPLICATIONS_PRINTUI, 1, true, false, nullptr},
      {"only A, printing from A", Context(Applications({"explorer"})), DM::VAL_APPLICATIONS_EXPLORER, 1, true, false,
       nullptr},
      {"only A, printing from B", Context(Applications({"explorer"})), DM::VAL_APPLICATIONS_PRINTUI, 1, false, false,
       nullptr},
      {"both lists, the application in neither", Context(Applications({"printui"}) + AllBut({"explorer"})),
       DM::VAL_APPLICATIONS_UNKNOWN_APPLICATION, 1, true, false, u"containing both applications and applications-all-but"},
      {"no time covers noon", Context(Times(0, 3600)), DM::VAL_APPLICATIONS_EXPLORER, 1, false, false, nullptr},
      {"a time covers noon", Context(Times(43000, 44000)), DM::VAL_APPLICATIONS_EXPLORER, 1, true, true, nullptr},
      {"a user alone", Context(User("someone")), DM::VAL_APPLICATIONS_PRINTUI, 1, true, false, nullptr},
      {"an empty context", Context(""), DM::VAL_APPLICATIONS_EXPLORER, 0, false, false,
       u"without any context information"},
      {"no context at all", "", DM::VAL_APPLICATIONS_EXPLORER, 0, false, false, u"without any context information"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    const CbrList koList = Populate({Cbr(c.sContext, Sides())}, c.eApplication);
    // A null pszReport makes no claim; such a case does not check that nothing was reported.
    if (c.pszReport != nullptr) {
      EXPECT_EQ(recordedreports::CountReports(c.pszReport), 1u);
    }
    ASSERT_EQ(koList.size(), c.cInstances);
    // A dropped CBR leaves no instance to look at, and asking for one would throw.
    if (c.cInstances == 0) continue;
    const CbrInstance& kroInstance = koList.GetCbrInstance(0);
    EXPECT_EQ(kroInstance.IsActive(), c.fActive);
    // Not the same as being active: a context with only a user is active while its time flag stays
    // false.
    EXPECT_EQ(kroInstance.GetCbrContext()->IsTimeRestrictedNow(), c.fTimeRestrictedNow);
    EXPECT_EQ(kroInstance.GetTargetFeature().GetFeatureEnum(), 46);
  }
}

// The CBR without context comes first on purpose: the one after it must move up to index 0 with
// its user intact.
TEST_F(CbrListTest, TheRestOfTheDocumentStaysWhenOneCbrIsDropped) {
  const CbrList koList =
      Populate({Cbr("", Sides()), Cbr(Context(User("someone")), Sides())}, DM::VAL_APPLICATIONS_EXPLORER);
  ASSERT_EQ(koList.size(), 1u);
  EXPECT_TRUE(koList.GetCbrInstance(0).GetCbrContext()->IsUserRestricted());
  // Index 1 is the first one past the end of a list of one, and the access must throw.
  EXPECT_THROW(koList.GetCbrInstance(1), ExceptionIndexOutOfBounds);
}

// Covers how restrictions on saving turn into job type restrictions. Public and private together,
// from two CBRs or from one, give two instances, first 7898 and then 7900. A CBR restricting
// saving alone keeps its own instance and gains those two, three in all. A restriction on just one
// of the two contexts passes through unchanged.
TEST_F(CbrListTest, SavedJobRestrictionsBecomeJobTypeRestrictions) {
  const std::string ksPublic = Restricted(Keywords("save-disposition-supported", {"save-only"}) +
                                          Keywords("save-context-supported", {"public"}));
  const std::string ksPrivate = Restricted(Keywords("save-disposition-supported", {"save-only"}) +
                                           Keywords("save-context-supported", {"private"}));
  const std::string ksBoth = Restricted(Keywords("save-disposition-supported", {"save-only"}) +
                                        Keywords("save-context-supported", {"public", "private"}));
  // Names no save context at all, unlike the three above.
  const std::string ksSave = Restricted(Keywords("save-disposition-supported", {"save-only"}));
  // Feature 36 with 7900 is the pair that FEAT_JOB_TYPE and VAL_JOB_TYPE_SAVED_PRINT produce in
  // the copy test further down.
  const Restriction koPersonalSaved{36, {7898}};
  const Restriction koSaved{36, {7900}};
  struct Case {
    const char* pszWhat;
    std::vector<std::string> vCbrs;
    std::vector<std::vector<Restriction>> vExpected;
    // The user expected in each resulting instance. Where the CBRs name "a" and "b", both results
    // carry "a", the user of the public one, and the difference is reported.
    const char16_t* pszUserOfCopies;
    const char16_t* pszReport;
  } kaCases[] = {
      {"public and private with equal contexts",
       {Cbr(Context(User("a")), ksPublic), Cbr(Context(User("a")), ksPrivate)},
       {{koPersonalSaved}, {koSaved}},
       u"a",
       nullptr},
      {"public and private with different contexts: the shared one serves",
       {Cbr(Context(User("a")), ksPublic), Cbr(Context(User("b")), ksPrivate)},
       {{koPersonalSaved}, {koSaved}},
       u"a",
       u"the contexts are different"},
      {"one CBR restricting both contexts",
       {Cbr(Context(User("a")), ksBoth)},
       {{koPersonalSaved}, {koSaved}},
       u"a",
       nullptr},
      {"saving alone stays and gains the job types",
       {Cbr(Context(User("a")), ksSave)},
       {{{36, {7895}}}, {koPersonalSaved}, {koSaved}},
       u"a",
       nullptr},
      {"one context alone changes nothing", {Cbr(Context(User("a")), ksPrivate)}, {{{635, {8786}}}}, u"a", nullptr},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    const CbrList koList = Populate(c.vCbrs, DM::VAL_APPLICATIONS_EXPLORER);
    // Checked for every case, since this report is expected in none of them.
    EXPECT_EQ(recordedreports::CountReports(u"trouble finding"), 0u);
    if (c.pszReport != nullptr) {
      EXPECT_EQ(recordedreports::CountReports(c.pszReport), 1u);
    }
    // Fatal, because the loop below indexes vExpected by the size of the list.
    ASSERT_EQ(koList.size(), c.vExpected.size());
    for (size_t i = 0; i < koList.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(RestrictionsOf(koList.GetCbrInstance(static_cast<unsigned int>(i))), c.vExpected[i]);
      EXPECT_EQ(
          recordedreports::Str(koList.GetCbrInstance(static_cast<unsigned int>(i)).GetCbrContext()->GetUserName()),
          std::u16string(c.pszUserOfCopies));
    }
  }
}

// Pins down what a copy shares. The context is a separate object with equal content, whereas the
// restriction list is the same object until ReplaceWithSingleRestriction gives the copy its own.
TEST_F(CbrListTest, ACopyOwnsItsContextAndSharesTheRestrictionsUntilItsOwnAreReplaced) {
  const CbrList koList = Populate({Cbr(Context(Times(43000, 44000)), Sides())}, DM::VAL_APPLICATIONS_EXPLORER);
  ASSERT_EQ(koList.size(), 1u);
  const CbrInstance& kroOriginal = koList.GetCbrInstance(0);
  CbrInstance oCopy(kroOriginal);
  EXPECT_NE(oCopy.GetCbrContext(), kroOriginal.GetCbrContext());
  EXPECT_TRUE(*oCopy.GetCbrContext() == *kroOriginal.GetCbrContext());
  EXPECT_EQ(oCopy.GetCbrRestrictionList(), kroOriginal.GetCbrRestrictionList());
  // Equal content is not enough for IsEqual: the copy differs from its original and equals itself.
  EXPECT_FALSE(oCopy.IsEqual(kroOriginal));
  EXPECT_TRUE(oCopy.IsEqual(oCopy));
  // Exactly one of the two directions must hold, so the ordering can tell a copy from its
  // original.
  EXPECT_NE(oCopy.LessThan(kroOriginal), kroOriginal.LessThan(oCopy));

  oCopy.ReplaceWithSingleRestriction(FeatureId(DM::FEAT_JOB_TYPE), ValueId(DM::VAL_JOB_TYPE_SAVED_PRINT));
  EXPECT_EQ(RestrictionsOf(oCopy), (std::vector<Restriction>{{36, {7900}}}));
  // The original must keep its restriction; a replacement written into the shared list would show
  // up here.
  EXPECT_EQ(RestrictionsOf(kroOriginal), (std::vector<Restriction>{{46, {5420}}}));
  // The window contains noon, so the dump of the original starts its context with the active
  // wording.
  EXPECT_NE(std::u16string(recordedreports::Str(kroOriginal.GetDumpDisplayString())).find(u"Active: If Time matches "),
            std::u16string::npos);
}

TEST_F(CbrListTest, AContextDescribesItselfForDiagnostics) {
  // The first case joins user and domain as "a @ d". In the second the domain has no user, so it
  // is reported and left out of the text; its window of 0 to 60 seconds reads as midnight to
  // 0:01:00am and does not contain noon.
  struct Case {
    std::string sContext;
    const char16_t* pszDump;
    const char16_t* pszReport;
  } kaCases[] = {
      {Context(User("a") + "<user-domain syntax=\"name\">d</user-domain>"), u"If User = a @ d", nullptr},
      {Context("<user-domain syntax=\"name\">d</user-domain>" + Times(0, 60)),
       u"If Time matches (midnight - 0:01:00am) [Current time does NOT]",
       u"Not expecting user-domain to be specified (d)"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(c.pszDump));
    const CbrList koList = Populate({Cbr(c.sContext, Sides())}, DM::VAL_APPLICATIONS_EXPLORER);
    ASSERT_EQ(koList.size(), 1u);
    EXPECT_EQ(recordedreports::Str(koList.GetCbrInstance(0).GetCbrContext()->GetDumpDisplayString()),
              std::u16string(c.pszDump));
    if (c.pszReport != nullptr) {
      EXPECT_EQ(recordedreports::CountReports(c.pszReport), 1u);
    }
  }
}

// Equality looks at meaning and not at spelling: order and repeats of applications do not count.
// Windows are compared after merging, so 43000 to 43500 and 43501 to 44000 equal 43000 to 44000,
// because both ends are included and no second lies between them. A window ending one second
// later, at 44001, is different.
TEST_F(CbrListTest, ContextsCompareTheirApplicationsAsSetsAndTheirTimesMerged) {
  struct Case {
    const char* pszWhat;
    std::string sFirst;
    std::string sSecond;
    bool fEqual;
  } kaCases[] = {
      {"applications in another order", Context(Applications({"explorer", "printui"})),
       Context(Applications({"printui", "explorer", "explorer"})), true},
      {"other applications", Context(Applications({"explorer"})), Context(Applications({"printui"})), false},
      {"other users", Context(User("a")), Context(User("b")), false},
      {"one window against two that join", Context(Times(43000, 44000)),
       Context(Times({{43000, 43500}, {43501, 44000}})), true},
      {"other windows", Context(Times(43000, 44000)), Context(Times(43000, 44001)), false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    const CbrList koList = Populate({Cbr(c.sFirst, Sides()), Cbr(c.sSecond, Sides())}, DM::VAL_APPLICATIONS_EXPLORER);
    // Both contexts must have survived, or the comparison would index past the end.
    ASSERT_EQ(koList.size(), 2u);
    EXPECT_EQ(*koList.GetCbrInstance(0).GetCbrContext() == *koList.GetCbrInstance(1).GetCbrContext(), c.fEqual);
  }
}

TEST_F(CbrListTest, TheReportGroupsByTheDisplayNameOfTheTargetFeature) {
  // "kvnd-job-type" and "save-context" share their display name.
  const CbrList koList = Populate(
      {Cbr(Context(User("a")), Sides()),
       Cbr(Context(User("a")), Restricted(Keywords("job-creation-attributes-supported", {"proof-print"}))),
       Cbr(Context(User("a")), Restricted(Keywords("save-disposition-supported", {"save-only"}) +
                                          Keywords("save-context-supported", {"private"})))},
      DM::VAL_APPLICATIONS_EXPLORER);
  ASSERT_EQ(koList.size(), 3u);
  const auto kvGroups = koList.GroupByTargetFeature(m_oLoader);
  // Three instances fall into two groups, since targets 36 and 635 share one name. Grouping by
  // feature number would give three.
  ASSERT_EQ(kvGroups.size(), 2u);
  EXPECT_EQ(kvGroups[0].first.GetFeatureEnum(), 46);
  EXPECT_EQ(kvGroups[0].second.size(), 1u);
  // The group is keyed by the feature of its first instance.
  EXPECT_EQ(kvGroups[1].first.GetFeatureEnum(), 36);
  ASSERT_EQ(kvGroups[1].second.size(), 2u);
  // Within the group the instance keeps its own target, so the difference between the two features
  // is not lost.
  EXPECT_EQ(kvGroups[1].second.GetCbrInstance(1).GetTargetFeature().GetFeatureEnum(), 635);
  // The groups hold copies.
  EXPECT_NE(&kvGroups[0].second.GetCbrInstance(0), &koList.GetCbrInstance(0));
}

}  // namespace cbrlisttest
