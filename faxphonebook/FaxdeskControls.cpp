/*
 * Wraps the Win32 controls that the dialogs share: a list view that reports clicks and selection
 * changes to observers, a picture button, a transparent picture and window subclassing, with
 * helpers for file filters and bold fonts. The wrappers are created before their windows and
 * joined to them by Attach. Notifications reach the list through HandleNotify, which sets flags
 * and then calls the observers, while the button gets its messages through its own window
 * procedure and paints when handed a DRAWITEMSTRUCT. Bitmaps held by the button and the picture
 * belong to them and are deleted with them.
 */
#include "FaxdeskControls.h"

#include <atomic>

#include "Gdi.h"
#include "GdiBitmapResources.h"
#include "GdiFonts.h"
#include "OperatingSystem.h"
#include "PhoneBookDlg.h"
#include "PlatformResources.h"
#include "TextResourceLoader.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiModeless.h"
#include "UiPaint.h"
#include "UiWindows.h"

namespace {

// Atomic, so subjects created on different threads still get different numbers.
std::atomic<int> g_iNextSubjectId{0};

const CXString& SubclassProp() {
  static const CXString s_cs(u"OdqWndSubclassProp");
  return s_cs;
}
// Derived from the first name, giving "OdqWndSubclassPropCallerData", so the two properties stay a
// pair if the base name changes.
const CXString& SubclassCallerProp() {
  static const CXString s_cs = SubclassProp() + CXString(u"CallerData");
  return s_cs;
}

#ifndef WM_MOUSEMOVE
#define WM_MOUSEMOVE 0x0200
#endif
#ifndef WM_MOUSELEAVE
#define WM_MOUSELEAVE 0x02A3
#endif
#ifndef LVM_UPDATE
#define LVM_UPDATE (LVM_FIRST + 42)
#endif

}  // namespace

// Counts up before use, so the first subject is 1. Observers receive this number in Update and can
// tell by it which subject called.
ObserverSubject::ObserverSubject() : m_iId(++g_iNextSubjectId) {}

// Calls the observers one after another before returning. The loop walks the live container, so an
// Update must not add or remove observers of the same subject. Null entries are skipped.
void ObserverSubject::Notify() {
  for (Observer* p : m_vObservers)
    if (p != nullptr) p->Update(m_iId);
}

WindowSubclasser::~WindowSubclasser() {
  // The window may already be gone when the object dies. The procedure is put back only if the
  // window still exists and still carries the property that marks it as subclassed.
  if (m_hWnd != nullptr && IsWindow(m_hWnd) && GetPropW(m_hWnd, SubclassProp().GetLpcwstr()) != nullptr) {
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnReplaced));
    RemovePropW(m_hWnd, SubclassProp().GetLpcwstr());
    RemovePropW(m_hWnd, SubclassCallerProp().GetLpcwstr());
  }
  m_hWnd = nullptr;
  m_pfnReplaced = nullptr;
}

LRESULT WindowSubclasser::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Both flags start false for each message, so a choice made for one does not carry over to the
  // next.
  m_fKeepMyResult = false;
  m_fSkipReplaced = false;
  // The earlier procedure must be called through CallWindowProcW, since the stored value can be a
  // handle and not a plain function address.
  if (m_pfnReplaced != nullptr) return CallWindowProcW(m_pfnReplaced, hWnd, uMsg, wParam, lParam);
  return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

ListViewUIControl::ListViewUIControl(short sItemId) : m_sItemId(sItemId) {}

ListViewUIControl::~ListViewUIControl() = default;

void ListViewUIControl::Attach(HWND hDlg) {
  m_hDlg = hDlg;
  m_hList = GetDlgItem(hDlg, m_sItemId);
  if (m_hList == nullptr) return;
  // The zero mask makes this apply to the complete extended style, so styles other than these two
  // are switched off.
  SendMessageW(m_hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  SendMessageW(m_hList, LVM_DELETEALLITEMS, 0, 0);
  // Asks for the space one item needs, with -1 for both dimensions to mean the current size. The
  // low word of the answer is the width.
  const LRESULT kl = SendMessageW(m_hList, LVM_APPROXIMATEVIEWRECT, 1, static_cast<LPARAM>(-1));
  m_iWidth = LOWORD(kl);
}

bool ListViewUIControl::HandleNotify(UINT uMsg, const NMHDR* pHeader) {
  if (uMsg != WM_NOTIFY || pHeader == nullptr) return false;
  // The flags describe the latest notification alone, so observers have to read them during
  // Update, before another one arrives.
  m_bDoubleClicked = m_bSelectionChanged = m_bColumnClicked = false;
  if (pHeader->code == LVN_ITEMCHANGED) {
    const auto* kp = reinterpret_cast<const NMLISTVIEW*>(pHeader);
    // The exclusive-or leaves the state bits that differ. Going from 0 to selected and focused (3)
    // gives 3, which contains the selected bit (2), and notifies; going from 2 to 3 gives 1, a
    // change of focus, and does not.
    if (kp->uChanged == LVIF_STATE && ((kp->uOldState ^ kp->uNewState) & LVIS_SELECTED) != 0) {
      m_bSelectionChanged = true;
      Notify();
      return true;
    }
  } else if (pHeader->code == NM_DBLCLK) {
    m_bDoubleClicked = true;
    Notify();
    return true;
  } else if (pHeader->code == LVN_COLUMNCLICK) {
    const auto* kp = reinterpret_cast<const NMLISTVIEW*>(pHeader);
    if (kp->iItem == -1) {
      m_bColumnClicked = true;
      m_nClickedColumn = kp->iSubItem;
      Notify();
    }
  }
  // A column click has told the observers but still returns false, as do notifications not treated
  // here.
  return false;
}

int ListViewUIControl::AddRow(LPARAM lParam, bool fUpdate) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  // Asks for the place behind the last row. The index the control returns is the one to use
  // afterwards, as a list with a sorting style may insert elsewhere.
  item.iItem = GetItemCount();
  item.lParam = lParam;
  const int kiRow = static_cast<int>(SendMessageW(m_hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (fUpdate) SendMessageW(m_hList, LVM_UPDATE, static_cast<WPARAM>(kiRow), 0);
  return kiRow;
}

void ListViewUIControl::SetCellText(int iRow, int iColumn, const CXString& krcsText, bool fUpdate) {
  LVITEMW item{};
  item.iSubItem = iColumn;
  item.pszText = const_cast<LPWSTR>(krcsText.GetLpcwstr());
  SendMessageW(m_hList, LVM_SETITEMTEXTW, static_cast<WPARAM>(iRow), reinterpret_cast<LPARAM>(&item));
  if (fUpdate) SendMessageW(m_hList, LVM_UPDATE, static_cast<WPARAM>(iRow), 0);
}

void ListViewUIControl::ClearSelection() {
  // A zero state under a mask of both bits clears them, and row -1 addresses all rows in one
  // message. The focus mark goes along with the selection.
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(m_hList, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
}

LRESULT ListViewUIControl::GetCellText(int iRow, int iColumn, CXString& rcsText, int iMax) {
  // The usual short texts need no allocation.
  WCHAR szShort[128];
  std::vector<WCHAR> vLong;
  // iMax counts characters without the terminator. A limit of 60 needs 61 units and fits the stack
  // buffer, as does 127 with 128; a limit of 259 needs 260 and goes to the vector.
  const size_t kcch = static_cast<size_t>(iMax > 0 ? iMax : 1) + 1;
  if (kcch > 128) vLong.assign(kcch, 0);
  WCHAR* const kpsz = kcch > 128 ? vLong.data() : szShort;
  // If the control writes nothing, the text is still terminated and reads as empty.
  kpsz[0] = 0;
  LVITEMW item{};
  item.iSubItem = iColumn;
  item.pszText = kpsz;
  item.cchTextMax = iMax + 1;
  const LRESULT kl = SendMessageW(m_hList, LVM_GETITEMTEXTW, static_cast<WPARAM>(iRow), reinterpret_cast<LPARAM>(&item));
  if (kl <= 0 && (iRow < 0 || iRow >= GetItemCount()))
    rcsText.Empty();
  else
    rcsText = CXString(kpsz);
  return kl;
}

// Inserts at the top of the target, so copying several rows in order means starting from the last.
// The item data goes along, which lets the copy stand for the same entry. Returns -1 for a bad row
// or a failed insertion.
int ListViewUIControl::CopyRowTo(int iRow, ListViewUIControl& rTarget) {
  if (iRow < 0 || iRow >= GetItemCount()) return -1;
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = 0;
  item.lParam = GetItemData(iRow);
  const int kiNew = static_cast<int>(SendMessageW(rTarget.m_hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (kiNew < 0) return -1;
  for (int iColumn = 0; iColumn < 6; ++iColumn) {
    CXString cs;
    GetCellText(iRow, iColumn, cs, 259);
    if (!cs.IsEmpty()) rTarget.SetCellText(kiNew, iColumn, cs, false);
  }
  return kiNew;
}

void ListViewUIControl::DeleteSelectedRows() {
  // From the bottom up, so that a deletion does not shift rows still to be checked.
  for (int i = GetItemCount() - 1; i >= 0; --i)
    if ((SendMessageW(m_hList, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED) & LVIS_SELECTED) != 0)
      SendMessageW(m_hList, LVM_DELETEITEM, static_cast<WPARAM>(i), 0);
}

// Tries column after column until the control refuses one. With two columns, 0 and 1 succeed, 2
// fails and the count is 2.
int ListViewUIControl::GetColumnCount() {
  int i = 0;
  for (;; ++i) {
    LVCOLUMNW col{};
    col.mask = LVCF_WIDTH;
    if (SendMessageW(m_hList, LVM_GETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col)) == 0) break;
  }
  return i;
}

int ListViewUIControl::GetItemCount() const {
  return m_hList != nullptr ? static_cast<int>(SendMessageW(m_hList, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

int ListViewUIControl::GetSelectedCount() const {
  return m_hList != nullptr ? static_cast<int>(SendMessageW(m_hList, LVM_GETSELECTEDCOUNT, 0, 0)) : 0;
}

LPARAM ListViewUIControl::GetItemData(int iRow) const {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = iRow;
  // 0xFFFF stands for a row that could not be read. A caller that narrows it to 16 bits sees -1.
  if (m_hList == nullptr || SendMessageW(m_hList, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) == 0) return 0xFFFF;
  return item.lParam;
}

// LVM_SORTITEMS hands over item data, not row numbers, so each side is first found again by its
// data and then read. Rows with equal data would both be read from the first match, so ids should
// be unique within a list.
int CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort) {
  const auto* kp = reinterpret_cast<const CompareRowsParam*>(lParamSort);
  auto Text = [&](LPARAM lData) {
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = lData;
    const int kiRow = static_cast<int>(
        SendMessageW(kp->pList->GetWindow(), LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
    CXString cs;
    kp->pList->GetCellText(kiRow, kp->iColumn, cs, 50);
    // Without the brackets a group sorts by its name among the persons: "[Beta]" comes after
    // "Alpha" and before "Carl".
    cs.Remove(u'[');
    cs.Remove(u']');
    return cs;
  };
  const CXString kcs1 = Text(lParam1);
  const CXString kcs2 = Text(lParam2);
  // Descending order swaps the operands, so equal texts still compare as 0.
  return kp->fReverse ? kcs2.CompareNoCase(kcs1.GetLpcwstr()) : kcs1.CompareNoCase(kcs2.GetLpcwstr());
}

BitmapButton::BitmapButton() : m_fTheme(OperatingSystem().IsUiThemeEnabled()) {}

BitmapButton::~BitmapButton() {
  // The procedure goes back first because ButtonProc reaches this object through the window's user
  // data. A button already destroyed with its dialog is left alone.
  if (m_hButton != nullptr && m_pfnReplaced != nullptr && IsWindow(m_hButton))
    SetWindowLongPtrW(m_hButton, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnReplaced));
  if (m_hNormal != nullptr) DeleteObject(m_hNormal);
  if (m_hDisabled != nullptr) DeleteObject(m_hDisabled);
}

// Releases the previous pair before loading the new one. An id of 0 means no picture for that
// state; without a disabled picture the normal one is drawn.
void BitmapButton::SetBitmaps(WORD wNormal, WORD wDisabled) {
  m_wNormal = wNormal;
  m_wDisabled = wDisabled;
  if (m_hNormal != nullptr) DeleteObject(m_hNormal);
  if (m_hDisabled != nullptr) DeleteObject(m_hDisabled);
  m_hNormal = wNormal != 0 ? LoadBitmapW(Faxdesk().hInstance, MAKEINTRESOURCEW(wNormal)) : nullptr;
  m_hDisabled = wDisabled != 0 ? LoadBitmapW(Faxdesk().hInstance, MAKEINTRESOURCEW(wDisabled)) : nullptr;
  if (m_hButton != nullptr) InvalidateRect(m_hButton, nullptr, TRUE);
}

// The button size is in pixels, the image size in dialog units. Attach calculates from both, so
// this has to be called before it.
void BitmapButton::SetSizes(int cxButton, int cyButton, int cxImageUnits, int cyImageUnits) {
  m_sizeButton = SIZE{cxButton, cyButton};
  m_sizeImageUnits = SIZE{cxImageUnits, cyImageUnits};
}

void BitmapButton::Attach(HWND hDlg, HWND hButton) {
  m_hDlg = hDlg;
  m_hButton = hButton;
  if (hButton == nullptr) return;
  // Set before the procedure is replaced, because ButtonProc finds its object here and falls back
  // to the default handling while it is null.
  SetWindowLongPtrW(hButton, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_pfnReplaced = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hButton, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BitmapButton::ButtonProc)));
  // Takes 4 dialog units off each dimension, then MapDialogRect turns the rest into pixels for
  // this dialog's font.
  RECT rc{0, 0, m_sizeImageUnits.cx - 4, m_sizeImageUnits.cy - 4};
  MapDialogRect(hDlg, &rc);
  m_sizeImage = SIZE{rc.right - rc.left, rc.bottom - rc.top};
  // Centres the picture: a button 40 pixels wide with a 24-pixel image gets an offset of (40 - 24)
  // / 2 = 8. The focus frame uses the same offset.
  m_ptOffset = POINT{(m_sizeButton.cx - m_sizeImage.cx) / 2, (m_sizeButton.cy - m_sizeImage.cy) / 2};
  RECT rcButton{};
  GetWindowRect(hButton, &rcButton);
  RECT rcDlg{};
  GetWindowRect(hDlg, &rcDlg);
  MoveWindow(hButton, rcButton.left - rcDlg.left, rcButton.top - rcDlg.top, m_sizeButton.cx, m_sizeButton.cy, FALSE);
}

void BitmapButton::Redraw() {
  if (m_hButton == nullptr) return;
  RECT rc{};
  GetClientRect(m_hButton, &rc);
  rc.left -= 1;
  rc.top -= 1;
  rc.right += 1;
  rc.bottom += 1;
  InvalidateRect(m_hButton, &rc, TRUE);
}

LRESULT BitmapButton::ButtonProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* p = reinterpret_cast<BitmapButton*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (p == nullptr) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_KILLFOCUS:
    case WM_MOUSELEAVE:
      p->m_fHot = false;
      p->Redraw();
      break;
    case WM_ENABLE:
      p->Redraw();
      break;
    case WM_MOUSEMOVE:
      if (p->m_fTheme) {
        if (GetForegroundWindow() != nullptr) {
          // Becomes hot only while the left button is up, and redraws only when the state changes,
          // so a stream of mouse moves does not repaint the button repeatedly.
          if ((wParam & 0x0001u) == 0 && !p->m_fHot) {
            p->m_fHot = true;
            p->Redraw();
          }
        } else if (p->m_fHot) {
          p->m_fHot = false;
          p->Redraw();
        }
        // With themes on, mouse moves end here and do not reach the procedure that was replaced.
        return 0;
      }
      break;
    default:
      break;
  }
  return p->m_pfnReplaced != nullptr ? CallWindowProcW(p->m_pfnReplaced, hWnd, uMsg, wParam, lParam)
                                     : DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

void BitmapButton::DrawItem(const DRAWITEMSTRUCT* pItem) {
  if (pItem == nullptr || pItem->hDC == nullptr) return;
  const HDC hdc = pItem->hDC;
  RECT rc = pItem->rcItem;
  const bool kfPressed = (pItem->itemState & ODS_SELECTED) != 0;
  const bool kfDisabled = (pItem->itemState & ODS_DISABLED) != 0;
  const bool kfFocused = (pItem->itemState & ODS_FOCUS) != 0;
  FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
  // Pressed takes precedence over disabled. A disabled button gets a raised edge without the dark
  // frame; the other two looks draw that frame and put their edge one pixel inside it.
  if (!kfPressed && kfDisabled) {
    DrawEdge(hdc, &rc, EDGE_RAISED, BF_RECT);
  } else if (!kfPressed) {
    FrameRect(hdc, &rc, GetSysColorBrush(COLOR_3DDKSHADOW));
    RECT rcInner{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    DrawEdge(hdc, &rcInner, EDGE_RAISED, BF_RECT);
  } else {
    FrameRect(hdc, &rc, GetSysColorBrush(COLOR_3DDKSHADOW));
    RECT rcInner{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    DrawEdge(hdc, &rcInner, EDGE_SUNKEN, BF_LEFT | BF_TOP);
  }
  DrawImage(hdc, rc, kfPressed, kfDisabled);
  // Drawn after the picture, which would otherwise cover it. The frame is inset by the image
  // offset, so a 40-pixel button with offset 8 has it from 8 to 32.
  if (kfFocused) {
    RECT rcFocus{rc.left + m_ptOffset.x, rc.top + m_ptOffset.y, rc.right - m_ptOffset.x, rc.bottom - m_ptOffset.y};
    DrawFocusRect(hdc, &rcFocus);
  }
}

// The button's picture in its image area, one pixel lower while pressed,
// stretched from its own size; its transparent colour shows the face.
void BitmapButton::DrawImage(HDC hdc, const RECT& krcItem, bool fPressed, bool fDisabled) const {
  const HBITMAP khBitmap = fDisabled && m_hDisabled != nullptr ? m_hDisabled : m_hNormal;
  BITMAP bm{};
  if (khBitmap == nullptr || GetObjectW(khBitmap, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0) return;
  // Before Attach has worked out an image size, the bitmap's own size is used and nothing is
  // stretched.
  const SIZE kSize = m_sizeImage.cx > 0 && m_sizeImage.cy > 0 ? m_sizeImage : SIZE{bm.bmWidth, bm.bmHeight};
  HDC hdcBitmap = CreateCompatibleDC(hdc);
  if (hdcBitmap == nullptr) return;
  HGDIOBJ hOld = SelectObject(hdcBitmap, khBitmap);
  TransparentBlt(hdc, krcItem.left + m_ptOffset.x, krcItem.top + m_ptOffset.y + (fPressed ? 1 : 0), kSize.cx, kSize.cy,
                 hdcBitmap, 0, 0, bm.bmWidth, bm.bmHeight, static_cast<UINT>(TransparentBitmap::kcrTransparent));
  // The bitmap outlives this call, so it must leave the memory context before that is deleted; a
  // bitmap cannot be selected into two contexts at once.
  SelectObject(hdcBitmap, hOld);
  DeleteDC(hdcBitmap);
}

// Builds the list the common file dialogs read: text, null, pattern, null for each pair, and one
// more null to end it. If the two vectors differ in length, the surplus of the longer is ignored.
ByteBuffer BuildFileFilter(const std::vector<int>& krvTextIds, const std::vector<CXString>& krvPatterns) {
  ByteBuffer o;
  for (size_t i = 0; i < krvTextIds.size() && i < krvPatterns.size(); ++i) {
    o.append(TextResourceLoader::LoadStringW(static_cast<ULONGLONG>(krvTextIds[i])));
    o.appendNullChar();
    o.append(krvPatterns[i]);
    o.appendNullChar();
  }
  o.appendNullChar();
  return o;
}

ByteBuffer BuildSingleFileFilter(const CXString& krcsPattern) { return BuildFileFilter({4620}, {krcsPattern}); }

// The control does not take over the font, so the caller has to delete the returned handle once
// the control no longer uses it.
HFONT SetBoldFont(HWND hControl) {
  LOGFONTW lf{};
  HFONT hFont = reinterpret_cast<HFONT>(SendMessageW(hControl, 0x0031 /* WM_GETFONT */, 0, 0));
  // A control that reports no font gets a height of -11, that is 11 units of character height,
  // with the other fields left at zero.
  if (hFont == nullptr || GetObjectW(hFont, sizeof lf, &lf) == 0) lf.lfHeight = -11;
  lf.lfWeight = 700;
  HFONT hBold = CreateFontIndirectW(&lf);
  SendMessageW(hControl, 0x0030 /* WM_SETFONT */, reinterpret_cast<WPARAM>(hBold), TRUE);
  return hBold;
}

// ---- the transparent bitmap ----

TransparentBitmap::TransparentBitmap(HBITMAP hBitmap) : m_hBitmap(hBitmap) {}

TransparentBitmap::~TransparentBitmap() {
  if (m_hBitmap != nullptr) DeleteObject(m_hBitmap);
}

void TransparentBitmap::SetBitmap(HBITMAP hBitmap) {
  // The picture takes over the handle it is given. Passing the current handle again must not
  // delete it, hence the comparison.
  if (m_hBitmap != nullptr && m_hBitmap != hBitmap) DeleteObject(m_hBitmap);
  m_hBitmap = hBitmap;
}

// Turns screen rectangles into a drawing position inside the dialog. With the window's bottom at
// 400 and a client height of 270 the client top is 130, so a control whose top is at 150 gives y =
// 20.
POINT TransparentBitmap::PlaceOf(HWND hDlg, HWND hControl, bool fRightToLeft) {
  RECT rcDlg{}, rcClient{}, rcControl{};
  GetWindowRect(hDlg, &rcDlg);
  GetClientRect(hDlg, &rcClient);
  GetWindowRect(hControl, &rcControl);
  // The client area ends at the window's bottom: its top lies the client
  // height above.
  const LONG klTop = rcDlg.bottom - (rcClient.bottom - rcClient.top);
  const LONG klX = fRightToLeft ? rcControl.right - rcDlg.right + 20 : rcControl.left - rcDlg.left;
  return POINT{klX, rcControl.top - klTop};
}

// Draws at the control's place but onto the dialog itself, in the bitmap's own size. Nothing keeps
// the result, so it has to be called again whenever the dialog is repainted.
void TransparentBitmap::Paint(HWND hDlg, HWND hControl) const {
  if (m_hBitmap == nullptr || hControl == nullptr) return;
  BITMAP bm{};
  if (GetObjectW(m_hBitmap, sizeof(bm), &bm) == 0) return;
  const POINT kpt = PlaceOf(hDlg, hControl, TextResourceLoader::IsRightToLeftLanguage());
  HDC hdc = GetDC(hDlg);
  if (hdc == nullptr) return;
  HDC hdcBitmap = CreateCompatibleDC(hdc);
  HGDIOBJ hOld = SelectObject(hdcBitmap, m_hBitmap);
  TransparentBlt(hdc, kpt.x, kpt.y, bm.bmWidth, bm.bmHeight, hdcBitmap, 0, 0, bm.bmWidth, bm.bmHeight,
                 static_cast<UINT>(m_crTransparent));
  SelectObject(hdcBitmap, hOld);
  DeleteDC(hdcBitmap);
  ReleaseDC(hDlg, hdc);
}
