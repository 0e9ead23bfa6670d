/*
 * Declares a control that adds to UIControl only its window's creation and destruction and a dump.
 */
#pragma once
// A group box ("BUTTON", BS_GROUPBOX).
#include "UIControl.h"

class PANELKIT_API UIGroupBoxControl : public UIControl {
 public:
  UIGroupBoxControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                    SIZE sizeControl);
  ~UIGroupBoxControl() override;
  void dump() const override;
};
