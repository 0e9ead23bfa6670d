#pragma once
// Modal dialogs from a module's dialog resources and the standard controls
// they hold: statics (text or picture), edits, combo boxes, push buttons,
// check boxes and radio buttons.
//
// A dialog resource is a resource of type RT_DIALOG (5) named by the dialog's
// id. Its bytes are UTF-8 text, one item a line, fields separated by tabs
// (positions and sizes in dialog units):
//
//   DIALOG<TAB>x<TAB>y<TAB>cx<TAB>cy<TAB>style<TAB>caption
//   CONTROL<TAB>id<TAB>class<TAB>style<TAB>x<TAB>y<TAB>cx<TAB>cy<TAB>text
//
// The DIALOG line comes first, once; a "FONT<TAB>points<TAB>face" and an
// "EXSTYLE<TAB>style" line may follow it. A resource may also be a binary
// extended template (DLGTEMPLATEEX); in-memory templates are binary
// (DLGTEMPLATEEX or DLGTEMPLATE). `class` is STATIC, EDIT, BUTTON or
// COMBOBOX; `style` is "0x" hexadecimal or style names joined by "|"
// (WS_TABSTOP|ES_PASSWORD); `id` is decimal (-1 for a static without id). A
// picture static (SS_BITMAP) names its bitmap resource in its text ("#106").
// Lines starting with "#" and blank lines are skipped; anything else, or a
// dialog over 256 controls, makes the template unusable.
//
// The window system is headless: a dialog needs a driver. Until a test robot
// (DialogRobot.h) or a front end declares the desktop interactive, the modal
// dialog functions fail with -1, as they do where a process has no
// interactive desktop.
#include "UiWindows.h"

typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define RT_DIALOG_ID 5

// Messages.
#define WM_ENABLE 0x000A
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_HOTKEY 0x0312
#define WM_PASTE 0x0302

#ifndef MAKEWPARAM
#define MAKEWPARAM(l, h) \
  (static_cast<WPARAM>((static_cast<DWORD>(static_cast<WORD>(l))) | (static_cast<DWORD>(static_cast<WORD>(h)) << 16)))
#endif
#ifndef LOWORD
#define LOWORD(l) (static_cast<WORD>(static_cast<ULONG_PTR>(l) & 0xFFFF))
#endif
#ifndef HIWORD
#define HIWORD(l) (static_cast<WORD>((static_cast<ULONG_PTR>(l) >> 16) & 0xFFFF))
#endif

// Window styles of dialogs and controls.
#define WS_DISABLED 0x08000000u
#define WS_BORDER 0x00800000u
#define WS_CAPTION 0x00C00000u
#define WS_SYSMENU 0x00080000u
#define WS_VSCROLL 0x00200000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
#define DS_MODALFRAME 0x0080u
#define DS_CENTER 0x0800u
#define DS_SETFONT 0x0040u
#define DS_3DLOOK 0x0004u
#define WS_EX_CONTEXTHELP 0x00000400u
#define WS_EX_LAYOUTRTL 0x00400000u
#define WS_EX_NOINHERITLAYOUT 0x00100000u

#define ES_LEFT 0x0000u
#define ES_PASSWORD 0x0020u
#define ES_AUTOHSCROLL 0x0080u
#define ES_READONLY 0x0800u
#define ES_NUMBER 0x2000u

#define BS_PUSHBUTTON 0x0u
#define BS_DEFPUSHBUTTON 0x1u
#define BS_CHECKBOX 0x2u
#define BS_AUTOCHECKBOX 0x3u
#define BS_RADIOBUTTON 0x4u
#define BS_AUTO3STATE 0x6u
#define BS_GROUPBOX 0x7u
#define BS_AUTORADIOBUTTON 0x9u
#define BS_TYPEMASK 0xFu

#define SS_LEFT 0x0u
#define SS_CENTER 0x1u
#define SS_RIGHT 0x2u
#define SS_BLACKRECT 0x4u
#define SS_GRAYRECT 0x5u
#define SS_WHITERECT 0x6u
#define SS_BLACKFRAME 0x7u
#define SS_GRAYFRAME 0x8u
#define SS_WHITEFRAME 0x9u
#define SS_BITMAP 0xEu
#define SS_ETCHEDHORZ 0x10u
#define SS_ETCHEDVERT 0x11u
#define SS_ETCHEDFRAME 0x12u
#define SS_NOPREFIX 0x80u
#define SS_SUNKEN 0x1000u
#define SS_TYPEMASK 0x1Fu

#define WS_EX_CLIENTEDGE 0x00000200u
#define WS_EX_STATICEDGE 0x00020000u

#define CBS_SIMPLE 0x1u
#define CBS_DROPDOWN 0x2u
#define CBS_DROPDOWNLIST 0x3u
#define CBS_AUTOHSCROLL 0x40u

// Edit messages and notifications.
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_REPLACESEL 0x00C2
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_SETREADONLY 0x00CF
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_GETLIMITTEXT 0x00D5
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_MAXTEXT 0x0501

// Buttons; a bitmap button (BS_BITMAP) shows the image it was given.
#define BS_BITMAP 0x80u
#define BS_ICON 0x40u
#define BS_LEFT 0x100u
#define BS_RIGHT 0x200u
#define BS_CENTER 0x300u
#define BS_OWNERDRAW 0xBu
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_CLICK 0x00F5
#define BM_SETSTATE 0x00F3
#define BST_UNCHECKED 0x0
#define BST_CHECKED 0x1
#define BN_CLICKED 0

// Statics.
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define IMAGE_BITMAP 0

// Combo boxes.
#define CB_ERR (-1)
#define LB_ERR (-1)
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETCURSEL 0x0186
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_GETTOPINDEX 0x018E
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LBS_NOTIFY 0x0001u
#define LBS_MULTIPLESEL 0x0008u
#define LBS_OWNERDRAWFIXED 0x0010u
#define LBS_HASSTRINGS 0x0040u
// Trackbars ("msctls_trackbar32") and up-down controls ("msctls_updown32").
#define TBM_GETPOS 0x0400
#define TBM_GETRANGEMIN 0x0401
#define TBM_GETRANGEMAX 0x0402
#define TBM_SETPOS 0x0405
#define TBM_SETRANGEMIN 0x0407
#define TBM_SETRANGEMAX 0x0408
#define UDM_SETRANGE32 0x046F
#define UDM_GETRANGE32 0x0470
#define UDM_SETPOS32 0x0471
#define UDM_GETPOS32 0x0472
#define CB_LIMITTEXT 0x0141
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_FINDSTRINGEXACT 0x0158
// Entry heights (wParam -1 the selection field, else the entries) and the
// dropped list's width in pixels (at least the box's own width).
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDWIDTH 0x015F
#define CB_SETDROPPEDWIDTH 0x0160
#define CB_SETMINVISIBLE 0x1701
#define CB_GETMINVISIBLE 0x1702
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define CBN_SELCHANGE 1
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6

// Tooltips: a pop-up window of class TOOLTIPS_CLASSW that keeps its tools
// (a control, or an id within a window) and their texts; headless, it never
// pops up. A text may be a string id of the instance given (MAKEINTRESOURCEW).
#define TOOLTIPS_CLASSW u"tooltips_class32"
#define TTS_ALWAYSTIP 0x01u
#define TTS_NOPREFIX 0x02u
#define TTF_IDISHWND 0x0001u
#define TTF_SUBCLASS 0x0010u
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_ADDTOOLW (WM_USER + 50)
#define TTM_DELTOOLW (WM_USER + 51)
#define TTM_GETTEXTW (WM_USER + 56)
#define TTM_UPDATETIPTEXTW (WM_USER + 57)
typedef struct tagTOOLINFOW {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPWSTR lpszText;
  LPARAM lParam;
  void* lpReserved;
} TOOLINFOW, *LPTOOLINFOW;
static_assert(sizeof(TOOLINFOW) == 72, "TOOLINFOW layout");
// The smallest TOOLINFOW a caller may pass (up to the text).
#define TTTOOLINFOW_V1_SIZE 56u

// Registers the control classes (all of them, whatever the flags); dialogs
// register them too.
typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;
#define ICC_BAR_CLASSES 0x00000004u
#define ICC_WIN95_CLASSES 0x000000FFu
PLATUI_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

// Window longs.
#define GWLP_WNDPROC (-4)
#define GWLP_USERDATA (-21)
#define GWLP_ID (-12)
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16

typedef struct tagCOMBOBOXINFO {
  DWORD cbSize;
  RECT rcItem;
  RECT rcButton;
  DWORD stateButton;
  HWND hwndCombo;
  HWND hwndItem;  // the edit of a drop-down combo box
  HWND hwndList;
} COMBOBOXINFO, *PCOMBOBOXINFO;
static_assert(sizeof(COMBOBOXINFO) == 64, "COMBOBOXINFO layout");

// Modal dialogs. The result is what EndDialog was given; -1 when no dialog
// could be made (no interactive desktop, no such template, a bad template).
PLATUI_API INT_PTR DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                                   DLGPROC lpDialogFunc, LPARAM dwInitParam);
PLATUI_API BOOL EndDialog(HWND hDlg, INT_PTR nResult);
// Dialog units to pixels, with the dialog font's base units.
PLATUI_API BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);

PLATUI_API UINT GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax);
PLATUI_API BOOL SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString);
PLATUI_API LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
PLATUI_API BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
PLATUI_API UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
PLATUI_API BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
PLATUI_API BOOL GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi);

// Enabling and focus. EnableWindow answers whether the window was disabled.
PLATUI_API BOOL EnableWindow(HWND hWnd, BOOL bEnable);
PLATUI_API BOOL IsWindowEnabled(HWND hWnd);
PLATUI_API HWND SetFocus(HWND hWnd);
PLATUI_API HWND GetFocus();

// Window longs: the procedure (subclassing), the user data, the style, and
// a dialog's message result, procedure and user value.
PLATUI_API LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
PLATUI_API LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex);
PLATUI_API LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong);
// Moves a window within its parent (pixels); the headless system never repaints.
PLATUI_API BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
PLATUI_API LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
PLATUI_API LRESULT DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);

// Beeps are recorded, never sounded.
PLATUI_API BOOL Beep(DWORD dwFreq, DWORD dwDuration);
PLATUI_API BOOL MessageBeep(UINT uType);

// Moves the focus to the next control or to the one in wParam.
#ifndef WM_NEXTDLGCTL
#define WM_NEXTDLGCTL 0x0028
#endif

// What a dialog control asks its procedure for.
#ifndef WM_GETDLGCODE
#define WM_GETDLGCODE 0x0087
#endif
