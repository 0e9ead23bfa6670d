#pragma once
// The phone book side of the LAN fax recipient dialogs: the entries and
// groups of the source the user chose (the personal or the shared phone
// book) in a report list, reloaded when the choice changes. The row count,
// the selected-row count and whether the one selected row is a group go
// into the features the dialogs' button rules test. The selected rows are
// added to the job's fax recipients or to the confirmation e-mail list
// (groups by their members), within the collection's limit.
#include <memory>
#include <string>
#include <vector>

#include "LDAPPhonebook.h"
#include "PhonebookDB.h"
#include "SettingIdentifier.h"
#include "UIMolecule.h"

class CActivityIndicator;
class UIControlData;
class UIEditControl;
class UIListViewControl;

class PANELKIT_API UIPhonebookRecipientsMolecule : public UIMolecule {
 public:
  static constexpr int kiKindFax = 60;
  static constexpr int kiKindEmail = 101;

  UIPhonebookRecipientsMolecule(const _UIMoleculeInitStruct& krInit, int iKind);
  ~UIPhonebookRecipientsMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  bool validateData() override;
  // Stores the column widths per user under the printer's key.
  void commitData() override;
  int needsToExist() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void UpdatePhonebookView();
  bool LoadPhonebook(PhonebookDB& roBook, int iPathFeature);
  // The device's fax address book through the filter; false when the device
  // did not answer it (busy three times, or refused).
  bool LoadSkelbyAddressBook(const CXString& krcsDeviceAddress);
  // The filter as lower-case wildcard patterns: blanks between words become
  // "*", and a "*" ends it ("jo sm" gives "jo*sm*", nothing gives "*").
  static std::vector<std::u16string> MakeDeviceFilterPatterns(const CXString& krcsFilter);
  // Directory results take one row at a time; a book's rows several.
  void RefreshPhonebookList(bool fSingleSelection = false);
  void UpdateRecipientCounts();

  void ProcessAddFromPhonebookEvent();
  void ProcessSearchPhonebookEvent();
  // Searches the directory for the name while its status is enabled.
  void SearchLDAPPhonebook(const CXString& krcsSearch);
  int getLdapStatus() const { return m_iLdapStatus; }
  void ProcessPhonebookPropertiesEvent();
  // How many of the n selected entries the collection still takes; tells
  // the user when not all of them fit.
  int GetAllowedRecipientCount(int iSelected);
  void AddRecipients(const FaxRecipientList& krvRecipients);
  void LoadRecipientsFromSettings();
  bool IsDuplicateRecipient(const CXString& krcsName, const CXString& krcsSecond) const;
  void ResetRecipientEntry();
  const FaxRecipientList& getJobRecipients() const { return m_vJobRecipients; }

  int getKind() const { return m_iKind; }
  int getSource() const { return m_iSource; }
  UIListViewControl* getListView() const { return m_apoList.get(); }
  UIEditControl* getFilterEdit() const { return m_apoEdit.get(); }
  const CXString& getFilterText() const { return m_csFilter; }
  const FaxRecipientList& getEntries() const { return m_vEntries; }
  void setFilterText(const CXString& krcs) { m_csFilter = krcs; }

 private:
  static constexpr int kiColumns = 6;

  void observe(bool fRegister);
  void readPrinterAddress();
  void readLdapStatus();
  // The filter box shows the prompt, all of it selected.
  void showFilterPrompt();
  SettingIdentifier collection() const;
  int messageBox(const CXString& krcsText, int iCaption, UINT uType) const;

  int m_iKind;
  HWND m_hwndParent = nullptr;
  int m_iControlId = 0;
  const UIControlData* m_pListData = nullptr;
  std::unique_ptr<UIListViewControl> m_apoList;
  const UIControlData* m_pEditData = nullptr;
  std::unique_ptr<UIEditControl> m_apoEdit;
  // Closed while the program puts the prompt into the filter box: the
  // change that follows only opens it, so the prompt never filters.
  bool m_fEditGate = false;
  SettingIdentifier m_aoColumns[kiColumns];
  bool m_fMailboxColumn = true;
  PhonebookDB m_oPersonal;
  PhonebookDB m_oShared;
  CXString m_csPrinterName;
  CXString m_csPortName;
  CXString m_csDeviceAddress;
  CXString m_csFilter;
  int m_iSource = DataModelIds::VAL_UNSPECIFIED;
  bool m_fFilterVisible = true;
  bool m_fDuplicatePrompt = true;
  LDAPPhonebook m_oLDAP;
  int m_iLdapStatus = 8290;
  int m_iSearchCount = 0;
  bool m_fTruncated = false;
  FaxRecipientList m_vEntries;
  FaxRecipientList m_vSelection;
  FaxRecipientList m_vJobRecipients;
  // The bar of the add under way, which each added recipient advances.
  CActivityIndicator* m_pIndicator = nullptr;
  // The collection's limit was met during the add under way.
  bool m_fLimitReached = false;
};
