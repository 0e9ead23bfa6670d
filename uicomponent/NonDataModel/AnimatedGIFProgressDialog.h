#pragma once
// A small waiting window for a long task of the caller: a dialog with the
// caller's title and an animated picture of panelkit's "BINARY" resources,
// the wait cursor over it, on a thread of its own. Constructing the object
// shows it; StopActivity or the destructor closes it. The object is not
// copyable: its thread, event and windows are its own, and the destructor
// ends the dialog thread before any member goes.
#include <mutex>
#include <thread>

#include "CXString.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "UIAnimatedGifControl.h"
#include "UiTypes.h"

class PANELKIT_API AnimatedGIFProgressDialog {
 public:
  static constexpr int kiTemplateId = 101;
  static constexpr int kiPictureId = 1001;

  // The dialog takes the owner's size, or without an owner the picture's
  // plus 10 by 20 pixels.
  AnimatedGIFProgressDialog(HWND hwndOwner, const CXString& krcsTitle, WORD wPictureId, SIZE sizePicture);
  AnimatedGIFProgressDialog(HWND hwndOwner, const CXString& krcsTitle, WORD wPictureId, SIZE sizePicture,
                            SIZE sizeDialog);
  ~AnimatedGIFProgressDialog();
  AnimatedGIFProgressDialog(const AnimatedGIFProgressDialog&) = delete;
  AnimatedGIFProgressDialog& operator=(const AnimatedGIFProgressDialog&) = delete;

  // Closes the dialog and waits for its thread; later calls do nothing.
  void StopActivity();

  static INT_PTR WndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  int WndProcHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  // The dialog window while it is shown (null before and after).
  HWND GetDialogWindow();
  HWND GetPictureWindow() const { return m_hwndPicture; }
  SIZE GetDialogSize() const { return m_sizeDialog; }

 private:
  void Start();
  void InitDialog(HWND hwnd);

  CXString m_sTitle;
  std::thread m_oThread;
  HCURSOR m_hWaitCursor;
  HANDLE m_hReadyEvent;
  HWND m_hwndDialog;
  HWND m_hwndOwner;
  WORD m_wPictureId;
  SIZE m_sizePicture;
  SIZE m_sizeDialog;
  HWND m_hwndPicture;
  UIAnimatedGifControl m_oAnimation;
  bool m_bInitialized;
  bool m_bRightToLeft;
  // Guards the dialog window and the stop request: a dialog that comes up
  // after StopActivity gave up waiting ends itself at once.
  std::mutex m_oMutex;
  bool m_bStopRequested;
};
