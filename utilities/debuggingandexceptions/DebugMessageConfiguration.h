#pragma once
// Every switch of the diagnostics: whether debug messages, performance
// measurement and tracing are on, which categories may be written, how a
// line is laid out, where lines go, the filters of the performance output
// and report, the settings of capability validation, and the times of the
// performance sessions that outlive a process.
//
// The values live under HKEY_LOCAL_MACHINE "SOFTWARE\Ordan\<key name>"
// (DebugMessageConfigurationValues.tsv lists them with their types and
// defaults). They are read when the object is made, or at its first use for
// one made to read them then; missing values are then created with their
// defaults where the key may be written. The debug message manager makes the
// process's one instance, read at its first use (never before main: a global
// object is made before a program names its platform root), so the
// configuration is read once per process unless a host starts the updater
// thread.
//
// Accessors take no lock: a flag or number is one word, loaded and stored
// atomically (message sites read them while the updater or a test sets
// them). Texts are copied under a small lock of their own, so a reader sees
// either the old or the new text while the updater re-reads them.
#include <memory>
#include <vector>

#include "CXString.h"
#include "CriticalResource.h"
#include "DebugMessageCategories.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class PerformanceScopes;
class RegistryKey;
class RegistryMultiValueOperations;

class TOOLBASE_API DebugMessageConfiguration {
 public:
  static constexpr size_t kValueCount = 68;

  explicit DebugMessageConfiguration(const CXString& krcsKeyName);
  // As above, its values the defaults until ReadAtFirstUse.
  enum ReadAtFirstUseTag { kReadAtFirstUse };
  DebugMessageConfiguration(const CXString& krcsKeyName, ReadAtFirstUseTag);
  // As above, with the process command line that decides the host-process
  // rule and the performance container that receives the session records.
  DebugMessageConfiguration(const CXString& krcsKeyName, const CXString& krcsCommandLine,
                            PerformanceScopes* poPerformanceScopes);
  ~DebugMessageConfiguration();
  DebugMessageConfiguration(const DebugMessageConfiguration&) = delete;
  DebugMessageConfiguration& operator=(const DebugMessageConfiguration&) = delete;

  // Reads the values of a configuration made to read them at first use, the
  // first time it is called (once, whichever thread calls; another waits
  // for the read, a call during the read on its own thread returns at once).
  void ReadAtFirstUse() {
    if (__atomic_load_n(&m_iReadAtFirstUse, __ATOMIC_ACQUIRE) != kRead) ReadDeferred();
  }
  // Whether the values are read (reading nothing).
  bool IsRead() const { return __atomic_load_n(&m_iReadAtFirstUse, __ATOMIC_ACQUIRE) == kRead; }
  // Calls the function once the values are read: at once when they are,
  // else right after the read at first use (one function at most).
  void AfterRead(void (*pfnAfterRead)());

  // Reads all values into their fields and recomputes the allowed
  // categories; true when the values were read.
  bool GetLatestConfigurationInformation(bool fRaiseRegistryErrors);
  // Writes all values from their fields to the key.
  void SaveConfigurationInformation();
  // The categories of the included list less those of the excluded list.
  void RecomputeAllowedMessageCategories();

  // The executable's name in a command line: the characters after its last
  // backslash (from its start without one) up to the first '.', blank or
  // double quote, at most cchMax of them.
  static CXString GetExecutableNameFromCommandLine(LPCWSTR pszCommandLine, int cchMax);
  // The process's command line.
  static CXString GetProcessCommandLine();

  // --- The main thread: the one whose indentation and timing levels count.
  DWORD GetMainThreadId() const { return Load(m_dwMainThreadId); }
  void SetMainThreadId(DWORD dwThreadId) { Store(m_dwMainThreadId, dwThreadId); }
  bool IsMainThread() const;

  DebugMessageCategories GetAllowedMessageCategories() const {
    return DebugMessageCategories(__atomic_load_n(&m_ui64AllowedCategories, __ATOMIC_RELAXED));
  }
  void Dump() const {}
  // "Not initialized" until the key is opened for writing; then the error
  // text of that attempt, empty on success.
  CXString GetKeyErrorText() const;

  // --- Performance sessions.
  LONGLONG GetDriverSessionStartTime() const { return Load(m_llPerfSessionStartTime64); }
  LONGLONG GetDriverSessionStartTimeBeforeUtilitiesDll() const { return Load(m_llPerfSessionStartTimeBeforeUtilitiesDll64); }
  ULONGLONG GetDriverSessionStartTimeBeforeUtilitiesDllAs64BitSYSTEMTIME() const {
    return static_cast<ULONGLONG>(Load(m_llPerfSessionStartTimeBeforeUtilitiesDllAsSystemTime64));
  }
  // True when a new session was begun.
  bool ResetPerformanceSessionDataIfTimedOut(LONGLONG llStartCount, const SYSTEMTIME& krstStartTime, LONG lLevel);
  // Ends the current session and begins a new one (with a new record when asked).
  void ResetPerformanceSessionData(LONGLONG llStartCount, LONG lLevel, bool fMakeNewSessionRecord);
  // Writes the banner of a new session once.
  void DebugDisplayMsgIfNewPerformanceSession() const;
  void SetLastOperationTimeAndAccountedForTime(LONGLONG llLastOperationCount, LONGLONG llAccountedForTicks,
                                               LONG lLevel);
  bool GetMeasuredTimeAtLowerLevels(LONG lLevel, LONGLONG& rllAccountedForTicks) const;
  // Level -1 names the innermost level.
  LONGLONG GetTimeOfLastOperationAtLevel(bool& rfAlreadyWarned, int iLevel) const;
  void SetAlreadyWarnedForTickCountOfLastOperationAtLevel(int iLevel);
  // Number of levels the per-level lists hold (at least 1).
  LONG GetNumberOfOperationLevels() const;
  bool IsNewPerformanceSession() const { return Load(m_fNewPerformanceSession); }
  LONGLONG GetPreviousSessionDuration() const { return Load(m_llPreviousSessionDuration); }

  // --- Message output.
  bool AreMessagesEnabled() const { return Load(m_fMessagesEnabled); }
  void SetMessagesEnabled(bool f) { Store(m_fMessagesEnabled, f); }
  bool AreXMsgMessagesEnabled() const { return Load(m_fXMsgMessagesEnabled); }
  void SetXMsgMessagesEnabled(bool f) { Store(m_fXMsgMessagesEnabled, f); }
  bool IsPerformanceMeasurementEnabled() const { return Load(m_fPerfMeasureEnabled); }
  void SetPerformanceMeasurementEnabled(bool f) { Store(m_fPerfMeasureEnabled, f); }
  bool IsShowPerformanceXTimingOutput() const { return Load(m_fPerfShowXTimingOutput); }
  void SetShowPerformanceXTimingOutput(bool f) { Store(m_fPerfShowXTimingOutput, f); }
  bool IsShowPerformanceReport() const { return Load(m_fPerfShowReport); }
  void SetShowPerformanceReport(bool f) { Store(m_fPerfShowReport, f); }
  bool IsWritePerformanceReportToFile() const { return Load(m_fPerfWriteReportToFile); }
  void SetWritePerformanceReportToFile(bool f) { Store(m_fPerfWriteReportToFile, f); }
  CXString GetPerformanceReportFileName() const;
  void SetPerformanceReportFileName(const CXString& krcs);
  DWORD GetMaxLevelInPerformanceOutput() const { return static_cast<DWORD>(Load(m_lPerfMaxLevelInOutput)); }
  void SetMaxLevelInPerformanceOutput(DWORD dw) { Store(m_lPerfMaxLevelInOutput, static_cast<LONG>(dw)); }
  DWORD GetMinimumTimeToDisplayInPerformanceOutput() const {
    return static_cast<DWORD>(Load(m_lPerfMinMicroSecondsToDisplayInOutput));
  }
  void SetMinimumTimeToDisplayInPerformanceOutput(DWORD dw) {
    Store(m_lPerfMinMicroSecondsToDisplayInOutput, static_cast<LONG>(dw));
  }
  DWORD GetMaximumTimeToOmitFromPerformanceOutput() const {
    return static_cast<DWORD>(Load(m_lPerfMaxMicroSecondsToOmitFromOutput));
  }
  void SetMaximumTimeToOmitFromPerformanceOutput(DWORD dw) {
    Store(m_lPerfMaxMicroSecondsToOmitFromOutput, static_cast<LONG>(dw));
  }
  DWORD GetMaxLevelInPerformanceReport() const { return static_cast<DWORD>(Load(m_lPerfMaxLevelInReport)); }
  void SetMaxLevelInPerformanceReport(DWORD dw) { Store(m_lPerfMaxLevelInReport, static_cast<LONG>(dw)); }
  DWORD GetMinimumTimeToDisplayInPerformanceReport() const {
    return static_cast<DWORD>(Load(m_lPerfMinMicroSecondsToDisplayInReport));
  }
  void SetMinimumTimeToDisplayInPerformanceReport(DWORD dw) {
    Store(m_lPerfMinMicroSecondsToDisplayInReport, static_cast<LONG>(dw));
  }
  DWORD GetMaximumTimeToOmitFromPerformanceReport() const {
    return static_cast<DWORD>(Load(m_lPerfMaxMicroSecondsToOmitFromReport));
  }
  void SetMaximumTimeToOmitFromPerformanceReport(DWORD dw) {
    Store(m_lPerfMaxMicroSecondsToOmitFromReport, static_cast<LONG>(dw));
  }
  bool IsShowPerformanceDurationsOfZero() const { return Load(m_fPerfShowDurationOfZero); }
  void SetShowPerformanceDurationsOfZero(bool f) { Store(m_fPerfShowDurationOfZero, f); }
  DWORD GetPerfDriverSessionTimeoutMilliseconds() const { return static_cast<DWORD>(Load(m_lPerfSessionTimeOut)); }
  void SetPerfDriverSessionTimeout(DWORD dw) { Store(m_lPerfSessionTimeOut, static_cast<LONG>(dw)); }
  DWORD GetPerfGapSinceLastOperationWithoutWarning() const {
    return static_cast<DWORD>(Load(m_lPerfGapSinceLastOpWithoutWarning));
  }
  void SetPerfGapSinceLastOperationWithoutWarning(LONG l) { Store(m_lPerfGapSinceLastOpWithoutWarning, l); }
  DWORD GetPerfUnaccountedForTimeInSubLevelWithoutWarning() const {
    return static_cast<DWORD>(Load(m_lPerfUnaccountedForTimeInSubLevelWithoutWarning));
  }
  void SetPerfUnaccountedForTimeInSubLevelWithoutWarning(LONG l) {
    Store(m_lPerfUnaccountedForTimeInSubLevelWithoutWarning, l);
  }
  bool IsShowStartPerformanceScopeMsg() const { return Load(m_fPerfShowStartScopeMsg); }
  void SetShowStartPerformanceScopeMsg(bool f) { Store(m_fPerfShowStartScopeMsg, f); }
  bool IsIndentPerfMsgsByLevel() const { return Load(m_fPerfIndentMsgsByLevel); }
  void SetIndentPerfMsgsByLevel(bool f) { Store(m_fPerfIndentMsgsByLevel, f); }
  bool AreDataModelInitMessagesEnabled() const { return Load(m_fDataModelInitMessagesEnabled); }
  void SetDataModelInitMessagesEnabled(bool f) { Store(m_fDataModelInitMessagesEnabled, f); }
  bool IsTracingEnabled() const { return Load(m_fTracingEnabled); }
  void SetTracingEnabled(bool f) { Store(m_fTracingEnabled, f); }
  bool IsShowMessageBoxOnExceptionThrow() const { return Load(m_fShowMsgBoxOnThrow); }
  void SetShowMessageBoxOnExceptionThrow(bool f) { Store(m_fShowMsgBoxOnThrow, f); }
  bool IsMaintainSettingIdWithContextDisplayString() const { return Load(m_fMaintainSIDWCDescription); }
  void SetMaintainSettingIdWithContextDisplayString(bool f) { Store(m_fMaintainSIDWCDescription, f); }
  bool IsAlwaysReadConfig() const { return Load(m_fAlwaysReadConfig); }
  void SetAlwaysReadConfig(bool f) { Store(m_fAlwaysReadConfig, f); }
  LONG GetSeverityLevelFilter() const { return Load(m_lSeverityLevelFilter); }
  void SetSeverityLevelFilter(LONG l) { Store(m_lSeverityLevelFilter, l); }
  LONG GetWhichOutputOrder() const { return Load(m_lWhichOutputOrder); }
  void SetWhichOutputOrder(LONG l) { Store(m_lWhichOutputOrder, l); }
  LONG GetMaxMessageWidth() const { return Load(m_lMaxMessageWidth); }
  void SetMaxMessageWidth(LONG l) { Store(m_lMaxMessageWidth, l); }
  bool IsShowFileName() const { return Load(m_fShowFileName); }
  void SetShowFileName(bool f) { Store(m_fShowFileName, f); }
  LONG GetMinFilenameWidth() const { return Load(m_lMinFilenameWidth); }
  void SetMinFilenameWidth(LONG l) { Store(m_lMinFilenameWidth, l); }
  LONG GetMaxFilenameWidth() const { return Load(m_lMaxFilenameWidth); }
  void SetMaxFilenameWidth(LONG l) { Store(m_lMaxFilenameWidth, l); }
  bool IsShowLineNumber() const { return Load(m_fShowLineNumber); }
  void SetShowLineNumber(bool f) { Store(m_fShowLineNumber, f); }
  bool IsShowMethod() const { return Load(m_fShowMethod); }
  void SetShowMethod(bool f) { Store(m_fShowMethod, f); }
  LONG GetMinMethodWidth() const { return Load(m_lMinMethodWidth); }
  void SetMinMethodWidth(LONG l) { Store(m_lMinMethodWidth, l); }
  LONG GetMaxMethodWidth() const { return Load(m_lMaxMethodWidth); }
  void SetMaxMethodWidth(LONG l) { Store(m_lMaxMethodWidth, l); }
  bool IsShowDate() const { return Load(m_fShowDate); }
  void SetShowDate(bool f) { Store(m_fShowDate, f); }
  bool IsShowTime() const { return Load(m_fShowTime); }
  void SetShowTime(bool f) { Store(m_fShowTime, f); }
  bool IsShowTimeWithHundredthsOfSecond() const { return Load(m_fTimeWithHundredthsOfSecond); }
  void SetShowTimeWithHuundredthsOfSecond(bool f) { Store(m_fTimeWithHundredthsOfSecond, f); }
  bool IsShowProcessId() const { return Load(m_fShowProcessId); }
  void SetShowProcessId(bool f) { Store(m_fShowProcessId, f); }
  bool IsShowProcessName() const { return Load(m_fShowProcessName); }
  void SetShowProcessName(bool f) { Store(m_fShowProcessName, f); }
  bool IsShowModule() const { return Load(m_fShowModule); }
  void SetShowModule(bool f) { Store(m_fShowModule, f); }
  bool IsShowCategories() const { return Load(m_fShowCategories); }
  void SetShowCategories(bool f) { Store(m_fShowCategories, f); }
  bool IsBeepOnError() const { return Load(m_fBeepOnError); }
  void SetBeepOnError(bool f) { Store(m_fBeepOnError, f); }
  bool IsHighLightErrors() const { return Load(m_fHighLightErrors); }
  void SetHighLightErrors(bool f) { Store(m_fHighLightErrors, f); }
  bool IsUseOutputDebugString() const { return Load(m_fUseOutputDebugString); }
  void SetUseOutputDebugString(bool f) { Store(m_fUseOutputDebugString, f); }
  bool IsUseLogFile() const { return Load(m_fUseLogFile); }
  void SetUseLogFile(bool f) { Store(m_fUseLogFile, f); }
  CXString GetLogFileName() const;
  void SetLogFileName(const CXString& krcs);
  bool IsUseMessageBox() const { return Load(m_fUseMessageBox); }
  void SetUseMessageBox(bool f) { Store(m_fUseMessageBox, f); }
  bool IsUseXDebugPad() const { return Load(m_fUseXDebugPad); }
  void SetUseXDebugPad(bool f) { Store(m_fUseXDebugPad, f); }
  bool AllCategoriesRequired() const { return Load(m_fAllCategoriesRequired); }
  void SetAllCategoriesRequired(bool f) { Store(m_fAllCategoriesRequired, f); }
  CXString GetIncludedMsgCategories() const;
  void SetIncludedMsgCategories(const CXString& krcs);
  bool IsShowContext() const { return Load(m_fShowContext); }
  bool IsShowComputerName() const { return Load(m_fShowComputerName); }

  // --- Capability validation and constraint problems.
  bool IsEnableCapValidation() const { return Load(m_fCapValEnableValidation); }
  void SetEnableCapValidation(bool f) { Store(m_fCapValEnableValidation, f); }
  bool IsShowMessageBoxOnCapValidation() const { return Load(m_fCapValShowMessageBox); }
  void SetShowMessageBoxOnCapValidation(bool f) { Store(m_fCapValShowMessageBox, f); }
  bool IsIncludeCapValidationReportInMessageBox() const { return Load(m_fCapValIncludeReportInMessageBox); }
  void SetIncludeCapValidationReportInMessageBox(bool f) { Store(m_fCapValIncludeReportInMessageBox, f); }
  bool IsIncludePrinterNameInCapValidationReportFile() const { return Load(m_fCapValPrinterInLogFileName); }
  void SetIncludePrinterNameInCapValidationReportFile(bool f) { Store(m_fCapValPrinterInLogFileName, f); }
  bool IsOverwriteOfCapValidationReportFileAllowed() const { return Load(m_fCapValAllowLogFileOverwrite); }
  void SetOverwriteOfCapValidationReportFileAllowed(bool f) { Store(m_fCapValAllowLogFileOverwrite, f); }
  bool IsSendCapValidationReportToFile() const { return Load(m_fCapValWriteReportToLogFile); }
  void SetSendCapValidationReportToFile(bool f) { Store(m_fCapValWriteReportToLogFile, f); }
  CXString GetCapabilitiesValidationReportFileName() const;
  void SetCapabilitiesValidationReportFileName(const CXString& krcs);
  bool IsSendDefaultSettingsCapValidationReportToFile() const { return Load(m_fCapValDefWriteReportToLogFile); }
  void SetSendDefaultSettingsCapValidationReportToFile(bool f) { Store(m_fCapValDefWriteReportToLogFile, f); }
  CXString GetDefaultSettingsCapabilitiesValidationReportFileName() const;
  void SetDefaultSettingsCapabilitiesValidationReportFileName(const CXString& krcs);
  bool IsConstraintProblemAlertOn() const { return Load(m_fReportPossibleConstraintProblems); }
  void SetConstraintProblemSummaryLogging(bool f) { Store(m_fReportPossibleConstraintProblems, f); }

 private:
  void Construct(const CXString& krcsKeyName, const CXString& krcsCommandLine, bool fBypassPortMonitor = false);
  void ReadDeferred();
  void SetDefaults();
  void RegisterValues();
  void WriteMissingValues();
  void BeginOrContinueDriverSession();
  void WriteSessionTimes(bool fEndOfProcess);
  bool IsMeasuring() const { return Load(m_fMessagesEnabled) || Load(m_fXMsgMessagesEnabled) || Load(m_fPerfMeasureEnabled); }
  // The flags and numbers are read by every message site while the updater
  // or a test sets them: each is one word, loaded and stored whole.
  template <class T>
  static T Load(const T& kr) { return __atomic_load_n(&kr, __ATOMIC_RELAXED); }
  template <class T, class U>
  static void Store(T& r, U u) { __atomic_store_n(&r, static_cast<T>(u), __ATOMIC_RELAXED); }
  // True on the main thread of the process-wide configuration.
  static bool IsProcessMainThread();
  static DebugMessageCategories ParseCategoryString(const CXString& krcsList);
  CXString CopyText(const CXString& krcsField) const;
  void StoreText(CXString& rcsField, const CXString& krcsValue);
  // The per-level lists: level 0 is bound to its registry value, deeper
  // levels follow in the vectors. Only the main thread changes them, under
  // m_oLevelResource, which readers on other threads take too.
  LONGLONG& LastOperationTimeAt(LONG lLevel);
  LONGLONG& AccountedForTimeAt(LONG lLevel);
  void ResizeOperationLevels(LONG cLevels);
  LONG LevelCount() const { return static_cast<LONG>(m_vllDeeperLastOperationTimes.size()) + 1; }

  // The read at first use: its state, the key name and command line it
  // reads with, and the lock a second thread waits on.
  static constexpr int kRead = 0, kToRead = 1, kReading = 2;
  int m_iReadAtFirstUse;
  CXString m_csDeferredKeyName;
  CXString m_csDeferredCommandLine;
  CriticalResource m_oReadResource;
  void (*m_pfnAfterRead)() = nullptr;

  DWORD m_dwMainThreadId;
  std::vector<LONGLONG> m_vllDeeperLastOperationTimes;
  std::vector<LONGLONG> m_vllDeeperAccountedForTimes;
  std::vector<bool> m_vfAlreadyWarned;  // one per level, level 0 first
  ULONGLONG m_ui64AllowedCategories;
  std::unique_ptr<RegistryKey> m_apoConfigurationKeyForReading;
  std::unique_ptr<RegistryKey> m_apoConfigurationKeyForWriting;
  CXString m_csKeyErrorText;
  std::unique_ptr<RegistryMultiValueOperations> m_apoValueList;
  PerformanceScopes* m_poPerformanceScopes;
  mutable CriticalResource m_oTextResource;  // the text fields
  mutable CriticalResource m_oLevelResource;  // the per-level lists

  // The values, in the order of the table.
  LONGLONG m_llPerfSessionStartTime64;
  LONGLONG m_llPerfSessionStartTimeBeforeUtilitiesDll64;
  LONGLONG m_llPerfSessionStartTimeBeforeUtilitiesDllAsSystemTime64;
  LONGLONG m_llPerfLastOperationTime64;  // level 0 of the last-operation list
  LONGLONG m_llPerfAccountedForTime64;   // level 0 of the accounted-for list
  bool m_fMessagesEnabled;
  bool m_fXMsgMessagesEnabled;
  bool m_fPerfMeasureEnabled;
  bool m_fPerfShowXTimingOutput;
  bool m_fPerfShowReport;
  bool m_fPerfWriteReportToFile;
  CXString m_csPerfReportFileName;
  LONG m_lPerfMaxLevelInOutput;
  LONG m_lPerfMinMicroSecondsToDisplayInOutput;
  LONG m_lPerfMaxMicroSecondsToOmitFromOutput;
  LONG m_lPerfMaxLevelInReport;
  LONG m_lPerfMinMicroSecondsToDisplayInReport;
  LONG m_lPerfMaxMicroSecondsToOmitFromReport;
  bool m_fPerfShowDurationOfZero;
  LONG m_lPerfSessionTimeOut;
  LONG m_lPerfGapSinceLastOpWithoutWarning;
  LONG m_lPerfUnaccountedForTimeInSubLevelWithoutWarning;
  bool m_fPerfShowStartScopeMsg;
  bool m_fPerfIndentMsgsByLevel;
  bool m_fDataModelInitMessagesEnabled;
  bool m_fTracingEnabled;
  bool m_fShowMsgBoxOnThrow;
  bool m_fMaintainSIDWCDescription;
  bool m_fAlwaysReadConfig;
  LONG m_lSeverityLevelFilter;
  LONG m_lWhichOutputOrder;
  LONG m_lMaxMessageWidth;
  bool m_fShowFileName;
  LONG m_lMinFilenameWidth;
  LONG m_lMaxFilenameWidth;
  bool m_fShowLineNumber;
  bool m_fShowMethod;
  LONG m_lMinMethodWidth;
  LONG m_lMaxMethodWidth;
  bool m_fShowDate;
  bool m_fShowTime;
  bool m_fTimeWithHundredthsOfSecond;
  bool m_fShowProcessId;
  bool m_fShowProcessName;
  bool m_fShowModule;
  bool m_fShowCategories;
  bool m_fBeepOnError;
  bool m_fHighLightErrors;
  bool m_fUseOutputDebugString;
  bool m_fUseLogFile;
  CXString m_csLogFileName;
  bool m_fUseMessageBox;
  bool m_fUseXDebugPad;
  bool m_fAllCategoriesRequired;
  CXString m_csIncludedMsgCategories;
  CXString m_csExcludedMsgCategories;
  bool m_fShowContext;
  bool m_fShowComputerName;
  bool m_fCapValEnableValidation;
  bool m_fCapValShowMessageBox;
  bool m_fCapValIncludeReportInMessageBox;
  bool m_fCapValPrinterInLogFileName;
  bool m_fCapValAllowLogFileOverwrite;
  bool m_fCapValWriteReportToLogFile;
  CXString m_csCapValReportLogFileName;
  bool m_fCapValDefWriteReportToLogFile;
  CXString m_csCapValDefReportLogFileName;
  bool m_fReportPossibleConstraintProblems;

  // Session state.
  mutable bool m_fNewPerformanceSession;
  mutable LONGLONG m_llPreviousSessionDuration;
};
