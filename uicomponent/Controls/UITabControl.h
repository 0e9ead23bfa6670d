#pragma once
// A tab strip ("SysTabControl32"); its window is destroyed with its parent.
#include "UIControl.h"

class PANELKIT_API UITabControl : public UIControl {
 public:
  UITabControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl,
               bool fVisible, DWORD dwStyle);
  void dump() const override;
  int getCurrentlySelectedTabIndex();
  // False when the platform refuses the item.
  bool addTab(int iIndex, const CXString& krcsText);
  void removeTab(int iIndex);
  void selectTab(int iIndex);
};
