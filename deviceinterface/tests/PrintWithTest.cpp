// The stored-job features print-with declares while the model integrates.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../datamodel/Handlers/tests/PortionTestIntegrator.h"
#include "ListOfFeaturesSettingsReference.h"
#include "PrintWith.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using capabilitiestests::Cap;

constexpr DM::tagFeatureEnum kJobPrintWithSavedJobs = static_cast<DM::tagFeatureEnum>(636);
constexpr int32_t kPersonalSavedJobs = 461;
constexpr int32_t kSharedSavedJobs = 462;
constexpr int32_t kSavedJobKey = 464;

std::vector<int32_t> Supported(CapabilitiesTestModel& roModel, const SettingIdentifier& kroContext) {
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  std::vector<FeatureId> vFeatures;
  ListOfFeaturesSettingsReference oList =
      roModel.Capabilities().GetListOfFeatureValues(Cap(kroContext, DM::CAPTYPE_SUPPORTED_FEATURES), eState);
  if (eState == Settings::SSET_SPECIFIED) oList.GetVectorOfFeatures(vFeatures);
  std::vector<int32_t> vNumbers;
  for (const FeatureId& kroFeature : vFeatures) vNumbers.push_back(kroFeature.GetFeatureEnum());
  std::sort(vNumbers.begin(), vNumbers.end());
  return vNumbers;
}

TEST(PrintWithTest, TheStoredJobListsAreDeclaredOnlyWhenPrintWithIsSupported) {
  for (bool fSupported : {false, true}) {
    SCOPED_TRACE(fSupported ? "print-with supported" : "print-with not supported");
    CapabilitiesTestModel oModel;
    if (fSupported) capabilitiestests::Support(oModel.Capabilities(), SettingIdentifier(), {kJobPrintWithSavedJobs});
    portiontests::PortionTestIntegrator oIntegrator(oModel);
    PrintWith oPrintWith;
    oPrintWith.IntegrateSourceData(oIntegrator);

    std::vector<int32_t> vRoot{kJobPrintWithSavedJobs, kPersonalSavedJobs, kSharedSavedJobs};
    if (!fSupported) vRoot.clear();
    std::sort(vRoot.begin(), vRoot.end());
    EXPECT_EQ(Supported(oModel, SettingIdentifier()), vRoot);
    for (int32_t iList : {kPersonalSavedJobs, kSharedSavedJobs}) {
      EXPECT_EQ(Supported(oModel, SettingIdentifier(static_cast<DM::tagFeatureEnum>(iList))),
                fSupported ? std::vector<int32_t>{kSavedJobKey} : std::vector<int32_t>{});
    }
    EXPECT_TRUE(oPrintWith.GetSharedJobs().empty());
    EXPECT_TRUE(oPrintWith.GetPersonalJobs().empty());
  }
}

}  // namespace
