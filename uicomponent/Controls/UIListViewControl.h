#pragma once
// A report-style list view of a molecule (control kind 19): the shared list
// operations of ListViewBase on a control of the framework, so that a
// molecule moves, shows and enables it like its other controls. The window
// is the list view's own; the control base only adopts it.
#include "CXString.h"
#include "ListViewBase.h"
#include "UIControl.h"
#include "UIDefinitionRecords.h"
#include "UIListViewControlData.h"

class UIToolTips;

class PANELKIT_API UIListViewControl : public UIControl, public ListViewBase {
 public:
  UIListViewControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl,
                    bool fVisible, UIToolTips* pToolTips, long lStyle, bool fSortableHeader);
  ~UIListViewControl() override;
  UIListViewControl(const UIListViewControl&) = delete;
  UIListViewControl& operator=(const UIListViewControl&) = delete;

  void dump() const override;
  // With tooltips on, the row under the resting mouse shows the tip that
  // createToolTipText gives for it.
  void setEnableTooltips(bool fEnable) { m_fTooltips = fEnable; }
  bool getEnableTooltips() const { return m_fTooltips; }
  // The first column's header, a blank and the row's cells, ";  " before
  // each cell after the first that is not empty.
  virtual CXString createToolTipText(int iItem);
  int getHotItem() const { return m_iHotItem; }

 private:
  static LRESULT subclassWindowProcedure(HWND hwnd, UINT uMessage, WPARAM wParam, LPARAM lParam);
  LRESULT onMessage(HWND hwnd, UINT uMessage, WPARAM wParam, LPARAM lParam);

  UIToolTips* m_pToolTips;  // the owner's, borrowed
  WNDPROC m_pfnPrevious = nullptr;
  int m_iHotItem = -1;
  bool m_fTooltips = false;
  bool m_fNonClientClick = false;
};
