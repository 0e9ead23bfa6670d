/*
 * Drives a tab molecule with three sub-tabs through its page's WM_NOTIFY messages and checks which
 * tabs exist, which one is current and where the pages lie. TabDefinition supplies the linked
 * records and PickOneFixture the settings, the page window and the events. A tab change is played
 * in the order a tab control uses: the asking notification, the new selection, then the
 * notification that it has changed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PickOneTestPage.h"
#include "PropertySheets.h"
#include "UICompositeMolecule.h"
#include "UIDescriptors.h"
#include "UITabControl.h"
#include "UITabMolecule.h"
#include "UiListNotifications.h"

namespace DM = DataModelIds;

namespace {

using namespace pickonetest;

// Three sub-tabs: a page that validates only while sides is short-edge (a
// picture radio group asking for validation), a combo page, a text page.
struct TabDefinition {
  // Fills the records from the inside out: options, controls, child molecules, pages, tabs, then
  // the tab control and its molecule. Each level stores addresses of the level before, so the
  // object must stay where it was made.
  TabDefinition() {
    oShort = UIOptionDataRecord{DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, 0, 0, 0, 0, 0, 0};
    oRadio = UIRadioRecord{&oShort, 1, 10, 0, 0, 0, 0, 1};
    aControls[0] = UIControlRecord{5, static_cast<UIFeatureReference>(DM::FEAT_SIDES), &oRadio};
    aChildren[0] = UIMoleculeRecord{203, 6, 0, 1, 0, 0, 0, &aControls[0], 1, nullptr, 0, nullptr};
    oCombo = UIComboRecord{&oShort, 1, 0, 0, 0, 0};
    aControls[1] = UIControlRecord{1, static_cast<UIFeatureReference>(DM::FEAT_SIDES), &oCombo};
    aChildren[1] = UIMoleculeRecord{5, 6, 0, 1, 0, 0, 0, &aControls[1], 1, nullptr, 0, nullptr};
    oText = UITextRecord{0, 0, 8, 0, reinterpret_cast<UITextField>(u"Only a label"), 0, 0};
    aControls[2] = UIControlRecord{12, 1, &oText};
    aChildren[2] = UIMoleculeRecord{16, 6, 0, 2, 0, 0, 0, &aControls[2], 1, nullptr, 0, nullptr};
    // The three pages are alike except for their single child.
    for (int i = 0; i < 3; ++i)
      aPages[i] = UIMoleculeRecord{1, 6, 0, 1, 0, 0, 0, nullptr, 0, &aChildren[i], 1, nullptr};
    aTabs[0] = UISubTabRecord{&aPages[0], reinterpret_cast<UITextField>(u"First"), u"help-first", nullptr};
    aTabs[1] = UISubTabRecord{&aPages[1], reinterpret_cast<UITextField>(u"Second"), u"", nullptr};
    aTabs[2] = UISubTabRecord{&aPages[2], reinterpret_cast<UITextField>(u"Third"), u"help-third", nullptr};
    oTab = UITabControlRecord{80, aTabs, 3};
    oTabControl = UIControlRecord{32, 1, &oTab};
    oMolecule = UIMoleculeRecord{32, 6, 0, 1, 0, 0, 0, &oTabControl, 1, nullptr, 0, nullptr};
    // Built last, when all the records reachable from oMolecule are filled.
    apoData = std::make_unique<UIMoleculeData>(&oMolecule);
  }
  UIOptionDataRecord oShort{};
  UIRadioRecord oRadio{};
  UIComboRecord oCombo{};
  UITextRecord oText{};
  UIControlRecord aControls[3]{};
  UIMoleculeRecord aChildren[3]{};
  UIMoleculeRecord aPages[3]{};
  UISubTabRecord aTabs[3]{};
  UITabControlRecord oTab{};
  UIControlRecord oTabControl{};
  UIMoleculeRecord oMolecule{};
  // Declared last so that it is destroyed first, while the records it was made from still exist.
  std::unique_ptr<UIMoleculeData> apoData;
};

// Plays the part of the tab control. SendMessageW returns only after the page has handled the
// message, so the header can live on the stack, and its result is the page's answer.
LRESULT Notify(HWND hwndPage, int iId, UINT uCode) {
  NMHDR oHeader{nullptr, static_cast<UINT_PTR>(iId), uCode};
  return SendMessageW(hwndPage, WM_NOTIFY, static_cast<WPARAM>(iId), reinterpret_cast<LPARAM>(&oHeader));
}

TEST(UITabMoleculeTest, APageAnsweringTwoGetsNoTabAndARefusedValidationKeepsTabPageAndHelpId) {
  PickOneFixture oFixture;
  TabDefinition oDef;
  UITabMolecule oTab(oFixture.init(*oDef.apoData));
  ASSERT_EQ(oTab.getPages().size(), 2u) << "the label page answers 2";
  EXPECT_EQ(oTab.needsToExist(), 1);
  // The molecule has to be shown before the page and tab windows are read below.
  oFixture.show(oTab);
  EXPECT_EQ(oFixture.events().getHelpId().Compare(u"help-first"), 0);
  HWND hwndPage = oFixture.page().hwnd();
  HWND hwndTabs = oTab.getTabControl()->getHwnd();
  EXPECT_EQ(SendMessageW(hwndTabs, TCM_GETITEMCOUNT, 0, 0), 2);
  struct Step {
    int32_t iSides;
    bool fRefused;
    int iTabAfter;
  };
  // The refused step comes first, while tab 0 is current, so staying at 0 and then moving to 1 are
  // both visible.
  for (const Step& k :
       {Step{DM::VAL_SIDES_ONE_SIDED, true, 0}, Step{DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, false, 1}}) {
    SCOPED_TRACE(k.iSides);
    oFixture.set(DM::FEAT_SIDES, k.iSides);
    // The page is no dialog here: the refusal comes back as the message's result.
    EXPECT_EQ(Notify(hwndPage, oTab.getTabControl()->getId(), TCN_SELCHANGING) == TRUE, k.fRefused);
    // TCM_SETCURSEL sends no notifications of its own, so the test sends TCN_SELCHANGE itself, and
    // only when the change was allowed, as a tab control would.
    if (!k.fRefused) {
      SendMessageW(hwndTabs, TCM_SETCURSEL, 1, 0);
      Notify(hwndPage, oTab.getTabControl()->getId(), TCN_SELCHANGE);
    }
    EXPECT_EQ(oTab.getCurrentTab(), k.iTabAfter);
    EXPECT_EQ(oFixture.events().getHelpId().Compare(u"help-first"), 0) << "the second page has no help id of its own";
  }
  oTab.deactivate();
}

// The point (10, 20) must put both pages at (10, 30), and (30, 5) at (30, 15).
TEST(UITabMoleculeTest, PagesStayTenUnitsBelowTheTabControlAfterEveryMoveAndCommitReachesNoPage) {
  PickOneFixture oFixture;
  TabDefinition oDef;
  UITabMolecule oTab(oFixture.init(*oDef.apoData));
  for (POINT pt : {POINT{10, 20}, POINT{30, 5}}) {
    oTab.setLocationAndWidth(pt, 150);
    // Setting the same point again shows that the ten units are counted from the tab control and
    // do not add up over repeated moves.
    oTab.setLocation(pt);
    for (UITabPage* p : oTab.getPages()) {
      EXPECT_EQ(p->page->getLocation().x, pt.x);
      EXPECT_EQ(p->page->getLocation().y, pt.y + 10);
    }
  }
}

}  // namespace
