#pragma once
// An owner-drawn drop-down list with strings ("COMBOBOX"), whose entries
// carry the molecule's option records. Entries take the page font's height. The subclass keeps the direction of
// the last arrow key, by which the molecule steps over disabled entries.
#include "IComboListControl.h"
#include "UIControl.h"

class PANELKIT_API UIComboBoxControl : public UIControl, public IComboListControl {
 public:
  UIComboBoxControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation, SIZE sizeControl);
  ~UIComboBoxControl() override;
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
  void dump() override { static_cast<const UIComboBoxControl*>(this)->dump(); }
  bool getClearOnDisable() override { return UIControl::getClearOnDisable(); }
  void setClearOnDisable(bool fClear) override { UIControl::setClearOnDisable(fClear); }

  // The dropped list's width follows the widest entry: its text and one
  // "O", and a scroll bar once the entries outnumber the visible ones.
  int getWidestEntryWidth();
  // True after Right or Down, false after Left or Up.
  bool getDirection() const { return m_fDirection; }
  static LRESULT ComboBoxSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

 private:
  int textWidth(const char16_t* pszText);
  void measureNewEntries();
  int m_cMeasured = 0;
  HDC m_hdcMeasure = nullptr;
  int m_iWidthOfO = 0;
  int m_iWidestEntry = 0;
  int m_iMinVisible = 0;
  int m_iDroppedWidth = -1;  // as last set
  LONG_PTR m_pfnPreviousProcedure = 0;
  bool m_fDirection = true;
};
