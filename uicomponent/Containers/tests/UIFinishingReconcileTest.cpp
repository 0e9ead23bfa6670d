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

class FinishingSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oList;
    for (int32_t i : {DM::FEAT_UI_FINSHING_1_STAPLE, DM::FEAT_UI_FINSHING_2_STAPLES,
                      DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, DM::FEAT_PRIV_UI_PAD_PRINT_STATUS,
                      DM::FEAT_UI_FINSHING_NONE, DM::FEAT_FINISHING_PAD_DIALOG,
                      DM::FEAT_FINISHING_TRIMMING_DIALOG, DM::FEAT_UI_FINSHING_MULTI_STAPLE,
                      DM::FEAT_UI_FINSHING_MULTI_PUNCH})
      oList.AddFeature(F(i));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oList, true);
    const std::map<int32_t, std::vector<int32_t>> kmapValues = {
        {DM::FEAT_UI_FINSHING_1_STAPLE, {8023, 8024}},
        {DM::FEAT_UI_FINSHING_2_STAPLES, {8031, 8032}},
        {DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, {8035, 8036}},
        {DM::FEAT_PRIV_UI_PAD_PRINT_STATUS, {10572, 10573}},
        {DM::FEAT_UI_FINSHING_MULTI_STAPLE, {8052, 8053}},
        {DM::FEAT_UI_FINSHING_MULTI_PUNCH, {8055, 8056}}};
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
    SetOption(DM::FEAT_UI_FINSHING_1_STAPLE, DM::VAL_UI_FINSHING_1_STAPLE_20);
    SetOption(DM::FEAT_UI_FINSHING_2_STAPLES, DM::VAL_UI_FINSHING_2_STAPLES_28);
    SetOption(DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, DM::VAL_UI_FINSHING_2_HOLE_PUNCH_93);
    if (k.iPadStatus != 0) SetOption(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS, k.iPadStatus);
    if (k.fTwoMulti) {
      SetOption(DM::FEAT_UI_FINSHING_MULTI_STAPLE, DM::VAL_UI_FINSHING_MULTI_STAPLE_1);
      SetOption(DM::FEAT_UI_FINSHING_MULTI_PUNCH, DM::VAL_UI_FINSHING_MULTI_PUNCH_2);
    }
    ro.GetBooleanFeature(SettingIdentifier(F(DM::FEAT_FINISHING_PAD_DIALOG))).SetValue(k.fPad);
    ro.GetBooleanFeature(SettingIdentifier(F(DM::FEAT_FINISHING_TRIMMING_DIALOG))).SetValue(k.fTrim);
    UIMoleculeContainer oContainer(&ro, nullptr, nullptr, nullptr, ro.GetFeatures(), &oFixture.Product(), 0);
    oContainer.reconcileFinishingSelections(SettingIdentifier(F(DM::FEAT_UI_FINSHING_1_STAPLE)),
                                            k.fForceReset, k.fMultiRule);
    auto Specified = [&](int32_t iFeature) { return ro.GetFeature(SettingIdentifier(F(iFeature)))->IsSpecified(); };
    EXPECT_TRUE(Specified(DM::FEAT_UI_FINSHING_1_STAPLE)) << "the changed choice stays";
    EXPECT_EQ(Specified(DM::FEAT_UI_FINSHING_2_STAPLES), !k.fCleared);
    EXPECT_EQ(Specified(DM::FEAT_UI_FINSHING_2_HOLE_PUNCH), !k.fCleared);
    bool fNone = false;
    ro.GetBooleanFeature(SettingIdentifier(F(DM::FEAT_UI_FINSHING_NONE)))
        .GetValue(fNone, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(fNone, k.fNoneSet);
    EXPECT_FALSE(ro.IsFeatureSupported(SettingIdentifier(F(DM::FEAT_UI_FINSHING_BOOKLET)), true))
        << "an unsupported choice is never touched";
  }
}

}  // namespace
