// The standard controls of dialogs: statics, edits, buttons and combo boxes.
// Text lives where the default window procedure keeps it; the rest of a
// control's state is its ControlState.
#include <algorithm>
#include <utility>

#include "Clipboard.h"
#include "DialogInternals.h"
#include "Gdi.h"
#include "GdiBitmapResources.h"
#include "UiListNotifications.h"
#include "PlatformGlobalMemory.h"
#include "PlatformResources.h"
#include "UiIcons.h"
#include "UiImageLists.h"
#include "UiRangeControls.h"
#include "UiTreeView.h"
#include "WindowManager.h"

namespace {

using uidialogs::ControlKind;
using uidialogs::ControlState;

// The id of the edit that ComboProc makes inside a CBS_DROPDOWN box. Messages from that edit are
// recognised by its window handle, not by this number.
constexpr int kComboEditId = 1001;

// Read afresh at each use, because EM_SETREADONLY and EM_SETPASSWORDCHAR change style bits while
// the window lives.
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

std::u16string TextOf(HWND hwnd) {
  std::u16string str;
  WindowManager::Get().GetText(hwnd, str);
  return str;
}

// Folds A to Z only: 'Q' (0x51) becomes 'q' (0x71). An accented letter passes unchanged, so it
// matches nothing but itself.
WCHAR FoldAscii(WCHAR c) { return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c - u'A' + u'a') : c; }

// The sizes must be compared first, since std::equal is given no end for b and would read past a
// shorter one. Folding maps one character to one, so equal length is also a true condition of a
// match.
bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](WCHAR x, WCHAR y) { return FoldAscii(x) == FoldAscii(y); });
}

// Each control procedure calls this at WM_NCCREATE, so the state exists before WM_CREATE and the
// messages after it. The answer is the default procedure's, which also stores the window text.
LRESULT CreateState(HWND hwnd, ControlKind eKind, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto sp = std::make_shared<ControlState>();
  sp->eKind = eKind;
  if (eKind == ControlKind::Edit && (StyleOf(hwnd) & ES_PASSWORD) != 0) sp->wcPassword = u'*';
  const CREATESTRUCTW* pcs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
  // For a bitmap static the window name is the name of a picture. An ordinal packed into the
  // pointer is no string and must not be read as one, hence the IS_INTRESOURCE test.
  if (eKind == ControlKind::Static && (StyleOf(hwnd) & SS_TYPEMASK) == SS_BITMAP && pcs != nullptr &&
      pcs->lpszName != nullptr && !IS_INTRESOURCE(pcs->lpszName)) {
    // Two handles come out of the load below: hImage is what the static shows and STM_SETIMAGE may
    // replace it, while hLoadedImage remembers which bitmap was made here, so that StaticProc
    // deletes that one when the window goes.
    sp->strPicture = pcs->lpszName;
    // As the platform's pictures do, the named bitmap of the dialog's module
    // is shown; a name the module lacks leaves the picture empty.
    if (HBITMAP hBitmap = LoadBitmapW(pcs->hInstance, pcs->lpszName)) sp->hImage = sp->hLoadedImage = hBitmap;
  }
  // Stored before the default procedure runs, so that a message arriving during its work already
  // finds the state.
  uidialogs::SetControl(hwnd, sp);
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

// Edits --------------------------------------------------------------------

void Changed(HWND hwnd) {
  // Called once the new text and caret are stored, since the parent may read both from its
  // handler. When the parent is a combo box, it passes the two on as CBN_EDITUPDATE and
  // CBN_EDITCHANGE, in the same order.
  uidialogs::Notify(hwnd, EN_UPDATE);
  uidialogs::Notify(hwnd, EN_CHANGE);
}

// Replaces the selection, within the limit; false when nothing could go in.
bool InsertText(HWND hwnd, ControlState& rState, std::u16string strInsert) {
  // Works on a copy of the text. The stored selection may lie beyond a text that has become
  // shorter, or run backwards, so both ends are clamped to the length and then put in order.
  std::u16string str = TextOf(hwnd);
  const size_t cch = str.size();
  size_t iStart = std::min<size_t>(static_cast<size_t>(std::max(rState.iSelStart, 0)), cch);
  size_t iEnd = std::min<size_t>(static_cast<size_t>(std::max(rState.iSelEnd, 0)), cch);
  if (iStart > iEnd) std::swap(iStart, iEnd);
  const size_t cchKept = cch - (iEnd - iStart);
  // The room counts only the text that stays. With limit 5, text "abcd" and selection 1 to 3, two
  // characters are kept and three may come in. A text already over a lowered limit gives 0 here,
  // where a plain subtraction would wrap to a huge number.
  const size_t cchRoom = rState.uLimit > cchKept ? rState.uLimit - cchKept : 0;
  // Too long an insert is cut rather than refused: with room for three, "wxyz" goes in as "wxy"
  // and the parent hears EN_MAXTEXT. An empty insert is never longer than the room, so a deletion
  // always gets through, even in a text over the limit.
  if (strInsert.size() > cchRoom) {
    strInsert.resize(cchRoom);
    uidialogs::Notify(hwnd, EN_MAXTEXT);
    if (strInsert.empty()) return false;
  }
  str.replace(iStart, iEnd - iStart, strInsert);
  WindowManager::Get().SetText(hwnd, str);
  // The selection collapses to a caret behind the inserted text. This comes before the
  // notifications, so a parent that asks for EM_GETSEL in its handler gets the new place.
  rState.iSelStart = rState.iSelEnd = static_cast<int>(iStart + strInsert.size());
  Changed(hwnd);
  return true;
}

// One other character, as in "12a", fails the whole string. An empty string passes, so WM_PASTE
// tests for emptiness itself.
bool AllDigits(const std::u16string& kr) {
  return std::all_of(kr.begin(), kr.end(), [](WCHAR c) { return c >= u'0' && c <= u'9'; });
}

// A clipboard that can't be opened, holds no Unicode text or can't be locked gives an empty
// string, which WM_PASTE takes as nothing to do.
std::u16string ClipboardText(HWND hwnd) {
  std::u16string str;
  if (!OpenClipboard(hwnd)) return str;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    // The block's size bounds the loop below, so data without a closing null is read no further
    // than its end: a block of 10 bytes yields at most 5 characters.
    const SIZE_T cb = GlobalSize(h);
    if (const WCHAR* p = static_cast<const WCHAR*>(GlobalLock(h))) {
      for (SIZE_T i = 0; i < cb / sizeof(WCHAR) && p[i] != u'\0'; ++i) str.push_back(p[i]);
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  // A single-line box takes the first line.
  const size_t iBreak = str.find_first_of(u"\r\n");
  // "ab\r\ncd" becomes "ab". A text that begins with a line break becomes empty, and the paste
  // then changes nothing.
  if (iBreak != std::u16string::npos) str.resize(iBreak);
  return str;
}

// ES_READONLY stops what the user does, WM_CHAR and WM_PASTE; the program's own EM_REPLACESEL and
// WM_SETTEXT still change the text. Every edit except WM_SETTEXT goes through InsertText, which
// keeps the limit, the caret and the notifications in one place.
LRESULT EditProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_NCCREATE) return CreateState(hwnd, ControlKind::Edit, uMsg, wParam, lParam);
  if (uMsg == WM_NCDESTROY) {
    uidialogs::ForgetControl(hwnd);
    return 0;
  }
  // Reading the text needs no state of the edit's own.
  if (uMsg == WM_GETTEXT || uMsg == WM_GETTEXTLENGTH) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  // The shared pointer is held for the whole message. A notification may lead the parent to
  // destroy this window, and the state must outlive the call that is still using it.
  std::shared_ptr<ControlState> sp = uidialogs::ControlOf(hwnd);
  if (!sp) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  const DWORD dwStyle = StyleOf(hwnd);
  switch (uMsg) {
    case WM_CHAR: {
      const WCHAR wc = static_cast<WCHAR>(wParam);
      if ((dwStyle & ES_READONLY) != 0) return 0;
      if (wc == VK_BACK) {
        const int cch = static_cast<int>(TextOf(hwnd).size());
        // Backspace takes the selection, or else the character before the caret: in "abc" with the
        // caret at 3 the range becomes 2 to 3 and 'c' goes. With the caret at 0 and nothing
        // selected, no notification is sent.
        int iStart = std::clamp(std::min(sp->iSelStart, sp->iSelEnd), 0, cch);
        const int iEnd = std::clamp(std::max(sp->iSelStart, sp->iSelEnd), 0, cch);
        if (iStart == iEnd) {
          if (iStart == 0) return 0;
          --iStart;
        }
        // InsertText takes its range from the state, so the widened range has to be stored before
        // the call. Putting an empty string in its place is the deletion.
        sp->iSelStart = iStart;
        sp->iSelEnd = iEnd;
        // Needs no restoring afterwards, unlike typing, because InsertText can't fail for an empty
        // string.
        sp->fModified = true;
        InsertText(hwnd, *sp, std::u16string());
        return 0;
      }
      if (wc < 0x20) return 0;  // a single-line box takes no control characters
      // Comes after the backspace case, so that a digits-only box can still be corrected.
      if ((dwStyle & ES_NUMBER) != 0 && !(wc >= u'0' && wc <= u'9')) return 0;
      // Marked before the change is announced, as the edit's owner reads it
      // then; a character that found no room changes nothing.
      const bool kfWasModified = sp->fModified;
      sp->fModified = true;
      if (!InsertText(hwnd, *sp, std::u16string(1, wc))) sp->fModified = kfWasModified;
      return 0;
    }
    case WM_PASTE: {
      const std::u16string str = ClipboardText(hwnd);
      // A digits-only box takes digits only, also from the clipboard.
      if ((dwStyle & ES_READONLY) != 0 || str.empty() || ((dwStyle & ES_NUMBER) != 0 && !AllDigits(str))) return 0;
      const bool kfWasModified = sp->fModified;
      sp->fModified = true;
      if (!InsertText(hwnd, *sp, str)) sp->fModified = kfWasModified;
      return 0;
    }
    case EM_GETMODIFY:
      return sp->fModified ? TRUE : FALSE;
    case EM_SETMODIFY:
      sp->fModified = wParam != 0;
      return 0;
    case EM_REPLACESEL: {
      // An edit of the text like typing: it marks the text modified, as
      // the platform's edit does (only a new window text clears the mark).
      const bool kfWasModified = sp->fModified;
      sp->fModified = true;
      // A null pointer counts as an empty string, so the message then just deletes the selection.
      // The mark is put back when the limit left no room for any of the text.
      if (!InsertText(hwnd, *sp, lParam != 0 ? std::u16string(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string()))
        sp->fModified = kfWasModified;
      return 0;
    }
    case EM_LIMITTEXT:
      // Zero asks for the largest limit, and a larger request is brought down to it, so the value
      // fits a UINT. Text already in the box is not shortened; InsertText merely finds no room.
      sp->uLimit = wParam == 0 ? 0x7FFFFFFEu : static_cast<UINT>(std::min<WPARAM>(wParam, 0x7FFFFFFEu));
      return 0;
    case EM_GETLIMITTEXT:
      return sp->uLimit;
    case EM_GETSEL: {
      // EM_SETSEL can store a start behind the end, so the two are sorted here for the caller.
      const DWORD dwStart = static_cast<DWORD>(std::min(sp->iSelStart, sp->iSelEnd));
      const DWORD dwEnd = static_cast<DWORD>(std::max(sp->iSelStart, sp->iSelEnd));
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = dwStart;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = dwEnd;
      // Each half of the result holds 16 bits and stops at 0xFFFF instead of wrapping. A selection
      // of 2 to 5 gives 0x00050002; for one past 65535 the caller has to use the two pointers,
      // which get the full values.
      return static_cast<LRESULT>(std::min<DWORD>(dwStart, 0xFFFF) | (std::min<DWORD>(dwEnd, 0xFFFF) << 16));
    }
    case EM_SETSEL: {
      const int cch = static_cast<int>(TextOf(hwnd).size());
      // Narrowed to int first, so that a -1 widened to 64 bits by the caller is again seen as
      // negative.
      const long long llStart = static_cast<long long>(static_cast<int>(wParam));
      const long long llEnd = static_cast<long long>(static_cast<int>(lParam));
      if (llStart < 0) {  // no selection: the caret stays where the selection ended
        sp->iSelStart = sp->iSelEnd = std::clamp(std::max(sp->iSelStart, sp->iSelEnd), 0, cch);
        return 0;
      }
      sp->iSelStart = static_cast<int>(std::min<long long>(llStart, cch));
      // A negative end means the end of the text. With five characters, (0, -1) selects 0 to 5 and
      // (2, 99) selects 2 to 5.
      sp->iSelEnd = llEnd < 0 ? cch : static_cast<int>(std::min<long long>(llEnd, cch));
      return 0;
    }
    case EM_SETPASSWORDCHAR:
      sp->wcPassword = static_cast<WCHAR>(wParam);
      // The style bit and the stored character move together: zero clears both, and any other
      // character sets both.
      WindowManager::Get().SetStyle(hwnd, wParam != 0 ? dwStyle | ES_PASSWORD : dwStyle & ~ES_PASSWORD);
      return 0;
    case EM_GETPASSWORDCHAR:
      return sp->wcPassword;
    case EM_SETREADONLY:
      WindowManager::Get().SetStyle(hwnd, wParam != 0 ? dwStyle | ES_READONLY : dwStyle & ~ES_READONLY);
      return TRUE;
    // The edit tells its parent when the focus comes and goes.
    case WM_SETFOCUS:
      uidialogs::Notify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      uidialogs::Notify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_SETTEXT: {
      // The text is stored first, then the caret and the modified mark are reset, and only then is
      // the change told, so the parent's handler sees the new text as unmodified.
      const LRESULT l = DefWindowProcW(hwnd, uMsg, wParam, lParam);
      sp->iSelStart = sp->iSelEnd = 0;
      sp->fModified = false;
      Changed(hwnd);
      return l;
    }
    default:
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  }
}

// Buttons ------------------------------------------------------------------

// The auto radio buttons of the button's group: from the last control with
// WS_GROUP at or before it to the next one.
std::vector<HWND> RadioGroupOf(HWND hwnd) {
  // Siblings come in the window manager's child order, and group borders are read from that order.
  // For A (WS_GROUP), B, C, D (WS_GROUP), asking about C gives A, B and C. Without a WS_GROUP
  // before the button, the group starts at the first child.
  const std::vector<HWND> vSiblings = WindowManager::Get().ChildrenOf(GetParent(hwnd));
  auto it = std::find(vSiblings.begin(), vSiblings.end(), hwnd);
  // A window missing from its parent's children has no group. BM_CLICK then still checks the
  // button itself, since it does so outside its loop.
  if (it == vSiblings.end()) return {};
  auto itFirst = it;
  while (itFirst != vSiblings.begin() && (StyleOf(*itFirst) & WS_GROUP) == 0) --itFirst;
  std::vector<HWND> v;
  for (auto i = itFirst; i != vSiblings.end(); ++i) {
    // The first control usually carries WS_GROUP itself, so it is left out of the test; otherwise
    // the walk would end before it began.
    if (i != itFirst && (StyleOf(*i) & WS_GROUP) != 0) break;
    std::shared_ptr<ControlState> sp = uidialogs::ControlOf(*i);
    // Labels and other kinds of button between the radio buttons are passed over without ending
    // the group.
    if (sp && sp->eKind == ControlKind::Button && (StyleOf(*i) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) v.push_back(*i);
  }
  return v;
}

LRESULT ButtonProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_NCCREATE) return CreateState(hwnd, ControlKind::Button, uMsg, wParam, lParam);
  if (uMsg == WM_NCDESTROY) {
    uidialogs::ForgetControl(hwnd);
    return 0;
  }
  std::shared_ptr<ControlState> sp = uidialogs::ControlOf(hwnd);
  if (!sp) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  switch (uMsg) {
    case BM_GETCHECK:
    case BM_GETSTATE:
      // Both messages answer with the check state alone; no pushed or focus bits are added for
      // BM_GETSTATE.
      return sp->uCheck;
    case BM_SETCHECK: {
      // Indeterminate is taken by the three-state types only, and on others it becomes unchecked.
      // Unlike BM_CLICK, this neither tells the parent nor clears the other radio buttons of the
      // group.
      const DWORD kdwType = StyleOf(hwnd) & BS_TYPEMASK;
      const bool kfThreeState = kdwType == BS_3STATE || kdwType == BS_AUTO3STATE;
      const UINT kuState = static_cast<UINT>(wParam);
      sp->uCheck = kuState == BST_CHECKED ? BST_CHECKED
                   : kuState == BST_INDETERMINATE && kfThreeState ? BST_INDETERMINATE
                                                                 : BST_UNCHECKED;
      return 0;
    }
    case BM_SETIMAGE:
      // Icon and bitmap have separate places, so setting one leaves the other. The former handle
      // goes back to the caller, who can then free it; the button deletes neither.
      if (wParam == IMAGE_ICON) return reinterpret_cast<LRESULT>(std::exchange(sp->hIconImage, reinterpret_cast<HANDLE>(lParam)));
      if (wParam != IMAGE_BITMAP) return 0;
      return reinterpret_cast<LRESULT>(std::exchange(sp->hImage, reinterpret_cast<HANDLE>(lParam)));
    case BM_GETIMAGE:
      if (wParam == IMAGE_ICON) return reinterpret_cast<LRESULT>(sp->hIconImage);
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(sp->hImage) : 0;
    case BCM_SETIMAGELIST: {
      const auto* kp = reinterpret_cast<const BUTTON_IMAGELIST*>(lParam);
      if (kp == nullptr) return FALSE;
      // The margin and alignment are copied, so the caller's record may go away after the call.
      // The image list is kept as a bare handle and must live as long as the button uses it.
      sp->hButtonImages = reinterpret_cast<HANDLE>(kp->himl);
      sp->rcButtonImageMargin = kp->margin;
      sp->uButtonImageAlign = kp->uAlign;
      return TRUE;
    }
    case BCM_GETIMAGELIST: {
      auto* p = reinterpret_cast<BUTTON_IMAGELIST*>(lParam);
      if (p == nullptr) return FALSE;
      p->himl = reinterpret_cast<HIMAGELIST>(sp->hButtonImages);
      p->margin = sp->rcButtonImageMargin;
      p->uAlign = sp->uButtonImageAlign;
      return TRUE;
    }
    case BM_CLICK: {
      if (!IsWindowEnabled(hwnd)) return 0;
      const DWORD dwType = StyleOf(hwnd) & BS_TYPEMASK;
      // As the mouse press does, the button takes the focus before the
      // click is told (the field left hears it first), and a field that
      // disabled it then leaves it unclicked.
      if (dwType != BS_GROUPBOX) {
        SetFocus(hwnd);
        // Moving the focus runs handlers of other windows, which may destroy this button. The
        // state is still held by sp then, but there is no window left to click.
        if (!IsWindow(hwnd) || !IsWindowEnabled(hwnd)) return 0;
      }
      // Only the auto types change their own check, and they do so before BN_CLICKED, so that the
      // parent's handler reads the new value. For the other types the parent sets the check
      // itself.
      if (dwType == BS_AUTOCHECKBOX) sp->uCheck = sp->uCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      // Unchecked, checked, indeterminate, and round again.
      if (dwType == BS_AUTO3STATE)
        sp->uCheck = sp->uCheck == BST_UNCHECKED ? BST_CHECKED
                     : sp->uCheck == BST_CHECKED ? BST_INDETERMINATE
                                                 : BST_UNCHECKED;
      if (dwType == BS_AUTORADIOBUTTON) {
        // Clears the whole group, this button included, and checks this one afterwards; the
        // reverse order would leave none checked.
        for (HWND h : RadioGroupOf(hwnd))
          if (std::shared_ptr<ControlState> spOther = uidialogs::ControlOf(h)) spOther->uCheck = BST_UNCHECKED;
        sp->uCheck = BST_CHECKED;
      }
      uidialogs::Notify(hwnd, BN_CLICKED);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Without BS_NOTIFY the focus change is swallowed and the parent hears only clicks.
      if ((StyleOf(hwnd) & BS_NOTIFY) != 0) uidialogs::Notify(hwnd, uMsg == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
      return 0;
    case WM_PAINT:
      // An owner-drawn button is drawn by its parent, on the button's pixels.
      if ((StyleOf(hwnd) & BS_TYPEMASK) == BS_OWNERDRAW && GetParent(hwnd) != nullptr) {
        DRAWITEMSTRUCT oItem{};
        oItem.CtlType = ODT_BUTTON;
        oItem.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        oItem.itemAction = ODA_DRAWENTIRE;
        // Disabled and focused are the two states passed on, and both may be set at once.
        oItem.itemState = (IsWindowEnabled(hwnd) ? 0u : ODS_DISABLED) | (GetFocus() == hwnd ? ODS_FOCUS : 0u);
        oItem.hwndItem = hwnd;
        oItem.hDC = GetDC(hwnd);
        GetClientRect(hwnd, &oItem.rcItem);
        // The message is sent, not posted, because the record is on this stack and the DC is
        // released right after. Without a DC the parent isn't asked and the paint still counts as
        // handled.
        if (oItem.hDC != nullptr) {
          SendMessageW(GetParent(hwnd), WM_DRAWITEM, static_cast<WPARAM>(oItem.CtlID), reinterpret_cast<LPARAM>(&oItem));
          ReleaseDC(hwnd, oItem.hDC);
        }
        return 0;
      }
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
    default:
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  }
}

// Statics ------------------------------------------------------------------

LRESULT StaticProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_NCCREATE) return CreateState(hwnd, ControlKind::Static, uMsg, wParam, lParam);
  if (uMsg == WM_NCDESTROY) {
    // Must come before ForgetControl, which drops the record of the handle. Bitmaps given by
    // STM_SETIMAGE are not deleted here, as they are the caller's.
    if (std::shared_ptr<ControlState> spGone = uidialogs::ControlOf(hwnd); spGone && spGone->hLoadedImage != nullptr)
      DeleteObject(static_cast<HGDIOBJ>(spGone->hLoadedImage));
    uidialogs::ForgetControl(hwnd);
    return 0;
  }
  std::shared_ptr<ControlState> sp = uidialogs::ControlOf(hwnd);
  // The former bitmap is returned to the caller. Other image types, such as icons, fall through to
  // the default procedure.
  if (sp && uMsg == STM_SETIMAGE && wParam == IMAGE_BITMAP)
    return reinterpret_cast<LRESULT>(std::exchange(sp->hImage, reinterpret_cast<HANDLE>(lParam)));
  if (sp && uMsg == STM_GETIMAGE && wParam == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(sp->hImage);
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

// Combo boxes --------------------------------------------------------------

void ShowSelection(HWND hwnd, ControlState& rState) {
  // A selection that isn't negative must be a valid index into vItems, for it is not checked here.
  // The callers set it from a checked or clamped index, and inserting, deleting and resetting
  // entries keep it so. No selection shows an empty text.
  const std::u16string str =
      rState.iCurSel >= 0 ? rState.vItems[static_cast<size_t>(rState.iCurSel)] : std::u16string();
  if (rState.hwndEdit != nullptr) {
    WindowManager::Get().SetText(rState.hwndEdit, str);
    // Selects the whole text, so that typing replaces it: "Arial" gives 0 to 5. The edit's state
    // is written directly, as the text has just been set and its length is known.
    if (std::shared_ptr<ControlState> spEdit = uidialogs::ControlOf(rState.hwndEdit)) {
      spEdit->iSelStart = 0;
      spEdit->iSelEnd = static_cast<int>(str.size());
    }
  } else {
    WindowManager::Get().SetText(hwnd, str);
  }
}

// The box tells its parent once when the focus enters it or its edit, and
// once when it goes to a window outside both.
void ComboFocusCame(HWND hwnd, ControlState& rState) {
  // The flag is raised before the parent is told, so a second report, or one that arrives while
  // the parent is handling this one, adds nothing.
  if (std::exchange(rState.fHasFocus, true)) return;
  uidialogs::Notify(hwnd, CBN_SETFOCUS);
}

void ComboFocusWent(HWND hwnd, ControlState& rState, HWND hNewFocus) {
  // Going from the box to its edit or back is no departure. A null window means that the focus
  // went nowhere, which does count as leaving.
  if (hNewFocus != nullptr && (hNewFocus == hwnd || (rState.hwndEdit != nullptr && hNewFocus == rState.hwndEdit))) return;
  if (!std::exchange(rState.fHasFocus, false)) return;
  uidialogs::Notify(hwnd, CBN_KILLFOCUS);
}

LRESULT ComboProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_NCCREATE) return CreateState(hwnd, ControlKind::ComboBox, uMsg, wParam, lParam);
  if (uMsg == WM_NCDESTROY) {
    uidialogs::ForgetControl(hwnd);
    return 0;
  }
  std::shared_ptr<ControlState> sp = uidialogs::ControlOf(hwnd);
  if (!sp) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  // Counted before the message acts, which is why CB_DELETESTRING answers with one less than this.
  const int cItems = static_cast<int>(sp->vItems.size());
  switch (uMsg) {
    case WM_CREATE: {
      // The type is a number in the low two bits and not a set of flags: CBS_DROPDOWNLIST is 3 and
      // contains the bit of CBS_DROPDOWN, 2, so the whole field is compared. A null hwndEdit tells
      // the rest of this procedure that the box has no typing field.
      if ((StyleOf(hwnd) & 0x3u) == CBS_DROPDOWN) {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        // The edit leaves the right 16 pixels of the box free: a client width of 100 gives it 84.
        // Its later size is not adjusted in this procedure.
        sp->hwndEdit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, rc.right - 16,
                                       rc.bottom, hwnd, reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(kComboEditId)),
                                       nullptr, nullptr);
        // Answering -1 to WM_CREATE makes the creation of the box itself fail.
        if (sp->hwndEdit == nullptr) return -1;
      }
      return 0;
    }
    case WM_COMMAND:
      // The null test matters for a drop-down list: a command from a menu has a zero lParam, which
      // would otherwise equal its missing edit.
      if (reinterpret_cast<HWND>(lParam) == sp->hwndEdit && sp->hwndEdit != nullptr) {
        if (HIWORD(wParam) == EN_UPDATE) uidialogs::Notify(hwnd, CBN_EDITUPDATE);
        if (HIWORD(wParam) == EN_CHANGE) uidialogs::Notify(hwnd, CBN_EDITCHANGE);
        if (HIWORD(wParam) == EN_SETFOCUS) ComboFocusCame(hwnd, *sp);
        // The edit's notification doesn't name the window that gets the focus, so it is asked for
        // here; WM_KILLFOCUS below has it in wParam.
        if (HIWORD(wParam) == EN_KILLFOCUS) ComboFocusWent(hwnd, *sp, GetFocus());
      }
      return 0;
    case WM_SETFOCUS:
      // A drop-down's focus is in its edit, which tells the box.
      if (sp->hwndEdit != nullptr) SetFocus(sp->hwndEdit);
      else ComboFocusCame(hwnd, *sp);
      return 0;
    case WM_KILLFOCUS:
      ComboFocusWent(hwnd, *sp, reinterpret_cast<HWND>(wParam));
      return 0;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      if (lParam == 0) return CB_ERR;
      // A negative index appends, just as CB_ADDSTRING does. With three entries, 3 is still a
      // valid place, at the end, and 4 is refused. Entries are not sorted.
      const int i = uMsg == CB_ADDSTRING || static_cast<int>(wParam) < 0 ? cItems : static_cast<int>(wParam);
      if (i > cItems) return CB_ERR;
      sp->vItems.insert(sp->vItems.begin() + i, std::u16string(reinterpret_cast<LPCWSTR>(lParam)));
      // The data list is brought to the old count first, so that inserting at i keeps each value
      // beside its entry even if the list was shorter. The new entry's value is 0.
      sp->vItemData.resize(sp->vItems.size() - 1);
      sp->vItemData.insert(sp->vItemData.begin() + i, 0);
      // The selection stays on the same entry: with entry 2 selected, an insert at 1 makes it 3.
      // No selection is -1 and is never moved.
      if (sp->iCurSel >= i) ++sp->iCurSel;
      return i;
    }
    case CB_DELETESTRING: {
      const int i = static_cast<int>(wParam);
      if (i < 0 || i >= cItems) return CB_ERR;
      sp->vItems.erase(sp->vItems.begin() + i);
      if (static_cast<size_t>(i) < sp->vItemData.size()) sp->vItemData.erase(sp->vItemData.begin() + i);
      // Deleting the selected entry leaves no selection, while deleting one before it moves the
      // index down by one.
      if (sp->iCurSel == i) sp->iCurSel = CB_ERR;
      else if (sp->iCurSel > i) --sp->iCurSel;
      return cItems - 1;
    }
    case CB_RESETCONTENT:
      sp->vItems.clear();
      sp->vItemData.clear();
      sp->iCurSel = CB_ERR;
      return TRUE;
    case CB_GETCOUNT:
      return cItems;
    case CB_GETCURSEL:
      return sp->iCurSel;
    case CB_SETCURSEL: {
      const int i = static_cast<int>(wParam);
      // An index out of range, -1 among them, clears the selection, and the result is then CB_ERR.
      // The program made this choice itself, so CBN_SELCHANGE is not sent.
      sp->iCurSel = i >= 0 && i < cItems ? i : CB_ERR;
      ShowSelection(hwnd, *sp);
      return sp->iCurSel;
    }
    case uidialogs::kMsgRobotSelect: {
      const int i = static_cast<int>(wParam);
      // Unlike CB_SETCURSEL, a bad index leaves the selection as it was, and a disabled box
      // refuses, as it would refuse the mouse. The choice is stored and shown before the parent
      // hears of it.
      if (i < 0 || i >= cItems || !IsWindowEnabled(hwnd)) return CB_ERR;
      sp->iCurSel = i;
      ShowSelection(hwnd, *sp);
      // As a mouse choice in the dropped list.
      uidialogs::Notify(hwnd, CBN_SELENDOK);
      uidialogs::Notify(hwnd, CBN_CLOSEUP);
      uidialogs::Notify(hwnd, CBN_SELCHANGE);
      return i;
    }
    case WM_KEYDOWN: {
      const int kiStep = wParam == VK_DOWN || wParam == VK_RIGHT ? 1 : wParam == VK_UP || wParam == VK_LEFT ? -1 : 0;
      if (kiStep == 0 || cItems == 0 || !IsWindowEnabled(hwnd)) return 0;
      // Without a selection any arrow key picks entry 0. Otherwise the step stops at the ends:
      // with three entries, Down on entry 2 stays at 2, and the parent is not told.
      const int kiNew = sp->iCurSel < 0 ? 0 : std::clamp(sp->iCurSel + kiStep, 0, cItems - 1);
      if (kiNew == sp->iCurSel) return 0;
      sp->iCurSel = kiNew;
      ShowSelection(hwnd, *sp);
      uidialogs::Notify(hwnd, CBN_SELCHANGE);
      return 0;
    }
    case CB_GETITEMDATA:
    case CB_SETITEMDATA: {
      const int i = static_cast<int>(wParam);
      if (i < 0 || i >= cItems) return CB_ERR;
      // The data list may lag behind the entries; growing it here makes the index below valid, and
      // values never set read as 0.
      sp->vItemData.resize(sp->vItems.size());
      if (uMsg == CB_SETITEMDATA) {
        sp->vItemData[static_cast<size_t>(i)] = static_cast<ULONG_PTR>(lParam);
        return TRUE;
      }
      return static_cast<LRESULT>(sp->vItemData[static_cast<size_t>(i)]);
    }
    case CB_GETLBTEXTLEN:
    case CB_GETLBTEXT: {
      const int i = static_cast<int>(wParam);
      if (i < 0 || i >= cItems) return CB_ERR;
      const std::u16string& kr = sp->vItems[static_cast<size_t>(i)];
      // The message carries no buffer size, so the caller must provide the length from
      // CB_GETLBTEXTLEN plus one for the null. The result leaves the null out.
      if (uMsg == CB_GETLBTEXT) {
        if (lParam == 0) return CB_ERR;
        std::copy(kr.begin(), kr.end(), reinterpret_cast<LPWSTR>(lParam));
        reinterpret_cast<LPWSTR>(lParam)[kr.size()] = u'\0';
      }
      return static_cast<LRESULT>(kr.size());
    }
    case CB_FINDSTRINGEXACT: {
      if (lParam == 0 || cItems == 0) return CB_ERR;
      const std::u16string str(reinterpret_cast<LPCWSTR>(lParam));
      const int iAfter = static_cast<int>(wParam);
      for (int n = 1; n <= cItems; ++n) {
        // The search starts after the given entry, wraps round and tries that entry last: with
        // four entries and 2 given, the order is 3, 0, 1, 2. A start outside the list counts as
        // -1, which gives 0 to 3.
        const int i = ((iAfter < 0 || iAfter >= cItems ? -1 : iAfter) + n) % cItems;
        if (EqualNoCase(sp->vItems[static_cast<size_t>(i)], str)) return i;
      }
      return CB_ERR;
    }
    case CB_SETITEMHEIGHT: {
      // An index of -1 means the field of the box, and any other index sets the one height shared
      // by all entries.
      const int kiHeight = static_cast<int>(lParam);
      if (kiHeight <= 0 || kiHeight > 255) return CB_ERR;
      (static_cast<int>(wParam) == -1 ? sp->iFieldHeight : sp->iItemHeight) = kiHeight;
      return 0;
    }
    case CB_GETITEMHEIGHT:
      return static_cast<int>(wParam) == -1 ? sp->iFieldHeight : sp->iItemHeight;
    case CB_SETDROPPEDWIDTH:
    case CB_GETDROPPEDWIDTH: {
      if (uMsg == CB_SETDROPPEDWIDTH) {
        if (static_cast<int>(wParam) < 0) return CB_ERR;
        sp->iDroppedWidth = static_cast<int>(wParam);
      }
      // Setting and asking answer alike, with the stored width but never less than the box itself:
      // 80 stored and a box 120 wide gives 120.
      RECT rc{};
      GetWindowRect(hwnd, &rc);
      return std::max<LONG>(sp->iDroppedWidth, rc.right - rc.left);
    }
    case CB_SETMINVISIBLE:
      if (static_cast<int>(wParam) <= 0) return FALSE;
      sp->iMinVisible = static_cast<int>(wParam);
      return TRUE;
    case CB_GETMINVISIBLE:
      return sp->iMinVisible;
    case CB_LIMITTEXT:
      // The limit is kept by the edit, so a box without one has nothing to set and refuses.
      if (sp->hwndEdit == nullptr) return CB_ERR;
      SendMessageW(sp->hwndEdit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case WM_SETTEXT:
      if (sp->hwndEdit != nullptr) {
        // A combo box selects what it was given, so typing replaces it.
        const LRESULT l = SendMessageW(sp->hwndEdit, uMsg, wParam, lParam);
        SendMessageW(sp->hwndEdit, EM_SETSEL, 0, -1);
        return l;
      }
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      // A drop-down's text is its edit's text. Answering from the box's own would miss what the
      // user has typed.
      if (sp->hwndEdit != nullptr) return SendMessageW(sp->hwndEdit, uMsg, wParam, lParam);
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
    case WM_CHAR: {
      if (sp->hwndEdit != nullptr) return SendMessageW(sp->hwndEdit, uMsg, wParam, lParam);
      // A drop-down list picks the next entry starting with the character.
      const WCHAR wc = FoldAscii(static_cast<WCHAR>(wParam));
      for (int n = 1; n <= cItems; ++n) {
        // Starts after the selected entry and comes to it last, so repeating a key goes round the
        // matches: with three entries and 1 selected, the order is 2, 0, 1. If the selected entry
        // is the only match, it is chosen and told again.
        const int i = (std::max(sp->iCurSel, -1) + n) % cItems;
        const std::u16string& kr = sp->vItems[static_cast<size_t>(i)];
        if (!kr.empty() && FoldAscii(kr[0]) == wc) {
          sp->iCurSel = i;
          ShowSelection(hwnd, *sp);
          uidialogs::Notify(hwnd, CBN_SELCHANGE);
          break;
        }
      }
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  }
}

// Tooltips -----------------------------------------------------------------

// The tool's text: its own, or the string of the instance it names.
bool ToolText(const TOOLINFOW& krInfo, std::u16string& rstr) {
  rstr.clear();
  if (krInfo.lpszText == nullptr) return true;
  // This has to come before any use of the pointer: the value -1 is not a small resource number
  // and would be read as a string below.
  if (reinterpret_cast<LONG_PTR>(krInfo.lpszText) == -1) return false;  // asking the owner is not offered
  if (IS_INTRESOURCE(krInfo.lpszText)) {
    LPCWSTR psz = nullptr;
    // With a length of 0, LoadStringW hands back a pointer to the resource itself. That text need
    // not end in a null, so it is taken by the returned length. A missing string leaves the text
    // empty and still counts as success.
    const int cch = LoadStringW(krInfo.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(krInfo.lpszText)),
                                reinterpret_cast<LPWSTR>(&psz), 0);
    if (cch > 0 && psz != nullptr) rstr.assign(psz, static_cast<size_t>(cch));
    return true;
  }
  rstr = krInfo.lpszText;
  return true;
}

LRESULT ToolTipProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_NCCREATE) return CreateState(hwnd, ControlKind::ToolTip, uMsg, wParam, lParam);
  if (uMsg == WM_NCDESTROY) {
    // Tracking data is kept apart from the control's state, so both have to be dropped.
    uidialogs::ForgetToolTipTracking(hwnd);
    uidialogs::ForgetControl(hwnd);
    return 0;
  }
  // Tracking gets each message first; when it takes one, its answer is final and the tool list
  // below is not reached.
  if (LRESULT lTracking = 0; uidialogs::ToolTipTrackingMessage(hwnd, uMsg, wParam, lParam, lTracking)) return lTracking;
  std::shared_ptr<ControlState> sp = uidialogs::ControlOf(hwnd);
  if (!sp) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  // Only the tool messages carry a tool record; others (a maximum width, a
  // relayed message) are never read as one.
  const bool kfToolMessage = uMsg == TTM_ADDTOOLW || uMsg == TTM_DELTOOLW || uMsg == TTM_UPDATETIPTEXTW || uMsg == TTM_GETTEXTW;
  const TOOLINFOW* pInfo = kfToolMessage ? reinterpret_cast<const TOOLINFOW*>(lParam) : nullptr;
  // A size below the oldest layout would lack fields read here, and one above the known record is
  // refused too. The null test comes first, so fInfo also vouches for the pointer.
  const bool fInfo = pInfo != nullptr && pInfo->cbSize >= TTTOOLINFOW_V1_SIZE && pInfo->cbSize <= sizeof(TOOLINFOW);
  // A tool is known by its window and id together. The lambda reads pInfo, so it may be called
  // only after fInfo has been found true.
  auto find = [&]() {
    return std::find_if(sp->vTools.begin(), sp->vTools.end(),
                        [&](const uidialogs::Tool& k) { return k.hwnd == pInfo->hwnd && k.uId == pInfo->uId; });
  };
  switch (uMsg) {
    case TTM_ADDTOOLW: {
      std::u16string str;
      if (!fInfo || !ToolText(*pInfo, str)) return FALSE;
      // Adding a known tool replaces it, so the count stays the same and it moves to the end. The
      // text was resolved before this, so a failed request leaves the old tool in place.
      if (auto it = find(); it != sp->vTools.end()) sp->vTools.erase(it);
      sp->vTools.push_back(uidialogs::Tool{pInfo->hwnd, pInfo->uId, pInfo->uFlags, str});
      return TRUE;
    }
    case TTM_DELTOOLW:
      if (fInfo)
        if (auto it = find(); it != sp->vTools.end()) sp->vTools.erase(it);
      return 0;
    case TTM_UPDATETIPTEXTW: {
      std::u16string str;
      if (!fInfo || !ToolText(*pInfo, str)) return 0;
      // A tool that was never added is passed over, not created.
      if (auto it = find(); it != sp->vTools.end()) it->strText = str;
      return 0;
    }
    case TTM_GETTEXTW: {
      // wParam: the room of lpszText in characters.
      if (!fInfo || pInfo->lpszText == nullptr || wParam == 0) return 0;
      auto it = find();
      const std::u16string str = it != sp->vTools.end() ? it->strText : std::u16string();
      const size_t cch = std::min<size_t>(str.size(), wParam - 1);
      std::copy(str.begin(), str.begin() + static_cast<std::ptrdiff_t>(cch), pInfo->lpszText);
      pInfo->lpszText[cch] = u'\0';
      return static_cast<LRESULT>(cch);
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(sp->vTools.size());
    default:
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  }
}

void RegisterGlobalClass(LPCWSTR pszName, WNDPROC pfn) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  // A global class is found by name from any module, so the creator need not pass the instance
  // that registered it.
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = pfn;
  wc.lpszClassName = pszName;
  RegisterClassExW(&wc);
}

}  // namespace

namespace {

// A list box: the combo box's entries without the edit; owner-drawn entries
// are drawn by the parent.
LRESULT ListProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_NCCREATE) return CreateState(hwnd, ControlKind::ListBox, uMsg, wParam, lParam);
  if (uMsg == WM_NCDESTROY) {
    uidialogs::ForgetControl(hwnd);
    return 0;
  }
  std::shared_ptr<ControlState> sp = uidialogs::ControlOf(hwnd);
  if (!sp) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  const int cItems = static_cast<int>(sp->vItems.size());
  // Taken for every message, though it is an index for only some of them: LB_SETSEL has its flag
  // in wParam and the index in lParam.
  const int i = static_cast<int>(wParam);
  // The three lists run in parallel, one place per entry. Bringing them to the same length before
  // each message lets the cases below use a checked index on all of them.
  sp->vItemData.resize(sp->vItems.size());
  sp->vSelected.resize(sp->vItems.size());
  switch (uMsg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      if (lParam == 0) return LB_ERR;
      // As in the combo box, a negative index appends and an index equal to the count is still
      // valid. A selection at or after the new entry moves up by one with its entry.
      const int iAt = uMsg == LB_ADDSTRING || i < 0 ? cItems : i;
      if (iAt > cItems) return LB_ERR;
      sp->vItems.insert(sp->vItems.begin() + iAt, std::u16string(reinterpret_cast<LPCWSTR>(lParam)));
      sp->vItemData.insert(sp->vItemData.begin() + iAt, 0);
      sp->vSelected.resize(sp->vItems.size() - 1);
      sp->vSelected.insert(sp->vSelected.begin() + iAt, false);
      if (sp->iCurSel >= iAt) ++sp->iCurSel;
      return iAt;
    }
    case LB_DELETESTRING:
      if (i < 0 || i >= cItems) return LB_ERR;
      sp->vItems.erase(sp->vItems.begin() + i);
      sp->vItemData.erase(sp->vItemData.begin() + i);
      if (static_cast<size_t>(i) < sp->vSelected.size()) sp->vSelected.erase(sp->vSelected.begin() + i);
      if (sp->iCurSel == i) sp->iCurSel = LB_ERR;
      else if (sp->iCurSel > i) --sp->iCurSel;
      return cItems - 1;
    case LB_RESETCONTENT:
      sp->vItems.clear();
      sp->vItemData.clear();
      sp->vSelected.clear();
      sp->iCurSel = LB_ERR;
      return 0;
    case LB_GETCOUNT:
      return cItems;
    case LB_SETITEMHEIGHT: {
      const int kiHeight = LOWORD(lParam);
      if (kiHeight <= 0 || kiHeight > 255) return LB_ERR;
      sp->iItemHeight = kiHeight;
      return 0;
    }
    case LB_GETITEMHEIGHT:
      return sp->iItemHeight;
    case LB_GETCURSEL:
      return sp->iCurSel;
    case LB_SETCURSEL:
      sp->iCurSel = i >= 0 && i < cItems ? i : LB_ERR;
      return i >= 0 && i < cItems ? i : LB_ERR;
    case LB_GETITEMDATA:
      return i >= 0 && i < cItems ? static_cast<LRESULT>(sp->vItemData[static_cast<size_t>(i)]) : LB_ERR;
    case LB_SETITEMDATA:
      if (i < 0 || i >= cItems) return LB_ERR;
      sp->vItemData[static_cast<size_t>(i)] = static_cast<ULONG_PTR>(lParam);
      return TRUE;
    case uidialogs::kMsgRobotSelect: {
      if (i < 0 || i >= cItems || !IsWindowEnabled(hwnd)) return LB_ERR;
      // In a multiple-selection box a choice turns the entry's mark over, so choosing it twice
      // clears it. The current entry moves to it in either case, and the parent is told only under
      // LBS_NOTIFY.
      if ((StyleOf(hwnd) & LBS_MULTIPLESEL) != 0) {
        sp->vSelected.resize(sp->vItems.size());
        sp->vSelected[static_cast<size_t>(i)] = !sp->vSelected[static_cast<size_t>(i)];
      }
      sp->iCurSel = i;
      if ((StyleOf(hwnd) & LBS_NOTIFY) != 0) uidialogs::Notify(hwnd, LBN_SELCHANGE);
      return i;
    }
    case LB_SETSEL:
      sp->vSelected.resize(sp->vItems.size());
      // An index of -1 means all entries, which are then marked or cleared together.
      if (static_cast<int>(lParam) == -1) {
        std::fill(sp->vSelected.begin(), sp->vSelected.end(), wParam != 0);
        return 0;
      }
      if (static_cast<int>(lParam) < 0 || static_cast<int>(lParam) >= cItems) return LB_ERR;
      sp->vSelected[static_cast<size_t>(lParam)] = wParam != 0;
      return 0;
    case LB_GETSEL:
      if (i < 0 || i >= cItems) return LB_ERR;
      sp->vSelected.resize(sp->vItems.size());
      // The two kinds of box keep their selection in different places: the marks for multiple
      // selection, the current entry for single.
      return (StyleOf(hwnd) & LBS_MULTIPLESEL) != 0 ? (sp->vSelected[static_cast<size_t>(i)] ? 1 : 0)
                                                   : (sp->iCurSel == i ? 1 : 0);
    case LB_GETSELCOUNT:
      // A single-selection box has no marks to count and answers LB_ERR, not 0 or 1.
      if ((StyleOf(hwnd) & LBS_MULTIPLESEL) == 0) return LB_ERR;
      sp->vSelected.resize(sp->vItems.size());
      return static_cast<LRESULT>(std::count(sp->vSelected.begin(), sp->vSelected.end(), true));
    case LB_GETTEXTLEN:
    case LB_GETTEXT: {
      if (i < 0 || i >= cItems) return LB_ERR;
      const std::u16string& kr = sp->vItems[static_cast<size_t>(i)];
      if (uMsg == LB_GETTEXT) {
        // As with CB_GETLBTEXT, the buffer's size is unknown here; it must hold the length from
        // LB_GETTEXTLEN and a null.
        if (lParam == 0) return LB_ERR;
        std::copy(kr.begin(), kr.end(), reinterpret_cast<LPWSTR>(lParam));
        reinterpret_cast<LPWSTR>(lParam)[kr.size()] = u'\0';
      }
      return static_cast<LRESULT>(kr.size());
    }
    default:
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  }
}

// Trackbars and up-down controls: a 32-bit range and a position kept inside it.
LRESULT RangeProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam, ControlKind eKind) {
  if (uMsg == WM_NCCREATE) return CreateState(hwnd, eKind, uMsg, wParam, lParam);
  if (uMsg == WM_NCDESTROY) {
    uidialogs::ForgetControl(hwnd);
    uirange::Forget(hwnd);
    return 0;
  }
  LRESULT lExtra = 0;
  // The range helper sees each message first, and what it takes never reaches the cases below. It
  // keeps data of its own per window, which is why WM_NCDESTROY clears two places.
  if (uirange::HandleMessage(hwnd, eKind == ControlKind::Trackbar, uMsg, wParam, lParam, lExtra)) return lExtra;
  std::shared_ptr<ControlState> sp = uidialogs::ControlOf(hwnd);
  if (!sp) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  // The ends may be given in reverse: a range from 100 to 0 still limits the position to between 0
  // and 100. The range is read at each call, so a new end must be stored before the position is
  // clamped.
  const auto kClamp = [&sp](int i) {
    const int kiLow = std::min(sp->iRangeMin, sp->iRangeMax), kiHigh = std::max(sp->iRangeMin, sp->iRangeMax);
    return std::min(std::max(i, kiLow), kiHigh);
  };
  if (eKind == ControlKind::Trackbar) {
    switch (uMsg) {
      case TBM_GETPOS: return sp->iPos;
      case TBM_GETRANGEMIN: return sp->iRangeMin;
      case TBM_GETRANGEMAX: return sp->iRangeMax;
      case TBM_SETPOS: sp->iPos = kClamp(static_cast<int>(lParam)); return 0;
      // Changing an end pulls the position along: with range 0 to 10 and position 3, a new minimum
      // of 5 makes it 5.
      case TBM_SETRANGEMIN: sp->iRangeMin = static_cast<int>(lParam); sp->iPos = kClamp(sp->iPos); return 0;
      case TBM_SETRANGEMAX: sp->iRangeMax = static_cast<int>(lParam); sp->iPos = kClamp(sp->iPos); return 0;
      default: break;
    }
  } else {
    switch (uMsg) {
      case UDM_SETRANGE32:
        sp->iRangeMin = static_cast<int>(wParam);
        sp->iRangeMax = static_cast<int>(lParam);
        sp->iPos = kClamp(sp->iPos);
        return 0;
      case UDM_GETRANGE32:
        if (wParam != 0) *reinterpret_cast<int*>(wParam) = sp->iRangeMin;
        if (lParam != 0) *reinterpret_cast<int*>(lParam) = sp->iRangeMax;
        return 0;
      case UDM_SETPOS32: {
        // The message answers with the former position, so it is saved before the new one is
        // clamped and stored.
        const int kiOld = sp->iPos;
        sp->iPos = kClamp(static_cast<int>(lParam));
        return kiOld;
      }
      case UDM_GETPOS32:
        // The flag reports an error, and there is none to report for a stored position.
        if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = FALSE;
        return sp->iPos;
      default: break;
    }
  }
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

LRESULT TrackbarProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return RangeProc(hwnd, uMsg, wParam, lParam, ControlKind::Trackbar);
}

// UDS_ALIGNRIGHT and UDS_ALIGNLEFT: the up-down control takes the buddy's
// height at its right (left) edge, and the buddy gives up that width.
void AlignUpDownToBuddy(HWND hwnd, HWND hBuddy) {
  constexpr DWORD kdwAlignRight = 0x0004, kdwAlignLeft = 0x0008;
  const DWORD kdwStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  // Without a buddy or an alignment style the control stays where it was put.
  if (hBuddy == nullptr || (kdwStyle & (kdwAlignRight | kdwAlignLeft)) == 0) return;
  RECT rcBuddy{}, rcSelf{};
  GetWindowRect(hBuddy, &rcBuddy);
  GetWindowRect(hwnd, &rcSelf);
  HWND hParent = GetParent(hBuddy);
  POINT aCorners[2] = {{rcBuddy.left, rcBuddy.top}, {rcBuddy.right, rcBuddy.bottom}};
  // GetWindowRect speaks in screen coordinates, but a child is placed in those of its parent's
  // client area. Without a parent the screen values are right as they are.
  if (hParent != nullptr) MapWindowPoints(nullptr, hParent, aCorners, 2);
  // The control keeps its width and the buddy pays for it. A buddy at 10, 100 wide, with a control
  // 16 wide shrinks to 84: aligned right it stays at 10 and the control goes to 94; aligned left
  // it moves to 26 and the control takes 10.
  const LONG kcx = rcSelf.right - rcSelf.left, kcxBuddy = aCorners[1].x - aCorners[0].x - kcx;
  const LONG kcy = aCorners[1].y - aCorners[0].y;
  // A buddy no wider than the control would be left without width, so neither window is moved.
  if (kcxBuddy <= 0) return;
  const bool kfRight = (kdwStyle & kdwAlignRight) != 0;
  SetWindowPos(hBuddy, nullptr, kfRight ? aCorners[0].x : aCorners[0].x + kcx, aCorners[0].y, kcxBuddy, kcy,
               SWP_NOZORDER);
  POINT ptSelf{kfRight ? aCorners[0].x + kcxBuddy : aCorners[0].x, aCorners[0].y};
  // The point is in the coordinates of the buddy's parent. If the control has another parent, it
  // goes through screen coordinates to that one.
  if (GetParent(hwnd) != hParent) {
    MapWindowPoints(hParent, nullptr, &ptSelf, 1);
    ScreenToClient(GetParent(hwnd), &ptSelf);
  }
  SetWindowPos(hwnd, nullptr, ptSelf.x, ptSelf.y, kcx, kcy, SWP_NOZORDER);
}

LRESULT UpDownProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const LRESULT kl = RangeProc(hwnd, uMsg, wParam, lParam, ControlKind::UpDown);
  // Moved outside the range table's lock: the moves send messages here.
  if (uMsg == UDM_SETBUDDY) AlignUpDownToBuddy(hwnd, reinterpret_cast<HWND>(wParam));
  return kl;
}

// Tree views ---------------------------------------------------------------

LRESULT TreeProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_NCCREATE) return CreateState(hwnd, ControlKind::TreeView, uMsg, wParam, lParam);
  if (uMsg == WM_NCDESTROY) {
    uidialogs::ForgetControl(hwnd);
    return 0;
  }
  std::shared_ptr<ControlState> sp = uidialogs::ControlOf(hwnd);
  if (!sp) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  // Gives the row of a handle, or the number of rows if there is none, so callers test the result
  // against vItems.size(). That works because the lists have equal length.
  const auto kFind = [&sp](LPARAM h) {
    return static_cast<size_t>(std::find(sp->vHandles.begin(), sp->vHandles.end(), static_cast<ULONG_PTR>(h)) -
                               sp->vHandles.begin());
  };
  switch (uMsg) {
    case TVM_INSERTITEMW: {
      const auto* pInsert = reinterpret_cast<const TVINSERTSTRUCTW*>(lParam);
      if (pInsert == nullptr) return 0;
      // The tree is a flat list in the order it reads from top to bottom, with a depth for each
      // row; an item's descendants are the rows right after it that are deeper. A root item goes
      // at the very end.
      size_t iAt = sp->vItems.size();
      int iLevel = 0;
      if (pInsert->hParent != nullptr && pInsert->hParent != TVI_ROOT) {
        const size_t kiParent = kFind(reinterpret_cast<LPARAM>(pInsert->hParent));
        if (kiParent >= sp->vItems.size()) return 0;
        iLevel = sp->vLevels[kiParent] + 1;
        // Skips all that already hangs under the parent, so the new item becomes its last child.
        // For A 0, B 1, C 2, D 0, a child of A gets depth 1 and lands at row 3, after C and before
        // D.
        iAt = kiParent + 1;
        while (iAt < sp->vItems.size() && sp->vLevels[iAt] >= iLevel) ++iAt;
      }
      const TVITEMW& krItem = pInsert->item;
      std::u16string str;
      if ((krItem.mask & TVIF_TEXT) != 0 && krItem.pszText != nullptr) str = krItem.pszText;
      // All five lists get the new row at the same place; leaving one out would shift its values
      // against the others.
      const auto kDiff = static_cast<std::ptrdiff_t>(iAt);
      sp->vItems.insert(sp->vItems.begin() + kDiff, str);
      sp->vItemData.insert(sp->vItemData.begin() + kDiff,
                           (krItem.mask & TVIF_PARAM) != 0 ? static_cast<ULONG_PTR>(krItem.lParam) : 0);
      sp->vLevels.insert(sp->vLevels.begin() + kDiff, iLevel);
      sp->vStates.insert(sp->vStates.begin() + kDiff,
                         (krItem.mask & TVIF_STATE) != 0 ? krItem.state & krItem.stateMask : 0u);
      // Handles are counted up and not used again, even after all items are deleted, so an old
      // handle finds nothing instead of some newer item. Row numbers would not do, as they change
      // with each insert.
      const ULONG_PTR kuHandle = sp->uNextHandle++;
      sp->vHandles.insert(sp->vHandles.begin() + kDiff, kuHandle);
      return static_cast<LRESULT>(kuHandle);
    }
    case TVM_DELETEITEM: {
      if (lParam == 0 || reinterpret_cast<HTREEITEM>(lParam) == TVI_ROOT) {
        sp->vItems.clear();
        sp->vItemData.clear();
        sp->vLevels.clear();
        sp->vStates.clear();
        sp->vHandles.clear();
        return TRUE;
      }
      const size_t kiAt = kFind(lParam);
      if (kiAt >= sp->vItems.size()) return FALSE;
      // The whole subtree goes. In A 0, B 1, C 2, D 0, deleting B ends at row 3 and removes B and
      // C. The end must be found before the erasing starts, since it is read from the depths.
      size_t iEnd = kiAt + 1;
      while (iEnd < sp->vItems.size() && sp->vLevels[iEnd] > sp->vLevels[kiAt]) ++iEnd;
      const auto kFirst = static_cast<std::ptrdiff_t>(kiAt), kLast = static_cast<std::ptrdiff_t>(iEnd);
      sp->vItems.erase(sp->vItems.begin() + kFirst, sp->vItems.begin() + kLast);
      sp->vItemData.erase(sp->vItemData.begin() + kFirst, sp->vItemData.begin() + kLast);
      sp->vLevels.erase(sp->vLevels.begin() + kFirst, sp->vLevels.begin() + kLast);
      sp->vStates.erase(sp->vStates.begin() + kFirst, sp->vStates.begin() + kLast);
      sp->vHandles.erase(sp->vHandles.begin() + kFirst, sp->vHandles.begin() + kLast);
      return TRUE;
    }
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(sp->vItems.size());
    case TVM_GETITEMW: {
      auto* pItem = reinterpret_cast<TVITEMW*>(lParam);
      if (pItem == nullptr) return FALSE;
      const size_t kiAt = kFind(reinterpret_cast<LPARAM>(pItem->hItem));
      if (kiAt >= sp->vItems.size()) return FALSE;
      // The size includes the null: with 4, "Folder" comes back as "Fol". The text is copied into
      // the caller's buffer, and only the fields named in the mask are filled in.
      if ((pItem->mask & TVIF_TEXT) != 0 && pItem->pszText != nullptr && pItem->cchTextMax > 0) {
        const std::u16string& krstr = sp->vItems[kiAt];
        const size_t kcch = std::min(krstr.size(), static_cast<size_t>(pItem->cchTextMax) - 1);
        std::copy(krstr.begin(), krstr.begin() + static_cast<std::ptrdiff_t>(kcch), pItem->pszText);
        pItem->pszText[kcch] = u'\0';
      }
      if ((pItem->mask & TVIF_PARAM) != 0) pItem->lParam = static_cast<LPARAM>(sp->vItemData[kiAt]);
      // Only the state bits the caller asked for are returned; the rest read as 0.
      if ((pItem->mask & TVIF_STATE) != 0) pItem->state = sp->vStates[kiAt] & pItem->stateMask;
      return TRUE;
    }
    default:
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  }
}

}  // namespace

// Has to run before the first control is created, as windows find their procedure by these names.
// The order within is free: a combo box needs the Edit class only when a box is created.
void uidialogs::RegisterControlClasses() {
  RegisterGlobalClass(WC_TREEVIEWW, TreeProc);
  RegisterGlobalClass(u"ListBox", ListProc);
  RegisterGlobalClass(u"msctls_trackbar32", TrackbarProc);
  RegisterGlobalClass(u"msctls_updown32", UpDownProc);
  RegisterGlobalClass(u"Static", StaticProc);
  RegisterGlobalClass(u"Edit", EditProc);
  RegisterGlobalClass(u"Button", ButtonProc);
  RegisterGlobalClass(u"ComboBox", ComboProc);
  RegisterGlobalClass(TOOLTIPS_CLASSW, ToolTipProc);
}
