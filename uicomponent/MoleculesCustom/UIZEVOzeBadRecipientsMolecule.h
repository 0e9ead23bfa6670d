#pragma once
// The LAN fax recipients whose dial string is too long for the device: the
// job's recipients whose prefix, number and charge number joined (without
// parentheses and blanks) run past 46 characters are listed; the page's
// buttons edit one of them through the recipient dialog or remove the
// selected or all listed ones from the job. The list is rebuilt from the
// job after every change.
#include <memory>
#include <vector>

#include "PhonebookDB.h"
#include "UIMolecule.h"

class UIControlData;
class UIListViewControl;

class PANELKIT_API UIZEVOzeBadRecipientsMolecule : public UIMolecule {
 public:
  static constexpr int kiMaxDialStringLength = 46;
  // Prefix, number and charge number joined, parentheses and blanks removed.
  static CXString makeDialString(const CXString& krcsPrefix, const CXString& krcsNumber, const CXString& krcsCharge);
  static bool isDialStringTooLong(const CXString& krcsDialString) {
    return krcsDialString.GetLength() > kiMaxDialStringLength;
  }

  explicit UIZEVOzeBadRecipientsMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIZEVOzeBadRecipientsMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void addEditedSettings(SetOfSettingIds& roSet);
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void ProcessEditBadRecipientEvent();
  void ProcessRemoveBadRecipient(bool fRemoveAll);
  bool AddRecipientToPhonebook();

  UIListViewControl* getListView() const { return m_apoList.get(); }
  const FaxRecipientList& getRecords() const { return m_vRecords; }
  bool hasMailboxColumn() const { return m_fMailboxColumn; }

 private:
  void CollectBadRecipients();
  void FillBadRecipientsList();
  void UpdateListCounts();
  void observeEvents(bool fRegister);
  SettingIdentifier recipientsList() const;

  HWND m_hwndParent = nullptr;
  CXString m_csPrinterName;
  PhonebookDB m_oPhonebook;
  int m_iControlId = 0;
  const UIControlData* m_pListData = nullptr;
  std::unique_ptr<UIListViewControl> m_apoList;
  std::vector<int> m_viColumnFeatures;  // the leaf feature of each shown column
  bool m_fMailboxColumn = true;
  FaxRecipientList m_vRecords;
  CXString m_csPhonebookPath;
  bool m_fDuplicatePrompt = false;
  bool m_fRemovePrompt = false;
  int m_iListHeight = 57;
};
