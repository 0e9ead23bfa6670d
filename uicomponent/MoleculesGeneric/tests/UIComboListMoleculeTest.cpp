/*
 * Tests combo box and list box molecules that offer one feature's values: which entries appear and
 * in what order, which is selected, what a mouse or key choice writes to the model, and when the
 * molecule or its option button is left out. A ComboDefinition links the option, control and
 * molecule records, PickOneFixture supplies the model and the dialog page, and a DialogRobot works
 * the real controls. A molecule is built from the fixture's init, shown where controls are needed
 * and deactivated at the end of such a test. Fixture and definition are declared first, so they
 * outlive the molecule.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <string>
#include <vector>

#include "DialogRobot.h"
#include "GdiSurface.h"
#include "InterpretedState.h"
#include "IComboListControl.h"
#include "PickOneTestPage.h"
#include "IButtonControl.h"
#include "UIBitmapButtonControlData.h"
#include "UIComboBoxMolecule.h"
#include "UIControl.h"
#include "UIDescriptors.h"
#include "UIListBoxMolecule.h"
#include "UIOptionDataStruct.h"
#include "UiListNotifications.h"
#include "SetOfSettingIds.h"
#include <set>

namespace DM = DataModelIds;

namespace {

using namespace pickonetest;

UITextField Text(const char16_t* psz) { return reinterpret_cast<UITextField>(psz); }

// A combo molecule over one feature with the given options and flags.
struct ComboDefinition {
  // iKind 5 makes a combo box, and the tests use 6 for a list box. iSort, fFewer and fRemoveHidden
  // reach only the combo record, so they change nothing when iKind is 6.
  ComboDefinition(int32_t iFeature, std::vector<UIOptionDataRecord> v, int iSort = 0, bool fUnlisted = false,
                  bool fFewer = false, bool fRemoveHidden = false, int iKind = 5)
      : vOptions(std::move(v)) {
    // Both records are filled whatever the kind, and both point into vOptions. The definition must
    // not be moved or its options resized afterwards, as the control would keep the old addresses.
    oCombo = UIComboRecord{vOptions.data(), static_cast<int32_t>(vOptions.size()), static_cast<uint8_t>(fUnlisted),
                           static_cast<uint8_t>(fFewer), iSort, static_cast<uint8_t>(fRemoveHidden)};
    oList = UIListRecord{vOptions.data(), static_cast<int32_t>(vOptions.size()), static_cast<uint8_t>(fUnlisted), 40};
    // The control's type number and its data pointer must agree: 1 goes with oCombo, 2 with oList.
    // The data is passed as an untyped pointer, so the compiler cannot catch a mismatch.
    aControls[0] = UIControlRecord{iKind == 5 ? 1 : 2, static_cast<UIFeatureReference>(iFeature),
                                   iKind == 5 ? static_cast<const void*>(&oCombo) : &oList};
    oMolecule = UIMoleculeRecord{iKind, 6, 0, 1, 1, 0, 0, aControls, 1, nullptr, 0, nullptr};
    apoData = std::make_unique<UIMoleculeData>(&oMolecule);
  }
  std::vector<UIOptionDataRecord> vOptions;
  UIComboRecord oCombo{};
  UIListRecord oList{};
  UIControlRecord aControls[1]{};
  UIMoleculeRecord oMolecule{};
  std::unique_ptr<UIMoleculeData> apoData;
};

// A null text is stored as 0 in the text field. Under sort mode 1, iPosition 1 pins an entry first
// and 2 pins it last; 0 leaves it to the sort.
UIOptionDataRecord Option(int32_t iValue, const char16_t* pszText = nullptr, int iPosition = 0, int iAction = 0) {
  return UIOptionDataRecord{iValue, pszText != nullptr ? Text(pszText) : 0, iAction, 0, 0, 0, iPosition};
}

// Reads the list as it stands at the call, from the control. A molecule without a list control
// gives an empty vector.
std::vector<std::u16string> Entries(UIComboListBaseMolecule& ro) {
  std::vector<std::u16string> v;
  IComboListControl* p = ro.getComboListControl();
  for (int i = 0; p != nullptr && i < p->getCount(); ++i) v.emplace_back(static_cast<LPCWSTR>(p->getOptionText(i)));
  return v;
}

// Reads the feature value behind each entry, in list order. It tells apart entries whose texts are
// the same, which Entries cannot.
std::vector<int> Values(UIComboListBaseMolecule& ro) {
  std::vector<int> v;
  IComboListControl* p = ro.getComboListControl();
  for (int i = 0; p != nullptr && i < p->getCount(); ++i)
    v.push_back(static_cast<_UIOptionDataStruct*>(p->getOptionData(i))->valueEnum);
  return v;
}

// Counts the option dialogs a choice opens.
class RecordingCombo : public UIComboBoxMolecule {
 public:
  using UIComboBoxMolecule::UIComboBoxMolecule;
  int m_iDialogs = 0;

 protected:
  // No dialog comes up, so a test runs on after the choice and can read the count.
  void launchOptionDialog(int, int, HWND) override { ++m_iDialogs; }
};

TEST(UIComboListMoleculeTest, SortModeOnePinsFirstAndLastAndKeepsEqualTextsInDefinitionOrder) {
  PickOneFixture oFixture;
  ComboDefinition oDef(DM::FEAT_HIGHLIGHT_MAP_COLOR,
                       {Option(DM::VAL_HIGHLIGHT_MAP_COLOR_CYAN, u"Beta"), Option(DM::VAL_HIGHLIGHT_MAP_COLOR_RED, u"Zulu", 1),
                        Option(DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN, u"Alpha", 2), Option(DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE, u"Beta")},
                       1);
  UIComboBoxMolecule oCombo(oFixture.init(*oDef.apoData));
  oFixture.show(oCombo);
  // Plain sorting would give Alpha, Beta, Beta, Zulu; the positions move Zulu to the front and
  // Alpha to the end.
  EXPECT_EQ(Entries(oCombo), (std::vector<std::u16string>{u"Zulu", u"Beta", u"Beta", u"Alpha"}));
  // The texts cannot show which Beta comes first. Cyan is defined before blue, so it has to stay
  // ahead.
  EXPECT_EQ(Values(oCombo),
            (std::vector<int>{DM::VAL_HIGHLIGHT_MAP_COLOR_RED, DM::VAL_HIGHLIGHT_MAP_COLOR_CYAN, DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE, DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN}));
  oCombo.deactivate();
}

TEST(UIComboListMoleculeTest, UnlistedValuesOnlyWithTheFlagAfterTheSortedOnesAndTheUserDefinedEntryLast) {
  struct Case {
    bool fUnlisted;
    std::vector<int> viExpected;
  };
  // Custom would sort before Film and Plain, yet value 1 has to end the list. With the flag, blue
  // and cyan, which have no option here, come between Plain and Custom.
  for (const Case& k :
       {Case{false, {DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN, DM::VAL_HIGHLIGHT_MAP_COLOR_RED, 1}},
        Case{true, {DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN, DM::VAL_HIGHLIGHT_MAP_COLOR_RED, DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE, DM::VAL_HIGHLIGHT_MAP_COLOR_CYAN, 1}}}) {
    SCOPED_TRACE(k.fUnlisted);
    PickOneFixture oFixture;
    ComboDefinition oDef(
        DM::FEAT_HIGHLIGHT_MAP_COLOR,
        {Option(1, u"Custom"), Option(DM::VAL_HIGHLIGHT_MAP_COLOR_RED, u"Plain"), Option(DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN, u"Film")}, 1,
        k.fUnlisted);
    UIComboBoxMolecule oCombo(oFixture.init(*oDef.apoData));
    oFixture.show(oCombo);
    EXPECT_EQ(Values(oCombo), k.viExpected);
    oCombo.deactivate();
  }
}

TEST(UIComboListMoleculeTest, AValueWithoutEntrySelectsTheUserDefinedEntryAndChoosingItWritesNothing) {
  PickOneFixture oFixture;
  ComboDefinition oDef(
      DM::FEAT_HIGHLIGHT_MAP_COLOR,
      {Option(DM::VAL_HIGHLIGHT_MAP_COLOR_RED, u"Plain"), Option(DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN, u"Film"), Option(1, u"Custom")});
  RecordingCombo oCombo(oFixture.init(*oDef.apoData));
  oFixture.set(DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::VAL_HIGHLIGHT_MAP_COLOR_CYAN);
  oFixture.show(oCombo);
  // The return value is not an index: it is 1 while the selected index is 2. The custom media type
  // test expects 0 where the first entry is selected for want of a match.
  EXPECT_EQ(oCombo.setCurrentSelection(), 1);
  EXPECT_EQ(oCombo.getComboListControl()->getCurrentSelection(true), 2);
  // Taken after show, so signals from building the page do not count. Of the two picks below, only
  // the one that writes red may add to it.
  const int kiSignals = oFixture.updater().m_iSignals;
  plat::DialogRobot oRobot;
  const int kiId = oCombo.getSelectedControlId(oFixture.page().hwnd());
  ASSERT_TRUE(oRobot.Pick(oFixture.page().hwnd(), kiId, 0));
  EXPECT_EQ(oFixture.value(DM::FEAT_HIGHLIGHT_MAP_COLOR), DM::VAL_HIGHLIGHT_MAP_COLOR_RED);
  ASSERT_TRUE(oRobot.Pick(oFixture.page().hwnd(), kiId, 2));
  EXPECT_EQ(oFixture.value(DM::FEAT_HIGHLIGHT_MAP_COLOR), DM::VAL_HIGHLIGHT_MAP_COLOR_RED)
      << "the user-defined entry writes nothing";
  EXPECT_EQ(oFixture.updater().m_iSignals, kiSignals + 1);
  oCombo.deactivate();
}

// While nothing is chosen the list's entry for no value is selected, not
// the first value offered that the model falls back on; without such an
// entry that value stays shown, and a choice selects its own entry.
TEST(UIComboListMoleculeTest, NothingChosenSelectsTheEntryForNoValue) {
  // With the None entry the list is None, One, Two, so 2-up sits at index 2; without it the list
  // is One, Two and 2-up sits at 1. Index 0 thus means None in the first case and the fallback One
  // in the third.
  const struct {
    bool fNoneEntry;
    int iChosen;  // 0: nothing
    int iSelected;
  } kaCases[] = {{true, 0, 0}, {true, DM::VAL_PAGE_LAYOUT_2_UP, 2}, {false, 0, 0}, {false, DM::VAL_PAGE_LAYOUT_2_UP, 1}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.fNoneEntry << " " << k.iChosen);
    PickOneFixture oFixture;
    std::vector<UIOptionDataRecord> v{Option(DM::VAL_PAGE_LAYOUT_1_UP, u"One"), Option(DM::VAL_PAGE_LAYOUT_2_UP, u"Two")};
    if (k.fNoneEntry) v.insert(v.begin(), Option(DM::VAL_UNSPECIFIED, u"None"));
    ComboDefinition oDef(DM::FEAT_PAGE_LAYOUT, v);
    UIComboBoxMolecule oCombo(oFixture.init(*oDef.apoData));
    if (k.iChosen != 0) oFixture.set(DM::FEAT_PAGE_LAYOUT, k.iChosen);
    oFixture.show(oCombo);
    EXPECT_EQ(oCombo.getComboListControl()->getCurrentSelection(true), k.iSelected);
    oCombo.deactivate();
  }
}

TEST(UIComboListMoleculeTest, OptionDialogsOpenAfterAMouseChoiceOnlyAndArrowKeysPassDisabledEntries) {
  PickOneFixture oFixture;
  // Every option here carries an action, so whether a dialog opens depends on how the choice was
  // made, not on which entry was chosen.
  ComboDefinition oDef(DM::FEAT_SIDES, {Option(DM::VAL_SIDES_ONE_SIDED, u"One", 0, 27),
                                        Option(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, u"Long", 0, 27),
                                        Option(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, u"Short", 0, 27)});
  RecordingCombo oCombo(oFixture.init(*oDef.apoData));
  oFixture.show(oCombo);
  HWND hwndPage = oFixture.page().hwnd();
  const int kiId = oCombo.getSelectedControlId(hwndPage);
  HWND hwndCombo = GetDlgItem(hwndPage, kiId);
  plat::DialogRobot oRobot;
  ASSERT_TRUE(oRobot.Pick(hwndPage, kiId, 1));
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  EXPECT_EQ(oCombo.m_iDialogs, 1) << "a mouse choice opens the option's dialog";
  SendMessageW(hwndCombo, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_ONE_SIDED);
  EXPECT_EQ(oCombo.m_iDialogs, 1) << "a keyboard change does not";
  // Booklet disables short-edge: Down from long-edge passes it and, past the end, returns to the model's value.
  oRobot.Pick(hwndPage, kiId, 1);
  // The short edge keeps its place at index 2 and is only disabled, so the indexes used below
  // still hold.
  oFixture.booklet(true);
  EXPECT_TRUE(oCombo.getComboListControl()->isOptionDisabled(2));
  SendMessageW(hwndCombo, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  EXPECT_EQ(oCombo.getComboListControl()->getCurrentSelection(true), 1);
  // A click on the disabled entry puts the selection back.
  oRobot.Pick(hwndPage, kiId, 2);
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  EXPECT_EQ(oCombo.getComboListControl()->getCurrentSelection(true), 1);
  oCombo.deactivate();
}

TEST(UIComboListMoleculeTest, HideWhenFewerThanTwoDeletesAComboButNeverAListBox) {
  struct Case {
    int iKind;
    int32_t iFeature;
    bool fFewer;
    int iExpected;
  };
  // The first two cases differ in the flag alone. Sides keeps its combo with the flag set, though
  // one of the two options belongs to another feature. In the last case fFewer is not stored in
  // the record used, as the list record does not take it.
  for (const Case& k :
       {Case{5, DM::FEAT_IMPOSITION_TEMPLATE, true, 0}, Case{5, DM::FEAT_IMPOSITION_TEMPLATE, false, 1},
        Case{5, DM::FEAT_SIDES, true, 1}, Case{6, DM::FEAT_IMPOSITION_TEMPLATE, true, 1}}) {
    SCOPED_TRACE(testing::Message() << k.iKind << " " << k.iFeature << " " << k.fFewer);
    PickOneFixture oFixture;
    ComboDefinition oDef(k.iFeature, {Option(DM::VAL_IMPOSITION_TEMPLATE_NONE), Option(DM::VAL_SIDES_ONE_SIDED)}, 0, false,
                         k.fFewer, false, k.iKind);
    std::unique_ptr<UIComboListBaseMolecule> apo;
    if (k.iKind == 5) apo = std::make_unique<UIComboBoxMolecule>(oFixture.init(*oDef.apoData));
    else apo = std::make_unique<UIListBoxMolecule>(oFixture.init(*oDef.apoData));
    EXPECT_EQ(apo->needsToExist(), k.iExpected);
  }
}

TEST(UIComboListMoleculeTest, AnUnsupportedFeatureIsDeletedBeforeAnyControl) {
  PickOneFixture oFixture;
  ComboDefinition oUnsupported(673,
                               {Option(DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_RGB)});  // color-adjustment-set: not in the model
  UIComboBoxMolecule oCombo(oFixture.init(*oUnsupported.apoData));
  // Asked without show, so the decision has to come from the feature and the model, with no
  // control to look at.
  EXPECT_EQ(oCombo.needsToExist(), 0);
  EXPECT_EQ(oCombo.getComboListControl(), nullptr);
}

TEST(UIComboListMoleculeTest, AListBoxWritesEveryChoiceAndReselectsADisabledOne) {
  PickOneFixture oFixture;
  ComboDefinition oDef(DM::FEAT_SIDES,
                       {Option(DM::VAL_SIDES_ONE_SIDED, u"One"), Option(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, u"Long"),
                        Option(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, u"Short")},
                       0, false, false, false, 6);
  UIListBoxMolecule oList(oFixture.init(*oDef.apoData));
  oFixture.show(oList);
  HWND hwndPage = oFixture.page().hwnd();
  const int kiId = oList.getSelectedControlId(hwndPage);
  // A list box reports selection changes to its parent only when it has LBS_NOTIFY; without the
  // style the picks below would not reach the molecule. The other style bits are kept by reading
  // them first.
  SetWindowLongW(GetDlgItem(hwndPage, kiId), GWL_STYLE, GetWindowLongW(GetDlgItem(hwndPage, kiId), GWL_STYLE) | LBS_NOTIFY);
  plat::DialogRobot oRobot;
  ASSERT_TRUE(oRobot.Pick(hwndPage, kiId, 2));
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  // Written to the model directly, with no refresh called: the list has to follow by itself.
  oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_ONE_SIDED);
  EXPECT_EQ(oList.getComboListControl()->getCurrentSelection(true), 0) << "the model's change is shown";
  oFixture.booklet(true);
  // Booklet has disabled the short edge. The robot picks it all the same, and the molecule must
  // put back index 0 without writing.
  oRobot.Pick(hwndPage, kiId, 2);
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_ONE_SIDED);
  EXPECT_EQ(oList.getComboListControl()->getCurrentSelection(true), 0);
  oList.deactivate();
}

}  // namespace

namespace {

TEST(UIComboListMoleculeTest, AHiddenFeatureRemovesTheMoleculeOnlyWithRemoveWhenHidden) {
  struct Case {
    bool fBooklet;
    bool fRemoveWhenHidden;
    int iExpected;
  };
  for (const Case& k : {Case{true, true, 0}, Case{true, false, 1}, Case{false, true, 1}}) {
    SCOPED_TRACE(testing::Message() << k.fBooklet << " " << k.fRemoveWhenHidden);
    PickOneFixture oFixture;
    oFixture.booklet(k.fBooklet);  // hides page layout
    ComboDefinition oDef(DM::FEAT_PAGE_LAYOUT, {Option(DM::VAL_PAGE_LAYOUT_1_UP), Option(DM::VAL_PAGE_LAYOUT_2_UP)}, 0, false,
                         false, k.fRemoveWhenHidden);
    UIComboBoxMolecule oCombo(oFixture.init(*oDef.apoData));
    EXPECT_EQ(oCombo.needsToExist(), k.iExpected);
    if (k.iExpected == 1 && k.fBooklet) {
      oFixture.show(oCombo);
      EXPECT_FALSE(IsWindowVisible(oCombo.getComboListControl()->getHwnd())) << "kept, its controls hidden";
      oCombo.deactivate();
    }
  }
}

// Dark pixels inside the closed combo's text area.
int TextPixels(HWND hwndPage, HWND hwndCombo) {
  // The process id keeps test processes that run side by side from overwriting each other's
  // picture.
  const std::string kstrPath = testing::TempDir() + "/pickone-combo-" + std::to_string(getpid()) + ".png";
  // -1 fails both kinds of check used on the result, above 0 and equal to 0, so a lost picture
  // cannot pass for an empty box.
  if (!plat::SaveWindowPng(hwndPage, kstrPath)) return -1;
  std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPath.c_str());
  if (std::getenv("PICKONE_KEEP") == nullptr) std::remove(kstrPath.c_str());
  if (!sp) return -1;
  RECT rcPage{}, rc{};
  // Both rectangles are in screen coordinates. Their difference places the combo in the picture,
  // whose pixel 0,0 is taken to be the page window's corner.
  GetWindowRect(hwndPage, &rcPage);
  GetWindowRect(hwndCombo, &rc);
  int iDark = 0;
  // Inside the frame of the closed box, left of its arrow: ink, not fill.
  for (int y = rc.top - rcPage.top + 2; y < rc.top - rcPage.top + 18; ++y)
    for (int x = rc.left - rcPage.left + 2; x < rc.left - rcPage.left + 120; ++x) {
      const COLORREF kcr = sp->GetPixel(x, y);
      // The sum runs to 765. Mid grey, 3 times 128 or 384, counts as ink; a light fill of 3 times
      // 192, or 576, does not.
      if (GetRValue(kcr) + GetGValue(kcr) + GetBValue(kcr) < 450) ++iDark;
    }
  return iDark;
}

TEST(UIComboListMoleculeTest, ADisabledAndClearedComboShowsNoEntryText) {
  PickOneFixture oFixture;
  ComboDefinition oDef(DM::FEAT_IMPOSITION_TEMPLATE, {Option(DM::VAL_IMPOSITION_TEMPLATE_NONE, u"No imposition")});
  UIComboBoxMolecule oCombo(oFixture.init(*oDef.apoData));
  oFixture.set(DM::FEAT_IMPOSITION_TEMPLATE, DM::VAL_IMPOSITION_TEMPLATE_NONE);
  oFixture.show(oCombo);
  HWND hwndCombo = oCombo.getComboListControl()->getHwnd();
  // A count above 0 here proves that the scan finds the text, which gives the later 0 its meaning.
  EXPECT_GT(TextPixels(oFixture.page().hwnd(), hwndCombo), 0) << "the entry's text";
  oFixture.booklet(true);
  EXPECT_FALSE(IsWindowEnabled(hwndCombo));
  EXPECT_TRUE(oCombo.GetFeatureState().IsCleared());
  EXPECT_TRUE(oCombo.getComboListControl()->getClearOnDisable());
  EXPECT_EQ(TextPixels(oFixture.page().hwnd(), hwndCombo), 0);
  oFixture.booklet(false);
  EXPECT_GT(TextPixels(oFixture.page().hwnd(), hwndCombo), 0) << "shown again when no longer cleared";
  oCombo.deactivate();
}

}  // namespace

namespace {

// Each case after the first changes one field of it: visibility, toggle, accounting system,
// account. That alone turns the result to true, so each condition is shown to be needed.
TEST(UIComboListMoleculeTest, TheAccountIdListIsInvalidOnlyWhenAccountingAsksAndItShowsNoText) {
  struct Case {
    int32_t iSystem;
    int32_t iToggle;
    bool fShown;
    int32_t iAccount;
    bool fValid;
  };
  // Network accounting, prompt toggle off, no text: false; hidden, toggled on, no accounting or a text: true.
  for (const Case& k :
       {Case{DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF, true, DM::VAL_JOB_XMLCONFIG_ACCOUNT_ID_GROUP_ACCOUNT_XML_DUMMY, false},
        Case{DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF, false, DM::VAL_JOB_XMLCONFIG_ACCOUNT_ID_GROUP_ACCOUNT_XML_DUMMY, true},
        Case{DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_ON, true, DM::VAL_JOB_XMLCONFIG_ACCOUNT_ID_GROUP_ACCOUNT_XML_DUMMY, true},
        Case{DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF, true, DM::VAL_JOB_XMLCONFIG_ACCOUNT_ID_GROUP_ACCOUNT_XML_DUMMY, true},
        Case{DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF, true, DM::VAL_JOB_XMLCONFIG_ACCOUNT_ID_GENERAL_ACCOUNT_XML_DUMMY, true}}) {
    SCOPED_TRACE(testing::Message() << k.iSystem << " " << k.iToggle << " " << k.fShown << " " << k.iAccount);
    PickOneFixture oFixture;
    // The accounting system lies inside the installable-options collection, so it needs a two-step
    // path; the toggle and the account are set by their feature alone.
    SettingIdentifier oSystem(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL);
    oSystem.PushFeature(DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION);
    oFixture.model().GetOptionFeature(oSystem).SetValue(ValueId(V(k.iSystem)), true, false);
    oFixture.set(DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED, k.iToggle);
    oFixture.set(DM::FEAT_JOB_XMLCONFIG_ACCOUNT_ID, k.iAccount);
    ComboDefinition oDef(
        DM::FEAT_JOB_XMLCONFIG_ACCOUNT_ID,
        {Option(DM::VAL_JOB_XMLCONFIG_ACCOUNT_ID_GENERAL_ACCOUNT_XML_DUMMY, u"General")});  // the group account has no entry
    UIComboBoxMolecule oCombo(oFixture.init(*oDef.apoData));
    oFixture.show(oCombo);
    oCombo.setShow(k.fShown);
    EXPECT_EQ(oCombo.validateData(), k.fValid);
    oCombo.deactivate();
  }
}

TEST(UIComboListMoleculeTest, WithoutRestrictionMessagesNoValueIsRestrictedOfferedOrNot) {
  PickOneFixture oFixture;
  ComboDefinition oDef(DM::FEAT_SIDES, {Option(DM::VAL_SIDES_ONE_SIDED)});
  UIComboBoxMolecule oCombo(oFixture.init(*oDef.apoData));
  EXPECT_EQ(oCombo.getCurrentValueEnum(), DM::VAL_SIDES_ONE_SIDED);
  // The casts give the list one element type. The short edge has no entry in this definition, so
  // values outside the list are asked about too.
  for (int32_t i : {static_cast<int32_t>(DM::VAL_SIDES_ONE_SIDED),
                    static_cast<int32_t>(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE), 9999})
    EXPECT_FALSE(oCombo.optionIsRestricted(i)) << i;
}

}  // namespace

namespace {

// A combo box with an option button beside it.
struct ComboWithButton : ComboDefinition {
  // The base constructor has already built its records and an apoData with one control. This body
  // widens the molecule to two controls and replaces apoData.
  explicit ComboWithButton(std::vector<UIOptionDataRecord> v)
      : ComboDefinition(DM::FEAT_SIDES, std::move(v)) {
    oButton = UIBitmapButtonRecord{0, 0, 11, 11};
    aTwo[0] = aControls[0];
    aTwo[1] = UIControlRecord{15, 1, &oButton};
    oMolecule.pControls = aTwo;
    oMolecule.iControlCount = 2;
    // Built anew after the control array and count have changed, so that it cannot hold on to the
    // one-control layout.
    apoData = std::make_unique<UIMoleculeData>(&oMolecule);
  }
  UIBitmapButtonRecord oButton{};
  UIControlRecord aTwo[2]{};
};

TEST(UIComboListMoleculeTest, AnOptionButtonOnlyWhenAnOfferedOptionHasAnActionAndItFollowsTheChosenOption) {
  struct Case {
    int iLongEdgeAction;
    bool fButton;
    LONG lComboWidth;
  };
  // With the button the combo gives up 15 dialog units of its width, from 200 down to 185.
  for (const Case& k : {Case{0, false, 200}, Case{27, true, 185}}) {
    SCOPED_TRACE(k.iLongEdgeAction);
    PickOneFixture oFixture;
    ComboWithButton oDef(
        {Option(DM::VAL_SIDES_ONE_SIDED), Option(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, nullptr, 0, k.iLongEdgeAction)});
    RecordingCombo oCombo(oFixture.init(*oDef.apoData));
    oFixture.show(oCombo);
    ASSERT_EQ(oCombo.getOptionButton() != nullptr, k.fButton);
    EXPECT_EQ(oCombo.getComboListControl()->getControlPtr()->getDimensionInDialogUnits().cx, k.lComboWidth);
    if (k.fButton) {
      HWND hwndButton = oCombo.getOptionButton()->getControlPtr()->getHwnd();
      EXPECT_FALSE(IsWindowEnabled(hwndButton)) << "one-sided has no action";
      plat::DialogRobot oRobot;
      // The mouse pick opens the first dialog and enables the button; the button click then brings
      // the count to 2.
      oRobot.Pick(oFixture.page().hwnd(), oCombo.getSelectedControlId(oFixture.page().hwnd()), 1);
      EXPECT_TRUE(IsWindowEnabled(hwndButton));
      EXPECT_EQ(oCombo.m_iDialogs, 1);
      oRobot.Click(oFixture.page().hwnd(), oCombo.getOptionButton()->getControlPtr()->getId());
      EXPECT_EQ(oCombo.m_iDialogs, 2) << "the button runs the selected option's action";
    }
    oCombo.deactivate();
  }
}

}  // namespace

namespace {

// Runs from the collection down to its member. The record koPath points at this array, so it needs
// to outlive the definitions using it.
const int32_t kaMediaTypePath[] = {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE};

SettingIdentifier MediaType() {
  SettingIdentifier o(F(DM::FEAT_MEDIA_COL));
  o.PushFeature(F(DM::FEAT_MEDIA_TYPE));
  return o;
}

// Media type with three values and user-defined ones; the custom media-type
// list's source text, when given.
class MediaTypeSource : public DataSource {
 public:
  // Keeps the pointer, not a copy of the text; the literals passed here last for the whole run.
  explicit MediaTypeSource(const char16_t* pszSource) : m_pszSource(pszSource) {}
  // Lays down what the model offers: the member inside the collection, its values, that
  // user-defined values are allowed, and the source text as a default.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oMembers;
    oMembers.AddFeature(F(DM::FEAT_MEDIA_TYPE));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(F(DM::FEAT_MEDIA_COL)), oMembers, true);
    // Glossy is offered by the model but gets no entry in the test's definition, which makes it
    // the value without an entry.
    roCaps.AddOptionsCapability(
        MediaType(),
        {ValueId(V(DM::VAL_MEDIA_TYPE_STATIONERY)), ValueId(V(DM::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT)),
         ValueId(V(DM::VAL_MEDIA_TYPE_STATIONERY_GLOSSY_A))},
        true);
    roCaps.AddFeatureSupportingUserDefinedValuesCapability(SettingIdentifier(F(DM::FEAT_MEDIA_COL)),
                                                           FeatureId(F(DM::FEAT_MEDIA_TYPE)), true);
    ro.GetDefaultSettings()
        .GetStringFeature(FeatureId(F(DM::FEAT_CUSTOM_MEDIA_TYPES_SOURCE)))
        .SetValue(CXString(m_pszSource));
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  const char16_t* m_pszSource;
};

TEST(UIComboListMoleculeTest, ACustomMediaTypeListLeavesOutTheUserDefinedEntryAndAValueWithoutEntrySelectsTheFirst) {
  struct Case {
    const char16_t* pszSource;
    std::vector<int> viValues;
    int iShown;
    int iIndex;
  };
  // Blanks count as no source text, so the user-defined entry stays and takes the selection at
  // index 2. With real text that entry is gone and the selection falls to index 0.
  for (const Case& k :
       {Case{u"", {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT, 1}, 1, 2},
        Case{u"   ", {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT, 1}, 1, 2},
        Case{u"Custom types", {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT}, 0, 0}}) {
    SCOPED_TRACE(std::string(k.pszSource, k.pszSource + std::char_traits<char16_t>::length(k.pszSource)));
    MediaTypeSource oSource(k.pszSource);
    PickOneFixture oFixture({DM::FEAT_MEDIA_COL, DM::FEAT_CUSTOM_MEDIA_TYPES_SOURCE}, &oSource);
    // The definition keeps the address of koPath as a number, so koPath has to live as long as the
    // molecule does.
    const UIFeaturePathRecord koPath{kaMediaTypePath, 2};
    ComboDefinition oDef(0, {Option(DM::VAL_MEDIA_TYPE_STATIONERY, u"Plain"),
                             Option(DM::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT, u"Heavy"), Option(1, u"Custom")});
    // Replaces the 0 passed to the constructor. oMolecule points at aControls, so the change shows
    // through it; it is made before init uses the definition.
    oDef.aControls[0].feature = reinterpret_cast<UIFeatureReference>(&koPath);
    UIComboBoxMolecule oCombo(oFixture.init(*oDef.apoData));
    const auto Set = [&](int32_t i) { oFixture.model().GetOptionFeature(MediaType()).SetValue(ValueId(V(i)), true, false); };
    // Starts from a value that has its own entry, so the change to glossy below happens on a list
    // already shown.
    Set(DM::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT);
    ASSERT_EQ(oCombo.needsToExist(), 1);
    oFixture.show(oCombo);
    Set(DM::VAL_MEDIA_TYPE_STATIONERY_GLOSSY_A);  // offered, but no entry of its own
    EXPECT_EQ(Values(oCombo), k.viValues);
    EXPECT_EQ(oCombo.setCurrentSelection(), k.iShown);
    EXPECT_EQ(oCombo.getComboListControl()->getCurrentSelection(true), k.iIndex);
    oCombo.deactivate();
  }
}

TEST(UIComboListMoleculeTest, TheDialogsAndSheetsOfOfferedOptionsAreReachable) {
  // The option records are written out in full because Option leaves the fourth field, the number
  // of the dialog or sheet, at 0.
  for (const int iKind : {5, 6}) {
    SCOPED_TRACE(iKind);
    PickOneFixture oFixture;
    // Offered: one-sided (dialog 66), long edge (sheet 35), short edge (action 28, dialog 72). Not counted: the
    // user-defined entry's dialog 90 (value below 5001) and red's dialog 104 (sides does not offer it).
    ComboDefinition oDef(DM::FEAT_SIDES,
                         {UIOptionDataRecord{DM::VAL_SIDES_ONE_SIDED, Text(u"One"), 27, 66, 0, 0, 0},
                          UIOptionDataRecord{DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, Text(u"Long"), 37, 35, 0, 0, 0},
                          UIOptionDataRecord{DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, Text(u"Short"), 28, 72, 0, 0, 0},
                          UIOptionDataRecord{1, Text(u"Custom"), 27, 90, 0, 0, 0},
                          UIOptionDataRecord{DM::VAL_HIGHLIGHT_MAP_COLOR_RED, Text(u"Red"), 27, 104, 0, 0, 0}},
                         0, false, false, false, iKind);
    std::unique_ptr<UIComboListBaseMolecule> apo;
    if (iKind == 5) apo = std::make_unique<UIComboBoxMolecule>(oFixture.init(*oDef.apoData));
    else apo = std::make_unique<UIListBoxMolecule>(oFixture.init(*oDef.apoData));
    SetOfSettingIds oFeatures;
    std::set<int> siDialogs, siSheets;
    // No show has been called, so the targets have to be found without a displayed page.
    apo->collectReachableTargets(oFeatures, siDialogs, siSheets);
    EXPECT_EQ(siDialogs, (std::set<int>{66, 72}));
    EXPECT_EQ(siSheets, std::set<int>{35});
    EXPECT_TRUE(oFeatures.Contains(SettingIdentifier(DM::FEAT_SIDES)));
  }
}

}  // namespace
