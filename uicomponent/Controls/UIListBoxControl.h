#pragma once
// An owner-drawn list box with strings ("LISTBOX"), whose entries carry the
// molecule's option records; its mouse moves reach the parent as 0x8006.
#include "IComboListControl.h"
#include "UIControl.h"

class PANELKIT_API UIListBoxControl : public UIControl, public IComboListControl {
 public:
  // With the default style: single selection, border, vertical scroll bar,
  // notifications, owner-drawn entries with strings, plus the extra style.
  UIListBoxControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl,
                   bool fIgnored, DWORD dwStyle, bool fDefaultStyle);
  ~UIListBoxControl() override;
  void dump() const override;

  int getCurrentSelection(bool fRaw) override;
  int getCount() override;
  CXString getOptionText(int iIndex) override;
  void* getOptionData(int iIndex) override;
  int getOptionIndexByData(int32_t iData) override;
  bool isOptionDisabled(int iIndex) override;
  void setCurrentSelection(int iIndex) override;
  void setOptionData(int iIndex, void* pData) override;
  void clearOptions() override;
  int addOption(const CXString& krcsText) override;
  HWND getHwnd() override { return m_hwnd; }
  void dump() override { static_cast<const UIListBoxControl*>(this)->dump(); }
  bool getClearOnDisable() override { return UIControl::getClearOnDisable(); }
  void setClearOnDisable(bool fClear) override { UIControl::setClearOnDisable(fClear); }

  static constexpr UINT kMsgMouseMove = 0x8006;
  static LRESULT ListBoxSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

 private:
  LONG_PTR m_pfnPreviousProcedure = 0;
};
