// The tests' own user-interface plug-in "dlgplug.dll": its feature-manager
// export makes managers it counts, and it tells the tests what it was
// asked. The tests copy it beside the workflow module.
#include <memory>

#include "MsDevmodeUsingReverseEngineering.h"
#include "MsFeatureManager.h"
#include "XDevmode.h"

#define DLGPLUG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int giCalls = 0;
int giLiveManagers = 0;
LONG glLastContext = -1;

class CountedManager : public MsFeatureManager {
 public:
  CountedManager(HANDLE hPrinter, XDevmode& roDevmode, LONG lContext)
      : MsFeatureManager(
            std::make_unique<MsDevmodeUsingReverseEngineering>(hPrinter, roDevmode.GetPPublicDevmode(), lContext),
            roDevmode, nullptr) {
    ++giLiveManagers;
  }
  ~CountedManager() override { --giLiveManagers; }
};

}  // namespace

DLGPLUG_EXPORT MsFeatureManager* CreateMsFeatureManagerFromDevmodeForWorkflowObject(
    HANDLE hPrinter, XDevmode& roDevmode, LONG lContext, IPrintCoreHelper* /*pCoreHelper*/,
    ApplicationFeatureServicesBase* /*pApplicationFeatureServices*/, bool /*fFlag*/) {
  ++giCalls;
  glLastContext = lContext;
  return new CountedManager(hPrinter, roDevmode, lContext);
}

// Calls, managers alive and the context of the last call.
DLGPLUG_EXPORT void TestDlgplugCounts(int* piCalls, int* piLiveManagers, LONG* plLastContext) {
  *piCalls = giCalls;
  *piLiveManagers = giLiveManagers;
  *plLastContext = glLastContext;
}
