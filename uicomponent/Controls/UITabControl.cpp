/*
 * Wraps a tab strip window: the constructor registers the common control class and creates the
 * window, and the tab methods turn calls into messages to it. Each of these methods checks the
 * handle first, so without a window they do nothing or report failure. Tab positions are the
 * platform's zero-based indexes.
 */
#include "UITabControl.h"

#include "OrdanDebugMsg.h"
#include "PropertySheets.h"
#include "UiDialogs.h"

#ifndef WS_CLIPSIBLINGS
#define WS_CLIPSIBLINGS 0x04000000u
#endif
#ifndef ICC_TAB_CLASSES
#define ICC_TAB_CLASSES 0x00000008u
#endif

UITabControl::UITabControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                           SIZE sizeControl, bool fVisible, DWORD dwStyle)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false) {
  // The class has to be registered before CreateWindowExW can find it.
  INITCOMMONCONTROLSEX oInit{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES};
  InitCommonControlsEx(&oInit);
  const DWORD kdwAll = dwStyle | WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | (fVisible ? WS_VISIBLE : 0u);
  adoptWindow(CreateWindowExW(0, u"SysTabControl32", u"", kdwAll, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx,
                              m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr,
                              nullptr),
              fVisible);
}

void UITabControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITabControl dump");
  UIControl::dump();
}

// Gives -1 both without a window and when no tab is selected.
int UITabControl::getCurrentlySelectedTabIndex() {
  return m_hwnd != nullptr ? static_cast<int>(SendMessageW(m_hwnd, TCM_GETCURSEL, 0, 0)) : -1;
}

bool UITabControl::addTab(int iIndex, const CXString& krcsText) {
  if (m_hwnd == nullptr) return false;
  // pszText is a non-const pointer, so the text is copied into a local buffer that lives until the
  // message returns.
  std::u16string str(krcsText.GetLpcwstr());
  TCITEMW oItem{};
  // The mask names only the text, so the platform does not take over the image and lParam values.
  oItem.mask = TCIF_TEXT;
  oItem.pszText = str.data();
  oItem.iImage = -1;
  oItem.lParam = 0;
  return SendMessageW(m_hwnd, TCM_INSERTITEMW, static_cast<WPARAM>(iIndex), reinterpret_cast<LPARAM>(&oItem)) != -1;
}

void UITabControl::removeTab(int iIndex) {
  if (m_hwnd != nullptr) SendMessageW(m_hwnd, TCM_DELETEITEM, static_cast<WPARAM>(iIndex), 0);
}

void UITabControl::selectTab(int iIndex) {
  if (m_hwnd != nullptr) SendMessageW(m_hwnd, TCM_SETCURSEL, static_cast<WPARAM>(iIndex), 0);
}
