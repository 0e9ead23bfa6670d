#pragma once
// Attribute data of a file by name: attributes, times and size in one call,
// without opening the file.
#include "PlatformTypes.h"

typedef enum _GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0, GetFileExMaxInfoLevel = 1 } GET_FILEEX_INFO_LEVELS;

typedef struct _WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA, *LPWIN32_FILE_ATTRIBUTE_DATA;
static_assert(sizeof(WIN32_FILE_ATTRIBUTE_DATA) == 36, "WIN32_FILE_ATTRIBUTE_DATA layout");

// Windows-form path (PlatformFiles.h mapping, case-insensitive fallback). A
// link as the last component is followed, as the platform's attribute query
// of a file does. FALSE with ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND when
// the entry is missing, ERROR_INVALID_PARAMETER for another level or a null
// argument.
PLATCORE_API BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId,
                                       LPVOID lpFileInformation);
