/*
 * Checks two radio molecules that compete for the sides feature: the checked one has its combo box
 * child enabled, the other has its child disabled. Alternative builds the descriptor records by
 * hand and wraps them in UIMoleculeData, which the test passes through the fixture to a molecule.
 * The two molecules meet in the fixture's model, where a new value moves the check from one to the
 * other. The definitions are declared before the molecules and so outlive them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DialogRobot.h"
#include "IComboListControl.h"
#include "PickOneTestPage.h"
#include "UIComboBoxMolecule.h"
#include "UIDescriptors.h"
#include "UIPickOneRadioMolecule.h"
#include "UIRadioButtonControl.h"

namespace DM = DataModelIds;

namespace {

using namespace pickonetest;

// An alternative over sides: its radio button and a combo box child with
// the given values.
struct Alternative {
  // The records point at one another by address, from oMolecule down to vOptions, so an
  // Alternative must stay where it was built; a moved one would still point into the old object.
  // vOptions is filled before its data() is taken, because a later push_back could move the array.
  Alternative(const char16_t* pszLabel, std::vector<int32_t> viValues) {
    for (int32_t i : viValues) vOptions.push_back(UIOptionDataRecord{i, 0, 0, 0, 0, 0, 0});
    oLabel = UIOptionDataRecord{0, reinterpret_cast<UITextField>(pszLabel), 0, 0, 0, 0, 0};
    oRadio = UIRadioRecord{&oLabel, 1, 10, 0, 0, 0, 0, 0};
    oRadioControl = UIControlRecord{3, static_cast<UIFeatureReference>(DM::FEAT_SIDES), &oRadio};
    oCombo = UIComboRecord{vOptions.data(), static_cast<int32_t>(vOptions.size()), 0, 0, 0, 0};
    oComboControl = UIControlRecord{1, static_cast<UIFeatureReference>(DM::FEAT_SIDES), &oCombo};
    oChild = UIMoleculeRecord{5, 6, 8, 1, 0, 0, 0, &oComboControl, 1, nullptr, 0, nullptr};
    oMolecule = UIMoleculeRecord{205, 6, 0, 1, 0, 0, 0, &oRadioControl, 1, &oChild, 1, nullptr};
    apoData = std::make_unique<UIMoleculeData>(&oMolecule);
  }
  std::vector<UIOptionDataRecord> vOptions;
  UIOptionDataRecord oLabel{};
  UIRadioRecord oRadio{};
  UIControlRecord oRadioControl{};
  UIComboRecord oCombo{};
  UIControlRecord oComboControl{};
  UIMoleculeRecord oChild{};
  UIMoleculeRecord oMolecule{};
  std::unique_ptr<UIMoleculeData> apoData;
};

// A child that is missing or is not a combo list molecule counts as disabled, so an expected true
// also proves that the child exists.
bool ChildEnabled(UIPickOneRadioMolecule& ro) {
  auto* p = dynamic_cast<UIComboListBaseMolecule*>(ro.getPickOneMolecule());
  return p != nullptr && IsWindowEnabled(p->getComboListControl()->getHwnd()) != FALSE;
}

TEST(UIPickOneRadioMoleculeTest, OfTwoAlternativesExactlyOneIsCheckedAndClickingTheOtherWritesItsChildsChoice) {
  PickOneFixture oFixture;
  Alternative oFirst(u"One or long", {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE}),
      oSecond(u"Short", {DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE});
  UIPickOneRadioMolecule oOne(oFixture.init(*oFirst.apoData)), oTwo(oFixture.init(*oSecond.apoData));
  ASSERT_NE(oOne.getPickOneMolecule(), nullptr);
  EXPECT_EQ(oOne.getSize().cy, 10 + 12);
  EXPECT_EQ(oOne.needsToExist(), 1);
  // With the molecule at 10, 10 the child lands at x 10 + 8 = 18 and at y 10 + 10 = 20, right
  // below the radio button of height 10.
  oOne.setLocationAndWidth(POINT{10, 10}, 200);
  EXPECT_EQ(oOne.getPickOneMolecule()->getLocation().x, 18) << "the child is indented by its spacing";
  EXPECT_EQ(oOne.getPickOneMolecule()->getLocation().y, 20);
  oFixture.show(oOne);
  oFixture.show(oTwo);
  struct State {
    bool fFirstChecked, fSecondChecked, fFirstChild, fSecondChild;
  };
  const auto kExpect = [&](const State& k) {
    EXPECT_EQ(oOne.getRadioControl()->isChecked(), k.fFirstChecked);
    EXPECT_EQ(oTwo.getRadioControl()->isChecked(), k.fSecondChecked);
    EXPECT_EQ(ChildEnabled(oOne), k.fFirstChild);
    EXPECT_EQ(ChildEnabled(oTwo), k.fSecondChild);
  };
  kExpect({true, false, true, false});
  EXPECT_EQ(oTwo.getRadioControl()->getHwnd() != nullptr, true);
  plat::DialogRobot oRobot;
  // The second child holds one value only, so the click has to write the short edge.
  ASSERT_TRUE(oRobot.Click(oFixture.page().hwnd(), oTwo.getRadioControl()->getId()));
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  kExpect({false, true, false, true});
  // A change by another molecule does not move the held child's entry.
  const int kiShown = oOne.getPickOneMolecule() != nullptr
                          ? dynamic_cast<UIComboListBaseMolecule*>(oOne.getPickOneMolecule())->getComboListControl()->getCurrentSelection(true)
                          : -2;
  // The long edge is found only in the first alternative's combo box, so setting it in the model
  // must bring the check back without a click.
  oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  kExpect({true, false, true, false});
  EXPECT_GE(kiShown, 0);
  oOne.deactivate();
  oTwo.deactivate();
}

}  // namespace
