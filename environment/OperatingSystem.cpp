#include "OperatingSystem.h"

#include "PlatformProcess.h"
#include "PlatformSystemInfo.h"
#include "UtilitiesStaticOrder.h"

// The lock first: it guards the path built after it.
ORDAN_STATIC_ORDER(ORDAN_ORDER_OPERATING_SYSTEM) StaticLibCriticalResource OperatingSystem::m_StaticLibCriticalResource;
ORDAN_STATIC_ORDER(ORDAN_ORDER_OPERATING_SYSTEM) CXString OperatingSystem::m_csDLLPath;
volatile OperatingSystem::TriValueType OperatingSystem::m_b64bitOS = OperatingSystem::TRI_VALUE_UNKNOWN;
volatile OperatingSystem::OperatingSystemType OperatingSystem::m_eOS = OperatingSystem::OS_UNKNOWN;
bool OperatingSystem::m_bInProtectedModeProcess = false;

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
