#pragma once
// What a molecule asks of a push button, whatever its class (text, icon,
// bitmap, bitmap-text). A copy refers to the same control.
#include "CXString.h"
#include "PanelkitExport.h"
#include "UiTypes.h"

class UIControl;

class PANELKIT_API IButtonControl {
 public:
  virtual ~IButtonControl();
  virtual CXString getButtonDisplayName() = 0;
  // The part of the button a caption may be drawn in.
  virtual SIZE getTextAreaInPixels() = 0;
  virtual void setButtonDisplayName(const CXString& krcsName) const = 0;
  virtual void dump() const;
  virtual HWND getHwnd() const;
  virtual SIZE getDimensionInPixels();
  virtual int getId() const;

  UIControl* getControlPtr() const { return m_pControl; }
  void move(POINT ptOffset);
  void setEnable(bool fEnable);
  void setShow(bool fShow);

 protected:
  IButtonControl() = default;
  IButtonControl(const IButtonControl&) = default;
  IButtonControl& operator=(const IButtonControl&) = default;
  void setControl(UIControl* pControl) { m_pControl = pControl; }

 private:
  UIControl* m_pControl = nullptr;
};
