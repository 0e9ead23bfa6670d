/*
 * Modeless dialogs, accelerator tables, file drops and simulated list and key input are built here
 * on the window layer. A dialog made by CreateDialogParamW sends its messages through
 * ModelessProc, which finds the program's procedure in a shared table and drops it at
 * WM_NCDESTROY. The key helpers post their input and then a numbered marker, and sleep until the
 * program's message loop reaches that marker. They must therefore run on another thread than that
 * loop, or the wait lasts until its time limit.
 */
#include "UiModeless.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "DialogInternals.h"
#include "PlatformResources.h"
#include "UiDesktop.h"
#include "UiWindows.h"
#include "Window.h"
#include "WindowManager.h"

// (Named to sort last among this library's sources, so that the unity
// batches before it stay as they are.)
namespace {

constexpr UINT kMsgRobotKeyTaken = 0x03F8;  // lParam: the press's number

// One mutex guards both maps and the counter; cv is signalled when a press is marked as taken.
struct ModelessTables {
  std::mutex mutex;
  std::condition_variable cv;
  std::unordered_map<HWND, DLGPROC> mapProcs;
  std::map<LPARAM, bool> mapPresses;  // taken yet
  // Each press gets a fresh number, so a marker that arrives after its waiter gave up cannot be
  // mistaken for a later press.
  LPARAM lNextPress = 1;
};

ModelessTables& Modeless() {
  static ModelessTables* s_p = new ModelessTables;  // outlives every window
  return *s_p;
}

// The procedure of the dialog now being created on this thread. Messages sent during creation
// arrive before CreateDialogParamW knows the handle, and ModelessProc binds them with this. Being
// per thread, it keeps dialogs created in parallel apart.
thread_local DLGPROC t_pfnCreating = nullptr;

struct Accelerator {
  BYTE fVirt;
  WORD wKey;
  WORD wCmd;
};

// An HDROP is a pointer to one of these on the heap.
struct DropData {
  std::vector<std::u16string> vFiles;
};

// Climbs from h through its parents. The dialog itself counts as a match, and a null h gives
// false.
bool IsOfDialog(HWND hDlg, HWND h) {
  for (HWND p = h; p != nullptr; p = GetParent(p))
    if (p == hDlg) return true;
  return false;
}

// The robot's key has been taken by the program's loop: Ctrl goes up.
bool TakeRobotKey(const MSG& krMsg) {
  if (krMsg.message != kMsgRobotKeyTaken) return false;
  ModelessTables& t = Modeless();
  // Ctrl is released before the waiter is woken, so a following press does not start with it still
  // down.
  plat::SetKeyDownForTesting(VK_CONTROL, false);
  {
    std::lock_guard<std::mutex> guard(t.mutex);
    auto it = t.mapPresses.find(krMsg.lParam);
    // Looked up with find, because the waiter may have timed out and erased its number; indexing
    // would put it back for good.
    if (it != t.mapPresses.end()) it->second = true;
  }
  t.cv.notify_all();
  return true;
}

INT_PTR ModelessProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  ModelessTables& t = Modeless();
  DLGPROC pfn = nullptr;
  {
    std::lock_guard<std::mutex> guard(t.mutex);
    auto it = t.mapProcs.find(hDlg);
    // The first message for a handle not yet known ties it to the procedure being created.
    if (it == t.mapProcs.end() && t_pfnCreating != nullptr) it = t.mapProcs.emplace(hDlg, t_pfnCreating).first;
    if (it != t.mapProcs.end()) pfn = it->second;
  }
  // Reached when the program's loop dispatches the marker without IsDialogMessageW. The program's
  // procedure does not get to see it.
  if (uMsg == kMsgRobotKeyTaken) {
    MSG msg{hDlg, uMsg, wParam, lParam, 0, {}, 0};
    TakeRobotKey(msg);
    return TRUE;
  }
  // Called with the mutex released, since the procedure may create or destroy dialogs and so come
  // back into this function.
  const INT_PTR n = pfn != nullptr ? pfn(hDlg, uMsg, wParam, lParam) : 0;
  if (uMsg == WM_NCDESTROY) {
    uidialogs::DialogClosed(hDlg);
    uidialogs::ForgetDialog(hDlg);
    std::lock_guard<std::mutex> guard(t.mutex);
    // Removed only after the program has seen WM_NCDESTROY. A stale record would win over a new
    // dialog with the same handle, as emplace does not overwrite.
    t.mapProcs.erase(hDlg);
  }
  return n;
}

// Reads text lines of four tab-separated fields: ACCEL, key, flags, command. With tabs between the
// fields, ACCEL 83 VIRTKEY|CONTROL 1001 gives wKey 83, both flag bits and wCmd 1001. Blank lines
// and those starting with # are passed over. A malformed line, or a table without entries, fails
// the whole parse.
bool ParseAccelerators(const uint8_t* pb, size_t cb, std::vector<Accelerator>& rv) {
  std::string str(reinterpret_cast<const char*>(pb), cb);
  size_t i = 0;
  while (i <= str.size()) {
    size_t e = str.find('\n', i);
    if (e == std::string::npos) e = str.size();
    std::string line = str.substr(i, e - i);
    i = e + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> v;
    size_t s = 0;
    // k runs one past the last character so that the end of the line closes the final field. Empty
    // fields are kept and count towards the four.
    for (size_t k = 0; k <= line.size(); ++k)
      if (k == line.size() || line[k] == '\t') {
        v.push_back(line.substr(s, k - s));
        s = k + 1;
      }
    if (v.size() != 4 || v[0] != "ACCEL" || v[1].empty() || v[3].empty()) return false;
    Accelerator a{0, 0, 0};
    // A lone character that is not a digit stands for its own code, so A gives 65. A lone digit is
    // read as a number: 5 gives 5, not the code of the character.
    if (v[1].size() == 1 && !(v[1][0] >= '0' && v[1][0] <= '9')) {
      a.wKey = static_cast<WORD>(static_cast<unsigned char>(v[1][0]));
    } else {
      unsigned long ul = 0;
      for (char c : v[1]) {
        // Testing ul before the multiplication caps it at 65535 * 10 + 9 = 655359, so a long run
        // of digits cannot overflow. The exact limit is applied after the loop.
        if (c < '0' || c > '9' || ul > 0xFFFF) return false;
        ul = ul * 10 + static_cast<unsigned long>(c - '0');
      }
      if (ul > 0xFF) return false;
      a.wKey = static_cast<WORD>(ul);
    }
    if (v[2] != "0") {
      size_t f = 0;
      while (f <= v[2].size()) {
        size_t g = v[2].find('|', f);
        if (g == std::string::npos) g = v[2].size();
        const std::string kFlag = v[2].substr(f, g - f);
        f = g + 1;
        if (kFlag == "VIRTKEY") a.fVirt |= FVIRTKEY;
        else if (kFlag == "CONTROL") a.fVirt |= FCONTROL;
        else if (kFlag == "SHIFT") a.fVirt |= FSHIFT;
        else if (kFlag == "ALT") a.fVirt |= FALT;
        else return false;
      }
    }
    unsigned long ulCmd = 0;
    for (char c : v[3]) {
      if (c < '0' || c > '9' || ulCmd > 0xFFFF) return false;
      ulCmd = ulCmd * 10 + static_cast<unsigned long>(c - '0');
    }
    if (ulCmd > 0xFFFF) return false;
    a.wCmd = static_cast<WORD>(ulCmd);
    rv.push_back(a);
  }
  return !rv.empty();
}

void SendListNotify(HWND hList, UINT uCode, int iItem, int iSubItem) {
  const HWND hParent = GetParent(hList);
  if (hParent == nullptr) return;
  // The record can live on the stack because SendMessageW returns only after the parent has
  // handled it.
  NMITEMACTIVATE nm{};
  nm.hdr.hwndFrom = hList;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hList));
  nm.hdr.code = uCode;
  nm.iItem = iItem;
  nm.iSubItem = iSubItem;
  SendMessageW(hParent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

}  // namespace

HWND CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  HRSRC hRes = FindResourceW(hInstance, lpTemplateName, MAKEINTRESOURCEW(RT_DIALOG_ID));
  if (hRes == nullptr) return nullptr;
  HGLOBAL hData = LoadResource(hInstance, hRes);
  const void* pv = hData != nullptr ? LockResource(hData) : nullptr;
  uidialogs::DialogTemplate tmpl;
  if (pv == nullptr ||
      !uidialogs::ParseDialogTemplate(static_cast<const uint8_t*>(pv), SizeofResource(hInstance, hRes), tmpl)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // Saved and put back because the dialog's own start-up code may create another dialog on this
  // thread before this call returns.
  const DLGPROC pfnSaved = t_pfnCreating;
  t_pfnCreating = lpDialogFunc;
  HWND hDlg = uidialogs::CreateDialogWindow(tmpl, hInstance, hWndParent, ModelessProc, dwInitParam, false, 0, 0);
  t_pfnCreating = pfnSaved;
  if (hDlg == nullptr) return nullptr;
  {
    ModelessTables& t = Modeless();
    std::lock_guard<std::mutex> guard(t.mutex);
    // Does nothing if a message during creation has already bound the handle; otherwise the
    // procedure is recorded here.
    t.mapProcs.emplace(hDlg, lpDialogFunc);
  }
  if ((tmpl.dwStyle & WS_VISIBLE) != 0) ShowWindow(hDlg, SW_SHOW);
  // A template named by a string has no number to report, so 0 is passed.
  if (uidialogs::IsInteractive())
    uidialogs::DialogShown(hDlg, IS_INTRESOURCE(lpTemplateName)
                                     ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpTemplateName))
                                     : 0);
  return hDlg;
}

// TRUE means the message has been dealt with, dispatch included, so the caller's loop must not
// dispatch it again. Messages for windows outside the dialog give FALSE and stay with the caller.
BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
  if (hDlg == nullptr || lpMsg == nullptr || !IsOfDialog(hDlg, lpMsg->hwnd)) return FALSE;
  if (TakeRobotKey(*lpMsg)) return TRUE;
  // Escape and Return go to the dialog whichever control inside it had the key, and that control
  // does not receive them.
  if (lpMsg->message == WM_KEYDOWN && (lpMsg->wParam == VK_ESCAPE || lpMsg->wParam == VK_RETURN)) {
    SendMessageW(hDlg, uidialogs::kMsgRobotKey, lpMsg->wParam, 0);
    return TRUE;
  }
  TranslateMessage(lpMsg);
  DispatchMessageW(lpMsg);
  return TRUE;
}

HACCEL LoadAcceleratorsW(HINSTANCE hInstance, LPCWSTR lpTableName) {
  HRSRC hRes = FindResourceW(hInstance, lpTableName, MAKEINTRESOURCEW(RT_ACCELERATOR_ID));
  if (hRes == nullptr) return nullptr;
  HGLOBAL hData = LoadResource(hInstance, hRes);
  const void* pv = hData != nullptr ? LockResource(hData) : nullptr;
  // The returned handle is this vector's address, so it has to be released through
  // DestroyAcceleratorTable.
  auto* pv2 = new std::vector<Accelerator>;
  if (pv == nullptr || !ParseAccelerators(static_cast<const uint8_t*>(pv), SizeofResource(hInstance, hRes), *pv2)) {
    delete pv2;
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return reinterpret_cast<HACCEL>(pv2);
}

int TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
  if (hWnd == nullptr || hAccTable == nullptr || lpMsg == nullptr) return 0;
  if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN) return 0;
  const auto* kpv = reinterpret_cast<const std::vector<Accelerator>*>(hAccTable);
  // GetKeyState sets the high bit while a key is down, which makes the result negative.
  const bool kfCtrl = GetKeyState(VK_CONTROL) < 0;
  const bool kfShift = GetKeyState(VK_SHIFT) < 0;
  const bool kfAlt = GetKeyState(VK_MENU) < 0;
  for (const Accelerator& ka : *kpv) {
    if ((ka.fVirt & FVIRTKEY) == 0 || ka.wKey != lpMsg->wParam) continue;
    // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S, which
    // leaves room for an entry of its own.
    if (((ka.fVirt & FCONTROL) != 0) != kfCtrl || ((ka.fVirt & FSHIFT) != 0) != kfShift ||
        ((ka.fVirt & FALT) != 0) != kfAlt)
      continue;
    // The 1 in the high word marks the command as coming from an accelerator; a menu sends 0
    // there.
    SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(ka.wCmd, 1), 0);
    return 1;
  }
  return 0;
}

BOOL DestroyAcceleratorTable(HACCEL hAccel) {
  delete reinterpret_cast<std::vector<Accelerator>*>(hAccel);
  return hAccel != nullptr;
}

void DragAcceptFiles(HWND hWnd, BOOL fAccept) {
  const DWORD kdw = static_cast<DWORD>(GetWindowLongW(hWnd, GWL_EXSTYLE));
  // Only the one style bit changes. plat::DropFiles reads the same bit to decide whether the
  // window takes drops.
  SetWindowLongW(hWnd, GWL_EXSTYLE, static_cast<LONG>(fAccept ? (kdw | WS_EX_ACCEPTFILES) : (kdw & ~WS_EX_ACCEPTFILES)));
}

// Index 0xFFFFFFFF asks for the number of files. Without a buffer the length is returned,
// terminator not counted. With cch 5, a ten-character path yields four characters and a
// terminator, and returns 4.
UINT DragQueryFileW(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch) {
  const auto* kp = reinterpret_cast<const DropData*>(hDrop);
  if (kp == nullptr) return 0;
  if (iFile == 0xFFFFFFFFu) return static_cast<UINT>(kp->vFiles.size());
  if (iFile >= kp->vFiles.size()) return 0;
  const std::u16string& krs = kp->vFiles[iFile];
  if (lpszFile == nullptr || cch == 0) return static_cast<UINT>(krs.size());
  const size_t n = std::min<size_t>(krs.size(), cch - 1);
  std::memcpy(lpszFile, krs.data(), n * sizeof(char16_t));
  lpszFile[n] = 0;
  return static_cast<UINT>(n);
}

void DragFinish(HDROP hDrop) { delete reinterpret_cast<DropData*>(hDrop); }

bool plat::DropFiles(HWND hWnd, const std::vector<std::u16string>& krvFiles) {
  if ((static_cast<DWORD>(GetWindowLongW(hWnd, GWL_EXSTYLE)) & WS_EX_ACCEPTFILES) == 0) return false;
  auto* p = new DropData{krvFiles};
  // The receiver finishes the drop (DragFinish), as the platform asks.
  SendMessageW(hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(p), 0);
  return true;
}

// Index -1 addresses all rows, so the first message clears the old selection and the loop then
// sets the given rows. An empty list of rows just clears.
void plat::SelectListRows(HWND hList, const std::vector<int>& krvRows) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = 0;
  SendMessageW(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  for (int i : krvRows) {
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
}

void plat::DoubleClickListRow(HWND hList, int iRow) {
  // A negative row stands for a double-click beside the rows: the selection stays and the parent
  // is told -1.
  if (iRow >= 0) SelectListRows(hList, {iRow});
  const HWND hParent = GetParent(hList);
  if (hParent == nullptr) return;
  // The record outlives the post: one of a ring far longer than any queue a
  // test leaves behind.
  static NMITEMACTIVATE s_aRecords[64];
  static std::atomic<unsigned> s_uNext{0};
  // The atomic counter gives callers on different threads different slots. A slot is used again
  // after 64 posts, by which time its earlier message must have been handled.
  NMITEMACTIVATE& r = s_aRecords[s_uNext++ % 64];
  r = NMITEMACTIVATE{};
  r.hdr.hwndFrom = hList;
  r.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hList));
  r.hdr.code = NM_DBLCLK;
  r.iItem = iRow;
  PostMessageW(hParent, WM_NOTIFY, r.hdr.idFrom, reinterpret_cast<LPARAM>(&r));
}

void plat::ClickListColumn(HWND hList, int iColumn) { SendListNotify(hList, LVN_COLUMNCLICK, -1, iColumn); }

namespace {
void PostAndWait(HWND hTop, const std::function<void()>& krPost) {
  ModelessTables& t = Modeless();
  LPARAM lPress = 0;
  {
    std::lock_guard<std::mutex> guard(t.mutex);
    lPress = t.lNextPress++;
    // Registered before anything is posted, so the marker cannot arrive while its number is still
    // unknown.
    t.mapPresses[lPress] = false;
  }
  if (krPost) krPost();
  // Posted last: messages leave the queue in order, so once the marker is taken the ones krPost
  // put in that queue have been taken too.
  PostMessageW(hTop, kMsgRobotKeyTaken, 0, lPress);
  std::unique_lock<std::mutex> lock(t.mutex);
  // The condition is checked before sleeping, so a marker taken already is not missed. After ten
  // seconds the wait ends regardless, which keeps a stuck loop from hanging the caller.
  t.cv.wait_for(lock, std::chrono::seconds(10), [&] { return t.mapPresses[lPress]; });
  t.mapPresses.erase(lPress);
}
}  // namespace

void plat::WaitForQueue(HWND hModelessDialog) { PostAndWait(hModelessDialog, nullptr); }

void plat::PressQueuedKey(HWND hWnd, WPARAM vk, bool fControl) {
  HWND hTop = hWnd;
  // The marker goes to the window at the top of the child chain. The style test is needed because
  // GetParent also returns the owner of a window that is not a child.
  while (GetParent(hTop) != nullptr && (static_cast<DWORD>(GetWindowLongW(hTop, GWL_STYLE)) & WS_CHILD) != 0)
    hTop = GetParent(hTop);
  PostAndWait(hTop, [&] {
    plat::SetKeyDownForTesting(VK_CONTROL, fControl);
    PostMessageW(hWnd, WM_KEYDOWN, vk, 1);
  });
  // Repeated here in case the wait ran out before the loop took the marker and released Ctrl.
  if (fControl) plat::SetKeyDownForTesting(VK_CONTROL, false);
}


void plat::LeaveField(HWND hField) {
  if (hField == nullptr || !IsWindow(hField)) return;
  // The field answers WM_KILLFOCUS itself (an edit with EN_KILLFOCUS); one
  // that had its thread's focus gives it up.
  std::shared_ptr<Window> sp = WindowManager::Get().FindWindow(hField);
  // The thread's focus record must be changed if it names this field; a field without focus is
  // merely sent the message.
  if (sp && uidialogs::HasThreadFocus(hField)) uidialogs::MoveThreadFocus(sp->GetThreadId(), nullptr);
  else SendMessageW(hField, WM_KILLFOCUS, 0, 0);
}
