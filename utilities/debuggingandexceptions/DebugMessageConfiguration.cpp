/*
 * Holds the debug message and performance settings of a process, loaded from a registry key, and
 * tracks the performance session that can span several processes. One table of values drives the
 * defaults, the registration of fields and the type checks. Construct opens the key, reads it,
 * writes what is missing and then begins or continues a session; a deferred object does the same
 * later, in ReadDeferred. Texts are guarded by one lock and the per-level operation times by
 * another. The destructor stores the session times, from which the next process decides whether to
 * continue.
 */
#include "DebugMessageConfiguration.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

#include "DebugMessageCategoryHelper.h"
#include "DebugMessageManager.h"
#include "DebugOutput.h"
#include "ExceptionClasses.h"
#include "HKeyRegistry.h"
#include "OrdanAssert.h"
#include "OrdanDebugMessage.h"
#include "OrdanException.h"
#include "OwnedCriticalResource.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PerformanceSessionDataType.h"
#include "PlatformProcess.h"
#include "PlatformThreads.h"
#include "PlatformTime.h"
#include "Registry.h"
#include "RegistryDataMap.h"
#include "RegistryKey.h"
#include "RegistryMultiValueOperations.h"
#include "TimingCounter.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace {

constexpr WCHAR kszThisFile[] = u"utilities/debuggingandexceptions/DebugMessageConfiguration";

// Registry type of each kind of field, to check the table against the fields.
template <class T>
struct RegistryTypeOfField;
// The general template has no definition, so a table row whose field is of a type without a
// specialization does not compile.
template <>
struct RegistryTypeOfField<bool> {
  static constexpr DWORD value = REG_BINARY;
};
template <>
struct RegistryTypeOfField<LONG> {
  static constexpr DWORD value = REG_DWORD;
};
template <>
struct RegistryTypeOfField<LONGLONG> {
  static constexpr DWORD value = REG_QWORD;
};
template <>
struct RegistryTypeOfField<CXString> {
  static constexpr DWORD value = REG_SZ;
};

// Each table row carries a numeric and a text default, and the type of the field picks the
// overload that uses the right one. A bool takes any non-zero number as true; a CXString ignores
// the number.
void SetDefault(bool& rf, long long llDefault, LPCWSTR) { rf = llDefault != 0; }
void SetDefault(LONG& rl, long long llDefault, LPCWSTR) { rl = static_cast<LONG>(llDefault); }
void SetDefault(LONGLONG& rll, long long llDefault, LPCWSTR) { rll = llDefault; }
void SetDefault(CXString& rcs, long long, LPCWSTR pszDefault) { rcs = pszDefault; }

// The list is given the address of the field, so a later read can update the field in place. The
// field therefore has to stay where it is for as long as the list is used.
void AddValue(RegistryMultiValueOperations& roList, LPCWSTR pszName, bool* pf) {
  roList.AddBooleanValueToOperateOn(CXString(pszName), pf);
}
void AddValue(RegistryMultiValueOperations& roList, LPCWSTR pszName, LONG* pl) {
  roList.AddLongValueToOperateOn(CXString(pszName), pl);
}
void AddValue(RegistryMultiValueOperations& roList, LPCWSTR pszName, LONGLONG* pll) {
  roList.AddLong64ValueToOperateOn(CXString(pszName), pll);
}
void AddValue(RegistryMultiValueOperations& roList, LPCWSTR pszName, CXString* pcs) {
  roList.AddStringValueToOperateOn(CXString(pszName), pcs);
}

// Every row of the table expands to +1, so three rows would give 0 +1 +1 +1 = 3. Adding or
// removing a row without changing kValueCount stops the build at the assertion below.
constexpr size_t kTableRows = 0
#define ORDAN_DEBUG_CONFIG_VALUE(Name, RegType, Default, TextDefault, Field) +1
#include "DebugMessageConfigurationValues.inc"
#undef ORDAN_DEBUG_CONFIG_VALUE
    ;
static_assert(kTableRows == DebugMessageConfiguration::kValueCount, "the table holds every value of the key");

// Raises the manager's disable count on the process's main thread for the
// lifetime of the object, so that the registry code writes no messages while
// the configuration is half read or half written.
class SuppressMessagesOnMainThread {
 public:
  SuppressMessagesOnMainThread() { GetDebugMessageManager().IncrementDisableCount(); }
  ~SuppressMessagesOnMainThread() { GetDebugMessageManager().DecrementDisableCount(); }
  SuppressMessagesOnMainThread(const SuppressMessagesOnMainThread&) = delete;
  SuppressMessagesOnMainThread& operator=(const SuppressMessagesOnMainThread&) = delete;
};

// Zero stands for "no time" and gives an all-zero SYSTEMTIME; converted as it is, it would become
// a valid date in 1601. A failed conversion gives the same all-zero result, so callers have one
// case to test.
SYSTEMTIME SystemTimeOfFileTimeValue(ULONGLONG ui64FileTime) {
  SYSTEMTIME st = {};
  if (ui64FileTime != 0) {
    const FILETIME ft = plat::Int64ToFileTime(static_cast<int64_t>(ui64FileTime));
    if (!FileTimeToSystemTime(&ft, &st)) st = SYSTEMTIME{};
  }
  return st;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

DebugMessageConfiguration::DebugMessageConfiguration(const CXString& krcsKeyName)
    : DebugMessageConfiguration(krcsKeyName, GetProcessCommandLine(), &GetUtilsDllPerformanceScopes()) {}

// Touches no registry key: it sets the defaults, allows every category and keeps the key name and
// command line for ReadDeferred. The main thread is recorded here, so it is the thread that
// creates the object and not the one that first needs the values.
DebugMessageConfiguration::DebugMessageConfiguration(const CXString& krcsKeyName, ReadAtFirstUseTag)
    : m_iReadAtFirstUse(kToRead),
      m_csDeferredKeyName(krcsKeyName),
      m_csDeferredCommandLine(GetProcessCommandLine()),
      m_dwMainThreadId(GetCurrentThreadId()),
      m_ui64AllowedCategories(DebugMessageCategories::kAllMask),
      m_csKeyErrorText(u"Not initialized"),
      m_apoValueList(new RegistryMultiValueOperations),
      m_poPerformanceScopes(&GetUtilsDllPerformanceScopes()),
      m_fNewPerformanceSession(false),
      m_llPreviousSessionDuration(0) {
  SetDefaults();
}

void DebugMessageConfiguration::ReadDeferred() {
  OwnedCriticalResource oHeld(m_oReadResource);
  // Tested under the lock, because several threads may arrive while the state is still kToRead.
  // The first one does the read; those that waited find kRead and leave.
  if (__atomic_load_n(&m_iReadAtFirstUse, __ATOMIC_ACQUIRE) != kToRead) return;
  __atomic_store_n(&m_iReadAtFirstUse, kReading, __ATOMIC_RELAXED);
  // Read directly, as when the process's configuration was read as toolbase
  // loaded: the port monitor's channel, whose statics are made later,
  // goes before the configuration's keys close at the process's end.
  Construct(m_csDeferredKeyName, m_csDeferredCommandLine, true);
  // The performance set's request is read with it: the report at the
  // library's unload asks for it, when the store may be gone.
  if (m_poPerformanceScopes != nullptr) static_cast<void>(m_poPerformanceScopes->IsPerformanceLoggingRequested());
  // Published last, with release order: a thread that sees kRead through an acquire load also sees
  // all the fields written by Construct.
  __atomic_store_n(&m_iReadAtFirstUse, kRead, __ATOMIC_RELEASE);
  // The pointer is cleared before the call, so a registered function runs once. It runs with the
  // read lock still held, but with the state already kRead.
  if (void (*const kpfn)() = std::exchange(m_pfnAfterRead, nullptr); kpfn != nullptr) kpfn();
}

void DebugMessageConfiguration::AfterRead(void (*pfnAfterRead)()) {
  {
    // The test and the store share the lock that ReadDeferred holds, so the read cannot finish
    // between them and miss the function. There is one slot: a second function registered before
    // the read replaces the first.
    OwnedCriticalResource oHeld(m_oReadResource);
    if (!IsRead()) {
      m_pfnAfterRead = pfnAfterRead;
      return;
    }
  }
  // The read is already done, so the function is called at once, on the caller's thread and after
  // the lock is released.
  pfnAfterRead();
}

DebugMessageConfiguration::DebugMessageConfiguration(const CXString& krcsKeyName, const CXString& krcsCommandLine,
                                                     PerformanceScopes* poPerformanceScopes)
    : m_iReadAtFirstUse(kRead),
      m_dwMainThreadId(GetCurrentThreadId()),
      m_ui64AllowedCategories(DebugMessageCategories::kAllMask),
      m_csKeyErrorText(u"Not initialized"),
      m_apoValueList(new RegistryMultiValueOperations),
      m_poPerformanceScopes(poPerformanceScopes),
      m_fNewPerformanceSession(false),
      m_llPreviousSessionDuration(0) {
  // Defaults come first because Construct catches its own failures: if the key can't be opened or
  // read, the object still holds usable values.
  SetDefaults();
  Construct(krcsKeyName, krcsCommandLine);
}

void DebugMessageConfiguration::SetDefaults() {
#define ORDAN_DEBUG_CONFIG_VALUE(Name, RegType, Default, TextDefault, Field) SetDefault(Field, Default, TextDefault);
#include "DebugMessageConfigurationValues.inc"
#undef ORDAN_DEBUG_CONFIG_VALUE
}

void DebugMessageConfiguration::RegisterValues() {
#define ORDAN_DEBUG_CONFIG_VALUE(Name, RegType, Default, TextDefault, Field)              \
  static_assert(RegistryTypeOfField<decltype(Field)>::value == (RegType), "field type"); \
  AddValue(*m_apoValueList, Name, &Field);
#include "DebugMessageConfigurationValues.inc"
#undef ORDAN_DEBUG_CONFIG_VALUE
}

void DebugMessageConfiguration::Construct(const CXString& krcsKeyName, const CXString& krcsCommandLine,
                                          bool fBypassPortMonitor) {
  try {
    RegistryKey oParent(Hkey_Local_Machine_Ordan, false, fBypassPortMonitor);
    CXString csDiscarded;
    // The key is opened twice, so that a process without write access can still read its settings.
    // The error text of this first opening is dropped; the text kept for GetKeyErrorText is that
    // of the opening for writing.
    m_apoConfigurationKeyForReading = RegistryKey::CreateRegistryKey(oParent, krcsKeyName, KEY_READ, csDiscarded, false);
    CXString csKeyErrorText;
    m_apoConfigurationKeyForWriting =
        RegistryKey::CreateRegistryKey(oParent, krcsKeyName, KEY_ALL_ACCESS, csKeyErrorText, false);
    StoreText(m_csKeyErrorText, csKeyErrorText);

    ResizeOperationLevels(1);
    // The fields have to be registered before the read: with an empty list
    // GetLatestConfigurationInformation returns true without reading, and the missing values would
    // not be written either.
    RegisterValues();
    // Every process but the first finds every value written: one read of
    // them all, not a look-up of each before it (68 at each start).
    if (!GetLatestConfigurationInformation(false) && m_apoConfigurationKeyForWriting) {
      // A store that takes no more (its disk full) leaves this process the
      // values it holds and the defaults: a later process writes the rest.
      bool fWritten = true;
      try {
        WriteMissingValues();
      } catch (const ExceptionRegistryRequest&) {
        fWritten = false;
      }
      // The values have just been written, so this second read is expected to find them all, and
      // here a registry error is raised instead of being returned as false.
      if (fWritten) GetLatestConfigurationInformation(true);
    }

    // WMI provider hosts load the driver to answer queries; they never get
    // the debug output.
    if (GetExecutableNameFromCommandLine(krcsCommandLine.GetLpcwstr(), 47).Compare(u"wmiprvse") == 0) {
      // These assignments have to follow the read, which would otherwise set the flags again from
      // the registry. They change the fields of this process and write nothing to the key.
      m_fMessagesEnabled = false;
      m_fXMsgMessagesEnabled = false;
      m_fPerfMeasureEnabled = false;
      m_fPerfShowXTimingOutput = false;
      m_fPerfShowReport = false;
    }
    if (IsMeasuring()) BeginOrContinueDriverSession();
  } catch (const std::bad_alloc&) {
    // The text of bad_alloc::what() differs between standard libraries; an exception with a fixed
    // text keeps the displayed message the same everywhere.
    const std::runtime_error oBadAllocation("bad allocation");
    OrdanException::DisplayExceptionMessage(false, false, &oBadAllocation, CXString(kszThisFile), __LINE__,
                                            CXString(u"DebugMessageConfiguration::DebugMessageConfiguration"),
                                            &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), nullptr,
                                            CXString(), CXString());
  } catch (const std::exception& e) {
    OrdanException::DisplayExceptionMessage(false, false, &e, CXString(kszThisFile), __LINE__,
                                            CXString(u"DebugMessageConfiguration::DebugMessageConfiguration"),
                                            &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), nullptr,
                                            CXString(), CXString());
  } catch (...) {
    OrdanException::DisplayExceptionMessage(false, false, nullptr, CXString(kszThisFile), __LINE__,
                                            CXString(u"DebugMessageConfiguration::DebugMessageConfiguration"),
                                            &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), nullptr,
                                            CXString(), CXString());
  }
}

DebugMessageConfiguration::~DebugMessageConfiguration() {
  // An exception that leaves a destructor ends the program, so a registry failure during the last
  // write has to stop here.
  try {
    WriteSessionTimes(true);
  } catch (...) {
    // The process is going away; the next one starts a new session.
  }
}

// Stores what BeginOrContinueDriverSession needs in the next process: the start of the session and
// the time of its last operation, with the accounted time. Only level 0 is kept; deeper levels end
// with the process. The early start values are written as zero, since they serve one process only.
void DebugMessageConfiguration::WriteSessionTimes(bool) {
  if (!m_apoConfigurationKeyForWriting || !IsMeasuring()) return;
  RegistryKey& roKey = *m_apoConfigurationKeyForWriting;
  roKey.SetLong64Value(CXString(u"PerfSessionStartTime64"), m_llPerfSessionStartTime64);
  roKey.SetLong64Value(CXString(u"PerfSessionStartTimeBeforeUtilitiesDll64"), 0);
  roKey.SetLong64Value(CXString(u"PerfSessionStartTimeBeforeUtilitiesDllAsSystemTime64"), 0);
  roKey.SetLong64Value(CXString(u"PerfLastOperationTime64"), Load(m_llPerfLastOperationTime64));
  roKey.SetLong64Value(CXString(u"PerfAccountedForTime64"), Load(m_llPerfAccountedForTime64));
}

// ---------------------------------------------------------------------------
// Reading and writing the key

void DebugMessageConfiguration::WriteMissingValues() {
  RegistryKey& roKey = *m_apoConfigurationKeyForWriting;
  OwnedCriticalResource oTextLock(m_oTextResource);
  for (RegistryDataMap* poMap : m_apoValueList->m_vpoDataMaps) {
    // A value that exists is left alone, so settings changed by a user survive. A missing one gets
    // the present content of its field, which is the default unless a read has filled it. The text
    // lock is held because the maps read the text fields directly.
    if (!roKey.DoesValueExist(poMap->GetValueName())) poMap->UpdateRegistryValueFromDataReference(roKey);
  }
}

bool DebugMessageConfiguration::GetLatestConfigurationInformation(bool fRaiseRegistryErrors) {
  SuppressMessagesOnMainThread oSuppress;
  // Whatever the read gives, the allowed categories follow the lists.
  struct RecomputeOnExit {
    DebugMessageConfiguration* p;
    // Runs on every return path. Being declared after oSuppress, this object is destroyed before
    // it, so messages are still suppressed during the recomputation. The text lock below sits in
    // an inner block and is already released when the recomputation takes it again.
    ~RecomputeOnExit() { p->RecomputeAllowedMessageCategories(); }
  } oRecompute{this};

  if (!m_apoConfigurationKeyForReading) return false;
  RegistryMultiValueOperations& roList = *m_apoValueList;
  if (roList.m_vpoDataMaps.empty()) return true;
  const bool fRead =
      m_apoConfigurationKeyForReading->QueryMultipleValues(roList.m_vValueEntries, roList.m_oValueBuffer,
                                                           fRaiseRegistryErrors);
  // Fields are updated only after the whole read has succeeded, so a failed read leaves the
  // earlier values or defaults together instead of a mixture.
  if (fRead && roList.m_oValueBuffer.getDword() != 0) {
    OwnedCriticalResource oTextLock(m_oTextResource);
    for (RegistryDataMap* poMap : roList.m_vpoDataMaps) poMap->UpdateDataReferenceFromRegistryValue();
  }
  return fRead;
}

void DebugMessageConfiguration::SaveConfigurationInformation() {
  // Checked before messages are suppressed, so that the report is seen.
  X_VERIFY((0 != m_apoConfigurationKeyForWriting.get()),
           u"Can't write to the registry. The key doesn't exist. Error: %s", GetKeyErrorText().GetLpcwstr());
  // Tested separately from the verification above, so that the loop cannot reach a null key
  // whatever the verification does.
  if (!m_apoConfigurationKeyForWriting) return;
  SuppressMessagesOnMainThread oSuppress;
  OwnedCriticalResource oTextLock(m_oTextResource);
  for (RegistryDataMap* poMap : m_apoValueList->m_vpoDataMaps)
    poMap->UpdateRegistryValueFromDataReference(*m_apoConfigurationKeyForWriting);
}

DebugMessageCategories DebugMessageConfiguration::ParseCategoryString(const CXString& krcsList) {
  return DebugMessageCategoryHelper::ParseCategoryList(krcsList);
}

void DebugMessageConfiguration::RecomputeAllowedMessageCategories() {
  CXString csIncluded;
  CXString csExcluded;
  {
    OwnedCriticalResource oTextLock(m_oTextResource);
    csIncluded = m_csIncludedMsgCategories;
    csExcluded = m_csExcludedMsgCategories;
  }
  const ULONGLONG ui64Allowed =
      ParseCategoryString(csIncluded).GetMask() & ~ParseCategoryString(csExcluded).GetMask();
  // The mask is worked out in a local and stored in one step, so a thread that checks a message
  // meanwhile sees the old set or the new one, never a partial set. Included bits 15 with excluded
  // bits 4 store 11.
  __atomic_store_n(&m_ui64AllowedCategories, ui64Allowed, __ATOMIC_RELAXED);
}

// ---------------------------------------------------------------------------
// The process

CXString DebugMessageConfiguration::GetExecutableNameFromCommandLine(LPCWSTR pszCommandLine, int cchMax) {
  if (pszCommandLine == nullptr || cchMax <= 0) return CXString();
  LPCWSTR pszStart = pszCommandLine;
  for (LPCWSTR p = pszCommandLine; *p != 0; ++p) {
    // Moves the start past each backslash, so the last one decides and spaces in folder names do
    // no harm: "C:\Program Files\Tools\wmiprvse.exe" leaves "wmiprvse.exe". Text without a
    // backslash is taken from its beginning.
    if (*p == u'\\') pszStart = p + 1;
  }
  int cch = 0;
  // The name ends at the first dot, space or quote, or after cchMax characters: "wmiprvse.exe"
  // gives "wmiprvse", and "my.tool.exe" gives "my".
  while (cch < cchMax && pszStart[cch] != 0 && pszStart[cch] != u'.' && pszStart[cch] != u' ' &&
         pszStart[cch] != u'"')
    ++cch;
  return CXString(pszStart, cch);
}

CXString DebugMessageConfiguration::GetProcessCommandLine() {
  // The command line starts with the executable's path, which is all that
  // the configuration and the line layout look at.
  // Most paths fit a room on the stack: no 64 KB block is taken and kept.
  constexpr DWORD kcchRoom = 1024;
  WCHAR szRoom[kcchRoom];
  const DWORD kcchInRoom = GetModuleFileNameW(nullptr, szRoom, kcchRoom);
  // GetModuleFileNameW returns the full buffer size when it has to cut the path, so only a smaller
  // result is a complete one. A failure returns 0 and gives an empty string.
  if (kcchInRoom < kcchRoom) return CXString(szRoom, static_cast<int>(kcchInRoom));
  constexpr DWORD kcchPath = 32768;
  CXString csPath;
  LPWSTR pszBuffer = csPath.GetBuffer(static_cast<int>(kcchPath));
  const DWORD cch = GetModuleFileNameW(nullptr, pszBuffer, kcchPath);
  // Sets the length of the string after the direct write into its buffer. A path cut even at this
  // size is dropped, because its end, which holds the executable's name, would be missing.
  csPath.ReleaseBuffer(cch < kcchPath ? static_cast<int>(cch) : 0);
  return csPath;
}

bool DebugMessageConfiguration::IsMainThread() const { return GetCurrentThreadId() == Load(m_dwMainThreadId); }

// Asks the manager, so it needs no configuration object; IsMainThread above compares with the
// thread id held by its own object.
bool DebugMessageConfiguration::IsProcessMainThread() { return GetDebugMessageManager().IsMainThread(); }

// ---------------------------------------------------------------------------
// Texts

CXString DebugMessageConfiguration::CopyText(const CXString& krcsField) const {
  OwnedCriticalResource oTextLock(m_oTextResource);
  // A copy of its own: no reference to the field's buffer outlives the lock.
  return CXString(krcsField.GetLpcwstr(), krcsField.GetLength());
}

void DebugMessageConfiguration::StoreText(CXString& rcsField, const CXString& krcsValue) {
  // Built from the characters before the lock is taken: the field shares no buffer with the
  // caller's string, and the lock covers just the assignment.
  const CXString csCopy(krcsValue.GetLpcwstr(), krcsValue.GetLength());
  OwnedCriticalResource oTextLock(m_oTextResource);
  rcsField = csCopy;
}

CXString DebugMessageConfiguration::GetKeyErrorText() const { return CopyText(m_csKeyErrorText); }
CXString DebugMessageConfiguration::GetPerformanceReportFileName() const { return CopyText(m_csPerfReportFileName); }
void DebugMessageConfiguration::SetPerformanceReportFileName(const CXString& krcs) {
  StoreText(m_csPerfReportFileName, krcs);
}
CXString DebugMessageConfiguration::GetLogFileName() const { return CopyText(m_csLogFileName); }
void DebugMessageConfiguration::SetLogFileName(const CXString& krcs) { StoreText(m_csLogFileName, krcs); }
CXString DebugMessageConfiguration::GetIncludedMsgCategories() const { return CopyText(m_csIncludedMsgCategories); }
void DebugMessageConfiguration::SetIncludedMsgCategories(const CXString& krcs) {
  // Stores the list only. The mask of allowed categories stays as it is until
  // RecomputeAllowedMessageCategories runs.
  StoreText(m_csIncludedMsgCategories, krcs);
}
CXString DebugMessageConfiguration::GetCapabilitiesValidationReportFileName() const {
  return CopyText(m_csCapValReportLogFileName);
}
void DebugMessageConfiguration::SetCapabilitiesValidationReportFileName(const CXString& krcs) {
  StoreText(m_csCapValReportLogFileName, krcs);
}
CXString DebugMessageConfiguration::GetDefaultSettingsCapabilitiesValidationReportFileName() const {
  return CopyText(m_csCapValDefReportLogFileName);
}
void DebugMessageConfiguration::SetDefaultSettingsCapabilitiesValidationReportFileName(const CXString& krcs) {
  StoreText(m_csCapValDefReportLogFileName, krcs);
}

// ---------------------------------------------------------------------------
// Per-level operation times

LONGLONG& DebugMessageConfiguration::LastOperationTimeAt(LONG lLevel) {
  // Level 0 lives in the field tied to the registry, deeper levels in a vector shifted by one:
  // level 3 is at index 2. There is no range check, so the caller has to hold the level lock and
  // make sure the level exists. The reference is good only until the next resize.
  return lLevel == 0 ? m_llPerfLastOperationTime64 : m_vllDeeperLastOperationTimes[static_cast<size_t>(lLevel) - 1];
}

LONGLONG& DebugMessageConfiguration::AccountedForTimeAt(LONG lLevel) {
  return lLevel == 0 ? m_llPerfAccountedForTime64 : m_vllDeeperAccountedForTimes[static_cast<size_t>(lLevel) - 1];
}

void DebugMessageConfiguration::ResizeOperationLevels(LONG cLevels) {
  // Level 0 always exists, so fewer than one level is treated as one. Three levels give two
  // entries in each vector of deeper times and three warning flags. Shrinking forgets the deeper
  // levels, and growing again starts them at zero.
  if (cLevels < 1) cLevels = 1;
  const size_t cDeeper = static_cast<size_t>(cLevels) - 1;
  m_vllDeeperLastOperationTimes.resize(cDeeper, 0);
  m_vllDeeperAccountedForTimes.resize(cDeeper, 0);
  m_vfAlreadyWarned.resize(static_cast<size_t>(cLevels), false);
}

void DebugMessageConfiguration::SetLastOperationTimeAndAccountedForTime(LONGLONG llLastOperationCount,
                                                                        LONGLONG llAccountedForTicks, LONG lLevel) {
  if (!IsMainThread()) return;
  X_VERIFY((lLevel >= 0), u"lLevel, %ld, is negative", lLevel);
  if (lLevel < 0) return;
  OwnedCriticalResource oLock(m_oLevelResource);
  // Also cuts off everything deeper: recording an operation at level 1 while four levels exist
  // leaves levels 0 and 1. The times of nested operations thus do not leak into the next operation
  // that starts at those levels.
  ResizeOperationLevels(lLevel + 1);
  // Level 0 is also the updater's to store, as its registry value.
  Store(LastOperationTimeAt(lLevel), llLastOperationCount);
  // The time of the last operation is replaced, but the accounted time adds up: 500 ticks already
  // there and 200 new ones give 700.
  Store(AccountedForTimeAt(lLevel), Load(AccountedForTimeAt(lLevel)) + llAccountedForTicks);
  m_vfAlreadyWarned[static_cast<size_t>(lLevel)] = false;
}

LONG DebugMessageConfiguration::GetNumberOfOperationLevels() const {
  OwnedCriticalResource oLock(m_oLevelResource);
  return LevelCount();
}

bool DebugMessageConfiguration::GetMeasuredTimeAtLowerLevels(LONG lLevel, LONGLONG& rllAccountedForTicks) const {
  X_VERIFY((lLevel >= 0), u"lLevel, %ld, is negative", lLevel);
  if (lLevel < 0) return false;
  OwnedCriticalResource oLock(m_oLevelResource);
  // Looks one level down. With three levels, a call for level 1 returns the accounted time of
  // level 2, while a call for level 2 returns false and leaves the output as it was.
  if (lLevel + 1 >= LevelCount()) return false;
  rllAccountedForTicks = Load(const_cast<DebugMessageConfiguration*>(this)->AccountedForTimeAt(lLevel + 1));
  return true;
}

LONGLONG DebugMessageConfiguration::GetTimeOfLastOperationAtLevel(bool& rfAlreadyWarned, int iLevel) const {
  OwnedCriticalResource oLock(m_oLevelResource);
  const LONG cLevels = LevelCount();
  LONG lLevel;
  // -1 asks for the deepest level, which is 2 when there are three. Any other level out of range
  // returns 0 and leaves the caller's flag unchanged.
  if (iLevel == -1) {
    lLevel = cLevels - 1;
  } else if (iLevel >= 0 && iLevel < cLevels) {
    lLevel = iLevel;
  } else {
    return 0;
  }
  const size_t uLevel = static_cast<size_t>(lLevel);
  // The size is checked because ResetPerformanceSessionData clears the vectors of deeper times but
  // not the warning flags, so their lengths can differ.
  rfAlreadyWarned = uLevel < m_vfAlreadyWarned.size() && m_vfAlreadyWarned[uLevel];
  return Load(const_cast<DebugMessageConfiguration*>(this)->LastOperationTimeAt(lLevel));
}

void DebugMessageConfiguration::SetAlreadyWarnedForTickCountOfLastOperationAtLevel(int iLevel) {
  if (!IsMainThread()) return;
  OwnedCriticalResource oLock(m_oLevelResource);
  const LONG cLevels = LevelCount();
  LONG lLevel;
  if (iLevel == -1) {
    lLevel = cLevels - 1;
  } else if (iLevel >= 0 && iLevel < cLevels) {
    lLevel = iLevel;
  } else {
    return;
  }
  if (static_cast<size_t>(lLevel) >= m_vfAlreadyWarned.size()) m_vfAlreadyWarned.resize(static_cast<size_t>(lLevel) + 1, false);
  m_vfAlreadyWarned[static_cast<size_t>(lLevel)] = true;
}

// ---------------------------------------------------------------------------
// Performance sessions

void DebugMessageConfiguration::BeginOrContinueDriverSession() {
  LONGLONG llStart = 0;
  QueryTimingCounter(&llStart);
  // An earlier start recorded before the library was loaded replaces the present count: 900
  // against 1000 gives 900. A recorded count of 5000 lies ahead of the present one, can't belong
  // to this run and is ignored.
  if (m_llPerfSessionStartTimeBeforeUtilitiesDll64 != 0 && m_llPerfSessionStartTimeBeforeUtilitiesDll64 < llStart)
    llStart = m_llPerfSessionStartTimeBeforeUtilitiesDll64;

  SYSTEMTIME stStart;
  GetLocalTime(&stStart);
  const ULONGLONG ui64EarlyTime = static_cast<ULONGLONG>(m_llPerfSessionStartTimeBeforeUtilitiesDllAsSystemTime64);
  if (ui64EarlyTime != 0 && ui64EarlyTime < SystemTimeToFileTimeValue(stStart)) {
    const SYSTEMTIME stEarly = SystemTimeOfFileTimeValue(ui64EarlyTime);
    // The recorded time is used only if it converts; an all-zero result keeps the present local
    // time.
    if (SystemTimeToFileTimeValue(stEarly) != 0) stStart = stEarly;
  }

  // The early start is consumed: the next process must not see it again.
  if (m_apoConfigurationKeyForWriting &&
      (m_llPerfSessionStartTimeBeforeUtilitiesDll64 != 0 || m_llPerfSessionStartTimeBeforeUtilitiesDllAsSystemTime64 != 0)) {
    m_apoConfigurationKeyForWriting->SetLong64Value(CXString(u"PerfSessionStartTimeBeforeUtilitiesDll64"), 0);
    m_apoConfigurationKeyForWriting->SetLong64Value(CXString(u"PerfSessionStartTimeBeforeUtilitiesDllAsSystemTime64"),
                                                    0);
  }

  // A stored start later than the present count can't be compared with it, so that case, like a
  // missing start, goes on to a new session.
  if (m_llPerfSessionStartTime64 != 0 && m_llPerfSessionStartTime64 <= llStart) {
    const double dIdleMilliseconds = TicksToMilliseconds(llStart - Load(m_llPerfLastOperationTime64));
    // An idle time equal to the timeout still continues the session. Under a debugger the session
    // always continues, since a stop at a breakpoint would count as idle time.
    if (dIdleMilliseconds <= static_cast<double>(GetPerfDriverSessionTimeoutMilliseconds()) || IsDebuggerPresent())
      return;
  }
  ResetPerformanceSessionData(llStart, 0, true);
  if (m_poPerformanceScopes != nullptr) {
    // Taken after the reset has returned, because the reset locks the same scopes itself. The new
    // entry was stamped with the present time and now gets the possibly earlier start.
    OwnedCriticalResource oLock(*m_poPerformanceScopes->GetLock());
    if (!m_poPerformanceScopes->m_vpPerformanceSessionEntries.empty())
      m_poPerformanceScopes->m_vpPerformanceSessionEntries.back()->m_stStartTime = stStart;
  }
}

bool DebugMessageConfiguration::ResetPerformanceSessionDataIfTimedOut(LONGLONG llStartCount,
                                                                      const SYSTEMTIME& krstStartTime, LONG lLevel) {
  if (!IsMeasuring()) return false;
  if (m_llPerfSessionStartTime64 != 0 && llStartCount >= m_llPerfSessionStartTime64) {
    // Below level 1 an enclosing operation is still running, so a long gap does not end the
    // session. With no session, or a count before its start, this test is not reached and the
    // reset happens at any level.
    if (lLevel > 1) return false;
    const double dIdleMilliseconds = TicksToMilliseconds(llStartCount - Load(m_llPerfLastOperationTime64));
    if (dIdleMilliseconds <= static_cast<double>(GetPerfDriverSessionTimeoutMilliseconds()) || IsDebuggerPresent())
      return false;
  }
  ResetPerformanceSessionData(llStartCount, lLevel, true);
  if (m_poPerformanceScopes != nullptr) {
    OwnedCriticalResource oLock(*m_poPerformanceScopes->GetLock());
    if (!m_poPerformanceScopes->m_vpPerformanceSessionEntries.empty())
      m_poPerformanceScopes->m_vpPerformanceSessionEntries.back()->m_stStartTime = krstStartTime;
  }
  return true;
}

void DebugMessageConfiguration::ResetPerformanceSessionData(LONGLONG llStartCount, LONG, bool fMakeNewSessionRecord) {
  if (!IsMeasuring()) return;
  PerformanceScopes* poScopes = m_poPerformanceScopes;
  LONGLONG llLatestCount = 0;
  ULONGLONG ui64LatestTime = 0;
  if (poScopes != nullptr) {
    OwnedCriticalResource oLock(*poScopes->GetLock());
    llLatestCount = poScopes->m_llLatestCount;
    ui64LatestTime = poScopes->m_ui64LatestTime;
  }
  // Has to come before the start is overwritten. A start of 1000 and a latest count of 6000 give
  // 5000 ticks. Without a later count the result is zero or negative, and
  // DebugDisplayMsgIfNewPerformanceSession then prints no duration.
  m_llPreviousSessionDuration = llLatestCount - m_llPerfSessionStartTime64;
  m_llPerfSessionStartTime64 = llStartCount;
  {
    OwnedCriticalResource oLock(m_oLevelResource);
    m_vllDeeperLastOperationTimes.clear();
    m_vllDeeperAccountedForTimes.clear();
    // Idle time of the new session counts from its start until a first operation is recorded.
    Store(m_llPerfLastOperationTime64, llStartCount);
    Store(m_llPerfAccountedForTime64, 0);
  }
  m_fNewPerformanceSession = true;
  if (poScopes == nullptr) return;

  {
    OwnedCriticalResource oLock(*poScopes->GetLock());
    if (!poScopes->m_vpPerformanceSessionEntries.empty()) {
      PerformanceSessionDataType* poLast = poScopes->m_vpPerformanceSessionEntries.back();
      poLast->m_llEndCount = llLatestCount;
      poLast->m_llElapsedTicks = m_llPreviousSessionDuration;
      poLast->m_dElapsedMicroseconds = TicksToMicroseconds(m_llPreviousSessionDuration);
      poLast->m_lEndPosition = poScopes->GetScopeCount();
      poLast->m_stEndTime = SystemTimeOfFileTimeValue(ui64LatestTime);
      poLast->m_fSessionEnded = true;
      // A session that gained no scopes, for example one that starts and ends at position 12, is
      // removed. This is the last step of the block because poLast must not be used after it.
      if (poLast->m_lEndPosition == poLast->m_lStartPosition) poScopes->RemoveLastSessionEntry();
    }
  }
  if (fMakeNewSessionRecord) {
    // Added after the old entry is closed; otherwise back() above would return the new session.
    std::unique_ptr<PerformanceSessionDataType> apoSession(new PerformanceSessionDataType);
    apoSession->m_llStartCount = llStartCount;
    GetLocalTime(&apoSession->m_stStartTime);
    poScopes->AddSessionEntry(apoSession);
  }
}

void DebugMessageConfiguration::DebugDisplayMsgIfNewPerformanceSession() const {
  // With a debugger attached the flag stays set, so the banner is still pending for a later call.
  if (!m_fNewPerformanceSession || IsDebuggerPresent()) return;
  DebugMessageManager& roManager = GetDebugMessageManager();
  const DebugMessageCategories oCategories = DebugMessageCategories::perf | DebugMessageCategories::xmsg |
                                             DebugMessageCategories::errinfra | DebugMessageCategories::utildll;
  auto write = [&](const CXString& krcsText) {
    // Tested for every line, because these messages are handed to the manager directly. AddMessage
    // gets both the full category set and the part of it that matched.
    if (!roManager.IsInitialized() || !roManager.IsEnabled() ||
        !roManager.IsPerformanceMeasurementEnabledByConfiguration())
      return;
    DebugMessageCategories oMatched;
    if (!roManager.AllowsMessageWithTheseCategories(oCategories, oMatched)) return;
    roManager.AddMessage(
        true, oCategories, oMatched, true,
        OrdanDebugMessage(krcsText, roManager.IsShowFileName() ? CXString(kszThisFile) : CXString(), __LINE__,
                          roManager.IsShowMethod()
                              ? CXString(u"DebugMessageConfiguration::DebugDisplayMsgIfNewPerformanceSession")
                              : CXString()));
  };
  if (m_llPreviousSessionDuration > 0) {
    write(CXString());
    CXString csPrevious;
    // At 10,000,000 ticks per second, 25,000,000 ticks print as "2500.00ms (2.500sec)".
    csPrevious.Format(u"== Previous Session: %.2fms (%.3fsec)", TicksToMilliseconds(m_llPreviousSessionDuration),
                      static_cast<double>(m_llPreviousSessionDuration) /
                          static_cast<double>(QueryTimingCounterFrequency()));
    write(csPrevious);
  }
  write(CXString(u"=========================================="));
  write(CXString(u"== New Driver Session:                  =="));
  write(CXString());
  // Cleared even if the tests in write let nothing through, so each new session is announced at
  // most once.
  m_fNewPerformanceSession = false;
  m_llPreviousSessionDuration = 0;
}
