#pragma once
// Static operations on folders: whether a path names an existing folder,
// the lists of a folder's child folders and files (full paths), and a
// depth-first walk of the folders below one.
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API XFolder {
 public:
  virtual ~XFolder();
  virtual void Dump();

  // 1 an existing folder (a trailing backslash is allowed); 0 missing, a
  // file, or an absent or empty path (reported); -1 when it cannot be told.
  static LONG DoesFolderExist(LPCWSTR pszFolderPath);
  // Appends (or, with fClear, replaces the list with) "<folder>\<name>" of
  // each child folder or file; false when the folder cannot be listed.
  static bool EnumChildFolders(CXString csFolder, std::vector<CXString>& rvList, bool fClear);
  static bool EnumChildFiles(CXString csFolder, std::vector<CXString>& rvList, bool fClear);
  // Every folder below, each before its descendants, appended to the list;
  // false when the folder itself or any folder below cannot be listed.
  static bool EnumChildFoldersRecursively(CXString csFolder, std::vector<CXString>& rvList);
  static bool CreateFolderAndItsAncestors(const CXString& krcsPath);
  static LONG DeleteFolderAndItsContents(const CXString& krcsPath, bool fRecurse);
};
