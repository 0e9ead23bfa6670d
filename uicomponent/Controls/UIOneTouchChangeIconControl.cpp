/*
 * Builds a child window filled with owner-drawn icon buttons and runs it by subclassing. The
 * constructor creates the window, stores the object's address in GWLP_USERDATA and installs
 * OneTouchCustomSubClassProc, which forwards messages to procedure. The buttons come next, then
 * the row height measured from the first of them, then the scroll range, and last the layout,
 * since each step uses the one before. A button's WM_DRAWITEM arrives at the panel, which looks up
 * the button object, tells its own parent about focus or a press, and lets the button draw itself.
 */
#include "UIOneTouchChangeIconControl.h"

#include <algorithm>

#include "DialogConversion.h"
#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "OrdanDebugMsg.h"
#include "TextResourceLoader.h"
#include "UIButtonPanels.h"
#include "UIServices.h"
#include "UiCursors.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiScrollBars.h"
#include "UiWindows.h"

namespace {

constexpr int kiIconColumns = 4;
constexpr int kiIconMargin = 10;
// Dialog units, turned into pixels in the constructor; without a DialogConversion the same numbers
// are used as pixels.
constexpr SIZE kIconPanelUnits{172, 311};
constexpr SIZE kIconButtonUnits{34, 32};
constexpr WCHAR kszIconPanelClass[] = u"CustomControl";
constexpr int kiIconText = 4880;
constexpr int kiButtonText = 4903;

}  // namespace

UIOneTouchChangeIconControl::UIOneTouchChangeIconControl(HWND hwndParent, int iId, UIServices& roServices,
                                                         HFONT hFont, HFONT hSecondFont, ULONGLONG ullBitmap,
                                                         POINT ptLocation, SIZE sizeControl,
                                                         const CXString& krcsTitle, const CXString& krcsDescription)
    : UIOwnerDrawnPictureButton(hwndParent, iId, roServices, hFont, hSecondFont, ullBitmap, ptLocation, sizeControl,
                                krcsTitle, krcsDescription, false),
      m_ullBitmap(ullBitmap) {}

UIOneTouchChangeIconControl::~UIOneTouchChangeIconControl() = default;

void UIOneTouchChangeIconControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIOneTouchChangeIconControl dump");
  UIControl::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Control ID =    %d", m_iId);
}

void UIOneTouchChangeIconControl::Draw(const tagDRAWITEMSTRUCT* kpItem) {
  if (kpItem == nullptr || kpItem->hDC == nullptr) return;
  HDC hdc = kpItem->hDC;
  const RECT krc = kpItem->rcItem;
  DrawBackground(hdc, krc);
  // The inset counts from 0,0, which is where the rcItem of an owner-drawn button starts.
  DrawBitmap(m_hBitmap, hdc, 2, 2, krc.right - 4, krc.bottom - 4);
  SetBkMode(hdc, TRANSPARENT);
  // DrawFocusRect XORs its pixels, so it has to come after the background and the bitmap; a second
  // call on the same rectangle would remove it again.
  if (kpItem->itemState & ODS_FOCUS) DrawFocusRect(hdc, &krc);
}

// ---- The panel ---------------------------------------------------------------

void UIChangeIconControl::RegisterCustomControl(HBRUSH hBackground) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  // The class itself has only default behaviour. Messages sent during CreateWindowExW end here,
  // because the panel's own procedure is installed after the window exists.
  wc.lpfnWndProc = &DefWindowProcW;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = hBackground;
  wc.lpszClassName = kszIconPanelClass;
  // Runs for each panel built. Once the class exists the call fails and changes nothing, so the
  // result is ignored and the first brush stays in use.
  RegisterClassExW(&wc);
}

UIChangeIconControl::UIChangeIconControl(HWND hwndParent, HFONT hFont, HFONT hSecondFont,
                                         const std::vector<OneTouchInfo>& krvInfo, UIServices& roServices)
    : m_hFont(hFont), m_hSecondFont(hSecondFont), m_roServices(roServices), m_vInfo(krvInfo) {
  // Never seen: the panel erases its own background.
  static HBRUSH s_hRed = CreateSolidBrush(RGB(255, 0, 0));
  RegisterCustomControl(s_hRed);
  RECT rc{0, 0, kIconPanelUnits.cx, kIconPanelUnits.cy};
  if (DialogConversion* pConversion = roServices.getDialogConversion()) rc = pConversion->dialogUnitsToPixels(rc);
  m_hwndPanel = CreateWindowExW(0, kszIconPanelClass, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 15, 15,
                                rc.right - rc.left, rc.bottom - rc.top, hwndParent, nullptr, nullptr, nullptr);
  if (m_hwndPanel == nullptr) return;
  // The object pointer goes in before the procedure that reads it, so the subclass finds its panel
  // from its first message on.
  SetWindowLongPtrW(m_hwndPanel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_pfnPreviousProc =
      SetWindowLongPtrW(m_hwndPanel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OneTouchCustomSubClassProc));
  CreateChangeIconButtonControls();
  // WS_EX_CONTROLPARENT lets dialog keyboard navigation step into the buttons inside the panel.
  SetWindowLongW(m_hwndPanel, GWL_EXSTYLE,
                 static_cast<LONG>(static_cast<DWORD>(GetWindowLongW(m_hwndPanel, GWL_EXSTYLE)) | WS_EX_CONTROLPARENT));
  // A button 64 pixels high gives rows of 74. This must precede the scroll setup, which divides by
  // the row height; with no buttons it stays 0.
  if (!m_vpButtons.empty()) m_iRowHeight = UIButtonPanels::ClientSize(m_vpButtons.front()->getHwnd()).cy + kiIconMargin;
  // Sent, not posted: setUpScrollBar has finished before the first layout.
  SendMessageW(m_hwndPanel, kuOneTouchScrollSetupMessage, 0, 0);
  CustomPaint();
}

UIChangeIconControl::~UIChangeIconControl() {
  // The previous procedure returns first, so messages caused by the teardown below no longer reach
  // an object whose button list is being emptied.
  if (m_hwndPanel != nullptr && m_pfnPreviousProc != 0) SetWindowLongPtrW(m_hwndPanel, GWLP_WNDPROC, m_pfnPreviousProc);
  for (UIOneTouchChangeIconControl* p : m_vpButtons) delete p;
  m_vpButtons.clear();
  if (m_hwndPanel != nullptr) {
    SetWindowLongPtrW(m_hwndPanel, GWLP_USERDATA, 0);
    DestroyWindow(m_hwndPanel);
  }
}

// Gives all buttons the same start position and leaves the grid to CustomPaint. The display name
// is one joined text shared by all icons, while the map keeps the name per id; emplace keeps the
// first name if an id repeats. The panel owns the buttons and deletes them in its destructor.
void UIChangeIconControl::CreateChangeIconButtonControls() {
  CXString csDisplay = TextResourceLoader::LoadStringW(kiIconText);
  csDisplay += TextResourceLoader::LoadStringW(kiButtonText);
  for (const OneTouchInfo& kr : m_vInfo) {
    auto* p = new UIOneTouchChangeIconControl(m_hwndPanel, kr.iButtonId, m_roServices, m_hFont, m_hSecondFont,
                                              kr.ullBitmap, POINT{kiIconMargin, kiIconMargin}, kIconButtonUnits, kr.csName,
                                              kr.csDescription);
    p->setButtonDisplayName(csDisplay);
    m_mapNames.emplace(kr.iButtonId, kr.csName);
    m_vpButtons.push_back(p);
  }
}

void UIChangeIconControl::CustomPaint() {
  UIButtonPanels::LayOutButtons(m_hwndPanel, {m_vpButtons.begin(), m_vpButtons.end()}, kiIconColumns, kiIconMargin,
                                m_iRowHeight);
}

void UIChangeIconControl::setUpScrollBar() {
  // The highest zero-based row: 9 icons give 8 / 4 = 2, 8 icons give 7 / 4 = 1. The empty case is
  // split off because size() - 1 would wrap around.
  const int kiMax = m_vpButtons.empty() ? 0 : static_cast<int>((m_vpButtons.size() - 1) / kiIconColumns);
  SetScrollRange(m_hwndPanel, SB_VERT, 0, kiMax, FALSE);
  // Whole rows that fit: a client height of 300 with rows of 74 gives a page of 4. A row height of
  // 0 gives page 0 instead of a division by zero.
  const UINT kuPage = m_iRowHeight > 0 ? static_cast<UINT>(UIButtonPanels::ClientSize(m_hwndPanel).cy / m_iRowHeight) : 0;
  SCROLLINFO si{sizeof(si), SIF_PAGE, 0, 0, kuPage, 0, 0};
  SetScrollInfo(m_hwndPanel, SB_VERT, &si, TRUE);
}

// Rows to move for a page scroll: 0 becomes 1 so that a page still moves, 1 to 4 stay as they are,
// and from 5 on it is one less, so 5 gives 4 and 6 gives 5.
int UIChangeIconControl::CustomLogicalPage(int iPage) const {
  if (iPage >= 5) return iPage - 1;
  return iPage >= 1 ? iPage : 1;
}

void UIChangeIconControl::CustomVScroll(int iCode) {
  CustomSetVScrollPos(
      UIButtonPanels::ScrollTarget(m_hwndPanel, iCode, CustomLogicalPage(UIButtonPanels::PageRows(m_hwndPanel))));
}

void UIChangeIconControl::CustomSetVScrollPos(int iRow) { UIButtonPanels::ScrollToRow(m_hwndPanel, iRow, m_iRowHeight); }

LRESULT UIChangeIconControl::OneTouchCustomSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* p = reinterpret_cast<UIChangeIconControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // No object is attached once the destructor has cleared the pointer; default handling then has
  // to do.
  if (p == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  return p->procedure(hwnd, uMsg, wParam, lParam);
}

LRESULT UIChangeIconControl::procedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      // BeginPaint validates the update region; without it Windows would keep sending WM_PAINT.
      // CustomPaint arranges the buttons and does not use this device context.
      BeginPaint(hwnd, &ps);
      CustomPaint();
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      CustomPaint();
      return 0;
    case WM_ERASEBKGND: {
      RECT rc{};
      GetClientRect(hwnd, &rc);
      HBRUSH hbr = CreateSolidBrush(0xF0F0F0);
      FillRect(reinterpret_cast<HDC>(wParam), &rc, hbr);
      DeleteObject(hbr);
      // A nonzero result says the background is erased, so the class brush is not applied.
      return 1;
    }
    case kuOneTouchScrollSetupMessage:
      setUpScrollBar();
      return 0;
    case WM_VSCROLL:
      CustomVScroll(LOWORD(wParam));
      return 0;
    case WM_DRAWITEM: {
      const auto* kpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (kpItem == nullptr || kpItem->CtlType != ODT_BUTTON || m_vInfo.empty()) break;
      const int kiId = static_cast<int>(kpItem->CtlID);
      // Testing against the first and last id relies on the ascending order of the list. With ids
      // 100 to 111, a button 112 goes to the previous procedure.
      if (kiId < m_vInfo.front().iButtonId || kiId > m_vInfo.back().iButtonId) break;
      HWND hwndButton = GetDlgItem(hwnd, kiId);
      auto* pButton = hwndButton == nullptr ? nullptr
                                            : dynamic_cast<UIOneTouchChangeIconControl*>(
                                                  reinterpret_cast<UIOwnerDrawnPictureButton*>(
                                                      GetWindowLongPtrW(hwndButton, GWLP_USERDATA)));
      // An id inside the range without a matching button object is reported as handled and nothing
      // is drawn.
      if (pButton == nullptr) return 1;
      const WPARAM kwBitmap = static_cast<WPARAM>(pButton->GetSelectedButtonBitmap());
      // Drawing doubles as the notification, so each repaint of a focused icon posts again and the
      // parent must accept repeats. A button both focused and pressed posts both messages, this
      // one first. Posting lets the drawing finish before the parent reacts.
      if (kpItem->itemState & ODS_FOCUS) PostMessageW(GetParent(hwnd), kuOneTouchChosenMessage, kwBitmap, 0);
      if (kpItem->itemState & ODS_SELECTED) PostMessageW(GetParent(hwnd), kuOneTouchPressedMessage, kwBitmap, 0);
      pButton->Draw(kpItem);
      return 1;
    }
    default:
      break;
  }
  return CallWindowProcW(reinterpret_cast<WNDPROC>(m_pfnPreviousProc), hwnd, uMsg, wParam, lParam);
}
