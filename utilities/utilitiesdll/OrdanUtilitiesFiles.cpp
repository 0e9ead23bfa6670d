// Taking paths apart and searching directory trees.
#include "OrdanUtilities.h"
#include "PlatformFiles.h"

namespace {

enum class WantedEntries { Files, Directories };

bool IsDotOrDotDot(LPCWSTR pszName) {
  return pszName[0] == u'.' && (pszName[1] == 0 || (pszName[1] == u'.' && pszName[2] == 0));
}

// Lists the matches of `krcsPattern` in the directory `krcsFolder` (a full
// path without a trailing backslash), then descends into its subdirectories.
// Paths are passed down whole, so the process's current directory is never
// touched, and links are listed but never entered.
void SearchFolder(const CXString& krcsFolder, const CXString& krcsPattern, bool fFullPaths, WantedEntries eWanted,
                  std::vector<CXString>& rvFound) {
  WCHAR awcPattern[MAX_PATH];
  const CXString csPatternPath = krcsFolder + u"\\" + krcsPattern;
  const DWORD dwLength = GetFullPathNameW(csPatternPath, MAX_PATH, awcPattern, nullptr);
  if (dwLength == 0 || dwLength >= MAX_PATH) return;
  const CXString csFullPattern(static_cast<LPCWSTR>(awcPattern));
  const int iSlash = csFullPattern.ReverseFind(u'\\');
  const CXString csPrefix = iSlash < 0 ? CXString(u"\\") : csFullPattern.Left(iSlash + 1);

  WIN32_FIND_DATAW oData;
  HANDLE hFind = FindFirstFileW(csFullPattern, &oData);
  if (hFind != INVALID_HANDLE_VALUE) {
    do {
      const bool fDirectory = (oData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      if (eWanted == WantedEntries::Files ? fDirectory : (!fDirectory || IsDotOrDotDot(oData.cFileName))) continue;
      rvFound.push_back(fFullPaths ? csPrefix + oData.cFileName
                                   : CXString(static_cast<LPCWSTR>(oData.cFileName)));
    } while (FindNextFileW(hFind, &oData));
    FindClose(hFind);
  }

  std::vector<CXString> vSubfolders;
  hFind = FindFirstFileW(krcsFolder + u"\\*.*", &oData);
  if (hFind == INVALID_HANDLE_VALUE) return;
  do {
    if ((oData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (oData.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || IsDotOrDotDot(oData.cFileName))
      continue;
    vSubfolders.push_back(krcsFolder + u"\\" + oData.cFileName);
  } while (FindNextFileW(hFind, &oData));
  FindClose(hFind);
  for (const CXString& csSubfolder : vSubfolders)
    SearchFolder(csSubfolder, krcsPattern, fFullPaths, eWanted, rvFound);
}

bool Search(const CXString& krcsDirectory, const CXString& krcsPattern, bool fFullPaths, WantedEntries eWanted,
            std::vector<CXString>& rvFound) {
  if (CXString::CXStringEqualsWideString(krcsDirectory, u".") ||
      CXString::CXStringEqualsWideString(krcsDirectory, u".."))
    return true;
  if (krcsDirectory.IsEmpty()) return false;
  WCHAR awcFolder[MAX_PATH];
  const DWORD dwLength = GetFullPathNameW(krcsDirectory, MAX_PATH, awcFolder, nullptr);
  if (dwLength == 0 || dwLength >= MAX_PATH) return false;
  CXString csFolder(static_cast<LPCWSTR>(awcFolder));
  // The named directory itself may be reached through a link; what the
  // search finds below it is never followed.
  const DWORD dwAttributes = GetFileAttributesW(csFolder);
  if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
  csFolder.TrimRight(u'\\');
  // The pattern's full path must be formable, as the search of each folder needs it.
  WCHAR awcPattern[MAX_PATH];
  const DWORD dwPattern = GetFullPathNameW(csFolder + u"\\" + krcsPattern, MAX_PATH, awcPattern, nullptr);
  if (dwPattern == 0 || dwPattern >= MAX_PATH) return false;
  SearchFolder(csFolder, krcsPattern, fFullPaths, eWanted, rvFound);
  return true;
}

}  // namespace

namespace OrdanUtilities {

CXString getFileNameFromFullPath(const CXString& krcsPath) {
  const int iSlash = krcsPath.ReverseFind(u'\\');
  return iSlash < 0 ? krcsPath : krcsPath.Mid(iSlash + 1);
}

CXString getPathFromFileName(const CXString& krcsPath) {
  const int iSlash = krcsPath.ReverseFind(u'\\');
  return iSlash < 0 ? CXString() : krcsPath.Left(iSlash + 1);
}

CXString GetNameWithoutExtension(const CXString& krcsName) {
  const int iDot = krcsName.ReverseFind(u'.');
  return iDot < 0 ? krcsName : krcsName.Left(iDot);
}

CXString GetExtensionFromFileName(const CXString& krcsName) {
  const int iDot = krcsName.ReverseFind(u'.');
  return iDot < 0 ? CXString() : krcsName.Mid(iDot);
}

CXString GetNameWithoutExtensionOrSpaces(const CXString& krcsName) {
  CXString csName(krcsName);
  csName.Remove(u' ');
  return GetNameWithoutExtension(csName);
}

bool FindFilesInSubdirectories(const CXString& krcsDirectory, const CXString& krcsPattern, bool fFullPaths,
                               std::vector<CXString>& rvFound) {
  return Search(krcsDirectory, krcsPattern, fFullPaths, WantedEntries::Files, rvFound);
}

bool FindDirsInSubdirectories(const CXString& krcsDirectory, const CXString& krcsPattern, bool fFullPaths,
                              std::vector<CXString>& rvFound) {
  return Search(krcsDirectory, krcsPattern, fFullPaths, WantedEntries::Directories, rvFound);
}

}  // namespace OrdanUtilities
