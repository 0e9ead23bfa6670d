/*
 * Drives property sheets through a scripted robot and checks the frame's words, the order of page
 * notifications and the sheet's result. TwoPageSheet builds two pages from dialog templates in
 * memory and gives each page a pointer to its own PageLog; PageProc keeps that pointer in the
 * page's window, records what it hears there and takes its answers from it. Run blocks until the
 * sheet closes, so a test registers its OnDialogShown callback first, does its clicking inside it
 * and compares the captured values afterwards. A page is steered by changing the answers in its
 * log, before Run or while the sheet is open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogInternals.h"
#include "DialogRobot.h"
#include "DialogWords.h"
#include "PlatformResources.h"
#include "PropertySheets.h"
#include "UiMouseCapture.h"
#include "UiPainting.h"
#include "UiTabItems.h"
#include "UiWindows.h"

namespace {

// What each page heard: its notifications, in order.
struct PageLog {
  std::vector<std::pair<int, LPARAM>> vNotes;  // (code, lParam)
  // Stays 0 until the page's dialog is made, which tells a page that was never visited from one
  // that was.
  int iInitCount = 0;
  // Given back for PSN_APPLY; PSNRET_INVALID keeps the sheet open.
  LRESULT lApplyAnswer = PSNRET_NOERROR;
  // Given back for PSN_KILLACTIVE: FALSE lets the page be left, TRUE holds it.
  LRESULT lKillAnswer = FALSE;
};

// The log arrives as the page's lParam with WM_INITDIALOG. Messages sent before that find a null
// pointer in GWLP_USERDATA and are left unhandled.
INT_PTR PageProc(HWND hwnd, UINT uMsg, WPARAM, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    auto* pPage = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, pPage->lParam);
    reinterpret_cast<PageLog*>(pPage->lParam)->iInitCount++;
    return TRUE;
  }
  auto* pLog = reinterpret_cast<PageLog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (uMsg != WM_NOTIFY || pLog == nullptr) return FALSE;
  const auto* pNote = reinterpret_cast<const PSHNOTIFY*>(lParam);
  const int iCode = static_cast<int>(pNote->hdr.code);
  pLog->vNotes.emplace_back(iCode, pNote->lParam);
  LRESULT lr = 0;
  if (iCode == PSN_APPLY) lr = pLog->lApplyAnswer;
  if (iCode == PSN_KILLACTIVE) lr = pLog->lKillAnswer;
  // The return value of a dialog procedure says no more than that the message was handled, so the
  // answer itself goes into DWLP_MSGRESULT. For codes other than the two above it is 0, which
  // accepts an activation or a cancel.
  SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, lr);
  return TRUE;
}

// Writes a small page with one static control as the bytes of an extended dialog template. The
// vector has to outlive a page that points into it.
std::vector<uint8_t> PageTemplate(const std::u16string& krstrTitle) {
  uidialogs::DialogTemplate t;
  t.rcUnits = RECT{0, 0, 120, 80};
  t.dwStyle = WS_CHILD | DS_3DLOOK;
  t.strCaption = krstrTitle;
  t.wPointSize = 8;
  t.strFont = u"Microsoft Sans Serif";
  uidialogs::ControlTemplate ct;
  ct.id = 100;
  ct.strClass = u"STATIC";
  ct.dwStyle = WS_VISIBLE;
  ct.rcUnits = RECT{5, 5, 100, 15};
  ct.strText = u"Label";
  t.vControls.push_back(ct);
  return uidialogs::WriteDialogTemplateEx(t);
}

// The pages hold addresses of members: pResource points into aTemplates and lParam at an entry of
// aLogs. The object must therefore stay in place until the sheet is done; a copy's pages would
// still write to the logs of the first one.
struct TwoPageSheet {
  PageLog aLogs[2];
  std::vector<uint8_t> aTemplates[2] = {PageTemplate(u"First"), PageTemplate(u"Second")};
  HPROPSHEETPAGE ahPages[2]{};
  TwoPageSheet() {
    for (int i = 0; i < 2; ++i) {
      PROPSHEETPAGEW psp{};
      psp.dwSize = sizeof(psp);
      // Makes pResource a template in memory instead of the name of a resource in a module.
      psp.dwFlags = PSP_DLGINDIRECT;
      psp.pResource = aTemplates[i].data();
      psp.pfnDlgProc = PageProc;
      psp.lParam = reinterpret_cast<LPARAM>(&aLogs[i]);
      ahPages[i] = CreatePropertySheetPageW(&psp);
    }
  }
  // Gives 1 after an accepted OK, 0 after Cancel and -1 when the sheet could not be shown. No
  // flags are set, so phpage is read as handles of pages already made and the sheet is modal.
  INT_PTR Run() {
    PROPSHEETHEADERW psh{};
    psh.dwSize = PROPSHEETHEADERW_V2_SIZE;
    psh.pszCaption = u"Preferences";
    psh.nPages = 2;
    psh.phpage = ahPages;
    return PropertySheetW(&psh);
  }
};

int Count(const PageLog& krLog, int iCode) {
  int n = 0;
  for (const auto& kr : krLog.vNotes) n += kr.first == iCode ? 1 : 0;
  return n;
}

TEST(PropertySheets, BinaryTemplateRoundTripsAndTruncationsFail) {
  const std::vector<uint8_t> v = PageTemplate(u"Title");
  uidialogs::DialogTemplate t;
  ASSERT_TRUE(uidialogs::ParseDialogTemplate(v.data(), v.size(), t));
  EXPECT_EQ(t.strCaption, u"Title");
  EXPECT_EQ(t.strFont, u"Microsoft Sans Serif");
  EXPECT_EQ(t.wPointSize, 8);
  ASSERT_EQ(t.vControls.size(), 1u);
  EXPECT_EQ(t.vControls[0].strText, u"Label");
  EXPECT_EQ(t.vControls[0].rcUnits.right, 100);
  // The cuts fall at different depths: nothing at all, inside the leading version and signature
  // words (3), inside the 26-byte fixed header (20), halfway, and one byte short of the end.
  for (size_t cb : {size_t{0}, size_t{3}, size_t{20}, v.size() / 2, v.size() - 1}) {
    SCOPED_TRACE(cb);
    EXPECT_FALSE(uidialogs::ParseBinaryDialogTemplate(v.data(), cb, t));
  }
}

// No robot is set up here, so nobody could answer the sheet. The result must be -1, since 0 would
// read as a Cancel.
TEST(PropertySheets, WithoutAnInteractiveDesktopTheSheetFails) {
  TwoPageSheet o;
  EXPECT_EQ(o.Run(), -1);
}

// The frame's buttons speak the user's UI language, as the system words
// them; a language with no words of its own gets the English ones.
TEST(PropertySheets, TheFramesButtonsFollowTheUserInterfaceLanguage) {
  struct Case {
    LANGID wLanguage;
    const char16_t* apszButtons[3];  // OK, Cancel, Apply
  };
  // The low ten bits of a LANGID are the primary language: 0x0C07 & 0x3FF is 0x07, the same as for
  // 0x0407, so Austrian German gets the German words. French, 0x040C, stands for a language
  // without words of its own.
  const Case kaCases[] = {{0x0409, {u"OK", u"Cancel", u"&Apply"}},
                          {0x0407, {u"OK", u"Abbrechen", u"\u00DC&bernehmen"}},
                          {0x0C07, {u"OK", u"Abbrechen", u"\u00DC&bernehmen"}},
                          {0x040C, {u"OK", u"Cancel", u"&Apply"}}};
  const uitest::UiLanguageReset kReset;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.wLanguage);
    plat::SetUILanguagesForTesting(k.wLanguage, k.wLanguage);
    plat::DialogRobot robot;
    TwoPageSheet o;
    std::u16string astrShown[3];
    robot.OnDialogShown([&](HWND hFrame, UINT) {
      const int kaiIds[] = {IDOK, IDCANCEL, IDC_PROPSHEET_APPLYNOW};
      // Copied while the frame lives, because its buttons are gone once Run returns.
      for (int i = 0; i < 3; ++i) astrShown[i] = robot.Text(hFrame, kaiIds[i]);
      robot.Click(hFrame, IDCANCEL);
    });
    EXPECT_EQ(o.Run(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(astrShown[i], k.apszButtons[i]) << i;
  }
}

TEST(PropertySheets, ChangeEnablesApplyAndOkAppliesEveryPageMade) {
  plat::DialogRobot robot;
  TwoPageSheet o;
  std::u16string strSecondTitle;
  // Each flag starts as the opposite of what is expected, so a callback that never ran cannot
  // pass.
  bool fApplyBefore = true, fApplyAfterChange = false, fApplyAfterApply = true;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    std::vector<HWND> vPages = plat::PropertySheetPages(hFrame);
    strSecondTitle = plat::PropertySheetPageTitle(hFrame, 1);
    fApplyBefore = robot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW);
    SendMessageW(hFrame, PSM_CHANGED, reinterpret_cast<WPARAM>(vPages[0]), 0);
    fApplyAfterChange = robot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW);
    robot.Click(hFrame, IDC_PROPSHEET_APPLYNOW);
    fApplyAfterApply = robot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW);
    // Selecting the second page makes it, which puts it among the pages that OK applies.
    SendMessageW(hFrame, PSM_SETCURSEL, 1, 0);
    robot.Click(hFrame, IDOK);
  });
  EXPECT_EQ(o.Run(), 1);
  EXPECT_EQ(strSecondTitle, u"Second");
  EXPECT_FALSE(fApplyBefore);
  EXPECT_TRUE(fApplyAfterChange);
  EXPECT_FALSE(fApplyAfterApply);
  EXPECT_EQ(o.aLogs[0].iInitCount, 1);
  EXPECT_EQ(o.aLogs[1].iInitCount, 1);
  // Page 1: active, Apply (kill, apply 0), left for page 2, OK (apply 1).
  const std::vector<std::pair<int, LPARAM>> kvFirst = {
      {PSN_SETACTIVE, 0}, {PSN_KILLACTIVE, 0}, {PSN_APPLY, 0}, {PSN_KILLACTIVE, 0}, {PSN_APPLY, 1}};
  EXPECT_EQ(o.aLogs[0].vNotes, kvFirst);
  // This page was made after the Apply click, so it hears just the round that OK starts. The first
  // page is no longer current in that round and gets its PSN_APPLY without another PSN_KILLACTIVE.
  const std::vector<std::pair<int, LPARAM>> kvSecond = {{PSN_SETACTIVE, 0}, {PSN_KILLACTIVE, 0}, {PSN_APPLY, 1}};
  EXPECT_EQ(o.aLogs[1].vNotes, kvSecond);
}

TEST(PropertySheets, AnInvalidPageKeepsTheSheetOpenAndCancelResetsEveryPage) {
  plat::DialogRobot robot;
  TwoPageSheet o;
  // The first page refuses while the second is current, so the sheet has to stay open and also
  // turn back to the page that refused.
  o.aLogs[0].lApplyAnswer = PSNRET_INVALID;
  bool fStillOpen = false;
  HWND hCurrentAfterOk = nullptr, hFirst = nullptr;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    SendMessageW(hFrame, PSM_SETCURSEL, 1, 0);
    robot.Click(hFrame, IDOK);
    fStillOpen = IsWindowVisible(hFrame) != FALSE;
    hFirst = plat::PropertySheetPages(hFrame)[0];
    hCurrentAfterOk = reinterpret_cast<HWND>(SendMessageW(hFrame, PSM_GETCURRENTPAGEHWND, 0, 0));
    robot.Click(hFrame, IDCANCEL);
  });
  EXPECT_EQ(o.Run(), 0);
  EXPECT_TRUE(fStillOpen);
  EXPECT_EQ(hCurrentAfterOk, hFirst);
  // Both pages were made, so both hear the reset, whichever is current.
  EXPECT_EQ(Count(o.aLogs[0], PSN_RESET), 1);
  EXPECT_EQ(Count(o.aLogs[1], PSN_RESET), 1);
  EXPECT_EQ(Count(o.aLogs[0], PSN_QUERYCANCEL), 1);  // the current page only
  EXPECT_EQ(Count(o.aLogs[1], PSN_QUERYCANCEL), 0);
}

TEST(PropertySheets, APageThatRefusesToBeLeftStaysCurrent) {
  plat::DialogRobot robot;
  TwoPageSheet o;
  o.aLogs[0].lKillAnswer = TRUE;
  LRESULT lSelected = TRUE;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    lSelected = SendMessageW(hFrame, PSM_SETCURSEL, 1, 0);
    // Lifted before Cancel, so that closing the sheet does not depend on the page's refusal.
    o.aLogs[0].lKillAnswer = FALSE;
    robot.Click(hFrame, IDCANCEL);
  });
  EXPECT_EQ(o.Run(), 0);
  EXPECT_EQ(lSelected, FALSE);
  // The current page is asked before the next one is made, so a refusal leaves the second page
  // without a dialog.
  EXPECT_EQ(o.aLogs[1].iInitCount, 0);
}

// A click on the strip's second item, as a user clicks it: the first page
// refusing to be left keeps the sheet where it is, the tab strip with it;
// once it lets go the second page is made, activated and shown.
TEST(PropertySheets, AClickOnATabShowsItsPageUnlessTheCurrentPageRefusesToBeLeft) {
  plat::DialogRobot robot;
  TwoPageSheet o;
  o.aLogs[0].lKillAnswer = TRUE;
  // -1 is no tab's index, so the 0 expected below can come from the strip alone.
  LRESULT lRefusedTab = -1, lShownTab = -1;
  HWND hRefusedPage = nullptr, hShownPage = nullptr;
  bool fShownVisible = false;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    const HWND khTab = reinterpret_cast<HWND>(SendMessageW(hFrame, PSM_GETTABCONTROL, 0, 0));
    RECT rcItem{};
    SendMessageW(khTab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcItem));
    POINT pt{(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
    // The item's rectangle is in the strip's client coordinates, while the click takes a screen
    // point; mapping to a null window converts it. The sheet does not move, so the same point
    // serves for both clicks.
    MapWindowPoints(khTab, nullptr, &pt, 1);
    plat::ClickScreenPointForTesting(pt);
    lRefusedTab = SendMessageW(khTab, TCM_GETCURSEL, 0, 0);
    hRefusedPage = reinterpret_cast<HWND>(SendMessageW(hFrame, PSM_GETCURRENTPAGEHWND, 0, 0));
    // PageProc reads the answer afresh at each notification, so the change counts from the next
    // click on.
    o.aLogs[0].lKillAnswer = FALSE;
    plat::ClickScreenPointForTesting(pt);
    lShownTab = SendMessageW(khTab, TCM_GETCURSEL, 0, 0);
    hShownPage = reinterpret_cast<HWND>(SendMessageW(hFrame, PSM_GETCURRENTPAGEHWND, 0, 0));
    fShownVisible = hShownPage != nullptr && IsWindowVisible(hShownPage);
    robot.Click(hFrame, IDCANCEL);
  });
  EXPECT_EQ(o.Run(), 0);
  EXPECT_EQ(lRefusedTab, 0) << "the strip stays on the page that refused";
  EXPECT_EQ(o.aLogs[0].iInitCount, 1);
  EXPECT_EQ(lShownTab, 1);
  EXPECT_NE(hShownPage, hRefusedPage);
  EXPECT_TRUE(fShownVisible);
  EXPECT_EQ(o.aLogs[1].iInitCount, 1);
  EXPECT_EQ(Count(o.aLogs[1], PSN_SETACTIVE), 1);
}

}  // namespace
