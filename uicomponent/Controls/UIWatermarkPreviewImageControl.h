#pragma once
// The miniature page of the watermark preview: a white page with its shadow
// at the page's proportions, drawn off screen; the parent draws the
// watermark into it (0x83EB, before and after the page reaches the screen)
// and hears of the mouse over the control (0x87D0 down, 0x87D1 up, 0x87D2
// move, the cursor position as lParam).
#include "UIDrawingSurfaceControl.h"

constexpr UINT kuWatermarkPreviewDrawMessage = 0x83EB;
constexpr UINT kuWatermarkPreviewButtonDownMessage = 0x87D0;
constexpr UINT kuWatermarkPreviewButtonUpMessage = 0x87D1;
constexpr UINT kuWatermarkPreviewMouseMoveMessage = 0x87D2;

// The record of the draw-watermark message: the off-screen context and the
// page's rectangle in it.
struct UIWatermarkPreviewDrawRecord {
  HDC hdc;
  RECT rcPage;
};

class PANELKIT_API UIWatermarkPreviewImageControl : public UIDrawingSurfaceControl {
 public:
  UIWatermarkPreviewImageControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                                 SIZE sizeControl, bool fVisible, DWORD dwStyle);
  ~UIWatermarkPreviewImageControl() override;
  void draw(HWND hwnd, HDC hdc) override;
  LRESULT processMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam, bool& rfHandled, bool f) override;

  // The page in 1/254 inch.
  void setPageSize(int iWidth, int iHeight) {
    m_iPageWidth = iWidth;
    m_iPageHeight = iHeight;
  }
  int getPageWidth() const { return m_iPageWidth; }
  int getPageHeight() const { return m_iPageHeight; }
  void setDrawRequested(bool f) { m_fDrawRequested = f; }
  bool isDrawRequested() const { return m_fDrawRequested; }

 private:
  void deleteSurface();

  HDC m_hMemoryDC = nullptr;
  HGDIOBJ m_hReplacedBitmap = nullptr;
  HBITMAP m_hPreviewBitmap = nullptr;
  int m_iPageWidth = 0;
  int m_iPageHeight = 0;
  bool m_fDrawRequested = true;
  bool m_fRebuild = true;
};
