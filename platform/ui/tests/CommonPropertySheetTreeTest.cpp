/*
 * Tests the tree view, the property sheet pages built on it, and the message filters of a thread.
 * In the page tests, a callback given to OnDialogShown works the page through DialogRobot while
 * Show is running, then clicks OK or Cancel so that Show returns. Results are mostly captured in
 * locals and compared afterwards. The sheet's callbacks write into a log reached through UserData,
 * while the push buttons' callback uses a global pointer that must be set first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommonPropertySheetUi.h"
#include "DialogRobot.h"
#include "UiTreeView.h"

namespace {

std::vector<std::u16string> TreeTexts(HWND hTree) { return plat::DialogRobot::TreeItems(hTree); }

HTREEITEM Insert(HWND hTree, HTREEITEM hParent, const char16_t* psz) {
  TVINSERTSTRUCTW o{};
  o.hParent = hParent;
  o.hInsertAfter = TVI_LAST;
  o.item.mask = TVIF_TEXT;
  o.item.pszText = const_cast<LPWSTR>(psz);
  return reinterpret_cast<HTREEITEM>(SendMessageW(hTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&o)));
}

// lAnswer is what LogCallback returns to the sheet for each reason it hears.
struct TreeLog {
  std::vector<int> vReasons;
  LONG lAnswer = CPSUICB_ACTION_NONE;
};

// UserData carries the log's address, so the log has to outlive the sheet.
LONG LogCallback(PCPSUICBPARAM p) {
  auto* pLog = reinterpret_cast<TreeLog*>(p->UserData);
  pLog->vReasons.push_back(p->Reason);
  return pLog->lAnswer;
}

}  // namespace

TEST(TreeView, ChildrenFollowTheirParentsLastDescendantAndDeletingTakesTheSubtree) {
  HWND hTree = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hTree, nullptr);
  HTREEITEM hA = Insert(hTree, TVI_ROOT, u"a");
  HTREEITEM hB = Insert(hTree, TVI_ROOT, u"b");
  // Added after b on purpose: the child must be placed behind its parent a and not at the end of
  // the whole list.
  HTREEITEM hA1 = Insert(hTree, hA, u"a1");
  Insert(hTree, hA1, u"a1x");
  Insert(hTree, hA, u"a2");
  Insert(hTree, hB, u"b1");
  // TreeItems indents by two spaces for each level, so the texts show both order and depth.
  EXPECT_EQ(TreeTexts(hTree), (std::vector<std::u16string>{u"a", u"  a1", u"    a1x", u"  a2", u"b", u"  b1"}));
  // A parent handle the tree does not know makes the insertion fail.
  EXPECT_EQ(Insert(hTree, reinterpret_cast<HTREEITEM>(999), u"x"), nullptr);
  // Removing a1 also removes its child a1x, so six items become four.
  ASSERT_TRUE(SendMessageW(hTree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hA1)));
  EXPECT_EQ(TreeTexts(hTree), (std::vector<std::u16string>{u"a", u"  a2", u"b", u"  b1"}));
  WCHAR sz[2] = {};
  TVITEMW oItem{};
  oItem.mask = TVIF_TEXT;
  oItem.hItem = hB;
  oItem.pszText = sz;
  // Room for one character and the terminating null, just enough for "b".
  oItem.cchTextMax = 2;
  ASSERT_TRUE(SendMessageW(hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&oItem)));
  EXPECT_EQ(std::u16string(sz), u"b");
  SendMessageW(hTree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  EXPECT_EQ(SendMessageW(hTree, TVM_GETCOUNT, 0, 0), 0);
  DestroyWindow(hTree);
}

TEST(CommonPropertySheetUi, ATreeViewPageShowsItsItemsWithValuesAndTellsItsCallback) {
  plat::DialogRobot robot;
  TreeLog oLog;
  WCHAR szValue[] = u"Office";
  WCHAR szHeader[] = u"Device", szName[] = u"Location", szCount[] = u"Trays", szBad[] = u"Unsized";
  OPTTYPE oEdit{};
  oEdit.cbSize = sizeof(OPTTYPE);
  oEdit.Type = TVOT_EDITBOX;
  OPTTYPE oUpDown{};
  oUpDown.cbSize = sizeof(OPTTYPE);
  oUpDown.Type = TVOT_UDARROW;
  OPTTYPE oList{};
  oList.cbSize = sizeof(OPTTYPE);
  oList.Type = TVOT_COMBOBOX;
  oList.Count = 0;  // a selection past its options shows no value
  OPTITEM aItems[4]{};
  aItems[0] = OPTITEM{sizeof(OPTITEM), 0, 0, 0, 0, szHeader, 0, nullptr, nullptr, 0, 0, 0, 0, nullptr, {}};
  // The second field is the level, so this item sits under Device. What Sel means depends on the
  // option type: for the edit box it is a pointer to the text, for the up-down box below it is the
  // number itself.
  aItems[1] = OPTITEM{sizeof(OPTITEM), 1, 0, 0, 0, szName, reinterpret_cast<LONG_PTR>(szValue), nullptr, &oEdit, 0, 0, 0, 0, nullptr, {}};
  aItems[2] = OPTITEM{sizeof(OPTITEM), 1, 0, 0, 0, szCount, 3, nullptr, &oUpDown, 0, 0, 0, 0, nullptr, {}};
  aItems[3] = OPTITEM{sizeof(OPTITEM), 0, 0, 0, 0, szBad, 5, nullptr, &oList, 0, 0, 0, 0, nullptr, {}};
  WCHAR szTitle[] = u"Device Settings";
  COMPROPSHEETUI oSheet{};
  oSheet.cbSize = sizeof(oSheet);
  oSheet.Flags = CPSUIF_UPDATE_PERMISSION;
  oSheet.UserData = reinterpret_cast<ULONG_PTR>(&oLog);
  oSheet.pfnCallBack = LogCallback;
  oSheet.pOptItem = aItems;
  oSheet.cOptItem = 4;
  // A small number in place of a page pointer picks one of the predefined pages, here the one with
  // just the tree view.
  oSheet.pDlgPage = reinterpret_cast<void*>(static_cast<ULONG_PTR>(TVOT_DLGPAGE_TREEVIEWONLY));
  oSheet.pOptItemName = szTitle;
  plat::CommonPropertySheetUi oUi;
  COMPROPSHEETUI oWrongSize = oSheet;
  // A wrong structure size must be refused with 0, and so must the null pointer after it. Neither
  // leaves a page behind, as the single page shown later confirms.
  oWrongSize.cbSize = 100;
  EXPECT_EQ(oUi.Call(CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&oWrongSize), 0), 0);
  EXPECT_EQ(oUi.Call(CPSFUNC_ADD_PCOMPROPSHEETUIW, 0, 0), 0);
  ASSERT_NE(oUi.Call(CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&oSheet), 0), 0);
  std::vector<std::u16string> vShown;
  // The window handles are good while the sheet is open, so the texts are copied out before the
  // click that ends it.
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    HWND hPage = reinterpret_cast<HWND>(SendMessageW(hFrame, PSM_GETCURRENTPAGEHWND, 0, 0));
    vShown = TreeTexts(GetDlgItem(hPage, IDD_TV_TREE));
    robot.Click(hFrame, IDOK);
  });
  EXPECT_EQ(oUi.Show(u"Properties"), IDOK);
  EXPECT_EQ(vShown, (std::vector<std::u16string>{u"Device", u"  Location: Office", u"  Trays: 3", u"Unsized"}));
  // The page is activated once and deactivated once by OK. No change is reported, since the robot
  // touched no item.
  EXPECT_EQ(oLog.vReasons, (std::vector<int>{CPSUICB_REASON_SETACTIVE, CPSUICB_REASON_KILLACTIVE}));
}

#include "PlatformThreads.h"
#include "UiDesktop.h"
#include "UiThreadHooks.h"

namespace {

// The two vectors need not have the same length: PushCallback adds a reason but no selection.
struct RobotLog {
  std::vector<int> vReasons;
  std::vector<LONG_PTR> vSelections;  // the current item's selection at each call
};

LONG RobotCallback(PCPSUICBPARAM p) {
  auto* pLog = reinterpret_cast<RobotLog*>(p->UserData);
  pLog->vReasons.push_back(p->Reason);
  pLog->vSelections.push_back(p->pCurItem != nullptr ? p->pCurItem->Sel : -1);
  // After a change the sheet is asked to set up its items again; other reasons need no action. A
  // call without a current item was logged above as -1.
  return p->Reason == CPSUICB_REASON_SEL_CHANGED ? CPSUICB_ACTION_REINIT_ITEMS : CPSUICB_ACTION_NONE;
}

// Set at the start of the test that uses PushCallback and cleared at its end, because the log is a
// local of that test.
RobotLog* g_pPushLog = nullptr;
LONG PushCallback(PCPSUICBPARAM p) {
  // The offset of 100 tells calls that reached this callback from those that reached
  // RobotCallback, although both go into one log.
  g_pPushLog->vReasons.push_back(100 + p->Reason);
  return CPSUICB_ACTION_NONE;
}

int g_iFilterCalls = 0;
// Counts each call, then takes the message if it is character 19, which is Ctrl+S because S is the
// 19th letter. Returning 1 keeps the character from the window.
LRESULT TakeCtrlS(int iCode, WPARAM, LPARAM lParam) {
  ++g_iFilterCalls;
  const auto* kp = reinterpret_cast<const MSG*>(lParam);
  return iCode == MSGF_DIALOGBOX && kp->message == WM_CHAR && kp->wParam == 19 ? 1 : 0;
}

}  // namespace

// Functions 8, 10 and 19: the pages added, their handles (never more than
// the array asked for), a page's title; the robot's choices reach the
// callback with the item's new selection, up-down values are clamped, a
// disabled option is refused, the push button and the extended push
// button call their callbacks.
TEST(CommonPropertySheetUi, PageFunctionsAndTheRobotsHandOnTheTree) {
  plat::DialogRobot robot;
  RobotLog oLog;
  g_pPushLog = &oLog;
  WCHAR szA[] = u"A", szB[] = u"B";
  OPTPARAM aList[2]{};
  aList[0] = OPTPARAM{sizeof(OPTPARAM), 0, 0, szA, 0, 0, {}};
  aList[1] = OPTPARAM{sizeof(OPTPARAM), OPTPF_DISABLED, 0, szB, 0, 0, {}};
  OPTTYPE oList{sizeof(OPTTYPE), TVOT_COMBOBOX, 0, 2, 0, aList, 0, {}, {}};
  // For an up-down box the second parameter holds the range, with the low end in IconID and the
  // high end in lParam, here 1 to 9.
  OPTPARAM aRange[2]{};
  aRange[1].IconID = 1;
  aRange[1].lParam = 9;
  OPTTYPE oUpDown{sizeof(OPTTYPE), TVOT_UDARROW, 0, 2, 0, aRange, 0, {}, {}};
  // With this style the parameter's data pointer is taken as a callback, which is why a function
  // address is cast to a string pointer.
  OPTPARAM oPush{sizeof(OPTPARAM), 0, PUSHBUTTON_TYPE_CALLBACK, reinterpret_cast<LPWSTR>(reinterpret_cast<void*>(&PushCallback)),
                 0, 0, {}};
  OPTTYPE oPushType{sizeof(OPTTYPE), TVOT_PUSHBUTTON, 0, 1, 0, &oPush, OTS_PUSH_ENABLE_ALWAYS, {}, {}};
  EXTPUSH oExt{sizeof(EXTPUSH), EPF_NO_DOT_DOT_DOT, szA, &PushCallback, 0, nullptr, {}};
  WCHAR szList[] = u"List", szUpDown[] = u"Count", szButton[] = u"Button";
  OPTITEM aItems[3]{};
  // The EXTIF-style flag OPTIF_EXT_IS_EXTPUSH says that the extra pointer leads to an EXTPUSH and
  // not to an extended check box.
  aItems[0] = OPTITEM{sizeof(OPTITEM), 0, 0, OPTIF_CALLBACK | OPTIF_EXT_IS_EXTPUSH, 0, szList, 0, &oExt, &oList, 0, 0, 0, 0, nullptr, {}};
  aItems[1] = OPTITEM{sizeof(OPTITEM), 0, 0, OPTIF_CALLBACK, 0, szUpDown, 3, nullptr, &oUpDown, 0, 0, 0, 0, nullptr, {}};
  aItems[2] = OPTITEM{sizeof(OPTITEM), 0, 0, OPTIF_CALLBACK, 0, szButton, 0, nullptr, &oPushType, 0, 0, 0, 0, nullptr, {}};
  COMPROPSHEETUI oSheet{};
  oSheet.cbSize = sizeof(oSheet);
  oSheet.Flags = CPSUIF_UPDATE_PERMISSION;
  oSheet.UserData = reinterpret_cast<ULONG_PTR>(&oLog);
  oSheet.pfnCallBack = RobotCallback;
  oSheet.pOptItem = aItems;
  oSheet.cOptItem = 3;
  plat::CommonPropertySheetUi oUi;
  const LONG_PTR klFirst = oUi.Call(CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&oSheet), 0);
  // Adding the same structure twice gives two pages over the same items, enough to test the page
  // count and the limit on returned handles.
  const LONG_PTR klSecond = oUi.Call(CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&oSheet), 0);
  ASSERT_NE(klFirst, 0);
  EXPECT_EQ(oUi.Call(CPSFUNC_GET_PAGECOUNT, 0, 0), 2);
  HANDLE ah[3] = {nullptr, nullptr, reinterpret_cast<HANDLE>(0x77)};
  EXPECT_EQ(oUi.Call(CPSFUNC_GET_HPSUIPAGES, reinterpret_cast<LPARAM>(ah), 1), 1);
  EXPECT_EQ(ah[0], reinterpret_cast<HANDLE>(klFirst));
  EXPECT_EQ(ah[1], nullptr);  // nothing past the room given
  WCHAR szTitle[] = u"Advanced";
  EXPECT_EQ(oUi.Call(CPSFUNC_SET_PSUIPAGE_TITLEW, klSecond, reinterpret_cast<LPARAM>(szTitle)), 1);
  // A handle that belongs to no page is refused with 0, and the title set just before stays in
  // place.
  EXPECT_EQ(oUi.Call(CPSFUNC_SET_PSUIPAGE_TITLEW, 0x1234, reinterpret_cast<LPARAM>(szTitle)), 0);
  EXPECT_EQ(oUi.PageTitle(reinterpret_cast<HPROPSHEETPAGE>(klSecond)), u"Advanced");
  std::u16string strPush;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    HWND hPage = reinterpret_cast<HWND>(SendMessageW(hFrame, PSM_GETCURRENTPAGEHWND, 0, 0));
    // Forgets what was logged while the page opened, so the expected list starts with the robot's
    // own actions.
    oLog.vReasons.clear();
    oLog.vSelections.clear();
    EXPECT_FALSE(robot.TreeChoose(hPage, 0, 1));  // a disabled option
    EXPECT_TRUE(robot.TreeChoose(hPage, 1, 40));  // clamped to 9
    EXPECT_TRUE(robot.TreeFocus(hPage, 2));
    HWND hPush = GetDlgItem(GetDlgItem(hPage, IDD_TV_TREE), IDD_TV_PUSH);
    char16_t sz[32] = {};
    GetWindowTextW(hPush, sz, 32);
    strPush = sz;
    // TreePush is given no item, so the focus put on item 2 above matters here.
    EXPECT_TRUE(robot.TreePush(hPage));
    EXPECT_TRUE(robot.TreeExtPush(hPage, 0));
    robot.Click(hFrame, IDCANCEL);
  });
  oUi.Show(u"Properties");
  // The refused choice on item 0 leaves no entry, and neither does cancelling. What remains is the
  // change, the focus and the two push calls with their offset of 100.
  EXPECT_EQ(oLog.vReasons, (std::vector<int>{CPSUICB_REASON_SEL_CHANGED, CPSUICB_REASON_OPTITEM_SETFOCUS,
                                             100 + CPSUICB_REASON_PUSHBUTTON, 100 + CPSUICB_REASON_EXTPUSH}));
  // The callback already sees the clamped value: 40 was asked for, and 9 is stored before the
  // call.
  EXPECT_EQ(oLog.vSelections.front(), 9);
  EXPECT_EQ(aItems[1].Sel, 9);
  EXPECT_EQ(strPush, u"Button");
  g_pPushLog = nullptr;
}

// A choice or typing on a page with the update permission enables the
// sheet's Apply; a page added without it is read-only: both are refused,
// its callback hears no change and Apply stays grey. The robot reads a
// list item's entries as its drop-down shows them. The read-only page
// looks it: its choices are drawn dimmed, as disabled items are, its
// heading is not.
TEST(CommonPropertySheetUi, AChangeEnablesApplyAndAPageWithoutPermissionTakesNone) {
  WCHAR szA[] = u"Installed", szB[] = u"Not installed", szList[] = u"Finisher", szEdit[] = u"Location";
  WCHAR szHeading[] = u"Installable Options";
  WCHAR szBuffer[16] = u"Office";
  // Sheet, items, log and robot are built anew for each pass, so the first pass cannot affect the
  // second. szBuffer is shared by both and has to be restored at the end.
  for (const bool kfPermission : {true, false}) {
    SCOPED_TRACE(kfPermission ? "with the update permission" : "without it");
    plat::DialogRobot robot;
    RobotLog oLog;
    OPTPARAM aList[2]{};
    aList[0] = OPTPARAM{sizeof(OPTPARAM), 0, 0, szA, 0, 0, {}};
    aList[1] = OPTPARAM{sizeof(OPTPARAM), 0, 0, szB, 0, 0, {}};
    OPTTYPE oList{sizeof(OPTTYPE), TVOT_COMBOBOX, 0, 2, 0, aList, 0, {}, {}};
    OPTPARAM aEdit[2]{};
    // For an edit box the second parameter's IconID limits the text length, here to the 16
    // characters of szBuffer.
    aEdit[1].IconID = 16;
    OPTTYPE oEdit{sizeof(OPTTYPE), TVOT_EDITBOX, 0, 2, 0, aEdit, 0, {}, {}};
    OPTITEM aItems[3]{};
    aItems[0] = OPTITEM{sizeof(OPTITEM), 0, 0, OPTIF_CALLBACK, 0, szList, 0, nullptr, &oList, 0, 0, 0, 0, nullptr, {}};
    aItems[1] = OPTITEM{sizeof(OPTITEM), 0, 0, OPTIF_CALLBACK, 0, szEdit, reinterpret_cast<LONG_PTR>(szBuffer),
                        nullptr, &oEdit, 0, 0, 0, 0, nullptr, {}};
    aItems[2] = OPTITEM{sizeof(OPTITEM), 0, 0, 0, 0, szHeading, 0, nullptr, nullptr, 0, 0, 0, 0, nullptr, {}};
    COMPROPSHEETUI oSheet{};
    oSheet.cbSize = sizeof(oSheet);
    oSheet.Flags = kfPermission ? CPSUIF_UPDATE_PERMISSION : 0;
    oSheet.UserData = reinterpret_cast<ULONG_PTR>(&oLog);
    oSheet.pfnCallBack = RobotCallback;
    oSheet.pOptItem = aItems;
    oSheet.cOptItem = 3;
    plat::CommonPropertySheetUi oUi;
    ASSERT_NE(oUi.Call(CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&oSheet), 0), 0);
    bool fGreyFirst = false, fChosen = false, fApplyAfterChoice = false, fTyped = false;
    std::vector<std::u16string> vEntries;
    std::vector<bool> vDimmed;
    robot.OnDialogShown([&](HWND hFrame, UINT) {
      HWND hPage = reinterpret_cast<HWND>(SendMessageW(hFrame, PSM_GETCURRENTPAGEHWND, 0, 0));
      vDimmed = plat::DialogRobot::TreeItemsDimmed(GetDlgItem(hPage, IDD_TV_TREE));
      oLog.vReasons.clear();
      // Read before any change is made, so that the later reading shows the choice itself enabled
      // Apply.
      fGreyFirst = !robot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW);
      vEntries = robot.TreeChoices(hPage, 0);
      fChosen = robot.TreeChoose(hPage, 0, 1);
      fApplyAfterChoice = robot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW);
      // Typed text goes into szBuffer itself, because the item's Sel points there.
      fTyped = robot.TreeType(hPage, 1, u"Hall");
      // Cancel closes the sheet but does not put the old values back, so the checks below still
      // find the new selection and text.
      robot.Click(hFrame, IDCANCEL);
    });
    oUi.Show(u"Properties");
    EXPECT_TRUE(fGreyFirst);
    // One flag for each item. The heading has no option type and so no value to change, and it
    // stays undimmed in both passes.
    EXPECT_EQ(vDimmed, (std::vector<bool>{!kfPermission, !kfPermission, false}));
    EXPECT_EQ(vEntries, (std::vector<std::u16string>{u"Installed", u"Not installed"}));
    EXPECT_EQ(fChosen, kfPermission);
    EXPECT_EQ(fApplyAfterChoice, kfPermission);
    EXPECT_EQ(fTyped, kfPermission);
    EXPECT_EQ(aItems[0].Sel, kfPermission ? 1 : 0);
    EXPECT_EQ(std::u16string(szBuffer), kfPermission ? u"Hall" : u"Office");
    // With permission there are two changes, the choice and the typing; without it there are none.
    EXPECT_EQ(std::count(oLog.vReasons.begin(), oLog.vReasons.end(), CPSUICB_REASON_SEL_CHANGED), kfPermission ? 2 : 0);
    // Seven characters are the six letters and the terminating null.
    std::copy_n(u"Office", 7, szBuffer);
  }
}

// A dialog's message reaches the thread's message filters with code 0; a
// filter that takes it keeps it from the window.
TEST(ThreadHooks, MessageFiltersHearADialogsCharactersFirst) {
  // Hooks belong to a thread, so the filter is set on the thread that calls TypeChar.
  HHOOK h = SetWindowsHookExW(WH_MSGFILTER, &TakeCtrlS, nullptr, GetCurrentThreadId());
  ASSERT_NE(h, nullptr);
  plat::DialogRobot robot;
  HWND hwnd = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The counter is a global, so it starts from 0 here whatever ran before.
  g_iFilterCalls = 0;
  EXPECT_TRUE(robot.TypeChar(hwnd, 19));
  // The filter is asked about this character as well but lets it through, which brings the count
  // to 2.
  EXPECT_FALSE(robot.TypeChar(hwnd, u'a'));
  EXPECT_EQ(g_iFilterCalls, 2);
  EXPECT_TRUE(UnhookWindowsHookEx(h));
  // Once the hook is removed, the same character that was taken before reaches the window and the
  // count stays at 2.
  EXPECT_FALSE(robot.TypeChar(hwnd, 19));
  EXPECT_EQ(g_iFilterCalls, 2);
  DestroyWindow(hwnd);
}
