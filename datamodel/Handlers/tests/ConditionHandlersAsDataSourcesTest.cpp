// The media-size condition handlers as data sources of a model: they watch
// the supported media sizes of every "media-col" and recompute the sets of
// the conditions on the option that changed.
#include <gtest/gtest.h>

#include <vector>

#include "../../../constraintengine/tests/FeatureKindRig.h"
#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "MediaSizeRangeCondition.h"
#include "MediaSizeRangeConditionHandler.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "ValSet.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;

const SettingIdentifier kHandledSizeOption(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);

// Counts the computations of the sets.
class CountingRangeHandler : public MediaSizeRangeConditionHandler {
 public:
  std::vector<SettingIdentifier> vComputedFor;

 protected:
  void ComputeValueSet(const SettingIdentifier& kroOption, const MediaSizeRangeCondition&, ValSet& roValues) override {
    vComputedFor.push_back(kroOption);
    roValues.Add(ValueId(DM::VAL_TRAPPING_OFF));
  }
};

TEST(ConditionHandlersAsDataSourcesTest, ASupportedSizesChangeOfTheOptionRecomputesItsConditions) {
  kindtest::Rig oRig(kHandledSizeOption);
  CountingRangeHandler oHandler;
  const Dimension koMm(100, Dimension::UNITS_HUNDREDTHS_OF_MMS);
  oRig.Add(enginetest::kMediaCol,
           Condition(MediaSizeRangeCondition(ConstrainableFeature(kHandledSizeOption), DM::EQUAL_TO, koMm,
                                             koMm, koMm, koMm, oHandler, ConditionOptions())));
  ASSERT_EQ(oHandler.vComputedFor.size(), 1u);

  CapabilitiesTestModel oModel;
  portiontests::PortionTestIntegrator oIntegrator(oModel);
  oHandler.RegisterForIntegrateSourceDataChanges(oModel);
  oHandler.IntegrateSourceData(oIntegrator);

  struct Step {
    SettingIdentifier oOption;
    size_t cComputations;
  } kaSteps[] = {
      // Another option of the same collection: nothing to recompute.
      {SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), 1u},
      {kHandledSizeOption, 2u},
  };
  for (const Step& s : kaSteps) {
    SCOPED_TRACE(recordedreports::Narrow(recordedreports::Str(s.oOption.GetDumpDisplayString())));
    oModel.m_oCapabilities.AddOptionsCapability(
        s.oOption, {ValueId(DM::VAL_TRAPPING_OFF), ValueId(DM::VAL_TRAPPING_BLACK_ONLY)}, false);
    oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(oHandler.vComputedFor.size(), s.cComputations);
  }
}

}  // namespace
