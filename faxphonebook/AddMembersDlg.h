#pragma once
// The add-members dialog of the group dialog, the convert question, and the
// activity dialog that runs on a thread of its own while a book converts.
#include <atomic>
#include <memory>

#include "CXString.h"
#include "FaxdeskControls.h"

class CPhonebook;
class CPhonebookGroupDlg;

class CAddGroupMemberDlg : public Observer {
 public:
  CAddGroupMemberDlg(CPhonebook* pPhonebook, CPhonebookGroupDlg* pGroup);
  ~CAddGroupMemberDlg() override;
  void Update(int iSubjectId) override;
  // Modal (template 191 or its twin); the phone book list's lists and
  // selector are as before afterwards.
  INT_PTR Run(HWND hOwner);
  static INT_PTR DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

 private:
  void UpdateButtons();
  CPhonebook* m_pPhonebook;
  std::unique_ptr<ListViewUIControl> m_upoEntries;
  std::unique_ptr<ListViewUIControl> m_upoMembers;
  CPhonebookGroupDlg* m_pGroup;
  bool m_fRightToLeft;
  bool m_fSetUp = false;
  bool m_fSearchBox = false;
  bool m_fFindCue = false;  // the search box shows its cue, no search typed
  BitmapButton m_oAdd, m_oRemove, m_oHelp;
  HWND m_hDlg = nullptr;
};

class CConvertPhonebookDlg {
 public:
  CConvertPhonebookDlg() = default;
  virtual ~CConvertPhonebookDlg() = default;
  virtual void OnYes();
  virtual void OnNo();
  // 6 (Yes) or 7 (No); only those buttons end the dialog.
  static INT_PTR Ask(HWND hOwner, bool fRightToLeft);
  static INT_PTR DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

 private:
  HWND m_hDlg = nullptr;
  BitmapButton m_oHelp;
  TransparentBitmap m_oPicture;
};

// The activity dialog's record and its thread. A stop before the dialog is
// up still ends it: the dialog ends as soon as it exists.
class CActivityDlg {
 public:
  CActivityDlg(const CXString& krcsTitle, const CXString& krcsMessage, HWND hOwner);
  ~CActivityDlg();
  CActivityDlg(const CActivityDlg&) = delete;
  CActivityDlg& operator=(const CActivityDlg&) = delete;
  void Start();
  void Stop();
  // One timer step of the bar: with an interval the steps grow 1, 2, 3...;
  // a position at the range or beyond shows range - 1, then 0.
  void Tick();
  static INT_PTR DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  int GetPosition() const { return m_iPosition; }
  HWND GetWindow() const { return m_hDlg.load(); }

  CXString m_csTitle;
  CXString m_csMessage;
  int m_iLastPosition = 0;
  int m_iInterval = 100;
  int m_iRange = 200;
  int m_iPlacement = 0;

 private:
  void SetPosition(int i);
  HANDLE m_hThread = nullptr;
  HANDLE m_hEvent = nullptr;
  HWND m_hOwner;
  HCURSOR m_hCursor = nullptr;
  int m_iSteps = 0;
  int m_iPosition = 0;
  bool m_fSetUp = false;
  std::atomic<bool> m_fStopping{false};
  std::atomic<HWND> m_hDlg{nullptr};
};
