#include "PerformanceScopes.h"

#include <cstring>

#include "CriticalResource.h"
#include "OwnedCriticalResource.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceSessionDataType.h"
#include "PlatformTime.h"
#include "Registry.h"
#include "TimingCounter.h"

namespace {

constexpr DWORD kcbValueBuffer = 260 * sizeof(WCHAR);

// The text of a REG_SZ value read into the buffer: up to its first 0 and
// never beyond the bytes the registry gave.
std::u16string TextOf(const WCHAR* pszBuffer, DWORD cbData) {
  const size_t cchMax = cbData / sizeof(WCHAR);
  size_t cch = 0;
  while (cch < cchMax && pszBuffer[cch] != 0) ++cch;
  return std::u16string(pszBuffer, cch);
}

// Reads a REG_SZ value into the whole buffer; false when it cannot be read.
bool ReadText(HKEY hKey, LPCWSTR pszName, WCHAR* pszBuffer, std::u16string& rstrText) {
  DWORD dwType = 0;
  DWORD cbData = kcbValueBuffer;  // always the whole buffer, whatever the last read left
  if (RegQueryValueExW(hKey, pszName, nullptr, &dwType, reinterpret_cast<LPBYTE>(pszBuffer), &cbData) !=
      ERROR_SUCCESS)
    return false;
  rstrText = TextOf(pszBuffer, cbData);
  return true;
}

// Whether the machine's debug configuration asks for performance logging.
bool ReadPerformanceLoggingRequest() {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\MarrowDebugConfig", 0, KEY_READ, &hKey) != ERROR_SUCCESS)
    return false;
  WCHAR szBuffer[kcbValueBuffer / sizeof(WCHAR)];
  std::u16string strLogFileName;
  std::u16string strCategories;
  bool fRequested = false;
  if (ReadText(hKey, u"LogFileName", szBuffer, strLogFileName) && !strLogFileName.empty() &&
      ReadText(hKey, u"IncludedMsgCategories", szBuffer, strCategories)) {
    fRequested = strCategories.find(u"perf") != std::u16string::npos ||
                 strCategories.find(u"all") != std::u16string::npos;
  }
  RegCloseKey(hKey);
  return fRequested;
}

}  // namespace

PerformanceLoggingRequest::operator bool() const {
  if (m_iRequested.load(std::memory_order_acquire) == kUnread) {
    std::call_once(m_oRead, [this] {
      int iUnread = kUnread;
      const int kiRead = ReadPerformanceLoggingRequest() ? 1 : 0;
      if (!m_iRequested.compare_exchange_strong(iUnread, kiRead, std::memory_order_acq_rel)) return;
      std::vector<void (*)()> vpfn;
      {
        std::lock_guard<std::mutex> oHeld(m_oAfterReadLock);
        m_fRead = true;
        vpfn.swap(m_vpfnAfterRead);
      }
      for (void (*const kpfn)() : vpfn) kpfn();
    });
  }
  return m_iRequested.load(std::memory_order_acquire) == 1;
}

void PerformanceLoggingRequest::AfterRead(void (*pfnAfterRead)()) {
  {
    std::lock_guard<std::mutex> oHeld(m_oAfterReadLock);
    if (!m_fRead) {
      if (m_iRequested.load(std::memory_order_acquire) == kUnread) m_vpfnAfterRead.push_back(pfnAfterRead);
      return;
    }
  }
  pfnAfterRead();
}

PerformanceLoggingRequest& PerformanceLoggingRequest::operator=(bool fRequested) {
  m_iRequested.store(fRequested ? 1 : 0, std::memory_order_release);
  return *this;
}

ULONGLONG SystemTimeToFileTimeValue(const SYSTEMTIME& krstTime) {
  static const SYSTEMTIME kstZero = {};
  if (std::memcmp(&krstTime, &kstZero, sizeof(SYSTEMTIME)) == 0) return 0;
  FILETIME ft;
  if (!SystemTimeToFileTime(&krstTime, &ft)) return 0;
  return static_cast<ULONGLONG>(plat::FileTimeToInt64(ft));
}

PerformanceScopes::PerformanceScopes(CriticalResource* poLock)
    : m_fInitialized(false),
      m_poLock(poLock),
      m_fTransferred(false),
      m_fEarlySessionStartRecorded(false),
      m_llEarliestCount(0),
      m_llLatestCount(0),
      m_ui64EarliestTime(0),
      m_ui64LatestTime(0) {
  LONGLONG llNow = 0;
  QueryTimingCounter(&llNow);
  m_llEarliestCount = m_llLatestCount = llNow;
  SYSTEMTIME stNow;
  GetLocalTime(&stNow);
  m_ui64EarliestTime = m_ui64LatestTime = SystemTimeToFileTimeValue(stNow);
  m_fInitialized = true;
}

PerformanceScopes::~PerformanceScopes() {
  m_fInitialized = false;
  m_fPerformanceLoggingRequested = false;
  for (PerformanceScopeDataType* p : m_vpScopeEntries) delete p;
  for (PerformanceSessionDataType* p : m_vpPerformanceSessionEntries) delete p;
  m_vpScopeEntries.clear();
  m_vpPerformanceSessionEntries.clear();
}

void PerformanceScopes::WidenCounts(LONGLONG llStartCount, LONGLONG llEndCount) {
  for (const LONGLONG ll : {llStartCount, llEndCount}) {
    if (ll == 0) continue;
    if (m_llEarliestCount == 0 || m_llEarliestCount > ll) m_llEarliestCount = ll;
    if (m_llLatestCount < ll) m_llLatestCount = ll;
  }
}

void PerformanceScopes::WidenTimes(const SYSTEMTIME& krstStart, const SYSTEMTIME& krstEnd) {
  for (const ULONGLONG ui64 : {SystemTimeToFileTimeValue(krstStart), SystemTimeToFileTimeValue(krstEnd)}) {
    if (ui64 == 0) continue;
    if (m_ui64EarliestTime == 0 || ui64 < m_ui64EarliestTime) m_ui64EarliestTime = ui64;
    if (ui64 > m_ui64LatestTime) m_ui64LatestTime = ui64;
  }
}

PerformanceScopeDataType* PerformanceScopes::AddScope(std::unique_ptr<PerformanceScopeDataType>& rapoRecord) {
  OwnedCriticalResource oLock(*m_poLock);
  PerformanceScopeDataType* poRecord = rapoRecord.get();
  if (poRecord == nullptr) return nullptr;
  m_vpScopeEntries.push_back(poRecord);  // a failure leaves the record with the caller
  rapoRecord.release();
  poRecord->m_lPosition = static_cast<LONG>(m_vpScopeEntries.size()) - 1;
  WidenCounts(poRecord->m_llStartCount, poRecord->m_llEndCount);
  WidenTimes(poRecord->m_stStartTime, poRecord->m_stEndTime);
  return poRecord;
}

PerformanceSessionDataType* PerformanceScopes::AddSessionEntry(
    std::unique_ptr<PerformanceSessionDataType>& rapoEntry) {
  OwnedCriticalResource oLock(*m_poLock);
  PerformanceSessionDataType* poEntry = rapoEntry.get();
  if (poEntry == nullptr) return nullptr;
  m_vpPerformanceSessionEntries.push_back(poEntry);
  rapoEntry.release();
  poEntry->m_lStartPosition = static_cast<LONG>(m_vpScopeEntries.size());
  WidenCounts(poEntry->m_llStartCount, poEntry->m_llEndCount);
  WidenTimes(poEntry->m_stStartTime, poEntry->m_stEndTime);
  return poEntry;
}

void PerformanceScopes::RemoveLastSessionEntry() {
  if (m_vpPerformanceSessionEntries.empty()) return;
  delete m_vpPerformanceSessionEntries.back();
  m_vpPerformanceSessionEntries.pop_back();
}

void PerformanceScopes::AddEventToLastSession(LONG lPerformanceEvent) {
  OwnedCriticalResource oLock(*m_poLock);
  if (!m_vpPerformanceSessionEntries.empty())
    m_vpPerformanceSessionEntries.back()->m_vPerformanceEvents.push_back(lPerformanceEvent);
}
