#pragma once
// The process-wide debug-message facility: the gate every message site tests
// (see OrdanDebugMsg.h for the site macro), the layout of an output line and
// its outputs (debug pad, message box, log file), the indentation of nested
// lines and the suppression of messages while the count is raised.
//
// The settings are the DebugMessageConfiguration it owns, read from the
// registry at their first use (the process's manager is made as toolbase
// loads, before a program names its platform root). AddMessage takes no
// lock and makes no heap allocation for the line itself.
//
// Tests: StartRecordingForTesting switches messages on for every category,
// makes the sites pass their file and method, and keeps the last
// kMaxRecordedLines lines in memory (GetRecordedLines).
#include <atomic>
#include <memory>
#include <vector>

#include "CXString.h"
#include "DebugConfigSignal.h"
#include "DebugMessageCategories.h"
#include "DebugMessageConfiguration.h"
#include "DebugMessageHelper.h"
#include "DebugMessageLogFile.h"
#include "OrdanDebugMessage.h"
#include "PlatformTypes.h"
#include "StaticLibCriticalResource.h"
#include "ToolbaseExport.h"
#include "XDebugPadManager.h"

class DebugConfigUpdater;
class OrdanPerformanceTimer;
class PerformanceScopeDataType;
class PerformanceScopes;

class TOOLBASE_API DebugMessageManager {
 public:
  // One output line as it was written, with the record it was made from.
  struct RecordedLine {
    CXString csLine;  // the whole line as output, "\r\n" included
    DebugMessageCategories oCategories;
    OrdanDebugMessage oMessage;
  };
  static constexpr size_t kMaxRecordedLines = 4096;
  // UTF-16 units of an output line, terminator included.
  static constexpr size_t kcchMaxLine = 4096;

  DebugMessageManager();
  // With the configuration's key name (tests use a key of their own).
  explicit DebugMessageManager(const CXString& krcsConfigurationName);
  ~DebugMessageManager();
  DebugMessageManager(const DebugMessageManager&) = delete;
  DebugMessageManager& operator=(const DebugMessageManager&) = delete;

  // --- The gate.
  bool IsInitialized() const { return __atomic_load_n(&m_lInitialized, __ATOMIC_RELAXED) == 1; }
  bool IsEnabled() const { return m_lDisableCount.load(std::memory_order_relaxed) == 0; }
  bool AreMessagesEnabledByConfiguration() const { return Configuration().AreMessagesEnabled(); }
  bool AreXMsgMessagesEnabledByConfiguration() const {
    return Configuration().AreMessagesEnabled() || Configuration().AreXMsgMessagesEnabled();
  }
  bool IsPerformanceMeasurementEnabledByConfiguration() const {
    return Configuration().AreMessagesEnabled() || Configuration().AreXMsgMessagesEnabled() ||
           Configuration().IsPerformanceMeasurementEnabled();
  }
  // Whether sites pass their file and method names.
  bool IsShowFileName() const { return Configuration().IsShowFileName() || m_fRecording; }
  bool IsShowMethod() const { return Configuration().IsShowMethod() || m_fRecording; }
  // The thread the manager was made on, known without reading the
  // configuration (a static's end may ask, as the process exits).
  bool IsMainThread() const { return m_oConfiguration.IsMainThread(); }

  // Whether the configuration was read (it is at its first use); the
  // function is called once it is.
  bool IsConfigurationRead() const { return m_oConfiguration.IsRead(); }
  void AfterConfigurationRead(void (*pfnAfterRead)()) { m_oConfiguration.AfterRead(pfnAfterRead); }
  DebugMessageConfiguration& GetDebugMessageConfiguration() { return Configuration(); }
  const DebugMessageConfiguration& GetDebugMessageConfiguration() const { return Configuration(); }

  // The category test. Hands back, through the second argument, the set it
  // tested ("msgbeep" added to an error when the configuration beeps on errors).
  bool AllowsMessageWithTheseCategories(const DebugMessageCategories& kroRequested,
                                        DebugMessageCategories& roMatched) const;

  // Builds one line of the message and outputs it.
  void AddMessage(bool fPerformanceMessage, const DebugMessageCategories& kroRequested,
                  const DebugMessageCategories& kroMatched, bool fWithColumns, const OrdanDebugMessage& kroMessage);

  // Closes an open log file; the next logged line opens it again.
  void CloseDebugMessageOutput();

  // --- Counters of the main thread; other threads leave them alone.
  void IncrementIndentLevel();
  void DecrementIndentLevel();  // never below 0
  LONG GetIndentLevel() const { return m_lIndentLevel.load(std::memory_order_relaxed); }
  void IncrementTimingLevel();
  void DecrementTimingLevel();  // below 0 is reported and gives 0
  LONG GetTimingLevel() const { return m_lTimingLevel.load(std::memory_order_relaxed); }
  // Suppression of every message while the count is not 0.
  void IncrementDisableCount();
  void DecrementDisableCount();  // never below 0

  // --- Timing scopes: the start and end lines of performance output, the
  // warnings about unmeasured time, the per-level bookkeeping of the
  // configuration and the scope's record in the collection. The start
  // starts the timer; the caller sets the timer's end before the end call.
  // Neither throws.
  void NotifyTimingScopeStarted(OrdanPerformanceTimer& roTimer, PerformanceScopes& roScopes,
                                PerformanceScopeDataType** ppoRecord, const DebugMessageCategory& kroScopeCategory,
                                const DebugMessageCategories& kroCategories,
                                const DebugMessageCategories& kroSecondCategories, const CXString& krcsMessage,
                                const CXString& krcsFile, DWORD dwLine, const CXString& krcsMethod,
                                LONG lPerformanceEvent, bool fCountsAsLevel, bool fShowStartLine,
                                bool fWithColumns) noexcept;
  void NotifyTimingScopeEnded(const OrdanPerformanceTimer& kroTimer, PerformanceScopes& roScopes,
                              PerformanceScopeDataType* poRecord, const DebugMessageCategories& kroCategories,
                              const DebugMessageCategories& kroSecondCategories, const CXString& krcsMessage,
                              const CXString& krcsFile, DWORD dwLine, const CXString& krcsMethod, bool fCountsAsLevel,
                              bool fWithColumns) noexcept;

  // --- Live reconfiguration for a host that wants it: starts the updater
  // thread (once) with the given event names. The manager stops and joins it
  // before it goes away.
  DebugConfigUpdater* StartConfigurationUpdater(LPCWSTR pszChangeEventName, LPCWSTR pszClearLogEventName);
  DebugMessageHelper& GetDebugMessageHelper() { return m_oLogHelper; }

  // Times the simple beep of an admitted error sounded (the platform has no
  // loudspeaker here).
  ULONG GetBeepCount() const { return m_ulBeepCount.load(std::memory_order_relaxed); }

  // --- Tests.
  void StartRecordingForTesting();
  std::vector<RecordedLine> GetRecordedLines() const;
  void ClearRecordedLines();

  // Builds the line of a message into the buffer (kcchMaxLine units is
  // enough for any line); the line is cut where the buffer ends.
  void BuildDebugMessageOutputString(bool fPerformanceMessage, const DebugMessageCategories& kroCategories,
                                     bool fWithColumns, const OrdanDebugMessage& kroMessage, LPWSTR pszBuffer,
                                     size_t cchBuffer);
  // "pid:tid " and "(name) " columns of the calling process and thread.
  static void GetProcessInfoString(LPWSTR pszBuffer, size_t cchBuffer, bool fProcessAndThreadId,
                                   bool fProcessName);

  // The facility's lock (it also guards the first filling of the category
  // maps), for code that must hold it across several calls.
  static StaticLibCriticalResource& GetCriticalResourceRef();

  static StaticLibCriticalResource m_scDebugMessageFacilityResource;

 private:
  struct LineRecord;

  // The configuration, read if this is its first use.
  DebugMessageConfiguration& Configuration() const {
    m_oConfiguration.ReadAtFirstUse();
    return m_oConfiguration;
  }

  void OutputDebugMessageString(bool fPerformanceMessage, LPCWSTR pszLine);
  void WriteToLogFile(LPCWSTR pszLine);
  void RecordLine(LPCWSTR pszLine, const DebugMessageCategories& kroCategories, const OrdanDebugMessage& kroMessage);

  LONG m_lInitialized;  // 1 from the end of construction until destruction begins
  std::atomic<LONG> m_lDisableCount;
  std::atomic<LONG> m_lIndentLevel;
  std::atomic<LONG> m_lTimingLevel;
  DebugMessageLogFile m_oLogFile;
  XDebugPadManager m_oDebugPad;
  // Read at its first use, through Configuration().
  mutable DebugMessageConfiguration m_oConfiguration;
  DebugConfigSignal m_oStopEvent;  // manual reset, set when the manager goes away
  DebugMessageHelper m_oLogHelper;
  std::unique_ptr<DebugConfigUpdater> m_apoUpdater;
  std::atomic<ULONG> m_ulBeepCount;
  std::atomic<bool> m_fRecording;  // set by a test while other threads write lines
  std::unique_ptr<LineRecord> m_apoRecord;
};

// The one manager of the process, built when toolbase loads.
extern TOOLBASE_API DebugMessageManager goDbgMsgMgr;
TOOLBASE_API DebugMessageManager& GetDebugMessageManager();
