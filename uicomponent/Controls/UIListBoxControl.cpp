/*
 * Creates an owner-drawn list box window and serves it through the combo/list interface. The
 * option methods hold no list of their own: they pass the window handle, or the control itself, to
 * the uicombolist helpers, so the window stays the one source of entries and selection. The
 * constructor subclasses the window and the destructor undoes it. In between, the subclass
 * procedure reports mouse moves to the parent and passes messages on to the previous procedure.
 */
#include "UIListBoxControl.h"

#include "OrdanDebugMsg.h"
#include "UIComboListMessages.h"
#include "UIOptionDataStruct.h"
#include "UiDialogs.h"
#include "UiPainting.h"

#ifndef WM_MOUSEMOVE
#define WM_MOUSEMOVE 0x0200
#endif

// The unnamed flag has no effect, as the window is created visible. With fDefaultStyle false,
// dwStyle is used as given and must bring WS_CHILD itself, since the id travels in the menu
// argument, which means an id only for child windows.
UIListBoxControl::UIListBoxControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont,
                                   POINT ptLocation, SIZE sizeControl, bool, DWORD dwStyle,
                                   bool fDefaultStyle)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false) {
  IComboListControl::setControl(this);
  DWORD dwAll = dwStyle;
  if (fDefaultStyle)
    dwAll |=
        WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_NOTIFY;
  adoptWindow(CreateWindowExW(0, u"LISTBOX", u"", dwAll | WS_VISIBLE, m_ptPixels.x, m_ptPixels.y,
                              m_sizePixels.cx, m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))),
                              nullptr, nullptr),
              true);
  if (m_hwnd != nullptr) {
    // Fixed-height owner-drawn entries share one height, so a single message for index 0 sets it
    // for the whole list. A height of 0 or less leaves the system's own.
    const int kiHeight = uicombolist::FontHeight(hwndParent, hFont);
    if (kiHeight > 0) SendMessageW(m_hwnd, LB_SETITEMHEIGHT, 0, MAKELPARAM(kiHeight, 0));
  }
  m_pfnPreviousProcedure = uicombolist::Subclass(m_hwnd, this, &UIListBoxControl::ListBoxSubClassProc);
}

UIListBoxControl::~UIListBoxControl() { uicombolist::Unsubclass(m_hwnd, m_pfnPreviousProcedure); }

void UIListBoxControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIListBoxControl dump");
  UIControl::dump();
  if (m_hwnd == nullptr) return;
  // Logs -1 (LB_ERR) when no entry is selected.
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Selected index =%ld",
              static_cast<long>(SendMessageW(m_hwnd, LB_GETCURSEL, 0, 0)));
  const int kcOptions = uicombolist::Count(m_hwnd, uicombolist::kListBox);
  for (int i = 0; i < kcOptions; ++i)
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Option %ld = %s", static_cast<long>(i),
                uicombolist::OptionText(m_hwnd, uicombolist::kListBox, i).GetLpcwstr());
}

int UIListBoxControl::getCurrentSelection(bool fRaw) {
  return uicombolist::CurrentSelection(m_hwnd, uicombolist::kListBox, fRaw);
}
int UIListBoxControl::getCount() { return uicombolist::Count(m_hwnd, uicombolist::kListBox); }
CXString UIListBoxControl::getOptionText(int iIndex) {
  return uicombolist::OptionText(m_hwnd, uicombolist::kListBox, iIndex);
}
void* UIListBoxControl::getOptionData(int iIndex) {
  return uicombolist::OptionData(m_hwnd, uicombolist::kListBox, iIndex);
}
int UIListBoxControl::getOptionIndexByData(int32_t iData) {
  return uicombolist::OptionIndexByData(*this, iData, u"UIListBoxControl");
}
bool UIListBoxControl::isOptionDisabled(int iIndex) { return uicombolist::OptionDisabled(*this, iIndex); }
void UIListBoxControl::setCurrentSelection(int iIndex) {
  uicombolist::SetCurrentSelection(m_hwnd, uicombolist::kListBox, iIndex);
}
void UIListBoxControl::setOptionData(int iIndex, void* pData) {
  uicombolist::SetOptionData(m_hwnd, uicombolist::kListBox, iIndex, pData);
}
void UIListBoxControl::clearOptions() { uicombolist::Clear(m_hwnd, uicombolist::kListBox); }
int UIListBoxControl::addOption(const CXString& krcsText) {
  return uicombolist::Add(m_hwnd, uicombolist::kListBox, krcsText);
}

LRESULT UIListBoxControl::ListBoxSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* po = reinterpret_cast<UIListBoxControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages that arrive while no object is stored in the window's user data get default handling.
  if (po == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  // The parent is told before the list box handles the move. The position stays relative to the
  // list box, and the key flags are replaced by 0. The call waits for the parent's handler, which
  // must not destroy this control, because po is used again afterwards.
  if (uMsg == WM_MOUSEMOVE) SendMessageW(GetParent(hwnd), kMsgMouseMove, 0, lParam);
  return CallWindowProcW(reinterpret_cast<WNDPROC>(po->m_pfnPreviousProcedure), hwnd, uMsg, wParam, lParam);
}
