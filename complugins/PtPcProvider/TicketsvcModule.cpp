/*
 * Holds the module's tracker of provider objects and its live-object counter, and handles load and
 * unload. Loading only logs a message; unloading reads the counter and asserts if objects are
 * left, except in two host applications. TicketsvcDllMain returns TRUE for every reason, so a leak
 * is reported without changing the result.
 */
#include "TicketsvcModule.h"

#include "Application.h"
#include "ComPluginsStaticOrder.h"
#include "ModuleEntry.h"
#include "ObjectTrackerAndJanitor.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanPtProvider.h"

std::atomic<ULONG> gDebugCopyOfComRefCount{0};

namespace {

ORDAN_STATIC_ORDER(ORDAN_ORDER_COMPLUGINS_OBJECT_TRACKER)
ObjectTrackerAndJanitor<OrdanPtProvider> goPtProviderTracker(u"Print Ticket Provider");

bool IsApplicationThatUnloadsWithLiveProviders() {
  const CXString csApplication = Application().GetCallingApplicationFilenameWithoutExtension();
  return csApplication.CompareNoCase(u"cpviewer") == 0 || csApplication.CompareNoCase(u"printconnectorsvc") == 0;
}

}  // namespace

ObjectTrackerAndJanitor<OrdanPtProvider>& GetPtProviderTracker() { return goPtProviderTracker; }

BOOL TicketsvcDllMain(HMODULE, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    X_DEBUG_MSG(DebugMessageCategories::entry,
                u"Loading: Print Ticket Provider DLL's DllMain(DLL_PROCESS_ATTACH)");
  } else if (dwReason == DLL_PROCESS_DETACH) {
    // Read once, so the test and the reported number agree. The host application's name is looked
    // up only when the count is not 0.
    const ULONG cLive = gDebugCopyOfComRefCount.load();
    if (cLive != 0 && !IsApplicationThatUnloadsWithLiveProviders())
      X_ASSERT(cLive == 0,
               u"LEAK: The PTPC dll is being unloaded while %u instances of the COM class have not been destroyed! "
               u"(New assertion added after 31-JUL-08.)",
               cLive);
    X_DEBUG_MSG(DebugMessageCategories::entry,
                u"Unloading: Print Ticket Provider DLL's DllMain(DLL_PROCESS_DETACH)\r\n");
  }
  return TRUE;
}
