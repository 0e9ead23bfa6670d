/*
 * Shows one shaped, always-on-top pop-up about a print job, keeps it opaque for about three
 * seconds, then fades it out and closes it. OnInitDialog builds the window from the texts, layout
 * number and position held in the object, shapes it from a background bitmap and starts the timer
 * that drives the fade. Mouse messages pause and reset that fade, drag the window, or act on the
 * link line and the small picture, which ask the monitor's main window to show the tracker. Close
 * and DiscardWindow both destroy the window and free its GDI objects, but only Close tells the
 * hook dialog. The done event and the stored window position are what remain after a window has
 * gone.
 */
#include "popupdlg.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "CodePages.h"
#include "Gdi.h"
#include "GdiBitmapResources.h"
#include "GdiDeviceCaps.h"
#include "GdiDrawText.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiRegions.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PropertySheets.h"
#include "PlatformArithmetic.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "TextResourceLoader.h"
#include "ToolTips.h"
#include "TrackerDlg.h"
#include "UIImageUtility.h"
#include "UiCursors.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiIcons.h"
#include "UiImageLists.h"
#include "UiLayeredWindows.h"
#include "UiMenuBar.h"
#include "UiMenus.h"
#include "UiMouseCapture.h"
#include "UiNotifyIcon.h"
#include "UiPaint.h"
#include "UiPictures.h"
#include "UiPainting.h"
#include "UiProgress.h"
#include "UiWindows.h"


namespace {

constexpr UINT kuPopupCtlColorEdit = 0x0133;
constexpr UINT kuPopupCtlColorStatic = 0x0138;
constexpr UINT_PTR kuFadeTimer = 2;
constexpr UINT kuFadeTick = 62;
// The real interval given to SetTimer. OnTimer adds kuFadeTick for a tick whatever this value is,
// so a shorter period speeds up the whole sequence without changing the number of ticks.
UINT g_uTickPeriod = kuFadeTick;
constexpr DWORD kdwOpaquePeriod = 3000;
// Pixels of the background bitmap with exactly this colour are left out of the window's shape.
constexpr COLORREF kcrOutside = 0x008000;  // RGB(0, 128, 0)
constexpr COLORREF kcrLink = 0xFF0000;     // RGB(0, 0, 255)
constexpr UINT kuMfsDefault = 0x1000;
constexpr UINT kuTpmRightAlign = 0x0008;
constexpr UINT kuTpmBottomAlign = 0x0020;
constexpr UINT kuIccTreeViewClasses = 0x0002;
// Lines end at a word within the rectangle (the platform's DT_EDITCONTROL);
// the stand-in's text drawing has no further flag for it.
constexpr UINT kuDtEditControl = 0x00002000;
constexpr const char16_t* kpszTrackwell = u"Trackwell";

// The five text lines must keep consecutive numbers, 5095 to 5099, because DrawItem recognises
// them by a range test.
enum : int {
  kiStatusPicture = 5102,
  kiMessage = 5095,
  kiJobName = 5096,
  kiPrinterLine = 5097,
  kiDetailLine = 5098,
  kiLinkLine = 5099,
  kiOptionsButton = 5103,
  kiCloseButton = 5104,
  kiMimicPicture = 5105,
};

// Resource numbers that belong to one pop-up layout: the dialog template, the background bitmap
// that also gives the shape, and the status picture.
struct PopupLayout {
  int iTemplate;
  int iBackground;
  int iStatusPicture;
};

// Layout numbers start at 1, so layout 2 is the second row, {571, 577, 580}. Numbers such as 0 or
// 5 give null, which callers must check.
const PopupLayout* LayoutOf(LONG lLayout) {
  static const PopupLayout kaLayouts[] = {{570, 576, 579}, {571, 577, 580}, {572, 578, 581}, {587, 586, 581}};
  return lLayout >= 1 && lLayout <= 4 ? &kaLayouts[lLayout - 1] : nullptr;
}

HINSTANCE PopupModule() { return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(nullptr)); }

// One brush for the link line for the whole program.
HBRUSH LinkLineBrush() {
  // Created on the first call and kept afterwards. The dialog procedure only lends it to the
  // control, so no caller may delete it.
  static HBRUSH s_hBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  return s_hBrush;
}

// The words are taken as unsigned, so a client x of -1 arrives as 65535 and falls outside the
// pop-up's client rectangle. The dragging code relies on that and asks for the cursor position
// instead.
POINT ClientPoint(LPARAM lParam) {
  return POINT{static_cast<LONG>(static_cast<WORD>(lParam & 0xFFFF)), static_cast<LONG>(static_cast<WORD>((lParam >> 16) & 0xFFFF))};
}

}  // namespace

// Applies to all pop-ups, but only to timers started after the call.
void PopupDlg::SetTickForTesting(UINT uMilliseconds) { g_uTickPeriod = uMilliseconds; }

// The event resets itself and starts unsignalled: one SetEvent releases one wait, and it stays set
// until somebody waits.
PopupDlg::PopupDlg()
    : m_hDoneEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_user(CXString(u"PrinterDriver")),
      m_imageUtility(std::make_unique<UIImageUtility>()) {}

// The window must go while the members still exist, because DestroyWindow sends WM_DESTROY back
// into WndProcHandler, which stores the position through m_user.
PopupDlg::~PopupDlg() {
  DiscardWindow();
  if (m_hDoneEvent != nullptr) CloseHandle(m_hDoneEvent);
}

// Takes the window down without posting WM_APP_POPUP_CLOSED, unlike Close. Each handle is tested
// and then cleared, so a call without a window, or a second call, does no harm.
void PopupDlg::DiscardWindow() {
  if (m_timerId != 0) {
    if (m_hWnd != nullptr) KillTimer(m_hWnd, kuFadeTimer);
    m_timerId = 0;
  }
  if (m_hWnd != nullptr) {
    // The DC has to be given back while its window still exists.
    if (m_hWindowDC != nullptr) ReleaseDC(m_hWnd, m_hWindowDC);
    m_hWindowDC = nullptr;
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
  }
  m_bMouseInside = false;
  ReleaseWindowObjects();
}

// Returns 0 for a layout number that has no template.
int PopupDlg::TemplateOfLayout(int iLayout) {
  const PopupLayout* kp = LayoutOf(iLayout);
  return kp != nullptr ? kp->iTemplate : 0;
}

// The pair (-5000, -5000) means that no position is set: the pop-up goes to the bottom right
// corner of the work area, or to the middle of the screen if that area is unknown. With a work
// area ending at (1920, 1040), a 300 by 200 pop-up lands at (1620, 840). Otherwise each axis is
// judged by itself: x = -40 on a 1920 wide screen becomes 960 - 150 = 810, while a valid y is
// kept.
POINT PopupDlg::Placement(int x, int y, int cx, int cy, const RECT* pWorkArea, int cxScreen, int cyScreen) {
  if (x == -5000 && y == -5000) {
    if (pWorkArea != nullptr) return POINT{pWorkArea->right - cx, pWorkArea->bottom - cy};
    return POINT{cxScreen / 2 - cx / 2, cyScreen / 2 - cy / 2};
  }
  return POINT{x < 0 || x > cxScreen ? cxScreen / 2 - cx / 2 : x, y < 0 || y > cyScreen ? cyScreen / 2 - cy / 2 : y};
}

INT_PTR PopupDlg::StaticDialogHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // The creation parameter is the PopupDlg itself. It is stored before it is read below, so
  // WM_INITDIALOG already reaches the object; messages that arrive earlier find null and get the
  // default handling.
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
  auto* pPopup = reinterpret_cast<PopupDlg*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return pPopup != nullptr ? pPopup->WndProcHandler(hwnd, uMsg, wParam, lParam) : 0;
}

INT_PTR PopupDlg::WndProcHandler(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_INITDIALOG:
      OnInitDialog(hwnd);
      return TRUE;
    case WM_ERASEBKGND:
      // Until ShapeAndPlace has filled the background DC there is nothing to copy, yet TRUE is
      // still returned so that the default erase does not paint over the window. The redraw leaves
      // out RDW_ERASE, since that flag would send this message again from within itself.
      if (WindowFromDC(reinterpret_cast<HDC>(wParam)) == m_hWnd && m_hBackgroundDC != nullptr) {
        BitBlt(m_hWindowDC, 0, 0, m_background.bmWidth, m_background.bmHeight, m_hBackgroundDC, 0, 0, SRCCOPY);
        RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      }
      return TRUE;
    case WM_DRAWITEM:
      return DrawItem(reinterpret_cast<const void*>(lParam)) ? TRUE : FALSE;
    case kuPopupCtlColorStatic:
    case kuPopupCtlColorEdit:
      // Only the link line gets its own colours; 0 leaves other controls to the default.
      if (m_hLinkLine == nullptr || reinterpret_cast<HWND>(lParam) != m_hLinkLine) return 0;
      SetTextColor(reinterpret_cast<HDC>(wParam), kcrLink);
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<INT_PTR>(LinkLineBrush());
    case WM_TIMER:
      if (wParam == kuFadeTimer) OnTimer();
      return FALSE;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      OnMouseMove(hwnd, lParam);
      return FALSE;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
      OnMouseLeave();
      return FALSE;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      OnButtonDown(lParam);
      return FALSE;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      OnButtonUp(lParam);
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kiCloseButton) {
        SetEvent(m_hDoneEvent);
        Close();
        return TRUE;
      }
      if (LOWORD(wParam) == kiOptionsButton) ShowOptionsMenu();
      return FALSE;
    case WM_CLOSE:
      Close();
      SetEvent(m_hDoneEvent);
      return TRUE;
    // The position is stored here because the window still has its rectangle, and because both
    // ways of destroying it pass through this message. Top goes into the high word and left into
    // the low word: left 300 and top 200 give 0x00C8012C. The masks keep a negative left from
    // spilling into the top half.
    case WM_DESTROY: {
      RECT rc{};
      if (GetWindowRect(hwnd, &rc)) {
        const LONG klPos = static_cast<LONG>(((static_cast<DWORD>(rc.top) & 0xFFFF) << 16) | (static_cast<DWORD>(rc.left) & 0xFFFF));
        m_user.StoreUserDataLongInRegistry(CXString(kpszTrackwell), CXString(u"Pos"), false, klPos, false);
      }
      return FALSE;
    }
    case WM_NOTIFY:
      if (m_pToolTips) m_pToolTips->OnNotify(hwnd, wParam, lParam);
      return FALSE;
    default:
      return FALSE;
  }
}

void PopupDlg::OnInitDialog(HWND hwnd) {
  // Set before anything else, since SetLineTexts does nothing without it and the erase handler,
  // which runs during the redraws below, compares against it.
  m_hWnd = hwnd;
  m_hOptionsButton = GetDlgItem(hwnd, kiOptionsButton);
  m_hCloseButton = GetDlgItem(hwnd, kiCloseButton);
  // This class set also registers the tooltip control, so it comes before the tooltips are
  // created.
  INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), kuIccTreeViewClasses};
  InitCommonControlsEx(&icc);
  m_pToolTips = std::make_unique<ToolTips>();
  m_pToolTips->Create(hwnd, PopupModule(), this);
  m_hLinkLine = GetDlgItem(hwnd, kiLinkLine);
  m_hMimicImage = GetDlgItem(hwnd, kiMimicPicture);
  // The object can outlive its window, so drag, press and fade state must start afresh for each
  // one.
  m_bFading = m_bDragging = m_bClosePressed = m_bLinkPressed = m_bImagePressed = m_bMouseInside = m_bHandCursor = false;
  m_alpha = 255;
  m_elapsedMs = 0;

  // Without a known layout the window keeps the size and place of its template and has no picture.
  const PopupLayout* kpLayout = LayoutOf(m_layout);
  if (kpLayout != nullptr) {
    m_hBackgroundBitmap = static_cast<HBITMAP>(
        LoadBitmapW(PopupModule(), MAKEINTRESOURCEW(kpLayout->iBackground)));
    HGLOBAL hPicture = m_imageUtility->XLoadPictureFromResInt(PopupModule(), IMAGE_TYPE_0, MAKEINTRESOURCEW(kpLayout->iStatusPicture));
    m_pStatusPicture = hPicture != nullptr ? m_imageUtility->XLoadPicture(hPicture, true) : nullptr;
    if (m_hBackgroundBitmap != nullptr) ShapeAndPlace(hwnd, m_hBackgroundBitmap);
  }
  if (!m_strMimicPath.IsEmpty())
    m_hMimicBitmap = static_cast<HBITMAP>(LoadImageW(nullptr, m_strMimicPath.GetLpcwstr(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));

  // Measured only now, because ShapeAndPlace resizes the window to its bitmap. In a 300 wide
  // window the options button covers x 252 to 267 and the close button 267 to 282. The small
  // picture sits at x 232; with a height of 180 its top is 78 / 2 + 36 = 75, and it never goes
  // above 35.
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  const int kcx = rc.right - rc.left, kcy = rc.bottom - rc.top;
  if (m_hOptionsButton != nullptr) MoveWindow(m_hOptionsButton, kcx - 48, 18, 15, 15, TRUE);
  if (m_hCloseButton != nullptr) MoveWindow(m_hCloseButton, kcx - 33, 18, 15, 15, TRUE);
  if (m_hMimicImage != nullptr) MoveWindow(m_hMimicImage, kcx - 68, std::max((kcy - 102) / 2 + 36, 35), 48, 48, TRUE);
  SetLineTexts();

  // The texts are kept in members because AddTool is given pointers into them.
  m_strOptionsTip = TextResourceLoader::LoadStringW(3694);
  m_strCloseTip = TextResourceLoader::LoadStringW(2995);
  if (m_hOptionsButton != nullptr)
    m_pToolTips->AddTool(hwnd, reinterpret_cast<UINT_PTR>(m_hOptionsButton), const_cast<LPWSTR>(m_strOptionsTip.GetLpcwstr()));
  if (m_hCloseButton != nullptr)
    m_pToolTips->AddTool(hwnd, reinterpret_cast<UINT_PTR>(m_hCloseButton), const_cast<LPWSTR>(m_strCloseTip.GetLpcwstr()));

  struct ButtonImage {
    HWND hButton;
    int iIcon;
    HIMAGELIST* phList;
  };
  for (const ButtonImage& k : {ButtonImage{m_hCloseButton, 582, &m_hCloseImages}, ButtonImage{m_hOptionsButton, 584, &m_hOptionsImages}}) {
    if (k.hButton == nullptr) continue;
    *k.phList = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0);
    // LR_SHARED leaves the icon to the system, so it must not be destroyed here.
    HICON hIcon = static_cast<HICON>(LoadImageW(PopupModule(), MAKEINTRESOURCEW(k.iIcon), IMAGE_ICON, 16, 16, LR_SHARED | LR_LOADTRANSPARENT));
    if (hIcon != nullptr) ImageList_AddIcon(*k.phList, hIcon);
    BUTTON_IMAGELIST oList{*k.phList, RECT{3, 3, 3, 3}, BUTTON_IMAGELIST_ALIGN_CENTER};
    SendMessageW(k.hButton, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&oList));
  }

  // The window is shown without the layered style, fully opaque; OnTimer adds the style when the
  // fade begins.
  SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)) & ~WS_EX_LAYERED));
  RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW);
  ShowWindow(hwnd, SW_SHOW);
  // A test that starts the monitor as its own process sees the shown
  // pop-up through the files it names here: the picture and, beside it
  // (".txt"), the message line's text in UTF-8.
  if (const char* kpszPng = std::getenv("ORDAN_TRACKWELL_POPUP_PNG")) {
    if (kpszPng[0] != 0 && plat::SaveShapedWindowPng(hwnd, kpszPng)) {
      // The first call only measures. The explicit length keeps the terminating null out of the
      // count, and an empty message yields 0 and thus an empty text file.
      const int kcb = WideCharToMultiByte(CP_UTF8, 0, m_strMessage.GetLpcwstr(), m_strMessage.GetLength(), nullptr, 0,
                                          nullptr, nullptr);
      std::string strText(static_cast<size_t>(kcb > 0 ? kcb : 0), '\0');
      if (kcb > 0)
        WideCharToMultiByte(CP_UTF8, 0, m_strMessage.GetLpcwstr(), m_strMessage.GetLength(), strText.data(), kcb,
                            nullptr, nullptr);
      std::ofstream(std::string(kpszPng) + ".txt", std::ios::binary | std::ios::trunc) << strText;
    }
  }
  X_DEBUG_MSG(DebugMessageCategories::xtrackwell, u"Popup shown: %s", m_strMessage.GetLpcwstr());
  m_timerId = SetTimer(hwnd, kuFadeTimer, g_uTickPeriod, nullptr);
  // SND_SYNC returns only when the sound has ended, so the handling of WM_INITDIALOG lasts that
  // long too. The window is already visible by then.
  if (m_bPlaySound) PlaySoundW(u"SystemExclamation", nullptr, SND_ALIAS | SND_SYNC);
}

// Builds the window's region from the bitmap, then sizes the window to the bitmap so that region
// and picture coordinates agree. Both DCs stay open for later erases until the window is closed.
void PopupDlg::ShapeAndPlace(HWND hwnd, HBITMAP hBackground) {
  m_hWindowDC = GetDC(hwnd);
  m_hBackgroundDC = CreateCompatibleDC(nullptr);
  static_assert(sizeof(PopupBitmapInfo) == sizeof(BITMAP), "the platform's BITMAP record");
  GetObjectW(hBackground, sizeof(BITMAP), &m_background);
  // The previous bitmap is remembered because ReleaseWindowObjects has to select it back before
  // the background can be deleted.
  m_hOldBackground = SelectObject(m_hBackgroundDC, hBackground);
  // The shape: every run of pixels of a row that is not the outside colour.
  HRGN hRegion = CreateRectRgn(0, 0, 0, 0);
  // In a row 10 pixels wide whose pixels 0, 1, 8 and 9 have the outside colour, the first pass
  // skips to 2, runs to 8 and adds the rectangle 2 to 8, whose right edge is exclusive. The second
  // pass reaches 10 without finding a run and adds nothing.
  for (int y = 0; y < m_background.bmHeight; ++y) {
    for (int x = 0; x < m_background.bmWidth;) {
      while (x < m_background.bmWidth && GetPixel(m_hBackgroundDC, x, y) == kcrOutside) ++x;
      const int kxStart = x;
      while (x < m_background.bmWidth && GetPixel(m_hBackgroundDC, x, y) != kcrOutside) ++x;
      if (x == kxStart) continue;
      HRGN hRun = CreateRectRgn(kxStart, y, x, y + 1);
      const int kiKind = CombineRgn(hRegion, hRegion, hRun, RGN_OR);
      DeleteObject(hRun);
      // On failure the window stays unshaped, at the size and place it had.
      if (kiKind == RGN_ERROR) {
        DeleteObject(hRegion);
        return;
      }
    }
  }
  // When this succeeds the system owns the region and it must not be deleted or changed; when it
  // fails the region is still ours to delete.
  if (SetWindowRgn(hwnd, hRegion, TRUE) == 0) {
    DeleteObject(hRegion);
    return;
  }
  m_hRegion = hRegion;  // the window's now
  RECT rcWork{};
  const bool kfWork = SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0) != FALSE;
  const POINT kpt = Placement(m_x, m_y, m_background.bmWidth, m_background.bmHeight, kfWork ? &rcWork : nullptr,
                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  SetWindowPos(hwnd, HWND_TOPMOST, kpt.x, kpt.y, m_background.bmWidth, m_background.bmHeight, 0);
  BitBlt(m_hWindowDC, 0, 0, m_background.bmWidth, m_background.bmHeight, m_hBackgroundDC, 0, 0, SRCCOPY);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Which lines are filled depends on the layout: message, job name and printer always, the detail
// line in layouts 2 and 4, the link line in 2 to 4. Without a window it does nothing, and
// OnInitDialog fills in the texts later.
void PopupDlg::SetLineTexts() {
  if (m_hWnd == nullptr) return;
  SetDlgItemTextW(m_hWnd, kiMessage, m_strMessage.GetLpcwstr());
  SetControlFont(GetDlgItem(m_hWnd, kiMessage), 2, 2, true);
  SetDlgItemTextW(m_hWnd, kiJobName, m_strJobName.GetLpcwstr());
  SetControlFont(GetDlgItem(m_hWnd, kiJobName), 1, 0, false);
  SetDlgItemTextW(m_hWnd, kiPrinterLine, m_strPrinter.GetLpcwstr());
  SetControlFont(GetDlgItem(m_hWnd, kiPrinterLine), 1, 0, false);
  if (m_layout == 2 || m_layout == 4) SetDlgItemTextW(m_hWnd, kiDetailLine, m_strDetail1.GetLpcwstr());
  // The replacement text is written to the member, so it remains there after this call.
  if (m_layout == 4 && m_strDetail2.IsBlank()) m_strDetail2 = TextResourceLoader::LoadStringW(1301);
  if (m_layout >= 2 && m_layout <= 4) {
    SetDlgItemTextW(m_hWnd, kiLinkLine, m_strDetail2.GetLpcwstr());
    SetControlFont(GetDlgItem(m_hWnd, kiLinkLine), 0, 2, false);
  }
}

// For underline and italic, 0 switches the attribute on, 2 keeps what the current font has, and
// another value switches it off. The link line's (0, 2, false) therefore means underlined, slant
// unchanged, normal weight.
void PopupDlg::SetControlFont(HWND hControl, int iUnderline, int iItalic, bool fBold) {
  if (hControl == nullptr) return;
  LOGFONTW lf{};
  HFONT hCurrent = reinterpret_cast<HFONT>(SendMessageW(hControl, WM_GETFONT, 0, 0));
  if (hCurrent != nullptr) GetObjectW(hCurrent, sizeof(lf), &lf);
  if (iUnderline != 2) lf.lfUnderline = iUnderline == 0 ? 1 : 0;
  if (iItalic != 2) lf.lfItalic = iItalic == 0 ? 1 : 0;
  HDC hdc = GetDC(hControl);
  // Eight points turned into pixels: at 96 dots per inch 8 * 96 / 72 rounds to 11, giving -11. The
  // negative sign asks for character height rather than cell height.
  lf.lfHeight = -MulDiv(8, hdc != nullptr ? GetDeviceCaps(hdc, LOGPIXELSY) : 96, 72);
  if (hdc != nullptr) ReleaseDC(hControl, hdc);
  lf.lfWeight = fBold ? 700 : 400;
  HFONT hFont = CreateFontIndirectW(&lf);
  if (hFont == nullptr) return;
  // WM_SETFONT does not pass ownership to the control, so the font is kept here and deleted after
  // the window has gone.
  m_vFonts.push_back(hFont);
  SendMessageW(hControl, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
}

// Paints the owner-drawn lines and pictures; false tells the dialog that the item is not one of
// them. A picture that could not be loaded counts as handled and is left blank.
bool PopupDlg::DrawItem(const void* pvItem) {
  const auto* kp = static_cast<const DRAWITEMSTRUCT*>(pvItem);
  if (kp == nullptr) return false;
  const int kiId = static_cast<int>(kp->CtlID);
  if (kiId >= kiMessage && kiId <= kiLinkLine) {
    WCHAR achText[1024] = {};
    // Longer text is cut to 1023 characters plus the terminating null.
    GetWindowTextW(kp->hwndItem, achText, 1024);
    HFONT hFont = reinterpret_cast<HFONT>(SendMessageW(kp->hwndItem, WM_GETFONT, 0, 0));
    HGDIOBJ hOldFont = hFont != nullptr ? SelectObject(kp->hDC, hFont) : nullptr;
    const COLORREF kcrOld = GetTextColor(kp->hDC);
    // White text is drawn black instead; the colour found in the DC is put back at the end.
    if (kcrOld == 0xFFFFFF) SetTextColor(kp->hDC, 0);
    if (kiId == kiLinkLine) SetTextColor(kp->hDC, kcrLink);
    SetBkMode(kp->hDC, TRANSPARENT);
    // DT_NOPREFIX shows an ampersand in a job or printer name as it is instead of underlining the
    // next letter. Only the message of layout 4 wraps over several lines.
    UINT uFormat = DT_NOPREFIX | DT_END_ELLIPSIS;
    if (kiId == kiMessage && m_layout == 4) uFormat |= DT_WORDBREAK | kuDtEditControl;
    RECT rc = kp->rcItem;
    DrawTextW(kp->hDC, achText, -1, &rc, uFormat);
    SetTextColor(kp->hDC, kcrOld);
    SetBkMode(kp->hDC, OPAQUE);
    if (hOldFont != nullptr) SelectObject(kp->hDC, hOldFont);
    return true;
  }
  if (kiId == kiStatusPicture) {
    if (m_pStatusPicture != nullptr) m_imageUtility->XDrawPicture(kp->hDC, 0, 0, m_pStatusPicture, false);
    return true;
  }
  if (kiId == kiMimicPicture) {
    if (m_hMimicBitmap != nullptr) m_imageUtility->TransBlt(m_hMimicBitmap, kp->hDC, kp->rcItem.left, kp->rcItem.top, 48, 48);
    return true;
  }
  return false;
}

// With 62 per tick, 48 ticks make 2976 and leave the pop-up opaque; the 49th makes 3038 and starts
// the fade. Then 63 ticks lower alpha from 255 to 3, and the next one closes the window, 113 ticks
// or about 7 seconds after the start.
void PopupDlg::OnTimer() {
  m_elapsedMs += kuFadeTick;
  if (m_elapsedMs <= kdwOpaquePeriod) return;
  // Closing below 5 also keeps the subtraction of 4 further down from wrapping round in the byte.
  if (m_alpha < 5) {
    Close();
    m_elapsedMs = 0;
    m_alpha = 255;
  } else if (!m_bFading || m_bMouseInside) {
    // The layered style has to be set before SetLayeredWindowAttributes can work. Starting at 255
    // makes the change invisible.
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_EXSTYLE)) | WS_EX_LAYERED));
    SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
    ShowWindow(m_hWnd, SW_SHOW);
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW);
    m_bFading = true;
  } else {
    m_alpha = static_cast<BYTE>(m_alpha - 4);
    SetLayeredWindowAttributes(m_hWnd, 0, m_alpha, LWA_ALPHA);
  }
  // Reached from the first tick after the opaque period, so a waiter is released when the fade
  // starts and not when the window closes.
  SetEvent(m_hDoneEvent);
}

// Leave tracking ends once WM_MOUSELEAVE has been delivered, so it must be requested again each
// time. m_trackMouse remembers which window is being tracked.
void PopupDlg::TrackLeave(HWND hwnd) {
  m_trackMouse = TRACKMOUSEEVENT{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0xFFFFFFFFu};  // HOVER_DEFAULT
  TrackMouseEvent(&m_trackMouse);
}

// Goes through screen coordinates because the point is relative to the pop-up and the rectangle to
// the control. A control that this layout lacks is null and is never hit.
bool PopupDlg::PointOn(HWND hControl, POINT ptClient) {
  if (hControl == nullptr || m_hWnd == nullptr) return false;
  POINT pt = ptClient;
  ClientToScreen(m_hWnd, &pt);
  ScreenToClient(hControl, &pt);
  RECT rc{};
  GetClientRect(hControl, &rc);
  return PtInRect(&rc, pt) != FALSE;
}

void PopupDlg::OnMouseMove(HWND hwnd, LPARAM lParam) {
  if (m_pToolTips) m_pToolTips->RelayEvent(hwnd, WM_MOUSEMOVE, 0, lParam);
  // A running timer means the pointer has just come in: the fade stops, the waiter is released and
  // the window becomes opaque again. Clearing the elapsed time gives the pop-up its full opaque
  // period once the pointer leaves.
  if (m_timerId != 0) {
    KillTimer(m_hWnd, kuFadeTimer);
    m_timerId = 0;
    SetEvent(m_hDoneEvent);
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_EXSTYLE)) & ~WS_EX_LAYERED));
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    m_bFading = false;
    m_alpha = 255;
    m_elapsedMs = 0;
    TRACKMOUSEEVENT oCancel{sizeof(TRACKMOUSEEVENT), TME_CANCEL | TME_LEAVE, m_trackMouse.hwndTrack, 0};
    if (oCancel.hwndTrack != nullptr) TrackMouseEvent(&oCancel);
    TrackLeave(hwnd);
  }
  // OnMouseLeave may have moved the tracking to one of the buttons; it is brought back to the
  // window that now receives the moves.
  if (m_trackMouse.hwndTrack != hwnd) {
    TRACKMOUSEEVENT oCancel{sizeof(TRACKMOUSEEVENT), TME_CANCEL | TME_LEAVE, m_trackMouse.hwndTrack, 0};
    if (oCancel.hwndTrack != nullptr) TrackMouseEvent(&oCancel);
    TrackLeave(hwnd);
  }
  m_bMouseInside = true;
  const POINT kptClient = ClientPoint(lParam);
  if (m_bDragging) {
    RECT rcClient{};
    GetClientRect(m_hWnd, &rcClient);
    POINT pt = kptClient;
    if (PtInRect(&rcClient, pt))
      ClientToScreen(m_hWnd, &pt);
    else
      GetCursorPos(&pt);
    RECT rc{};
    GetWindowRect(m_hWnd, &rc);
    // Moves by the distance since the last point: with the window's left at 100 and the pointer
    // going from 150 to 160, the new left is 110. The drag point must then advance to 160, or the
    // next move would count those 10 pixels twice.
    MoveWindow(m_hWnd, rc.left + pt.x - m_dragPoint.x, rc.top + pt.y - m_dragPoint.y, rc.right - rc.left, rc.bottom - rc.top, TRUE);
    m_dragPoint = pt;
  }
  if (PointOn(m_hLinkLine, kptClient) || PointOn(m_hMimicImage, kptClient)) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    m_bHandCursor = true;
  } else if (m_hLinkLine != nullptr || m_hMimicImage != nullptr) {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    m_bHandCursor = false;
  }
}

// A leave message also comes when the pointer only passes onto a child button. The real cursor
// position decides: more or less inside the window, less a 2 pixel border, tracking follows the
// window below the pointer and the timer stays off; otherwise the countdown begins again.
void PopupDlg::OnMouseLeave() {
  if (m_hWnd == nullptr) return;
  POINT pt{};
  GetCursorPos(&pt);
  RECT rc{};
  GetWindowRect(m_hWnd, &rc);
  const RECT krcInner{rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2};
  if (PtInRect(&krcInner, pt)) {
    // Still over the pop-up (onto one of its buttons): follow that window.
    HWND hUnder = m_hWnd;
    for (HWND h : {m_hCloseButton, m_hOptionsButton}) {
      RECT rcButton{};
      if (h != nullptr && GetWindowRect(h, &rcButton) && PtInRect(&rcButton, pt)) hUnder = h;
    }
    TRACKMOUSEEVENT oCancel{sizeof(TRACKMOUSEEVENT), TME_CANCEL | TME_LEAVE, m_trackMouse.hwndTrack, 0};
    if (oCancel.hwndTrack != nullptr) TrackMouseEvent(&oCancel);
    TrackLeave(hUnder);
    return;
  }
  m_bMouseInside = false;
  if (m_bHandCursor) {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    m_bHandCursor = false;
  }
  m_timerId = SetTimer(m_hWnd, kuFadeTimer, g_uTickPeriod, nullptr);
}

void PopupDlg::OnButtonDown(LPARAM lParam) {
  const POINT kptClient = ClientPoint(lParam);
  RECT rcClient{};
  GetClientRect(m_hWnd, &rcClient);
  if (!PtInRect(&rcClient, kptClient)) return;
  // A press is first taken as the start of a drag; if it hits the close button, link line or
  // picture, drag and capture are given up again below. The drag point is kept in screen
  // coordinates because the window moves under it.
  m_bDragging = true;
  SetCapture(m_hWnd);
  m_dragPoint = kptClient;
  ClientToScreen(m_hWnd, &m_dragPoint);
  if (PointOn(m_hCloseButton, kptClient)) m_bClosePressed = true;
  else if (PointOn(m_hLinkLine, kptClient)) m_bLinkPressed = true;
  else if (PointOn(m_hMimicImage, kptClient)) m_bImagePressed = true;
  if (m_bClosePressed || m_bLinkPressed || m_bImagePressed) {
    m_bDragging = false;
    ReleaseCapture();
  }
}

// A pressed item acts only if the button is released over that same item; moving away first
// cancels it.
void PopupDlg::OnButtonUp(LPARAM lParam) {
  const POINT kptClient = ClientPoint(lParam);
  if (m_bDragging) {
    m_bDragging = false;
    ReleaseCapture();
  }
  if (m_bClosePressed) {
    m_bClosePressed = false;
    if (PointOn(m_hCloseButton, kptClient)) Close();
  } else if (m_bLinkPressed) {
    m_bLinkPressed = false;
    if (PointOn(m_hLinkLine, kptClient)) {
      // SendMessage waits for the main window's answer, so the tracker request has been handled
      // before the pop-up closes. The wParam is 5 here for layout 2, 1 for the picture of layout
      // 2, and 0 in the other cases.
      SendMessageW(g_hMonitorMainWindow, WM_APP_SHOW_TRACKER, m_layout == 2 ? 5 : 0, 0);
      Close();
    }
  } else if (m_bImagePressed) {
    m_bImagePressed = false;
    if (PointOn(m_hMimicImage, kptClient)) {
      SendMessageW(g_hMonitorMainWindow, WM_APP_SHOW_TRACKER, m_layout == 2 ? 1 : 0, 0);
      Close();
    }
  }
}

// The three settings are read once, shown as check marks, and the chosen one is stored with the
// opposite of the value read.
void PopupDlg::ShowOptionsMenu() {
  const CXString kcsKey(kpszTrackwell);
  const bool kfCompleted = m_user.GetUserDataBooleanFromRegistry(kcsKey, CXString(u"NotifyOnCompletedJobs"), true, false);
  const bool kfOther = m_user.GetUserDataBooleanFromRegistry(kcsKey, CXString(u"NotifyOnOtherJobs"), true, false);
  const bool kfSound = m_user.GetUserDataBooleanFromRegistry(kcsKey, CXString(u"PlaySound"), true, false);
  struct OptionItem {
    UINT uCommand;  // 0: a separator
    UINT uText;
    UINT uState;
  };
  const OptionItem kaItems[] = {
      {5454, 3475, kfCompleted ? MFS_CHECKED : 0u}, {5455, 2180, kfOther ? MFS_CHECKED : 0u}, {0, 0, 0},
      {5456, 1809, kfSound ? MFS_CHECKED : 0u},     {0, 0, 0},                                 {5457, 4424, kuMfsDefault},
  };
  HMENU hMenu = CreatePopupMenu();
  UINT uPosition = 0;
  for (const OptionItem& k : kaItems) {
    std::u16string strText;
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    if (k.uCommand == 0) {
      mii.fMask = MIIM_FTYPE;
      mii.fType = MFT_SEPARATOR;
    } else {
      // The text is held in a variable outside this branch because the menu item record points
      // into it until InsertMenuItemW has run.
      strText = static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(k.uText));
      if (strText.size() > 129) strText.resize(129);
      mii.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING;
      mii.fState = k.uState;
      mii.wID = k.uCommand;
      mii.dwTypeData = strText.data();
      mii.cch = static_cast<UINT>(strText.size());
    }
    if (!InsertMenuItemW(hMenu, uPosition, TRUE, &mii)) X_ASSERT(0, u"InsertMenuItem Failed");
    ++uPosition;
  }
  // The owner must be in the foreground, or the menu would not close when the user clicks
  // elsewhere. The WM_NULL posted at the end belongs to the same well-known sequence.
  SetForegroundWindow(m_hWnd);
  POINT pt{};
  GetCursorPos(&pt);
  // TPM_RETURNCMD returns the chosen command instead of sending WM_COMMAND; 0, for a dismissed
  // menu, ends in the default case. The two alignment flags open the menu up and to the left of
  // the cursor.
  const UINT kuChoice = static_cast<UINT>(TrackPopupMenu(hMenu, TPM_RETURNCMD | kuTpmBottomAlign | kuTpmRightAlign, pt.x, pt.y, 0, m_hWnd, nullptr));
  switch (kuChoice) {
    case 5454:
      m_user.StoreUserDataBooleanInRegistry(kcsKey, CXString(u"NotifyOnCompletedJobs"), false, !kfCompleted, false);
      break;
    case 5455:
      m_user.StoreUserDataBooleanInRegistry(kcsKey, CXString(u"NotifyOnOtherJobs"), false, !kfOther, false);
      break;
    case 5456:
      m_user.StoreUserDataBooleanInRegistry(kcsKey, CXString(u"PlaySound"), false, !kfSound, false);
      break;
    case 5457:
      SendMessageW(g_hMonitorMainWindow, WM_APP_SHOW_TRACKER, 0, 0);
      break;
    default:
      break;
  }
  DestroyMenu(hMenu);
  PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

// Does nothing without a window, so a repeated call posts no second notice. m_hWnd is cleared only
// after DestroyWindow, which runs the WM_DESTROY handling first.
void PopupDlg::Close() {
  if (m_hWnd == nullptr) return;
  if (m_timerId != 0) {
    KillTimer(m_hWnd, kuFadeTimer);
    m_timerId = 0;
  }
  HWND hWnd = m_hWnd;
  if (m_hWindowDC != nullptr) ReleaseDC(hWnd, m_hWindowDC);
  m_hWindowDC = nullptr;
  DestroyWindow(hWnd);
  m_hWnd = nullptr;
  m_bMouseInside = false;
  // Posted rather than sent, so Close goes on to release its objects without waiting for the hook
  // dialog.
  PostMessageW(g_hTrackerHookDialog, WM_APP_POPUP_CLOSED, 0, 0);
  ReleaseWindowObjects();
}

// Called after the window has been destroyed, so no control still uses the fonts and image lists.
// Every handle is cleared, which lets the same object show another window.
void PopupDlg::ReleaseWindowObjects() {
  if (m_hCloseImages != nullptr) ImageList_Destroy(m_hCloseImages);
  if (m_hOptionsImages != nullptr) ImageList_Destroy(m_hOptionsImages);
  m_hCloseImages = m_hOptionsImages = nullptr;
  m_hRegion = nullptr;  // the window's shape went with it
  if (m_hBackgroundDC != nullptr) {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first,
    // then the DC is deleted, and the background bitmap last.
    SelectObject(m_hBackgroundDC, m_hOldBackground);
    DeleteDC(m_hBackgroundDC);
    m_hBackgroundDC = nullptr;
  }
  m_hWindowDC = nullptr;  // released with its window
  if (m_hBackgroundBitmap != nullptr) DeleteObject(m_hBackgroundBitmap);
  m_hBackgroundBitmap = nullptr;
  if (m_hMimicBitmap != nullptr) DeleteObject(m_hMimicBitmap);
  m_hMimicBitmap = nullptr;
  if (m_pStatusPicture != nullptr) m_pStatusPicture->Release();
  m_pStatusPicture = nullptr;
  for (HFONT h : m_vFonts) DeleteObject(h);
  m_vFonts.clear();
  m_pToolTips.reset();
  // With these null, PointOn reports no hit and the colour handler ignores its messages.
  m_hOptionsButton = m_hCloseButton = m_hLinkLine = m_hMimicImage = nullptr;
}
