/*
 * Drives the message handling that molecules share, by building window messages by hand and
 * passing them to handleControlMessage, with no message loop. The return value tells whether the
 * molecule took the message, and the answer for the window procedure is read back from the
 * message's result field. The tests cover owner-drawn combo entries, theme and palette changes,
 * control colours, and the drawing and clicking of info buttons. Theme and high-contrast settings
 * belong to a desktop shared by the tests, so a test that changes them resets it at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gdi.h"
#include "GdiBitmapResources.h"
#include "GdiPens.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "DataModelManager.h"
#include "ListOfFeaturesRef.h"
#include "PanelkitTestModel.h"
#include "TestWindowClass.h"
#include "InfoButton.h"
#include "UIComboBoxControl.h"
#include "UITextControl.h"
#include "UIEditControl.h"
#include "UIMessageHandler.h"
#include "UIImageUtility.h"
#include "UIMolecule.h"
#include "UIOptionDataStruct.h"
#include "UIServices.h"
#include "DialogRobot.h"
#include "UIToolTips.h"
#include "UiDesktop.h"
#include "UiToolTipTracking.h"
#include "UiDialogs.h"
#include "UiPaint.h"

namespace {

#ifndef WM_THEMECHANGED
// Defined only where the platform headers left it out, so a header's own definition wins and is
// not redefined.
#define WM_THEMECHANGED 0x031A
#endif
#ifndef WM_PALETTECHANGED
#define WM_PALETTECHANGED 0x0311
#endif
#ifndef WM_CTLCOLORSTATIC
#define WM_CTLCOLORSTATIC 0x0138
#endif

// A molecule of no kind: the base's shared handling alone.
class BareMolecule : public UIMolecule {
 public:
  explicit BareMolecule(const ListOfFeaturesRef& kroContext) : UIMolecule(Init(kroContext)) {}
  void initialize(HWND, HFONT, HFONT, UIToolTips*) override {}
  void doConstruction() override {}

 private:
  // Static because it runs to build the base's argument, before the object itself exists.
  static _UIMoleculeInitStruct Init(const ListOfFeaturesRef& kroContext) {
    return _UIMoleculeInitStruct{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kroContext,
                                 nullptr};
  }
};

// The molecules' context: a model's feature tree.
struct MoleculeModel {
  paneltest::UiModelFixture oFixture;
  // Tests declare the model ahead of the molecule that uses its context, so that it is destroyed
  // after the molecule.
  ListOfFeaturesRef Context() { return oFixture.Build().GetFeatures(); }
};

HWND MoleculeTestParent() {
  // The static local registers the class on the first call only; a class name can't be registered
  // twice in one process.
  static const bool s_fRegistered = ordantest::RegisterDefaultWindowClass(u"PanelkitMoleculeParent", nullptr);
  (void)s_fRegistered;
  // A popup needs no parent, and without WS_VISIBLE it stays hidden. The caller owns the window
  // and destroys it at the end of its test.
  return CreateWindowExW(0, u"PanelkitMoleculeParent", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                         nullptr);
}

// Fills in a message as a window procedure would receive it. Tests keep the returned object when
// they need its result, which the handler can set even through a const message.
_UIWindowsMessage Message(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  _UIWindowsMessage o;
  o.kind = _UIWindowsMessage::KIND_PRIMARY;
  o.hwnd = hwnd;
  o.message = uMsg;
  o.wParam = wParam;
  o.lParam = lParam;
  return o;
}

// An entry longer than the 1024 characters a draw reads (a run-time value's
// text) is read whole and cut to 1023; shorter ones come back unchanged.
TEST(UIMoleculeMessagesTest, AnOwnerDrawnEntryOver1023CharactersIsCutWhenReadForDrawing) {
  UIServices oServices;
  HWND hParent = MoleculeTestParent();
  UIComboBoxControl oCombo(hParent, 400, oServices, nullptr, POINT{5, 5}, SIZE{100, 144});
  ASSERT_NE(oCombo.getHwnd(), nullptr);
  // The lengths sit on both sides of two limits: 258 is the longest text getOptionText still
  // gives, while 1023 comes back whole from readListEntryText and 1024 loses one character.
  for (size_t cch : {size_t{0}, size_t{1}, size_t{258}, size_t{1023}, size_t{1024}, size_t{5000}}) {
    SCOPED_TRACE(cch);
    // Emptying the list first puts the new entry at index 0 in each pass, which is the index
    // addOption must return and the reads below use.
    oCombo.clearOptions();
    const std::u16string kstr(cch, u'x');
    EXPECT_EQ(oCombo.addOption(CXString(kstr.c_str())), 0);
    EXPECT_EQ(UIMolecule::readListEntryText(oCombo.getHwnd(), true, 0), kstr.substr(0, 1023));
    // The list interface gives texts under 259 characters only.
    EXPECT_EQ(std::u16string(oCombo.getOptionText(0).GetLpcwstr()), cch < 259 ? kstr : std::u16string());
  }
  // The list holds one entry here, so index 7 doesn't exist; that and a null window both read as
  // empty text rather than failing.
  EXPECT_EQ(UIMolecule::readListEntryText(oCombo.getHwnd(), true, 7), u"");
  EXPECT_EQ(UIMolecule::readListEntryText(nullptr, true, 0), u"");

  // Drawn through the molecule: a DRAWITEMSTRUCT of the combo's entry.
  MoleculeModel oModel;
  BareMolecule oMolecule(oModel.Context());
  HBITMAP hbm = CreateBitmap(200, 20, 1, 32, nullptr);
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  DRAWITEMSTRUCT oItem{};
  oItem.CtlType = ODT_COMBOBOX;
  oItem.CtlID = 400;
  // Entry 0 is the 5000-character text left by the last pass of the loop, so this draw goes
  // through the cut.
  oItem.itemID = 0;
  oItem.itemAction = ODA_DRAWENTIRE;
  oItem.itemState = ODS_SELECTED;
  oItem.hwndItem = oCombo.getHwnd();
  oItem.hDC = hdc;
  oItem.rcItem = RECT{0, 0, 200, 20};
  const _UIWindowsMessage koDraw = Message(hParent, WM_DRAWITEM, 400, reinterpret_cast<LPARAM>(&oItem));
  EXPECT_TRUE(oMolecule.handleControlMessage(koDraw, &oCombo));
  EXPECT_EQ(koDraw.result, TRUE);
  // The last pixel of the 200 by 20 item rectangle, so the highlight has to fill it to the far
  // corner.
  EXPECT_EQ(GetPixel(hdc, 199, 19), GetSysColor(COLOR_HIGHLIGHT)) << "a selected entry on the highlight colour";
  // GDI does not delete a bitmap while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(hdc, hOld);
  DeleteDC(hdc);
  DeleteObject(hbm);
  DestroyWindow(hParent);
}

TEST(UIMoleculeMessagesTest, ThemeAndPaletteChangesAreNeverConsumedAndInfoButtonsAreAlwaysDrawn) {
  HWND hParent = MoleculeTestParent();
  MoleculeModel oModel;
  BareMolecule oMolecule(oModel.Context());
  plat::SetThemeActiveForTesting(true);
  const _UIWindowsMessage koTheme = Message(hParent, WM_THEMECHANGED, 0, 0);
  // Returning false lets the change travel on to whatever else has to react to it; a molecule that
  // took it would keep it from the others.
  EXPECT_FALSE(oMolecule.handleControlMessage(koTheme, nullptr));
  EXPECT_EQ(koTheme.result, 0);
  EXPECT_FALSE(oMolecule.handleControlMessage(Message(hParent, WM_PALETTECHANGED, 0, 0), nullptr));
  // A draw request of any molecule's info button (id 60000 up) is taken by
  // the first molecule asked; an owner-drawn button below them is not ours.
  DRAWITEMSTRUCT oItem{};
  oItem.CtlType = ODT_BUTTON;
  // 60000 is the lowest id taken and 59999 the nearest one refused. The control passed is null and
  // the item names no window, so the id has to decide.
  for (const auto& [kuId, kfHandled] : {std::pair<UINT, bool>{60000, true}, {60020, true}, {59999, false}}) {
    SCOPED_TRACE(kuId);
    oItem.CtlID = kuId;
    EXPECT_EQ(oMolecule.handleControlMessage(Message(hParent, WM_DRAWITEM, kuId, reinterpret_cast<LPARAM>(&oItem)),
                                             nullptr),
              kfHandled);
  }
  plat::ResetDesktopForTesting();
  DestroyWindow(hParent);
}

TEST(UIMoleculeMessagesTest, ComboListAndEditColoursComeFromTheWindowBrushEditsNotInHighContrast) {
  UIServices oServices;
  HWND hParent = MoleculeTestParent();
  MoleculeModel oModel;
  BareMolecule oMolecule(oModel.Context());
  UIComboBoxControl oCombo(hParent, 401, oServices, nullptr, POINT{5, 5}, SIZE{100, 144});
  UIEditControl oEdit(hParent, 402, oServices, nullptr, POINT{5, 30}, SIZE{60, 12}, 0, 0, 40, CXString(), true);
  HBITMAP hbm = CreateBitmap(4, 4, 1, 32, nullptr);
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  struct Case {
    UIControl* pControl;
    bool fHighContrast;
    bool fHandled;
  };
  // High contrast changes the answer for the edit alone: the combo box is handled in both
  // settings, the edit only when it is off.
  for (const Case& k : {Case{&oCombo, false, true}, Case{&oCombo, true, true}, Case{&oEdit, false, true},
                        Case{&oEdit, true, false}}) {
    SCOPED_TRACE(testing::Message() << k.pControl->getId() << " " << k.fHighContrast);
    plat::SetHighContrastForTesting(k.fHighContrast);
    const _UIWindowsMessage ko = Message(hParent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                                         reinterpret_cast<LPARAM>(k.pControl->getHwnd()));
    EXPECT_EQ(oMolecule.handleControlMessage(ko, k.pControl), k.fHandled);
    if (k.fHandled) {
      // System colour brushes are shared and owned by the system, so the handles can be compared
      // directly and nobody deletes them.
      EXPECT_EQ(ko.result, reinterpret_cast<LONG_PTR>(GetSysColorBrush(COLOR_WINDOW)));
    }
  }
  // Another window's colours are not this control's.
  EXPECT_FALSE(oMolecule.handleControlMessage(
      Message(hParent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(oEdit.getHwnd())),
      &oCombo));
  // High contrast is still on from the last case, also during the check above. The combo box
  // answers for its own window in that setting, so the refusal there comes from the edit's handle
  // in lParam.
  plat::ResetDesktopForTesting();
  SelectObject(hdc, hOld);
  DeleteDC(hdc);
  DeleteObject(hbm);
  DestroyWindow(hParent);
}

// A pixel of the library's padlock bitmap (304) as it lands on black.
COLORREF LockFacePixel(int x, int y) {
  // The bitmap is a resource of the module that holds InfoButton, which need not be the test's
  // executable, so the module is found from an address inside it.
  HBITMAP hbm = LoadBitmapW(reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&InfoButton::bitmapId))),
                            MAKEINTRESOURCEW(304));
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  COLORREF kcr = GetPixel(hdc, x, y);
  if (kcr == UIImageUtility::kcrTransparent) kcr = 0;  // the background shows through
  SelectObject(hdc, hOld);
  DeleteDC(hdc);
  DeleteObject(hbm);
  return kcr;
}

// The info button lies over its anchor and moves it right by the anchor's
// height plus 2 pixels while it lives; the molecule draws it on request.
TEST(UIMoleculeMessagesTest, AnInfoButtonShiftsItsAnchorWhileItLivesAndIsDrawnThroughAnyMolecule) {
  UIServices oServices;
  HWND hParent = MoleculeTestParent();
  UITextControl oAnchor(hParent, 410, oServices, nullptr, nullptr, POINT{20, 20}, SIZE{40, 10}, true, 0);
  // Position and height are taken before a button exists, since creating one moves the anchor.
  const POINT kptBefore = oAnchor.getLocationInPixels();
  const LONG kcy = oAnchor.getDimensionInPixels().cy;
  MoleculeModel oModel;
  BareMolecule oMolecule(oModel.Context());
  {
    InfoButton oButton(nullptr, hParent, &oAnchor, 60000, oServices, InfoButton::KIND_RESTRICTION);
    ASSERT_NE(oButton.getHwnd(), nullptr);
    // An anchor 16 pixels high, for instance, would move right by 16 + 2 = 18 pixels, and the
    // button takes the left edge it gave up.
    EXPECT_EQ(oAnchor.getLocationInPixels().x, kptBefore.x + kcy + 2);
    EXPECT_EQ(oButton.getLocationInPixels().x, kptBefore.x);
    HBITMAP hbm = CreateBitmap(60, 20, 1, 32, nullptr);
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    DRAWITEMSTRUCT oItem{};
    oItem.CtlType = ODT_BUTTON;
    oItem.CtlID = 60000;
    oItem.hwndItem = oButton.getHwnd();
    oItem.hDC = hdc;
    // The height of 20 makes the drawn face 20 by 20 pixels. The points compared below suit a
    // source 16 pixels square: column 1 x 16 / 20 falls in column 0, and row 19 x 16 / 20 = 15.2
    // in row 15.
    oItem.rcItem = RECT{0, 0, 60, 20};
    EXPECT_TRUE(oMolecule.handleControlMessage(
        Message(hParent, WM_DRAWITEM, 60000, reinterpret_cast<LPARAM>(&oItem)), nullptr));
    // The padlock's face stretched to a square of the button's height at
    // its left; nothing beside it.
    EXPECT_EQ(GetPixel(hdc, 1, 19), LockFacePixel(0, 15)) << "the restriction mark at the left";
    EXPECT_EQ(GetPixel(hdc, 59, 10), 0u);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    DeleteObject(hbm);
  }
  // The button was destroyed at the end of the block above, and that alone must put the anchor
  // back.
  EXPECT_EQ(oAnchor.getLocationInPixels().x, kptBefore.x);
  DestroyWindow(hParent);
}

// A molecule whose info button says a fixed message, marked by the
// adjustment.
class TellingMolecule : public UIMolecule {
 public:
  explicit TellingMolecule(const ListOfFeaturesRef& kroContext)
      : UIMolecule(_UIMoleculeInitStruct{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         kroContext, nullptr}) {}
  // In the test the button is a local declared after the molecule, so it is already destroyed when
  // this runs. Clearing the pointer keeps the base's destructor from reaching it.
  ~TellingMolecule() override { m_pInfoButton = nullptr; }
  void initialize(HWND, HFONT, HFONT, UIToolTips*) override {}
  void doConstruction() override {}
  CXString getInfoButtonMessage(InfoButton*) override { return CXString(u"Not with transparencies."); }
  // The suffix makes the adjustment visible: the tip can read "Not with transparencies. (tray 2)"
  // only if the message passed through here.
  CXString adjustInfoButtonMessage(const CXString& krcs) override { return krcs + u" (tray 2)"; }
  void setInfoButton(InfoButton* p) { m_pInfoButton = p; }
};

TEST(UIMoleculeMessagesTest, AClickOnTheOwnInfoButtonShowsItsMessageAsATipAndOthersPassOn) {
  UIServices oServices;
  HWND hParent = MoleculeTestParent();
  UITextControl oAnchor(hParent, 420, oServices, nullptr, nullptr, POINT{20, 20}, SIZE{40, 10}, true, 0);
  // The second button gets an anchor of its own, because a button shifts the control it is
  // attached to.
  UITextControl oOtherAnchor(hParent, 421, oServices, nullptr, nullptr, POINT{20, 40}, SIZE{40, 10}, true, 0);
  MoleculeModel oModel;
  struct Case {
    bool fHover;
    LRESULT lInitialDelay, lAutoPop;
  };
  for (const Case& k : {Case{false, 500, 5000}, Case{true, 10, 30000}}) {
    SCOPED_TRACE(k.fHover);
    // Tips, molecule and buttons are made anew in each pass, so delays and the shown flag from one
    // case can't leak into the next.
    UIToolTips oTips(hParent);
    TellingMolecule oMolecule(oModel.Context());
    oMolecule.setToolTips(&oTips);
    InfoButton oButton(&oTips, hParent, &oAnchor, 60000, oServices, InfoButton::KIND_INFORMATION);
    InfoButton oOther(&oTips, hParent, &oOtherAnchor, 60010, oServices, InfoButton::KIND_INFORMATION);
    oMolecule.setInfoButton(&oButton);
    // Gives the button a tool with old text beforehand, so the click has something to replace; a
    // tool merely added would leave a count of two.
    oTips.AddToolAndTipMessage(oButton.getHwnd(), CXString(u"stale"));
    oButton.m_bHover = k.fHover;
    // Unlike a draw request, which any molecule takes, a click is taken only for the molecule's
    // own button: 60010 belongs to the other one.
    EXPECT_FALSE(oMolecule.handleControlMessage(Message(hParent, WM_COMMAND, MAKEWPARAM(60010, BN_CLICKED), 0), nullptr))
        << "another molecule's button";
    // The right id with a notification code other than BN_CLICKED, which is 0.
    EXPECT_FALSE(oMolecule.handleControlMessage(Message(hParent, WM_COMMAND, MAKEWPARAM(60000, 1), 0), nullptr))
        << "not a click";
    EXPECT_FALSE(oButton.m_bMessageShown);
    _UIWindowsMessage oClick = Message(hParent, WM_COMMAND, MAKEWPARAM(60000, BN_CLICKED), 0);
    EXPECT_TRUE(oMolecule.handleControlMessage(oClick, nullptr));
    EXPECT_TRUE(oButton.m_bMessageShown);
    EXPECT_EQ(SendMessageW(oTips.getWindow(), TTM_GETTOOLCOUNT, 0, 0), 1) << "the tool made anew";
    EXPECT_EQ(plat::DialogRobot().ToolText(oTips.getWindow(), oButton.getHwnd()), u"Not with transparencies. (tray 2)");
    // Delays are in milliseconds. With the hover flag set the tip comes after 10 and stays for
    // 30000; without it the values are 500 and 5000.
    EXPECT_EQ(SendMessageW(oTips.getWindow(), TTM_GETDELAYTIME, TTDT_INITIAL, 0), k.lInitialDelay);
    EXPECT_EQ(SendMessageW(oTips.getWindow(), TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), k.lAutoPop);
  }
  DestroyWindow(hParent);
}

}  // namespace
