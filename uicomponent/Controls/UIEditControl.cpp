/*
 * Wraps an EDIT window whose input is watched in two places. The subclass procedure deals with
 * focus, Enter, scrolling and pasting before the edit sees them, while handleMessage receives the
 * edit's notifications through the parent and checks each change with isTextAllowed. The last
 * accepted text is kept so that a refused change can be undone. Numbers are held as integers
 * scaled by the decimals option: getNumericValue reads the text into one and setEditInt writes one
 * back.
 */
#include "UIEditControl.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "OrdanDebugMsg.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiScrollBars.h"

#ifndef ES_AUTOVSCROLL
#define ES_AUTOVSCROLL 0x0040u
#endif

namespace {

// The error codes of the options, in the order they are applied.
constexpr WORD kwSetFocus = 0x0100, kwKillFocus = 0x0200;  // EN_SETFOCUS, EN_KILLFOCUS

// Pairs an option bit with the code getNumericValue reports. The whole table is walked, so the
// last matching entry wins: with 0x10000 and 0x40000 both set the code is 3.
constexpr std::pair<DWORD, int> kErrorCodes[] = {{0x10000, 1}, {0x20000, 2}, {0x40000, 3},
                                                 {0x80000, 4}, {0x80000000, 5}, {0x40000000, 6}};

}  // namespace

UIEditControl::UIEditControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                             SIZE sizeControl, DWORD dwStyle, DWORD dwOptions, UINT uTextLimit,
                             const CXString& krcsAllowed, bool fDefaultStyle)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false),
      m_csAllowed(krcsAllowed),
      m_dwOptions(dwOptions),
      m_fPassword((dwStyle & ES_PASSWORD) != 0),
      m_fReadOnly((dwStyle & ES_READONLY) != 0) {
  DWORD dw = dwStyle | WS_VISIBLE;
  // WS_CHILD is added again at creation, so without the default style only the border, the tab
  // stop and the automatic scrolling are missing.
  if (fDefaultStyle) dw |= WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOVSCROLL;
  adoptWindow(CreateWindowExW(0, u"EDIT", u"", dw | WS_CHILD, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx,
                              m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr, nullptr),
              true);
  if (m_hwnd != nullptr) {
    // The limit holds for what the user enters, not for text the program sets.
    SendMessageW(m_hwnd, EM_LIMITTEXT, uTextLimit, 0);
    // The object pointer is stored before the procedure is replaced, because
    // EditControlSubClassProc finds its object there.
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_pfnPreviousProcedure =
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UIEditControl::EditControlSubClassProc));
  }
}

UIEditControl::~UIEditControl() {
  if (m_hwnd == nullptr) return;
  // The window may outlive this object for a moment: it stops reaching it first.
  if (m_pfnPreviousProcedure != 0) SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, m_pfnPreviousProcedure);
  SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
  DestroyWindow(m_hwnd);
}

LRESULT UIEditControl::EditControlSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* po = reinterpret_cast<UIEditControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Covers messages that arrive while the pointer or the former procedure is not yet, or no
  // longer, recorded.
  if (po == nullptr || po->m_pfnPreviousProcedure == 0) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  const DWORD kdwOptions = po->m_dwOptions;
  switch (uMsg) {
    case WM_SETFOCUS:
      // The edit never learns of the focus here, so it shows no caret and sends no EN_SETFOCUS.
      if (po->m_fReadOnly && (kdwOptions & OPT_READ_ONLY_TAKES_FOCUS) == 0) return 0;
      if ((kdwOptions & OPT_SELECT_ALL_ON_FOCUS) != 0) {
        // Posted, so the selection is made after the edit has finished its own focus handling. The
        // focus flag is left to handleMessage, which sets it on EN_SETFOCUS.
        PostMessageW(hwnd, EM_SETSEL, 0, -1);
      } else {
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Getting focus");
        po->m_bHasFocus = true;
      }
      break;
    case WM_KILLFOCUS:
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Losing focus");
      po->m_bHasFocus = false;
      break;
    case WM_CHAR:
      if (wParam == VK_RETURN && (kdwOptions & OPT_ENTER_TO_PARENT) != 0) {
        // Enter goes to the parent and stops here; the edit does not get the character.
        SendMessageW(po->m_hwndParent, kuEnterMessage, static_cast<WPARAM>(po->m_iId), 0);
        return 1;
      }
      break;
    case WM_VSCROLL:
      // The text does not follow the thumb while it is dragged; the final position on release
      // still passes through.
      if (LOWORD(wParam) == SB_THUMBTRACK) return 0;
      break;
    case WM_PASTE:
      // Nothing is pasted into a password: the user types it.
      if (po->m_fPassword) {
        MessageBeep(MB_ICONEXCLAMATION);
        return 1;
      }
      break;
    default:
      break;
  }
  return CallWindowProcW(reinterpret_cast<WNDPROC>(po->m_pfnPreviousProcedure), hwnd, uMsg, wParam, lParam);
}

void UIEditControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIEditControl dump");
  UIControl::dump();
  // A password never reaches the log: its length is hidden too.
  const CXString cs = m_fPassword || m_fSecret ? CXString(kszMaskedText) : getText();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"String =        %s", cs.GetLpcwstr());
}

CXString UIEditControl::getText() const {
  if (m_hwnd == nullptr) return CXString();
  // The length leaves out the terminating null, so "125" gives 3 and needs a buffer of 4.
  const int cch = GetWindowTextLengthW(m_hwnd);
  std::u16string str(static_cast<size_t>(cch) + 1, u'\0');
  // Straight from the edit's own window, not looked up by id in the parent.
  const int cchRead = GetWindowTextW(m_hwnd, str.data(), cch + 1);
  str.resize(static_cast<size_t>(cchRead > 0 ? cchRead : 0));
  return CXString(str.c_str());
}

int UIEditControl::decimals() const {
  // With several decimals options set, the largest number of decimals wins.
  return (m_dwOptions & OPT_THREE_DECIMALS) != 0 ? 3 : (m_dwOptions & OPT_TWO_DECIMALS) != 0 ? 2
         : (m_dwOptions & OPT_ONE_DECIMAL) != 0  ? 1 : 0;
}

// One kind of check decides, in this order: numeric, allowed characters, refused characters,
// character range. An empty text passes each of them.
bool UIEditControl::isTextAllowed(const CXString& krcsText) const {
  const std::u16string str(krcsText.GetLpcwstr());
  if ((m_dwOptions & OPT_NUMERIC) != 0) {
    bool fPoint = false;
    for (size_t i = 0; i < str.size(); ++i) {
      const char16_t c = str[i];
      if (c >= u'0' && c <= u'9') continue;
      if (c == u',' && (m_dwOptions & OPT_LOCALIZED) != 0) continue;
      if (c == u'%' && (m_dwOptions & OPT_UNIT_SUFFIX) != 0) continue;
      // One point at most, and only with a decimals option: "1.5" passes, "1.5.2" fails at the
      // second point.
      if (c == u'.' && decimals() > 0 && !fPoint) {
        fPoint = true;
        continue;
      }
      // A minus sign must come first and needs a range that reaches below zero; the default range
      // does.
      if (c == u'-' && i == 0 && (m_iMinimum < 0 || m_iMaximum < 0)) continue;
      return false;
    }
    return true;
  }
  const std::u16string strSet(m_csAllowed.GetLpcwstr());
  if ((m_dwOptions & (OPT_ALLOWED_CHARACTERS | OPT_ALLOWED_CHARACTERS_2)) != 0)
    return str.find_first_not_of(strSet) == std::u16string::npos;
  if ((m_dwOptions & OPT_REFUSED_CHARACTERS) != 0) return strSet.empty() || str.find_first_of(strSet) == std::u16string::npos;
  // The limit is inclusive and the lowest one set wins. With 125 a "~" (126) is refused, with 126
  // it passes.
  const char16_t cLimit = (m_dwOptions & OPT_CHARACTERS_32_TO_125) != 0   ? 125
                          : (m_dwOptions & OPT_CHARACTERS_32_TO_126) != 0 ? 126
                          : (m_dwOptions & OPT_CHARACTERS_32_TO_255) != 0 ? 255 : 0;
  if (cLimit == 0) return true;
  for (char16_t c : str)
    if (c < 32 || c > cLimit) return false;
  return true;
}

// Returns true for every command that carries this control's id, including notifications it does
// nothing with.
bool UIEditControl::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message != WM_COMMAND || LOWORD(krMessage.wParam) != m_iId) return false;
  // The focus is followed so that a refresh leaves a number being typed alone.
  if (HIWORD(krMessage.wParam) == kwSetFocus) m_bHasFocus = true;
  if (HIWORD(krMessage.wParam) == kwKillFocus) m_bHasFocus = false;
  if (HIWORD(krMessage.wParam) == kwSetFocus && (m_dwOptions & OPT_SELECT_ALL_ON_FOCUS) != 0 && m_hwnd != nullptr)
    PostMessageW(m_hwnd, EM_SETSEL, 0, -1);
  // EN_UPDATE comes before the edit redraws itself, so a refused character can be taken out before
  // it is shown.
  if (HIWORD(krMessage.wParam) == EN_UPDATE) {
    const CXString cs = getText();
    // Only the user's change is checked (the mark cleared); the program's own
    // text, and one that passes, is the last valid text.
    const bool kfModified = m_hwnd != nullptr && SendMessageW(m_hwnd, EM_GETMODIFY, 0, 0) != 0;
    // Cleared at once, so that a later update caused by the program's own text is not mistaken for
    // typing.
    if (kfModified) SendMessageW(m_hwnd, EM_SETMODIFY, FALSE, 0);
    // A plain display until the user's first change, a password from then
    // on; that first change is filtered as every other.
    if (kfModified && (m_dwOptions & OPT_PASSWORD_AFTER_FIRST_CHANGE) != 0) {
      SendMessageW(m_hwnd, EM_SETPASSWORDCHAR, u'*', 0);
      InvalidateRect(m_hwnd, nullptr, TRUE);
      // The option is dropped so the switch happens once. The password flag set next also makes
      // pasting refused and dump show the mask.
      m_dwOptions &= ~static_cast<DWORD>(OPT_PASSWORD_AFTER_FIRST_CHANGE);
      m_fPassword = true;
    }
    if (!kfModified || isTextAllowed(cs)) {
      m_csLastValid = cs;
    } else {
      Beep(1000, 200);
      DWORD dwStart = 0;
      // The caret is read before the text is replaced, since setting the text resets it.
      SendMessageW(m_hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), 0);
      // The edit's own window: another control of the parent may carry the id.
      SetWindowTextW(m_hwnd, m_csLastValid);
      // The refused character had moved the caret on by one. Typing "x" inside "12" gives "1x2"
      // with the caret at 2; "12" returns with the caret at 1.
      const WPARAM wCaret = dwStart > 0 ? dwStart - 1 : 0;
      PostMessageW(m_hwnd, EM_SETSEL, wCaret, static_cast<LPARAM>(wCaret));
    }
  }
  return true;
}

int UIEditControl::getNumericValue(bool fUpdate, int& riError) {
  riError = 0;
  // A number's text is short: read into a buffer, the whole text only when
  // it fills it.
  char16_t szShort[64];
  // At most 63 characters fit beside the null, so a count of 63 may mean a cut text and the whole
  // is read again.
  const int kcchShort = m_hwnd != nullptr ? GetWindowTextW(m_hwnd, szShort, 64) : 0;
  szShort[kcchShort > 0 ? kcchShort : 0] = u'\0';
  CXString csLong;
  if (kcchShort >= 63) csLong = getText();
  const char16_t* kpszText = kcchShort >= 63 ? csLong.GetLpcwstr() : szShort;
  long long llValue = 0;
  if (kpszText == nullptr || *kpszText == 0) {
    // An empty text counts as zero, or as the limit nearest to zero when zero is out of range: 5
    // to 20 gives 5, -20 to -5 gives -5. No error is reported for it.
    llValue = m_iMinimum <= 0 && m_iMaximum >= 0 ? 0 : m_iMinimum > 0 ? m_iMinimum : m_iMaximum < 0 ? m_iMaximum : 0;
  } else {
    std::string strNumber;
    // Grouping commas and the percent sign are dropped: "1,250%" is read as 1250.
    for (const char16_t* p = kpszText; *p != 0; ++p)
      if ((*p >= u'0' && *p <= u'9') || *p == u'-' || *p == u'.') strNumber.push_back(static_cast<char>(*p));
    double d = std::strtod(strNumber.c_str(), nullptr);
    const int iDecimals = decimals();
    if (iDecimals > 0) {
      static constexpr double kadScale[] = {1.0, 10.0, 100.0, 1000.0};
      static constexpr double kadOffset[] = {0.1, 0.01, 0.001, 0.0001};
      const double kdOffset = kadOffset[iDecimals];
      // The cast below truncates, so a small offset away from zero makes up for binary rounding.
      // With two decimals 1.15 * 100 is slightly under 115 and would become 114; 1.151 * 100 gives
      // 115.
      d = d > 0 ? d + kdOffset : d - kdOffset;
      d *= kadScale[iDecimals];
    }
    // Compared as doubles after scaling, so that the cast is made only on a number that fits an
    // int.
    if (d > static_cast<double>(INT_MAX))
      llValue = std::max(m_iMinimum, m_iMaximum);
    else if (d < static_cast<double>(INT_MIN))
      llValue = std::min(m_iMinimum, m_iMaximum);
    else
      llValue = static_cast<long long>(d);
    if (llValue > m_iMaximum || llValue < m_iMinimum) {
      // With a range of 1 to 99 and option 0x20000, "150" becomes 99 and the error 2.
      llValue = llValue > m_iMaximum ? m_iMaximum : m_iMinimum;
      for (const auto& kr : kErrorCodes)
        if ((m_dwOptions & kr.first) != 0) riError = kr.second;
    }
  }
  const int iValue = static_cast<int>(llValue);
  // Forced, so the corrected number is written even while the edit has the focus.
  if (fUpdate) setEditInt(iValue, true);
  return iValue;
}

void UIEditControl::setEditInt(int iValue, bool fForce) {
  // Without force, a field that has the focus is left as the user is typing it.
  if ((m_dwOptions & OPT_NUMERIC) == 0 || (!fForce && m_bHasFocus)) return;
  const int iDecimals = decimals();
  char sz[48];
  if (iDecimals == 0)
    std::snprintf(sz, sizeof sz, "%d", iValue);
  else
    std::snprintf(sz, sizeof sz, "%.*f", iDecimals, iValue / std::pow(10.0, iDecimals));
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Updating edit: m_bHasFocus = %s", m_bHasFocus ? u"true" : u"false");
  std::u16string str(sz, sz + std::char_traits<char>::length(sz));
  // The same text is not set again: every setting of the text notifies the
  // parent, whose handling may show the number once more.
  if (getText().Compare(str.c_str()) == 0) return;
  SetWindowTextW(m_hwnd, str.c_str());
}
