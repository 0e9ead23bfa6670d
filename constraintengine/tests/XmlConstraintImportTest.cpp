// Constraint import through both entries: the streaming reader for files and
// the DOM reader for buffers. Shared format rules run over both entries;
// each reader's own rules are tested against it alone.
#include <gtest/gtest.h>

#include "ComplexConditionOptions.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIOptions.h"
#include "FeatureId.h"
#include "RangeOfInteger.h"
#include "ValSet.h"
#include "ValueId.h"
#include "XmlConstraintRelationship.h"
#include "XmlConstraintTestRig.h"
#include "XmlLiteConstraintParser.h"

using namespace recordedreports;

namespace xmlconstraintimporttest {
using namespace xmlconstrainttest;

namespace {

namespace DM = DataModelIds;
// The tests of shared rules loop over both entries, so a change in one reader that the other does
// not follow shows up as a failure for one entry name.
constexpr Entry kEntries[] = {FILE_ENTRY, BUFFER_ENTRY};

// This condition and the next are the trigger and the target that PlainBody is expected to give,
// built directly for comparison.
Condition OneSided() {
  return Condition(ConstrainableFeature(DM::FEAT_SIDES), DM::EQUAL_TO, DM::VAL_SIDES_ONE_SIDED);
}
Condition NotStationery() {
  return Condition(ConstrainableFeature(DM::FEAT_MEDIA_TYPE), DM::NOT_EQUAL_TO, DM::VAL_MEDIA_TYPE_STATIONERY);
}
// The text up to `count` characters past the first `mark`.
std::string CutAfter(const std::string& krText, const std::string& krMark, size_t count) {
  // The count starts at the first character of the mark, so it includes the mark itself:
  // CutAfter("abcdef", "cd", 3) finds 2 and keeps "abcde". The mark has to occur in the text, as
  // npos plus the count would wrap round to a small number.
  return krText.substr(0, krText.find(krMark) + count);
}
// An expected condition without an inner one gives false instead of being dereferenced, so a
// wrongly built expectation fails the test.
bool Same(const IConditionMkII& kroActual, const Condition& kroExpected) {
  return kroExpected.GetICondition() && kroActual.IsEqual(*kroExpected.GetICondition());
}

class XmlConstraintImportTest : public ImportTest {};

// ---- relationship types, triggers and targets (both readers) -------------

TEST_F(XmlConstraintImportTest, EachRelationshipTypeGivesOneDefinitionWithItsOptions) {
  // The type alone selects constraint type and priority, as the body is the same in all cases. A
  // removal shares the options of a restriction and differs in the list it reaches. The
  // capitalised Preference must not get a preference's options.
  const struct {
    const char* type;
    DM::ConstraintType eType;
    DM::ObserverPriorityEnum ePriority;
    bool fRemoval;
  } cases[] = {
      {"preference", DM::CT_INTERATTRIBUTE_PREFERENCE, DM::OBSERVER_PRIORITY_CONSTRAINTS_INTERATTRIBUTE_PREFERENCES, false},
      {"restriction", DM::CT_INTERATTRIBUTE_RESTRICTION, DM::OBSERVER_PRIORITY_CONSTRAINTS, false},
      {"default-restriction", DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION,
       DM::OBSERVER_PRIORITY_CONSTRAINTS_DEFAULT_RESTRICTION, false},
      {"synchronization", DM::CT_INTERATTRIBUTE_SYNCHRONIZATION, DM::OBSERVER_PRIORITY_FEATURE_SYNC, false},
      // Types are case-sensitive: an unknown one is a plain restriction.
      {"Preference", DM::CT_INTERATTRIBUTE_RESTRICTION, DM::OBSERVER_PRIORITY_CONSTRAINTS, false},
      {"remove-constraint", DM::CT_INTERATTRIBUTE_RESTRICTION, DM::OBSERVER_PRIORITY_CONSTRAINTS, true},
  };
  for (Entry e : kEntries) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(EntryName(e)) + " " + c.type);
      // The integrator keeps what it was handed across imports, so both lists are emptied before
      // each case.
      m_oIntegrator.vshpoAdded.clear();
      m_oIntegrator.vshpoRemovals.clear();
      EXPECT_TRUE(Import(e, Doc(Rel(c.type, PlainBody()))));
      // Removals and additions arrive in separate lists. The definition must be in the expected
      // one and the other must stay empty, which catches a removal that is also added.
      const auto& kvOut = c.fRemoval ? m_oIntegrator.vshpoRemovals : m_oIntegrator.vshpoAdded;
      ASSERT_EQ(1u, kvOut.size());
      EXPECT_EQ(0u, (c.fRemoval ? m_oIntegrator.vshpoAdded : m_oIntegrator.vshpoRemovals).size());
      const ConstraintMkIIDefinition& kroDefinition = *kvOut[0];
      // Added definitions are marked as coming from XML and removals are not, so the two differ in
      // this flag even when their conditions and options agree.
      EXPECT_EQ(!c.fRemoval, kroDefinition.GetIsXmlConstraint());
      EXPECT_TRUE(Same(kroDefinition.GetTriggerCondition(), OneSided()));
      EXPECT_TRUE(Same(kroDefinition.GetTargetCondition(), NotStationery()));
      EXPECT_EQ(c.eType, kroDefinition.GetConstraintOptions()->GetConstraintType());
      EXPECT_EQ(c.ePriority, kroDefinition.GetConstraintOptions()->GetPriority());
    }
  }
}

TEST_F(XmlConstraintImportTest, TriggerPartsJoinAndTheLastThenIsTheTarget) {
  // Three trigger parts, with an always element between two if elements, and then two targets. The
  // first then names sides and the last one media-type, so the target check shows which of them
  // was kept.
  const std::string body = If(Keyword("sides", "equal-to", {"one-sided"})) + "<always/>" +
                           If(Keyword("media-type", "equal-to", {"stationery"})) +
                           Then(Keyword("sides", "equal-to", {"one-sided"})) +
                           Then(Keyword("media-type", "not-equal-to", {"stationery"}));
  const Condition oStationery(ConstrainableFeature(DM::FEAT_MEDIA_TYPE), DM::EQUAL_TO,
                              DM::VAL_MEDIA_TYPE_STATIONERY);
  // The parts join from the left in document order: one-sided with always, then that pair with
  // stationery, each time with default options.
  const Condition oExpected(Condition(OneSided(), XmlConstraintRelationship::GetAlwaysTrueCondition(), ComplexConditionOptions()),
                            oStationery, ComplexConditionOptions());
  for (Entry e : kEntries) {
    SCOPED_TRACE(EntryName(e));
    m_oIntegrator.vshpoAdded.clear();
    EXPECT_TRUE(Import(e, Doc(Rel("restriction", body))));
    ASSERT_EQ(1u, m_oIntegrator.vshpoAdded.size());
    EXPECT_TRUE(Same(Added(0).GetTriggerCondition(), oExpected));
    EXPECT_TRUE(Same(Added(0).GetTargetCondition(), NotStationery()));
  }
}

// A removal carries no type: it equals the restriction it names.
TEST_F(XmlConstraintImportTest, ARemovalEqualsTheRegisteredRestriction) {
  for (Entry e : kEntries) {
    SCOPED_TRACE(EntryName(e));
    m_oIntegrator.vshpoAdded.clear();
    m_oIntegrator.vshpoRemovals.clear();
    // One restriction, a removal with the same body, and a removal whose target differs. The first
    // removal has to equal the added definition and the second must not, so the comparison is
    // shown to depend on the conditions and not just on the options.
    EXPECT_TRUE(Import(e, Doc(Rel("restriction", PlainBody()) + Rel("remove-constraint", PlainBody()) +
                              Rel("remove-constraint", If(Keyword("sides", "equal-to", {"one-sided"})) +
                                                           Then(Keyword("sides", "equal-to", {"one-sided"}))))));
    ASSERT_EQ(1u, m_oIntegrator.vshpoAdded.size());
    ASSERT_EQ(2u, m_oIntegrator.vshpoRemovals.size());
    EXPECT_TRUE(m_oIntegrator.vshpoRemovals[0]->Equals(Added(0)));
    EXPECT_FALSE(m_oIntegrator.vshpoRemovals[1]->Equals(Added(0)));
  }
}

// ---- values (both readers) ------------------------------------------------

TEST_F(XmlConstraintImportTest, TestValuesBecomeTheConditionsOfTheirSyntax) {
  // The expected keyword list needs the enum value that belongs to "plain" for this feature, so it
  // is looked up by feature and text.
  const ValueId oPlain =
      ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(u"plain"));
  // Numbers are rounded to the nearest integer with halves going away from zero: 2.5 becomes 3 and
  // -2.5 becomes -3. Range bounds may come in either order; 10 and 2 give RangeOfInteger(2, 10).
  // "absent" needs no value and becomes EQUAL_TO unspecified.
  const struct {
    const char* name;
    std::string target;
    Condition expected;
  } cases[] = {
      {"keyword list", Keyword("media-type", "equal-to", {"plain", "unspecified"}),
       Condition(ConstrainableFeature(DM::FEAT_MEDIA_TYPE), DM::EQUAL_TO,
                 ValSet(oPlain.GetValueEnum(), DM::VAL_UNSPECIFIED))},
      {"integer 2.5", Value("copies", "equal-to", "integer", "2.5"),
       Condition(ConstrainableFeature(DM::FEAT_COPIES), DM::EQUAL_TO, 3)},
      {"integer -2.5", Value("copies", "equal-to", "integer", "-2.5"),
       Condition(ConstrainableFeature(DM::FEAT_COPIES), DM::EQUAL_TO, -3)},
      {"range 10/2",
       Value("copies", "equal-to", "rangeOfInteger",
             "<lower-bound>10</lower-bound><upper-bound>2</upper-bound>"),
       Condition(ConstrainableFeature(DM::FEAT_COPIES), DM::EQUAL_TO, RangeOfInteger(2, 10))},
      {"text", Value("job-name", "equal-to", "text", "report"),
       Condition(ConstrainableFeature(DM::FEAT_JOB_NAME), DM::EQUAL_TO, CXString(u"report"))},
      {"absent", "<attribute attribute-name=\"sides\"/><operation test-value=\"absent\"/>",
       Condition(ConstrainableFeature(DM::FEAT_SIDES), DM::EQUAL_TO, DM::VAL_UNSPECIFIED)},
  };
  for (Entry e : kEntries) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(EntryName(e)) + " " + c.name);
      m_oIntegrator.vshpoAdded.clear();
      // The syntax under test sits in the target while the trigger stays fixed, so the check below
      // can look at the target alone.
      EXPECT_TRUE(Import(e, Doc(Rel("restriction", If(Keyword("sides", "equal-to", {"one-sided"})) + Then(c.target)))));
      ASSERT_EQ(1u, m_oIntegrator.vshpoAdded.size());
      EXPECT_TRUE(Same(Added(0).GetTargetCondition(), c.expected));
    }
  }
}

TEST_F(XmlConstraintImportTest, ABooleanOtherThanTrueOrFalseFailsTheImport) {
  // Both readers give up on upper-case TRUE, but each words its report its own way, and just the
  // file reader's text names the relationship.
  const struct {
    Entry e;
    const char16_t* report;
  } cases[] = {{FILE_ENTRY, u"PopulateConditionBuilder:  illegal boolean value: TRUE for constraint with GUID 'g2'"},
               {BUFFER_ENTRY, u"Error parsing constraint file:  illegal boolean value: TRUE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(EntryName(c.e));
    ClearReports();
    m_oIntegrator.vshpoAdded.clear();
    // The bad relationship stands between two sound ones. g1 was already handed over and stays; g3
    // is not added, because this error ends the import instead of costing one relationship.
    EXPECT_FALSE(Import(c.e, Doc(Rel("restriction", PlainBody(), "g1") +
                                 Rel("restriction", If(Value("color-supported", "equal-to", "boolean", "TRUE")) +
                                                        Then(Keyword("sides", "equal-to", {"one-sided"})),
                                     "g2") +
                                 Rel("restriction", PlainBody(), "g3"))));
    EXPECT_EQ(1u, m_oIntegrator.vshpoAdded.size());
    EXPECT_EQ(1u, CountReports(c.report));
  }
}

TEST_F(XmlConstraintImportTest, RelationshipOptionsAndConditionOptions) {
  for (Entry e : kEntries) {
    SCOPED_TRACE(EntryName(e));
    m_oIntegrator.vshpoAdded.clear();
    // The preference after the restriction has no options of its own. Its priority must be that of
    // its type, so the low priority of the first relationship must not carry over.
    EXPECT_TRUE(Import(e, Doc(Rel("restriction", "<relationship-options priority=\"low\" rollback=\"prevent\"/>" +
                                                     PlainBody()) +
                              Rel("preference", PlainBody()))));
    ASSERT_EQ(2u, m_oIntegrator.vshpoAdded.size());
    EXPECT_EQ(DM::OBSERVER_PRIORITY_CONSTRAINTS_LOW, Added(0).GetConstraintOptions()->GetPriority());
    EXPECT_EQ(DM::RB_PREVENT_ROLLBACK, Added(0).GetConstraintOptions()->GetAllowOrPreventRollbackEnum());
    EXPECT_EQ(DM::OBSERVER_PRIORITY_CONSTRAINTS_INTERATTRIBUTE_PREFERENCES,
              Added(1).GetConstraintOptions()->GetPriority());

    // mixed-size-assertion "on" fails the file at that relationship.
    m_oIntegrator.vshpoAdded.clear();
    // The relationship before the bad option stays added and the one after it is not reached,
    // which leaves one.
    EXPECT_FALSE(Import(e, Doc(Rel("restriction", PlainBody()) +
                               Rel("restriction", If("<condition-options mixed-size-assertion=\"on\"/>" +
                                                     Keyword("sides", "equal-to", {"one-sided"})) +
                                                      Then(Keyword("sides", "equal-to", {"one-sided"}))) +
                               Rel("restriction", PlainBody()))));
    EXPECT_EQ(1u, m_oIntegrator.vshpoAdded.size());
  }
}

// ---- the file entry (streaming reader) -------------------------------------

TEST_F(XmlConstraintImportTest, FileEntryFailuresAndWhatSurvivesThem) {
  const std::string third = Rel("restriction", PlainBody(), "g3");
  // The added column counts what was handed over in spite of the fault. The cut falls 60
  // characters from the start of the id of g3, so g1 and g2 are complete and already added. A
  // second relationship without a type leaves the first in place and keeps the third out. Where
  // the fault lies in or before the first relationship, nothing is added.
  const struct {
    const char* name;
    std::string text;
    size_t added;
    const char16_t* report;
  } cases[] = {
      {"document type", "<!DOCTYPE inter-attribute-relationships>" + Doc(Rel("restriction", PlainBody())), 0,
       u"Exception thrown parsing template file"},
      {"cut in the third relationship", CutAfter(Doc(Rel("restriction", PlainBody(), "g1") +
                                                     Rel("restriction", PlainBody(), "g2") + third),
                                                 "id=\"g3\"", 60),
       2, u"Exception thrown parsing template file"},
      {"missing relationship-type",
       Doc(Rel("restriction", PlainBody()) + "<inter-attribute-relationship id=\"g2\">" + PlainBody() +
           "</inter-attribute-relationship>" + Rel("restriction", PlainBody())),
       1, u"ParseAndAddConstraints:  <inter-attribute-relationship> element missing 'relationship-type' attribute."},
      {"context before attribute",
       Doc(Rel("restriction", If("<context>media-col</context>" + Keyword("sides", "equal-to", {"one-sided"})) +
                                  Then(Keyword("sides", "equal-to", {"one-sided"})))),
       0, u"PopulateConditionBuilder: Unexpected node 'context' for constraint with GUID 'g1'"},
      {"less-than", Doc(Rel("restriction", If(Value("copies", "less-than", "integer", "2")) +
                                               Then(Keyword("sides", "equal-to", {"one-sided"})))),
       0, u"ReadTestValue:  unrecognized 'test-value' value: 'less-than' for constraint with GUID 'g1'"},
      {"metadata between relationships", Doc("<metadata/>" + Rel("restriction", PlainBody())), 0,
       u"Exception thrown parsing template file"},
      // One bound gives the builder no range, so the then names no test.
      {"range with one bound",
       Doc(Rel("restriction", If(Keyword("sides", "equal-to", {"one-sided"})) +
                                  Then(Value("copies", "equal-to", "rangeOfInteger", "<upper-bound>5</upper-bound>")))),
       0, u"Malformed relationship: no <then> condition for constraint with GUID 'g1'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearReports();
    m_oIntegrator.vshpoAdded.clear();
    EXPECT_FALSE(Import(FILE_ENTRY, c.text));
    EXPECT_EQ(c.added, m_oIntegrator.vshpoAdded.size());
    // The report is checked along with the result, because a false result alone could come from
    // some other fault in the text.
    EXPECT_EQ(1u, CountReports(c.report));
  }
}

TEST_F(XmlConstraintImportTest, FileEntryWithoutAFileOrWithoutText) {
  // An empty name, a blank name and an empty buffer fail without a word, so the record must still
  // be empty after all three. The count needs no clearing first, as nothing else has run in this
  // test.
  EXPECT_FALSE(m_oServices.ImportXmlConstraints(CXString(u"")));
  EXPECT_FALSE(m_oServices.ImportXmlConstraints(CXString(u"   ")));
  EXPECT_FALSE(m_oServices.ImportXmlConstraints(ByteBuffer()));
  EXPECT_EQ(0u, GetDebugMessageManager().GetRecordedLines().size());

  // A name that points to no file gets as far as opening it, and that failure is reported once.
  EXPECT_FALSE(ImportPath(m_oRoot.Root() + "/drive_c/missing.xml"));
  EXPECT_EQ(1u, CountReports(u"LoadFile: Error creating file reader, error is 80070002"));
  EXPECT_EQ(0u, m_oIntegrator.vshpoAdded.size());
}

TEST_F(XmlConstraintImportTest, FileEntryReadsAroundTheAuthoringElementsAndPrefixes) {
  ClearReports();
  // The trigger sits inside the metadata element, beside authoring elements that add nothing to
  // the constraint, and the then element carries a namespace prefix. The reader has to look for
  // conditions within metadata, pass over the comment and the processing instruction, and go by
  // the name without its prefix.
  const std::string body = "<metadata><code-origin>x</code-origin><product>p</product>" +
                           If(Keyword("sides", "equal-to", {"one-sided"})) + "</metadata><!-- c --><?pi x?>" +
                           "<p:then xmlns:p=\"urn:p\">" + Keyword("media-type", "not-equal-to", {"stationery"}) +
                           "</p:then><relationship-options/>";
  // This root carries no version, which the file entry accepts; the buffer entry fails on such a
  // root, as BufferEntryReadsItsOwnWay shows.
  EXPECT_TRUE(Import(FILE_ENTRY, "<inter-attribute-relationships>" + Rel("restriction", body, "") +
                                     "</inter-attribute-relationships>"));
  ASSERT_EQ(1u, m_oIntegrator.vshpoAdded.size());
  EXPECT_TRUE(Same(Added(0).GetTriggerCondition(), OneSided()));
  EXPECT_TRUE(Same(Added(0).GetTargetCondition(), NotStationery()));
  // An options element without attributes draws a report but does not fail the import. The GUID in
  // the text is empty because the relationship was given an empty id.
  EXPECT_EQ(1u, CountReports(u"ReadConstraintOptions:  Error moving to first attribute, error is 00000001 for "
                             u"constraint with GUID ''"));
}

// Each relationship reaches the integrator before the next one is read.
TEST_F(XmlConstraintImportTest, FileEntryHandsEachRelationshipOverAtItsEndTag) {
  // A start value that differs from the expected 0: if the callback did not run, 99 would remain
  // and the check would fail.
  size_t uiReportsAtFirstAdd = 99;
  // The callback runs while the import is still going on. At the first addition it counts the
  // reports about g2, whose fault is reported once it is read; a count of 0 therefore shows that
  // g1 was handed over before that.
  m_oIntegrator.onAdd = [&] {
    if (m_oIntegrator.vshpoAdded.size() == 1) uiReportsAtFirstAdd = CountReports(u"for constraint with GUID 'g2'");
  };
  // g2 uses less-than, which the file reader does not recognise, so the import fails after g1 was
  // added.
  EXPECT_FALSE(Import(FILE_ENTRY, Doc(Rel("restriction", PlainBody(), "g1") +
                                      Rel("restriction", If(Keyword("sides", "less-than", {"x"})), "g2"))));
  EXPECT_EQ(0u, uiReportsAtFirstAdd);
  EXPECT_EQ(1u, CountReports(u"for constraint with GUID 'g2'"));
}

TEST_F(XmlConstraintImportTest, TheSwitchDoesNotSoftenTheFileEntry) {
  // With 0 the parser's throw switch reads true, with 1 it reads false. The unknown element
  // between the two relationships must end the file import after the first one either way.
  for (LONG lSwitch : {0, 1}) {
    SCOPED_TRACE(lSwitch);
    SetDontThrowSwitch(lSwitch);
    EXPECT_EQ(lSwitch == 0, XmlLiteConstraintParser::ReadThrowOnParseErrorSwitch());
    m_oIntegrator.vshpoAdded.clear();
    EXPECT_FALSE(Import(FILE_ENTRY, Doc(Rel("restriction", PlainBody()) + "<bad/>" + Rel("restriction", PlainBody()))));
    EXPECT_EQ(1u, m_oIntegrator.vshpoAdded.size());
  }
}

// ---- the buffer entry (DOM reader) -----------------------------------------

TEST_F(XmlConstraintImportTest, BufferEntryReadsItsOwnWay) {
  // The unknown child follows a complete body, so the failure cannot be put down to a missing
  // trigger or target.
  const std::string second = Rel("restriction", PlainBody() + "<extra/>", "g2");
  // Several rows part from the file entry. A root of another name passes as long as it has a
  // version, and less-than is handed on to the builder instead of ending the import. A comment at
  // the start of an if element fails here, while the file test above reads past a comment between
  // elements. A blank type still yields one definition.
  const struct {
    const char* name;
    std::string text;
    bool result;
    size_t added;
  } cases[] = {
      {"root of another name with version", "<other version=\"2\">" + Rel("restriction", PlainBody()) + "</other>",
       true, 1},
      {"root without version", "<inter-attribute-relationships>" + Rel("restriction", PlainBody()) +
                                   "</inter-attribute-relationships>",
       false, 0},
      {"unknown child in the second of three",
       Doc(Rel("restriction", PlainBody(), "g1") + second + Rel("restriction", PlainBody(), "g3")), false, 1},
      {"less-than reaches the builder",
       Doc(Rel("restriction", If(Value("copies", "less-than", "integer", "2")) + Then(Keyword("sides", "equal-to", {"one-sided"})))),
       true, 1},
      {"comment where an element is expected", Doc(Rel("restriction", "<if><!-- c -->" +
                                                                          Keyword("sides", "equal-to", {"one-sided"}) +
                                                                          "</if>" + Then(Keyword("sides", "equal-to", {"one-sided"})))),
       false, 0},
      {"blank relationship-type is a restriction", Doc(Rel(" ", PlainBody())), true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_oIntegrator.vshpoAdded.clear();
    EXPECT_EQ(c.result, Import(BUFFER_ENTRY, c.text));
    EXPECT_EQ(c.added, m_oIntegrator.vshpoAdded.size());
  }
}

TEST_F(XmlConstraintImportTest, BufferEntryRangesCountAMissingBoundAsZero) {
  m_oIntegrator.vshpoAdded.clear();
  // The missing lower bound counts as 0, which gives the range 0 to 5. The file entry refuses the
  // same value, as its row "range with one bound" shows.
  EXPECT_TRUE(Import(BUFFER_ENTRY, Doc(Rel("restriction", If(Keyword("sides", "equal-to", {"one-sided"})) +
                                                              Then(Value("copies", "equal-to", "rangeOfInteger",
                                                                         "<upper-bound>5</upper-bound>"))))));
  ASSERT_EQ(1u, m_oIntegrator.vshpoAdded.size());
  EXPECT_TRUE(Same(Added(0).GetTargetCondition(),
                   Condition(ConstrainableFeature(DM::FEAT_COPIES), DM::EQUAL_TO, RangeOfInteger(0, 5))));
}

TEST_F(XmlConstraintImportTest, BufferEntryUnknownContextFollowsTheSwitch) {
  // The unknown name stands in the context of the first relationship's trigger, and the second
  // relationship is sound, so the number added tells whether reading stopped or went on.
  const std::string text =
      Doc(Rel("restriction",
              If("<attribute attribute-name=\"sides\"><context>no-such-feature</context></attribute>"
                 "<operation test-value=\"equal-to\"><value syntax=\"keyword\">one-sided</value></operation>") +
                  Then(Keyword("media-type", "not-equal-to", {"stationery"})),
              "g1") +
          Rel("restriction", PlainBody(), "g2"));
  // With the switch at 0 the unknown context ends the import at the first relationship, so not
  // even g2 is added. With 1 the context is dropped and both go in.
  const struct {
    LONG lSwitch;
    bool result;
    size_t added;
  } cases[] = {{0, false, 0}, {1, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lSwitch);
    SetDontThrowSwitch(c.lSwitch);
    ClearReports();
    m_oIntegrator.vshpoAdded.clear();
    EXPECT_EQ(c.result, Import(BUFFER_ENTRY, text));
    EXPECT_EQ(c.added, m_oIntegrator.vshpoAdded.size());
    if (c.added == 2) {
      // The trigger equals the condition built without a context, so the unknown one left nothing
      // behind.
      EXPECT_TRUE(Same(Added(0).GetTriggerCondition(), OneSided()));
    }
  }
}

// ---- sound forms (both readers) --------------------------------------------

TEST_F(XmlConstraintImportTest, AFaultyRelationshipIsRefusedAndReadingGoesOn) {
  // Unlike a bad boolean or an unknown element, these faults cost just the one relationship. The
  // report names it by its GUID, and the expected text is the same for both readers. The keyword
  // of 256 characters is one past the longest accepted.
  const struct {
    const char* name;
    std::string relationship;
    const char16_t* report;
  } cases[] = {
      {"unknown left feature", Rel("restriction", If(Keyword("no-such-feature", "equal-to", {"x"})) +
                                                      Then(Keyword("sides", "equal-to", {"one-sided"})), "bad"),
       u"Unknown feature name 'no-such-feature' for constraint with GUID 'bad'; the relationship is refused"},
      {"unknown right feature",
       Rel("restriction", If(Keyword("sides", "equal-to", {"one-sided"})) +
                              Then("<attribute attribute-name=\"sides\"/><operation test-value=\"equal-to\">"
                                   "<attribute attribute-name=\"no-such-feature\"/></operation>"), "bad"),
       u"Unknown feature name 'no-such-feature' for constraint with GUID 'bad'; the relationship is refused"},
      {"no then", Rel("restriction", If(Keyword("sides", "equal-to", {"one-sided"})), "bad"),
       u"Malformed relationship: no <then> condition for constraint with GUID 'bad'"},
      {"no trigger", Rel("restriction", Then(Keyword("sides", "equal-to", {"one-sided"})), "bad"),
       u"Malformed relationship: no <if> or <always> for constraint with GUID 'bad'"},
      {"empty if", Rel("restriction", "<if/>" + Then(Keyword("sides", "equal-to", {"one-sided"})), "bad"),
       u"Malformed relationship: an empty <if> or <then> for constraint with GUID 'bad'"},
      {"empty then", Rel("restriction", If(Keyword("sides", "equal-to", {"one-sided"})) + "<then/>", "bad"),
       u"Malformed relationship: an empty <if> or <then> for constraint with GUID 'bad'"},
      {"long keyword", Rel("restriction", If(Keyword("media-type", "equal-to", {std::string(256, 'k')})) +
                                              Then(Keyword("sides", "equal-to", {"one-sided"})), "bad"),
       u"A keyword of 256 characters is longer than the 255 allowed for constraint with GUID 'bad'"},
  };
  for (Entry e : kEntries) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(EntryName(e)) + " " + c.name);
      ClearReports();
      m_oIntegrator.vshpoAdded.clear();
      // The faulty relationship stands between two sound ones. The import returns false because of
      // it, yet both neighbours must be added.
      EXPECT_FALSE(Import(e, Doc(Rel("restriction", PlainBody(), "g1") + c.relationship +
                                 Rel("restriction", PlainBody(), "g3"))));
      EXPECT_EQ(2u, m_oIntegrator.vshpoAdded.size());
      EXPECT_EQ(1u, CountReports(c.report));
      for (const auto& shpo : m_oIntegrator.vshpoAdded) {
        std::vector<FeatureId> vFeatures;
        shpo->GetParticipatingFeatureIds(vFeatures);
        for (const FeatureId& kro : vFeatures) EXPECT_NE(37, kro.GetFeatureEnum());
      }
    }
  }
}

TEST_F(XmlConstraintImportTest, AnEmptyRelationshipElementIsRefused) {
  for (Entry e : kEntries) {
    SCOPED_TRACE(EntryName(e));
    m_oIntegrator.vshpoAdded.clear();
    // A self-closing element has no body and no end tag of its own. The reader must refuse it and
    // carry on, without taking the parts of g2 for those of the empty one.
    EXPECT_FALSE(Import(e, Doc("<inter-attribute-relationship relationship-type=\"restriction\" id=\"bad\"/>" +
                               Rel("restriction", PlainBody(), "g2"))));
    ASSERT_EQ(1u, m_oIntegrator.vshpoAdded.size());
    EXPECT_TRUE(Same(Added(0).GetTriggerCondition(), OneSided()));
  }
}

TEST_F(XmlConstraintImportTest, OneImportMakesAtMostAThousandRunTimeValues) {
  // On a thread of its own: the values it makes leave with that thread's dictionaries.
  OnNewThread([&] {
  for (Entry e : kEntries) {
    SCOPED_TRACE(EntryName(e));
    // The entry's name is part of each keyword because both passes run on one thread with the same
    // dictionaries: values made in the first pass would cost the second nothing, and the limit
    // would not be reached.
    const std::string prefix = std::string("rt-") + EntryName(e) + "-";
    std::string body;
    // 1001 relationships, each with a keyword of its own. r0 to r999 use up the thousand values,
    // so r1000 is the one refused.
    for (int i = 0; i < 1001; ++i)
      body += Rel("restriction", If(Keyword("media-type", "equal-to", {prefix + std::to_string(i)})) +
                                     Then(Keyword("sides", "equal-to", {"one-sided"})),
                  "r" + std::to_string(i));
    ClearReports();
    m_oIntegrator.vshpoAdded.clear();
    EXPECT_FALSE(Import(e, Doc(body)));
    // A full thousand in the second pass as well shows that the allowance starts afresh with each
    // import.
    EXPECT_EQ(1000u, m_oIntegrator.vshpoAdded.size());
    EXPECT_EQ(1u, CountReports(u"run-time values in one import for constraint with GUID 'r1000'; the relationship is refused"));
    // The refused keyword must not have been made before the limit was noticed, so it is looked up
    // by name afterwards.
    EXPECT_FALSE(
        ValueId::DoesValueIdExist(FeatureId(DM::FEAT_MEDIA_TYPE), CXString((prefix + "1000").c_str())));
  }
  });
}

TEST_F(XmlConstraintImportTest, BufferEntryReadsNoExternalReference) {
  // WriteFile gives back the path, so this variable holds the location of the text and not the
  // text itself.
  const std::string secret = WriteFile("SECRET-TEXT", "secret.txt");
  // The entity is used as the id, and the relationship has no then element. Reports about faulty
  // relationships quote the id, so if the entity were replaced by the file's content, a report
  // could show it.
  const std::string text = "<!DOCTYPE inter-attribute-relationships [<!ENTITY x SYSTEM \"file://" + secret + "\">]>" +
                           Doc(Rel("restriction", If(Keyword("sides", "equal-to", {"one-sided"})), "&x;"));
  ClearReports();
  EXPECT_FALSE(Import(BUFFER_ENTRY, text));
  EXPECT_EQ(0u, CountReports(u"SECRET-TEXT"));
  EXPECT_EQ(0u, m_oIntegrator.vshpoAdded.size());
}

TEST_F(XmlConstraintImportTest, BufferEntryTakesTheDefaultWhenTheMakersKeyCannotBeRead) {
  m_oRoot.Leave();
  // After the change of root the switch must read true, as it does for the value 0, and sound
  // documents must still import through both entries.
  ASSERT_TRUE(m_oRoot.Enter("ordan-xmlconstraint-user", u"constraint-user", false));
  EXPECT_TRUE(XmlLiteConstraintParser::ReadThrowOnParseErrorSwitch());
  EXPECT_TRUE(Import(BUFFER_ENTRY, Doc(Rel("restriction", PlainBody()))));
  EXPECT_TRUE(Import(FILE_ENTRY, Doc(Rel("restriction", PlainBody()))));
  // One addition from each entry, as the list is not cleared between the two imports.
  EXPECT_EQ(2u, m_oIntegrator.vshpoAdded.size());
}

TEST_F(XmlConstraintImportTest, InputBeyondTheSizeCapIsRefused) {
  std::string text = Doc(Rel("restriction", PlainBody()));
  // The padding alone is 65 * 1024 * 1024, that is 68,157,440 blanks.
  text.insert(text.size() - 40, std::string(65u * 1024u * 1024u, ' '));
  for (Entry e : kEntries) {
    SCOPED_TRACE(EntryName(e));
    m_oIntegrator.vshpoAdded.clear();
    EXPECT_FALSE(Import(e, text));
    EXPECT_EQ(0u, m_oIntegrator.vshpoAdded.size());
  }
}

// xmllint judges the documents these tests use: the sound ones are well
// formed, and their damaged variants are rejected by xmllint and by both
// readers alike.
TEST_F(XmlConstraintImportTest, XmllintAgreesOnTheTestDocuments) {
  const std::string sound = Doc(Rel("restriction", PlainBody(), "g1") + Rel("preference", PlainBody(), "g2"));
  // The three damaged texts break in different ways, but all inside the first relationship. No
  // reader then has a complete one to hand over before the fault, which is why zero additions can
  // be required below although the file reader adds as it goes.
  const struct {
    const char* name;
    std::string text;
    bool wellFormed;
  } cases[] = {
      {"sound", sound, true},
      {"cut short", CutAfter(sound, "id=\"g1\"", 40), false},
      {"mismatched end tag", Doc(Rel("restriction", "<if>" + Keyword("sides", "equal-to", {"one-sided"}) + "</then>")),
       false},
      {"unquoted attribute", Doc("<inter-attribute-relationship relationship-type=restriction>" + PlainBody() +
                                 "</inter-attribute-relationship>"),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The text goes to a file because xmllint is a separate program. Status 0 means well formed
    // and a positive one means rejected; a negative status is kept apart, so that a missing tool
    // is not taken for a verdict.
    const int iStatus = ordantest::RunXmllint(WriteFile(c.text, "judged.xml"));
    if (iStatus < 0) ORDAN_PEER_MISSING("xmllint (libxml2-utils)");
    EXPECT_EQ(c.wellFormed, iStatus == 0);
    for (Entry e : kEntries) {
      SCOPED_TRACE(EntryName(e));
      m_oIntegrator.vshpoAdded.clear();
      EXPECT_EQ(c.wellFormed, Import(e, c.text));
      if (!c.wellFormed) {
        EXPECT_EQ(0u, m_oIntegrator.vshpoAdded.size());
      }
    }
  }
}

}  // namespace

}  // namespace xmlconstraintimporttest
