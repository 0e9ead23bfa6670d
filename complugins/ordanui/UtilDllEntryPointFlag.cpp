/*
 * Stores the module's load state, and checks the test pointer before calling through it.
 */
#include "UtilDllEntryPointFlag.h"

std::atomic<bool> gfUtilDllEntryPointCalled{false};
UtilitiesDllDelayLoadedTest gpfnHasUtilitiesDllBeenDelayLoaded = nullptr;

bool HasUtilitiesDllHasBeenDelayLoaded() {
  return gpfnHasUtilitiesDllBeenDelayLoaded != nullptr && gpfnHasUtilitiesDllBeenDelayLoaded();
}
