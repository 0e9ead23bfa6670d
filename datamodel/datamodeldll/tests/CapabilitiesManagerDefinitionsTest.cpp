// Features and values that data sources define at run time through the
// capabilities manager: what each kind of definition makes, how a name or
// number already in use is answered and reported, what joins the job's
// supported features, and that the run-time ranges hold. Definitions change
// the calling thread's dictionaries, so each test runs on a thread of its
// own; tests of the process-wide counters run in a fresh process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CapabilitiesTestModel.h"
#include "CapabilityId.h"
#include "CoreDllPerThreadStorage.h"
#include "DataModelVocabulary.h"
#include "ExceptionClasses.h"
#include "FeatureDictionary.h"
#include "FeatureIdList.h"
#include "QtsySyntax.h"
#include "RecordedReports.h"
#include "ValueDictionary.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

// Runs run-time definitions through a capabilities manager and compares the ids that come back,
// the dictionary entry counts and the recorded reports with tables of expected results. Small
// helpers supply a private feature with fixed policies and read the calling thread's dictionaries,
// so a model, its definitions and the checks on them belong on one thread. The table tests take an
// entry count first, then run their rows as stored calls, so that a row which only answers
// something existing can be seen to add nothing. Two functions that use up the counters return no
// result; they end their process with a bit mask of failed checks as the exit code.
QtsySyntax Qtsy() { return QtsySyntax(QtsySyntax::EQTSY_NO_MORE_ENUMS); }
// The cast does no range check, so tests can pass plain numbers such as 17000, and also 12000 or
// 21001, which the manager must refuse.
DM::tagValueEnum Val(int32_t n) { return static_cast<DM::tagValueEnum>(n); }

// Reads the dictionary of the calling thread, so two counts can be compared only when both are
// taken inside the same OnNewThread body.
size_t FeatureEntries() {
  return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()
      ->GetFeatureDictionary()
      ->GetDictionary()
      .GetNumberOfEntries();
}
// Taken on one thread before and after a call, it tells a new value from an answered one: defining
// "teal" raises it by one, while asking again for an existing name leaves it as it was.
size_t ValueEntries() {
  return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()
      ->GetValueDictionary()
      ->GetDictionary()
      .GetNumberOfEntries();
}

// A private option feature with the caller's policies of a plain setting.
FeatureId DefinePrivate(CapabilitiesManager& ro, const char16_t* kpszName, int32_t iNumber = DM::FEAT_ANY,
                        DM::ParentTypeEnum eParentType = DM::E_NOT_A_PARENT,
                        AttributeValue::AttributeValueEnum eSyntax = AttributeValue::AVTE_OPTION,
                        const FeatureId* kpoParent = nullptr) {
  // Only the name, number, syntax, parent type and parent vary; the other policies are fixed here,
  // and the "private" row of the policy test spells out the numbers they give, so a change here
  // must be made there too. FEAT_ANY leaves the number to the manager's counter.
  // EQTSY_NO_MORE_ENUMS leaves the Qtsy syntax open: that row expects an option feature to come
  // back as a keyword.
  return ro.DefinePrivateFeature(
      CXString(kpszName), F(iNumber), eSyntax, DM::E_DRIVER_DEFAULTS_NO_PARTICIPATION,
      QtsySyntax(QtsySyntax::EQTSY_NO_MORE_ENUMS), DM::E_REQUIRED_NEVER, DM::E_IMMUTABLE_MAYBE, DM::E_IS_CODE_DRIVEN,
      DM::E_DEVMODE_SAVE_ONLY, DM::E_SAVED_SETTINGS_LOAD_ONLY, DM::E_DEFAULT_SETTINGS_SAVE_AND_LOAD,
      DM::E_STOCK_LIST_NO_PARTICIPATION, DM::E_CAPABILITIES_FULLY_VALIDATED, eParentType,
      DM::E_DOES_NOT_HAVE_XXX_DEFAULT, FeatureIdList(), DM::DM_MODE_DOCUMENT, kpoParent);
}

bool SupportedAtJobLevel(CapabilitiesManager& ro, const FeatureId& kroFeature) {
  // The empty SettingIdentifier stands for the job, so this asks about the job's own list and not
  // about a list in a nested context.
  return ro.IsSupported(SettingIdentifier(), kroFeature, false, false);
}

// The seventeen policies of a dictionary entry, in entry order.
std::vector<int32_t> PoliciesOf(const FeatureId& f) {
  // The position of each getter matters, since the expected vectors are compared element by
  // element. The first is the mode, for instance: 1, 2 and 3 in the three rows that pass
  // DM_MODE_DOCUMENT, DM_MODE_DEVICE and DM_MODE_DOC_AND_DEVICE. A getter added or moved here
  // needs the same change in each expected vector.
  return {f.GetMode(),
          f.GetCapabilitySourceEnum(),
          f.GetQtsyDefinedFlagEnum(),
          f.GetRequiredPolicyEnum(),
          f.GetImmutablePolicyEnum(),
          f.GetStatusFlagEnum(),
          f.GetJtkfParticipationEnum(),
          f.GetCodeDrivenFlagEnum(),
          f.GetDevmodeParticipationEnum(),
          f.GetSavedSettingsParticipationEnum(),
          f.GetDefaultSettingsParticipationEnum(),
          f.GetDriverDefaultsParticipationEnum(),
          f.GetStockListParticipateEnum(),
          f.GetCapabilitiesValidationPolicyEnum(),
          f.GetStateOnlyFlagEnum(),
          f.GetParentTypeEnum(),
          f.GetXxxDefaultFlagEnum()};
}

// Holds no model of its own. A test that defines something builds its model inside the OnNewThread
// body, so that the definitions and the checks see the same thread's dictionaries.
class CapabilitiesManagerDefinitionsTest : public RecordingTest {};

// Each kind of feature takes its fixed policies, the caller's where the kind
// leaves them open; private and public features get capability identifiers,
// state-only ones none.
TEST_F(CapabilitiesManagerDefinitionsTest, EachKindOfFeatureTakesItsPoliciesAndCapabilities) {
  OnNewThread([] {
    CapabilitiesTestModel oModel;
    CapabilitiesManager& ro = oModel.m_oCapabilities;
    struct Case {
      const char* what;
      FeatureId oFeature;
      AttributeValue::AttributeValueEnum eSyntax;
      QtsySyntax::QtsySyntaxEnum eQtsy;
      std::vector<int32_t> vPolicies;
      bool fCapabilities;
    };
    // The three definitions run while this table is being filled, in row order and before any
    // check. A failure to define therefore shows up before the first row's trace.
    const Case cases[] = {
        {"private", DefinePrivate(ro, u"kvnd-priv-tray-map"), AttributeValue::AVTE_OPTION, QtsySyntax::EQTSY_KEYWORD,
         {1, 111, 162, 22, 13, 32, 41, 51, 63, 84, 91, 172, 181, 192, 101, 131, 221}, true},
        {"state-only",
         ro.DefineStateOnlyFeature(CXString(u"kvnd-priv-state"), F(3100), DM::DM_MODE_DEVICE, false),
         AttributeValue::AVTE_INTEGER, QtsySyntax::EQTSY_INTEGER,
         {2, 111, 162, 23, 12, 32, 41, 52, 62, 82, 92, 172, 181, 191, 102, 131, 221}, false},
        {"public",
         ro.DefineFeature(CXString(u"finishing-flavour"), AttributeValue::AVTE_STRING,
                          QtsySyntax(QtsySyntax::EQTSY_NAME), DM::DM_MODE_DOC_AND_DEVICE, false),
         AttributeValue::AVTE_STRING, QtsySyntax::EQTSY_NAME,
         {3, 110, 162, 23, 11, 32, 48, 52, 61, 81, 91, 171, 181, 192, 101, 131, 221}, true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_TRUE(c.oFeature.IsDynamicallyGeneratedAttributeId());
      EXPECT_EQ(c.oFeature.GetSyntax(), c.eSyntax);
      EXPECT_EQ(c.oFeature.GetQtsySyntax().GetSyntaxEnum(), c.eQtsy);
      EXPECT_EQ(PoliciesOf(c.oFeature), c.vPolicies);
      EXPECT_EQ(c.oFeature.GetFeaturesWithSameValues().GetNumberOfFeatures(), 0u);
      // In these rows, having capability types and being state-only exclude each other, so one
      // flag serves both this check and the next, the second time negated.
      EXPECT_EQ(!CapabilityId::GetCapabilityTypes(c.oFeature.GetFeatureEnum()).empty(), c.fCapabilities);
      EXPECT_EQ(ro.IsStateOnlyFeature(SettingIdentifier(c.oFeature)), !c.fCapabilities);
    }
    // The caller's number is kept because 3100 lies inside the run-time range 1176 - 4999; the
    // other two rows leave the choice to the counter.
    EXPECT_EQ(cases[1].oFeature.GetFeatureEnum(), 3100);
    // State-only features stay out of transactions.
    EXPECT_FALSE(ro.IsTransactable(SettingIdentifier(cases[1].oFeature)));
    EXPECT_TRUE(ro.IsTransactable(SettingIdentifier(cases[2].oFeature)));
    // Reports are not cleared in this test, so the count also covers the definitions made while
    // the table was filled.
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  });
}

// A name already defined gives its feature and one dictionary entry; a
// number in use under another name gives that feature; either conflict is
// reported with both sides, and a name without the private prefix is
// reported but defined.
TEST_F(CapabilitiesManagerDefinitionsTest, ANameOrNumberInUseGivesTheExistingFeatureAndConflictsAreReported) {
  OnNewThread([] {
    CapabilitiesTestModel oModel;
    CapabilitiesManager& ro = oModel.m_oCapabilities;
    // Takes 3200 explicitly, which gives the rows below a known number to agree or collide with.
    const FeatureId oFirst = DefinePrivate(ro, u"kvnd-priv-once", 3200);
    // Counted after the first definition: each row below must find something that exists already,
    // so the number has to stay the same through the whole table.
    const size_t uiEntries = FeatureEntries();
    struct Case {
      const char* what;
      // Stored as a call and not as a finished FeatureId, so that the definition runs in the loop,
      // after the reports are cleared, and its report is counted for its own row.
      std::function<FeatureId()> fnDefine;
      int32_t iExpected;
      const char16_t* kpszReport;  // null: none
    };
    // In the private form the name decides first: "kvnd-priv-once" gives 3200 whether the number
    // passed is free (3201) or belongs to copies (43). The number decides only when the name is
    // unknown, so "kvnd-priv-other" with 43 gives copies. The report text differs with whether the
    // number is in use, which is why both conflicts have a row.
    const Case cases[] = {
        {"same name, wildcard number", [&] { return DefinePrivate(ro, u"kvnd-priv-once"); }, 3200, nullptr},
        {"same name, same number", [&] { return DefinePrivate(ro, u"kvnd-priv-once", 3200); }, 3200, nullptr},
        {"same name, free number", [&] { return DefinePrivate(ro, u"kvnd-priv-once", 3201); }, 3200,
         u"The caller specified both a feature name (kvnd-priv-once) and FeatureEnum (3201, 0xc81). A "
         u"feature with "
         u"that name exists, but it corresponds to 3200 (0xc80). The a feature with the specified enum does "
         u"NOT exist "
         u"(n/a)."},
        {"same name, a built-in number",
         [&] { return DefinePrivate(ro, u"kvnd-priv-once", DM::FEAT_COPIES); }, 3200,
         u"The caller specified both a feature name (kvnd-priv-once) and FeatureEnum (43, 0x2b). A feature "
         u"with that "
         u"name exists, but it corresponds to 3200 (0xc80). The a feature with the specified enum does exist "
         u"(copies)."},
        {"another name, a built-in number",
         [&] { return DefinePrivate(ro, u"kvnd-priv-other", DM::FEAT_COPIES); }, DM::FEAT_COPIES,
         u"A feature (copies) exists with the specified enum value of 43 (0x2b), but the specified name "
         u"(kvnd-priv-other) doesn't match."},
        {"state-only, known name, other number",
         [&] {
           // The answer carries 3202 although no entry is made for it, as the unchanged entry
           // count shows. A caller can thus hold a number that the known name does not lead to.
           return ro.DefineStateOnlyFeature(CXString(u"kvnd-priv-once"), F(3202), DM::DM_MODE_DOCUMENT,
                                            false);
         },
         3202, u"The caller specified both a feature name (kvnd-priv-once) and FeatureEnum (3202, 0xc82)."},
        {"state-only, new name, a built-in number",
         [&] {
           // Here the number is in use and the name is not, so copies is answered and
           // "kvnd-priv-new" gets no entry.
           return ro.DefineStateOnlyFeature(CXString(u"kvnd-priv-new"), DM::FEAT_COPIES, DM::DM_MODE_DOCUMENT,
                                            false);
         },
         DM::FEAT_COPIES,
         u"A feature (copies) exists with the specified enum value of 43 (0x2b), but the specified name "
         u"(kvnd-priv-new) doesn't match."},
        {"public, known name",
         [&] {
           // This form takes no number, so no conflict of numbers can arise. The name alone leads
           // to copies, and the string syntax and device mode passed along raise no report.
           return ro.DefineFeature(CXString(u"copies"), AttributeValue::AVTE_STRING, Qtsy(), DM::DM_MODE_DEVICE,
                                   false);
         },
         DM::FEAT_COPIES, nullptr},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ClearReports();
      EXPECT_EQ(c.fnDefine().GetFeatureEnum(), c.iExpected);
      EXPECT_EQ(FeatureEntries(), uiEntries);
      // The general mark is counted beside the exact text: one of each means that the expected
      // report came and no second failure with it.
      EXPECT_EQ(CountReports(u"Failure!"), c.kpszReport ? 1u : 0u);
      if (c.kpszReport) {
        EXPECT_EQ(CountReports(c.kpszReport), 1u);
      }
    }
    // The state-only form answers the number it was given; the name keeps its feature.
    EXPECT_EQ(FeatureId(CXString(u"kvnd-priv-once")), oFirst);

    struct Prefix {
      const char16_t* kpszName;
      // Chooses the defining call, since the private and the state-only forms word their reports
      // differently.
      bool fStateOnly;
      const char16_t* kpszReport;
    };
    // "x-kvnd-priv-state" contains the prefix but does not begin with it, so a test for the prefix
    // anywhere in the name would wrongly let it pass.
    const Prefix prefixes[] = {
        {u"tray-map", false,
         u"The specified name, 'tray-map', is invalid. The name of a private feature must start with 'kvnd-priv-'."},
        {u"x-kvnd-priv-state", true,
         u"The specified name, 'x-kvnd-priv-state', is invalid. The name of a state-only feature must start with "
         u"'kvnd-priv-'."},
    };
    for (const Prefix& p : prefixes) {
      SCOPED_TRACE(Narrow(p.kpszName));
      ClearReports();
      if (p.fStateOnly)
        ro.DefineStateOnlyFeatures({{CXString(p.kpszName), DM::FEAT_ANY}}, DM::DM_MODE_DOCUMENT, false);
      else
        DefinePrivate(ro, p.kpszName);
      // The report does not stop the definition: a caller who ignores it still finds the feature
      // under the name as given.
      EXPECT_TRUE(FeatureId::DoesFeatureIdExist(CXString(p.kpszName)));
      EXPECT_EQ(CountReports(p.kpszReport), 1u);
      EXPECT_EQ(CountReports(u"Failure!"), 1u);
    }

    // A list-of-values parent has no place in a run-time entry: reported,
    // and the feature is defined without it.
    ClearReports();
    const FeatureId oParent(DM::FEAT_MEDIA_COLOR);
    // The only call that passes a parent; elsewhere the pointer stays null and this report does
    // not arise.
    const FeatureId oChild = DefinePrivate(ro, u"kvnd-priv-child", DM::FEAT_ANY, DM::E_NOT_A_PARENT,
                                           AttributeValue::AVTE_OPTION, &oParent);
    EXPECT_FALSE(oChild.IsListOfValuesParentFeature());
    EXPECT_EQ(CountReports(u"A parent feature (Feat='media-color' 174 (0xae)) was given for the private feature "
                           u"'kvnd-priv-child'; the feature is defined without a parent."),
              1u);
  });
}

// With the flag the features join the job's supported features at once and
// the pending notifications go out; without it they are not supported until
// a source adds them.
TEST_F(CapabilitiesManagerDefinitionsTest, TheJobFlagMakesTheFeaturesSupportedAtJobLevel) {
  OnNewThread([] {
    CapabilitiesTestModel oModel;
    CapabilitiesManager& ro = oModel.m_oCapabilities;
    // Gives the job a list before anything is defined. The last row of the expected table then
    // shows that joining features are added to the list and do not replace copies.
    Support(oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_COPIES});
    // One pair leaves its number to the counter and the other brings 3300, so a single call covers
    // both ways of numbering with the job flag set.
    ro.DefineStateOnlyFeatures({{CXString(u"kvnd-priv-a"), DM::FEAT_ANY}, {CXString(u"kvnd-priv-b"), F(3300)}},
                               DM::DM_MODE_DOCUMENT, true);
    // With the wildcard number the answer is the wildcard; the name gives the feature.
    EXPECT_TRUE(ro.DefineStateOnlyFeature(CXString(u"kvnd-priv-c"), DM::FEAT_ANY, DM::DM_MODE_DOCUMENT, false)
                    .IsWildcard());
    const FeatureId oUnlisted(CXString(u"kvnd-priv-c"));
    const FeatureId oPublic = ro.DefineFeature(CXString(u"kvnd-public"), AttributeValue::AVTE_INTEGER,
                                               QtsySyntax(QtsySyntax::EQTSY_NO_MORE_ENUMS), DM::DM_MODE_DOCUMENT, true);
    // Defined like kvnd-public except for its name and the flag, so a different answer about
    // support can come only from the flag.
    const FeatureId oQuiet = ro.DefineFeature(CXString(u"kvnd-quiet"), AttributeValue::AVTE_INTEGER,
                                              QtsySyntax(QtsySyntax::EQTSY_NO_MORE_ENUMS), DM::DM_MODE_DOCUMENT, false);
    // The second row looks its feature up by 3300 and not by name, which also shows that
    // kvnd-priv-b kept the number it was given.
    const std::pair<FeatureId, bool> kaExpected[] = {{FeatureId(CXString(u"kvnd-priv-a")), true},
                                                     {FeatureId(F(3300)), true},
                                                     {oUnlisted, false},
                                                     {oPublic, true},
                                                     {oQuiet, false},
                                                     {FeatureId(DM::FEAT_COPIES), true}};
    for (const auto& kr : kaExpected) {
      SCOPED_TRACE(kr.first.GetFeatureEnum());
      EXPECT_EQ(SupportedAtJobLevel(ro, kr.first), kr.second);
    }
    // A known public name joins the list too.
    ro.DefineFeature(CXString(u"kvnd-quiet"), AttributeValue::AVTE_INTEGER, Qtsy(), DM::DM_MODE_DOCUMENT, true);
    // The table above had this same id as unsupported. Defining the known name again with the flag
    // set is the only step in between, so the flag acts on existing features as well as new ones.
    EXPECT_TRUE(SupportedAtJobLevel(ro, oQuiet));
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  });
}

// Values: an existing name gives its value (a conflicting number is reported
// and loses); a number in use gives its value; otherwise a new value with
// the caller's number or the counter's next one.
TEST_F(CapabilitiesManagerDefinitionsTest, PrivateValuesAnswerExistingNamesAndNumbersBeforeMakingOne) {
  OnNewThread([] {
    CapabilitiesTestModel oModel;
    CapabilitiesManager& ro = oModel.m_oCapabilities;
    const FeatureId oColor(DM::FEAT_MEDIA_COLOR);
    const CXString kcsShown(u"Sky blue");
    // 17000 is inside the range open to callers' values, 16342 - 21000, so it is kept. It then
    // serves as the used number in the rows below.
    const ValueId oMine = ro.DefinePrivateValue(oColor, CXString(u"sky"), Val(17000), &kcsShown);
    EXPECT_EQ(oMine.GetValueEnum(), 17000);
    EXPECT_EQ(Str(oMine.GetDisplayString()), u"Sky blue");
    const ValueId oBuiltIn(oColor, CXString(u"blue"));
    // Counted once "sky" exists. The five rows must each answer a value that is already there, so
    // this stays the right figure until "teal" is really made.
    const size_t uiEntries = ValueEntries();
    const CXString kcsIgnored(u"ignored");
    struct Case {
      const char* what;
      const char16_t* kpszName;
      int32_t iNumber;
      int32_t iExpected;
      const char16_t* kpszReport;
    };
    // The name is tried before the number. With "blue" and 17000 both are in use, by different
    // values, and blue wins; with "teal" and 17000 only the number is known, so sky is answered
    // under a name the caller did not ask for. Both cases are reported, since the caller gets
    // something other than the pair it named.
    const Case cases[] = {
        {"existing name, wildcard", u"blue", DM::VAL_UNSPECIFIED, oBuiltIn.GetValueEnum(), nullptr},
        {"existing name, its number", u"sky", 17000, 17000, nullptr},
        {"existing name, free number", u"sky", 17001, 17000,
         u"The caller specified both a value name (sky) and ValueEnum (17001, 0x4269) for "
         u"'Feat='media-color' 174 "
         u"(0xae)'. A value with that name exists, but it corresponds to 17000 (0x4268). The a value with "
         u"the "
         u"specified enum does NOT exist (n/a)."},
        {"existing name, used number", u"blue", 17000, oBuiltIn.GetValueEnum(),
         u"The a value with the specified enum does exist (sky)."},
        {"new name, used number", u"teal", 17000, 17000,
         u"A value (sky) exists with the specified enum value of 17000 (0x4268) for 'Feat='media-color' 174 "
         u"(0xae)', "
         u"but the specified name (teal) doesn't match."},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ClearReports();
      // Each row passes a display string that must have no effect; if one were stored, the check
      // on "Sky blue" after the loop would fail.
      EXPECT_EQ(ro.DefinePrivateValue(oColor, CXString(c.kpszName), Val(c.iNumber), &kcsIgnored).GetValueEnum(),
                c.iExpected);
      EXPECT_EQ(ValueEntries(), uiEntries);
      EXPECT_EQ(CountReports(u"Failure!"), c.kpszReport ? 1u : 0u);
      if (c.kpszReport) {
        EXPECT_EQ(CountReports(c.kpszReport), 1u);
      }
    }
    // The display string of an existing value is left alone.
    EXPECT_EQ(Str(oMine.GetDisplayString()), u"Sky blue");
    // The last row was answered by its number, so its name must not have been recorded. The step
    // below relies on this, as it needs "teal" to be new.
    EXPECT_FALSE(ValueId::DoesValueIdExist(oColor, CXString(u"teal")));

    ClearReports();
    // The same name as in the last row, now without a number: nothing is in use any more, so a
    // value is made with the counter's next number.
    const ValueId oNext = ro.DefinePrivateValue(oColor, CXString(u"teal"), DM::VAL_UNSPECIFIED, nullptr);
    EXPECT_TRUE(oNext.IsDynamicallyGeneratedAttributeId());
    // The counter hands out numbers below those reserved for private values, which keeps them
    // apart from numbers such as 17000 that callers choose.
    EXPECT_LT(oNext.GetValueEnum(), DM::VAL_FIRST_PRIVATE_ENUM_VALUE);
    EXPECT_EQ(Str(oNext.GetValueName()), u"teal");
    EXPECT_EQ(ValueEntries(), uiEntries + 1);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  });
}

// An existing name gets the new display string; a new name of an option or
// string feature takes the counter's next number; any other syntax fails as
// the value constructor does.
TEST_F(CapabilitiesManagerDefinitionsTest, GetOrDefineValueMakesValuesOnlyForOptionAndStringFeatures) {
  OnNewThread([] {
    CapabilitiesTestModel oModel;
    CapabilitiesManager& ro = oModel.m_oCapabilities;
    const FeatureId oColor(DM::FEAT_MEDIA_COLOR);
    const FeatureId oName(DM::FEAT_JOB_NAME);
    const CXString kcsShown(u"Light grey");
    const ValueId oFirst = ro.GetOrDefineValue(oColor, CXString(u"light-grey"), &kcsShown);
    const ValueId oSecond = ro.GetOrDefineValue(oName, CXString(u"Quarterly report"), nullptr);
    // Values of different features draw on one counter, so two definitions in a row get
    // neighbouring numbers. A value defined between these two calls would break the check.
    EXPECT_EQ(oSecond.GetValueEnum(), oFirst.GetValueEnum() + 1);
    EXPECT_TRUE(oFirst.IsDynamicallyGeneratedAttributeId());
    EXPECT_EQ(Str(oFirst.GetDisplayString()), u"Light grey");
    // No display string was given, so the value's name serves as one.
    EXPECT_EQ(Str(oSecond.GetDisplayString()), u"Quarterly report");

    const size_t uiEntries = ValueEntries();
    const CXString kcsRenamed(u"Pale grey");
    // The call returns the id made earlier, and the check after it reads the new text through that
    // earlier id: a rename reaches ids which callers already hold.
    EXPECT_EQ(ro.GetOrDefineValue(oColor, CXString(u"light-grey"), &kcsRenamed), oFirst);
    EXPECT_EQ(Str(oFirst.GetDisplayString()), u"Pale grey");
    // A null display string means no change, not an empty text: "Pale grey" from the call before
    // must survive.
    EXPECT_EQ(ro.GetOrDefineValue(oColor, CXString(u"light-grey"), nullptr), oFirst);
    EXPECT_EQ(Str(oFirst.GetDisplayString()), u"Pale grey");
    EXPECT_EQ(ro.GetValueIdForStringValue(oColor, CXString(u"light-grey")), oFirst);
    ro.ChangeAssociatedDisplayString(oFirst, CXString(u"Grey"));
    EXPECT_EQ(Str(oFirst.GetDisplayString()), u"Grey");
    // The two repeated requests, the lookup by name and the direct change of the display string
    // have all worked on the existing value.
    EXPECT_EQ(ValueEntries(), uiEntries);

    // Copies is neither an option nor a string feature, so an unknown name cannot become a value
    // of it. The count that follows shows that the throw leaves no entry behind.
    EXPECT_THROW(ro.GetOrDefineValue(FeatureId(DM::FEAT_COPIES), CXString(u"many"), nullptr),
                 ExceptionUnknownKeyRequest);
    EXPECT_EQ(ValueEntries(), uiEntries);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  });
}

// The media handler is the feature services' (this model has none to give).
TEST_F(CapabilitiesManagerDefinitionsTest, TheMediaHandlerComesFromTheFeatureServices) {
  // Nothing is defined here, so the test can stay on its own thread.
  CapabilitiesTestModel oModel;
  try {
    oModel.m_oCapabilities.GetMediaHandlerRef();
    ADD_FAILURE() << "no exception";
  } catch (const std::logic_error& e) {
    // The text is compared because std::logic_error is a broad type; the message ties the
    // exception to the feature services and not to some other step on the way.
    EXPECT_STREQ(e.what(), "no media handler");
  }
}

// A number outside the run-time ranges defines nothing and reaches the
// caller as ExceptionIndexOutOfBounds.
TEST_F(CapabilitiesManagerDefinitionsTest, NumbersOutsideTheRunTimeRangesDefineNothing) {
  OnNewThread([] {
    CapabilitiesTestModel oModel;
    CapabilitiesManager& ro = oModel.m_oCapabilities;
    const FeatureId oColor(DM::FEAT_MEDIA_COLOR);
    struct Case {
      const char* what;
      // Returns nothing, because the rows wrap calls with different result types and each is
      // expected to throw before it has a result.
      std::function<void()> fnDefine;
      const char16_t* kpszName;  // must stay unknown (feature, or value of media-color)
      bool fValue;
      const char16_t* kpszMessage;
    };
    // 5000 and 21001 lie just one past the upper ends, 4999 and 21000, so an off-by-one in either
    // limit is caught; 12000 lies below the lower end, 16342. The context parent row looks for the
    // name with "-context" added, since such a parent also brings a second feature that must not
    // be left behind.
    const Case cases[] = {
        {"private feature above 4999", [&] { DefinePrivate(ro, u"kvnd-priv-far", 5000); }, u"kvnd-priv-far", false,
         u"The provided enum value for the new FeatureId (5000, 0x1388) appears to be out of range (1176 - 4999; "
         u"FEAT_FIRST_DYNAMIC_ENUM_VALUE - FEAT_LAST_DYNAMIC_ENUM_VALUE)."},
        {"private context parent above 4999",
         [&] { DefinePrivate(ro, u"kvnd-priv-far-col", 6000, DM::E_MANAGED_CONTEXT_PARENT, AttributeValue::AVTE_LISTOFATTRIBUTES); },
         u"kvnd-priv-far-col-context", false, u"(6000, 0x1770) appears to be out of range"},
        {"state-only feature above 4999",
         [&] { ro.DefineStateOnlyFeature(CXString(u"kvnd-priv-far-state"), F(5001), DM::DM_MODE_DOCUMENT, true); },
         u"kvnd-priv-far-state", false, u"(5001, 0x1389) appears to be out of range"},
        {"private value in the counter's range", [&] { ro.DefinePrivateValue(oColor, CXString(u"near"), Val(12000), nullptr); },
         u"near", true,
         u"The provided enum value for the new ValueId (12000, 0x2ee0) appears to be out of range (16342 - 21000; "
         u"VAL_FIRST_DYNAMIC_ENUM_VALUE+BEGIN_PRIVATE_VALUE_ENUM_OFFSET - BEGIN_EVENT_ENUMS-1)."},
        {"private value among the events", [&] { ro.DefinePrivateValue(oColor, CXString(u"far"), Val(21001), nullptr); },
         u"far", true, u"(21001, 0x5209) appears to be out of range"},
    };
    const size_t uiFeatures = FeatureEntries();
    const size_t uiValues = ValueEntries();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Each definition runs twice, here for its message and below for its type. The second run
      // must fail as well: had the first left the name behind, the second would find it and answer
      // it without throwing.
      const std::u16string kMessage = MessageOf(c.fnDefine);
      // Searched for as a part, because some rows give only the number and the words about the
      // range.
      EXPECT_NE(kMessage.find(c.kpszMessage), std::u16string::npos) << Narrow(kMessage);
      EXPECT_THROW(c.fnDefine(), ExceptionIndexOutOfBounds);
      EXPECT_FALSE(c.fValue ? ValueId::DoesValueIdExist(oColor, CXString(c.kpszName))
                            : FeatureId::DoesFeatureIdExist(CXString(c.kpszName)));
      // The counts catch leftovers that the name check misses. For the context parent only the
      // "-context" name is looked up, but a parent left behind alone would raise the feature
      // count.
      EXPECT_EQ(FeatureEntries(), uiFeatures);
      EXPECT_EQ(ValueEntries(), uiValues);
    }
  });
}

// In a fresh process: run-time features are numbered from 1176; after 1999
// (reported once) from 2476.
void NumberFromTheStartAndExit() {
  CapabilitiesTestModel oModel;
  CapabilitiesManager& ro = oModel.m_oCapabilities;
  ClearReports();
  std::vector<int32_t> v;
  // 1176 to 1999 are 824 numbers, taken by i = 0 to 823. The last two rounds, 824 and 825, go past
  // the gap and must get 2476 and 2477.
  for (int i = 0; i < 826; ++i)
    v.push_back(ro.DefineFeature(CXString::FormatString(u"run-time-%d", i), AttributeValue::AVTE_INTEGER, Qtsy(),
                                 DM::DM_MODE_DOCUMENT, false)
                    .GetFeatureEnum());
  // Private features draw on the same counter as public ones, so this takes 2478, right after the
  // loop's last number.
  const int32_t iPrivate = DefinePrivate(ro, u"kvnd-priv-after").GetFeatureEnum();
  // Each check sets a bit of its own, so the exit code tells which ones failed: 6, for example,
  // means the jump to 2476 (2) and the private number (4).
  int iFailed = 0;
  if (v[0] != 1176 || v[1] != 1177) iFailed |= 1;
  if (v[823] != 1999 || v[824] != 2476 || v[825] != 2477) iFailed |= 2;
  if (iPrivate != 2478) iFailed |= 4;
  // Three features are numbered beyond the gap, yet the overlap must be reported just once, at the
  // moment the counter reaches 2000.
  if (CountReports(u"The next FeatureEnum value in the dynamic enum value sequence (2000) overlaps") != 1) iFailed |= 8;
  std::exit(iFailed);
}

// In a fresh process: with every run-time number taken, defining makes
// nothing; a context parent that gets the last number makes neither itself
// nor its context feature; a spent value counter makes no value.
void SpendTheCountersAndExit() {
  CapabilitiesTestModel oModel;
  CapabilitiesManager& ro = oModel.m_oCapabilities;
  const FeatureId oColor(DM::FEAT_MEDIA_COLOR);
  // The two ranges hold 824 numbers (1176 - 1999) and 2524 (2476 - 4999), 3348 in all. The loop
  // takes 824 + 2523 = 3347 and leaves 4999 as the only one.
  int i = 0;
  // Leave one private number.
  for (; i < 824 + 2523; ++i) DefinePrivate(ro, CXString::FormatString(u"kvnd-priv-%d", i).GetLpcwstr());
  int iFailed = 0;
  try {
    // A context parent needs two numbers, one for itself and one for its context feature, but only
    // one is left. The call must therefore throw, and reaching the next line counts as a failure.
    DefinePrivate(ro, u"kvnd-priv-last-col", DM::FEAT_ANY, DM::E_UNMANAGED_CONTEXT_PARENT,
                  AttributeValue::AVTE_LISTOFATTRIBUTES);
    iFailed |= 1;
  } catch (const ExceptionIndexOutOfBounds&) {
  }
  // Both names are looked up, because a half-finished definition could leave either the parent or
  // its context feature behind.
  if (FeatureId::DoesFeatureIdExist(CXString(u"kvnd-priv-last-col")) ||
      FeatureId::DoesFeatureIdExist(CXString(u"kvnd-priv-last-col-context")))
    iFailed |= 2;
  // Each of these needs only one number and must fail all the same: the last number counts as
  // spent by the failed context parent and is not given back.
  for (const char16_t* kpszName : {u"kvnd-priv-beyond", u"public-beyond"}) {
    try {
      // The first letter picks the form, so "kvnd-priv-beyond" is defined as private and
      // "public-beyond" as public.
      if (kpszName[0] == u'k')
        DefinePrivate(ro, kpszName);
      else
        ro.DefineFeature(CXString(kpszName), AttributeValue::AVTE_INTEGER, Qtsy(), DM::DM_MODE_DOCUMENT, true);
      iFailed |= 4;
    } catch (const ExceptionIndexOutOfBounds&) {
    }
    if (FeatureId::DoesFeatureIdExist(CXString(kpszName))) iFailed |= 8;
  }
  // These 5000 names must use up the value counter exactly. With one number left over, "one-more"
  // below would succeed and set bit 16; with fewer than 5000 available, the exception would leave
  // this loop uncaught.
  for (int v = 0; v < 5000; ++v) ro.GetOrDefineValue(oColor, CXString::FormatString(u"v%d", v), nullptr);
  // The same name goes through both forms, since both take their numbers from the counter when the
  // caller gives none.
  for (int iForm = 0; iForm < 2; ++iForm) {
    try {
      if (iForm == 0)
        ro.GetOrDefineValue(oColor, CXString(u"one-more"), nullptr);
      else
        ro.DefinePrivateValue(oColor, CXString(u"one-more"), DM::VAL_UNSPECIFIED, nullptr);
      iFailed |= 16;
    } catch (const ExceptionIndexOutOfBounds&) {
    }
  }
  if (ValueId::DoesValueIdExist(oColor, CXString(u"one-more"))) iFailed |= 32;
  // The bits add up to 63 at most, so the whole mask fits into a process exit code.
  std::exit(iFailed);
}

TEST(CapabilitiesManagerDefinitionNumbersTest, RunTimeFeaturesAreNumberedFrom1176AndAfter1999From2476) {
  // The threadsafe style starts the test program anew for the child instead of only forking it.
  // The counters thus begin at their first numbers even when earlier tests in this process have
  // already used some.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(NumberFromTheStartAndExit(), ::testing::ExitedWithCode(0), "");
}

TEST(CapabilitiesManagerDefinitionNumbersTest, SpentCountersDefineNothing) {
  // Set again here because GoogleTest restores its flags after each test, and the count of 3347
  // works out only with unused counters.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(SpendTheCountersAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
