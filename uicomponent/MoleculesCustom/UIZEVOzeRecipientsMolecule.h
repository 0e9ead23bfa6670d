#pragma once
// The LAN fax recipients as a report list: the job's recipients (the fax
// page's full list, or the short list of the recipient dialogs) or the
// addresses that get the e-mail confirmation. The list mirrors the model:
// it is reloaded whenever the collection changes, and the row and
// selected-row counts go into the features the page's button rules test.
#include <memory>
#include <vector>

#include "PhonebookDB.h"
#include "SettingIdentifier.h"
#include "UIMolecule.h"

class UIControlData;
class UIListViewControl;

class PANELKIT_API UIZEVOzeRecipientsMolecule : public UIMolecule {
 public:
  // The kinds one class serves.
  static constexpr int kiKindJob = 56;
  static constexpr int kiKindGroup = 57;
  static constexpr int kiKindJobShort = 58;
  static constexpr int kiKindEmail = 100;

  UIZEVOzeRecipientsMolecule(const _UIMoleculeInitStruct& krInit, int iKind);
  ~UIZEVOzeRecipientsMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void commitData() override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void addEditedSettings(SetOfSettingIds& roSet);

  void LoadRecipientsFromSettings();
  void RefreshRecipientList();
  void UpdateRecipientCounts();

  int getKind() const { return m_iKind; }
  int getListHeight() const { return m_iListHeight; }
  UIListViewControl* getListView() const { return m_apoList.get(); }
  const FaxRecipientList& getRecipients() const { return m_vRecipients; }
  bool hasMailboxColumn() const { return m_fMailboxColumn; }

 private:
  static constexpr int kiColumns = 6;

  SettingIdentifier collection() const;
  CXString columnValueName() const;
  CXString printerKey() const;
  void observe(bool fRegister);

  int m_iKind;
  HWND m_hwndParent = nullptr;
  int m_iControlId = 0;
  const UIControlData* m_pListData = nullptr;
  std::unique_ptr<UIListViewControl> m_apoList;
  int m_iListHeight = 183;
  SettingIdentifier m_aoColumns[kiColumns];
  bool m_fMailboxColumn = true;
  CXString m_csPrinterName;
  FaxRecipientList m_vRecipients;
  bool m_fRefreshing = false;
  bool m_afDescending[kiColumns] = {};
};
