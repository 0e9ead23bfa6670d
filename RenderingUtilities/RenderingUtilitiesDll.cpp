#include "RenderingUtilitiesDll.h"

#include <memory>

#include "DllDelayLoader.h"
#include "ModuleEntry.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PerformanceEvents.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PlatformThreads.h"
#include "PlatformTime.h"
#include "StaticLibStaticOrder.h"
#include "TimingCounter.h"

HMODULE ghDrawkitModule = nullptr;

namespace {

constexpr LONG klLifetimeScopeLine = 59;
PerformanceScopeDataType* gpoDrawkitLifetimeScope = nullptr;

bool IsMeasuring(const PerformanceScopes& kroScopes) {
  return kroScopes.IsInitialized() && kroScopes.IsPerformanceLoggingRequested();
}

// The lifetime scope opens once the request for performance logging is
// read: reading it as the library loads would read the machine store of the
// default root, before a program names its own.
void OpenLifetimeScopeOnceRead() { gpoDrawkitLifetimeScope = OpenDrawkitLifetimeScope(GetUtilsDllPerformanceScopes()); }

BOOL DrawkitDllMain(HMODULE hModule, DWORD dwReason, LPVOID) {
  switch (dwReason) {
    case DLL_PROCESS_ATTACH:
      ghDrawkitModule = hModule;
      DllDelayLoader::GetModuleDelayLoader().SafeToDelayLoadNow();
      GetUtilsDllPerformanceScopes().m_fPerformanceLoggingRequested.AfterRead(&OpenLifetimeScopeOnceRead);
      break;
    case DLL_PROCESS_DETACH:
      // Runs in the library's static destruction: nothing may leave it.
      try {
        CloseDrawkitLifetimeScope(GetUtilsDllPerformanceScopes(), gpoDrawkitLifetimeScope);
      } catch (...) {
      }
      gpoDrawkitLifetimeScope = nullptr;
      break;
    default:
      break;
  }
  return TRUE;
}

// The loader's part for this library, once the shared static library's
// ordered statics exist.
ORDAN_STATIC_ORDER(ORDAN_ORDER_STATIC_LIB_DELAY_LOADER + 10) ModuleEntry goDrawkitLibraryEntry(&DrawkitDllMain);

}  // namespace

PerformanceScopeDataType* OpenDrawkitLifetimeScope(PerformanceScopes& roScopes) {
  if (!IsMeasuring(roScopes)) return nullptr;
  std::unique_ptr<PerformanceScopeDataType> apoRecord(new PerformanceScopeDataType);
  apoRecord->m_fScopeEnded = false;
  GetLocalTime(&apoRecord->m_stStartTime);
  apoRecord->m_ui64Categories = (ORDAN_LIBRARY_CATEGORY).GetMask();
  apoRecord->m_strName = u"Rendering Utilities DLL Lifetime DllMain()";
  apoRecord->m_strFunctionName = u"DllMain";
  apoRecord->m_lLineNumber = klLifetimeScopeLine;
  apoRecord->m_lPerformanceEvent = PE_NOT_SPECIFIED;
  apoRecord->m_dwThreadId = GetCurrentThreadId();
  apoRecord->m_fCountsAsLevel = true;
  PerformanceScopeDataType* poRecord = roScopes.AddScope(apoRecord);
  if (poRecord == nullptr) return nullptr;
  LONGLONG llStart = 0;
  QueryTimingCounter(&llStart);
  poRecord->m_llStartCount = llStart;
  GetLocalTime(&poRecord->m_stStartTime);
  return poRecord;
}

void CloseDrawkitLifetimeScope(PerformanceScopes& roScopes, PerformanceScopeDataType* poRecord) {
  if (poRecord == nullptr || !IsMeasuring(roScopes)) return;
  LONGLONG llEnd = 0;
  QueryTimingCounter(&llEnd);
  GetLocalTime(&poRecord->m_stEndTime);
  poRecord->m_llEndCount = llEnd;
  poRecord->m_llElapsedTicks = llEnd - poRecord->m_llStartCount;
  poRecord->m_dElapsedMicroseconds =
      TicksToMicroseconds(poRecord->m_llElapsedTicks, QueryTimingCounterFrequency());
  OwnedCriticalResource oLock(*roScopes.GetLock());
  poRecord->m_lEndPosition = roScopes.GetScopeCount();
  poRecord->m_fScopeEnded = true;
  roScopes.WidenCounts(poRecord->m_llStartCount, poRecord->m_llEndCount);
  roScopes.WidenTimes(poRecord->m_stStartTime, poRecord->m_stEndTime);
}
