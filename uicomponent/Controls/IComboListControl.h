#pragma once
// What a molecule asks of a combo box or list box, whatever its class. Each
// entry's item data is the molecule's _UIOptionDataStruct (the molecule owns
// it).
#include "CXString.h"
#include "PanelkitExport.h"
#include "UiTypes.h"

class UIControl;

class PANELKIT_API IComboListControl {
 public:
  virtual ~IComboListControl();
  // Raw: -1 without a selection; otherwise that and errors read as 0.
  virtual int getCurrentSelection(bool fRaw) = 0;
  virtual int getCount() = 0;
  // Empty for an invalid index and for a text of 259 characters or more.
  virtual CXString getOptionText(int iIndex) = 0;
  virtual void* getOptionData(int iIndex) = 0;
  // -1 when no entry's record has that value.
  virtual int getOptionIndexByData(int32_t iData) = 0;
  virtual bool isOptionDisabled(int iIndex) = 0;
  virtual void setCurrentSelection(int iIndex) = 0;
  virtual void setOptionData(int iIndex, void* pData) = 0;
  virtual void clearOptions() = 0;
  // Stores the flag in the entry's record and repaints when it changed.
  virtual void setOptionEnabled(bool fEnabled, int iIndex);
  // The new entry's index, 0 when the platform refused it.
  virtual int addOption(const CXString& krcsText) = 0;
  virtual bool getClearOnDisable();
  virtual void setClearOnDisable(bool fClear);
  virtual HWND getHwnd();
  virtual void dump();

  UIControl* getControlPtr() const { return m_pControl; }

 protected:
  IComboListControl() = default;
  void setControl(UIControl* pControl) { m_pControl = pControl; }

 private:
  UIControl* m_pControl = nullptr;
};
