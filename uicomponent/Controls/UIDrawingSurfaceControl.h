#pragma once
// A subclassed static window on which a derived control paints everything
// itself (draw), with an optional hand cursor; the derived class may take
// messages first (processMessage). The background is never erased.
#include "UIControl.h"

enum CursorType { CURSOR_TYPE_DEFAULT = 0, CURSOR_TYPE_HAND = 1 };

class PANELKIT_API UIDrawingSurfaceControl : public UIControl {
 public:
  UIDrawingSurfaceControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                          SIZE sizeControl, bool fVisible, DWORD dwStyle);
  ~UIDrawingSurfaceControl() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  virtual void draw(HWND hwnd, HDC hdc) = 0;
  virtual LRESULT processMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam, bool& rfHandled, bool f) = 0;

  void setCursor(CursorType eCursor) { m_eCursorType = eCursor; }
  static LRESULT DrawingSurfaceControlSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

 protected:
  WNDPROC m_pfnPreviousProc = nullptr;
  CursorType m_eCursorType = CURSOR_TYPE_DEFAULT;
};
