#pragma once
// What the dialog manager, the controls and the test robot share: parsed
// templates and the per-window state of dialogs and controls.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UiDialogs.h"

namespace uidialogs {

struct ControlTemplate {
  int id = -1;
  std::u16string strClass;  // upper case: STATIC, EDIT, BUTTON, COMBOBOX
  DWORD dwStyle = 0;
  RECT rcUnits{};
  std::u16string strText;
};

struct DialogTemplate {
  RECT rcUnits{};
  DWORD dwStyle = 0;
  DWORD dwExStyle = 0;
  std::u16string strCaption;
  // The font of a DS_SETFONT template (binary forms only).
  WORD wPointSize = 0;
  std::u16string strFont;
  std::vector<ControlTemplate> vControls;
};

constexpr size_t kMaxControls = 256;
// The longest text (caption, class, font, control text) either form holds.
constexpr size_t kMaxTemplateText = 512;

// False for any fault (see UiDialogs.h for the form). A resource that opens
// with the extended template's words 1, 0xFFFF is read as binary.
PLATUI_API bool ParseDialogTemplate(const uint8_t* pb, size_t cb, DialogTemplate& rTemplate);
// The binary forms (DLGTEMPLATEEX, or the classic DLGTEMPLATE), within cb
// bytes; false for a truncated or malformed template or over 256 controls.
PLATUI_API bool ParseBinaryDialogTemplate(const uint8_t* pb, size_t cb, DialogTemplate& rTemplate);
// The extended binary form of a template (the resource compiler's output).
PLATUI_API std::vector<uint8_t> WriteDialogTemplateEx(const DialogTemplate& krTemplate);

// Makes a dialog window from a template: a pop-up, or a child of the parent
// placed at (x, y) pixels; its controls made, WM_INITDIALOG sent with the
// parameter. Null when a control cannot be made. The window is listed as a
// dialog (DWLP_ values, EndDialog) until it is destroyed.
HWND CreateDialogWindow(const DialogTemplate& krTemplate, HINSTANCE hInstance, HWND hwndParent, DLGPROC pfnProc,
                        LPARAM lInitParam, bool fChild, int x, int y);
// Leaves the dialog tables when the dialog window is destroyed.
void ForgetDialog(HWND hDlg);

// Base units of the dialog font: dialog unit x = 4 / kBaseX pixels.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;
RECT UnitsToPixels(const RECT& krcUnits);

enum class ControlKind { Static, Edit, Button, ComboBox, ToolTip, ListBox, Trackbar, UpDown, TreeView };

struct Tool {
  HWND hwnd;
  UINT_PTR uId;
  UINT uFlags;
  std::u16string strText;
};

struct ControlState {
  ControlKind eKind = ControlKind::Static;
  // Edits.
  UINT uLimit = 30000;
  int iSelStart = 0;
  int iSelEnd = 0;
  WCHAR wcPassword = 0;
  bool fModified = false;  // the user changed the text since it was set or the mark cleared
  // Buttons.
  UINT uCheck = BST_UNCHECKED;
  // Combo boxes.
  std::vector<std::u16string> vItems;
  std::vector<ULONG_PTR> vItemData;  // beside vItems
  std::vector<bool> vSelected;       // beside vItems: multiple-selection list boxes
  int iCurSel = CB_ERR;
  HWND hwndEdit = nullptr;
  bool fHasFocus = false;  // the combo box or its edit has the focus (CBN_SETFOCUS told)
  // Combo and list boxes: the entries' height, the combo box's selection
  // field height (in pixels, at most 255), its dropped list's least width
  // and how many entries the list shows before it scrolls.
  int iItemHeight = 15;
  int iFieldHeight = 15;
  int iDroppedWidth = 0;
  int iMinVisible = 30;
  // Trackbars and up-down controls: the range and the position.
  int iRangeMin = 0;
  int iRangeMax = 100;
  int iPos = 0;
  // Pictures: the image set, and the bitmap the template named.
  HANDLE hImage = nullptr;
  // Buttons: the icon set (BM_SETIMAGE with IMAGE_ICON), not owned.
  HANDLE hIconImage = nullptr;
  // Buttons: the image list set with BCM_SETIMAGELIST (not owned), its
  // margins and alignment.
  HANDLE hButtonImages = nullptr;
  RECT rcButtonImageMargin{};
  UINT uButtonImageAlign = 0;
  std::u16string strPicture;
  // The bitmap a picture loaded from its module for the name; it goes with
  // the control.
  HANDLE hLoadedImage = nullptr;
  // Tooltips.
  std::vector<Tool> vTools;
  // Tree views: beside vItems (display order) and vItemData, each item's
  // depth, handle and state (TVIS_CUT: drawn dimmed).
  std::vector<int> vLevels;
  std::vector<UINT> vStates;
  std::vector<ULONG_PTR> vHandles;
  ULONG_PTR uNextHandle = 1;
};

// Null for a window that is no control of ours.
std::shared_ptr<ControlState> ControlOf(HWND hwnd);
void SetControl(HWND hwnd, std::shared_ptr<ControlState> sp);
void ForgetControl(HWND hwnd);
void RegisterControlClasses();
// The system's classes (dialogs and controls), registered once per process.
void EnsureSystemClasses();
// The tab control's class (with the sheet frame's).
void RegisterTabControlClass();

// Private messages the robot sends so that input is handled on the thread
// that owns the window, as a user's would be.
constexpr UINT kMsgRobotKey = 0x03F0;     // a dialog: wParam the virtual key
constexpr UINT kMsgRobotSelect = 0x03F1;  // a combo box: wParam the item picked by the user

// The thread's focus goes to the window (null: none): WM_KILLFOCUS to the
// window that had it (wParam: the new one), then, unless its handler moved
// the focus on, WM_SETFOCUS to the new one (wParam: the old). Returns the
// window that had it; nothing is sent when it does not change.
PLATUI_API HWND MoveThreadFocus(DWORD dwThreadId, HWND hWnd);
// The window has the focus of the thread that owns it.
PLATUI_API bool HasThreadFocus(HWND hWnd);

// Sends WM_COMMAND with the notification code to the control's parent.
void Notify(HWND hwndControl, WORD wCode);

bool IsInteractive();
void SetInteractive(bool f);
// Called with each dialog once it is initialised and shown, on its thread.
void DialogShown(HWND hDlg, UINT uTemplateId);
void DialogClosed(HWND hDlg);

// Runs a dialog made from a template modally (the robot sees it under the
// id given); -1 when it cannot be made.
INT_PTR RunModalDialog(const DialogTemplate& krTemplate, HINSTANCE hInstance, HWND hWndParent, DLGPROC lpDialogFunc,
                       LPARAM dwInitParam, UINT uTemplateId);

}  // namespace uidialogs

namespace uidialogs {

// The tooltip window's tracking, width, delay and current-tool messages and
// its timers (UiToolTipTracking.cpp); false for a message it does not take.
bool ToolTipTrackingMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& rlResult);
void ForgetToolTipTracking(HWND hwnd);

}  // namespace uidialogs

class GdiSurface;
namespace uidialogs {

// Draws the window and its controls into the window's pixels as
// plat::SaveWindowPng shows them; with fEraseBackground the window first
// gets WM_ERASEBKGND to lay its own background. Null for no window.
std::shared_ptr<GdiSurface> DrawWindowSnapshot(HWND hwnd, bool fEraseBackground);
// A tab control, which DrawWindowSnapshot draws among a window's controls.
bool IsTabControlWindow(HWND hwnd);
// A window of a class its application registered (not one of the
// system's global classes): only its own WM_PAINT knows how it looks, and
// DrawWindowSnapshot has it paint in its place among its siblings.
bool IsApplicationClassWindow(HWND hwnd);
// Whether DrawWindowSnapshot draws the windows inside the window h (and,
// below the window shown, h itself): a shown one that does not paint itself
// over the snapshot, which would cover them, and is no combo box (its field
// is its edit).
bool SnapshotDrawsInside(HWND h);
// Lets the child paint itself over what rSurface shows at (x, y), as a
// screen's pixels under it are, and lays what it painted there.
void PaintChildOver(HWND hChild, GdiSurface& rSurface, int x, int y);

}  // namespace uidialogs
