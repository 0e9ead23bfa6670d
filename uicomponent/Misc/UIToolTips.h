#pragma once
// The tooltip window ("tooltips_class32") of a container, owned by it, and
// its owner window.
#include "CXString.h"
#include "PanelkitExport.h"
#include "UiTypes.h"

class PANELKIT_API UIToolTips {
 public:
  explicit UIToolTips(HWND hwndOwner);
  ~UIToolTips();
  UIToolTips(const UIToolTips&) = delete;
  UIToolTips& operator=(const UIToolTips&) = delete;

  HWND getWindow() const { return m_hwndToolTip; }
  HWND getOwner() const { return m_hwndOwner; }
  // An ordinary tooltip for the window.
  void AddToolAndTipMessage(HWND hwndTool, const CXString& krcsText);
  void DeleteToolFromToolTip(HWND hwndTool);

 private:
  HWND m_hwndOwner;
  HWND m_hwndToolTip;
};
