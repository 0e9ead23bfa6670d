#pragma once
// The custom page size against the allowed range: the maximum and the
// minimum as dotted grey outlines, the current size as a white page in
// between. The owning molecule writes the current size and invalidates.
#include "Dimension.h"
#include "UIDrawingSurfaceControl.h"

class PANELKIT_API UIPageSizeImageControl : public UIDrawingSurfaceControl {
 public:
  UIPageSizeImageControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                         SIZE sizeControl, bool fUnused, Dimension oMinWidth, Dimension oMinHeight,
                         Dimension oMaxWidth, Dimension oMaxHeight);
  ~UIPageSizeImageControl() override;
  void draw(HWND hwnd, HDC hdc) override;
  LRESULT processMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam, bool& rfHandled, bool f) override;

  // Pixels per hundredth of an inch.
  float getScale() const { return m_fScale; }
  // A length in hundredths of an inch, rounded, at the scale (truncated).
  int toPixels(const Dimension& kroLength) const;

  Dimension m_oMinWidth;
  Dimension m_oMinHeight;
  Dimension m_oMaxWidth;
  Dimension m_oMaxHeight;
  Dimension m_oCurrentWidth;
  Dimension m_oCurrentHeight;

 private:
  float m_fScale = 0;
};
