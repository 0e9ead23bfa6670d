#pragma once
// A picture shown at a scale inside an image rectangle of the control: at
// scale 1 the picture fills the rectangle; shrunk, a light blue page of the
// scaled size stands in for it at the anchor's cell; enlarged, the part of
// the enlarged picture that the anchor names fills the rectangle. The anchor
// counts a 3 by 3 grid row by row from the top left (0) to the bottom right
// (8). The owning molecule writes the public fields and repaints.
#include "UIImageControl.h"

class PANELKIT_API UIScaledImageControl : public UIImageControl {
 public:
  // Scale 1; the image rectangle 24 by 30 dialog units, 1 by 1 dialog unit
  // from the control's corner.
  UIScaledImageControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl,
                       bool fVisible, bool fKeepUnmirrored);
  ~UIScaledImageControl() override;
  void draw(HWND hwnd, HDC hdc) override;

  void setScale(float fScale) { m_fScale = fScale; }
  // Outside 0 to 8: the top left.
  void setAnchor(int iAnchor) { m_iAnchor = iAnchor >= 0 && iAnchor <= 8 ? iAnchor : 0; }
  // The image rectangle's size in pixels.
  void setSheetArea(SIZE sizeArea) {
    m_iImageWidth = sizeArea.cx;
    m_iImageHeight = sizeArea.cy;
  }
  // Left and top: the image rectangle's corner in the control's pixels;
  // right and bottom (one dialog unit) are not read.
  void setOffsetAndUnit(const RECT& krc) {
    m_iImageLeft = krc.left;
    m_iImageTop = krc.top;
  }
  float getScale() const { return m_fScale; }
  int getAnchor() const { return m_iAnchor; }
  // What the page covers, in the control's pixels: the scaled page when
  // shrunk, else the image rectangle.
  RECT getPictureRect() const;

  float m_fScale = 1.0f;
  int m_iAnchor = 0;
  int m_iImageWidth = 0;
  int m_iImageHeight = 0;
  int m_iImageLeft = 0;
  int m_iImageTop = 0;
  int m_iInitialLeft = 0;
  int m_iInitialTop = 0;

 private:
  void drawShrunk(HDC hdc) const;
  void drawEnlarged(HDC hdc, IPicture* pPicture);
};
