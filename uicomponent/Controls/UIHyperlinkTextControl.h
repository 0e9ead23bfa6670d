#pragma once
// A text that opens an address: a notifying static ("STATIC" with SS_NOTIFY)
// whose clicks reach its parent as STN_CLICKED, with the link kind it was
// given.
#include "ITextControl.h"
#include "UIControl.h"

class PANELKIT_API UIHyperlinkTextControl : public UIControl, public ITextControl {
 public:
  UIHyperlinkTextControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, HFONT hBoldFont,
                         POINT ptLocation, SIZE sizeControl, int iStyle);
  ~UIHyperlinkTextControl() override;
  using UIControl::getDimensionInPixels;
  using UIControl::getHwnd;
  using UIControl::getId;
  using UIControl::move;
  using UIControl::setEnable;
  using UIControl::setShow;
  void dump() const override;
  void clearText() const override;
  void boldText(bool fBold) override;
  void setLinkKind(int iLinkKind) { m_iLinkKind = iLinkKind; }
  int getLinkKind() const { return m_iLinkKind; }

 private:
  HFONT m_hBoldFont;
  int m_iLinkKind = 0;
};
