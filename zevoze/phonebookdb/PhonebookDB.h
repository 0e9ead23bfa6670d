#pragma once
// The user's LAN fax phone books, kept by the phone book library
// ("dialbook", found beside the printer's driver files, else beside
// toolbase). One book is open at a time; its encoding (wide, or the older
// multibyte books) picks the library's functions, its format the entry
// limit (2500 for the latest format, else 1000). Used on the thread of the
// owner window; warnings are modal over it.
#include <memory>
#include <utility>
#include <vector>

#include "CXString.h"
#include "DataModelVocabulary.h"
#include "OdqSharedPtr.h"
#include "PhonebookDbExport.h"
#include "PlatformTypes.h"

struct PBE;
struct WPBE;
struct FILTER;
struct WFILTER;
struct PHONEBOOK;
struct WPHONEBOOK;
class OperatingSystem;

struct FAX_RECIPIENT {
  int16_t sId;
  WCHAR szName[32];
  WCHAR szFaxNumber[47];
  WCHAR szOrganization[60];
  WCHAR szVoiceNumber[47];
  WCHAR szEmail[60];
  uint32_t dwMailbox;
  int32_t iKind;
};

using FaxRecipientList = std::vector<OdqSharedPtr<FAX_RECIPIENT>>;

class PHONEBOOKDB_API PhonebookDB {
 public:
  PhonebookDB();
  virtual ~PhonebookDB();
  PhonebookDB(const PhonebookDB&) = delete;
  PhonebookDB& operator=(const PhonebookDB&) = delete;

  // Stores the window (may be null), printer and shared flag; true when the
  // library is installed.
  bool Initialize(HWND hWnd, const CXString& krcsPrinterName, bool fShared);
  bool IsPhonebookDllPresent();
  // Where dialbook.dll is looked for when no printer names it: toolbase's
  // folder unless the owner names another (the program: its own).
  void SetLibraryFolder(const CXString& krcsFolder);
  bool LoadPhonebookDll();
  bool HasPhonebookDllBeenLoaded() { return LoadPhonebookDll(); }
  bool IsReady() { return LoadPhonebookDll(); }
  bool IsReady() const { return m_fFunctionsBound; }

  void SetPhonebook(const CXString& krcsPath) { m_csPath = krcsPath; }
  const CXString& GetPhonebook() const { return m_csPath; }
  // Wide first; a book of the other encoding is opened again with the other
  // functions (at most three attempts); a book that cannot be written opens
  // read-only. A failure warns and leaves no book open.
  bool OpenPhonebook(const CXString& krcsPath, bool fReadOnly);
  bool OpenPhonebook(const CXString& krcsPath, int iDepth, bool fReadOnly);
  bool CreatePhonebook(const CXString& krcsPath, bool fUnicode);
  bool CreatePhonebook(bool fUnicode) { return CreatePhonebook(m_csPath, fUnicode); }
  void ClosePhonebook();
  // The stored book into the latest format beside it (".qbk2"), asking
  // before it replaces a file there; refuses a read-only book, and an older
  // book that already has the new name (ERROR_FILE_EXISTS, said in a
  // message box). The stored book is never removed; a conversion that fails
  // part-way (false, with the last error) leaves no new book and any file
  // under the new name as it was.
  bool ConvertPhonebook(bool fUnused);

  bool isPhonebookOpen() const;
  bool IsFileHandleValid() const;
  bool IsPhonebookUnicode() const { return m_fUnicode; }
  bool IsPhonebookLatestQBK() const { return m_fLatestFormat; }
  bool isPhonebookReadOnly() const { return m_fReadOnly; }
  int GetMaxEntryLimit() const { return m_iEntryLimit; }

  // Words of the text become patterns ("word*", lower case, at most 31).
  void SetPhonebookFilter(const CXString& krcsText);
  size_t GetFilterCount() const;
  CXString GetFilterPattern(size_t i) const;
  void LoadPhonebook(FaxRecipientList& rvList, bool fIncludeGroups);

  int AddEntry(WPBE* pEntry, bool fShowMessages);
  int AddEntry(PBE* pEntry, bool fShowMessages);
  // A group when the fax number is empty; mailbox "0" stores nothing.
  bool AddEntry(const CXString& krcsName, const CXString& krcsFax, const CXString& krcsOrganization,
                const CXString& krcsPhone, const CXString& krcsEmail, const CXString& krcsMailbox, bool fShowMessages);
  int GetPhonebookEntryId(const CXString& krcsName, const CXString& krcsFax);
  int DeleteEntryFromPhonebook(int iId);
  // True when the count reaches the entry limit (with the warning if asked).
  bool isPhonebookFull(int iCount, bool fShowMessage);
  bool isPhonebookFull(const FaxRecipientList& krvList, bool fShowMessage) {
    return isPhonebookFull(static_cast<int>(krvList.size()), fShowMessage);
  }

  // Groups: the current group record.
  bool SetCurrentGroupId(int16_t sId);
  void LoadGroupMembers(FaxRecipientList& rvList);
  // An empty name becomes text 582 and a number (written back).
  bool AddGroup(CXString& rcsName, int16_t* psNewId, bool fShowMessages);
  bool AddEntryToGroup(int16_t sGroupId, int16_t sEntryId);
  bool AddEntryToGroup(int16_t sGroupId, const CXString& krcsName, const CXString& krcsFax);
  bool AddEntriesToGroup(int16_t sGroupId, const FaxRecipientList& krvList);
  bool RemoveEntryFromGroup(int16_t sGroupId, int16_t sEntryId);
  int GetGroupId() const;
  int GetGroupMemberCount() const;

  // The mailbox field as stored for a recipient ("%03d", empty for 0).
  static CXString MailboxText(uint32_t dwMailbox);

  // Looking up and changing entries. Id -1 looks up by name and fax number;
  // the status is the library's (-1 without it).
  int GetPhonebookEntry(WPBE* pEntry, const CXString& krcsName, const CXString& krcsFax, int iId);
  int GetPhonebookEntry(PBE* pEntry, const CXString& krcsName, const CXString& krcsFax, int iId);
  // A name already taken (status 18) beeps and warns.
  void ModifySelectedEntry(int iId, WPBE* pEntry, int* piStatus);
  void ModifySelectedEntry(int iId, PBE* pEntry, int* piStatus);
  // Asks once for several recipients (or per recipient for one), deletes
  // and sets each pair's second member to the outcome (pairs by position);
  // the list is emptied. A recipient the book no longer has is skipped.
  void DeletePhonebookEntries(FaxRecipientList& rvList, std::vector<std::pair<int, bool>>& rvResults);

  // The current group: renaming (an empty name changes nothing), members.
  bool ModifyGroupName(const CXString& krcsName);
  bool AddEntryToGroup(const CXString& krcsName, const CXString& krcsFax);
  // Adds a person the book lacks first; then re-reads the current group.
  bool AddEntryToGroup(const CXString& krcsName, const CXString& krcsFax, const CXString& krcsOrganization,
                       const CXString& krcsPhone, const CXString& krcsEmail, const CXString& krcsMailbox,
                       bool fShowMessages);
  bool AddEntriesToGroup(const FaxRecipientList& krvList);
  // Removes the recipients from the group, re-reads it and reloads the list
  // with its members.
  void RemoveEntriesFromGroup(FaxRecipientList& rvList, int iGroupId);
  void RemoveEntriesFromGroup(FaxRecipientList& rvList) { RemoveEntriesFromGroup(rvList, GetGroupId()); }
  // Removes every member of the current group record; the removals that
  // succeeded. The record itself is not read again.
  int ResetCurrentGroup();
  void AllocGroupEntry();
  void RemoveGroupEntry();
  int GetCurrentGroupSize() const { return GetGroupMemberCount(); }
  void GetCurrentGroupMemberIds(int16_t* psIds) const;
  void* GetCurrentGroupEntry() const { return m_pGroupEntry; }
  // One member id; -1 outside the member list.
  int GetCurrentGroupEntryMember(int iIndex) const;

  // Entry records of the caller: buffers for the open book's extra fields
  // and a member list for the largest book, cleared, converted.
  void AllocFieldsMemory(WPBE* pEntry);
  void AllocFieldsMemory(PBE* pEntry);
  void FreeFieldsMemory(WPBE* pEntry);
  void FreeFieldsMemory(PBE* pEntry);
  void ResetAllFields(WPBE* pEntry);
  void ResetAllFields(PBE* pEntry);
  void ResetAllFields(void* pEntry);
  void fillEntry(WPBE* pEntry, const FAX_RECIPIENT* pRecipient);
  void fillEntry(PBE* pEntry, const FAX_RECIPIENT* pRecipient);
  void AddEntryToVector(FaxRecipientList& rvList, const WPBE* pEntry);
  void AddEntryToVector(FaxRecipientList& rvList, const PBE* pEntry);

 private:
  struct Tables;
  template <typename Mode>
  friend struct PhonebookModeOps;
  void ResetRecords();
  void ShowWarning(UINT uTitle, UINT uMessage, const CXString& krcsMessage, bool fMessageBoxFallback);
  void AddRecipient(FaxRecipientList& rvList, const void* pEntry);
  void WarnNameTaken(bool fGroup, const CXString& krcsName, const CXString& krcsFax);
  bool EnsureGroupEntry();
  // A group under exactly the name given (cut to the field): the library's status.
  int AddGroupRecord(const CXString& krcsName, int16_t& rsId, bool fShowMessages);
  // The stored name of the open book's group of that id; false when the
  // book's entry of that id is none or no group.
  bool StoredGroupName(int16_t sId, CXString& rcsName);

  std::unique_ptr<PHONEBOOK> m_upoBook;
  std::unique_ptr<WPHONEBOOK> m_upoWBook;
  std::unique_ptr<Tables> m_upoTables;
  void* m_pGroupEntry;  // PBE or WPBE of the book's mode, with its buffers
  bool m_fGroupEntryWide;
  std::vector<OdqSharedPtr<FILTER>> m_vFilters;
  std::vector<OdqSharedPtr<WFILTER>> m_vWFilters;
  CXString m_csPath;
  CXString m_csLibraryPath;
  CXString m_csLibraryFolder;
  CXString m_csPrinterName;
  HWND m_hWnd;
  HMODULE m_hLibrary;
  bool m_fReadOnly;
  bool m_fFunctionsBound;
  bool m_fLibraryPresent;
  bool m_fShared;
  bool m_fUnicode;
  bool m_fWideBound;
  bool m_fLatestFormat;
  bool m_fMultiByteBound;
  bool m_fRightToLeft;
  int m_iEntryLimit;

  CXString LibraryFolder() const;
};
