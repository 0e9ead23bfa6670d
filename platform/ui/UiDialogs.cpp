/*
 * Runs dialogs on top of WindowManager's windows. DialogBoxParamW parses a template resource and
 * RunModalDialog creates the window and its controls, pumps messages until EndDialog sets a flag,
 * then destroys the window. DialogWindowProc offers messages to the dialog procedure first and
 * leaves the unhandled ones to DefDlgProcW. Dialog and control state sits in tables keyed by
 * window handle, the focus in one keyed by thread id, all behind one mutex that is released before
 * a message is sent. The other calls (items, focus, window data, placement, beeps) work on those
 * tables or on WindowManager.
 */
#include "UiDialogs.h"
#include "UiDialogUnits.h"
#include "UiDesktop.h"

#include <algorithm>
#include <utility>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "DialogInternals.h"
#include "DialogRobot.h"
#include "PlatformResources.h"
#include "PlatformThreads.h"
#include "Window.h"
#include "WindowManager.h"

namespace {

// Held by shared_ptr, so a caller that already has the state can go on using it after ForgetDialog
// drops the table entry. The atomic fields are used without the table mutex, so EndDialog may come
// from a thread other than the one in the modal loop.
struct DialogState {
  DLGPROC pfnProc = nullptr;
  LONG_PTR lMsgResult = 0;
  LONG_PTR lUser = 0;
  std::atomic<bool> fEnded{false};
  std::atomic<INT_PTR> nResult{0};
  // The base units of the dialog's font (UiDialogUnits.h).
  std::atomic<int> iBaseUnitX{uidialogs::kBaseUnitX};
  std::atomic<int> iBaseUnitY{uidialogs::kBaseUnitY};
};

// One mutex guards all the tables. It is not recursive: while holding it, do not send a message or
// call DialogOf, ControlOf or GetFocus, which lock it themselves.
struct DialogTables {
  std::mutex mutex;
  std::unordered_map<HWND, std::shared_ptr<DialogState>> mapDialogs;
  std::unordered_map<HWND, std::shared_ptr<uidialogs::ControlState>> mapControls;
  std::unordered_map<DWORD, HWND> mapFocus;  // per thread
  // Beep stores its frequency and duration, MessageBeep stores 0 and its type. The two cannot be
  // confused, as Beep refuses frequencies below 37.
  std::vector<std::pair<DWORD, DWORD>> vBeeps;
  // While this is false, DialogBoxParamW fails at once with ERROR_ACCESS_DENIED instead of
  // entering a loop that waits for input.
  bool fInteractive = false;
};

DialogTables& Tables() {
  static DialogTables* s_p = new DialogTables;  // outlives every window
  return *s_p;
}

// Also the test for "is this a dialog": null means that the handle has no dialog state.
std::shared_ptr<DialogState> DialogOf(HWND hwnd) {
  DialogTables& t = Tables();
  std::lock_guard<std::mutex> guard(t.mutex);
  auto it = t.mapDialogs.find(hwnd);
  return it == t.mapDialogs.end() ? nullptr : it->second;
}

// The style bits are the control's own, so this finds a tab stop while the dialog itself is still
// hidden, as it is when CreateDialogWindow asks.
HWND FirstTabStop(HWND hDlg) {
  for (HWND h : WindowManager::Get().ChildrenOf(hDlg)) {
    const DWORD dw = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
    if ((dw & WS_TABSTOP) != 0 && (dw & WS_DISABLED) == 0 && (dw & WS_VISIBLE) != 0) return h;
  }
  return nullptr;
}

// The dialog's own control that holds the window (itself, or a combo box
// round its edit); null for none.
HWND DialogChildOf(HWND hDlg, HWND h) {
  while (h != nullptr && GetParent(h) != hDlg) h = GetParent(h);
  // Null also for the dialog itself or a window outside it, since the climb then runs off the top.
  return h;
}

// The tab stop after (before) the control that has the focus, round the
// dialog's controls in their order; the first (last) when none has it.
HWND NextTabStop(HWND hDlg, bool fPrevious) {
  std::vector<HWND> v = WindowManager::Get().ChildrenOf(hDlg);
  // Reversing the list lets the same forward walk serve both directions.
  if (fPrevious) std::reverse(v.begin(), v.end());
  const HWND khFrom = DialogChildOf(hDlg, GetFocus());
  auto itFrom = std::find(v.begin(), v.end(), khFrom);
  // Without a focused control the start is the last index, so the first probe lands on index 0.
  // With five controls and the focus at index 2 the probes are 3, 4, 0, 1, 2: the focused control
  // comes last and is returned if it is the only tab stop. For an empty list the subtraction
  // wraps, but the loop then never runs, so neither that value nor the modulo by zero is used.
  const size_t kiStart = itFrom == v.end() ? v.size() - 1 : static_cast<size_t>(itFrom - v.begin());
  for (size_t n = 1; n <= v.size(); ++n) {
    const HWND kh = v[(kiStart + n) % v.size()];
    const DWORD kdw = static_cast<DWORD>(GetWindowLongW(kh, GWL_STYLE));
    if ((kdw & WS_TABSTOP) != 0 && (kdw & WS_DISABLED) == 0 && (kdw & WS_VISIBLE) != 0) return kh;
  }
  return nullptr;
}

// WM_NEXTDLGCTL: the focus goes to the control given or to the next (or
// previous) tab stop; an edit entered so has its text selected, as the
// dialog manager does, so that typing replaces it.
void MoveToDialogControl(HWND hDlg, WPARAM wParam, LPARAM lParam) {
  // A nonzero low word of lParam makes wParam a window handle; otherwise wParam is the direction,
  // nonzero for backwards.
  const HWND khTo = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam) : NextTabStop(hDlg, wParam != 0);
  if (khTo == nullptr || DialogChildOf(hDlg, khTo) == nullptr) return;
  SetFocus(khTo);
  // The focus is read back because a WM_SETFOCUS handler may have passed it on, for instance from
  // a combo box to its edit.
  const HWND khFocus = GetFocus();
  WCHAR sz[16] = {};
  GetClassNameW(khFocus, sz, 16);
  std::u16string str(sz);
  // Class names are compared without regard to case: "Edit" becomes "EDIT". A name cut off at 15
  // characters is too long to match anyway.
  for (char16_t& c : str) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
  if (str == u"EDIT") SendMessageW(khFocus, EM_SETSEL, 0, -1);
}

// The id of the default push button, IDOK when there is none.
int DefaultButtonId(HWND hDlg) {
  for (HWND h : WindowManager::Get().ChildrenOf(hDlg)) {
    std::shared_ptr<uidialogs::ControlState> sp = uidialogs::ControlOf(h);
    // Other control classes give the same low style bits their own meaning, so the kind is checked
    // first. The bits under BS_TYPEMASK are a number and not separate flags, so the whole field is
    // compared.
    if (sp && sp->eKind == uidialogs::ControlKind::Button &&
        (static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      return GetDlgCtrlID(h);
  }
  return IDOK;
}

// Escape cancels; Enter presses the default button when it may be pressed;
// Tab (with Shift: backwards) moves to the next tab stop.
bool HandleDialogKey(HWND hDlg, WPARAM vk) {
  if (vk == VK_TAB) {
    // Sent to the dialog instead of moving the focus directly, so that the dialog procedure can
    // handle WM_NEXTDLGCTL itself.
    SendMessageW(hDlg, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
    return true;
  }
  if (vk == VK_ESCAPE) {
    // The command goes out even if the dialog has no Cancel button; lParam is then null.
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
    return true;
  }
  if (vk == VK_RETURN) {
    const int id = DefaultButtonId(hDlg);
    HWND hButton = GetDlgItem(hDlg, id);
    // With the default button disabled the key is still reported as handled, so it does not reach
    // the focused control. A dialog without that button gets the command with a null handle.
    if (hButton != nullptr && !IsWindowEnabled(hButton)) return true;
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
    return true;
  }
  return false;
}

bool IsDialogKeyMessage(HWND hDlg, const MSG& krMsg) {
  if (krMsg.message != WM_KEYDOWN) return false;
  // Accepts the dialog, its controls and windows one level deeper, such as the edit inside a combo
  // box. Keys for windows nested further are dispatched as usual.
  if (krMsg.hwnd != hDlg && GetParent(krMsg.hwnd) != hDlg && GetParent(GetParent(krMsg.hwnd)) != hDlg) return false;
  return HandleDialogKey(hDlg, krMsg.wParam);
}

LRESULT DialogWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // The robot's keys take the same path as typed ones and are answered before the dialog procedure
  // is asked: 1 if the key was used, else 0.
  if (uMsg == uidialogs::kMsgRobotKey) return HandleDialogKey(hwnd, wParam) ? 1 : 0;
  // Messages that arrive while CreateWindowExW is still running find no state yet and fall through
  // to DefDlgProcW.
  std::shared_ptr<DialogState> sp = DialogOf(hwnd);
  if (sp && sp->pfnProc != nullptr) {
    const INT_PTR n = sp->pfnProc(hwnd, uMsg, wParam, lParam);
    // A nonzero answer only says "handled"; the sender receives what the procedure stored under
    // DWLP_MSGRESULT. If it stores 5 and returns TRUE, SendMessageW gives 5. WM_INITDIALOG is the
    // exception: its own answer goes back, as CreateDialogWindow uses it to decide on the focus.
    if (n != 0) return uMsg == WM_INITDIALOG ? n : sp->lMsgResult;
  }
  return DefDlgProcW(hwnd, uMsg, wParam, lParam);
}

void RegisterDialogClass() {
  static std::once_flag s_once;
  // Runs before each dialog is created, but registers only once; threads that arrive during the
  // first call wait until the classes exist.
  std::call_once(s_once, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = DialogWindowProc;
    wc.lpszClassName = u"#32770";
    RegisterClassExW(&wc);
    uidialogs::RegisterControlClasses();
  });
}

}  // namespace

namespace uidialogs {

void EnsureSystemClasses() {
  RegisterDialogClass();
  RegisterTabControlClass();
}

std::shared_ptr<ControlState> ControlOf(HWND hwnd) {
  DialogTables& t = Tables();
  std::lock_guard<std::mutex> guard(t.mutex);
  auto it = t.mapControls.find(hwnd);
  return it == t.mapControls.end() ? nullptr : it->second;
}

void SetControl(HWND hwnd, std::shared_ptr<ControlState> sp) {
  DialogTables& t = Tables();
  std::lock_guard<std::mutex> guard(t.mutex);
  t.mapControls[hwnd] = std::move(sp);
}

void ForgetControl(HWND hwnd) {
  DialogTables& t = Tables();
  std::lock_guard<std::mutex> guard(t.mutex);
  t.mapControls.erase(hwnd);
  // Focus entries that name the control are cleared as well, so GetFocus does not answer a handle
  // that is gone. No focus message is sent for this.
  for (auto& kv : t.mapFocus)
    if (kv.second == hwnd) kv.second = nullptr;
}

HWND MoveThreadFocus(DWORD dwThreadId, HWND hWnd) {
  DialogTables& t = Tables();
  HWND hPrevious = nullptr;
  {
    std::lock_guard<std::mutex> guard(t.mutex);
    HWND& rFocus = t.mapFocus[dwThreadId];
    hPrevious = rFocus;
    // Setting the focus where it already is sends no messages.
    if (hPrevious == hWnd) return hPrevious;
    rFocus = hWnd;
  }
  // The window losing the focus already sees the new one; the window taking
  // it hears so only if the focus was not moved on meanwhile.
  if (hPrevious != nullptr && IsWindow(hPrevious))
    SendMessageW(hPrevious, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  // The lock was released for WM_KILLFOCUS because its handler may call SetFocus, so the entry
  // must be read again. Say A has the focus and B is to get it, but A's handler sets it to C: the
  // nested call records C and tells C, and back here the entry is no longer B, so B gets no
  // WM_SETFOCUS.
  bool fStillThere = false;
  {
    std::lock_guard<std::mutex> guard(t.mutex);
    fStillThere = hWnd != nullptr && t.mapFocus[dwThreadId] == hWnd;
  }
  if (fStillThere && IsWindow(hWnd)) SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(hPrevious), 0);
  return hPrevious;
}

bool HasThreadFocus(HWND hWnd) {
  std::shared_ptr<Window> sp = WindowManager::Get().FindWindow(hWnd);
  if (!sp) return false;
  DialogTables& t = Tables();
  std::lock_guard<std::mutex> guard(t.mutex);
  // Looks under the thread that owns the window, not the calling one as GetFocus does, so the
  // answer is the same from whichever thread asks.
  auto it = t.mapFocus.find(sp->GetThreadId());
  return it != t.mapFocus.end() && it->second == hWnd;
}

void Notify(HWND hwndControl, WORD wCode) {
  const HWND hParent = GetParent(hwndControl);
  if (hParent == nullptr) return;
  // The id is in the low word and the code in the high word: id 1001 with code 2 gives 0x000203E9.
  // The message is sent, not posted, so the parent has dealt with it on return.
  SendMessageW(hParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwndControl), wCode), reinterpret_cast<LPARAM>(hwndControl));
}

HWND CreateDialogWindow(const DialogTemplate& krTemplate, HINSTANCE hInstance, HWND hwndParent, DLGPROC pfnProc,
                        LPARAM lInitParam, bool fChild, int x, int y) {
  RegisterDialogClass();
  RECT rc = UnitsToPixels(krTemplate.rcUnits);
  // A child dialog takes only its size from the template; the caller gives the place. A box of 200
  // x 100 pixels at x 10, y 30 becomes (10, 30, 210, 130).
  if (fChild) rc = RECT{x, y, x + (rc.right - rc.left), y + (rc.bottom - rc.top)};
  auto spState = std::make_shared<DialogState>();
  spState->pfnProc = pfnProc;
  // fChild, not the template, decides between child and pop-up. WS_VISIBLE is taken out so that
  // the dialog stays hidden while its controls are made and WM_INITDIALOG runs; showing it is left
  // to the caller.
  const DWORD dwStyle = (krTemplate.dwStyle & ~(WS_VISIBLE | WS_CHILD | WS_POPUP)) | (fChild ? WS_CHILD : WS_POPUP);
  // The state is found by handle from the first message on; handles are
  // never reused, so it is listed right after the window exists.
  HWND hDlg = CreateWindowExW(krTemplate.dwExStyle, u"#32770", krTemplate.strCaption.c_str(), dwStyle, rc.left,
                              rc.top, rc.right - rc.left, rc.bottom - rc.top, hwndParent, nullptr, hInstance, nullptr);
  if (hDlg == nullptr) return nullptr;
  {
    DialogTables& t = Tables();
    std::lock_guard<std::mutex> guard(t.mutex);
    t.mapDialogs[hDlg] = spState;
  }
  for (const ControlTemplate& ct : krTemplate.vControls) {
    const RECT rcc = UnitsToPixels(ct.rcUnits);
    const std::u16string strClass = ct.strClass;
    // For a child window the menu argument carries the control id. Going through UINT keeps an id
    // of -1 as 0xFFFFFFFF, without sign extension to 64 bits.
    HWND h = CreateWindowExW(0, strClass.c_str(), ct.strText.c_str(), (ct.dwStyle & ~WS_POPUP) | WS_CHILD, rcc.left,
                             rcc.top, rcc.right - rcc.left, rcc.bottom - rcc.top, hDlg,
                             reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(ct.id))), hInstance,
                             nullptr);
    // One control that cannot be made undoes the whole dialog. The error is set last, so that the
    // cleanup calls cannot replace it.
    if (h == nullptr) {
      DestroyWindow(hDlg);
      ForgetDialog(hDlg);
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
  }
  HWND hFocus = FirstTabStop(hDlg);
  // Sent only when all controls exist, so the procedure can fill them in. A nonzero answer accepts
  // the proposed focus; zero means the procedure has set its own. A child dialog never takes the
  // focus here.
  if (DialogWindowProc(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(hFocus), lInitParam) != 0 && hFocus != nullptr &&
      !fChild)
    SetFocus(hFocus);
  return hDlg;
}

void ForgetDialog(HWND hDlg) {
  DialogTables& t = Tables();
  std::lock_guard<std::mutex> guard(t.mutex);
  t.mapDialogs.erase(hDlg);
}

bool IsInteractive() {
  DialogTables& t = Tables();
  std::lock_guard<std::mutex> guard(t.mutex);
  return t.fInteractive;
}

void SetInteractive(bool f) {
  DialogTables& t = Tables();
  std::lock_guard<std::mutex> guard(t.mutex);
  t.fInteractive = f;
}


INT_PTR RunModalDialog(const DialogTemplate& krTemplate, HINSTANCE hInstance, HWND hWndParent, DLGPROC lpDialogFunc,
                       LPARAM dwInitParam, UINT uTemplateId) {
  HWND hDlg = CreateDialogWindow(krTemplate, hInstance, hWndParent, lpDialogFunc, dwInitParam, false, 0, 0);
  if (hDlg == nullptr) return -1;
  // Keeps the end flag and the result readable through the whole loop, whatever happens to the
  // window or its table entry.
  std::shared_ptr<DialogState> spState = DialogOf(hDlg);
  ShowWindow(hDlg, SW_SHOW);
  DialogShown(hDlg, uTemplateId);
  MSG msg{};
  bool fQuit = false;
  int nQuitCode = 0;
  // If EndDialog was already called during WM_INITDIALOG, the body never runs. Otherwise the flag
  // is looked at only between messages, so ending the dialog also takes a message to wake
  // GetMessageW.
  while (!spState->fEnded.load()) {
    const BOOL f = GetMessageW(&msg, nullptr, 0, 0);
    if (f == -1) break;
    // GetMessageW has used up the quit message, so its code is kept and posted again once the
    // dialog is gone.
    if (f == FALSE) {
      fQuit = true;
      nQuitCode = static_cast<int>(msg.wParam);
      break;
    }
    // Must come before TranslateMessage, or a Tab or Enter used here would also produce a
    // character message.
    if (IsDialogKeyMessage(hDlg, msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DialogClosed(hDlg);
  // A loop left by a quit message or an error, without EndDialog, gives 0; -1 is kept for a dialog
  // that could not be created.
  const INT_PTR nResult = spState->fEnded.load() ? spState->nResult.load() : 0;
  // The window goes first: messages sent during its destruction still find the state and so reach
  // the dialog procedure.
  DestroyWindow(hDlg);
  ForgetDialog(hDlg);
  if (fQuit) PostQuitMessage(nQuitCode);  // the application's loop ends too
  return nResult;
}
}  // namespace uidialogs

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  // Only the structure's size is checked; which classes the caller wants makes no difference.
  if (picce == nullptr || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  RegisterDialogClass();
  return TRUE;
}

INT_PTR DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  if (!uidialogs::IsInteractive()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  HRSRC hRes = FindResourceW(hInstance, lpTemplateName, MAKEINTRESOURCEW(RT_DIALOG_ID));
  if (hRes == nullptr) return -1;
  HGLOBAL hData = LoadResource(hInstance, hRes);
  const void* pv = hData != nullptr ? LockResource(hData) : nullptr;
  uidialogs::DialogTemplate tmpl;
  if (pv == nullptr ||
      !uidialogs::ParseDialogTemplate(static_cast<const uint8_t*>(pv), SizeofResource(hInstance, hRes), tmpl)) {
    SetLastError(ERROR_INVALID_DATA);
    return -1;
  }
  // A template named by text has no number, so its id is passed on as 0.
  return uidialogs::RunModalDialog(tmpl, hInstance, hWndParent, lpDialogFunc, dwInitParam,
                                   IS_INTRESOURCE(lpTemplateName)
                                       ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpTemplateName))
                                       : 0);
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
  std::shared_ptr<DialogState> sp = DialogOf(hDlg);
  if (!sp) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The result is stored before the flag, so a loop that sees the flag also finds the result. The
  // window is only hidden here; RunModalDialog destroys it after leaving the loop.
  sp->nResult = nResult;
  sp->fEnded = true;
  ShowWindow(hDlg, SW_HIDE);
  PostMessageW(hDlg, WM_NULL, 0, 0);  // wakes the modal loop
  return TRUE;
}

LRESULT DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    // Closing does not destroy the window: the dialog procedure gets the Cancel command and
    // decides whether to end the dialog.
    case WM_CLOSE:
      // The close box is Cancel.
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
      return 0;
    // The state entry is not dropped here; ForgetDialog does that after DestroyWindow returns.
    case WM_NCDESTROY:
      return 0;
    case WM_NEXTDLGCTL:
      MoveToDialogControl(hDlg, wParam, lParam);
      return 0;
    default:
      return DefWindowProcW(hDlg, Msg, wParam, lParam);
  }
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) {
  if (lpRect == nullptr || !DialogOf(hDlg)) {
    SetLastError(lpRect == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const std::shared_ptr<DialogState> kspState = DialogOf(hDlg);
  // Integer arithmetic drops fractions. With units of 6 x 13, a right edge of 50 gives 50 * 6 / 4
  // = 75 and a bottom of 14 gives 14 * 13 / 8 = 22 (from 22.75).
  const LONG klX = kspState->iBaseUnitX.load(), klY = kspState->iBaseUnitY.load();
  const RECT krc = *lpRect;
  *lpRect = RECT{krc.left * klX / 4, krc.top * klY / 8, krc.right * klX / 4, krc.bottom * klY / 8};
  return TRUE;
}

bool plat::SetDialogBaseUnits(HWND hDlg, int iBaseUnitX, int iBaseUnitY) {
  const std::shared_ptr<DialogState> kspState = DialogOf(hDlg);
  if (!kspState || iBaseUnitX <= 0 || iBaseUnitY <= 0) return false;
  // Affects later MapDialogRect calls only; controls that already exist keep their pixel sizes.
  kspState->iBaseUnitX = iBaseUnitX;
  kspState->iBaseUnitY = iBaseUnitY;
  return true;
}

UINT GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  // Emptied before the lookup, so the caller has a terminated string even when the item does not
  // exist.
  if (lpString != nullptr && cchMax > 0) lpString[0] = u'\0';
  HWND h = GetDlgItem(hDlg, nIDDlgItem);
  if (h == nullptr || lpString == nullptr || cchMax <= 0) return 0;
  return static_cast<UINT>(GetWindowTextW(h, lpString, cchMax));
}

BOOL SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  HWND h = GetDlgItem(hDlg, nIDDlgItem);
  return h != nullptr && SetWindowTextW(h, lpString != nullptr ? lpString : u"") ? TRUE : FALSE;
}

LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND h = GetDlgItem(hDlg, nIDDlgItem);
  // A missing item gives 0, which looks the same as a control that answers 0.
  return h != nullptr ? SendMessageW(h, Msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND h = GetDlgItem(hDlg, nIDButton);
  if (h == nullptr) return FALSE;
  SendMessageW(h, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  HWND h = GetDlgItem(hDlg, nIDButton);
  return h != nullptr ? static_cast<UINT>(SendMessageW(h, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  bool fAny = false;
  // Ids without a control are skipped, and one control found is enough for TRUE. For 10 to 12 with
  // 11 to check, 10 and 12 are cleared and 11 is set; an id outside the range leaves them all
  // cleared.
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
    HWND h = GetDlgItem(hDlg, id);
    if (h == nullptr) continue;
    fAny = true;
    SendMessageW(h, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return fAny ? TRUE : FALSE;
}

BOOL GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi) {
  std::shared_ptr<uidialogs::ControlState> sp = uidialogs::ControlOf(hwndCombo);
  if (pcbi == nullptr || pcbi->cbSize != sizeof(COMBOBOXINFO) || !sp || sp->eKind != uidialogs::ControlKind::ComboBox) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT rc{};
  GetClientRect(hwndCombo, &rc);
  pcbi->rcItem = rc;
  // The drop-down button takes the right 16 pixels: in a client area 120 wide it spans 104 to 120.
  pcbi->rcButton = RECT{rc.right - 16, rc.top, rc.right, rc.bottom};
  pcbi->stateButton = 0;
  pcbi->hwndCombo = hwndCombo;
  // A combo box without an edit stands for its own item.
  pcbi->hwndItem = sp->hwndEdit != nullptr ? sp->hwndEdit : hwndCombo;
  pcbi->hwndList = nullptr;  // the list drops down only for the robot, without a window
  return TRUE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  std::shared_ptr<Window> sp = WindowManager::Get().FindWindow(hWnd);
  if (!sp) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const DWORD dw = sp->GetStyle();
  WindowManager::Get().SetStyle(hWnd, bEnable ? dw & ~WS_DISABLED : dw | WS_DISABLED);
  // WM_ENABLE is sent only if the state really changes, and after the style is set, so the handler
  // sees the new state. The return value tells whether the window was disabled before, not whether
  // the call worked.
  if (((dw & WS_DISABLED) == 0) != (bEnable != FALSE)) SendMessageW(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return (dw & WS_DISABLED) != 0 ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd) {
  std::shared_ptr<Window> sp = WindowManager::Get().FindWindow(hWnd);
  return sp && (sp->GetStyle() & WS_DISABLED) == 0 ? TRUE : FALSE;
}

HWND SetFocus(HWND hWnd) {
  // Null is allowed and takes the focus away from the calling thread.
  std::shared_ptr<Window> spWindow = hWnd != nullptr ? WindowManager::Get().FindWindow(hWnd) : nullptr;
  if (hWnd != nullptr && !spWindow) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The focus belongs to the thread of the window that takes it (the robot
  // moves it from the test's thread as the user's input would).
  return uidialogs::MoveThreadFocus(spWindow ? spWindow->GetThreadId() : GetCurrentThreadId(), hWnd);
}

HWND GetFocus() {
  DialogTables& t = Tables();
  std::lock_guard<std::mutex> guard(t.mutex);
  auto it = t.mapFocus.find(GetCurrentThreadId());
  return it == t.mapFocus.end() ? nullptr : it->second;
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  std::shared_ptr<Window> sp = WindowManager::Get().FindWindow(hWnd);
  if (!sp) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (nIndex) {
    case GWLP_WNDPROC:
      // A null window procedure is refused and ends in ERROR_INVALID_INDEX below; the old one
      // stays.
      if (dwNewLong == 0) break;
      return reinterpret_cast<LONG_PTR>(sp->ExchangeWindowProc(reinterpret_cast<WNDPROC>(dwNewLong)));
    case GWLP_USERDATA:
      return sp->m_lUserData.exchange(dwNewLong);
    case GWL_STYLE: {
      const DWORD dw = sp->GetStyle();
      WindowManager::Get().SetStyle(hWnd, static_cast<DWORD>(dwNewLong));
      return static_cast<LONG_PTR>(dw);
    }
    case GWL_EXSTYLE: {
      const DWORD dw = sp->GetExStyle();
      WindowManager::Get().SetExStyle(hWnd, static_cast<DWORD>(dwNewLong));
      return static_cast<LONG_PTR>(dw);
    }
    default:
      // The DWLP indices are valid for dialogs alone; other windows go on to the error.
      if (std::shared_ptr<DialogState> spDlg = DialogOf(hWnd)) {
        DialogTables& t = Tables();
        std::lock_guard<std::mutex> guard(t.mutex);
        LONG_PTR* p = nIndex == DWLP_MSGRESULT ? &spDlg->lMsgResult
                      : nIndex == DWLP_USER    ? &spDlg->lUser
                                               : nullptr;
        if (p != nullptr) return std::exchange(*p, dwNewLong);
        // DialogWindowProc reads the procedure anew for each message, so the new one takes effect
        // with the next message.
        if (nIndex == DWLP_DLGPROC && dwNewLong != 0)
          return reinterpret_cast<LONG_PTR>(std::exchange(spDlg->pfnProc, reinterpret_cast<DLGPROC>(dwNewLong)));
      }
      break;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex) {
  std::shared_ptr<Window> sp = WindowManager::Get().FindWindow(hWnd);
  if (!sp) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (nIndex) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(sp->GetWindowProc());
    case GWLP_USERDATA:
      return sp->m_lUserData.load();
    case GWLP_ID:
      return static_cast<LONG_PTR>(reinterpret_cast<ULONG_PTR>(sp->GetMenu()));
    case GWL_STYLE:
    case GWL_EXSTYLE:
      // Going through DWORD stops sign extension: a style with WS_POPUP set gives 0x80000000 and
      // not 0xFFFFFFFF80000000.
      return static_cast<LONG_PTR>(static_cast<DWORD>(GetWindowLongW(hWnd, nIndex)));
    default:
      if (std::shared_ptr<DialogState> spDlg = DialogOf(hWnd)) {
        DialogTables& t = Tables();
        std::lock_guard<std::mutex> guard(t.mutex);
        if (nIndex == DWLP_MSGRESULT) return spDlg->lMsgResult;
        if (nIndex == DWLP_USER) return spDlg->lUser;
        if (nIndex == DWLP_DLGPROC) return reinterpret_cast<LONG_PTR>(spDlg->pfnProc);
      }
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  // Pointer-sized values do not fit in a LONG, so only the two style indices are accepted.
  if (nIndex != GWL_STYLE && nIndex != GWL_EXSTYLE) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return static_cast<LONG>(SetWindowLongPtrW(hWnd, nIndex, static_cast<LONG_PTR>(static_cast<DWORD>(dwNewLong))));
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL) {
  if (nWidth < 0 || nHeight < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The far edges are added in 64 bits and capped: X 2147483000 with width 1000 would be
  // 2147484000 and becomes 2147483647 instead of overflowing.
  const RECT rc{X, Y, static_cast<LONG>(std::min<LONGLONG>(LONGLONG{X} + nWidth, INT32_MAX)),
                static_cast<LONG>(std::min<LONGLONG>(LONGLONG{Y} + nHeight, INT32_MAX))};
  RECT rcOld{};
  // Must be read before SetPlacement, which replaces the old size that is compared below.
  const bool kfKnown = GetWindowRect(hWnd, &rcOld) != FALSE;
  if (!WindowManager::Get().SetPlacement(hWnd, rc)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A new size is told to the window, which lays its children out anew.
  if (kfKnown && (rcOld.right - rcOld.left != rc.right - rc.left || rcOld.bottom - rcOld.top != rc.bottom - rc.top)) {
    // WM_SIZE carries the client size, not the outer one. A move that keeps the size sends
    // nothing.
    RECT rcClient{};
    GetClientRect(hWnd, &rcClient);
    SendMessageW(hWnd, WM_SIZE, 0 /* SIZE_RESTORED */, MAKELPARAM(rcClient.right, rcClient.bottom));
  }
  return TRUE;
}

LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return lpPrevWndFunc != nullptr ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

BOOL Beep(DWORD dwFreq, DWORD dwDuration) {
  if (dwFreq < 37 || dwFreq > 32767) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DialogTables& t = Tables();
  std::lock_guard<std::mutex> guard(t.mutex);
  t.vBeeps.emplace_back(dwFreq, dwDuration);
  return TRUE;
}

BOOL MessageBeep(UINT uType) {
  DialogTables& t = Tables();
  std::lock_guard<std::mutex> guard(t.mutex);
  t.vBeeps.emplace_back(0, uType);
  return TRUE;
}

std::vector<plat::RecordedBeep> plat::TakeRecordedBeeps() {
  DialogTables& t = Tables();
  std::lock_guard<std::mutex> guard(t.mutex);
  // Copied and cleared under one lock, so a beep from another thread lands either in this result
  // or in the next one, never in both or neither.
  std::vector<RecordedBeep> v;
  for (const auto& kv : t.vBeeps) v.push_back(RecordedBeep{kv.first, kv.second});
  t.vBeeps.clear();
  return v;
}
