#pragma once
// A text that opens an address: a notifying, owner-drawn static ("STATIC"
// with SS_NOTIFY and SS_OWNERDRAW) whose clicks reach its parent as
// STN_CLICKED, with the link kind it was given; its parent's owner-draw
// handling calls drawText.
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
  // Up to 259 characters of the text, bold and underlined, at the item's
  // top-left corner: blue while enabled, grey text while not.
  void drawText(const struct tagDRAWITEMSTRUCT* kpItem) const;

 private:
  HFONT m_hBoldFont;
  int m_iLinkKind = 0;
};
