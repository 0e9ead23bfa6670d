#pragma once
// The three window procedures of the framework: each wraps a message in a
// _UIWindowsMessage and offers it to the handlers of the window's message
// manager until one consumes it. A handler's exception is shown to the user
// and the message answers 0.
#include "PanelkitExport.h"
#include "UiTypes.h"

class UIMessageManager;

// The pages: the page description's parameter is the address of a cell
// holding the page's message manager.
PANELKIT_API INT_PTR CPSUIDialogProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// The driver's own dialogs: the creation parameter is the address of this
// record; a non-zero result is returned directly for WM_CTLCOLORSTATIC, else
// stored as the dialog's message result.
struct UIDialogProcedureParams {
  UIMessageManager* pMessageManager;
  int iDialogNumber;
};
PANELKIT_API INT_PTR DialogProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// The property-sheet frame, subclassed: the window property "Off Tab" holds
// the message manager.
PANELKIT_API LRESULT OffTabDialogProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
