#pragma once
// The records from which the performance report is built: one record per
// timed scope and one per performance session, with the span of counter
// values and local times that all of them cover.
//
// The lists and the span are guarded by the lock given at construction
// (re-entrant for its owner); readers of the lists take it too. The flags are
// read without it.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CriticalResource;
class StaticLibCriticalResource;
class PerformanceScopeDataType;
class PerformanceSessionDataType;

// Whether the machine's debug configuration asks for performance logging (a
// log file is named and "perf" or "all" is included), read once, at its
// first use: the process's set is a global object, made before a program
// names its platform root. A value given stands, and the configuration is
// then not read.
class TOOLBASE_API PerformanceLoggingRequest {
 public:
  PerformanceLoggingRequest() = default;
  PerformanceLoggingRequest(const PerformanceLoggingRequest&) = delete;
  PerformanceLoggingRequest& operator=(const PerformanceLoggingRequest&) = delete;
  operator bool() const;
  PerformanceLoggingRequest& operator=(bool fRequested);
  // Calls the function right after the configuration is read, on the
  // thread that reads it; never when a value was given first (a library's
  // lifetime scope, which it would otherwise open as it loads).
  void AfterRead(void (*pfnAfterRead)());

 private:
  static constexpr int kUnread = -1;
  mutable std::atomic<int> m_iRequested{kUnread};  // kUnread, 0 or 1
  mutable std::once_flag m_oRead;
  mutable std::mutex m_oAfterReadLock;
  mutable std::vector<void (*)()> m_vpfnAfterRead;
  mutable bool m_fRead = false;  // under m_oAfterReadLock
};

class TOOLBASE_API PerformanceScopes {
 public:
  explicit PerformanceScopes(CriticalResource* poLock);
  ~PerformanceScopes();
  PerformanceScopes(const PerformanceScopes&) = delete;
  PerformanceScopes& operator=(const PerformanceScopes&) = delete;

  // Take the record over (the caller's pointer becomes null), number it and
  // widen the span; return the record.
  PerformanceScopeDataType* AddScope(std::unique_ptr<PerformanceScopeDataType>& rapoRecord);
  PerformanceSessionDataType* AddSessionEntry(std::unique_ptr<PerformanceSessionDataType>& rapoEntry);

  // Records a performance event in the current (last) session; nothing
  // without a session.
  void AddEventToLastSession(LONG lPerformanceEvent);

  // Drops and frees the last session entry (an ended session in which no
  // scope was recorded). Call under the lock.
  void RemoveLastSessionEntry();

  // Widen the span by a record's start and end (zero values are skipped).
  // Call under the lock.
  void WidenCounts(LONGLONG llStartCount, LONGLONG llEndCount);
  void WidenTimes(const SYSTEMTIME& krstStart, const SYSTEMTIME& krstEnd);

  bool IsInitialized() const { return m_fInitialized; }
  CriticalResource* GetLock() const { return m_poLock; }
  bool IsPerformanceLoggingRequested() const { return m_fPerformanceLoggingRequested; }
  // Number of scope records; call under the lock.
  LONG GetScopeCount() const { return static_cast<LONG>(m_vpScopeEntries.size()); }

  bool m_fInitialized;
  CriticalResource* m_poLock;
  bool m_fTransferred;                    // records handed over to the utilities library's set
  bool m_fEarlySessionStartRecorded;      // the session start before the utilities library is written
  LONGLONG m_llEarliestCount;
  LONGLONG m_llLatestCount;
  ULONGLONG m_ui64EarliestTime;  // FILETIME values of local times
  ULONGLONG m_ui64LatestTime;
  std::vector<PerformanceScopeDataType*> m_vpScopeEntries;            // owned, in registration order
  std::vector<PerformanceSessionDataType*> m_vpPerformanceSessionEntries;  // owned, in the order begun
  PerformanceLoggingRequest m_fPerformanceLoggingRequested;
};

// The FILETIME value of a local time; 0 when all its fields are 0 or it does
// not convert.
TOOLBASE_API ULONGLONG SystemTimeToFileTimeValue(const SYSTEMTIME& krstTime);

// The utilities library's process-wide set and its lock.
TOOLBASE_API PerformanceScopes& GetUtilsDllPerformanceScopes();
TOOLBASE_API StaticLibCriticalResource& GetUtilsDllPerfScopesCriticalResource();
