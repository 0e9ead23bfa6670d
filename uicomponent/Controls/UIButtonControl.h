#pragma once
// A push button with a caption (or an icon from the library's resources).
// An ampersand in a caption shows as itself, never as a mnemonic.
#include "IButtonControl.h"
#include "UIControl.h"

class PANELKIT_API UIButtonControl : public UIControl, public IButtonControl {
 public:
  // The flag is accepted and not read; a default button is
  // BS_DEFPUSHBUTTON.
  UIButtonControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl,
                  bool fIgnored, bool fDefaultButton);
  // The icon form: the library's icon resource, at its own size, as the
  // button's image.
  UIButtonControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl,
                  bool fIgnored, WORD wIconId);
  ~UIButtonControl() override;
  void dump() const override;

  CXString getButtonDisplayName() override;
  // The button's size less 4 dialog units of width.
  SIZE getTextAreaInPixels() override;
  void setButtonDisplayName(const CXString& krcsName) const override;
  using UIControl::getDimensionInPixels;
  using UIControl::getHwnd;
  using UIControl::getId;
  using UIControl::move;
  using UIControl::setEnable;
  using UIControl::setShow;
  HICON getIcon() const { return m_hIcon; }

 private:
  HICON m_hIcon = nullptr;  // the icon form's, destroyed with the button
};
