#pragma once
// One file association of the fax phone book program's documents: the file
// extension (without its dot) names a document class, whose default icon and
// shell open command lead to the program. Keys already present are never
// changed, so an association another program made stays; registry failures
// are logged and answer false.
#include "CXString.h"

class AssociatePBFileExtension {
 public:
  AssociatePBFileExtension(const CXString& krcsExtension, const CXString& krcsShellOpenCommand,
                           const CXString& krcsDocumentShellOpenCommand, const CXString& krcsDocumentClassName,
                           const CXString& krcsDocumentDefaultIcon);

  // "." + extension with the class name as its default value, and its
  // "shell\open\command" key with the document shell open command; true at
  // once for an empty extension.
  bool RegSetExtension();
  // The class key (empty default value), its "DefaultIcon" and
  // "shell\open\command" keys; true at once for an empty class name.
  bool RegSetDocumentType();

 private:
  CXString m_csExtension;
  CXString m_csShellOpenCommand;
  CXString m_csDocumentShellOpenCommand;
  CXString m_csDocumentClassName;
  CXString m_csDocumentDefaultIcon;
};
