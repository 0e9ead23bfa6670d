#include "UIButtonControl.h"

#include "DialogConversion.h"
#include "OrdanDebugMsg.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "UiDialogs.h"
#include "UiIcons.h"

namespace {
// An address inside the library, for its module's resources.
void ButtonModuleAnchor() {}
}  // namespace

UIButtonControl::UIButtonControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                                 SIZE sizeControl, bool, bool fDefaultButton)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false) {
  setControl(this);
  const DWORD kdwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER | (fDefaultButton ? BS_DEFPUSHBUTTON : 0u);
  adoptWindow(CreateWindowExW(0, u"BUTTON", u"", kdwStyle, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx,
                              m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr,
                              nullptr),
              true);
}

UIButtonControl::UIButtonControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                                 SIZE sizeControl, bool, WORD wIconId)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false) {
  setControl(this);
  const DWORD kdwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER | BS_ICON;
  adoptWindow(CreateWindowExW(0, u"BUTTON", u"", kdwStyle, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx,
                              m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr,
                              nullptr),
              true);
  const HINSTANCE khModule = reinterpret_cast<HINSTANCE>(
      plat::GetModuleOfAddress(reinterpret_cast<const void*>(&ButtonModuleAnchor)));
  m_hIcon = static_cast<HICON>(LoadImageW(khModule, MAKEINTRESOURCEW(wIconId), IMAGE_ICON, 0, 0, LR_LOADTRANSPARENT));
  if (m_hwnd != nullptr && m_hIcon != nullptr)
    SendMessageW(m_hwnd, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(m_hIcon));
}

UIButtonControl::~UIButtonControl() {
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
  if (m_hIcon != nullptr) DestroyIcon(m_hIcon);
}

void UIButtonControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIButtonControl dump");
  UIControl::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Control ID =    %d", m_iId);
}

CXString UIButtonControl::getButtonDisplayName() {
  if (m_hwnd == nullptr) return CXString();
  const int kcch = GetWindowTextLengthW(m_hwnd);
  std::u16string str(static_cast<size_t>(kcch < 0 ? 0 : kcch) + 1, u'\0');
  GetWindowTextW(m_hwnd, str.data(), static_cast<int>(str.size()));
  return CXString(str.c_str());
}

SIZE UIButtonControl::getTextAreaInPixels() {
  SIZE size = getDimensionInPixels();
  if (m_pConversion != nullptr) size.cx -= m_pConversion->dialogUnitsToPixels(SIZE{4, 0}).cx;
  return size;
}

void UIButtonControl::setButtonDisplayName(const CXString& krcsName) const {
  if (m_hwnd == nullptr) return;
  std::u16string str;
  for (const char16_t* psz = krcsName.GetLpcwstr(); psz != nullptr && *psz != 0; ++psz) {
    str.push_back(*psz);
    if (*psz == u'&') str.push_back(u'&');
  }
  SetWindowTextW(m_hwnd, str.c_str());
}
