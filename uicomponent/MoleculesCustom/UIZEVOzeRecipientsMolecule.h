#pragma once
// The LAN fax recipients as a report list: the job's recipients (the fax
// page's full list, or the short list of the recipient dialogs), the ones
// handed to the group dialog, or the addresses that get the e-mail
// confirmation. The list mirrors the model: every command writes the
// settings first and the rows are rebuilt from them; the row and
// selected-row counts go into the features the page's button rules test.
// The fax page's list also adds, edits, removes and saves recipients to the
// personal phone book, alone or as a group, and checks every dial string
// before the sheet closes.
#include <memory>
#include <vector>

#include "LDAPPhonebook.h"
#include "PhonebookDB.h"
#include "UIZEVOzePersonalPhonebook.h"
#include "SettingIdentifier.h"
#include "UIMolecule.h"

class ListOfFeaturesRef;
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
  bool validateData() override;
  void addEditedSettings(SetOfSettingIds& roSet);

  // The commands of the page's buttons and the list's double-click.
  void ProcessAddRecipientEvent();
  void ProcessAddFromPhonebookEvent();
  void ProcessDetailsRecipientEvent();
  void ProcessSaveRecipientEntry();
  void ProcessSaveRecipientAsGroupEvent();
  void ProcessRemoveRecipient();
  // Saves the scratch recipient in the personal phone book.
  bool AddRecipientToPhonebook();

  void LoadRecipientsFromSettings();
  void RefreshRecipientList();
  void UpdateRecipientCounts();
  void ResetRecipientEntry();
  // Same name and, as second text, the same fax number (the e-mail address
  // for the confirmation list), case ignored; never while the prompt is off.
  bool IsDuplicateRecipient(const CXString& krcsName, const CXString& krcsSecond) const;
  // False, after telling the user, when one more would pass the limit.
  bool CanAddRecipient();
  bool IsDialStringTooLong(const ListOfFeaturesRef& kroItem, const CXString& krcsCharge,
                           const CXString& krcsPrefix) const;

  int getKind() const { return m_iKind; }
  int getListHeight() const { return m_iListHeight; }
  UIListViewControl* getListView() const { return m_apoList.get(); }
  const FaxRecipientList& getRecipients() const { return m_vRecipients; }
  bool hasMailboxColumn() const { return m_fMailboxColumn; }
  const CXString& getPhonebookPath() const { return m_oPersonal.getPath(); }
  bool getDuplicatePrompt() const { return m_fDuplicatePrompt; }
  bool getRemovePrompt() const { return m_fRemovePrompt; }

 private:
  static constexpr int kiColumns = 6;

  SettingIdentifier collection() const;
  CXString columnValueName() const;
  CXString printerKey() const;
  void observe(bool fRegister);
  void observeEvents(bool fRegister);
  void readPrompts();
  void reloadAndRefresh();
  // The recipient's fields into the scratch entry (the mailbox only where
  // the column is shown).
  void copyToScratch(const FAX_RECIPIENT& kro);
  // The record behind the one selected row; null unless exactly one is.
  OdqSharedPtr<FAX_RECIPIENT> selectedRecipient(unsigned int& ruiIndex) const;
  int messageBox(const CXString& krcsText, int iCaption, UINT uType) const;

  int m_iKind;
  HWND m_hwndParent = nullptr;
  int m_iControlId = 0;
  const UIControlData* m_pListData = nullptr;
  std::unique_ptr<UIListViewControl> m_apoList;
  int m_iListHeight = 183;
  SettingIdentifier m_aoColumns[kiColumns];
  bool m_fMailboxColumn = true;
  CXString m_csPrinterName;
  CXString m_csPortName;
  PhonebookDB m_oPhonebook;
  LDAPPhonebook m_oLDAP;
  UIZEVOzePersonalPhonebook m_oPersonal;
  bool m_fDuplicatePrompt = true;
  bool m_fRemovePrompt = true;
  FaxRecipientList m_vRecipients;
  bool m_fRefreshing = false;
  bool m_afDescending[kiColumns] = {};
};
