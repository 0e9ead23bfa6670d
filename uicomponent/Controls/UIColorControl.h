#pragma once
// A child window that fills its client area with one colour (the owner
// writes m_crColor); it sends no commands.
#include "UIControl.h"

class PANELKIT_API UIColorControl : public UIControl {
 public:
  UIColorControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl);
  ~UIColorControl() override;

  COLORREF m_crColor = 0x000000;
};
