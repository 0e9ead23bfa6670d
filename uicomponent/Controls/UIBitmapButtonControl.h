#pragma once
// An owner-drawn push button that shows a bitmap instead of a caption: one
// while enabled, another while disabled, centred in the area of the button
// less 4 dialog units each way, RGB 0, 128, 0 transparent. It draws a
// classic raised or pressed frame; with themes on it also tracks the hot
// state while the mouse is over it. Its parent's owner-draw handling calls
// Draw.
#include "IButtonControl.h"
#include "UIControl.h"

struct tagDRAWITEMSTRUCT;

class PANELKIT_API UIBitmapButtonControl : public UIControl, public IButtonControl {
 public:
  UIBitmapButtonControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, ULONG_PTR uEnabledBitmap,
                        ULONG_PTR uDisabledBitmap, POINT ptLocation, SIZE sizeControl, bool fVisible);
  ~UIBitmapButtonControl() override;
  void dump() const override;

  CXString getButtonDisplayName() override { return CXString(); }
  SIZE getTextAreaInPixels() override { return m_sizePixels; }
  void setButtonDisplayName(const CXString&) const override {}
  using UIControl::getDimensionInPixels;
  using UIControl::getHwnd;
  using UIControl::getId;
  using UIControl::move;
  using UIControl::setEnable;
  using UIControl::setShow;

  // An id that differs replaces its bitmap (0: none); then a repaint.
  void setBitmaps(ULONG_PTR uEnabledBitmap, ULONG_PTR uDisabledBitmap);
  void Draw(const tagDRAWITEMSTRUCT* kpItem);
  void CancelMouseOver(HWND hwnd);

  // The bitmap's area within the button, in pixels.
  SIZE getBitmapSize() const { return SIZE{m_iBitmapWidth, m_iBitmapHeight}; }
  POINT getBitmapOffset() const { return POINT{m_iBitmapLeft, m_iBitmapTop}; }
  bool isHot() const { return m_fHot; }
  HBITMAP getEnabledBitmap() const { return m_hbmEnabled; }
  HBITMAP getDisabledBitmap() const { return m_hbmDisabled; }

  static LRESULT BitmapButtonSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT subclassProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  static HBITMAP loadBitmap(ULONG_PTR uId);

  LONG_PTR m_pfnPreviousProcedure = 0;
  ULONG_PTR m_uEnabledBitmap;
  ULONG_PTR m_uDisabledBitmap;
  HBITMAP m_hbmEnabled = nullptr;
  HBITMAP m_hbmDisabled = nullptr;
  int m_iBitmapWidth = 0, m_iBitmapHeight = 0, m_iBitmapLeft = 0, m_iBitmapTop = 0;
  bool m_fHot = false;
  bool m_fThemed = false;
};
