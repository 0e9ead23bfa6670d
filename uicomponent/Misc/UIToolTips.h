#pragma once
// The tooltip window ("tooltips_class32") of a container, owned by it, and
// its owner window. Controls are registered as tools with a tip text: a
// text-library number below 65536 (loaded by the tooltip from the instance
// given), else a string pointer, 0 for none. A label too wide for its
// control gets its whole text as a tip; tracking tips are placed
// explicitly. The window's own timer 4 never reaches it.
#include "CXString.h"
#include "PanelkitExport.h"
#include "UIDefinitionRecords.h"
#include "UiTypes.h"

class PANELKIT_API UIToolTips {
 public:
  explicit UIToolTips(HWND hwndOwner);
  virtual ~UIToolTips();
  UIToolTips(const UIToolTips&) = delete;
  UIToolTips& operator=(const UIToolTips&) = delete;

  HWND getWindow() const { return m_hwndToolTip; }
  HWND getOwner() const { return m_hwndOwner; }
  // A plain tool; the result of the registration (0 when none was made).
  int AddToolAndTipMessage(HWND hwndTool, HINSTANCE hInstance, INT_PTR iText);
  int AddToolAndTipMessage(HWND hwndTool, const CXString& krcsText);
  // The label's whole text (with "\r\n" and the tip text after it, when
  // one is given) becomes the control's tip when the label is wider than the
  // available width in the font; a label that fits gets the tip text alone,
  // and without tip text no tool. The control's own text is not changed.
  int AddToolTipAndTruncatedLabel(ControlType iControlType, HWND hwndControl, INT_PTR iTipText,
                                  SIZE sizeAvailable, const CXString& krcsLabel, HFONT hFont);
  // A tracking tip shown 16 below the control's top-left corner, or at (x, y).
  int AddToolAndTrackingTipMessage(HWND hwndTool, HINSTANCE hInstance, INT_PTR iText);
  int AddToolAndTrackingTipMessage(HWND hwndTool, HINSTANCE hInstance, INT_PTR iText, int x, int y);
  int UpdateTipMessage(HWND hwndTool, HINSTANCE hInstance, INT_PTR iText);
  // Stops tracking and removes the control's tool.
  int DeleteToolFromToolTip(HWND hwndTool);
  void SetInitialTime(UINT uDelayKind, int iTime);
  int ToolExists();
  LRESULT subclassWindowProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

 private:
  int sendTool(UINT uMessage, HWND hwndTool, UINT uFlags, HINSTANCE hInstance, INT_PTR iText, WPARAM wParam = 0);

  HWND m_hwndOwner;
  HWND m_hwndToolTip;
  WNDPROC m_pfnSavedProcedure = nullptr;
};
