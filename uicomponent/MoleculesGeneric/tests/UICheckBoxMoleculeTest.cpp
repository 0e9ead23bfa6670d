#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DialogRobot.h"
#include "FeatureRef.h"
#include "MessageBoxPresenter.h"
#include "PickOneTestPage.h"
#include "UICheckBoxControl.h"
#include "UICheckBoxMolecule.h"
#include "UIDescriptors.h"
#include "UiListNotifications.h"

namespace {

using namespace pickonetest;

// A check box molecule over one feature: its options (unchecked first,
// checked second) with their actions.
struct CheckDefinition {
  CheckDefinition(int32_t iFeature, std::vector<UIOptionDataRecord> v, bool fNoThirdState = false)
      : vOptions(std::move(v)) {
    oCheck = UICheckRecord{vOptions.empty() ? nullptr : vOptions.data(), static_cast<int32_t>(vOptions.size()),
                           reinterpret_cast<UITextField>(u"Booklet"), 0, 0, static_cast<uint8_t>(fNoThirdState), 0, 0, 0, 0};
    aControls[0] = UIControlRecord{6, static_cast<UIFeatureReference>(iFeature), &oCheck};
    oMolecule = UIMoleculeRecord{201, 6, 0, 1, 0, 0, 0, aControls, 1, nullptr, 0, nullptr};
    apoData = std::make_unique<UIMoleculeData>(&oMolecule);
  }
  std::vector<UIOptionDataRecord> vOptions;
  UICheckRecord oCheck{};
  UIControlRecord aControls[1]{};
  UIMoleculeRecord oMolecule{};
  std::unique_ptr<UIMoleculeData> apoData;
};

UIOptionDataRecord CheckOption(int32_t iValue, int iAction = 0) {
  return UIOptionDataRecord{iValue, 0, iAction, 0, 0, 0, 0};
}

LRESULT CheckState(UICheckBoxMolecule& ro) { return SendMessageW(ro.getCheckBox()->getHwnd(), BM_GETCHECK, 0, 0); }

TEST(UICheckBoxMoleculeTest, AValueThatIsNeitherOptionShowsUncheckedAndAClickWritesTheCheckedValue) {
  PickOneFixture oFixture;
  CheckDefinition oDef(kSides, {CheckOption(kOneSided), CheckOption(kLongEdge)});
  UICheckBoxMolecule oCheck(oFixture.init(*oDef.apoData));
  oFixture.set(kSides, kShortEdge);
  oFixture.show(oCheck);
  EXPECT_FALSE(oCheck.isThreeState()) << "sides is required";
  EXPECT_EQ(CheckState(oCheck), BST_UNCHECKED);
  plat::DialogRobot oRobot;
  ASSERT_TRUE(oRobot.Click(oFixture.page().hwnd(), oCheck.getCheckBox()->getId()));
  EXPECT_EQ(oFixture.value(kSides), kLongEdge);
  ASSERT_TRUE(oRobot.Click(oFixture.page().hwnd(), oCheck.getCheckBox()->getId()));
  EXPECT_EQ(oFixture.value(kSides), kOneSided);
  oCheck.deactivate();
}

TEST(UICheckBoxMoleculeTest, ANotRequiredFeatureCyclesUncheckedCheckedIndeterminateAndEndsUnspecified) {
  PickOneFixture oFixture;
  CheckDefinition oDef(kColor, {CheckOption(kRed), CheckOption(kGreen)});
  UICheckBoxMolecule oCheck(oFixture.init(*oDef.apoData));
  oFixture.show(oCheck);
  ASSERT_TRUE(oCheck.isThreeState());
  EXPECT_EQ(CheckState(oCheck), BST_INDETERMINATE) << "no value yet";
  const SettingIdentifier koColor(F(kColor));
  plat::DialogRobot oRobot;
  struct Step {
    LRESULT lShown;
    bool fSpecified;
    int32_t iValue;
  };
  for (const Step& k : {Step{BST_UNCHECKED, true, kRed}, Step{BST_CHECKED, true, kGreen},
                        Step{BST_INDETERMINATE, false, 0}}) {
    SCOPED_TRACE(k.lShown);
    ASSERT_TRUE(oRobot.Click(oFixture.page().hwnd(), oCheck.getCheckBox()->getId()));
    EXPECT_EQ(CheckState(oCheck), k.lShown);
    EXPECT_EQ(oFixture.model().GetFeature(koColor)->IsSpecified(), k.fSpecified);
    if (k.fSpecified) {
      EXPECT_EQ(oFixture.value(kColor), k.iValue);
    }
  }
  oCheck.deactivate();
}

TEST(UICheckBoxMoleculeTest, ConfirmationsAskByActionAndADeclinedOneRestoresTheMark) {
  struct Case {
    int iAction;
    int iAnswer;
    int iBoxes;
    int32_t iExpected;
  };
  // 55 outside secure print shows no box; 53 and 54 ask; Cancel writes nothing.
  for (const Case& k : {Case{55, IDCANCEL, 0, kLongEdge}, Case{53, IDOK, 1, kLongEdge}, Case{53, IDCANCEL, 1, kOneSided},
                        Case{54, IDCANCEL, 1, kOneSided}, Case{0, IDCANCEL, 0, kLongEdge}}) {
    SCOPED_TRACE(testing::Message() << k.iAction << " " << k.iAnswer);
    PickOneFixture oFixture;
    CheckDefinition oDef(kSides, {CheckOption(kOneSided), CheckOption(kLongEdge, k.iAction)});
    UICheckBoxMolecule oCheck(oFixture.init(*oDef.apoData));
    oFixture.show(oCheck);
    int iBoxes = 0;
    plat::MessageBoxPresenter fnOld = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      ++iBoxes;
      EXPECT_EQ(kr.uType & 0xFFu, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));
      return k.iAnswer;
    });
    plat::DialogRobot oRobot;
    oRobot.Click(oFixture.page().hwnd(), oCheck.getCheckBox()->getId());
    plat::SetMessageBoxPresenter(fnOld);
    EXPECT_EQ(iBoxes, k.iBoxes);
    EXPECT_EQ(oFixture.value(kSides), k.iExpected);
    EXPECT_EQ(CheckState(oCheck), k.iExpected == kLongEdge ? BST_CHECKED : BST_UNCHECKED);
    oCheck.deactivate();
  }
}

TEST(UICheckBoxMoleculeTest, AnOptionFeatureNeedsBothValuesOfferedAndAnUnsupportedFeatureNoMolecule) {
  PickOneFixture oFixture;
  CheckDefinition oBoth(kSides, {CheckOption(kOneSided), CheckOption(kLongEdge)});
  CheckDefinition oMissing(kSides, {CheckOption(kOneSided), CheckOption(kImpositionNone)});
  CheckDefinition oUnsupported(673, {CheckOption(6010), CheckOption(6011)});
  EXPECT_EQ(UICheckBoxMolecule(oFixture.init(*oBoth.apoData)).needsToExist(), 1);
  EXPECT_EQ(UICheckBoxMolecule(oFixture.init(*oMissing.apoData)).needsToExist(), 0);
  EXPECT_EQ(UICheckBoxMolecule(oFixture.init(*oUnsupported.apoData)).needsToExist(), 0);
}

}  // namespace
