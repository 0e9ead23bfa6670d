#pragma once
// One open phone book joined to the list views that show it: the main
// dialog's entry list and, while a group dialog is open, its member list.
// A row shows name and fax number (a group "[name]" and no fax number); its
// item data is the entry id. Rows map back to entries by name and fax.
#include <utility>
#include <vector>

#include "CXString.h"
#include "PhonebookDB.h"

class ListViewUIControl;

class CPhonebook {
 public:
  explicit CPhonebook(HWND hOwner);
  virtual ~CPhonebook();
  CPhonebook(const CPhonebook&) = delete;
  CPhonebook& operator=(const CPhonebook&) = delete;

  PhonebookDB& Database() { return m_oDatabase; }
  void Close();
  void Reload(bool fIncludeGroups);
  void AttachList(ListViewUIControl* pList);
  void SetMemberList(ListViewUIControl* pList) { m_pMemberList = pList; }
  ListViewUIControl* GetMainList() const { return m_pMainList; }
  ListViewUIControl* GetMemberList() const { return m_pMemberList; }
  ListViewUIControl* ActiveList() const;
  void SetSelector(int i) { m_iSelector = i; }
  int GetSelector() const { return m_iSelector; }
  static void SetupColumns(ListViewUIControl* pList);
  void FillList(bool fMainList);
  int GetSelectedRow() const;
  void SelectRow(int iRow);
  bool IsPersonRow(int iRow);
  // Whether a list row's first text names a person (a group shows as "[name]").
  static bool IsPersonText(const CXString& krcsText);
  CXString GetColumnText(int iRow, int iField);
  CXString GetEntryName(int iRow);
  void SortByColumn(int iColumn);
  int AddRow(const WPBE* pEntry, bool fUpdate);
  int AddRow(const PBE* pEntry, bool fUpdate);
  static int CopyAllRows(ListViewUIControl& rSource, ListViewUIControl& rTarget);
  static bool HasRowWithId(int16_t sId, ListViewUIControl& rList);
  // The library's status; 1 when the name is blank and nothing was added.
  int AddEntry(const CXString& krcsName, const CXString& krcsFax, const CXString& krcsOrganization,
               const CXString& krcsPhone, const CXString& krcsEmail, const CXString& krcsMailbox, bool fShowMessages,
               bool fAddRow);
  bool ModifySelectedEntry(const CXString& krcsName, const CXString& krcsFax, const CXString& krcsOrganization,
                           const CXString& krcsPhone, const CXString& krcsEmail, const CXString& krcsMailbox);
  bool IsEntryUnchanged(int iRow, const CXString& krcsName, const CXString& krcsFax, const CXString& krcsOrganization,
                        const CXString& krcsPhone, const CXString& krcsEmail, const CXString& krcsMailbox);
  void DeleteSelected();
  void CopySelectedToPersonal(const CXString& krcsSharedBook, const CXString& krcsPersonalBook);
  bool LoadGroupForRow(int iRow);
  static void FillWideEntry(WPBE* pEntry, const CXString& krcsName, const CXString& krcsFax,
                            const CXString& krcsOrganization, const CXString& krcsPhone, const CXString& krcsEmail,
                            const CXString& krcsMailbox);
  static void FillMultibyteEntry(PBE* pEntry, const CXString& krcsName, const CXString& krcsFax,
                                 const CXString& krcsOrganization, const CXString& krcsPhone,
                                 const CXString& krcsEmail, const CXString& krcsMailbox);

  CXString m_csFilter;
  const CXString& GetAllowedFaxChars() const { return m_csFaxChars; }
  const CXString& GetAllowedMailboxChars() const { return m_csMailboxChars; }
  FaxRecipientList& Recipients() { return m_vRecipients; }

 private:
  template <typename E>
  int AddRowOf(const E* pEntry, bool fUpdate);
  void SetRowTexts(int iRow, const CXString& krcsName, const CXString& krcsFax, bool fPerson, bool fUpdate);
  void SortMainAscending();
  // The row's entry, looked up by name and fax into a record of the mode.
  bool LookUpRow(int iRow, void* pEntry);
  void* NewRecord();
  void FreeRecord(void* p);

  PhonebookDB m_oDatabase;
  ListViewUIControl* m_pMainList = nullptr;
  ListViewUIControl* m_pMemberList = nullptr;
  int m_iSelector = 1;
  CXString m_csFaxChars;
  CXString m_csMailboxChars;
  bool m_afSortDown[12] = {};
  FaxRecipientList m_vRecipients;
};
