// The value sets of media-size conditions: the supported sizes within a
// range of dimensions (each bound within half a millimetre, either
// orientation) or of some page-size types, with VAL_UNSPECIFIED and
// Mixed_Sizes by comparison and treatment, kept current as the supported
// sizes of the condition's own option change. Conditions that differ only in
// their comparison keep sets of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../constraintengine/tests/FeatureKindRig.h"
#include "MediaSizeRangeCondition.h"
#include "MediaSizeRangeConditionHandler.h"
#include "MediaSizeTestRig.h"
#include "MediaSizeTypeCondition.h"
#include "MediaSizeTypeConditionHandler.h"
#include "RecordedReports.h"
#include "ValSet.h"

namespace DM = DataModelIds;

namespace mediasizeconditiontests {

using namespace mediasizetests;

const SettingIdentifier kJobSize(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
const SettingIdentifier kCoverSize(DataModelIds::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);

Dimension Mm(double d) { return Dimension(d, Dimension::UNITS_MMS); }

struct ConditionRig : MediaSizeRig {
  ConditionRig() {
    SupportPath(kJobSize);
    SupportPath(kCoverSize);
    m_oRange.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oRange.IntegrateSourceData(m_oIntegrator);
    m_oType.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oType.IntegrateSourceData(m_oIntegrator);
  }
  // A custom size of the full dictionary, sides in millimetres.
  DM::tagValueEnum Size(double dWidth, double dLength, DM::PageSizeTypeEnum eType = DM::PAGE_SIZE_TYPE_ODQ_CUSTOM) {
    const std::string sNarrow = "size " + std::to_string(int(dWidth * 10)) + " " + std::to_string(int(dLength * 10));
    const std::u16string sName(sNarrow.begin(), sNarrow.end());
    return m_oServices
        .AddCustomPageSize(Mm(dWidth), Mm(dLength), CXString(sName.c_str(), static_cast<int>(sName.size())), 0, eType,
                           false)
        .GetValueId()
        .GetValueEnum();
  }
  // Sets the supported sizes of an option, as the device's capabilities change.
  void Offer(const SettingIdentifier& kroOption, const std::vector<DM::tagValueEnum>& kvValues) {
    std::vector<ValueId> v;
    for (DM::tagValueEnum e : kvValues) v.emplace_back(e);
    m_oModel.m_oCapabilities.AddOptionsCapability(kroOption, v, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  const ValSet& RangeSet(kindtest::Rig& roRig, const Dimension& kroMinP, const Dimension& kroMaxP,
                         const Dimension& kroMinC, const Dimension& kroMaxC, DM::tagComparisonEnum eComparison,
                         const ConditionOptions& kroOptions = ConditionOptions()) {
    ConstraintMkII* po = roRig.Add(enginetest::kMediaCol,
                                   Condition(MediaSizeRangeCondition(ConstrainableFeature(roRig.Target()), eComparison,
                                                                     kroMinP, kroMaxP, kroMinC, kroMaxC, m_oRange,
                                                                     kroOptions)));
    return *static_cast<MediaSizeRangeCondition&>(*po->GetTargetCondition()).GetValSet();
  }
  const ValSet& TypeSet(kindtest::Rig& roRig, const MediaSizeTypeCondition::VecPageSizeTypesType& kvTypes,
                        DM::tagComparisonEnum eComparison, const ConditionOptions& kroOptions = ConditionOptions()) {
    ConstraintMkII* po = roRig.Add(
        enginetest::kMediaCol, Condition(MediaSizeTypeCondition(ConstrainableFeature(roRig.Target()), eComparison,
                                                                kvTypes, m_oType, kroOptions)));
    return *static_cast<MediaSizeTypeCondition&>(*po->GetTargetCondition()).GetValSet();
  }

  MediaSizeRangeConditionHandler m_oRange{&m_oServices};
  MediaSizeTypeConditionHandler m_oType{&m_oServices};
};

class MediaSizeConditionHandlersTest : public recordedreports::RecordingTest {};

TEST_F(MediaSizeConditionHandlersTest, ARangeHoldsTheSupportedSizesWithinHalfAMillimetreInEitherOrientation) {
  recordedreports::OnNewThread([] {
    ConditionRig r;
    ASSERT_TRUE(r.RootEntered());
    struct Case {
      const char* pszWhat;
      double dWidth, dLength;
      bool fInPortraitRange;   // 210-216 by 279-356 mm
      bool fInLandscapeRange;  // the same bounds given the other way round
    } kaCases[] = {
        {"209.6 x 297: within half a millimetre of the lower bound", 209.6, 297, true, true},
        {"209.4 x 297: below it", 209.4, 297, false, false},
        {"216.4 x 297: within half a millimetre of the upper bound", 216.4, 297, true, true},
        {"216.6 x 297: above it", 216.6, 297, false, false},
        {"212 x 278.6 and 212 x 356.4: at the cross bounds", 212, 278.6, true, true},
        {"212 x 356.6", 212, 356.6, false, false},
        {"200 x 297", 200, 297, false, false},
    };
    std::vector<DM::tagValueEnum> vOffered{DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER,
                                           DM::VAL_MEDIA_SIZE_OPTION_ISO_A4};
    for (const Case& c : kaCases) vOffered.push_back(r.Size(c.dWidth, c.dLength));
    vOffered.push_back(r.Size(212, 356.4));
    r.Offer(kJobSize, vOffered);

    kindtest::Rig oEngine(kJobSize);
    const ValSet& kroPortrait = r.RangeSet(oEngine, Mm(210), Mm(216), Mm(279), Mm(356), DM::EQUAL_TO);
    const ValSet& kroLandscape = r.RangeSet(oEngine, Mm(279), Mm(356), Mm(210), Mm(216), DM::EQUAL_TO);
    for (size_t i = 0; i < std::size(kaCases); ++i) {
      SCOPED_TRACE(kaCases[i].pszWhat);
      EXPECT_EQ(kroPortrait.Contains(vOffered[4 + i]), kaCases[i].fInPortraitRange);
      EXPECT_EQ(kroLandscape.Contains(vOffered[4 + i]), kaCases[i].fInLandscapeRange);
    }
    for (const ValSet* kp : {&kroPortrait, &kroLandscape}) {
      EXPECT_TRUE(kp->Contains(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
      EXPECT_TRUE(kp->Contains(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4))
          << "297 x 210 lies in the range through the other orientation";
      EXPECT_TRUE(kp->Contains(vOffered.back()));
      EXPECT_FALSE(kp->Contains(DM::VAL_UNSPECIFIED)) << "never taken as a size";
      EXPECT_FALSE(kp->Contains(DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES)) << "never taken as a size";
    }
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
  });
}

TEST_F(MediaSizeConditionHandlersTest, UnspecifiedAndMixedSizesJoinByComparisonAndTreatment) {
  recordedreports::OnNewThread([] {
    ConditionRig r;
    ASSERT_TRUE(r.RootEntered());
    r.Offer(kJobSize, {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4});
    struct Case {
      const char* pszWhat;
      DM::tagComparisonEnum eComparison;
      ConditionOptions oOptions;
      bool fJoin;
    } kaCases[] = {
        {"equal, or unspecified", DM::EQUAL_TO, ConditionOptions(ConditionOptions::OR_VALUE_IS_UNSPECIFIED), true},
        {"equal, and not unspecified", DM::EQUAL_TO, ConditionOptions(ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED),
         false},
        {"equal, no treatment", DM::EQUAL_TO, ConditionOptions(), false},
        {"not equal, or unspecified", DM::NOT_EQUAL_TO, ConditionOptions(ConditionOptions::OR_VALUE_IS_UNSPECIFIED),
         false},
        {"not equal, and not unspecified", DM::NOT_EQUAL_TO,
         ConditionOptions(ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED), true},
        // Specializing fixes a treatment not given: or-unspecified for a
        // not-equal condition over a set without VAL_UNSPECIFIED.
        {"not equal, no treatment", DM::NOT_EQUAL_TO, ConditionOptions(), false},
    };
    kindtest::Rig oEngine(kJobSize);
    std::vector<const ValSet*> vpSets;
    for (const Case& c : kaCases)
      vpSets.push_back(&r.RangeSet(oEngine, Mm(200), Mm(220), Mm(270), Mm(300), c.eComparison, c.oOptions));
    // Before and after the supported sizes change.
    for (const bool kfAfterChange : {false, true}) {
      if (kfAfterChange)
        r.Offer(kJobSize, {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL});
      for (size_t i = 0; i < std::size(kaCases); ++i) {
        SCOPED_TRACE(std::string(kaCases[i].pszWhat) + (kfAfterChange ? ", after a change" : ""));
        EXPECT_EQ(vpSets[i]->Contains(DM::VAL_UNSPECIFIED), kaCases[i].fJoin);
        EXPECT_EQ(vpSets[i]->Contains(DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES), kaCases[i].fJoin);
        EXPECT_TRUE(vpSets[i]->Contains(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
      }
    }
  });
}

// Equal conditions share one set, computed once; conditions that differ
// only in their comparison do not, since the unspecified rule tells them
// apart.
TEST_F(MediaSizeConditionHandlersTest, ConditionsDifferingOnlyInComparisonKeepSetsOfTheirOwn) {
  recordedreports::OnNewThread([] {
    ConditionRig r;
    ASSERT_TRUE(r.RootEntered());
    r.Offer(kJobSize, {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4});
    kindtest::Rig oEngine(kJobSize);
    const ConditionOptions koAndNot(ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED);
    const ValSet& kroEqual = r.RangeSet(oEngine, Mm(200), Mm(220), Mm(270), Mm(300), DM::EQUAL_TO, koAndNot);
    const ValSet& kroNotEqual = r.RangeSet(oEngine, Mm(200), Mm(220), Mm(270), Mm(300), DM::NOT_EQUAL_TO, koAndNot);
    const ValSet& kroEqualAgain = r.RangeSet(oEngine, Mm(200), Mm(220), Mm(270), Mm(300), DM::EQUAL_TO, koAndNot);
    EXPECT_EQ(r.m_oRange.GetNumberOfRegisteredConditions(), 2u);
    EXPECT_EQ(&kroEqualAgain, &kroEqual);
    EXPECT_NE(&kroNotEqual, &kroEqual);
    EXPECT_TRUE(kroEqual == ValSet(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4));
    EXPECT_TRUE(kroNotEqual == ValSet(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_UNSPECIFIED,
                                      DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES));

    const ValSet& kroTypeEqual = r.TypeSet(oEngine, {DM::PAGE_SIZE_TYPE_ODQ_STANDARD}, DM::EQUAL_TO, koAndNot);
    const ValSet& kroTypeNotEqual = r.TypeSet(oEngine, {DM::PAGE_SIZE_TYPE_ODQ_STANDARD}, DM::NOT_EQUAL_TO, koAndNot);
    EXPECT_EQ(r.m_oType.GetNumberOfRegisteredConditions(), 2u);
    EXPECT_TRUE(kroTypeEqual == ValSet(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4));
    EXPECT_TRUE(kroTypeNotEqual == ValSet(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_UNSPECIFIED,
                                          DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES));
  });
}

TEST_F(MediaSizeConditionHandlersTest, TypeConditionsHoldTheSupportedSizesOfTheirTypes) {
  recordedreports::OnNewThread([] {
    ConditionRig r;
    ASSERT_TRUE(r.RootEntered());
    const DM::tagValueEnum keCustom = r.Size(100, 150);
    const DM::tagValueEnum keTransient = r.Size(110, 160, DM::PAGE_SIZE_TYPE_TRANSIENT);
    r.Offer(kJobSize, {DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4,
                       keCustom, keTransient});
    kindtest::Rig oEngine(kJobSize);
    struct Case {
      const char* pszWhat;
      MediaSizeTypeCondition::VecPageSizeTypesType vTypes;
      ValSet oExpected;
    } kaCases[] = {
        {"the maker's standard sizes",
         {DM::PAGE_SIZE_TYPE_ODQ_STANDARD},
         ValSet(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)},
        {"custom and transient", MediaSizeTypeCondition::ExpandPageSizeType(DM::PAGE_SIZE_TYPE_ANY_CUSTOM),
         ValSet(keCustom, keTransient)},
        {"platform forms: none offered", {DM::PAGE_SIZE_TYPE_MS_STANDARD}, ValSet()},
    };
    for (const Case& c : kaCases) {
      SCOPED_TRACE(c.pszWhat);
      EXPECT_TRUE(r.TypeSet(oEngine, c.vTypes, DM::EQUAL_TO) == c.oExpected);
    }
  });
}

TEST_F(MediaSizeConditionHandlersTest, ACapabilityChangeRecomputesTheSetsOfItsOwnOptionOnly) {
  recordedreports::OnNewThread([] {
    ConditionRig r;
    ASSERT_TRUE(r.RootEntered());
    r.Offer(kJobSize, {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER});
    r.Offer(kCoverSize, {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER});
    kindtest::Rig oJob(kJobSize), oCover(kCoverSize);
    const ValSet& kroJob = r.RangeSet(oJob, Mm(200), Mm(220), Mm(270), Mm(300), DM::EQUAL_TO);
    const ValSet& kroCover = r.RangeSet(oCover, Mm(200), Mm(220), Mm(270), Mm(300), DM::EQUAL_TO);
    const ValSet& kroJobType = r.TypeSet(oJob, {DM::PAGE_SIZE_TYPE_ODQ_STANDARD}, DM::EQUAL_TO);
    EXPECT_TRUE(kroJob == ValSet(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));

    r.Offer(kCoverSize, {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4});
    EXPECT_TRUE(kroJob == ValSet(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)) << "another media-col's option";
    EXPECT_TRUE(kroCover == ValSet(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4));
    r.Offer(kJobSize, {DM::VAL_MEDIA_SIZE_OPTION_ISO_A4});
    EXPECT_TRUE(kroJob == ValSet(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4));
    EXPECT_TRUE(kroJobType == ValSet(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4));
  });
}

TEST_F(MediaSizeConditionHandlersTest, WithoutApplicationServicesOneFailedCheckAndNoSizes) {
  recordedreports::OnNewThread([] {
    ConditionRig r;
    ASSERT_TRUE(r.RootEntered());
    r.Offer(kJobSize, {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4});
    MediaSizeRangeConditionHandler oWithout(nullptr);
    oWithout.IntegrateSourceData(r.m_oIntegrator);
    ValSet oValues(DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL);
    recordedreports::ClearReports();
    oWithout.GetSupportedMediaSizesInRange(kJobSize, oValues, Mm(0), Mm(1000), Mm(0), Mm(1000));
    EXPECT_EQ(oValues.GetSize(), 0u);
    EXPECT_EQ(recordedreports::CountReports(u"m_pApplicationFeatureServicesBase"), 1u);
  });
}

}  // namespace mediasizeconditiontests
