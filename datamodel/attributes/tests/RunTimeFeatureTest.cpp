// Features made at run time: their numbers, context features, shared values
// and refusals. Tests that change a dictionary run on a thread of their own;
// tests of the first numbers run in a fresh process.
#include <gtest/gtest.h>

#include <thread>

#include "CoreDllPerThreadStorage.h"
#include "ExceptionClasses.h"
#include "FeatureDictionary.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "QtsySyntax.h"
#include "RecordedReports.h"
#include "TestIds.h"
#include "ValueDictionary.h"
#include "ValueId.h"

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

using ordantest::FI;

// Spells out CreateNewFeature's long argument list once, so that a test names only what it varies.
// FEAT_ANY as the number leaves the choice to the run-time counter, while another number asks for
// exactly that one. EQTSY_NO_MORE_ENUMS means that no vocabulary syntax is given, and the new
// feature then gets one that follows from its attribute syntax.
FeatureId MakeFeature(const char16_t* name, AttributeValue::AttributeValueEnum syntax = AttributeValue::AVTE_OPTION,
                      DM::ParentTypeEnum parentType = DM::E_NOT_A_PARENT, int32_t number = DM::FEAT_ANY,
                      const FeatureIdList& sameValues = FeatureIdList(),
                      QtsySyntax::QtsySyntaxEnum qtsy = QtsySyntax::EQTSY_NO_MORE_ENUMS,
                      DM::QtsyDefinedFlagEnum defined = DM::E_NOT_QTSY_DEFINED) {
  return FeatureId::CreateNewFeature(
      CXString(name), syntax, DM::DM_MODE_DOCUMENT, DM::E_CAPSOURCE_OTHER, defined, DM::E_REQUIRED_MAYBE,
      DM::E_IMMUTABLE_NEVER, DM::E_NOT_STATUS, DM::E_Jtkf_NO_PARTICIPATION, DM::E_NOT_CODE_DRIVEN,
      DM::E_DEVMODE_NO_PARTICIPATION, DM::E_SAVED_SETTINGS_NO_PARTICIPATION, DM::E_DEFAULT_SETTINGS_NO_PARTICIPATION,
      DM::E_DRIVER_DEFAULTS_NO_PARTICIPATION, DM::E_STOCK_LIST_NO_PARTICIPATION, DM::E_CAPABILITIES_FULLY_VALIDATED,
      DM::E_NOT_STATE_ONLY, parentType, DM::E_DOES_NOT_HAVE_XXX_DEFAULT, sameValues, QtsySyntax(qtsy),
      static_cast<DM::tagFeatureEnum>(number));
}

// Needs a process in which no run-time feature has been made, because it checks absolute numbers.
// The result leaves as the exit code, 0 when all the numbers match.
void FirstNumbersAndExit() {
  int32_t publicFirst = 0, privateFirst = 0, publicSecond = 0;
  // The dictionary belongs to the thread but the counters belong to the process. The name "first"
  // can therefore be made again below without being a duplicate, while its number goes on from
  // 1176 to 1177.
  OnNewThread([&] {
    publicFirst = MakeFeature(u"first").GetFeatureEnum();
    // A private feature's context feature takes a private number too.
    privateFirst = MakeFeature(u"private-parent", AttributeValue::AVTE_LISTOFATTRIBUTES, DM::E_MANAGED_CONTEXT_PARENT,
                               2400 + 100)
                       .GetFeatureEnum();
  });
  // Had the context feature of private-parent drawn on the public sequence, it would have taken
  // 1177 and this would be 1178.
  publicSecond = MakeFeature(u"first").GetFeatureEnum();
  // Looks the feature up by name in this thread's dictionary. It must find the 1177 made here, not
  // the 1176 of the other thread; 0 stands for a match.
  const int32_t context = FeatureId(CXString(u"first")).GetFeatureEnum() == 1177 ? 0 : 1;
  std::exit(publicFirst == 1176 && publicSecond == 1177 && privateFirst == 2500 && context == 0 ? 0 : 1);
}

// The parent's number 3000 is given, so the private counter is still untouched when the context
// feature asks for one and gets its first number, 2476. The context also carries the
// default-settings participation that MakeFeature passed for the parent.
void PrivateContextAndExit() {
  const FeatureId parent = MakeFeature(u"p", AttributeValue::AVTE_LISTOFATTRIBUTES, DM::E_UNMANAGED_CONTEXT_PARENT, 3000);
  const FeatureId context(CXString(u"p-context"));
  std::exit(parent.GetFeatureEnum() == 3000 && context.GetFeatureEnum() == 2476 &&
                    context.GetDefaultSettingsParticipationEnum() == DM::E_DEFAULT_SETTINGS_NO_PARTICIPATION
                ? 0
                : 1);
}

// 824 public numbers, then the private ones, then refusal.
void ExhaustAndExit() {
  int created = 0;
  int32_t last = 0;
  try {
    // The count goes up only after a creation succeeds, so at the refusal it equals the number of
    // features made, and last still holds the number of the newest one.
    for (;; ++created) last = MakeFeature(CXString::FormatString(u"f%d", created).GetLpcwstr()).GetFeatureEnum();
  } catch (const ExceptionIndexOutOfBounds&) {
  }
  // The private sequence runs from 2476 to 4999, which is 2524 numbers. With the 824 public ones
  // that makes 3348 features, f0 to f3347, so f3348 is the refused name and must not be left in
  // the dictionary.
  std::exit(created == 824 + 2524 && last == 4999 && !FeatureId::DoesFeatureIdExist(CXString(u"f3348")) ? 0 : 1);
}

// One number left: a context parent would take it and leave its context
// feature without one, so neither is made.
void LastNumberForAContextParentAndExit() {
  // Makes f0 to f3346, 3347 features in all, which leaves one number of the 3348.
  for (int i = 0; i < 824 + 2523; ++i) MakeFeature(CXString::FormatString(u"f%d", i).GetLpcwstr());
  bool fRefused = false;
  try {
    MakeFeature(u"last-col", AttributeValue::AVTE_LISTOFATTRIBUTES, DM::E_MANAGED_CONTEXT_PARENT);
  } catch (const ExceptionIndexOutOfBounds&) {
    fRefused = true;
  }
  std::exit(fRefused && !FeatureId::DoesFeatureIdExist(CXString(u"last-col")) &&
                    !FeatureId::DoesFeatureIdExist(CXString(u"last-col-context"))
                ? 0
                : 1);
}

TEST(RunTimeFeatureNumberTest, FirstNumbersOfBothSequencesWhicheverThreadAsks) {
  // The threadsafe style starts the test binary anew for each child, so its counters begin
  // untouched. A child that was merely forked would inherit whatever numbers earlier tests had
  // used up.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FirstNumbersAndExit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(PrivateContextAndExit(), ::testing::ExitedWithCode(0), "");
}

TEST(RunTimeFeatureNumberTest, ASpentPrivateSequenceRefusesToCreate) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExhaustAndExit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(LastNumberForAContextParentAndExit(), ::testing::ExitedWithCode(0), "");
}

// The number tests above use plain TEST under another suite name, since googletest does not allow
// one suite to mix TEST and TEST_F.
class RunTimeFeatureTest : public RecordingTest {};

TEST_F(RunTimeFeatureTest, AManagedContextParentGetsItsContextFeature) {
  OnNewThread([] {
    const FeatureId x = MakeFeature(u"x-col", AttributeValue::AVTE_LISTOFATTRIBUTES, DM::E_MANAGED_CONTEXT_PARENT);
    ASSERT_TRUE(FeatureId::DoesFeatureIdExist(CXString(u"x-col-context")));
    const FeatureId context(CXString(u"x-col-context"));
    EXPECT_EQ(context.GetSyntax(), AttributeValue::AVTE_LISTOFATTRIBUTES);
    EXPECT_EQ(context.GetParentTypeEnum(), DM::E_QTSY_XXX_CONTEXT_PARENT);
    EXPECT_EQ(context.GetQtsySyntax().GetSyntaxEnum(), QtsySyntax::EQTSY_COLLECTION);
    EXPECT_EQ(context.GetQtsyDefinedFlagEnum(), DM::E_IS_QTSY_DEFINED);
    // A parent numbered from the public sequence has its context feature numbered there too, in
    // contrast to the private parents above.
    EXPECT_LT(context.GetFeatureEnum(), DM::PRIVATE_FEATURE_ENUMS_BASE);
    EXPECT_EQ(x.GetQtsySyntax().GetSyntaxEnum(), QtsySyntax::EQTSY_COLLECTION);
    EXPECT_EQ(context.TryToGetParentFeatureCorrespondingToThisContextFeature()->GetFeatureEnum(), x.GetFeatureEnum());
    EXPECT_EQ(x.TryToGetCorrespondingContextFeature()->GetFeatureEnum(), context.GetFeatureEnum());
    // The link has a direction: x leads to its context feature and the context leads back to x,
    // but x is itself no context feature and so has no such parent.
    EXPECT_FALSE(x.TryToGetParentFeatureCorrespondingToThisContextFeature());
    // A kvnd- context is not defined by the vocabulary.
    MakeFeature(u"kvnd-y-col", AttributeValue::AVTE_LISTOFATTRIBUTES, DM::E_UNMANAGED_CONTEXT_PARENT);
    EXPECT_EQ(FeatureId(CXString(u"kvnd-y-col-context")).GetQtsyDefinedFlagEnum(), DM::E_NOT_QTSY_DEFINED);
    // An existing context feature is reported and not made again.
    MakeFeature(u"z-col-context", AttributeValue::AVTE_LISTOFATTRIBUTES, DM::E_QTSY_XXX_CONTEXT_PARENT);
    // Drops the reports of the creations above, so that the count below covers z-col alone.
    ClearReports();
    MakeFeature(u"z-col", AttributeValue::AVTE_LISTOFATTRIBUTES, DM::E_MANAGED_CONTEXT_PARENT);
    EXPECT_EQ(CountReports(u"A QTSY context feature, z-col-context, is already in the FeatureDictionary"), 1u);
  });
}

TEST_F(RunTimeFeatureTest, NamesAndNumbersInUseAreRefusedBeforeAnyNumberIsTaken) {
  OnNewThread([] {
    FeatureDictionary* d = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetFeatureDictionary();
    // Other tests in this process may have moved the counter, so later numbers are checked
    // relative to this one instead of against 1176.
    const int32_t before = MakeFeature(u"a-one").GetFeatureEnum();
    const size_t count = d->GetDictionary().GetNumberOfEntries();
    // Only the start of the message is compared, because the dictionary's creation time follows
    // it; rfind with position 0 returns 0 exactly when the text begins that way.
    EXPECT_EQ(MessageOf([] { MakeFeature(u"media-col"); }).rfind(u"Duplicate FeatureDictionary entry for feature 'media-col'.\r\n\r\nDictionary created at '", 0), 0u);
    EXPECT_EQ(MessageOf([] { MakeFeature(u"media-col-default"); }).rfind(u"Duplicate FeatureDictionary entry for feature 'media-col-default'.", 0), 0u);
    EXPECT_EQ(MessageOf([&] { MakeFeature(u"a-two", AttributeValue::AVTE_OPTION, DM::E_NOT_A_PARENT, before); })
                  .rfind(u"A FeatureDictionary entry already exists with the provided enum value of " +
                             Str(CXString::FormatString(u"%ld", static_cast<LONG>(before))),
                         0),
              0u);
    EXPECT_EQ(MessageOf([] { MakeFeature(u"a-two", AttributeValue::AVTE_OPTION, DM::E_NOT_A_PARENT, 1000); }),
              u"The provided enum value for the new FeatureId (1000, 0x3e8) appears to be out of range (1176 - 4999; "
              u"FEAT_FIRST_DYNAMIC_ENUM_VALUE - FEAT_LAST_DYNAMIC_ENUM_VALUE).");
    EXPECT_EQ(d->GetDictionary().GetNumberOfEntries(), count);
    // The counter moved by one only.
    EXPECT_EQ(MakeFeature(u"a-two").GetFeatureEnum(), before + 1);
    // A given number needs only to be free and within 1176 to 4999; it does not have to be the
    // next of either sequence.
    EXPECT_EQ(MakeFeature(u"a-three", AttributeValue::AVTE_OPTION, DM::E_NOT_A_PARENT, 2500).GetFeatureEnum(), 2500);
    EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
  });
}

TEST_F(RunTimeFeatureTest, ANewFeatureJoinsTheValueGroupOfItsFirstListedFeature) {
  OnNewThread([] {
    // 3 and 2256 share their values.
    const FeatureId n = MakeFeature(u"my-orientation", AttributeValue::AVTE_OPTION, DM::E_NOT_A_PARENT,
                                    DM::FEAT_ANY, FeatureIdList(DM::FEAT_MS_ORIENTATION));
    EXPECT_EQ(n.GetQtsySyntax().GetSyntaxEnum(), QtsySyntax::EQTSY_KEYWORD);
    const FeatureIdList& group = n.GetFeaturesWithSameValues();
    // The list leaves out the feature that owns it: three features now share values, and each one
    // lists the other two.
    ASSERT_EQ(group.GetNumberOfFeatures(), 2u);
    EXPECT_EQ(group.GetFeature(0).GetFeatureEnum(), 2256);
    EXPECT_EQ(group.GetFeature(1).GetFeatureEnum(), 3);
    for (int32_t member : {3, 2256}) {
      SCOPED_TRACE(member);
      EXPECT_TRUE(FI(member).GetFeaturesWithSameValues().IsFeatureInList(n));
      EXPECT_EQ(FI(member).GetFeaturesWithSameValues().GetNumberOfFeatures(), 2u);
    }
    // The value 5010 was in the table before the new feature existed, so joining the group also
    // makes its existing values answer under the new name.
    EXPECT_EQ(ValueId(n, CXString(u"ms-portrait")).GetValueEnum(), 5010);
    // A value made for the new feature belongs to the whole group.
    const ValueId made = ValueId::GetValueIdForStringValue(n, CXString(u"diagonal"));
    EXPECT_TRUE(made.IsAssociatedWithThisFeature(FeatureId(DataModelIds::FEAT_MS_ORIENTATION)));
    EXPECT_EQ(ValueId(FeatureId(DataModelIds::FEAT_PRIV_UI_WATERMARK_ORIENTATION), CXString(u"diagonal")), made);
  });
}

TEST_F(RunTimeFeatureTest, SyntaxesGiveTheirVocabularySyntaxWhenNoneIsGiven) {
  OnNewThread([] {
    struct Case {
      AttributeValue::AttributeValueEnum syntax;
      QtsySyntax::QtsySyntaxEnum qtsy;
    };
    const Case cases[] = {{AttributeValue::AVTE_OPTION, QtsySyntax::EQTSY_KEYWORD},
                          {AttributeValue::AVTE_INTEGER, QtsySyntax::EQTSY_INTEGER},
                          {AttributeValue::AVTE_STRING, QtsySyntax::EQTSY_TEXT},
                          {AttributeValue::AVTE_LISTOFVALUES, QtsySyntax::EQTSY_1SETOF},
                          {AttributeValue::AVTE_DATETIME, QtsySyntax::EQTSY_DATETIME},
                          {AttributeValue::AVTE_PAGESIZE, QtsySyntax::EQTSY_KEYWORD}};
    int i = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(static_cast<int>(c.syntax));
      // The running index keeps the names apart, as a repeated name would be refused as a
      // duplicate.
      const FeatureId f = MakeFeature(CXString::FormatString(u"syntax-%d", i++).GetLpcwstr(), c.syntax);
      EXPECT_EQ(f.GetQtsySyntax().GetSyntaxEnum(), c.qtsy);
    }
    // AVTE_PAGESIZE has no mapping of its own and falls back to keyword. The result looks the same
    // as for AVTE_OPTION, so only this single report tells the fallback from a real mapping.
    EXPECT_EQ(CountReports(u"The type of AttributeValue (AVTE_PAGESIZE) is not currently handled by this method."), 1u);
  });
}

}  // namespace
