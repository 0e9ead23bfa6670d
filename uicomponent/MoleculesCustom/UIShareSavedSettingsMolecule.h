#pragma once
// The share dialog's list of the personal and the shared saved settings
// (name, status): the Share and Unshare buttons move the selected rows from
// one kind to the other through the saved-settings manager, asking before
// a setting of the same name is replaced. The row count, the selection
// count and whether the selection is all shared are published for the
// buttons' constraints.
#include <memory>

#include "UIMolecule.h"

class UIListViewControl;

class PANELKIT_API UIShareSavedSettingsMolecule : public UIMolecule {
 public:
  explicit UIShareSavedSettingsMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIShareSavedSettingsMolecule() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void fillList();
  // fShare: personal rows become shared; else shared rows become personal.
  void moveSelected(bool fShare);
  void updateStatus();
  UIListViewControl* getListView() const { return m_apoList.get(); }

 private:
  bool isSharedRow(int iRow);
  bool confirmReplacement(const CXString& krcsName);

  std::unique_ptr<UIListViewControl> m_apoList;
  const UIControlData* m_pListData = nullptr;
  HWND m_hwndDialog = nullptr;
  int m_iListHeight = 110;
  bool m_fSorted = false;
  int m_iSortColumn = 0;
  bool m_afDescending[8] = {};
};
