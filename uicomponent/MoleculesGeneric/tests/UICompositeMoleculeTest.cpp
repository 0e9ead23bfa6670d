/*
 * Checks how composite, group box and branch molecules measure, place and choose their children,
 * using records built by hand. TextChildren supplies text molecules of known heights, a test hangs
 * them under a parent record, and the molecule built from that record is asked for its size,
 * locations and children. Records refer to each other by raw pointer, so they are declared before
 * the molecule that reads them. The branch tests also set a feature in the fixture's model before
 * building, because its value selects the layout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PickOneTestPage.h"
#include "UIColumn.h"
#include "UICompositeMolecule.h"
#include "UIDescriptors.h"
#include "UIGroupBoxControl.h"

namespace DM = DataModelIds;

namespace {

using namespace pickonetest;

// Text children of given heights (unbound: each answers 2).
struct TextChildren {
  explicit TextChildren(std::vector<int> viHeights, int iAlignment = 6, int iSpacing = 0, int iSpaceBelow = 0) {
    // Both vectors get their full size before the addresses of their elements are taken; growing
    // them inside the loop could reallocate and leave earlier pointers dangling. vMolecules may
    // grow, as its data() is read only after construction.
    vTexts.resize(viHeights.size());
    vControls.resize(viHeights.size());
    for (size_t i = 0; i < viHeights.size(); ++i) {
      vTexts[i] = UITextRecord{0, 0, viHeights[i], 0, reinterpret_cast<UITextField>(u"Text"), 0, 0};
      vControls[i] = UIControlRecord{12, 1, &vTexts[i]};
      UIMoleculeRecord o{16, iAlignment, iSpacing, 2, 0, 0, 0, &vControls[i], 1, nullptr, 0, nullptr};
      o.iSpaceBelow = iSpaceBelow;
      vMolecules.push_back(o);
    }
  }
  std::vector<UITextRecord> vTexts;
  std::vector<UIControlRecord> vControls;
  std::vector<UIMoleculeRecord> vMolecules;
};

// Alignment 6 stacks: the heights 10, 20 and 30 with two gaps of 4 give 68, with no gap after the
// last. Alignment 7 sets the children side by side: two gaps of 4 make the width 8, and the
// tallest child makes the height 30. Alignment 8 reports no size at all.
TEST(UICompositeMoleculeTest, StackedChildrenTakeTheWidestAndTheHeightsWithEverySpacingButTheLast) {
  struct Case {
    int iAlignment;
    SIZE expected;
  };
  // Text molecules are as wide as the layout makes them (0).
  for (const Case& k : {Case{6, SIZE{0, 10 + 4 + 20 + 4 + 30}}, Case{7, SIZE{0 + 4 + 0 + 4 + 0, 30}}, Case{8, SIZE{0, 0}}}) {
    SCOPED_TRACE(k.iAlignment);
    PickOneFixture oFixture;
    TextChildren oChildren({10, 20, 30}, k.iAlignment, 4);
    UIMoleculeRecord oRecord{1, 6, 0, 2, 0, 0, 0, nullptr, 0, oChildren.vMolecules.data(), 3, nullptr};
    UIMoleculeData oData(&oRecord);
    UICompositeMolecule oComposite(oFixture.init(oData));
    EXPECT_EQ(oComposite.getChildren().size(), 3u);
    EXPECT_EQ(oComposite.getSize().cx, k.expected.cx);
    EXPECT_EQ(oComposite.getSize().cy, k.expected.cy);
    EXPECT_EQ(oComposite.needsToExist(), 2) << "children answering 2 do not make the page needed";
  }
}

// The first child's top lies 10 below the frame's, and from there to the bottom of the second
// child it is 14 + 2 + 3 + 20 = 39, which leaves 5 of the 54 under the children. At the sides the
// frame takes 7 each: x is 20 + 7 = 27 and the width is 100 - 14 = 86.
TEST(UICompositeMoleculeTest, AGroupBoxOfHeightMinusOneGrowsWithItsChildrenAndPlacesThemInsideTheFrame) {
  PickOneFixture oFixture;
  TextChildren oChildren({14, 20}, 6, 3, 2);
  UIGroupBoxRecord oBox{reinterpret_cast<UITextField>(u"Frame"), -1};
  UIControlRecord oControl{20, 1, &oBox};
  UIMoleculeRecord oRecord{25, 6, 0, 2, 0, 0, 0, &oControl, 1, oChildren.vMolecules.data(), 2, nullptr};
  UIMoleculeData oData(&oRecord);
  UIGroupBoxMolecule oGroup(oFixture.init(oData));
  EXPECT_EQ(oGroup.getSize().cy, 54);
  EXPECT_EQ(oGroup.needsToExist(), 2);
  oGroup.setLocationAndWidth(POINT{20, 30}, 100);
  EXPECT_EQ(oGroup.getChildren()[0]->getLocation().x, 27);
  EXPECT_EQ(oGroup.getChildren()[0]->getLocation().y, 40);
  EXPECT_EQ(oGroup.getChildren()[1]->getLocation().y, 40 + 14 + 2 + 3);
  EXPECT_EQ(oGroup.getChildren()[1]->getWidth(), 86);
  oGroup.initialize(oFixture.page().hwnd(), oFixture.page().font(), oFixture.page().font(), nullptr);
  ASSERT_NE(oGroup.getGroupBox(), nullptr);
  oGroup.setLocation(POINT{25, 35});
  EXPECT_EQ(oGroup.getChildren()[1]->getLocation().y, 40 + 14 + 2 + 3 + 5) << "the children move with the frame";
}

TEST(UICompositeMoleculeTest, ABranchBuildsOnlyTheLayoutOfTheSwitchValue) {
  PickOneFixture oFixture;
  oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  TextChildren oOne({10}), oTwo({20}), oThree({30, 40});
  const UIColumnRecord aColumns[] = {{oOne.vMolecules.data(), 1}, {oTwo.vMolecules.data(), 1},
                                     {oThree.vMolecules.data(), 2}};
  // iHeight is 50 in all three containers, yet the branch measures 70 below: its height comes from
  // the chosen column's texts, 30 + 40.
  UIContainerRecord aContainers[3]{};
  for (int i = 0; i < 3; ++i) {
    aContainers[i].iNumber = 900 + i;
    aContainers[i].iWidth = 100;
    aContainers[i].iHeight = 50;
    aContainers[i].pszHelpKey = u"";
    aContainers[i].pColumns = &aColumns[i];
    aContainers[i].iColumnCount = 1;
  }
  const int32_t aiPath[] = {DM::FEAT_SIDES};
  const UIFeaturePathRecord oPath{aiPath, 1};
  const UIBranchRecord aBranches[] = {{&oPath, DM::VAL_SIDES_ONE_SIDED, &aContainers[0]},
                                      {&oPath, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, &aContainers[1]},
                                      {&oPath, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, &aContainers[2]}};
  UIMoleculeRecord oRecord{4, 6, 0, 2, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  oRecord.pBranches = aBranches;
  oRecord.iBranchCount = 3;
  UIMoleculeData oData(&oRecord);
  UIBranchMolecule oBranch(oFixture.init(oData));
  ASSERT_EQ(oBranch.getChildren().size(), 2u);
  EXPECT_EQ(oBranch.getSize().cy, 70);
  EXPECT_EQ(oBranch.needsToExist(), 2);
  // A later change of the feature must not rebuild the layout: the two children of the third
  // container stay, though the value now names the first.
  oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_ONE_SIDED);
  EXPECT_EQ(oBranch.getChildren().size(), 2u) << "chosen once";
  UIMoleculeRecord oNoMatch = oRecord;
  oNoMatch.iBranchCount = 2;
  UIMoleculeData oNoMatchData(&oNoMatch);
  // Needed after the change above: one-sided would still match the first branch. The short edge
  // value matches neither of the two branches that oNoMatch counts, and then needsToExist answers
  // 0.
  oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  EXPECT_EQ(UIBranchMolecule(oFixture.init(oNoMatchData)).needsToExist(), 0);
}

}  // namespace

#include "UIServices.h"
#include "UITab.h"

namespace {

TEST(UICompositeMoleculeTest, ABranchGivesItsTabTheChosenHelpIdOnlyWhenTheTabHadNone) {
  struct Case {
    const char16_t* pszTabOwn;  // null: the tab has none
    const char16_t* pszChosen;
    const char16_t* pszExpected;
  };
  for (const Case& k : {Case{nullptr, u"help-third", u"help-third"}, Case{u"help-tab", u"help-third", u"help-tab"},
                        Case{nullptr, u"", u""}}) {
    SCOPED_TRACE(testing::Message() << (k.pszTabOwn != nullptr) << " " << (*k.pszChosen != 0));
    PickOneFixture oFixture;
    oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
    UIServices oServices;
    UITab oTab(&oFixture.model(), nullptr, &oFixture.events(), &oServices, oFixture.model().GetFeatures(), nullptr, false);
    // Set before the branch is built, so that the branch finds the tab's own key in place and must
    // leave it.
    if (k.pszTabOwn != nullptr) oTab.overrideHelpId(CXString(k.pszTabOwn));
    TextChildren oChildren({10});
    const UIColumnRecord koColumn{oChildren.vMolecules.data(), 1};
    // Both containers share one column, so the child count cannot tell which was chosen; the help
    // key can.
    UIContainerRecord aContainers[2]{};
    for (int i = 0; i < 2; ++i) {
      aContainers[i].iNumber = 900 + i;
      aContainers[i].iWidth = 100;
      aContainers[i].iHeight = 50;
      aContainers[i].pszHelpKey = i == 1 ? k.pszChosen : u"help-first";
      aContainers[i].pColumns = &koColumn;
      aContainers[i].iColumnCount = 1;
    }
    const int32_t aiPath[] = {DM::FEAT_SIDES};
    const UIFeaturePathRecord oPath{aiPath, 1};
    const UIBranchRecord aBranches[] = {{&oPath, DM::VAL_SIDES_ONE_SIDED, &aContainers[0]},
                                        {&oPath, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, &aContainers[1]}};
    UIMoleculeRecord oRecord{4, 6, 0, 2, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
    oRecord.pBranches = aBranches;
    oRecord.iBranchCount = 2;
    UIMoleculeData oData(&oRecord);
    _UIMoleculeInitStruct oInit = oFixture.init(oData);
    // The branch reaches the tab through its container pointer. oTab is declared first and
    // therefore outlives oBranch.
    oInit.pContainer = &oTab;
    UIBranchMolecule oBranch(oInit);
    EXPECT_EQ(oBranch.getChildren().size(), 1u);
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(oTab.getHelpKey())), std::u16string(k.pszExpected));
  }
}

}  // namespace
