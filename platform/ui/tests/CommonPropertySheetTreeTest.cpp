#include <gtest/gtest.h>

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

struct TreeLog {
  std::vector<int> vReasons;
  LONG lAnswer = CPSUICB_ACTION_NONE;
};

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
  HTREEITEM hA1 = Insert(hTree, hA, u"a1");
  Insert(hTree, hA1, u"a1x");
  Insert(hTree, hA, u"a2");
  Insert(hTree, hB, u"b1");
  EXPECT_EQ(TreeTexts(hTree), (std::vector<std::u16string>{u"a", u"  a1", u"    a1x", u"  a2", u"b", u"  b1"}));
  EXPECT_EQ(Insert(hTree, reinterpret_cast<HTREEITEM>(999), u"x"), nullptr);
  ASSERT_TRUE(SendMessageW(hTree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hA1)));
  EXPECT_EQ(TreeTexts(hTree), (std::vector<std::u16string>{u"a", u"  a2", u"b", u"  b1"}));
  WCHAR sz[2] = {};
  TVITEMW oItem{};
  oItem.mask = TVIF_TEXT;
  oItem.hItem = hB;
  oItem.pszText = sz;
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
  oSheet.pDlgPage = reinterpret_cast<void*>(static_cast<ULONG_PTR>(TVOT_DLGPAGE_TREEVIEWONLY));
  oSheet.pOptItemName = szTitle;
  plat::CommonPropertySheetUi oUi;
  COMPROPSHEETUI oWrongSize = oSheet;
  oWrongSize.cbSize = 100;
  EXPECT_EQ(oUi.Call(CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&oWrongSize), 0), 0);
  EXPECT_EQ(oUi.Call(CPSFUNC_ADD_PCOMPROPSHEETUIW, 0, 0), 0);
  ASSERT_NE(oUi.Call(CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&oSheet), 0), 0);
  std::vector<std::u16string> vShown;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    HWND hPage = reinterpret_cast<HWND>(SendMessageW(hFrame, PSM_GETCURRENTPAGEHWND, 0, 0));
    vShown = TreeTexts(GetDlgItem(hPage, IDD_TV_TREE));
    robot.Click(hFrame, IDOK);
  });
  EXPECT_EQ(oUi.Show(u"Properties"), IDOK);
  EXPECT_EQ(vShown, (std::vector<std::u16string>{u"Device", u"  Location: Office", u"  Trays: 3", u"Unsized"}));
  EXPECT_EQ(oLog.vReasons, (std::vector<int>{CPSUICB_REASON_SETACTIVE, CPSUICB_REASON_KILLACTIVE}));
}
