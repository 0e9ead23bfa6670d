#include "UIScaledImageControl.h"

#include <algorithm>
#include <cmath>

#include "UiWindows.h"

namespace {
const WCHAR kszScaledPictureProperty[] = u"pIpic";
}  // namespace

UIScaledImageControl::UIScaledImageControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT pt,
                                           SIZE size, bool fVisible, bool fKeepUnmirrored)
    : UIImageControl(hwndParent, iId, roServices, hFont, pt, size, fVisible, true, fKeepUnmirrored) {}

UIScaledImageControl::~UIScaledImageControl() = default;

RECT UIScaledImageControl::getPictureRect() const {
  const int kiUnitX = std::max(1L, static_cast<long>(m_rcOffsetAndUnit.right));
  const int kiUnitY = std::max(1L, static_cast<long>(m_rcOffsetAndUnit.bottom));
  const int kiWidth = std::max(kiUnitX, static_cast<int>(std::lround(m_sizeArea.cx * static_cast<double>(m_fScale))));
  const int kiHeight = std::max(kiUnitY, static_cast<int>(std::lround(m_sizeArea.cy * static_cast<double>(m_fScale))));
  const int kiColumn = m_iAnchor % 3, kiRow = m_iAnchor / 3;
  const int kiLeft = static_cast<int>(m_rcOffsetAndUnit.left) + kiColumn * (static_cast<int>(m_sizeArea.cx) - kiWidth) / 2;
  const int kiTop = static_cast<int>(m_rcOffsetAndUnit.top) + kiRow * (static_cast<int>(m_sizeArea.cy) - kiHeight) / 2;
  return RECT{kiLeft, kiTop, kiLeft + kiWidth, kiTop + kiHeight};
}

void UIScaledImageControl::draw(HWND hwnd, HDC hdc) {
  auto* pPicture = static_cast<IPicture*>(GetPropW(hwnd, kszScaledPictureProperty));
  if (pPicture == nullptr || !hasPicture()) return;
  const RECT krc = getPictureRect();
  UIImageUtility oUtility;
  oUtility.XDrawPicture(hdc, krc.left, krc.top, krc.right - krc.left, krc.bottom - krc.top, pPicture, true);
}
