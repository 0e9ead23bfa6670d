#pragma once
// Phone books that earlier releases left behind, and where the current
// release keeps its own: the fax set-up's book ("faxsetup.ini"), the
// previous generation's "default.pb" and the old "default.qbk" in the
// user's documents folder, and the new "default.qbk2" there.
#include "CXString.h"
#include "HubmodelExport.h"

class HUBMODEL_API OldPhonebook {
 public:
  OldPhonebook();
  OldPhonebook(const OldPhonebook&) = default;
  OldPhonebook& operator=(const OldPhonebook&) = default;

  CXString GetOldPhonebookFile();
  CXString GetOldPhonebookInNewLocation();
  CXString GetNewPhonebook();
  CXString GetQMDPhonebook();
  CXString GetOldQBKPhonebook();
  bool FoundOldPhonebookFile() const { return !m_csOldFile.IsEmpty(); }
  bool FoundQMDPhonebookFile() const { return !m_csQmdBook.IsEmpty(); }
  bool FoundOldQBKPhonebookFile() const { return !m_csOldQbkBook.IsEmpty(); }
  // Copies the set-up's book into the documents folder (never over a file
  // there): that place, else the new book's path.
  CXString MoveOldFileToNewLocation();

 private:
  static CXString DocumentsFile(const char16_t* pszName);
  CXString m_csOldFile;
  CXString m_csOldFileInNewLocation;
  CXString m_csNewBook;
  CXString m_csQmdBook;
  CXString m_csOldQbkBook;
};

// Constructs and destroys one object of each phone book class; nothing else.
HUBMODEL_API void _PhonebookStaticLibReferenceHelper();
