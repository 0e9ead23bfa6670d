#pragma once
// Windows, window classes and message queues of the headless window system.
//
// Every thread that creates a window or asks for messages gets a queue.
// Posted messages wait in the queue of the thread that owns the target window
// until that thread retrieves them; a message sent to a window of another
// thread is delivered on the owner thread while the sender waits, and the
// waiting sender still handles messages sent to its own windows.
#include "UiTypes.h"

// Window classes. A class is found by name (without regard to case) or atom,
// together with the module that registered it.
PLATUI_API ATOM RegisterClassExW(const WNDCLASSEXW* pClass);
PLATUI_API BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance);
PLATUI_API BOOL GetClassInfoExW(HINSTANCE hInstance, LPCWSTR lpszClass, LPWNDCLASSEXW lpwcx);

// Windows.
PLATUI_API HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                                int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                HINSTANCE hInstance, LPVOID lpParam);
PLATUI_API BOOL DestroyWindow(HWND hWnd);
PLATUI_API BOOL IsWindow(HWND hWnd);
// Windows belong to this process unless a test says otherwise.
PLATUI_API DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);
PLATUI_API HWND GetParent(HWND hWnd);
// GW_CHILD: the first child made; GW_HWNDNEXT: the next sibling (of a
// child); GW_OWNER: the owner of a pop-up. Null when there is none.
#define GW_HWNDNEXT 2
#define GW_OWNER 4
#define GW_CHILD 5
PLATUI_API HWND GetWindow(HWND hWnd, UINT uCmd);
// A control is a child whose menu handle, given at creation, is its id.
PLATUI_API HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
PLATUI_API int GetDlgCtrlID(HWND hWnd);
// The class name, cut to nMaxCount - 1 characters; the characters copied.
PLATUI_API int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount);
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
PLATUI_API LONG GetWindowLongW(HWND hWnd, int nIndex);
// SW_HIDE clears WS_VISIBLE, the others set it; answers whether it was set.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
PLATUI_API BOOL ShowWindow(HWND hWnd, int nCmdShow);
PLATUI_API BOOL IsWindowVisible(HWND hWnd);
// The default procedure keeps the window's text (WM_SETTEXT, WM_GETTEXT,
// WM_GETTEXTLENGTH, and the name given at creation) and destroys the window
// on WM_CLOSE.
PLATUI_API LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Placement: windows have no frame, so the client rectangle is the window's
// size. GetWindowRect answers screen coordinates (a child's position adds up
// its ancestors').
PLATUI_API BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
PLATUI_API BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
// A device context over the window's client area, whose pixels the window
// keeps from one GetDC to the next (black at first). Null for no window (the
// screen has no device context here). ReleaseDC answers 1 for a context the
// window handed out, 0 otherwise; a destroyed window's contexts go with it.
PLATUI_API HDC GetDC(HWND hWnd);
PLATUI_API int ReleaseDC(HWND hWnd, HDC hDC);

// Window text, through the window's procedure. GetWindowTextW copies at most
// nMaxCount - 1 characters and a terminator; it answers the characters copied.
PLATUI_API int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount);
PLATUI_API int GetWindowTextLengthW(HWND hWnd);
PLATUI_API BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString);

// Window properties: one HANDLE per name (without regard to case) or atom.
PLATUI_API BOOL SetPropW(HWND hWnd, LPCWSTR lpString, HANDLE hData);
PLATUI_API HANDLE GetPropW(HWND hWnd, LPCWSTR lpString);
PLATUI_API HANDLE RemovePropW(HWND hWnd, LPCWSTR lpString);

// Messages.
PLATUI_API BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
PLATUI_API BOOL PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
PLATUI_API LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
PLATUI_API BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
PLATUI_API BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
PLATUI_API LRESULT DispatchMessageW(const MSG* lpMsg);
// The time of the message the thread last took from its queue (GetMessageW
// or PeekMessageW); 0 before the first.
PLATUI_API LONG GetMessageTime();
PLATUI_API BOOL TranslateMessage(const MSG* lpMsg);
PLATUI_API void PostQuitMessage(int nExitCode);

// Message boxes go to the process's presenter (MessageBoxPresenter.h):
// headless by default, answering the box's default button.
PLATUI_API int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);

#ifndef ERROR_CONTROL_ID_NOT_FOUND
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#endif

namespace plat {

// Makes the window one of another process, as GetWindowThreadProcessId
// answers it (0 gives it back to this process).
PLATUI_API void SetWindowProcessForTesting(HWND hWnd, DWORD dwProcessId);

}  // namespace plat
