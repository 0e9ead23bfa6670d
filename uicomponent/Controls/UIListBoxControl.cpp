#include "UIListBoxControl.h"

#include "OrdanDebugMsg.h"
#include "UIOptionDataStruct.h"
#include "UiDialogs.h"

#ifndef WM_MOUSEMOVE
#define WM_MOUSEMOVE 0x0200
#endif

namespace {
constexpr int kcchListOptionText = 259;
}  // namespace

UIListBoxControl::UIListBoxControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                                   SIZE sizeControl, bool, DWORD dwStyle, bool fDefaultStyle)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false) {
  IComboListControl::setControl(this);
  DWORD dwAll = dwStyle;
  if (fDefaultStyle)
    dwAll |= WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_NOTIFY;
  adoptWindow(CreateWindowExW(0, u"LISTBOX", u"", dwAll | WS_VISIBLE, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx,
                              m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr,
                              nullptr),
              true);
  if (m_hwnd == nullptr) return;
  SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_pfnPreviousProcedure =
      SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UIListBoxControl::ListBoxSubClassProc));
}

UIListBoxControl::~UIListBoxControl() {
  if (m_hwnd == nullptr) return;
  if (m_pfnPreviousProcedure != 0) SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, m_pfnPreviousProcedure);
  SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
  DestroyWindow(m_hwnd);
}

void UIListBoxControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIListBoxControl dump");
  UIControl::dump();
  if (m_hwnd == nullptr) return;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Selected index =%ld",
              static_cast<long>(SendMessageW(m_hwnd, LB_GETCURSEL, 0, 0)));
}

int UIListBoxControl::getCurrentSelection(bool fRaw) {
  const int ki = m_hwnd != nullptr ? static_cast<int>(SendMessageW(m_hwnd, LB_GETCURSEL, 0, 0)) : LB_ERR;
  return fRaw ? ki : (ki < 0 ? 0 : ki);
}

int UIListBoxControl::getCount() {
  const int ki = m_hwnd != nullptr ? static_cast<int>(SendMessageW(m_hwnd, LB_GETCOUNT, 0, 0)) : 0;
  return ki < 0 ? 0 : ki;
}

CXString UIListBoxControl::getOptionText(int iIndex) {
  if (m_hwnd == nullptr) return CXString();
  // The length first: an entry too long for the buffer is never read.
  const LRESULT klLength = SendMessageW(m_hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(iIndex), 0);
  if (klLength < 0 || klLength >= kcchListOptionText) return CXString();
  WCHAR sz[kcchListOptionText + 1] = {};
  SendMessageW(m_hwnd, LB_GETTEXT, static_cast<WPARAM>(iIndex), reinterpret_cast<LPARAM>(sz));
  return CXString(sz);
}

void* UIListBoxControl::getOptionData(int iIndex) {
  if (m_hwnd == nullptr) return nullptr;
  const LRESULT kl = SendMessageW(m_hwnd, LB_GETITEMDATA, static_cast<WPARAM>(iIndex), 0);
  return kl == LB_ERR ? nullptr : reinterpret_cast<void*>(kl);
}

int UIListBoxControl::getOptionIndexByData(int32_t iData) {
  for (int i = 0; i < getCount(); ++i) {
    const auto* kpo = static_cast<const _UIOptionDataStruct*>(getOptionData(i));
    if (kpo != nullptr && kpo->valueEnum == iData) return i;
  }
  X_DEBUG_MSG(DebugMessageCategories::guidll,
              u"UIListBoxControl::getOptionIndexByData: Requested data %ld not associated with any option; "
              u"returning -1",
              static_cast<long>(iData));
  return -1;
}

bool UIListBoxControl::isOptionDisabled(int iIndex) {
  const auto* kpo = static_cast<const _UIOptionDataStruct*>(getOptionData(iIndex));
  return kpo != nullptr && !kpo->enabled;
}

void UIListBoxControl::setCurrentSelection(int iIndex) {
  if (m_hwnd != nullptr) SendMessageW(m_hwnd, LB_SETCURSEL, static_cast<WPARAM>(iIndex), 0);
}

void UIListBoxControl::setOptionData(int iIndex, void* pData) {
  if (m_hwnd != nullptr)
    SendMessageW(m_hwnd, LB_SETITEMDATA, static_cast<WPARAM>(iIndex), reinterpret_cast<LPARAM>(pData));
}

void UIListBoxControl::clearOptions() {
  if (m_hwnd != nullptr) SendMessageW(m_hwnd, LB_RESETCONTENT, 0, 0);
}

int UIListBoxControl::addOption(const CXString& krcsText) {
  if (m_hwnd == nullptr) return 0;
  const LRESULT kl = SendMessageW(m_hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(krcsText.GetLpcwstr()));
  return kl < 0 ? 0 : static_cast<int>(kl);
}

LRESULT UIListBoxControl::ListBoxSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* po = reinterpret_cast<UIListBoxControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (po == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  if (uMsg == WM_MOUSEMOVE) SendMessageW(GetParent(hwnd), kMsgMouseMove, 0, lParam);
  return CallWindowProcW(reinterpret_cast<WNDPROC>(po->m_pfnPreviousProcedure), hwnd, uMsg, wParam, lParam);
}
