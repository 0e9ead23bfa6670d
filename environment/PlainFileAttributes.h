#pragma once
// Folders and files found by a search, with links left out: following a
// reparse point could lead a clean-up or an unpacking outside its folder.
#include "PlatformFiles.h"

inline bool IsPlainFolder(DWORD dwAttributes) {
  return (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

inline bool IsPlainFile(DWORD dwAttributes) {
  return (dwAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}
