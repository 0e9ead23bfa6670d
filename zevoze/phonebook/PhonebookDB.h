#pragma once
// The user's LAN fax phone books, kept by the phone book library
// ("dialbook"). Without that library the object is never ready and makes
// no phone book.
#include "CXString.h"
#include "HubmodelExport.h"
#include "PlatformTypes.h"

class HUBMODEL_API PhonebookDB {
 public:
  PhonebookDB();
  ~PhonebookDB();
  PhonebookDB(const PhonebookDB&) = delete;
  PhonebookDB& operator=(const PhonebookDB&) = delete;

  // Loads the phone book library for the printer (the window owns its
  // messages; may be null). False when it cannot be used.
  bool Initialize(HWND hWnd, const CXString& krcsPrinterName, bool fShared);
  bool IsReady() const;
  // An empty phone book file at the path; false when not ready.
  bool CreatePhonebook(const CXString& krcsPath, bool fPersonal);

 private:
  using CreateFunction = BOOL (*)(LPCWSTR pszPath, BOOL fPersonal);
  HMODULE m_hLibrary;
  CreateFunction m_pfnCreate;
  HWND m_hWnd;
  CXString m_csPrinterName;
};
