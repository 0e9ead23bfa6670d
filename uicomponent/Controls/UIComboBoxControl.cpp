#include "UIComboBoxControl.h"

#include "OrdanDebugMsg.h"
#include "UIOptionDataStruct.h"
#include "UiDialogs.h"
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
#ifndef VK_LEFT
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#endif

namespace {
constexpr int kcchOptionText = 259;
}  // namespace

IComboListControl::~IComboListControl() = default;

void IComboListControl::setOptionEnabled(bool fEnabled, int iIndex) {
  auto* po = static_cast<_UIOptionDataStruct*>(getOptionData(iIndex));
  if (po == nullptr || po->enabled == fEnabled) return;
  po->enabled = fEnabled;
  setOptionData(iIndex, po);
  InvalidateRect(getHwnd(), nullptr, TRUE);
}

bool IComboListControl::getClearOnDisable() { return m_pControl != nullptr && m_pControl->getClearOnDisable(); }

void IComboListControl::setClearOnDisable(bool fClear) {
  if (m_pControl != nullptr) m_pControl->setClearOnDisable(fClear);
}

HWND IComboListControl::getHwnd() { return m_pControl != nullptr ? m_pControl->getHwnd() : nullptr; }

void IComboListControl::dump() {
  if (m_pControl != nullptr) m_pControl->dump();
}

UIComboBoxControl::UIComboBoxControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                                     SIZE sizeControl)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false) {
  IComboListControl::setControl(this);
  const DWORD kdwStyle =
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
  adoptWindow(CreateWindowExW(0, u"COMBOBOX", u"", kdwStyle, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx,
                              m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr,
                              nullptr),
              true);
  if (m_hwnd == nullptr) return;
  SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_pfnPreviousProcedure =
      SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UIComboBoxControl::ComboBoxSubClassProc));
}

UIComboBoxControl::~UIComboBoxControl() {
  if (m_hwnd == nullptr) return;
  if (m_pfnPreviousProcedure != 0) SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, m_pfnPreviousProcedure);
  SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
  DestroyWindow(m_hwnd);
}

void UIComboBoxControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIComboBoxControl dump");
  UIControl::dump();
  if (m_hwnd == nullptr) return;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Selected index =%ld",
              static_cast<long>(SendMessageW(m_hwnd, CB_GETCURSEL, 0, 0)));
}

int UIComboBoxControl::getCurrentSelection(bool fRaw) {
  const int ki = m_hwnd != nullptr ? static_cast<int>(SendMessageW(m_hwnd, CB_GETCURSEL, 0, 0)) : CB_ERR;
  return fRaw ? ki : (ki < 0 ? 0 : ki);
}

int UIComboBoxControl::getCount() {
  const int ki = m_hwnd != nullptr ? static_cast<int>(SendMessageW(m_hwnd, CB_GETCOUNT, 0, 0)) : 0;
  return ki < 0 ? 0 : ki;
}

CXString UIComboBoxControl::getOptionText(int iIndex) {
  if (m_hwnd == nullptr) return CXString();
  // The length first: an entry too long for the buffer is never read.
  const LRESULT klLength = SendMessageW(m_hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(iIndex), 0);
  if (klLength < 0 || klLength >= kcchOptionText) return CXString();
  WCHAR sz[kcchOptionText + 1] = {};
  SendMessageW(m_hwnd, CB_GETLBTEXT, static_cast<WPARAM>(iIndex), reinterpret_cast<LPARAM>(sz));
  return CXString(sz);
}

void* UIComboBoxControl::getOptionData(int iIndex) {
  if (m_hwnd == nullptr) return nullptr;
  const LRESULT kl = SendMessageW(m_hwnd, CB_GETITEMDATA, static_cast<WPARAM>(iIndex), 0);
  return kl == CB_ERR ? nullptr : reinterpret_cast<void*>(kl);
}

int UIComboBoxControl::getOptionIndexByData(int32_t iData) {
  for (int i = 0; i < getCount(); ++i) {
    const auto* kpo = static_cast<const _UIOptionDataStruct*>(getOptionData(i));
    if (kpo != nullptr && kpo->valueEnum == iData) return i;
  }
  X_DEBUG_MSG(DebugMessageCategories::guidll,
              u"UIComboBoxControl::getOptionIndexByData: Requested data %ld not associated with any option; "
              u"returning -1",
              static_cast<long>(iData));
  return -1;
}

bool UIComboBoxControl::isOptionDisabled(int iIndex) {
  const auto* kpo = static_cast<const _UIOptionDataStruct*>(getOptionData(iIndex));
  return kpo != nullptr && !kpo->enabled;
}

void UIComboBoxControl::setCurrentSelection(int iIndex) {
  if (m_hwnd != nullptr) SendMessageW(m_hwnd, CB_SETCURSEL, static_cast<WPARAM>(iIndex), 0);
}

void UIComboBoxControl::setOptionData(int iIndex, void* pData) {
  if (m_hwnd != nullptr)
    SendMessageW(m_hwnd, CB_SETITEMDATA, static_cast<WPARAM>(iIndex), reinterpret_cast<LPARAM>(pData));
}

void UIComboBoxControl::clearOptions() {
  if (m_hwnd != nullptr) SendMessageW(m_hwnd, CB_RESETCONTENT, 0, 0);
}

int UIComboBoxControl::addOption(const CXString& krcsText) {
  if (m_hwnd == nullptr) return 0;
  const LRESULT kl = SendMessageW(m_hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(krcsText.GetLpcwstr()));
  return kl < 0 ? 0 : static_cast<int>(kl);
}

LRESULT UIComboBoxControl::ComboBoxSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* po = reinterpret_cast<UIComboBoxControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (po == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  if (uMsg == WM_KEYDOWN) {
    if (wParam == VK_LEFT || wParam == VK_UP) po->m_fDirection = false;
    if (wParam == VK_RIGHT || wParam == VK_DOWN) po->m_fDirection = true;
  }
  return CallWindowProcW(reinterpret_cast<WNDPROC>(po->m_pfnPreviousProcedure), hwnd, uMsg, wParam, lParam);
}
