/*
 * Finds the phone books a user may already have and works out where each belongs in the personal
 * folder. The constructor runs the searches in order of preference, and the getters keep what they
 * found in members that the Found... methods test for being empty. An empty member therefore means
 * "not found", and copying happens only in MoveOldFileToNewLocation.
 */
#include "OldPhonebook.h"

#include "LDAPPhonebook.h"
#include "PhonebookDB.h"

#include "OperatingSystem.h"
#include "OrdanUtilities.h"
#include "PlatformHandles.h"
#include "PlatformProfile.h"
#include "PlatformShell.h"
#include "User.h"

CXString OldPhonebook::DocumentsFile(const char16_t* pszName) {
  return OrdanUtilities::formatString(u"%s\\%s", User(CXString(u"PrinterDriver")).GetPersonalFolder().GetLpcwstr(),
                                      pszName);
}

// The set-up's book is searched for only when the documents folder has no "default.pb", so
// m_csOldFile stays empty when there is one.
OldPhonebook::OldPhonebook() {
  m_csQmdBook = DocumentsFile(u"default.pb");
  if (!OperatingSystem().FileExists(m_csQmdBook)) {
    m_csQmdBook.Empty();
    if (!GetOldPhonebookFile().IsEmpty()) GetOldPhonebookInNewLocation();
  }
  GetOldQBKPhonebook();
  m_csNewBook = DocumentsFile(u"default.qbk2");
}

CXString OldPhonebook::GetOldPhonebookFile() {
  if (!m_csOldFile.IsEmpty()) return m_csOldFile;
  WCHAR szWindows[261] = {};
  const UINT kcch = GetWindowsDirectoryW(szWindows, 260);
  CXString csPath;
  // A result of 260 or more is the size needed, not a length written, so the buffer is used only
  // below that.
  if (kcch > 0 && kcch < 260) {
    const CXString kcsIni = CXString(szWindows) + CXString(u"\\faxsetup.ini");
    WCHAR szBook[261] = {};
    GetPrivateProfileStringW(u"Fax Setup", u"Phonebook", u"", szBook, 260, kcsIni.GetLpcwstr());
    csPath = szBook;
  }
  OperatingSystem oOs;
  // A path whose file is gone counts as no path, which lets the temp folder be tried next.
  if (!csPath.IsEmpty() && !oOs.FileExists(csPath)) csPath.Empty();
  if (csPath.IsEmpty()) {
    CXString csFolder = OperatingSystem::GetTempPathW();
    // The temp path ends in a backslash, and the format below adds its own.
    csFolder.TrimRight(u'\\');
    const CXString kcsTemp = OrdanUtilities::formatString(u"%s\\%s", csFolder.GetLpcwstr(), u"default.pb");
    if (oOs.FileExists(kcsTemp)) csPath = kcsTemp;
  }
  m_csOldFile = csPath;
  return m_csOldFile;
}

CXString OldPhonebook::GetOldPhonebookInNewLocation() {
  if (m_csOldFileInNewLocation.IsEmpty()) {
    // Mid keeps the backslash: "C:\Windows\setup.pb" gives "\setup.pb", ready to follow the
    // folder.
    const int kiSlash = m_csOldFile.ReverseFind(u'\\');
    m_csOldFileInNewLocation = User(CXString(u"PrinterDriver")).GetPersonalFolder() +
                               (kiSlash >= 0 ? m_csOldFile.Mid(kiSlash) : CXString(u"\\") + m_csOldFile);
  }
  return m_csOldFileInNewLocation;
}

CXString OldPhonebook::GetNewPhonebook() {
  if (m_csNewBook.IsEmpty()) m_csNewBook = DocumentsFile(u"default.qbk2");
  return m_csNewBook;
}

CXString OldPhonebook::GetQMDPhonebook() {
  if (m_csQmdBook.IsEmpty()) m_csQmdBook = DocumentsFile(u"default.pb");
  return m_csQmdBook;
}

CXString OldPhonebook::GetOldQBKPhonebook() {
  if (m_csOldQbkBook.IsEmpty()) {
    const CXString kcs = DocumentsFile(u"default.qbk");
    if (OperatingSystem().FileExists(kcs)) m_csOldQbkBook = kcs;
  }
  return m_csOldQbkBook;
}

CXString OldPhonebook::MoveOldFileToNewLocation() {
  const CXString kcsTarget = GetOldPhonebookInNewLocation();
  // TRUE makes CopyFileW fail when the target exists, and the caller then gets the new book's
  // path.
  if (!m_csOldFile.IsEmpty() && CopyFileW(m_csOldFile.GetLpcwstr(), kcsTarget.GetLpcwstr(), TRUE)) return kcsTarget;
  return GetNewPhonebook();
}

// Keeps the three phone book classes referenced from the library's exports.
void _PhonebookStaticLibReferenceHelper() {
  { LDAPPhonebook o; }
  { OldPhonebook o; }
  { PhonebookDB o; }
}
