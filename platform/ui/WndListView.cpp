/*
 * Implements the list view control and its column header as window procedures over one table of
 * list data, keyed by window handle. ListViewProc looks the list up under the table's lock and
 * answers most messages there from the stored columns and items. What calls out to others waits
 * until the lock is free: painting uses a copy, sorting orders a copy, and state changes are
 * queued and then told to the parent. Clicks are turned into the same state messages a program
 * would send, so they raise the same notifications. EnsureListViewClass must have run before a
 * list window can be created.
 */
#include "UiListView.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "GdiFonts.h"
#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiRegions.h"
#include "UiImageLists.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiScrollBars.h"
#include "UiMouseTracking.h"
#include "UiWindows.h"
#include "UiDesktop.h"

#ifndef WM_SETFONT
#define WM_SETFONT 0x0030
#endif
#ifndef WM_GETFONT
#define WM_GETFONT 0x0031
#endif

// (Named to sort last among this library's sources, so that its unity
// batches stay as they are.)
namespace {

// The same for every list whatever its font; painting, clicks, hit tests and item rectangles all
// divide or multiply by it and must agree.
constexpr int kiRowHeight = 17;
constexpr int kiHeaderHeight = 20;  // with no font set
constexpr int kiHeaderMargin = 6;   // above and below the header's text

struct ListColumn {
  std::u16string strTitle;
  int iWidth = 0;
  int iFormat = 0;
};

struct ListItem {
  // Indexed by column position. It may be shorter than the column list, and a missing text reads
  // as empty.
  std::vector<std::u16string> vTexts;
  int iImage = 0;
  // LVIS_ bits: selection and focus in the low ones, the state image's number from bit 12 up.
  UINT uState = 0;
  LPARAM lParam = 0;
};

struct ListData {
  std::vector<ListColumn> vColumns;
  // An item's index is its position here, so inserting, deleting or sorting changes the indexes of
  // others.
  std::vector<ListItem> vItems;
  DWORD dwExStyle = 0;
  HIMAGELIST hSmall = nullptr;
  // Fonts and image lists belong to the program that set them: they are used here but not deleted
  // with the list.
  HFONT hFont = nullptr;
  int iSelectionMark = -1;
  HWND hHeader = nullptr;
  int iHeaderHeight = kiHeaderHeight;
};

// The mutex is not recursive, so no message that ends in ListViewProc or HeaderProc may be sent
// while it is held: the same thread would wait for itself.
struct ListTable {
  std::mutex mutex;
  std::map<HWND, ListData> lists;
};

ListTable& Lists() {
  // Allocated once and never freed, so list windows that go while static objects are being
  // destroyed still find their table.
  static ListTable* s_pTable = new ListTable;
  return *s_pTable;
}

int ListTextWidth(HWND hWnd, HFONT hFont, const std::u16string& krText) {
  HDC hdc = GetDC(hWnd);
  // Without a device context the width is estimated at 6 pixels a character, so 10 characters
  // count as 60.
  if (hdc == nullptr) return static_cast<int>(krText.size()) * 6;
  // With no font given, the text is measured in whatever font the context already has.
  HGDIOBJ hOld = hFont != nullptr ? SelectObject(hdc, hFont) : nullptr;
  SIZE size{};
  GetTextExtentPoint32W(hdc, krText.c_str(), static_cast<int>(krText.size()), &size);
  if (hOld != nullptr) SelectObject(hdc, hOld);
  ReleaseDC(hWnd, hdc);
  return size.cx;
}

void NotifyItemChanged(HWND hWnd, int iItem, UINT uOld, UINT uNew, LPARAM lParam) {
  HWND hParent = GetParent(hWnd);
  if (hParent == nullptr) return;
  NMLISTVIEW nm{};
  nm.hdr.hwndFrom = hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hWnd));
  nm.hdr.code = LVN_ITEMCHANGED;
  nm.iItem = iItem;
  nm.uNewState = uNew;
  nm.uOldState = uOld;
  nm.uChanged = LVIF_STATE;
  nm.lParam = lParam;
  // Sent, not posted: nm lives on this stack frame and is valid only until the parent has
  // answered.
  SendMessageW(hParent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// cch counts the terminator, so a buffer of 1 receives just the terminator. A null or empty buffer
// is left alone.
void CopyOut(const std::u16string& krText, LPWSTR psz, int cch) {
  if (psz == nullptr || cch <= 0) return;
  const size_t n = std::min<size_t>(krText.size(), static_cast<size_t>(cch - 1));
  krText.copy(psz, n);
  psz[n] = 0;
}

// The answer of one message under the table's lock; notifications go out
// afterwards, so that the parent may ask the list again.
struct Pending {
  // The index at the moment of the change, together with the old and new state bits for the
  // notification.
  int iItem;
  UINT uOld;
  UINT uNew;
  LPARAM lParam;
};

// Changes only the bits named in stateMask. An item with state 1 (focused), given mask 2 and state
// 3, ends with 3: the focus bit is kept from before and the selection bit is taken from the call.
LRESULT SetState(ListData& rData, int iItem, const LVITEMW& krItem, std::vector<Pending>& rPending) {
  auto apply = [&](int i) {
    ListItem& r = rData.vItems[static_cast<size_t>(i)];
    const UINT uOld = r.uState;
    r.uState = (r.uState & ~krItem.stateMask) | (krItem.state & krItem.stateMask);
    // Setting a state an item already has queues nothing, so the parent hears of real changes
    // only.
    if (r.uState != uOld) rPending.push_back(Pending{i, uOld, r.uState, r.lParam});
  };
  // Index -1 addresses every item, and succeeds on an empty list too.
  if (iItem == -1) {
    for (int i = 0; i < static_cast<int>(rData.vItems.size()); ++i) apply(i);
    return TRUE;
  }
  if (iItem < 0 || iItem >= static_cast<int>(rData.vItems.size())) return FALSE;
  apply(iItem);
  return TRUE;
}

void FillColour(HDC hdc, const RECT& krc, COLORREF cr) {
  HBRUSH h = CreateSolidBrush(cr);
  FillRect(hdc, &krc, h);
  DeleteObject(h);
}

void FrameColour(HDC hdc, const RECT& krc, COLORREF cr) {
  HBRUSH h = CreateSolidBrush(cr);
  FrameRect(hdc, &krc, h);
  DeleteObject(h);
}


// Text inside krc only, between margins; a text too wide ends in "...", as
// the platform's list cuts it, so it never seems to run on into the next cell.
void CellText(HDC hdc, const RECT& krc, const std::u16string& krText, COLORREF cr) {
  if (krText.empty() || krc.right <= krc.left) return;
  // Saving and restoring the context undoes both the narrowed clip and the text colour, so one
  // cell does not affect the next.
  const int kiSaved = SaveDC(hdc);
  IntersectClipRect(hdc, krc.left, krc.top, krc.right, krc.bottom);
  SetTextColor(hdc, cr);
  // A cell from 0 to 50 has its text between 2 and 46.
  RECT rcText{krc.left + 2, krc.top + 1, krc.right - 4, krc.bottom};
  DrawTextW(hdc, krText.c_str(), static_cast<int>(krText.size()), &rcText,
            DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  RestoreDC(hdc, kiSaved);
}

// A report view as the platform shows it unscrolled: the header's titles
// in raised cells, then a row per item from the top while one fits (a
// vertical bar at the right when not all do), with
// the state image's check box, the small image, the selection's highlight
// (the whole row with full-row select, else the first cell) and grid lines.
void PaintList(HWND hWnd, const ListData& krData) {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(hWnd, &ps);
  if (hdc == nullptr) return;
  RECT rc{};
  GetClientRect(hWnd, &rc);
  const DWORD kdwStyle = static_cast<DWORD>(GetWindowLongW(hWnd, GWL_STYLE));
  const bool kfEnabled = (kdwStyle & WS_DISABLED) == 0;
  FillColour(hdc, rc, kfEnabled ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE));
  // The low two style bits hold the kind of view and have to be compared as a whole, not tested as
  // separate flags.
  const bool kfReport = (kdwStyle & 0x0003u) == LVS_REPORT;
  const bool kfHeader = kfReport && (kdwStyle & LVS_NOCOLUMNHEADER) == 0;
  const int kyFirst = kfHeader ? krData.iHeaderHeight : 0;
  // Rows that do not all fit get the bar a user scrolls them by; the rows
  // and the header keep left of it.
  const size_t kcWhole = static_cast<size_t>(std::max(0, (static_cast<int>(rc.bottom) - kyFirst) / kiRowHeight));
  // With a client height of 190 and a header of 20, ten whole rows fit, so an 11th item brings the
  // bar. A window no wider than the bar goes without it.
  if (krData.vItems.size() > kcWhole && rc.right - rc.left > ORDAN_SCROLLBAR_WIDTH) {
    uiscroll::PaintListScrollBar(hdc, RECT{rc.right - ORDAN_SCROLLBAR_WIDTH, 0, rc.right, rc.bottom}, 0, kcWhole,
                                 krData.vItems.size());
    // Everything below measures against the reduced right edge, and the clip keeps columns wider
    // than the window off the bar.
    rc.right -= ORDAN_SCROLLBAR_WIDTH;
    IntersectClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
  }
  SetBkMode(hdc, TRANSPARENT);
  // A list without a font gets one for this painting only; it is deleted at the end.
  HFONT hOwnFont = krData.hFont == nullptr ? CreatePictureFont() : nullptr;
  HGDIOBJ hOldFont = SelectObject(hdc, krData.hFont != nullptr ? krData.hFont : hOwnFont);
  const COLORREF kcrText = kfEnabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
  std::vector<int> vLeft;
  int x = 0;
  for (const ListColumn& k : krData.vColumns) {
    // Running sums of the widths: columns of 50 and 80 start at 0 and 50, and x ends at 130.
    vLeft.push_back(x);
    x += k.iWidth;
  }
  // A list without columns is drawn as one cell across the whole width.
  const int kxEnd = krData.vColumns.empty() ? rc.right : x;
  if (kfHeader) {
    for (size_t c = 0; c < krData.vColumns.size(); ++c) {
      const RECT krcCell{vLeft[c], 0, vLeft[c] + krData.vColumns[c].iWidth, krData.iHeaderHeight};
      FillColour(hdc, krcCell, GetSysColor(COLOR_BTNFACE));
      FrameColour(hdc, krcCell, GetSysColor(COLOR_BTNSHADOW));
      CellText(hdc, RECT{krcCell.left + 2, krcCell.top + 2, krcCell.right - 2, krcCell.bottom}, krData.vColumns[c].strTitle,
               GetSysColor(COLOR_BTNTEXT));
    }
  }
  const bool kfChecks = (krData.dwExStyle & LVS_EX_CHECKBOXES) != 0;
  const bool kfFullRow = (krData.dwExStyle & LVS_EX_FULLROWSELECT) != 0;
  const bool kfGrid = (krData.dwExStyle & LVS_EX_GRIDLINES) != 0;
  // A list without the focus hides its selection unless its style asks to show it always; the
  // items' state is not touched.
  const bool kfShowSelection = (kdwStyle & LVS_SHOWSELALWAYS) != 0 || GetFocus() == hWnd;
  // At least one pass per row, so that a list without columns still shows each item's first text.
  const size_t kcColumns = std::max<size_t>(krData.vColumns.size(), 1);
  // The parent's custom draw, stage by stage (it may ask the list things).
  NMLVCUSTOMDRAW oDraw{};
  oDraw.nmcd.hdr.hwndFrom = hWnd;
  oDraw.nmcd.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hWnd));
  oDraw.nmcd.hdr.code = NM_CUSTOMDRAW;
  oDraw.nmcd.hdc = hdc;
  HWND hParent = GetParent(hWnd);
  // Fills the shared structure afresh for each stage and returns the parent's flags, which alone
  // steer the drawing below. Without a parent the answer is the default, so no further stages are
  // asked.
  const auto fnAsk = [&](DWORD dwStage, const RECT& krc, DWORD_PTR dwItem, UINT uState, LPARAM lParam, int iSub) {
    if (hParent == nullptr) return static_cast<LRESULT>(CDRF_DODEFAULT);
    oDraw.nmcd.dwDrawStage = dwStage;
    oDraw.nmcd.rc = krc;
    oDraw.nmcd.dwItemSpec = dwItem;
    oDraw.nmcd.uItemState = uState;
    oDraw.nmcd.lItemlParam = lParam;
    oDraw.iSubItem = iSub;
    oDraw.clrText = kcrText;
    oDraw.clrTextBk = GetSysColor(COLOR_WINDOW);
    return SendMessageW(hParent, WM_NOTIFY, oDraw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&oDraw));
  };
  const UINT kuControlState = CDIS_SHOWKEYBOARDCUES | (GetFocus() == hWnd ? CDIS_FOCUS : 0u);
  // The parent must ask for item stages in its answer to the first stage; otherwise rows are drawn
  // without any further question.
  const bool kfItemDraw =
      (static_cast<DWORD>(fnAsk(CDDS_PREPAINT, rc, 0, kuControlState, 0, 0)) & CDRF_NOTIFYITEMDRAW) != 0;
  // Runs while a row's top is above the bottom edge, so a last row that fits only in part is still
  // painted.
  for (size_t i = 0; i < krData.vItems.size() && kyFirst + static_cast<int>(i) * kiRowHeight < rc.bottom; ++i) {
    const ListItem& krItem = krData.vItems[i];
    const int kyTop = kyFirst + static_cast<int>(i) * kiRowHeight;
    const bool kfSelected = kfShowSelection && (krItem.uState & LVIS_SELECTED) != 0;
    // The parent is told of the selection even when kfSelected is false because the list lacks the
    // focus.
    const UINT kuDrawState = (krItem.uState & LVIS_SELECTED) != 0 ? CDIS_SELECTED : 0u;
    const RECT krcRow{0, kyTop, kxEnd, kyTop + kiRowHeight};
    const DWORD kdwRow =
        kfItemDraw ? static_cast<DWORD>(fnAsk(CDDS_ITEMPREPAINT, krcRow, i, kuDrawState, krItem.lParam, 0)) : 0u;
    // Skipping a row also skips the grid line under it.
    if ((kdwRow & CDRF_SKIPDEFAULT) != 0) continue;
    for (size_t c = 0; c < kcColumns; ++c) {
      const int kxLeft = krData.vColumns.empty() ? 0 : vLeft[c];
      const int kxRight = krData.vColumns.empty() ? rc.right : vLeft[c] + krData.vColumns[c].iWidth;
      // The question goes out per cell, the first included, only if the row's answer asked for it.
      // A skipped cell also loses its check box and picture.
      if ((kdwRow & CDRF_NOTIFYSUBITEMDRAW) != 0 &&
          (static_cast<DWORD>(fnAsk(CDDS_ITEMPREPAINT | CDDS_SUBITEM, RECT{kxLeft, kyTop, kxRight, kyTop + kiRowHeight}, i,
                                    kuDrawState, krItem.lParam, static_cast<int>(c))) &
           CDRF_SKIPDEFAULT) != 0)
        continue;
      RECT rcText{kxLeft, kyTop, kxRight, kyTop + kiRowHeight};
      if (c == 0) {
        if (kfChecks) {
          const RECT krcBox{kxLeft + 2, kyTop + 2, kxLeft + 15, kyTop + 15};
          FillColour(hdc, krcBox, GetSysColor(COLOR_WINDOW));
          FrameColour(hdc, krcBox, GetSysColor(COLOR_BTNSHADOW));
          // The state image's number sits in bits 12 to 15; number 2 is the checked box, so state
          // 0x2000 gives 2 and draws the mark.
          if (((krItem.uState & LVIS_STATEIMAGEMASK) >> 12) == 2)
            FillColour(hdc, RECT{krcBox.left + 3, krcBox.top + 3, krcBox.right - 3, krcBox.bottom - 3}, kcrText);
          // Moving the left edge past the box, and below past the picture, keeps the highlight and
          // the text clear of both.
          rcText.left += 17;
        }
        if (krData.hSmall != nullptr) {
          ImageList_Draw(krData.hSmall, krItem.iImage, hdc, rcText.left, kyTop, 0);
          rcText.left += 18;
        }
      }
      // Without full-row select only the first cell is highlighted, though the whole row is
      // selected.
      const bool kfHighlight = kfSelected && (kfFullRow || c == 0);
      if (kfHighlight) FillColour(hdc, rcText, GetSysColor(COLOR_HIGHLIGHT));
      const std::u16string kstrEmpty;
      CellText(hdc, rcText, c < krItem.vTexts.size() ? krItem.vTexts[c] : kstrEmpty,
               kfHighlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : kcrText);
    }
    if (kfGrid) FillColour(hdc, RECT{0, kyTop + kiRowHeight - 1, kxEnd, kyTop + kiRowHeight}, GetSysColor(COLOR_BTNFACE));
  }
  if (kfGrid)
    for (size_t c = 1; c <= krData.vColumns.size(); ++c) {
      // A line takes the last pixel of its column: widths of 50 and 80 give lines at 49 and 129.
      // They run down to the bottom edge, past the last row.
      const int kx = (c < vLeft.size() ? vLeft[c] : kxEnd) - 1;
      FillColour(hdc, RECT{kx, kyFirst, kx + 1, rc.bottom}, GetSysColor(COLOR_BTNFACE));
    }
  // The earlier font goes back in first, because a font still selected into a context must not be
  // deleted.
  SelectObject(hdc, hOldFont);
  if (hOwnFont != nullptr) DeleteObject(hOwnFont);
  EndPaint(hWnd, &ps);
}

// A click as the platform's list takes it: on a sortable header the parent
// hears LVN_COLUMNCLICK; on a row the row becomes the selection (with the
// control key, in a list of several selections, it is toggled) and the
// parent hears NM_CLICK; a double click reports NM_DBLCLK with the row or -1.
void ClickOnList(HWND hWnd, UINT uMsg, int x, int y, bool fControl) {
  const DWORD kdwStyle = static_cast<DWORD>(GetWindowLongW(hWnd, GWL_STYLE));
  const bool kfHeader = (kdwStyle & 0x0003u) == LVS_REPORT && (kdwStyle & LVS_NOCOLUMNHEADER) == 0;
  int iColumn = -1, iRow = -1, cItems = 0, iHeader = kiHeaderHeight;
  {
    // What the click needs is copied out and the lock dropped, since the messages sent below come
    // back to this list and take it again.
    std::lock_guard<std::mutex> lock(Lists().mutex);
    auto it = Lists().lists.find(hWnd);
    if (it == Lists().lists.end()) return;
    int xLeft = 0;
    for (size_t c = 0; c < it->second.vColumns.size(); ++c) {
      // A column owns its left edge but not its right one, so x = 50 falls into the second of two
      // columns starting at 0 and 50. Right of the last column iColumn stays -1.
      if (x >= xLeft && x < xLeft + it->second.vColumns[c].iWidth) iColumn = static_cast<int>(c);
      xLeft += it->second.vColumns[c].iWidth;
    }
    cItems = static_cast<int>(it->second.vItems.size());
    iHeader = it->second.iHeaderHeight;
  }
  HWND hParent = GetParent(hWnd);
  const UINT_PTR kuId = static_cast<UINT_PTR>(GetDlgCtrlID(hWnd));
  // Clicks on the header end in this block: they neither change the selection nor send NM_CLICK or
  // NM_DBLCLK.
  if (kfHeader && y < iHeader) {
    if (uMsg != WM_LBUTTONDOWN || iColumn < 0 || (kdwStyle & LVS_NOSORTHEADER) != 0 || hParent == nullptr) return;
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = hWnd;
    nm.hdr.idFrom = kuId;
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iItem = -1;
    nm.iSubItem = iColumn;
    SendMessageW(hParent, WM_NOTIFY, kuId, reinterpret_cast<LPARAM>(&nm));
    return;
  }
  const int kyRows = y - (kfHeader ? iHeader : 0);
  // The sign is tested first because integer division rounds towards zero: -5 / 17 would give row
  // 0.
  if (kyRows >= 0 && kyRows / kiRowHeight < cItems) iRow = kyRows / kiRowHeight;
  // Only the single press changes the selection; a double click merely reports, and a press below
  // the last row leaves the selection as it is.
  if (uMsg == WM_LBUTTONDOWN && iRow >= 0) {
    const bool kfToggle = fControl && (kdwStyle & LVS_SINGLESEL) == 0;
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // The other rows are cleared before the clicked one is set, so the parent hears of lost
    // selections first. Going through LVM_SETITEMSTATE is what produces these notifications, and
    // rows already clear produce none.
    if (!kfToggle) {
      item.state = 0;
      for (int i = 0; i < cItems; ++i)
        if (i != iRow) SendMessageW(hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
      item.state = LVIS_SELECTED | LVIS_FOCUSED;
    } else {
      // The mask covers both bits, so toggling a selected row off also takes its focus away.
      item.state = (SendMessageW(hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(iRow), LVIS_SELECTED) & LVIS_SELECTED) != 0
                       ? 0u
                       : LVIS_SELECTED | LVIS_FOCUSED;
    }
    SendMessageW(hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(iRow), reinterpret_cast<LPARAM>(&item));
  }
  if (hParent == nullptr) return;
  NMITEMACTIVATE nm{};
  nm.hdr.hwndFrom = hWnd;
  nm.hdr.idFrom = kuId;
  nm.hdr.code = uMsg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK;
  // Stays -1 for a click below the rows, which is reported all the same.
  nm.iItem = iRow;
  nm.iSubItem = iColumn;
  nm.ptAction = POINT{x, y};
  SendMessageW(hParent, WM_NOTIFY, kuId, reinterpret_cast<LPARAM>(&nm));
}

int HeaderHeightFor(HWND hWnd, HFONT hFont) {
  HDC hdc = GetDC(hWnd);
  if (hdc == nullptr) return kiHeaderHeight;
  HGDIOBJ hOld = SelectObject(hdc, hFont);
  TEXTMETRICW tm{};
  const BOOL kfMetrics = GetTextMetricsW(hdc, &tm);
  if (hOld != nullptr) SelectObject(hdc, hOld);
  ReleaseDC(hWnd, hdc);
  // A font 16 pixels high gives a header of 22. When the metrics cannot be read the default height
  // is used.
  return kfMetrics ? static_cast<int>(tm.tmHeight) + kiHeaderMargin : kiHeaderHeight;
}

// The header answers from its list's columns; the list paints the titles.
LRESULT HeaderProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != HDM_GETITEMCOUNT && uMsg != HDM_GETITEMRECT) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  HWND hList = GetParent(hWnd);
  // This takes the table's lock itself, so the list must not send its header a message while
  // holding it.
  std::lock_guard<std::mutex> lock(Lists().mutex);
  auto it = Lists().lists.find(hList);
  // The list may already be gone; -1 tells a failed count from a header with no columns.
  if (it == Lists().lists.end()) return uMsg == HDM_GETITEMCOUNT ? -1 : FALSE;
  const ListData& kr = it->second;
  if (uMsg == HDM_GETITEMCOUNT) return static_cast<LRESULT>(kr.vColumns.size());
  RECT* p = reinterpret_cast<RECT*>(lParam);
  // wParam is unsigned, so a negative index arrives as a huge number and is refused by the same
  // test.
  if (p == nullptr || wParam >= kr.vColumns.size()) return FALSE;
  int x = 0;
  // The left edge is the sum of the widths before the column: for widths 50, 80 and 30, column 2
  // spans 130 to 160.
  for (size_t c = 0; c < wParam; ++c) x += kr.vColumns[c].iWidth;
  *p = RECT{x, 0, x + kr.vColumns[wParam].iWidth, kr.iHeaderHeight};
  return TRUE;
}

void EnsureHeaderClass() {
  static std::once_flag s_once;
  std::call_once(s_once, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // Global, with no module set, so that the list can create its header without naming the
    // module.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = HeaderProc;
    wc.lpszClassName = WC_HEADERW;
    RegisterClassExW(&wc);
  });
}

// Messages that call out to other windows or create them are handled first, each taking the lock
// only briefly; the rest share one lookup and the switch.
LRESULT ListViewProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_PAINT) {
    // Painted from a copy: the painting may ask windows things, the list included.
    ListData oCopy;
    {
      std::lock_guard<std::mutex> lock(Lists().mutex);
      auto it = Lists().lists.find(hWnd);
      if (it == Lists().lists.end()) return 0;
      // A full copy of columns and items, so changes made while painting show at the next paint
      // and cannot disturb this one.
      oCopy = it->second;
    }
    PaintList(hWnd, oCopy);
    return 0;
  }
  if (uMsg == WM_LBUTTONDOWN || uMsg == WM_LBUTTONDBLCLK) {
    // The key state's MK_CONTROL bit (8); positions are signed 16-bit halves.
    ClickOnList(hWnd, uMsg, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), (wParam & 0x0008u) != 0);
    return 0;
  }
  if (uMsg == WM_NCDESTROY) {
    std::lock_guard<std::mutex> lock(Lists().mutex);
    // Any message still arriving after this finds no entry and falls through to the default
    // procedure.
    Lists().lists.erase(hWnd);
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  }
  if (uMsg == WM_CREATE) {
    {
      // The entry must exist before the header is made, and the lock must be free again by then,
      // because creating a window sends messages.
      std::lock_guard<std::mutex> lock(Lists().mutex);
      Lists().lists[hWnd] = ListData{};
    }
    // A report view's column header is a child of its own, along the top.
    const DWORD kdwStyle = static_cast<DWORD>(GetWindowLongW(hWnd, GWL_STYLE));
    if ((kdwStyle & 0x0003u) == LVS_REPORT && (kdwStyle & LVS_NOCOLUMNHEADER) == 0) {
      EnsureHeaderClass();
      RECT rc{};
      GetClientRect(hWnd, &rc);
      HWND hHeader = CreateWindowExW(0, WC_HEADERW, u"", WS_CHILD | WS_VISIBLE, 0, 0, rc.right - rc.left, kiHeaderHeight,
                                     hWnd, nullptr, nullptr, nullptr);
      std::lock_guard<std::mutex> lock(Lists().mutex);
      // Looked up afresh: the lock was released while the header was created, so an earlier
      // iterator could be stale.
      auto it = Lists().lists.find(hWnd);
      if (it != Lists().lists.end()) it->second.hHeader = hHeader;
    }
    return 0;
  }
  if (uMsg == WM_SETFONT) {
    // The header follows the list's font: as high as its text plus a margin.
    HFONT hFont = reinterpret_cast<HFONT>(wParam);
    // Measured before the lock is taken. Setting no font brings the default header height back.
    const int kiHeight = hFont != nullptr ? HeaderHeightFor(hWnd, hFont) : kiHeaderHeight;
    HWND hHeader = nullptr;
    {
      std::lock_guard<std::mutex> lock(Lists().mutex);
      auto it = Lists().lists.find(hWnd);
      if (it == Lists().lists.end()) return 0;
      it->second.hFont = hFont;
      it->second.iHeaderHeight = kiHeight;
      hHeader = it->second.hHeader;
    }
    // The child is resized after the lock is released, as its procedure may need the table. Its
    // height must match iHeaderHeight, which painting and hit tests go by.
    if (hHeader != nullptr) {
      RECT rc{};
      GetClientRect(hWnd, &rc);
      SetWindowPos(hHeader, nullptr, 0, 0, rc.right - rc.left, kiHeight, SWP_NOMOVE | SWP_NOZORDER);
    }
    return 0;
  }
  std::vector<Pending> vPending;
  PFNLVCOMPARE pfnCompare = nullptr;
  std::vector<ListItem> vToSort;
  LRESULT lResult = 0;
  {
    // Held through the whole switch. A case that returns is finished; a case that breaks has work
    // left for after the lock: notifications or a sort.
    std::unique_lock<std::mutex> lock(Lists().mutex);
    auto it = Lists().lists.find(hWnd);
    if (it == Lists().lists.end()) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    ListData& r = it->second;
    const int cItems = static_cast<int>(r.vItems.size());
    // The cast turns an all-ones wParam into -1, which the messages below read as "every item" or
    // "before the first".
    const int iItem = static_cast<int>(wParam);
    const bool fItem = iItem >= 0 && iItem < cItems;
    switch (uMsg) {
      case LVM_GETHEADER: return reinterpret_cast<LRESULT>(r.hHeader);
      case WM_GETFONT: return reinterpret_cast<LRESULT>(r.hFont);
      case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD dwOld = r.dwExStyle;
        // A zero mask means all bits are replaced. Otherwise the others stay: old style 0x20 with
        // mask 4 and value 4 becomes 0x24.
        const DWORD dwMask = wParam == 0 ? 0xFFFFFFFFu : static_cast<DWORD>(wParam);
        r.dwExStyle = (r.dwExStyle & ~dwMask) | (static_cast<DWORD>(lParam) & dwMask);
        return static_cast<LRESULT>(dwOld);
      }
      case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(r.dwExStyle);
      case LVM_SETIMAGELIST: {
        HIMAGELIST hOld = r.hSmall;
        if (static_cast<int>(wParam) == LVSIL_SMALL) r.hSmall = reinterpret_cast<HIMAGELIST>(lParam);
        return reinterpret_cast<LRESULT>(hOld);
      }
      case LVM_GETITEMCOUNT: return cItems;
      case LVM_GETSELECTEDCOUNT:
        // Counted anew on each call, so there is no separate counter to keep in step with the
        // items' state.
        return std::count_if(r.vItems.begin(), r.vItems.end(),
                             [](const ListItem& k) { return (k.uState & LVIS_SELECTED) != 0; });
      case LVM_DELETEITEM:
        if (!fItem) return FALSE;
        r.vItems.erase(r.vItems.begin() + iItem);
        return TRUE;
      case LVM_DELETEALLITEMS: r.vItems.clear(); return TRUE;
      case LVM_REDRAWITEMS: case LVM_ENSUREVISIBLE: case LVM_SCROLL: return TRUE;
      case LVM_APPROXIMATEVIEWRECT: {
        RECT rc{};
        GetClientRect(hWnd, &rc);
        int iWidth = 0;
        for (const ListColumn& k : r.vColumns) iWidth += k.iWidth;
        if (r.vColumns.empty()) iWidth = rc.right - rc.left;
        // A negative row count asks for the size that all present items need.
        const int cRows = static_cast<int>(wParam) < 0 ? cItems : static_cast<int>(wParam);
        return static_cast<LRESULT>((static_cast<DWORD>(kiHeaderHeight + cRows * kiRowHeight) << 16) |
                                    (static_cast<DWORD>(iWidth) & 0xFFFFu));
      }
      case LVM_INSERTCOLUMNW: {
        const LVCOLUMNW* p = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (p == nullptr) return -1;
        ListColumn c;
        if ((p->mask & LVCF_TEXT) != 0 && p->pszText != nullptr) c.strTitle = p->pszText;
        if ((p->mask & LVCF_WIDTH) != 0) c.iWidth = p->cx;
        if ((p->mask & LVCF_FMT) != 0) c.iFormat = p->fmt;
        // An index past the end appends and a negative one goes first; the caller gets the
        // position really used.
        const int iAt = std::clamp(iItem, 0, static_cast<int>(r.vColumns.size()));
        r.vColumns.insert(r.vColumns.begin() + iAt, c);
        // Texts are found by column position, so they move with the columns to stay under their
        // titles. Items too short to reach the place need no change.
        for (ListItem& k : r.vItems)
          if (static_cast<int>(k.vTexts.size()) > iAt) k.vTexts.insert(k.vTexts.begin() + iAt, std::u16string());
        return iAt;
      }
      case LVM_DELETECOLUMN:
        if (iItem < 0 || iItem >= static_cast<int>(r.vColumns.size())) return FALSE;
        r.vColumns.erase(r.vColumns.begin() + iItem);
        // Dropping the text along with its column keeps the later texts under their own titles.
        for (ListItem& k : r.vItems)
          if (static_cast<int>(k.vTexts.size()) > iItem) k.vTexts.erase(k.vTexts.begin() + iItem);
        return TRUE;
      case LVM_GETSTRINGWIDTHW: {
        // The text's width in the list's font, the one its cells are drawn in.
        const auto* kpsz = reinterpret_cast<const char16_t*>(lParam);
        if (kpsz == nullptr) return 0;
        HFONT hOwnFont = r.hFont == nullptr ? CreatePictureFont() : nullptr;
        const int kcx = ListTextWidth(hWnd, r.hFont != nullptr ? r.hFont : hOwnFont, kpsz);
        if (hOwnFont != nullptr) DeleteObject(hOwnFont);
        return kcx;
      }
      case LVM_GETCOLUMNWIDTH:
        return iItem >= 0 && iItem < static_cast<int>(r.vColumns.size()) ? r.vColumns[static_cast<size_t>(iItem)].iWidth
                                                                         : 0;
      case LVM_SETCOLUMNWIDTH: {
        if (iItem < 0 || iItem >= static_cast<int>(r.vColumns.size())) return FALSE;
        ListColumn& c = r.vColumns[static_cast<size_t>(iItem)];
        // The width is a signed 16-bit half: 0xFFFF becomes -1, which is LVSCW_AUTOSIZE and not a
        // width of 65535.
        const int cx = static_cast<short>(LOWORD(lParam));
        if (cx == LVSCW_AUTOSIZE_USEHEADER || cx == LVSCW_AUTOSIZE) {
          // The 12 pixels leave room around the text, so a title 40 wide gives a column of 52.
          int iWidest = ListTextWidth(hWnd, r.hFont, c.strTitle) + 12;
          if (cx == LVSCW_AUTOSIZE) {
            // Sizing to the contents ignores the title: only the items' texts count, and a list
            // without items gives width 0.
            iWidest = 0;
            for (const ListItem& k : r.vItems)
              if (static_cast<int>(k.vTexts.size()) > iItem)
                iWidest = std::max(iWidest, ListTextWidth(hWnd, r.hFont, k.vTexts[static_cast<size_t>(iItem)]) + 12);
          }
          c.iWidth = iWidest;
        } else {
          c.iWidth = cx;
        }
        return TRUE;
      }
      case LVM_GETCOLUMNW: {
        LVCOLUMNW* p = reinterpret_cast<LVCOLUMNW*>(lParam);
        if (p == nullptr || iItem < 0 || iItem >= static_cast<int>(r.vColumns.size())) return FALSE;
        const ListColumn& c = r.vColumns[static_cast<size_t>(iItem)];
        if ((p->mask & LVCF_TEXT) != 0) CopyOut(c.strTitle, p->pszText, p->cchTextMax);
        if ((p->mask & LVCF_WIDTH) != 0) p->cx = c.iWidth;
        if ((p->mask & LVCF_FMT) != 0) p->fmt = c.iFormat;
        if ((p->mask & LVCF_SUBITEM) != 0) p->iSubItem = iItem;
        return TRUE;
      }
      case LVM_INSERTITEMW: {
        const LVITEMW* p = reinterpret_cast<const LVITEMW*>(lParam);
        // Only a whole item can be inserted; texts of further columns are set afterwards through
        // LVM_SETITEMW or LVM_SETITEMTEXTW.
        if (p == nullptr || p->iSubItem != 0) return -1;
        ListItem k;
        if ((p->mask & LVIF_TEXT) != 0 && p->pszText != nullptr) k.vTexts.push_back(p->pszText);
        if ((p->mask & LVIF_IMAGE) != 0) k.iImage = p->iImage;
        if ((p->mask & LVIF_PARAM) != 0) k.lParam = p->lParam;
        // The starting state is stored without a notification, unlike later changes through
        // SetState.
        if ((p->mask & LVIF_STATE) != 0) k.uState = p->state & p->stateMask;
        // A place beyond the end appends: with 3 items, index 1000 gives 3, which is also what is
        // returned.
        const int iAt = std::clamp(p->iItem, 0, cItems);
        r.vItems.insert(r.vItems.begin() + iAt, k);
        return iAt;
      }
      case LVM_SETITEMW: case LVM_SETITEMTEXTW: {
        const LVITEMW* p = reinterpret_cast<const LVITEMW*>(lParam);
        // LVM_SETITEMW carries the item's index in the structure, LVM_SETITEMTEXTW in wParam. A
        // null structure becomes -1 and is refused below.
        const int i = uMsg == LVM_SETITEMW ? (p != nullptr ? p->iItem : -1) : iItem;
        if (p == nullptr || i < 0 || i >= cItems || p->iSubItem < 0) return FALSE;
        ListItem& k = r.vItems[static_cast<size_t>(i)];
        if (uMsg == LVM_SETITEMTEXTW || (p->mask & LVIF_TEXT) != 0) {
          // Grows the texts just far enough: setting column 3 of an item with one text makes four,
          // with columns 1 and 2 empty.
          if (k.vTexts.size() <= static_cast<size_t>(p->iSubItem)) k.vTexts.resize(static_cast<size_t>(p->iSubItem) + 1);
          k.vTexts[static_cast<size_t>(p->iSubItem)] = p->pszText != nullptr ? p->pszText : u"";
        }
        // Picture, parameter and state belong to the item as a whole, so they are taken only when
        // the call addresses column 0.
        if (uMsg == LVM_SETITEMW && p->iSubItem == 0) {
          if ((p->mask & LVIF_IMAGE) != 0) k.iImage = p->iImage;
          if ((p->mask & LVIF_PARAM) != 0) k.lParam = p->lParam;
          if ((p->mask & LVIF_STATE) != 0) SetState(r, i, *p, vPending);
        }
        lResult = TRUE;
        break;
      }
      case LVM_GETITEMW: case LVM_GETITEMTEXTW: {
        LVITEMW* p = reinterpret_cast<LVITEMW*>(lParam);
        const int i = uMsg == LVM_GETITEMW ? (p != nullptr ? p->iItem : -1) : iItem;
        if (p == nullptr || i < 0 || i >= cItems || p->iSubItem < 0) return uMsg == LVM_GETITEMW ? FALSE : 0;
        const ListItem& k = r.vItems[static_cast<size_t>(i)];
        const std::u16string strText =
            static_cast<size_t>(p->iSubItem) < k.vTexts.size() ? k.vTexts[static_cast<size_t>(p->iSubItem)] : u"";
        if (uMsg == LVM_GETITEMTEXTW) {
          CopyOut(strText, p->pszText, p->cchTextMax);
          // Returns the number of characters that fit, without the terminator: "Hello" into room
          // for 4 gives 3.
          return static_cast<LRESULT>(std::min<size_t>(strText.size(), p->cchTextMax > 0 ? size_t(p->cchTextMax - 1) : 0));
        }
        if ((p->mask & LVIF_TEXT) != 0) CopyOut(strText, p->pszText, p->cchTextMax);
        if ((p->mask & LVIF_IMAGE) != 0) p->iImage = k.iImage;
        if ((p->mask & LVIF_PARAM) != 0) p->lParam = k.lParam;
        // Only the bits asked for in stateMask are reported; the others come back as 0.
        if ((p->mask & LVIF_STATE) != 0) p->state = k.uState & p->stateMask;
        return TRUE;
      }
      case LVM_SETITEMSTATE: {
        const LVITEMW* p = reinterpret_cast<const LVITEMW*>(lParam);
        if (p == nullptr) return FALSE;
        lResult = SetState(r, iItem, *p, vPending);
        // Leaves the switch instead of returning, so the queued changes are sent once the lock is
        // free.
        break;
      }
      case LVM_GETITEMSTATE: return fItem ? static_cast<LRESULT>(r.vItems[static_cast<size_t>(iItem)].uState & lParam) : 0;
      case LVM_GETNEXTITEM: {
        const UINT uFlags = static_cast<UINT>(lParam);
        // The search starts after the given item, so -1 begins at the first and passing each
        // result back walks all matches. With both flags set an item must be selected and focused;
        // with neither, the next item matches.
        for (int i = iItem + 1; i < cItems; ++i) {
          const UINT uState = r.vItems[static_cast<size_t>(i)].uState;
          if ((uFlags & LVNI_SELECTED) != 0 && (uState & LVIS_SELECTED) == 0) continue;
          if ((uFlags & LVNI_FOCUSED) != 0 && (uState & LVIS_FOCUSED) == 0) continue;
          return i;
        }
        return -1;
      }
      case LVM_SETSELECTIONMARK: {
        const int iOld = r.iSelectionMark;
        r.iSelectionMark = static_cast<int>(lParam);
        return iOld;
      }
      case LVM_GETSELECTIONMARK: return r.iSelectionMark;
      case LVM_FINDITEMW: {
        const LVFINDINFOW* p = reinterpret_cast<const LVFINDINFOW*>(lParam);
        if (p == nullptr || (p->flags & LVFI_PARAM) == 0) return -1;
        // Finds by the stored parameter only, starting after the given item; of several items with
        // the same value the first one met wins.
        for (int i = iItem + 1; i < cItems; ++i)
          if (r.vItems[static_cast<size_t>(i)].lParam == p->lParam) return i;
        return -1;
      }
      case LVM_GETITEMRECT: case LVM_GETSUBITEMRECT: {
        RECT* p = reinterpret_cast<RECT*>(lParam);
        if (p == nullptr || !fItem) return FALSE;
        // The caller's rectangle is input as well as output: top holds the column and left the
        // part wanted, so both must be read before it is overwritten.
        const int iSub = uMsg == LVM_GETSUBITEMRECT ? p->top : 0;
        const int iCode = p->left;
        int x = 0, iWidth = 0;
        // For a whole item x ends as the sum of all widths. For one cell the loop stops at its
        // column with x as its left edge: with widths 50 and 80, column 1 gives 50 to 130. A
        // column that does not exist gives an empty rectangle.
        for (int c = 0; c < static_cast<int>(r.vColumns.size()); ++c) {
          if (uMsg == LVM_GETITEMRECT || c == iSub) {
            if (uMsg == LVM_GETSUBITEMRECT) iWidth = r.vColumns[static_cast<size_t>(c)].iWidth;
            if (uMsg == LVM_GETSUBITEMRECT) break;
          }
          x += r.vColumns[static_cast<size_t>(c)].iWidth;
        }
        const int iTop = r.iHeaderHeight + iItem * kiRowHeight;
        if (uMsg == LVM_GETITEMRECT) *p = RECT{0, iTop, x, iTop + kiRowHeight};
        else *p = RECT{x, iTop, x + iWidth, iTop + kiRowHeight};
        // Without a small image list the picture's rectangle has no width.
        if (iCode == LVIR_ICON) p->right = p->left + (r.hSmall != nullptr ? 16 : 0);
        return TRUE;
      }
      case LVM_HITTEST: {
        // The rows as painted: below the header, one height each, from the
        // first; the small picture at the first column's left.
        LVHITTESTINFO* p = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (p == nullptr) return -1;
        // The miss is written first, so each early return below leaves the caller a complete
        // answer.
        p->flags = LVHT_NOWHERE;
        p->iItem = -1;
        p->iSubItem = 0;
        const int ky = p->pt.y - r.iHeaderHeight;
        if (p->pt.x < 0 || ky < 0 || ky / kiRowHeight >= cItems) return -1;
        int x = 0, iColumn = -1;
        for (int c = 0; c < static_cast<int>(r.vColumns.size()) && iColumn < 0; ++c) {
          // The first column whose right edge lies beyond the point is the hit. A point right of
          // all columns leaves -1, which counts as a miss.
          if (p->pt.x < x + r.vColumns[static_cast<size_t>(c)].iWidth) iColumn = c;
          x += r.vColumns[static_cast<size_t>(c)].iWidth;
        }
        if (iColumn < 0) return -1;
        const int kiIcon = r.hSmall != nullptr ? 16 : 0;
        // Columns after the first count as part of the item only with full-row select, matching
        // what the highlight covers.
        if (iColumn == 0) p->flags = p->pt.x < kiIcon ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
        else if ((r.dwExStyle & LVS_EX_FULLROWSELECT) != 0) p->flags = LVHT_ONITEMLABEL;
        else return -1;
        // A point 40 pixels below the header gives 40 / 17 = 2, the third row.
        p->iItem = ky / kiRowHeight;
        p->iSubItem = iColumn;
        return p->iItem;
      }
      case LVM_SORTITEMS:
        pfnCompare = reinterpret_cast<PFNLVCOMPARE>(lParam);
        if (pfnCompare == nullptr) return FALSE;
        vToSort = r.vItems;
        break;
      default: return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    }
  }
  if (pfnCompare != nullptr) {
    // The comparison may ask the list about its items: it runs unlocked
    // over a copy, and the order is put in afterwards.
    std::stable_sort(vToSort.begin(), vToSort.end(), [&](const ListItem& a, const ListItem& b) {
      // The program's function gets the two items' parameters, not their indexes, with wParam
      // passed along; below zero puts the first one earlier. Items it calls equal keep their
      // present order.
      return pfnCompare(a.lParam, b.lParam, static_cast<LPARAM>(wParam)) < 0;
    });
    std::lock_guard<std::mutex> lock(Lists().mutex);
    auto it = Lists().lists.find(hWnd);
    // The sorted copy replaces all items, so the comparison may read the list but should not
    // change it. Each item moves whole, keeping its texts, picture and state.
    if (it != Lists().lists.end()) it->second.vItems = vToSort;
    return TRUE;
  }
  // Sent one at a time in the order of the changes, with the lock free, so the parent sees the
  // list as it is after all of them.
  for (const Pending& k : vPending) NotifyItemChanged(hWnd, k.iItem, k.uOld, k.uNew, k.lParam);
  return lResult;
}

}  // namespace

namespace plat {

// May be called before every list creation and from several threads: the registration runs once
// and the others wait for it.
void EnsureListViewClass() {
  static std::once_flag s_once;
  std::call_once(s_once, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // Registered with no module of its own, the class must be global for windows of other modules
    // to find it by name.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = ListViewProc;
    wc.lpszClassName = WC_LISTVIEWW;
    RegisterClassExW(&wc);
  });
}

}  // namespace plat
