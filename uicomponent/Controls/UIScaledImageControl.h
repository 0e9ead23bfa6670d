#pragma once
// A picture drawn inside a sheet area at a scale factor: the area (pixels)
// starts at an offset (pixels) of the control; the picture takes the area's
// size times the factor, at least one dialog unit each way, and sits in the
// cell of the 3 by 3 grid the anchor names (0 top left, row by row, 8
// bottom right).
#include "UIImageControl.h"

class PANELKIT_API UIScaledImageControl : public UIImageControl {
 public:
  UIScaledImageControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl,
                       bool fVisible, bool fKeepUnmirrored);
  ~UIScaledImageControl() override;
  void setScale(float fScale) { m_fScale = fScale; }
  // Outside 0 to 8: the top left.
  void setAnchor(int iAnchor) { m_iAnchor = iAnchor >= 0 && iAnchor <= 8 ? iAnchor : 0; }
  void setSheetArea(SIZE sizeArea) { m_sizeArea = sizeArea; }
  // Left and top: the sheet's offset; right and bottom: one dialog unit.
  void setOffsetAndUnit(const RECT& krc) { m_rcOffsetAndUnit = krc; }
  float getScale() const { return m_fScale; }
  int getAnchor() const { return m_iAnchor; }
  // Where the picture is drawn, in the control's pixels.
  RECT getPictureRect() const;
  void draw(HWND hwnd, HDC hdc) override;

 private:
  float m_fScale = 1.0f;
  int m_iAnchor = 0;
  SIZE m_sizeArea{};
  RECT m_rcOffsetAndUnit{};
};
