/*
 * Loads a picture from a resource or file and shows it on the drawing surface. Both setters hand
 * the loaded memory to the control's own window with STM_SETIMAGE; processMessage turns it into an
 * IPicture and records it in a window property, from which draw reads it. The control owns that
 * picture and the utility that made it, and replaces both with each new image.
 */
#include "UIImageControl.h"

#include "Gdi.h"
#include "OrdanDebugMsg.h"
#include "PlatformGlobalMemory.h"
#include "ProductData.h"
#include "UiPaint.h"
#include "TextResourceLoader.h"
#include "UiPainting.h"
#include "UiPictures.h"

namespace {
constexpr const WCHAR* kpszPictureProperty = u"pIpic";
// Marks an image that was set but could not be made into a picture, as opposed to null for none
// set. It is not a real pointer: test for it before every use.
IPicture* const kpNoPicture = reinterpret_cast<IPicture*>(-1);
}  // namespace

UIImageControl::UIImageControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                               SIZE sizeControl, bool fVisible, bool fStretch, bool fKeepUnmirrored)
    : UIDrawingSurfaceControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, fVisible, SS_BITMAP),
      m_fStretch(fStretch),
      m_fKeepUnmirrored(fKeepUnmirrored),
      m_fRightToLeft(TextResourceLoader::IsRightToLeftLanguage()) {}

UIImageControl::~UIImageControl() {
  // The picture is the control's, whether or not its window is still there
  // (a dialog destroys its children before their objects go).
  IPicture* p = m_pPicture;
  if (m_hwnd != nullptr && IsWindow(m_hwnd)) {
    // The property is the current record of the picture and goes before the member.
    if (auto* pShown = static_cast<IPicture*>(GetPropW(m_hwnd, kpszPictureProperty))) p = pShown;
    RemovePropW(m_hwnd, kpszPictureProperty);
  }
  if (p != nullptr && p != kpNoPicture) p->Release();
  m_pPicture = nullptr;
  // Deleted after the picture is released, because the picture may still use the utility's icon.
  delete m_pImageUtility;
}

void UIImageControl::setImage(HINSTANCE hInstance, ImageType eType, LPCWSTR pszName) {
  setImageFromRes(hInstance, eType, pszName);
}

void UIImageControl::setImageFromRes(HINSTANCE hInstance, ImageType eType, LPCWSTR pszName) {
  // Types up to 99 are turned away because processMessage takes STM_SETIMAGE only for higher
  // values.
  if (eType <= 99 || pszName == nullptr) return;
  UIImageUtility oUtility;
  HGLOBAL hGlobal = oUtility.XLoadPictureFromResInt(hInstance, eType, pszName);
  if (hGlobal != nullptr) {
    if (m_fKeepUnmirrored && m_fRightToLeft && m_hwnd != nullptr)
      SetWindowLongW(m_hwnd, GWL_EXSTYLE, GetWindowLongW(m_hwnd, GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_LAYOUTRTL));
  } else if (IS_INTRESOURCE(pszName)) {
    // A resource id is not a string address, so it is logged as a number.
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIImageControl::setImageFromRes error: Unable to find resource %ld",
                static_cast<long long>(reinterpret_cast<ULONG_PTR>(pszName)));
  } else {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIImageControl::setImageFromRes error: Unable to find file %s", pszName);
  }
  // A failed load is sent too, as a null handle, which makes processMessage release the former
  // picture. With no window to take the memory, it is freed here.
  if (m_hwnd != nullptr) SendMessageW(m_hwnd, STM_SETIMAGE, static_cast<WPARAM>(eType), reinterpret_cast<LPARAM>(hGlobal));
  else if (hGlobal != nullptr) GlobalFree(hGlobal);
}

void UIImageControl::setImage(ProductData& roProductData, ImageType eType, const CXString& krcsFileName) {
  CXString csFolder;
  // Without a product family folder nothing is sent and the present picture stays.
  if (!roProductData.GetPath(ProductData::PD_FAMILY_PATH, csFolder) || csFolder.IsEmpty()) return;
  CXString csPath;
  csPath.Format(u"%s\\%s", static_cast<LPCWSTR>(csFolder), static_cast<LPCWSTR>(krcsFileName));
  UIImageUtility oUtility;
  HGLOBAL hGlobal = oUtility.XLoadPictureFromFile(csPath);
  if (hGlobal == nullptr) {
    if (!krcsFileName.IsBlank())
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIImageControl::setImageFromFile error: Unable to find file %s",
                  static_cast<LPCWSTR>(krcsFileName));
  } else if (m_fKeepUnmirrored && m_fRightToLeft && m_hwnd != nullptr) {
    SetWindowLongW(m_hwnd, GWL_EXSTYLE, GetWindowLongW(m_hwnd, GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_LAYOUTRTL));
  }
  if (m_hwnd != nullptr) SendMessageW(m_hwnd, STM_SETIMAGE, static_cast<WPARAM>(eType), reinterpret_cast<LPARAM>(hGlobal));
  else if (hGlobal != nullptr) GlobalFree(hGlobal);
}

LRESULT UIImageControl::processMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam, bool& rfHandled, bool) {
  rfHandled = false;
  // Only a static that still has the bitmap type is handled, the style the constructor gives it.
  if ((static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & SS_TYPEMASK) != SS_BITMAP) return 0;
  auto* pHeld = static_cast<IPicture*>(GetPropW(hwnd, kpszPictureProperty));
  if (uMsg == STM_SETIMAGE && wParam > 99) {
    if (pHeld != nullptr && pHeld != kpNoPicture) pHeld->Release();
    // The utility that makes the picture stays while it is shown: a GDI+
    // picture draws the utility's icon.
    auto* pUtility = new UIImageUtility();
    IPicture* pPicture = pUtility->XLoadPicture(reinterpret_cast<HGLOBAL>(lParam), true);
    delete m_pImageUtility;
    m_pImageUtility = pUtility;
    m_pPicture = pPicture != nullptr ? pPicture : kpNoPicture;
    // A failed picture is recorded as well, as the marker, so the released pointer does not stay
    // in the property.
    SetPropW(hwnd, kpszPictureProperty, m_pPicture);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    POINT apt[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    // The surface does not erase itself, so the same area of the parent is invalidated with
    // erasing, to clear what the old picture covered.
    MapWindowPoints(hwnd, GetParent(hwnd), apt, 2);
    RECT rcParent{apt[0].x, apt[0].y, apt[1].x, apt[1].y};
    InvalidateRect(GetParent(hwnd), &rcParent, TRUE);
    rfHandled = true;
    return 1;
  }
  // Answers that there is no bitmap handle, since what is held is an IPicture or the marker.
  if (uMsg == STM_GETIMAGE && pHeld != nullptr) {
    rfHandled = true;
    return 0;
  }
  // Keeps the member in step with the property, so the destructor still has the picture once the
  // window is gone.
  m_pPicture = pHeld;
  return 0;
}

void UIImageControl::draw(HWND hwnd, HDC hdc) {
  auto* pPicture = static_cast<IPicture*>(GetPropW(hwnd, kpszPictureProperty));
  // A keep-unmirrored picture reads as drawn in a right-to-left layout.
  if (m_fKeepUnmirrored && m_fRightToLeft) SetLayout(hdc, LAYOUT_BITMAPORIENTATIONPRESERVED);
  if (pPicture == nullptr || pPicture == kpNoPicture) return;
  UIImageUtility oUtility;
  // Stretching fills the control's pixel size; otherwise no size is passed to the drawing call.
  if (m_fStretch)
    oUtility.XDrawPicture(hdc, 0, 0, m_sizePixels.cx, m_sizePixels.cy, pPicture, true);
  else
    oUtility.XDrawPicture(hdc, 0, 0, pPicture, true);
}
