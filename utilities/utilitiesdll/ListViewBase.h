#pragma once
// One report-style list view inside a dialog, with the row, column,
// selection and sorting operations the user-interface lists share. Position
// and size are in the parent dialog's units. Percentage column widths refer
// to the view's width as measured at creation (or, when that is 0, to the
// first column's header width). Sorting compares a column's texts without
// case, ignoring "[" and "]".
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "UiListView.h"
#include "UiTypes.h"

class TOOLBASE_API ListViewBase {
 public:
  ListViewBase(HWND hParent, int iId, HFONT hFont, POINT ptPosition, SIZE sizeExtent, bool fVisible, long lStyle,
               bool fSortableHeader);
  virtual ~ListViewBase();
  ListViewBase(const ListViewBase&) = delete;
  ListViewBase& operator=(const ListViewBase&) = delete;

  // True for a selection change of a row and for a double click on a row.
  bool processWindowsMessage(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam);
  bool isRowDoubleClick() const { return m_fRowDoubleClick; }
  int getTotalViewWidth() const { return m_iTotalViewWidth; }
  HWND getWindow() const { return m_hWnd; }

  void insertColumn(int iColumn, int iWidth, CXString csTitle, unsigned int uPercent);
  bool listViewDeleteColumn(int iColumn);
  bool listViewGetColumnInfo(int iColumn, LVCOLUMNW* pColumn);
  int listViewGetColumnWidth(int iColumn) const;
  int getColumnCount() const;
  void setColumnWidthToDisplayLongestText(int iColumn);

  int insertRow(int iImage);
  int insertRowLparam(LONGLONG llValue, int iImage);
  int addListViewItemLparam(int iIndex, LONGLONG& rllValue, int iImage);
  void changeRowData(int iItem, int iColumn, const CXString& krcsText);
  int getRowData(int iItem, int iColumn, CXString& rcsText, int iMaxLength);
  bool deleteData(int iItem);
  bool deleteAllData();
  bool setItem(LVITEMW* pItem);
  bool getItem(LVITEMW* pItem);
  int getItemImageIndex(int iItem);
  int getItemCount() const;
  int getSelectedItemCount() const;
  int FindItem(LONGLONG llValue) const;
  bool setImageList(HIMAGELIST hImageList, int iUnused);

  int getSelection(int iStart) const;
  LONGLONG getItemParamSelection(int iStart) const;
  bool itemHasFocus(int iItem) const;
  void setFocusOnItem(int iItem);
  void selectItem(int iItem);
  void deselectItem(int iItem);
  void clearSelection();
  void listViewSetSelectionMark(long lItem);
  static bool getCheckState(HWND hListView, UINT uItem);
  void setExtendedListViewStyle(bool fCheckBoxes);

  bool getItemRect(int iItem, RECT* pRect, bool fIconOnly);
  bool getCellRect(int iItem, int iColumn, RECT* pRect, bool fIconOnly);
  bool listViewEnsureVisible(long lItem, bool fAnyPartOk);
  bool listViewScroll(int dx, int dy);
  void SortListView(int iColumn, bool fDescending);

 protected:
  int addListViewItem(int iIndex, int iImage);
  void setItemState(int iItem, UINT uState, UINT uMask);

  HWND m_hWnd = nullptr;
  int m_iTotalViewWidth = 0;
  int m_iColumnsInserted = 0;
  bool m_fRowDoubleClick = false;
  LONG_PTR m_lPreviousWndProc = 0;
};
