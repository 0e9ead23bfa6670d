#pragma once
// Owner-drawn push buttons of the save-these-settings button and the
// one-touch presets. This one shows a bitmap at the left, a title and a
// smaller description line. The buttons share a flat grey face, the hot
// state while the mouse is over a themed button, and a double click that
// counts as two clicks; the owner calls Draw on WM_DRAWITEM.
#include "IButtonControl.h"
#include "UIControl.h"

struct tagDRAWITEMSTRUCT;

// What the three owner-drawn buttons keep of their window and picture.
class PANELKIT_API UIOwnerDrawnPictureButton : public UIControl, public IButtonControl {
 public:
  ~UIOwnerDrawnPictureButton() override;
  UIOwnerDrawnPictureButton(const UIOwnerDrawnPictureButton&) = delete;
  UIOwnerDrawnPictureButton& operator=(const UIOwnerDrawnPictureButton&) = delete;

  CXString getButtonDisplayName() override { return CXString(); }
  SIZE getTextAreaInPixels() override { return m_sizePixels; }
  // The window text; it is not drawn.
  void setButtonDisplayName(const CXString& krcsName) const override;
  using UIControl::getDimensionInPixels;
  using UIControl::getHwnd;
  using UIControl::getId;
  using UIControl::move;
  using UIControl::setEnable;
  using UIControl::setShow;

  virtual void Draw(const tagDRAWITEMSTRUCT* kpItem) = 0;
  void CancelMouseOver(HWND hwnd);
  // The whole bitmap stretched to cx x cy at (x, y), RGB 0, 128, 0 transparent.
  static void DrawBitmap(HBITMAP hbm, HDC hdc, int x, int y, int cx, int cy);

  bool isHot() const { return m_fHot; }
  bool isThemed() const { return m_fThemed; }
  HBITMAP getBitmap() const { return m_hBitmap; }
  const CXString& getTitle() const { return m_csTitle; }
  const CXString& getDescription() const { return m_csDescription; }

 protected:
  UIOwnerDrawnPictureButton(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, HFONT hSecondFont,
                            ULONGLONG ullBitmap, POINT ptLocation, SIZE sizeControl, const CXString& krcsTitle,
                            const CXString& krcsDescription, bool fKeysToParent);
  // The flat grey face (themed or not: the platform here has no theme parts).
  static void DrawBackground(HDC hdc, const RECT& krc);
  static LRESULT OneTouchButtonSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  LONG_PTR m_pfnPreviousProc = 0;
  bool m_fHot = false;
  bool m_fThemed = false;
  HBITMAP m_hBitmap = nullptr;
  CXString m_csTitle;
  CXString m_csDescription;
  HFONT m_hFirstFont;
  HFONT m_hSecondFont;

 private:
  LRESULT subclassProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  bool m_fKeysToParent;
};

class PANELKIT_API UIBitmapButtonTextControl final : public UIOwnerDrawnPictureButton {
 public:
  UIBitmapButtonTextControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, HFONT hSecondFont,
                            ULONGLONG ullBitmap, POINT ptLocation, SIZE sizeControl, const CXString& krcsTitle,
                            const CXString& krcsDescription);
  ~UIBitmapButtonTextControl() override;
  void dump() const override;
  void Draw(const tagDRAWITEMSTRUCT* kpItem) override;
};
