// The menu molecule: opening on its launch event, the entries' minimum
// width, the finishing rules and the writes of a choice, the saved-settings
// descriptions beside the entries (and the stored description read as
// outside bytes), and a picture of the open menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <unistd.h>

#include "../../Misc/tests/MenuTestModel.h"
#include "ByteBuffer.h"
#include "DialogConversion.h"
#include "DialogRobot.h"
#include "UIBitmapButtonControlData.h"
#include "UIButtonControlData.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "EventWithFeatureNotification.h"
#include "GdiSurface.h"
#include "HKeyRegistry.h"
#include "ProductData.h"
#include "RegistryKey.h"
#include "SetOfSettingIds.h"
#include "TextResourceLoader.h"
#include "ToolTipText.h"
#include "UIMenuMolecule.h"
#include "UIPopupMenu.h"
#include "UIPopupMenuItem.h"
#include "UIToolTips.h"
#include "UiToolTipTracking.h"
#include "ScratchFolder.h"

namespace menumoleculetest {

using namespace menutest;

// A menu molecule's definition built in code: one menu control with its sections.
class MenuMoleculeDefinition {
 public:
  MenuMoleculeDefinition(int32_t iMenuFeature, int32_t iLaunchFeature, int32_t iStateFeature) {
    m_oMenu = UIMenuRecord{static_cast<UIFeatureReference>(iMenuFeature), static_cast<UIFeatureReference>(iLaunchFeature),
                           nullptr, 0, nullptr, 0};
    m_oControl = UIControlRecord{11, static_cast<UIFeatureReference>(iStateFeature), &m_oMenu};
  }
  MenuMoleculeDefinition& add(int32_t iKind, std::vector<UIMenuItemRecord> vItems) {
    m_dvItems.push_back(std::move(vItems));
    UIMenuSectionRecord o{m_dvItems.back().data(), static_cast<int32_t>(m_dvItems.back().size())};
    o.iKind = iKind;
    m_vSections.push_back(o);
    return *this;
  }
  const UIMoleculeData& data(int32_t iMoleculeKind = 23) {
    m_oMenu.pSections = m_vSections.data();
    m_oMenu.iSectionCount = static_cast<int32_t>(m_vSections.size());
    m_oMolecule = UIMoleculeRecord{iMoleculeKind, 6, 0, 1, 0, 0, 0, &m_oControl, 1, nullptr, 0, nullptr};
    m_apoData = std::make_unique<UIMoleculeData>(&m_oMolecule);
    return *m_apoData;
  }

 private:
  std::deque<std::vector<UIMenuItemRecord>> m_dvItems;
  std::vector<UIMenuSectionRecord> m_vSections;
  UIMenuRecord m_oMenu{};
  UIControlRecord m_oControl{};
  UIMoleculeRecord m_oMolecule{};
  std::unique_ptr<UIMoleculeData> m_apoData;
};

// The text of the tooltip's tool for the window (the tooltip's owner is the window itself).
std::u16string TipText(const UIToolTips& kro, HWND hwndTool) {
  return ordantest::ToolTipText(kro.getWindow(), kro.getOwner(), reinterpret_cast<UINT_PTR>(hwndTool));
}

// An action entry; its id comes from its first extra number.
UIMenuItemRecord Action(int32_t iFeature, const char16_t* pszText, int32_t iNumber) {
  UIMenuItemRecord o = Item(1, iFeature, 0, pszText);
  o.iExtraNumber1 = iNumber;
  return o;
}

UIMenuItemRecord Color(int i) {
  return Item(0, DM::FEAT_HIGHLIGHT_MAP_COLOR, static_cast<uint64_t>(DM::VAL_HIGHLIGHT_MAP_COLOR_RED + i), u"Colour");
}

// A molecule shown on the fixture's page, deactivated before it goes.
class ShownMenu {
 public:
  ShownMenu(MenuFixture& ro, const UIMoleculeData& krData, UIToolTips* pTips = nullptr, int iWidth = 200)
      : m_ro(ro), m_oMolecule(ro.init(krData)) {
    m_oMolecule.setLocationAndWidth(POINT{10, 10}, iWidth);
    m_oMolecule.initialize(ro.page().hwnd(), ro.page().font(), ro.page().boldFont(), pTips);
    ro.page().add(&m_oMolecule);
    m_oMolecule.activate();
  }
  ~ShownMenu() { m_oMolecule.deactivate(); }
  UIMenuMolecule& operator*() { return m_oMolecule; }
  UIMenuMolecule* operator->() { return &m_oMolecule; }
  // The launch event, as another molecule passes it to the model.
  void launch(const SettingIdentifier& kroFeature) {
    m_ro.model().ProcessEvent(
        EventWithFeatureNotification(EventId(static_cast<DM::EventEnum>(21026)), kroFeature, m_ro.page().hwnd()));
  }
  void launch() { launch(m_oMolecule.getLaunchFeatureId()); }
  HMENU menu() { return m_oMolecule.getPopupMenu()->getMenuHandle(); }

 private:
  MenuFixture& m_ro;
  UIMenuMolecule m_oMolecule;
};

TEST(UIMenuMoleculeTest, APlainMenuOpensOnlyOnTheLaunchEventForItsFeature) {
  MenuFixture o;
  MenuMoleculeDefinition oDefinition(DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::FEAT_SIDES,
                                     DM::FEAT_HIGHLIGHT_MAP_COLOR);
  oDefinition.add(0, {Color(0), Color(1)});
  ShownMenu oMenu(o, oDefinition.data());
  int cTracked = 0;
  plat::SetPopupMenuChooser([&](HMENU, POINT) {
    ++cTracked;
    return 0u;
  });
  oMenu.launch(makeSettingIdentifier(o.root(), DM::FEAT_HIGHLIGHT_MAP_COLOR));
  EXPECT_EQ(cTracked, 0);
  SendMessageW(o.page().hwnd(), WM_COMMAND, MAKEWPARAM(4000, BN_CLICKED), 0);
  EXPECT_EQ(cTracked, 0);
  oMenu.launch();
  EXPECT_EQ(cTracked, 1);
  plat::SetPopupMenuChooser(nullptr);
  EXPECT_EQ(oMenu->needsToExist(), 1);
}

TEST(UIMenuMoleculeTest, NeedsToExistFollowsTheMenuFeature) {
  MenuFixture o;
  struct Case {
    int32_t iMenuFeature;
    int iExpected;
  };
  for (const Case& k : {Case{DM::FEAT_HIGHLIGHT_MAP_COLOR, 1}, Case{1097, 0}, Case{1, 2}}) {
    MenuMoleculeDefinition oDefinition(k.iMenuFeature, 1, 1);
    oDefinition.add(0, {Color(0)});
    UIMenuMolecule oMolecule(o.init(oDefinition.data()));
    EXPECT_EQ(oMolecule.needsToExist(), k.iExpected) << k.iMenuFeature;
  }
}

TEST(UIMenuMoleculeTest, TheFirstMeasureFixesTheMinimumWidthAndTheOpenMenuIsDrawn) {
  MenuFixture o;
  MenuMoleculeDefinition oDefinition(DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::FEAT_SIDES,
                                     DM::FEAT_HIGHLIGHT_MAP_COLOR);
  oDefinition.add(0, {Color(0), Color(1)}).add(1, {Color(2)});
  ShownMenu oMenu(o, oDefinition.data());
  plat::DialogRobot oRobot;
  std::vector<plat::ShownMenuEntry> vShown;
  const std::string kstrPng = ::testing::TempDir() + "menu-molecule-" + std::to_string(getpid()) + ".png";
  bool fSaved = false;
  oRobot.DismissMenu([&](HMENU h) {
    vShown = plat::ShownMenuEntries(h);
    plat::HoverMenuEntry(h, 1);
    fSaved = plat::SaveShownMenuPng(kstrPng);
  });
  oMenu.launch();
  const int kiExpected =
      o.services().getDialogConversion()->dialogUnitsToPixels(SIZE{190, 0}).cx - 2 * GetSystemMetrics(SM_CXMENUCHECK) - 19;
  EXPECT_EQ(oMenu->getMinItemWidth(), kiExpected);
  ASSERT_EQ(vShown.size(), 4u);  // two values, separator-free header, one value
  EXPECT_EQ(vShown[2].uId, 100000u);
  for (const plat::ShownMenuEntry& k : vShown) EXPECT_GE(k.rc.right - k.rc.left, kiExpected);
  ASSERT_TRUE(fSaved);
  std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPng.c_str());
  ASSERT_TRUE(sp);
  // The hovered entry is drawn in the highlight colour by its item.
  const RECT& krc = vShown[1].rc;
  const RECT& krcFirst = vShown[0].rc;
  EXPECT_EQ(sp->GetPixel(krc.right - 3 - (krcFirst.left - 3), krc.top + 2 - (krcFirst.top - 3)), RGB(0, 120, 215));
  if (std::getenv("UI92_KEEP_PNG") == nullptr) std::remove(kstrPng.c_str());
  // A wider molecule later changes nothing.
  oMenu->setLocationAndWidth(POINT{10, 10}, 300);
  oRobot.DismissMenu();
  oMenu.launch();
  EXPECT_EQ(oMenu->getMinItemWidth(), kiExpected);
}

TEST(UIMenuMoleculeTest, ChoosingNoFinishingFollowsTheDialogFlags) {
  struct Case {
    bool fTrimDialog;
    bool fPadDialog;
    int iTrim;  // afterwards
    int iPad;
  };
  for (const Case& k :
       {Case{false, false, 5001, DM::VAL_PRIV_UI_PAD_PRINT_STATUS_DISABLED},
        Case{true, false, DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM, DM::VAL_PRIV_UI_PAD_PRINT_STATUS_ENABLED},
        Case{false, true, DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM, DM::VAL_PRIV_UI_PAD_PRINT_STATUS_ENABLED}}) {
    MenuFixture o;
    o.set(o.trim(), DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM);
    o.set(SettingIdentifier(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS), DM::VAL_PRIV_UI_PAD_PRINT_STATUS_ENABLED);
    o.setBoolean(DM::FEAT_FINISHING_TRIMMING_DIALOG, k.fTrimDialog);
    o.setBoolean(DM::FEAT_FINISHING_PAD_DIALOG, k.fPadDialog);
    MenuMoleculeDefinition oDefinition(DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::FEAT_SIDES,
                                       DM::FEAT_HIGHLIGHT_MAP_COLOR);
    oDefinition.add(0, {Item(2, DM::FEAT_UI_FINSHING_NONE, 0, u"None")});
    ShownMenu oMenu(o, oDefinition.data());
    plat::DialogRobot oRobot;
    oMenu->getPopupMenu()->initialize();
    oRobot.PickMenuItem(GetMenuItemID(oMenu.menu(), 0));
    oMenu.launch();
    EXPECT_EQ(o.value(o.trim()), k.iTrim) << k.fTrimDialog << k.fPadDialog;
    EXPECT_EQ(o.value(SettingIdentifier(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS)), k.iPad)
        << k.fTrimDialog << k.fPadDialog;
    bool fChoice = false, fNone = false;
    o.model()
        .GetBooleanFeature(SettingIdentifier(DM::FEAT_PRIV_UI_FINISHINGS_TRIMMING_MENU_SELECTION))
        .GetValue(fChoice, DM::E_UNSUPPORTED_OK);
    o.model()
        .GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_NONE))
        .GetValue(fNone, DM::E_UNSUPPORTED_OK);
    EXPECT_TRUE(fChoice);  // the trim selection was top and bottom when chosen
    EXPECT_TRUE(fNone);    // an unset Boolean toggles to true
  }
}

TEST(UIMenuMoleculeTest, AValueChoiceWritesItsValueButTheUserDefinedEntryWritesNothing) {
  struct Case {
    int iPosition;  // of the entry picked
    int iColor;     // afterwards
    int cSignals;
  };
  for (const Case& k : {Case{0, 5001, 0}, Case{1, DM::VAL_HIGHLIGHT_MAP_COLOR_RED + 2, 1}}) {
    MenuFixture o;
    MenuMoleculeDefinition oDefinition(DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::FEAT_SIDES,
                                       DM::FEAT_HIGHLIGHT_MAP_COLOR);
    oDefinition.add(0, {Item(0, DM::FEAT_HIGHLIGHT_MAP_COLOR, 1, u"Custom..."), Color(2)});
    ShownMenu oMenu(o, oDefinition.data());
    plat::DialogRobot oRobot;
    oMenu->getPopupMenu()->initialize();
    // The user-defined entry is last in the menu.
    const int kiPosition = k.iPosition == 0 ? 1 : 0;
    oRobot.PickMenuItem(GetMenuItemID(oMenu.menu(), kiPosition));
    oMenu.launch();
    EXPECT_EQ(o.value(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR)), k.iColor) << k.iPosition;
    EXPECT_EQ(o.updater().m_iSignals, k.cSignals) << k.iPosition;
  }
}

TEST(UIMenuMoleculeTest, SavedSettingsEntriesShowTheirStoredDescriptions) {
  MenuFixture o;
  // "Mine" has a description with a tab; "Plain" one without.
  const std::u16string kstrKey = u"NamedSettingsDesc\\" + std::u16string(o.product().GetPrinterProductUniqueId().GetLpcwstr());
  {
    RegistryKey oRoot(Hkey_Current_User);
    LONG lStatus = 0;
    std::unique_ptr<RegistryKey> apo = RegistryKey::CreateRegistryKey(oRoot, CXString(kstrKey.c_str()), 0xF003F, lStatus, false);
    ASSERT_TRUE(apo);
    const char16_t kszTab[] = u"a\tb";
    apo->SetBytesValue(CXString(u"Mine"), ByteBuffer(reinterpret_cast<const BYTE*>(kszTab), 6));
    const char16_t kszPlain[] = u"whole text";
    apo->SetBytesValue(CXString(u"Plain"), ByteBuffer(reinterpret_cast<const BYTE*>(kszPlain), 20));
  }
  MenuMoleculeDefinition oDefinition(DM::FEAT_SAVED_SETTINGS, DM::FEAT_SIDES,
                                     DM::FEAT_SAVED_SETTINGS);
  oDefinition.add(
      0, {Item(0, DM::FEAT_SAVED_SETTINGS, 7281, u"Admin"),
          Item(0, DM::FEAT_SAVED_SETTINGS, 7282, u"User"),
          Item(0, DM::FEAT_SAVED_SETTINGS, 7283, u"Application"),
          Action(DM::FEAT_SAVED_SETTINGS, u"Mine", 1), Action(DM::FEAT_SAVED_SETTINGS, u"Plain", 2),
          Action(DM::FEAT_SAVED_SETTINGS, u"Unknown", 3)});
  UIToolTips oTips(o.page().hwnd());
  ShownMenu oMenu(o, oDefinition.data(), &oTips);
  plat::DialogRobot oRobot;
  struct Seen {
    bool fActive;
    std::u16string strText;
    POINT pt;
  };
  std::vector<Seen> vSeen;
  std::vector<plat::ShownMenuEntry> vShown;
  oRobot.DismissMenu([&](HMENU h) {
    vShown = plat::ShownMenuEntries(h);
    for (int i = 0; i < static_cast<int>(vShown.size()); ++i) {
      plat::HoverMenuEntry(h, i);
      const plat::ToolTipTracking koTip = plat::ToolTipTrackingOf(oTips.getWindow());
      vSeen.push_back(Seen{koTip.fActive, TipText(oTips, o.page().hwnd()), koTip.pt});
    }
  });
  oMenu.launch();
  // The actions come first, the values after them.
  ASSERT_EQ(vSeen.size(), 6u);
  const std::u16string kastrExpected[] = {u"b", u"whole text", u"Unknown"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(vSeen[static_cast<size_t>(i)].fActive) << i;
    EXPECT_EQ(vSeen[static_cast<size_t>(i)].strText, kastrExpected[i]) << i;
  }
  EXPECT_EQ(vSeen[0].pt.x, vShown[0].rc.left + oMenu->getMinItemWidth() - 20);
  EXPECT_EQ(vSeen[0].pt.y, vShown[0].rc.top + 10);
  for (size_t i = 3; i < 6; ++i) EXPECT_FALSE(vSeen[i].fActive) << "value entry " << i;
}

TEST(UIMenuMoleculeTest, AStoredDescriptionIsReadAsWholeUnitsOfItsBytesOnly) {
  struct Case {
    std::vector<BYTE> vBytes;
    std::u16string strExpected;
  };
  const auto kfnUnits = [](const std::u16string& krs, size_t cbExtra) {
    std::vector<BYTE> v(krs.size() * 2 + cbExtra, 0x41);
    std::memcpy(v.data(), krs.data(), krs.size() * 2);
    return v;
  };
  const Case kaCases[] = {
      {kfnUnits(u"a\tb", 0), u"b"},
      {kfnUnits(u"no tab", 0), u"no tab"},
      {kfnUnits(u"odd", 1), u"odd"},  // the odd last byte is dropped
      {kfnUnits(std::u16string(u"end\0more", 8), 0), u"end"},
      {kfnUnits(u"\tx\ty", 0), u"x\ty"},
      {{}, u""},
      {{0x41}, u""},
  };
  for (const Case& k : kaCases) {
    // Exactly the bytes, on the heap, so that a read past them is caught.
    std::unique_ptr<BYTE[]> ap(new BYTE[k.vBytes.size() + 1]);
    if (!k.vBytes.empty()) std::memcpy(ap.get(), k.vBytes.data(), k.vBytes.size());
    const CXString kcs = UIMenuMolecule::descriptionFromBytes(ap.get(), k.vBytes.size());
    EXPECT_EQ(std::u16string(kcs.GetLpcwstr(), static_cast<size_t>(kcs.GetLength())), k.strExpected);
  }
}

// The definition's highlight colour menu (dialog 920 of the document sheet):
// a plain section of a toggle and an action, a header section of three
// values, and a plain section whose values past three go into More with the
// user-defined entry last; drawn open with its More submenu.
TEST(UIMenuMoleculeTest, TheDefinitionsColourMenuHasPlainHeaderAndMoreSections) {
  const UIModeRecord* kpMode = FindUIModeRecord("T1");
  ASSERT_NE(kpMode, nullptr);
  const UIContainerRecord* kpDialog = nullptr;
  for (int i = 0; i < kpMode->iDialogCount; ++i)
    if (kpMode->pDialogs[i].iNumber == 920) kpDialog = &kpMode->pDialogs[i];
  ASSERT_NE(kpDialog, nullptr);
  const UIContainerData koDialog(kpDialog);
  ASSERT_EQ(koDialog.getColumns().size(), 1u);
  const UIMoleculeData& kroMenu = *koDialog.getColumns()[0]->getMolecules()[0];
  ASSERT_EQ(kroMenu.getKind(), 23);
  MenuFixture o;
  o.set(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR), DM::VAL_HIGHLIGHT_MAP_COLOR_RED + 2);
  ShownMenu oMenu(o, kroMenu);
  plat::DialogRobot oRobot;
  const std::string kstrPng = ::testing::TempDir() + "menu-colours-" + std::to_string(getpid()) + ".png";
  std::string strLayout, strMore;
  bool fSaved = false;
  oRobot.DismissMenu([&](HMENU h) {
    strLayout = Layout(h);
    const int kiMore = GetMenuItemCount(h) - 1;
    plat::HoverMenuEntry(h, kiMore);
    std::vector<plat::ShownMenuEntry> v = plat::ShownMenuEntries(h);
    if (!v.empty() && v.back().hSubMenu != nullptr) strMore = Layout(v.back().hSubMenu);
    fSaved = plat::SaveShownMenuPng(kstrPng);
  });
  oMenu.launch();
  EXPECT_EQ(strLayout, "EEHEEC-EEEP");
  EXPECT_EQ(strMore, "EEE");
  EXPECT_TRUE(fSaved);
  // What the menu reaches: its features, the dialog of its action and the
  // custom colour dialog its user-defined entry opens.
  SetOfSettingIds oFeatures;
  std::set<int> siDialogs, siSheets;
  oMenu->collectReachableTargets(oFeatures, siDialogs, siSheets);
  EXPECT_EQ(siDialogs, (std::set<int>{188, 2174}));
  EXPECT_TRUE(siSheets.empty());
  EXPECT_TRUE(oFeatures.Contains(makeSettingIdentifier(o.root(), DM::FEAT_HIGHLIGHT_MAP_COLOR)));
  EXPECT_TRUE(oFeatures.Contains(makeSettingIdentifier(o.root(), DM::FEAT_BOOKLET)));
  // Before its initialisation a molecule walks a menu of its own for the same answer.
  UIMenuMolecule oUnshown(o.init(kroMenu));
  SetOfSettingIds oUnshownFeatures;
  std::set<int> siUnshownDialogs, siUnshownSheets;
  oUnshown.collectReachableTargets(oUnshownFeatures, siUnshownDialogs, siUnshownSheets);
  EXPECT_EQ(oUnshown.getPopupMenu(), nullptr);
  EXPECT_EQ(siUnshownDialogs, (std::set<int>{188, 2174}));
  EXPECT_TRUE(oUnshownFeatures.Contains(makeSettingIdentifier(o.root(), DM::FEAT_HIGHLIGHT_MAP_COLOR)));
  if (std::getenv("UI92_KEEP_PNG") == nullptr) std::remove(kstrPng.c_str());
}

// The dialogs and sheets a menu's entries open are what it reaches; an
// entry that opens its dialog only until the user turns it off (29) counts.
TEST(UIMenuMoleculeTest, EntriesOpeningDialogsOrSheetsAreReachable) {
  MenuFixture o;
  MenuMoleculeDefinition oDefinition(DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::FEAT_SIDES,
                                     DM::FEAT_HIGHLIGHT_MAP_COLOR);
  std::vector<UIMenuItemRecord> v;
  for (const int32_t kiAction : {27, 28, 29, 30, 37}) {
    UIMenuItemRecord oAction = Action(1, u"Open", 1);
    oAction.iActionCode = kiAction;
    oAction.iActionParameter = 30 + kiAction;
    v.push_back(oAction);
  }
  oDefinition.add(0, v);
  UIMenuMolecule oMenu(o.init(oDefinition.data()));
  SetOfSettingIds oFeatures;
  std::set<int> siDialogs, siSheets;
  oMenu.collectReachableTargets(oFeatures, siDialogs, siSheets);
  EXPECT_EQ(siDialogs, (std::set<int>{57, 58, 59}));
  EXPECT_EQ(siSheets, std::set<int>{67});
}

// Actions of chosen entries that pass events to the model: 32 the item's
// event, 33 the same with the item's feature; 66 without its dialog shown
// writes nothing; an unknown code does nothing.
TEST(UIMenuMoleculeTest, EventActionsPassTheirEventsToTheModel) {
  constexpr int32_t kEvent = 21147;
  struct Case {
    int32_t iAction;
    int32_t iParameter;
    int iEvents;  // of kEvent, afterwards
  };
  for (const Case& k : {Case{32, kEvent, 1}, Case{33, kEvent, 1}, Case{66, 401, 0}, Case{99, kEvent, 0}}) {
    MenuFixture o;
    MenuMoleculeDefinition oDefinition(DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::FEAT_SIDES,
                                       DM::FEAT_HIGHLIGHT_MAP_COLOR);
    UIMenuItemRecord oAction = Action(1, u"Act", 1);
    oAction.iActionCode = k.iAction;
    oAction.iActionParameter = k.iParameter;
    oDefinition.add(0, {oAction});
    ShownMenu oMenu(o, oDefinition.data());
    plat::DialogRobot oRobot;
    oMenu->getPopupMenu()->initialize();
    const int kiBefore = o.modelEvents().Count(kEvent);
    oRobot.PickMenuItem(GetMenuItemID(oMenu.menu(), 0));
    oMenu.launch();
    EXPECT_EQ(o.modelEvents().Count(kEvent) - kiBefore, k.iEvents) << k.iAction;
  }
}

// The molecule's height from its definition: a push button 13, a bitmap
// button its bitmap's height and 4, a label 9 more.
TEST(UIMenuMoleculeTest, TheHeightFollowsTheButtonAndLabel) {
  MenuFixture o;
  const UITextRecord koText{0, 0, 9, 0, TextField(u"Label"), 0, 0};
  const UIButtonRecord koButton{TextField(u"Open"), 0, -1, 0, 0};
  UIBitmapButtonRecord oBitmap{};
  oBitmap.iBitmapHeight = 20;
  UIMenuRecord oMenuRecord{
      static_cast<UIFeatureReference>(DM::FEAT_HIGHLIGHT_MAP_COLOR), 1, nullptr, 0, nullptr, 0};
  const UIControlRecord koLabel{12, 1, &koText}, koPush{14, 1, &koButton}, koBitmapButton{15, 1, &oBitmap},
      koMenu{11, static_cast<UIFeatureReference>(DM::FEAT_HIGHLIGHT_MAP_COLOR), &oMenuRecord};
  struct Case {
    std::vector<UIControlRecord> vControls;
    int iButtonHeight;
    LONG lHeight;
  };
  const Case kaCases[] = {{{koMenu}, -1, 0},
                          {{koPush, koMenu}, 13, 13},
                          {{koBitmapButton, koMenu}, 24, 24},
                          {{koLabel, koPush, koMenu}, 13, 22}};
  for (const Case& k : kaCases) {
    const UIMoleculeRecord koMolecule{23, 6, 0, 1, 0, 0, 0, k.vControls.data(), static_cast<int32_t>(k.vControls.size()),
                                      nullptr, 0, nullptr};
    const UIMoleculeData koData(&koMolecule);
    UIMenuMolecule oMolecule(o.init(koData));
    EXPECT_EQ(oMolecule.getButtonHeight(), k.iButtonHeight) << k.vControls.size();
    EXPECT_EQ(oMolecule.getSize().cy, k.lHeight) << k.vControls.size();
  }
}

// The colour-correction menu of the configured product shows its hint
// beside the "On" entry only; another product or another molecule kind
// shows no tooltip.
TEST(UIMenuMoleculeTest, TheColourCorrectionHintFollowsTheProductAndTheOnEntry) {
  struct Case {
    const char16_t* pszProduct;
    int32_t iMoleculeKind;
    bool fOnActive, fOffActive;
  };
  for (const Case& k : {Case{u"C4H0", 97, true, true}, Case{u"Z9Z9", 97, false, false}, Case{u"C4H0", 23, false, false}}) {
    MenuFixture o;
    ASSERT_TRUE(o.product().Initialize(nullptr, CXString(k.pszProduct), ProductData::MT_PRODUCT_FAMILY, CXString()));
    MenuMoleculeDefinition oDefinition(DM::FEAT_UI_COLOR_OUTPUT_FILL, DM::FEAT_SIDES,
                                       DM::FEAT_UI_COLOR_OUTPUT_FILL);
    oDefinition.add(0, {Item(0, DM::FEAT_UI_COLOR_OUTPUT_FILL, DM::VAL_UI_COLOR_OUTPUT_FILL_ON, u"On"),
                        Item(0, DM::FEAT_UI_COLOR_OUTPUT_FILL, DM::VAL_UI_COLOR_OUTPUT_FILL_OFF, u"Off")});
    UIToolTips oTips(o.page().hwnd());
    ShownMenu oMenu(o, oDefinition.data(k.iMoleculeKind), &oTips);
    plat::DialogRobot oRobot;
    std::vector<std::pair<bool, std::u16string>> vSeen;
    oRobot.DismissMenu([&](HMENU h) {
      for (int i = 0; i < 2; ++i) {
        plat::HoverMenuEntry(h, i);
        vSeen.emplace_back(plat::ToolTipTrackingOf(oTips.getWindow()).fActive, TipText(oTips, o.page().hwnd()));
      }
    });
    oMenu.launch();
    ASSERT_EQ(vSeen.size(), 2u);
    EXPECT_EQ(vSeen[0].first, k.fOnActive) << static_cast<const void*>(k.pszProduct) << k.iMoleculeKind;
    EXPECT_EQ(vSeen[1].first, k.fOffActive);
    if (k.fOnActive) {
      const CXString kcsHint = TextResourceLoader::LoadStringW(4899);
      EXPECT_EQ(vSeen[0].second, std::u16string(kcsHint.GetLpcwstr()));
      EXPECT_EQ(vSeen[1].second, u"");
    }
  }
}

}  // namespace menumoleculetest

#include "Application.h"
#include "EventNotification.h"
#include "IObserver.h"
#include "PlatformProcess.h"
#include "UIData.h"
#include "UIDialogProcedure.h"
#include "UIMessageManager.h"
#include "UIPopupLauncher.h"

namespace menumoleculetest {

// The model's events as heard, with what they carry: the parameter, and
// the number it points to for the events that carry one.
class HeardEvents : public IObserver {
 public:
  struct Heard {
    int32_t iEvent;
    const void* kpvParam;
    int iNumber;
  };
  void ProcessNotification(const INotification& kro, unsigned int) override {
    const auto* kp = dynamic_cast<const EventNotification*>(&kro);
    if (kp == nullptr) return;
    const int32_t kiEvent = kp->GetEventId().GetEventEnum();
    const bool kfNumber = (kiEvent == 21113 || kiEvent == 21115) && kp->GetParam() != nullptr;
    m_v.push_back(Heard{kiEvent, kp->GetParam(), kfNumber ? *static_cast<const int*>(kp->GetParam()) : 0});
  }
  const Heard* find(int32_t iEvent) const {
    for (const Heard& kr : m_v)
      if (kr.iEvent == iEvent) return &kr;
    return nullptr;
  }

 private:
  std::vector<Heard> m_v;
};

// A menu molecule whose event processor opens the document sheet's dialogs
// and property sheets; the robot picks the first entry and answers every
// dialog with the button given.
class LaunchingMenu {
 public:
  LaunchingMenu(MenuFixture& ro, const UIMoleculeData& krData)
      : m_ro(ro),
        m_oData(UIMODE_DOCUMENT_PROPERTIES, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
                Application::APP_DEFAULTS_CONTEXT),
        m_oLauncher(&m_oMessages,
                    reinterpret_cast<HINSTANCE>(
                        plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
                    &ro.model(), &ro.strings(), &ro.product(), &m_oData, nullptr, &ro.services(), nullptr,
                    UIMODE_DOCUMENT_PROPERTIES),
        m_oEvents(&m_oLauncher, &ro.model(), &ro.product(), &ro.strings()),
        m_apoMolecule(make(ro, krData, m_oEvents)) {
    m_oLauncher.setEventProcessor(&m_oEvents);
    m_apoMolecule->setLocationAndWidth(POINT{10, 10}, 200);
    m_apoMolecule->initialize(ro.page().hwnd(), ro.page().font(), ro.page().boldFont(), nullptr);
    ro.page().add(m_apoMolecule.get());
    m_apoMolecule->activate();
    ro.model().RegisterObserver(m_oHeard, EventId(DM::EVENT_ANY), 26023);
  }
  ~LaunchingMenu() {
    m_ro.model().UnregisterObserver(m_oHeard, EventId(DM::EVENT_ANY), 26023);
    m_apoMolecule->deactivate();
  }
  // Picks the first entry; the dialogs shown on the way, by their titles.
  std::vector<std::u16string> pickFirst(int iAnswer) {
    std::vector<std::u16string> vTitles;
    plat::DialogRobot oRobot;
    oRobot.OnDialogShown([&](HWND hDlg, UINT) {
      vTitles.push_back(oRobot.Text(hDlg));
      // A dialog without the button takes the command as from the keyboard.
      if (!oRobot.Click(hDlg, iAnswer)) SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(iAnswer, 0), 0);
    });
    m_apoMolecule->getPopupMenu()->initialize();
    oRobot.PickMenuItem(GetMenuItemID(m_apoMolecule->getPopupMenu()->getMenuHandle(), 0));
    m_ro.model().ProcessEvent(EventWithFeatureNotification(EventId(static_cast<DM::EventEnum>(21026)),
                                                           m_apoMolecule->getLaunchFeatureId(), m_ro.page().hwnd()));
    return vTitles;
  }
  UIMenuMolecule* molecule() { return m_apoMolecule.get(); }
  const HeardEvents& heard() const { return m_oHeard; }

 private:
  static std::unique_ptr<UIMenuMolecule> make(MenuFixture& ro, const UIMoleculeData& krData, UIEventProcessor& roEvents) {
    _UIMoleculeInitStruct oInit = ro.init(krData);
    oInit.pEventProcessor = &roEvents;
    return std::make_unique<UIMenuMolecule>(oInit);
  }
  MenuFixture& m_ro;
  UIData m_oData;
  UIMessageManager m_oMessages;
  UIPopupLauncher m_oLauncher;
  UIEventProcessor m_oEvents;
  HeardEvents m_oHeard;
  std::unique_ptr<UIMenuMolecule> m_apoMolecule;
};

// The actions of a chosen entry that pass events with their data or open
// dialogs and property sheets, as the user reaches them through the menu.
TEST(UIMenuMoleculeTest, ActionsOfAChosenEntryPassTheirEventsAndOpenTheirDialogs) {
  enum class Carries { Nothing, Molecule, Page, Number };
  struct Case {
    int32_t iAction;
    int32_t iParameter;  // the dialog or sheet, or the number the event carries
    int32_t iEvent;      // 0: none expected
    Carries eCarries;
    std::vector<std::u16string> vTitles;  // of the dialogs shown
  };
  const std::vector<Case> kvCases = {
      {17, 0, 21008, Carries::Molecule, {}},  // remove, with the molecule
      {18, 0, 21009, Carries::Molecule, {}},  // remove a watermark
      {60, 0, 21008, Carries::Nothing, {}},
      {57, 0, 21123, Carries::Page, {}},  // tray in use, with the page
      {58, 0, 21123, Carries::Page, {}},
      {47, 41, 21113, Carries::Number, {}},  // editable-list special, with the dialog number
      {49, 41, 21115, Carries::Number, {}},  // use the job name
      {27, 104, 0, Carries::Nothing, {u"Fax Confirmation"}},
      {29, 104, 0, Carries::Nothing, {u"Fax Confirmation"}},
      {30, 41, 0, Carries::Nothing, {u"Paper Selection"}},  // 41 or 42 by the connection
      {37, 28, 0, Carries::Nothing, {u"Special Pages"}},
      {75, 28, 0, Carries::Nothing, {u"Special Pages"}},
  };
  for (const Case& k : kvCases) {
    SCOPED_TRACE(k.iAction);
    MenuFixture o;
    MenuMoleculeDefinition oDefinition(DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::FEAT_SIDES,
                                       DM::FEAT_HIGHLIGHT_MAP_COLOR);
    oDefinition.add(0, {Item(1, DM::FEAT_HIGHLIGHT_MAP_COLOR, 0, u"Act", k.iAction, k.iParameter)});
    LaunchingMenu oMenu(o, oDefinition.data());
    const std::vector<std::u16string> kvTitles = oMenu.pickFirst(IDCANCEL);
    EXPECT_EQ(kvTitles, k.vTitles);
    if (k.iEvent == 0) continue;
    const HeardEvents::Heard* kp = oMenu.heard().find(k.iEvent);
    ASSERT_NE(kp, nullptr) << "event " << k.iEvent;
    switch (k.eCarries) {
      case Carries::Nothing: EXPECT_EQ(kp->kpvParam, nullptr); break;
      case Carries::Molecule: EXPECT_EQ(kp->kpvParam, static_cast<const void*>(oMenu.molecule())); break;
      case Carries::Page: EXPECT_EQ(kp->kpvParam, static_cast<const void*>(o.page().hwnd())); break;
      case Carries::Number: EXPECT_EQ(kp->iNumber, k.iParameter); break;
    }
  }
}

// The fit-to-new-size check of a value entry: a size outside the device's
// range asks with dialog 232; declined, the choice is rolled back, accepted
// it stays. An entry of the user-defined value asks nothing.
TEST(UIMenuMoleculeTest, TheFitToNewSizeCheckAsksAndRollsTheChoiceBackWhenDeclined) {
  struct Case {
    uint64_t value;  // of the entry
    int iAnswer;
    size_t cDialogs;
    int iColor;  // afterwards
  };
  for (const Case& k : {Case{static_cast<uint64_t>(DM::VAL_HIGHLIGHT_MAP_COLOR_RED + 3), IDCANCEL, 1, 5001},
                        Case{static_cast<uint64_t>(DM::VAL_HIGHLIGHT_MAP_COLOR_RED + 3), IDOK, 1, DM::VAL_HIGHLIGHT_MAP_COLOR_RED + 3},
                        Case{1, IDCANCEL, 0, 5001}}) {
    SCOPED_TRACE(k.iAnswer);
    MenuFixture o;
    MenuMoleculeDefinition oDefinition(DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::FEAT_SIDES,
                                       DM::FEAT_HIGHLIGHT_MAP_COLOR);
    oDefinition.add(0, {Item(0, DM::FEAT_HIGHLIGHT_MAP_COLOR, k.value, u"Colour", 77, 0)});
    o.model().RecordTransactions();  // as the sheets run: changes can be undone
    LaunchingMenu oMenu(o, oDefinition.data());
    const std::vector<std::u16string> kvTitles = oMenu.pickFirst(k.iAnswer);
    ASSERT_EQ(kvTitles.size(), k.cDialogs);
    if (k.cDialogs != 0) {
      EXPECT_EQ(kvTitles[0], u"Import Options");
    }
    EXPECT_EQ(o.value(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR)), k.iColor);
  }
}

}  // namespace menumoleculetest

#include <filesystem>

#include "OrdanUtilities.h"
#include "PlatformPath.h"
#include "PlatformResources.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"

namespace DM = DataModelIds;

namespace menumoleculetest {

// A custom menu molecule's picture, made as the colour pages make theirs.
class PictureMenu : public UIMenuMolecule {
 public:
  using UIMenuMolecule::UIMenuMolecule;
  void makePicture(const UIControlData* kp, HWND hwnd, HFONT hFont) { createImageControl(kp, 900, hwnd, hFont, nullptr); }
  UIImageControl* picture() const { return m_pImageControl; }
};

// The picture goes left of the molecule at its record's size, and gives the
// molecule its height.
TEST(UIMenuMoleculeTest, ThePictureGoesLeftOfTheMoleculeAtItsSizeAndGivesTheHeight) {
  MenuFixture o;
  static const int64_t s_aiImages[] = {301};
  UIImageRecord oImage{100, 0, nullptr, 0, 0, s_aiImages, 1};
  oImage.iWidth = 20;
  oImage.iHeight = 30;
  oImage.bKeepUnmirrored = 1;
  const UIMenuItemRecord kaItems[] = {Color(0)};
  UIMenuSectionRecord oSection{kaItems, 1};
  const UIMenuRecord koMenu{static_cast<UIFeatureReference>(DM::FEAT_HIGHLIGHT_MAP_COLOR),
                            static_cast<UIFeatureReference>(DM::FEAT_SIDES),
                            nullptr,
                            0,
                            &oSection,
                            1};
  const UIControlRecord kaControls[] = {
      {11, static_cast<UIFeatureReference>(DM::FEAT_HIGHLIGHT_MAP_COLOR), &koMenu},
      {18, UIFeatureReference{1}, &oImage}};
  const UIMoleculeRecord koMolecule{23, 6, 0, 1, 0, 0, 0, kaControls, 2, nullptr, 0, nullptr};
  const UIMoleculeData koData(&koMolecule);
  PictureMenu oMenu(o.init(koData));
  EXPECT_TRUE(oMenu.hasImage());
  EXPECT_EQ(oMenu.getSize().cy, 30);
  oMenu.setLocationAndWidth(POINT{50, 10}, 200);
  oMenu.makePicture(koData.getControls()[1].get(), o.page().hwnd(), o.page().font());
  ASSERT_NE(oMenu.picture(), nullptr);
  EXPECT_EQ(oMenu.picture()->getLocationInDialogUnits().x, 26);
  EXPECT_EQ(oMenu.picture()->getLocationInDialogUnits().y, 10);
  EXPECT_EQ(oMenu.picture()->getDimensionInDialogUnits().cx, 20);
  EXPECT_EQ(oMenu.picture()->getDimensionInDialogUnits().cy, 30);
  // The picture's window moves with the molecule.
  RECT rcBefore{}, rcAfter{};
  GetWindowRect(oMenu.picture()->getHwnd(), &rcBefore);
  oMenu.setLocation(POINT{60, 12});
  GetWindowRect(oMenu.picture()->getHwnd(), &rcAfter);
  const RECT krcOffset = o.services().getDialogConversion()->dialogUnitsToPixels(RECT{0, 0, 10, 2});
  EXPECT_EQ(rcAfter.left - rcBefore.left, krcOffset.right);
  EXPECT_EQ(rcAfter.top - rcBefore.top, krcOffset.bottom);
}

// The English text library under a Hebrew folder of the test's: a
// right-to-left language.
CXString HebrewLibrary(const ordantest::ScratchFolder& krFolder) {
  namespace fs = std::filesystem;
  const fs::path kFrom = fs::path(plat::ToHostPath(OrdanUtilities::getModulePath().GetLpcwstr())) / "Ordan" /
                         "Language Data" / "V5.0" / "en-us";
  const fs::path kTo = fs::path(krFolder.Path()) / "V5.0" / "he";
  std::error_code ec;
  fs::create_directories(kTo, ec);
  for (const char* kpsz : {"textpack.dll", "textpack.dll.rsrc"})
    fs::copy_file(kFrom / kpsz, kTo / kpsz, fs::copy_options::overwrite_existing, ec);
  return CXString(plat::ToWindowsPath((kTo / "textpack.dll").string()).c_str());
}

// In a right-to-left language the entries are drawn with the owner laid out
// right to left for the drawing; the owner keeps its own extended styles
// (with or without the right-to-left layout of its own), and left to right
// nothing changes.
TEST(UIMenuMoleculeTest, RightToLeftEntriesAreDrawnWithTheOwnersLayoutAndItsStylesComeBack) {
  struct Case {
    LANGID wLanguage;  // 0x040D Hebrew
    DWORD dwOwnStyle;
  };
  const ordantest::ScratchFolder oHebrew("menu-rtl");
  ASSERT_TRUE(oHebrew.Made());
  for (const Case& k : {Case{0x040D, WS_EX_TOPMOST}, Case{0x040D, WS_EX_TOPMOST | WS_EX_LAYOUTRTL},
                        Case{0x0409, WS_EX_TOPMOST}}) {
    SCOPED_TRACE(k.wLanguage);
    SCOPED_TRACE(k.dwOwnStyle);
    MenuFixture o;
    const bool kfHebrew = k.wLanguage == 0x040D;
    if (kfHebrew) {
      ASSERT_TRUE(TextResourceLoader::Initialize(HebrewLibrary(oHebrew), true));
    }
    EXPECT_EQ(TextResourceLoader::IsRightToLeftLanguage(), kfHebrew);
    SetWindowLongW(o.page().hwnd(), GWL_EXSTYLE, static_cast<LONG>(k.dwOwnStyle));
    MenuMoleculeDefinition oDefinition(DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::FEAT_SIDES,
                                       DM::FEAT_HIGHLIGHT_MAP_COLOR);
    oDefinition.add(0, {Color(0), Color(1)});
    ShownMenu oMenu(o, oDefinition.data());
    plat::DialogRobot oRobot;
    size_t cShown = 0;
    DWORD dwWhileOpen = 0;
    oRobot.DismissMenu([&](HMENU h) {
      cShown = plat::ShownMenuEntries(h).size();
      plat::HoverMenuEntry(h, 1);  // drawn again, selected
      dwWhileOpen = static_cast<DWORD>(GetWindowLongW(o.page().hwnd(), GWL_EXSTYLE));
    });
    oMenu.launch();
    if (kfHebrew) TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    EXPECT_EQ(cShown, 2u);
    EXPECT_EQ(dwWhileOpen, k.dwOwnStyle);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(o.page().hwnd(), GWL_EXSTYLE)), k.dwOwnStyle);
  }
}

}  // namespace menumoleculetest
