#pragma once
// The further notification codes, messages and styles of combo boxes, list
// boxes, check boxes and tab controls: the drop-down cycle of a combo box
// (a mouse choice sends CBN_SELENDOK, CBN_CLOSEUP, then CBN_SELCHANGE; an
// arrow key in the closed box moves the selection one entry and sends
// CBN_SELCHANGE alone), list box selection changes and the multiple
// selection, the indeterminate check state, the focus notifications of
// combo boxes and of BS_NOTIFY buttons, and the tab switch.
#include "PropertySheets.h"
#include "UiDialogs.h"
#include "UiHotKeys.h"

#ifndef CBN_SETFOCUS
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#endif
#ifndef BN_SETFOCUS
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7
#endif
#ifndef BS_NOTIFY
#define BS_NOTIFY 0x4000u
#endif
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LB_SETSEL 0x0185
#define LB_GETSEL 0x0187
#define LB_GETSELCOUNT 0x0190
#define BS_3STATE 0x5u
#define BS_PUSHLIKE 0x1000u
#define BST_INDETERMINATE 0x2
#define TCN_SELCHANGE (0u - 551u)
#define TCN_SELCHANGING (0u - 552u)
#ifndef VK_LEFT
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#endif
