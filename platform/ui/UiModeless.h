#pragma once
// Modeless dialogs, accelerator tables, dropped files, and the input a
// user gives list views and keyboards, for programs that run their own
// message loop.
//
// A modeless dialog is made from the same templates as a modal one
// (UiDialogs.h) and shown when its template is WS_VISIBLE (or by
// ShowWindow); the robot finds it once it is shown. It closes for the robot
// when it is hidden by EndDialog or destroyed.
//
// An accelerator resource (type RT_ACCELERATOR, 9) is UTF-8 text, one entry a
// line: "ACCEL<TAB>key<TAB>flags<TAB>command", the key a letter or a decimal
// virtual-key code, the flags "VIRTKEY", "CONTROL", "SHIFT", "ALT" joined by
// "|" (or "0"). Lines starting with "#" and blank lines are skipped; any
// other line makes the table unusable.
#include <string>
#include <vector>

#include "UiDialogs.h"
#include "UiListView.h"

struct HACCEL__;
typedef HACCEL__* HACCEL;
struct HDROP__;
typedef HDROP__* HDROP;

#define RT_ACCELERATOR_ID 9
#define FVIRTKEY 0x01
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_F1 0x70
#define WM_SYSKEYDOWN 0x0104
#define WM_DROPFILES 0x0233
#define WS_EX_ACCEPTFILES 0x00000010u
#define WS_EX_APPWINDOW 0x00040000u
#define LVN_COLUMNCLICK (LVN_FIRST - 8)

PLATUI_API HWND CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                                   LPARAM dwInitParam);
// Keyboard messages for the dialog or its controls: Escape is Cancel, Enter
// the default button, other keys go to their window (translated). TRUE when
// the message was the dialog's (and is handled).
PLATUI_API BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg);

PLATUI_API HACCEL LoadAcceleratorsW(HINSTANCE hInstance, LPCWSTR lpTableName);
// A key-down message that matches an entry (key and the Ctrl, Shift and Alt
// states) sends WM_COMMAND (command, 1) to the window; TRUE then.
PLATUI_API int TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);
PLATUI_API BOOL DestroyAcceleratorTable(HACCEL hAccel);

PLATUI_API void DragAcceptFiles(HWND hWnd, BOOL fAccept);
// 0xFFFFFFFF: the count; else copies file i (cut to cch - 1) and answers its
// length; with a null buffer the length alone.
PLATUI_API UINT DragQueryFileW(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch);
PLATUI_API void DragFinish(HDROP hDrop);

namespace plat {
// Drops the files on the window as a user would (only a window that accepts
// files gets WM_DROPFILES); false when it does not accept them.
PLATUI_API bool DropFiles(HWND hWnd, const std::vector<std::u16string>& krvFiles);
// List views: the rows become the selection (the parent hears each state
// change); a double click on a row (after selecting it alone, -1 for empty
// space), posted, since it may open a modal dialog; a click on a column
// header.
PLATUI_API void SelectListRows(HWND hList, const std::vector<int>& krvRows);
PLATUI_API void DoubleClickListRow(HWND hList, int iRow);
PLATUI_API void ClickListColumn(HWND hList, int iColumn);
// A key pressed while Ctrl is held (or not), through the owner thread's
// queue as a user's key would come (so that the program's accelerators and
// IsDialogMessageW see it); returns once the program took the message.
PLATUI_API void PressQueuedKey(HWND hWnd, WPARAM vk, bool fControl);
// The user leaves a field: it gets WM_KILLFOCUS and, when it is an edit,
// its parent hears EN_KILLFOCUS, as the edit control tells it.
PLATUI_API void LeaveField(HWND hField);
// Returns once the thread of the modeless dialog has taken every message
// posted to it before (also while a modal dialog of that thread runs).
PLATUI_API void WaitForQueue(HWND hModelessDialog);
}  // namespace plat
