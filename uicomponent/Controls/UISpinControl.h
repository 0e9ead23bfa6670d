#pragma once
// A spin button ("msctls_updown32") with a 32-bit range, set after its
// window and font.
#include "UIControl.h"

class PANELKIT_API UISpinControl : public UIControl {
 public:
  // With the default style: the style without UDS_SETBUDDYINT and
  // UDS_AUTOBUDDY, plus a border, arrow keys and no thousands separator.
  UISpinControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl,
                bool fIgnored, int32_t iLower, int32_t iUpper, DWORD dwStyle, bool fDefaultStyle);
  ~UISpinControl() override;
  void dump() const override;
};
