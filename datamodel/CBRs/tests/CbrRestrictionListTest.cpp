// The restriction list of one CBR instance, read from an imported
// restrictions document: the device's vocabularies translated into the
// driver's features, rollback values, and the list's comparisons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../constraintengine/tests/RecordingConstraintsIntegrator.h"
#include "../../Handlers/tests/PortionTestIntegrator.h"
#include "AttributeFilterCreator.h"
#include "AttributeValue.h"
#include "ByteBuffer.h"
#include "CbrDataSource.h"
#include "CbrRestriction.h"
#include "CbrRestrictionList.h"
#include "CbrServices.h"
#include "CbrServicesRig.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "Settings.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace cbrrestrictionlisttest {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using recordedreports::Str;

// One restriction as the tests compare it.
struct Seen {
  int32_t iFeature;
  bool fNotAllowed;
  // Kept in the restriction's own order with repeats, so {5001, 5001} and {5001} differ here.
  std::vector<int32_t> viValues;
  int32_t iRollback;  // 0: none
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Seen;
// without it a failure would print raw bytes. {36, true, {7890}, 7897} prints as "{36 forbids
// [7890 ] rollback 7897}".
void PrintTo(const Seen& kro, std::ostream* pos) {
  *pos << "{" << kro.iFeature << (kro.fNotAllowed ? " forbids" : " only") << " [";
  for (int32_t i : kro.viValues) *pos << i << " ";
  *pos << "] rollback " << kro.iRollback << "}";
}

class CbrRestrictionListTest : public recordedreports::RecordingTest,
                               protected cbrtestdocuments::CbrServicesRig<> {
 protected:
  // A fatal failure here keeps the test body from running, so no case is judged without the
  // English texts.
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }

  // Imports one CBR instance with the given children.
  void Import(const std::string& krsInstance) {
    // The document holds a list with exactly one collection, and krsInstance is pasted in as it
    // stands. It must therefore be well-formed XML already; nothing is escaped.
    const std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GetPrintContextBasedRestrictionsResponse qtsy-version=\"2.06\" "
        "version=\"2.0\"><context-based-restrictions syntax=\"1setOf\"><value syntax=\"collection\">" +
        krsInstance + "</value></context-based-restrictions></GetPrintContextBasedRestrictionsResponse>";
    ByteBuffer oBuffer;
    oBuffer.assign(s.begin(), s.end());
    m_oServices.ImportCbrXmlData(oBuffer);
  }
  // The cast removes const from the very object the services return, not from a copy, so whatever
  // the population changes is changed in the services' settings too.
  Settings& CbrSettings() { return const_cast<Settings&>(m_oServices.GetCbrSettings()); }
  // Index 0 is the one instance that Import writes; a second collection in the document would need
  // another index.
  static SettingIdentifier Instance() { return SettingIdentifier(DM::FEAT_CONTEXT_BASED_RESTRICTIONS, 0u); }

  bool Populate(CbrRestrictionList& roList) { return roList.PopulateFromSettings(Instance(), CbrSettings()); }

  // Keeps the list's order, which the expected vectors therefore check along with the contents.
  static std::vector<Seen> SeenOf(const CbrRestrictionList& kroList) {
    std::vector<Seen> v;
    for (const OdqSharedPtr<CbrRestriction>& kshpo : kroList.GetCbrRestrictions()) {
      // The rollback starts as 0 and keeps that value when the restriction has none.
      Seen o{kshpo->GetFeatureId().GetFeatureEnum(), kshpo->AreRestrictionValuesNotAllowed(), {}, 0};
      for (const ValueId& kro : *kshpo->GetRestrictedValues()) o.viValues.push_back(kro.GetValueEnum());
      // The rollback is an AttributeValue, so it is turned into its string and looked up again as
      // a value of the restriction's feature. That gives a number that can stand in the expected
      // tables.
      if (const AttributeValue* kpo = kshpo->GetRollbackValue())
        o.iRollback = ValueId(FeatureId(kshpo->GetFeatureId()), kpo->GetAsQtsyString()).GetValueEnum();
      v.push_back(o);
    }
    return v;
  }

};

std::string Restricted(const std::string& krsChildren) {
  return "<restricted syntax=\"collection\">" + krsChildren + "</restricted>";
}
// Builds one attribute as a set with a keyword element for each value, in the given order. Names
// and values are not escaped, and an empty list gives a set without members.
std::string Keywords(const std::string& krsName, std::initializer_list<const char*> ilValues) {
  std::string s = "<" + krsName + " syntax=\"1setOf\">";
  for (const char* psz : ilValues) s += std::string("<value syntax=\"keyword\">") + psz + "</value>";
  return s + "</" + krsName + ">";
}

// Each row imports one instance and compares the result, the restrictions with their rollbacks,
// and the number of reports about unused defaults. The two "none" rows show how a rollback is
// chosen: without a default 7890 falls back to 7897, and with the instance's own secure-print
// default it falls back to 7891.
TEST_F(CbrRestrictionListTest, TheDeviceVocabulariesBecomeTheDriversRestrictions) {
  // "sides" stands second here, yet its restriction is expected last, after both job types. Its
  // 5001 appears twice because the CbrRestriction constructor appends VAL_UNSPECIFIED to a list of
  // permitted values, which here already holds it.
  const std::string ksJobList = Keywords("job-creation-attributes-supported", {"proof-print", "sides", "job-password"});
  struct Case {
    const char* pszWhat;
    std::string sInstance;
    // False is expected only for the row with nothing but an all-but collection. An unmatched
    // default does not make the population fail.
    bool fPopulated;
    std::vector<Seen> vExpected;
    size_t cUnmatchedDefaultReports;
  } kaCases[] = {
      {"an all-but collection alone fails the instance",
       "<restricted-all-but syntax=\"collection\">" + Keywords("sides-supported", {"one-sided"}) +
           "</restricted-all-but>",
       false,
       {},
       0},
      {"job-level features become job types, the others stay unset",
       Restricted(ksJobList),
       true,
       {{36, true, {7899}, 0}, {36, true, {7891}, 0}, {46, false, {5001, 5001}, 0}},
       0},
      {"saving without a context forbids the save job type",
       Restricted(Keywords("save-disposition-supported", {"save-only"})),
       true,
       {{36, true, {7895}, 0}},
       0},
      {"saving in the private context forbids that context only",
       Restricted(Keywords("save-disposition-supported", {"save-only"}) +
                  Keywords("save-context-supported", {"private"})),
       true,
       {{635, true, {8786}, 0}},
       0},
      {"forbidding normal print falls back to personal print",
       Restricted(Keywords("save-disposition-supported", {"none"})),
       true,
       {{36, true, {7890}, 7897}},
       0},
      {"a default of the instance is the rollback and is consumed",
       Restricted(Keywords("save-disposition-supported", {"none"})) +
           "<kvnd-job-type syntax=\"keyword\">secure-print</kvnd-job-type>",
       true,
       {{36, true, {7890}, 7891}},
       0},
      {"a default no restriction names is reported, the population succeeds",
       Restricted(Keywords("sides-supported", {"one-sided"})) +
           "<kvnd-job-type syntax=\"keyword\">secure-print</kvnd-job-type>",
       true,
       {{46, true, {ValueId(FeatureId(DM::FEAT_SIDES), CXString(u"one-sided")).GetValueEnum()}, 0}},
       1},
      {"personal release is personal print",
       Restricted(Keywords("job-hold-until-supported", {"personal-release"})),
       true,
       {{36, true, {7897}, 0}},
       0},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    Import(c.sInstance);
    // Cleared after the import and before the population, so the count below covers what the
    // population reports and nothing the import may have reported.
    recordedreports::ClearReports();
    // A new list for each row, so restrictions of an earlier row cannot appear in this one.
    CbrRestrictionList oList(m_oIntegrator);
    EXPECT_EQ(Populate(oList), c.fPopulated);
    EXPECT_EQ(SeenOf(oList), c.vExpected);
    EXPECT_EQ(recordedreports::CountReports(u"default values (first one is"), c.cUnmatchedDefaultReports);
  }
}

TEST_F(CbrRestrictionListTest, RestrictedValuesPutALaterRestrictionFirstAndEqualityIgnoresOrder) {
  // Sides come first with two values and the save disposition second with one, so the two
  // restrictions can be told apart by length as well as by value.
  Import(Restricted(Keywords("sides-supported", {"one-sided", "two-sided-long-edge"}) +
                    Keywords("save-disposition-supported", {"none"})));
  CbrRestrictionList oList(m_oIntegrator);
  ASSERT_TRUE(Populate(oList));
  const std::vector<OdqSharedPtr<CbrRestriction>>& krv = oList.GetCbrRestrictions();
  // Fatal on purpose: the next lines index krv[0] and krv[1].
  ASSERT_EQ(krv.size(), 2u);
  // [a1, a2] then [b1] gives [b1, a1, a2]; the output is not cleared.
  std::vector<ValueId> vExpected{ValueId(static_cast<DM::tagValueEnum>(1))};
  std::vector<ValueId> vExpectedFront(*krv[1]->GetRestrictedValues());
  vExpectedFront.insert(vExpectedFront.end(), krv[0]->GetRestrictedValues()->begin(),
                        krv[0]->GetRestrictedValues()->end());
  // The value 1 was in the vector beforehand and must end up last. With the sides values as a1 and
  // a2, the whole is [7890, a1, a2, 1].
  vExpected.insert(vExpected.begin(), vExpectedFront.begin(), vExpectedFront.end());
  std::vector<ValueId> vValues{ValueId(static_cast<DM::tagValueEnum>(1))};
  oList.GetRestrictedValues(vValues);
  EXPECT_EQ(vValues, vExpected);

  // The same restrictions in the other order, the sides values repeated.
  Import(Restricted(Keywords("save-disposition-supported", {"none"}) +
                    Keywords("sides-supported", {"two-sided-long-edge", "one-sided", "one-sided"})));
  // A second list from a second import. oList is not populated again, so the comparison also needs
  // it to have kept its own restrictions.
  CbrRestrictionList oOther(m_oIntegrator);
  ASSERT_TRUE(Populate(oOther));
  // The lists differ in the order of restrictions, in the order of the sides values and in one
  // repeat, and none of these may count.
  EXPECT_TRUE(oList.HasSameRestrictions(oOther));
  // Both imported restrictions give way to a single one that forbids 7890. Its rollback is
  // expected to be 0, where the imported "none" keyword gives 7897.
  oOther.ReplaceWithSingleRestriction(FeatureId(DM::FEAT_JOB_TYPE), ValueId(DM::VAL_JOB_TYPE_NORMAL_PRINT));
  EXPECT_FALSE(oList.HasSameRestrictions(oOther));
  EXPECT_EQ(SeenOf(oOther), (std::vector<Seen>{{36, true, {7890}, 0}}));
}

}  // namespace cbrrestrictionlisttest
