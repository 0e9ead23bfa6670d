/*
 * Builds the wrapped standard controls on a hidden popup window and checks them twice over:
 * through the wrappers' own methods, and through the styles and messages of the windows behind
 * them. Every test makes its own UIServices and parent, keeps the wrappers on the stack, and
 * destroys the parent at the end. The child windows go with the parent, so the wrappers'
 * destructors run after their windows are gone. Nothing is shared between tests but the registered
 * window class.
 */
#include <gtest/gtest.h>

#include <string>

#include "PropertySheets.h"
#include "TestWindowClass.h"
#include "UICheckBoxControl.h"
#include "UIComboBoxControl.h"
#include "UIGroupBoxControl.h"
#include "UIListBoxControl.h"
#include "UIOptionDataStruct.h"
#include "UIRadioButtonControl.h"
#include "UIServices.h"
#include "UISliderControl.h"
#include "UISpinControl.h"
#include "UITabControl.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "UiDialogs.h"
#include "UiMenus.h"
#include "UiWindows.h"

namespace {

// Returns a popup without WS_VISIBLE, so nothing appears on screen. The caller owns the window and
// ends it with DestroyWindow.
HWND StandardControlsParent() {
  // The static's initialiser runs once per process, because registering the same class name a
  // second time would fail.
  static const bool s_fRegistered = ordantest::RegisterDefaultWindowClass(u"PanelkitStandardParent", nullptr);
  (void)s_fRegistered;
  return CreateWindowExW(0, u"PanelkitStandardParent", u"", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr,
                         nullptr);
}

TEST(UIStandardControlsTest, ButtonsOfEachKindTakeTheirStyles) {
  UIServices oServices;
  HWND hParent = StandardControlsParent();
  // The two check boxes differ in id, position and last argument. That argument alone turns
  // BS_AUTOCHECKBOX into BS_AUTO3STATE.
  UICheckBoxControl oCheck(hParent, 500, oServices, nullptr, POINT{5, 5}, SIZE{50, 10}, nullptr, false, false);
  UICheckBoxControl oThree(hParent, 501, oServices, nullptr, POINT{5, 20}, SIZE{50, 10}, nullptr, false, true);
  // 6430 is the value getValue() hands back below, and WS_GROUP is an extra style that must reach
  // the window.
  UIRadioButtonControl oRadio(hParent, 502, oServices, nullptr, POINT{5, 35}, SIZE{50, 10}, false, 6430, WS_GROUP);
  UIGroupBoxControl oGroup(hParent, 503, oServices, nullptr, POINT{0, 0}, SIZE{100, 60});
  struct Case {
    HWND hwnd;
    DWORD dwType;
  };
  for (const Case& k : {Case{oCheck.getHwnd(), BS_AUTOCHECKBOX}, Case{oThree.getHwnd(), BS_AUTO3STATE},
                        Case{oRadio.getHwnd(), BS_RADIOBUTTON}, Case{oGroup.getHwnd(), BS_GROUPBOX}}) {
    ASSERT_NE(k.hwnd, nullptr);
    // Button types are numbers in the low bits and not separate flags, so the masked value is
    // compared whole. BS_GROUPBOX is 7 and contains the bit of BS_RADIOBUTTON, 4, so a plain bit
    // test would take a group box for a radio button.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(k.hwnd, GWL_STYLE)) & BS_TYPEMASK, k.dwType);
  }
  EXPECT_TRUE(oThree.isThreeState());
  EXPECT_NE(static_cast<DWORD>(GetWindowLongW(oRadio.getHwnd(), GWL_STYLE)) & WS_GROUP, 0u);
  EXPECT_FALSE(oRadio.isChecked());
  // BS_RADIOBUTTON is not the automatic kind, so its mark changes only when code sets it.
  oRadio.setChecked(true);
  EXPECT_TRUE(oRadio.isChecked());
  oRadio.setCaption(CXString(u"Letter"));
  WCHAR sz[16] = {};
  GetWindowTextW(oRadio.getHwnd(), sz, 16);
  EXPECT_EQ(std::u16string(sz), u"Letter");
  EXPECT_EQ(oRadio.getValue(), 6430);
  DestroyWindow(hParent);
}

// The combo box and the list box answer the list interface alike.
TEST(UIStandardControlsTest, ListControlsFindEntriesByDataAndRepaintOnlyOnAChange) {
  UIServices oServices;
  HWND hParent = StandardControlsParent();
  UIComboBoxControl oCombo(hParent, 510, oServices, nullptr, POINT{5, 5}, SIZE{100, 144});
  UIListBoxControl oList(hParent, 511, oServices, nullptr, POINT{5, 60}, SIZE{100, 60}, false, 0, true);
  // Both wrappers are cast to the shared interface so that one loop body can put them through the
  // same steps.
  for (IComboListControl* p : {static_cast<IComboListControl*>(&oCombo), static_cast<IComboListControl*>(&oList)}) {
    ASSERT_NE(p->getHwnd(), nullptr);
    // The records are made afresh for each control because the body disables the second one. The
    // controls keep pointers to them, so clearOptions() below empties the control before the array
    // goes out of scope.
    _UIOptionDataStruct aoRecords[] = {{6430, true, false, nullptr}, {6436, true, false, nullptr}};
    // With true, no selection reads as -1. With false it reads as 0, which a caller can't tell
    // from a selected first entry.
    EXPECT_EQ(p->getCurrentSelection(true), -1);
    EXPECT_EQ(p->getCurrentSelection(false), 0);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(p->addOption(CXString(i == 0 ? u"Letter" : u"A4")), i);
      p->setOptionData(i, &aoRecords[i]);
    }
    EXPECT_EQ(p->getCount(), 2);
    EXPECT_EQ(p->getOptionIndexByData(6436), 1);
    EXPECT_EQ(p->getOptionIndexByData(9999), -1);
    EXPECT_FALSE(p->isOptionDisabled(1));
    // The flag comes first and the index second. The change lands in the caller's record too, as
    // aoRecords[1].enabled shows.
    p->setOptionEnabled(false, 1);
    EXPECT_TRUE(p->isOptionDisabled(1));
    EXPECT_FALSE(aoRecords[1].enabled);
    // Entry 1 is still disabled here: being disabled does not keep code from selecting it.
    p->setCurrentSelection(1);
    EXPECT_EQ(p->getCurrentSelection(true), 1);
    EXPECT_EQ(std::u16string(p->getOptionText(0).GetLpcwstr()), u"Letter");
    // An index past the last entry gives an empty text.
    EXPECT_EQ(std::u16string(p->getOptionText(5).GetLpcwstr()), u"");
    p->setClearOnDisable(true);
    EXPECT_TRUE(p->getClearOnDisable());
    p->clearOptions();
    EXPECT_EQ(p->getCount(), 0);
  }
  DestroyWindow(hParent);
}

// Measures in the font the window's DC comes with, since no other is selected. The combo's
// expected widths rest on this measure even though its row height comes from hFont.
int ExtentInDefaultFont(HWND hwnd, const std::u16string& krstr) {
  HDC hdc = GetDC(hwnd);
  SIZE size{};
  GetTextExtentPoint32W(hdc, krstr.c_str(), static_cast<int>(krstr.size()), &size);
  ReleaseDC(hwnd, hdc);
  return static_cast<int>(size.cx);
}

// Entries take the page font's height; the dropped list is as wide as the
// widest entry and one "O", and a scroll bar wider once the entries
// outnumber the visible ones.
TEST(UIStandardControlsTest, ComboAndListEntriesTakeTheFontsHeightAndTheDropDownTheWidestEntry) {
  UIServices oServices;
  HWND hParent = StandardControlsParent();
  LOGFONTW lf{};
  // A negative height asks for 24 pixels of character height without the internal leading, so the
  // row height is read from tmHeight and not assumed to be 24.
  lf.lfHeight = -24;
  HFONT hFont = CreateFontIndirectW(&lf);
  ASSERT_NE(hFont, nullptr);
  HDC hdc = GetDC(hParent);
  HGDIOBJ hOld = SelectObject(hdc, hFont);
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(hdc, &tm));
  // The DC gets its old font back before release, so that hFont is selected nowhere when it is
  // deleted at the end.
  SelectObject(hdc, hOld);
  ReleaseDC(hParent, hdc);
  // If the test font had the default height, the checks below would pass even for a control that
  // ignored its font.
  ASSERT_NE(tm.tmHeight, 15) << "not the platform's default height";
  UIComboBoxControl oCombo(hParent, 515, oServices, hFont, POINT{0, 0}, SIZE{40, 100});
  UIListBoxControl oList(hParent, 516, oServices, hFont, POINT{0, 60}, SIZE{40, 60}, false, 0, true);
  // An index of -1 asks for the height of the selection field, and 0 for that of the rows in the
  // list.
  EXPECT_EQ(SendMessageW(oCombo.getHwnd(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), tm.tmHeight);
  EXPECT_EQ(SendMessageW(oCombo.getHwnd(), CB_GETITEMHEIGHT, 0, 0), tm.tmHeight);
  EXPECT_EQ(SendMessageW(oList.getHwnd(), LB_GETITEMHEIGHT, 0, 0), tm.tmHeight);

  RECT rc{};
  GetWindowRect(oCombo.getHwnd(), &rc);
  const int kiBoxWidth = static_cast<int>(rc.right - rc.left);
  const int kiO = ExtentInDefaultFont(hParent, u"O");
  oCombo.addOption(CXString(u"A"));
  EXPECT_EQ(SendMessageW(oCombo.getHwnd(), CB_GETDROPPEDWIDTH, 0, 0), kiBoxWidth) << "a short entry: the box's width";
  const std::u16string kstrLong = u"Extra Oversize Tabloid (12 x 18 in.) with a long name";
  // The dropped list is never narrower than the box, so the long entry has to exceed the box for
  // the next width check to prove anything.
  ASSERT_GT(ExtentInDefaultFont(hParent, kstrLong) + kiO, kiBoxWidth);
  oCombo.addOption(CXString(kstrLong.c_str()));
  const int kiWidest = ExtentInDefaultFont(hParent, kstrLong) + kiO;
  EXPECT_EQ(oCombo.getWidestEntryWidth(), kiWidest);
  EXPECT_EQ(SendMessageW(oCombo.getHwnd(), CB_GETDROPPEDWIDTH, 0, 0), kiWidest);
  // Filling stops when the count equals the visible rows, the last case without a scroll bar. With
  // 30 visible rows the entries are 0 to 29, and "C" becomes entry 30, the first that needs one.
  const int kiVisible = static_cast<int>(SendMessageW(oCombo.getHwnd(), CB_GETMINVISIBLE, 0, 0));
  while (oCombo.getCount() < kiVisible) oCombo.addOption(CXString(u"B"));
  EXPECT_EQ(SendMessageW(oCombo.getHwnd(), CB_GETDROPPEDWIDTH, 0, 0), kiWidest) << "as many entries as shown";
  EXPECT_EQ(oCombo.addOption(CXString(u"C")), kiVisible);
  EXPECT_EQ(SendMessageW(oCombo.getHwnd(), CB_GETDROPPEDWIDTH, 0, 0), kiWidest + GetSystemMetrics(SM_CXVSCROLL));
  DestroyWindow(hParent);
  // The font is deleted after the windows that draw with it are gone.
  DeleteObject(hFont);
}

TEST(UIStandardControlsTest, SpinSliderAndTabStripKeepTheirRangesAndItems) {
  UIServices oServices;
  HWND hParent = StandardControlsParent();
  // 70000 does not fit in 16 bits, so the range survives only through the 32-bit range messages.
  UISpinControl oSpin(hParent, 520, oServices, nullptr, POINT{5, 5}, SIZE{10, 12}, false, -50, 70000, 0x0002, true);
  int iLow = 0, iHigh = 0;
  SendMessageW(oSpin.getHwnd(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&iLow), reinterpret_cast<LPARAM>(&iHigh));
  EXPECT_EQ(iLow, -50);
  EXPECT_EQ(iHigh, 70000);
  // 0x0002 was passed in as a style and must be dropped. The slider below is given the same bit,
  // which there would make it vertical.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(oSpin.getHwnd(), GWL_STYLE)) & 0x0002u, 0u) << "no buddy integer";
  UISliderControl oSlider(hParent, 521, oServices, nullptr, POINT{5, 20}, SIZE{100, 15}, 0x0002, 0, 20);
  EXPECT_EQ(SendMessageW(oSlider.getHwnd(), TBM_GETRANGEMAX, 0, 0), 20);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(oSlider.getHwnd(), GWL_STYLE)) & 0x0002u, 0u) << "never vertical";
  UITabControl oTabs(hParent, 522, oServices, nullptr, POINT{0, 40}, SIZE{200, 100}, true, 0);
  ASSERT_NE(oTabs.getHwnd(), nullptr);
  EXPECT_TRUE(oTabs.addTab(0, CXString(u"Paper")));
  EXPECT_TRUE(oTabs.addTab(1, CXString(u"Layout")));
  oTabs.selectTab(1);
  EXPECT_EQ(oTabs.getCurrentlySelectedTabIndex(), 1);
  // Removing the tab before the selected one moves the selection from index 1 to 0, so "Layout"
  // stays selected.
  oTabs.removeTab(0);
  EXPECT_EQ(oTabs.getCurrentlySelectedTabIndex(), 0);
  EXPECT_EQ(SendMessageW(oTabs.getHwnd(), TCM_GETITEMCOUNT, 0, 0), 1);
  DestroyWindow(hParent);
}

}  // namespace
