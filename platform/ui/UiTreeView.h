#pragma once
// The tree-view control ("SysTreeView32"): items inserted under the root or
// under an earlier item, kept in display order (each after its parent's
// last descendant); drawn as one text line per item, indented by depth. An
// item inserted with the state TVIS_CUT is drawn dimmed (grey), as the
// platform draws one that cannot be used now.
#include "UiWindows.h"

#define WC_TREEVIEWW u"SysTreeView32"

struct _TREEITEM;
typedef _TREEITEM* HTREEITEM;
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))

#define TVIF_TEXT 0x0001u
#define TVIF_PARAM 0x0004u
#define TVIF_STATE 0x0008u
#define TVIS_CUT 0x0004u

typedef struct tagTVITEMW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
} TVITEMW;
static_assert(sizeof(TVITEMW) == 56, "TVITEMW layout");

typedef struct tagTVINSERTSTRUCTW {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEMW item;
} TVINSERTSTRUCTW, *LPTVINSERTSTRUCTW;

#define TVM_DELETEITEM 0x1101
#define TVM_GETCOUNT 0x1105
#define TVM_INSERTITEMW 0x1132
#define TVM_GETITEMW 0x113E
