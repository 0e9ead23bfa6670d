/*
 * Converts between dialog units and pixels for one dialog, and wraps a report-style list-view
 * control. Until initDialogConversions has succeeded once, the conversions hand back their input
 * unchanged. The list-view half works by sending messages to the window that its constructor
 * creates and its destructor destroys. Columns are inserted first, then rows, which start with
 * empty text that changeRowData fills cell by cell. A row's lParam ties it to the caller's data,
 * and sorting uses it to find the row again.
 */
#include "DialogConversion.h"

#include "UiDialogs.h"
#include "UiWindows.h"

// Does nothing while the stored dialog is still a window. A null handle or a failed mapping
// returns before anything is stored, so handle and scales change together or not at all.
void DialogConversion::initDialogConversions(HWND hwnd) {
  if (m_hDialog != nullptr && IsWindow(m_hDialog)) return;
  // The mapping yields whole pixels, so a large rectangle is measured to keep the fraction of the
  // scale: with 1.75 pixels per unit, right becomes 175000 and the division gives 1.75, where a
  // single unit would have come back as a whole number.
  constexpr LONG kUnits = 100000;
  RECT rc{0, 0, kUnits, kUnits};
  if (hwnd == nullptr || !MapDialogRect(hwnd, &rc)) return;
  m_hDialog = hwnd;
  m_dPixelsPerUnitX = static_cast<double>(rc.right) / 100000.0;
  m_dPixelsPerUnitY = static_cast<double>(rc.bottom) / 100000.0;
}

RECT DialogConversion::dialogUnitsToPixels(const RECT& krc) const {
  RECT rc = krc;
  if (m_hDialog != nullptr) MapDialogRect(m_hDialog, &rc);
  return rc;
}

SIZE DialogConversion::dialogUnitsToPixels(const SIZE& krs) const {
  // The rectangle starts at the origin, so its right and bottom after mapping are the width and
  // height themselves.
  const RECT rc = dialogUnitsToPixels(RECT{0, 0, krs.cx, krs.cy});
  return SIZE{rc.right, rc.bottom};
}

RECT DialogConversion::pixelsToDialogUnits(const RECT& krc) const {
  // Not yet initialised: no scale to divide by.
  if (m_dPixelsPerUnitX == 0.0 || m_dPixelsPerUnitY == 0.0) return krc;
  // The casts cut towards zero, so a round trip can lose a unit: at 1.75 pixels per unit, 10
  // pixels give 5.71 and thus 5 units, which is fewer than 10 pixels again.
  return RECT{static_cast<LONG>(krc.left / m_dPixelsPerUnitX), static_cast<LONG>(krc.top / m_dPixelsPerUnitY),
              static_cast<LONG>(krc.right / m_dPixelsPerUnitX), static_cast<LONG>(krc.bottom / m_dPixelsPerUnitY)};
}

SIZE DialogConversion::pixelsToDialogUnits(const SIZE& krs) const {
  const RECT rc = pixelsToDialogUnits(RECT{0, 0, krs.cx, krs.cy});
  return SIZE{rc.right, rc.bottom};
}

// The list-view wrapper of the window utilities lives here too (one source
// file less in the library's unity batches).
#include <algorithm>
#include <string>
#include <vector>

#include "Gdi.h"
#include "GdiFonts.h"
#include "ListViewBase.h"

#ifndef WM_SETFONT
#define WM_SETFONT 0x0030
#endif

namespace {

// Carries the sort's settings through the single LPARAM that the control hands to the comparison
// function.
struct ListViewSortRecord {
  const ListViewBase* pList;
  int iColumn;
  bool fDescending;
};

// The sort passes each row's lParam rather than its index, so the row is looked up through
// FindItem first. Rows must carry distinct values for this: rows sharing one all resolve to the
// first match and compare as equal.
std::u16string ListViewSortText(const ListViewBase& krList, LPARAM lParam, int iColumn) {
  const int iItem = krList.FindItem(static_cast<LONGLONG>(lParam));
  WCHAR szText[50] = {0};
  LVITEMW item{};
  item.iSubItem = iColumn;
  item.pszText = szText;
  // The limit includes the terminator, so 49 characters take part in the sort; texts that differ
  // only later count as equal.
  item.cchTextMax = 50;
  // A value that is not found leaves the buffer empty, and the row sorts as empty text.
  if (iItem >= 0) SendMessageW(krList.getWindow(), LVM_GETITEMTEXTW, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&item));
  std::u16string s;
  // Square brackets are left out of the key, so "[Alpha]" sorts next to "Alpha" and not among the
  // punctuation.
  for (const WCHAR* p = szText; *p != 0; ++p)
    if (*p != u'[' && *p != u']') s.push_back(*p);
  return s;
}

// As the run-time library's case-insensitive comparison: both texts folded
// to lower case, then compared unit by unit.
int ListViewCompareNoCase(const std::u16string& a, const std::u16string& b) {
  // Folds only A to Z; accented and other letters keep their code and are compared by it.
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  for (size_t i = 0;; ++i) {
    // Past its end a text counts as 0, which puts a prefix first: "ab" against "abc" gives 0 - 99
    // at the third position. Two zeros together end the loop with 0.
    const int ca = i < a.size() ? lower(a[i]) : 0, cb = i < b.size() ? lower(b[i]) : 0;
    if (ca != cb || ca == 0) return ca - cb;
  }
}

int ListViewCompareRows(LPARAM lFirst, LPARAM lSecond, LPARAM lRecord) {
  const ListViewSortRecord& krRecord = *reinterpret_cast<const ListViewSortRecord*>(lRecord);
  const std::u16string a = ListViewSortText(*krRecord.pList, lFirst, krRecord.iColumn);
  const std::u16string b = ListViewSortText(*krRecord.pList, lSecond, krRecord.iColumn);
  // Descending order swaps the two texts instead of using a second comparison, so equal rows stay
  // equal in both directions.
  return krRecord.fDescending ? ListViewCompareNoCase(b, a) : ListViewCompareNoCase(a, b);
}

}  // namespace

// Position and size are in dialog units, so hParent must be a dialog window for MapDialogRect to
// convert them. If the window can't be created, the constructor returns early with m_hWnd null,
// which some methods test and others don't.
ListViewBase::ListViewBase(HWND hParent, int iId, HFONT hFont, POINT ptPosition, SIZE sizeExtent, bool fVisible,
                           long lStyle, bool fSortableHeader) {
  // Comes before the window is created, because CreateWindowExW fails for a class that is not
  // registered.
  plat::EnsureListViewClass();
  RECT rc{ptPosition.x, ptPosition.y, ptPosition.x + sizeExtent.cx, ptPosition.y + sizeExtent.cy};
  MapDialogRect(hParent, &rc);
  DWORD dwStyle = static_cast<DWORD>(lStyle) | WS_CHILD | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
  if (!fSortableHeader) dwStyle |= LVS_NOSORTHEADER;
  if (fVisible) dwStyle |= WS_VISIBLE;
  // For a child window the menu argument carries the control's id, which its notifications then
  // bring back to the parent.
  m_hWnd = CreateWindowExW(0, WC_LISTVIEWW, u"", dwStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                           hParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(iId)), nullptr, nullptr);
  if (m_hWnd == nullptr) return;
  SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
  // A mask of 0 makes the message set the extended styles as a whole, not just the ones named.
  SendMessageW(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  SendMessageW(m_hWnd, LVM_DELETEALLITEMS, 0, 0);
  // Asks for the approximate size with one item; the answer holds the width in its low word and
  // the height in its high word. The width is the base for the percentages in insertColumn.
  const LRESULT lRect = SendMessageW(m_hWnd, LVM_APPROXIMATEVIEWRECT, 1, static_cast<LPARAM>(-1));
  m_iTotalViewWidth = static_cast<int>(static_cast<DWORD>(lRect) & 0xFFFFu);
}

ListViewBase::~ListViewBase() {
  if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
}

// Returns true for a change of selection and for a double-click on a row. The sender in the header
// is not looked at, so telling several lists apart is the caller's task.
bool ListViewBase::processWindowsMessage(HWND, UINT uMessage, WPARAM, LPARAM lParam) {
  if (uMessage != WM_NOTIFY || lParam == 0) return false;
  // Cleared for every notification, so the flag describes only the latest one and has to be read
  // before the next arrives.
  m_fRowDoubleClick = false;
  const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
  if (pHeader->code == LVN_ITEMCHANGED) {
    const NMLISTVIEW* p = reinterpret_cast<const NMLISTVIEW*>(lParam);
    // The exclusive-or leaves the bits that changed: from focused (1) to focused and selected (3)
    // gives 2, the selected bit, so the result is true. A move of the focus alone gives false.
    return p->uChanged == LVIF_STATE && ((p->uOldState ^ p->uNewState) & LVIS_SELECTED) != 0;
  }
  // A double-click on the empty area below the rows reports item -1 and is ignored.
  if (pHeader->code == NM_DBLCLK && reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem >= 0) {
    m_fRowDoubleClick = true;
    return true;
  }
  return false;
}

// A width other than -1 is used as pixels. With -1, a nonzero percentage takes its share of
// m_iTotalViewWidth, so 25 percent of 400 gives 100, and a percentage of 0 fits the column to its
// header.
void ListViewBase::insertColumn(int iColumn, int iWidth, CXString csTitle, unsigned int uPercent) {
  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.fmt = LVCFMT_LEFT;
  column.cx = 1;
  column.pszText = const_cast<LPWSTR>(csTitle.GetLpcwstr());
  column.iSubItem = iColumn;
  SendMessageW(m_hWnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(iColumn), reinterpret_cast<LPARAM>(&column));
  // Counts insertions, whether or not they succeed, and listViewDeleteColumn doesn't lower it;
  // getColumnCount finds the present number.
  ++m_iColumnsInserted;
  // On the last column this setting fills the remaining width of the list, so for a first column
  // the next line can take the measured width as the total when the constructor got none.
  SendMessageW(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(iColumn), static_cast<WORD>(LVSCW_AUTOSIZE_USEHEADER));
  if (m_iTotalViewWidth == 0) m_iTotalViewWidth = listViewGetColumnWidth(iColumn);
  int iFinal = iWidth;
  if (iWidth == -1)
    iFinal = uPercent != 0 ? static_cast<int>(uPercent * static_cast<unsigned int>(m_iTotalViewWidth) / 100u)
                           : LVSCW_AUTOSIZE_USEHEADER;
  SendMessageW(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(iColumn), static_cast<WORD>(iFinal));
}

bool ListViewBase::listViewDeleteColumn(int iColumn) {
  // Column 0 is refused just like a negative index, so the first column can't be removed here.
  if (m_hWnd == nullptr || iColumn <= 0) return false;
  return SendMessageW(m_hWnd, LVM_DELETECOLUMN, static_cast<WPARAM>(iColumn), 0) != 0;
}

// The caller sets the mask in pColumn beforehand, and for the title also a buffer and its size.
bool ListViewBase::listViewGetColumnInfo(int iColumn, LVCOLUMNW* pColumn) {
  if (m_hWnd == nullptr || iColumn < 0) return false;
  return SendMessageW(m_hWnd, LVM_GETCOLUMNW, static_cast<WPARAM>(iColumn), reinterpret_cast<LPARAM>(pColumn)) != 0;
}

int ListViewBase::listViewGetColumnWidth(int iColumn) const {
  if (m_hWnd == nullptr || iColumn < 0) return 0;
  return static_cast<int>(SendMessageW(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(iColumn), 0));
}

// Finds the count by asking for columns 0, 1, 2 and so on until one request fails; that index is
// the count. Without a window the answer is -1, not 0.
int ListViewBase::getColumnCount() const {
  if (m_hWnd == nullptr) return -1;
  int n = 0;
  for (;; ++n) {
    WCHAR szTitle[257] = {0};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = szTitle;
    column.cchTextMax = 256;
    if (SendMessageW(m_hWnd, LVM_GETCOLUMNW, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(&column)) == 0) break;
  }
  return n;
}

// Measures the text of the rows only: the header's title doesn't count, and an empty list keeps
// its column width.
void ListViewBase::setColumnWidthToDisplayLongestText(int iColumn) {
  const int cItems = getItemCount();
  if (cItems <= 0) return;
  HDC hdc = GetDC(m_hWnd);
  LONG lWidest = 0;
  std::vector<WCHAR> vText(100001);
  for (int i = 0; i < cItems; ++i) {
    LVITEMW item{};
    item.iSubItem = iColumn;
    item.pszText = vText.data();
    item.cchTextMax = 100000;
    // The buffer is shared by all rows; emptying it keeps a failed read from measuring the
    // previous row's text again.
    vText[0] = 0;
    SendMessageW(m_hWnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    SIZE size{};
    if (hdc != nullptr && GetTextExtentPoint32W(hdc, vText.data(), static_cast<int>(std::char_traits<char16_t>::length(vText.data())), &size))
      lWidest = std::max(lWidest, size.cx);
  }
  if (hdc != nullptr) ReleaseDC(m_hWnd, hdc);
  SendMessageW(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(iColumn), static_cast<WORD>(lWidest));
}

// Rows added this way all carry the value 0, so FindItem can't tell them apart.
int ListViewBase::insertRow(int iImage) { return insertRowLparam(0, iImage); }

int ListViewBase::insertRowLparam(LONGLONG llValue, int iImage) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE | LVIF_PARAM;
  // Using the current count as index appends the row. Later calls should use the returned index,
  // which is -1 on failure.
  item.iItem = getItemCount();
  item.pszText = const_cast<LPWSTR>(u"");
  item.iImage = iImage;
  // LPARAM is as wide as a pointer, so a 32-bit build keeps the lower half of the value. FindItem
  // narrows in the same way, so lookups still match.
  item.lParam = static_cast<LPARAM>(llValue);
  const int iIndex = static_cast<int>(SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (iIndex >= 0) SendMessageW(m_hWnd, LVM_REDRAWITEMS, static_cast<WPARAM>(iIndex), iIndex);
  return iIndex;
}

// Inserts at the given index, moving later rows down, and unlike insertRowLparam asks for no
// redraw. The value is only read, although it comes in by non-const reference.
int ListViewBase::addListViewItemLparam(int iIndex, LONGLONG& rllValue, int iImage) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = iIndex;
  item.pszText = const_cast<LPWSTR>(u"");
  item.iImage = iImage;
  item.lParam = static_cast<LPARAM>(rllValue);
  return static_cast<int>(SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

int ListViewBase::addListViewItem(int iIndex, int iImage) {
  LONGLONG ll = 0;
  return addListViewItemLparam(iIndex, ll, iImage);
}

void ListViewBase::changeRowData(int iItem, int iColumn, const CXString& krcsText) {
  LVITEMW item{};
  item.iSubItem = iColumn;
  item.pszText = const_cast<LPWSTR>(krcsText.GetLpcwstr());
  SendMessageW(m_hWnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&item));
  SendMessageW(m_hWnd, LVM_REDRAWITEMS, static_cast<WPARAM>(iItem), iItem);
}

// iMaxLength counts the terminator, so 10 returns at most 9 characters. For a row that doesn't
// exist the text is emptied, whatever the control answered.
int ListViewBase::getRowData(int iItem, int iColumn, CXString& rcsText, int iMaxLength) {
  if (iMaxLength <= 0) {
    rcsText.Empty();
    return 0;
  }
  std::vector<WCHAR> vText(static_cast<size_t>(iMaxLength) + 1, 0);
  LVITEMW item{};
  item.iSubItem = iColumn;
  item.pszText = vText.data();
  item.cchTextMax = iMaxLength;
  const int iAnswer = static_cast<int>(
      SendMessageW(m_hWnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&item)));
  if (iItem >= 0 && iItem < getItemCount())
    rcsText = vText.data();
  else
    rcsText.Empty();
  return iAnswer;
}

bool ListViewBase::deleteData(int iItem) { return SendMessageW(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(iItem), 0) != 0; }
bool ListViewBase::deleteAllData() { return SendMessageW(m_hWnd, LVM_DELETEALLITEMS, 0, 0) != 0; }

bool ListViewBase::setItem(LVITEMW* pItem) {
  return m_hWnd != nullptr && SendMessageW(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem)) == 1;
}

bool ListViewBase::getItem(LVITEMW* pItem) {
  return m_hWnd != nullptr && SendMessageW(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(pItem)) == 1;
}

// The 0 for a failed read is also a valid image index, so the result alone doesn't reveal a
// failure.
int ListViewBase::getItemImageIndex(int iItem) {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = iItem;
  return getItem(&item) ? item.iImage : 0;
}

int ListViewBase::getItemCount() const { return static_cast<int>(SendMessageW(m_hWnd, LVM_GETITEMCOUNT, 0, 0)); }
int ListViewBase::getSelectedItemCount() const {
  return static_cast<int>(SendMessageW(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0));
}

// The start of -1 includes row 0 in the search. Returns the first row with this value, or -1.
int ListViewBase::FindItem(LONGLONG llValue) const {
  LVFINDINFOW find{};
  find.flags = LVFI_PARAM;
  find.lParam = static_cast<LPARAM>(llValue);
  return static_cast<int>(SendMessageW(m_hWnd, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

// Sets the small images, the ones report view shows; the second argument is ignored. Unless the
// list was created with LVS_SHAREIMAGELISTS, the control destroys the image list along with
// itself.
bool ListViewBase::setImageList(HIMAGELIST hImageList, int) {
  if (m_hWnd == nullptr) return false;
  SendMessageW(m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(hImageList));
  return true;
}

// The start row is included, so a loop continues with the last result plus 1: with rows 2 and 5
// selected, starts of 0, 3 and 6 give 2, 5 and -1.
int ListViewBase::getSelection(int iStart) const {
  for (int i = std::max(iStart, 0); i < getItemCount(); ++i)
    if ((SendMessageW(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED) & LVIS_SELECTED) != 0) return i;
  return -1;
}

// Returns 0 when nothing is selected, which looks the same as a selected row whose value is 0.
LONGLONG ListViewBase::getItemParamSelection(int iStart) const {
  const int iItem = getSelection(iStart);
  if (iItem < 0) return 0;
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = iItem;
  if (SendMessageW(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != 1) return 0;
  return static_cast<LONGLONG>(item.lParam);
}

bool ListViewBase::itemHasFocus(int iItem) const {
  return (SendMessageW(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(iItem), LVIS_FOCUSED) & LVIS_FOCUSED) != 0;
}

// Only the bits in uMask change; the others keep their state. An index of -1 applies the change to
// every row.
void ListViewBase::setItemState(int iItem, UINT uState, UINT uMask) {
  LVITEMW item{};
  item.state = uState;
  item.stateMask = uMask;
  SendMessageW(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&item));
}

void ListViewBase::setFocusOnItem(int iItem) { setItemState(iItem, LVIS_FOCUSED, LVIS_FOCUSED); }
// Adds to the selection where the list allows several rows; clearSelection comes first if only
// this row is wanted.
void ListViewBase::selectItem(int iItem) { setItemState(iItem, LVIS_SELECTED, LVIS_SELECTED); }
void ListViewBase::deselectItem(int iItem) { setItemState(iItem, 0, LVIS_SELECTED); }

void ListViewBase::clearSelection() {
  for (int i = 0; i < getItemCount(); ++i) setItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

// The mark is the anchor for extending a selection with Shift and selects nothing itself, hence
// the separate change of state.
void ListViewBase::listViewSetSelectionMark(long lItem) {
  SendMessageW(m_hWnd, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(lItem));
  setItemState(static_cast<int>(lItem), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

bool ListViewBase::getCheckState(HWND hListView, UINT uItem) {
  // The state image index sits in bits 12 to 15. Image 2 is the ticked box, and 2 << 12 is 0x2000;
  // an unticked box gives 0x1000 and a row without a box 0.
  return (SendMessageW(hListView, LVM_GETITEMSTATE, uItem, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) == 0x2000;
}

void ListViewBase::setExtendedListViewStyle(bool fCheckBoxes) {
  // Replaces the whole set, as in the constructor, so grid lines and full-row selection must be
  // repeated here or they would be lost.
  SendMessageW(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | (fCheckBoxes ? LVS_EX_CHECKBOXES : 0u));
}

bool ListViewBase::getItemRect(int iItem, RECT* pRect, bool fIconOnly) {
  if (pRect == nullptr) return false;
  // On input, left tells the control which part is wanted; the reply overwrites it with the
  // coordinate.
  pRect->left = fIconOnly ? LVIR_ICON : LVIR_BOUNDS;
  return SendMessageW(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(pRect)) != 0;
}

bool ListViewBase::getCellRect(int iItem, int iColumn, RECT* pRect, bool fIconOnly) {
  if (pRect == nullptr) return false;
  // For a cell, top carries the column in and left the part; both are overwritten by the reply.
  pRect->top = iColumn;
  pRect->left = fIconOnly ? LVIR_ICON : LVIR_BOUNDS;
  return SendMessageW(m_hWnd, LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(pRect)) != 0;
}

// With fAnyPartOk a row that is partly visible already is not scrolled.
bool ListViewBase::listViewEnsureVisible(long lItem, bool fAnyPartOk) {
  return SendMessageW(m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(lItem), fAnyPartOk ? 1 : 0) != 0;
}

bool ListViewBase::listViewScroll(int dx, int dy) {
  return SendMessageW(m_hWnd, LVM_SCROLL, static_cast<WPARAM>(dx), dy) != 0;
}

void ListViewBase::SortListView(int iColumn, bool fDescending) {
  // The record can live on the stack because SendMessageW returns only after the sort has
  // finished.
  ListViewSortRecord record{this, iColumn, fDescending};
  SendMessageW(m_hWnd, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&record), reinterpret_cast<LPARAM>(&ListViewCompareRows));
}
