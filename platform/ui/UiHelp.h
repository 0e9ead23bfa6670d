#pragma once
// Context help (WinHelpW). Headless, no help viewer exists: each request
// is recorded for tests and answers success; a request without a help file
// answers failure and is not recorded.
#include <string>
#include <vector>

#include "UiTypes.h"

#define WM_HELP 0x0053
#ifndef WM_CONTEXTMENU
#define WM_CONTEXTMENU 0x007B
#endif

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_CONTEXTMENU 0x000A
#define HELP_WM_HELP 0x000C

#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002

typedef struct tagHELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
} HELPINFO, *LPHELPINFO;

// HELP_CONTEXTPOPUP and HELP_CONTEXT take the context number as dwData;
// HELP_WM_HELP and HELP_CONTEXTMENU a list of control id and context number
// pairs ended by a zero id.
PLATUI_API BOOL WinHelpW(HWND hWndMain, LPCWSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);

namespace plat {
struct ContextHelpRequest {
  HWND hwnd;
  std::u16string strHelpFile;
  UINT uCommand;
  ULONG_PTR dwContext;                 // HELP_CONTEXTPOPUP, HELP_CONTEXT
  std::vector<DWORD> vIdsAndContexts;  // HELP_WM_HELP, HELP_CONTEXTMENU (without the ending pair)
};
// The requests since the last call, oldest first.
PLATUI_API std::vector<ContextHelpRequest> TakeContextHelpRequests();
}  // namespace plat
