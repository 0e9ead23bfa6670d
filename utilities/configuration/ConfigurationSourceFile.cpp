#include "ConfigurationSourceFile.h"

#include "PlatformFileAttributes.h"
#include "PlatformFiles.h"

bool ConfigurationSourceFile::GetLastWriteTimeAndSize(const CXString& krcsPath, FILETIME& rftLastWrite,
                                                      LARGE_INTEGER& rliSize) {
  rftLastWrite.dwLowDateTime = 0;
  rftLastWrite.dwHighDateTime = 0;
  rliSize.QuadPart = 0;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(krcsPath.GetLpcwstr(), GetFileExInfoStandard, &data)) return false;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  rftLastWrite = data.ftLastWriteTime;
  rliSize.QuadPart = static_cast<LONGLONG>((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
  return true;
}
