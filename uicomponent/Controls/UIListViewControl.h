#pragma once
// A report-style list view of a molecule (control kind 19): the shared list
// operations of ListViewBase on a control of the framework, so that a
// molecule moves, shows and enables it like its other controls. The window
// is the list view's own; the control base only adopts it.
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
  void setEnableTooltips(bool fEnable) { m_fTooltips = fEnable; }
  bool getEnableTooltips() const { return m_fTooltips; }

 private:
  [[maybe_unused]] UIToolTips* m_pToolTips;  // the owner's tips, for the cells' tooltips to come
  bool m_fTooltips = false;
};
