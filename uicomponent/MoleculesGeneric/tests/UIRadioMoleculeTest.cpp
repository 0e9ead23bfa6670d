/*
 * Exercises groups of radio buttons over one feature, both as plain buttons and as push buttons.
 * RadioDefinition supplies the descriptor records, the fixture supplies the page and the model,
 * and Checks reads the marks back as a vector to compare. The tests drive the group from both
 * ends: a click or a cycle must reach the model, and a value set in the model must reach the
 * marks. An enumerated feature and a Boolean one are both covered, since a Boolean group treats
 * its options differently.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DialogRobot.h"
#include "PickOneTestPage.h"
#include "UIDescriptors.h"
#include "UIRadioBaseMolecule.h"
#include "UIRadioButtonControl.h"
#include "UiListNotifications.h"

namespace DM = DataModelIds;

namespace {

using namespace pickonetest;

// A radio molecule (button kind 202 with control kind 3, push kind 204 with
// control kind 4) over one feature with the given options.
struct RadioDefinition {
  // The records hold addresses of this object's own members, so it must not be moved once built,
  // and vOptions must be complete before data() is taken. The control kind follows from the
  // molecule kind: 204 gives 4, 203 gives 5 and anything else gives 3.
  RadioDefinition(int32_t iFeature, std::vector<int32_t> viValues, int iMolecule = 202, int iPushWidth = 0) {
    for (int32_t i : viValues) vOptions.push_back(UIOptionDataRecord{i, reinterpret_cast<UITextField>(u"Choice"), 0, 0, 0, 0, 0});
    oRadio = UIRadioRecord{vOptions.data(), static_cast<int32_t>(vOptions.size()), 10, 2, 0, 0, iPushWidth, 0};
    aControls[0] = UIControlRecord{iMolecule == 204 ? 4 : iMolecule == 203 ? 5 : 3,
                                   static_cast<UIFeatureReference>(iFeature), &oRadio};
    oMolecule = UIMoleculeRecord{iMolecule, 6, 0, 1, 0, 0, 0, aControls, 1, nullptr, 0, nullptr};
    apoData = std::make_unique<UIMoleculeData>(&oMolecule);
  }
  std::vector<UIOptionDataRecord> vOptions;
  UIRadioRecord oRadio{};
  UIControlRecord aControls[1]{};
  UIMoleculeRecord oMolecule{};
  std::unique_ptr<UIMoleculeData> apoData;
};

// The entries follow the order of getButtons(), which leaves out options that are not offered, so
// an index here is a button's index and not always an option's.
std::vector<bool> Checks(UIRadioBaseMolecule& ro) {
  std::vector<bool> v;
  for (UIRadioButtonControl* p : ro.getButtons()) v.push_back(p->isChecked());
  return v;
}

TEST(UIRadioMoleculeTest, AValueNoVisibleButtonCarriesUnchecksEveryButton) {
  PickOneFixture oFixture;
  RadioDefinition oDef(DM::FEAT_SIDES, {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE});
  UIRadioButtonMolecule oRadio(oFixture.init(*oDef.apoData));
  oFixture.show(oRadio);
  EXPECT_EQ(Checks(oRadio), (std::vector<bool>{true, false}));
  // The short edge is not among the two options, so no button may keep its mark; the long edge set
  // next shows that the group recovers from having none.
  oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  EXPECT_EQ(Checks(oRadio), (std::vector<bool>{false, false}));
  oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  EXPECT_EQ(Checks(oRadio), (std::vector<bool>{false, true}));
  oRadio.deactivate();
}

TEST(UIRadioMoleculeTest, AClickWritesTheButtonsValueAndAThirdButtonOfABooleanGroupWritesNothing) {
  PickOneFixture oFixture;
  RadioDefinition oDef(DM::FEAT_BOOKLET, {0, 1, 2});
  UIRadioButtonMolecule oRadio(oFixture.init(*oDef.apoData));
  // Three options are defined, but the third adds nothing to the height: two buttons of 10 and one
  // gap of 2 make 22.
  EXPECT_EQ(oRadio.getSize().cy, 2 * 10 + 2) << "the height of two buttons";
  oFixture.show(oRadio);
  ASSERT_EQ(oRadio.getButtons().size(), 3u);
  plat::DialogRobot oRobot;
  HWND hwndPage = oFixture.page().hwnd();
  struct Step {
    size_t iButton;
    bool fExpected;
  };
  // Button 2 is clicked once after true and once after false. The value stays as it was both
  // times, which shows that the button writes nothing rather than a fixed value.
  for (const Step& k : {Step{1, true}, Step{2, true}, Step{0, false}, Step{2, false}}) {
    SCOPED_TRACE(k.iButton);
    ASSERT_TRUE(oRobot.Click(hwndPage, oRadio.getButtons()[k.iButton]->getId()));
    // Starting from the opposite of the expected value makes the check fail if GetValue leaves f
    // untouched.
    bool f = !k.fExpected;
    oFixture.model()
        .GetBooleanFeature(SettingIdentifier(DM::FEAT_BOOKLET))
        .GetValue(f, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(f, k.fExpected);
  }
  oRadio.deactivate();
}

// A Boolean group follows a value set elsewhere: its buttons show the
// model's value, so a later click cannot flip what the user did not mean.
TEST(UIRadioMoleculeTest, ABooleanGroupFollowsAModelChange) {
  PickOneFixture oFixture;
  RadioDefinition oDef(DM::FEAT_BOOKLET, {0, 1});
  UIRadioButtonMolecule oRadio(oFixture.init(*oDef.apoData));
  oFixture.show(oRadio);
  ASSERT_EQ(oRadio.getButtons().size(), 2u);
  // Going to true, back to false and to true again tests both directions. Button 0 stands for
  // false and button 1 for true, so true gives the marks {false, true}.
  for (bool f : {true, false, true}) {
    SCOPED_TRACE(f);
    oFixture.booklet(f);
    EXPECT_EQ(Checks(oRadio), (std::vector<bool>{!f, f}));
  }
  oRadio.deactivate();
}

TEST(UIRadioMoleculeTest, ACustomColorCorrectionOptionMakesItAndEveryLaterButtonNineWide) {
  PickOneFixture oFixture;
  RadioDefinition oDef(DM::FEAT_BOOKLET, {0, 6087, 1});
  UIRadioButtonMolecule oRadio(oFixture.init(*oDef.apoData));
  oFixture.show(oRadio, 120);
  std::vector<LONG> v;
  for (UIRadioButtonControl* p : oRadio.getButtons()) v.push_back(p->getDimensionInDialogUnits().cx);
  // Option 6087 is second in the list: the button before it keeps 117 of the 120 units, while the
  // button of 6087 and the one after it get 9.
  EXPECT_EQ(v, (std::vector<LONG>{117, 9, 9}));
  oRadio.deactivate();
}

TEST(UIRadioMoleculeTest, PushButtonsOfWidthMinusOneTakeAQuarterEachAndAHiddenEntryLeavesItsQuarterEmpty) {
  PickOneFixture oFixture;
  RadioDefinition oDef(
      DM::FEAT_HIGHLIGHT_MAP_COLOR,
      {DM::VAL_HIGHLIGHT_MAP_COLOR_RED, 5804 /* magenta: not offered */, DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN, DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE}, 204, -1);
  UIRadioPushButtonMolecule oPush(oFixture.init(*oDef.apoData));
  EXPECT_EQ(oPush.getSize().cy, 13);
  oFixture.show(oPush, 200);
  std::vector<LONG> vx, vcx;
  for (UIRadioButtonControl* p : oPush.getButtons()) {
    vx.push_back(p->getLocationInDialogUnits().x);
    vcx.push_back(p->getDimensionInDialogUnits().cx);
  }
  // A width of 200 gives quarters of 50, starting at 10, 60, 110 and 160. The second option is not
  // offered, so nothing stands at 60 and the later buttons do not move up.
  EXPECT_EQ(vx, (std::vector<LONG>{10, 110, 160}));
  EXPECT_EQ(vcx, (std::vector<LONG>{50, 50, 50}));
  EXPECT_NE(oPush.getButtons()[0]->getHwnd(), nullptr);
  EXPECT_TRUE((GetWindowLongW(oPush.getButtons()[0]->getHwnd(), GWL_STYLE) & BS_PUSHLIKE) != 0);
  oPush.deactivate();
}

TEST(UIRadioMoleculeTest, APictureClickStepsToTheNextEnabledButtonAndWithNoneRewritesTheCurrentChoice) {
  PickOneFixture oFixture;
  RadioDefinition oDef(DM::FEAT_SIDES,
                       {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE});
  UIRadioButtonMolecule oRadio(oFixture.init(*oDef.apoData));
  oFixture.show(oRadio);
  HWND hwndPage = oFixture.page().hwnd();
  oRadio.cycleSelection(hwndPage);
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  oFixture.booklet(true);  // short-edge disabled: passed over
  // From button 1 the next candidate is the disabled button 2, so the search wraps round to button
  // 0.
  oRadio.cycleSelection(hwndPage);
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_ONE_SIDED);
  EXPECT_FALSE(IsWindowEnabled(oRadio.getButtons()[2]->getHwnd()));
  // With all buttons disabled there is nothing to step to, so both the value and the marks must
  // stay as they are.
  oRadio.enableControls(false);
  oRadio.cycleSelection(hwndPage);
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_ONE_SIDED);
  EXPECT_EQ(Checks(oRadio), (std::vector<bool>{true, false, false}));
  oRadio.deactivate();
}

TEST(UIRadioMoleculeTest, SetSelectedIndexAtOrPastTheNumberOfButtonsDoesNothing) {
  PickOneFixture oFixture;
  RadioDefinition oDef(DM::FEAT_SIDES, {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE});
  UIRadioButtonMolecule oRadio(oFixture.init(*oDef.apoData));
  oFixture.show(oRadio);
  // With two buttons, 2 is the first index past the end; a negative index must be ignored as well.
  for (int i : {2, 3, -1}) {
    SCOPED_TRACE(i);
    oRadio.setSelectedIndex(i);
    EXPECT_EQ(Checks(oRadio), (std::vector<bool>{true, false}));
  }
  // The call does not clear the mark of button 0, so a caller that wants a single mark has to
  // clear the others itself.
  oRadio.setSelectedIndex(1);
  EXPECT_EQ(Checks(oRadio), (std::vector<bool>{true, true})) << "only the index's mark is set";
  oRadio.deactivate();
}

}  // namespace

namespace {

TEST(UIRadioMoleculeTest, ABooleanGroupsCurrentOptionValueIsUnspecifiedAndNoValueIsRestricted) {
  PickOneFixture oFixture;
  RadioDefinition oDef(DM::FEAT_BOOKLET, {0, 1});
  // The group is constructed but never shown, so these answers must not depend on its windows.
  UIRadioButtonMolecule oRadio(oFixture.init(*oDef.apoData));
  EXPECT_EQ(oRadio.getCurrentValueEnum(), static_cast<int>(DM::VAL_UNSPECIFIED));
  for (int i : {0, 1, 5001}) EXPECT_FALSE(oRadio.optionIsRestricted(i)) << i;
  EXPECT_EQ(oRadio.needsToExist(), 1);
}

}  // namespace
