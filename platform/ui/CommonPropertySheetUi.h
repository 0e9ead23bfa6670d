#pragma once
// The common property-sheet UI that a core driver hosts a plug-in's pages
// in: pages come through its sheet function (1 adds a page from a
// PROPSHEETPAGEW, 3 a tree-view page from a COMPROPSHEETUI, 7 names the
// start page), and Show runs them as one property sheet. Pages that are
// never shown are destroyed with it.
//
// A tree-view page holds one tree (item 9110) listing the description's
// option items by level, each with its value, and inside the tree the
// push button (item 9020) of the focused push-button item. The
// description's callback hears a changed choice (reason 0), the push
// button (1, through the item's own callback), an extended push button (5,
// through the EXTPUSH callback), the focus moving to an item (7) and the
// page's activation (10) and deactivation (11); an answer of 1 or 2 shows
// the items again. A changed choice enables the sheet's Apply; a
// description added without CPSUIF_UPDATE_PERMISSION is read-only, its
// choices drawn dimmed as disabled items are. Function
// 8 counts the sheet's pages, 10 copies their handles and 19 sets a page's
// title.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PropertySheets.h"

#define CPSFUNC_ADD_PROPSHEETPAGEW 1
#define CPSFUNC_ADD_PCOMPROPSHEETUIW 3
#define CPSFUNC_SET_HSTARTPAGE 7
#define CPSFUNC_GET_PAGECOUNT 8
#define CPSFUNC_GET_HPSUIPAGES 10
#define CPSFUNC_SET_PSUIPAGE_TITLEW 19

// One item of the common property-sheet tree. pName is a text, or a
// resource number when its value is below 0x10000.
typedef struct _OPTITEM {
  WORD cbSize;
  BYTE Level;
  BYTE DlgPageIdx;
  DWORD Flags;
  ULONG_PTR UserData;
  LPWSTR pName;
  LONG_PTR Sel;
  void* pExtChkBox;
  void* pOptType;
  DWORD HelpIndex;
  BYTE DMPubID;
  BYTE UserItemID;
  WORD wReserved;
  void* pOIExt;
  ULONG_PTR dwReserved[3];
} OPTITEM, *POPTITEM;
static_assert(sizeof(OPTITEM) == 88, "OPTITEM layout");

typedef struct _OPTPARAM {
  WORD cbSize;
  BYTE Flags;
  BYTE Style;
  LPWSTR pData;
  ULONG_PTR IconID;
  LPARAM lParam;
  ULONG_PTR dwReserved[2];
} OPTPARAM, *POPTPARAM;
static_assert(sizeof(OPTPARAM) == 48, "OPTPARAM layout");

typedef struct _OPTTYPE {
  WORD cbSize;
  BYTE Type;
  BYTE Flags;
  WORD Count;
  WORD BegCtrlID;
  POPTPARAM pOptParam;
  WORD Style;
  WORD wReserved[3];
  ULONG_PTR dwReserved[3];
} OPTTYPE, *POPTTYPE;
static_assert(sizeof(OPTTYPE) == 48, "OPTTYPE layout");

struct _CPSUICBPARAM;
typedef LONG (*_CPSUICALLBACK)(_CPSUICBPARAM* pCPSUICBParam);

// The extended push button beside an item.
typedef struct _EXTPUSH {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  _CPSUICALLBACK pfnCallBack;
  ULONG_PTR IconID;
  HANDLE hDlgTemplate;
  ULONG_PTR dwReserved[3];
} EXTPUSH, *PEXTPUSH;
static_assert(sizeof(EXTPUSH) == 64, "EXTPUSH layout");

#define EPF_NO_DOT_DOT_DOT 0x0004u
#define OPTPF_DISABLED 0x02u
#define PUSHBUTTON_TYPE_CALLBACK 1
#define OTS_PUSH_INCL_SETUP_TITLE 0x0020u
#define OTS_PUSH_ENABLE_ALWAYS 0x0080u

// Option types.
#define TVOT_UDARROW 2
#define TVOT_LISTBOX 5
#define TVOT_COMBOBOX 6
#define TVOT_EDITBOX 7
#define TVOT_PUSHBUTTON 8

#define OPTIF_COLLAPSE 0x00000001u
#define OPTIF_CALLBACK 0x00000004u
#define OPTIF_CHANGED 0x00000008u
#define OPTIF_DISABLED 0x00000020u
#define OPTIF_EXT_DISABLED 0x00000100u
#define OPTIF_EXT_IS_EXTPUSH 0x00000400u

typedef struct _CPSUICBPARAM {
  WORD cbSize;
  WORD Reason;
  HWND hDlg;
  POPTITEM pOptItem;
  WORD cOptItem;
  WORD Flags;
  POPTITEM pCurItem;
  LONG_PTR OldSel;
  ULONG_PTR UserData;
  ULONG_PTR Result;
} CPSUICBPARAM, *PCPSUICBPARAM;
static_assert(sizeof(CPSUICBPARAM) == 64, "CPSUICBPARAM layout");

#define CPSUICB_REASON_SEL_CHANGED 0
#define CPSUICB_REASON_PUSHBUTTON 1
#define CPSUICB_REASON_EXTPUSH 5
#define CPSUICB_REASON_OPTITEM_SETFOCUS 7
#define CPSUICB_REASON_SETACTIVE 10
#define CPSUICB_REASON_KILLACTIVE 11
#define CPSUICB_ACTION_NONE 0
#define CPSUICB_ACTION_OPTIF_CHANGED 1
#define CPSUICB_ACTION_REINIT_ITEMS 2

typedef struct _COMPROPSHEETUI {
  WORD cbSize;
  WORD Flags;
  HINSTANCE hInstCaller;
  LPWSTR pCallerName;
  ULONG_PTR UserData;
  LPWSTR pHelpFile;
  _CPSUICALLBACK pfnCallBack;
  POPTITEM pOptItem;
  void* pDlgPage;
  WORD cOptItem;
  WORD cDlgPage;
  ULONG_PTR IconID;
  LPWSTR pOptItemName;
  WORD CallerVersion;
  WORD OptItemVersion;
  ULONG_PTR dwReserved[4];
} COMPROPSHEETUI, *PCOMPROPSHEETUI;
static_assert(sizeof(COMPROPSHEETUI) == 128, "COMPROPSHEETUI layout");

#define CPSUIF_UPDATE_PERMISSION 0x0001u
#define TVOT_DLGPAGE_TREEVIEWONLY 4
#define IDD_TV_TREE 9110
#define IDD_TV_PUSH 9020

namespace plat {

class PLATUI_API CommonPropertySheetUi {
 public:
  CommonPropertySheetUi();
  ~CommonPropertySheetUi();
  CommonPropertySheetUi(const CommonPropertySheetUi&) = delete;
  CommonPropertySheetUi& operator=(const CommonPropertySheetUi&) = delete;

  // Function 1: the new page's handle, 0 when the description is refused.
  // Function 7: 1 when the handle (lParam1) is a page of this sheet, which
  // becomes the start page; 0 otherwise. Function 8: the number of pages
  // added. Function 10: copies at most lParam2 page handles into the array
  // lParam1 and answers how many. Function 19: 1 when lParam1 is a page of
  // this sheet, which takes the title lParam2. Any other function: 0.
  LONG_PTR Call(UINT uFunction, LPARAM lParam1, LPARAM lParam2);
  const std::vector<HPROPSHEETPAGE>& Pages() const { return m_vPages; }
  HPROPSHEETPAGE StartPage() const { return m_hStartPage; }
  // The title function 19 gave the page; empty for none.
  std::u16string PageTitle(HPROPSHEETPAGE hPage) const;
  // The tree-view pages' state (opaque outside).
  struct TreePage;
  // Runs the pages as one sheet (PropertySheetW's answer; -1 with no page);
  // the sheet takes the pages.
  INT_PTR Show(LPCWSTR pszCaption, HWND hwndParent = nullptr);

 private:
  std::vector<HPROPSHEETPAGE> m_vPages;
  std::vector<HPROPSHEETPAGE> m_vAllPages;  // in order added, shown or not
  std::vector<std::pair<HPROPSHEETPAGE, std::u16string>> m_vTitles;
  HPROPSHEETPAGE m_hStartPage = nullptr;
  std::vector<std::unique_ptr<TreePage>> m_vTreePages;
};

}  // namespace plat
