#include "UIListViewControl.h"

#include "OrdanDebugMsg.h"

UIListViewControl::UIListViewControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                                     SIZE sizeControl, bool fVisible, UIToolTips* pToolTips, long lStyle,
                                     bool fSortableHeader)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false),
      ListViewBase(hwndParent, iId, hFont, ptLocation, sizeControl, fVisible, lStyle, fSortableHeader),
      m_pToolTips(pToolTips) {
  // The list view owns its window and destroys it; the control base only names it.
  adoptWindow(ListViewBase::getWindow(), fVisible);
}

UIListViewControl::~UIListViewControl() { UIControl::m_hwnd = nullptr; }

void UIListViewControl::dump() const {
  UIControl::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIListViewControl: %d rows, %d columns", getItemCount(),
                getColumnCount());
}
