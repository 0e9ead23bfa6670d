#pragma once
// What the registry calls tell the activity monitor.
#include "RegistryMonitor.h"

namespace platreg {

bool IsRegistryQueryWatched();
void NotifyRegistryQuery(const RegistryQueryRecord& record);

}  // namespace platreg
