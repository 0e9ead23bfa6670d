#pragma once
// A radio button of the plain kind ("BUTTON", BS_RADIOBUTTON): its owner
// sets the check; it stands for one option value.
#include "UIControl.h"

class PANELKIT_API UIRadioButtonControl : public UIControl {
 public:
  UIRadioButtonControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                       SIZE sizeControl, bool fIgnored, int32_t iValue, DWORD dwExtraStyle);
  ~UIRadioButtonControl() override;
  void dump() const override;
  virtual void setCaption(const CXString& krcsCaption);
  virtual void setChecked(bool fChecked);
  virtual bool isChecked();
  int32_t getValue() const { return m_iValue; }

 private:
  int32_t m_iValue;
};
