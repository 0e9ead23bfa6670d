// The stored-job features print-with declares while the model integrates.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../datamodel/Handlers/tests/PortionTestIntegrator.h"
#include "FeatureNumbers.h"
#include "PrintWith.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;

using ordantest::kJobPrintWithSavedJobs;
constexpr int32_t kPersonalSavedJobs = 461;
constexpr int32_t kSharedSavedJobs = 462;
constexpr int32_t kSavedJobKey = 464;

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
    EXPECT_EQ(portiontests::SupportedFeatures(oModel, SettingIdentifier()), vRoot);
    for (int32_t iList : {kPersonalSavedJobs, kSharedSavedJobs}) {
      EXPECT_EQ(portiontests::SupportedFeatures(oModel, SettingIdentifier(static_cast<DM::tagFeatureEnum>(iList))),
                fSupported ? std::vector<int32_t>{kSavedJobKey} : std::vector<int32_t>{});
    }
    EXPECT_TRUE(oPrintWith.GetSharedJobs().empty());
    EXPECT_TRUE(oPrintWith.GetPersonalJobs().empty());
  }
}

}  // namespace
