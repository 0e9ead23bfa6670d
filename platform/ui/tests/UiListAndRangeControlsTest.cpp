// The list box, trackbar and up-down controls: entries with item data and a
// selection; a 32-bit range with the position kept inside it.
#include <gtest/gtest.h>

#include <string>

#include "TestWindowClass.h"
#include "UiDialogs.h"
#include "UiWindows.h"

namespace {

HWND ControlParent() {
  static const bool s_fRegistered = ordantest::RegisterDefaultWindowClass(u"PlatUiControlParent", nullptr);
  (void)s_fRegistered;
  // The controls are children of this popup, so destroying it at the end of a test destroys them
  // too.
  return CreateWindowExW(0, u"PlatUiControlParent", u"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
}

TEST(UiListBoxTest, EntriesKeepTheirDataAndSelectionThroughInsertsAndDeletes) {
  HWND hParent = ControlParent();
  // LBS_HASSTRINGS makes an owner-drawn list keep its texts, which the LB_GETTEXT checks rely on.
  // Without LBS_SORT, entries stay where they are put.
  HWND h = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 0, 100, 100, hParent,
                           nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr) << "the system's classes exist before any dialog";
  EXPECT_EQ(SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"B")), 0);
  // Inserting at 0 pushes "B" to index 1, where it then gets its data and the selection.
  EXPECT_EQ(SendMessageW(h, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"A")), 0);
  EXPECT_EQ(SendMessageW(h, LB_SETITEMDATA, 1, 0x1234), TRUE);
  EXPECT_EQ(SendMessageW(h, LB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(SendMessageW(h, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"First")), 0);
  EXPECT_EQ(SendMessageW(h, LB_GETCURSEL, 0, 0), 2) << "the selection follows its entry";
  EXPECT_EQ(SendMessageW(h, LB_GETITEMDATA, 2, 0), 0x1234);
  EXPECT_EQ(SendMessageW(h, LB_GETTEXTLEN, 0, 0), 5);
  WCHAR sz[8] = {};
  EXPECT_EQ(SendMessageW(h, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(sz)), 5);
  EXPECT_EQ(std::u16string(sz), u"First");
  // The result is the number of entries left. Index 2 was the selected "B", so the selection goes
  // with it and LB_GETCURSEL answers LB_ERR.
  EXPECT_EQ(SendMessageW(h, LB_DELETESTRING, 2, 0), 2);
  EXPECT_EQ(SendMessageW(h, LB_GETCURSEL, 0, 0), LB_ERR);
  // With two entries left, 2 is the first index past the end, and -1 becomes the largest WPARAM.
  // Both must be refused, so an index has to be checked at both ends.
  for (WPARAM i : {WPARAM(2), WPARAM(-1)}) {
    EXPECT_EQ(SendMessageW(h, LB_GETTEXTLEN, i, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(h, LB_GETITEMDATA, i, 0), LB_ERR);
  }
  EXPECT_EQ(SendMessageW(h, LB_RESETCONTENT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(h, LB_GETCOUNT, 0, 0), 0);
  DestroyWindow(hParent);
}

TEST(UiRangeControlsTest, ThePositionStaysInsideTheRange) {
  HWND hParent = ControlParent();
  HWND hTrack = CreateWindowExW(0, u"msctls_trackbar32", u"", WS_CHILD, 0, 0, 100, 20, hParent, nullptr, nullptr, nullptr);
  HWND hSpin = CreateWindowExW(0, u"msctls_updown32", u"", WS_CHILD, 0, 30, 20, 20, hParent, nullptr, nullptr, nullptr);
  ASSERT_NE(hTrack, nullptr);
  ASSERT_NE(hSpin, nullptr);
  SendMessageW(hTrack, TBM_SETRANGEMIN, FALSE, -5);
  SendMessageW(hTrack, TBM_SETRANGEMAX, FALSE, 5);
  struct Case {
    int iSet, iGot;
  };
  // A position outside -5..5 is moved to the nearer limit, not rejected: 9 becomes 5 and -9
  // becomes -5.
  for (const Case& k : {Case{3, 3}, Case{9, 5}, Case{-9, -5}}) {
    SendMessageW(hTrack, TBM_SETPOS, TRUE, k.iSet);
    EXPECT_EQ(SendMessageW(hTrack, TBM_GETPOS, 0, 0), k.iGot);
  }
  EXPECT_EQ(SendMessageW(hTrack, TBM_GETRANGEMIN, 0, 0), -5);
  // These limits do not fit in 16 bits, and the negative one travels in an unsigned WPARAM, so the
  // control must read it back as a signed 32-bit value.
  SendMessageW(hSpin, UDM_SETRANGE32, static_cast<WPARAM>(-100000), 100000);
  int iLow = 0, iHigh = 0;
  SendMessageW(hSpin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&iLow), reinterpret_cast<LPARAM>(&iHigh));
  EXPECT_EQ(iLow, -100000);
  EXPECT_EQ(iHigh, 100000);
  for (const Case& k : {Case{70000, 70000}, Case{200000, 100000}, Case{-200000, -100000}}) {
    SendMessageW(hSpin, UDM_SETPOS32, 0, k.iSet);
    // Preset to TRUE, so the check below passes only if the control itself wrote FALSE. Reading a
    // position that was moved to a limit is no error.
    BOOL fError = TRUE;
    EXPECT_EQ(SendMessageW(hSpin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&fError)), k.iGot);
    EXPECT_FALSE(fError);
  }
  DestroyWindow(hParent);
}

}  // namespace
