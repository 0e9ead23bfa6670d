#pragma once
// Text drawn by the control itself in its own font (owned, deleted with the
// control) and colours, word-wrapped unless single line.
#include "CXString.h"
#include "UIDrawingSurfaceControl.h"

class PANELKIT_API UIDrawTextControl : public UIDrawingSurfaceControl {
 public:
  UIDrawTextControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hParentFont, POINT ptLocation,
                    SIZE sizeControl, const LOGFONTW& krLogFont);
  ~UIDrawTextControl() override;
  void dump() const override {}
  void draw(HWND hwnd, HDC hdc) override;
  LRESULT processMessage(HWND, UINT, WPARAM, LPARAM, bool& rfHandled, bool) override {
    rfHandled = false;
    return 0;
  }
  // The height the text needs at the control's width, in dialog units.
  int measureTextHeight();

  HFONT m_hDrawFont = nullptr;
  CXString m_csText;
  COLORREF m_crText = 0x000000;
  COLORREF m_crBackground = 0xFFFFFF;
  int m_iBackgroundMode = 2;  // OPAQUE
  bool m_fSingleLine = false;
};
