/*
 * Paints a page preview in an off-screen bitmap and leaves its content to the parent window. draw
 * lays down the background, shadow and white page, sends the parent a message with the memory DC,
 * and stretches the bitmap onto the control. Mouse moves and left-button events also go to the
 * parent as private messages, so the parent handles the interaction too.
 */
#include "UIWatermarkPreviewImageControl.h"

#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiPens.h"
#include "TextResourceLoader.h"
#include "UiPaint.h"
#include "UiMouseTracking.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace {

void FillPreview(HDC hdc, const RECT& krRect, COLORREF cr) {
  HBRUSH hBrush = CreateSolidBrush(cr);
  if (hBrush == nullptr) return;
  FillRect(hdc, &krRect, hBrush);
  DeleteObject(hBrush);
}

}  // namespace

UIWatermarkPreviewImageControl::UIWatermarkPreviewImageControl(HWND hwndParent, int iId, UIServices& roServices,
                                                               HFONT hFont, POINT ptLocation, SIZE sizeControl,
                                                               bool fVisible, DWORD dwStyle)
    : UIDrawingSurfaceControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, fVisible, dwStyle) {}

UIWatermarkPreviewImageControl::~UIWatermarkPreviewImageControl() { deleteSurface(); }

// A bitmap cannot be deleted while it is selected into a DC, so the replaced one goes back first.
// The handles are cleared afterwards, which makes a second call return at once.
void UIWatermarkPreviewImageControl::deleteSurface() {
  if (m_hMemoryDC == nullptr) return;
  if (m_hReplacedBitmap != nullptr) SelectObject(m_hMemoryDC, m_hReplacedBitmap);
  if (m_hPreviewBitmap != nullptr) DeleteObject(m_hPreviewBitmap);
  DeleteDC(m_hMemoryDC);
  m_hMemoryDC = nullptr;
  m_hReplacedBitmap = nullptr;
  m_hPreviewBitmap = nullptr;
}

void UIWatermarkPreviewImageControl::draw(HWND hwnd, HDC hdc) {
  if (!m_fDrawRequested || hdc == nullptr) return;
  m_fRebuild = true;
  const int kiDpi = GetDeviceCaps(hdc, LOGPIXELSY);
  HWND hParent = GetParent(hwnd);
  RECT rcTarget{0, 0, 0, 0};
  GetWindowRect(hwnd, &rcTarget);
  // Two points are passed because a RECT is a pair of them; the null window stands for the screen.
  MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rcTarget), 2);
  // Dividing by 254 treats the page size as tenths of a millimetre, 254 to the inch. A width of
  // 2100 at 96 dpi gives 793.7, cut to 793 pixels.
  const int kcxPage = static_cast<int>(m_iPageWidth / 254.0 * kiDpi);
  const int kcyPage = static_cast<int>(m_iPageHeight / 254.0 * kiDpi);
  if (m_fRebuild) {
    deleteSurface();
    m_hMemoryDC = CreateCompatibleDC(hdc);
    if (m_hMemoryDC != nullptr) {
      // Made from the target DC because a fresh memory DC holds a monochrome bitmap and would
      // yield another. The extra 20 pixels leave room for the shadow.
      m_hPreviewBitmap = CreateCompatibleBitmap(hdc, kcxPage + 20, kcyPage + 20);
      if (m_hPreviewBitmap == nullptr) {
        // Drops the DC as well, so the null test further down also covers a failed bitmap.
        deleteSurface();
      } else {
        m_hReplacedBitmap = SelectObject(m_hMemoryDC, m_hPreviewBitmap);
        FillPreview(m_hMemoryDC, RECT{0, 0, kcxPage + 20, kcyPage + 20}, GetSysColor(COLOR_3DFACE));
        // Offset by 20 pixels, so once the page is painted over it only a strip at the right and
        // bottom remains.
        FillPreview(m_hMemoryDC, RECT{20, 20, kcxPage + 20, kcyPage + 20}, GetSysColor(COLOR_BTNSHADOW));
      }
    }
    m_fRebuild = false;
  }
  // Without a surface nothing is drawn; the next draw tries again.
  if (m_hMemoryDC == nullptr) return;
  FillPreview(m_hMemoryDC, RECT{1, 1, kcxPage, kcyPage}, RGB(255, 255, 255));
  // The record may live on the stack because SendMessageW returns only after the parent has
  // handled it.
  UIWatermarkPreviewDrawRecord oRecord{m_hMemoryDC, RECT{0, 0, kcxPage, kcyPage}};
  SendMessageW(hParent, kuWatermarkPreviewDrawMessage, 0, reinterpret_cast<LPARAM>(&oRecord));
  const int kcxTarget = TextResourceLoader::IsRightToLeftLanguage() ? rcTarget.left - rcTarget.right
                                                                     : rcTarget.right - rcTarget.left;
  StretchBlt(hdc, 0, 0, kcxTarget, rcTarget.bottom - rcTarget.top, m_hMemoryDC, 0, 0, kcxPage + 20, kcyPage + 20,
             SRCCOPY);
  SendMessageW(hParent, kuWatermarkPreviewDrawMessage, 0, reinterpret_cast<LPARAM>(&oRecord));
}

LRESULT UIWatermarkPreviewImageControl::processMessage(HWND hwnd, UINT uMsg, WPARAM, LPARAM lParam, bool& rfHandled,
                                                       bool) {
  UINT uPrivate = 0;
  if (uMsg == WM_MOUSEMOVE) uPrivate = kuWatermarkPreviewMouseMoveMessage;
  else if (uMsg == WM_LBUTTONDOWN) uPrivate = kuWatermarkPreviewButtonDownMessage;
  else if (uMsg == WM_LBUTTONUP) uPrivate = kuWatermarkPreviewButtonUpMessage;
  // Other messages leave rfHandled as it was.
  if (uPrivate == 0) return 0;
  // lParam is passed on unchanged, so the parent gets coordinates relative to this control and not
  // to itself.
  SendMessageW(GetParent(hwnd), uPrivate, 0, lParam);
  rfHandled = true;
  return 0;
}
