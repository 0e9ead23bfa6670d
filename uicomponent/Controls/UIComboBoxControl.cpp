#include "UIComboBoxControl.h"

#include "OrdanDebugMsg.h"
#include "UIComboListMessages.h"
#include "UIOptionDataStruct.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "UiDialogs.h"
#include "UiPainting.h"
#include "UiMenus.h"
#include "UiPaint.h"

#ifndef CBS_OWNERDRAWFIXED
#define CBS_OWNERDRAWFIXED 0x0010u
#endif
#ifndef CBS_HASSTRINGS
#define CBS_HASSTRINGS 0x0200u
#endif
#ifndef WM_KEYDOWN
#define WM_KEYDOWN 0x0100
#endif
namespace {
constexpr UINT kuShowDropDown = 0x014F;  // CB_SHOWDROPDOWN
constexpr WPARAM kuF4 = 0x73;
}  // namespace

#ifndef VK_LEFT
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#endif

IComboListControl::~IComboListControl() = default;

void IComboListControl::setOptionEnabled(bool fEnabled, int iIndex) {
  auto* po = static_cast<_UIOptionDataStruct*>(getOptionData(iIndex));
  if (po == nullptr || po->enabled == fEnabled) return;
  po->enabled = fEnabled;
  setOptionData(iIndex, po);
  InvalidateRect(getHwnd(), nullptr, TRUE);
}

bool IComboListControl::getClearOnDisable() {
  return m_pControl != nullptr && m_pControl->getClearOnDisable();
}

void IComboListControl::setClearOnDisable(bool fClear) {
  if (m_pControl != nullptr) m_pControl->setClearOnDisable(fClear);
}

HWND IComboListControl::getHwnd() { return m_pControl != nullptr ? m_pControl->getHwnd() : nullptr; }

void IComboListControl::dump() {
  if (m_pControl != nullptr) m_pControl->dump();
}

UIComboBoxControl::UIComboBoxControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont,
                                     POINT ptLocation, SIZE sizeControl)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false) {
  IComboListControl::setControl(this);
  const DWORD kdwStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST |
                         CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
  adoptWindow(CreateWindowExW(0, u"COMBOBOX", u"", kdwStyle, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx,
                              m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))),
                              nullptr, nullptr),
              true);
  if (m_hwnd != nullptr) {
    const int kiHeight = uicombolist::FontHeight(hwndParent, hFont);
    if (kiHeight > 0) {
      SendMessageW(m_hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kiHeight);
      SendMessageW(m_hwnd, CB_SETITEMHEIGHT, 0, kiHeight);
    }
    m_iWidestEntry = static_cast<int>(SendMessageW(m_hwnd, CB_GETDROPPEDWIDTH, 0, 0));
    m_iWidthOfO = textWidth(u"O");
    m_iMinVisible = static_cast<int>(SendMessageW(m_hwnd, CB_GETMINVISIBLE, 0, 0));
  }
  m_pfnPreviousProcedure = uicombolist::Subclass(m_hwnd, this, &UIComboBoxControl::ComboBoxSubClassProc);
}

// The text's width in the parent's font (the system font when it has
// none), in device units. The measuring context is the control's own, made
// once: entries are added by the hundred.
int UIComboBoxControl::textWidth(const char16_t* pszText) {
  if (m_hdcMeasure == nullptr) m_hdcMeasure = CreateCompatibleDC(nullptr);
  if (m_hdcMeasure == nullptr) return 0;
  HFONT hFont = reinterpret_cast<HFONT>(SendMessageW(m_hwndParent, WM_GETFONT, 0, 0));
  HGDIOBJ hOld = hFont != nullptr ? SelectObject(m_hdcMeasure, hFont) : nullptr;
  int cch = 0;
  while (pszText[cch] != 0) ++cch;
  SIZE size{};
  GetTextExtentPoint32W(m_hdcMeasure, pszText, cch, &size);
  POINT pt{size.cx, 0};
  LPtoDP(m_hdcMeasure, &pt, 1);
  if (hOld != nullptr) SelectObject(m_hdcMeasure, hOld);
  return static_cast<int>(pt.x);
}

UIComboBoxControl::~UIComboBoxControl() {
  uicombolist::Unsubclass(m_hwnd, m_pfnPreviousProcedure);
  if (m_hdcMeasure != nullptr) DeleteDC(m_hdcMeasure);
}

void UIComboBoxControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIComboBoxControl dump");
  UIControl::dump();
  if (m_hwnd == nullptr) return;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Selected index =%ld",
              static_cast<long>(SendMessageW(m_hwnd, CB_GETCURSEL, 0, 0)));
  const int kcOptions = uicombolist::Count(m_hwnd, uicombolist::kComboBox);
  for (int i = 0; i < kcOptions; ++i)
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Option %ld = %s", static_cast<long>(i),
                uicombolist::OptionText(m_hwnd, uicombolist::kComboBox, i).GetLpcwstr());
}

int UIComboBoxControl::getCurrentSelection(bool fRaw) {
  return uicombolist::CurrentSelection(m_hwnd, uicombolist::kComboBox, fRaw);
}
int UIComboBoxControl::getCount() { return uicombolist::Count(m_hwnd, uicombolist::kComboBox); }
CXString UIComboBoxControl::getOptionText(int iIndex) {
  return uicombolist::OptionText(m_hwnd, uicombolist::kComboBox, iIndex);
}
void* UIComboBoxControl::getOptionData(int iIndex) {
  return uicombolist::OptionData(m_hwnd, uicombolist::kComboBox, iIndex);
}
int UIComboBoxControl::getOptionIndexByData(int32_t iData) {
  return uicombolist::OptionIndexByData(*this, iData, u"UIComboBoxControl");
}
bool UIComboBoxControl::isOptionDisabled(int iIndex) { return uicombolist::OptionDisabled(*this, iIndex); }
void UIComboBoxControl::setCurrentSelection(int iIndex) {
  uicombolist::SetCurrentSelection(m_hwnd, uicombolist::kComboBox, iIndex);
}
void UIComboBoxControl::setOptionData(int iIndex, void* pData) {
  uicombolist::SetOptionData(m_hwnd, uicombolist::kComboBox, iIndex, pData);
}
void UIComboBoxControl::clearOptions() { uicombolist::Clear(m_hwnd, uicombolist::kComboBox); }
int UIComboBoxControl::addOption(const CXString& krcsText) {
  // Entries are measured when the dropped list's width is next needed:
  // entries come by the hundred, the list is seldom dropped.
  return uicombolist::Add(m_hwnd, uicombolist::kComboBox, krcsText);
}

// The entries added since the last measurement widen the dropped list to
// the widest entry and one "O", and by a scroll bar once they outnumber the
// visible ones.
void UIComboBoxControl::measureNewEntries() {
  if (m_hwnd == nullptr) return;
  const int kcEntries = getCount();
  if (kcEntries < m_cMeasured) m_cMeasured = 0;  // emptied since
  for (; m_cMeasured < kcEntries; ++m_cMeasured) {
    const int kiWidth = textWidth(getOptionText(m_cMeasured).GetLpcwstr()) + m_iWidthOfO;
    if (kiWidth > m_iWidestEntry) m_iWidestEntry = kiWidth;
  }
  const int kiDropped = m_iWidestEntry + (kcEntries > m_iMinVisible ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  if (kiDropped == m_iDroppedWidth) return;
  m_iDroppedWidth = kiDropped;
  CallWindowProcW(reinterpret_cast<WNDPROC>(m_pfnPreviousProcedure), m_hwnd, CB_SETDROPPEDWIDTH,
                  static_cast<WPARAM>(kiDropped), 0);
}

int UIComboBoxControl::getWidestEntryWidth() {
  measureNewEntries();
  return m_iWidestEntry;
}

LRESULT UIComboBoxControl::ComboBoxSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* po = reinterpret_cast<UIComboBoxControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (po == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  if (uMsg == WM_KEYDOWN) {
    if (wParam == VK_LEFT || wParam == VK_UP) po->m_fDirection = false;
    if (wParam == VK_RIGHT || wParam == VK_DOWN) po->m_fDirection = true;
  }
  // Whoever asks for the dropped list or drops it sees every entry measured.
  if (uMsg == CB_GETDROPPEDWIDTH || uMsg == kuShowDropDown || uMsg == WM_LBUTTONDOWN || uMsg == WM_SYSKEYDOWN ||
      (uMsg == WM_KEYDOWN && wParam == kuF4))
    po->measureNewEntries();
  return CallWindowProcW(reinterpret_cast<WNDPROC>(po->m_pfnPreviousProcedure), hwnd, uMsg, wParam, lParam);
}
