#pragma once
// Import and export of phone book entries as delimited text files, and the
// dialog that chooses the file, the delimiters and the fields. Persons only.
// A file is records, each followed by the record delimiter; a record holds
// one value per checked field, separated by the field delimiter. Values are
// quoted as RFC 4180 does where reading would otherwise change them, and a
// value that a spreadsheet would take for a formula is written with an
// apostrophe that the import removes again.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "FaxdeskControls.h"

class CPhonebook;

enum PhonebookTextField : int {
  kFieldName,
  kFieldFirstName,
  kFieldLastName,
  kFieldFax,
  kFieldOrganization,
  kFieldPhone,
  kFieldEmail,
  kFieldMailbox,
  kFieldCount
};

// The reading of an import file, apart from the book: pieces of N x 120
// bytes from an offset that always advances; each record's values split by
// the checked fields. A piece that decodes to nothing ends the reading.
struct PhonebookTextFormat {
  CXString csRecord{u"\r\n"};
  CXString csField{u","};
  bool fUtf8 = false;
  std::vector<int> vFields;  // the checked fields in file order
};
using PhonebookValues = std::array<CXString, kFieldCount>;
// The handler answers false to stop. Reads at most the file's size.
void ReadPhonebookText(const PhonebookTextFormat& krFormat, uint64_t ullSize,
                       const std::function<DWORD(uint64_t ullOffset, BYTE* pb, DWORD cb)>& krRead,
                       const std::function<bool(const CXString& krcsRecord)>& krHandle);
// The values of one record; false when a value is missing before any name
// or fax number had one (the record is invalid and the import stops).
bool SplitPhonebookRecord(const PhonebookTextFormat& krFormat, const CXString& krcsRecord, PhonebookValues& rValues);
// One exported record (values of the checked fields), its delimiter included.
CXString BuildPhonebookRecord(const PhonebookTextFormat& krFormat, const PhonebookValues& krValues);
// The persons of the book's main list as records, in list order; false when
// a write fails or falls short (what was written stays).
bool WritePhonebookRows(CPhonebook& rBook, HANDLE hFile, const PhonebookTextFormat& krFormat);
// ".csv" added unless the path ends in ".csv" or ".txt" (a final "." gets "csv").
CXString ExportPathOf(const CXString& krcsPath);

// An owner-drawn list box whose items carry check boxes (at most eight).
class CheckListBox {
 public:
  CheckListBox() = default;
  ~CheckListBox();
  CheckListBox(const CheckListBox&) = delete;
  CheckListBox& operator=(const CheckListBox&) = delete;
  void Attach(HWND hList);
  void SetCheck(int iItem, int iState);
  int GetCheck(int iItem) const;
  void Swap(int iA, int iB);
  void DrawItem(const DRAWITEMSTRUCT* pItem);
  static LRESULT ListProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

 private:
  struct Item {
    uint32_t dwState = 0;
    uint32_t dwEnabled = 1;
    uint32_t dwData = 0;
  };
  void Toggle(int iItem);
  Item* m_apItems[8] = {};
  WNDPROC m_pfnReplaced = nullptr;
  HWND m_hList = nullptr;
  int m_iTextHeight = 0;
};

class CImportExportDlg {
 public:
  CImportExportDlg(CPhonebook* pPhonebook, bool fUtf8Offered, int iEntryLimit, bool fImport);
  ~CImportExportDlg() = default;
  INT_PTR Run(HWND hOwner);
  static INT_PTR DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  bool Export(const CXString& krcsPath);
  bool Import(const CXString& krcsPath);
  uint32_t m_dwProcessed = 0, m_dwImported = 0, m_dwInvalid = 0, m_dwNameTaken = 0, m_dwBookFull = 0;

 private:
  PhonebookTextFormat Format() const;
  int FieldOfItem(int iItem) const;
  void UpdateMoveButtons();
  void OnOk();
  void ShowMessage(UINT uCaption, const CXString& krcsMessage);

  CheckListBox m_oFields;
  BitmapButton m_oBrowse, m_oUp, m_oDown, m_oHelp;
  int m_iMode;
  CXString m_csRecord{u"\r\n"};
  CXString m_csField{u","};
  CPhonebook* m_pPhonebook;
  int m_iEntryLimit;
  bool m_fUtf8Offered;
  bool m_fUtf8 = true;
  bool m_fRightToLeft;
  HWND m_hDlg = nullptr;
  std::array<CXString, kFieldCount> m_acsLabels;
};
