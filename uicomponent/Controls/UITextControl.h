#pragma once
// A static text ("STATIC"): left aligned or centred, in the page's normal or
// bold font.
#include "ITextControl.h"
#include "UIControl.h"

class PANELKIT_API UITextControl : public UIControl, public ITextControl {
 public:
  UITextControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, HFONT hBoldFont, POINT ptLocation,
                SIZE sizeControl, bool fVisible, int iStaticStyle);
  ~UITextControl() override;
  using UIControl::getDimensionInPixels;
  using UIControl::getHwnd;
  using UIControl::getId;
  using UIControl::move;
  using UIControl::setEnable;
  using UIControl::setShow;
  void dump() const override;
  void clearText() const override;
  void boldText(bool fBold) override;
  bool isBold() const { return m_fBold; }

 private:
  HFONT m_hBoldFont;
  bool m_fBold = false;
};
