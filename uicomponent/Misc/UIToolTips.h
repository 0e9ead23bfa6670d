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
  // The label's whole text (with "\r\n" and the tip text after it, when
  // one is given) becomes the control's tip when the label is wider than the
  // available width in the font; a label that fits gets the tip text alone,
  // and without tip text no tool. The tip text is a text-library number
  // below 65536, else a string pointer, 0 for none. The control's own text
  // is not changed. The result of the registration, 0 when none was made.
  int AddToolTipAndTruncatedLabel(int iControlType, HWND hwndControl, INT_PTR iTipText, SIZE sizeAvailable,
                                  const CXString& krcsLabel, HFONT hFont);

 private:
  HWND m_hwndOwner;
  HWND m_hwndToolTip;
};
