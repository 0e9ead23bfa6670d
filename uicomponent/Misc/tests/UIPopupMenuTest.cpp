// The pop-up menus built from menu sections: separators and headers, the
// More submenu, the user-defined entry, grey and checked entries, ids that
// repeat on a rebuild, plain entries in automation mode, the widths the
// items measure, and tracking with the robot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <deque>
#include <string>
#include <unistd.h>

#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiSurface.h"
#include "MenuTestModel.h"
#include "UIPopupMenu.h"
#include "UIPopupMenuItem.h"

namespace DM = DataModelIds;

namespace popupmenutest {

using namespace menutest;

// Sections built in code, with their descriptors.
class MenuDefinition {
 public:
  // Adds one section and returns the definition itself, so that calls chain in menu order. The
  // records handed out hold raw pointers, so each layer is stored in a member first and only then
  // pointed to: items, then the section record, then the section data, then the plain pointer.
  MenuDefinition& add(int32_t iKind, std::vector<UIMenuItemRecord> vItems, int32_t iMaxVisible = 0, bool fMore = false,
                      int32_t iCheckMode = 0, const char16_t* pszTitle = nullptr) {
    m_dvItems.push_back(std::move(vItems));
    // Pointer and count come from the stored vector. The parameter has been moved from by now and
    // would give a count of 0.
    UIMenuSectionRecord o{m_dvItems.back().data(), static_cast<int32_t>(m_dvItems.back().size())};
    o.iKind = iKind;
    // A section without a title gets the text field 0, which is how the cases tell a plain section
    // from one that has a heading text.
    o.title = pszTitle != nullptr ? TextField(pszTitle) : 0;
    o.iMaxVisible = iMaxVisible;
    o.bMore = fMore ? 1 : 0;
    o.iCheckMode = iCheckMode;
    m_dSections.push_back(o);
    // The section data gets the address of the deque's element and not of the local record, which
    // ends with this call.
    m_vapo.push_back(std::make_unique<UIMenuSectionData>(&m_dSections.back()));
    m_vp.push_back(m_vapo.back().get());
    return *this;
  }
  // The pointers are borrowed: the definition has to outlive a menu built from them. The tests
  // keep to this by declaring the definition before the menu, so that it is destroyed after it.
  const std::vector<const UIMenuSectionData*>& sections() const { return m_vp; }

 private:
  // Deques, because push_back leaves the existing elements where they are. With a vector of
  // records, adding a second section could move the first and leave its section data pointing at
  // freed memory.
  std::deque<std::vector<UIMenuItemRecord>> m_dvItems;
  std::deque<UIMenuSectionRecord> m_dSections;
  // The unique_ptr also makes the definition uncopyable, which the inner pointers need: a copied
  // section record would still point at the items of its source.
  std::vector<std::unique_ptr<UIMenuSectionData>> m_vapo;
  std::vector<const UIMenuSectionData*> m_vp;
};

// The colour i places after red, so Color(2) has the value RED + 2. The text is the same for all
// of them: the tests tell the entries apart by value, and widths can be compared without the text
// playing a part.
UIMenuItemRecord Color(int i, int32_t iKind = 0) {
  return Item(iKind, DM::FEAT_HIGHLIGHT_MAP_COLOR, static_cast<uint64_t>(DM::VAL_HIGHLIGHT_MAP_COLOR_RED + i), u"Colour");
}
UIMenuItemRecord Toggle() { return Item(2, DM::FEAT_BOOKLET, 0, u"Booklet"); }
// An entry over a feature that the tests expect to be left out: a section holding nothing else
// adds no letter to the expected layouts.
UIMenuItemRecord UnsupportedToggle() {
  return Item(2, DM::FEAT_DEV_CONFIG_TOOL_JOB_TYPE_SAVED_PRINT, 0, u"Nothing");
}

// The menu receives addresses of the fixture's id generator, model and strings, and of the
// definition's sections, so both arguments must live as long as the result.
std::unique_ptr<UIPopupMenu> MakeMenu(MenuFixture& ro, const MenuDefinition& kro) {
  auto apo = std::make_unique<UIPopupMenu>(ro.page().hwnd(), kro.sections(), ro.page().font(), ro.page().boldFont(),
                                           POINT{10, 10}, &ro.ids(), &ro.model(), &ro.strings(), ro.root(), 0);
  // Construction and filling are two steps. The entries that the tests count are there after
  // initialize(), which may also be called again for a rebuild.
  apo->initialize();
  return apo;
}

// Compares the menu with a string of one letter per position. "EE-E" reads as two entries, a
// separator and one entry; an H is a header.
TEST(UIPopupMenuTest, SeparatorsAndHeadersComeOnlyBetweenEntries) {
  struct Case {
    const char* pszName;
    std::function<void(MenuDefinition&)> fnBuild;
    const char* pszLayout;
  };
  // What counts is whether an entry was really appended before, not whether a section was given.
  // An unsupported toggle followed by a toggle therefore gives "E" without a separator, and a
  // filtered section between two others gives "E-E" with one separator instead of two. A header
  // takes the separator's place, as in "EHE".
  const Case kaCases[] = {
      {"a later plain section after entries", [](MenuDefinition& r) { r.add(0, {Color(0), Color(1)}).add(0, {Toggle()}); },
       "EE-E"},
      {"nothing appended before it", [](MenuDefinition& r) { r.add(0, {UnsupportedToggle()}).add(0, {Toggle()}); }, "E"},
      {"a header without entries",
       [](MenuDefinition& r) { r.add(1, {UnsupportedToggle()}, 0, false, 0, u"Head").add(0, {Toggle()}); }, "E"},
      {"a header section", [](MenuDefinition& r) { r.add(0, {Toggle()}).add(1, {Toggle()}, 0, false, 0, u"Head"); }, "EHE"},
      {"a section filtered out between",
       [](MenuDefinition& r) { r.add(0, {Toggle()}).add(0, {UnsupportedToggle()}).add(0, {Color(2)}); }, "E-E"},
  };
  for (const Case& k : kaCases) {
    MenuFixture o;
    MenuDefinition oDefinition;
    k.fnBuild(oDefinition);
    std::unique_ptr<UIPopupMenu> apo = MakeMenu(o, oDefinition);
    EXPECT_EQ(Layout(apo->getMenuHandle()), k.pszLayout) << k.pszName;
    const std::vector<int>& krv = apo->getMenuIds();
    // The id list must hold 100000 exactly once for a layout with a header and not at all for the
    // others: "EHE" wants 1, "EE-E" wants 0. Counting, rather than looking it up, also catches an
    // id entered twice.
    EXPECT_EQ(std::count(krv.begin(), krv.end(), 100000), std::string(k.pszLayout).find('H') != std::string::npos ? 1 : 0)
        << k.pszName;
  }
}

// Finds the first More entry by its type, or gives null when the menu has none. The pointer
// belongs to the menu's item list, so after a rebuild it has to be fetched anew.
UIPopupMenuMoreItem* MoreOf(UIPopupMenu& ro) {
  for (const auto& krap : ro.getItems())
    if (auto* p = dynamic_cast<UIPopupMenuMoreItem*>(krap.get())) return p;
  return nullptr;
}

// P stands for the entry that opens the submenu. The first block has values alone, the second
// mixes in a user-defined entry, which changes how the places are shared out.
TEST(UIPopupMenuTest, MoreTakesTheValuesPastTheLimitAndTheUserDefinedEntryComesLast) {
  MenuFixture o;
  {
    MenuDefinition oDefinition;
    // Eight colours with a limit of 5: the first five stay in the menu at positions 0 to 4, More
    // follows at position 5, and the remaining three form the submenu.
    oDefinition.add(0, {Color(0), Color(1), Color(2), Color(3), Color(4), Color(5), Color(6), Color(7)}, 5, true);
    std::unique_ptr<UIPopupMenu> apo = MakeMenu(o, oDefinition);
    EXPECT_EQ(Layout(apo->getMenuHandle()), "EEEEEP");
    UIPopupMenuMoreItem* pMore = MoreOf(*apo);
    ASSERT_NE(pMore, nullptr);
    EXPECT_EQ(Layout(pMore->getSubMenuHandle()), "EEE");
    EXPECT_EQ(pMore->getDisplayString().Compare(u"More"), 0);
    EXPECT_EQ(apo->getItemPosition(pMore), 5);
  }
  {
    MenuDefinition oDefinition;
    // The user-defined entry uses up one of the five places. Of the six colours four stay visible,
    // then come More and "Custom...", which gives "EEEEPE", and 6 - 4 = 2 colours go to the
    // submenu. It is given second here, so that its last place cannot be due to the input order.
    oDefinition.add(0,
                    {Color(0), Item(0, DM::FEAT_HIGHLIGHT_MAP_COLOR, 1, u"Custom..."), Color(1), Color(2),
                     Color(3), Color(4), Color(5)},
                    5, true);
    std::unique_ptr<UIPopupMenu> apo = MakeMenu(o, oDefinition);
    const HMENU kh = apo->getMenuHandle();
    EXPECT_EQ(Layout(kh), "EEEEPE");
    // GetMenuItemID gives -1 for an entry that opens a submenu, so the search below finds an item
    // only if the last position is a plain entry.
    const UINT kuLast = GetMenuItemID(kh, GetMenuItemCount(kh) - 1);
    const UIMenuItemBaseData* kp = nullptr;
    // Every item is asked for the id, and one that does not own it answers null. The assignment
    // inside the condition keeps the match after the break; without a match the last null remains
    // and the assertion after the loop reports it.
    for (const auto& krap : apo->getItems())
      if ((kp = krap->getMenuItemData(static_cast<int>(kuLast))) != nullptr) break;
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(kp->getValue(), 1);
    EXPECT_EQ(Layout(MoreOf(*apo)->getSubMenuHandle()), "EE");
  }
}

// Adds C for a checked and G for a grey entry to the layout letters. All cases use three
// neighbouring colours, with the middle one as the current value and also as the one that gets
// disabled.
TEST(UIPopupMenuTest, GreyCheckedAndLeftOutEntries) {
  struct Case {
    const char* pszName;
    int32_t iKind;      // of the three colour items
    // As the cases show, mode 0 checks the current value, mode 2 does so only while the modifier
    // is unspecified, and mode 1 leaves it unchecked.
    int32_t iCheckMode;
    bool fBooklet;      // greys green
    bool fModifier;     // kvnd-priv-nl-modifier specified
    const char* pszLayout;
  };
  // The last two cases differ in the item kind alone. The same disabled colour stays as a grey
  // entry for kind 0, "EGE", and disappears for kind 9, "EE".
  const Case kaCases[] = {
      {"current checked", 0, 0, false, false, "ECE"},
      {"mode 2 without the modifier", 0, 2, false, false, "ECE"},
      {"mode 2 with the modifier", 0, 2, false, true, "EEE"},
      {"another mode", 0, 1, false, false, "EEE"},
      {"a disabled plain value is grey", 0, 1, true, false, "EGE"},
      {"a disabled value with image is left out", 9, 1, true, false, "EE"},
  };
  for (const Case& k : kaCases) {
    MenuFixture o;
    // RED + 1 is the second of the three colours, hence the C in the middle of "ECE".
    o.set(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR), DM::VAL_HIGHLIGHT_MAP_COLOR_RED + 1);
    if (k.fBooklet) o.setBoolean(DM::FEAT_BOOKLET, true);
    if (k.fModifier) o.set(SettingIdentifier(DM::FEAT_PRIV_NL_MODIFIER), DM::VAL_PRIV_NL_MODIFIER_LIGHT);
    MenuDefinition oDefinition;
    // With a limit of 0 and no More, all three values are expected in the menu itself; 0 does not
    // mean that none may be shown.
    oDefinition.add(0, {Color(0, k.iKind), Color(1, k.iKind), Color(2, k.iKind)}, 0, false, k.iCheckMode);
    std::unique_ptr<UIPopupMenu> apo = MakeMenu(o, oDefinition);
    EXPECT_EQ(Layout(apo->getMenuHandle()), k.pszLayout) << k.pszName;
  }
}

// Lists the ids by position, so comparing two lists compares the order and number of entries too.
// An invalid handle gives a count of -1 and so an empty list.
std::vector<UINT> AllIds(HMENU hMenu) {
  std::vector<UINT> v;
  for (int i = 0; i < GetMenuItemCount(hMenu); ++i) v.push_back(GetMenuItemID(hMenu, i));
  return v;
}

// Calls initialize() twice on the same menu and expects the same ids in the menu, in its submenu
// and in its own id list, so an id taken before a rebuild still names the same entry afterwards.
TEST(UIPopupMenuTest, ARebuildRepeatsEveryId) {
  MenuFixture o;
  MenuDefinition oDefinition;
  oDefinition.add(0, {Toggle(), Item(1, 1, 0, u"Action", 27, 163)})
      .add(1, {Color(0), Color(1), Color(2), Color(3), Color(4), Color(5), Color(6)}, 3, true, 0, u"Colours");
  std::unique_ptr<UIPopupMenu> apo = MakeMenu(o, oDefinition);
  // The three lists are copies taken before the rebuild. References into the menu would change
  // along with it and the comparison would hold trivially.
  const std::vector<UINT> kvFirst = AllIds(apo->getMenuHandle());
  const std::vector<UINT> kvFirstMore = AllIds(MoreOf(*apo)->getSubMenuHandle());
  const std::vector<int> kvFirstIds = apo->getMenuIds();
  apo->initialize();
  EXPECT_EQ(AllIds(apo->getMenuHandle()), kvFirst);
  // The More entry is looked up again, as the pointer found before the second initialize() need
  // not belong to the present item list.
  EXPECT_EQ(AllIds(MoreOf(*apo)->getSubMenuHandle()), kvFirstMore);
  EXPECT_EQ(apo->getMenuIds(), kvFirstIds);
  EXPECT_EQ(kvFirst.size(), 7u);  // toggle, action, header (no separator), three values, More
}

// With the fixture in automation mode the entries carry a real string and no owner-draw flag, so
// the system itself can tell a menu entry's text. The four positions are toggle, colour, header
// and colour.
TEST(UIPopupMenuTest, AutomationModeAppendsPlainTextEntries) {
  MenuFixture o(true);
  MenuDefinition oDefinition;
  oDefinition.add(0, {Toggle(), Color(0)}).add(1, {Color(1)}, 0, false, 0, u"Head");
  std::unique_ptr<UIPopupMenu> apo = MakeMenu(o, oDefinition);
  const HMENU kh = apo->getMenuHandle();
  ASSERT_EQ(GetMenuItemCount(kh), 4);
  for (int i = 0; i < GetMenuItemCount(kh); ++i)
    EXPECT_EQ(GetMenuState(kh, static_cast<UINT>(i), MF_BYPOSITION) & MF_OWNERDRAW, 0u) << i;
  // The counterpart to the normal mode, where the same call gives a record with the item and its
  // text.
  for (const auto& krap : apo->getItems()) EXPECT_EQ(krap->getOwnerDrawData(), nullptr);
  // The zeroed buffer means that a failed call leaves an empty string, which then differs from the
  // expected text.
  char16_t sz[32] = {};
  GetMenuStringW(kh, 0, sz, 32, MF_BYPOSITION);
  EXPECT_EQ(std::u16string(sz), u"Booklet");
}

// Both entries have the same text and font, so the difference between their widths comes from the
// image alone.
TEST(UIPopupMenuTest, AnItemWithAnImageIsMeasuredTwentyOnePixelsWider) {
  MenuFixture o;
  MenuDefinition oDefinition;
  // Kind 9 makes the entry one with an image; the image number set below has no use in the plain
  // kind 0 beside it.
  UIMenuItemRecord oImage = Color(1, 9);
  oImage.image = 304;  // a bitmap of the library
  oDefinition.add(0, {Color(0), oImage});
  std::unique_ptr<UIPopupMenu> apo = MakeMenu(o, oDefinition);
  int iPlain = -1, iImage = -1;
  for (const auto& krap : apo->getItems()) {
    // The type with an image is tried first. If it derives from the plain value item, the second
    // cast would match it as well, and the reverse order would overwrite the plain width.
    if (dynamic_cast<UIPopupMenuValueItemWithImage*>(krap.get()) != nullptr)
      iImage = krap->measureItem(o.page().hwnd());
    else if (dynamic_cast<UIPopupMenuValueItem*>(krap.get()) != nullptr)
      iPlain = krap->measureItem(o.page().hwnd());
  }
  // Both widths start at -1, so this also catches a plain entry that was never found.
  ASSERT_GT(iPlain, 15);
  EXPECT_EQ(iImage - iPlain, 21);
  // The owner-draw record names the item and its text.
  const UIPopupMenuOwnerDrawData* kp = apo->getItems().front()->getOwnerDrawData();
  ASSERT_NE(kp, nullptr);
  EXPECT_EQ(kp->dwSignature, 0xAA0DF00Du);
  EXPECT_EQ(kp->pItem, apo->getItems().front().get());
  // The length of "Colour" without a terminating zero.
  EXPECT_EQ(kp->cchText, 6u);
}

// A value entry over a feature that is no option (a Boolean) carries no
// restriction mark: it is measured and drawn as a plain entry, where asking
// the model for the option's values threw once per measure and draw.
TEST(UIPopupMenuTest, AValueEntryOfAFeatureThatIsNoOptionIsMeasuredAndDrawnPlain) {
  // Builds two value items directly, without a menu object around them. They share text, font and
  // state and differ only in their feature, so equal widths show that neither reserves more room
  // than the other.
  MenuFixture o;
  UIControlIdGenerator& roIds = o.ids();
  // The items are given the addresses of these records and wrappers, so they are locals that last
  // until the end of the test.
  const UIMenuItemRecord koColour = Color(0), koBoolean = Item(0, DM::FEAT_BOOKLET, 0, u"Colour");
  const UIMenuItemData koColourData(&koColour), koBooleanData(&koBoolean);
  // The menu handle is the test's own here, as no UIPopupMenu holds it, and is destroyed at the
  // end.
  const HMENU khMenu = CreatePopupMenu();
  UIPopupMenuValueItem oColour(khMenu, &koColourData, o.page().font(), 0, &roIds, 0, &o.model(), &o.strings(),
                               o.root());
  UIPopupMenuValueItem oBoolean(khMenu, &koBooleanData, o.page().font(), 0, &roIds, 0, &o.model(), &o.strings(),
                                o.root());
  ASSERT_TRUE(oColour.appendToMenu());
  ASSERT_TRUE(oBoolean.appendToMenu());
  int iColour = -1, iBoolean = -1;
  ASSERT_NO_THROW(iColour = oColour.measureItem(o.page().hwnd()));
  ASSERT_NO_THROW(iBoolean = oBoolean.measureItem(o.page().hwnd()));
  EXPECT_EQ(iBoolean, iColour);
  std::shared_ptr<GdiSurface> sp = GdiSurface::Create(200, 20, false);
  HDC hdc = CreateSurfaceDC(sp);
  // The zeroed structure leaves itemState at 0, so the entry is drawn neither selected nor grey
  // nor checked.
  DRAWITEMSTRUCT oDraw{};
  oDraw.CtlType = ODT_MENU;
  oDraw.itemAction = ODA_DRAWENTIRE;
  oDraw.hDC = hdc;
  oDraw.rcItem = RECT{0, 0, 200, 20};
  EXPECT_NO_THROW(oBoolean.drawItem(o.page().hwnd(), &oDraw));
  DeleteDC(hdc);
  DestroyMenu(khMenu);
}

// Shows the same menu twice: dismissed, it gives null; with a pick, it gives the data of the
// entry, even one that sits in the submenu.
TEST(UIPopupMenuTest, TrackingReturnsTheChosenDataOrNullAndTheOpenMenuIsDrawn) {
  MenuFixture o;
  o.set(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR), DM::VAL_HIGHLIGHT_MAP_COLOR_RED + 2);
  MenuDefinition oDefinition;
  oDefinition.add(0, {Toggle()})
      .add(1, {Color(0), Color(1), Color(2), Color(3), Color(4), Color(5), Color(6)}, 4, true, 0, u"Colours");
  std::unique_ptr<UIPopupMenu> apo = MakeMenu(o, oDefinition);
  plat::DialogRobot oRobot;
  // The robot gets its order before displayMenu, because tracking blocks until the menu closes and
  // nothing could be ordered in between.
  oRobot.DismissMenu();
  EXPECT_EQ(apo->displayMenu(o.services()), nullptr);
  // A value in the More submenu: the robot opens it on the way.
  const UINT kuSixth = GetMenuItemID(MoreOf(*apo)->getSubMenuHandle(), 1);
  // The process id keeps test runs that share the temporary folder from writing to the same file.
  const std::string kstrPng = ::testing::TempDir() + "popup-menu-" + std::to_string(getpid()) + ".png";
  bool fSaved = false;
  oRobot.PickMenuItem(kuSixth, [&](HMENU) {});
  const UIMenuItemBaseData* kp = apo->displayMenu(o.services());
  ASSERT_NE(kp, nullptr);
  // With a limit of 4 the menu keeps RED to RED + 3, so the submenu starts at RED + 4 and its
  // index 1 is RED + 5.
  EXPECT_EQ(kp->getValue(), DM::VAL_HIGHLIGHT_MAP_COLOR_RED + 5);
  // Saved after tracking has ended, from the menu that was shown last.
  fSaved = plat::SaveShownMenuPng(kstrPng);
  ASSERT_TRUE(fSaved);
  std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPng.c_str());
  ASSERT_TRUE(sp);
  EXPECT_GT(sp->Width(), 60);
  if (std::getenv("UI92_KEEP_PNG") == nullptr) std::remove(kstrPng.c_str());
}

// A checked grey entry draws its mark in the grey text colour; selected as
// well, it gets a frame in the highlight colour.
TEST(UIPopupMenuTest, ACheckedGreyEntryDrawsItsMarkGreyAndSelectedItsFrame) {
  MenuFixture o;
  const UIMenuItemRecord koRecord = Item(1, 1, 0, u"Grey");
  const UIMenuItemData koData(&koRecord);
  struct Case {
    // Holds no ODS_CHECKED in either case, so the mark has to come from the checked state given to
    // the item itself.
    UINT uItemState;
    COLORREF crCorner;  // the top-left pixel
  };
  for (const Case& k : {Case{ODS_GRAYED | ODS_DISABLED | ODS_SELECTED, RGB(0, 120, 215)},
                        Case{ODS_GRAYED | ODS_DISABLED, RGB(255, 255, 255)}}) {
    HMENU h = CreatePopupMenu();
    UIPopupMenuActionItem oItem(h, &koData, o.page().font(), UIPopupMenuItem::kStateGrayed | UIPopupMenuItem::kStateChecked,
                                &o.ids(), 0, &o.model(), &o.strings(), o.root());
    ASSERT_TRUE(oItem.appendToMenu());
    // The right side spells out the menu flags: 3 is grey (1) plus disabled (2), and 8 is checked.
    EXPECT_EQ(GetMenuState(h, 0, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_OWNERDRAW), 3u | 8u | MF_OWNERDRAW);
    std::shared_ptr<GdiSurface> sp = GdiSurface::Create(120, 20, false);
    HDC hdc = CreateSurfaceDC(sp);
    HBRUSH hbr = CreateSolidBrush(RGB(255, 255, 255));
    const RECT krc{0, 0, 120, 20};
    // The white ground makes the corner pixel telling: it stays white unless the frame of the
    // selected case is drawn over it.
    FillRect(hdc, &krc, hbr);
    DeleteObject(hbr);
    SetBkColor(hdc, RGB(255, 255, 255));
    // For a menu the hwndItem field carries the menu handle, which is why it is cast to a window
    // handle.
    DRAWITEMSTRUCT oDraw{ODT_MENU, 0, static_cast<UINT>(oItem.getId()), ODA_DRAWENTIRE, k.uItemState,
                         reinterpret_cast<HWND>(h), hdc, krc, reinterpret_cast<ULONG_PTR>(oItem.getOwnerDrawData())};
    oItem.drawItem(o.page().hwnd(), &oDraw);
    DeleteDC(hdc);
    EXPECT_EQ(sp->GetPixel(0, 0), k.crCorner) << k.uItemState;
    // The mark's first stroke runs from (3, 9) down to (6, 12).
    EXPECT_EQ(sp->GetPixel(4, 10), RGB(109, 109, 109)) << k.uItemState;
    DestroyMenu(h);
  }
}

}  // namespace popupmenutest
