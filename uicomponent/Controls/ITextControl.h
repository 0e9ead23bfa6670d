#pragma once
// What a molecule asks of a static or hyperlink text, whatever its class.
// A copy refers to the same control.
#include "CXString.h"
#include "PanelkitExport.h"
#include "UiTypes.h"

class UIControl;

class PANELKIT_API ITextControl {
 public:
  virtual ~ITextControl();
  virtual void clearText() const = 0;
  virtual void boldText(bool fBold) = 0;
  virtual void dump() const;
  virtual HWND getHwnd() const;
  virtual SIZE getDimensionInPixels();
  virtual int getId() const;

  // The dialog item's text, at most 259 characters.
  CXString getText() const;
  void setText(const CXString& krcsText) const;
  UIControl* getControlPtr() const { return m_pControl; }
  void move(POINT ptOffset);
  void setEnable(bool fEnable);
  void setShow(bool fShow);

 protected:
  ITextControl() = default;
  ITextControl(const ITextControl&) = default;
  ITextControl& operator=(const ITextControl&) = default;
  void setControl(UIControl* pControl) { m_pControl = pControl; }

 private:
  UIControl* m_pControl = nullptr;
};
