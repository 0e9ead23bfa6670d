#pragma once
// Property sheets of the headless window system. A page is made from an
// in-memory dialog template (PSP_DLGINDIRECT) or a dialog resource; a sheet
// is a modal frame holding a tab control (id 0x3020) with one tab per page
// and the buttons OK (1), Cancel (2) and Apply (0x3021, disabled until a
// page sends PSM_CHANGED). A page window is made the first time its tab is
// shown and gets WM_INITDIALOG with its PROPSHEETPAGEW; pages hear
// PSN_SETACTIVE and PSN_KILLACTIVE (a non-zero answer keeps the page),
// PSN_APPLY (lParam 1 for OK; PSNRET_INVALID keeps the sheet open on that
// page) and, at Cancel, PSN_QUERYCANCEL on the current page and PSN_RESET
// on every page made. A page answers through DWLP_MSGRESULT.
//
// Like modal dialogs, a sheet needs an interactive desktop (a test robot):
// without one PropertySheetW answers -1.
#include <string>
#include <vector>

#include "UiDialogs.h"

struct _PSP;
typedef _PSP* HPROPSHEETPAGE;

#define WM_NOTIFY 0x004E
#define WM_CONTEXTMENU 0x007B
#define WM_PAINT 0x000F

typedef struct tagNMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
} NMHDR, *LPNMHDR;
static_assert(sizeof(NMHDR) == 24, "NMHDR layout");

typedef struct _PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
} PSHNOTIFY, *LPPSHNOTIFY;

typedef UINT (*LPFNPSPCALLBACKW)(HWND hwnd, UINT uMsg, struct _PROPSHEETPAGEW* ppsp);

typedef struct _PROPSHEETPAGEW {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  union {
    LPCWSTR pszTemplate;
    const void* pResource;  // PSP_DLGINDIRECT: a binary template
  };
  union {
    HANDLE hIcon;
    LPCWSTR pszIcon;
  };
  LPCWSTR pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  LPFNPSPCALLBACKW pfnCallback;
  UINT* pcRefParent;
  LPCWSTR pszHeaderTitle;
  LPCWSTR pszHeaderSubTitle;
  HANDLE hActCtx;
  union {
    HANDLE hbmHeader;
    LPCWSTR pszbmHeader;
  };
} PROPSHEETPAGEW, *LPPROPSHEETPAGEW;
typedef const PROPSHEETPAGEW* LPCPROPSHEETPAGEW;
static_assert(sizeof(PROPSHEETPAGEW) == 104, "PROPSHEETPAGEW layout");

#define PSP_DEFAULT 0x00000000u
#define PSP_DLGINDIRECT 0x00000001u
#define PSP_USETITLE 0x00000008u
#define PSP_USEFUSIONCONTEXT 0x00004000u

typedef int (*PFNPROPSHEETCALLBACK)(HWND, UINT, LPARAM);

typedef struct _PROPSHEETHEADERW {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  union {
    HANDLE hIcon;
    LPCWSTR pszIcon;
  };
  LPCWSTR pszCaption;
  UINT nPages;
  union {
    UINT nStartPage;
    LPCWSTR pStartPage;
  };
  union {
    LPCPROPSHEETPAGEW ppsp;  // PSH_PROPSHEETPAGE
    HPROPSHEETPAGE* phpage;
  };
  PFNPROPSHEETCALLBACK pfnCallback;
  HANDLE hbmWatermark;
  HANDLE hplWatermark;
  HANDLE hbmHeader;
} PROPSHEETHEADERW, *LPPROPSHEETHEADERW;
typedef const PROPSHEETHEADERW* LPCPROPSHEETHEADERW;
static_assert(sizeof(PROPSHEETHEADERW) == 96, "PROPSHEETHEADERW layout");
// The sizes callers give: up to pfnCallback, and the whole (version 2).
#define PROPSHEETHEADERW_V1_SIZE 72u
#define PROPSHEETHEADERW_V2_SIZE 96u

#define PSH_DEFAULT 0x00000000u
#define PSH_PROPSHEETPAGE 0x00000008u
#define PSH_NOAPPLYNOW 0x00000080u
#define PSH_USEPSTARTPAGE 0x00000040u

// Sheet messages.
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5

// Page notifications.
#define PSN_SETACTIVE (-200)
#define PSN_KILLACTIVE (-201)
#define PSN_APPLY (-202)
#define PSN_RESET (-203)
#define PSN_QUERYCANCEL (-209)
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2

// The frame's controls.
#define IDC_PROPSHEET_TABCONTROL 0x3020
#define IDC_PROPSHEET_APPLYNOW 0x3021

// Tab controls ("SysTabControl32"): items with a text; the robot's and the
// sheet's selection.
#define WC_TABCONTROLW u"SysTabControl32"
#define TCM_GETITEMCOUNT 0x1304
#define TCM_DELETEITEM 0x1308
#define TCM_GETCURSEL 0x130B
#define TCM_GETITEMW 0x133C
#define TCM_SETCURSEL 0x130C
#define TCM_INSERTITEMW 0x133E
#define TCIF_TEXT 0x0001u
typedef struct tagTCITEMW {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
} TCITEMW, *LPTCITEMW;

// A page from its description (copied; a title given by PSP_USETITLE, a
// text or a string id of hInstance). Null for a template that cannot be
// read or a description of the wrong size.
PLATUI_API HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW ppsp);
// Only for a page no sheet took.
PLATUI_API BOOL DestroyPropertySheetPage(HPROPSHEETPAGE hPage);
// Runs the sheet: 1 when it closed with OK (or Apply took changes), 0 at
// Cancel, -1 when it could not be made. The sheet destroys its pages.
PLATUI_API INT_PTR PropertySheetW(LPCPROPSHEETHEADERW ppsh);

namespace plat {
// The windows of a sheet that is open: the frame's pages in tab order
// (null for a page not made yet). Empty for no such frame.
PLATUI_API std::vector<HWND> PropertySheetPages(HWND hFrame);
// The title a page's tab shows.
PLATUI_API std::u16string PropertySheetPageTitle(HWND hFrame, int iPage);
}  // namespace plat
