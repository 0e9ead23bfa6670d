#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CXString.h"
#include "DialogConversion.h"
#include "ListViewBase.h"
#include "UiWindows.h"

namespace {

class ListViewBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hParent = CreateWindowExW(0, u"Static", u"page", 0, 0, 0, 500, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_hParent, nullptr);
  }
  void TearDown() override { DestroyWindow(m_hParent); }
  // A list 400 pixels wide (the plain parent maps no dialog units).
  ListViewBase* MakeList() {
    return new ListViewBase(m_hParent, 1001, nullptr, POINT{0, 0}, SIZE{400, 200}, true, 0, true);
  }
  static std::vector<std::u16string> Column(ListViewBase& rList, int iColumn) {
    std::vector<std::u16string> v;
    for (int i = 0; i < rList.getItemCount(); ++i) {
      CXString cs;
      rList.getRowData(i, iColumn, cs, 50);
      v.emplace_back(cs.GetLpcwstr());
    }
    return v;
  }
  HWND m_hParent = nullptr;
};

TEST_F(ListViewBaseTest, PercentWidthsReferToTheViewWidth) {
  std::unique_ptr<ListViewBase> upoList(MakeList());
  ASSERT_NE(upoList->getWindow(), nullptr);
  EXPECT_EQ(upoList->getTotalViewWidth(), 400);
  upoList->insertColumn(0, -1, CXString(u"Name"), 25);
  upoList->insertColumn(1, -1, CXString(u"Fax"), 0);
  upoList->insertColumn(2, 77, CXString(u"Mail"), 50);
  EXPECT_EQ(upoList->listViewGetColumnWidth(0), 100);
  EXPECT_GT(upoList->listViewGetColumnWidth(1), 12);  // its header's width
  EXPECT_LT(upoList->listViewGetColumnWidth(1), 100);
  EXPECT_EQ(upoList->listViewGetColumnWidth(2), 77);
  EXPECT_EQ(upoList->getColumnCount(), 3);
  EXPECT_FALSE(upoList->listViewDeleteColumn(0));
  EXPECT_TRUE(upoList->listViewDeleteColumn(2));
  EXPECT_EQ(upoList->getColumnCount(), 2);
  EXPECT_EQ(upoList->listViewGetColumnWidth(-1), 0);
}

TEST_F(ListViewBaseTest, SortingIgnoresCaseAndBrackets) {
  struct Case {
    std::vector<const char16_t*> vTexts;
    bool fDescending;
    std::vector<std::u16string> vSorted;
  };
  const Case kCases[] = {{{u"[Sales]", u"accounts"}, false, {u"accounts", u"[Sales]"}},
                         {{u"Beta", u"alpha"}, false, {u"alpha", u"Beta"}},
                         {{u"Beta", u"alpha", u"[Gamma]"}, true, {u"[Gamma]", u"Beta", u"alpha"}}};
  for (const Case& c : kCases) {
    std::unique_ptr<ListViewBase> upoList(MakeList());
    upoList->insertColumn(0, 100, CXString(u"Name"), 0);
    LONGLONG llValue = 1;
    for (const char16_t* psz : c.vTexts) {
      const int i = upoList->insertRowLparam(llValue++, 0);
      upoList->changeRowData(i, 0, CXString(psz));
    }
    upoList->SortListView(0, c.fDescending);
    EXPECT_EQ(Column(*upoList, 0), c.vSorted);
  }
}

TEST_F(ListViewBaseTest, NotificationsTellSelectionChangesAndRowDoubleClicks) {
  std::unique_ptr<ListViewBase> upoList(MakeList());
  struct Case {
    UINT uMessage;
    UINT uCode;
    int iItem;
    UINT uChanged, uOld, uNew;
    bool fAnswer, fDoubleClick;
  };
  const Case kCases[] = {
      {WM_NOTIFY, LVN_ITEMCHANGED, 0, LVIF_STATE, 0, LVIS_SELECTED, true, false},
      {WM_NOTIFY, LVN_ITEMCHANGED, 0, LVIF_STATE, 0, LVIS_FOCUSED, false, false},
      {WM_NOTIFY, LVN_ITEMCHANGED, 0, LVIF_STATE | LVIF_TEXT, 0, LVIS_SELECTED, false, false},
      {WM_NOTIFY, NM_DBLCLK, 0, 0, 0, 0, true, true},
      {WM_NOTIFY, NM_DBLCLK, -1, 0, 0, 0, false, false},
      {WM_COMMAND, NM_DBLCLK, 0, 0, 0, 0, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(&c - kCases));
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = upoList->getWindow();
    nm.hdr.code = c.uCode;
    nm.iItem = c.iItem;
    nm.uChanged = c.uChanged;
    nm.uOldState = c.uOld;
    nm.uNewState = c.uNew;
    EXPECT_EQ(upoList->processWindowsMessage(m_hParent, c.uMessage, 0, reinterpret_cast<LPARAM>(&nm)), c.fAnswer);
    EXPECT_EQ(upoList->isRowDoubleClick(), c.fDoubleClick);
  }
}

TEST_F(ListViewBaseTest, SelectionFocusAndValues) {
  std::unique_ptr<ListViewBase> upoList(MakeList());
  upoList->insertColumn(0, 100, CXString(u"Name"), 0);
  EXPECT_EQ(upoList->getSelection(0), -1);
  for (LONGLONG ll : {10, 20, 30}) upoList->insertRowLparam(ll, 2);
  EXPECT_EQ(upoList->getSelection(0), -1);
  upoList->selectItem(1);
  upoList->listViewSetSelectionMark(2);
  EXPECT_EQ(upoList->getSelectedItemCount(), 2);
  EXPECT_EQ(upoList->getSelection(0), 1);
  EXPECT_EQ(upoList->getSelection(2), 2);
  EXPECT_EQ(upoList->getSelection(5), -1);
  EXPECT_EQ(upoList->getItemParamSelection(0), 20);
  EXPECT_TRUE(upoList->itemHasFocus(2));
  upoList->deselectItem(1);
  EXPECT_EQ(upoList->getSelection(0), 2);
  upoList->clearSelection();
  EXPECT_EQ(upoList->getSelectedItemCount(), 0);
  EXPECT_FALSE(upoList->itemHasFocus(2));
  EXPECT_EQ(upoList->FindItem(30), 2);
  EXPECT_EQ(upoList->FindItem(99), -1);
  EXPECT_EQ(upoList->getItemImageIndex(0), 2);
  LVITEMW item{};
  item.mask = LVIF_STATE;
  item.iItem = 0;
  item.state = 0x2000;
  item.stateMask = LVIS_STATEIMAGEMASK;
  EXPECT_TRUE(upoList->setItem(&item));
  EXPECT_TRUE(ListViewBase::getCheckState(upoList->getWindow(), 0));
  EXPECT_FALSE(ListViewBase::getCheckState(upoList->getWindow(), 1));
  EXPECT_TRUE(upoList->deleteData(0));
  EXPECT_EQ(upoList->FindItem(30), 1);
  EXPECT_TRUE(upoList->deleteAllData());
  EXPECT_EQ(upoList->getItemCount(), 0);
}

TEST(DialogConversionTest, WithoutADialogOneUnitIsOnePixel) {
  DialogConversion oConversion;
  const RECT rc = oConversion.pixelsToDialogUnits(RECT{1, 2, 30, 40});
  EXPECT_EQ(rc.right, 30);
  EXPECT_EQ(oConversion.dialogUnitsToPixels(SIZE{7, 9}).cx, 7);
  EXPECT_EQ(oConversion.getPixelsPerUnitX(), 0.0);
}

}  // namespace
