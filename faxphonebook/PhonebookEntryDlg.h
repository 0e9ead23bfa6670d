#pragma once
// The entry dialog: one person of the open book, new, changed or only
// shown, with fields that let through only the characters of their kind.
#include <cstdint>

#include "CXString.h"
#include "FaxdeskControls.h"

class CPhonebook;
class CPhoneBookDlg;

// A filtered edit: typed characters outside its set beep and go; on losing
// the focus the whole text is filtered. The set holds the values 0-255;
// characters above 255 pass only when the field allows them.
class XEdit {
 public:
  XEdit() = default;
  virtual ~XEdit();
  XEdit(const XEdit&) = delete;
  XEdit& operator=(const XEdit&) = delete;
  virtual int IsCharAllowed(UINT uChar);
  // The set from a set text (null: all 256 values), then the edit subclassed.
  bool Attach(int iItemId, HWND hDlg, const WCHAR* pszSet);
  // A set text: each character allowed; "\" quotes the next; "a-z" a range;
  // a "-" first or last counts as itself; characters above 255 ignored.
  void BuildSet(const WCHAR* pszSet);
  void AllowAll();
  void Disallow(WCHAR wc);
  void SetWideCharsAllowed(bool f) { m_fWide = f; }
  bool Subclass(HWND hEdit);
  bool IsInSet(unsigned u) const { return u < 256 && (m_adwSet[u / 8] & (1u << (u % 8))) != 0; }
  static LRESULT EditProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

 private:
  void Allow(unsigned u) {
    if (u < 256) m_adwSet[u / 8] |= 1u << (u % 8);
  }
  uint32_t m_adwSet[32] = {};  // eight bits of the set in the low byte of each
  WNDPROC m_pfnReplaced = nullptr;
  HWND m_hEdit = nullptr;
  bool m_fWide = true;
};

// The message dialog of the program (template 243): caption, text and
// button text by id.
INT_PTR ShowFaxdeskMessage(HWND hOwner, UINT uCaption, UINT uText, UINT uButton);

class CPhonebookEntryDlg {
 public:
  CPhonebookEntryDlg();
  explicit CPhonebookEntryDlg(CPhoneBookDlg* pOwner);
  virtual ~CPhonebookEntryDlg();
  static INT_PTR DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

  void SetTexts();
  void LoadRow(int iRow);
  void UpdateOkButton(bool fFill);
  bool Validate();
  bool IsChanged(int iRow);
  bool Save();
  void AddToPersonalBook();

  bool m_fNewEntry = false;
  bool m_fReadOnly = false;
  CPhonebook* m_pPhonebook = nullptr;

 private:
  void ReadFields();
  CXString FieldText(int iId) const;
  void Step(bool fNext);

  XEdit m_aoEdits[6];  // fax, e-mail, mailbox, name, organization, phone
  BitmapButton m_oPrevious, m_oNext, m_oHelp;
  CPhoneBookDlg* m_pOwner = nullptr;
  CXString m_csName, m_csFax, m_csMailbox, m_csOrganization, m_csPhone, m_csEmail;
  bool m_fRightToLeft;
  HWND m_hDlg = nullptr;
};
