/*
 * Implements the window, message and device context calls on top of WindowManager, which holds the
 * classes, windows and per-thread message queues. A window's procedure runs on the thread that
 * made it: a send from that thread calls it directly, while a send from another thread goes
 * through the owner's queue and waits for the reply. Posted messages are only queued and reach the
 * procedure when the owner retrieves and dispatches them. Threads therefore have to keep calling
 * GetMessageW or PeekMessageW, or senders to their windows stay waiting.
 */
#include "UiWindows.h"

#include <algorithm>

#include "DialogInternals.h"
#include "Gdi.h"
#include "PlatformThreads.h"
#include "PlatformTime.h"
#include "ThreadMessageQueue.h"
#include "UiProgress.h"
#include "Window.h"
#include "WindowClass.h"
#include "WindowManager.h"

namespace {

// As the window filter of GetMessageW this is not a real window, so it is exempt from the
// ownership check there.
HWND const khwndThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

// Callers hold a shared_ptr to the window, so the object outlives the call even when the procedure
// destroys its own window.
LRESULT CallWindowProcedure(const Window& krWindow, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return krWindow.GetWindowProc()(krWindow.GetHandle(), uMsg, wParam, lParam);
}

// Handles every message that other threads have sent to this thread.
void HandleIncomingSent(ThreadMessageQueue& rQueue) {
  while (std::shared_ptr<SentMessage> sp = rQueue.TakeSent()) {
    LRESULT lResult = 0;
    try {
      if (sp->eKind == SentMessage::Kind::DestroyWindow) {
        // DestroyWindow refuses windows of other threads, so a foreign child is destroyed by this
        // request, which runs on its owner's thread.
        lResult = DestroyWindow(sp->hwnd);
      } else if (std::shared_ptr<Window> spWindow = WindowManager::Get().FindWindow(sp->hwnd)) {
        if (spWindow->GetThreadId() == rQueue.GetThreadId())
          lResult = CallWindowProcedure(*spWindow, sp->uMsg, sp->wParam, sp->lParam);
      }
    } catch (...) {
      // The sender is waiting for this message, so it has to be completed before the exception
      // travels on.
      ThreadMessageQueue::Complete(*sp, 0);
      throw;
    }
    ThreadMessageQueue::Complete(*sp, lResult);
  }
}

// Sends to the owner thread of a window and waits, handling what is sent
// to this thread meanwhile, so two threads sending to each other never block.
LRESULT SendToOtherThread(SentMessage::Kind eKind, const Window& krWindow, UINT uMsg, WPARAM wParam,
                          LPARAM lParam) {
  std::shared_ptr<ThreadMessageQueue> spTarget = WindowManager::Get().QueueOf(krWindow.GetThreadId());
  // The owner thread has no queue any more, so nobody could answer.
  if (!spTarget) return 0;
  std::shared_ptr<ThreadMessageQueue> spOwn = WindowManager::Get().CurrentQueue();
  auto sp = std::make_shared<SentMessage>();
  sp->eKind = eKind;
  sp->hwnd = krWindow.GetHandle();
  sp->uMsg = uMsg;
  sp->wParam = wParam;
  sp->lParam = lParam;
  sp->spSenderQueue = spOwn;
  if (!spTarget->Send(sp)) return 0;
  for (;;) {
    HandleIncomingSent(*spOwn);
    // True means the reply has arrived in sp->lResult. False means something was sent to this
    // thread, and the loop goes back to handle it before waiting again.
    if (spOwn->WaitForReplyOrSent(*sp)) return sp->lResult;
  }
}

// The window if it exists and belongs to the calling thread; sets the
// error otherwise.
std::shared_ptr<Window> OwnWindow(HWND hWnd, DWORD dwErrorForOtherThread) {
  std::shared_ptr<Window> spWindow = WindowManager::Get().FindWindow(hWnd);
  if (!spWindow) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (spWindow->GetThreadId() != GetCurrentThreadId()) {
    // The caller chooses this error because the calls report a foreign window differently:
    // DestroyWindow as access denied, DispatchMessageW as a window of another thread.
    SetLastError(dwErrorForOtherThread);
    return nullptr;
  }
  return spWindow;
}

// The character a key gives without a keyboard layout or shift state; 0 for none.
WCHAR CharacterOfKey(WPARAM vk) {
  if (vk >= '0' && vk <= '9') return static_cast<WCHAR>(vk);
  // Without a shift state, letters come out in lower case: key 0x41 gives 'a'.
  if (vk >= 'A' && vk <= 'Z') return static_cast<WCHAR>(vk - 'A' + 'a');
  switch (vk) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
      return static_cast<WCHAR>(vk);
    default:
      return 0;
  }
}

// The rectangle CreateWindowExW asks for: what is left to the system starts
// at 0, a negative extent is empty.
RECT PlacementOf(int x, int y, int nWidth, int nHeight) {
  // For example, x = CW_USEDEFAULT with width 300 gives left 0 and right 300, and x = 100 with
  // width -5 gives left and right 100. The sums are taken in 64 bits, so x = 2147483000 with width
  // 1000 stops at 2147483647 and does not overflow.
  auto coordinate = [](int i) { return i == CW_USEDEFAULT ? 0 : i; };
  auto extent = [](int i) { return i == CW_USEDEFAULT || i < 0 ? 0 : i; };
  RECT rc;
  rc.left = coordinate(x);
  rc.top = coordinate(y);
  // Kept inside LONG, as the extents a window can hold are.
  rc.right = static_cast<LONG>(std::min<LONGLONG>(LONGLONG{rc.left} + extent(nWidth), INT32_MAX));
  rc.bottom = static_cast<LONG>(std::min<LONGLONG>(LONGLONG{rc.top} + extent(nHeight), INT32_MAX));
  return rc;
}

}  // namespace

ATOM RegisterClassExW(const WNDCLASSEXW* pClass) {
  // The structure size must match exactly and the name must be a real, non-empty string; an atom
  // is not accepted for registering.
  if (pClass == nullptr || pClass->cbSize != sizeof(WNDCLASSEXW) || pClass->lpszClassName == nullptr ||
      IS_INTRESOURCE(pClass->lpszClassName) || pClass->lpszClassName[0] == u'\0' ||
      pClass->lpfnWndProc == nullptr || pClass->cbClsExtra < 0 || pClass->cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD dwError = 0;
  const ATOM atom = WindowManager::Get().AddClass(*pClass, dwError);
  if (atom == 0) SetLastError(dwError);
  return atom;
}

BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance) {
  if (lpClassName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD dwError = 0;
  if (WindowManager::Get().RemoveClass(lpClassName, hInstance, dwError)) return TRUE;
  SetLastError(dwError);
  return FALSE;
}

BOOL GetClassInfoExW(HINSTANCE hInstance, LPCWSTR lpszClass, LPWNDCLASSEXW lpwcx) {
  if (lpszClass == nullptr || lpwcx == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<WindowClass> spClass = WindowManager::Get().FindClass(lpszClass, hInstance);
  if (!spClass) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  spClass->Describe(*lpwcx);
  // The atom serves as the TRUE answer, being nonzero for a registered class.
  return spClass->GetAtom();
}

// The window is entered in the manager and placed before its procedure hears of it, then gets
// WM_NCCREATE and WM_CREATE in that order. Either message can refuse the creation, and the
// procedure can also destroy the window on the way, so the handle is checked again after both.
HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int x, int y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                     LPVOID lpParam) {
  if (lpClassName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::shared_ptr<WindowClass> spClass = WindowManager::Get().FindClass(lpClassName, hInstance);
  if (!spClass) {
    // The system's classes exist from the start, as the platform's do.
    uidialogs::EnsureSystemClasses();
    // Second look, now that the system's own classes are registered; it is reached only when the
    // first search found nothing.
    spClass = WindowManager::Get().FindClass(lpClassName, hInstance);
  }
  if (!spClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  const bool fMessageOnly = hWndParent == HWND_MESSAGE;
  // A child takes its parent's right-to-left layout unless the parent keeps it to itself.
  if ((dwStyle & WS_CHILD) != 0 && !fMessageOnly && hWndParent != nullptr) {
    if (std::shared_ptr<Window> spParent = WindowManager::Get().FindWindow(hWndParent)) {
      const DWORD kdwParentEx = spParent->GetExStyle();
      // Changed before AddWindow and before the CREATESTRUCTW is filled, so the window and its
      // procedure see the same extended style.
      if ((kdwParentEx & WS_EX_LAYOUTRTL) != 0 && (kdwParentEx & WS_EX_NOINHERITLAYOUT) == 0)
        dwExStyle |= WS_EX_LAYOUTRTL;
    }
  }
  // Called for its effect, not its result: the thread has its queue before the window exists, so
  // other threads can send and post to the window from the start.
  WindowManager::Get().CurrentQueue();
  std::shared_ptr<Window> spWindow = WindowManager::Get().AddWindow(
      spClass, fMessageOnly ? nullptr : hWndParent, fMessageOnly, dwStyle, dwExStyle, hMenu, hInstance);
  if (!spWindow) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const HWND hwnd = spWindow->GetHandle();
  // Done before WM_NCCREATE, so the procedure can already ask for its rectangle.
  WindowManager::Get().SetPlacement(hwnd, PlacementOf(x, y, nWidth, nHeight));
  // Lives on this stack frame, so the procedure may use the pointer only during the two creation
  // messages. It carries the values as the caller gave them, CW_USEDEFAULT and HWND_MESSAGE
  // included; only the extended style may have gained the right-to-left bit.
  CREATESTRUCTW cs{
      lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, y, x, static_cast<LONG>(dwStyle),
      lpWindowName, lpClassName, dwExStyle};
  const LPARAM lpCreate = reinterpret_cast<LPARAM>(&cs);
  if (CallWindowProcedure(*spWindow, WM_NCCREATE, 0, lpCreate) == 0) {
    // A window refused at WM_NCCREATE gets WM_NCDESTROY but no WM_DESTROY, since it never saw
    // WM_CREATE. BeginDestroy answers false if the procedure has already begun the destruction
    // itself, and then nothing is sent twice.
    if (WindowManager::Get().BeginDestroy(hwnd)) {
      CallWindowProcedure(*spWindow, WM_NCDESTROY, 0, 0);
      WindowManager::Get().RemoveWindow(hwnd);
    }
    return nullptr;
  }
  // The procedure may have destroyed the window during WM_NCCREATE; WM_CREATE must not follow
  // then.
  if (!IsWindow(hwnd)) return nullptr;
  // A refusal here goes through the full destruction, with both WM_DESTROY and WM_NCDESTROY.
  if (CallWindowProcedure(*spWindow, WM_CREATE, 0, lpCreate) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  return IsWindow(hwnd) ? hwnd : nullptr;
}

// The order is fixed: WM_DESTROY to the window, then the destruction of its children, then
// WM_NCDESTROY, and only then the removal. The handle thus stays valid for the procedure until its
// last message. Owned popups are in the list of children too and go with their owner.
BOOL DestroyWindow(HWND hWnd) {
  std::shared_ptr<Window> spWindow = OwnWindow(hWnd, ERROR_ACCESS_DENIED);
  if (!spWindow) return FALSE;
  // Guards against re-entry: a procedure that calls DestroyWindow again while handling WM_DESTROY
  // gets TRUE at once and no second round of messages.
  if (!WindowManager::Get().BeginDestroy(hWnd)) return TRUE;  // already on its way
  CallWindowProcedure(*spWindow, WM_DESTROY, 0, 0);
  for (HWND hwndChild : WindowManager::Get().ChildrenOf(hWnd)) {
    std::shared_ptr<Window> spChild = WindowManager::Get().FindWindow(hwndChild);
    // The procedure of a sibling destroyed earlier in the loop may have removed this one already.
    if (!spChild) continue;
    // A child made by another thread has to be destroyed there; this thread waits for that and
    // handles what is sent to it meanwhile.
    if (spChild->GetThreadId() == GetCurrentThreadId())
      DestroyWindow(hwndChild);
    else
      SendToOtherThread(SentMessage::Kind::DestroyWindow, *spChild, 0, 0, 0);
  }
  CallWindowProcedure(*spWindow, WM_NCDESTROY, 0, 0);
  WindowManager::Get().RemoveWindow(hWnd);
  // Its timers' threads end with it and are joined, not left behind.
  plat::KillWindowTimers(hWnd);
  return TRUE;
}

BOOL IsWindow(HWND hWnd) { return WindowManager::Get().FindWindow(hWnd) ? TRUE : FALSE; }

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  std::shared_ptr<Window> spWindow = WindowManager::Get().FindWindow(hWnd);
  if (!spWindow) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The process id is optional. A stored id of 0 stands for the current process; another value
  // comes from SetWindowProcessForTesting.
  if (lpdwProcessId != nullptr)
    *lpdwProcessId = spWindow->m_dwProcessId != 0 ? spWindow->m_dwProcessId : GetCurrentProcessId();
  return spWindow->GetThreadId();
}

HWND GetParent(HWND hWnd) {
  std::shared_ptr<Window> spWindow = WindowManager::Get().FindWindow(hWnd);
  if (!spWindow) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Null is also a proper answer for a top-level window, so the last error is cleared to let the
  // caller tell it from a failed call.
  if (spWindow->GetParent() == nullptr) SetLastError(ERROR_SUCCESS);
  return spWindow->GetParent();
}

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_NCCREATE: {
      const CREATESTRUCTW* pcs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      // A name that is an atom is no text and is not stored. TRUE is answered either way, as 0
      // would cancel the creation.
      if (pcs != nullptr && pcs->lpszName != nullptr && !IS_INTRESOURCE(pcs->lpszName))
        WindowManager::Get().SetText(hWnd, pcs->lpszName);
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SETTEXT:
      // A null pointer sets the empty text.
      return WindowManager::Get().SetText(hWnd, lParam != 0 ? reinterpret_cast<LPCWSTR>(lParam) : u"")
                 ? TRUE
                 : FALSE;
    case WM_GETTEXT: {
      LPWSTR pszBuffer = reinterpret_cast<LPWSTR>(lParam);
      // wParam is the buffer's size in characters; with no room at all, nothing is written.
      if (wParam == 0 || pszBuffer == nullptr) return 0;
      const long long kllCopied = WindowManager::Get().CopyText(hWnd, pszBuffer, static_cast<size_t>(wParam));
      // A negative count marks failure inside the manager and becomes 0 for the caller.
      return kllCopied < 0 ? 0 : static_cast<LRESULT>(kllCopied);
    }
    case WM_GETTEXTLENGTH: {
      const long long kllLength = WindowManager::Get().TextLength(hWnd);
      return kllLength < 0 ? 0 : static_cast<LRESULT>(kllLength);
    }
    default:
      return 0;
  }
}

// The text is asked for by message, so a procedure that keeps its own text can answer. For a
// window of another thread, the call waits until that thread handles the message.
int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  if (lpString == nullptr || nMaxCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Emptied first, so the caller has a valid string even when the window does not exist or its
  // procedure writes nothing.
  lpString[0] = u'\0';
  // SendMessageW answers 0 with ERROR_INVALID_WINDOW_HANDLE for no window.
  return static_cast<int>(
      SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthW(HWND hWnd) { return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) != 0 ? TRUE : FALSE;
}

BOOL SetPropW(HWND hWnd, LPCWSTR lpString, HANDLE hData) {
  if (lpString == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (WindowManager::Get().SetProp(hWnd, lpString, hData)) return TRUE;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return FALSE;
}

// A null name and a property that is not there are both answered with null; no error is set here.
HANDLE GetPropW(HWND hWnd, LPCWSTR lpString) {
  return lpString == nullptr ? nullptr : WindowManager::Get().GetProp(hWnd, lpString);
}

HANDLE RemovePropW(HWND hWnd, LPCWSTR lpString) {
  return lpString == nullptr ? nullptr : WindowManager::Get().RemoveProp(hWnd, lpString);
}

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // The time of posting is kept in the message, and GetMessageTime later answers it, not the time
  // of retrieval.
  MSG msg{hWnd, Msg, wParam, lParam, GetTickCount(), POINT{0, 0}, 0};
  // Without a window, the message goes to the calling thread's own queue.
  if (hWnd == nullptr) return WindowManager::Get().CurrentQueue()->Post(msg) ? TRUE : FALSE;
  std::shared_ptr<Window> spWindow = WindowManager::Get().FindWindow(hWnd);
  std::shared_ptr<ThreadMessageQueue> spQueue;
  if (spWindow) spQueue = WindowManager::Get().QueueOf(spWindow->GetThreadId());
  // A missing window, an owner without a queue and a queue that refuses the message all end in the
  // same error.
  if (!spQueue || !spQueue->Post(msg)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadMessageQueue> spQueue = WindowManager::Get().QueueOf(idThread);
  // The window is null, so DispatchMessageW passes over such a message; the thread's own loop has
  // to look at it.
  if (!spQueue || !spQueue->Post(MSG{nullptr, Msg, wParam, lParam, GetTickCount(), POINT{0, 0}, 0})) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return TRUE;
}

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Window> spWindow = WindowManager::Get().FindWindow(hWnd);
  if (!spWindow) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // On the owner thread the procedure is called at once, ahead of messages that are still queued.
  if (spWindow->GetThreadId() == GetCurrentThreadId())
    return CallWindowProcedure(*spWindow, Msg, wParam, lParam);
  return SendToOtherThread(SentMessage::Kind::Message, *spWindow, Msg, wParam, lParam);
}

namespace {
// Kept per thread: the time of the message this thread last retrieved or peeked at, 0 before the
// first.
thread_local LONG tl_lLastMessageTime = 0;
}  // namespace

LONG GetMessageTime() { return tl_lLastMessageTime; }

// There are three answers: -1 for an error, FALSE for WM_QUIT and TRUE for other messages. A loop
// that only tests for nonzero would go on after an error.
BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (lpMsg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (hWnd != nullptr && hWnd != khwndThreadMessagesOnly && !OwnWindow(hWnd, ERROR_INVALID_WINDOW_HANDLE))
    return -1;
  std::shared_ptr<ThreadMessageQueue> spQueue = WindowManager::Get().CurrentQueue();
  for (;;) {
    // Sent messages are handled before each search, because their senders are blocked until then.
    HandleIncomingSent(*spQueue);
    unsigned long long uGeneration = 0;
    if (spQueue->FindPosted(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true, uGeneration)) {
      tl_lLastMessageTime = static_cast<LONG>(lpMsg->time);
      return lpMsg->message == WM_QUIT ? FALSE : TRUE;
    }
    // The generation comes from the search just made, so a message posted between the search and
    // this wait is noticed and not slept through.
    spQueue->WaitForChange(uGeneration);
  }
}

// Does not wait for a posted message, but still handles what other threads have sent, even when it
// then answers FALSE. Unlike GetMessageW, it answers TRUE for WM_QUIT as well.
BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (lpMsg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<ThreadMessageQueue> spQueue = WindowManager::Get().CurrentQueue();
  HandleIncomingSent(*spQueue);
  unsigned long long uGeneration = 0;
  if (!spQueue->FindPosted(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0,
                           uGeneration))
    return FALSE;
  tl_lLastMessageTime = static_cast<LONG>(lpMsg->time);
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* lpMsg) {
  if (lpMsg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (lpMsg->hwnd == nullptr) return 0;  // thread messages have no procedure
  // A message copied to another thread cannot be dispatched there; the procedure must run on the
  // window's own thread.
  std::shared_ptr<Window> spWindow = OwnWindow(lpMsg->hwnd, ERROR_WINDOW_OF_OTHER_THREAD);
  if (!spWindow) return 0;
  return CallWindowProcedure(*spWindow, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL TranslateMessage(const MSG* lpMsg) {
  if (lpMsg == nullptr) return FALSE;
  switch (lpMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const WCHAR wc = CharacterOfKey(lpMsg->wParam);
      // The character is posted, not sent, so it arrives as a message of its own in a later
      // retrieval. Key 0x41 in WM_KEYDOWN posts WM_CHAR with 'a'; a key without a character posts
      // nothing, yet the answer is TRUE.
      if (wc != 0)
        PostMessageW(lpMsg->hwnd, lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, wc, lpMsg->lParam);
      return TRUE;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return TRUE;
    default:
      return FALSE;
  }
}

void PostQuitMessage(int nExitCode) { WindowManager::Get().CurrentQueue()->PostQuit(nExitCode); }

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  if (lpRect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (WindowManager::Get().GetScreenRect(hWnd, *lpRect)) return TRUE;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return FALSE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  if (lpRect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The client rectangle is in the window's own coordinates, so it starts at 0,0 and only the size
  // is looked up.
  LONG cx = 0, cy = 0;
  if (!WindowManager::Get().GetClientSize(hWnd, cx, cy)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *lpRect = RECT{0, 0, cx, cy};
  return TRUE;
}

HDC GetDC(HWND hWnd) {
  std::shared_ptr<GdiSurface> spSurface = WindowManager::Get().SurfaceOf(hWnd);
  if (!spSurface) {
    // A live window without a surface means the surface could not be had, which is reported
    // differently from a bad handle.
    SetLastError(IsWindow(hWnd) ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const HDC hdc = CreateSurfaceDC(std::move(spSurface));
  if (hdc == nullptr) return nullptr;
  // A right-to-left window paints through a mirrored context: its x = 0 is the right edge.
  std::shared_ptr<Window> spWindow = WindowManager::Get().FindWindow(hWnd);
  if (spWindow && (spWindow->GetExStyle() & WS_EX_LAYOUTRTL) != 0) SetLayout(hdc, LAYOUT_RTL);
  // The manager notes the context under its window, and ReleaseDC relies on that entry. If the
  // window went away in the meantime, nobody else would free the context, so it is deleted here.
  if (!WindowManager::Get().AddDC(hWnd, hdc)) {  // destroyed meanwhile
    DeleteDC(hdc);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return hdc;
}

int ReleaseDC(HWND hWnd, HDC hDC) {
  // Taking the entry out first makes a second release, or one with the wrong window, answer 0
  // without deleting the context again.
  if (!WindowManager::Get().TakeDC(hWnd, hDC)) return 0;
  DeleteDC(hDC);
  return 1;
}

namespace {

// The window, or null with ERROR_INVALID_WINDOW_HANDLE.
std::shared_ptr<Window> LiveWindow(HWND hWnd) {
  std::shared_ptr<Window> spWindow = WindowManager::Get().FindWindow(hWnd);
  if (!spWindow) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return spWindow;
}

}  // namespace

HWND GetWindow(HWND hWnd, UINT uCmd) {
  std::shared_ptr<Window> spWindow = LiveWindow(hWnd);
  if (!spWindow) return nullptr;
  // GetParent of the window object holds either a parent or an owner; these two style bits tell
  // which it is.
  const bool fOwned = (spWindow->GetStyle() & WS_POPUP) != 0 && (spWindow->GetStyle() & WS_CHILD) == 0;
  switch (uCmd) {
    case GW_CHILD: {
      for (HWND hChild : WindowManager::Get().ChildrenOf(hWnd)) {
        std::shared_ptr<Window> sp = WindowManager::Get().FindWindow(hChild);
        // Owned popups appear among the children as well but are not child windows, so they are
        // passed over.
        if (sp && !((sp->GetStyle() & WS_POPUP) != 0 && (sp->GetStyle() & WS_CHILD) == 0)) return hChild;
      }
      return nullptr;
    }
    case GW_OWNER:
      return fOwned ? spWindow->GetParent() : nullptr;
    case GW_HWNDNEXT: {
      // A top-level or owned window has no siblings to step through here.
      if (spWindow->GetParent() == nullptr || fOwned) return nullptr;
      const std::vector<HWND> v = WindowManager::Get().ChildrenOf(spWindow->GetParent());
      auto it = std::find(v.begin(), v.end(), hWnd);
      return it != v.end() && it + 1 != v.end() ? *(it + 1) : nullptr;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  for (HWND hChild : WindowManager::Get().ChildrenOf(hDlg)) {
    std::shared_ptr<Window> sp = WindowManager::Get().FindWindow(hChild);
    // A child's id is the hMenu value given at its creation. The cast through UINT avoids sign
    // extension, so -1 is looked up as 0xFFFFFFFF. With duplicate ids, the first child in the list
    // wins.
    if (sp && reinterpret_cast<ULONG_PTR>(sp->GetMenu()) == static_cast<ULONG_PTR>(static_cast<UINT>(nIDDlgItem)))
      return hChild;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
  std::shared_ptr<Window> spWindow = WindowManager::Get().FindWindow(hWnd);
  // Without a parent, the same slot holds a menu and not an id.
  if (!spWindow || spWindow->GetParent() == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(reinterpret_cast<ULONG_PTR>(spWindow->GetMenu()));
}

int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
  std::shared_ptr<Window> spWindow = WindowManager::Get().FindWindow(hWnd);
  if (!spWindow || lpClassName == nullptr || nMaxCount <= 0) {
    SetLastError(spWindow ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const std::u16string strName = spWindow->GetClass()->GetName();
  // One place is kept for the terminator: "Button" with nMaxCount 4 gives "But" and the answer 3.
  // The check above ensures nMaxCount is at least 1, so the subtraction cannot wrap.
  const size_t cch = std::min<size_t>(strName.size(), static_cast<size_t>(nMaxCount) - 1);
  std::copy(strName.begin(), strName.begin() + static_cast<long>(cch), lpClassName);
  lpClassName[cch] = u'\0';
  return static_cast<int>(cch);
}

LONG GetWindowLongW(HWND hWnd, int nIndex) {
  std::shared_ptr<Window> spWindow = LiveWindow(hWnd);
  if (!spWindow) return 0;
  if (nIndex == GWL_STYLE) return static_cast<LONG>(spWindow->GetStyle());
  if (nIndex == GWL_EXSTYLE) return static_cast<LONG>(spWindow->GetExStyle());
  // 0 can also be a real style value, so the last error is what marks an unsupported index.
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

// Answers whether the window was visible before, not whether the call worked. Each command other
// than SW_HIDE just sets WS_VISIBLE; size and position stay as they are, and no message is sent.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  std::shared_ptr<Window> spWindow = LiveWindow(hWnd);
  if (!spWindow) return FALSE;
  const DWORD dwStyle = spWindow->GetStyle();
  WindowManager::Get().SetStyle(hWnd, nCmdShow == SW_HIDE ? dwStyle & ~WS_VISIBLE : dwStyle | WS_VISIBLE);
  return (dwStyle & WS_VISIBLE) != 0 ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
  for (HWND h = hWnd; h != nullptr;) {
    std::shared_ptr<Window> sp = WindowManager::Get().FindWindow(h);
    if (!sp || (sp->GetStyle() & WS_VISIBLE) == 0) return FALSE;
    const bool fOwned = (sp->GetStyle() & WS_POPUP) != 0 && (sp->GetStyle() & WS_CHILD) == 0;
    // A child counts as visible only if its whole chain of parents is. The climb stops at an owned
    // popup, whose visibility does not depend on its owner.
    h = fOwned ? nullptr : sp->GetParent();
  }
  return TRUE;
}

// Changes only what GetWindowThreadProcessId reports; passing 0 brings back the current process.
void plat::SetWindowProcessForTesting(HWND hWnd, DWORD dwProcessId) { WindowManager::Get().SetProcessId(hWnd, dwProcessId); }
