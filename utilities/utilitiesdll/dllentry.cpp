#include "dllentry.h"

#include <vector>

#include "DebugMessageConfiguration.h"
#include "DebugMessageManager.h"
#include "ModuleEntry.h"
#include "OrdanPerformanceTimer.h"
#include "OrdanTiming.h"
#include "PerformanceEvents.h"
#include "PerformanceReporter.h"
#include "PerformanceScopes.h"
#include "PlatformActivationContext.h"
#include "PlatformProcess.h"
#include "TimingCounter.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "UtilitiesStaticOrder.h"

HMODULE ghUtilitiesDllModule = nullptr;

namespace {

// The library-load timing scope, open from process attach to process detach.
// Zero before any static is built: the entry runs during static initialisation.
constinit OrdanPerformanceTimer goUtilsDllLoadTimer;
constinit PerformanceScopeDataType* gpoUtilsDllLoadScopeData = nullptr;
constexpr DebugMessageCategories kLoadScopeCategories =
    DebugMessageCategories::utildll | DebugMessageCategories::perf | DebugMessageCategories::utils;
constexpr char16_t kszSourceFile[] = u"utilities/utilitiesdll/dllentry";

// Whether the load scope is timed: the timing gate and the categories.
bool IsLoadScopeWanted(DebugMessageCategories& roMatched) {
  DebugMessageManager& roManager = GetDebugMessageManager();
  return OrdanTiming::IsTimingWanted(roManager) &&
         roManager.AllowsMessageWithTheseCategories(kLoadScopeCategories, roMatched);
}

// The library's load scope and the session's banner, once the debug
// configuration is read: reading it as the library loads would read the
// machine store of the default root, before a program names its own.
void StartLoadScope() {
  GetDebugMessageManager().GetDebugMessageConfiguration().DebugDisplayMsgIfNewPerformanceSession();
  DebugMessageCategories oMatched;
  if (IsLoadScopeWanted(oMatched)) {
    GetDebugMessageManager().NotifyTimingScopeStarted(
        goUtilsDllLoadTimer, GetUtilsDllPerformanceScopes(), &gpoUtilsDllLoadScopeData, ORDAN_LIBRARY_CATEGORY,
        kLoadScopeCategories, oMatched, CXString(u"Driver DLLs loaded. Utilities DLL's DllMain(DLL_PROCESS_ATTACH)"),
        CXString(kszSourceFile), __LINE__, CXString(u"DllMain"), PE_LOAD_UTILITIES_DLL, false, true, true);
  }
}

// The loader's part for this library.
ORDAN_STATIC_ORDER(ORDAN_ORDER_LIBRARY_ENTRY) ModuleEntry goLibraryEntry(&DllMain);

}  // namespace

void RequestThreadDetachNotification() { goLibraryEntry.RequestThreadDetachNotification(); }

BOOL DllMain(HMODULE hModule, DWORD dwReason, LPVOID) {
  switch (dwReason) {
    case DLL_PROCESS_ATTACH: {
      ghUtilitiesDllModule = hModule;
      GetDebugMessageManager().AfterConfigurationRead(&StartLoadScope);
      break;
    }
    case DLL_THREAD_DETACH:
      UtilitiesDllPerThreadStorage::CleanUpDueToThreadDetach(false);
      break;
    case DLL_PROCESS_DETACH:
      // The library's performance session ends with it. Nothing may leave
      // the entry: it runs in the library's static destruction. A process
      // that never read the configuration measured and said nothing.
      if (!GetDebugMessageManager().IsConfigurationRead()) break;
      try {
        GetUtilsDllPerformanceScopes().AddEventToLastSession(PE_UTILITIES_DLL_UNLOAD);
        LONGLONG llNow = 0;
        QueryTimingCounter(&llNow);
        goUtilsDllLoadTimer.SetEndCount(llNow);
        DebugMessageCategories oMatched;
        if (IsLoadScopeWanted(oMatched)) {
          GetDebugMessageManager().NotifyTimingScopeEnded(
              goUtilsDllLoadTimer, GetUtilsDllPerformanceScopes(), gpoUtilsDllLoadScopeData, kLoadScopeCategories,
              oMatched, CXString(u"Driver DLLs unloaded. Utilities DLL's DllMain(DLL_PROCESS_DETACH)\r\n"),
              CXString(kszSourceFile), __LINE__, CXString(u"DllMain"), false, true);
        }
        QueryTimingCounter(&llNow);
        GetDebugMessageManager().GetDebugMessageConfiguration().ResetPerformanceSessionData(llNow, 0, false);
        PerformanceReporter::RunReportAtLibraryUnload(GetDebugMessageManager(), GetUtilsDllPerformanceScopes());
        GetDebugMessageManager().CloseDebugMessageOutput();
      } catch (...) {
      }
      break;
    default:
      break;
  }
  return TRUE;
}

HANDLE CreateActivationContextFromResource(HMODULE hModule, LPCWSTR pszResourceName) {
  // The module's path; the buffer is doubled while the path does not fit,
  // for at most 10 tries, after which the path is used as it came.
  std::vector<WCHAR> vPath;
  DWORD cchBuffer = MAX_PATH;
  for (int iAttempt = 1;; ++iAttempt) {
    vPath.assign(cchBuffer, 0);
    const DWORD cchPath = GetModuleFileNameW(hModule, vPath.data(), cchBuffer);
    if (cchPath == 0) return INVALID_HANDLE_VALUE;
    if (cchPath < cchBuffer || iAttempt == 10) break;
    cchBuffer *= 2;
  }
  ACTCTXW oActCtx{};
  oActCtx.cbSize = sizeof(oActCtx);
  oActCtx.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  oActCtx.lpSource = vPath.data();
  oActCtx.lpResourceName = pszResourceName;
  return CreateActCtxW(&oActCtx);
}

HANDLE GetMyActivationContext(HMODULE hModule, HANDLE* phActCtx) {
  HANDLE hCurrent = __atomic_load_n(phActCtx, __ATOMIC_ACQUIRE);
  if (hCurrent != INVALID_HANDLE_VALUE) return hCurrent;
  const HANDLE hNew =
      CreateActivationContextFromResource(hModule, MAKEINTRESOURCEW(ISOLATIONAWARE_MANIFEST_RESOURCE_ID));
  if (hNew == INVALID_HANDLE_VALUE) return __atomic_load_n(phActCtx, __ATOMIC_ACQUIRE);
  // Another thread may have stored its context meanwhile: one per variable.
  if (!__atomic_compare_exchange_n(phActCtx, &hCurrent, hNew, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
    ReleaseActCtx(hNew);
    return hCurrent;
  }
  return hNew;
}

BOOL CreateMyActivationContext(HMODULE hModule, HANDLE* phActCtx) {
  return GetMyActivationContext(hModule, phActCtx) != INVALID_HANDLE_VALUE ? TRUE : FALSE;
}
