#pragma once
// The monitor's announcement: a small shaped window above all others that
// stays opaque for three seconds, then fades out and closes itself. The
// mouse over it holds it; it can be dragged (its place is remembered per
// user), has a close button, an options menu of the notification settings
// and a link line and printer picture that open the tracker window. One
// object per monitor; the tracker's launcher fills it and makes its window.
#include <memory>
#include <vector>

#include "CXString.h"
#include "UiMouseTracking.h"
#include "UiTypes.h"
#include "User.h"

class IPicture;
class ToolTips;
class UIImageUtility;
struct _IMAGELIST;

#define WM_APP_POPUP_CLOSED (WM_APP + 2)
#define WM_APP_SHOW_TRACKER (WM_APP + 3)

// The platform's BITMAP record.
struct PopupBitmapInfo {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 0;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

class PopupDlg {
 public:
  PopupDlg();
  ~PopupDlg();
  PopupDlg(const PopupDlg&) = delete;
  PopupDlg& operator=(const PopupDlg&) = delete;

  static INT_PTR StaticDialogHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  INT_PTR WndProcHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  // The dialog template of a layout (1 to 4); 0 for another.
  static int TemplateOfLayout(int iLayout);
  // Where a pop-up of that size goes: (x, y) saved, or -5000/-5000 for the
  // work area's bottom-right corner (the screen's centre without one); a
  // saved coordinate off the screen is centred.
  static POINT Placement(int x, int y, int cx, int cy, const RECT* pWorkArea, int cxScreen, int cyScreen);
  // The real period of the fade timer's tick (62 ms); a test that starts
  // the program shortens it. The pop-up still counts its ticks as 62 ms:
  // it shows opaque, fades and closes after as many ticks as ever.
  static void SetTickForTesting(UINT uMilliseconds);

  bool m_bActive = false;
  HANDLE m_hDoneEvent = nullptr;
  HWND m_hWnd = nullptr;
  HWND m_hOptionsButton = nullptr;
  HWND m_hCloseButton = nullptr;
  HWND m_hLinkLine = nullptr;
  HWND m_hMimicImage = nullptr;
  _IMAGELIST* m_hCloseImages = nullptr;
  _IMAGELIST* m_hOptionsImages = nullptr;
  HRGN m_hRegion = nullptr;
  HDC m_hWindowDC = nullptr;
  HDC m_hBackgroundDC = nullptr;
  PopupBitmapInfo m_background;
  HBITMAP m_hMimicBitmap = nullptr;
  CXString m_strMessage;
  CXString m_strJobName;
  CXString m_strPrinter;
  CXString m_strMimicPath;
  CXString m_strDetail1;
  CXString m_strDetail2;
  LONG m_x = -5000;
  LONG m_y = -5000;
  bool m_bPlaySound = true;
  bool m_bHasData = false;
  LONG m_layout = 0;
  POINT m_dragPoint{};
  TRACKMOUSEEVENT m_trackMouse{};
  bool m_bDragging = false;
  bool m_bFading = false;
  bool m_bClosePressed = false;
  bool m_bMouseInside = false;
  bool m_bHandCursor = false;
  bool m_bLinkPressed = false;
  bool m_bImagePressed = false;
  BYTE m_alpha = 255;
  DWORD m_elapsedMs = 0;
  UINT_PTR m_timerId = 0;
  User m_user;
  std::unique_ptr<UIImageUtility> m_imageUtility;
  IPicture* m_pStatusPicture = nullptr;
  std::unique_ptr<ToolTips> m_pToolTips;

  // The launcher's end of the previous window before the next: its fade
  // timer stopped, the window destroyed with what belongs to it.
  void DiscardWindow();

 private:
  void OnInitDialog(HWND hwnd);
  void ShapeAndPlace(HWND hwnd, HBITMAP hBackground);
  void SetLineTexts();
  void SetControlFont(HWND hControl, int iUnderline, int iItalic, bool fBold);
  bool DrawItem(const void* pvItem);
  void OnTimer();
  void OnMouseMove(HWND hwnd, LPARAM lParam);
  void OnMouseLeave();
  void OnButtonDown(LPARAM lParam);
  void OnButtonUp(LPARAM lParam);
  void ShowOptionsMenu();
  void Close();
  void ReleaseWindowObjects();
  // The point (client coordinates of the pop-up) lies in the control.
  bool PointOn(HWND hControl, POINT ptClient);
  void TrackLeave(HWND hwnd);
  HBITMAP m_hBackgroundBitmap = nullptr;
  HGDIOBJ m_hOldBackground = nullptr;
  CXString m_strOptionsTip;
  CXString m_strCloseTip;
  std::vector<HFONT> m_vFonts;
};
