#pragma once
// The base of every wrapper of a platform control: parent and own window,
// id, the rectangle in dialog units (as the definition gives it, kept for
// life) and in pixels, the page font and two flags. Derived classes create
// their window in their constructor and destroy it in their destructor; the
// base never does.
#include "CXString.h"
#include "PanelkitExport.h"
#include "UIMessageHandler.h"
#include "UiTypes.h"

class DialogConversion;
class UIServices;

class PANELKIT_API UIControl : public UIMessageHandler {
 public:
  UIControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl,
            bool fInPixels);
  ~UIControl() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;

  HWND getHwnd() const { return m_hwnd; }
  int getId() const { return m_iId; }
  HFONT getParentFont() const { return m_hFont; }
  bool getClearOnDisable() const { return m_fClearOnDisable; }
  bool getIsVisable() const { return m_fVisible; }
  POINT getLocationInPixels() const { return m_ptPixels; }
  SIZE getDimensionInPixels() const;
  POINT getLocationInDialogUnits() const { return m_ptUnits; }
  SIZE getDimensionInDialogUnits() const { return m_sizeUnits; }

  void setEnable(bool fEnable);
  void setShow(bool fShow);
  void setClearOnDisable(bool f) { m_fClearOnDisable = f; }
  // A further command id from the control's definition (0: none); what it
  // means is the control's own.
  void setExtraId(int iExtraId) { m_iExtraId = iExtraId; }
  int getExtraId() const { return m_iExtraId; }
  // Relative to the present pixel location; a negative offset converts
  // exactly like the positive one.
  void move(POINT ptOffset, bool fInPixels);
  void setSize(SIZE sizeControl, bool fInPixels);
  void setLocation(POINT ptLocation, bool fInPixels);

 protected:
  // The page font set without redraw.
  void adoptWindow(HWND hwnd, bool fVisible);

  HWND m_hwndParent;
  HWND m_hwnd = nullptr;
  DialogConversion* m_pConversion;
  HFONT m_hFont;
  int m_iId;
  POINT m_ptUnits;
  SIZE m_sizeUnits;
  POINT m_ptPixels{};
  SIZE m_sizePixels{};
  bool m_fClearOnDisable = false;
  bool m_fVisible = false;
  int m_iExtraId = 0;
};
