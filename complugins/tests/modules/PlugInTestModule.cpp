// A module that carries the shared plug-in code as a plug-in does: its entry
// point arms the delay-load hook, it hands out tracked objects, reads its
// performance set at load, binds delay-loaded imports and workflow libraries
// on request and looks at the virtual PDEVs' job data as its own manager. A static
// built before the entry point tries a delay-loaded call, as a global object
// of a careless plug-in would.
#include <cstring>
#include <string>

#include "ComPluginsStaticOrder.h"
#include "DllDelayLoader.h"
#include "ModuleEntry.h"
#include "ObjectTrackerAndJanitor.h"
#include "OrdanException.h"
#include "PerformanceScopes.h"
#include "PlatformDelayLoad.h"
#include "PlatformProcess.h"
#include "PlugInPerformanceScopes.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "WorkflowDll.h"
#include "WorkflowDllTestSeam.h"

#define PLUGTEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

typedef void (*ReleaseObserver)(void* pvContext, LONG lRemaining);

class PlugTestProvider;
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMPLUGINS_OBJECT_TRACKER)
ObjectTrackerAndJanitor<PlugTestProvider> goProviderTracker(u"PlugTest Plug-in");

class PlugTestProvider {
 public:
  PlugTestProvider(ReleaseObserver pfnObserver, void* pvContext) : m_pfnObserver(pfnObserver), m_pvContext(pvContext) {
    goProviderTracker.StartTrackingThisObject(this);
  }
  void AddRef() { ++m_lRefs; }
  void Release() {
    const LONG lRemaining = --m_lRefs;
    m_pfnObserver(m_pvContext, lRemaining);
    if (lRemaining == 0) {
      goProviderTracker.StopTrackingThisObject(this);
      delete this;
    }
  }

 private:
  ReleaseObserver m_pfnObserver;
  void* m_pvContext;
  LONG m_lRefs = 1;
};

HMODULE ghPlugTestModule = nullptr;

HMODULE ThisModule() { return plat::GetModuleOfAddress(&goProviderTracker); }

// 0 bound, 1 the family's delay-load exception, else the platform's code.
DWORD BindDelayLoaded(LPCSTR pszDll, LPCSTR pszProc, FARPROC* ppfn) {
  try {
    *ppfn = plat::DelayLoadBinding(ThisModule(), pszDll, pszProc);
    return 0;
  } catch (const plat::DelayLoadFailure& e) {
    return e.GetCode();
  } catch (const OrdanException&) {
    return 1;
  }
}

// Built after the delay-load hook, before the entry point.
struct EarlyDelayLoadedCall {
  EarlyDelayLoadedCall() {
    FARPROC pfn = nullptr;
    dwResult = BindDelayLoaded("dlprobe.dll", "ProbeAnswer", &pfn);
  }
  DWORD dwResult;
};
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMPLUGINS_OBJECT_TRACKER + 1) EarlyDelayLoadedCall goEarlyCall;

// Built before the loader, so destroyed after it: its destructor makes a
// delay-loaded call as the module goes.
struct LateDelayLoadedCall {
  ~LateDelayLoadedCall() {
    FARPROC pfn = nullptr;
    const DWORD dwResult = BindDelayLoaded("dlprobe.dll", "ProbeAnswer", &pfn);
    if (pfnReport != nullptr) pfnReport(dwResult);
  }
  void (*pfnReport)(DWORD dwResult) = nullptr;
};
ORDAN_STATIC_ORDER(ORDAN_ORDER_STATIC_LIB_DELAY_LOADER - 1) LateDelayLoadedCall goLateCall;

BOOL PlugTestDllMain(HMODULE hModule, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    ghPlugTestModule = hModule;
    DllDelayLoader::GetModuleDelayLoader().SafeToDelayLoadNow();
  }
  return TRUE;
}
ORDAN_STATIC_ORDER(60000) ModuleEntry goPlugTestEntry(&PlugTestDllMain);

}  // namespace

PLUGTEST_EXPORT DWORD PlugTestEarlyCallResult() { return goEarlyCall.dwResult; }

PLUGTEST_EXPORT void PlugTestReportLateCallTo(void (*pfnReport)(DWORD dwResult)) { goLateCall.pfnReport = pfnReport; }

PLUGTEST_EXPORT DWORD PlugTestBind(LPCSTR pszDll, LPCSTR pszProc, FARPROC* ppfn) {
  return BindDelayLoaded(pszDll, pszProc, ppfn);
}

// The recorded library names joined by '|'.
PLUGTEST_EXPORT void PlugTestRecordedLibraries(char* pszBuffer, size_t cbBuffer) {
  std::string strJoined;
  for (const std::string& krstrDll : DllDelayLoader::GetModuleDelayLoader().GetLoadedLibraries())
    strJoined += (strJoined.empty() ? "" : "|") + krstrDll;
  std::strncpy(pszBuffer, strJoined.c_str(), cbBuffer);
  if (cbBuffer != 0) pszBuffer[cbBuffer - 1] = 0;
}

PLUGTEST_EXPORT void* PlugTestCreateProvider(ReleaseObserver pfnObserver, void* pvContext) {
  return new PlugTestProvider(pfnObserver, pvContext);
}
PLUGTEST_EXPORT void PlugTestAddRefProvider(void* pvProvider) { static_cast<PlugTestProvider*>(pvProvider)->AddRef(); }
PLUGTEST_EXPORT void PlugTestReleaseProvider(void* pvProvider) {
  static_cast<PlugTestProvider*>(pvProvider)->Release();
}
PLUGTEST_EXPORT size_t PlugTestTrackedCount() { return goProviderTracker.GetTrackedCount(); }

PLUGTEST_EXPORT bool PlugTestPerformanceLoggingRequested() {
  return GetPlugInPerformanceScopes().IsPerformanceLoggingRequested();
}

PLUGTEST_EXPORT HMODULE PlugTestEntryModule() { return ghPlugTestModule; }

// Binds the printer's workflow library from the folder (Windows form, ending
// in a backslash) and gives the object back at once: the module's cache
// keeps the library. Gives the library's handle, null when none was bound.
PLUGTEST_EXPORT HMODULE PlugTestBindWorkflowLibrary(HANDLE hPrinter, LPCWSTR pszFolder) {
  SetWorkflowDllFolderForTesting(CXString(pszFolder));
  HMODULE hModule = nullptr;
  WorkflowBase* poWorkflow = nullptr;
  GetWorkflowObject(hPrinter, hModule, poWorkflow, 0);
  ReleaseWorkflowObject(hModule, poWorkflow);
  return hModule;
}

// A manager of this module for the key: the collection's address it finds and
// the size of the item's value there (-1 when it has no such item).
PLUGTEST_EXPORT const void* PlugTestJobDataCollection(HANDLE hKey, HANDLE hPrinter, DWORD dwInstance,
                                                      ULONGLONG ullPdl, LONG lItemId, LONG* plValueSize) {
  VirtualizedPDevJobDataMgr oManager(hKey, hPrinter, dwInstance, ullPdl);
  const VirtualPDevPropertyBagEntry* kpoEntry = oManager.GetVirtualPDevPropertyBagEntry(lItemId);
  *plValueSize = kpoEntry != nullptr ? static_cast<LONG>(kpoEntry->vbValue.size()) : -1;
  return oManager.GetVirtualPDevPropertyBags();
}
