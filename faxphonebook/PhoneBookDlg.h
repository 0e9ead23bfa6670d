#pragma once
// The fax phone book program: its entry (command line, text library,
// hidden main window, message loop) and the main phone book dialog, which
// lists one book and runs the user's commands on it.
#include <memory>

#include "CXString.h"
#include "FaxdeskControls.h"
#include "UiDialogs.h"
#include "UiTypes.h"

class CPhonebook;
class ResourceLoader;

// The program-wide values, set during start-up.
struct FaxdeskProgram {
  HINSTANCE hInstance = nullptr;
  HWND hMainWindow = nullptr;
  HWND hMainDialog = nullptr;
  CXString csClassName;
  ResourceLoader* pTextLibrary = nullptr;
  CXString csHelpPath;
};
FaxdeskProgram& Faxdesk();

// The value of an option: the word after the first word that is the option,
// the line split by the platform's rule, blanks trimmed; empty when none.
CXString GetCommandLineOption(const CXString& krcsOption, const CXString& krcsCommandLine);
// The program from its command line to the end of its message loop; 0.
int FaxdeskMain(HINSTANCE hInstance, const CXString& krcsCommandLine);
LRESULT MainWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
HWND CreateToolTip(HWND hControl);
// A tooltip window for the control with one tool: the text of the id.
void AddToolTip(HWND hControl, UINT uText);
LONG StoreWindowSizeValue(const CXString& krcsKey, const CXString& krcsValueName, DWORD dwValue);
// The topic goes into the help path's first "%s" as text; only web
// addresses (http, https) and existing help files are opened.
void ShowHelpTopic(const CXString& krcsTopic);
INT_PTR AboutBoxProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
HFONT CreateAboutFont(HDC hdc, int iPoints, int iWeight);
CXString GetModuleFilePath(HINSTANCE hModule);
// Shows a dialog of the program, the right-to-left twin when asked.
INT_PTR FaxdeskDialog(UINT uTemplate, UINT uTwin, bool fRightToLeft, HWND hOwner, DLGPROC pfn, LPARAM lParam);

class CPhoneBookDlg : public Observer {
 public:
  CPhoneBookDlg();
  ~CPhoneBookDlg() override;
  void Update(int iSubjectId) override;
  static INT_PTR WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void SetControlTexts();
  void UpdateTitle();

  void OnNewPhonebook();
  bool OnOpenPhonebook();
  void OnSaveAs();
  // The system's text of the error in a warning box.
  void ShowSystemError(DWORD dwError);
  void OnImport();
  void OnExport();
  void OnEditSelected();
  void OnNewEntry();
  void OnNewGroup();
  void ShowFileMenu();
  bool OpenPhonebookFile(const CXString& krcsPath);

  CXString m_csFile;
  CXString m_csPersonalFile;
  bool m_fFixedBook = false;
  bool m_fShared = false;
  int m_iLocation = 0;
  bool m_fEditable = true;
  CPhonebook* GetPhonebook() const { return m_upoPhonebook.get(); }
  ListViewUIControl* GetList() const { return m_upoList.get(); }

 private:
  bool IsBookOpen() const;
  bool IsAvailable(UINT uCommand) const;
  void SetEditButtons();
  void OnCommand(WORD wId, WORD wCode);
  void OnListNotify(const NMHDR* pHeader);

  HWND m_hDlg = nullptr;
  CXString m_csCloseText;
  [[maybe_unused]] HICON m_hIcon = nullptr;
  std::unique_ptr<CPhonebook> m_upoPhonebook;
  std::unique_ptr<ListViewUIControl> m_upoList;
  bool m_fTextsSet = true;
  bool m_fFindCue = false;  // the find box shows its cue, no search typed
  bool m_fRightToLeft;
  bool m_fCopyButtonGone = false;
  // The commands and list notices being handled (a dialog of one runs its
  // own loop, which hands this window its messages), and a close asked
  // meanwhile: the book they work on stays until the last returns.
  int m_cHandling = 0;
  bool m_fCloseAsked = false;
  BitmapButton m_aoButtons[7];
};
