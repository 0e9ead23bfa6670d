#pragma once
// A check box ("BUTTON", BS_AUTOCHECKBOX or BS_AUTO3STATE); the check state
// lives in the window. Its molecule reads the second font and the
// three-state flag.
#include "UIControl.h"

class PANELKIT_API UICheckBoxControl : public UIControl {
 public:
  UICheckBoxControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl,
                    HFONT hSecondFont, bool fIgnored, bool fThreeState);
  ~UICheckBoxControl() override;
  void dump() const override;
  bool isThreeState() const { return m_fThreeState; }
  HFONT getSecondFont() const { return m_hSecondFont; }

 private:
  bool m_fThreeState;
  HFONT m_hSecondFont;
};
