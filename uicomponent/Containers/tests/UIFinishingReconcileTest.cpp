// The container's finishing reconciliation, on a model that supports a few
// single choices, the pad-printing and trimming switches and two
// multi-finishing features.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "../../GuiDll/tests/PanelkitTestModel.h"
#include "BooleanFeatureRef.h"
#include "FeatureRef.h"
#include "UIMoleculeContainer.h"

namespace {

using ordantest::F;
using ordantest::V;
namespace DM = DataModelIds;

constexpr int32_t kOneStaple = 317, kTwoStaples = 319, kTwoHoles = 320, kPadStatus = 2321, kNone = 408,
                  kPadDialog = 1123, kTrimDialog = 1120, kMultiStaple = 327, kMultiPunch = 328, kBooklet = 410;

class FinishingSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oList;
    for (int32_t i : {kOneStaple, kTwoStaples, kTwoHoles, kPadStatus, kNone, kPadDialog, kTrimDialog, kMultiStaple, kMultiPunch})
      oList.AddFeature(F(i));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oList, true);
    const std::map<int32_t, std::vector<int32_t>> kmapValues = {{kOneStaple, {8023, 8024}}, {kTwoStaples, {8031, 8032}},
                                                                {kTwoHoles, {8035, 8036}},  {kPadStatus, {10572, 10573}},
                                                                {kMultiStaple, {8052, 8053}}, {kMultiPunch, {8055, 8056}}};
    for (const auto& kr : kmapValues) {
      std::vector<ValueId> v;
      for (int32_t i : kr.second) v.push_back(ValueId(V(i)));
      roCaps.AddOptionsCapability(SettingIdentifier(F(kr.first)), v, true);
    }
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

TEST(UIFinishingReconcileTest, SingleChoicesGiveWayAsPadTrimAndMultiFinishingDecide) {
  struct Case {
    const char* pszName;
    bool fPad;
    bool fTrim;
    int32_t iPadStatus;  // 0: left unspecified
    bool fTwoMulti;
    bool fForceReset;
    bool fMultiRule;
    bool fCleared;
    bool fNoneSet;
  } const kaCases[] = {
      {"pad dialog on, pad printing disabled", true, false, 10572, false, false, false, true, true},
      {"nothing asks", false, false, 10573, false, false, false, false, false},
      {"forced reset without pad or trim", false, false, 0, false, true, false, true, false},
      {"forced reset with the pad dialog on", true, false, 10573, false, true, false, false, false},
      {"trimming on without its value", false, true, 0, false, false, false, true, true},
      {"two multi-finishing choices, pad printing enabled", false, false, 10573, true, false, false, true, false},
      {"two multi-finishing choices, pad status unspecified", false, false, 0, true, false, false, false, false},
      {"the multi rule alone, pad off", false, false, 10573, false, false, true, true, false},
      {"the multi rule alone, pad on", true, false, 10573, false, false, true, false, false},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    paneltest::UiModelFixture oFixture;
    FinishingSource oSource;
    DataModelManager& ro = oFixture.Build({&oSource});
    auto SetOption = [&](int32_t iFeature, int32_t iValue) {
      ro.GetOptionFeature(SettingIdentifier(F(iFeature))).SetValue(ValueId(V(iValue)), true, false);
    };
    SetOption(kOneStaple, 8023);
    SetOption(kTwoStaples, 8031);
    SetOption(kTwoHoles, 8035);
    if (k.iPadStatus != 0) SetOption(kPadStatus, k.iPadStatus);
    if (k.fTwoMulti) {
      SetOption(kMultiStaple, 8052);
      SetOption(kMultiPunch, 8055);
    }
    ro.GetBooleanFeature(SettingIdentifier(F(kPadDialog))).SetValue(k.fPad);
    ro.GetBooleanFeature(SettingIdentifier(F(kTrimDialog))).SetValue(k.fTrim);
    UIMoleculeContainer oContainer(&ro, nullptr, nullptr, nullptr, ro.GetFeatures(), &oFixture.Product(), 0);
    oContainer.reconcileFinishingSelections(SettingIdentifier(F(kOneStaple)), k.fForceReset, k.fMultiRule);
    auto Specified = [&](int32_t iFeature) { return ro.GetFeature(SettingIdentifier(F(iFeature)))->IsSpecified(); };
    EXPECT_TRUE(Specified(kOneStaple)) << "the changed choice stays";
    EXPECT_EQ(Specified(kTwoStaples), !k.fCleared);
    EXPECT_EQ(Specified(kTwoHoles), !k.fCleared);
    bool fNone = false;
    ro.GetBooleanFeature(SettingIdentifier(F(kNone))).GetValue(fNone, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(fNone, k.fNoneSet);
    EXPECT_FALSE(ro.IsFeatureSupported(SettingIdentifier(F(kBooklet)), true)) << "an unsupported choice is never touched";
  }
}

}  // namespace
