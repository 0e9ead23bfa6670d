#include "OperatingSystem.h"

#include "PlatformProcess.h"

bool OperatingSystem::IsOsVersionGreaterThanOrEqual(DWORD dwMajor, DWORD dwMinor) {
  OSVERSIONINFOW oInfo{};
  oInfo.dwOSVersionInfoSize = sizeof(oInfo);
  if (!GetVersionExW(&oInfo)) return false;
  return oInfo.dwMajorVersion > dwMajor || (oInfo.dwMajorVersion == dwMajor && oInfo.dwMinorVersion >= dwMinor);
}
