/*
 * Checks context ids against a family's range, maps them to names and turns bad ids into
 * failed-assertion reports. GetDisplayName joins the steps: it validates the id, looks it up under
 * the family's lock, and reports a missing name once the lock is released. Reports go through
 * ReportFailure, which swallows exceptions; since a report prints the thread's stack, it can lead
 * back into these methods, and a per-thread count stops that second round. The static helpers lay
 * out and compare text without touching the map.
 */
#include "ExecutionContextFamily.h"

#include <algorithm>

#include "CriticalResource.h"
#include "DebugMessageManager.h"
#include "DebugOutput.h"
#include "ExecutionContextStack.h"
#include "OrdanDebugMessage.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformThreads.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace {

// Id reports of a family in progress on this thread. A report prints the
// thread's stack, whose display names the ids again: a context with a bad id
// on the stack would report itself without end. Nested id reports of the same
// family are left out.
thread_local int t_aiIdReportsInProgress[2];

// Marks an id report as open for as long as the object lives, including when an exception leaves
// the block. The count is raised before IsNested is asked, so the outermost scope sees 1 and an
// inner one sees 2 or more.
class IdReportScope {
 public:
  // The mask keeps the index inside the two slots: families 0 and 1 get their own, while a family
  // numbered 2 would share slot 0.
  explicit IdReportScope(int iFamily) : m_riCount(t_aiIdReportsInProgress[iFamily & 1]) { ++m_riCount; }
  ~IdReportScope() { --m_riCount; }
  bool IsNested() const { return m_riCount > 1; }

 private:
  // Refers to a thread-local counter, so a scope must end on the thread that opened it.
  int& m_riCount;
};

// The calling thread's stack for a report; a report made before the
// thread storage exists goes without one.
const ExecutionContextStack* CallingThreadStackOrNull() {
  try {
    return &UtilitiesDllPerThreadStorage::GetExecutionContextStack();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

ExecutionContextFamily::ExecutionContextFamily(int iFamily, LONG lFirstValid, LONG lLastValid,
                                               const IdName* kpaoTable, size_t cTable,
                                               volatile CriticalResource& rvoLock, const Texts& kroTexts)
    : m_iFamily(iFamily),
      m_lFirstValid(lFirstValid),
      m_lLastValid(lLastValid),
      m_kpaoTable(kpaoTable),
      m_cTable(cTable),
      m_rvoLock(rvoLock),
      m_oTexts(kroTexts) {}

int ExecutionContextFamily::GetPrefixLength() const { return CXString(m_oTexts.pszPrefix).GetLength(); }

// For a range of 0 to 9, id 5 gives 5 <= 9 and passes, id 10 fails, and id -1 wraps to 4294967295
// and fails as well.
bool ExecutionContextFamily::AssertValidId(int iContext) {
  // One unsigned comparison covers both ends of the range.
  if (static_cast<DWORD>(iContext) - static_cast<DWORD>(m_lFirstValid) <=
      static_cast<DWORD>(m_lLastValid) - static_cast<DWORD>(m_lFirstValid)) {
    return true;
  }
  // A nested call skips the report but still answers false, so the result does not depend on the
  // guard.
  IdReportScope oScope(m_iFamily);
  if (!oScope.IsNested()) {
    ReportFailure(u"X_VERIFY...() Failure!", m_oTexts.pszValidCondition,
                  OrdanUtilities::SafeFormatString(m_oTexts.pszInvalidFormat, static_cast<LONG>(iContext),
                                                   static_cast<LONG>(iContext), m_lFirstValid, m_lLastValid),
                  m_oTexts.pszValidateFile, __LINE__, m_oTexts.pszValidateMethod, ErrorCategories());
  }
  return false;
}

// Runs with the family's lock held by LookUpName. The text is built only after the manager admits
// the message.
void ExecutionContextFamily::PopulateMap() {
  if (IsMessageAdmitted(InfoCategories())) {
    WriteDebugMessage(InfoCategories(), m_oTexts.pszValidateFile, __LINE__, m_oTexts.pszPopulateMethod,
                      CXString(m_oTexts.pszPopulateMessage));
  }
  // If writing the message above led back to a lookup on this thread, the map would already be
  // filled; without the clear every row would then be reported as a duplicate.
  m_mapNames.clear();
  for (size_t i = 0; i < m_cTable; ++i) {
    // emplace keeps the first entry: with rows A = 3 and B = 3, id 3 stays A and B is reported. By
    // then the map is not empty, so a lookup made by the report does not start another fill,
    // though it may miss rows not yet added.
    const bool fSuccess = m_mapNames.emplace(m_kpaoTable[i].lValue, CXString(m_kpaoTable[i].pszName)).second;
    if (!fSuccess) {
      IdReportScope oScope(m_iFamily);
      if (!oScope.IsNested()) {
        ReportFailure(
            u"X_ASSERT...() Failure!", u"(fSuccess)",
            OrdanUtilities::SafeFormatString(
                u"Failed to add an entry into the String Map for the enum value %ld, '%s'. The numeric "
                u"values need to be unique!",
                m_kpaoTable[i].lValue, m_kpaoTable[i].pszName),
            m_oTexts.pszDuplicateFile, __LINE__, m_oTexts.pszDuplicateMethod, ErrorCategories());
      }
    }
  }
}

bool ExecutionContextFamily::LookUpName(int iContext, CXString& rcsFullName) {
  // Re-entrant: a report made while the map fills shows the stack, whose
  // display looks names up again on this thread.
  OwnedCriticalResource oLock(m_rvoLock);
  // An empty map is the sign that it has not been filled yet; there is no separate flag.
  if (m_mapNames.empty()) PopulateMap();
  const auto it = m_mapNames.find(static_cast<LONG>(iContext));
  if (it == m_mapNames.end()) return false;
  // The name is copied out while the lock is still held. On a miss the caller's string is left as
  // it was.
  rcsFullName = it->second;
  return true;
}

CXString ExecutionContextFamily::FormatUnmappedMessage(int iContext) const {
  return OrdanUtilities::SafeFormatString(m_oTexts.pszUnmappedFormat, static_cast<LONG>(iContext),
                                          static_cast<LONG>(iContext));
}

CXString ExecutionContextFamily::GetDisplayName(int iContext, bool fIncludePrefix, bool fReportIfUnmapped,
                                                LPCWSTR pszMethod, int iLine) {
  // An invalid id is reported and still looked up: the end marker has a name.
  AssertValidId(iContext);
  // An id that is both out of range and absent from the table can be reported twice, because the
  // scope of the first report has closed before the second opens. The end marker draws just the
  // range report.
  CXString csName;
  if (!LookUpName(iContext, csName)) {
    // Reported outside the map's lock: the report writes to the log.
    if (fReportIfUnmapped) ReportUnmapped(FormatUnmappedMessage(iContext), pszMethod, iLine);
    return CXString();
  }
  // With the prefix "ECIE_" the first five code units are cut, turning ECIE_NOT_SPECIFIED into
  // NOT_SPECIFIED. This relies on table names starting with the prefix; it is not checked here.
  return fIncludePrefix ? csName : csName.Mid(GetPrefixLength());
}

void ExecutionContextFamily::ReportUnmapped(const CXString& krcsMessage, LPCWSTR pszMethod, int iLine) {
  // Uses the same count as AssertValidId, so a report of either kind silences both kinds while it
  // is being made.
  IdReportScope oScope(m_iFamily);
  if (oScope.IsNested()) return;
  ReportFailure(u"X_UNREACHABLE...() Failure!", u"unreachable code", krcsMessage, m_oTexts.pszValidateFile,
                iLine, pszMethod, ErrorCategories());
}

// ---------------------------------------------------------------------------
// Display helpers
// ---------------------------------------------------------------------------

CXString ExecutionContextFamily::GetLocationString(const CXString& krcsFile, const CXString& krcsFunction,
                                                   DWORD dwLine) {
  if (krcsFunction.Find(u"::") >= 0) {
    return OrdanUtilities::SafeFormatString(u"%s line %ld", krcsFunction.GetLpcwstr(), dwLine);
  }
  return OrdanUtilities::SafeFormatString(u"%s, %s line %ld", krcsFile.GetLpcwstr(),
                                          krcsFunction.GetLpcwstr(), dwLine);
}

CXString ExecutionContextFamily::GetDumpString(const CXString& krcsName, const CXString& krcsMessage,
                                               bool fLocationEmbedded, const CXString& krcsLocation,
                                               bool fWithMessage) {
  // An empty message counts as no message, which avoids a dangling colon after the name.
  const bool fShowMessage = fWithMessage && !krcsMessage.IsEmpty();
  if (fLocationEmbedded) {
    if (fShowMessage) {
      return OrdanUtilities::SafeFormatString(u"%s: %s", krcsName.GetLpcwstr(), krcsMessage.GetLpcwstr());
    }
    // The location is left out even though the message that holds it is not shown.
    return krcsName;
  }
  if (fShowMessage) {
    return OrdanUtilities::SafeFormatString(u"%s: %s (%s)", krcsName.GetLpcwstr(), krcsMessage.GetLpcwstr(),
                                            krcsLocation.GetLpcwstr());
  }
  return OrdanUtilities::SafeFormatString(u"%s (%s)", krcsName.GetLpcwstr(), krcsLocation.GetLpcwstr());
}

// pszFormat must take a string, the thread id and the depth as a LONG, in that order.
CXString ExecutionContextFamily::GetStackHeader(LPCWSTR pszFormat, size_t cDepth) {
  // The executable's file name without its folder. A name that cannot be had
  // is left out rather than lose the display.
  CXString csProcess;
  try {
    const CXString csPath = OrdanUtilities::getModuleName(nullptr);
    // The later of the two separators wins. In C:\bin\app.exe it is at index 6, so the name starts
    // at 7; with no separator the index is -1 and the whole path is kept.
    const int iSlash = std::max(csPath.ReverseFind(u'\\'), csPath.ReverseFind(u'/'));
    csProcess = csPath.Mid(iSlash + 1);
  } catch (...) {
  }
  return OrdanUtilities::SafeFormatString(pszFormat, csProcess.GetLpcwstr(), GetCurrentThreadId(),
                                          static_cast<LONG>(cDepth));
}

// The lengths are compared first, so std::equal cannot run past the end of the second string.
bool ExecutionContextFamily::EqualCodeUnits(const CXString& krcsA, const CXString& krcsB) {
  return krcsA.GetLength() == krcsB.GetLength() &&
         std::equal(krcsA.GetLpcwstr(), krcsA.GetLpcwstr() + krcsA.GetLength(), krcsB.GetLpcwstr());
}

// Orders by numeric code unit without regard to language or case rules, so "B" comes before "a".
int ExecutionContextFamily::CompareCodeUnits(const CXString& krcsA, const CXString& krcsB) {
  const int cCommon = std::min(krcsA.GetLength(), krcsB.GetLength());
  for (int i = 0; i < cCommon; ++i) {
    if (krcsA[i] != krcsB[i]) return krcsA[i] < krcsB[i] ? -1 : 1;
  }
  // With no difference in the common part the shorter string comes first: "ab" before "abc".
  return krcsA.GetLength() == krcsB.GetLength() ? 0 : (krcsA.GetLength() < krcsB.GetLength() ? -1 : 1);
}

// ---------------------------------------------------------------------------
// Messages and reports
// ---------------------------------------------------------------------------

const DebugMessageCategories& ExecutionContextFamily::ErrorCategories() {
  // A constexpr static needs no run-time initialization, so the returned reference is usable even
  // while other static objects are being built.
  static constexpr DebugMessageCategories s_oCategories =
      DebugMessageCategories::errors | DebugMessageCategories::utildll | DebugMessageCategories::errinfra;
  return s_oCategories;
}

const DebugMessageCategories& ExecutionContextFamily::InfoCategories() {
  static constexpr DebugMessageCategories s_oCategories =
      DebugMessageCategories::utildll | DebugMessageCategories::errinfra;
  return s_oCategories;
}

// Lets a caller find out whether a message would be taken before it spends time formatting one.
bool ExecutionContextFamily::IsMessageAdmitted(const DebugMessageCategories& kroCategories) {
  DebugMessageManager& rManager = GetDebugMessageManager();
  if (!rManager.IsInitialized() || !rManager.IsEnabled() || !rManager.AreMessagesEnabledByConfiguration()) {
    return false;
  }
  DebugMessageCategories oMatched;
  return rManager.AllowsMessageWithTheseCategories(kroCategories, oMatched);
}

void ExecutionContextFamily::WriteDebugMessage(const DebugMessageCategories& kroCategories, LPCWSTR pszFile,
                                               unsigned uLine, LPCWSTR pszMethod, const CXString& krcsText) {
  DebugMessageManager& rManager = GetDebugMessageManager();
  if (!rManager.IsInitialized() || !rManager.IsEnabled() || !rManager.AreMessagesEnabledByConfiguration())
    return;
  // The test is made here again, so a caller may skip IsMessageAdmitted; the matched categories it
  // yields are also needed by AddMessage.
  DebugMessageCategories oMatched;
  if (!rManager.AllowsMessageWithTheseCategories(kroCategories, oMatched)) return;
  // File and method are blanked when the manager does not show them; the line number is passed
  // either way.
  const OrdanDebugMessage oMessage(krcsText, rManager.IsShowFileName() ? CXString(pszFile) : CXString(),
                                   uLine, rManager.IsShowMethod() ? CXString(pszMethod) : CXString());
  rManager.AddMessage(false, kroCategories, oMatched, true, oMessage);
}

void ExecutionContextFamily::ReportFailure(LPCWSTR pszKind, LPCWSTR pszCondition, const CXString& krcsMessage,
                                           LPCWSTR pszFile, int iLine, LPCWSTR pszMethod,
                                           const DebugMessageCategories& kroCategories) {
  // The conversions to CXString and the stack lookup happen inside the try, so a failure in them
  // is swallowed too. The message text is formatted by the caller, outside this protection.
  try {
    if (OrdanException::ProcessFailedAssertion(CXString(pszKind), CXString(pszCondition), krcsMessage, false,
                                               CXString(), CXString(pszFile), iLine, CXString(pszMethod),
                                               true, CallingThreadStackOrNull(), kroCategories)) {
      // Reached only when ProcessFailedAssertion returns true. With no debugger attached, a
      // breakpoint normally ends the process.
      DebugBreak();
    }
  } catch (...) {
    // A report that cannot be made leaves no trace; the caller carries on.
  }
}
