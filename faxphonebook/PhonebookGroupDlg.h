#pragma once
// The group dialog: a group's name and members, written to the book only
// when the user presses OK.
#include <cstdint>
#include <memory>

#include "FaxdeskControls.h"
#include "PhonebookEntryDlg.h"

class CPhonebook;

class CPhonebookGroupDlg : public Observer {
 public:
  explicit CPhonebookGroupDlg(int16_t sGroupId);
  ~CPhonebookGroupDlg() override;
  void Update(int iSubjectId) override;
  virtual void OnOK();
  virtual void OnCancel();
  // False: the dialog must not be shown (no group row selected, or its
  // group is not in the book).
  bool Initialize(CPhonebook* pPhonebook, bool fNewGroup);
  static INT_PTR DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void SetTexts();
  void LoadMembers();
  void UpdateButtons();
  void OpenMember();
  ListViewUIControl* GetMemberList() const { return m_upoMembers.get(); }
  CPhonebook* GetPhonebook() const { return m_pPhonebook; }
  int16_t GetGroupId() const { return m_sGroupId; }

 private:
  XEdit m_oName;
  CPhonebook* m_pPhonebook = nullptr;
  std::unique_ptr<ListViewUIControl> m_upoMembers;
  bool m_fNewGroup = false;
  bool m_fReadOnly = false;
  int16_t m_sGroupId;
  bool m_fRightToLeft;
  BitmapButton m_oAdd, m_oRemove, m_oHelp;
  HWND m_hDlg = nullptr;
};
