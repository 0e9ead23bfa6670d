// The dialogs of options open through the event processor: the robot
// answers the real dialog of the definition that the option names.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DialogRobot.h"
#include "IComboListControl.h"
#include "PickOneTestPage.h"
#include "UICheckBoxControl.h"
#include "UICheckBoxMolecule.h"
#include "UIComboBoxMolecule.h"
#include "UIDescriptors.h"
#include "UIRadioBaseMolecule.h"
#include "UIRadioButtonControl.h"
#include "UiHotKeys.h"

namespace DM = DataModelIds;

namespace {

using namespace pickonetest;

constexpr int32_t kRangeDialog = 231;  // "Value Out of Range": a plain OK dialog of the definition

// The text field carries a bare pointer. The callers here pass string literals, which live as long
// as the program.
UITextField Text(const char16_t* psz) { return reinterpret_cast<UITextField>(psz); }

// Action and parameter default to 0, an option that opens nothing. The options can share one label
// because the tests choose them by position.
UIOptionDataRecord Option(int32_t iValue, int iAction = 0, int iParameter = 0) {
  return UIOptionDataRecord{iValue, Text(u"Choice"), iAction, iParameter, 0, 0, 0};
}

// One control of the kind (1 combo, 3 radio buttons, 6 check box) in a molecule of the kind.
struct Definition {
  // The options are moved into the member first and the count is taken from the member, since v is
  // left moved-from. The records then keep vOptions.data(), so the vector must not change size
  // afterwards.
  Definition(int iMolecule, int iControl, int32_t iFeature, std::vector<UIOptionDataRecord> v) : vOptions(std::move(v)) {
    const auto kc = static_cast<int32_t>(vOptions.size());
    oCombo = UIComboRecord{vOptions.data(), kc, 0, 0, 0, 0};
    oRadio = UIRadioRecord{vOptions.data(), kc, 10, 2, 0, 0, 0, 0};
    oCheck = UICheckRecord{vOptions.data(), kc, Text(u"Booklet"), 0, 0, 0, 0, 0, 0, 0};
    // Kinds other than 1 and 3 fall through to the check box record. The casts to const void* give
    // the branches a common type.
    const void* kp = iControl == 1 ? static_cast<const void*>(&oCombo) : iControl == 3 ? static_cast<const void*>(&oRadio)
                                                                                         : &oCheck;
    // The control record holds an untyped pointer, so the control kind and the record it points to
    // have to agree.
    aControls[0] = UIControlRecord{iControl, static_cast<UIFeatureReference>(iFeature), kp};
    oMolecule = UIMoleculeRecord{iMolecule, 6, 0, 1, 0, 0, 0, aControls, 1, nullptr, 0, nullptr};
    apoData = std::make_unique<UIMoleculeData>(&oMolecule);
  }
  std::vector<UIOptionDataRecord> vOptions;
  UIComboRecord oCombo{};
  UIRadioRecord oRadio{};
  UICheckRecord oCheck{};
  UIControlRecord aControls[1]{};
  UIMoleculeRecord oMolecule{};
  std::unique_ptr<UIMoleculeData> apoData;
};

// The value must change in all four cases; only the number of dialogs differs. That separates
// making the choice from opening its dialog.
TEST(UIPickOneMoleculeDialogsTest, AComboOpensTheOptionsDialogAfterAMouseChoiceOnly) {
  struct Case {
    int iAction;
    bool fMouse;
    int iShown;
  };
  // 27 opens, 29 opens unless the user asked not to be shown it again; the keyboard opens nothing.
  for (const Case& k : {Case{27, true, 1}, Case{29, true, 1}, Case{27, false, 0}, Case{0, true, 0}}) {
    SCOPED_TRACE(testing::Message() << k.iAction << " " << k.fMouse);
    PickOneFixture oFixture;
    Definition oDef(
        5, 1, DM::FEAT_SIDES,
        {Option(DM::VAL_SIDES_ONE_SIDED), Option(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, k.iAction, kRangeDialog)});
    // Uses initWithDialogs, so that the option's action reaches the fixture's dialogs and can be
    // answered and counted there.
    UIComboBoxMolecule oCombo(oFixture.initWithDialogs(*oDef.apoData));
    oFixture.show(oCombo);
    // The answer is prepared before the choice, because the dialog comes up while the choice is
    // being handled and is already counted when the robot returns.
    oFixture.dialogs().Answer({}, true);
    HWND hwndPage = oFixture.page().hwnd();
    const int kiId = oCombo.getSelectedControlId(hwndPage);
    plat::DialogRobot oRobot;
    // Both ways end on entry 1: the robot picks it by index, and the down key moves there from
    // entry 0.
    if (k.fMouse)
      ASSERT_TRUE(oRobot.Pick(hwndPage, kiId, 1));
    else
      SendMessageW(GetDlgItem(hwndPage, kiId), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    EXPECT_EQ(oFixture.dialogs().m_cShown, k.iShown);
    // The caption is compared only when a dialog was expected, since otherwise there is none to
    // compare.
    if (k.iShown != 0) {
      EXPECT_EQ(oFixture.dialogs().m_strCaption, u"Value Out of Range");
    }
    oCombo.deactivate();
  }
}

TEST(UIPickOneMoleculeDialogsTest, ARadioButtonOpensItsOptionsDialog) {
  PickOneFixture oFixture;
  Definition oDef(202, 3, DM::FEAT_SIDES,
                  {Option(DM::VAL_SIDES_ONE_SIDED), Option(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, 27, kRangeDialog)});
  UIRadioButtonMolecule oRadio(oFixture.initWithDialogs(*oDef.apoData));
  oFixture.show(oRadio);
  oFixture.dialogs().Answer({}, true);
  plat::DialogRobot oRobot;
  // Both buttons are indexed below, so a wrong number of them has to end the test here.
  ASSERT_EQ(oRadio.getButtons().size(), 2u);
  // The button without an action goes first. The count is still 0 after it, so the 1 seen later
  // belongs to the second button.
  ASSERT_TRUE(oRobot.Click(oFixture.page().hwnd(), oRadio.getButtons()[0]->getId()));
  EXPECT_EQ(oFixture.dialogs().m_cShown, 0) << "an option without action";
  ASSERT_TRUE(oRobot.Click(oFixture.page().hwnd(), oRadio.getButtons()[1]->getId()));
  EXPECT_EQ(oFixture.dialogs().m_cShown, 1);
  EXPECT_EQ(oFixture.dialogs().m_strCaption, u"Value Out of Range");
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  oRadio.deactivate();
}

// The first option stands for the empty box and the second for the marked one. The dialog belongs
// to the second, so a single click on the empty box brings it up.
TEST(UIPickOneMoleculeDialogsTest, ACheckBoxsDialogConfirmsOrDeclinesTheMark) {
  struct Case {
    bool fOk;
    int32_t iExpected;
  };
  // With OK the two-sided value stands. When the dialog is declined the feature must end at
  // one-sided, although the box was clicked.
  for (const Case& k : {Case{true, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE}, Case{false, DM::VAL_SIDES_ONE_SIDED}}) {
    SCOPED_TRACE(k.fOk);
    PickOneFixture oFixture;
    Definition oDef(201, 6, DM::FEAT_SIDES,
                    {Option(DM::VAL_SIDES_ONE_SIDED), Option(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, 27, kRangeDialog)});
    UICheckBoxMolecule oCheck(oFixture.initWithDialogs(*oDef.apoData));
    oFixture.show(oCheck);
    oFixture.dialogs().Answer({}, k.fOk);
    plat::DialogRobot oRobot;
    ASSERT_TRUE(oRobot.Click(oFixture.page().hwnd(), oCheck.getCheckBox()->getId()));
    EXPECT_EQ(oFixture.dialogs().m_cShown, 1);
    EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), k.iExpected);
    // The mark is read from the window itself, so a declined dialog that restored the value but
    // left the box checked would be caught.
    EXPECT_EQ(SendMessageW(oCheck.getCheckBox()->getHwnd(), BM_GETCHECK, 0, 0),
              k.iExpected == DM::VAL_SIDES_TWO_SIDED_LONG_EDGE ? BST_CHECKED : BST_UNCHECKED);
    oCheck.deactivate();
  }
}

// Action 57 names no dialog; its effect is an event in the model. Unlike the dialog of action 27,
// it must also follow a choice made with the keyboard.
TEST(UIPickOneMoleculeDialogsTest, ATrayInUseOptionAsksTheModelAfterAMouseOrAKeyboardChoice) {
  constexpr int32_t kTrayInUseEvent = 21123;
  for (const bool kfMouse : {true, false}) {
    SCOPED_TRACE(kfMouse);
    PickOneFixture oFixture;
    Definition oDef(5, 1, DM::FEAT_SIDES,
                    {Option(DM::VAL_SIDES_ONE_SIDED), Option(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, 57)});
    UIComboBoxMolecule oCombo(oFixture.initWithDialogs(*oDef.apoData));
    oFixture.show(oCombo);
    HWND hwndPage = oFixture.page().hwnd();
    const int kiId = oCombo.getSelectedControlId(hwndPage);
    // The count is taken after the molecule is shown, so events from setting up the page do not
    // matter and only the one caused by the choice is measured.
    const int kiBefore = oFixture.eventCount(kTrayInUseEvent);
    plat::DialogRobot oRobot;
    if (kfMouse)
      ASSERT_TRUE(oRobot.Pick(hwndPage, kiId, 1));
    else
      SendMessageW(GetDlgItem(hwndPage, kiId), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    EXPECT_EQ(oFixture.eventCount(kTrayInUseEvent) - kiBefore, 1);
    oCombo.deactivate();
  }
}

}  // namespace
