// Lists, tests, creates and deletes folders. Both child listings share one search loop that a flag
// switches between folders and files, and the recursive walk calls the folder listing once per
// level. Creating and deleting are handed on to OperatingSystem.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "XFolder.h"

#include "DebugMessageCategories.h"
#include "LastError.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PlatformFiles.h"

namespace {

// Takes the folder by value because the trailing backslash is cut from it: "C:\data\" and
// "C:\data" both give "C:\data\name". With fClear the list is emptied even when the listing then
// fails.
bool EnumChildren(CXString csFolder, std::vector<CXString>& rvList, bool fClear, bool fFolders) {
  if (fClear) rvList.clear();
  OperatingSystem::RemoveTrailingBackslashIfPresent(csFolder);
  const CXString csSearch = OrdanUtilities::formatString(u"%s\\*.*", csFolder);
  WIN32_FIND_DATAW oData;
  HANDLE hFind = FindFirstFileW(csSearch.GetLpcwstr(), &oData);
  if (hFind == INVALID_HANDLE_VALUE) return false;
  do {
    const CXString csName(oData.cFileName);
    const bool fDirectory = (oData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // "." and ".." must stay out: the recursive walk would otherwise enter the same folder or its
    // parent again.
    if (fFolders ? (fDirectory && csName.Compare(u".") != 0 && csName.Compare(u"..") != 0) : !fDirectory)
      rvList.push_back(OrdanUtilities::formatString(u"%s\\%s", csFolder, csName));
  } while (FindNextFileW(hFind, &oData));
  FindClose(hFind);
  return true;
}

}  // namespace

XFolder::~XFolder() = default;

void XFolder::Dump() {}

LONG XFolder::DoesFolderExist(LPCWSTR pszFolderPath) {
  if (pszFolderPath == nullptr || *pszFolderPath == 0) {
    ORDAN_CHECK_FAIL_(Assert, "szFolderPath && *szFolderPath", true);
    return 0;
  }
  const DWORD dwAttributes = GetFileAttributesW(pszFolderPath);
  if (dwAttributes != INVALID_FILE_ATTRIBUTES) return (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 1 : 0;
  // Read straight after the failed call, before another platform call can replace it.
  const DWORD dwLastError = GetLastError();
  if (dwLastError == ERROR_FILE_NOT_FOUND || dwLastError == ERROR_PATH_NOT_FOUND) return 0;
  const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(dwLastError, false);
  ORDAN_CHECK_FAIL_(Assert, "dwLastError==2L || dwLastError==3L", true,
                    u"GetFileAttributes() returned an error other than ERROR_FILE_NOT_FOUND: %s", csError);
  // Nonzero as well, so a caller must compare with 1 to know that the folder exists.
  return -1;
}

bool XFolder::EnumChildFolders(CXString csFolder, std::vector<CXString>& rvList, bool fClear) {
  return EnumChildren(csFolder, rvList, fClear, true);
}

bool XFolder::EnumChildFiles(CXString csFolder, std::vector<CXString>& rvList, bool fClear) {
  return EnumChildren(csFolder, rvList, fClear, false);
}

bool XFolder::EnumChildFoldersRecursively(CXString csFolder, std::vector<CXString>& rvList) {
  // Each level collects into its own list, since appending to rvList while looping over it could
  // invalidate the loop. What the caller's list already holds is kept.
  std::vector<CXString> vChildren;
  if (!EnumChildFolders(csFolder, vChildren, true)) return false;
  // Every failure below counts, not only the last child's.
  bool fAll = true;
  for (const CXString& krcsChild : vChildren) {
    rvList.push_back(krcsChild);
    // The call stands left of &&, so later siblings are still walked after a failure.
    fAll = EnumChildFoldersRecursively(krcsChild, rvList) && fAll;
  }
  return fAll;
}

bool XFolder::CreateFolderAndItsAncestors(const CXString& krcsPath) { return OperatingSystem::CreateDirectoryW(krcsPath); }

LONG XFolder::DeleteFolderAndItsContents(const CXString& krcsPath, bool fRecurse) {
  return OperatingSystem::DeleteDirectoryRecursively(krcsPath, fRecurse);
}

#undef ORDAN_FILE_CATEGORIES
