#pragma once
// The members of one fax phone-book group, listed in the group dialog: the
// group named by the edited recipient, read from the personal or the shared
// phone book, whichever the user's default phone book is. One member's
// details open from the list; the phone books are never changed here. The
// row and selected-row counts go into the features the dialog's button
// rules test.
#include <memory>

#include "PhonebookDB.h"
#include "SettingIdentifier.h"
#include "UIMolecule.h"

class SetOfSettingIds;
class UIControlData;
class UIListViewControl;

class PANELKIT_API UIZEVOzeGroupRecipientsMolecule : public UIMolecule {
 public:
  static constexpr int kiKind = 74;

  explicit UIZEVOzeGroupRecipientsMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIZEVOzeGroupRecipientsMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void addEditedSettings(SetOfSettingIds& roSet);

  void ProcessDetailsGroupRecipientEvent();
  bool LoadPhonebook(PhonebookDB& roBook, int iPathFeature);

  int getGroupId() const { return m_iGroupId; }
  int getGroupKind() const { return m_iGroupKind; }
  UIListViewControl* getListView() const { return m_apoList.get(); }
  const FaxRecipientList& getMembers() const { return m_vMembers; }
  bool hasMailboxColumn() const { return m_fMailboxColumn; }

 private:
  static constexpr int kiColumns = 6;

  void LoadSelectedPhonebook();
  void FillGroupMembersList();
  void UpdateListCounts();

  HWND m_hwndParent = nullptr;
  int m_iControlId = 0;
  const UIControlData* m_pListData = nullptr;
  std::unique_ptr<UIListViewControl> m_apoList;
  SettingIdentifier m_aoColumns[kiColumns];
  bool m_fMailboxColumn = true;
  int m_iGroupId = 0;
  int m_iGroupKind = DataModelIds::VAL_UNSPECIFIED;
  PhonebookDB m_oPersonal;
  PhonebookDB m_oShared;
  CXString m_csPrinterName;
  FaxRecipientList m_vEntries;
  FaxRecipientList m_vMembers;
  CXString m_csFilter;
};
