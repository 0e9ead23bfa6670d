/*
 * Shows presets as picture buttons, three to a row, in a scrolling panel. The panel subclasses its
 * own window, so the buttons' draw requests and clicks arrive in its procedure, which finds the
 * button by id and lets it draw itself. Button rows and the scroll bar are set up through a
 * message the panel sends to itself, after the row height is known and before the layout runs.
 * Focus seen while drawing only records a row to scroll to; a later key navigation message does
 * the scrolling. A click posts the preset's name to the parent window.
 */
#include "UIOneTouchButtonControl.h"

#include <algorithm>

#include "DialogConversion.h"
#include "Gdi.h"
#include "GdiDrawText.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "OrdanDebugMsg.h"
#include "UIServices.h"
#include "UiCursors.h"
#include "UiDialogs.h"
#include "UIButtonPanels.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiScrollBars.h"
#include "UiWindows.h"

namespace {

constexpr int kiPresetColumns = 3;
constexpr int kiPresetMargin = 20;
// Sizes in dialog units. The panel's is converted to pixels in the panel's constructor; the
// button's is handed unconverted to each button.
constexpr SIZE kPresetPanelUnits{359, 224};
constexpr SIZE kPresetButtonUnits{100, 90};
constexpr WCHAR kszPresetPanelClass[] = u"CustomControl";

// Returns the font's lfHeight, which is negative when it was given as a character height. No font,
// or a failed query, counts as -8.
LONG PresetFontHeight(HFONT hFont) {
  LOGFONTW lf{};
  return hFont != nullptr && GetObjectW(hFont, sizeof(lf), &lf) != 0 ? lf.lfHeight : -8;
}

}  // namespace

UIOneTouchButtonControl::UIOneTouchButtonControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont,
                                                 HFONT hSecondFont, ULONGLONG ullBitmap, POINT ptLocation,
                                                 SIZE sizeControl, const CXString& krcsTitle,
                                                 const CXString& krcsDescription)
    : UIOwnerDrawnPictureButton(hwndParent, iId, roServices, hFont, hSecondFont, ullBitmap, ptLocation, sizeControl,
                                krcsTitle, krcsDescription, true) {}

UIOneTouchButtonControl::~UIOneTouchButtonControl() = default;

void UIOneTouchButtonControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIOneTouchButtonControl dump");
  UIControl::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Control ID =    %d", m_iId);
}

void UIOneTouchButtonControl::Draw(const tagDRAWITEMSTRUCT* kpItem) {
  if (kpItem == nullptr || kpItem->hDC == nullptr) return;
  HDC hdc = kpItem->hDC;
  const RECT krc = kpItem->rcItem;
  // The layout works in sixths of the button's height. At a height of 180, b is 30: the bitmap is
  // 60 by 60, starts 30 from the top and is centred across.
  const int h = krc.bottom, b = h / 6;
  DrawBackground(hdc, krc);
  DrawBitmap(m_hBitmap, hdc, krc.right / 2 - b, b, 2 * b, 2 * b);
  SetBkMode(hdc, TRANSPARENT);
  HGDIOBJ hOldFont = m_hSecondFont != nullptr ? SelectObject(hdc, m_hSecondFont) : nullptr;
  // Subtracting a negative font height adds it. With b at 30 and a height of -16, the title runs
  // from 95 to 116.
  RECT rcTitle{krc.left + 10, 3 * b + 5, krc.right - 10, 3 * b + 10 - PresetFontHeight(m_hSecondFont)};
  DrawTextW(hdc, m_csTitle, -1, &rcTitle, DT_CENTER | DT_NOPREFIX | DT_WORD_ELLIPSIS);
  if (!m_csDescription.IsEmpty()) {
    if (m_hFirstFont != nullptr) SelectObject(hdc, m_hFirstFont);
    // The description starts where the title's rectangle ends. DT_EDITCONTROL leaves out a last
    // line that would show only in part.
    RECT rcDescription{krc.left + 10, rcTitle.bottom, krc.right - 10, h - 10};
    DrawTextW(hdc, m_csDescription, -1, &rcDescription, DT_CENTER | DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL);
  }
  if (hOldFont != nullptr) SelectObject(hdc, hOldFont);
  if (kpItem->itemState & ODS_FOCUS) DrawFocusRect(hdc, &krc);
}

// ---- The panel ---------------------------------------------------------------

void UIOneTouchCustomControl::RegisterCustomControl(HBRUSH hBackground) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  // The class itself does nothing special. Each panel's behaviour comes from the procedure its
  // constructor installs, so DefWindowProcW becomes the previous procedure.
  wc.lpfnWndProc = &DefWindowProcW;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = hBackground;
  wc.lpszClassName = kszPresetPanelClass;
  // The first registration in the process wins; a second one fails harmlessly.
  RegisterClassExW(&wc);
}

// The order matters: the panel's procedure must be in place before the buttons exist, and the row
// height must be known before the scroll setup message, which divides by it.
UIOneTouchCustomControl::UIOneTouchCustomControl(HWND hwndParent, HFONT hFont, HFONT hSecondFont,
                                                 const std::vector<OneTouchInfo>& krvInfo, UIServices& roServices)
    : m_hFont(hFont), m_hSecondFont(hSecondFont), m_roServices(roServices), m_vInfo(krvInfo) {
  RegisterCustomControl(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT rc{0, 0, kPresetPanelUnits.cx, kPresetPanelUnits.cy};
  // Without a conversion object the 359 by 224 units are used as pixels.
  if (DialogConversion* pConversion = roServices.getDialogConversion()) rc = pConversion->dialogUnitsToPixels(rc);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // Reaches beyond the panel by 10 pixels on the left, 12 above, 5 on the right and 3 below.
  m_hwndBackground = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 0, 0, w + 15, h + 18, hwndParent,
                                     nullptr, nullptr, nullptr);
  m_hwndPanel = CreateWindowExW(0, kszPresetPanelClass, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 12, w,
                                h + 3, hwndParent, nullptr, nullptr, nullptr);
  if (m_hwndPanel == nullptr) return;
  // Set before the procedure is swapped, because the new procedure finds its object here.
  SetWindowLongPtrW(m_hwndPanel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_pfnPreviousProc =
      SetWindowLongPtrW(m_hwndPanel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OneTouchCustomSubClassProc));
  CreateOneTouchButtonControls();
  // Lets the dialog's Tab handling step into the panel and visit the buttons inside it.
  SetWindowLongW(m_hwndPanel, GWL_EXSTYLE,
                 static_cast<LONG>(static_cast<DWORD>(GetWindowLongW(m_hwndPanel, GWL_EXSTYLE)) | WS_EX_CONTROLPARENT));
  // The height of a row is that of the first button plus one margin, so 130 pixels of button give
  // 150. The other buttons are taken to be equally tall.
  if (!m_vpButtons.empty()) m_iRowHeight = UIButtonPanels::ClientSize(m_vpButtons.front()->getHwnd()).cy + kiPresetMargin;
  // Sent, not posted: the rows and the scroll position are settled before CustomPaint places the
  // buttons.
  SendMessageW(m_hwndPanel, kuOneTouchScrollSetupMessage, 0, 0);
  CustomPaint();
}

UIOneTouchCustomControl::~UIOneTouchCustomControl() {
  if (m_hwndBackground != nullptr) DestroyWindow(m_hwndBackground);
  // The previous procedure returns first, so messages caused by the buttons' removal no longer
  // reach this half-destroyed object.
  if (m_hwndPanel != nullptr && m_pfnPreviousProc != 0) SetWindowLongPtrW(m_hwndPanel, GWLP_WNDPROC, m_pfnPreviousProc);
  DeleteOneTouchButtonControls();
  if (m_hwndPanel != nullptr) {
    SetWindowLongPtrW(m_hwndPanel, GWLP_USERDATA, 0);
    DestroyWindow(m_hwndPanel);
  }
}

// Appends one button per preset to m_vpButtons, which owns them until
// DeleteOneTouchButtonControls. All start at the same corner; CustomPaint moves them to their
// places.
void UIOneTouchCustomControl::CreateOneTouchButtonControls() {
  for (const OneTouchInfo& kr : m_vInfo) {
    auto* p = new UIOneTouchButtonControl(m_hwndPanel, kr.iButtonId, m_roServices, m_hFont, m_hSecondFont,
                                          kr.ullBitmap, POINT{kiPresetMargin, kiPresetMargin}, kPresetButtonUnits, kr.csName,
                                          kr.csDescription);
    p->setButtonDisplayName(kr.csName);
    // An id keeps its first name.
    m_mapNames.emplace(kr.iButtonId, kr.csName);
    m_vpButtons.push_back(p);
  }
}

void UIOneTouchCustomControl::DeleteOneTouchButtonControls() {
  for (UIOneTouchButtonControl* p : m_vpButtons) delete p;
  m_vpButtons.clear();
}

void UIOneTouchCustomControl::RefreshOneTouchButtonControls(const std::vector<OneTouchInfo>& krvInfo) {
  if (&krvInfo != &m_vInfo) m_vInfo = krvInfo;
  // From now on setUpScrollBar keeps the user's scroll position where it can, instead of going
  // back to the top.
  m_fFirstBuild = false;
  CreateOneTouchButtonControls();
  if (!m_vpButtons.empty()) m_iRowHeight = UIButtonPanels::ClientSize(m_vpButtons.front()->getHwnd()).cy + kiPresetMargin;
  SendMessageW(m_hwndPanel, kuOneTouchScrollSetupMessage, 0, 0);
  CustomPaint();
}

// Draws nothing itself. It places the button windows by row and column, and they then ask to be
// drawn through WM_DRAWITEM.
void UIOneTouchCustomControl::CustomPaint() {
  UIButtonPanels::LayOutButtons(m_hwndPanel, {m_vpButtons.begin(), m_vpButtons.end()}, kiPresetColumns,
                                kiPresetMargin, m_iRowHeight);
}

void UIOneTouchCustomControl::setUpScrollBar() {
  int iRow = 0, iColumn = 0, iMax = 0;
  for (UIOneTouchButtonControl* p : m_vpButtons) {
    p->setBtnPosition(iRow);
    // Taken before the row counter moves on, so a full last row adds no empty one: 6 buttons give
    // 1, and 7 give 2.
    iMax = iRow;
    if (++iColumn == kiPresetColumns) {
      iColumn = 0;
      ++iRow;
    }
  }
  int iPos = 0;
  if (m_fFirstBuild) {
    SetScrollRange(m_hwndPanel, SB_VERT, 0, iMax, FALSE);
  } else {
    if (iMax > 1) SetScrollRange(m_hwndPanel, SB_VERT, 0, iMax, FALSE);
    iPos = GetScrollPos(m_hwndPanel, SB_VERT);
    // A position at or past the last row moves up by one, for example from 2 to 1 when the last
    // row is 2.
    if (iPos >= iMax && iPos > 0) --iPos;
  }
  // Counts the whole rows that fit: a height of 450 with rows of 150 gives 3. A row height of 0,
  // as with no buttons, gives 0 and avoids the division.
  const UINT kuPage = m_iRowHeight > 0 ? static_cast<UINT>(UIButtonPanels::ClientSize(m_hwndPanel).cy / m_iRowHeight) : 0;
  if (iMax > 1) {
    // The zero minimum and maximum are ignored because SIF_RANGE is not set; the range comes from
    // SetScrollRange above. Up to two rows take the other branch, where the bar stays at 0 with
    // its arrows disabled.
    SCROLLINFO si{sizeof(si), SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 0, kuPage, iPos, 0};
    SetScrollInfo(m_hwndPanel, SB_VERT, &si, TRUE);
  } else {
    SetScrollPos(m_hwndPanel, SB_VERT, 0, TRUE);
    EnableScrollBar(m_hwndPanel, SB_VERT, ESB_DISABLE_BOTH);
  }
}

// Values below 1 become 1, 1 to 3 stay as they are, and larger ones lose one row, so 4 gives 3 and
// 5 gives 4.
int UIOneTouchCustomControl::CustomLogicalPage(int iPage) const {
  if (iPage >= 4) return iPage - 1;
  return iPage >= 1 ? iPage : 1;
}

void UIOneTouchCustomControl::CustomVScroll(int iCode) {
  CustomSetVScrollPos(
      UIButtonPanels::ScrollTarget(m_hwndPanel, iCode, CustomLogicalPage(UIButtonPanels::PageRows(m_hwndPanel))));
}

void UIOneTouchCustomControl::CustomSetVScrollPos(int iRow) {
  UIButtonPanels::ScrollToRow(m_hwndPanel, iRow, m_iRowHeight);
}

UIOneTouchButtonControl* UIOneTouchCustomControl::buttonOf(int iId) const {
  HWND hwndButton = GetDlgItem(m_hwndPanel, iId);
  if (hwndButton == nullptr) return nullptr;
  // The user data is read back as the base button type, and dynamic_cast then yields null for any
  // other kind of button or an empty slot.
  auto* p = reinterpret_cast<UIOwnerDrawnPictureButton*>(GetWindowLongPtrW(hwndButton, GWLP_USERDATA));
  return dynamic_cast<UIOneTouchButtonControl*>(p);
}

LRESULT UIOneTouchCustomControl::OneTouchCustomSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* p = reinterpret_cast<UIOneTouchCustomControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Applies before the constructor stores the object and after the destructor clears it.
  if (p == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  return p->procedure(hwnd, uMsg, wParam, lParam);
}

// A case that returns has dealt with the message; one that breaks lets the previous procedure
// handle it too.
LRESULT UIOneTouchCustomControl::procedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      // BeginPaint marks the area as painted. Without it Windows would keep sending WM_PAINT.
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
      FillRect(reinterpret_cast<HDC>(wParam), &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      return 1;
    }
    case kuOneTouchScrollSetupMessage:
      setUpScrollBar();
      return 0;
    case WM_DRAWITEM: {
      const auto* kpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (kpItem == nullptr || kpItem->CtlType != ODT_BUTTON || m_vInfo.empty()) break;
      const int kiId = static_cast<int>(kpItem->CtlID);
      // Relies on the presets being in ascending id order, as only the first and last ids are
      // compared. An id outside them goes to the previous procedure.
      if (kiId < m_vInfo.front().iButtonId || kiId > m_vInfo.back().iButtonId) break;
      UIOneTouchButtonControl* pButton = buttonOf(kiId);
      if (pButton == nullptr) return 1;
      const bool kfFocus = (kpItem->itemState & ODS_FOCUS) != 0;
      if (kfFocus) {
        // Aims at the row above the focused button, so that row stays in view too: row 2 gives 1,
        // and row 0 stays 0. The scrolling waits for the key navigation message and does not
        // happen in the middle of drawing.
        m_iPendingScrollRow = std::max(pButton->getBtnPosition() - 1, 0);
        m_iFocusedId = kiId;
      }
      pButton->Draw(kpItem);
      // Leaving the last preset (tabbing out of the panel) scrolls back to the top.
      if (kiId == m_vInfo.back().iButtonId && m_iFocusedId == kiId && !kfFocus) CustomSetVScrollPos(0);
      return 1;
    }
    case kuOneTouchKeyNavigationMessage:
      if (m_iPendingScrollRow >= 0) {
        CustomSetVScrollPos(m_iPendingScrollRow);
        // -1 means nothing is waiting, so each recorded row is scrolled to once.
        m_iPendingScrollRow = -1;
      }
      break;
    case WM_COMMAND: {
      const int kiId = LOWORD(wParam);
      // The lookup adds an empty name for an unknown id, which the next line turns away. A high
      // word of 0 is a button click.
      const CXString& krcsName = m_mapNames[kiId];
      if (!krcsName.IsEmpty() && HIWORD(wParam) == 0) {
        // The name's characters, as its owner reads them; the map keeps them.
        PostMessageW(GetParent(hwnd), kuOneTouchChosenMessage, reinterpret_cast<WPARAM>(krcsName.GetLpcwstr()), 0);
        return 1;
      }
      break;
    }
    case WM_VSCROLL:
      if (!m_vpButtons.empty()) SetFocus(m_vpButtons.front()->getHwnd());
      CustomVScroll(LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      // Seven presets are the fewest that need a third row, which matches the point where
      // setUpScrollBar turns scrolling on.
      if (m_vInfo.size() >= 7) {
        if (!m_vpButtons.empty()) SetFocus(m_vpButtons.front()->getHwnd());
        const int kiNotches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
        const int kiPos = GetScrollPos(hwnd, SB_VERT);
        // An upward turn moves one row however many notches it has: from row 2, a delta of 240
        // leads to row 1. The top row is the limit.
        CustomSetVScrollPos(kiNotches >= 1 ? std::max(kiPos - 1, 0) : kiPos + 1);
      }
      break;
    default:
      break;
  }
  return CallWindowProcW(reinterpret_cast<WNDPROC>(m_pfnPreviousProc), hwnd, uMsg, wParam, lParam);
}
