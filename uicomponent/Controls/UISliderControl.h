#pragma once
// A slider ("msctls_trackbar32") with automatic ticks; its molecule gives
// the range.
#include "UIControl.h"

class PANELKIT_API UISliderControl : public UIControl {
 public:
  // The style loses TBS_VERT, TBS_TOP, TBS_FIXEDLENGTH and TBS_NOTHUMB.
  UISliderControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl,
                  DWORD dwStyle, int32_t iMinimum, int32_t iMaximum);
  ~UISliderControl() override;
  void dump() const override;
};
