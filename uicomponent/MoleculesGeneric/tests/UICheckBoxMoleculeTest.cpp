/*
 * Tests a check box molecule against a settings model: a robot clicks the real control, and the
 * tests read back the feature's value and the control's mark. Each test fills a CheckDefinition,
 * hands its apoData to a PickOneFixture's init and builds the molecule from the result. Where the
 * box is to be clicked, show comes first and deactivate ends the use. Fixture and definition are
 * declared before the molecule, so they are destroyed after it and the records it was built from
 * outlive it.
 */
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

namespace DM = DataModelIds;

namespace {

using namespace pickonetest;

// A check box molecule over one feature: its options (unchecked first,
// checked second) with their actions.
struct CheckDefinition {
  CheckDefinition(int32_t iFeature, std::vector<UIOptionDataRecord> v, bool fNoThirdState = false)
      : vOptions(std::move(v)) {
    // The records point at one another: oCheck at the storage of vOptions, aControls at oCheck,
    // oMolecule at aControls. The object must therefore stay where it was built and vOptions must
    // not grow, or the pointers dangle. With no options the pointer is null and the count 0.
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
  CheckDefinition oDef(DM::FEAT_SIDES,
                       {CheckOption(DM::VAL_SIDES_ONE_SIDED), CheckOption(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)});
  UICheckBoxMolecule oCheck(oFixture.init(*oDef.apoData));
  // The short edge is a sides value that neither option carries, so the mark has to fall back on
  // unchecked.
  oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  oFixture.show(oCheck);
  EXPECT_FALSE(oCheck.isThreeState()) << "sides is required";
  EXPECT_EQ(CheckState(oCheck), BST_UNCHECKED);
  plat::DialogRobot oRobot;
  ASSERT_TRUE(oRobot.Click(oFixture.page().hwnd(), oCheck.getCheckBox()->getId()));
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  // The second click writes the first option's value; the short edge set at the start does not
  // come back.
  ASSERT_TRUE(oRobot.Click(oFixture.page().hwnd(), oCheck.getCheckBox()->getId()));
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_ONE_SIDED);
  oCheck.deactivate();
}

TEST(UICheckBoxMoleculeTest, ANotRequiredFeatureCyclesUncheckedCheckedIndeterminateAndEndsUnspecified) {
  PickOneFixture oFixture;
  CheckDefinition oDef(DM::FEAT_HIGHLIGHT_MAP_COLOR,
                       {CheckOption(DM::VAL_HIGHLIGHT_MAP_COLOR_RED), CheckOption(DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN)});
  UICheckBoxMolecule oCheck(oFixture.init(*oDef.apoData));
  oFixture.show(oCheck);
  ASSERT_TRUE(oCheck.isThreeState());
  EXPECT_EQ(CheckState(oCheck), BST_INDETERMINATE) << "no value yet";
  const SettingIdentifier koColor(DM::FEAT_HIGHLIGHT_MAP_COLOR);
  plat::DialogRobot oRobot;
  struct Step {
    LRESULT lShown;
    bool fSpecified;
    int32_t iValue;
  };
  // Three clicks make one full round from the indeterminate start: red, green, then no value,
  // which shows as indeterminate again.
  for (const Step& k : {Step{BST_UNCHECKED, true, DM::VAL_HIGHLIGHT_MAP_COLOR_RED},
                        Step{BST_CHECKED, true, DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN}, Step{BST_INDETERMINATE, false, 0}}) {
    SCOPED_TRACE(k.lShown);
    ASSERT_TRUE(oRobot.Click(oFixture.page().hwnd(), oCheck.getCheckBox()->getId()));
    EXPECT_EQ(CheckState(oCheck), k.lShown);
    EXPECT_EQ(oFixture.model().GetFeature(koColor)->IsSpecified(), k.fSpecified);
    // The last step leaves the feature unspecified, so there is no chosen value to compare and its
    // 0 is just a filler.
    if (k.fSpecified) {
      EXPECT_EQ(oFixture.value(DM::FEAT_HIGHLIGHT_MAP_COLOR), k.iValue);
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
  for (const Case& k :
       {Case{55, IDCANCEL, 0, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE}, Case{53, IDOK, 1, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE},
        Case{53, IDCANCEL, 1, DM::VAL_SIDES_ONE_SIDED}, Case{54, IDCANCEL, 1, DM::VAL_SIDES_ONE_SIDED},
        Case{0, IDCANCEL, 0, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE}}) {
    SCOPED_TRACE(testing::Message() << k.iAction << " " << k.iAnswer);
    PickOneFixture oFixture;
    CheckDefinition oDef(DM::FEAT_SIDES, {CheckOption(DM::VAL_SIDES_ONE_SIDED),
                                          CheckOption(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, k.iAction)});
    UICheckBoxMolecule oCheck(oFixture.init(*oDef.apoData));
    oFixture.show(oCheck);
    int iBoxes = 0;
    // The presenter answers in place of a real box. It holds iBoxes and k by reference, so it must
    // be taken out again before this pass of the loop ends.
    plat::MessageBoxPresenter fnOld = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      ++iBoxes;
      // The mask keeps the low byte, where the button set and the icon are coded: 0x01 with 0x30
      // gives 0x31. Flags above it are not compared.
      EXPECT_EQ(kr.uType & 0xFFu, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));
      return k.iAnswer;
    });
    plat::DialogRobot oRobot;
    // The result is not asserted: an ASSERT that failed here would return with the presenter still
    // installed. The checks below show what the click did.
    oRobot.Click(oFixture.page().hwnd(), oCheck.getCheckBox()->getId());
    plat::SetMessageBoxPresenter(fnOld);
    EXPECT_EQ(iBoxes, k.iBoxes);
    EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), k.iExpected);
    EXPECT_EQ(CheckState(oCheck), k.iExpected == DM::VAL_SIDES_TWO_SIDED_LONG_EDGE ? BST_CHECKED : BST_UNCHECKED);
    oCheck.deactivate();
  }
}

TEST(UICheckBoxMoleculeTest, AnOptionFeatureNeedsBothValuesOfferedAndAnUnsupportedFeatureNoMolecule) {
  PickOneFixture oFixture;
  CheckDefinition oBoth(DM::FEAT_SIDES,
                        {CheckOption(DM::VAL_SIDES_ONE_SIDED), CheckOption(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)});
  // Sides does not offer the second value, so one of the two marks would have nothing to write.
  CheckDefinition oMissing(DM::FEAT_SIDES,
                           {CheckOption(DM::VAL_SIDES_ONE_SIDED), CheckOption(DM::VAL_IMPOSITION_TEMPLATE_NONE)});
  CheckDefinition oUnsupported(673,
                               {CheckOption(DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_RGB), CheckOption(DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_RGB_GAMMA1)});
  EXPECT_EQ(UICheckBoxMolecule(oFixture.init(*oBoth.apoData)).needsToExist(), 1);
  EXPECT_EQ(UICheckBoxMolecule(oFixture.init(*oMissing.apoData)).needsToExist(), 0);
  EXPECT_EQ(UICheckBoxMolecule(oFixture.init(*oUnsupported.apoData)).needsToExist(), 0);
}

}  // namespace
