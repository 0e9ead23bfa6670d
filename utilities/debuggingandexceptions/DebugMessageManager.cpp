/*
 * Turns admitted debug messages into text lines and sends them to the debug pad, a message box and
 * the log file, as the configuration selects. A caller first asks the category test, which hands
 * back the matched set. AddMessage then formats the line in a stack buffer, records it if a test
 * asked for that, and outputs it without testing the gate again. Timing scopes come in as a start
 * and an end call that share a level counter and the configuration's record of the last operation,
 * and their lines take the same path through AddMessage. The indent, timing and disable counters
 * change on the main thread only, while any thread may read them.
 */
#include "DebugMessageManager.h"

#include <unistd.h>

#include <deque>
#include <mutex>

#include "DebugConfigUpdater.h"
#include "DebugMessageCategoryHelper.h"
#include "DebugOutput.h"
#include "DriverLoadedContext.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "OrdanPerformanceTimer.h"
#include "OwnedCriticalResource.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PlatformThreads.h"
#include "PlatformTime.h"
#include "StringCch.h"
#include "TimingCounter.h"
#include "UtilitiesStaticOrder.h"
#include "WideFormat.h"

// The facility's statics, built in this order after the per-thread storage:
// the facility lock, the performance-scopes lock and set, then the manager,
// whose configuration may open the first performance session in that set.
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEBUG_MESSAGE_FACILITY)
StaticLibCriticalResource DebugMessageManager::m_scDebugMessageFacilityResource;
namespace {
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEBUG_MESSAGE_FACILITY) StaticLibCriticalResource gsoUtilsDllPerfScopesResource;
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEBUG_MESSAGE_FACILITY)
PerformanceScopes goUtilsDllPerformanceScopes(&gsoUtilsDllPerfScopesResource);
}  // namespace
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEBUG_MESSAGE_FACILITY) DebugMessageManager goDbgMsgMgr;

DebugMessageManager& GetDebugMessageManager() { return goDbgMsgMgr; }
PerformanceScopes& GetUtilsDllPerformanceScopes() { return goUtilsDllPerformanceScopes; }
StaticLibCriticalResource& GetUtilsDllPerfScopesCriticalResource() { return gsoUtilsDllPerfScopesResource; }

namespace {

constexpr WCHAR kszManagerFile[] = u"utilities/debuggingandexceptions/DebugMessageManager";
constexpr UINT kuMessageBoxStopTaskModal = 0x2010;  // MB_TASKMODAL | MB_ICONSTOP
constexpr UINT kuMessageBoxStop = 0x10;             // MB_ICONSTOP

// Appends pieces to a line buffer; a piece that does not fit is cut, and
// the line ends there.
class LineBuilder {
 public:
  // The terminator is written at once, so the buffer needs at least one unit; the callers that
  // take a buffer from outside return early on a size of 0.
  LineBuilder(LPWSTR pszBuffer, size_t cchBuffer) : m_psz(pszBuffer), m_cch(cchBuffer), m_cchUsed(0), m_fFull(false) {
    m_psz[0] = 0;
  }

  size_t Length() const { return m_cchUsed; }

  void Append(LPCWSTR pszPiece) {
    if (m_fFull || pszPiece == nullptr) return;
    while (*pszPiece != 0) {
      // One unit stays reserved for the terminator: a buffer of 8 takes at most 7. A piece that
      // fits exactly does not mark the line full; the next unit that finds no room does.
      if (m_cchUsed + 1 >= m_cch) {
        m_fFull = true;
        break;
      }
      m_psz[m_cchUsed++] = *pszPiece++;
    }
    m_psz[m_cchUsed] = 0;
  }

  // A count of 0 or less appends nothing, and the loop stops once the line is full, so a very
  // large indent costs no more than filling the buffer.
  void AppendRepeated(LPCWSTR pszPiece, LONG lCount) {
    for (LONG l = 0; l < lCount && !m_fFull; ++l) Append(pszPiece);
  }

  template <class... A>
  void Format(LPCWSTR pszFormat, const A&... a) {
    if (m_fFull) return;
    // The extra last element keeps the array from having size 0 when no arguments are given; the
    // count passed on leaves it out.
    const plat::FormatArg args[sizeof...(A) + 1] = {plat::FormatArg(a)..., plat::FormatArg()};
    size_t cchWritten = 0;
    const HRESULT hr = plat::FormatWideBounded(m_psz + m_cchUsed, m_cch - m_cchUsed, pszFormat,
                                               plat::FormatArgList{args, sizeof...(A)}, &cchWritten);
    // What was written counts even when the text was cut, so the terminator below lands behind the
    // part that fitted. Only the insufficient-buffer result closes the line to further pieces.
    m_cchUsed += cchWritten;
    if (hr == STRSAFE_E_INSUFFICIENT_BUFFER) m_fFull = true;
    m_psz[m_cchUsed] = 0;
  }

  // After an outside function appended to the text in place.
  void Resynchronise() {
    // Counts the units again, because m_cchUsed knows nothing of text written past this class. The
    // scan stops at the last unit, so even a buffer left without a terminator gets one. A
    // completely filled buffer is marked full here at once, unlike in Append.
    size_t cch = 0;
    while (cch + 1 < m_cch && m_psz[cch] != 0) ++cch;
    m_psz[cch] = 0;
    m_cchUsed = cch;
    if (m_cchUsed + 1 >= m_cch) m_fFull = true;
  }

 private:
  LPWSTR m_psz;
  size_t m_cch;
  size_t m_cchUsed;
  bool m_fFull;
};

// The platform has no computer-name call yet; the host name stands for it.
void GetComputerNameText(WCHAR* pszName, size_t cchName) {
  char szHost[256] = {};
  // The size passed leaves the last byte of the zeroed array alone, so a cut name still ends in 0.
  // A failed call gives an empty name.
  if (gethostname(szHost, sizeof(szHost) - 1) != 0) szHost[0] = 0;
  size_t i = 0;
  // The cast through unsigned char widens without sign extension: byte 0xE9 becomes 0x00E9, where
  // a signed char would give 0xFFE9.
  for (; i + 1 < cchName && szHost[i] != 0; ++i) pszName[i] = static_cast<unsigned char>(szHost[i]);
  pszName[i] = 0;
}

}  // namespace

// The lines kept for tests, with a mutex of their own, so recording a line does not need the
// facility lock. Every access to the deque goes through that mutex.
struct DebugMessageManager::LineRecord {
  std::mutex mutex;
  std::deque<RecordedLine> lines;
};

// ---------------------------------------------------------------------------
// Construction and destruction

DebugMessageManager::DebugMessageManager() : DebugMessageManager(CXString(u"MarrowDebugConfig")) {}

// The log helper gets the address of m_oLogFile, which the class declares earlier; the file is
// therefore built before the helper and destroyed after it. Keep that order when moving members.
DebugMessageManager::DebugMessageManager(const CXString& krcsConfigurationName)
    : m_lInitialized(0),
      m_lDisableCount(0),
      m_lIndentLevel(0),
      m_lTimingLevel(0),
      m_oConfiguration(krcsConfigurationName, DebugMessageConfiguration::kReadAtFirstUse),
      m_oStopEvent(true, CXString()),
      m_oLogHelper(&m_oLogFile),
      m_ulBeepCount(0),
      m_fRecording(false),
      m_apoRecord(new LineRecord) {
  // Set last, so IsInitialized() does not report a manager whose members are still being built. A
  // static manager reads as 0 even before its constructor runs, since static storage starts
  // zeroed.
  __atomic_store_n(&m_lInitialized, 1, __ATOMIC_RELEASE);
}

// The steps depend on each other: the flag drops first so sites that test it stop, then the stop
// event is set, then the updater goes, and the log file closes last.
DebugMessageManager::~DebugMessageManager() {
  __atomic_store_n(&m_lInitialized, 0, __ATOMIC_RELEASE);
  const bool bSetEventRet = m_oStopEvent.Set();
  X_ASSERT_AS(bSetEventRet, "bSetEventRet != 0");
  // The updater's thread uses the configuration and the log helper: it is
  // stopped and joined before either goes.
  m_apoUpdater.reset();
  // The updater has to be gone by now, as it works with the log helper, which points to this file.
  // Leaving its release to the member destructors would come too late, since they run after this
  // body.
  m_oLogFile.Close();
}

StaticLibCriticalResource& DebugMessageManager::GetCriticalResourceRef() { return m_scDebugMessageFacilityResource; }

// The event names count on the first call only; later calls ignore theirs and return the same
// updater. The manager keeps ownership, so the caller must not delete the pointer.
DebugConfigUpdater* DebugMessageManager::StartConfigurationUpdater(LPCWSTR pszChangeEventName,
                                                                   LPCWSTR pszClearLogEventName) {
  // Makes the test and the creation one step; without the lock two callers could both find no
  // updater and each build one.
  OwnedCriticalResource oLock(m_scDebugMessageFacilityResource);
  if (!m_apoUpdater) {
    m_apoUpdater.reset(
        new DebugConfigUpdater(Configuration(), m_oLogHelper, m_oStopEvent, pszChangeEventName, pszClearLogEventName));
  }
  return m_apoUpdater.get();
}

// ---------------------------------------------------------------------------
// The category test and the line

bool DebugMessageManager::AllowsMessageWithTheseCategories(const DebugMessageCategories& kroRequested,
                                                           DebugMessageCategories& roMatched) const {
  DebugMessageCategories oTested = kroRequested;
  // With tracing off, a set containing tracemsg is refused even if it also contains errors, and
  // roMatched is left as the caller passed it.
  if (!Configuration().IsTracingEnabled() && oTested.Intersects(DebugMessageCategories::tracemsg)) return false;
  if (oTested.Intersects(DebugMessageCategories::errors) && Configuration().IsBeepOnError())
    oTested = oTested | DebugMessageCategories::msgbeep;
  roMatched = oTested;
  // With categories A and B requested and only A allowed, the masked set is A: it differs from the
  // tested set, so the message passes only if the configuration does not require all categories.
  // An allowed error passes either way, even when the msgbeep added above is not itself allowed.
  // An empty request equals its masked set and passes.
  const DebugMessageCategories oMasked(oTested.GetMask() & Configuration().GetAllowedMessageCategories().GetMask());
  return oMasked.Intersects(DebugMessageCategories::errors) || oMasked == oTested ||
         (!Configuration().AllCategoriesRequired() && !oMasked.IsEmpty());
}

void DebugMessageManager::AddMessage(bool fPerformanceMessage, const DebugMessageCategories& kroRequested,
                                     const DebugMessageCategories& kroMatched, bool fWithColumns,
                                     const OrdanDebugMessage& kroMessage) {
  // Looks at the matched set, not the requested one, because the category test may have added
  // msgbeep to it.
  if (kroMatched.Intersects(DebugMessageCategories::msgbeep)) m_ulBeepCount.fetch_add(1, std::memory_order_relaxed);
  // The line lives on the stack, 4096 units of 2 bytes or 8 KB for each call, which counts for a
  // thread with a small stack.
  WCHAR szLine[kcchMaxLine];
  BuildDebugMessageOutputString(fPerformanceMessage, kroRequested, fWithColumns, kroMessage, szLine, kcchMaxLine);
  // Recorded before the outputs run and with the requested categories, so an added msgbeep does
  // not show in the record.
  if (m_fRecording) RecordLine(szLine, kroRequested, kroMessage);
  OutputDebugMessageString(fPerformanceMessage, szLine);
}

void DebugMessageManager::BuildDebugMessageOutputString(bool fPerformanceMessage,
                                                        const DebugMessageCategories& kroCategories,
                                                        bool fWithColumns, const OrdanDebugMessage& kroMessage,
                                                        LPWSTR pszBuffer, size_t cchBuffer) {
  if (pszBuffer == nullptr || cchBuffer == 0) return;
  LineBuilder oLine(pszBuffer, cchBuffer);
  const DebugMessageConfiguration& kroConfig = Configuration();
  // Without columns the line is the bare text and a line break: no indentation, no thread mark and
  // no error heading.
  if (!fWithColumns) {
    oLine.Append(kroMessage.GetMessageText().GetLpcwstr());
    oLine.Append(u"\r\n");
    return;
  }

  if (kroConfig.IsShowCategories()) {
    // The helper writes straight into the buffer behind the builder's back. Without the recount
    // that follows, the next piece would overwrite the category names.
    DebugMessageCategoryHelper::AddCategoryStringsToBuffer(kroCategories, pszBuffer, cchBuffer);
    oLine.Resynchronise();
  }
  if (kroConfig.IsShowDate() || kroConfig.IsShowTime()) {
    SYSTEMTIME stNow;
    GetLocalTime(&stNow);
    if (kroConfig.IsShowDate()) oLine.Format(u"%02d/%02d/%02d ", stNow.wMonth, stNow.wDay, stNow.wYear % 100);
    if (kroConfig.IsShowTime()) {
      oLine.Format(u"%2d:%02d:%02d", stNow.wHour, stNow.wMinute, stNow.wSecond);
      if (kroConfig.IsShowTimeWithHundredthsOfSecond()) {
        // The milliseconds are printed whole while performance measurement is on, otherwise cut to
        // hundredths without rounding: 987 ms gives 987 or 98.
        if (kroConfig.IsPerformanceMeasurementEnabled())
          oLine.Format(u":%03d ", stNow.wMilliseconds);
        else
          oLine.Format(u":%02d ", stNow.wMilliseconds / 10);
      } else {
        oLine.Append(u" ");
      }
    }
  }
  if (kroConfig.IsShowComputerName()) {
    WCHAR szName[256];
    // Holds back messages while the name is fetched, so a message site reached from there cannot
    // start another line inside this one. The count is shared: raised on the main thread it
    // silences other threads' sites as well, and on another thread the call changes nothing.
    IncrementDisableCount();
    GetComputerNameText(szName, sizeof(szName) / sizeof(szName[0]));
    DecrementDisableCount();
    oLine.Format(u"%*.*s ", 1, 16, static_cast<LPCWSTR>(szName));
  }
  if (kroConfig.IsShowContext()) {
    IncrementDisableCount();
    const LPCWSTR pszContext = DriverLoadedContext::GetContextNameForDebugSpew();
    DecrementDisableCount();
    oLine.Format(u"%*.*s ", 1, 32, pszContext);
  }
  if (kroConfig.IsShowProcessId() || kroConfig.IsShowProcessName()) {
    WCHAR szProcess[64];
    GetProcessInfoString(szProcess, sizeof(szProcess) / sizeof(szProcess[0]), kroConfig.IsShowProcessId(),
                         kroConfig.IsShowProcessName());
    oLine.Append(szProcess);
  }
  const bool fFile = kroConfig.IsShowFileName();
  const bool fMethod = kroConfig.IsShowMethod();
  const bool fLineNumber = kroConfig.IsShowLineNumber();
  if (fFile) {
    oLine.Format(u"%*.*s", static_cast<int>(kroConfig.GetMinFilenameWidth()),
                 static_cast<int>(kroConfig.GetMaxFilenameWidth()), kroMessage.GetFileName().GetLpcwstr());
  }
  if (fMethod) {
    if (fFile) oLine.Append(u" ");
    oLine.Format(u"%*.*s()", static_cast<int>(kroConfig.GetMinMethodWidth()),
                 static_cast<int>(kroConfig.GetMaxMethodWidth()), kroMessage.GetMethodName().GetLpcwstr());
  }
  const DWORD dwLine = kroMessage.GetLineNumber();
  if ((fFile || fMethod) && fLineNumber) oLine.Append(dwLine != 0 ? u"." : u" ");
  if (fLineNumber) {
    if (dwLine != 0)
      oLine.Format(u"%4u", dwLine);
    else
      oLine.Append(u"    ");
  }
  if (fFile || fMethod || fLineNumber) oLine.Append(u"> ");

  const bool fHighlight = kroConfig.IsHighLightErrors() && kroCategories.Intersects(DebugMessageCategories::errors);
  if (fHighlight) {
    // Measured before the heading goes in, so the message starts in the column it would have had
    // without it. After a prefix of 20 units come the heading, an empty line, 20 spaces and then
    // the text.
    const LONG cchPrefix = static_cast<LONG>(oLine.Length());
    oLine.Append(u"*ERROR*\r\n\r\n");
    oLine.AppendRepeated(u" ", cchPrefix);
  }
  // The level counters belong to the main thread, so lines of other threads carry a mark instead
  // of an indentation. Ordinary lines get four spaces per indent level, performance lines three
  // per timing level: level 3 gives 12 or 9 spaces.
  if (IsMainThread()) {
    if (!fPerformanceMessage)
      oLine.AppendRepeated(u"    ", GetIndentLevel());
    else if (kroConfig.IsIndentPerfMsgsByLevel())
      oLine.AppendRepeated(u"   ", GetTimingLevel());
  } else {
    oLine.Append(u"[2nd Thrd] ");
  }
  oLine.Append(kroMessage.GetMessageText().GetLpcwstr());
  oLine.Append(u"\r\n");
  if (fHighlight) oLine.Append(u"\r\n");
}

void DebugMessageManager::GetProcessInfoString(LPWSTR pszBuffer, size_t cchBuffer, bool fProcessAndThreadId,
                                               bool fProcessName) {
  if (pszBuffer == nullptr || cchBuffer == 0) return;
  LineBuilder oInfo(pszBuffer, cchBuffer);
  // At least four hexadecimal digits each: process 26 prints as 001a, and larger ids simply widen
  // the column.
  if (fProcessAndThreadId) oInfo.Format(u"%04lx:%04lx ", GetCurrentProcessId(), GetCurrentThreadId());
  if (fProcessName) {
    const CXString csName =
        DebugMessageConfiguration::GetExecutableNameFromCommandLine(
            DebugMessageConfiguration::GetProcessCommandLine().GetLpcwstr(), 8);
    // The minimum width is 8 and the maximum is the name's own length, so a short name is padded
    // on the left: "tool" gives "(    tool) ".
    oInfo.Format(u"(%*.*s) ", 8, csName.GetLength(), csName.GetLpcwstr());
  }
}

// ---------------------------------------------------------------------------
// Outputs

void DebugMessageManager::OutputDebugMessageString(bool, LPCWSTR pszLine) {
  // The three outputs are tested separately, so one line can go to several of them or to none.
  if (Configuration().IsUseXDebugPad()) m_oDebugPad.AppendDebugMsg(CXString(pszLine));
  if (Configuration().IsUseMessageBox())
    OrdanUtilities::NoHangDebugMessageBox(nullptr, pszLine, u"Ordan Debug Message", kuMessageBoxStopTaskModal);
  if (Configuration().IsUseLogFile()) WriteToLogFile(pszLine);
}

void DebugMessageManager::WriteToLogFile(LPCWSTR pszLine) {
  char szAnsi[kcchMaxLine];
  // The result counts the terminator: "ok" with its line break gives 5, and 4 bytes are written. A
  // failed conversion is treated as an empty string, so the write is still made, with 0 bytes
  // wanted.
  int cbAnsi = OrdanUtilities::WideCharStrToMultiByteStr(pszLine, szAnsi, sizeof(szAnsi));
  if (cbAnsi <= 0) {
    szAnsi[0] = 0;
    cbAnsi = 1;
  }
  const DWORD cbWanted = static_cast<DWORD>(cbAnsi - 1);  // without the terminator
  DWORD cbWritten = 0;
  const DebugMessageLogFile::WriteResult eResult = m_oLogFile.WriteLine(Configuration(), szAnsi, cbWanted, cbWritten);
  if (eResult == DebugMessageLogFile::WriteResult::Written) return;

  // Read before anything else is called, since building the error text could replace the thread's
  // last error.
  const DWORD dwError = GetLastError();
  CXString csError;
  if (eResult == DebugMessageLogFile::WriteResult::OpenFailed) {
    csError.Format(u"CreateFile(%s) failed in DebugMessageManager::OutputDebugMessageString(). %s",
                   Configuration().GetLogFileName().GetLpcwstr(),
                   OrdanUtilities::FormatLastErrorDisplayString(dwError, true).GetLpcwstr());
  } else {
    csError.Format(
        u"WriteFile() failed in DebugMessageManager::OutputDebugMessageString(). It returned %s and wrote %ld bytes "
        u"(wanted %ld). %s",
        cbWritten != 0 ? u"True" : u"False", cbWritten, cbWanted,
        OrdanUtilities::FormatLastErrorDisplayString(dwError, true).GetLpcwstr());
  }
  // The failure is reported directly and not through AddMessage, which would lead back to the log
  // file that has just failed.
  OutputDebugStringW(csError.GetLpcwstr());
  OrdanUtilities::NoHangDebugMessageBox(nullptr, csError.GetLpcwstr(), u"Debug Message Manager Error",
                                        kuMessageBoxStop);
}

void DebugMessageManager::CloseDebugMessageOutput() { m_oLogFile.Close(); }

// ---------------------------------------------------------------------------
// Counters

namespace {
// Lowers the count by compare and exchange: 3 becomes 2 and 0 stays 0. A plain subtraction would
// let other threads see -1 for a moment, which IsEnabled() would take for a raised disable count.
// A failed exchange reloads l, so the loop retries with the current value.
void DecrementNotBelowZero(std::atomic<LONG>& rlCount) {
  LONG l = rlCount.load(std::memory_order_relaxed);
  while (!rlCount.compare_exchange_weak(l, l > 0 ? l - 1 : 0, std::memory_order_relaxed)) {
  }
}
}  // namespace

void DebugMessageManager::IncrementIndentLevel() {
  if (IsMainThread()) m_lIndentLevel.fetch_add(1, std::memory_order_relaxed);
}

void DebugMessageManager::DecrementIndentLevel() {
  if (IsMainThread()) DecrementNotBelowZero(m_lIndentLevel);
}

void DebugMessageManager::IncrementTimingLevel() {
  if (IsMainThread()) m_lTimingLevel.fetch_add(1, std::memory_order_relaxed);
}

void DebugMessageManager::DecrementTimingLevel() {
  if (!IsMainThread()) return;
  // fetch_sub returns the value before the subtraction: from 1 the level is now 0 and all is well,
  // while from 0 it has become -1 and falls through to the repair and the report.
  if (m_lTimingLevel.fetch_sub(1, std::memory_order_relaxed) > 0) return;
  m_lTimingLevel.store(0, std::memory_order_relaxed);
  // AddMessage does not test the gate, so it is tested here. The level was already put back to 0
  // above, so the repair holds even when the report is suppressed.
  if (!IsInitialized() || !IsEnabled() || !AreMessagesEnabledByConfiguration()) return;
  const DebugMessageCategories oCategories =
      DebugMessageCategories::errors | DebugMessageCategories::utildll | DebugMessageCategories::errinfra;
  DebugMessageCategories oMatched;
  if (!AllowsMessageWithTheseCategories(oCategories, oMatched)) return;
  AddMessage(false, oCategories, oMatched, true,
             OrdanDebugMessage(
                 CXString(u"Attempting to set the timing message indent level below zero! There must "
                          u"be a mismatch of indent macro calls."),
                 IsShowFileName() ? CXString(kszManagerFile) : CXString(), __LINE__,
                 IsShowMethod() ? CXString(u"DebugMessageManager::DecrementTimingLevel") : CXString()));
}

void DebugMessageManager::IncrementDisableCount() {
  if (IsMainThread()) m_lDisableCount.fetch_add(1, std::memory_order_relaxed);
}

void DebugMessageManager::DecrementDisableCount() {
  if (IsMainThread()) DecrementNotBelowZero(m_lDisableCount);
}

// ---------------------------------------------------------------------------
// Timing scopes

namespace {

// The separator between a scope's method and its message.
LPCWSTR MessageSeparator(const CXString& krcsMessage) { return krcsMessage.IsEmpty() ? u"" : u": "; }

}  // namespace

// Starts the timer, warns about unmeasured time before this scope, adds the scope's record and
// writes the start line. The category test is the caller's business: kroSecondCategories goes to
// AddMessage as the matched set.
void DebugMessageManager::NotifyTimingScopeStarted(
    OrdanPerformanceTimer& roTimer, PerformanceScopes& roScopes, PerformanceScopeDataType** ppoRecord,
    const DebugMessageCategory& kroScopeCategory, const DebugMessageCategories& kroCategories,
    const DebugMessageCategories& kroSecondCategories, const CXString& krcsMessage, const CXString& krcsFile,
    DWORD dwLine, const CXString& krcsMethod, LONG lPerformanceEvent, bool fCountsAsLevel, bool fShowStartLine,
    bool fWithColumns) noexcept {
  // Returns before the timer starts and the level rises. The end call makes the same test before
  // it lowers the level, which keeps the pair balanced while the collection's state does not
  // change in between.
  if (!roScopes.IsInitialized()) return;
  try {
    DebugMessageConfiguration& roConfig = Configuration();
    const LONG lLevel = GetTimingLevel();
    // Started ahead of the session and gap checks because both need its start count.
    roTimer.Start();
    const LONGLONG llStart = roTimer.GetStartCount();
    SYSTEMTIME stStart;
    GetLocalTime(&stStart);
    const bool fMainThread = IsMainThread();
    const bool fOutput = roConfig.IsShowPerformanceXTimingOutput();
    auto admit = [&](const CXString& krcsText) {
      AddMessage(true, kroCategories, kroSecondCategories, fWithColumns,
                 OrdanDebugMessage(krcsText, krcsFile, dwLine, krcsMethod));
    };

    double dGapMilliseconds = 0.0;
    bool fGapWarned = false;
    // Under a debugger, time spent stopped would look like unmeasured time, so the checks are
    // skipped and the start line shows a gap of 0 ms.
    if (!IsDebuggerPresent()) {
      if (roConfig.ResetPerformanceSessionDataIfTimedOut(llStart, stStart, lLevel))
        roConfig.DebugDisplayMsgIfNewPerformanceSession();
      if (fMainThread) {
        bool fAlreadyWarned = false;
        const LONGLONG llLastOperation = roConfig.GetTimeOfLastOperationAtLevel(fAlreadyWarned, -1);
        dGapMilliseconds = TicksToMilliseconds(llStart - llLastOperation);
        const DWORD dwThreshold = roConfig.GetPerfGapSinceLastOperationWithoutWarning();
        // With a threshold of 20 ms, a last operation that ended 50 ms before this start brings
        // the warning; a gap of exactly 20 does not. A threshold of 0 turns the warning off, and
        // the mark set below keeps it from being repeated.
        if (fOutput && dwThreshold != 0 && !fAlreadyWarned && dGapMilliseconds > static_cast<double>(dwThreshold)) {
          admit(CXString(u"\r\n\r\n"));
          admit(CXString::FormatString(
              u"**** There are %.2fms of unmeasured time between the end of the last snapshot and the start of this "
              u"snapshot. This is larger than the threshhold, %ldms. There's significant unaccounted for time "
              u"here.\r\n",
              dGapMilliseconds, static_cast<LONG>(dwThreshold)));
          roConfig.SetAlreadyWarnedForTickCountOfLastOperationAtLevel(-1);
          // Forces the start line even if the caller did not ask for one, so that the warning is
          // followed by the scope it belongs to.
          fGapWarned = true;
        }
      }
    }

    if (ppoRecord != nullptr) {
      // Held by a smart pointer until the collection takes it: if copying a name throws, the
      // record is freed and *ppoRecord keeps its old value.
      std::unique_ptr<PerformanceScopeDataType> apoRecord(new PerformanceScopeDataType);
      apoRecord->m_fScopeEnded = false;
      apoRecord->m_stStartTime = stStart;
      apoRecord->m_ui64Categories = kroScopeCategory.GetMask();
      apoRecord->m_strName = std::u16string(krcsMessage.GetLpcwstr(), static_cast<size_t>(krcsMessage.GetLength()));
      apoRecord->m_strFunctionName =
          std::u16string(krcsMethod.GetLpcwstr(), static_cast<size_t>(krcsMethod.GetLength()));
      apoRecord->m_lLineNumber = static_cast<LONG>(dwLine);
      apoRecord->m_lPerformanceEvent = lPerformanceEvent;
      apoRecord->m_lLevel = lLevel;
      apoRecord->m_fLevelKnown = true;
      apoRecord->m_fCountsAsLevel = fCountsAsLevel;
      apoRecord->m_dwThreadId = GetCurrentThreadId();
      apoRecord->m_fMainThread = fMainThread;
      apoRecord->m_llStartCount = llStart;
      *ppoRecord = roScopes.AddScope(apoRecord);
    }

    if ((fShowStartLine || fGapWarned) && fOutput &&
        lLevel <= static_cast<LONG>(roConfig.GetMaxLevelInPerformanceOutput())) {
      admit(CXString::FormatString(u"*PERF L%d* Starting (%.0fms since last snapshot) %s%s%s", lLevel, dGapMilliseconds,
                                   krcsMethod.GetLpcwstr(), MessageSeparator(krcsMessage), krcsMessage.GetLpcwstr()));
    }
    // Raised last, so the start line is indented and numbered at the outer level: an outermost
    // scope is level 0 and one nested in it level 1.
    if (fCountsAsLevel) IncrementTimingLevel();
  } catch (...) {
    // Timing must never break the measured operation.
  }
}

// Expects the timer's end to be set already, as every duration below is read from it. A null
// poRecord means the scope keeps no record; its line and level are handled all the same.
void DebugMessageManager::NotifyTimingScopeEnded(const OrdanPerformanceTimer& kroTimer, PerformanceScopes& roScopes,
                                                 PerformanceScopeDataType* poRecord,
                                                 const DebugMessageCategories& kroCategories,
                                                 const DebugMessageCategories& kroSecondCategories,
                                                 const CXString& krcsMessage, const CXString& krcsFile, DWORD dwLine,
                                                 const CXString& krcsMethod, bool fCountsAsLevel,
                                                 bool fWithColumns) noexcept {
  if (!roScopes.IsInitialized()) return;
  try {
    DebugMessageConfiguration& roConfig = Configuration();
    SYSTEMTIME stEnd;
    GetLocalTime(&stEnd);
    // Lowered before the level is read, so the end line carries the same level as the start line
    // and the nested scopes lie one above it.
    if (fCountsAsLevel) DecrementTimingLevel();
    const LONG lLevel = GetTimingLevel();
    const bool fOutput = roConfig.IsShowPerformanceXTimingOutput();

    const LONGLONG llStart = kroTimer.GetStartCount();
    const LONGLONG llEnd = kroTimer.GetEndCount();
    const double dMilliseconds = kroTimer.GetElapsedMilliseconds();
    const double dMicroseconds = kroTimer.GetElapsedMicroseconds();
    const LONGLONG llTicks = kroTimer.GetElapsedTicks();
    const double dSessionMilliseconds = TicksToMilliseconds(llEnd - roConfig.GetDriverSessionStartTime());
    bool fIgnored = false;
    // Read before this scope stores its own end below. For a scope from 100 to 180 ms, a last
    // operation at 150 gives 30 ms counted back from the end, and one at 70 gives 30 ms counted
    // back from the start.
    const LONGLONG llLastOperation = roConfig.GetTimeOfLastOperationAtLevel(fIgnored, -1);
    // A nested scope that ended inside this one is the last operation.
    const double dSinceLastMilliseconds =
        TicksToMilliseconds(llLastOperation > llStart ? llEnd - llLastOperation : llStart - llLastOperation);

    CXString csLine;
    bool fWriteLine = false;
    // With a maximum level of 2, an omission limit of 500 us and a minimum of 10 us, a level 3
    // scope of 600 us is shown and one of 300 us is not. A scope of 5 us is dropped at any level.
    if (fOutput &&
        (lLevel <= static_cast<LONG>(roConfig.GetMaxLevelInPerformanceOutput()) ||
         dMicroseconds >= static_cast<double>(roConfig.GetMaximumTimeToOmitFromPerformanceOutput())) &&
        dMicroseconds >= static_cast<double>(roConfig.GetMinimumTimeToDisplayInPerformanceOutput())) {
      if (dMilliseconds > 1.0) {
        csLine.Format(u"*PERF L%d* %5.1fms (%.3fsec) (%.2fms since last) (session %.2fms, %.3fs) in %s%s%s", lLevel,
                      dMilliseconds, dMilliseconds / 1000.0, dSinceLastMilliseconds, dSessionMilliseconds,
                      dSessionMilliseconds / 1000.0, krcsMethod.GetLpcwstr(), MessageSeparator(krcsMessage),
                      krcsMessage.GetLpcwstr());
        fWriteLine = true;
      } else {
        csLine.Format(u"*PERF L%d*        0ms (%3.0fus) (%.2fms since last) (session %.2fms, %.3fs) in %s%s%s",
                      lLevel, dMicroseconds, dSinceLastMilliseconds, dSessionMilliseconds,
                      dSessionMilliseconds / 1000.0, krcsMethod.GetLpcwstr(), MessageSeparator(krcsMessage),
                      krcsMessage.GetLpcwstr());
        // A scope of up to 1 ms is formatted with microseconds, but its line is written only if
        // the configuration wants durations of zero shown.
        fWriteLine = roConfig.IsShowPerformanceDurationsOfZero();
      }
    }

    auto admit = [&](const CXString& krcsText) {
      AddMessage(true, kroCategories, kroSecondCategories, fWithColumns,
                 OrdanDebugMessage(krcsText, krcsFile, dwLine, krcsMethod));
    };
    if (IsMainThread() && !IsDebuggerPresent()) {
      LONGLONG llMeasuredTicks = 0;
      if (roConfig.GetMeasuredTimeAtLowerLevels(lLevel, llMeasuredTicks)) {
        const double dMeasured = TicksToMilliseconds(llMeasuredTicks);
        const DWORD dwThreshold = roConfig.GetPerfUnaccountedForTimeInSubLevelWithoutWarning();
        // A scope of 100 ms whose nested scopes measured 60 leaves 40 ms unexplained, which brings
        // the warning at a threshold of 30. Requiring some measured time keeps scopes with nothing
        // nested in them from being reported.
        if (fOutput && dMeasured > 0.0 && dwThreshold != 0 &&
            dMilliseconds - dMeasured > static_cast<double>(dwThreshold)) {
          admit(CXString(u"\r\n\r\n"));
          admit(CXString::FormatString(
              u"**** There are %.2fms of unmeasured time as measured by scopes embedded within this one, %.2fms, and "
              u"total time spent in this scope, %.2fms. This is larger than the threshhold, %ldms. There's "
              u"significant unaccounted for time here.\r\n",
              dMilliseconds - dMeasured, dMeasured, dMilliseconds, static_cast<LONG>(dwThreshold)));
          fWriteLine = true;
        }
      }
    }

    // Comes after the reads of the last operation and of the measured lower levels, which must
    // still describe what ran before this scope's end.
    if (fCountsAsLevel) roConfig.SetLastOperationTimeAndAccountedForTime(llEnd, llTicks, lLevel);

    if (poRecord != nullptr) {
      poRecord->m_stEndTime = stEnd;
      poRecord->m_llStartCount = llStart;
      poRecord->m_llEndCount = llEnd;
      poRecord->m_llElapsedTicks = llTicks;
      poRecord->m_dElapsedMicroseconds = dMicroseconds;
      // The figures are filled in before the ended flag is set, so a reader who holds this lock
      // and sees the flag finds them complete. The end position is the number of scopes in the
      // collection at this moment.
      OwnedCriticalResource oLock(*roScopes.GetLock());
      poRecord->m_lEndPosition = roScopes.GetScopeCount();
      poRecord->m_fScopeEnded = true;
      roScopes.WidenCounts(llStart, llEnd);
      roScopes.WidenTimes(poRecord->m_stStartTime, stEnd);
    }

    // The scopes lock is released by now, so a slow output such as the message box does not hold
    // up other threads' scopes. The line follows any warning about it.
    if (fWriteLine && fOutput) admit(csLine);
  } catch (...) {
    // The end runs in a destructor: nothing may leave it.
  }
}

// ---------------------------------------------------------------------------
// Tests

void DebugMessageManager::StartRecordingForTesting() {
  DebugMessageConfiguration& roConfig = Configuration();
  roConfig.SetMessagesEnabled(true);
  roConfig.SetTracingEnabled(true);
  roConfig.SetAllCategoriesRequired(false);
  roConfig.SetBeepOnError(false);
  roConfig.SetHighLightErrors(false);
  roConfig.SetIncludedMsgCategories(CXString(u"all"));
  // Must follow the change of the included categories, because the category test reads the allowed
  // set and not the included text.
  roConfig.RecomputeAllowedMessageCategories();
  roConfig.SetShowCategories(false);
  roConfig.SetShowDate(false);
  roConfig.SetShowTime(false);
  roConfig.SetShowProcessId(false);
  roConfig.SetShowProcessName(false);
  roConfig.SetShowFileName(false);
  roConfig.SetShowMethod(false);
  roConfig.SetShowLineNumber(false);
  roConfig.SetUseLogFile(false);
  roConfig.SetUseMessageBox(false);
  roConfig.SetUseXDebugPad(false);
  // Switched on last, so lines are recorded with the settings above in place. From here sites pass
  // their file and method names although those columns are off: the layout asks the configuration
  // directly, while IsShowFileName() and IsShowMethod() also look at this flag.
  m_fRecording = true;
}

void DebugMessageManager::RecordLine(LPCWSTR pszLine, const DebugMessageCategories& kroCategories,
                                     const OrdanDebugMessage& kroMessage) {
  // Built before the lock is taken, so the string copies do not lengthen the time other writers
  // wait.
  RecordedLine oLine{CXString(pszLine), kroCategories, kroMessage};
  std::lock_guard<std::mutex> oLock(m_apoRecord->mutex);
  if (m_apoRecord->lines.size() >= kMaxRecordedLines) m_apoRecord->lines.pop_front();
  m_apoRecord->lines.push_back(std::move(oLine));
}

// Returns a copy made under the lock, so the caller can walk through it while other threads go on
// recording.
std::vector<DebugMessageManager::RecordedLine> DebugMessageManager::GetRecordedLines() const {
  std::lock_guard<std::mutex> oLock(m_apoRecord->mutex);
  return std::vector<RecordedLine>(m_apoRecord->lines.begin(), m_apoRecord->lines.end());
}

// Empties the record but leaves recording on, so lines written afterwards are kept again.
void DebugMessageManager::ClearRecordedLines() {
  std::lock_guard<std::mutex> oLock(m_apoRecord->mutex);
  m_apoRecord->lines.clear();
}
