#pragma once
// The test robot of the headless window system: it makes the desktop
// interactive while it lives, finds the modal dialogs that open, types,
// pastes, clicks, picks combo entries, presses keys, reads controls and
// saves a dialog as a PNG picture. Input goes through the messages a user's
// input would cause, handled on the thread that owns the dialog.
#include <functional>
#include <string>
#include <vector>

#include "UiDialogs.h"

namespace plat {

struct RecordedBeep {
  DWORD dwFrequency;  // 0 for MessageBeep
  DWORD dwDuration;   // MessageBeep: its type
};
// The beeps since the last call, oldest first.
PLATUI_API std::vector<RecordedBeep> TakeRecordedBeeps();

// Draws a window and its child controls in the classic look (owner-drawn
// ones through their parent, subclassed ones by their own WM_PAINT over the
// stand-in's picture, as a screen capture shows them) and writes the picture as PNG.
PLATUI_API bool SaveWindowPng(HWND hwnd, const std::string& krstrPath);

class PLATUI_API DialogRobot {
 public:
  DialogRobot();
  ~DialogRobot();
  DialogRobot(const DialogRobot&) = delete;
  DialogRobot& operator=(const DialogRobot&) = delete;

  // Runs on the dialog's own thread once each dialog is initialised and shown
  // (for dialogs that run on the test's thread); empty for none.
  void OnDialogShown(std::function<void(HWND hDlg, UINT uTemplateId)> fn);
  // The open dialog made from that template (0: any), waiting up to the time
  // given for one to open; null when none did.
  HWND WaitForDialog(UINT uTemplateId, DWORD dwTimeoutMs = 10000);
  // Waits until the dialog has closed; false on time-out.
  bool WaitForClose(HWND hDlg, DWORD dwTimeoutMs = 10000);

  // Input. False (and nothing done) when the control is missing, hidden or
  // disabled. Typing goes to a combo box's edit. As a user's input does,
  // typing, pasting and a pick first give the control the focus, and a click
  // gives it to the button before its BN_CLICKED: the window left hears
  // WM_KILLFOCUS (an edit tells its parent EN_KILLFOCUS) first.
  bool Type(HWND hDlg, int id, const std::u16string& krstrText);
  bool Paste(HWND hDlg, int id, const std::u16string& krstrText);
  bool Click(HWND hDlg, int id);
  bool Pick(HWND hDlg, int id, int iItem);  // a combo box entry, as a user picks it
  bool SetSelection(HWND hDlg, int id, int iStart, int iEnd);
  void PressKey(HWND hDlg, WPARAM vk);     // VK_ESCAPE, VK_RETURN
  void CloseBox(HWND hDlg);

  // Reading.
  std::u16string Text(HWND hDlg, int id = 0);  // 0: the caption
  // The text as the control shows it: a button's or (without SS_NOPREFIX) a
  // static's "&&" shows one "&", a single "&" marks the next letter and
  // shows nothing.
  std::u16string ShownText(HWND hDlg, int id);
  bool IsEnabled(HWND hDlg, int id);
  bool IsVisible(HWND hDlg, int id);
  bool IsChecked(HWND hDlg, int id);
  DWORD Style(HWND hDlg, int id);
  UINT Limit(HWND hDlg, int id);  // of an edit or a combo box's edit
  std::vector<std::u16string> Items(HWND hDlg, int id);
  // A tree view's items in display order, each indented two spaces a level.
  static std::vector<std::u16string> TreeItems(HWND hTree);
  // Beside TreeItems: the item is drawn dimmed (it takes no change).
  static std::vector<bool> TreeItemsDimmed(HWND hTree);
  // A tab control's item texts, in order.
  static std::vector<std::u16string> TabItems(HWND hTab);
  int Selection(HWND hDlg, int id);
  // The text a tooltip window holds for a control (a TTF_IDISHWND tool).
  std::u16string ToolText(HWND hToolTip, HWND hTool);
  // The image of a picture or bitmap button, and the bitmap its template named.
  HANDLE Image(HWND hDlg, int id);
  std::u16string PictureName(HWND hDlg, int id);

  // The common property-sheet UI's tree page, by index into its option
  // items; false (nothing done) for a missing, disabled or unfitting item.
  // Focus (reason 7) shows the push button of a push-button item; a choice
  // is a list entry or an up-down value (reason 0, clamped to the range);
  // typing fills an edit box's buffer (reason 0); the push button and an
  // extended push button call their callbacks (reasons 1 and 5). A choice
  // or typing enables the sheet's Apply; a page added without the update
  // permission is read-only and takes neither.
  bool TreeFocus(HWND hPage, int iItem);
  bool TreeChoose(HWND hPage, int iItem, LONG_PTR lSel);
  // The entries a list item offers, as its drop-down shows them (empty for
  // another kind of item).
  std::vector<std::u16string> TreeChoices(HWND hPage, int iItem);
  bool TreeType(HWND hPage, int iItem, const std::u16string& krstrText);
  bool TreePush(HWND hPage);
  bool TreeExtPush(HWND hPage, int iItem);
  // A character typed in a dialog: the thread's message filters hear it
  // first (code 0, a dialog's message); unless one takes it, the window
  // gets WM_CHAR. True when a filter took it.
  bool TypeChar(HWND hwnd, char16_t ch);

  // Draws the dialog and its controls and writes the picture (SaveWindowPng).
  bool SaveAsPng(HWND hDlg, const std::string& krstrPath);

  // The next pop-up menu tracked on this process (UiPopupMenus.h): after
  // fnWhileOpen has seen the open menu, the entry of that command is picked
  // (the submenus on its way opened, the entry hovered), or the menu is
  // dismissed.
  void PickMenuItem(UINT uCommand, std::function<void(HMENU)> fnWhileOpen = {});
  void DismissMenu(std::function<void(HMENU)> fnWhileOpen = {});
};

}  // namespace plat
