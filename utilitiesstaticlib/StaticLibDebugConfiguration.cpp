#include "StaticLibDebugConfiguration.h"

#include <vector>

#include "OwnedCriticalResource.h"
#include "Registry.h"
#include "StaticLibCriticalResource.h"
#include "StaticLibStaticOrder.h"
#include "StaticLibTimer.h"

namespace {

ORDAN_STATIC_ORDER(ORDAN_ORDER_STATIC_LIB_DEBUG_CONFIGURATION_LOCK) StaticLibCriticalResource goDebugConfigurationLock;
ORDAN_STATIC_ORDER(ORDAN_ORDER_STATIC_LIB_DEBUG_CONFIGURATION) StaticLibDebugConfiguration goDebugConfiguration;

constexpr WCHAR kszDebugConfigurationKey[] = u"Software\\Ordan\\MarrowDebugConfig";

// A REG_SZ value of the open key, empty when absent or of another type.
CXString ReadString(HKEY hKey, LPCWSTR pszValueName) {
  DWORD dwType = 0;
  DWORD cbData = 0;
  if (RegQueryValueExW(hKey, pszValueName, nullptr, &dwType, nullptr, &cbData) != ERROR_SUCCESS || dwType != REG_SZ)
    return CXString();
  std::vector<WCHAR> vBuffer(cbData / sizeof(WCHAR) + 1, u'\0');
  if (RegQueryValueExW(hKey, pszValueName, nullptr, &dwType, reinterpret_cast<LPBYTE>(vBuffer.data()), &cbData) !=
      ERROR_SUCCESS)
    return CXString();
  return CXString(vBuffer.data());
}

}  // namespace

StaticLibDebugConfiguration::StaticLibDebugConfiguration() : m_ullStartCount(StaticLibTimer::GetCurrentCount()) {
  // A module must load even when its configuration cannot be read.
  try {
    ReadDebugConfiguration();
  } catch (...) {
  }
}

StaticLibDebugConfiguration::~StaticLibDebugConfiguration() = default;

StaticLibDebugConfiguration& StaticLibDebugConfiguration::GetModuleDebugConfiguration() { return goDebugConfiguration; }

void StaticLibDebugConfiguration::ReadDebugConfiguration() {
  CXString csLogFileName;
  CXString csIncludedMsgCategories;
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kszDebugConfigurationKey, 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
    csLogFileName = ReadString(hKey, u"LogFileName");
    csIncludedMsgCategories = ReadString(hKey, u"IncludedMsgCategories");
    RegCloseKey(hKey);
  }
  OwnedCriticalResource oLock(goDebugConfigurationLock);
  m_csLogFileName = csLogFileName;
  m_csIncludedMsgCategories = csIncludedMsgCategories;
}

CXString StaticLibDebugConfiguration::GetLogFileName() const {
  OwnedCriticalResource oLock(goDebugConfigurationLock);
  return m_csLogFileName;
}

CXString StaticLibDebugConfiguration::GetIncludedMsgCategories() const {
  OwnedCriticalResource oLock(goDebugConfigurationLock);
  return m_csIncludedMsgCategories;
}
