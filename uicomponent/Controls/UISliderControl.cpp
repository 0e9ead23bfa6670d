/*
 * Creates a trackbar window, hands its handle to the UIControl base and sends it the range, then
 * destroys the window with the control object.
 */
#include "UISliderControl.h"

#include "OrdanDebugMsg.h"
#include "UiDialogs.h"

namespace {
constexpr DWORD kdwAutoTicks = 0x0001, kdwVert = 0x0002, kdwTop = 0x0004, kdwFixedLength = 0x0040,
                kdwNoThumb = 0x0080;
}  // namespace

UISliderControl::UISliderControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                                 SIZE sizeControl, DWORD dwStyle, int32_t iMinimum, int32_t iMaximum)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false) {
  // Clearing the four bits before adding the fixed ones keeps the slider horizontal and its thumb
  // visible whatever the caller passes; other caller bits survive.
  const DWORD kdwAll = (dwStyle & ~(kdwVert | kdwTop | kdwFixedLength | kdwNoThumb)) | WS_CHILD | WS_VISIBLE |
                       WS_TABSTOP | kdwAutoTicks;
  adoptWindow(CreateWindowExW(0, u"msctls_trackbar32", u"", kdwAll, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx,
                              m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr,
                              nullptr),
              true);
  if (m_hwnd == nullptr) return;
  // FALSE suppresses a redraw for each limit. Both messages need the window, hence the return
  // above.
  SendMessageW(m_hwnd, TBM_SETRANGEMIN, FALSE, iMinimum);
  SendMessageW(m_hwnd, TBM_SETRANGEMAX, FALSE, iMaximum);
}

UISliderControl::~UISliderControl() {
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

void UISliderControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UISliderControl dump");
  UIControl::dump();
}
