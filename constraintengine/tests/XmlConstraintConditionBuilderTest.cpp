// The condition builder: from the facts a reader collected to the engine's
// conditions (every test-value syntax, the comparison keywords and their
// side effects, presence tests, media-size, page-size type and tray-type
// conditions, disable conditions), the disable behaviour of UI states, and
// the limits on what a file may make of the model.
#include <gtest/gtest.h>

#include <functional>

#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIOptions.h"
#include "ContextSet.h"
#include "DisableCondition.h"
#include "FeatureInfo.h"
#include "IConditionMkII.h"
#include "MediaSizeRangeCondition.h"
#include "MediaSizeRangeConditionHandler.h"
#include "MediaSizeTypeCondition.h"
#include "MediaSizeTypeConditionHandler.h"
#include "RangeOfDimension.h"
#include "RangeOfInteger.h"
#include "RecordedReports.h"
#include "RecordingConstraintsIntegrator.h"
#include "TestDimensions.h"
#include "TrayMediaTypeHandler.h"
#include "TrayTypeCondition.h"
#include "ValSet.h"
#include "ValueId.h"
#include "XmlConstraintConditionBuilder.h"

using namespace recordedreports;

namespace xmlconstraintconditionbuildertest {
namespace {

namespace DM = DataModelIds;
using CO = ConditionOptions;

using ordantest::Hmm;
ConstrainableFeature F(DM::tagFeatureEnum e) { return ConstrainableFeature(FeatureId(e)); }
ContextSet MediaColContext() {
  ContextSet o;
  o.Add(SettingIdentifier(DM::FEAT_MEDIA_COL));
  return o;
}

// Builders made in one test share the fixture's integrator, handlers and budget, so the run-time
// values made through one builder still count against the next. The GUID given here turns up in
// the expected reports.
class XmlConstraintConditionBuilderTest : public RecordingTest {
 protected:
  XmlConstraintConditionBuilder Builder() {
    return XmlConstraintConditionBuilder(oIntegrator, oRangeHandler, oTypeHandler, oTrayHandler, CXString(u"{guid-1}"),
                                         oBudget);
  }
  RecordingConstraintsIntegrator oIntegrator;
  MediaSizeRangeConditionHandler oRangeHandler;
  MediaSizeTypeConditionHandler oTypeHandler;
  TrayMediaTypeHandler oTrayHandler;
  XmlConstraintImportBudget oBudget;
};

using Fill = std::function<void(XmlConstraintConditionBuilder&)>;

// Gives a filler that runs later, so it captures copies; the copied pointers refer to string
// literals and stay valid. The feature is set before the keywords because a keyword is looked up
// among the values of its feature.
Fill Keywords(DM::tagFeatureEnum eFeature, const char16_t* kpszOperation, std::vector<const char16_t*> vKeywords) {
  return [=](XmlConstraintConditionBuilder& ro) {
    ro.SetFeatureId(FeatureId(eFeature));
    ro.SetOperation(CXString(kpszOperation));
    for (const char16_t* kpsz : vKeywords) EXPECT_TRUE(ro.AddKeywordValue(CXString(kpsz)));
  };
}

// Each filler collects facts the way a reader would, and the built condition is compared with one
// made directly. The class is checked as well, because one value can be held as a single value or
// as a set of one.
TEST_F(XmlConstraintConditionBuilderTest, EveryTestValueSyntaxBuildsItsCondition) {
  struct Case {
    const char* pszName;
    Fill fill;
    Condition oExpected;
    IConditionMkII::DerivedClassEnum eClass;
  };
  // The two combined operations fold presence into the value set: absent-or-equal-to plain becomes
  // EQUAL_TO over unspecified and plain, and present-and-not-equal-to plain becomes NOT_EQUAL_TO
  // over the same two. A 1setOf feature gets a set even for one keyword, so "contains 3" is a
  // multi-value condition.
  const Case kaCases[] = {
      {"absent-or-equal-to keyword: the set gains unspecified", Keywords(DM::FEAT_MEDIA, u"absent-or-equal-to", {u"plain"}), Condition(F(DM::FEAT_MEDIA), DM::EQUAL_TO, ValSet(DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_PLAIN)), IConditionMkII::MULTI_VALUE_CONDITION},
      {"present-and-not-equal-to keyword: two values", Keywords(DM::FEAT_MEDIA, u"present-and-not-equal-to", {u"plain"}), Condition(F(DM::FEAT_MEDIA), DM::NOT_EQUAL_TO, ValSet(DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_PLAIN)), IConditionMkII::MULTI_VALUE_CONDITION},
      {"one keyword: a single value", Keywords(DM::FEAT_MEDIA, u"equal-to", {u"plain"}),
       Condition(F(DM::FEAT_MEDIA), DM::EQUAL_TO, DM::VAL_MEDIA_PLAIN), IConditionMkII::SINGLE_VALUE_CONDITION},
      {"two keywords, the second unspecified", Keywords(DM::FEAT_MEDIA, u"not-equal-to", {u"plain", u"unspecified"}), Condition(F(DM::FEAT_MEDIA), DM::NOT_EQUAL_TO, ValSet(DM::VAL_MEDIA_PLAIN, DM::VAL_UNSPECIFIED)), IConditionMkII::MULTI_VALUE_CONDITION},
      {"one keyword of a 1setOf feature: a set", Keywords(DM::FEAT_FINISHINGS, u"contains", {u"3"}),
       Condition(F(DM::FEAT_FINISHINGS), DM::CONTAINS, ValSet(DM::VAL_FIN_NONE)),
       IConditionMkII::MULTI_VALUE_CONDITION},
      {"absent: unspecified",
       [](auto& ro) {
         ro.SetFeatureId(FeatureId(DM::FEAT_MEDIA));
         ro.SetOperation(CXString(u"absent"));
       },
       Condition(F(DM::FEAT_MEDIA), DM::EQUAL_TO, DM::VAL_UNSPECIFIED),
       IConditionMkII::SINGLE_VALUE_CONDITION},
      {"present on a 1setOf feature: a set of unspecified",
       [](auto& ro) {
         // Presence is the reverse of absence, NOT_EQUAL_TO unspecified, and the 1setOf feature
         // again turns the one value into a set.
         ro.SetFeatureId(FeatureId(DM::FEAT_FINISHINGS));
         ro.SetOperation(CXString(u"present"));
       },
       Condition(F(DM::FEAT_FINISHINGS), DM::NOT_EQUAL_TO, ValSet(DM::VAL_UNSPECIFIED)),
       IConditionMkII::MULTI_VALUE_CONDITION},
      {"absent-or-equal-to integer: the options say so",
       [](auto& ro) {
         // The expected condition holds one number and no value set, so the absent half goes into
         // the options as OR_VALUE_IS_UNSPECIFIED while the comparison stays EQUAL_TO 5.
         ro.SetFeatureId(FeatureId(DM::FEAT_ADJUST_BW_DARKNESS_VALUE));
         ro.SetOperation(CXString(u"absent-or-equal-to"));
         ro.SetIntegerValue(5);
       },
       Condition(F(DM::FEAT_ADJUST_BW_DARKNESS_VALUE), DM::EQUAL_TO, 5, CO(CO::OR_VALUE_IS_UNSPECIFIED)),
       IConditionMkII::SINGLE_VALUE_CONDITION},
      {"boolean",
       [](auto& ro) {
         ro.SetFeatureId(FeatureId(DM::FEAT_COLOR_SUPPORTED));
         ro.SetOperation(CXString(u"not-equal-to"));
         ro.SetBooleanValue(false);
       },
       Condition(F(DM::FEAT_COLOR_SUPPORTED), DM::NOT_EQUAL_TO, false),
       IConditionMkII::SINGLE_VALUE_CONDITION},
      {"text",
       [](auto& ro) {
         ro.SetFeatureId(FeatureId(DM::FEAT_ADMINISTRATOR_LOCATION));
         ro.SetOperation(CXString(u"equal-to"));
         ro.SetTextValue(CXString(u"room 4"));
       },
       Condition(F(DM::FEAT_ADMINISTRATOR_LOCATION), DM::EQUAL_TO, CXString(u"room 4")),
       IConditionMkII::SINGLE_VALUE_CONDITION},
      {"integer range",
       [](auto& ro) {
         ro.SetFeatureId(FeatureId(DM::FEAT_ADJUST_BW_DARKNESS_VALUE));
         ro.SetOperation(CXString(u"equal-to"));
         ro.AddIntegerRange(2, 10);
       },
       Condition(F(DM::FEAT_ADJUST_BW_DARKNESS_VALUE), DM::EQUAL_TO, RangeOfInteger(2, 10)),
       IConditionMkII::SINGLE_VALUE_CONDITION},
      {"a range on a dimension feature is a range of dimensions",
       [](auto& ro) {
         // The same call as for an integer feature; the feature's kind decides, and the bounds 2
         // and 10 are taken as Hmm(2) and Hmm(10).
         ro.SetFeatureId(FeatureId(DM::FEAT_BOOKLET_TRIM_WIDTH));
         ro.SetOperation(CXString(u"equal-to"));
         ro.AddIntegerRange(2, 10);
       },
       Condition(F(DM::FEAT_BOOKLET_TRIM_WIDTH), DM::EQUAL_TO, RangeOfDimension(Hmm(2), Hmm(10))),
       IConditionMkII::SINGLE_VALUE_CONDITION},
      {"dimension",
       [](auto& ro) {
         ro.SetFeatureId(FeatureId(DM::FEAT_BOOKLET_TRIM_WIDTH));
         ro.SetOperation(CXString(u"equal-to"));
         ro.SetDimensionValue(Hmm(3));
       },
       Condition(F(DM::FEAT_BOOKLET_TRIM_WIDTH), DM::EQUAL_TO, Hmm(3)),
       IConditionMkII::SINGLE_VALUE_CONDITION},
      {"another feature, in a context",
       [](auto& ro) {
         // The right side is a feature, not a value. Its context ends up in the ContextSet of the
         // right ConstrainableFeature, and the left feature gets none.
         ro.SetFeatureId(FeatureId(DM::FEAT_ADJUST_BW_DARKNESS_VALUE));
         ro.SetOperation(CXString(u"not-equal-to"));
         ro.SetRightFeatureId(FeatureId(DM::FEAT_BOOKLET_TRIM_WIDTH));
         ro.AddRightContext(SettingIdentifier(DM::FEAT_MEDIA_COL));
       },
       Condition(
           F(DM::FEAT_ADJUST_BW_DARKNESS_VALUE), DM::NOT_EQUAL_TO,
           ConstrainableFeature(FeatureId(DM::FEAT_BOOKLET_TRIM_WIDTH),
                                OdqSharedPtr<ContextSet>(new ContextSet(MediaColContext())), DM::IN_SET)),
       IConditionMkII::FEATURE_RELATION_CONDITION},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    ClearReports();
    // A fresh builder per case: facts accumulate in a builder, so reuse would mix the cases.
    XmlConstraintConditionBuilder o = Builder();
    c.fill(o);
    const OdqSharedPtr<Condition> kshpo = o.GenerateCondition();
    ASSERT_TRUE(kshpo && kshpo->GetICondition());
    EXPECT_EQ(kshpo->GetICondition()->GetDerivedClassEnum(), c.eClass);
    EXPECT_TRUE(*kshpo == c.oExpected);
    // A case that builds the right condition but also draws a report from the builder still fails.
    EXPECT_EQ(CountReports(u"XmlConstraintConditionBuilder"), 0u);
  }
}

// None of these cases sets a value, so the builder falls back on media range, then page-size
// types, then tray type. The order shows in the cases that set several facts at once: the first
// sets all three and must give the range, the second sets types and a tray and must give the
// types.
TEST_F(XmlConstraintConditionBuilderTest, WithoutATestValueMediaPageSizeAndTrayFactsDecideInThatOrder) {
  const ConstrainableFeature oOption(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION));
  struct Case {
    const char* pszName;
    Fill fill;
    Condition oExpected;  // empty: none built, and reported
  };
  const Case kaCases[] = {
      {"media range wins",
       [](auto& ro) {
         ro.SetMediaSizeRange(10, 20, 30, 40);
         ro.AddPageSizeTypes({DM::PAGE_SIZE_TYPE_PRIVATE});
         ro.SetTrayType(1);
       },
       Condition(MediaSizeRangeCondition(oOption, DM::EQUAL_TO, Hmm(10), Hmm(20), Hmm(30), Hmm(40), oRangeHandler,
                                         CO()))},
      {"a range of zeros is none: page-size types",
       [](auto& ro) {
         // Types from separate calls add up. ODQ_CUSTOM and TRANSIENT from the first call and
         // MS_CUSTOM from the second are together expected to equal PAGE_SIZE_TYPE_ANY_CUSTOM.
         ro.AddPageSizeTypes({DM::PAGE_SIZE_TYPE_ODQ_CUSTOM, DM::PAGE_SIZE_TYPE_TRANSIENT});
         ro.AddPageSizeTypes({DM::PAGE_SIZE_TYPE_MS_CUSTOM});
         ro.SetTrayType(0);
       },
       Condition(MediaSizeTypeCondition(oOption, DM::EQUAL_TO, DM::PAGE_SIZE_TYPE_ANY_CUSTOM, oTypeHandler, CO()))},
      {"tray type 0", [](auto& ro) { ro.SetTrayType(0); },
       Condition(TrayTypeCondition(oOption, DM::EQUAL_TO, 0, oTrayHandler, CO()))},
      {"tray type 1", [](auto& ro) { ro.SetTrayType(1); },
       Condition(TrayTypeCondition(oOption, DM::EQUAL_TO, 1, oTrayHandler, CO()))},
      {"tray type 2 is not set", [](auto& ro) { ro.SetTrayType(2); }, Condition()},
      {"nothing at all", [](auto&) {}, Condition()},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    ClearReports();
    XmlConstraintConditionBuilder o = Builder();
    o.SetFeatureId(FeatureId(DM::FEAT_MEDIA_SIZE_OPTION));
    o.AddLeftContext(SettingIdentifier(DM::FEAT_MEDIA_COL));
    o.SetOperation(CXString(u"equal-to"));
    c.fill(o);
    const OdqSharedPtr<Condition> kshpo = o.GenerateCondition();
    // A Condition made by default has no inner condition, which is how the table says that nothing
    // is to be built. Tray types 0 and 1 are accepted; 2 leaves the builder as if no tray had been
    // given, so it ends in the same report as the empty case.
    if (!c.oExpected.GetICondition()) {
      EXPECT_FALSE(kshpo);
      // The text speaks of a missing or unknown operation even though equal-to was set: it also
      // covers an operation that is left without anything to test.
      EXPECT_EQ(CountReports(u"Encountered a condition definition with missing or unknown <operation> for constraint "
                             u"with GUID '{guid-1}'"),
                1u);
      continue;
    }
    ASSERT_TRUE(kshpo);
    const IConditionMkII& kro = *kshpo->GetICondition();
    EXPECT_EQ(kro.GetDerivedClassEnum(), c.oExpected.GetICondition()->GetDerivedClassEnum());
    // IsEqual is asked about the members of the concrete condition; the feature and the number of
    // its contexts are checked separately below, through SimpleCondition.
    EXPECT_TRUE(kro.IsEqual(*c.oExpected.GetICondition())) << "own members";
    const auto& kroSimple = static_cast<const SimpleCondition&>(kro);
    EXPECT_EQ(kroSimple.GetConstrainableFeature().GetFeatureId().GetFeatureEnum(), DM::FEAT_MEDIA_SIZE_OPTION);
    EXPECT_EQ(kroSimple.GetConstrainableFeature().GetNumberOfContexts(), 1u);
    EXPECT_EQ(CountReports(u"XmlConstraintConditionBuilder"), 0u);
  }
}

// Names are matched case-sensitively, and an empty or unrecognised name falls back to EQUAL_TO:
// the condition is still built, and one report is the sign of the substitution.
TEST_F(XmlConstraintConditionBuilderTest, OperationsMapToComparisonsAndUnknownOnesAreReported) {
  const std::pair<const char16_t*, DM::tagComparisonEnum> kaCases[] = {
      {u"equal-to", DM::EQUAL_TO},
      {u"not-equal-to", DM::NOT_EQUAL_TO},
      {u"less-than", DM::LESS_THAN},
      {u"greater-than", DM::GREATER_THAN},
      {u"less-than-or-equal-to", DM::LESS_THAN_OR_EQUAL_TO},
      {u"greater-than-or-equal-to", DM::GREATER_THAN_OR_EQUAL_TO},
      {u"equal-to-inverse-of", DM::EQUAL_TO_INVERSE_OF},
      {u"not-equal-to-inverse-of", DM::NOT_EQUAL_TO_INVERSE_OF},
      {u"contains", DM::CONTAINS},
      {u"does-not-contain", DM::DOES_NOT_CONTAIN},
      {u"Equal-To", DM::EQUAL_TO},
      {u"", DM::EQUAL_TO},
  };
  for (const auto& [kpszOperation, eComparison] : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(kpszOperation));
    ClearReports();
    XmlConstraintConditionBuilder o = Builder();
    o.SetFeatureId(FeatureId(DM::FEAT_ADJUST_BW_DARKNESS_VALUE));
    o.SetOperation(CXString(kpszOperation));
    o.SetIntegerValue(4);
    const OdqSharedPtr<Condition> kshpo = o.GenerateCondition();
    ASSERT_TRUE(kshpo);
    EXPECT_EQ(static_cast<const SimpleCondition&>(*kshpo->GetICondition()).GetComparisonEnum(), eComparison);
    // The two unknown rows are told by their first character, the terminator or a capital E. A new
    // row whose name starts with a capital E would thus be expected to draw a report.
    const bool fKnown = kpszOperation[0] != u'\0' && kpszOperation[0] != u'E';
    // The name is pasted into the expected text, so the empty one gives two spaces after
    // "operation". For known names the same search must find nothing.
    EXPECT_EQ(CountReports((u"Unknown operation " + std::u16string(kpszOperation) +
                            u" for constraint with GUID '{guid-1}'").c_str()),
              fKnown ? 0u : 1u);
  }
}

// GenerateDisableCondition reports surplus or missing facts and then goes on, so all three cases
// give the same condition: IN_SET with an empty value set on the feature. This differs from
// GenerateCondition, which gives nothing when there is nothing to test.
TEST_F(XmlConstraintConditionBuilderTest, DisableConditionsAreBuiltWhateverTheFactsAfterReports) {
  struct Case {
    const char* pszName;
    Fill fill;
    const char16_t* kpszReport;  // null: none
  };
  const Case kaCases[] = {
      {"ui states only", [](auto& ro) { ro.AddUiState(CXString(u"disable-controls")); }, nullptr},
      {"a test value too",
       [](auto& ro) {
         // The integer does not belong in a disable condition; it draws the report but leaves the
         // result unchanged.
         ro.AddUiState(CXString(u"disable-controls"));
         ro.SetIntegerValue(3);
       },
       u"Encountered a Disable Condition with an unexpected syntax: 401 for constraint with GUID '{guid-1}'"},
      {"no ui state", [](auto&) {},
       u"Encountered a condition definition with missing or unknown <operation> for constraint with GUID '{guid-1}'"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    ClearReports();
    XmlConstraintConditionBuilder o = Builder();
    o.SetFeatureId(FeatureId(DM::FEAT_MEDIA));
    c.fill(o);
    const OdqSharedPtr<DisableCondition> kshpo = o.GenerateDisableCondition();
    ASSERT_TRUE(kshpo);
    EXPECT_EQ(kshpo->GetIncludeOrExcludeEnum(), DM::IN_SET);
    EXPECT_EQ(kshpo->GetValSet().GetSize(), 0u);
    EXPECT_EQ(kshpo->GetConstrainableFeature().GetFeatureId().GetFeatureEnum(), DM::FEAT_MEDIA);
    // Where no report is expected, the search is for the class name instead, which also catches
    // reports of other wording; where one is expected, its own text must occur once.
    EXPECT_EQ(CountReports(c.kpszReport != nullptr ? c.kpszReport : u"XmlConstraintConditionBuilder"),
              c.kpszReport != nullptr ? 1u : 0u);
  }
}

TEST_F(XmlConstraintConditionBuilderTest, UiStatesAddTheirDisableBehaviour) {
  struct Case {
    std::vector<const char16_t*> vStates;
    bool fSpecified;
    DM::DisableBehaviorEnum eBehavior;
    const char16_t* kpszReport;
  };
  // The flag and the behaviour are both needed: not-restricted and disable-all-values end with the
  // same DBE_DISABLE_VALUES_ONLY, but of the two just the latter counts as specified. A state that
  // is not recognised, such as Hide-Controls with capitals, is reported and skipped, and the state
  // after it still applies.
  const Case kaCases[] = {
      {{u"not-restricted"}, false, DM::DBE_DISABLE_VALUES_ONLY, nullptr},
      {{u"disable-restricted-values"}, false, DM::DBE_DISABLE_VALUES_ONLY, nullptr},
      {{u"disable-all-values"}, true, DM::DBE_DISABLE_VALUES_ONLY, nullptr},
      {{u"disable-controls"}, true, DM::DBE_DISABLE_CONTROLS, nullptr},
      {{u"hide-controls"}, true, DM::DBE_DISABLE_CONTROLS_AND_HIDE, nullptr},
      {{u"clear-and-disable-controls"}, true, DM::DBE_DISABLE_CONTROLS_AND_CLEAR, nullptr},
      {{u"disable-nothing"}, true, DM::DBE_DISABLE_NOTHING, nullptr},
      {{u"Hide-Controls", u"hide-controls"}, true, DM::DBE_DISABLE_CONTROLS_AND_HIDE,
       u"Unexpected Ui State value: 'Hide-Controls' for constraint with GUID '{guid-1}'"},
      // The second conflicts; the options report it and keep the right side's.
      {{u"disable-controls", u"clear-and-disable-controls"}, true, DM::DBE_DISABLE_CONTROLS_AND_CLEAR, nullptr},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(c.vStates[0]));
    ClearReports();
    XmlConstraintConditionBuilder o = Builder();
    // The states go into the builder first; the caller's options, made afterwards, change when
    // AddConstraintOptions is called.
    for (const char16_t* kpsz : c.vStates) o.AddUiState(CXString(kpsz));
    ConstraintMkIIOptions oOptions;
    o.AddConstraintOptions(oOptions);
    EXPECT_EQ(oOptions.IsDisableBehaviorSpecified(), c.fSpecified);
    EXPECT_EQ(oOptions.GetDisableBehaviorEnum(), c.eBehavior);
    // A null report here means that none is checked, not that none may occur: the row with two
    // conflicting states leads to a report from the options.
    if (c.kpszReport != nullptr) {
      EXPECT_EQ(CountReports(c.kpszReport), 1u);
    }
  }
}

// Outside data may not grow the model without bound nor pick a feature by
// accident: a long keyword, a run-time value past the import's maximum and
// an unknown feature name refuse the condition; known values still pass.
TEST_F(XmlConstraintConditionBuilderTest, KeywordsAndFeatureNamesFromTheFileAreBounded) {
  // On a thread of its own: the values it makes leave with that thread's dictionaries.
  OnNewThread([&] {
  {
    XmlConstraintConditionBuilder o = Builder();
    o.SetFeatureId(FeatureId(DM::FEAT_MEDIA));
    // 255 characters is the longest keyword accepted. It is not yet a value of the feature, so
    // accepting it makes one and takes one from the budget.
    EXPECT_TRUE(o.AddKeywordValue(CXString(u'k', 255)));
    EXPECT_EQ(oBudget.GetRunTimeValuesMade(), 1u);
    EXPECT_TRUE(ValueId::DoesValueIdExist(FeatureId(DM::FEAT_MEDIA), CXString(u'k', 255)));
    EXPECT_TRUE(o.AddKeywordValue(CXString(u'k', 255))) << "known now: no new value";
    EXPECT_EQ(oBudget.GetRunTimeValuesMade(), 1u);
    EXPECT_FALSE(o.IsRefused());
    ClearReports();
    // One character more is refused without making a value, so the keyword is missing from the
    // feature's dictionary afterwards.
    EXPECT_FALSE(o.AddKeywordValue(CXString(u'k', 256)));
    EXPECT_TRUE(o.IsRefused());
    EXPECT_FALSE(ValueId::DoesValueIdExist(FeatureId(DM::FEAT_MEDIA), CXString(u'k', 256)));
    EXPECT_EQ(CountReports(u"A keyword of 256 characters is longer than the 255 allowed for constraint with GUID "
                           u"'{guid-1}'; the relationship is refused"),
              1u);
    // The 255-character keyword was accepted earlier, yet one refusal is enough to stop the whole
    // condition.
    EXPECT_FALSE(o.GenerateCondition()) << "a refused condition builds nothing";
  }
  {
    // Uses up the rest of the allowance. One value was made in the block above through the same
    // budget, so 999 calls succeed and the next one returns false; the count stays at 1000.
    while (oBudget.TakeRunTimeValue()) {
    }
    EXPECT_EQ(oBudget.GetRunTimeValuesMade(), 1000u);
    XmlConstraintConditionBuilder o = Builder();
    o.SetFeatureId(FeatureId(DM::FEAT_MEDIA));
    // The limit is on making values, not on using them, so plain and unspecified still pass with
    // nothing left in the budget.
    EXPECT_TRUE(o.AddKeywordValue(CXString(u"plain"))) << "an existing value costs nothing";
    EXPECT_TRUE(o.AddKeywordValue(CXString(u"unspecified")));
    ClearReports();
    EXPECT_FALSE(o.AddKeywordValue(CXString(u"x29a-one-too-many")));
    EXPECT_TRUE(o.IsRefused());
    EXPECT_FALSE(ValueId::DoesValueIdExist(FeatureId(DM::FEAT_MEDIA), CXString(u"x29a-one-too-many")));
    EXPECT_EQ(CountReports(u"Keyword 'x29a-one-too-many' would make more than 1000 run-time values in one import for "
                           u"constraint with GUID '{guid-1}'; the relationship is refused"),
              1u);
    // The refused keyword leaves no trace among the collected values; the two accepted before it
    // remain, in order.
    EXPECT_EQ(o.GetValues(), (std::vector<DM::tagValueEnum>{DM::VAL_MEDIA_PLAIN, DM::VAL_UNSPECIFIED}));
  }
  {
    XmlConstraintConditionBuilder o = Builder();
    // Used for both look-ups, so that the second can show that a failed one does not touch its
    // output.
    FeatureId oFeature;
    EXPECT_TRUE(o.LookUpFeature(CXString(u"media"), oFeature));
    EXPECT_EQ(oFeature.GetFeatureEnum(), DM::FEAT_MEDIA);
    ClearReports();
    EXPECT_FALSE(o.LookUpFeature(CXString(u"no-such-feature"), oFeature));
    EXPECT_EQ(oFeature.GetFeatureEnum(), DM::FEAT_MEDIA) << "left as it was";
    EXPECT_TRUE(o.IsRefused());
    EXPECT_EQ(CountReports(u"Unknown feature name 'no-such-feature' for constraint with GUID '{guid-1}'; the "
                           u"relationship is refused"),
              1u);
  }
  });
}

// An operation that named no attribute leaves the wildcard feature, which no
// dictionary holds: reported, and the relationship is refused (no condition
// reaches the engine), whatever the value's kind.
TEST_F(XmlConstraintConditionBuilderTest, AConditionWithoutAFeatureIsReportedAndRefused) {
  // Neither builder is given a feature. The keyword one draws a report as soon as its value is
  // added, and AddKeywordValue still returns true; the refusal comes with GenerateCondition.
  XmlConstraintConditionBuilder oKeyword = Builder();
  ClearReports();
  EXPECT_TRUE(oKeyword.AddKeywordValue(CXString(u"unspecified")));
  EXPECT_EQ(CountReports(u"( m_oFeatureId.GetFeatureEnum() != FEAT_ANY )"), 1u);
  XmlConstraintConditionBuilder oDimension = Builder();
  // A dimension is not looked up by name, so this builder reaches the feature check in
  // GenerateCondition by a second way.
  oDimension.SetDimensionValue(Hmm(1250));
  for (XmlConstraintConditionBuilder* po : {&oKeyword, &oDimension}) {
    po->SetOperation(CXString(u"equal-to"));
    ClearReports();
    // The refusal has to come as an empty result rather than as an exception; MessageOf turns the
    // absence of an exception into the text compared here.
    EXPECT_EQ(MessageOf([&] { EXPECT_FALSE(po->GenerateCondition()); }), u"<no exception>");
    EXPECT_TRUE(po->IsRefused());
    EXPECT_EQ(CountReports(u"No attribute names the feature of a condition of constraint with GUID"), 1u);
  }
}

}  // namespace

}  // namespace xmlconstraintconditionbuildertest
