#pragma once
// The entry code of a timed operation, one statement at the top of a
// method:
//
//   XTIMING();                                      // the method alone
//   XTIMING_MSG(u"printer %s", csName.GetLpcwstr()); // with a message
//   XTIMING_EVENT(PE_PRINT_JOB);                     // naming a driver activity
//   XTIMING_BASIC();                                 // a record, no messages
//
// While the manager is not initialised, is disabled, or neither messages nor
// performance measurement are on, a site costs a few loads and tests: no
// allocation, no text. Otherwise the library's category with `perf` goes
// through the category test, and an admitted scope starts a worker on the
// utilities library's set; leaving the block ends it.
#include <memory>

#include "DebugMessageCategories.h"
#include "DebugMessageManager.h"
#include "OrdanAssert.h"
#include "OrdanTimingScope.h"
#include "PerformanceEvents.h"
#include "PerformanceScopeTimer.h"
#include "PerformanceScopes.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "WideFormat.h"

namespace OrdanTiming {

// Whether a timing scope is wanted at all (the cheap part of the gate).
inline bool IsTimingWanted(const DebugMessageManager& kroManager) {
  return kroManager.IsInitialized() && kroManager.IsEnabled() &&
         kroManager.IsPerformanceMeasurementEnabledByConfiguration();
}

// The rest of the entry code: the category test, the message, the worker.
// `pszFile` is __FILE__ and `pszFunction` __PRETTY_FUNCTION__. Never throws.
TOOLBASE_API void InitiateAdmitted(OrdanTimingScope& roScope, DebugMessageManager& roManager,
                                   const DebugMessageCategory& kroModuleCategory, const char* pszFile,
                                   const char* pszFunction, int iLine, LONG lPerformanceEvent, LPCWSTR pszFormat,
                                   const plat::FormatArg* pArgs, size_t cArgs) noexcept;

template <class... A>
[[gnu::noinline]] void Initiate(OrdanTimingScope& roScope, DebugMessageManager& roManager,
                                const DebugMessageCategory& kroModuleCategory, const char* pszFile,
                                const char* pszFunction, int iLine, LONG lPerformanceEvent, LPCWSTR pszFormat,
                                const A&... a) noexcept {
  const plat::FormatArg args[sizeof...(A) + 1] = {plat::FormatArg(a)..., plat::FormatArg()};
  InitiateAdmitted(roScope, roManager, kroModuleCategory, pszFile, pszFunction, iLine, lPerformanceEvent, pszFormat,
                   args, sizeof...(A));
}

}  // namespace OrdanTiming

#define XTIMING_EVENT_MSG(event, ...)                                                                    \
  OrdanTimingScope oOrdanTimingScope_;                                                                   \
  do {                                                                                                   \
    if (::OrdanTiming::IsTimingWanted(goDbgMsgMgr)) [[unlikely]]                                        \
      ::OrdanTiming::Initiate(oOrdanTimingScope_, goDbgMsgMgr, (ORDAN_LIBRARY_CATEGORY), __FILE__,       \
                              __PRETTY_FUNCTION__, __LINE__, (event), __VA_ARGS__);                      \
  } while (0)

#define XTIMING() XTIMING_EVENT_MSG(PE_NOT_SPECIFIED, nullptr)
#define XTIMING_MSG(...) XTIMING_EVENT_MSG(PE_NOT_SPECIFIED, __VA_ARGS__)
#define XTIMING_EVENT(event) XTIMING_EVENT_MSG((event), nullptr)

// The basic scope: a record only, while the set's measurement switch is on.
#define XTIMING_BASIC()                                                                          \
  std::unique_ptr<PerformanceScopeTimer> apoOrdanBasicTiming_;                                   \
  do {                                                                                           \
    if (GetUtilsDllPerformanceScopes().IsPerformanceLoggingRequested()) [[unlikely]]             \
      apoOrdanBasicTiming_ = ::OrdanTiming::MakeBasicScope(__PRETTY_FUNCTION__, __LINE__);       \
  } while (0)

namespace OrdanTiming {
// A basic scope for a site; null when it cannot be made.
TOOLBASE_API std::unique_ptr<PerformanceScopeTimer> MakeBasicScope(const char* pszFunction, int iLine) noexcept;
}  // namespace OrdanTiming
