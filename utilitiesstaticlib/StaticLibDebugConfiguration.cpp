/*
 * Keeps two registry texts for the whole module and hands out copies of them. A getter first goes
 * through ReadOnFirstUse, which reads the key unless m_fRead is already set, and then copies its
 * text under goDebugConfigurationLock. ReadDebugConfiguration fills local strings before it takes
 * that lock, so no getter waits on the registry calls. The lock's order number is below the
 * record's, so it is built before the record and destroyed after it.
 */
#include "StaticLibDebugConfiguration.h"

#include <atomic>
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
  // One character more than the value holds: 12 bytes give 7 characters, and the last stays zero
  // even when the stored text has no terminator.
  std::vector<WCHAR> vBuffer(cbData / sizeof(WCHAR) + 1, u'\0');
  if (RegQueryValueExW(hKey, pszValueName, nullptr, &dwType, reinterpret_cast<LPBYTE>(vBuffer.data()), &cbData) !=
      ERROR_SUCCESS)
    return CXString();
  return CXString(vBuffer.data());
}

}  // namespace

// This takes the timer's lock during static initialisation, so that lock (order 1001) has to be
// built before the record (order 1003).
StaticLibDebugConfiguration::StaticLibDebugConfiguration()
    : m_ullStartCount(StaticLibTimer::GetCurrentCount()), m_fRead(false) {}

StaticLibDebugConfiguration::~StaticLibDebugConfiguration() = default;

StaticLibDebugConfiguration& StaticLibDebugConfiguration::GetModuleDebugConfiguration() { return goDebugConfiguration; }

void StaticLibDebugConfiguration::ReadDebugConfiguration() {
  // Both start empty, so a key that has gone also clears the texts of an earlier read.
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
  // Set after the texts, so a getter that sees true and skips the registry finds them filled.
  m_fRead.store(true, std::memory_order_release);
}

void StaticLibDebugConfiguration::ReadOnFirstUse() const {
  if (m_fRead.load(std::memory_order_acquire)) return;
  // Two first readers read the same values; the registry is not read under the lock.
  try {
    const_cast<StaticLibDebugConfiguration*>(this)->ReadDebugConfiguration();
  } catch (...) {
    m_fRead.store(true, std::memory_order_release);  // the texts stay empty, as when the key is missing
  }
}

CXString StaticLibDebugConfiguration::GetLogFileName() const {
  ReadOnFirstUse();
  // The return value is built before oLock is destroyed, so the copy is made under the lock.
  OwnedCriticalResource oLock(goDebugConfigurationLock);
  return m_csLogFileName;
}

CXString StaticLibDebugConfiguration::GetIncludedMsgCategories() const {
  ReadOnFirstUse();
  OwnedCriticalResource oLock(goDebugConfigurationLock);
  return m_csIncludedMsgCategories;
}
