#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogRobot.h"
#include "IComboListControl.h"
#include "PickOneTestPage.h"
#include "UIComboBoxMolecule.h"
#include "UIDescriptors.h"
#include "UIListBoxMolecule.h"
#include "UIOptionDataStruct.h"
#include "UiListNotifications.h"

namespace {

using namespace pickonetest;

UITextField Text(const char16_t* psz) { return reinterpret_cast<UITextField>(psz); }

// A combo molecule over one feature with the given options and flags.
struct ComboDefinition {
  ComboDefinition(int32_t iFeature, std::vector<UIOptionDataRecord> v, int iSort = 0, bool fUnlisted = false,
                  bool fFewer = false, bool fRemoveHidden = false, int iKind = 5)
      : vOptions(std::move(v)) {
    oCombo = UIComboRecord{vOptions.data(), static_cast<int32_t>(vOptions.size()), static_cast<uint8_t>(fUnlisted),
                           static_cast<uint8_t>(fFewer), iSort, static_cast<uint8_t>(fRemoveHidden)};
    oList = UIListRecord{vOptions.data(), static_cast<int32_t>(vOptions.size()), static_cast<uint8_t>(fUnlisted), 40};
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

UIOptionDataRecord Option(int32_t iValue, const char16_t* pszText = nullptr, int iPosition = 0, int iAction = 0) {
  return UIOptionDataRecord{iValue, pszText != nullptr ? Text(pszText) : 0, iAction, 0, 0, 0, iPosition};
}

std::vector<std::u16string> Entries(UIComboListBaseMolecule& ro) {
  std::vector<std::u16string> v;
  IComboListControl* p = ro.getComboListControl();
  for (int i = 0; p != nullptr && i < p->getCount(); ++i) v.emplace_back(static_cast<LPCWSTR>(p->getOptionText(i)));
  return v;
}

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
  void launchOptionDialog(int, int, HWND) override { ++m_iDialogs; }
};

TEST(UIComboListMoleculeTest, SortModeOnePinsFirstAndLastAndKeepsEqualTextsInDefinitionOrder) {
  PickOneFixture oFixture;
  ComboDefinition oDef(kColor,
                       {Option(kCyan, u"Beta"), Option(kRed, u"Zulu", 1), Option(kGreen, u"Alpha", 2),
                        Option(kBlue, u"Beta")},
                       1);
  UIComboBoxMolecule oCombo(oFixture.init(*oDef.apoData));
  oFixture.show(oCombo);
  EXPECT_EQ(Entries(oCombo), (std::vector<std::u16string>{u"Zulu", u"Beta", u"Beta", u"Alpha"}));
  EXPECT_EQ(Values(oCombo), (std::vector<int>{kRed, kCyan, kBlue, kGreen}));
  oCombo.deactivate();
}

TEST(UIComboListMoleculeTest, UnlistedValuesOnlyWithTheFlagAfterTheSortedOnesAndTheUserDefinedEntryLast) {
  struct Case {
    bool fUnlisted;
    std::vector<int> viExpected;
  };
  for (const Case& k : {Case{false, {kGreen, kRed, 1}},
                        Case{true, {kGreen, kRed, kBlue, kCyan, 1}}}) {
    SCOPED_TRACE(k.fUnlisted);
    PickOneFixture oFixture;
    ComboDefinition oDef(kColor, {Option(1, u"Custom"), Option(kRed, u"Plain"), Option(kGreen, u"Film")},
                         1, k.fUnlisted);
    UIComboBoxMolecule oCombo(oFixture.init(*oDef.apoData));
    oFixture.show(oCombo);
    EXPECT_EQ(Values(oCombo), k.viExpected);
    oCombo.deactivate();
  }
}

TEST(UIComboListMoleculeTest, AValueWithoutEntrySelectsTheUserDefinedEntryAndChoosingItWritesNothing) {
  PickOneFixture oFixture;
  ComboDefinition oDef(kColor, {Option(kRed, u"Plain"), Option(kGreen, u"Film"), Option(1, u"Custom")});
  RecordingCombo oCombo(oFixture.init(*oDef.apoData));
  oFixture.set(kColor, kCyan);
  oFixture.show(oCombo);
  EXPECT_EQ(oCombo.setCurrentSelection(), 1);
  EXPECT_EQ(oCombo.getComboListControl()->getCurrentSelection(true), 2);
  const int kiSignals = oFixture.updater().m_iSignals;
  plat::DialogRobot oRobot;
  const int kiId = oCombo.getSelectedControlId(oFixture.page().hwnd());
  ASSERT_TRUE(oRobot.Pick(oFixture.page().hwnd(), kiId, 0));
  EXPECT_EQ(oFixture.value(kColor), kRed);
  ASSERT_TRUE(oRobot.Pick(oFixture.page().hwnd(), kiId, 2));
  EXPECT_EQ(oFixture.value(kColor), kRed) << "the user-defined entry writes nothing";
  EXPECT_EQ(oFixture.updater().m_iSignals, kiSignals + 1);
  oCombo.deactivate();
}

TEST(UIComboListMoleculeTest, OptionDialogsOpenAfterAMouseChoiceOnlyAndArrowKeysPassDisabledEntries) {
  PickOneFixture oFixture;
  ComboDefinition oDef(kSides, {Option(kOneSided, u"One", 0, 27), Option(kLongEdge, u"Long", 0, 27),
                                Option(kShortEdge, u"Short", 0, 27)});
  RecordingCombo oCombo(oFixture.init(*oDef.apoData));
  oFixture.show(oCombo);
  HWND hwndPage = oFixture.page().hwnd();
  const int kiId = oCombo.getSelectedControlId(hwndPage);
  HWND hwndCombo = GetDlgItem(hwndPage, kiId);
  plat::DialogRobot oRobot;
  ASSERT_TRUE(oRobot.Pick(hwndPage, kiId, 1));
  EXPECT_EQ(oFixture.value(kSides), kLongEdge);
  EXPECT_EQ(oCombo.m_iDialogs, 1) << "a mouse choice opens the option's dialog";
  SendMessageW(hwndCombo, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(oFixture.value(kSides), kOneSided);
  EXPECT_EQ(oCombo.m_iDialogs, 1) << "a keyboard change does not";
  // Booklet disables short-edge: Down from long-edge passes it and, past the end, returns to the model's value.
  oRobot.Pick(hwndPage, kiId, 1);
  oFixture.booklet(true);
  EXPECT_TRUE(oCombo.getComboListControl()->isOptionDisabled(2));
  SendMessageW(hwndCombo, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(oFixture.value(kSides), kLongEdge);
  EXPECT_EQ(oCombo.getComboListControl()->getCurrentSelection(true), 1);
  // A click on the disabled entry puts the selection back.
  oRobot.Pick(hwndPage, kiId, 2);
  EXPECT_EQ(oFixture.value(kSides), kLongEdge);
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
  for (const Case& k : {Case{5, kImposition, true, 0}, Case{5, kImposition, false, 1}, Case{5, kSides, true, 1},
                        Case{6, kImposition, true, 1}}) {
    SCOPED_TRACE(testing::Message() << k.iKind << " " << k.iFeature << " " << k.fFewer);
    PickOneFixture oFixture;
    ComboDefinition oDef(k.iFeature, {Option(kImpositionNone), Option(kOneSided)}, 0, false, k.fFewer, false, k.iKind);
    std::unique_ptr<UIComboListBaseMolecule> apo;
    if (k.iKind == 5) apo = std::make_unique<UIComboBoxMolecule>(oFixture.init(*oDef.apoData));
    else apo = std::make_unique<UIListBoxMolecule>(oFixture.init(*oDef.apoData));
    EXPECT_EQ(apo->needsToExist(), k.iExpected);
  }
}

TEST(UIComboListMoleculeTest, AnUnsupportedFeatureIsDeletedBeforeAnyControl) {
  PickOneFixture oFixture;
  ComboDefinition oUnsupported(673, {Option(6010)});  // color-adjustment-set: not in the model
  UIComboBoxMolecule oCombo(oFixture.init(*oUnsupported.apoData));
  EXPECT_EQ(oCombo.needsToExist(), 0);
  EXPECT_EQ(oCombo.getComboListControl(), nullptr);
}

TEST(UIComboListMoleculeTest, AListBoxWritesEveryChoiceAndReselectsADisabledOne) {
  PickOneFixture oFixture;
  ComboDefinition oDef(kSides, {Option(kOneSided, u"One"), Option(kLongEdge, u"Long"), Option(kShortEdge, u"Short")}, 0,
                       false, false, false, 6);
  UIListBoxMolecule oList(oFixture.init(*oDef.apoData));
  oFixture.show(oList);
  HWND hwndPage = oFixture.page().hwnd();
  const int kiId = oList.getSelectedControlId(hwndPage);
  SetWindowLongW(GetDlgItem(hwndPage, kiId), GWL_STYLE, GetWindowLongW(GetDlgItem(hwndPage, kiId), GWL_STYLE) | LBS_NOTIFY);
  plat::DialogRobot oRobot;
  ASSERT_TRUE(oRobot.Pick(hwndPage, kiId, 2));
  EXPECT_EQ(oFixture.value(kSides), kShortEdge);
  oFixture.set(kSides, kOneSided);
  EXPECT_EQ(oList.getComboListControl()->getCurrentSelection(true), 0) << "the model's change is shown";
  oFixture.booklet(true);
  oRobot.Pick(hwndPage, kiId, 2);
  EXPECT_EQ(oFixture.value(kSides), kOneSided);
  EXPECT_EQ(oList.getComboListControl()->getCurrentSelection(true), 0);
  oList.deactivate();
}

}  // namespace
