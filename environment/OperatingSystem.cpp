#include "OperatingSystem.h"

#include "PlatformProcess.h"
#include "PlatformSystemInfo.h"

bool OperatingSystem::IsOsVersionGreaterThanOrEqual(DWORD dwMajor, DWORD dwMinor) {
  OSVERSIONINFOW oInfo{};
  oInfo.dwOSVersionInfoSize = sizeof(oInfo);
  if (!GetVersionExW(&oInfo)) return false;
  return oInfo.dwMajorVersion > dwMajor || (oInfo.dwMajorVersion == dwMajor && oInfo.dwMinorVersion >= dwMinor);
}

CXString OperatingSystem::GetSystemDirectoryW() {
  WCHAR szDirectory[MAX_PATH] = {0};
  const UINT cch = ::GetSystemDirectoryW(szDirectory, MAX_PATH);
  if (cch == 0 || cch >= MAX_PATH) return CXString();
  CXString csDirectory(szDirectory);
  csDirectory.TrimRight(u'\\');
  return csDirectory;
}
