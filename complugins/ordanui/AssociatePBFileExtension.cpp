#include "AssociatePBFileExtension.h"

#include <memory>

#include "OrdanDebugMsg.h"
#include "ExceptionClasses.h"
#include "RegistryKey.h"

namespace {

// Creates the key below the classes root with its default value unless it
// can be opened already (then it stays as it is). Throws
// ExceptionRegistryRequest when the creation or the write fails.
void CreateClassesKeyIfAbsent(const CXString& krcsPath, const CXString& krcsDefaultValue) {
  RegistryKey oRoot(Hkey_Classes_Root);
  std::unique_ptr<RegistryKey> apoExisting;
  LONG lStatus = ERROR_SUCCESS;
  if (RegistryKey::OpenRegistryKey(apoExisting, oRoot, krcsPath, KEY_READ, lStatus)) return;
  RegistryKey oKey = RegistryKey::CreateRegistryKey(oRoot, krcsPath, KEY_WRITE, false);
  oKey.SetStringValue(CXString(), krcsDefaultValue);
}

}  // namespace

AssociatePBFileExtension::AssociatePBFileExtension(const CXString& krcsExtension,
                                                   const CXString& krcsShellOpenCommand,
                                                   const CXString& krcsDocumentShellOpenCommand,
                                                   const CXString& krcsDocumentClassName,
                                                   const CXString& krcsDocumentDefaultIcon)
    : m_csExtension(krcsExtension),
      m_csShellOpenCommand(krcsShellOpenCommand),
      m_csDocumentShellOpenCommand(krcsDocumentShellOpenCommand),
      m_csDocumentClassName(krcsDocumentClassName),
      m_csDocumentDefaultIcon(krcsDocumentDefaultIcon) {
  X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Extension = %s", m_csExtension);
  X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Shell Open Command = %s", m_csShellOpenCommand);
  X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Document Shell Open Command = %s", m_csDocumentShellOpenCommand);
  X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Document Class Name = %s", m_csDocumentClassName);
  X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Document Default Icon = %s", m_csDocumentDefaultIcon);
}

bool AssociatePBFileExtension::RegSetExtension() {
  if (m_csExtension.IsEmpty()) return true;
  try {
    const CXString kcsKey = CXString(u".") + m_csExtension;
    if (!m_csDocumentClassName.IsEmpty()) CreateClassesKeyIfAbsent(kcsKey, m_csDocumentClassName);
    if (!m_csDocumentShellOpenCommand.IsEmpty())
      CreateClassesKeyIfAbsent(kcsKey + CXString(u"\\shell\\open\\command"), m_csDocumentShellOpenCommand);
  } catch (const ExceptionRegistryRequest& e) {
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"RegSetExtension() failed because %s", e.GetExceptionMesage());
    return false;
  }
  return true;
}

bool AssociatePBFileExtension::RegSetDocumentType() {
  if (m_csDocumentClassName.IsEmpty()) return true;
  try {
    CreateClassesKeyIfAbsent(m_csDocumentClassName, CXString());
    if (!m_csDocumentDefaultIcon.IsEmpty())
      CreateClassesKeyIfAbsent(m_csDocumentClassName + CXString(u"\\DefaultIcon"), m_csDocumentDefaultIcon);
    if (!m_csShellOpenCommand.IsEmpty())
      CreateClassesKeyIfAbsent(m_csDocumentClassName + CXString(u"\\shell\\open\\command"), m_csShellOpenCommand);
  } catch (const ExceptionRegistryRequest& e) {
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"AssociatePBFileExtension::RegSetDocumentType(): failed because %s",
                e.GetExceptionMesage());
    return false;
  }
  return true;
}
