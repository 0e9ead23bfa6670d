// Media-size range, page-size type and tray-type conditions: the wildcard
// expansion and its reverse, the ordering the handlers key their sets by,
// equality, the fallback setting of an unspecialized condition, and
// registration with the handlers when the engine specializes them.
#include <gtest/gtest.h>

#include "../../../constraintengine/tests/FeatureKindRig.h"
#include "MediaSizeRangeCondition.h"
#include "MediaSizeRangeConditionHandler.h"
#include "MediaSizeTypeCondition.h"
#include "MediaSizeTypeConditionHandler.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "TrayMediaTypeHandler.h"
#include "TrayTypeCondition.h"
#include "ValSet.h"

using namespace recordedreports;

namespace {

namespace DM = DataModelIds;
using Types = MediaSizeTypeCondition::VecPageSizeTypesType;

const SettingIdentifier kSizeOptionOfMediaCol(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
// Built from the constant above, so it has to stay below it: objects in one source file are
// initialized in the order of their definitions.
const ConstrainableFeature kSizeFeature(kSizeOptionOfMediaCol);

Dimension HundredthsOfMm(double d) { return Dimension(d, Dimension::UNITS_HUNDREDTHS_OF_MMS); }

// Records every computation and fills the set with A4 the first time and
// Letter after, so that a recomputation shows in the shared set.
template <class Base, class Condition>
class Recording : public Base {
 public:
  // One entry per computation, in order, so the size tells how often the handler computed and the
  // entries tell for which option.
  std::vector<SettingIdentifier> vComputedFor;

 protected:
  void ComputeValueSet(const SettingIdentifier& kroOption, const Condition&, ValSet& roValues) override {
    vComputedFor.push_back(kroOption);
    // The entry is pushed first, so the size is 1 during the first computation. The count belongs
    // to the handler and not to a set: the first computation for a second set already adds the
    // later value.
    roValues.Add(ValueId(vComputedFor.size() == 1 ? DM::VAL_TRAPPING_OFF : DM::VAL_TRAPPING_BLACK_ONLY));
  }
};
using RecordedRangeHandler = Recording<MediaSizeRangeConditionHandler, MediaSizeRangeCondition>;
using RecordedTypeHandler = Recording<MediaSizeTypeConditionHandler, MediaSizeTypeCondition>;

// Varies the process dimension, the comparison and the largest cross dimension. The smallest cross
// dimension stays at 100, so two ranges differ only in what the caller passes.
MediaSizeRangeCondition Range(RecordedRangeHandler& roHandler, double dMinProcess, double dMaxProcess,
                              DM::tagComparisonEnum eComparison = DM::EQUAL_TO, double dMaxCross = 30000) {
  return MediaSizeRangeCondition(kSizeFeature, eComparison, HundredthsOfMm(dMinProcess),
                                 HundredthsOfMm(dMaxProcess), HundredthsOfMm(100), HundredthsOfMm(dMaxCross),
                                 roHandler, ConditionOptions());
}

class MediaConditionsTest : public RecordingTest {};

TEST_F(MediaConditionsTest, PageSizeTypeWildcardsExpandAndComeBackByPresence) {
  RecordedTypeHandler oHandler;
  // Serves both tables below. In the second one vList stays empty and is not looked at, since a
  // list is expected back exactly as given.
  struct Case {
    const char* pszName;
    Types vBuiltFrom;  // one entry: the single-type constructor
    Types vList;
    DM::PageSizeTypeEnum eType;
    size_t cReports;
  };
  // Each wildcard is expanded to its concrete types and then recognized again from them. Any
  // standard size, for example, becomes the maker's standard and the platform's standard, and this
  // pair folds back to the wildcard.
  const Case kaCases[] = {
      {"any custom", {DM::PAGE_SIZE_TYPE_ANY_CUSTOM},
       {DM::PAGE_SIZE_TYPE_ODQ_CUSTOM, DM::PAGE_SIZE_TYPE_TRANSIENT, DM::PAGE_SIZE_TYPE_MS_CUSTOM},
       DM::PAGE_SIZE_TYPE_ANY_CUSTOM, 0},
      {"any maker named", {DM::PAGE_SIZE_TYPE_ANY_ODQ_NAMED},
       {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE}, DM::PAGE_SIZE_TYPE_ANY_ODQ_NAMED, 0},
      {"any named", {DM::PAGE_SIZE_TYPE_ANY_ODQ_OR_MS_NAMED},
       {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE, DM::PAGE_SIZE_TYPE_MS_STANDARD},
       DM::PAGE_SIZE_TYPE_ANY_ODQ_OR_MS_NAMED, 0},
      {"any standard", {DM::PAGE_SIZE_TYPE_ANY_STANDARD_SIZE},
       {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_MS_STANDARD}, DM::PAGE_SIZE_TYPE_ANY_STANDARD_SIZE, 0},
      {"private", {DM::PAGE_SIZE_TYPE_PRIVATE}, {DM::PAGE_SIZE_TYPE_PRIVATE}, DM::PAGE_SIZE_TYPE_PRIVATE, 0},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // Reports add up within a test, so they are cleared for each case to make the count belong to
    // that case alone.
    ClearReports();
    // Passing the single entry picks the constructor that expands wildcards; passing the whole
    // vector, as the second loop does, keeps the list unexpanded.
    const MediaSizeTypeCondition oCondition(kSizeFeature, DM::EQUAL_TO, c.vBuiltFrom[0], oHandler,
                                            ConditionOptions());
    EXPECT_EQ(oCondition.GetPageSizeTypes(), c.vList);
    EXPECT_EQ(oCondition.GetPageSizeType(), c.eType);
    EXPECT_EQ(oCondition.GetDerivedClassEnum(), IConditionMkII::MEDIA_SIZE_TYPE_CONDITION);
    // No values are computed on construction; the set stays empty until the condition is
    // specialized.
    EXPECT_EQ(oCondition.GetValSet()->GetSize(), 0u);
    EXPECT_EQ(CountReports(u"MediaSizeTypeCondition::GetPageSizeType"), c.cReports);
  }
  // Folding back looks at which types are present and not at their order. A combination that
  // matches no wildcard and is no single concrete type answers the maker's standard type with a
  // report: envelope with platform standard has no wildcard, and in the case of four the private
  // type spoils the match.
  const Case kaLists[] = {
      {"three named, out of order",
       {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_MS_STANDARD, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE},
       {},
       DM::PAGE_SIZE_TYPE_ANY_ODQ_OR_MS_NAMED,
       0},
      {"three custom, out of order",
       {DM::PAGE_SIZE_TYPE_MS_CUSTOM, DM::PAGE_SIZE_TYPE_TRANSIENT, DM::PAGE_SIZE_TYPE_ODQ_CUSTOM},
       {},
       DM::PAGE_SIZE_TYPE_ANY_CUSTOM,
       0},
      {"envelope and platform standard", {DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE, DM::PAGE_SIZE_TYPE_MS_STANDARD}, {},
       DM::PAGE_SIZE_TYPE_ODQ_STANDARD, 1},
      {"empty", {}, {}, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, 1},
      {"four", {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE, DM::PAGE_SIZE_TYPE_MS_STANDARD,
                DM::PAGE_SIZE_TYPE_PRIVATE},
       {}, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, 1},
      // A wildcard inside a list is no concrete type: reported, and nothing
      // else present.
      {"a wildcard in the list", {DM::PAGE_SIZE_TYPE_ANY_CUSTOM}, {}, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, 2},
  };
  for (const Case& c : kaLists) {
    SCOPED_TRACE(c.pszName);
    ClearReports();
    const MediaSizeTypeCondition oCondition(kSizeFeature, DM::EQUAL_TO, c.vBuiltFrom, oHandler,
                                            ConditionOptions());
    EXPECT_EQ(oCondition.GetPageSizeTypes(), c.vBuiltFrom) << "a list is kept as given";
    EXPECT_EQ(oCondition.GetPageSizeType(), c.eType);
    // A wildcard in a list is reported twice: once for the entry itself, and once because no
    // concrete type was found.
    EXPECT_EQ(CountReports(u"MediaSizeTypeCondition::GetPageSizeType"), c.cReports);
  }
}

TEST_F(MediaConditionsTest, RangeOrderingPassesOnWhereDimensionsAreEquivalentAtHundredthsOfMm) {
  RecordedRangeHandler oHandler;
  // 1000.0 and 1000.3 hundredths: equivalent when rounded, not equal.
  const MediaSizeRangeCondition oSmallMin = Range(oHandler, 1000.0, 5000);
  const MediaSizeRangeCondition oNearMinSmallMax = Range(oHandler, 1000.3, 4000);
  EXPECT_TRUE(oSmallMin < oNearMinSmallMax) << "the smaller exact minimum is less";
  // The minimum 1000.3 is not below 1000.0, but both round to 1000, so the next dimension is
  // compared: 4000 is less than 5000.
  EXPECT_TRUE(oNearMinSmallMax < oSmallMin) << "the other order passes on to the maximum";
  EXPECT_FALSE(oSmallMin == oNearMinSmallMax);

  const MediaSizeRangeCondition oNearMinSameMax = Range(oHandler, 1000.3, 5000);
  // The minimums round to the same value and the remaining dimensions are equal, so nothing makes
  // this one less. The other direction holds by the exact minimum, 1000.0 against 1000.3.
  EXPECT_FALSE(oNearMinSameMax < oSmallMin);
  EXPECT_TRUE(oSmallMin < oNearMinSameMax);

  // A minimum that differs beyond the resolution decides alone.
  const MediaSizeRangeCondition oLargerMin = Range(oHandler, 1002, 100);
  // 1002 and 1000 still differ after rounding, so the maximum of 100, which would reverse the
  // result, is not consulted.
  EXPECT_TRUE(oSmallMin < oLargerMin);
  EXPECT_FALSE(oLargerMin < oSmallMin);

  // The last dimension is compared exactly.
  EXPECT_TRUE(Range(oHandler, 1000, 5000, DM::EQUAL_TO, 2000.0) < Range(oHandler, 1000, 5000, DM::EQUAL_TO, 2000.2));
}

TEST_F(MediaConditionsTest, TheComparisonTakesNoPartInOrderingButDoesInIsEqual) {
  RecordedRangeHandler oRangeHandler;
  RecordedTypeHandler oTypeHandler;
  const MediaSizeRangeCondition oEqualTo = Range(oRangeHandler, 1000, 5000, DM::EQUAL_TO);
  const MediaSizeRangeCondition oNotEqualTo = Range(oRangeHandler, 1000, 5000, DM::NOT_EQUAL_TO);
  // Operators == and < leave out the comparison, so a set keyed by this ordering holds the two
  // conditions as one entry. IsEqual includes it and tells them apart.
  EXPECT_TRUE(oEqualTo == oNotEqualTo);
  EXPECT_FALSE(oEqualTo < oNotEqualTo);
  EXPECT_FALSE(oNotEqualTo < oEqualTo);
  EXPECT_FALSE(oEqualTo.IsEqual(oNotEqualTo));
  // The other side is a separately built temporary, so equality rests on the content and not on
  // the object.
  EXPECT_TRUE(oEqualTo.IsEqual(Range(oRangeHandler, 1000, 5000, DM::EQUAL_TO)));

  const MediaSizeTypeCondition oTypeEqual(kSizeFeature, DM::EQUAL_TO, DM::PAGE_SIZE_TYPE_ANY_CUSTOM,
                                          oTypeHandler, ConditionOptions());
  const MediaSizeTypeCondition oTypeNotEqual(kSizeFeature, DM::NOT_EQUAL_TO, DM::PAGE_SIZE_TYPE_ANY_CUSTOM,
                                             oTypeHandler, ConditionOptions());
  // The type condition keeps the same rule: equal and unequal forms of one type list take the same
  // place in the ordering.
  EXPECT_TRUE(oTypeEqual == oTypeNotEqual);
  EXPECT_FALSE(oTypeEqual < oTypeNotEqual);
  EXPECT_FALSE(oTypeNotEqual < oTypeEqual);

  // A proper prefix is less; the treatment of unspecified values orders
  // before the list.
  const MediaSizeTypeCondition oPrefix(kSizeFeature, DM::EQUAL_TO, Types{DM::PAGE_SIZE_TYPE_ODQ_CUSTOM},
                                       oTypeHandler, ConditionOptions());
  // The wildcard was expanded to three types and starts with the custom type that is the whole of
  // the prefix, so the shorter list comes first.
  EXPECT_TRUE(oPrefix < oTypeEqual);
  EXPECT_FALSE(oTypeEqual < oPrefix);
  const MediaSizeTypeCondition oOrUnspecified(kSizeFeature, DM::EQUAL_TO, DM::PAGE_SIZE_TYPE_ANY_CUSTOM,
                                              oTypeHandler,
                                              ConditionOptions(ConditionOptions::OR_VALUE_IS_UNSPECIFIED));
  // By the lists alone the prefix would be the lesser one. The options are compared before the
  // lists, so the condition with three types comes first here.
  EXPECT_TRUE(oOrUnspecified < oPrefix);
  // Both hold the same three types, so the different treatment of unspecified values is enough to
  // make them unequal.
  EXPECT_FALSE(oOrUnspecified == oTypeEqual);
}

TEST_F(MediaConditionsTest, IsEqualNeedsTheSameClassAndOwnMembers) {
  RecordedRangeHandler oRangeHandler;
  RecordedTypeHandler oTypeHandler;
  TrayMediaTypeHandler oTrayHandler;
  // The conditions share one feature and one comparison, so that only the class or the members a
  // class adds can make them differ.
  const MediaSizeRangeCondition oRange = Range(oRangeHandler, 1000, 5000);
  const MediaSizeTypeCondition oType(kSizeFeature, DM::EQUAL_TO, DM::PAGE_SIZE_TYPE_PRIVATE, oTypeHandler,
                                     ConditionOptions());
  const TrayTypeCondition oTray(kSizeFeature, DM::EQUAL_TO, TrayTypeCondition::TRAY_TYPE_TRAY, oTrayHandler,
                                ConditionOptions());
  const TrayTypeCondition oMediaTypeTray(kSizeFeature, DM::EQUAL_TO, TrayTypeCondition::TRAY_TYPE_MEDIA_TYPE,
                                         oTrayHandler, ConditionOptions());
  // Checked in both directions, because each class has its own IsEqual that must refuse the other
  // class.
  EXPECT_FALSE(oRange.IsEqual(oType));
  EXPECT_FALSE(oType.IsEqual(oRange));
  EXPECT_FALSE(oTray.IsEqual(oMediaTypeTray));
  EXPECT_TRUE(oTray.IsEqual(*oTray.Clone()));
  EXPECT_EQ(oTray.GetDerivedClassEnum(), IConditionMkII::TRAY_TYPE_CONDITION);
  // A difference of a single hundredth of a millimetre, 5000 against 5001, is enough for IsEqual.
  EXPECT_FALSE(oRange.IsEqual(Range(oRangeHandler, 1000, 5001)));
  EXPECT_FALSE(oType.IsEqual(MediaSizeTypeCondition(kSizeFeature, DM::EQUAL_TO, DM::PAGE_SIZE_TYPE_TRANSIENT,
                                                    oTypeHandler, ConditionOptions())));
  // Through the engine's value type too.
  EXPECT_FALSE(Condition(oRange) == Condition(oType));
  EXPECT_TRUE(Condition(oRange) == Condition(*oRange.Clone()));
}

TEST_F(MediaConditionsTest, UnspecializedConditionsReportAndNameTheDefaultSetting) {
  RecordedRangeHandler oRangeHandler;
  RecordedTypeHandler oTypeHandler;
  TrayMediaTypeHandler oTrayHandler;
  const SettingIdentifier kInputTray(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY);
  // These conditions have not been specialized and have no feature information to take the setting
  // from, so the getter reports this and answers a default setting.
  EXPECT_TRUE(*Range(oRangeHandler, 1, 2).GetMediaSizeOptionFeature() == kSizeOptionOfMediaCol);
  EXPECT_TRUE(*MediaSizeTypeCondition(kSizeFeature, DM::EQUAL_TO, DM::PAGE_SIZE_TYPE_PRIVATE, oTypeHandler,
                                      ConditionOptions())
                   .GetMediaSizeOptionFeature() == kSizeOptionOfMediaCol);
  EXPECT_TRUE(*TrayTypeCondition(ConstrainableFeature(kInputTray), DM::EQUAL_TO, 1, oTrayHandler, ConditionOptions())
                   .GeInputTrayOptionFeature() == kInputTray);
  // One report for each of the three getter calls above.
  EXPECT_EQ(CountReports(u"shpoFeatureInfo.get()"), 3u);
}

// Specializing through a constraint registers with the handler; equal
// conditions share one computed set; an update recomputes it in place.
TEST_F(MediaConditionsTest, SpecializingRegistersOnceAndEqualConditionsShareOneSet) {
  kindtest::Rig o(kSizeOptionOfMediaCol);
  // The supported values are the two that the recording handler writes, so the computed sets hold
  // nothing the host does not support.
  o.Host().SetSupportedValues(kSizeOptionOfMediaCol,
                              {ValueId(DM::VAL_TRAPPING_OFF), ValueId(DM::VAL_TRAPPING_BLACK_ONLY)});
  RecordedRangeHandler oHandler;
  const MediaSizeRangeCondition oRange = Range(oHandler, 1000, 5000);
  // Adding the constraint specializes the condition it holds, which registers it with the handler
  // and computes its set. The condition oRange passed in is left as it was.
  ConstraintMkII* poFirst = o.Add(enginetest::kMediaCol, Condition(oRange));
  // Asserted because the next line reads the first entry.
  ASSERT_EQ(oHandler.vComputedFor.size(), 1u);
  EXPECT_TRUE(oHandler.vComputedFor[0] == kSizeOptionOfMediaCol);
  EXPECT_EQ(oHandler.GetNumberOfRegisteredConditions(), 1u);
  // The cast is unchecked and relies on the target being the range condition just added.
  auto& roFirst = static_cast<MediaSizeRangeCondition&>(*poFirst->GetTargetCondition());
  EXPECT_TRUE(*roFirst.GetValSet() == ValSet(DM::VAL_TRAPPING_OFF));
  EXPECT_EQ(oRange.GetValSet()->GetSize(), 0u) << "the definition's condition stays unspecialized";

  // An equal condition shares the set; another range gets its own.
  ConstraintMkII* poSecond = o.Add(enginetest::kMediaCol, Condition(Range(oHandler, 1000, 5000)));
  auto& roSecond = static_cast<MediaSizeRangeCondition&>(*poSecond->GetTargetCondition());
  // Compares addresses and not contents: both conditions must hold the very same set, or a later
  // update would not reach them both.
  EXPECT_EQ(roSecond.GetValSet().get(), roFirst.GetValSet().get());
  // A minimum of 2000 instead of 1000 makes another key, so a second set is computed. Three
  // conditions have been added by now, but the equal pair counts as one registration.
  o.Add(enginetest::kMediaCol, Condition(Range(oHandler, 2000, 5000)));
  EXPECT_EQ(oHandler.vComputedFor.size(), 2u);
  EXPECT_EQ(oHandler.GetNumberOfRegisteredConditions(), 2u);

  // A fresh unspecialized copy has no set and no feature information, and
  // registers again when specialized.
  const OdqSharedPtr<IConditionMkII> shpoFresh = roFirst.CloneToPreSpecializeState();
  // Refers into the object owned by shpoFresh, which must stay alive while this is used.
  auto& roFresh = static_cast<MediaSizeRangeCondition&>(*shpoFresh);
  EXPECT_EQ(roFresh.GetValSet()->GetSize(), 0u);
  // Returning to the state before specializing drops the set and the feature information; the
  // dimensions and the comparison checked below are kept.
  EXPECT_FALSE(roFresh.GetFeatureInfo());
  EXPECT_TRUE(roFresh.GetMinProcessDimension() == HundredthsOfMm(1000));
  EXPECT_TRUE(roFresh.GetMaxProcessDimension() == HundredthsOfMm(5000));
  EXPECT_EQ(roFresh.GetComparisonEnum(), DM::EQUAL_TO);
  uint32_t uiIndex = 0;
  // Specialized by hand with the first constraint and its feature information. The handler finds
  // an equal registered condition and gives out the set that one uses.
  roFresh.Specialize(poFirst, {roFirst.GetFeatureInfo()}, uiIndex, false);
  EXPECT_EQ(roFresh.GetValSet().get(), roFirst.GetValSet().get());
  EXPECT_EQ(oHandler.vComputedFor.size(), 2u) << "equal to a registered condition: nothing computed";

  // Capabilities of another option change nothing; of this option, the
  // shared sets are recomputed in place.
  oHandler.UpdateRegisteredMediaSizeRangeConditions(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY));
  // The input tray is not the option the registered conditions were computed for, so the count
  // stays at two.
  EXPECT_EQ(oHandler.vComputedFor.size(), 2u);
  oHandler.UpdateRegisteredMediaSizeRangeConditions(kSizeOptionOfMediaCol);
  // Both registered sets are recomputed, one for each range, which takes the count from two to
  // four.
  EXPECT_EQ(oHandler.vComputedFor.size(), 4u);
  // The test has not touched this condition since it was added, yet its set has the new value. The
  // recording handler only adds values, so equality with a single value also shows that the old
  // content was removed before the recomputation.
  EXPECT_TRUE(*roSecond.GetValSet() == ValSet(DM::VAL_TRAPPING_BLACK_ONLY));
}

TEST_F(MediaConditionsTest, TypeConditionsRegisterWithTheirHandler) {
  {
    kindtest::Rig o(kSizeOptionOfMediaCol);
    RecordedTypeHandler oHandler;
    // Two equal conditions are added, and the checks below expect one computation and one
    // registration for the pair.
    for (int i = 0; i < 2; ++i)
      o.Add(enginetest::kMediaCol,
            Condition(MediaSizeTypeCondition(kSizeFeature, DM::EQUAL_TO, DM::PAGE_SIZE_TYPE_ANY_CUSTOM,
                                             oHandler, ConditionOptions())));
    EXPECT_EQ(oHandler.vComputedFor.size(), 1u);
    EXPECT_EQ(oHandler.GetNumberOfRegisteredConditions(), 1u);
    oHandler.UpdateRegisteredMediaSizeTypeConditions(kSizeOptionOfMediaCol);
    // Only one condition is registered, so the update adds a single computation, although two
    // constraints use the set.
    EXPECT_EQ(oHandler.vComputedFor.size(), 2u);
  }
}

}  // namespace

namespace {

// Conditions on items of one list name one media size option.
TEST_F(MediaConditionsTest, TypeConditionsOnListItemsNameTheFirstItemsOption) {
  // Builds the path to the media size option inside one item of the page overrides list, so two
  // results differ only in the item index.
  const auto Item = [](unsigned int uiItem) {
    SettingIdentifier oSetting(enginetest::kPageOverrides, uiItem);
    oSetting.PushFeature(DM::FEAT_MEDIA_COL).PushFeature(DM::FEAT_MEDIA_SIZE_OPTION);
    return oSetting;
  };
  // One handler serves both rounds while the rig is new in each, so the computations of both
  // rounds are recorded together.
  RecordedTypeHandler oHandler;
  std::vector<SettingIdentifier> vNamed;
  // Item 2 comes first on purpose: its round has to name item 0 without item 0 having been seen
  // before.
  for (unsigned int uiItem : {2u, 0u}) {
    SCOPED_TRACE(uiItem);
    kindtest::Rig o(Item(uiItem));
    ConstraintMkII* poConstraint =
        o.Add(enginetest::kMediaCol, Condition(MediaSizeTypeCondition(ConstrainableFeature(Item(uiItem)), DM::EQUAL_TO,
                                                                      DM::PAGE_SIZE_TYPE_PRIVATE, oHandler,
                                                                      ConditionOptions())));
    const auto& kroType = static_cast<const MediaSizeTypeCondition&>(*poConstraint->GetTargetCondition());
    ASSERT_TRUE(kroType.GetFeatureInfo());
    // The feature information keeps the item the constraint was written for, here 2 or 0. Only the
    // media size option taken from it is moved to the first item.
    EXPECT_TRUE(kroType.GetFeatureInfo()->GetSettingIdentifier() == Item(uiItem));
    // Stored by value, because the constraint and its condition belong to a rig that ends with
    // this round.
    vNamed.push_back(*kroType.GetMediaSizeOptionFeature());
  }
  ASSERT_EQ(vNamed.size(), 2u);
  EXPECT_TRUE(vNamed[0] == Item(0));
  EXPECT_TRUE(vNamed[1] == Item(0));
  // The first computation came from the round for item 2, so the handler too was asked for the
  // first item's option and not for the one in the constraint.
  EXPECT_TRUE(oHandler.vComputedFor[0] == Item(0));
}

}  // namespace
