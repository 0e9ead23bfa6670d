#pragma once
// The fax preferences dialog's molecule: its children show the settings;
// it serves the dialog's buttons - choose the personal or the shared phone
// book, open either (or any other book) in the fax phone book program, show
// the directory information while the directory can be reached - and
// remembers the personal book per user and printer when the dialog is
// confirmed.
#include "CXString.h"
#include "LDAPPhonebook.h"
#include "UICompositeMolecule.h"

class PANELKIT_API UIZEVOzeUserPreferencesMolecule final : public UICompositeMolecule {
 public:
  explicit UIZEVOzeUserPreferencesMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIZEVOzeUserPreferencesMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void commitData() override {}
  void activate() override;
  void deactivate() override;
  int needsToExist() override { return 1; }
  void doConstruction() override {}
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void SelectPhonebook(bool fPersonal);
  void LaunchPhonebookApp(bool fPersonal);
  void EditOtherPhonebook();
  void StorePersonalPhonebook();

  // The program's line: its path (quoted, so that a folder with blanks can
  // never start another program), then -f, -t, for the shared book -^ and
  // -p, -n and -h, each value quoted with its own double quotes left out.
  static CXString buildCommandLine(const CXString& krcsProgram, const CXString& krcsBook, const CXString& krcsTitle,
                                   bool fShared, const CXString& krcsPersonal, const CXString& krcsPrinter,
                                   const CXString& krcsHelp);
  // The program of the printer's driver files; when they cannot be read,
  // "faxdesk.exe" in the folder this library was installed in.
  static CXString programPath(const CXString& krcsPrinter);

  bool isDirectoryReachable() const { return m_fReachable; }
  const CXString& getPersonalPath() const { return m_csPersonalPath; }
  const CXString& getLastCommandLine() const { return m_csLastCommandLine; }

 private:
  void observeEvents(bool fRegister);
  // The accepted file; empty when the user cancelled.
  CXString chooseFile(bool fShared, bool fCheckReadOnly, const CXString& krcsCurrent, const char16_t* kpszMethod);
  void launch(const CXString& krcsBook, bool fShared);
  int messageBox(const CXString& krcsText, int iCaption) const;

  HWND m_hwndParent = nullptr;
  CXString m_csPrinterName;
  CXString m_csPortName;
  CXString m_csPersonalPath;
  CXString m_csLastCommandLine;
  bool m_fReachable = false;
  LDAPPhonebook m_oLDAP;
};
