/*
 * Exercises the dialog controls and helpers one at a time, without starting the phonebook program.
 * Where a control needs a window, the test makes a bare parent and child, drives them with
 * messages sent straight to the child or with direct calls, and destroys the parent at the end.
 * The other tests work on plain objects, feeding them notifications, characters or ticks and
 * reading back their state.
 */
#include <gtest/gtest.h>

#include "AddMembersDlg.h"
#include "FaxdeskControls.h"
#include "ImportExportDlg.h"
#include "PhonebookEntryDlg.h"
#include "PropertySheets.h"
#include "UiListView.h"
#include "UiModeless.h"
#include "Gdi.h"
#include "GdiBitmapResources.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "UiWindows.h"

namespace faxdesktest {

namespace {
// Keeps the subject ids in the order of the updates, so one recorder attached to several controls
// shows both who reported and when.
struct Recorder : Observer {
  void Update(int iSubjectId) override { vIds.push_back(iSubjectId); }
  std::vector<int> vIds;
};
}  // namespace

TEST(FaxdeskControls, ListNotificationsSetOneFlagAndTellTheObservers) {
  ListViewUIControl oFirst(1045), oSecond(1046);
  EXPECT_EQ(oFirst.GetId() + 1, oSecond.GetId());
  Recorder oRecorder;
  oFirst.Attach(&oRecorder);
  oSecond.Attach(&oRecorder);
  NMLISTVIEW nm{};
  nm.hdr.code = NM_DBLCLK;
  EXPECT_TRUE(oFirst.HandleNotify(WM_NOTIFY, &nm.hdr));
  EXPECT_TRUE(oFirst.m_bDoubleClicked);
  nm.hdr.code = LVN_COLUMNCLICK;
  nm.iItem = -1;
  nm.iSubItem = 1;
  EXPECT_FALSE(oSecond.HandleNotify(WM_NOTIFY, &nm.hdr)) << "a column click answers false";
  EXPECT_TRUE(oSecond.m_bColumnClicked);
  EXPECT_EQ(1, oSecond.m_nClickedColumn);
  nm.hdr.code = LVN_ITEMCHANGED;
  nm.uChanged = LVIF_STATE;
  // The change from no state to LVIS_SELECTED is what makes this item change a selection change.
  nm.uOldState = 0;
  nm.uNewState = LVIS_SELECTED;
  EXPECT_TRUE(oFirst.HandleNotify(WM_NOTIFY, &nm.hdr));
  EXPECT_TRUE(oFirst.m_bSelectionChanged);
  EXPECT_FALSE(oFirst.m_bDoubleClicked) << "cleared by the next notification";
  // Three notifications give three updates. The column click is among them, so its false answer
  // does not mean that the observers were left out.
  EXPECT_EQ((std::vector<int>{oFirst.GetId(), oSecond.GetId(), oFirst.GetId()}), oRecorder.vIds);
}

TEST(FaxdeskControls, FileFiltersArePairsEndedByZeros) {
  const ByteBuffer kb = BuildFileFilter({2570, 2818, 3682}, {u"*.csv", u"*.txt", u"*.*"});
  // The buffer's size is in bytes, so half of it is the count of characters. The length is passed
  // explicitly because the text has zeros inside it and would otherwise end at the first.
  std::u16string str(reinterpret_cast<const char16_t*>(kb.getLpbyte()), kb.getDword() / 2);
  size_t cZeros = 0;
  for (char16_t c : str) cZeros += c == 0;
  // Three pairs of label and pattern, each string with its own zero, make 6; the zero that ends
  // the whole list is the seventh.
  EXPECT_EQ(7u, cZeros);
  EXPECT_EQ(u'\0', str.back());
  // The length 6 takes in the five characters of the pattern and its zero; built without a length,
  // the string would lose that zero.
  EXPECT_NE(std::u16string::npos, str.find(std::u16string(u"*.txt\0", 6)));
}

TEST(FaxdeskControls, SpaceFlipsACheckItemAndTellsTheParent) {
  HWND hParent = CreateWindowExW(0, u"#32770", u"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hParent);
  HWND hList = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | 0x51u, 0, 0, 100, 100, hParent,
                               reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(1219)), nullptr, nullptr);
  ASSERT_NE(nullptr, hList);
  {
    // The inner block ends the CheckListBox while the list window it is attached to still exists;
    // the parent is destroyed only afterwards.
    CheckListBox o;
    o.Attach(hList);
    SendMessageW(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Name"));
    SendMessageW(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Fax"));
    o.SetCheck(0, 1);
    // Space acts on the current item, so the second one is selected first. Its check then goes
    // from 0 to 1 and back to 0, while the first item keeps the 1 set above.
    SendMessageW(hList, LB_SETCURSEL, 1, 0);
    for (int iExpected : {1, 0}) {
      SendMessageW(hList, WM_KEYDOWN, VK_SPACE, 0);
      EXPECT_EQ(iExpected, o.GetCheck(1));
    }
    EXPECT_EQ(1, o.GetCheck(0));
    // Before the swap the checks are 1 and 0, after it 0 and 1: a check moves with its item.
    o.Swap(0, 1);
    EXPECT_EQ(0, o.GetCheck(0));
    EXPECT_EQ(1, o.GetCheck(1));
    // There are two items, so index 9 is out of range and reads as unchecked.
    EXPECT_EQ(0, o.GetCheck(9));
  }
  DestroyWindow(hParent);
}

TEST(FaxdeskControls, CharacterSetsTakeRangesQuotesAndNoWideCharacters) {
  // A minus sign makes a range only between two characters: first, last or after a backslash it
  // stands for itself. So "a\-c" admits a, - and c but drops b, and the reversed range 9-0 admits
  // nothing. In the last row the set names the wide character, yet it is still refused.
  struct {
    const char16_t* pszSet;
    const char16_t* pszIn;
    const char16_t* pszOut;
  } kaCases[] = {
      {u"0-9", u"a5-", u"5"},
      {u"-a-c", u"-abd", u"-ab"},
      {u"a\\-c", u"ab-c", u"a-c"},
      {u"x-", u"x-y", u"x-"},
      {u"9-0", u"95", u""},
      {u"\u0100-\u0102a", u"a\u0101", u"a"},
  };
  for (const auto& kro : kaCases) {
    XEdit o;
    o.SetWideCharsAllowed(false);
    o.BuildSet(kro.pszSet);
    std::u16string str;
    for (const char16_t* p = kro.pszIn; *p != 0; ++p)
      if (o.IsCharAllowed(*p)) str.push_back(*p);
    EXPECT_EQ(std::u16string(kro.pszOut), str) << std::u16string(kro.pszSet).size();
  }
  XEdit oAll;
  oAll.BuildSet(nullptr);
  EXPECT_TRUE(oAll.IsCharAllowed(u'\u20AC')) << "fields other than numbers take wide characters";
  EXPECT_FALSE(oAll.IsCharAllowed(22)) << "paste is never typed";
  EXPECT_TRUE(oAll.IsCharAllowed(8));
}

// Tick n moves the bar n further, so it stands at n(n+1)/2: 1+2+3+4 = 10 after the fourth tick and
// 190 after the nineteenth. The twentieth would reach 210 and stops at 200, the next shows 0, and
// the one after begins again with a step of 1. Hence 22 ticks, one full round and the start of
// another.
TEST(FaxdeskControls, TheActivityBarStepsFurtherEachTickAndStartsOver) {
  CActivityDlg o(u"t", u"", nullptr);
  std::vector<int> v;
  for (int i = 0; i < 22; ++i) {
    o.Tick();
    v.push_back(o.GetPosition());
  }
  EXPECT_EQ(1, v[0]);
  EXPECT_EQ(3, v[1]);
  EXPECT_EQ(6, v[2]);
  EXPECT_EQ(10, v[3]);
  EXPECT_EQ(190, v[18]);
  EXPECT_EQ(200, v[19]);
  EXPECT_EQ(0, v[20]) << "199, then 0";
  EXPECT_EQ(1, v[21]);
  o.Stop();  // never started: nothing to do
}

TEST(FaxdeskTransparentBitmap, PaintsAtTheControlsPlaceLeavingItsColourShowing) {
  HWND hDlg = CreateWindowExW(0, u"Static", u"dlg", WS_POPUP, 100, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hDlg, nullptr);
  HWND hPlace = CreateWindowExW(0, u"Static", u"", WS_CHILD, 10, 20, 32, 30, hDlg, nullptr, nullptr, nullptr);
  ASSERT_NE(hPlace, nullptr);
  struct Case {
    bool fRightToLeft;
    POINT pt;
  };
  for (const Case& k : {Case{false, {10, 20}}, Case{true, {-238, 20}}}) {
    const POINT kpt = TransparentBitmap::PlaceOf(hDlg, hPlace, k.fRightToLeft);
    EXPECT_EQ(kpt.x, k.pt.x);
    EXPECT_EQ(kpt.y, k.pt.y);
  }
  // Red, the transparent green, blue, green.
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = 4;
  // A negative height makes the rows run from the top down; here there is a single row of four
  // pixels.
  bmi.bmiHeader.biHeight = -1;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* pvBits = nullptr;
  HBITMAP hBitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
  ASSERT_NE(hBitmap, nullptr);
  const DWORD kadwPixels[4] = {0x00FF0000, 0x00008000, 0x000000FF, 0x00008000};
  std::copy(std::begin(kadwPixels), std::end(kadwPixels), static_cast<DWORD*>(pvBits));
  {
    TransparentBitmap oPicture(hBitmap);
    oPicture.Paint(hDlg, hPlace);
  }
  HDC hdc = GetDC(hDlg);
  // A COLORREF has red in its low byte while the bitmap's pixels have blue there, so red
  // 0x00FF0000 is read back as 0x0000FF. The two green pixels read 0, the ground beneath them.
  const COLORREF kacrExpected[4] = {0x0000FF, 0x000000, 0xFF0000, 0x000000};
  // The picture's only row lies at the control's corner, x 10 and y 20 within the dialog.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GetPixel(hdc, 10 + i, 20), kacrExpected[i]) << i;
  ReleaseDC(hDlg, hdc);
  DestroyWindow(hDlg);
}

TEST(FaxdeskTransparentBitmap, TheConvertPictureIsTheProgramsBitmap) {
  HBITMAP hBitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(247));
  ASSERT_NE(hBitmap, nullptr);
  BITMAP bm{};
  ASSERT_NE(GetObjectW(hBitmap, sizeof(bm), &bm), 0);
  // The same 32 by 30 as the control placed in the test above.
  EXPECT_EQ(bm.bmWidth, 32);
  EXPECT_EQ(bm.bmHeight, 30);
  DeleteObject(hBitmap);
}

}  // namespace faxdesktest
